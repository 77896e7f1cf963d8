#pragma once

#include <QString>
#include <optional>

// The MRCA texts of a group's DNA segments and map segments ("Smith, John (5)":
// a name, a blank and the generation in brackets), renamed after the group's
// couple as the tree now names it.
namespace MRCANames {

// The part from the character before the first "(" to the end (the whole text
// when it begins with "("); none for a text without "(".
std::optional<QString> Tail(const QString& text);
// Puts the group's couple in front of the tail of each MRCA text of the
// group's DNA segments of the profile, then gives the group's map segments of
// the profile the last new text of each side, in one transaction. A database
// error is reported and changes nothing; an empty name changes nothing.
void UpdateMRCAs(qint64 profileId, const QString& groupName);

}  // namespace MRCANames
