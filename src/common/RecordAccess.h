#pragma once

#include <QString>
#include <QVariant>
#include <QVector>
#include <optional>

class DatabaseError;

// What the record lookups and setters share: the state of the open database,
// the current profile, the vocabulary of column names and the error reports.
namespace Globals {

// True while a database is open and the program is not closing.
bool DatabaseReady();
// The Id of the current profile; nullopt while none is chosen or none exists.
std::optional<qint64> CurrentProfileId();
// The vocabulary's spelling of a column of the table; nullopt for a name the
// table lacks. Callers take column names only from here.
std::optional<QString> SchemaColumn(const QString& table, const QString& column);
// Reports a name that is refused because it is not in the vocabulary.
void ReportRefusedName(const QString& context, const QString& name);
// "Database Error: " and the message: a message box, or a log line while an import runs.
void ShowDatabaseError(const DatabaseError& error);

struct ColumnValue {
    QString column;  // a column of the vocabulary
    QVariant value;
};
// Sets columns of the table's row with that Id in one statement; reports a
// database error under the context and gives false.
bool UpdateRowById(const QString& context, const QString& table, const QVector<ColumnValue>& values,
                   qint64 id);

}  // namespace Globals
