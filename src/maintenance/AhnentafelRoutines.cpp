/*
 * Carries out the maintenance commands on the stored ancestor trees: naming their groups, locking,
 * unlocking, and removing trees without parents. Each command asks first, does its work in a
 * transaction and reports the outcome. Naming can take long, so it runs on a worker with progress
 * and cancelling, while the other three go through RunWhenAny. They share the flag
 * Ahnentafel_is_Locked in Relatives: naming sets it, and a later run limited to unlocked trees
 * passes over those relatives.
 */
#include "maintenance/AhnentafelRoutines.h"

#include <QVector>
#include <functional>

#include "app/App.h"
#include "app/Dialogs.h"
#include "app/MainLink.h"
#include "app/WorkerTransaction.h"
#include "common/GroupNames.h"
#include "common/Groups.h"
#include "common/RecordLookups.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"
#include "db/ListedIds.h"
#include "db/Statement.h"
#include "db/Transaction.h"

namespace AhnentafelRoutines {

namespace {

const char* const kAllQuestion =
    "This routine will assign group names to all Relative Ahnentafels in the database.  Group "
    "name format is surname-surname.  Continue?";
const char* const kUnlockedQuestion =
    "This routine will assign group names to all Unlocked Ahnentafels in the database.  Group "
    "name format is surname-surname.  Continue?";
const char* const kExplanation =
    "This routine may run a very, very long time depending on the number of Relative ahnentafels "
    "found.";

// The relative of every root row, in the order stored; a relative with two
// root rows stands twice.
QVector<qint64> RootRelatives() {
    QVector<qint64> relatives;
    std::optional<RowSet> rows =
        App::GetData("SELECT RelativeId FROM Ahnentafel WHERE Sequence = 1 ORDER BY Id");
    // A query without a result leaves rows empty, and the list then comes back empty too.
    for (; rows && !rows->AfterLastRow(); rows->MoveToNextRow())
        relatives.append(rows->Integer("RelativeId"));
    return relatives;
}

// How many trees were named; none when a lock could not be written
// (reported), and the trees named before it stay named and locked.
std::optional<qsizetype> NameTrees(const QVector<qint64>& relatives, bool all, WorkMeter& meter) {
    qsizetype named = 0;
    for (qsizetype done = 0; done < relatives.size(); ++done) {
        meter.Measure(done, relatives.size(), WorkMeter::Unit::Steps);
        // The count returned here is not shown: the caller reports a cancelled run as cancelled.
        if (meter.Cancelled()) return named;
        const qint64 relativeId = relatives.at(done);
        // Read at its turn: a relative named once is locked when it comes again.
        const std::optional<RowSet> relative = Globals::ToRelative(relativeId);
        // For the ids 7, 9, 7, all unlocked at first, a run over unlocked trees names two, because
        // 7 is locked when it comes again. With all set, 7 is named twice and the count is three.
        // An id without a relative is skipped in both cases.
        if (!relative || (!all && relative->Boolean("Ahnentafel_is_Locked"))) continue;
        Globals::AssignGroupNames(relativeId);
        if (!App::dbExecute("UPDATE Relatives SET Ahnentafel_is_Locked = ? WHERE Id = ?",
                            {true, relativeId}))
            return std::nullopt;
        // The tree's names and its lock are shown with the relative's record.
        Globals::TellGroupNames({.kinds = RecordChanges::Fields, .relativeIds = {relativeId}});
        ++named;
    }
    return named;
}

// Runs the work in one transaction when the query counts any row; false
// without one.
bool RunWhenAny(const char* countQuery, const std::function<void()>& work) {
    // The transaction is opened before the count, so the count and the work belong to the same
    // unit. The early return commits nothing, as nothing has been written.
    Transaction transaction(*App::db);
    if (Statement(*App::db, countQuery).FirstInteger().value_or(0) == 0) return false;
    work();
    transaction.Commit();
    return true;
}

// The relatives whose stored tree has neither a father's nor a mother's row.
QVector<qint64> TreesWithoutParents() {
    // Sequence 2 is the father and 3 the mother. A tree with rows 1 and 3 is not listed, while one
    // with rows 1 and 5 is, even though it holds a more distant ancestor. DISTINCT gives one entry
    // per relative, so the size of the result is the number of trees.
    QVector<qint64> relatives;
    Statement read(*App::db,
                   "SELECT DISTINCT RelativeId FROM Ahnentafel AS a WHERE NOT EXISTS (SELECT 1 "
                   "FROM Ahnentafel AS p WHERE p.RelativeId = a.RelativeId AND p.Sequence IN "
                   "(2, 3))");
    while (read.Step()) relatives.append(read.Integer(0));
    return relatives;
}

}  // namespace

// With all false, trees that are already locked are left alone. The list of trees is read before
// the work starts, but each lock is read only at the tree's turn.
void AssignAhnentafelGroupNames(bool all) {
    if (!Globals::YesNo("Assign Group Names?", all ? kAllQuestion : kUnlockedQuestion,
                        kExplanation))
        return;
    Globals::SetWaitCursor();
    const QVector<qint64> relatives = RootRelatives();
    if (relatives.isEmpty()) {
        Globals::ShowMsg("None found", "No Relative Ahnentafels.");
        return;
    }
    try {
        // One transaction for the whole run: every tree's own writes become savepoints.
        std::optional<qsizetype> named;
        // Two results come back: done is false after a cancel, and named stays empty when a lock
        // could not be written. The second case shows no message here because the failure has
        // already been reported.
        const bool done = Globals::InTransactionOnWorker(
            "Assigning group names to " + QString::number(relatives.size()) + " trees...",
            [&](WorkMeter& meter) { named = NameTrees(relatives, all, meter); });
        if (!done)
            Globals::ShowCancelled();
        else if (named)
            Globals::ShowMsg("Finished",
                             QString("Group names assigned to %1 Ahnentafels").arg(*named));
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException("AssignAhnentafelGroupNames", error, false);
    }
    Globals::SetPointerCursor();
}

void LockAhnentafels() {
    if (!Globals::YesNo("Lock Ahnentafels?", "Do you want lock all Relative Ahnentafels?",
                        "If yes, this will prevent future imports from automatically updating the "
                        "Ahnentafel.  It does not affect Relatives without Ahnentafels."))
        return;
    Globals::SetWaitCursor();
    // The count and the update use the same condition, a root row with Sequence 1, so "None found"
    // appears exactly when there is no tree to lock.
    const bool found = RunWhenAny("SELECT count(*) FROM Ahnentafel WHERE Sequence = 1", [] {
        App::db->Execute(
            "UPDATE Relatives SET Ahnentafel_is_Locked = ? WHERE Id IN (SELECT RelativeId FROM "
            "Ahnentafel WHERE Sequence = 1)",
            {true});
    });
    Globals::ShowMsg(found ? "Ahnentafels Locked" : "None found");
}

void UnlockAhnentafels() {
    if (!Globals::YesNo("Unlock Ahnentafels?", "Do you want unlock all Relative Ahnentafels?",
                        "If yes, future imports may overwrite currently loaded Ahnentafels."))
        return;
    Globals::SetWaitCursor();
    // Clears the flag for all relatives, with or without a tree, which is why the count is taken
    // on Relatives. "Unlocked" is therefore reported even when no tree is stored.
    const bool found = RunWhenAny("SELECT count(*) FROM Relatives", [] {
        App::db->Execute("UPDATE Relatives SET Ahnentafel_is_Locked = ?", {false});
    });
    Globals::ShowMsg(found ? "Ahnentafels Unlocked" : "None found");
}

void RemoveTreesWithoutParents() {
    if (!Globals::YesNo("Cleanup Ahnentafels?",
                        "Do you want remove all Relative Ahnentafels without Parents?",
                        "If yes, ahnentafels will be deleted where there is not a sequence number "
                        "of 2 or 3.  Backup first!"))
        return;
    Globals::SetWaitCursor();
    qint64 removed = 0;
    const bool found = RunWhenAny("SELECT count(*) FROM Ahnentafel", [&removed] {
        // The ids are collected before the delete, because afterwards the rows that identify these
        // trees are gone and the update could no longer find their relatives.
        const QVector<qint64> relatives = TreesWithoutParents();
        // Kept in scope for both statements below, which pick their rows through InList.
        const ListedIds listed(*App::db, relatives);
        App::db->Execute("DELETE FROM Ahnentafel WHERE " + ListedIds::InList("RelativeId"));
        // Without its tree a relative should not stay locked, or a tree imported later would be
        // treated as protected.
        App::db->Execute(
            "UPDATE Relatives SET Ahnentafel_is_Locked = ? WHERE " + ListedIds::InList("Id"),
            {false});
        removed = relatives.size();
    });
    // "None found" means that the Ahnentafel table is empty. When there are trees but all of them
    // have a parent, the message gives 0 as the number removed.
    Globals::ShowMsg(found ? "Ahnentafels removed:  " + QString::number(removed) : "None found");
}

}  // namespace AhnentafelRoutines
