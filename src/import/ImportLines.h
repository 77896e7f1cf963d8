#pragma once

#include <QString>
#include <QStringList>

namespace ImportLines {
// Fills the import lines of an import: from a CSV file chosen in a dialog
// titled title (isCSV) or from the paste window. True when at least one line
// came; otherwise the user has been told why.
bool Load(const QString& title, bool isCSV, QStringList& lines);
}  // namespace ImportLines
