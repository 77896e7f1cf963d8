// Bulk commands that mark sides and family groups, recount shared cM and
// clean up names of the listed relatives.

#include "app/Dialogs.h"
#include "common/Names.h"
#include "common/RecordAccess.h"
#include "relatives/RelativeBulkChanges.h"
#include "relatives/RelativeListRow.h"
#include "relatives/ui/RelativeListBulkSteps.h"
#include "relatives/ui/RelativeListContainer.h"
#include "ui/CustomPopupMenu.h"
#include "ui/ListBox.h"

using namespace RelativeList;

namespace RelativeListBulk {

namespace {

// The same code for every relative.
QHash<qint64, QString> Each(const QVector<qint64>& relativeIds, const QString& text) {
    // Keyed by relative, which is the form SetCells takes, so an id given twice yields a single
    // entry.
    QHash<qint64, QString> texts;
    for (const qint64 id : relativeIds) texts.insert(id, text);
    return texts;
}

}  // namespace

// Works out sides from the segments of all the relatives shown, stores them in one transaction,
// and only then changes the cells.
bool SetSideValues(RelativeListContainer& page, const QString& text) {
    const std::optional<qint64> profileId = Globals::CurrentProfileId();
    if (!profileId) return false;
    // The ids are collected before the question is asked, so the work covers the rows that were
    // shown when the command started.
    const QVector<qint64> ids = ShownRelatives(page);
    // The hold lasts until the function returns, so it covers the question, the store and the
    // update of the cells.
    const auto hold = page.HoldReloads();
    if (!Globals::YesNo("Set Side Values?",
                        "For all displayed Relatives, set the side value as M,P,B or ? based on "
                        "the side assignments to their DNA segments?",
                        "Caution:  This will replace the ones already set."))
        return false;
    Globals::SetWaitCursor();
    // Reading and storing share one transaction, so the sides are stored from the same state they
    // were worked out from. No value in the result means the work was stopped.
    const std::optional<QHash<qint64, QString>> codes = InOneTransaction(
        text, [&] { return StoreSides(ReadSegmentSides(ids, *profileId), *profileId); });
    if (!codes) return StopAfterCancel();
    SetCells(page, kSide, *codes);
    // Counts the codes that came back, which need not equal the number of relatives shown.
    Globals::ShowMsg(QString("Set the side of %1 Relatives").arg(codes->size()));
    return true;
}

// Uses the first selected row as the pattern: its side and group are given to all the selected
// relatives. If that row shows M and "Hill", the others get M and "Hill" too.
bool MarkGroupForSelected(RelativeListContainer& page, const QString& text) {
    const std::optional<qint64> profileId = Globals::CurrentProfileId();
    const int first = page.RelativeListBox->ListIndex();
    if (!profileId || first < 0) return false;
    // Side and group are read from the cells before the question, since its text quotes both.
    const QString side = page.RelativeListBox->Cell(first, kSide);
    const QString group = page.RelativeListBox->Cell(first, kFamilyGroup);
    const QVector<qint64> ids = SelectedRelatives(page);
    const auto hold = page.HoldReloads();
    if (!Globals::YesNo("Mark Family Group?",
                        "Set Family Group to " + group + " and Side to " + side + "?",
                        "If yes, all selected records will be changed."))
        return false;
    Globals::SetWaitCursor();
    const std::optional<QString> code =
        InOneTransaction(text, [&] { return StoreGroupAndSide(ids, group, side, *profileId); });
    if (!code) return StopAfterCancel();
    // The cells get the side code that the store returned, not the text read from the pattern row.
    SetCells(page, kSide, Each(ids, *code));
    SetCells(page, kFamilyGroup, Each(ids, group));
    // The function ends with false, and the menu dispatch then returns before it restores the
    // pointer, so that has to happen here.
    Globals::SetPointerCursor();
    Globals::ShowMsg(QString("Set the Family Group and Side of %1 Relatives").arg(ids.size()));
    return false;
}

bool MarkGroupFromSegments(RelativeListContainer& page, const QString& text) {
    const std::optional<qint64> profileId = Globals::CurrentProfileId();
    if (!profileId) return false;
    const QVector<qint64> ids = SelectedRelatives(page);
    const auto hold = page.HoldReloads();
    if (!Globals::YesNo("Mark Family Group?", "Use Group name on DNA Segments to set Family Group?",
                        "If yes, all selected records will be set but be aware this can result "
                        "in misleading information."))
        return false;
    Globals::SetWaitCursor();
    // Declared outside the transaction because it is needed twice: the store returns only the side
    // codes, while the group names for the cells are taken from here afterwards.
    QHash<qint64, SegmentGroup> groups;
    const std::optional<QHash<qint64, QString>> codes = InOneTransaction(text, [&] {
        groups = ReadSegmentGroups(ids, *profileId);
        return StoreSegmentGroups(groups, *profileId);
    });
    if (!codes) return StopAfterCancel();
    QHash<qint64, QString> names;
    // Only relatives for which a segment group was read get an entry here, and these are also the
    // ones the closing message counts.
    for (auto group = groups.cbegin(); group != groups.cend(); ++group)
        names.insert(group.key(), group->familyGroup);
    SetCells(page, kSide, *codes);
    SetCells(page, kFamilyGroup, names);
    Globals::SetPointerCursor();
    Globals::ShowMsg(
        QString("Set the Family Group of %1 Relatives from their DNA Segments").arg(names.size()));
    return false;
}

bool ComputeSharedCMs(RelativeListContainer& page, const QString& text) {
    // Kept for the listing at the end, which shows the same relatives again when the list is not
    // that of a source.
    const QVector<qint64> ids = ShownRelatives(page);
    {
        // The inner block ends the hold before the list is loaded again below; with the hold still
        // in place, that reload would fall under it.
        const auto hold = page.HoldReloads();
        // The answer only chooses the way of counting: after a No the recount still runs, without
        // the X chromosome.
        const bool includeX =
            Globals::YesNo("Include X cMs?",
                           "Do you want to include X chromosome cMs in the "
                           "calculation?",
                           "Note that not all testing companies provide this data.");
        Globals::SetWaitCursor();
        // The recount yields no value of its own, so the result here only tells whether it ran to
        // the end.
        if (!InOneTransaction(text, [&] { RecountSharedCM(ids, includeX); }))
            return StopAfterCancel();
    }
    page.ProfileRelatives.clear();
    // A source's list is read again in the new order; any other list (ICWs, an e-mail, a
    // search, a group) has its relatives listed again, also while a source is chosen.
    if (page.ListsTheSource()) {
        page.LoadRelatives();
    } else {
        // A list that did not come from the source cannot be rebuilt from the popups, so it is
        // shown again from the kept ids and then sorted by the new totals.
        page.ShowRelatives(ids);
        page.RelativeListBox->Sort();
    }
    Globals::ShowMsg(QString("Computed the shared cMs of %1 Relatives").arg(ids.size()));
    return true;
}

// Serves more than one menu item; the item's text picks the kind of clean-up through
// NameCleanUpFor.
bool CleanUpNames(RelativeListContainer& page, const QString& text) {
    const QVector<qint64> ids = ShownRelatives(page);
    const auto hold = page.HoldReloads();
    Globals::SetWaitCursor();
    std::optional<CleanedNames> cleaned =
        InOneTransaction(text, [&] { return CleanNames(ids, NameCleanUpFor(text)); });
    if (!cleaned) return StopAfterCancel();
    // The names are turned into their display form only after the transaction, so the records keep
    // the real ones.
    for (QString& name : cleaned->names) name = Globals::ToPrivitizedName(name);
    SetCells(page, kName, cleaned->names);
    // The first number counts the names that really changed and the second all that came back, as
    // in 3 of 40.
    Globals::ShowMsg(QString("Changed the names of %1 of %2 Relatives")
                         .arg(cleaned->changed)
                         .arg(cleaned->names.size()));
    return true;
}

}  // namespace RelativeListBulk
