#pragma once

#include <QString>
#include <QStringList>

#include "import/Utf8Lines.h"

namespace ImportLines {
// Fills the import lines of an import: from a CSV file chosen in a dialog
// titled title (isCSV) or from the paste window, which reads the page of the
// data source matchSource. True when at least one line came; otherwise the
// user has been told why.
bool Load(const QString& title, bool isCSV, const QString& matchSource, Utf8Lines& lines);
}  // namespace ImportLines
