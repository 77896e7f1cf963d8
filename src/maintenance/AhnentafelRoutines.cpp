#include "maintenance/AhnentafelRoutines.h"

#include <QVector>

#include "app/App.h"
#include "app/Dialogs.h"
#include "common/Groups.h"
#include "common/RecordLookups.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"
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
    for (; rows && !rows->AfterLastRow(); rows->MoveToNextRow())
        relatives.append(rows->Integer("RelativeId"));
    return relatives;
}

// False when a lock could not be written (reported); the trees named before
// it stay named and locked.
bool NameTrees(const QVector<qint64>& relatives, bool all) {
    for (const qint64 relativeId : relatives) {
        // Read at its turn: a relative named once is locked when it comes again.
        const std::optional<RowSet> relative = Globals::ToRelative(relativeId);
        if (!relative || (!all && relative->Boolean("Ahnentafel_is_Locked"))) continue;
        Globals::AssignGroupNames(relativeId);
        if (!App::dbExecute("UPDATE Relatives SET Ahnentafel_is_Locked = ? WHERE Id = ?",
                            {true, relativeId}))
            return false;
    }
    return true;
}

}  // namespace

void AssignAhnentafelGroupNames(bool all) {
    if (!Globals::YesNo("Assign Group Names?", all ? kAllQuestion : kUnlockedQuestion,
                        kExplanation))
        return;
    Globals::SetWaitCursor();
    const QVector<qint64> relatives = RootRelatives();
    if (relatives.isEmpty()) {
        Globals::SetPointerCursor();
        return;
    }
    try {
        // One transaction for the whole run: every tree's own writes become savepoints.
        Transaction transaction(*App::db);
        const bool named = NameTrees(relatives, all);
        transaction.Commit();
        if (named) Globals::ShowMsg("Finished");
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException("AssignAhnentafelGroupNames", error, false);
    }
    Globals::SetPointerCursor();
}

}  // namespace AhnentafelRoutines
