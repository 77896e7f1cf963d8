#pragma once

#include <QString>

// Relatives that a segment import adds a second time. A file that knows its
// matches by name (an older layout) adds, under the name, the matches stored
// before under another key, with the same segments; the user merges them
// with "Merge Relatives of Identical Names".
namespace AddedAgain {

inline const QString kWord = QStringLiteral("Added Again: Same Name and Segments");

// The highest relative id stored now; 0 when there is none. A relative added
// later has a higher one.
qint64 LastRelativeId();
// How many relatives added after lastBefore have the name (by its name key:
// letter case and apostrophes ignored) and every segment of a relative stored
// up to lastBefore.
qint64 Count(qint64 lastBefore);
// Counts them under kWord for the summary and says so in the log, when there
// are any.
void Report(qint64 lastBefore);

}  // namespace AddedAgain
