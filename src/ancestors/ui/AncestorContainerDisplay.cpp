// The Ancestors list's look and navigation: side colours, markers, the
// current ancestor's highlight, click-to-edit, the name search, the narrowing
// to one ancestor's ancestors and the direct line.

#include <QPainter>

#include "ancestors/ui/AncestorContainer.h"
#include "app/App.h"
#include "app/Dialogs.h"
#include "common/Conversions.h"
#include "common/Names.h"
#include "common/TextHelpers.h"
#include "ui/CustomTextField.h"
#include "ui/ListBox.h"

using namespace AncestorListing;

namespace {

// Also rejects the negative index that the list gives when nothing is selected.
bool IsRow(const ListBox& list, int row) { return row >= 0 && row < list.RowCount(); }

bool IsTrue(const QString& text) { return text.compare("True", Qt::CaseInsensitive) == 0; }

}  // namespace

// The colour comes from the row's Side cell; a value other than 1 or 2, or an empty cell, gives
// black.
QColor AncestorContainer::RowTextColor(int row) const {
    switch (Globals::LeadingInteger(AncestorList->Cell(row, Side))) {
        case 2:
            return App::ColorPaternal;
        case 1:
            return App::ColorMaternal;
        default:
            return App::ColorBlack;
    }
}

// Each visible marker is driven by another column: the group name by Narrative, the number by
// WorkingDocument.
bool AncestorContainer::UnderlineCell(int row, int column) const {
    if (column == GroupName) return IsTrue(AncestorList->Cell(row, Narrative));
    if (column == Number) return IsTrue(AncestorList->Cell(row, WorkingDocument));
    return false;
}

bool AncestorContainer::AncestorList_CellBackgroundPaint(QPainter& painter, const QRect& area,
                                                         int row) {
    if (!IsRow(*AncestorList, row)) return false;
    // CurrentSeq is the number noted at the last reload, not the live selection. Before the first
    // reload it is -1 and after one without a selection 0, so no ancestor is highlighted then.
    if (AncestorList->Cell(row, Number) != QString::number(CurrentSeq)) return false;
    painter.fillRect(area, App::ColorSelected);
    return true;
}

bool AncestorContainer::AncestorList_CellClick(int row, int column) {
    if (!IsRow(*AncestorList, row) || column == Number) return false;
    // BuildList switched the list's own edit triggers off, so the editor has to be opened
    // explicitly.
    AncestorList->EditCell(row, column);
    return true;
}

// The search runs in the list's present order and starts from the top each time, so a second
// Return finds the same row again. It matches the stored name, even where the cell shows a
// disguise.
void AncestorContainer::NameSearch_KeyUp(const QString& key) {
    if (key != "\r") return;
    const QString text = NameSearch->text();
    // An empty text is a prefix of every name and would select the first row.
    if (text.isEmpty() || AncestorList->RowCount() == 0) return;
    for (int row = 0; row < AncestorList->RowCount(); ++row) {
        if (Globals::StartsWith(StoredText(row, Name), text)) {
            AncestorList->SetListIndex(row);
            AncestorList->ScrollToRow(row, QAbstractItemView::EnsureVisible);
            return;
        }
    }
    Globals::ShowMsg(text + " not found");
}

// Only the rows still listed count, so a side filter or ShowAncestors can lower the result.
qint64 AncestorContainer::HighestListedSeq() const {
    qint64 highest = 0;
    for (int row = 0; row < AncestorList->RowCount(); ++row)
        highest = std::max(highest, SeqOf(row));
    return highest;
}

// Only list rows are removed. m_stored keeps the whole reading, so the remaining keys stay valid,
// and the next reload brings the other rows back.
void AncestorContainer::ShowAncestors() {
    const int selected = AncestorList->ListIndex();
    if (!IsRow(*AncestorList, selected)) return;
    Globals::SetWaitCursor();
    const qint64 s = SeqOf(selected);
    for (int row = 0; row < AncestorList->RowCount(); ++row)
        AncestorList->SetCellBold(row, Name, false);
    // In ahnentafel numbering the parents of n are 2n and 2n + 1, so with 5 selected the rows 5,
    // 10, 11 and 20 to 23 stay while 4 and 6 go. The selected row is kept by its position, as
    // counted before the removal.
    AncestorList->RemoveRowsWhere([this, s, selected](int row) {
        return row != selected && !IsAncestorNumber(SeqOf(row), s);
    });
    Globals::SetPointerCursor();
}

void AncestorContainer::ShowDirectLine() {
    const int selected = AncestorList->ListIndex();
    if (!IsRow(*AncestorList, selected)) return;
    Globals::SetWaitCursor();
    const qint64 s = SeqOf(selected);
    for (int row = 0; row < AncestorList->RowCount(); ++row) {
        const qint64 n = SeqOf(row);
        // Setting each row to bold or not also clears an earlier line. With 5 selected, 1 and 2
        // (the line down by halving), 5 itself, and 10 and 11 above it become bold.
        AncestorList->SetCellBold(row, Name,
                                  row == selected || IsOnLineDown(n, s) || IsAncestorNumber(n, s));
    }
    Globals::SetPointerCursor();
}

void AncestorContainer::AncestorList_DoubleClick() {
    const int selected = AncestorList->ListIndex();
    if (!IsRow(*AncestorList, selected)) return;
    // The document is titled and stored with the stored name, never its disguise.
    const ProfileTreeRow* const stored = StoredRow(selected);
    // A row with no stored row behind it has no name to title the document with, so nothing opens.
    if (!stored) return;
    OpenWorkingDocument(SeqOf(selected), Globals::ReformatName(stored->Name));
}
