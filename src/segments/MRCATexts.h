#pragma once

#include <QString>

// The texts of the MRCA choices: a tree person's name (surname first, a comma
// and the given names), a blank and the generation in parentheses, "(5)".
namespace MRCATexts {

// The text of a choice of a person with that name and generation.
QString ChoiceText(const QString& name, qint64 generation);
// The generation in the text's last parentheses; 30 for a text without any,
// 0 when they do not begin with a number.
qint64 GetGenNum(const QString& text);
// The text with the number in its last parentheses replaced by the
// generation; the empty text when it has no "(" after its first character.
QString WithGeneration(const QString& text, qint64 generation);
// A surname as it goes into a formed group name: "Unknown" (any case) as
// written, any other its standard surname.
QString GetGroupSurname(const QString& surname);
// The group name formed from the chosen MRCAs (an empty text for none): the
// male's group surname, "-" and the female's; a side whose text has fewer than
// two characters before its first comma gives nothing.
QString FormGroupName(const QString& paternalText, const QString& maternalText);

}  // namespace MRCATexts
