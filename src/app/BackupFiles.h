#pragma once

#include <QString>

namespace Globals {
// A new file in the backup folder for a backup of the open database, named
// after it and the time.
QString NewBackupFile();
// Why the file cannot take the automatic backup of the open database; empty
// when it can: a new file, or another database file of the program, which the
// checked copy replaces.
QString BackupTargetRefusal(const QString& file);
}  // namespace Globals
