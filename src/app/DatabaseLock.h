#pragma once

#include <QString>

// One program per database: while a database is open, the program holds the
// lock file beside it ("Family.sqlite.lock"). A lock that a program left when
// it ended without closing is taken over.
namespace Globals {
// Takes the lock of the database file, giving up the one this program held;
// false while another running program holds it. A folder where no lock file
// can be made leaves the database unlocked.
bool LockDatabase(const QString& path);
// Gives up the lock this program holds, if any.
void UnlockDatabase();
// True while another running program holds the lock of the database file.
bool LockedByAnotherProgram(const QString& path);
// What a refused open tells the user.
QString LockedMessage(const QString& path);
}  // namespace Globals
