#include "import/gedcom/GedcomText.h"

#include <limits>

namespace GedcomText {

namespace {

// The position just after the next run of non-blanks starting at from.
qsizetype SkipWord(QStringView text, qsizetype from) {
    while (from < text.size() && !text[from].isSpace()) ++from;
    return from;
}

qsizetype SkipBlanks(QStringView text, qsizetype from) {
    while (from < text.size() && text[from].isSpace()) ++from;
    return from;
}

}  // namespace

QStringView LineValue(QStringView line) {
    qsizetype at = SkipBlanks(line, 0);
    at = SkipBlanks(line, SkipWord(line, at));  // the level
    at = SkipWord(line, at);                    // the tag
    return line.mid(at).trimmed();
}

qint64 LeadingNumber(QStringView text) {
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    qint64 number = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9') break;
        const int digit = c.unicode() - u'0';
        if (number > (kMax - digit) / 10) return kMax;
        number = number * 10 + digit;
    }
    return number;
}

QString IdText(QStringView pointer) {
    const qsizetype open = pointer.indexOf(u'@');
    if (open < 0) return {};
    const qsizetype close = pointer.indexOf(u'@', open + 1);
    QString id = pointer.mid(open + 1, close < 0 ? -1 : close - open - 1).toString();
    id.remove(u' ');
    // The kind letter: I or P for persons, F for families.
    if (!id.isEmpty() && id[0].isLetter()) id.remove(0, 1);
    return id;
}

qint64 IdNumber(QStringView pointer) { return LeadingNumber(IdText(pointer)); }

}  // namespace GedcomText
