/*
 * Answers the export's questions straight from the live list box and keeps no copy, so the list
 * has to outlive this object.
 */
#include "ui/ListBoxExport.h"

#include <QStringList>

#include "ui/ListBox.h"

QString ListBoxExport::Name() const { return m_list.objectName(); }

QString ListBoxExport::ColumnWidths() const {
    QStringList widths;
    for (int column = 0; column < m_list.ColumnCount(); ++column) {
        // A column dragged to no width counts as hidden too: widths of 80, hidden and 120 give
        // "80,0,120".
        const bool hidden = m_list.isColumnHidden(column) || m_list.columnWidth(column) == 0;
        widths.append(hidden ? "0" : QString::number(m_list.columnWidth(column)));
    }
    return widths.join(',');
}

int ListBoxExport::ColumnCount() const { return m_list.ColumnCount(); }

QString ListBoxExport::Heading(int column) const {
    return m_list.model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

int ListBoxExport::RowCount() const { return m_list.RowCount(); }

QString ListBoxExport::RowTag(int row) const { return m_list.RowTag(row).toString(); }

QString ListBoxExport::Cell(int row, int column) const { return m_list.Cell(row, column); }
