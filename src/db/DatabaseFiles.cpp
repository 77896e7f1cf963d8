#include "db/DatabaseFiles.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "app/UnfinishedFiles.h"
#include "common/Files.h"
#include "db/CipherPages.h"
#include "db/Database.h"
#include "db/DatabaseError.h"

namespace Globals {

namespace {

// Every database file of the program is made of whole pages of at least this size.
constexpr qint64 kSmallestPage = 1024;

// Whether a file that the key does not read could still be a database of the
// program: an encrypted file of whole pages, not a database without encryption.
bool CouldBeEncryptedDatabase(const QString& path) {
    QFile file(path);
    const qint64 size = file.size();
    if (size < kSmallestPage || size % kSmallestPage != 0) return false;
    if (!file.open(QIODevice::ReadOnly)) return true;
    return !file.read(16).startsWith(QByteArrayLiteral("SQLite format 3"));
}

// The temporary file that a copy is written to before it replaces its destination.
QString PartialFile(const QString& destination) { return destination + ".partial"; }

// Files are copied and compared in blocks of this size, each block reported.
constexpr qint64 kBlock = 4 * 1024 * 1024;

// The partial copy is readable by the user alone from its first byte.
bool CopyToPartial(const QString& source, const QString& partial, const CopyProgress& progress) {
    QFile from(source);
    QFile to(partial);
    if (!from.open(QIODevice::ReadOnly) || !CreateOwnerOnlyFile(to)) return false;
    const qint64 size = from.size();
    QByteArray block;
    for (qint64 done = 0; done < size;) {
        block = from.read(kBlock);
        if (block.isEmpty() || to.write(block) != block.size()) return false;
        done += block.size();
        if (progress) progress(false, done, size);
    }
    return to.flush();
}

// Whether the two files hold the same bytes.
bool SameContents(const QString& one, const QString& other, const CopyProgress& progress) {
    QFile a(one);
    QFile b(other);
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly)) return false;
    const qint64 size = a.size();
    if (b.size() != size) return false;
    for (qint64 done = 0; done < size;) {
        const QByteArray first = a.read(kBlock);
        if (first.isEmpty() || b.read(kBlock) != first) return false;
        done += first.size();
        if (progress) progress(true, done, size);
    }
    return true;
}

// Replaces the destination in one step.
bool ReplaceFile(const QString& from, const QString& to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// A copy that fails leaves the destination as it was.
bool CopyFile(const QString& source, const QString& destination) {
    const QString partial = PartialFile(destination);
    const UnfinishedFile unfinished(partial);
    if (!CopyToPartial(source, partial, {})) {
        QFile::remove(partial);
        return false;
    }
    if (ReplaceFile(partial, destination)) return true;
    QFile::remove(partial);
    return false;
}

}  // namespace

bool CopyFileOrFolder(const QString& source, const QString& destination) {
    const QFileInfo info(source);
    if (info.isFile()) return CopyFile(source, destination);
    if (!info.isDir()) return false;
    const QString target = QDir(destination).filePath(info.fileName());
    QDir().mkdir(target);
    if (!QFileInfo(target).isDir()) return false;
    const QDir folder(source);
    for (const QFileInfo& item :
         folder.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QString resolved = item.isSymLink() ? item.symLinkTarget() : item.filePath();
        const QString into = QFileInfo(resolved).isDir() ? target : QDir(target).filePath(item.fileName());
        if (resolved.isEmpty() || !CopyFileOrFolder(resolved, into)) return false;
    }
    return true;
}

bool IsUsableDatabase(const QString& path, const QByteArray& key) {
    if (!QFileInfo(path).isFile()) return false;
    Database db(path);
    if (!db.Connect(key)) return false;
    try {
        if (db.QuickCheck() != "ok") return false;
        for (const char* table : {"Settings", "Profiles", "Relatives", "Matches"}) {
            if (!db.HasTable(table)) return false;
        }
        return true;
    } catch (const DatabaseError&) {
        return false;
    }
}

bool CopyDatabaseFile(const QString& source, const QString& destination, QString& error,
                      const CopyProgress& progress) {
    const QString partial = PartialFile(destination);
    const UnfinishedFile unfinished(partial);
    if (!CopyToPartial(source, partial, progress)) {
        QFile::remove(partial);
        error = QString("cannot write %1").arg(partial);
        return false;
    }
    CipherPages::Carry(source, partial);
    if (!SameContents(source, partial, progress)) {
        error = QString("the copy %1 differs from %2").arg(partial, source);
        QFile::remove(partial);
        return false;
    }
    if (!ReplaceFile(partial, destination)) {
        error = QString("cannot replace %1").arg(destination);
        QFile::remove(partial);
        return false;
    }
    CipherPages::Carry(partial, destination);
    return true;
}

QString OpenFailureReason(const QString& path, const DatabaseError& error) {
    switch (error.Code() & 0xFF) {
        case SQLITE_NOTADB:
            // A damaged first page fails the key check just as another key does.
            if (CouldBeEncryptedDatabase(path))
                return "The database key does not fit this file, or the file's first page is "
                       "damaged, or the file is not a TSK database. A damaged database can be "
                       "replaced by a backup (File -> Restore Database).";
            return "The file is not a TSK database.";
        case SQLITE_CORRUPT:
            return "The file is damaged.";
        default:
            return "The file could not be opened: " + error.Message();
    }
}

QString DamageReason(Database& db) {
    const QString damaged = QStringLiteral("The file is damaged.");
    try {
        const bool intact = db.QuickCheck() == "ok";
        // The check read every page of the file into the cache, where nothing needs them.
        db.ReleaseMemory();
        return intact ? QString() : damaged;
    } catch (const DatabaseError& error) {
        // A file that another program holds is not damaged.
        const int code = error.Code() & 0xFF;
        if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
            return OpenFailureReason(db.Path(), error);
        return damaged;
    }
}

bool IsFileSystemRefusal(const DatabaseError& error) {
    switch (error.Code() & 0xFF) {
        case SQLITE_CANTOPEN:
        case SQLITE_IOERR:
        case SQLITE_PERM:
        case SQLITE_READONLY:
        case SQLITE_FULL:
            return true;
        default:
            return false;
    }
}

bool SameFile(const QString& first, const QString& second) {
    const QString a = QFileInfo(first).canonicalFilePath();
    const QString b = QFileInfo(second).canonicalFilePath();
    if (!a.isEmpty() && !b.isEmpty()) return a == b;
    return QFileInfo(first).absoluteFilePath() == QFileInfo(second).absoluteFilePath();
}

}  // namespace Globals
