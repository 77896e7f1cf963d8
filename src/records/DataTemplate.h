#pragma once

#include <QString>
#include <optional>

class RowSet;

// One data-import template: how the lines of one kind of file or pasted page
// of a testing company map to the database. Stored as a row of Templates.
struct DataTemplate {
    DataTemplate() = default;
    // The current row of a Templates query; nothing is read without a row.
    explicit DataTemplate(const std::optional<RowSet>& row);

    qint64 Id = -1;
    QString Provider;       // the Import Data submenu that lists the template
    QString DataSource;     // the name of the source whose data it imports
    QString Description;    // its name on the menu; templates are found by it
    QString DatabaseTable;  // the data type: "Ahnentafel", "Relatives", "DNA Segments", ...
    QString InputColumns;   // the column map: "key:column" pairs joined with ";"
    QString Instructions;   // shown before the import; "~" marks a line break
    QString InputType;      // ".csv" or "Paste"
    QString ProfileLocation;
    bool HasHeaderRow = false;
};
