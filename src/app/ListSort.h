#pragma once

#include <QString>
#include <QVector>

namespace Globals {

// How one cell sorts, decided from its own text: blank cells first, then
// numbers by value, then other texts ignoring case. Deciding per cell makes
// the order strict, whatever mix of texts a column holds.
class SortKey {
public:
    explicit SortKey(const QString& text);

    // -1, 0 or 1 as this key sorts before, with or after the other.
    int Compare(const SortKey& other) const;

private:
    enum class Kind { Blank, Number, Text };
    Kind m_kind;
    double m_number = 0;
    QString m_text;
};

// Compares two cell texts of a sorted column: -1 when the first sorts before
// the second, 1 when after, 0 when they tie.
int ListboxSort(const QString& first, const QString& second);

// Compares two cells as texts only, letter case ignored, numbers included
// ("10" before "9"): the order of a column that sorts by its texts.
int TextSort(const QString& first, const QString& second);

// The row order that sorts a column's cells, ascending or descending; rows
// that tie keep their order.
QVector<int> SortedRowOrder(const QVector<QString>& cells, bool ascending);

}  // namespace Globals
