#pragma once

#include <QStringList>
#include <QVector>

// The ready-made import templates, one for each file or pasted page that a
// supported testing company or tool delivers, as template rows (nine fields
// joined with "|"). A built-in template is known by its index in this list.
namespace BuiltinTemplates {
const QStringList& Rows();
// The cells of the header rows of the files that the row at that index reads,
// one entry per known layout; empty when no layout is known.
QVector<QStringList> Headers(qsizetype index);
}  // namespace BuiltinTemplates
