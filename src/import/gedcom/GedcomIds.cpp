/*
 * Gives each distinct id a place, counted from 0 in order of first appearance, and later turns all
 * places into numbers at once. Numbers has to see every id before it can tell which numbers are
 * unique, so its result holds only for the ids added so far.
 */
#include "import/gedcom/GedcomIds.h"

#include <algorithm>

namespace {

QString Normalized(QStringView id) {
    QString text = id.toString().toUpper();
    text.removeIf([](QChar c) { return c.isSpace(); });
    return text;
}

}  // namespace

int GedcomIds::Add(QStringView id) {
    QString text = Normalized(id);
    const auto found = m_places.constFind(text);
    if (found != m_places.constEnd()) return *found;
    const int place = int(m_ids.size());
    m_places.insert(text, place);
    m_ids.append(std::move(text));
    return place;
}

// The empty id is not entered in m_places, so each call makes a new place that Add cannot find.
int GedcomIds::AddUnnamed() {
    m_ids.append(QString());
    return int(m_ids.size() - 1);
}

std::optional<qint64> GedcomIds::HeldNumber(QStringView id) {
    constexpr qsizetype kMostDigits = 15;
    qsizetype digits = id.size();
    while (digits > 0 && id[digits - 1].isDigit() && id[digits - 1].unicode() < 0x80) --digits;
    const QStringView number = id.sliced(digits);
    // Fifteen digits fit a qint64 with ample room for counting on from the highest.
    if (number.isEmpty() || number.size() > kMostDigits) return std::nullopt;
    for (const QChar c : id.first(digits))
        if (!c.isLetter()) return std::nullopt;
    return number.toLongLong();
}

std::optional<qint64> GedcomIds::HeldNumberAt(int place) const {
    return m_ids[place].isEmpty() ? std::nullopt : HeldNumber(m_ids[place]);
}

QVector<qint64> GedcomIds::Numbers() const {
    QVector<std::optional<qint64>> held(m_ids.size());
    QHash<qint64, int> holders;
    for (int place = 0; place < m_ids.size(); ++place) {
        held[place] = HeldNumberAt(place);
        if (held[place]) ++holders[*held[place]];
    }
    qint64 highestKept = 0;
    // An id keeps its number only if no other id holds the same one; the rest are numbered above
    // the highest kept. I5, F5 and I9 become 10, 11 and 9.
    for (const auto& number : held)
        if (number && holders[*number] == 1) highestKept = std::max(highestKept, *number);
    QVector<qint64> numbers(m_ids.size());
    qint64 next = highestKept + 1;
    for (int place = 0; place < m_ids.size(); ++place) {
        const bool keeps = held[place] && holders[*held[place]] == 1;
        numbers[place] = keeps ? *held[place] : next++;
    }
    return numbers;
}
