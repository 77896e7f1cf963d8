/*
 * Cuts a text into the words to check, each given as a start and length in the caller's text.
 * InText blanks the placeholders, splits at white space and skips addresses; AddWords then cuts
 * each remaining chunk into words, and IsChecked sorts out those that are not to be judged. At
 * searches the result of InText, so a click and the underlining agree on where a word begins and
 * ends.
 */
#include "spelling/SpellWords.h"

namespace SpellWords {

namespace {

// A letter outside the basic plane is two surrogates, neither of them a letter by itself; without
// the last test it would break its word apart.
bool IsWordChar(QChar c) { return c.isLetterOrNumber() || c.isMark() || c.isSurrogate(); }

bool IsApostrophe(QChar c) { return c == u'\'' || c == u'\u2019'; }

bool IsAddress(QStringView chunk) {
    return chunk.contains(u"://") || chunk.startsWith(u"www.", Qt::CaseInsensitive) ||
           chunk.contains(u'@');
}

bool IsChecked(QStringView word) {
    if (word.size() > kLongestWord) return false;
    bool upper = false;
    bool lower = false;
    for (const QChar c : word) {
        if (c.isNumber()) return false;
        upper = upper || c.isUpper();
        lower = lower || c.isLower();
    }
    // "DNA" has capitals only and is skipped, "Dna" is checked, and so is a word in a script
    // without case, which has neither kind.
    return lower || !upper;
}

// Adds the words of a chunk of text that holds no white space.
void AddWords(QStringView text, int from, int to, QVector<Span>& words) {
    int at = from;
    while (at < to) {
        if (!IsWordChar(text[at])) {
            ++at;
            continue;
        }
        // An apostrophe counts only between two word characters: "don't" is one word, but "dogs'"
        // ends at the s.
        const int start = at;
        while (at < to && (IsWordChar(text[at]) ||
                           (IsApostrophe(text[at]) && at + 1 < to && IsWordChar(text[at + 1]))))
            ++at;
        if (IsChecked(text.mid(start, at - start))) words.append({start, at - start});
    }
}

// The text with every stretch in braces, such as a letter's "{dna segments}",
// blanked out: a placeholder is no word.
QString WithoutPlaceholders(QStringView text) {
    QString blanked = text.toString();
    qsizetype open = blanked.indexOf(u'{');
    while (open >= 0) {
        const qsizetype close = blanked.indexOf(u'}', open + 1);
        if (close < 0) break;
        // As many spaces go in as characters come out, so positions still fit the original: in "a
        // {b c} d" the d stays at 8.
        blanked.replace(open, close - open + 1, QString(close - open + 1, u' '));
        open = blanked.indexOf(u'{', close + 1);
    }
    return blanked;
}

}  // namespace

QVector<Span> InText(QStringView shown) {
    const QString plain = WithoutPlaceholders(shown);
    const QStringView text = plain;
    QVector<Span> words;
    const int size = int(text.size());
    int at = 0;
    while (at < size) {
        while (at < size && text[at].isSpace()) ++at;
        const int start = at;
        while (at < size && !text[at].isSpace()) ++at;
        if (!IsAddress(text.mid(start, at - start))) AddWords(text, start, at, words);
    }
    return words;
}

Span At(QStringView text, int position) {
    for (const Span& word : InText(text)) {
        if (word.start <= position && position <= word.start + word.length) return word;
    }
    return {};
}

QString ForDictionary(QStringView word) {
    QString plain = word.toString();
    plain.replace(u'\u2019', u'\'');
    return plain;
}

}  // namespace SpellWords
