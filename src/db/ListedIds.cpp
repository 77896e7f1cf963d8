#include "db/ListedIds.h"

#include "db/Database.h"
#include "db/Statement.h"
#include "db/Transaction.h"

ListedIds::ListedIds(Database& db) : m_db(db) {
    m_db.Execute(
        "CREATE TEMP TABLE IF NOT EXISTS ListedIds (Id INTEGER PRIMARY KEY, Value1, Value2, "
        "Value3)");
    Clear();
    m_insert = std::make_unique<Statement>(
        m_db,
        "INSERT OR REPLACE INTO temp.ListedIds (Id, Value1, Value2, Value3) VALUES (?, ?, ?, ?)");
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
    QVariantList row{id};
    row += values;
    while (row.size() < 4) row.append(QVariant());
    m_insert->Execute(row);
}

// One transaction for the whole set: each insert on its own would be a commit.
void ListedIds::Add(const QVector<qint64>& ids) {
    Transaction fill(m_db);
    for (const qint64 id : ids) m_insert->Run(id, QVariant(), QVariant(), QVariant());
    fill.Commit();
}

void ListedIds::Clear() { m_db.Execute("DELETE FROM temp.ListedIds"); }

QString ListedIds::InList(const QString& column) {
    return column + " IN (SELECT Id FROM temp.ListedIds)";
}
