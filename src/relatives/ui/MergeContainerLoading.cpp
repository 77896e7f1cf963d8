// The Merge tab's To and From relatives: loading them into the field grid,
// the Auto Check ticks and the segment panes. Loading writes nothing.

#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <utility>

#include "common/RecordLookups.h"
#include "common/TextHelpers.h"
#include "relatives/MergeFieldValues.h"
#include "relatives/MergeFields.h"
#include "relatives/RelativeCriteria.h"
#include "relatives/SegmentSummary.h"
#include "relatives/ui/MergeContainer.h"
#include "ui/CustomCheckBox.h"
#include "ui/CustomPopupMenu.h"
#include "ui/ListBox.h"

// Starts from an empty form, so an id that cannot be loaded leaves no rows and MergeTo at -1.
// Otherwise the grid gets one row per entry of Fields, and the candidates follow.
void MergeContainer::LoadToRelative(qint64 relativeId, const QString& criterion, qint64 selected) {
    ResetMergeForm();
    std::optional<RowSet> relative = Globals::ToRelative(relativeId);
    if (!relative) return;
    ToRelative.emplace(std::move(*relative));
    MergeTo = relativeId;
    // The loop below reads these values by the index of Fields, so they must come in the same
    // order and be no fewer.
    m_storedValues = MergeFieldValues::ValuesOf(*ToRelative);
    m_toValues = m_storedValues;
    for (qsizetype at = 0; at < Fields.size(); ++at) {
        const int row = FieldListBox->AddRow({Fields.at(at).DisplayName, QString(), QString()});
        // The tag must be set before the To cell is filled, because ShownValue reads the field
        // name from it.
        FieldListBox->SetRowTag(row, Fields.at(at).FieldName);
        FieldListBox->SetCell(row, kToColumn, ShownValue(row, m_storedValues.at(at)));
    }
    {
        // The To values were read a moment ago. While the flag is up, MergeFromList_Change only
        // clears the ticks instead of reading them again; it falls back at the end of this block.
        const QScopedValueRollback fresh(m_toValuesFresh, true);
        ChooseMode(criterion, selected);
    }
    // The segment text is built now only if the tab is visible; otherwise the flag keeps it due
    // for a later ShowToSegments.
    m_toSegmentsDue = true;
    if (isVisible()) ShowToSegments();
}

void MergeContainer::ShowToSegments() {
    // The exchange takes the flag down as it tests it, so a second call does no work until another
    // To relative is loaded.
    if (!std::exchange(m_toSegmentsDue, false) || MergeTo < 0) return;
    r2Matches->setPlainText(SegmentSummary::FormatMatchString(MergeTo));
}

// The popup's row is set quietly and the list refilled here: setting the row
// it already shows would not refill it.
void MergeContainer::ChooseMode(const QString& criterion, qint64 selected) {
    Mode mode = kSearchResults;
    if (criterion.compare(RelativeCriteria::kIdenticalNames, Qt::CaseInsensitive) == 0)
        mode = kIdenticalNames;
    else if (criterion.compare(RelativeCriteria::kIdenticalEmails, Qt::CaseInsensitive) == 0)
        mode = kIdenticalEmail;
    {
        const QSignalBlocker quiet(DisplayChoice);
        DisplayChoice->setCurrentIndex(mode);
    }
    DisplayChoice_Change();
    // The selected number counts from 1: 3 chooses row 2, and 0 gives -1, which chooses nothing.
    // The identical modes start at their first candidate, if there is one.
    const qint64 candidate = mode == kSearchResults ? selected - 1 : 0;
    if (candidate >= 0 && candidate < MergeFromList->RowCount())
        MergeFromList->SetListIndex(int(candidate));
}

// Neither clears ticks nor refills the key list; MergeFromList_Change does both around its own
// call of LoadFromRow.
void MergeContainer::LoadFromRelative(qint64 relativeId) {
    const std::optional<RowSet> relative = Globals::ToRelative(relativeId);
    if (relative) LoadFromRow(*relative);
}

// Returns false with values and ticks untouched if there is no To relative, no grid or no record.
// On success the ticks go too, since their combined values were built on the old To values.
bool MergeContainer::ReadToValues() {
    if (MergeTo < 0 || FieldListBox->RowCount() == 0) return false;
    std::optional<RowSet> relative = Globals::ToRelative(MergeTo);
    if (!relative) return false;
    ToRelative.reset();
    ToRelative.emplace(std::move(*relative));
    m_storedValues = MergeFieldValues::ValuesOf(*ToRelative);
    m_toValues = m_storedValues;
    ClearCheckMarks();
    return true;
}

void MergeContainer::ReloadToValues() {
    // ReadToValues has cleared the ticks, so the From relative is loaded again to let Auto Check
    // set them on the new values.
    if (!ReadToValues() || MergeFrom < 0) return;
    const std::optional<RowSet> relative = Globals::ToRelative(MergeFrom);
    if (relative) LoadFromRow(*relative);
}

void MergeContainer::LoadFromRow(const RowSet& relative) {
    FromRelative.reset();
    FromRelative.emplace(relative);
    MergeFrom = relative.Integer("Id");
    if (FieldListBox->RowCount() == 0) return;
    // Must be filled before the loop, since AutoTick takes the From value from here.
    m_fromValues = MergeFieldValues::ValuesOf(relative);
    for (int row = 0; row < FieldListBox->RowCount(); ++row) {
        FieldListBox->SetCell(row, kFromColumn, ShownValue(row, m_fromValues.value(row)));
        if (AutoCheck->isChecked()) AutoTick(row);
    }
    r1Matches->setPlainText(SegmentSummary::FormatMatchString(MergeFrom));
}

void MergeContainer::AutoTick(int row) {
    // Every note page with text moves, also when the newest one shown is empty.
    if (MergeFieldValues::IsNotesField(FieldListBox->RowTag(row).toString()) &&
        MergeFieldValues::HasNoteText(MergeFrom))
        FieldListBox->SetCellCheck(row, kCheckColumn, true);
    // A row that is not combined and has a value on both sides is left for the user to decide. On
    // a combined row, To "A1" and From "B1" become "B1;A1", while a To value that already contains
    // "B1" stays.
    const QString from = m_fromValues.value(row);
    const QString to = m_toValues.value(row);
    if (from.isEmpty()) return;
    // Rule A: a value wherever the To relative has none.
    if (to.isEmpty()) {
        FieldListBox->SetCellCheck(row, kCheckColumn, true);
        ShowToValue(row, from, true);
        return;
    }
    // Rule B: a combined row takes a From value that its To value lacks.
    if (MergeFields::IsCombined(FieldListBox->Cell(row, kItemColumn)) &&
        !Globals::Contains(to, from)) {
        FieldListBox->SetCellCheck(row, kCheckColumn, true);
        ShowToValue(row, from + ";" + to, true);
    }
}

void MergeContainer::ResetMergeForm() {
    MergeFrom = -1;
    MergeTo = -1;
    FieldListBox->DeleteAllRows();
    MergeFromList->DeleteAllRows();
    MergeKeys->DeleteAllRows();
    FromRelative.reset();
    ToRelative.reset();
    m_storedValues.clear();
    m_toValues.clear();
    m_fromValues.clear();
    // AddMergeListRow and ShownValue both show names through this object, so the list and the grid
    // start over together.
    m_shownNames = ShownNames();
    r1Matches->clear();
    r2Matches->clear();
    // Drops a request still pending for the previous To relative.
    m_toSegmentsDue = false;
}
