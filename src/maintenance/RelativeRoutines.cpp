/*
 * Deletes relatives in bulk or recounts their totals, each routine asking its questions first and
 * then writing on a worker inside one transaction. After a committed deletion the main link is
 * told which relatives are gone, and the profiles' own relative records are rebuilt through the
 * callback that the caller passes in. The review of unassociated relatives takes two calls: one
 * lists them, the other tests the chosen ids again by the same SQL condition before they are
 * deleted.
 */
#include "maintenance/RelativeRoutines.h"

#include "app/App.h"
#include "app/Dialogs.h"
#include "app/MainLink.h"
#include "app/WorkMeter.h"
#include "app/WorkerTransaction.h"
#include "common/CascadingDeletes.h"
#include "db/DatabaseReport.h"
#include "db/ListedIds.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "relatives/RelativeBulkChanges.h"

namespace RelativeRoutines {

namespace {

// Emptied in this order; other tables, the profiles' among them, keep their rows.
const char* const kRelativeTables[] = {"Ahnentafel",        "MatchKeys",      "Matches",
                                       "RelativeNotes",     "RelativeLinks",  "RelativeToProfile",
                                       "Triangulations",    "Relatives"};

// The relatives r that no profile is linked with and that are no profile's own person.
const char* const kUnassociated =
    "NOT EXISTS (SELECT 1 FROM RelativeToProfile p WHERE p.RelativeId = r.Id) AND NOT EXISTS "
    "(SELECT 1 FROM Profiles f WHERE f.RelativeId = r.Id)";

// EXISTS stops at the first row, so the test costs the same on a large table as on a small one.
bool AnyRelative() {
    Statement any(*App::db, "SELECT EXISTS (SELECT 1 FROM Relatives)");
    return any.FirstInteger().value_or(0) != 0;
}

// Reads all the ids before returning, so that a caller can write while it goes through them
// without this query still being open.
QVector<qint64> ReadIds(const QString& sql, const QVariantList& values = {}) {
    QVector<qint64> ids;
    Statement rows(*App::db, sql);
    rows.Bind(values);
    while (rows.Step()) ids.append(rows.Integer(0));
    return ids;
}

}  // namespace

std::optional<Unassociated> UnassociatedRelatives() {
    if (!Globals::YesNo("Delete Relatives?",
                        "Delete all Relatives NOT associated with a profile?  ",
                        CleanupRoutines::kReview))
        return std::nullopt;
    Globals::SetWaitCursor();
    Unassociated found;
    // Tells an empty table apart from one in which every relative is associated; the review rows
    // are empty in both cases.
    found.anyRelative = AnyRelative();
    Statement rows(*App::db,
                   QString("SELECT r.Id, r.Relative_Name FROM Relatives r WHERE ") + kUnassociated);
    while (rows.Step())
        found.rows.append({CleanupRoutines::kDeleteRelatives, rows.Text(1), rows.Integer(0), true});
    return found;
}

Rechecked StillUnassociated(const QVector<qint64>& listed) {
    Rechecked found;
    const ListedIds ids(*App::db, listed);
    // The condition is selected as a column and not used as a filter, so that a relative linked
    // since the listing can be counted. With 5, 6 and 7 listed, 6 linked meanwhile and 7 deleted,
    // the result is 5 as deletable and a kept count of 1; 7 yields no row and appears in neither.
    Statement rows(*App::db, QString("SELECT r.Id, ") + kUnassociated + " FROM Relatives r WHERE " +
                                 ListedIds::InList("r.Id") + " ORDER BY r.Id");
    while (rows.Step()) {
        if (rows.Integer(1) != 0)
            found.deletable.append(rows.Integer(0));
        else
            ++found.kept;
    }
    return found;
}

bool DeleteAllRelativeData(const FixProfile& fixProfile) {
    if (!Globals::YesNo("Delete All Relative and DNA Segment Data",
                        "Delete All Relative and Segment Data?", CleanupRoutines::kNoReview))
        return false;
    QSet<qint64> deleted;
    const bool committed = Globals::InTransactionOnWorker(
        "Deleting all relative and segment data", [&](WorkMeter& meter) {
            // The ids have to be read before the loop empties Relatives, since the main link needs
            // them after the commit.
            Statement ids(*App::db, "SELECT Id FROM Relatives");
            while (ids.Step()) deleted.insert(ids.Integer(0));
            const int steps = int(std::size(kRelativeTables));
            for (int step = 0; step < steps; ++step) {
                meter.Phase(QString("Deleting all relative and segment data (step %1 of %2)")
                                .arg(step + 1)
                                .arg(steps));
                // A table name cannot be a bound parameter; this one comes from the constant list
                // above.
                App::db->Execute(QString("DELETE FROM %1").arg(kRelativeTables[step]));
            }
        });
    if (!committed) {
        Globals::ShowCancelled("deleted");
        return false;
    }
    MainLink::Current().RemoveRelatives(deleted);
    // Emptying Relatives took the profiles' own persons too, so their records are made anew,
    // outside the finished transaction.
    CreateProfileRelativeRecords(fixProfile);
    Globals::ShowMsg("All Relative and DNA Segments data deleted.");
    return true;
}

void DeleteRelativesWithoutSegments(const FixProfile& fixProfile) {
    if (!Globals::YesNo("Delete Relatives?", "Delete Relatives without Chromosome data?",
                        "Warning:  Backup first.  This will permanently remove all Relatives for "
                        "all Profiles and all Sources (except Archived) from the database that "
                        "have no DNA segments."))
        return;
    Globals::SetWaitCursor();
    if (!AnyRelative()) {
        Globals::ShowMsg("No Relatives found");
        return;
    }
    // The set is fixed before the worker starts; the caption, the deletion, the main link and the
    // closing message all use it.
    const QVector<qint64> deleted =
        RelativeList::Deletable(RelativeList::ReadWithoutAnySegments());
    if (!Globals::InTransactionOnWorker(
            "Deleting " + QString::number(deleted.size()) + " relatives...",
            [&](WorkMeter&) { Globals::DeleteRelativeRows(deleted); })) {
        Globals::SetPointerCursor();
        return;
    }
    MainLink::Current().RemoveRelatives(QSet<qint64>(deleted.cbegin(), deleted.cend()));
    CreateProfileRelativeRecords(fixProfile);
    Globals::ShowMsg("Relatives Deleted: " + QString::number(deleted.size()));
    // Comes last, when no transaction is open, because SQLite cannot vacuum inside one.
    Globals::Vacuum();
}

void CreateProfileRelativeRecords(const FixProfile& fixProfile) {
    for (const qint64 profileId : ReadIds("SELECT Id FROM Profiles ORDER BY Profile_Order"))
        fixProfile(profileId);
}

bool AddProfileToRelativeForAll() {
    // Declining here returns true, which leaves false to mean a recount that was started and
    // cancelled.
    if (!Globals::YesNo("Recalculate Share cMs",
                        "This will recalculate the total cMs and segment for each Relative by "
                        "Profile.  Do you want to proceed?",
                        "Does not apply to Archived source."))
        return true;
    // Asked before the worker starts, as no question may appear while the transaction is open.
    // Answering no does not stop the recount, it just passes replace as false.
    const bool replace = Globals::YesNo(
        "Replace Relationship",
        "Do you want to reset the Relative's relationship to the calculated value?");
    Globals::SetWaitCursor();
    const bool done = Globals::InTransactionOnWorker(
        "Recalculating the shared cMs...",
        [&](WorkMeter&) { RelativeList::RecountEverySharedCM(true, replace); });
    Globals::SetPointerCursor();
    return done;
}

}  // namespace RelativeRoutines
