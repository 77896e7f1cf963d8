#include "app/DatabaseLock.h"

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

}  // namespace

namespace Globals {

bool LockDatabase(const QString& path) {
    if (HeldHere(path)) return true;
    std::unique_ptr<QLockFile> lock = LockFileOf(path);
    if (!lock->tryLock(0) && lock->error() == QLockFile::LockFailedError) return false;
    UnlockDatabase();
    if (lock->isLocked()) held = {path, std::move(lock)};
    return true;
}

void UnlockDatabase() { held = {}; }

bool LockedByAnotherProgram(const QString& path) {
    if (HeldHere(path)) return false;
    std::unique_ptr<QLockFile> probe = LockFileOf(path);
    return !probe->tryLock(0) && probe->error() == QLockFile::LockFailedError;
}

QString LockedMessage(const QString& path) {
    return QFileInfo(path).fileName() + " is open in another TSK window.";
}

}  // namespace Globals
