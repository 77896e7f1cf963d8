/*
 * Cleans haplogroup and note text, copies relatives' names onto their segments, and picks out
 * match keys that look like names. Each public routine that starts from the page asks its question
 * first and changes nothing when the user declines. The two that write gather an Id with its new
 * text in ListedIds, then change the table from that list within a transaction. The key search
 * only reads, handing its rows to the caller for review.
 */
#include "maintenance/FieldCleanupRoutines.h"

#include <QStringList>
#include <algorithm>

#include "app/App.h"
#include "app/Dialogs.h"
#include "app/MainLink.h"
#include "app/WorkerTransaction.h"
#include "db/ListedIds.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "relatives/RelativeBulkChanges.h"

namespace FieldCleanupRoutines {

namespace {

// Compares the whole part, so "TRUE" matches but "Trueman" or " true" with a blank does not.
bool IsTrueFalse(const QString& part) {
    return part.compare("true", Qt::CaseInsensitive) == 0 ||
           part.compare("false", Qt::CaseInsensitive) == 0;
}

// One field of every relative whose text holds "true" or "false" in any case;
// the column comes from the routine's own list.
void RemoveTrueFalseFrom(const QString& column) {
    Transaction transaction(*App::db);
    ListedIds listed(*App::db);
    {
        // LIKE is only a coarse filter that also finds words such as "Trueman". The block ends
        // this SELECT before the UPDATE writes to the same table.
        Statement rows(*App::db, QString("SELECT Id, %1 FROM Relatives WHERE %1 LIKE '%true%' OR "
                                         "%1 LIKE '%false%'")
                                     .arg(column));
        while (rows.Step()) {
            const QString stored = rows.Text(1);
            const QString cleaned = WithoutTrueFalse(stored);
            if (cleaned != stored) listed.Add(rows.Integer(0), {cleaned});
        }
    }
    // Without the WHERE, the subselect would yield NULL for every relative not listed and wipe its
    // field.
    App::db->Execute(QString("UPDATE Relatives SET %1 = (SELECT l.Value1 FROM temp.ListedIds l "
                             "WHERE l.Id = Relatives.Id) WHERE ")
                         .arg(column) +
                     ListedIds::InList("Id"));
    transaction.Commit();
}

}  // namespace

QString WithoutTrueFalse(const QString& field) {
    // "True;A;;false" splits into four parts, keeps "A" and the empty one, and joins to "A;".
    QStringList parts = field.split(';');
    parts.removeIf(IsTrueFalse);
    return parts.join(';');
}

void RemoveTrueFalse(const std::function<void()>& resetSources) {
    if (!Globals::YesNo("Remove True/False?",
                        "Do you want to remove the True and False text listed in Haplogroups or "
                        "MRCA note?",
                        CleanupRoutines::kNoReview))
        return;
    Globals::SetWaitCursor();
    // Each call commits on its own, so an error on a later column leaves the earlier ones changed
    // and skips the notification below.
    for (const char* column : {"Maternal_Haplogroup", "Paternal_Haplogroup", "Short_Note"})
        RemoveTrueFalseFrom(column);
    RecordChanges{.kinds = RecordChanges::Fields | RecordChanges::Notes, .allRelatives = true}
        .Tell();
    resetSources();
    Globals::ShowMsg("True/False Removal complete");
}

bool ResetSegmentNames() {
    if (!Globals::YesNo("Reset Relative Name?",
                        "Set the Relative Name on DNA Segments to the one listed on the Relative "
                        "Record?",
                        CleanupRoutines::kNoReview))
        return false;
    if (!Statement(*App::db, "SELECT 1 FROM Relatives LIMIT 1").FirstInteger()) return false;
    Globals::SetWaitCursor();
    // A false result also makes the routine return false, without the closing message.
    if (!Globals::InTransactionOnWorker("Resetting the names on DNA segments...", [](auto&) {
            ListedIds listed(*App::db);
            {
                Statement rows(*App::db, "SELECT Id, Relative_Name FROM Relatives");
                while (rows.Step()) listed.Add(rows.Integer(0), {rows.Text(1)});
            }
            // Works from the rows just put in ListedIds, so the list must be filled before this
            // call and cleared only after it.
            RelativeList::StoreListedSegmentNames(true);
            listed.Clear();
        }))
        return false;
    Globals::ShowMsg("Names updated");
    return true;
}

std::optional<QVector<CleanupRoutines::ReviewRow>> RemoveNameFromKeys() {
    if (!Globals::YesNo("Remove Name as a Key?", "Do you want to remove names from the Match Keys?",
                        "Backup first!  If yes, you will have an opportunity to review the keys "
                        "to be deleted."))
        return std::nullopt;
    QVector<CleanupRoutines::ReviewRow> rows;
    {
        // One blank anywhere is enough, so "AB 12" is listed too; a NULL key is not.
        Statement keys(*App::db, "SELECT Id, MatchKey FROM MatchKeys WHERE instr(MatchKey, ' ') > 0");
        while (keys.Step())
            rows.append({CleanupRoutines::kRemoveKeys, keys.Text(1), keys.Integer(0), true});
    }
    if (rows.isEmpty()) {
        Globals::ShowMsg("None found", "No match keys that hold a name (a key with a blank).");
        return std::nullopt;
    }
    // Compares by character code, so "Z a" comes before "a b"; equal keys keep the order they were
    // read in.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a.text < b.text; });
    return rows;
}

}  // namespace FieldCleanupRoutines
