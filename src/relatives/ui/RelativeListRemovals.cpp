// Rows that leave the relative list after relatives were deleted or detached
// from the current profile, and the list of the same relatives built anew.

#include "app/App.h"
#include "app/MainLink.h"
#include "common/ProfileLookups.h"
#include "common/RecordAccess.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"
#include "db/Transaction.h"
#include "relatives/RelativeBulkChanges.h"
#include "relatives/RelativeListReader.h"
#include "relatives/ui/RelativeContainer.h"
#include "relatives/ui/RelativeListContainer.h"
#include "ui/ListBox.h"
#include "ui/Main.h"

using namespace RelativeList;

namespace {

// A relative page left on a deleted relative would save into nothing; its
// list no longer offers the deleted ones.
void ForgetOnRelativePage(const QSet<qint64>& deletedIds) {
    // The relative's Id decides which half applies: when the page shows a deleted relative its
    // form is emptied and the function ends, otherwise only rows of its list go.
    RelativeContainer* page = Main::Instance().RelativePage();
    if (deletedIds.contains(page->RelativeId)) {
        page->RelativeId = -1;
        page->ClearRelativeForm();
        return;
    }
    const ListBox* list = page->RelativeList;
    // A row's tag carries the relative's Id, so rows are matched by Id and not by the text they
    // show.
    page->RelativeList->RemoveRowsWhere([list, &deletedIds](int row) {
        return deletedIds.contains(list->RowTag(row).toLongLong());
    });
}

}  // namespace

// For relatives that no longer exist, so the relative page is brought up to date as well;
// RemoveRows by itself touches nothing but this list.
void RelativeListContainer::RemoveDeletedRelatives(const QSet<qint64>& relativeIds) {
    RemoveRows(relativeIds);
    ForgetOnRelativePage(relativeIds);
}

void RelativeListContainer::RemoveRows(const QSet<qint64>& relativeIds) {
    if (relativeIds.isEmpty()) return;
    const ListBox* list = RelativeListBox;
    RelativeListBox->RemoveRowsWhere([list, &relativeIds](int row) {
        return relativeIds.contains(list->RowTag(row).toLongLong());
    });
}

// ProfileRelatives is filled for the length of one load: LoadRelatives has to run between the fill
// and the clear, and the wider set does not stay behind for later loads.
void RelativeListContainer::LoadWithoutDisplayMinimum() {
    const std::optional<qint64> profileId = Globals::CurrentProfileId();
    if (!profileId) return;
    ProfileRelatives = Globals::GetProfileRelatives(*profileId, false);
    LoadRelatives();
    ProfileRelatives.clear();
}

// Returns true only once the detachment is committed, and false without a current profile or after
// a reported database error. The row stays in the list, as nothing here removes it.
bool RelativeListContainer::RemoveRTP(qint64 relativeId) {
    const std::optional<qint64> profileId = Globals::CurrentProfileId();
    if (!profileId) return false;
    bool detached = true;
    try {
        Transaction transaction(*App::db);
        DetachRelatives({relativeId}, *profileId);
        transaction.Commit();
        // Told after the commit, so a failed detachment, which jumps to the handler, is not
        // announced.
        RecordChanges{.kinds = RecordChanges::Segments | RecordChanges::ProfileLinks,
                      .relativeIds = {relativeId},
                      .writer = this}
            .Tell();
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException("RemoveRTP", error, false);
        detached = false;
    }
    // Reached after success and failure alike.
    ProfileRelatives.clear();
    return detached;
}

