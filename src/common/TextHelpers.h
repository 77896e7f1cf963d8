#pragma once

#include <QString>
#include <QStringView>
#include <initializer_list>
#include <string_view>

// Small helpers that frame, clean, compare and pad single texts. Every
// comparison ignores letter case; lengths count characters.
namespace Globals {
// The text between two double quotes; nothing inside is escaped.
QString DoubleQuote(const QString& text);
// The text between two apostrophes; nothing inside is escaped.
QString SingleQuote(const QString& text);
// The text without any double quote or apostrophe.
QString NoQuote(const QString& text);
// The text without any double quote.
QString NoDoubleQuote(const QString& text);
// The one Unicode case folding of case-blind compares ("ÅSA" and "åsa" fold
// alike). Every connection's SQL function CaseFold(x) gives the same text, so
// that texts folded here compare with columns folded in a query.
QString CaseFold(const QString& text);
// The text without the signs that name filtering drops from a name read from
// an import line: backslashes, double quotes, apostrophes and asterisks.
QString WithoutNameSigns(QString text);
// The one key of name compares, blind to letter case and to the signs that
// name filtering drops: a name as one import stores it ("Patrick O'Neil") and
// as a filtering import stores it ("Patrick ONeil") have the same key. Every
// connection's SQL function NameKey(x) gives the same text.
QString NameKey(const QString& name);
bool Contains(const QString& text, const QString& part);
// True when one of the words (lower-case) is part of the ASCII text, letter
// case ignored; one walk over the text.
bool ContainsAnyWord(QStringView text, std::initializer_list<QLatin1StringView> words);
// True when the text begins with the prefix; an empty prefix always matches.
bool StartsWith(const QString& text, const QString& prefix);
bool isOdd(qint64 number);
bool isEven(qint64 number);
// Exactly width characters: the text cut at its end or followed by spaces.
QString PadRight(const QString& text, qint64 width);
// Exactly width characters: the text cut at its beginning or after spaces.
QString PadLeft(const QString& text, qint64 width);
// The text without the first occurrence of part, found without regard to case.
QString RemoveFirst(QString text, const QString& part);
// The text with the first occurrence of part, found without regard to case, replaced by by.
QString ReplaceFirst(QString text, const QString& part, const QString& by);
// Every run of spaces becomes one space; white space is trimmed at both ends.
QString RemoveDoubleSpaces(const QString& text);
// Every word of capitals alone or small letters alone with its first letter
// upper case and its other letters lower case; a word begins after anything but
// a letter, a digit or an apostrophe ("1st", "O'brien", "Smith-Jones",
// "(Ancestry)"). Mixed case stays ("McDonald", "O'Neil"), as do the small name
// particles of a text that holds a mixed word ("van der Berg"); a Roman numeral
// after a name is in capitals ("Smith III", "Louis XIV"). Lengths do not change.
QString TitleCase(const QString& text);
// Whether a word that follows a name, given by its letters in small ASCII
// letters, is a numeral that title case writes in capitals: II to IX always, I
// to MMM unless the writer mixed capitals and small letters in it ("Li") or it
// is a name particle ("di").
bool IsNumeralAfterName(std::string_view letters, bool mixedCase);
// The text lower case, one character for one (lengths do not change).
QString LowerCase(const QString& text);
// The text for a LIKE pattern with ESCAPE '\' in which "%", "_" and "\"
// match only themselves.
QString LikeLiteral(const QString& text);
}  // namespace Globals
