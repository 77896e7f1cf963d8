#pragma once

#include <QString>
#include <QStringView>

// MyHeritage's DNA Match ID names both people of a match: "D-<tester>-D-<match>",
// two ids of 38 characters ("D-" and a GUID) with one character between them.
// A MyHeritage relative is stored and found under the match part; the tester
// part is the profile person's key.
namespace MyHeritageIds {

constexpr qsizetype kIdLength = 38;

// Whether the import's source is MyHeritage (letter case ignored).
bool IsSource(const QString& sourceName);
// Whether the field is a whole DNA Match ID.
bool IsWhole(QStringView field);
QStringView TesterPart(QStringView whole);
QStringView MatchPart(QStringView whole);
// The key of the relative that a key field of the source names: for
// MyHeritage the match part of a whole DNA Match ID, else the field as it is.
QString RelativeKey(const QString& field, const QString& sourceName);

}  // namespace MyHeritageIds
