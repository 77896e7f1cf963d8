/*
 * Sorts the cells of a list column by keys made from their texts. A SortKey settles once whether
 * its cell is blank, a number or text, and Compare looks at that kind before the value.
 * SortedRowOrder makes every key up front and sorts row numbers, leaving the cells where they are.
 */
#include "app/ListSort.h"

#include <QVarLengthArray>
#include <algorithm>
#include <charconv>
#include <numeric>
#include <utility>

namespace Globals {

namespace {

// A plain decimal number, once "," and " " are taken out: an optional sign,
// digits with an optional fraction. Thousands separators and blanks inside a
// number thus read as one value ("1,250" is 1250).
bool ReadNumber(QStringView text, double& value) {
    QVarLengthArray<char, 64> digits;
    bool leading = true;
    for (const QChar c : text) {
        if (c == u',' || c == u' ') continue;
        const char16_t code = c.unicode();
        // from_chars takes no "+", so one in front is dropped; a later one, as in "5+", makes the
        // cell text.
        const bool sign = code == u'+' && std::exchange(leading, false);
        leading = false;
        if (sign) continue;
        if (!(code >= u'0' && code <= u'9') && code != u'.' && code != u'-') return false;
        digits.append(char(code));
    }
    const char* first = digits.constData();
    const char* last = first + digits.size();
    if (first == last) return false;
    const auto [end, error] = std::from_chars(first, last, value, std::chars_format::fixed);
    // A number must use up all the characters: "1-2" stops at the "-" and so stays text.
    return error == std::errc() && end == last;
}

}  // namespace

SortKey::SortKey(const QString& text) {
    const QStringView trimmed = QStringView(text).trimmed();
    if (trimmed.isEmpty()) {
        m_kind = Kind::Blank;
    } else if (ReadNumber(trimmed, m_number)) {
        m_kind = Kind::Number;
    } else {
        m_kind = Kind::Text;
        // Kept untrimmed, so blanks in front count when texts are compared.
        m_text = text;
    }
}

int SortKey::Compare(const SortKey& other) const {
    // Relies on the order in which Kind lists its values.
    if (m_kind != other.m_kind) return m_kind < other.m_kind ? -1 : 1;
    switch (m_kind) {
        case Kind::Blank:
            return 0;
        case Kind::Number:
            return m_number < other.m_number ? -1 : (m_number > other.m_number ? 1 : 0);
        case Kind::Text: {
            const int order = m_text.compare(other.m_text, Qt::CaseInsensitive);
            return order < 0 ? -1 : (order > 0 ? 1 : 0);
        }
    }
    return 0;
}

int ListboxSort(const QString& first, const QString& second) {
    return SortKey(first).Compare(SortKey(second));
}

int TextSort(const QString& first, const QString& second) {
    const int order = first.compare(second, Qt::CaseInsensitive);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

QVector<int> SortedRowOrder(const QVector<QString>& cells, bool ascending) {
    QVector<SortKey> keys;
    keys.reserve(cells.size());
    for (const QString& cell : cells) keys.append(SortKey(cell));
    QVector<int> order(cells.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int comparison = keys.at(a).Compare(keys.at(b));
        // Descending turns the test round instead of reversing the result, so ties keep their
        // order. The cells "10", "", "9" give 1, 2, 0 ascending and 0, 2, 1 descending.
        return ascending ? comparison < 0 : comparison > 0;
    });
    return order;
}

}  // namespace Globals
