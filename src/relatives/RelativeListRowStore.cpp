#include "relatives/RelativeListRowStore.h"

#include <cmath>

#include "app/ListSort.h"

namespace RelativeList {

namespace {

int Order(double first, double second) { return first < second ? -1 : (first > second ? 1 : 0); }

}  // namespace

void RowStore::Reset(const RowSettings& settings) {
    m_entries.clear();
    m_settings = settings;
}

QStringList RowStore::Cells(int key) const {
    if (key < 0 || key >= Size()) return {};
    return BuildRow(At(key), m_settings).cells;
}

RowStore::SortValues RowStore::SortValuesOf(int key) const {
    return {ShownCM(At(key), m_settings), ShownSegments(At(key)),
            KnowsShownCM(At(key), m_settings)};
}

// The cells hold the cM to one decimal, which sort by value: two numbers
// apart by more than the rounding sort as the numbers do; closer ones are
// rounded as the cells show them.
int RowStore::CompareSharedCM(const SortValues& first, const SortValues& second) {
    if (first.cmKnown != second.cmKnown) return first.cmKnown ? 1 : -1;
    if (!first.cmKnown) return CompareSegments(first, second);
    const double cm1 = first.cm;
    const double cm2 = second.cm;
    if (cm1 != cm2) {
        if (std::isfinite(cm1) && std::isfinite(cm2) && std::abs(cm1 - cm2) >= 0.2)
            return Order(cm1, cm2);
        const int order =
            Globals::ListboxSort(QString::number(cm1, 'f', 1), QString::number(cm2, 'f', 1));
        if (order != 0) return order;
    }
    return CompareSegments(first, second);
}

int RowStore::CompareSegments(const SortValues& first, const SortValues& second) {
    return Order(double(first.segments), double(second.segments));
}

}  // namespace RelativeList
