#pragma once

#include <QStringList>
#include <QVariant>

#include "app/App.h"

// Reads and refusals on the tables of the open test database.
namespace TableRows {

// The first column of the first row; an invalid value when there is no row.
inline QVariant Read(const QString& sql, const QVariantList& values = {}) {
    const RowSet rows = App::db->Query(sql, values);
    return rows.AfterLastRow() ? QVariant() : rows.Value(0);
}

inline qint64 Count(const QString& table, const QString& where = "1",
                    const QVariantList& values = {}) {
    return Read("SELECT count(*) FROM " + table + " WHERE " + where, values).toLongLong();
}

// The rows that name the Id, over places written "Table.Column".
template <class Places>
qint64 CountNaming(const Places& places, qint64 id) {
    qint64 rows = 0;
    for (const QString place : places) {
        const QStringList parts = place.split('.');
        rows += Count(parts.at(0), parts.at(1) + " = ?", {id});
    }
    return rows;
}

// Makes every statement that changes the table fail, as a locked or damaged table would.
inline void RefuseWrites(const QString& table) {
    for (const char* action : {"INSERT", "UPDATE", "DELETE"}) {
        App::db->Execute(QString("CREATE TRIGGER refuse_%1_%2 BEFORE %2 ON %1 BEGIN SELECT "
                                 "RAISE(ABORT, 'refused'); END")
                             .arg(table, action));
    }
}

// The profile's keys as "source:key", in the order stored.
inline QStringList ProfileKeys(qint64 profileId) {
    QStringList keys;
    RowSet rows = App::db->Query(
        "SELECT SourceName, ProfileKey FROM ProfileKeys WHERE ProfileId = ? ORDER BY Id",
        {profileId});
    for (; !rows.AfterLastRow(); rows.MoveToNextRow())
        keys.append(rows.Text("SourceName") + ":" + rows.Text("ProfileKey"));
    return keys;
}

}  // namespace TableRows
