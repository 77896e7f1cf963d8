// The DNA Comparison tab's relatives list under the pointer: its colours, the
// Side and Group cells edited in place, its sort, the double click to the
// listed relative and the Calculate Relationship box.

#include <QLabel>
#include <QPainter>
#include <cmath>

#include "app/App.h"
#include "app/ListBackground.h"
#include "app/ListSort.h"
#include "app/MainLink.h"
#include "common/FieldAccess.h"
#include "common/GroupNames.h"
#include "common/Sides.h"
#include "common/TextHelpers.h"
#include "relatives/ui/RelativeContainer.h"
#include "segments/ui/MRCAContainer.h"
#include "ui/CustomCheckBox.h"
#include "ui/ListBox.h"
#include "ui/Main.h"

// Handles the relatives list as the user sees and touches it: background, editing, sorting, status
// text and double click. A row is purple if its mutual cell is not "-1" or it is the page's own
// relative, and that colour wins over the selection. An edit runs in two steps: CellClick opens
// the Side or Group cell, then CellAction stores the typed text. SelectBy decides where it goes:
// to the relative's record under AllICW, otherwise to the row's segment.
bool MRCAContainer::OverlappingSegmentList_CellBackgroundPaint(QPainter& painter, const QRect& area,
                                                               int row) const {
    const ListBox* list = OverlappingSegmentList;
    if (row < 0 || row >= list->RowCount()) return false;
    if (list->Cell(row, kMutualColumn) != "-1" ||
        list->RowTag(row).toLongLong() == PageRelativeId()) {
        painter.fillRect(area, App::ColorPurple);
        return true;
    }
    Globals::PaintBackground(painter, area, row, list->RowCount(), list->Selected(row));
    return true;
}

// Opens the same two columns that CellAction accepts; a column added to one must be added to the
// other.
bool MRCAContainer::OverlappingSegmentList_CellClick(int row, int column) {
    if (row < 0 || row >= OverlappingSegmentList->RowCount()) return false;
    if (column != kRelativeSideColumn && column != kRelativeGroupColumn) return false;
    OverlappingSegmentList->EditCell(row, column);
    return true;
}

// The setters return the text to display, and that goes back into the cell in place of what was
// typed. Sides are upper-cased first, so "m" is passed on as "M", and groups go through
// CleanGroupName.
void MRCAContainer::OverlappingSegmentList_CellAction(int row, int column) {
    ListBox* list = OverlappingSegmentList;
    if (row < 0 || row >= list->RowCount()) return;
    if (column != kRelativeSideColumn && column != kRelativeGroupColumn) return;
    const QString typed = list->Cell(row, column);
    if (SelectBy == AllICW) {
        const qint64 relativeId = list->RowTag(row).toLongLong();
        if (column == kRelativeSideColumn) {
            list->SetCell(row, column, Globals::SetRelativeSide(relativeId, typed.toUpper()));
            return;
        }
        const QString group = Globals::CleanGroupName(typed);
        list->SetCell(
            row, column,
            Globals::NoQuote(Globals::SetRelativeField(relativeId, "FamilyGroup", group)));
        // The relative open on the page may be in its own list, so its family group there is
        // brought into line with the cell.
        if (relativeId == PageRelativeId())
            Main::Instance().RelativePage()->UpdateFamilyGroup(list->Cell(row, column));
        return;
    }
    // The cell is read as a decimal number and cut to a whole one, so "12.0" gives 12.
    const qint64 segmentId = qint64(std::trunc(list->Cell(row, kSegmentIdColumn).toDouble()));
    // A row without a segment id has nothing to store the edit on, so the matches are reloaded and
    // nothing is written.
    if (list->Cell(row, kSegmentIdColumn).isEmpty()) {
        LoadMatches(PageRelativeId(), -1);
        return;
    }
    if (column == kRelativeSideColumn)
        list->SetCell(row, column, Globals::SetMatchSide(segmentId, typed.toUpper()));
    else
        list->SetCell(row, column,
                      Globals::SetMatchGroup(segmentId, Globals::CleanGroupName(typed)));
    // Names only the edited row's relative, where RunBulk announces all relatives. The tag is read
    // before the reload below, which may change the rows.
    TellWrite(RecordChanges::Segments, {list->RowTag(row).toLongLong()});
    LoadMatches(PageRelativeId(), -1);
}

void MRCAContainer::OverlappingSegmentList_Change() {
    const int row = OverlappingSegmentList->ListIndex();
    if (row < 0 || row >= OverlappingSegmentList->RowCount()) return;
    Main::Instance().SetStatus(OverlappingSegmentList->Cell(row, kNoteColumn));
}

// Compares only the start, end and cMs columns. An empty result, also given for a row out of
// range, says that no comparison was made here.
std::optional<int> MRCAContainer::OverlappingSegmentList_CompareRows(int row1, int row2,
                                                                     int column) const {
    const int rows = OverlappingSegmentList->RowCount();
    if (row1 < 0 || row2 < 0 || row1 >= rows || row2 >= rows) return std::nullopt;
    if (column != kRelativeStartColumn && column != kRelativeEndColumn &&
        column != kRelativeCMsColumn)
        return std::nullopt;
    return Globals::ListboxSort(OverlappingSegmentList->Cell(row1, column),
                                OverlappingSegmentList->Cell(row2, column));
}

void MRCAContainer::OverlappingSegmentList_DoubleClick() {
    const int row = OverlappingSegmentList->ListIndex();
    if (row < 0 || row >= OverlappingSegmentList->RowCount()) return;
    RelativeContainer* page = Main::Instance().RelativePage();
    page->SelectedRelative = -1;
    // The id is copied out before the load, because loading another relative may refill this list.
    const qint64 relativeId = OverlappingSegmentList->RowTag(row).toLongLong();
    if (!page->LoadRelativeRecord(relativeId, -1)) return;
    page->ShowSearchName(relativeId);
}

void MRCAContainer::btnCalc_Action() {
    // The option is set before the reload, so whatever the reload reads from App::Options is
    // already the new choice. MarkAllSegments passes the same options on.
    App::Options.CalcRelationship = btnCalc->isChecked();
    LoadMRCABox();
}
