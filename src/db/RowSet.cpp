/*
 * Reads every row of a query into memory when built and serves them through a cursor, without
 * going back to the statement. Readers by name turn the name into a column index and meet in
 * Value(int), which prefers a value staged by SetValue to the stored one. Staged values are keyed
 * by column alone, so SaveRow has to run before the cursor moves to another row.
 */
#include "db/RowSet.h"

#include <sqlite3.h>

#include <charconv>

#include "common/Conversions.h"
#include "db/Database.h"
#include "db/DatabaseError.h"
#include "db/Schema.h"
#include "db/Statement.h"

RowSet::RowSet(Database& db, Statement& statement) : m_db(db) {
    std::lock_guard lock(db.Mutex());
    while (statement.Step()) {
        // The names come with the first row, so a query without rows leaves none: HasColumn is
        // then false for every name and ColumnCount is 0.
        if (m_names.isEmpty()) m_names = statement.ColumnNames();
        QVector<QVariant> row;
        statement.AppendValues(row);
        m_rows.append(std::move(row));
    }
}

// The last column of that name, as the rows hold few columns: a scan compares
// without making lower-case copies. A case-blind compare folds one code unit
// at a time, so names of another length are passed over without comparing.
int RowSet::Find(const QString& name) const {
    for (int i = m_names.size() - 1; i >= 0; --i) {
        const QString& column = m_names.at(i);
        if (column.size() == name.size() && column.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int RowSet::IndexOf(const QString& name) const {
    const int index = Find(name);
    if (index < 0) throw DatabaseError(SQLITE_ERROR, QString("no such column: %1").arg(name));
    return index;
}

bool RowSet::HasColumn(const QString& name) const {
    return Find(name) >= 0;
}

QVariant RowSet::Value(int index) const {
    if (BeforeFirstRow() || AfterLastRow()) throw DatabaseError(SQLITE_RANGE, "No current row");
    const auto staged = m_staged.constFind(index);
    if (staged != m_staged.constEnd()) return staged.value();
    return m_rows.at(m_current).at(index);
}

QVariant RowSet::Value(const QString& name) const {
    return Value(IndexOf(name));
}

QString RowSet::Text(const QString& name) const {
    return Value(name).toString();
}

qint64 RowSet::Integer(const QString& name) const {
    return ToInteger(Value(name));
}

// A fraction is cut toward zero, 2.9 to 2 and -2.9 to -2; null and a blob give 0.
qint64 RowSet::ToInteger(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::LongLong:
            return value.toLongLong();
        case QMetaType::Double:
            return qint64(value.toDouble());
        case QMetaType::QString:
            return Globals::LeadingInteger(value.toString());
        default:
            return 0;
    }
}

double RowSet::Double(const QString& name) const {
    return ToDouble(Value(name));
}

double RowSet::ToDouble(const QVariant& value) {
    if (value.typeId() == QMetaType::QString) {
        const QByteArray text = value.toString().trimmed().toUtf8();
        double result = 0;
        // from_chars skips no leading space, hence the trim, and stops where the number ends:
        // "12.5 cM" gives 12.5. Text without a number leaves the 0.
        std::from_chars(text.constData(), text.constData() + text.size(), result);
        return result;
    }
    return value.toDouble();
}

bool RowSet::Boolean(const QString& name) const {
    return Globals::FlagValue(Value(name));
}

void RowSet::SetValue(const QString& name, const QVariant& value) {
    if (BeforeFirstRow() || AfterLastRow()) throw DatabaseError(SQLITE_RANGE, "No current row");
    m_staged.insert(IndexOf(name), value);
}

void RowSet::SaveRow(const QString& table) {
    if (m_staged.isEmpty()) return;
    QStringList assignments;
    QVariantList values;
    for (auto it = m_staged.constBegin(); it != m_staged.constEnd(); ++it) {
        const QString& column = m_names.at(it.key());
        // The name goes into the SQL as it stands, so a column the table lacks, such as an alias
        // in the query, throws here before anything is written.
        if (!Schema::HasColumn(table, column))
            throw DatabaseError(SQLITE_ERROR,
                                QString("no such column: %1.%2").arg(table, column));
        assignments.append(column + " = ?");
        values.append(it.value());
    }
    // The stored Id, not a staged one, finds the row.
    values.append(m_rows.at(m_current).at(IndexOf("Id")));
    m_db.Execute(QString("UPDATE %1 SET %2 WHERE Id = ?").arg(table, assignments.join(", ")),
                 values);
    // Done only after the update has succeeded: if Execute throws, the rows and the staged values
    // stay as they were.
    for (auto it = m_staged.constBegin(); it != m_staged.constEnd(); ++it)
        m_rows[m_current][it.key()] = it.value();
    m_staged.clear();
}
