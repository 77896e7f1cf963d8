#pragma once

#include <QString>
#include <QStringList>

struct DataTemplate;

// The header row of an import file, read before any line is stored: a file
// whose header shows that its template cannot read it is refused.
namespace TemplateHeader {

// The outcome word of a refused file.
inline const QString kRefusalWord = QStringLiteral("File Does Not Fit Template");

// The cells of a header line (fields joined with "~"): a leading byte-order
// mark removed, each cell trimmed.
QStringList Cells(const QString& headerLine);

// Why the template cannot read a file with that header line, naming the
// template that reads it when its header is a built-in template's; empty when
// it can.
QString Refusal(const DataTemplate& importTemplate, const QString& headerLine);

// Whether the template is a built-in one, unchanged in its column map, that
// reads a file of a known layout: a file it accepts holds those columns.
bool ReadsKnownLayout(const DataTemplate& importTemplate);

}  // namespace TemplateHeader
