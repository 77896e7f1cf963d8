#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>

// The rows of a list box: cell texts, a tag per row and per cell, editable
// columns. Rows added in a burst reach the view in one insertion, so a loop
// that adds 100,000 rows costs one view update instead of 100,000.
class ListBoxModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using CellComparer = std::function<int(const QString& first, const QString& second)>;

    explicit ListBoxModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Every row, also those the view has not been told of yet.
    int RowCount() const { return m_rows.size(); }
    int ColumnCount() const { return m_columnCount; }
    void SetColumnCount(int count);
    void SetHeadings(const QStringList& headings);
    QString Heading(int column) const { return m_headings.value(column); }
    void SetColumnEditable(int column, bool editable);
    bool ColumnEditable(int column) const { return m_editable.value(column, false); }
    void SetColumnAlignment(int column, Qt::Alignment alignment);
    Qt::Alignment ColumnAlignment(int column) const;
    // A column whose every cell holds a check box that the user can tick.
    void SetColumnCheckBox(int column, bool checkBox);
    bool ColumnCheckBox(int column) const { return m_checkBoxColumns.contains(column); }

    // Appends a row and gives its index.
    int AddRow(const QStringList& cells);
    void RemoveRow(int row);
    void DeleteAllRows();

    QString Cell(int row, int column) const;
    void SetCell(int row, int column, const QString& text);
    QVariant RowTag(int row) const;
    void SetRowTag(int row, const QVariant& tag);
    QVariant CellTag(int row, int column) const;
    void SetCellTag(int row, int column, const QVariant& tag);
    bool CellCheck(int row, int column) const;
    // Ticks or clears a cell's check box; only the user's ticks are reported as edits.
    void SetCellCheck(int row, int column, bool ticked);

    // Orders the rows by one column's cells; rows that tie keep their order.
    void Sort(int column, Qt::SortOrder order, const CellComparer& compare);
    // Orders the rows by a comparison of two row indices (as they stand before
    // the sort); rows that tie keep their order.
    void SortRows(Qt::SortOrder order, const std::function<int(int first, int second)>& compare);
    // Tells the view of the rows added since it last heard.
    void Publish();

signals:
    // A cell's text was edited in place, or the user changed its check box.
    void CellEdited(int row, int column);

private:
    struct Row {
        QVector<QString> cells;
        QVariant tag;
        QHash<int, QVariant> cellTags;
        QSet<int> tickedColumns;
    };

    bool IsCell(int row, int column) const;
    void SchedulePublish();

    QVector<Row> m_rows;
    int m_published = 0;
    bool m_publishPending = false;
    int m_columnCount = 1;
    QStringList m_headings;
    QVector<bool> m_editable;
    QHash<int, Qt::Alignment> m_alignments;
    QSet<int> m_checkBoxColumns;
};
