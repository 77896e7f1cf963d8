/*
 * Stores pairs of relatives in the Triangulations table without repeating them. Both ways to add a
 * pair lead to Add, which finds the two Ids and then branches on the chromosome: 0 asks only
 * whether the link exists, others try to widen a stored row. An insert follows when neither ends
 * the call. ErrorMsg carries the outcome of a success as well as of a database error.
 */
#include "records/Triangulation.h"

#include <algorithm>

#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"
#include "db/RowSet.h"
#include "import/CsvExport.h"
#include "records/WriterSession.h"

bool Triangulation::AddToDatabase() { return Add(false); }

bool Triangulation::AddUnstoredICW() {
    // Chromosome 0 sends Add into its link branch, where the true skips the lookup.
    Chr = 0;
    return Add(true);
}

bool Triangulation::Add(bool isKnownUnstored) {
    try {
        if (r1 == -1) r1 = Writer::ToImportedRelativeId(r1MatchKey, MatchSource);
        if (r2 == -1) r2 = Writer::ToImportedRelativeId(r2MatchKey, MatchSource);
        if (r1 == -1 || r2 == -1 || r1 == r2) return false;
        // A widening that fails passes to the catch: a new row would repeat the stored one.
        if (Chr == 0) {
            if (!isKnownUnstored && isICWStored()) return false;
        } else if (Widen(PairRows(r1, r2)) || Widen(PairRows(r2, r1))) {
            return true;
        }
        // Built at the first insert and then kept, so the columns are not checked again for each
        // row.
        static const Writer::InsertInto insert(
            "Triangulations",
            {"RelativeId1", "RelativeId2", "MatchSource", "Chr", "Start_Point", "End_Point", "cMs"});
        Writer::InsertRow(insert, r1, r2, MatchSource, Chr, StartPoint, EndPoint, cMs);
    } catch (const DatabaseError& error) {
        // A failed lookup is never taken for a missing row, which would store a repeat.
        ErrorMsg = Writer::FailureWord("Triangulation/AddToDatabase", error);
        return false;
    }
    ErrorMsg = "Triangulation/ICW Added";
    return true;
}

bool Triangulation::isICWStored() const {
    // Either way round, in one statement.
    return Writer::FirstInteger(
               "SELECT EXISTS (SELECT 1 FROM Triangulations WHERE RelativeId1 = ?1 AND "
               "RelativeId2 = ?2 AND Chr = 0) OR EXISTS (SELECT 1 FROM Triangulations WHERE "
               "RelativeId1 = ?2 AND RelativeId2 = ?1 AND Chr = 0)",
               r1, r2)
               .value_or(0) != 0;
}

RowSet Triangulation::PairRows(qint64 first, qint64 second) const {
    return Writer::Query(
        "SELECT * FROM Triangulations WHERE RelativeId1 = ? AND RelativeId2 = ? AND Chr = ? "
        "ORDER BY Id",
        {first, second, Chr});
}

bool Triangulation::UpdateDatabase(std::optional<RowSet> rows) {
    if (!rows) return false;
    try {
        return Widen(std::move(*rows));
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException("Triangulation/UpdateDatabase", error, false);
    }
    return false;
}

bool Triangulation::Widen(RowSet rows) {
    for (; !rows.AfterLastRow(); rows.MoveToNextRow()) {
        // Rows from PairRows pass these two tests by their query. They matter for rows given to
        // UpdateDatabase, where only r2 is compared, so the caller must pass rows of r1.
        if (rows.Integer("RelativeId1") != r2 && rows.Integer("RelativeId2") != r2) continue;
        if (rows.Integer("Chr") != Chr) continue;
        const double start = rows.Double("Start_Point");
        const double end = rows.Double("End_Point");
        // Touching ends count: a stored 10 to 20 and a new 20 to 30 overlap.
        const bool overlaps =
            (start <= EndPoint && end >= StartPoint) || (start >= StartPoint && end <= EndPoint);
        if (!overlaps) continue;
        // The row takes the outer ends and the larger cM, not the sum: a stored 10 to 20 with 8 cM
        // and a new 15 to 30 with 12 cM become 10 to 30 with 12 cM.
        Writer::Execute(
            "UPDATE Triangulations SET Start_Point = ?, End_Point = ?, cMs = ? WHERE Id = ?",
            {std::min(start, StartPoint), std::max(end, EndPoint),
             std::max(rows.Double("cMs"), cMs), rows.Integer("Id")});
        ErrorMsg = "Triangulation/ICW Updated";
        return true;
    }
    return false;
}

QString Triangulation::toLine() const {
    // One decimal, with a point whatever the locale: 12.34 becomes 12.3.
    const auto number = [](double value) { return QString::number(value, 'f', 1); };
    return Globals::toCSV(r1MatchKey, false) + Globals::toCSV(r2MatchKey, false) +
           Globals::toCSV(QString::number(MatchSource), false) +
           Globals::toCSV(QString::number(Chr), false) + Globals::toCSV(number(StartPoint), false) +
           Globals::toCSV(number(EndPoint), false) + Globals::toCSV(number(cMs), false) + "\n";
}
