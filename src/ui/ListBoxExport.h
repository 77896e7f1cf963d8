#pragma once

#include "import/CsvExport.h"

class ListBox;

// A list box as the list export reads it: named by its object name, with the
// widths of its columns as shown (a hidden column has the width "0").
class ListBoxExport : public ExportList {
public:
    explicit ListBoxExport(const ListBox& list) : m_list(list) {}

    QString Name() const override;
    QString ColumnWidths() const override;
    int ColumnCount() const override;
    QString Heading(int column) const override;
    int RowCount() const override;
    QString RowTag(int row) const override;
    QString Cell(int row, int column) const override;

private:
    const ListBox& m_list;
};
