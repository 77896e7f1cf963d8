#include "db/ListedIds.h"

#include <algorithm>
#include <mutex>

#include "db/Database.h"
#include "db/Statement.h"

ListedIds::ListedIds(Database& db) : m_db(db) {
    m_db.Execute(
        "CREATE TEMP TABLE IF NOT EXISTS ListedIds (Id INTEGER PRIMARY KEY, Value1, Value2, "
        "Value3)");
    Clear();
}

ListedIds::ListedIds(Database& db, const QVector<qint64>& ids) : ListedIds(db) { Add(ids); }

ListedIds::~ListedIds() {
    try {
        Clear();
    } catch (const DatabaseError&) {
        // A failed transaction has taken the rows with it.
    }
}

void ListedIds::Add(qint64 id, const QVariantList& values) {
    if (!m_insert)
        m_insert = std::make_unique<Statement>(
            m_db,
            "INSERT OR REPLACE INTO temp.ListedIds (Id, Value1, Value2, Value3) VALUES (?, ?, ?, "
            "?)");
    QVariantList row{id};
    row += values;
    while (row.size() < 4) row.append(QVariant());
    m_insert->Execute(row);
}

void ListedIds::Add(const QVector<qint64>& ids) {
    if (ids.isEmpty()) return;
    // A single Id takes the cheaper statement of one row.
    if (ids.size() == 1) return Add(ids.front());
    // One statement for the whole set, however large: the Ids travel as one
    // bound blob of fixed-width decimal fields that the statement cuts apart,
    // in key order, so that each row goes at the end of the table.
    QVector<qint64> ordered = ids;
    std::sort(ordered.begin(), ordered.end());
    constexpr int kWidth = 20;
    QByteArray fields;
    fields.reserve(ordered.size() * kWidth);
    for (const qint64 id : ordered) fields += QByteArray::number(id).rightJustified(kWidth, ' ');
    Statement insert(m_db,
                     QString("INSERT OR REPLACE INTO temp.ListedIds (Id) WITH RECURSIVE "
                             "k(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM k WHERE i + 1 < ?) "
                             "SELECT CAST(substr(?, i * %1 + 1, %1) AS INTEGER) FROM k")
                         .arg(kWidth));
    insert.Execute({qint64(ids.size()), fields});
}

void ListedIds::AddFound(const QString& query, const QVariantList& values) {
    m_db.Execute("INSERT OR REPLACE INTO temp.ListedIds (Id) " + query, values);
}

void ListedIds::Clear() { m_db.Execute("DELETE FROM temp.ListedIds"); }

QString ListedIds::InList(const QString& column) {
    return column + " IN (SELECT Id FROM temp.ListedIds)";
}

RowSet ListedIds::Read(Database& db, const QVector<qint64>& ids, const QString& sql,
                       const QVariantList& values) {
    const std::lock_guard lock(db.Mutex());
    const ListedIds listed(db, ids);
    return db.Query(sql, values);
}
