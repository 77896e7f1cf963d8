#pragma once

#include <QString>

class DatabaseError;

namespace Globals {
// Shows the message while no import runs, after this thread's outermost
// transaction has ended; logs "Database Error: " and the error's text otherwise.
void ReportDatabaseError(const QString& message, const DatabaseError& error);
// Reports a database error: a message box while no import runs, an import-log
// entry otherwise. Inside a transaction, the message waits until the
// outermost one has ended. With rollback, the open transaction is rolled back.
void myDatabaseException(const QString& context, const DatabaseError& error, bool rollback);
// Asks, then rebuilds the whole file without its free pages.
void Vacuum();
}  // namespace Globals
