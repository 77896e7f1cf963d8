#pragma once

#include <QString>

// One program per database: while a database is open, the program holds the
// lock file beside it ("Family.sqlite.lock"). A lock that names no running
// program (one left by a program that ended without closing, or one cut short
// or unreadable) is taken over.
namespace Globals {
// Takes the lock of the database file, giving up the one this program held.
// False, with the reason for the user, while another running program holds it
// or when no lock file can be made beside the database.
bool LockDatabase(const QString& path, QString& refusal);
// Gives up the lock this program holds, if any.
void UnlockDatabase();
// True while another running program holds the lock of the database file.
bool LockedByAnotherProgram(const QString& path);
// What a refused open tells the user.
QString LockedMessage(const QString& path);
// Why the database file cannot be opened for changes because it or its folder
// is read-only; empty when both may be written. A mode that the user set is
// respected also where the superuser could write.
QString ReadOnlyReason(const QString& path);
}  // namespace Globals
