#pragma once

#include <QString>
#include <QStringView>

// Pieces cut from one GEDCOM line by position: "level [@id@] tag value".
namespace GedcomText {

struct Line {
    int level = -1;  // -1: the line has no level number from 0 to 99
    // The id of a record header, between its "@" signs; isIdOpen when the
    // closing sign is missing.
    QStringView id;
    bool hasId = false;
    bool isIdOpen = false;
    QStringView tag;
    QStringView value;  // trimmed
};

Line Parse(QStringView line);
// The value after the level number and the tag, trimmed; "2 PLAC 3 Rue, Lyon"
// gives "3 Rue, Lyon".
QStringView LineValue(QStringView line);
// The id of a pointer value such as "@I12@": the text between the "@" signs
// ("I12"); up to the end when the closing sign is missing; empty for a value
// that is no pointer.
QStringView PointerId(QStringView value);

}  // namespace GedcomText
