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
// that adds 100,000 rows costs one view update instead of 100,000. A row may
// also be added by a key alone: the row builder makes its cells when they are
// first read, so that a long list formats only the rows that are looked at.
class ListBoxModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using CellComparer = std::function<int(const QString& first, const QString& second)>;
    // Compares two rows by their indices before the sort moves them: -1, 0 or 1.
    using RowComparer = std::function<int(int first, int second)>;
    // The cells of a row added by its key.
    using RowBuilder = std::function<QStringList(qint64 key)>;
    // The tool tip of a cell of a row added by its key, when none was set.
    using ToolTipBuilder = std::function<QString(qint64 key, int column)>;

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
    void SetRowBuilder(RowBuilder build) { m_build = std::move(build); }
    void SetToolTipBuilder(ToolTipBuilder build) { m_buildToolTip = std::move(build); }
    // Appends a row whose cells the row builder makes from the key when they
    // are first read, and gives its index.
    int AddKeyedRow(qint64 key);
    // Makes room for that many more rows, so that a long fill moves none.
    void ReserveRows(qsizetype count) { m_rows.reserve(m_rows.size() + count); }
    // The key of a row added by key while its cells are still the builder's;
    // -1 for other rows and once a cell has been set.
    qint64 RowKey(int row) const;
    // Makes the cells of the rows added by key anew from their keys as they
    // are next read (the form they are shown in changed); edited rows stay.
    void RebuildKeyedRows();
    void RemoveRow(int row);
    // Removes every row whose entry is true in one pass; views start anew.
    void RemoveRows(const QVector<bool>& removed);
    void DeleteAllRows();

    QString Cell(int row, int column) const;
    void SetCell(int row, int column, const QString& text);
    // An empty tag for a row that does not exist.
    const QVariant& RowTag(int row) const;
    void SetRowTag(int row, const QVariant& tag);
    QVariant CellTag(int row, int column) const;
    void SetCellTag(int row, int column, const QVariant& tag);
    // The text an in-place edit of the cell starts from, when it differs from
    // the cell's shown text; an edit stores its result as the shown text.
    void SetCellEditText(int row, int column, const QString& text);
    QString CellEditText(int row, int column) const;
    // The text a cell sorts by, when it differs from the shown text (a stored
    // name behind its privacy form); the shown text otherwise.
    void SetCellSortText(int row, int column, const QString& text);
    QString CellSortText(int row, int column) const;
    bool CellCheck(int row, int column) const;
    // Ticks or clears a cell's check box; only the user's ticks are reported as edits.
    void SetCellCheck(int row, int column, bool ticked);
    QString CellToolTip(int row, int column) const;
    void SetCellToolTip(int row, int column, const QString& text);
    bool CellBold(int row, int column) const;
    void SetCellBold(int row, int column, bool bold);

    // Orders the rows by one column's cells; rows that tie keep their order.
    void Sort(int column, Qt::SortOrder order, const CellComparer& compare);
    // The same with a comparison of whole rows.
    void Sort(Qt::SortOrder order, const RowComparer& compare);
    // Tells the view of the rows added since it last heard.
    void Publish();

signals:
    // A cell's text was edited in place, or the user changed its check box.
    void CellEdited(int row, int column);

private:
    struct Row {
        // Made from the key on first use while unbuilt.
        mutable QVector<QString> cells;
        qint64 key = -1;
        mutable bool unbuilt = false;
        // A cell was set, so the cells may no longer be the key's.
        bool edited = false;
        QVariant tag;
        QHash<int, QVariant> cellTags;
        QHash<int, QString> editTexts;
        QHash<int, QString> sortTexts;
        QSet<int> tickedColumns;
        QHash<int, QString> toolTips;
        QSet<int> boldColumns;
    };

    bool IsCell(int row, int column) const;
    // The row's cells, made first when the row was added by key.
    const QVector<QString>& Cells(int row) const;
    void SchedulePublish();

    QVector<Row> m_rows;
    RowBuilder m_build;
    ToolTipBuilder m_buildToolTip;
    int m_published = 0;
    bool m_publishPending = false;
    int m_columnCount = 1;
    QStringList m_headings;
    QVector<bool> m_editable;
    QHash<int, Qt::Alignment> m_alignments;
    QSet<int> m_checkBoxColumns;
};
