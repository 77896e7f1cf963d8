/*
 * Stores the rows of a table and serves them to Qt's views, with two row counts: the rows stored
 * and the rows the views have been told of. Adding a row only appends to the store and queues one
 * Publish, which announces the whole backlog when the event loop next runs. Calls that remove or
 * reorder rows first publish that backlog or reset the views. A row added by key has no texts
 * until Cells builds them, and setting one of its texts cuts it off from its key.
 */
#include "ui/ListBoxModel.h"

#include <algorithm>
#include <numeric>

ListBoxModel::ListBoxModel(QObject* parent) : QAbstractTableModel(parent) {}

// Gives the published count, not the stored one: a view must not see a row before beginInsertRows
// has announced it. A valid parent is a cell, and cells have no children.
int ListBoxModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_published;
}

int ListBoxModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_columnCount;
}

// Tests against the stored rows, so a caller can fill in a row as soon as AddRow returns its
// index, before any view knows of it.
bool ListBoxModel::IsCell(int row, int column) const {
    return row >= 0 && row < m_rows.size() && column >= 0 && column < m_columnCount;
}

QVariant ListBoxModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !IsCell(index.row(), index.column())) return {};
    switch (role) {
        case Qt::DisplayRole:
            return Cell(index.row(), index.column());
        case Qt::EditRole:
            return CellEditText(index.row(), index.column());
        case Qt::TextAlignmentRole:
            return int(ColumnAlignment(index.column()));
        case Qt::CheckStateRole:
            // Without a value for this role a view draws no check box.
            if (!ColumnCheckBox(index.column())) return {};
            return CellCheck(index.row(), index.column()) ? Qt::Checked : Qt::Unchecked;
        case Qt::ToolTipRole: {
            const QString tip = CellToolTip(index.row(), index.column());
            return tip.isEmpty() ? QVariant() : QVariant(tip);
        }
        default:
            return {};
    }
}

// Edits made in a view arrive here. CellEdited is emitted here alone, after the new value is
// stored, so the program's own SetCell and SetCellCheck calls are not reported as edits.
bool ListBoxModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || !IsCell(index.row(), index.column())) return false;
    if (role == Qt::CheckStateRole && ColumnCheckBox(index.column())) {
        SetCellCheck(index.row(), index.column(), value.toInt() == Qt::Checked);
    } else if (role == Qt::EditRole) {
        SetCell(index.row(), index.column(), value.toString());
    } else {
        return false;
    }
    emit CellEdited(index.row(), index.column());
    return true;
}

QVariant ListBoxModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) return {};
    if (role == Qt::DisplayRole) return m_headings.value(section);
    if (role == Qt::TextAlignmentRole) return int(ColumnAlignment(section) | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags ListBoxModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.isValid() && ColumnEditable(index.column())) flags |= Qt::ItemIsEditable;
    if (index.isValid() && ColumnCheckBox(index.column())) flags |= Qt::ItemIsUserCheckable;
    return flags;
}

void ListBoxModel::SetColumnCount(int count) {
    beginResetModel();
    m_columnCount = std::max(1, count);
    // The reset makes the views count the rows again, which publishes any backlog; a Publish still
    // queued then finds nothing to insert.
    m_published = m_rows.size();
    endResetModel();
}

void ListBoxModel::SetHeadings(const QStringList& headings) {
    m_headings = headings;
    emit headerDataChanged(Qt::Horizontal, 0, m_columnCount - 1);
}

void ListBoxModel::SetColumnEditable(int column, bool editable) {
    if (column < 0) return;
    // Columns skipped over become false: setting column 3 first makes four entries. The column
    // count is not checked, so this may be called before SetColumnCount.
    if (m_editable.size() <= column) m_editable.resize(column + 1);
    m_editable[column] = editable;
}

void ListBoxModel::SetColumnAlignment(int column, Qt::Alignment alignment) {
    m_alignments.insert(column, alignment);
}

void ListBoxModel::SetColumnCheckBox(int column, bool checkBox) {
    if (checkBox)
        m_checkBoxColumns.insert(column);
    else
        m_checkBoxColumns.remove(column);
}

Qt::Alignment ListBoxModel::ColumnAlignment(int column) const {
    return m_alignments.value(column, Qt::AlignLeft) | Qt::AlignVCenter;
}

int ListBoxModel::AddRow(const QStringList& cells) {
    Row row;
    row.cells = cells;
    m_rows.append(std::move(row));
    SchedulePublish();
    return m_rows.size() - 1;
}

// Keys have to be zero or more, because a negative key marks a row without one, which
// RebuildKeyedRows and CellToolTip pass over.
int ListBoxModel::AddKeyedRow(qint64 key) {
    Row row;
    row.key = key;
    row.unbuilt = true;
    m_rows.append(std::move(row));
    SchedulePublish();
    return m_rows.size() - 1;
}

void ListBoxModel::RebuildKeyedRows() {
    for (Row& row : m_rows) {
        // An edited row is skipped because building it anew would discard the text that was set.
        if (row.key < 0 || row.edited) continue;
        row.unbuilt = true;
        row.cells.clear();
    }
    if (m_published > 0) emit dataChanged(index(0, 0), index(m_published - 1, m_columnCount - 1));
}

qint64 ListBoxModel::RowKey(int row) const {
    if (row < 0 || row >= m_rows.size() || m_rows.at(row).edited) return -1;
    return m_rows.at(row).key;
}

// The row must exist. The builder must not add or remove rows, since the row is held by reference
// during the call. Without a builder the row counts as built with no cells, so a builder set later
// reaches it only after RebuildKeyedRows.
const QVector<QString>& ListBoxModel::Cells(int row) const {
    const Row& stored = m_rows.at(row);
    if (stored.unbuilt) {
        if (m_build) stored.cells = m_build(stored.key);
        stored.unbuilt = false;
    }
    return stored.cells;
}

void ListBoxModel::SchedulePublish() {
    if (m_publishPending) return;
    m_publishPending = true;
    // The queued call runs once control is back in the event loop, so a loop of adds is over by
    // then.
    QMetaObject::invokeMethod(this, &ListBoxModel::Publish, Qt::QueuedConnection);
}

void ListBoxModel::Publish() {
    // RemoveRow and Sort also call this directly, so a queued call may find everything published
    // and return.
    m_publishPending = false;
    if (m_published >= m_rows.size()) return;
    // With 3 rows published and 5 stored, this announces rows 3 to 4.
    beginInsertRows({}, m_published, m_rows.size() - 1);
    m_published = m_rows.size();
    endInsertRows();
}

void ListBoxModel::RemoveRow(int row) {
    if (row < 0 || row >= m_rows.size()) return;
    // The views must know a row before they can be told that it goes.
    Publish();
    beginRemoveRows({}, row, row);
    m_rows.remove(row);
    m_published = m_rows.size();
    endRemoveRows();
}

void ListBoxModel::RemoveRows(const QVector<bool>& removed) {
    beginResetModel();
    qsizetype kept = 0;
    for (qsizetype row = 0; row < m_rows.size(); ++row) {
        // Entries past the end of the list read as false, so a short list keeps the remaining
        // rows. With true, false, true, false, row 1 moves to 0 and row 3 to 1, and two rows are
        // kept.
        if (removed.value(row)) continue;
        if (kept != row) m_rows[kept] = std::move(m_rows[row]);
        ++kept;
    }
    m_rows.resize(kept);
    m_published = m_rows.size();
    endResetModel();
}

void ListBoxModel::DeleteAllRows() {
    beginResetModel();
    m_rows.clear();
    m_published = 0;
    endResetModel();
}

QString ListBoxModel::Cell(int row, int column) const {
    if (!IsCell(row, column)) return {};
    return Cells(row).value(column);
}

void ListBoxModel::SetCell(int row, int column, const QString& text) {
    if (!IsCell(row, column)) return;
    // Builds a keyed row first; otherwise the builder would run at the next read and overwrite the
    // text set here.
    Cells(row);
    m_rows[row].edited = true;
    QVector<QString>& cells = m_rows[row].cells;
    if (cells.size() <= column) cells.resize(column + 1);
    cells[column] = text;
    if (row < m_published) emit dataChanged(index(row, column), index(row, column));
}

const QVariant& ListBoxModel::RowTag(int row) const {
    static const QVariant none;
    if (row < 0 || row >= m_rows.size()) return none;
    return m_rows.at(row).tag;
}

void ListBoxModel::SetRowTag(int row, const QVariant& tag) {
    if (row >= 0 && row < m_rows.size()) m_rows[row].tag = tag;
}

QVariant ListBoxModel::CellTag(int row, int column) const {
    if (!IsCell(row, column)) return {};
    return m_rows.at(row).cellTags.value(column);
}

void ListBoxModel::SetCellTag(int row, int column, const QVariant& tag) {
    if (IsCell(row, column)) m_rows[row].cellTags.insert(column, tag);
}

void ListBoxModel::SetCellEditText(int row, int column, const QString& text) {
    if (IsCell(row, column)) m_rows[row].editTexts.insert(column, text);
}

QString ListBoxModel::CellEditText(int row, int column) const {
    if (!IsCell(row, column)) return {};
    // The fallback is worked out even when an edit text is found, so this builds a keyed row.
    return m_rows.at(row).editTexts.value(column, Cell(row, column));
}

void ListBoxModel::SetCellSortText(int row, int column, const QString& text) {
    if (IsCell(row, column)) m_rows[row].sortTexts.insert(column, text);
}

QString ListBoxModel::CellSortText(int row, int column) const {
    if (!IsCell(row, column)) return {};
    const QHash<int, QString>& sortTexts = m_rows.at(row).sortTexts;
    const auto found = sortTexts.constFind(column);
    // A row with its own sort text is not built for this.
    return found != sortTexts.constEnd() ? *found : Cell(row, column);
}

bool ListBoxModel::CellCheck(int row, int column) const {
    return IsCell(row, column) && m_rows.at(row).tickedColumns.contains(column);
}

// A tick does not mark the row as edited: it keeps its key, and the tick outlasts a rebuild of the
// texts.
void ListBoxModel::SetCellCheck(int row, int column, bool ticked) {
    if (!IsCell(row, column)) return;
    if (ticked)
        m_rows[row].tickedColumns.insert(column);
    else
        m_rows[row].tickedColumns.remove(column);
    if (row < m_published) emit dataChanged(index(row, column), index(row, column));
}

QString ListBoxModel::CellToolTip(int row, int column) const {
    if (!IsCell(row, column)) return {};
    const Row& stored = m_rows.at(row);
    const auto set = stored.toolTips.constFind(column);
    // A tip set to an empty text is found here as well, and so keeps the builder's tip from
    // showing.
    if (set != stored.toolTips.cend()) return *set;
    if (stored.key < 0 || !m_buildToolTip) return {};
    return m_buildToolTip(stored.key, column);
}

void ListBoxModel::SetCellToolTip(int row, int column, const QString& text) {
    if (IsCell(row, column)) m_rows[row].toolTips.insert(column, text);
}

bool ListBoxModel::CellBold(int row, int column) const {
    return IsCell(row, column) && m_rows.at(row).boldColumns.contains(column);
}

void ListBoxModel::SetCellBold(int row, int column, bool bold) {
    if (!IsCell(row, column)) return;
    if (bold)
        m_rows[row].boldColumns.insert(column);
    else
        m_rows[row].boldColumns.remove(column);
    if (row < m_published) emit dataChanged(index(row, column), index(row, column));
}

void ListBoxModel::Sort(int column, Qt::SortOrder order, const CellComparer& compare) {
    if (column < 0 || column >= m_columnCount) return;
    const QString empty;
    // Hands out references, so that comparing copies no text. They stay good because the rows are
    // not moved until all comparing is done.
    auto cell = [&](int row) -> const QString& {
        const QHash<int, QString>& sortTexts = m_rows.at(row).sortTexts;
        if (const auto found = sortTexts.constFind(column); found != sortTexts.constEnd())
            return *found;
        const QVector<QString>& cells = Cells(row);
        return column < cells.size() ? cells.at(column) : empty;
    };
    Sort(order, [&](int a, int b) { return compare(cell(a), cell(b)); });
}

void ListBoxModel::Sort(Qt::SortOrder order, const RowComparer& compare) {
    if (m_rows.size() < 2) return;
    Publish();
    const auto inOrder = [&](int a, int b) {
        // Ties count as in order: 1, 2, 2 passes ascending, and 2, 2, 1 descending.
        return order == Qt::AscendingOrder ? compare(b, a) >= 0 : compare(a, b) >= 0;
    };
    // Rows filled in order are left as they are: a stable sort would not move them.
    bool sortedAlready = true;
    for (int row = 1; row < m_rows.size() && sortedAlready; ++row)
        sortedAlready = inOrder(row - 1, row);
    if (sortedAlready) return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Row numbers are sorted instead of rows, because the comparer looks rows up by their old
    // index.
    QVector<int> sorted(m_rows.size());
    std::iota(sorted.begin(), sorted.end(), 0);
    // A merge sort never reads outside the rows, even when a column's texts
    // do not compare consistently.
    if (order == Qt::AscendingOrder)
        std::stable_sort(sorted.begin(), sorted.end(),
                         [&](int a, int b) { return compare(a, b) < 0; });
    else
        std::stable_sort(sorted.begin(), sorted.end(),
                         [&](int a, int b) { return compare(b, a) < 0; });
    QVector<Row> rows;
    rows.reserve(m_rows.size());
    QVector<int> newRowOf(m_rows.size());
    for (int position = 0; position < sorted.size(); ++position) {
        // This is the inverse of sorted: texts c, a, b give sorted 1, 2, 0 and newRowOf 2, 0, 1.
        newRowOf[sorted.at(position)] = position;
        rows.append(std::move(m_rows[sorted.at(position)]));
    }
    m_rows = std::move(rows);
    // Qt's persistent indexes, such as those behind a selection, still hold old row numbers here;
    // moving them keeps each on its own row.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& index : before)
        after.append(this->index(newRowOf.at(index.row()), index.column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
