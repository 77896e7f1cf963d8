#pragma once

#include <QStringList>

// The ready-made import templates, one for each file or pasted page that a
// supported testing company or tool delivers, as template rows (nine fields
// joined with "|"). A built-in template is known by its index in this list.
namespace BuiltinTemplates {
const QStringList& Rows();
}  // namespace BuiltinTemplates
