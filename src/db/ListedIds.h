#pragma once

#include <QVariantList>
#include <QVector>
#include <memory>

#include "db/RowSet.h"

class Database;
class Statement;

// Record Ids in a temporary table, so that one set statement joins them
// instead of one statement running per Id: temp.ListedIds (Id INTEGER PRIMARY
// KEY, Value1, Value2, Value3), each Id once, with up to three values that the
// statement writes for it. Filling it within a transaction keeps it with that
// transaction; it is emptied when this object goes. Database errors are thrown.
class ListedIds {
  public:
    explicit ListedIds(Database& db);
    ListedIds(Database& db, const QVector<qint64>& ids);
    ~ListedIds();
    ListedIds(const ListedIds&) = delete;
    ListedIds& operator=(const ListedIds&) = delete;

    // Adds the Id with its values; an Id added again keeps the later values.
    void Add(qint64 id, const QVariantList& values = {});
    void Add(const QVector<qint64>& ids);
    // Adds the Ids a query of one column finds, in one statement.
    void AddFound(const QString& query, const QVariantList& values = {});
    // Empties the table for the next set of Ids.
    void Clear();

    // "Id IN (...)" for a column holding the Ids, e.g. InList("RelativeId").
    static QString InList(const QString& column);
    // Lists the Ids and runs the one query that reads them, under the
    // connection's lock so that no other thread's list takes their place.
    static RowSet Read(Database& db, const QVector<qint64>& ids, const QString& sql,
                       const QVariantList& values = {});

  private:
    Database& m_db;
    std::unique_ptr<Statement> m_insert;  // of one row, prepared when first used
};
