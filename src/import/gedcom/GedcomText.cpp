/*
 * Cuts a GEDCOM line into views of the caller's text without copying, so that text must outlive
 * the results. SkipBlanks and SkipWord stop at the end of the text, which lets a short line give
 * empty parts instead of reading past it.
 */
#include "import/gedcom/GedcomText.h"

namespace GedcomText {

namespace {

constexpr int kHighestLevel = 99;

// The position just after the next run of non-blanks starting at from.
qsizetype SkipWord(QStringView text, qsizetype from) {
    while (from < text.size() && !text[from].isSpace()) ++from;
    return from;
}

qsizetype SkipBlanks(QStringView text, qsizetype from) {
    while (from < text.size() && text[from].isSpace()) ++from;
    return from;
}

// The level number of the word [from, to), or -1.
int Level(QStringView word) {
    // Two digits at most, so the number cannot overflow: "07" gives 7, while "100" and "+1" give
    // -1.
    if (word.isEmpty() || word.size() > 2) return -1;
    int level = 0;
    for (const QChar c : word) {
        if (c < u'0' || c > u'9') return -1;
        level = level * 10 + (c.unicode() - u'0');
    }
    return level <= kHighestLevel ? level : -1;
}

}  // namespace

Line Parse(QStringView text) {
    Line line;
    qsizetype at = SkipBlanks(text, 0);
    const qsizetype levelEnd = SkipWord(text, at);
    line.level = Level(text.sliced(at, levelEnd - at));
    if (line.level < 0) return line;
    at = SkipBlanks(text, levelEnd);
    if (at < text.size() && text[at] == u'@') {
        line.hasId = true;
        const qsizetype close = text.indexOf(u'@', at + 1);
        // Without a closing sign the id ends at the next blank and the rest is dropped: "0 @I1
        // INDI" gives the id "I1" and no tag.
        if (close < 0) {
            line.isIdOpen = true;
            line.id = text.sliced(at + 1, SkipWord(text, at) - at - 1);
            return line;
        }
        line.id = text.sliced(at + 1, close - at - 1);
        at = SkipBlanks(text, close + 1);
    }
    const qsizetype tagEnd = SkipWord(text, at);
    line.tag = text.sliced(at, tagEnd - at);
    line.value = text.sliced(tagEnd).trimmed();
    return line;
}

// Knows nothing of record ids: in "0 @I1@ INDI" the id counts as the tag and "INDI" is returned.
QStringView LineValue(QStringView line) {
    qsizetype at = SkipBlanks(line, 0);
    at = SkipBlanks(line, SkipWord(line, at));  // the level
    at = SkipWord(line, at);                    // the tag
    return line.mid(at).trimmed();
}

QStringView PointerId(QStringView value) {
    if (!value.startsWith(u'@')) return {};
    const qsizetype close = value.indexOf(u'@', 1);
    return close < 0 ? value.sliced(1) : value.sliced(1, close - 1);
}

}  // namespace GedcomText
