/*
 * Creates, writes and tidies files and folders so that their owner alone has access.
 * CreateOwnerOnlyFile suits a caller that writes step by step, while WriteFileAtomically replaces
 * a file as a whole and keeps the old one if anything fails. RemoveStaleTemporaries clears what an
 * interrupted atomic write leaves behind.
 */
#include "common/Files.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include "app/Dialogs.h"

namespace Globals {

namespace {
constexpr QFile::Permissions kOwnerFile = QFile::ReadOwner | QFile::WriteOwner;
constexpr QFile::Permissions kOwnerFolder = kOwnerFile | QFile::ExeOwner;
}  // namespace

void SetPermissions(const QString& path) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists()) return;
    // Others lose their access; the owner keeps what the user gave, so that a
    // read-only file stays read-only.
    const QFile::Permissions owner = info.isDir() ? kOwnerFolder : kOwnerFile;
    // The mask can only take rights away: 0644 becomes 0600, and a read-only 0444 becomes 0400.
    if (!QFile::setPermissions(path, info.permissions() & owner))
        ShowMsg("Set file Permissions failed");
}

bool MakeFolder(const QString& path) {
    // A folder that exists already keeps its permissions.
    if (QFileInfo(path).isDir()) return true;
    // The folder that holds ours (such as a Documents folder that a fresh
    // account does not have yet) is made with the user's usual permissions.
    const QString parent = QFileInfo(path).absolutePath();
    if (!QFileInfo(parent).isDir() && !QDir().mkpath(parent)) return false;
    if (!QDir().mkdir(path, kOwnerFolder)) return false;
    return QFileInfo(path).isDir();
}

bool CreateOwnerOnlyFile(QFile& file) {
    QFile::remove(file.fileName());
    // NewOnly makes the open fail if the old file could not be removed or another has appeared
    // under the name since.
    return file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerFile);
}

bool WriteFileAtomically(const QString& path, const QByteArray& contents) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    // Set on the temporary file before any contents are in it; the rename in commit carries the
    // permissions over.
    file.setPermissions(kOwnerFile);
    if (file.write(contents) != contents.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

void RemoveStaleTemporaries(const QString& path) {
    const QFileInfo target(path);
    // The wildcard below takes any six characters, so this pattern narrows them to letters and
    // digits. The name is escaped so that its dot matches just a dot.
    const QRegularExpression temporary(
        "^" + QRegularExpression::escape(target.fileName()) + "\\.[A-Za-z0-9]{6}$");
    const QDateTime stale = QDateTime::currentDateTime().addSecs(-60);
    const QFileInfoList files =
        target.dir().entryInfoList({target.fileName() + ".??????"}, QDir::Files | QDir::Hidden);
    for (const QFileInfo& file : files)
        if (temporary.match(file.fileName()).hasMatch() && file.lastModified() < stale)
            QFile::remove(file.filePath());
}

QString SafeFileName(const QString& name) {
    QString safe = name;
    safe.removeIf([](QChar c) {
        return c.category() == QChar::Other_Control || QStringView(u"/\\:*?\"<>|").contains(c);
    });
    // Done after the removal above, which can bring dots to the front: "/.x:y" becomes ".xy" and
    // then "xy".
    qsizetype start = 0;
    while (start < safe.size() && (safe.at(start) == '.' || safe.at(start).isSpace())) ++start;
    return safe.mid(start).trimmed();
}

}  // namespace Globals
