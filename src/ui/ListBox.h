#pragma once

#include "app/ListBackground.h"
#include "app/ListSort.h"

#include <QPersistentModelIndex>
#include <QTableView>
#include <QTimer>
#include <functional>
#include <optional>

#include "ui/ListBoxModel.h"

class QLineEdit;
class QMenu;
class ShownNames;

// The multi-column list of every page: rows with a tag per row and per cell,
// columns that can be hidden, edited in place and sorted by a click on their
// heading. Every cell's background is painted by the row painter and columns
// sort through the cell comparer; pages may paint cells of their own on top.
class ListBox : public QTableView {
    Q_OBJECT

public:
    // Paints one cell's background for its row; a row outside the list is not painted.
    using RowPainter = std::function<void(QPainter& painter, const QRect& area, int row,
                                          int rowCount, bool selected)>;
    using CellComparer = ListBoxModel::CellComparer;
    // A page's own painting of one cell; true when it painted and the list's own is skipped.
    using CellPainter = std::function<bool(QPainter& painter, const QRect& area, int row,
                                           int column)>;

    explicit ListBox(QWidget* parent = nullptr);

    // Stores the text of every open in-place editor of every list, as Enter
    // would, and closes the editors. A click, a context menu, a menu command,
    // a keyboard shortcut and a window's close do this before they act, and
    // so does a page change; an editor's own clicks and menus leave it open.
    static void CommitOpenEdits();
    // Marks a menu whose commands act on the focused text, such as Paste, so
    // that choosing one leaves an open cell editor to it.
    static void LeaveEditsOpenFor(QMenu* menu);
    // The open in-place editor; none when no cell is being edited.
    QWidget* OpenEditor() const;

    RowPainter PaintRowBackground = &Globals::PaintBackground;
    CellComparer CompareCells = &Globals::ListboxSort;
    CellPainter CellBackgroundPaint;
    CellPainter CellTextPaint;
    // The text an in-place editor starts with; the cell's edit text when not set.
    std::function<QString(int row, int column)> EditText;
    // Readies a one-line in-place editor as it opens (a validator, a length).
    std::function<void(QLineEdit& editor, int row, int column)> PrepareEditor;
    // The selected row's texts are drawn bold.
    bool BoldSelectedRow = false;
    // The colour of a row's texts; black when not set.
    std::function<QColor(int row)> RowTextColor;
    // The colour of one cell's text, before RowTextColor when set.
    std::function<QColor(int row, int column)> CellTextColor;
    // True for a cell whose text is underlined.
    std::function<bool(int row, int column)> UnderlineCell;
    // A page's own order of two rows on a column, -1, 0 or 1; nullopt leaves
    // the two to the cell comparer.
    std::function<std::optional<int>(int row1, int row2, int column)> CompareRows;
    // A page's order of the rows on a column for one sort, made as the sort
    // starts so that it reads each row's values once; the rows it leaves
    // (nullopt) go to CompareRows. None for a column it does not sort.
    using RowOrder = std::function<std::optional<int>(int row1, int row2)>;
    std::function<RowOrder(int column)> SortOrderFor;
    // A left click on a cell; true when the page handled it, and the list then
    // neither selects nor ticks anything for that click.
    std::function<bool(int row, int column)> CellClick;
    // In a list that wraps its words, a text breaks anywhere rather than
    // between words: for keys, which have none to break between.
    bool WrapAnywhere = false;
    // The flag a wrapped cell's text is laid out with.
    int WrapFlag() const { return WrapAnywhere ? Qt::TextWrapAnywhere : Qt::TextWordWrap; }
    // A right-click selects the row under the pointer first, so that a context
    // menu acts on the row it was opened on; false leaves the selection as it is.
    bool RightClickSelects = true;

    ListBoxModel& Model() { return m_model; }

    void SetColumnCount(int count);
    int ColumnCount() const { return m_model.ColumnCount(); }
    void SetHeadings(const QStringList& headings);
    // Fixed widths in pixels; they replace any shares.
    void SetColumnWidths(const QList<int>& widths);
    // Column widths as percentages of the list's width, taken again whenever
    // the list's width changes; 0 hides a column.
    void SetColumnShares(const QList<int>& percents);
    void SetColumnEditable(int column, bool editable);
    void SetColumnAlignment(int column, Qt::Alignment alignment);
    // Every cell of the column holds a check box; a user's tick raises CellAction.
    void SetColumnCheckBox(int column, bool checkBox);
    // The column's cells are edited in a box of several lines.
    void SetColumnMultiLine(int column, bool multiLine);
    bool ColumnMultiLine(int column) const { return m_multiLineColumns.contains(column); }

    int AddRow(const QStringList& cells);
    int RowCount() const { return m_model.RowCount(); }
    void RemoveRow(int row);
    // Removes every row for which removed is true, in one pass: the rows that
    // stay keep their selection, and the top row shown stays in view.
    void RemoveRowsWhere(const std::function<bool(int row)>& removed);
    void DeleteAllRows();
    QString Cell(int row, int column) const { return m_model.Cell(row, column); }
    void SetCell(int row, int column, const QString& text) { m_model.SetCell(row, column, text); }
    const QVariant& RowTag(int row) const { return m_model.RowTag(row); }
    void SetRowTag(int row, const QVariant& tag) { m_model.SetRowTag(row, tag); }
    QVariant CellTag(int row, int column) const { return m_model.CellTag(row, column); }
    void SetCellTag(int row, int column, const QVariant& tag) {
        m_model.SetCellTag(row, column, tag);
    }
    // The text an in-place edit of the cell starts from, when not its shown text.
    void SetCellEditText(int row, int column, const QString& text) {
        m_model.SetCellEditText(row, column, text);
    }
    // What a cell sorts by: its stored text where it shows a disguise.
    QString CellSortText(int row, int column) const { return m_model.CellSortText(row, column); }
    void SetCellSortText(int row, int column, const QString& text) {
        m_model.SetCellSortText(row, column, text);
    }
    // Shows a stored person's name or key as the names of this fill show it;
    // the cell sorts by the stored text.
    void SetNameCell(int row, int column, const QString& stored, ShownNames& names);
    bool CellCheck(int row, int column) const { return m_model.CellCheck(row, column); }
    void SetCellCheck(int row, int column, bool ticked) {
        m_model.SetCellCheck(row, column, ticked);
    }

    QString CellToolTip(int row, int column) const { return m_model.CellToolTip(row, column); }
    void SetCellToolTip(int row, int column, const QString& text) {
        m_model.SetCellToolTip(row, column, text);
    }
    bool CellBold(int row, int column) const { return m_model.CellBold(row, column); }
    void SetCellBold(int row, int column, bool bold) { m_model.SetCellBold(row, column, bold); }

    // The selected row (the first one when several are); -1 when none.
    int ListIndex() const;
    // Selects one row; -1 clears the selection.
    void SetListIndex(int row);
    bool Selected(int row) const;
    // Whether each row is selected, for every row at once.
    QVector<bool> SelectedRows() const;
    // The tags of the selected rows as ids, in row order.
    QVector<qint64> SelectedIds() const;
    void SetMultipleSelection(bool multiple);
    // Brings a row into view without selecting it.
    void ScrollToRow(int row, ScrollHint hint = QAbstractItemView::PositionAtTop);
    // Opens the editor of an editable cell.
    void EditCell(int row, int column);
    using QTableView::edit;
    // Ends an open in-place edit, storing its text in the cell as leaving it would.
    void FinishEdit();
    // Whether an in-place edit is open.
    bool IsEditing() const { return state() == EditingState; }

    int SortedColumn() const { return m_sortColumn; }
    Qt::SortOrder SortDirection() const { return m_sortOrder; }
    void SetSortedColumn(int column, Qt::SortOrder order = Qt::AscendingOrder);
    // Sorts the rows again by the sorted column; nothing when none is chosen.
    void Sort();

signals:
    // The selection changed.
    void Change();
    void DoubleClick(int row, int column);
    // A left click on a cell that no second click followed within the
    // double-click interval; a double click raises DoubleClick alone.
    void SingleClick(int row, int column);
    // An edited cell's new text was stored, or the user changed a cell's check box.
    void CellAction(int row, int column);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    QItemSelectionModel::SelectionFlags selectionCommand(
        const QModelIndex& index, const QEvent* event = nullptr) const override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

private:
    void HeadingClicked(int column);
    void ApplyWidths(const QList<int>& widths);
    void ApplyShares();
    void Clicked(const QModelIndex& index);
    void DoubleClicked(const QModelIndex& index);
    void CommitOpenEdit();

    ListBoxModel m_model;
    QSet<int> m_multiLineColumns;
    QList<int> m_shares;
    // The last press went to CellClick, so its release does nothing either.
    bool m_pressTaken = false;
    // The cell of a click waiting for the double-click interval to pass.
    QPersistentModelIndex m_clicked;
    // The cell whose editor was opened last.
    QPersistentModelIndex m_edited;
    QTimer m_singleClick;
    // The release that ends a double click is no click of its own.
    bool m_afterDoubleClick = false;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};
