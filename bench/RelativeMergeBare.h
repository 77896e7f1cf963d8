#pragma once

// The bare work of merging two relatives: one transaction that reads both
// relatives' rows of every table the merge touches and rewrites each row once
// by a prepared statement, with no merge logic.

#include <QStringList>

#include "app/App.h"
#include "db/Statement.h"
#include "db/Transaction.h"

// Reads the rows of both relatives (the condition's two values) and writes
// each back as it is.
inline void RewriteRows(const QString& table, const QString& where, const QString& columns,
                        qint64 toId, qint64 fromId) {
    QStringList assignments;
    for (const QString& column : columns.split(", ")) assignments.append(column + " = ?");
    Statement write(*App::db,
                    "UPDATE " + table + " SET " + assignments.join(", ") + " WHERE Id = ?");
    RowSet rows = App::db->Query("SELECT " + columns + ", Id FROM " + table + " WHERE " + where,
                                 {toId, fromId});
    const int count = rows.ColumnCount();
    for (; !rows.AfterLastRow(); rows.MoveToNextRow()) {
        QVariantList values;
        for (int column = 0; column < count; ++column) values.append(rows.Value(column));
        write.Bind(values);
        write.Step();
        write.Reset();
    }
}

inline void BareMerge(qint64 fromId, qint64 toId) {
    Transaction bare(*App::db);
    const auto rewrite = [&](const QString& table, const QString& where, const QString& columns) {
        RewriteRows(table, where, columns, toId, fromId);
    };
    rewrite("Relatives", "Id IN (?, ?)",
            "Relative_Name, Contact_Email, Surname_List, Status, Status_Date, Data_Source");
    rewrite("RelativeNotes", "RelativeId IN (?, ?)", "RelativeId, Research_Notes");
    rewrite("RelativeToProfile", "RelativeId IN (?, ?)",
            "RelativeId, DNA_Shared, Segments, Largest_Segment, Relationship");
    rewrite("Matches", "RelativeId IN (?, ?)",
            "RelativeId, Start_Point, End_Point, cMs, SNPs, Match_Source");
    rewrite("MatchKeys", "RelativeId IN (?, ?)", "RelativeId, isPrimaryKey");
    rewrite("Triangulations", "RelativeId1 IN (?1, ?2) OR RelativeId2 IN (?1, ?2)",
            "RelativeId1, RelativeId2");
    rewrite("Ahnentafel", "RelativeId IN (?, ?)", "RelativeId");
    rewrite("RelativeLinks", "RelativeId IN (?, ?)", "RelativeId, The_URL");
    bare.Commit();
}
