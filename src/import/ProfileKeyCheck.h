#pragma once

#include <QString>

#include "import/Utf8Lines.h"

struct DataTemplate;

// A MyHeritage segment file finds its profile by the tester's key on every
// line: a file in which no line names a profile's key would store nothing, so
// it is refused before the import starts.
namespace ProfileKeyCheck {

// The outcome word of such a refused file.
inline const QString kRefusalWord = QStringLiteral("Profile Key Not In File");

// Why the file's lines (fields joined with "~", header row removed) cannot be
// imported through the template, naming the key that the file holds; empty
// when a line names a profile's key or the template finds no profile in its file.
QString Refusal(const DataTemplate& importTemplate, const Utf8Lines& lines);

}  // namespace ProfileKeyCheck
