#pragma once

#include <QString>
#include <QStringList>

// Turns a page copied from a browser into import lines.
namespace PastePreprocessing {

// The import lines of a pasted page: commas removed, a "~" of the page made a
// blank, " / " and tabs made "~"
// field separators, a line that begins with "(" joined to the line before it,
// then one line per text line (none for an empty text). For GedMatch a
// segment-matching page is rebuilt into one line per shared segment: name,
// kit, chromosome, start, end, cM.
QStringList GedMatchPreProcessing(const QString& text, const QString& matchSource);

}  // namespace PastePreprocessing
