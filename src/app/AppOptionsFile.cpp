/*
 * Stores three options as lines of a text file in the program's folder under the user's documents,
 * and reads them back into App. WriteOptionsFile and LoadOptions agree only through the line
 * order: current database, database folder, resize flag. CreateOptionsFile writes only when no
 * file exists, whereas SaveOptions replaces the contents. Neither makes the folder, so it has to
 * exist beforehand, for instance through GetDefaultFolder.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextStream>
#include <stdexcept>

#include "app/App.h"
#include "app/Dialogs.h"
#include "common/Conversions.h"
#include "common/Files.h"

namespace {

const QString kOptionsFile = QStringLiteral("TSKOptions.txt");
const QString kDeltaFile = QStringLiteral("Delta.txt");

QString OptionsFilePath() {
    return QDir(App::DataFolderPath()).filePath(kOptionsFile);
}

QString PrepareFolder(const QString& path, const QString& failure) {
    Globals::SetPermissions(path);
    if (!Globals::MakeFolder(path)) {
        Globals::ShowMsg(failure);
        App::Quit();
    }
    return path;
}

// Reads the lines of a text file; false when it exists but cannot be read.
bool ReadLines(const QString& path, QStringList& lines, int maxLines) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
    QTextStream stream(&file);
    stream.setEncoding(QStringConverter::Utf8);
    while (!stream.atEnd() && lines.size() < maxLines) lines.append(stream.readLine());
    // Leaving the loop does not prove that the lines were read; the file's error state tells a
    // failed read from a short file.
    return file.error() == QFile::NoError;
}

}  // namespace

QString App::DataFolderPath() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir::toNativeSeparators(QDir(documents).filePath("Tesselkin"));
}

QString App::GetDefaultFolder() {
    return PrepareFolder(DataFolderPath(), "Default folder error");
}

QString App::GetBackupFolder() {
    return PrepareFolder(QDir(DataFolderPath()).filePath("Backups"), "Create Backup folder error");
}

namespace {

bool WriteOptionsFile() {
    const QString path = OptionsFilePath();
    Globals::SetPermissions(path);
    const QByteArray contents = (App::Options.CurrentDatabase + '\n' + App::Options.dbFolder + '\n' +
                                 Globals::BooleanToString(App::UseResizeMyControls) + '\n')
                                    .toUtf8();
    return Globals::WriteFileAtomically(path, contents);
}

}  // namespace

void App::CreateOptionsFile() {
    if (!QFileInfo(DataFolderPath()).isDir()) {
        Globals::ShowMsg("Options file setup issue");
        return;
    }
    if (QFileInfo::exists(OptionsFilePath())) return;
    if (!WriteOptionsFile()) Globals::ShowMsg("Create Options file failed");
}

void App::SaveOptions() {
    if (!QFileInfo(DataFolderPath()).isDir()) return;
    if (!WriteOptionsFile()) Globals::ShowMsg("Save Options failed");
}

void App::LoadOptions() {
    try {
        const QString path = OptionsFilePath();
        if (QFileInfo::exists(path)) {
            QStringList lines;
            if (!ReadLines(path, lines, 3)) throw std::runtime_error("options file unreadable");
            // Lines are taken by position, and a shorter file leaves the remaining options at
            // their present values: two lines set the database and the folder but not the resize
            // flag.
            if (lines.size() >= 1) Options.CurrentDatabase = lines.at(0);
            if (lines.size() >= 2) Options.dbFolder = lines.at(1);
            if (lines.size() >= 3) UseResizeMyControls = Globals::StringToBoolean(lines.at(2));
        }
        // Runs inside the try because LoadDelta reports an unreadable file by throwing, which is
        // then handled like an unreadable options file.
        LoadDelta();
    } catch (const std::runtime_error&) {
        Globals::ShowMsg("Error loading Options file");
        Quit();
    }
}

void App::LoadDelta() {
    const QString path = QDir(DataFolderPath()).filePath(kDeltaFile);
    if (!QFileInfo::exists(path)) return;
    QStringList lines;
    if (!ReadLines(path, lines, 1)) throw std::runtime_error("Delta.txt unreadable");
    // An empty file turns the flag off, while a missing file has already returned above with Delta
    // unchanged.
    Delta = !lines.isEmpty() && Globals::StringToBoolean(lines.first());
}

void App::DeleteOptionsFile() {
    QFile::remove(OptionsFilePath());
}
