#include "common/TextHelpers.h"

#include <QList>
#include <algorithm>
#include <initializer_list>
#include <string_view>

namespace Globals {

namespace {

using Characters = QList<char32_t>;

Characters ToCharacters(const QString& text) {
    Characters characters;
    characters.reserve(text.size());
    for (const char32_t c : text.toUcs4()) characters.append(c);
    return characters;
}

QString FromCharacters(const Characters& characters) {
    return QString::fromUcs4(characters.constData(), characters.size());
}

// The characters of a text without surrogates: its UTF-16 units.
class Units {
  public:
    explicit Units(const QString& text) : m_text(text) {}
    char32_t at(qsizetype i) const { return m_text.at(i).unicode(); }
    qsizetype size() const { return m_text.size(); }

  private:
    const QString& m_text;
};

bool HasSurrogates(const QString& text) {
    for (const QChar c : text)
        if (c.isSurrogate()) return true;
    return false;
}

// Maps every character of the text one for one, so that lengths never change
// (full case mappings such as "ß" to "SS" would). Most texts are of single
// UTF-16 units and need few changes or none: they are mapped unit by unit and
// copied only from the first unit that changes.
template <typename Mapping>
QString MapCharacters(const QString& text, Mapping mapping) {
    if (!text.isEmpty() && !HasSurrogates(text)) {
        const Units units(text);
        QString mapped;
        bool changed = false;
        qsizetype i = 0;
        for (; i < text.size(); ++i) {
            const char32_t c = mapping(i, units);
            if (QChar::requiresSurrogates(c)) break;
            if (!changed && c != units.at(i)) {
                changed = true;
                mapped.reserve(text.size());
                mapped.append(QStringView(text).left(i));
            }
            if (changed) mapped.append(QChar(c));
        }
        if (i == text.size()) return changed ? mapped : text;
    }
    const Characters characters = ToCharacters(text);
    Characters mapped(characters.size());
    for (qsizetype i = 0; i < characters.size(); ++i) mapped[i] = mapping(i, characters);
    return FromCharacters(mapped);
}

// A letter after any other character than a letter, a digit, an accent or an
// apostrophe begins a word: "(ancestry)" and "smith-jones", but not "1st" or "o'brien".
bool StartsAWord(char32_t previous) {
    if (previous < 0x80) return !QChar::isLetterOrNumber(previous) && previous != U'\'';
    return !QChar::isLetterOrNumber(previous) && !QChar::isMark(previous) && previous != U'\u2019';
}

// The case mappings, without a look-up for ASCII.
char32_t ToLower(char32_t c) {
    if (c >= 0x80) return QChar::toLower(c);
    return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

char32_t ToTitleCase(char32_t c) {
    if (c >= 0x80) return QChar::toTitleCase(c);
    return c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c;
}

char32_t ToUpper(char32_t c) {
    if (c >= 0x80) return QChar::toUpper(c);
    return c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c;
}

// The value of a Roman numeral in its standard form ("xiv" 14, "mcmxc" 1990),
// in small letters; 0 for any other word ("iiii", "ic", "vx").
int RomanNumeralValue(std::string_view word) {
    struct Place {
        char one, five, ten;
        int value;
    };
    static constexpr Place places[] = {{'m', 0, 0, 1000}, {'c', 'd', 'm', 100},
                                       {'x', 'l', 'c', 10}, {'i', 'v', 'x', 1}};
    int total = 0;
    std::size_t at = 0;
    const auto next = [&](char c) {
        if (c == 0 || at >= word.size() || word[at] != c) return false;
        ++at;
        return true;
    };
    for (const Place& place : places) {
        int digit = 0;
        if (place.five == 0) {
            while (digit < 3 && next(place.one)) ++digit;
        } else if (next(place.one)) {
            if (next(place.ten)) {
                digit = 9;
            } else if (next(place.five)) {
                digit = 4;
            } else {
                digit = 1;
                while (digit < 3 && next(place.one)) ++digit;
            }
        } else if (next(place.five)) {
            digit = 5;
            while (digit < 8 && next(place.one)) ++digit;
        }
        total += digit * place.value;
    }
    return at == word.size() ? total : 0;
}

bool IsOneOf(std::string_view word, std::initializer_list<std::string_view> words) {
    return !word.empty() && std::find(words.begin(), words.end(), word) != words.end();
}

// II to IX, the numerals that follow a name ("John Smith III") whatever their
// letters' case.
bool IsGenerationNumeral(std::string_view word) {
    return IsOneOf(word, {"ii", "iii", "iv", "vi", "vii", "viii", "ix"});
}

// I to MMM in the standard forms, the numerals of kings and popes ("Louis XIV").
bool IsRomanNumeral(std::string_view word) {
    const int value = RomanNumeralValue(word);
    return value > 0 && value <= 3000;
}

// The small words inside names: "van", "der", "de", "la", "da", "y", "bin".
bool IsNameParticle(std::string_view word) {
    return IsOneOf(word, {"al",  "bin", "da",  "dal", "das", "de",  "degli", "dei", "del",
                          "della", "den", "der", "des", "di",  "do",  "dos",   "du",  "el",
                          "ibn", "la",  "le",  "los", "op",  "ten", "ter",   "van", "ver",
                          "von", "y",   "zu",  "zum", "zur"});
}

}  // namespace

bool IsNumeralAfterName(std::string_view letters, bool mixedCase) {
    return IsGenerationNumeral(letters) ||
           (!mixedCase && IsRomanNumeral(letters) && !IsNameParticle(letters));
}

namespace {

// Title case that keeps the letter case a writer chose: a word of capitals and
// small letters ("McDonald", "O'Neil") stays as it is, and so do the small name
// particles of a text holding one ("van der Berg", "Maria da Silva"); a
// Roman numeral after a name ("Smith III", "Louis XIV", "John xxiii") is written
// in capitals, unless its writer gave it small letters after a capital ("Wang
// Li", "Anne Dix"), which makes it a name, or it is a name particle ("DI"). Every other word gets its first letter
// upper case and the others lower case. A letter without a case (a digit, "ß")
// counts as neither. Characters are mapped one at a time from the first, so the
// words are measured when the walk reaches them.
class TitleCaser {
  public:
    template <typename Characters>
    char32_t Map(qsizetype i, const Characters& characters) {
        if (i == 0) {
            m_mixedText = HasMixedWord(characters);
            m_afterName = false;
        }
        if (i == 0 || i == m_wordEnd) StartWord(i, characters);
        const char32_t c = characters.at(i);
        switch (m_word) {
            case Word::Kept:
                return c;
            case Word::Numeral:
                return ToUpper(c);
            case Word::Titled:
                break;
        }
        return i == m_wordStart ? ToTitleCase(c) : ToLower(c);
    }

  private:
    enum class Word { Kept, Numeral, Titled };
    struct Letters {
        bool capitals = false;
        bool smalls = false;
    };

    template <typename Characters>
    static qsizetype WordEnd(qsizetype start, const Characters& characters) {
        qsizetype end = start + 1;
        while (end < characters.size() && !StartsAWord(characters.at(end - 1))) ++end;
        return end;
    }

    template <typename Characters>
    static Letters LettersOf(qsizetype start, qsizetype end, const Characters& characters) {
        Letters letters;
        for (qsizetype at = start; at < end; ++at) {
            const char32_t c = characters.at(at);
            letters.capitals = letters.capitals || ToLower(c) != c;
            letters.smalls = letters.smalls || ToUpper(c) != c;
        }
        return letters;
    }

    // Whether the text holds a word that keeps its mixed case. A mixed word
    // after a name that is a numeral ("Smith iV") is written in capitals, so
    // it does not count: the text's title case then reads as its writer's
    // choice again, and title case of title case changes nothing.
    template <typename Characters>
    static bool HasMixedWord(const Characters& characters) {
        bool afterName = false;
        for (qsizetype start = 0; start < characters.size();) {
            const qsizetype end = WordEnd(start, characters);
            const Letters letters = LettersOf(start, end, characters);
            if (letters.capitals && letters.smalls &&
                !(afterName &&
                  IsNumeralAfterName(SmallWordOf(start, end, characters).text(), true)))
                return true;
            afterName = afterName || letters.capitals || letters.smalls;
            start = end;
        }
        return false;
    }

    // The letters of a word (the blank or sign that ends it left out) when
    // they are up to sixteen ASCII letters, in small letters; empty otherwise.
    struct SmallWord {
        char letters[16] = {};
        std::size_t size = 0;
        std::string_view text() const { return {letters, size}; }
    };

    template <typename Characters>
    static SmallWord SmallWordOf(qsizetype start, qsizetype end, const Characters& characters) {
        SmallWord word;
        for (qsizetype at = start; at < end; ++at) {
            const char32_t c = ToLower(characters.at(at));
            if (c < 'a' || c > 'z')
                return QChar::isLetterOrNumber(c) || QChar::isMark(c) ? SmallWord() : word;
            if (word.size == sizeof word.letters) return {};
            word.letters[word.size++] = char(c);
        }
        return word;
    }

    template <typename Characters>
    void StartWord(qsizetype start, const Characters& characters) {
        m_wordStart = start;
        m_wordEnd = WordEnd(start, characters);
        const Letters letters = LettersOf(start, m_wordEnd, characters);
        const SmallWord smallWord = SmallWordOf(start, m_wordEnd, characters);
        const std::string_view word = smallWord.text();
        // A numeral follows a name; first it is a given name ("Vi").
        if (m_afterName && IsNumeralAfterName(word, letters.capitals && letters.smalls))
            m_word = Word::Numeral;
        else if (letters.capitals && letters.smalls)
            m_word = Word::Kept;
        else if (!letters.capitals && m_mixedText && IsNameParticle(word))
            m_word = Word::Kept;
        else
            m_word = Word::Titled;
        m_afterName = m_afterName || letters.capitals || letters.smalls;
    }

    bool m_mixedText = false;
    bool m_afterName = false;
    qsizetype m_wordStart = 0;
    qsizetype m_wordEnd = 0;
    Word m_word = Word::Titled;
};

}  // namespace

QString DoubleQuote(const QString& text) { return '"' + text + '"'; }

QString SingleQuote(const QString& text) { return '\'' + text + '\''; }

QString NoQuote(const QString& text) {
    QString result = text;
    result.remove('"');
    result.remove('\'');
    return result;
}

QString NoDoubleQuote(const QString& text) {
    QString result = text;
    return result.remove('"');
}

// An ASCII text, as most are, folds by its capitals alone.
QString CaseFold(const QString& text) {
    bool capitals = false;
    for (const QChar c : text) {
        if (c.unicode() >= 128) return text.toCaseFolded();
        capitals = capitals || (c >= u'A' && c <= u'Z');
    }
    if (!capitals) return text;
    QString folded(text.size(), Qt::Uninitialized);
    std::transform(text.cbegin(), text.cend(), folded.begin(), [](QChar c) {
        return c >= u'A' && c <= u'Z' ? QChar(c.unicode() + (u'a' - u'A')) : c;
    });
    return folded;
}

namespace {
bool IsNameSign(QChar c) { return c == u'\\' || c == u'"' || c == u'\'' || c == u'*'; }
}  // namespace

QString WithoutNameSigns(QString text) {
    text.removeIf(IsNameSign);
    return text;
}

QString NameKey(const QString& name) {
    if (std::none_of(name.cbegin(), name.cend(), IsNameSign)) return CaseFold(name);
    return CaseFold(WithoutNameSigns(name));
}

bool Contains(const QString& text, const QString& part) {
    return text.contains(part, Qt::CaseInsensitive);
}

bool ContainsAnyWord(QStringView text, std::initializer_list<QLatin1StringView> words) {
    for (qsizetype at = 0; at < text.size(); ++at) {
        const char32_t c = ToLower(text[at].unicode());
        for (const QLatin1StringView word : words)
            if (!word.isEmpty() && c == char32_t(word.front().unicode()) &&
                text.sliced(at).startsWith(word, Qt::CaseInsensitive))
                return true;
    }
    return false;
}

bool StartsWith(const QString& text, const QString& prefix) {
    return text.startsWith(prefix, Qt::CaseInsensitive);
}

bool isOdd(qint64 number) { return number % 2 != 0; }

bool isEven(qint64 number) { return number % 2 == 0; }

QString PadRight(const QString& text, qint64 width) {
    if (width <= 0) return {};
    Characters characters = ToCharacters(text);
    characters.resize(width, U' ');
    return FromCharacters(characters);
}

QString PadLeft(const QString& text, qint64 width) {
    if (width <= 0) return {};
    const Characters characters = ToCharacters(text);
    if (characters.size() >= width)
        return FromCharacters(characters.mid(characters.size() - width));
    return QString(width - characters.size(), ' ') + text;
}

QString RemoveFirst(QString text, const QString& part) {
    const qsizetype at = text.indexOf(part, 0, Qt::CaseInsensitive);
    if (at >= 0) text.remove(at, part.size());
    return text;
}

QString ReplaceFirst(QString text, const QString& part, const QString& by) {
    const qsizetype at = text.indexOf(part, 0, Qt::CaseInsensitive);
    if (at >= 0) text.replace(at, part.size(), by);
    return text;
}

namespace {

// A plain walk: cheaper than a text search for a needle of two characters.
bool HasDoubleSpace(QStringView text) {
    for (qsizetype i = 1; i < text.size(); ++i) {
        if (text[i] == u' ' && text[i - 1] == u' ') return true;
    }
    return false;
}

}  // namespace

QString RemoveDoubleSpaces(const QString& text) {
    // Most texts have no double space: they are only trimmed, without a copy.
    if (!HasDoubleSpace(text)) return text.trimmed();
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (c == ' ' && result.endsWith(' ')) continue;
        result.append(c);
    }
    return result.trimmed();
}

QString TitleCase(const QString& text) {
    TitleCaser caser;
    return MapCharacters(
        text, [&caser](qsizetype i, const auto& characters) { return caser.Map(i, characters); });
}

QString LowerCase(const QString& text) {
    return MapCharacters(
        text, [](qsizetype i, const auto& characters) { return ToLower(characters.at(i)); });
}

QString LikeLiteral(const QString& text) {
    QString escaped = text;
    return escaped.replace('\\', "\\\\").replace('%', "\\%").replace('_', "\\_");
}

}  // namespace Globals
