// Bulk commands that delete the listed relatives or detach them from the
// current profile.

#include <QSet>

#include "app/Dialogs.h"
#include "common/CascadingDeletes.h"
#include "common/ProfileLookups.h"
#include "common/RecordAccess.h"
#include "db/DatabaseReport.h"
#include "relatives/RelativeBulkChanges.h"
#include "relatives/RelativeListRow.h"
#include "relatives/ui/RelativeContainer.h"
#include "relatives/ui/RelativeListBulkSteps.h"
#include "relatives/ui/RelativeListContainer.h"
#include "segments/ui/MRCAContainer.h"
#include "ui/ListBox.h"
#include "ui/Main.h"

using namespace RelativeList;

namespace RelativeListBulk {

namespace {

QSet<qint64> ToSet(const QVector<qint64>& ids) { return QSet<qint64>(ids.cbegin(), ids.cend()); }

// After the commit: the deleted relatives' rows go, and the next load reads
// the profile's relatives again.
void ForgetDeleted(RelativeListContainer& page, const QVector<qint64>& deletedIds) {
    page.RemoveDeletedRelatives(ToSet(deletedIds));
    page.ProfileRelatives.clear();
}

void TellDeletedAndDetached(qsizetype deleted, qsizetype detached) {
    Globals::ShowMsg(
        QString("Deleted %1 Relatives and removed profile association for %2 Relatives")
            .arg(deleted)
            .arg(detached));
}

}  // namespace

// The selection is read before the question, and reloads are held until the end, so the answer
// applies to the relatives that were selected when the command began.
bool DeleteSelected(RelativeListContainer& page, const QString& text) {
    const QVector<qint64> ids = SelectedRelatives(page);
    const auto hold = page.HoldReloads();
    if (!Globals::YesNo("Delete Relatives?", "Delete Selected Relatives",
                        "Warning:  Backup first.  This will permanently remove the selected "
                        "Relatives from the database."))
        return false;
    Globals::SetWaitCursor();
    // May hold fewer Ids than were selected. The deletion, the removal of rows and the number in
    // the message all use this list.
    const QVector<qint64> deleted = Deletable(ids);
    if (!InOneTransaction(text, [&] { Globals::DeleteRelativeRows(deleted); }))
        return StopAfterCancel();
    // Runs only once the transaction has succeeded; after a failure or cancel the rows and the
    // cached Ids stay as they were.
    ForgetDeleted(page, deleted);
    Globals::ShowMsg(QString("Deleted %1 Relatives").arg(deleted.size()));
    return true;
}

// Works in three stages: the questions with reloads held, a reload with them free, then the writes
// with them held again. The last reload waits until the second hold has ended.
bool RemoveBelowMinimum(RelativeListContainer& page, const QString& text) {
    const std::optional<qint64> profileId = Globals::CurrentProfileId();
    if (!profileId) return false;
    const qint64 threshold = App::Options.ImportCMS;
    bool detachShared = false;
    {
        // This hold must end with its block, because the reload that follows does nothing while
        // reloads are held.
        const auto hold = page.HoldReloads();
        if (!Globals::YesNo(
                "Remove Relatives?",
                QString("Remove Relatives for this Profile with Total cMs < %1?").arg(threshold),
                "Backup first!  This may take a long time to finish."))
            return false;
        Globals::SetWaitCursor();
        // Answering No does not cancel the command. It only leaves relatives shared with other
        // profiles attached, while those of this profile alone are still deleted.
        detachShared =
            Globals::YesNo("Multiple Profiles?",
                           "If the Relative record is associated with another profile, do you "
                           "want to disassociate it with this profile?");
    }
    // The list of a source leaves out the relatives below the display minimum,
    // which may lie below the threshold too.
    if (page.ListsTheSource()) page.LoadWithoutDisplayMinimum();
    // Read after the reload, so that it includes the rows that have just been added. Ids taken
    // before the questions would miss them.
    const QVector<qint64> ids = ShownRelatives(page);
    QVector<qint64> deleted;
    QVector<qint64> detached;
    {
        const auto hold = page.HoldReloads();
        Globals::SetWaitCursor();
        // The totals of a long list are read with the writes, on the worker;
        // a profile's own person that stays is told of after it.
        bool keptPerson = false;
        // The lists are filled inside the transaction and read again only after it has succeeded.
        // Any failure or cancel leaves through StopAfterCancel, before a row is dropped or a count
        // is told.
        if (!InOneTransaction(text, [&] {
                const BelowThreshold below =
                    ReadBelowThreshold(ids, *profileId, double(threshold));
                deleted = DeletableQuietly(below.profileOnly, keptPerson);
                // Without consent the list stays empty, so the closing message counts 0 detached.
                // If 11 relatives are deletable and 4 are shared, it tells 11 and 4 after Yes, and
                // 11 and 0 after No.
                if (detachShared) detached = below.shared;
                Globals::DeleteRelativeRows(deleted);
                if (detachShared) DetachRelatives(detached, *profileId);
            }))
            return StopAfterCancel();
        if (keptPerson) Globals::TellProfileRelative();
        // Takes out only the deleted rows, but also empties the cache, so the reload below reads
        // the profile's links afresh and no longer finds the detached relatives among them.
        ForgetDeleted(page, deleted);
    }
    TellDeletedAndDetached(deleted.size(), detached.size());
    Globals::Vacuum();
    page.LoadRelatives();
    return true;
}

// Looks only at the rows now in the list; unlike the removal below a minimum, it does not first
// bring in those that the display minimum keeps off. Detaching needs no second question here.
bool DeleteWithoutChromosomeData(RelativeListContainer& page, const QString& text) {
    const std::optional<qint64> profileId = Globals::CurrentProfileId();
    if (!profileId) return false;
    const QVector<qint64> ids = ShownRelatives(page);
    QVector<qint64> deleted;
    QVector<qint64> detached;
    {
        const auto hold = page.HoldReloads();
        if (!Globals::YesNo("Delete Relatives?", "Delete Relatives without Chromosome data?",
                            "Warning:  Backup first.  This will permanently remove those "
                            "Relatives Except Archived Only from the database."))
            return false;
        Globals::SetWaitCursor();
        // Splits the listed relatives into those to delete and those only to detach from this
        // profile. This is read before the transaction, which then holds nothing but the two
        // writes.
        const WithoutSegments without = ReadWithoutSegments(ids, *profileId);
        deleted = Deletable(without.noSegments);
        detached = without.otherProfilesOnly;
        if (!InOneTransaction(text, [&] {
                Globals::DeleteRelativeRows(deleted);
                DetachRelatives(detached, *profileId);
            }))
            return StopAfterCancel();
        ForgetDeleted(page, deleted);
        // Detached relatives still exist in the database, so their rows are dropped without
        // treating the records as deleted.
        page.RemoveRows(ToSet(detached));
    }
    // Stands outside the block because the hold would turn it into nothing. The cache was emptied
    // above, so the links are read again.
    page.LoadRelatives();
    TellDeletedAndDetached(deleted.size(), detached.size());
    Globals::Vacuum();
    return true;
}

bool RemoveProfileAssociation(RelativeListContainer& page, const QString&) {
    ListBox* list = page.RelativeListBox;
    // Row and Id are both taken before the question. The hold keeps the list from being refilled
    // while it is open, so the row number still points to the same relative afterwards.
    const int row = list->ListIndex();
    if (row < 0) return false;
    const qint64 id = list->RowTag(row).toLongLong();
    {
        const auto hold = page.HoldReloads();
        if (!Globals::YesNo("Remove Profile Association?",
                            "Remove the selected Relative from this Profile?",
                            "This permanently removes the Relative's DNA segments with this "
                            "Profile.  The Relative stays with other Profiles."))
            return false;
    }
    if (!page.RemoveRTP(id)) return true;
    // One row goes without a reload, which keeps the rest of the list as it is, also when it shows
    // chosen relatives and not a source.
    list->RemoveRow(row);
    RelativeContainer* relativePage = Main::Instance().RelativePage();
    // Only a relative page that has this very relative open needs its matches read again, since
    // they may include the segments just removed.
    if (relativePage->RelativeId == id) relativePage->AssignMRCAs->LoadMatches(id, -1);
    Globals::ShowMsg("Removed profile association for 1 Relative");
    return true;
}

}  // namespace RelativeListBulk
