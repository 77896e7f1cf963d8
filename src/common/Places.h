#pragma once

#include <QString>

namespace Globals {
// A place of a family tree tidied: "county" and "unknown" dropped, the United
// States written "USA", title-cased, full stops made blanks, its comma-separated
// parts trimmed and joined with ", ", no double quotes.
QString FixLocationString(const QString& place);
}  // namespace Globals
