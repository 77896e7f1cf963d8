#pragma once

#include <QString>

namespace Globals {
// A new file in the backup folder for a backup of the open database, named
// after it and the time.
QString NewBackupFile();
}  // namespace Globals
