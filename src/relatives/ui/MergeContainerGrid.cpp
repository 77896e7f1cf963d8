// The Merge tab's field grid: the user's ticks, "Clear Checked" and the modes.

#include "relatives/MergeFieldValues.h"
#include "relatives/MergeFields.h"
#include "relatives/ui/MergeContainer.h"
#include "ui/CustomCheckBox.h"
#include "ui/CustomRadioButton.h"
#include "ui/ListBox.h"

void MergeContainer::ClearCheckMarks() {
    for (int row = 0; row < FieldListBox->RowCount(); ++row) {
        FieldListBox->SetCellCheck(row, kCheckColumn, false);
        ShowToValue(row, m_storedValues.value(row), false);
    }
}

// The list raises this for the user's ticks only.
void MergeContainer::FieldListBox_CellAction(int row, int column) {
    if (row < 0 || row >= FieldListBox->RowCount() || column != kCheckColumn) return;
    if (!FieldListBox->CellCheck(row, kCheckColumn)) {
        const QString field = FieldListBox->RowTag(row).toString();
        ShowToValue(row, MergeFieldValues::GetRelativeValue(MergeTo, field), false);
        return;
    }
    const QString from = FieldListBox->Cell(row, kFromColumn);
    if (MergeFields::IsCombined(FieldListBox->Cell(row, kItemColumn)))
        ShowToValue(row, from + ";" + FieldListBox->Cell(row, kToColumn), true);
    else
        ShowToValue(row, from, true);
}

void MergeContainer::ShowToValue(int row, const QString& value, bool changed) {
    FieldListBox->SetCell(row, kToColumn, value);
    FieldListBox->SetCellBold(row, kToColumn, changed);
}

void MergeContainer::btnOther_Action() {
    if (!btnOther->isChecked()) return;
    AutoCheck->setChecked(false);
    ClearCheckMarks();
}
