#pragma once

// The relative list page's list query as plain statements: its columns, and
// stepping its rows with the typed reads the page uses, texts of few distinct
// values shared as the page shares them.

#include <QString>

#include "db/Statement.h"

// Every column up to the two tests that end the page's query.
inline const QString kListBareColumns =
    "SELECT r.Id, r.Relative_Name, r.FamilyGroup, r.Maternal_Haplogroup, r.Status, "
    "r.Status_Date, r.Data_Source, r.hasAncestryHint, r.Short_Note, p.Id, p.DNA_Shared, "
    "p.Largest_Segment, p.Segments, p.Side, p.Relationship, p.MRCA_Note, p.Specific_Note, ";
// The test of whether the totals need a recount, the query's last column.
inline const QString kListBareRecount =
    ", CASE WHEN IFNULL(p.DNA_Shared, 0) = 0 THEN EXISTS (SELECT 1 FROM Matches m WHERE "
    "m.RelativeId = r.Id AND m.Chr <> 23) ELSE 0 END";

// Steps the bound statement, reading its 19 columns; a sum of what was read.
inline qint64 StepListRows(Statement& rows) {
    qint64 cells = 0;
    Statement::SharedTexts groups, haplogroups, dates, sides, relationships;
    while (rows.Step()) {
        const Statement& row = rows;
        cells += row.Integer(0) + row.Text(1).size() + row.Text(2, groups).size() +
                 row.Text(3, haplogroups).size() + row.Integer(4) + row.Text(5, dates).size() +
                 row.Integer(6) + row.Integer(7) + row.Text(8).size() + row.IsNull(9) +
                 qint64(row.Double(10)) + qint64(row.Double(11)) + row.Integer(12) +
                 row.Text(13, sides).size() + row.Text(14, relationships).size() +
                 row.Text(15).size() + row.Integer(16) + row.Integer(17) + row.Integer(18);
    }
    return cells;
}
