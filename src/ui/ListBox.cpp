#include "ui/ListBox.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include "app/App.h"

namespace {

// Paints every cell through the list's painters: the row background first,
// then the text or the page's own drawing.
class ListBoxDelegate : public QStyledItemDelegate {
public:
    explicit ListBoxDelegate(ListBox& list) : QStyledItemDelegate(&list), m_list(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const int row = index.row();
        const int column = index.column();
        const bool selected = option.state & QStyle::State_Selected;
        painter->save();
        if (!m_list.CellBackgroundPaint ||
            !m_list.CellBackgroundPaint(*painter, option.rect, row, column))
            m_list.PaintRowBackground(*painter, option.rect, row, m_list.RowCount(), selected);
        if (!m_list.CellTextPaint || !m_list.CellTextPaint(*painter, option.rect, row, column))
            PaintText(*painter, option, index,
                      m_list.RowTextColor ? m_list.RowTextColor(row) : App::ColorBlack);
        if (m_list.Model().ColumnCheckBox(column)) PaintCheckBox(*painter, option, index);
        painter->restore();
    }

    // A click anywhere in a check-box cell, or the space key on it, flips its tick.
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override {
        if (!m_list.Model().ColumnCheckBox(index.column()))
            return QStyledItemDelegate::editorEvent(event, model, option, index);
        const bool click =
            event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
            option.rect.contains(static_cast<QMouseEvent*>(event)->position().toPoint());
        const bool space = event->type() == QEvent::KeyPress &&
                           static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space;
        if (!click && !space) return false;
        const bool ticked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        return model->setData(index, ticked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* line = qobject_cast<QLineEdit*>(editor);
        if (!line || !m_list.EditText) return QStyledItemDelegate::setEditorData(editor, index);
        line->setText(m_list.EditText(index.row(), index.column()));
    }

private:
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

    static void PaintText(QPainter& painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index, const QColor& color) {
        const QRect area = option.rect.adjusted(4, 0, -4, 0);
        const QString text = index.data(Qt::DisplayRole).toString();
        const auto alignment = Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt());
        painter.setFont(option.font);
        painter.setPen(color);
        painter.drawText(area, int(alignment),
                         option.fontMetrics.elidedText(text, Qt::ElideRight, area.width()));
    }

    ListBox& m_list;
};

}  // namespace

ListBox::ListBox(QWidget* parent) : QTableView(parent) {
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
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &ListBox::HeadingClicked);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &ListBox::Change);
    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { emit DoubleClick(index.row(), index.column()); });
    connect(&m_model, &ListBoxModel::CellEdited, this, &ListBox::CellAction);
}

void ListBox::SetColumnCount(int count) {
    m_model.SetColumnCount(count);
    m_sortColumn = -1;
}

void ListBox::SetHeadings(const QStringList& headings) {
    m_model.SetHeadings(headings);
}

void ListBox::SetColumnWidths(const QList<int>& widths) {
    for (int column = 0; column < widths.size(); ++column)
        setColumnWidth(column, widths.at(column));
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

int ListBox::AddRow(const QStringList& cells) {
    return m_model.AddRow(cells);
}

void ListBox::RemoveRow(int row) {
    m_model.RemoveRow(row);
}

void ListBox::DeleteAllRows() {
    m_model.DeleteAllRows();
}

int ListBox::ListIndex() const {
    const QModelIndexList rows = selectionModel()->selectedRows();
    if (rows.isEmpty()) return -1;
    int first = rows.first().row();
    for (const QModelIndex& index : rows) first = std::min(first, index.row());
    return first;
}

void ListBox::SetListIndex(int row) {
    m_model.Publish();
    if (row < 0 || row >= m_model.rowCount()) {
        clearSelection();
        return;
    }
    selectRow(row);
}

bool ListBox::Selected(int row) const {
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
    if (!index.isValid() || !m_model.ColumnEditable(column)) return;
    setCurrentIndex(index);
    edit(index);
}

void ListBox::SetSortedColumn(int column, Qt::SortOrder order) {
    m_sortColumn = column;
    m_sortOrder = order;
    horizontalHeader()->setSortIndicatorShown(column >= 0);
    if (column >= 0) horizontalHeader()->setSortIndicator(column, order);
}

void ListBox::Sort() {
    if (m_sortColumn < 0) return;
    if (!CompareRows) return m_model.Sort(m_sortColumn, m_sortOrder, CompareCells);
    const int column = m_sortColumn;
    m_model.SortRows(m_sortOrder, [this, column](int first, int second) {
        int order = 0;
        if (CompareRows(first, second, column, order)) return order;
        return CompareCells(m_model.Cell(first, column), m_model.Cell(second, column));
    });
}

void ListBox::HeadingClicked(int column) {
    const bool reverse = column == m_sortColumn && m_sortOrder == Qt::AscendingOrder;
    SetSortedColumn(column, reverse ? Qt::DescendingOrder : Qt::AscendingOrder);
    Sort();
}

void ListBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        const QModelIndex index = indexAt(event->position().toPoint());
        if (index.isValid() && !Selected(index.row())) SetListIndex(index.row());
    }
    QTableView::mousePressEvent(event);
}
