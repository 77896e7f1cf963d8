#include "db/IndexWalk.h"

#include <QHash>
#include <QVector>
#include <algorithm>

#include "common/TextHelpers.h"

namespace {

// A text as the database orders it: by code points (a lone surrogate stands
// for itself), each with the place of its first UTF-16 unit.
struct CodePoint {
    char32_t value;
    qsizetype unit;
};

QVector<CodePoint> CodePoints(const QString& text) {
    QVector<CodePoint> points;
    points.reserve(text.size());
    for (qsizetype unit = 0; unit < text.size(); ++unit) {
        const QChar c = text.at(unit);
        if (c.isHighSurrogate() && unit + 1 < text.size() && text.at(unit + 1).isLowSurrogate()) {
            points.append({QChar::surrogateToUcs4(c, text.at(unit + 1)), unit});
            ++unit;
        } else {
            points.append({c.unicode(), unit});
        }
    }
    return points;
}

void Append(QString& text, char32_t point) {
    if (QChar::requiresSurrogates(point)) {
        text.append(QChar::highSurrogate(point));
        text.append(QChar::lowSurrogate(point));
    } else {
        text.append(QChar(char16_t(point)));
    }
}

// Every letter that folds to another, listed under the letter it folds to.
const QHash<char32_t, QVector<char32_t>>& FoldedFrom() {
    static const QHash<char32_t, QVector<char32_t>> from = [] {
        QHash<char32_t, QVector<char32_t>> letters;
        // Beyond this no letter has a case.
        for (char32_t point = 0; point < 0x20000; ++point) {
            const char32_t folded = QChar::toCaseFolded(point);
            if (folded != point) letters[folded].append(point);
        }
        return letters;
    }();
    return from;
}

// For each place of a folded text, the letters that fold to its letter there, in order.
QVector<QVector<char32_t>> Spellings(const QVector<CodePoint>& folded) {
    QVector<QVector<char32_t>> places;
    places.reserve(folded.size());
    for (const CodePoint& point : folded) {
        QVector<char32_t> letters = FoldedFrom().value(point.value);
        letters.append(point.value);
        std::sort(letters.begin(), letters.end());
        places.append(letters);
    }
    return places;
}

QString Lowest(const QVector<QVector<char32_t>>& places, qsizetype from) {
    QString text;
    for (qsizetype place = from; place < places.size(); ++place) Append(text, places.at(place).front());
    return text;
}

bool Holds(const QVector<char32_t>& letters, char32_t letter) {
    return std::binary_search(letters.cbegin(), letters.cend(), letter);
}

// The least spelling that folds alike above the value, if any.
std::optional<QString> NextSpelling(const QString& value,
                                    const QVector<QVector<char32_t>>& places) {
    const QVector<CodePoint> points = CodePoints(value);
    const qsizetype length = places.size();
    qsizetype fitting = 0;  // the places from the first on that hold a fitting letter
    while (fitting < std::min(points.size(), length) &&
           Holds(places.at(fitting), points.at(fitting).value))
        ++fitting;
    // The value begins spellings that fold alike: the least of them.
    if (fitting == points.size() && fitting < length) return value + Lowest(places, fitting);
    // Else a greater letter at the first place that does not fit, or at one before it.
    for (qsizetype place = std::min(fitting, length - 1); place >= 0; --place) {
        const QVector<char32_t>& letters = places.at(place);
        const auto greater =
            std::upper_bound(letters.cbegin(), letters.cend(), points.at(place).value);
        if (greater == letters.cend()) continue;
        QString next = value.left(points.at(place).unit);
        Append(next, *greater);
        return next + Lowest(places, place + 1);
    }
    return std::nullopt;
}

bool Before(const QString& a, const QString& b) {
    const QVector<CodePoint> x = CodePoints(a), y = CodePoints(b);
    return std::lexicographical_compare(
        x.cbegin(), x.cend(), y.cbegin(), y.cend(),
        [](const CodePoint& p, const CodePoint& q) { return p.value < q.value; });
}

}  // namespace

namespace Globals {

QStringList ValuesFoldedAlike(const QString& text,
                              const std::function<std::optional<QString>(const QString&)>& least) {
    const QString folded = CaseFold(text);
    const QVector<QVector<char32_t>> places = Spellings(CodePoints(folded));
    QStringList values;
    std::optional<QString> from = Lowest(places, 0);
    while (from) {
        const std::optional<QString> value = least(*from);
        // A value that is not text (a blob) lies above every text.
        if (!value || Before(*value, *from)) break;
        if (CaseFold(*value) == folded) values.append(*value);
        from = NextSpelling(*value, places);
    }
    return values;
}

}  // namespace Globals
