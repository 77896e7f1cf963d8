#pragma once

#include <QString>

// Relatives found by their match key at a source. Keys compare exactly, as the
// database compares text.
namespace Globals {
// The relative holding the key at the source (any source for -1); -1 when none.
qint64 ToRelativeId(const QString& matchKey, qint64 sourceCode);
// False only while the primary-key option is on and the key's row at the
// source is marked as a secondary key.
bool isPrimaryKey(const QString& matchKey, qint64 sourceCode);
}  // namespace Globals
