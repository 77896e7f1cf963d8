// The report sections that the segment list's menu appends to the report.

#include "common/ProfileLookups.h"
#include "common/RecordAccess.h"
#include "reports/ReportSections.h"
#include "reports/ui/ConfirmAncestors.h"
#include "ui/ListBox.h"

namespace {

// These texts are both what the menu shows and what SegmentListBox_ContextualMenuAction compares
// the choice with, so a new item needs a constant used in both places.
const QString kAddRelatives = "Add Selected Relatives to Report";
const QString kAddSegments = "Add Selected DNA Segments to Report";
const QString kAddComments = "Add Comments Section to Report";

// The selected rows from the top, with their shown cells but the stored name
// in place of the shown one.
QVector<ReportSections::SelectedRow> SelectedRows(const ListBox& list) {
    QVector<ReportSections::SelectedRow> rows;
    for (int row = 0; row < list.RowCount(); ++row) {
        if (!list.Selected(row)) continue;
        QStringList cells;
        // AddNamedRow keeps the stored name in this tag. The sections then apply the name form
        // they are given, so the same rows serve the stored and the disguised report.
        cells.append(list.CellTag(row, 0).toString());
        for (int column = 1; column < list.ColumnCount(); ++column)
            cells.append(list.Cell(row, column));
        rows.append({list.RowTag(row).toLongLong(), cells});
    }
    return rows;
}

}  // namespace

bool ConfirmAncestors::AnySegmentSelected() const {
    const int selected = SegmentListBox->ListIndex();
    return selected >= 0 && selected < SegmentListBox->RowCount();
}

// A click below the last row, where rowAt gives -1, or a list without a selection gives an empty
// menu.
QStringList ConfirmAncestors::SegmentListBox_ConstructContextualMenu(const QPoint& at) const {
    if (!AnySegmentSelected() || SegmentListBox->rowAt(at.y()) < 0) return {};
    QStringList menu = {kAddRelatives};
    // In the family group view the rows have blank segment columns, so there are no segments to
    // add.
    if (!isfromArchived) menu.append(kAddSegments);
    menu += QStringList{"-", kAddComments};
    return menu;
}

bool ConfirmAncestors::SegmentListBox_ContextualMenuAction(const QString& item) {
    const std::optional<qint64> profileId = Globals::CurrentProfileId();
    if (!AnySegmentSelected() || !profileId) return false;
    // Rows and profile name are read once, before Change, which may run the function twice; both
    // documents thus get the same section.
    const QVector<ReportSections::SelectedRow> rows = SelectedRows(*SegmentListBox);
    const QString profileName = Globals::ToProfileName(*profileId);
    Change([&](NarrativeDocument document, const ReportSections::NameForm& nameForm) {
        if (item == kAddComments) {
            ReportSections::AddComments(document);
        } else if (item == kAddRelatives) {
            ReportSections::AddRelatives(document, isfromArchived, GrpName,
                                         {*profileId, profileName}, rows, nameForm);
        } else if (item == kAddSegments) {
            ReportSections::AddSegments(document, rows, nameForm);
        }
    });
    return true;
}
