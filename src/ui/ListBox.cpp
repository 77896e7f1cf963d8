/*
 * Draws, edits, selects and sorts the rows of a table whose data sits in the list's own
 * ListBoxModel. A delegate asks the list's function members for a cell's background, text and
 * colour and falls back to the list's own drawing. Its editors write through the model, whose
 * CellEdited signal is passed on as CellAction. A click waits on a timer, so that a double click
 * raises DoubleClick alone. Selection, scrolling and editing by row number call the model's
 * Publish before they look up the row.
 */
#include "ui/ListBox.h"

#include <QApplication>
#include <QHeaderView>
#include <QItemSelection>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QStyledItemDelegate>
#include <algorithm>
#include <utility>

#include "app/App.h"
#include "common/ShownNames.h"

namespace {

// Paints every cell through the list's painters: the row background first,
// then the text or the page's own drawing.
class ListBoxDelegate : public QStyledItemDelegate {
public:
    // The list is the delegate's parent, so Qt deletes the delegate with it and the reference
    // stays valid as long as it is used.
    explicit ListBoxDelegate(ListBox& list) : QStyledItemDelegate(&list), m_list(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const int row = index.row();
        const int column = index.column();
        const bool selected = option.state & QStyle::State_Selected;
        // Saving and restoring keeps the pen, font or clip that a page's painter sets from
        // reaching the next cell.
        painter->save();
        // A page painter that is not set or returns false leaves the background to the row
        // painter. The text below follows the same rule separately, so a page can replace one and
        // keep the other.
        if (!m_list.CellBackgroundPaint ||
            !m_list.CellBackgroundPaint(*painter, option.rect, row, column))
            m_list.PaintRowBackground(*painter, option.rect, row, m_list.RowCount(), selected);
        if (!m_list.CellTextPaint || !m_list.CellTextPaint(*painter, option.rect, row, column))
            PaintText(*painter, option, index, TextColor(row, column),
                      m_list.CellBold(row, column) || (m_list.BoldSelectedRow && selected),
                      m_list.UnderlineCell && m_list.UnderlineCell(row, column),
                      m_list.wordWrap() ? m_list.WrapFlag() : 0);
        // The check box goes on last, over the text or the page's own drawing.
        if (m_list.Model().ColumnCheckBox(column)) PaintCheckBox(*painter, option, index);
        painter->restore();
    }

    // A cell needs its text and the margins that PaintText leaves; in a list
    // that wraps its words, the height of its lines at the column's width.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        QFont font = option.font;
        // Measured in the cell's own weight, since bold glyphs are usually wider than plain ones.
        font.setBold(m_list.CellBold(index.row(), index.column()));
        const QFontMetrics metrics(font);
        const QString text = index.data(Qt::DisplayRole).toString();
        // A text 50 pixels wide asks for at least 50 + 2 * 4 + 1 = 59.
        size.setWidth(
            std::max(size.width(), metrics.horizontalAdvance(text) + 2 * kTextMargin + 1));
        if (!m_list.wordWrap()) return size;
        // Kept at 1 or more, since a column narrower than its two margins would give a negative
        // width.
        const int width = std::max(1, m_list.columnWidth(index.column()) - 2 * kTextMargin);
        // The huge height leaves the width as the only limit, so the rectangle that comes back
        // shows how tall the wrapped lines are.
        const QRect lines =
            metrics.boundingRect(QRect(0, 0, width, 1 << 20), m_list.WrapFlag(), text);
        size.setHeight(std::max(
            {size.height(), lines.height() + 6, m_list.verticalHeader()->defaultSectionSize()}));
        return size;
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        if (!m_list.ColumnMultiLine(index.column())) {
            // Only a line edit is handed to PrepareEditor, and before setEditorData fills it, so a
            // validator or length limit is in place when the text arrives.
            QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
            auto* line = qobject_cast<QLineEdit*>(editor);
            if (line && m_list.PrepareEditor)
                m_list.PrepareEditor(*line, index.row(), index.column());
            return editor;
        }
        auto* editor = new QPlainTextEdit(parent);
        // Tab leaves the cell instead of typing a tab character into the text.
        editor->setTabChangesFocus(true);
        return editor;
    }
    // Fills the editor and records the text it starts with. The view calls
    // this as the editor opens and again whenever the model reports a change
    // of the cell: the edit's own commit leaves the editor and its start
    // alone, and so does any other change once the user has typed; an editor
    // still as it began shows the cell's new text.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        if (editor->property(kCommitting).toBool()) return;
        const QVariant start = editor->property(kStartText);
        // On the first call no start text is recorded yet, so the editor is filled whatever it
        // holds.
        if (start.isValid() && EditorText(editor) != start) return;
        const QString text = m_list.EditText ? m_list.EditText(index.row(), index.column())
                                             : index.data(Qt::EditRole).toString();
        if (auto* lines = qobject_cast<QPlainTextEdit*>(editor))
            lines->setPlainText(text);
        else if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->setText(text);
        else
            QStyledItemDelegate::setEditorData(editor, index);
        // Read back from the editor rather than taken from text, because the editor may change
        // what it is given, as a length limit does. setModelData would otherwise take that
        // difference for an edit by the user.
        editor->setProperty(kStartText, EditorText(editor));
    }
    // An edit that leaves the text as it began stores nothing and raises no
    // CellAction; a second commit of the same text stores nothing again.
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        const QVariant text = EditorText(editor);
        // An editor that is neither a line nor a text box has no valid text here, so it is written
        // to the model at each commit.
        if (text.isValid() && text == editor->property(kStartText)) return;
        editor->setProperty(kStartText, text);
        // Writing to the model can bring the view back into setEditorData before setData returns;
        // the flag makes that nested call leave the editor alone.
        editor->setProperty(kCommitting, true);
        if (auto* lines = qobject_cast<QPlainTextEdit*>(editor))
            model->setData(index, lines->toPlainText(), Qt::EditRole);
        else
            QStyledItemDelegate::setModelData(editor, model, index);
        editor->setProperty(kCommitting, false);
    }
    // A box of several lines opens below the cell, tall enough for a few lines.
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override {
        if (!m_list.ColumnMultiLine(index.column()))
            return QStyledItemDelegate::updateEditorGeometry(editor, option, index);
        // In a row 20 pixels high the box is 100 high: the cell itself and four times its height
        // below it.
        editor->setGeometry(option.rect.adjusted(0, 0, 0, 4 * option.rect.height()));
    }

    // A click anywhere in a check-box cell, or the space key on it, flips its tick.
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override {
        if (!m_list.Model().ColumnCheckBox(index.column()))
            return QStyledItemDelegate::editorEvent(event, model, option, index);
        // The release counts, not the press, and it must fall inside the cell: dragging off the
        // cell before letting go changes nothing.
        const bool click =
            event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
            option.rect.contains(static_cast<QMouseEvent*>(event)->position().toPoint());
        const bool space = event->type() == QEvent::KeyPress &&
                           static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space;
        // False tells the view that the event was not used here.
        if (!click && !space) return false;
        const bool ticked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        return model->setData(index, ticked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }

private:
    // These are names of properties set on the editor widget itself, so the state belongs to that
    // one editor and goes away with it, while the delegate's const methods stay free of it.
    static constexpr const char* kStartText = "startText";
    static constexpr const char* kCommitting = "committing";
    static constexpr int kTextMargin = 4;

    // The text of a line or text editor; none for other editors.
    static QVariant EditorText(const QWidget* editor) {
        if (const auto* lines = qobject_cast<const QPlainTextEdit*>(editor))
            return lines->toPlainText();
        if (const auto* line = qobject_cast<const QLineEdit*>(editor)) return line->text();
        return {};
    }

    // The style supplies both the size and the look of the box. Its place in the cell has no
    // bearing on clicks, since editorEvent takes the whole cell.
    void PaintCheckBox(QPainter& painter, const QStyleOptionViewItem& option,
                       const QModelIndex& index) const {
        const QStyle* style = m_list.style();
        QStyleOptionButton box;
        const QSize size(style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &m_list),
                         style->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, &m_list));
        box.rect = QStyle::alignedRect(option.direction, Qt::AlignCenter, size, option.rect);
        box.state = option.state & QStyle::State_Enabled;
        box.state |= index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On
                                                                           : QStyle::State_Off;
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &painter, &m_list);
    }

    // Once CellTextColor is set it decides for every cell, and RowTextColor is not asked.
    QColor TextColor(int row, int column) const {
        if (m_list.CellTextColor) return m_list.CellTextColor(row, column);
        return m_list.RowTextColor ? m_list.RowTextColor(row) : App::ColorBlack;
    }

    static QString OneLine(const QString& text) {
        // A run of breaks goes together with the blanks around it: "red \n\n blue" becomes "red
        // blue". A text without a break is returned untouched, outer blanks included.
        static const QRegularExpression kLineBreaks("\\s*[\\r\\n]+\\s*");
        return text.contains('\n') || text.contains('\r') ? text.trimmed().replace(kLineBreaks, " ")
                                                          : text;
    }

    // With a line spacing of 16 pixels, a row lower than 32 gets its line breaks flattened by
    // OneLine. A wrap flag of 0 means one elided text, ending in an ellipsis when it is too wide;
    // otherwise the flag joins the alignment and the text is broken into lines.
    static void PaintText(QPainter& painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index, const QColor& color, bool bold, bool underline,
                          int wrap) {
        const QRect area = option.rect.adjusted(kTextMargin, 0, -kTextMargin, 0);
        QString text = index.data(Qt::DisplayRole).toString();
        const auto alignment = Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt());
        QFont font = option.font;
        font.setBold(bold);
        font.setUnderline(underline);
        // A row too low for two lines shows a text of several lines as one.
        if (area.height() < 2 * QFontMetrics(font).lineSpacing()) text = OneLine(text);
        painter.setFont(font);
        painter.setPen(color);
        if (wrap)
            painter.drawText(area, int(alignment) | wrap, text);
        else
            painter.drawText(area, int(alignment),
                             QFontMetrics(font).elidedText(text, Qt::ElideRight, area.width()));
    }

    ListBox& m_list;
};

}  // namespace

ListBox::ListBox(QWidget* parent) : QTableView(parent) {
    // setModel gives the view a new selection model, so it has to come before the connection to
    // selectionModel() below.
    setModel(&m_model);
    setItemDelegate(new ListBoxDelegate(*this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    setShowGrid(false);
    setWordWrap(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // A font 16 pixels high gives rows of 22.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &ListBox::HeadingClicked);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &ListBox::Change);
    m_singleClick.setSingleShot(true);
    // The clicked cell is held as a persistent index: if its row is removed while the timer runs,
    // the index turns invalid and no SingleClick is raised.
    connect(&m_singleClick, &QTimer::timeout, this, [this] {
        if (m_clicked.isValid()) emit SingleClick(m_clicked.row(), m_clicked.column());
    });
    connect(this, &QAbstractItemView::clicked, this, &ListBox::Clicked);
    connect(this, &QAbstractItemView::doubleClicked, this, &ListBox::DoubleClicked);
    connect(&m_model, &ListBoxModel::CellEdited, this, &ListBox::CellAction);
}

void ListBox::SetColumnCount(int count) {
    m_model.SetColumnCount(count);
    // With the sorted column forgotten, Sort does nothing until SetSortedColumn or a click on a
    // heading names one again.
    m_sortColumn = -1;
}

void ListBox::SetHeadings(const QStringList& headings) {
    m_model.SetHeadings(headings);
}

void ListBox::SetColumnWidths(const QList<int>& widths) {
    // Without shares resizeEvent leaves the columns alone, which is what keeps these widths fixed.
    m_shares.clear();
    ApplyWidths(widths);
}

void ListBox::ApplyWidths(const QList<int>& widths) {
    // Columns beyond the end of the list of widths keep the width they have.
    for (int column = 0; column < widths.size(); ++column)
        setColumnWidth(column, widths.at(column));
}

void ListBox::SetColumnShares(const QList<int>& percents) {
    m_shares = percents;
    ApplyShares();
    // Run for every share given, so a column hidden by an earlier 0 is shown again when its new
    // share is above 0.
    for (int column = 0; column < percents.size(); ++column)
        setColumnHidden(column, percents.at(column) == 0);
}

void ListBox::ApplyShares() {
    // A scroll bar that is always shown takes its room from the columns.
    const int scrollBar = verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn
                              ? style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this)
                              : 0;
    // The frame takes room on both sides. Whole-number division below rounds down: 50 percent of
    // 333 pixels is 166.
    const int room = width() - 2 * frameWidth() - scrollBar;
    QList<int> widths;
    for (const int percent : m_shares) widths.append(room * percent / 100);
    // A share narrower than the header's least width grows to it; the widest
    // column gives that room back, so that the last column is not cut.
    const int least = horizontalHeader()->minimumSectionSize();
    // With a least width of 30, widths of 10, 90 and 200 become 30, 90 and 180, so the total stays
    // 300.
    int grown = 0;
    for (int& width : widths) {
        // A width of 0 belongs to a hidden column and must not grow, or the widest column would
        // give up room for nothing.
        if (width <= 0 || width >= least) continue;
        grown += least - width;
        width = least;
    }
    if (grown > 0 && !widths.isEmpty()) {
        int& widest = *std::max_element(widths.begin(), widths.end());
        // The widest column does not go below the least width either, so in a very narrow list the
        // columns can add up to more than the room.
        widest = std::max(least, widest - grown);
    }
    ApplyWidths(widths);
}

void ListBox::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    // A change of height alone does not touch the columns, so widths changed by hand last until
    // the list's width changes.
    if (!m_shares.isEmpty() && event->size().width() != event->oldSize().width()) ApplyShares();
}

void ListBox::SetColumnEditable(int column, bool editable) {
    m_model.SetColumnEditable(column, editable);
}

void ListBox::SetColumnAlignment(int column, Qt::Alignment alignment) {
    m_model.SetColumnAlignment(column, alignment);
}

void ListBox::SetColumnCheckBox(int column, bool checkBox) {
    m_model.SetColumnCheckBox(column, checkBox);
}

void ListBox::SetColumnMultiLine(int column, bool multiLine) {
    if (multiLine)
        m_multiLineColumns.insert(column);
    else
        m_multiLineColumns.remove(column);
}

int ListBox::AddRow(const QStringList& cells) {
    return m_model.AddRow(cells);
}

void ListBox::RemoveRow(int row) {
    m_model.RemoveRow(row);
}

// The selection and the top row are read before anything is removed, translated to the new row
// numbers during the pass, and put back afterwards.
void ListBox::RemoveRowsWhere(const std::function<bool(int row)>& removed) {
    m_model.Publish();
    const int rows = m_model.RowCount();
    const QVector<bool> selected = SelectedRows();
    QVector<bool> gone(rows);
    QVector<int> keptSelected;
    // rowAt gives -1 when no row lies at the top of the view; the first row then stands in.
    const int topRow = std::max(rowAt(0), 0);
    int newTopRow = -1;
    // kept is the number a staying row will have afterwards. When rows 1 and 3 of 0 to 5 go, rows
    // 0, 2, 4 and 5 become 0, 1, 2 and 3; if 2 and 4 were selected, they become the single run 1
    // to 2.
    for (int row = 0, kept = 0; row < rows; ++row) {
        // Nothing is removed until the loop has ended, so the callback sees the old row numbers
        // throughout.
        gone[row] = removed(row);
        if (gone[row]) continue;
        if (selected[row]) keptSelected.append(kept);
        // The first staying row at or below the old top one. If there is none the value stays -1,
        // which ScrollToRow ignores.
        if (newTopRow < 0 && row >= topRow) newTopRow = kept;
        ++kept;
    }
    m_model.RemoveRows(gone);
    // One range per run of selected rows.
    QItemSelection selection;
    // The ranges reach the last column because Selected counts a row only when the whole of it is
    // selected.
    const int lastColumn = m_model.ColumnCount() - 1;
    for (qsizetype at = 0; at < keptSelected.size();) {
        qsizetype end = at;
        while (end + 1 < keptSelected.size() && keptSelected[end + 1] == keptSelected[end] + 1)
            ++end;
        selection.select(m_model.index(keptSelected[at], 0),
                         m_model.index(keptSelected[end], lastColumn));
        at = end + 1;
    }
    // Select adds these rows without clearing others, so one that is still selected is not toggled
    // off.
    selectionModel()->select(selection, QItemSelectionModel::Select);
    ScrollToRow(newTopRow);
}

void ListBox::DeleteAllRows() {
    m_model.DeleteAllRows();
}

int ListBox::ListIndex() const {
    const QModelIndexList rows = selectionModel()->selectedRows();
    if (rows.isEmpty()) return -1;
    // Qt does not promise the selected rows in row order, so the lowest is searched for.
    int first = rows.first().row();
    for (const QModelIndex& index : rows) first = std::min(first, index.row());
    return first;
}

void ListBox::SetListIndex(int row) {
    // Publish comes before the range check, as in ScrollToRow and EditCell. Any row out of range,
    // not just -1, clears the selection.
    m_model.Publish();
    if (row < 0 || row >= m_model.rowCount()) {
        clearSelection();
        return;
    }
    selectRow(row);
}

QVector<bool> ListBox::SelectedRows() const {
    QVector<bool> selected(m_model.RowCount());
    // Only the rows of a selection range can be selected; each is checked as Selected does.
    for (const QItemSelectionRange& range : selectionModel()->selection()) {
        // The range is cut to the rows of the vector so that no write falls outside it.
        const int last = std::min(range.bottom(), int(selected.size()) - 1);
        for (int row = std::max(range.top(), 0); row <= last; ++row)
            if (!selected[row]) selected[row] = Selected(row);
    }
    return selected;
}

QVector<qint64> ListBox::SelectedIds() const {
    const QVector<bool> selected = SelectedRows();
    QVector<qint64> ids;
    // Walking the flags from the top gives the ids in row order, whatever order the rows were
    // selected in. A tag that does not convert to a number yields 0.
    for (int row = 0; row < selected.size(); ++row)
        if (selected[row]) ids.append(RowTag(row).toLongLong());
    return ids;
}

bool ListBox::Selected(int row) const {
    // isRowSelected is true only when every column of the row is selected.
    return row >= 0 && row < m_model.rowCount() && selectionModel()->isRowSelected(row, {});
}

void ListBox::SetMultipleSelection(bool multiple) {
    setSelectionMode(multiple ? QAbstractItemView::ExtendedSelection
                              : QAbstractItemView::SingleSelection);
}

void ListBox::ScrollToRow(int row, ScrollHint hint) {
    m_model.Publish();
    if (row < 0 || row >= m_model.rowCount()) return;
    scrollTo(m_model.index(row, 0), hint);
}

void ListBox::EditCell(int row, int column) {
    m_model.Publish();
    const QModelIndex index = m_model.index(row, column);
    // A cell outside the list or in a column that is not editable is refused before the current
    // cell moves.
    if (!index.isValid() || !m_model.ColumnEditable(column)) return;
    // FinishEdit finds the editor through the current cell, so the cell to be edited is made
    // current first.
    setCurrentIndex(index);
    edit(index);
}

void ListBox::FinishEdit() {
    if (state() != EditingState) return;
    QWidget* editor = indexWidget(currentIndex());
    if (!editor) return;
    // The text is committed before the editor closes, since closing by itself stores nothing.
    // NoHint keeps the view from opening another cell's editor next.
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

// Records the order and shows the arrow in the heading, but moves no rows; that takes a call to
// Sort. A negative column hides the arrow.
void ListBox::SetSortedColumn(int column, Qt::SortOrder order) {
    m_sortColumn = column;
    m_sortOrder = order;
    horizontalHeader()->setSortIndicatorShown(column >= 0);
    if (column >= 0) horizontalHeader()->setSortIndicator(column, order);
}

void ListBox::Sort() {
    if (m_sortColumn < 0) return;
    const int column = m_sortColumn;
    // Asked once per sort, so that values the page reads while making the order serve every
    // comparison.
    const RowOrder rowOrder = SortOrderFor ? SortOrderFor(column) : RowOrder();
    if (!CompareRows && !rowOrder) {
        m_model.Sort(column, m_sortOrder, CompareCells);
        return;
    }
    // Three comparisons are tried in turn: the page's order for this sort, CompareRows, then the
    // cells' sort texts. Only nullopt passes the pair on; a 0 is an answer and ends the search.
    // None of them is told the direction, which goes to the model's Sort.
    m_model.Sort(m_sortOrder, [&](int first, int second) {
        if (rowOrder)
            if (const std::optional<int> order = rowOrder(first, second)) return *order;
        if (CompareRows)
            if (const std::optional<int> order = CompareRows(first, second, column)) return *order;
        return CompareCells(m_model.CellSortText(first, column),
                            m_model.CellSortText(second, column));
    });
}

void ListBox::HeadingClicked(int column) {
    // A first click on a heading sorts ascending, a second descending, a third ascending again;
    // another column starts ascending.
    const bool reverse = column == m_sortColumn && m_sortOrder == Qt::AscendingOrder;
    SetSortedColumn(column, reverse ? Qt::DescendingOrder : Qt::AscendingOrder);
    Sort();
}

void ListBox::Clicked(const QModelIndex& index) {
    // The exchange clears the flag as it reads it, so just one click is skipped after a double
    // click.
    if (std::exchange(m_afterDoubleClick, false)) return;
    m_clicked = index;
    // Starting a running timer restarts it: when two cells are clicked within the interval, only
    // the later one raises SingleClick.
    m_singleClick.start(QApplication::doubleClickInterval());
}

void ListBox::DoubleClicked(const QModelIndex& index) {
    // The first click of the pair has already started the timer; stopping it drops that click's
    // SingleClick. The state is settled before the signal goes out, so a slot that lets further
    // events in finds it in order.
    m_singleClick.stop();
    m_clicked = QPersistentModelIndex();
    m_afterDoubleClick = true;
    emit DoubleClick(index.row(), index.column());
}

// Rows are chosen whole: Home and End (with Ctrl too) move between rows and
// keep the list scrolled to its first columns, where the names are.
QModelIndex ListBox::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const QModelIndex moved = QTableView::moveCursor(action, modifiers);
    if ((action != MoveHome && action != MoveEnd) || !moved.isValid()) return moved;
    // Only the row of Qt's answer is used. The column stays the current one or, when that is
    // hidden, moves right to the next shown one, ending at the last column at the latest.
    int column = currentIndex().isValid() ? currentIndex().column() : 0;
    while (column + 1 < m_model.ColumnCount() && isColumnHidden(column)) ++column;
    return m_model.index(moved.row(), column);
}

void ListBox::mousePressEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    m_pressTaken = false;
    // A fresh press clears both flags, so a release that never arrived cannot swallow a later
    // click. The second press of a double click comes as a different event and does not pass
    // through here.
    m_afterDoubleClick = false;
    if (event->button() == Qt::RightButton) {
        // A row that is already selected is left as it is, so a context menu can act on several
        // selected rows.
        if (RightClickSelects && index.isValid() && !Selected(index.row()))
            SetListIndex(index.row());
    } else if (event->button() == Qt::LeftButton && index.isValid() && CellClick &&
               CellClick(index.row(), index.column())) {
        // Returning before the base class sees the press leaves selection and editing untouched;
        // the flag makes mouseReleaseEvent drop the matching release.
        m_pressTaken = true;
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

QItemSelectionModel::SelectionFlags ListBox::selectionCommand(const QModelIndex& index,
                                                              const QEvent* event) const {
    // The event is null when the selection is changed by code, so it is tested before its type is
    // read.
    const bool isMouse = event && (event->type() == QEvent::MouseButtonPress ||
                                   event->type() == QEvent::MouseButtonRelease ||
                                   event->type() == QEvent::MouseMove);
    if (isMouse && !RightClickSelects) {
        const auto* mouse = static_cast<const QMouseEvent*>(event);
        // In a move event button() names no button, so a drag with the right button held shows
        // only in buttons(). On release it is the reverse: the button is gone from buttons() and
        // button() names it.
        if (mouse->button() == Qt::RightButton || (mouse->buttons() & Qt::RightButton))
            return QItemSelectionModel::NoUpdate;
    }
    return QTableView::selectionCommand(index, event);
}

void ListBox::mouseReleaseEvent(QMouseEvent* event) {
    // The base class did not see the press, so it does not get the release either; passed on, it
    // could reach the delegate's editorEvent, which flips a tick on release.
    if (std::exchange(m_pressTaken, false)) {
        event->accept();
        return;
    }
    QTableView::mouseReleaseEvent(event);
}

void ListBox::SetNameCell(int row, int column, const QString& stored, ShownNames& names) {
    SetCell(row, column, names.Of(stored));
    // With Privatize on, the cell sorts by the stored text instead of the shown one. With it off,
    // no separate sort text is set here.
    if (App::Options.Privatize) SetCellSortText(row, column, stored);
}
