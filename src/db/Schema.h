#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// The tables, columns and indexes of the database file: the one vocabulary from
// which statements take table and column names.
namespace Schema {

struct Column {
    QString name;
    QString type;  // as declared; empty for a column declared without a type
};

struct Table {
    QString name;
    QVector<Column> columns;         // in creation order, Id first
    QStringList foreignKeys;         // table constraints before "PRIMARY KEY (Id)"
    QVector<Column> addedColumns;    // added to older files when missing, with these definitions
    QStringList indexes;             // names of the indexes on this table, in creation order
};

struct Index {
    QString name;
    QString target;  // "Table (Column, ...)", with a WHERE condition for a partial index
};

// Every table, in the order in which the schema step creates them.
const QVector<Table>& Tables();
// Every index, in creation order.
const QVector<Index>& Indexes();
const Table* FindTable(const QString& name);
const Index* FindIndex(const QString& name);
// True when the table has the column; names compare without regard to case.
bool HasColumn(const QString& table, const QString& column);
// The "create table if not exists" statement of a table.
QString CreateStatement(const Table& table);
// The tables whose every written row a cache of the program must notice.
const QStringList& WatchedTables();
// The connection's temporary triggers that count each row written to the
// watched tables (Database::WatchedWrites), made if missing.
QStringList WatchStatements();

}  // namespace Schema
