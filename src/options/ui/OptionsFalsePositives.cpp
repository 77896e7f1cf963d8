// The false-positive regions of the current profile: the list, the Add
// fields and the list's context menu.
#include "app/App.h"
#include "app/Dialogs.h"
#include "common/RecordAccess.h"
#include "import/CsvExport.h"
#include "options/FalsePositiveRegions.h"
#include "options/ui/OptionsContainer.h"
#include "options/ui/OptionsControls.h"
#include "ui/CustomButton.h"
#include "ui/CustomTextField.h"
#include "ui/ListBox.h"
#include "ui/ListBoxExport.h"

namespace {

// These captions double as commands: the context menu offers them and
// FalsePositiveList_ContextualMenuAction compares the chosen text with the same constants, so
// wording changed here stays in step on both sides.
const QString kSetDefaults = "Set Default False Positives for this Profile";
const QString kRemoveFromMap = "Remove False Positives from Segment Map";
const QString kDeleteRegion = "Delete a False Positive Region from Table";
const QString kDeleteAll = "Delete All False Positive Regions for this Profile";
const QString kExport = "Export Displayed Data to .csv file";

// An empty text means there is nothing to tell, so the result of a check can be passed in
// unexamined.
void Warn(const QString& warning) {
    if (!warning.isEmpty()) Globals::ShowMsg(warning);
}

// Chromosome, then start, then end, each as a number.
int CompareRegionRows(const ListBox& list, int first, int second) {
    // The first column that differs decides. For rows 1, 500, 900 and 1, 500, 700 the chromosome
    // and start tie, and the ends 900 and 700 settle the order. The column numbers follow the cell
    // order that LoadFalsePositiveList fills.
    for (int column = 0; column < 3; ++column) {
        const int order = Globals::ListboxSort(list.Cell(first, column), list.Cell(second, column));
        if (order != 0) return order;
    }
    return 0;
}

}  // namespace

void OptionsContainer::ConnectFalsePositives() {
    connect(fpChr, &CustomTextField::LostFocus, this, &OptionsContainer::fpChr_LostFocus);
    connect(fpStart, &CustomTextField::LostFocus, this, &OptionsContainer::fpStart_LostFocus);
    connect(fpEnd, &CustomTextField::LostFocus, this, &OptionsContainer::fpEnd_LostFocus);
    connect(fpAdd, &CustomButton::MouseUp, this, &OptionsContainer::fpAdd_MouseUp);
    // The other columns sort by the list's own cell order.
    FalsePositiveList->CompareRows = [this](int first, int second,
                                            int column) -> std::optional<int> {
        // Column 0 stands for the whole region, so sorting on it brings in start and end as
        // tie-breakers.
        if (column != 0) return std::nullopt;
        return CompareRegionRows(*FalsePositiveList, first, second);
    };
    // The point of the click is ignored, since the items depend only on whether a row is selected.
    OptionsControls::ConnectMenu(
        this, FalsePositiveList,
        [this](QPoint) { return FalsePositiveList_ConstructContextualMenu(); },
        &OptionsContainer::FalsePositiveList_ContextualMenuAction);
}

void OptionsContainer::LoadFalsePositiveList() {
    const std::optional<qint64> profileId = Globals::CurrentProfileId();
    // This return comes before the rows are deleted, so without a current profile the list keeps
    // what it shows.
    if (!profileId) return;
    FalsePositiveList->DeleteAllRows();
    for (const FalsePositive& region : App::FalsePositives) {
        if (region.ProfileId != *profileId) continue;
        const int row = FalsePositiveList->AddRow({QString::number(region.Chr),
                                                   QString::number(region.StartPoint),
                                                   QString::number(region.EndPoint)});
        // The cells hold only positions, so the tag carries the region's Id, which
        // DeleteFalsePositive reads back. A row number would not do, because sorting changes it.
        FalsePositiveList->SetRowTag(row, region.Id);
    }
    // Sorting on column 0 goes through CompareRows, which puts the rows in order of chromosome,
    // start and end.
    FalsePositiveList->SetSortedColumn(0);
    FalsePositiveList->Sort();
}

// LoadFalsePositiveList reads App::FalsePositives and not the database, so the regions must be
// loaded again before the list is filled; in the other order it would show the old ones.
void OptionsContainer::ReloadFalsePositives() {
    App::LoadFalsePositives();
    LoadFalsePositiveList();
}

// Leaving a field only warns: the text stays, and fpAdd_MouseUp checks all three fields together
// before anything is stored.
void OptionsContainer::fpChr_LostFocus() {
    Warn(FalsePositiveRegions::ChromosomeWarning(fpChr->text()));
}

void OptionsContainer::fpStart_LostFocus() {
    Warn(FalsePositiveRegions::StartWarning(fpStart->text()));
}

void OptionsContainer::fpEnd_LostFocus() { Warn(FalsePositiveRegions::EndWarning(fpEnd->text())); }

// The region is checked before it is stored; the fields keep their texts.
void OptionsContainer::fpAdd_MouseUp(int, int) {
    const std::optional<qint64> profileId = Globals::CurrentProfileId();
    if (!profileId) return;
    // A field left blank, or holding only spaces, ends the command without a message.
    for (const CustomTextField* field : {fpChr, fpStart, fpEnd})
        if (field->text().trimmed().isEmpty()) return;
    const FalsePositiveRegions::Checked checked = FalsePositiveRegions::CheckRegion(
        *profileId, fpChr->text(), fpStart->text(), fpEnd->text());
    // A check that yields no region gives its reason in refusal, and nothing is stored.
    if (!checked.region) {
        Globals::ShowMsg(checked.refusal);
        return;
    }
    // The object needs a name to live until the function ends; an unnamed temporary would restore
    // the pointer at once, before the work is done.
    const OptionsControls::BusyCursor busy;
    checked.region->AddToDatabase();
    ReloadFalsePositives();
    FalsePositiveList->ScrollToRow(FalsePositiveList->RowCount() - 1,
                                   QAbstractItemView::PositionAtBottom);
}

// Without a selected row the reset alone is offered, so that a profile
// without regions can reach it.
QStringList OptionsContainer::FalsePositiveList_ConstructContextualMenu() const {
    if (FalsePositiveList->ListIndex() < 0) return {kSetDefaults};
    return {kSetDefaults, "-", kRemoveFromMap, "-", kDeleteRegion, kDeleteAll, "-", kExport};
}

bool OptionsContainer::FalsePositiveList_ContextualMenuAction(const QString& item) {
    // ResetFalsePositives and DeleteAllFalsePositives dereference the current profile's Id without
    // a test of their own, so they rely on this check.
    if (!Globals::CurrentProfileId()) return false;
    if (item == kSetDefaults)
        ResetFalsePositives();
    else if (item == kRemoveFromMap)
        RemoveFalsePositivesFromMap();
    else if (item == kDeleteRegion)
        DeleteFalsePositive();
    else if (item == kDeleteAll)
        DeleteAllFalsePositives();
    else if (item == kExport)
        Globals::ExportCSV(ListBoxExport(*FalsePositiveList), "xxx");
    // Handlers that set the wait cursor leave it set when they return; it is put back here, once
    // for all of them.
    Globals::SetPointerCursor();
    return true;
}

void OptionsContainer::ResetFalsePositives() {
    if (!Globals::YesNo("Reset Profile False Positives",
                        "Do you want to reset the False Positive Regions for this Profile to the "
                        "default values?"))
        return;
    // The wait cursor is set only after the question is answered, so it does not show over the
    // dialog.
    Globals::SetWaitCursor();
    FalsePositiveRegions::ResetToDefaults(*Globals::CurrentProfileId());
    ReloadFalsePositives();
}

void OptionsContainer::RemoveFalsePositivesFromMap() {
    if (!Globals::YesNo("Remove False Positives",
                        "Do you want to remove the False Positive regions from the Segment Map?"))
        return;
    Globals::SetWaitCursor();
    // The message appears only when the call reports true. The region list is not refilled here.
    if (FalsePositiveRegions::RemoveFromSegmentMap()) Globals::ShowMsg("False Positives Removed");
}

void OptionsContainer::DeleteFalsePositive() {
    const int row = FalsePositiveList->ListIndex();
    if (row < 0) return;
    Globals::SetWaitCursor();
    // The Id is read from the tag before the reload, which deletes the rows and their tags.
    FalsePositiveRegions::DeleteRegion(FalsePositiveList->RowTag(row).toLongLong());
    ReloadFalsePositives();
}

void OptionsContainer::DeleteAllFalsePositives() {
    if (!Globals::YesNo("Delete All?",
                        "Delete all False Positive Regions for the Current Profile?"))
        return;
    FalsePositiveRegions::DeleteProfileRegions(*Globals::CurrentProfileId());
    ReloadFalsePositives();
}
