#pragma once

#include <QString>

class DatabaseError;

namespace Globals {
// Reports a database error: a message box while no import runs, an import-log
// entry otherwise. With rollback, the open transaction is rolled back.
void myDatabaseException(const QString& context, const DatabaseError& error, bool rollback);
// Asks, then rebuilds the whole file without its free pages.
void Vacuum();
}  // namespace Globals
