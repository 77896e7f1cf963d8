#include "app/DatabaseLock.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <memory>

#include "db/DatabaseFiles.h"

namespace {

struct HeldLock {
    QString path;
    std::unique_ptr<QLockFile> file;
};
HeldLock held;

// A lock is held as long as the database is open, so it never goes stale by
// age; only the lock of a program that is no longer running does.
std::unique_ptr<QLockFile> LockFileOf(const QString& path) {
    auto lock = std::make_unique<QLockFile>(path + ".lock");
    lock->setStaleLockTime(0);
    return lock;
}

bool HeldHere(const QString& path) { return held.file && Globals::SameFile(held.path, path); }

enum class Outcome { Taken, HeldByAnother, CannotMake };

// The lock of a program that is not running is taken over by the lock file
// itself. So is one that names no program: a lock file cut short by a kill or a
// full disk while it was written, or one that cannot be read. A program writing
// its lock at this moment already holds the file locked, and then it stays.
Outcome Take(QLockFile& lock) {
    if (lock.tryLock(0)) return Outcome::Taken;
    if (lock.error() != QLockFile::LockFailedError) return Outcome::CannotMake;
    qint64 pid = 0;
    QString host;
    QString program;
    if (lock.getLockInfo(&pid, &host, &program)) return Outcome::HeldByAnother;
    QFile readable(lock.fileName());
    const bool removed = readable.open(QIODevice::ReadOnly) ? lock.removeStaleLockFile()
                                                            : QFile::remove(lock.fileName());
    if (!removed) return Outcome::HeldByAnother;
    if (lock.tryLock(0)) return Outcome::Taken;
    return lock.error() == QLockFile::LockFailedError ? Outcome::HeldByAnother
                                                      : Outcome::CannotMake;
}

// Readable by the user alone, as every file the program makes.
void OwnerOnly(const QLockFile& lock) {
    QFile::setPermissions(lock.fileName(), QFile::ReadOwner | QFile::WriteOwner);
}

// Read-only for this program: not writable, or a mode without the owner's
// write permission on an item of its own.
bool ReadOnly(const QFileInfo& info) {
    if (!info.isWritable()) return true;
    return info.ownerId() == geteuid() && !(info.permissions() & QFile::WriteOwner);
}

QString FolderRefusal(const QString& path) {
    return QFileInfo(path).fileName() + " cannot be opened from " +
           QDir::toNativeSeparators(QFileInfo(path).absolutePath()) +
           ": the folder is read-only.";
}

}  // namespace

namespace Globals {

bool LockDatabase(const QString& path, QString& refusal) {
    if (HeldHere(path)) return true;
    std::unique_ptr<QLockFile> lock = LockFileOf(path);
    switch (Take(*lock)) {
        case Outcome::HeldByAnother:
            refusal = LockedMessage(path);
            return false;
        case Outcome::CannotMake:
            refusal = ReadOnly(QFileInfo(QFileInfo(path).absolutePath()))
                          ? FolderRefusal(path)
                          : QFileInfo(path).fileName() +
                                " cannot be opened: no lock file can be made beside it.";
            return false;
        case Outcome::Taken:
            break;
    }
    OwnerOnly(*lock);
    UnlockDatabase();
    held = {path, std::move(lock)};
    return true;
}

void UnlockDatabase() { held = {}; }

bool LockedByAnotherProgram(const QString& path) {
    if (HeldHere(path)) return false;
    std::unique_ptr<QLockFile> probe = LockFileOf(path);
    return Take(*probe) == Outcome::HeldByAnother;
}

QString LockedMessage(const QString& path) {
    return QFileInfo(path).fileName() + " is open in another TSK window.";
}

QString ReadOnlyReason(const QString& path) {
    const QFileInfo file(path);
    if (ReadOnly(QFileInfo(file.absolutePath()))) return FolderRefusal(path);
    if (file.exists() && ReadOnly(file))
        return file.fileName() + " cannot be opened: the file is read-only, so no change could "
                                 "be saved in it.";
    return {};
}

}  // namespace Globals
