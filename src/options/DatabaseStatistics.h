#pragma once

#include <QString>

namespace Globals {
// A count with its digits grouped in threes by commas: "1,234,567", "0".
QString CountText(qint64 count);
// The counts of relatives, DNA segments and triangulations (the ICW pairs
// included) of the whole database, one line each, every line ended; a count
// that cannot be read leaves its line out.
QString DatabaseStatistics();
}  // namespace Globals
