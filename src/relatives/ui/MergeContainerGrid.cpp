// The Merge tab's field grid: the user's ticks, "Clear Checked" and the modes.

#include "common/MRCANotes.h"
#include "relatives/MergeFieldValues.h"
#include "relatives/MergeFields.h"
#include "relatives/ui/MergeContainer.h"
#include "ui/CustomCheckBox.h"
#include "ui/CustomRadioButton.h"
#include "ui/ListBox.h"

// Unticks the rows and puts the To column back to the stored values, no longer bold. The From
// column stays.
void MergeContainer::ClearCheckMarks() {
    for (int row = 0; row < FieldListBox->RowCount(); ++row) {
        FieldListBox->SetCellCheck(row, kCheckColumn, false);
        ShowToValue(row, m_storedValues.value(row), false);
    }
}

// The list raises this for the user's ticks only.
void MergeContainer::FieldListBox_CellAction(int row, int column) {
    if (row < 0 || row >= FieldListBox->RowCount() || column != kCheckColumn) return;
    // An unticked row gets its To value by a new lookup for MergeTo and the row's field name, not
    // from m_storedValues.
    if (!FieldListBox->CellCheck(row, kCheckColumn)) {
        const QString field = FieldListBox->RowTag(row).toString();
        ShowToValue(row, MergeFieldValues::GetRelativeValue(MergeTo, field), false);
        return;
    }
    // On a combined row, From "B1" and To "A1" give "B1;A1"; on another row "B1" replaces "A1".
    const QString from = m_fromValues.value(row);
    if (MergeFields::IsCombined(FieldListBox->Cell(row, kItemColumn)))
        ShowToValue(row, from + ";" + m_toValues.value(row), true);
    else
        ShowToValue(row, from, true);
}

// m_toValues keeps the value itself while the cell gets its display form, so later combining never
// works on display text.
void MergeContainer::ShowToValue(int row, const QString& value, bool changed) {
    if (row >= m_toValues.size()) return;
    m_toValues[row] = value;
    FieldListBox->SetCell(row, kToColumn, ShownValue(row, value));
    FieldListBox->SetCellBold(row, kToColumn, changed);
}

QString MergeContainer::ShownValue(int row, const QString& value) {
    const QString column = FieldListBox->RowTag(row).toString();
    if (column == "Short_Note") return MRCANotes::Shown(value);
    if (!MergeFields::HoldsNames(column)) return value;
    return m_shownNames.Of(value);
}

void MergeContainer::btnOther_Action() {
    if (!btnOther->isChecked()) return;
    // Switched off first, or the next From relative loaded would be ticked automatically again.
    AutoCheck->setChecked(false);
    ClearCheckMarks();
}
