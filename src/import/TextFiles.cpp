/*
 * Reads and writes whole UTF-8 text files that the user picks in a dialog, which starts in the
 * folder of the current database.
 */
#include <QFile>
#include <QFileInfo>

#include "app/App.h"
#include "app/Dialogs.h"
#include "common/Files.h"
#include "import/FileDialogs.h"

namespace {

// The folder of the current database file; empty when there is none usable.
QString DatabaseFolder() {
    const QFileInfo database(App::Options.dbFolder);
    // The option may hold a folder or a file: "/data/my.db" gives "/data".
    const QString folder = database.isDir() ? database.filePath() : database.absolutePath();
    return !App::Options.dbFolder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

}  // namespace

// A cancelled dialog, a missing file, a failed read and an empty file all return an empty string;
// only the failed read shows a message.
QString App::ReadTextFile(const QString& title) {
    OpenFileDialog dialog;
    dialog.title = title;
    dialog.folder = DatabaseFolder();
    dialog.filter = textType.Filter();
    const QString path = Globals::GetFile(dialog);
    if (path.isEmpty() || !QFileInfo::exists(path)) return {};
    QFile file(path);
    QByteArray text;
    if (file.open(QIODevice::ReadOnly)) text = file.readAll();
    // The error is looked at after readAll, which returns what it got and cannot itself report a
    // failure.
    if (!file.isOpen() || file.error() != QFile::NoError) {
        Globals::ShowMsg("ReadTextFile failure");
        return {};
    }
    if (text.startsWith("\xEF\xBB\xBF")) text.remove(0, 3);
    return QString::fromUtf8(text);
}

bool App::WriteTextFile(const QString& suggestedName, const QString& title, const FileType& type,
                        const QString& content) {
    SaveFileDialog dialog;
    dialog.title = title;
    dialog.folder = DatabaseFolder();
    // The extension is held without its dot. With "txt", "list" becomes "list.txt" and "list.TXT"
    // stays as it is.
    const QString suffix = '.' + type.extension;
    dialog.suggestedName = suggestedName.endsWith(suffix, Qt::CaseInsensitive)
                               ? suggestedName
                               : suggestedName + suffix;
    dialog.filter = type.Filter();
    const QString path = Globals::CompletedSaveName(Globals::GetFile(dialog), type.extension);
    if (path.isEmpty()) return false;
    return Globals::WriteFileAtomically(path, content.toUtf8());
}
