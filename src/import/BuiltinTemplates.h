#pragma once

#include <QStringList>

// The ready-made import templates, one for each file or pasted page that a
// supported testing company or tool delivers, as template rows (nine fields
// joined with "|"). A built-in template is known by its index in this list.
namespace BuiltinTemplates {
const QStringList& Rows();
// The cells of the header row of the file that the row at that index reads;
// empty when the file's layout is not known.
QStringList Header(qsizetype index);
}  // namespace BuiltinTemplates
