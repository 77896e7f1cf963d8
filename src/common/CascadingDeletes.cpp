/*
 * Deletes relatives, matches and map segments along with what depends on them. One list of tables
 * and columns drives the deletes of a single relative and of many, so a new dependent table is
 * added there once. DeleteRelative and DeleteMatch open their own transaction and report a
 * database error; a transaction left without Commit is rolled back. The version for many relatives
 * leaves both to its caller.
 */
#include "common/CascadingDeletes.h"

#include <QString>

#include "app/App.h"
#include "app/Dialogs.h"
#include "app/MainLink.h"
#include "common/RecordAccess.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"
#include "db/ListedIds.h"
#include "db/Transaction.h"

namespace Globals {

namespace {

// The rows that depend on a relative, by the column that holds its Id; the
// relative's own row goes last.
const std::pair<const char*, const char*> kRelativeRows[] = {
    {"RelativeToProfile", "RelativeId"},
    {"MatchKeys", "RelativeId"},
    {"Matches", "RelativeId"},
    {"Triangulations", "RelativeId1"},
    {"Triangulations", "RelativeId2"},
    {"Ahnentafel", "RelativeId"},
    {"RelativeLinks", "RelativeId"},
    {"RelativeNotes", "RelativeId"},
    {"Relatives", "Id"},
};

// Table and column names can't be bound as parameters, so they are put into the text from the
// fixed list above; the Id is bound. Triangulations is visited twice, once for each side.
void DeleteRows(qint64 relativeId) {
    for (const auto& [table, column] : kRelativeRows)
        App::db->Execute(QString("DELETE FROM %1 WHERE %2 = ?").arg(table, column), {relativeId});
}

// Deletes the relative's rows; false when it has no Relatives row.
bool DeleteRelativeRows(qint64 relativeId) {
    // A fresh result that already stands after its last row has no rows.
    if (App::db->Query("SELECT Id FROM Relatives WHERE Id = ?", {relativeId}).AfterLastRow())
        return false;
    DeleteRows(relativeId);
    return true;
}

}  // namespace

void DeleteRelativeRows(const QVector<qint64>& relativeIds) {
    // One relative needs no id list.
    if (relativeIds.size() == 1) return DeleteRows(relativeIds.front());
    // Kept in scope until the loop ends, because every statement there selects by the ids it
    // lists.
    const ListedIds listed(*App::db, relativeIds);
    for (const auto& [table, column] : kRelativeRows)
        App::db->Execute(QString("DELETE FROM %1 WHERE ").arg(table) + ListedIds::InList(column));
}

bool DeleteRelative(qint64 relativeId) {
    if (DatabaseReady()) {
        try {
            Transaction transaction(*App::db);
            // Without a Relatives row nothing was deleted, so there is nothing to commit.
            if (DeleteRelativeRows(relativeId)) transaction.Commit();
        } catch (const DatabaseError& error) {
            myDatabaseException("DeleteRelative", error, false);
            return false;
        }
    }
    // Reached only after the transaction's scope has closed, so the page never drops a row whose
    // delete failed.
    MainLink::Current().RemoveRelatives({relativeId});
    return true;
}

void DeleteMatch(qint64 matchId) {
    if (!DatabaseReady()) return;
    try {
        Transaction transaction(*App::db);
        // Read before anything is deleted, since the segment's place is what finds its
        // triangulations.
        const RowSet segment = App::db->Query(
            "SELECT RelativeId, Chr, Start_Point, End_Point FROM Matches WHERE Id = ?", {matchId});
        if (segment.AfterLastRow()) return;
        // The order follows the placeholders below: chromosome, relative, start, end.
        const QVariantList within{segment.Integer("Chr"), segment.Integer("RelativeId"),
                                  segment.Double("Start_Point"), segment.Double("End_Point")};
        // The relative may stand on either side of a triangulation. For a segment from 100 to 200,
        // one from 120 to 180 goes, but one from 90 to 150 stays.
        for (const char* side : {"RelativeId1", "RelativeId2"}) {
            App::db->Execute(QString("DELETE FROM Triangulations WHERE Chr = ? AND %1 = ? AND "
                                     "Start_Point >= ? AND End_Point <= ?")
                                 .arg(side),
                             within);
        }
        App::db->Execute("DELETE FROM Matches WHERE Id = ?", {matchId});
        transaction.Commit();
    } catch (const DatabaseError& error) {
        myDatabaseException("DeleteMatch", error, false);
    }
}

bool DeleteSegment(qint64 segmentId) {
    if (segmentId < 1 || !DatabaseReady()) return false;
    // A single statement, so no Transaction is opened for it.
    if (!App::dbExecute("DELETE FROM Segments WHERE Id = ?", {segmentId})) return false;
    ShowMsg("Segment deleted but may be replaced with a temporary one.");
    return true;
}

}  // namespace Globals
