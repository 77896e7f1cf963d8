#include "common/Places.h"

#include <QStringList>

#include "common/TextHelpers.h"

namespace Globals {

namespace {

bool IsWordCharacter(const QString& text, qsizetype at) {
    return at >= 0 && at < text.size() && text.at(at).isLetterOrNumber();
}

// Writes the word "usa" in capitals wherever it stands alone (not in "Jerusalem").
QString CapitalizeUSA(QString text) {
    for (qsizetype at = text.indexOf("usa", 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf("usa", at + 3, Qt::CaseInsensitive)) {
        if (!IsWordCharacter(text, at - 1) && !IsWordCharacter(text, at + 3))
            text.replace(at, 3, "USA");
    }
    return text;
}

QString JoinTrimmedParts(const QString& text) {
    QStringList parts = text.split(',');
    for (QString& part : parts) part = part.trimmed();
    return parts.join(", ").trimmed();
}

QString WithoutOuterCommas(QString text) {
    while (text.startsWith(',')) text = text.mid(1).trimmed();
    while (text.endsWith(',')) text = text.chopped(1).trimmed();
    return text;
}

// The words dropped or replaced in the lower-case text; letter case need not
// be ignored in plain ASCII.
void ReplaceWords(QString& text, Qt::CaseSensitivity cs) {
    const QLatin1StringView usa("USA");
    text.replace(QLatin1StringView("united states of america"), usa, cs);
    text.remove(QLatin1StringView("county"), cs).remove(QLatin1StringView("unknown"), cs);
    text.replace(QLatin1StringView("united states"), usa, cs);
}

// True for a text of printable ASCII without double quotes (blanks the only
// white space): the texts that the plain pass tidies.
bool isPlainText(QStringView text) {
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e || c == '"') return false;
    return true;
}

char16_t AsciiLower(char16_t c) { return c >= 'A' && c <= 'Z' ? char16_t(c + ('a' - 'A')) : c; }

char16_t AsciiUpper(char16_t c) { return c >= 'a' && c <= 'z' ? char16_t(c - ('a' - 'A')) : c; }

// Whether the word of a plain text that starts at begin is one that title case
// writes in capitals after a name: its leading letters, in small letters, when
// neither a letter nor a digit follows them.
bool IsNumeralWord(QStringView text, qsizetype begin) {
    char letters[16];
    std::size_t size = 0;
    qsizetype at = begin;
    for (; at < text.size() && QChar::isLetter(text[at].unicode()); ++at) {
        if (size == sizeof letters) return false;
        letters[size++] = char(AsciiLower(text[at].unicode()));
    }
    if (at < text.size() && QChar::isLetterOrNumber(text[at].unicode())) return false;
    return IsNumeralAfterName({letters, size}, false);
}

// The tidy pass in one walk over a plain text: the comma-separated parts
// trimmed (full stops are blanks) and joined with ", ", without the empty parts
// at either end; letters title-cased as TitleCase does on the small-letter text,
// and "usa" standing alone made "USA".
QString TidyPlainText(QStringView text) {
    const qsizetype size = text.size();
    const auto at = [&](qsizetype i) { return i >= 0 && i < size ? text[i].unicode() : u' '; };
    const auto isBlank = [&](qsizetype i) { return text[i] == ' ' || text[i] == '.'; };
    const auto isWordCharacter = [&](qsizetype i) { return QChar::isLetterOrNumber(at(i)); };
    QString tidy;
    tidy.reserve(size + 8);
    qsizetype emptyParts = 0;  // since the last part with text
    qsizetype usaEnd = 0;      // the end of the last "usa" standing alone
    bool afterName = false;    // a word with a letter came before
    bool numeral = false;      // the word in hand is a numeral after a name
    for (qsizetype begin = 0; begin <= size;) {
        qsizetype end = text.indexOf(u',', begin);
        if (end < 0) end = size;
        qsizetype first = begin;
        qsizetype last = end;
        while (first < last && isBlank(first)) ++first;
        while (last > first && isBlank(last - 1)) --last;
        begin = end + 1;
        if (first == last) {
            ++emptyParts;
            continue;
        }
        if (!tidy.isEmpty())
            for (qsizetype separator = 0; separator <= emptyParts; ++separator)
                tidy.append(QLatin1StringView(", "));
        emptyParts = 0;
        for (qsizetype i = first; i < last; ++i) {
            if (i + 3 <= size && text.sliced(i, 3).compare(u"usa", Qt::CaseInsensitive) == 0 &&
                !isWordCharacter(i - 1) && !isWordCharacter(i + 3))
                usaEnd = i + 3;
            const char16_t before = at(i - 1);
            const bool startsWord = !QChar::isLetterOrNumber(before) && before != '\'';
            const char16_t c = text[i].unicode();
            if (startsWord) numeral = afterName && IsNumeralWord(text, i);
            afterName = afterName || QChar::isLetter(c);
            if (c == '.')
                tidy.append(QChar(' '));
            else
                tidy.append(QChar(i < usaEnd || startsWord || numeral ? AsciiUpper(c)
                                                                      : AsciiLower(c)));
        }
    }
    return tidy;
}

}  // namespace

QString FixLocationString(const QString& place) {
    if (isPlainText(place)) {
        if (!ContainsAnyWord(place, {QLatin1StringView("county"), QLatin1StringView("unknown"),
                                     QLatin1StringView("united states")}))
            return TidyPlainText(place);
        QString text = place.toLower();
        ReplaceWords(text, Qt::CaseSensitive);
        return TidyPlainText(text);
    }
    QString text = place.toLower();
    ReplaceWords(text, Qt::CaseInsensitive);
    // Title case on small letters alone: the country code inserted in capitals becomes "Usa" first.
    text = CapitalizeUSA(TitleCase(LowerCase(text.trimmed())));
    text.replace('.', ' ');
    return NoDoubleQuote(WithoutOuterCommas(JoinTrimmedParts(text)));
}

}  // namespace Globals
