/*
 * Rewrites case and tidies place names and surnames one Unicode code point at a time, to give
 * results that other forms can be compared with. TitleCase is the centre: Words cuts the text into
 * pieces, the predicates judge them by their letters, and joining them gives the text back.
 * FixLocationString and FixSurname lower the text, drop or replace certain words and then hand it
 * to TitleCase. Samples makes the texts to compare on.
 */
#pragma once

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <random>

#include "common/TextHelpers.h"

// The character-at-a-time forms of the case mappings and the tidying of places
// and surnames, kept as the measure of the faster forms: every text must come
// out alike.
namespace CharacterwiseTidying {

// Blanks, hyphens and full stops let a word begin after them. Both apostrophes are excepted, so
// "o'brien" is one word and gets one capital. Marks are excepted too, so a combining accent does
// not split a word.
inline bool StartsAWord(char32_t previous) {
    return !QChar::isLetterOrNumber(previous) && !QChar::isMark(previous) && previous != U'\'' &&
           previous != U'\u2019';
}

inline QString LetterPart(const QString& word);

// TitleCase accepts these even in mixed case, so "Iv" after a name becomes "IV". The single
// letters "i", "v" and "x" are not listed and count through IsRomanNumeral instead.
inline bool IsGenerationNumeral(const QString& word) {
    return QStringList{"ii", "iii", "iv", "vi", "vii", "viii", "ix"}.contains(LetterPart(word));
}

// I to MMM in the standard forms.
inline bool IsRomanNumeral(const QString& word) {
    // "mcmxc" is read as m, cm, xc and no units, 1990. "mmm" is a branch of its own, so "mmmi",
    // 3001, fails.
    static const QRegularExpression numeral(
        "^(mmm|m{0,2}(cm|cd|d?c{0,3})(xc|xl|l?x{0,3})(ix|iv|v?i{0,3}))$");
    const QString letters = LetterPart(word);
    // The groups may all be empty, so the pattern matches an empty text too; without the first
    // test a lone "-" would count as a numeral.
    return !letters.isEmpty() && numeral.match(letters).hasMatch();
}

// The leading ASCII letters of a word, when nothing but a separator follows them.
inline QString LetterPart(const QString& word) {
    const QList<uint> characters = word.toUcs4();
    qsizetype n = 0;
    while (n < characters.size() && characters[n] < 128 && QChar::isLetter(characters[n])) ++n;
    // A digit, a mark or a non-ASCII letter right after the run voids it: "iv2" gives an empty
    // text, while "iv," and "iv's" give "iv".
    if (n < characters.size() &&
        (QChar::isLetterOrNumber(characters[n]) || QChar::isMark(characters[n])))
        return {};
    return word.left(n).toLower();
}

inline bool IsNameParticle(const QString& word) {
    return QStringList{"al",  "bin", "da",  "dal", "das", "de",  "degli", "dei", "del",
                       "della", "den", "der", "des", "di",  "do",  "dos",   "du",  "el",
                       "ibn", "la",  "le",  "los", "op",  "ten", "ter",   "van", "ver",
                       "von", "y",   "zu",  "zum", "zur"}
        .contains(LetterPart(word));
}

// Compares mappings, not categories, so digits and signs count neither here nor in HasSmall. The
// title-case digraph U+01C5 has both a small and a capital form and is mixed by itself.
inline bool HasCapital(const QString& word) {
    for (const uint c : word.toUcs4())
        if (QChar::toLower(c) != c) return true;
    return false;
}

inline bool HasSmall(const QString& word) {
    for (const uint c : word.toUcs4())
        if (QChar::toUpper(c) != c) return true;
    return false;
}

inline bool IsMixed(const QString& word) { return HasCapital(word) && HasSmall(word); }

// The words of a text: a word begins after a character that starts one.
inline QStringList Words(const QString& text) {
    const QList<uint> characters = text.toUcs4();
    QStringList words;
    for (qsizetype i = 0; i < characters.size(); ++i) {
        const char32_t c = characters.at(i);
        // A separator stays at the end of the word before it: "a, b" gives "a,", " " and "b". The
        // test for 0 opens the first word, without which last() would have nothing to add to.
        if (i == 0 || StartsAWord(characters.at(i - 1))) words.append(QString());
        words.last() += QString::fromUcs4(&c, 1);
    }
    return words;
}

// Two passes are needed, because a mixed word later in the text decides whether an earlier small
// particle keeps its case. "van McDonald" stays as it is, while "van DYKE" has no mixed word and
// becomes "Van Dyke".
inline QString TitleCase(const QString& text) {
    QStringList words = Words(text);
    // A mixed word counts unless it is a numeral after a name, which comes out in capitals.
    bool mixedText = false;
    bool afterName = false;
    for (const QString& word : words) {
        mixedText = mixedText || (IsMixed(word) && !(afterName && IsGenerationNumeral(word)));
        afterName = afterName || HasCapital(word) || HasSmall(word);
    }
    afterName = false;
    for (QString& word : words) {
        // A numeral needs a name before it: "smith iv" gives "Smith IV", but "iv smith" gives "Iv
        // Smith". The particle test is there because "di" also reads as 501, and the mixed test
        // spares the name "Li", which reads as 51.
        const bool numeral =
            afterName && (IsGenerationNumeral(word) || (!IsMixed(word) && IsRomanNumeral(word) &&
                                                        !IsNameParticle(word)));
        afterName = afterName || HasCapital(word) || HasSmall(word);
        if (numeral) {
            word = word.toUpper();
        } else if (IsMixed(word) || (mixedText && !HasCapital(word) && IsNameParticle(word))) {
            continue;
        } else {
            const QList<uint> characters = word.toUcs4();
            QList<char32_t> mapped(characters.size());
            for (qsizetype i = 0; i < characters.size(); ++i)
                mapped[i] = i == 0 ? QChar::toTitleCase(characters.at(i))
                                   : QChar::toLower(characters.at(i));
            word = QString::fromUcs4(mapped.constData(), mapped.size());
        }
    }
    return words.join(QString());
}

inline QString LowerCase(const QString& text) {
    QList<char32_t> characters;
    for (const uint c : text.toUcs4()) characters.append(QChar::toLower(c));
    return QString::fromUcs4(characters.constData(), characters.size());
}

// Positions outside the text give false, so callers can pass at - 1 and at + 3 unchecked.
inline bool IsWordCharacter(const QString& text, qsizetype at) {
    return at >= 0 && at < text.size() && text.at(at).isLetterOrNumber();
}

inline QString FixLocationString(const QString& place) {
    QString text = place.toLower();
    // The longer name must go first, or "united states" would be replaced inside it and "of
    // america" left over. Ignoring case still matters after lowering: the long s, U+017F, is
    // already small but folds to "s".
    text.replace("united states of america", "USA", Qt::CaseInsensitive);
    text.remove("county", Qt::CaseInsensitive).remove("unknown", Qt::CaseInsensitive);
    text.replace("united states", "USA", Qt::CaseInsensitive);
    text = TitleCase(text.trimmed().toLower());
    // TitleCase has made "usa" into "Usa". The neighbours are checked because "Jerusalem" holds
    // the same letters at position 3.
    for (qsizetype at = text.indexOf("usa", 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf("usa", at + 3, Qt::CaseInsensitive)) {
        if (!IsWordCharacter(text, at - 1) && !IsWordCharacter(text, at + 3))
            text.replace(at, 3, "USA");
    }
    text.replace('.', ' ');
    QStringList parts = text.split(',');
    for (QString& part : parts) part = part.trimmed();
    // Empty parts in the middle stay, so "a,,b" gives "A, , B"; the loops below strip commas at
    // the two ends.
    text = parts.join(", ").trimmed();
    while (text.startsWith(',')) text = text.mid(1).trimmed();
    while (text.endsWith(',')) text = text.chopped(1).trimmed();
    return text.remove('"');
}

inline QString FixSurname(const QString& surname) {
    // The removals below are case-sensitive and rely on this. It also leaves no mixed word, so
    // TitleCase capitalises particles here.
    QString text = surname.toLower();
    // These go before the whole words, so "un_known" has become "unknown" in time to be removed.
    for (const char* removed : {"_", "?", "lnu", "(", ")", "\\", "\"", "'", "/"})
        text.remove(QLatin1StringView(removed));
    text.replace(',', ' ');
    for (const char* removed : {"unknown", "private", "#"}) text.remove(QLatin1StringView(removed));
    return TitleCase(Globals::RemoveDoubleSpaces(text));
}

// Texts that mix the pieces the tidying treats apart: letter cases, blanks,
// commas, full stops, apostrophes, the dropped and replaced words of places and
// surnames; every other
// one also quotes, other white space and letters outside ASCII (one whose case
// folding meets an ASCII letter, marks, a title-case digraph, one written with
// a surrogate pair).
inline QStringList Samples() {
    const QStringList plain = {"a",
                               "B",
                               "smith",
                               "MCDONALD",
                               "o'brien",
                               "usa",
                               "USA",
                               "Usa",
                               "jerusalem",
                               "county",
                               "COUNTY",
                               "unknown",
                               "united states",
                               "United States Of America",
                               " ",
                               "  ",
                               ",",
                               ", ",
                               " ,",
                               ".",
                               "'",
                               "-",
                               "(",
                               ")",
                               "1st",
                               "12",
                               "x",
                               "~",
                               "_",
                               "?",
                               "#",
                               "/",
                               "\\",
                               "lnu",
                               "LNU",
                               "priVATE",
                               "unk",
                               "xiv",
                               "MCMXC",
                               "Li",
                               "di",
                               "de",
                               "iV",
                               "mmmi"};
    const QStringList other = {"\"",
                               "\t",
                               "\u00a0",
                               QString::fromUtf8("é"),
                               QString::fromUtf8("ÉMILE"),
                               QString::fromUtf8("straße"),
                               QString::fromUtf8("ſtates"),
                               QString::fromUtf8("e\u0301"),
                               QString::fromUtf8("\u2019s"),
                               QString::fromUtf8("ǆ"),
                               QString::fromUtf8("𐐨𐐀")};
    const QStringList all = plain + other;
    // The fixed seed repeats the same texts in every run with the same standard library.
    std::mt19937 random(52);
    std::uniform_int_distribution<int> length(0, 9);
    QStringList samples;
    for (int sample = 0; sample < 6000; ++sample) {
        const QStringList& pieces = sample % 2 == 0 ? plain : all;
        std::uniform_int_distribution<qsizetype> piece(0, pieces.size() - 1);
        QString text;
        // Pieces are joined without a separator, so "usa" may stand alone or run into a neighbour.
        // A length of 0 gives the empty text.
        for (int n = length(random); n > 0; --n) text += pieces.at(piece(random));
        samples.append(text);
    }
    return samples;
}

}  // namespace CharacterwiseTidying
