#pragma once

#include <QString>

// Names of persons: surnames and first names taken from full names, names
// cleaned, reordered and abbreviated, and the privacy form of displayed names.
namespace Globals {
// The last word of a name that is not a title or suffix and is longer than one
// character; empty when only one word is left, unless the options take a single
// word for the surname.
QString GetSurname(const QString& name);
// The first name to greet: "Private email" for an address, the word after a
// leading "- ", else the first word.
QString ToFirstName(const QString& name);
// "(x) First Last" becomes "Last, First (x)"; other names stay as they are.
QString FormatMRCAName(const QString& name);
// A name or key from an import line without backslashes, quotes, apostrophes
// and asterisks, its spaces collapsed.
QString toFilteredName(const QString& name);
// A name from a family tree without stray characters, digits and generation
// marks such as "ggf", its spaces collapsed.
QString toFilteredAhnentafelName(const QString& name);
// "Surname, Given names" becomes "Given names Surname".
QString ReformatName(const QString& name);
// "John Paul Smith" becomes "J P Smith".
QString ToInitialsLastName(const QString& name);
// The name as lists show it: unchanged unless the privacy option is on; then its
// initials form or a scramble that differs at every call.
QString ToPrivitizedName(const QString& name);
}  // namespace Globals
