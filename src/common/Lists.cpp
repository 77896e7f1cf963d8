#include "common/Lists.h"

#include <QVarLengthArray>
#include <algorithm>
#include <numeric>
#include <string_view>
#include <vector>

#include "common/TextHelpers.h"

namespace Globals {

namespace {

// Each entry's units as QString::compare(Qt::CaseInsensitive) weighs them: a
// unit folded, the low half of a surrogate pair as its folded code point. The
// keys are made once per entry, all in one buffer, so a sort compares plain numbers.
class FoldedKeys {
  public:
    explicit FoldedKeys(const QStringList& entries) {
        qsizetype units = 0;
        for (const QString& entry : entries) units += entry.size();
        m_units.reserve(units);
        m_starts.reserve(entries.size() + 1);
        for (const QString& entry : entries) {
            m_starts.push_back(m_units.size());
            char16_t last = 0;
            for (const QChar c : entry) {
                const char16_t unit = c.unicode();
                if (unit < 0x80)
                    m_units.push_back(unit >= 'A' && unit <= 'Z' ? unit + ('a' - 'A') : unit);
                else if (QChar::isLowSurrogate(unit) && QChar::isHighSurrogate(last))
                    m_units.push_back(QChar::toCaseFolded(QChar::surrogateToUcs4(last, unit)));
                else
                    m_units.push_back(QChar::toCaseFolded(char32_t(unit)));
                last = unit;
            }
        }
        m_starts.push_back(m_units.size());
    }

    std::u32string_view Key(qsizetype entry) const {
        return {m_units.data() + m_starts[size_t(entry)],
                m_starts[size_t(entry) + 1] - m_starts[size_t(entry)]};
    }

  private:
    // A short list, as most are, needs no allocation.
    QVarLengthArray<char32_t, 256> m_units;
    QVarLengthArray<size_t, 17> m_starts;
};

// Sorts the entries in place, stable and without regard to case; gives the
// first of each run of entries equal without regard to case.
QStringList SortInPlaceAndKeepFirsts(QStringList& entries) {
    const FoldedKeys keys(entries);
    QVarLengthArray<qsizetype, 16> order(entries.size());
    std::iota(order.begin(), order.end(), 0);
    const auto before = [&keys](qsizetype a, qsizetype b) { return keys.Key(a) < keys.Key(b); };
    // A short list is sorted by insertion, stable too, without a buffer.
    if (order.size() > 16) {
        std::stable_sort(order.begin(), order.end(), before);
    } else {
        for (auto entry = order.begin(); entry != order.end(); ++entry)
            std::rotate(std::upper_bound(order.begin(), entry, *entry, before), entry, entry + 1);
    }
    QStringList sorted, unique;
    sorted.reserve(entries.size());
    for (qsizetype i = 0; i < order.size(); ++i) {
        if (i == 0 || keys.Key(order[i]) != keys.Key(order[i - 1]))
            unique.append(entries[order[i]]);
        sorted.append(std::move(entries[order[i]]));
    }
    entries = std::move(sorted);
    return unique;
}

QStringList SortedUnique(QStringList entries) { return SortInPlaceAndKeepFirsts(entries); }

QStringList SplitAt(const QString& text, const QString& separator) {
    if (separator.isEmpty()) return {text};
    return text.split(separator);
}

QStringList TrimmedNonEmpty(const QStringList& entries) {
    QStringList taken;
    for (const QString& entry : entries) {
        const QString trimmed = entry.trimmed();
        if (!trimmed.isEmpty()) taken.append(trimmed);
    }
    return taken;
}

// Collapses the spaces of each entry, trims and title-cases it, drops empty ones.
QStringList TidiedEntries(const QStringList& entries) {
    QStringList taken;
    for (const QString& entry : entries) {
        const QString tidied = TitleCase(RemoveDoubleSpaces(entry));
        if (!tidied.isEmpty()) taken.append(tidied);
    }
    return taken;
}

QString ReplaceLineEnds(QString text, QChar replacement) {
    // Most texts have no line end: they are not searched for each kind.
    const auto isLineEnd = [](QChar c) { return c == u'\r' || c == u'\n'; };
    if (std::none_of(text.cbegin(), text.cend(), isLineEnd)) return text;
    return text.replace(QLatin1String("\r\n"), QString(replacement))
        .replace(u'\r', replacement)
        .replace(u'\n', replacement);
}

}  // namespace

QString ToFormatedSurnameList(const QString& list, const QString& separator) {
    QString text = list;
    text.remove('.').replace('-', ' ').remove('\\');
    text = ReplaceLineEnds(text, u' ');
    text.remove('_').remove('?').remove('"');
    QStringList entries = SplitAt(text, separator);
    for (QString& entry : entries) {
        entry.replace('/', ';').remove(')');
        const qsizetype bracket = entry.indexOf('(');
        if (bracket >= 0) entry.truncate(bracket);
    }
    return SortedUnique(TidiedEntries(entries)).join(';');
}

QString ToFormatedData(const QString& list) {
    QString text = list;
    text.remove('.').replace('-', ' ').replace('\\', ';').replace('/', ';');
    text = ReplaceLineEnds(text, u';');
    text.remove('_').remove('?').remove('"');
    return SortedUnique(TidiedEntries(text.split(';'))).join(';');
}

QString SortedAncestorList(const QString& list) {
    return SortedUnique(TrimmedNonEmpty(list.split(';'))).join(';');
}

// The entries stay views of the list until the kept ones are copied.
QStringList ToUniqueSortedList(const QString& list, const QString& separator) {
    QVarLengthArray<QStringView, 16> entries;
    const auto take = [&entries](QStringView entry) {
        entry = entry.trimmed();
        if (!entry.isEmpty()) entries.append(entry);
    };
    if (separator.isEmpty())
        take(list);
    else
        for (const QStringView entry : QStringView(list).tokenize(separator)) take(entry);
    const auto before = [](QStringView a, QStringView b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    };
    // A short list is sorted by insertion, stable too, without a buffer.
    if (entries.size() > 16) {
        std::stable_sort(entries.begin(), entries.end(), before);
    } else {
        for (auto entry = entries.begin(); entry != entries.end(); ++entry)
            std::rotate(std::upper_bound(entries.begin(), entry, *entry, before), entry, entry + 1);
    }
    QStringList unique;
    unique.reserve(entries.size());
    for (qsizetype i = 0; i < entries.size(); ++i)
        if (i == 0 || entries[i].compare(unique.last(), Qt::CaseInsensitive) != 0)
            unique.append(entries[i].toString());
    return unique;
}

QStringList ToSortedList(QStringList& list) {
    for (QString& entry : list) entry = entry.trimmed();
    return SortInPlaceAndKeepFirsts(list);
}

QVector<qint64> ToSortedIntegerList(QVector<qint64> list) {
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
    return list;
}

}  // namespace Globals
