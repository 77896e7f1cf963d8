#include "ui/ListBox.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <charconv>
#include <cmath>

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
            PaintText(*painter, option, index);
        painter->restore();
    }

private:
    static void PaintText(QPainter& painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) {
        const QRect area = option.rect.adjusted(4, 0, -4, 0);
        const QString text = index.data(Qt::DisplayRole).toString();
        const auto alignment = Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt());
        painter.setFont(option.font);
        painter.setPen(App::ColorBlack);
        painter.drawText(area, int(alignment),
                         option.fontMetrics.elidedText(text, Qt::ElideRight, area.width()));
    }

    ListBox& m_list;
};

// Reads a plain decimal number, blanks around it allowed; false for any other
// text, so that words never compare by value.
bool ReadNumber(QStringView text, double& number) {
    if (text.isEmpty() || text.size() > 40) return false;
    const char16_t first = text.front().unicode();
    if (!(first == '-' || first == '.' || (first >= '0' && first <= '9'))) return false;
    char digits[48];
    int length = 0;
    for (const QChar character : text) {
        if (character.unicode() > 127) return false;
        digits[length++] = char(character.unicode());
    }
    const auto [end, error] = std::from_chars(digits, digits + length, number);
    return error == std::errc() && end == digits + length && std::isfinite(number);
}

int Rank(QStringView text, double& number) {
    const QStringView trimmed = text.trimmed();
    if (trimmed.isEmpty()) return 0;
    return ReadNumber(trimmed, number) ? 1 : 2;
}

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

void ListBox::PaintAlternatingRow(QPainter& painter, const QRect& area, int row, int rowCount,
                                  bool selected) {
    if (row < 0 || row >= rowCount) return;
    QColor color = row % 2 == 0 ? App::ColorGrid : App::ColorWhite;
    if (selected) color = App::ColorSelected;
    painter.fillRect(area, color);
}

int ListBox::CompareCellTexts(const QString& first, const QString& second) {
    double a = 0;
    double b = 0;
    const int rankA = Rank(first, a);
    const int rankB = Rank(second, b);
    if (rankA != rankB) return rankA < rankB ? -1 : 1;
    if (rankA == 1) return a < b ? -1 : (a > b ? 1 : 0);
    const int order = QString::compare(first, second, Qt::CaseInsensitive);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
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

void ListBox::ScrollToRow(int row) {
    m_model.Publish();
    if (row < 0 || row >= m_model.rowCount()) return;
    scrollTo(m_model.index(row, 0), QAbstractItemView::PositionAtTop);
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
    m_model.Sort(m_sortColumn, m_sortOrder, CompareCells);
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
