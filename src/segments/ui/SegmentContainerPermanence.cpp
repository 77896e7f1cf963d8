/*
 * Changes which map segments are stored: a group is marked or unmarked from the selected list row,
 * or the profile loses its stored ones. Each action asks first, lets PermanentSegments do the work
 * and then, except after a mark that stored nothing, reloads the map so that strips and lists
 * follow the database.
 */
#include <QScopedValueRollback>

#include "app/Dialogs.h"
#include "app/MainLink.h"
#include "common/Conversions.h"
#include "segments/PermanentSegments.h"
#include "segments/ui/SegmentContainer.h"
#include "ui/ListBox.h"

namespace {

// These follow the order of the texts that SegmentContainer::LoadSegments gives each row.
constexpr int kGroupColumn = 0;
constexpr int kConfirmedColumn = 9;
constexpr int kColorColumn = 10;
const QString kBackupWarning = "Warning:  This may have unintended results so backup before using.";

}  // namespace

void SegmentContainer::MarkSegments() {
    const int selected = SegmentList->ListIndex();
    if (selected < 0) return;
    const QString group = SegmentList->Cell(selected, kGroupColumn);
    const bool confirmed = Globals::StringToBoolean(SegmentList->Cell(selected, kConfirmedColumn));
    const QString colorText = SegmentList->Cell(selected, kColorColumn);
    if (!PermanentSegments::AskMarkGroup(group)) return;
    Globals::SetWaitCursor();
    const bool marked = PermanentSegments::MarkGroup(MapSegments, group, confirmed, colorText,
                                                     window()->windowTitle());
    // A mark that did not succeed skips the reload, so the pointer is reset below for both
    // outcomes.
    if (marked) {
        Globals::ShowMsg("Segments Marked Permanent");
        LoadSegmentMap();
    }
    Globals::SetPointerCursor();
}

void SegmentContainer::UnMarkSegments() {
    const int selected = SegmentList->ListIndex();
    if (selected < 0) return;
    const QString group = SegmentList->Cell(selected, kGroupColumn);
    if (!PermanentSegments::AskUnMarkGroup(group)) return;
    Globals::SetWaitCursor();
    if (PermanentSegments::UnMarkGroup(MapSegments, group))
        Globals::ShowMsg("Permanent Segments removed but may be replaced with temporary segments.");
    // Runs whatever UnMarkGroup returned; the reload ends in LoadSegments, which brings the
    // pointer back.
    LoadSegmentMap();
}

void SegmentContainer::btnDeleteAll_Action() {
    const std::optional<qint64> profileId = MainLink::Current().CurrentProfileId();
    if (!profileId) return;
    if (!Globals::YesNo(
            "Delete All Permanent Map Segments",
            "Do you want to remove all permanent map segments for this profile from the database?",
            kBackupWarning))
        return;
    const bool deleted = PermanentSegments::DeleteProfileSegments(*profileId);
    // The group filter is dropped whether or not the deletion succeeded, and the flag below keeps
    // the box from starting a second reload.
    CurrentGroup.clear();
    GrpIndx = 0;
    {
        const QScopedValueRollback quiet(FirstTimeThru, true);
        ChooseAllGroups();
    }
    LoadSegmentMap();
    if (deleted) Globals::ShowMsg("Permanent Map Segments deleted");
}
