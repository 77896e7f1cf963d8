/*
 * Turns the difference between two snapshots of a pair of relatives into SQL writes and replays
 * them between a fixed set of reads and deletes. TakeSnapshot is called before and after a merge
 * with the same two ids, WritesBetween matches the results by table position and row Id, and
 * BareMerge runs the reads, the found writes and the deletes in that order. Values travel as
 * QVariants whose type follows SQLite's storage class, so ColumnValue and Plain::Bind have to
 * agree on the types. Prepared statements sit in a Statements cache that a caller can keep between
 * merges.
 */
#pragma once

// The bare work of merging two relatives: one transaction that reads the rows
// the merge reads and writes only the rows the merge changes, by plain
// prepared statements with typed binds and reads, with no merge logic. The
// writes are found by running the merge once (rolled back) and comparing both
// relatives' rows before and after it.

#include <sqlite3.h>

#include <QMap>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "BenchTiming.h"
#include "app/App.h"
#include "db/DatabaseError.h"
#include "db/Statement.h"
#include "db/Transaction.h"

namespace merge_bare {

// A plain prepared statement on the bench connection; the caller holds its lock.
class Plain {
  public:
    // Only the first statement in the text is compiled, as no tail pointer is passed. When
    // preparing fails the constructor throws and the destructor does not run; SQLite has left the
    // handle null by then, so nothing needs finalizing.
    explicit Plain(const QString& sql) {
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(App::db->Handle(), text.constData(), int(text.size()), &m_statement,
                               nullptr) != SQLITE_OK)
            throw App::db->Failure(SQLITE_ERROR);
    }
    ~Plain() { sqlite3_finalize(m_statement); }
    // The handle has one owner; a copy would finalize the same statement twice.
    Plain(const Plain&) = delete;
    Plain& operator=(const Plain&) = delete;
    sqlite3_stmt* operator*() const { return m_statement; }

    // Picks the bind call by the QVariant's type; index counts from 1. ColumnValue yields null,
    // qint64, double, QByteArray or QString, so strings are what reach the default branch. A value
    // of another type, such as a plain int, would be bound as its text.
    void Bind(int index, const QVariant& value) {
        switch (value.typeId()) {
            case QMetaType::UnknownType:
                sqlite3_bind_null(m_statement, index);
                break;
            case QMetaType::LongLong:
                sqlite3_bind_int64(m_statement, index, value.toLongLong());
                break;
            case QMetaType::Double:
                sqlite3_bind_double(m_statement, index, value.toDouble());
                break;
            case QMetaType::QByteArray: {
                // SQLITE_TRANSIENT makes SQLite copy the bytes at once, which is needed because
                // this local array is gone before the statement is stepped.
                const QByteArray bytes = value.toByteArray();
                sqlite3_bind_blob(m_statement, index, bytes.constData(), int(bytes.size()),
                                  SQLITE_TRANSIENT);
                break;
            }
            default: {
                const QByteArray utf8 = value.toString().toUtf8();
                sqlite3_bind_text(m_statement, index, utf8.constData(), int(utf8.size()),
                                  SQLITE_TRANSIENT);
            }
        }
    }
    // Runs the statement once and expects no result row. The reset is needed before new values can
    // be bound, but it does not clear the old ones: a parameter that is not bound again keeps the
    // previous row's value.
    void Write() {
        if (sqlite3_step(m_statement) != SQLITE_DONE) throw App::db->Failure(SQLITE_ERROR);
        sqlite3_reset(m_statement);
    }
    void Read(qint64 first, qint64 second, BareValues& values) {
        sqlite3_bind_int64(m_statement, 1, first);
        // The statements in kReads use ?1 alone, so for them second is ignored and BareMerge can
        // pass 0.
        if (sqlite3_bind_parameter_count(m_statement) > 1)
            sqlite3_bind_int64(m_statement, 2, second);
        while (sqlite3_step(m_statement) == SQLITE_ROW) values.Read(m_statement);
        sqlite3_reset(m_statement);
    }

  private:
    sqlite3_stmt* m_statement = nullptr;
};

// Goes by the type stored in this row, not the column's declared type, so one column can give
// different types in different rows. Text and blobs are copied, since SQLite's pointers do not
// outlast the next step.
inline QVariant ColumnValue(sqlite3_stmt* row, int column) {
    switch (sqlite3_column_type(row, column)) {
        case SQLITE_INTEGER:
            return qint64(sqlite3_column_int64(row, column));
        case SQLITE_FLOAT:
            return sqlite3_column_double(row, column);
        case SQLITE_NULL:
            return {};
        case SQLITE_BLOB:
            return QByteArray(static_cast<const char*>(sqlite3_column_blob(row, column)),
                              sqlite3_column_bytes(row, column));
        default:
            return QString::fromUtf8(
                reinterpret_cast<const char*>(sqlite3_column_text(row, column)),
                sqlite3_column_bytes(row, column));
    }
}

// A table's rows that hang on either relative, by Id, every column.
struct TableRows {
    QStringList columns;
    QMap<qint64, QVariantList> rows;
    // Rows are keyed by Id, so two snapshots compare equal whatever order the queries returned the
    // rows in.
    bool operator==(const TableRows&) const = default;
};

struct Table {
    const char* name;
    const char* ofEither;  // the condition on the two relatives' ids, ?1 and ?2
};

// A table's place here is its index in a Snapshot, and WritesBetween looks the name up by that
// index. A table added here needs an Id column: it keys the rows and addresses the updates.
inline const Table kTables[] = {
    {"Relatives", "Id IN (?1, ?2)"},
    {"Profiles", "RelativeId IN (?1, ?2)"},
    {"RelativeToProfile", "RelativeId IN (?1, ?2)"},
    {"MatchKeys", "RelativeId IN (?1, ?2)"},
    {"Matches", "RelativeId IN (?1, ?2)"},
    {"Triangulations", "RelativeId1 IN (?1, ?2) OR RelativeId2 IN (?1, ?2)"},
    {"Ahnentafel", "RelativeId IN (?1, ?2)"},
    {"RelativeLinks", "RelativeId IN (?1, ?2)"},
    {"RelativeNotes", "RelativeId IN (?1, ?2)"},
};

using Snapshot = QVector<TableRows>;

// Both ids go into each condition, so a row that a merge moves from one relative to the other
// appears in both snapshots under the same Id and is seen as changed, not as removed and added.
inline Snapshot TakeSnapshot(qint64 first, qint64 second) {
    std::lock_guard lock(App::db->Mutex());
    Snapshot snapshot;
    for (const Table& table : kTables) {
        Plain select(QString("SELECT * FROM %1 WHERE %2").arg(table.name, table.ofEither));
        sqlite3_bind_int64(*select, 1, first);
        sqlite3_bind_int64(*select, 2, second);
        TableRows rows;
        const int count = sqlite3_column_count(*select);
        for (int column = 0; column < count; ++column)
            rows.columns.append(QString::fromUtf8(sqlite3_column_name(*select, column)));
        const int id = int(rows.columns.indexOf("Id"));
        while (sqlite3_step(*select) == SQLITE_ROW) {
            QVariantList values;
            for (int column = 0; column < count; ++column)
                values.append(ColumnValue(*select, column));
            rows.rows.insert(values.at(id).toLongLong(), values);
        }
        snapshot.append(rows);
    }
    return snapshot;
}

// The rows of one statement: the changed columns' values, then the Id for
// an update; every column for an insert.
struct Writes {
    QString sql;
    QVector<QVariantList> rows;
};

// The merge's reads, as it runs them: each of the relatives' rows, From's then To's.
inline const char* const kReads[] = {
    "SELECT * FROM Relatives WHERE Id = ?1",
    "SELECT Id FROM Profiles WHERE RelativeId = ?1 LIMIT 1",
    "SELECT r.ProfileId, r.Id, r.DNA_Shared, r.Segments, r.Largest_Segment, r.Relationship FROM "
    "RelativeToProfile r JOIN Profiles p ON p.Id = r.ProfileId WHERE r.RelativeId = ?1 "
    "ORDER BY r.Id DESC",
    "SELECT Id, ProfileId, Chr, Start_Point, End_Point, cMs, SNPs, Match_Source FROM Matches "
    "WHERE RelativeId = ?1 ORDER BY Chr, Start_Point, End_Point, Id",
    "SELECT Id, MatchSource, MatchKey, isPrimaryKey FROM MatchKeys WHERE RelativeId = ?1 ORDER BY "
    "Id",
    "SELECT Id, RelativeId1, RelativeId2, IFNULL(Chr, 0), IFNULL(Start_Point, 0), "
    "IFNULL(End_Point, 0), cMs FROM Triangulations WHERE RelativeId1 = ?1 OR RelativeId2 = ?1 "
    "ORDER BY Chr, Start_Point, End_Point, Id",
    "SELECT 1 FROM Ahnentafel WHERE RelativeId = ?1 LIMIT 1",
    "SELECT ProfileId, Data_Source, The_URL, Type_URL FROM RelativeLinks WHERE RelativeId = ?1",
};

// The merge's deletes of the From relative's rows that are left.
inline const char* const kDeletes[] = {
    "DELETE FROM RelativeToProfile WHERE RelativeId = ?1",
    "DELETE FROM MatchKeys WHERE RelativeId = ?1",
    "DELETE FROM Matches WHERE RelativeId = ?1",
    "DELETE FROM Triangulations WHERE RelativeId1 = ?1",
    "DELETE FROM Triangulations WHERE RelativeId2 = ?1",
    "DELETE FROM Ahnentafel WHERE RelativeId = ?1",
    "DELETE FROM RelativeLinks WHERE RelativeId = ?1",
    "DELETE FROM RelativeNotes WHERE RelativeId = ?1",
    "DELETE FROM Relatives WHERE Id = ?1",
};

// The updates and inserts that turn the rows before into the rows after, one
// statement for each table and set of changed columns; removed rows are left
// to the deletes.
inline QVector<Writes> WritesBetween(const Snapshot& before, const Snapshot& after) {
    QVector<Writes> writes;
    // Holds positions in writes instead of pointers, because appending can move the elements.
    QMap<QString, int> bySql;
    const auto add = [&](const QString& sql, const QVariantList& values) {
        auto found = bySql.find(sql);
        if (found == bySql.end()) {
            found = bySql.insert(sql, int(writes.size()));
            writes.append({sql, {}});
        }
        writes[found.value()].rows.append(values);
    };
    for (int table = 0; table < before.size(); ++table) {
        const TableRows& old = before.at(table);
        const TableRows& now = after.at(table);
        for (auto row = now.rows.cbegin(); row != now.rows.cend(); ++row) {
            const auto was = old.rows.constFind(row.key());
            if (was == old.rows.cend()) {
                // The row goes in with its Id, so it gets the same Id the merge gave it. Three
                // columns give the marks "?, ?, ?".
                QStringList marks(now.columns.size(), "?");
                add(QString("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(kTables[table].name, now.columns.join(", "), marks.join(", ")),
                    *row);
                continue;
            }
            QStringList assignments;
            QVariantList values;
            for (int column = 0; column < now.columns.size(); ++column) {
                // If row 7 of Matches moves from relative 2 to 1 and nothing else differs, the
                // result is "UPDATE Matches SET RelativeId = ? WHERE Id = ?" with the values 1 and
                // 7. Other rows with the same changed columns share that statement.
                if (was->at(column) == row->at(column)) continue;
                assignments.append(now.columns.at(column) + " = ?");
                values.append(row->at(column));
            }
            if (assignments.isEmpty()) continue;
            values.append(row.key());
            add(QString("UPDATE %1 SET %2 WHERE Id = ?")
                    .arg(kTables[table].name, assignments.join(", ")),
                values);
        }
    }
    return writes;
}

// Counts updated and inserted rows, not statements; the deletes are not included.
inline qint64 RowCount(const QVector<Writes>& writes) {
    qint64 count = 0;
    for (const Writes& write : writes) count += write.rows.size();
    return count;
}

// Each statement prepared when first run and kept for the next merge, as a
// program that merges many pairs keeps its statements.
class Statements {
  public:
    // The reference stays valid as the map grows, because each Plain lives on the heap. If
    // preparing throws, the slot stays empty and the next call tries again. The cache must be gone
    // before the connection is closed.
    Plain& Of(const QString& sql) {
        std::unique_ptr<Plain>& statement = m_statements[sql];
        if (!statement) statement = std::make_unique<Plain>(sql);
        return *statement;
    }

  private:
    std::map<QString, std::unique_ptr<Plain>> m_statements;
};

// An exception from any step skips Commit, so the transaction is rolled back.
inline void BareMerge(qint64 fromId, qint64 toId, const QVector<Writes>& writes,
                      Statements& statements) {
    Transaction bare(*App::db);
    std::lock_guard lock(App::db->Mutex());
    BareValues read;
    for (const char* sql : kReads) {
        Plain& statement = statements.Of(sql);
        statement.Read(fromId, 0, read);
        statement.Read(toId, 0, read);
    }
    for (const Writes& write : writes) {
        Plain& statement = statements.Of(write.sql);
        for (const QVariantList& row : write.rows) {
            // The values lie in the order of the question marks, for an update with the Id last.
            for (int value = 0; value < row.size(); ++value)
                statement.Bind(value + 1, row.at(value));
            statement.Write();
        }
    }
    // The deletes must follow the writes: rows that pass to the other relative no longer carry
    // fromId by now, while deleting first would remove them and leave their updates nothing to
    // match.
    for (const char* sql : kDeletes) {
        Plain& statement = statements.Of(sql);
        sqlite3_bind_int64(*statement, 1, fromId);
        statement.Write();
    }
    bare.Commit();
}

// Starts with an empty cache, so each call also pays for preparing every statement it runs.
inline void BareMerge(qint64 fromId, qint64 toId, const QVector<Writes>& writes) {
    Statements statements;
    BareMerge(fromId, toId, writes, statements);
}

}  // namespace merge_bare
