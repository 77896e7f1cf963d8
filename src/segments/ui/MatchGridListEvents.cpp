// The chromosome browser's segment list under the pointer: hover texts,
// in-place edits, sorting, the double click, and the selected row as the
// reference segment or the relative to open.

#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QToolTip>

#include "app/App.h"
#include "app/MainLink.h"
#include "common/Conversions.h"
#include "common/GroupNames.h"
#include "common/Sides.h"
#include "common/TextHelpers.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"
#include "relatives/ui/MergeContainer.h"
#include "relatives/ui/RelativeContainer.h"
#include "segments/SegmentRowReading.h"
#include "segments/ui/MatchGridContainer.h"
#include "ui/CustomTextField.h"
#include "ui/ListBox.h"
#include "ui/Main.h"
#include "ui/PagePanel.h"

void MatchGridContainer::ConnectListEvents() {
    ListBox* list = MatchListBox;
    // Edits start from a single click on their cells (MatchListBox_CellClick).
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // These are the same three columns that MatchListBox_CellClick accepts; a further editable
    // column has to be added in both places.
    for (const int column : {kSideColumn, kGroupColumn, kGraphColumn})
        list->SetColumnEditable(column, true);
    // Qt delivers mouse presses and tooltip requests to the viewport of a scroll area, so a filter
    // on the list alone would not see them.
    list->viewport()->installEventFilter(this);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area the point is given in viewport coordinates, hence the mapping through the
    // viewport. The menu owns its actions and lives on the stack, so the chosen text is used
    // before the handler ends. Closing the menu without a choice gives null and runs nothing.
    connect(list, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu;
        MatchListBox_ConstructContextualMenu(menu, at);
        if (menu.isEmpty()) return;
        if (const QAction* chosen = menu.exec(MatchListBox->viewport()->mapToGlobal(at)))
            MatchListBox_ContextualMenuAction(chosen->text());
    });
    // A double click opens the relative whatever cell it was on, so an edit
    // waits until no second click can follow.
    connect(list, &ListBox::SingleClick, this, &MatchGridContainer::MatchListBox_CellClick);
    connect(list, &ListBox::DoubleClick, this, [this] { MatchListBox_DoubleClick(); });
    connect(list, &ListBox::CellAction, this, &MatchGridContainer::MatchListBox_CellAction);
    list->CompareRows = [this](int first, int second, int column) {
        return MatchListBox_CompareRows(first, second, column);
    };
    // The editor of a note starts with the stored text, not with the changed form in the cell.
    // This works only because MatchListBox_CellClick fills m_edit before it opens the editor.
    list->EditText = [this](int row, int column) {
        if (column == kGraphColumn && row == m_edit.row && column == m_edit.column)
            return m_edit.note.text;
        return MatchListBox->Cell(row, column);
    };
}

// Only a left press can be taken; other buttons go on to the list. A tooltip request is always
// taken, so that the list's own tooltip handling does not follow.
bool MatchGridContainer::ListViewportEvent(QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        return press->button() == Qt::LeftButton &&
               MatchListBox_MouseDown(press->position().toPoint());
    }
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = MatchListBox->indexAt(help->pos());
        QToolTip::showText(help->globalPos(), MatchListBox_HoverText(index.row(), index.column()),
                           MatchListBox->viewport());
        return true;
    }
    return false;
}

// Off the rows, indexAt gives row and column -1, and the text is then asked for with an empty list
// of cells.
QString MatchGridContainer::MatchListBox_HoverText(int row, int column) const {
    const QStringList cells =
        row >= 0 && row < MatchListBox->RowCount() ? RowCells(row) : QStringList();
    return SegmentRowReading::HoverText(cells, column, App::FalsePositives);
}

bool MatchGridContainer::MatchListBox_MouseDown(const QPoint& at) const {
    return MatchListBox->columnAt(at.x()) == kProfileColumn;
}

// With the menu opened on row 12 and row 3 selected, a running command gets 12 and other callers
// get 3. Both are checked against the present row count, since rows may have gone since the index
// was noted.
int MatchGridContainer::SelectedRow() const {
    const int rowCount = MatchListBox->RowCount();
    if (m_isCommandRunning) return m_menuRow >= 0 && m_menuRow < rowCount ? m_menuRow : -1;
    const int selected = MatchListBox->ListIndex();
    return selected < rowCount ? selected : -1;
}

// The tag is the Matches.Id that FillRows attached to the row; a tag without a number gives 0.
qint64 MatchGridContainer::SegmentIdOf(int row) const {
    return MatchListBox->RowTag(row).toLongLong();
}

bool MatchGridContainer::MatchListBox_CellClick(int row, int column) {
    if (row < 0 || row >= MatchListBox->RowCount()) return false;
    if (column != kSideColumn && column != kGroupColumn && column != kGraphColumn) return false;
    // The note shown is a changed form of the stored one; under the privacy
    // option it is disguised and may not be edited at all.
    if (column == kGraphColumn && (!App::Options.DisplayNotes || App::Options.Privatize))
        return false;
    CellEdit edit{row, column, MatchListBox->Cell(row, column), -1, {}};
    if (column == kGraphColumn) {
        edit.relativeId = Globals::LeadingInteger(MatchListBox->Cell(row, kRelativeIdColumn));
        try {
            // A note is read from the database before anything is changed: if that fails, no
            // editor opens and m_edit keeps its former value.
            edit.note = SegmentCommands::StoredNote(CurrentProfileId(), edit.relativeId);
        } catch (const DatabaseError& error) {
            Globals::myDatabaseException("MatchListBox/CellClick", error, false);
            return false;
        }
    }
    // Recorded before the editor opens, because EditText looks at m_edit and
    // MatchListBox_CellAction accepts only the end of the edit noted here.
    m_edit = edit;
    MatchListBox->EditCell(row, column);
    return true;
}

void MatchGridContainer::MatchListBox_CellAction(int row, int column) {
    if (row < 0 || row >= MatchListBox->RowCount() || column >= kSegmentColumnCount) return;
    if (row != m_edit.row || column != m_edit.column) return;
    // The record is copied and emptied before storing, so a second end signal for the same cell
    // matches nothing (its row is then -1) and does not write twice. StoreNote still needs the
    // copy for the relative, the stored note and the former text.
    const CellEdit edit = m_edit;
    m_edit = {};
    const QString text = MatchListBox->Cell(row, column);
    if (column == kSideColumn) StoreSide(row, text);
    if (column == kGroupColumn) StoreGroup(row, text);
    if (column == kGraphColumn) StoreNote(edit, text);
}

// The typed side is stored in capitals, so "m" is passed on as "M". The cell then shows what
// SetMatchSide gave back, not what was typed.
void MatchGridContainer::StoreSide(int row, const QString& text) {
    const QString stored = Globals::SetMatchSide(SegmentIdOf(row), text.toUpper());
    // A failed write gives back no text: a side is never empty.
    if (!stored.isEmpty()) TellSegmentWrite({RelativeIdOf(row)});
    MatchListBox->SetCell(row, kSideColumn, stored);
}

void MatchGridContainer::StoreGroup(int row, const QString& text) {
    // Empty text is a valid entry here, unlike for a side. An empty result therefore means failure
    // only when something was typed: "A" giving "" is not told to the other pages, "" giving ""
    // is.
    const QString stored = Globals::SetMatchGroup(SegmentIdOf(row), text);
    // A failed write gives back no text.
    if (!stored.isEmpty() || text.isEmpty()) TellSegmentWrite({RelativeIdOf(row)});
    const QString group = Globals::NoQuote(stored);
    // The key is the unquoted name, the same text the cell gets, because the bar painting looks
    // the colour up by cell text. It is added before SetCell so that the repaint finds it.
    if (!m_groupColors.contains(group))
        m_groupColors.insert(group, Globals::GroupColorForPainting(group, 0));
    MatchListBox->SetCell(row, kGroupColumn, group);
}

// The change is told only after the write succeeded, with this page as writer, so that ShowChanges
// does not rebuild the list just edited. On a database error the cell gets back the text it showed
// before the edit.
void MatchGridContainer::StoreNote(const CellEdit& edit, const QString& text) {
    SegmentCommands::RelativeNote note = edit.note;
    note.text = text;
    try {
        SegmentCommands::StoreNote(edit.relativeId, note);
        RecordChanges{
            .kinds = RecordChanges::Notes, .relativeIds = {edit.relativeId}, .writer = this}
            .Tell();
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException("SetRelativeField", error, false);
        MatchListBox->SetCell(edit.row, kGraphColumn, edit.shown);
        return;
    }
    // The "~" marks a profile note in the display only: for "abc" the stored text is "abc", while
    // the cell is made from "~abc".
    MatchListBox->SetCell(edit.row, kGraphColumn,
                          SegmentNoteText(note.isProfileNote() ? "~" + text : text));
}

std::optional<int> MatchGridContainer::MatchListBox_CompareRows(int row1, int row2,
                                                                int column) const {
    const int rowCount = MatchListBox->RowCount();
    if (row1 < 0 || row1 >= rowCount || row2 < 0 || row2 >= rowCount ||
        column >= kSegmentColumnCount)
        return std::nullopt;
    // The comparison gets a cell reader instead of two texts, so it can also consult other columns
    // of both rows.
    return SegmentRowReading::CompareRows(
        [this](int row, int by) { return MatchListBox->Cell(row, by); }, row1, row2, column);
}

void MatchGridContainer::MatchListBox_DoubleClick() { ShowRelativeRecord({}); }

// The values are parsed from the cells, so they have the precision the list shows. Without a row
// the former reference segment stays; CurrentRequest passes it on at the next rebuild.
void MatchGridContainer::SetRelativeData() {
    const int row = SelectedRow();
    if (row < 0) return;
    Chr = Globals::LeadingInteger(MatchListBox->Cell(row, kChrColumn));
    StartPoint = Globals::LeadingNumber(MatchListBox->Cell(row, kStartColumn));
    EndPoint = Globals::LeadingNumber(MatchListBox->Cell(row, kEndColumn));
    RelativeId = Globals::LeadingInteger(MatchListBox->Cell(row, kRelativeIdColumn));
}

bool MatchGridContainer::ShowRelativeRecord(const QString& choice) {
    const int row = SelectedRow();
    if (row < 0) return false;
    // Kept for the next rebuild, which scrolls back to this row unless ShowRows finds the shown
    // relative in the list and sets its own index.
    ScrollIndex = row;
    const qint64 relativeId = Globals::LeadingInteger(MatchListBox->Cell(row, kRelativeIdColumn));
    Main& main = Main::Instance();
    RelativeContainer* relativePage = main.RelativePage();
    if (!relativePage->LoadRelativeRecord(relativeId, SegmentIdOf(row))) return false;
    relativePage->ShowSearchName(relativeId);
    relativePage->RelativeList->DeleteAllRows();
    // After LoadRelativeRecord, which loads the merge tab with the page's own criterion.
    relativePage->MergeRelatives->LoadToRelative(relativeId, choice, -1);
    // The page is switched last, after the record, search name and merge tab are filled; a failed
    // load has returned before this and leaves the user on the present page.
    main.myPagePanel()->SetSelectedPanelIndex(Main::kRelativeDetailPage);
    return true;
}
