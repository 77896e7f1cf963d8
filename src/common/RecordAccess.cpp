/*
 * Holds the checks and error routes that record lookups and setters share. UpdateRowById passes
 * every column name through SchemaColumn before it builds its SQL, and a refused name is reported
 * the same way as a database error.
 */
#include "common/RecordAccess.h"

#include <sqlite3.h>

#include <QStringList>

#include "app/App.h"
#include "app/Dialogs.h"
#include "app/MainLink.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"
#include "db/Schema.h"

namespace Globals {

// The pointer is tested first because IsOpen is called through it.
bool DatabaseReady() { return App::db && App::db->IsOpen() && App::isConnected && !App::isClosing; }

std::optional<qint64> CurrentProfileId() {
    const std::optional<qint64> id = MainLink::Current().CurrentProfileId();
    if (!id || *id < 0) return std::nullopt;
    return id;
}

// Returns the schema's spelling and not the caller's, so the text that goes into SQL comes from
// the schema.
std::optional<QString> SchemaColumn(const QString& table, const QString& column) {
    const Schema::Table* found = Schema::FindTable(table);
    if (!found) return std::nullopt;
    for (const Schema::Column& c : found->columns) {
        if (c.name.compare(column, Qt::CaseInsensitive) == 0) return c.name;
    }
    return std::nullopt;
}

void ReportRefusedName(const QString& context, const QString& name) {
    myDatabaseException(context, DatabaseError(SQLITE_MISUSE, "Unknown name refused: " + name),
                        false);
}

void ShowDatabaseError(const DatabaseError& error) {
    ReportDatabaseError("Database Error: " + error.Message(), error);
}

// App::db must be set before the call. One unknown column refuses the whole update before any SQL
// runs.
bool UpdateRowById(const QString& context, const QString& table, const QVector<ColumnValue>& values,
                   qint64 id) {
    QStringList assignments;
    QVariantList bound;
    for (const ColumnValue& value : values) {
        const std::optional<QString> column = SchemaColumn(table, value.column);
        if (!column) {
            ReportRefusedName(context, table + "." + value.column);
            return false;
        }
        assignments.append(*column + " = ?");
        bound.append(value.value);
    }
    // Names and values were collected in step, so each placeholder meets its value; the Id goes
    // last because WHERE ends the statement.
    bound.append(id);
    try {
        App::db->Execute("UPDATE " + table + " SET " + assignments.join(", ") + " WHERE Id = ?",
                         bound);
        return true;
    } catch (const DatabaseError& error) {
        myDatabaseException(context, error, false);
        return false;
    }
}

}  // namespace Globals
