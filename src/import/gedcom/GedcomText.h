#pragma once

#include <QString>
#include <QStringView>

// Pieces cut from one GEDCOM line by position: "level tag value".
namespace GedcomText {
// The value after the level number and the tag, trimmed; "2 PLAC 3 Rue, Lyon"
// gives "3 Rue, Lyon".
QStringView LineValue(QStringView line);
// The id of a cross-reference such as "@I12@" without the "@" marks, its
// one-letter kind and any blanks: "12".
QString IdText(QStringView pointer);
// The number of a cross-reference id such as "@I12@", "@P0012@" or "@F3@": the
// leading digits after the id's one-letter kind, read in the C locale ("@I12A@"
// gives 12); 0 when there are none. Blanks inside the id are ignored.
qint64 IdNumber(QStringView pointer);
// The leading decimal digits of the text as a number; 0 when there are none.
qint64 LeadingNumber(QStringView text);
}  // namespace GedcomText
