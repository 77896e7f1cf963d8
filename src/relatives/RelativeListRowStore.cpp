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

// The cells hold the cM to one decimal, which sort by value: two numbers
// apart by more than the rounding sort as the numbers do; closer ones are
// rounded as the cells show them.
int RowStore::CompareSharedCM(int key1, int key2) const {
    const double cm1 = ShownCM(At(key1), m_settings);
    const double cm2 = ShownCM(At(key2), m_settings);
    if (cm1 != cm2) {
        if (std::isfinite(cm1) && std::isfinite(cm2) && std::abs(cm1 - cm2) >= 0.2)
            return Order(cm1, cm2);
        const int order =
            Globals::ListboxSort(QString::number(cm1, 'f', 1), QString::number(cm2, 'f', 1));
        if (order != 0) return order;
    }
    return CompareSegments(key1, key2);
}

int RowStore::CompareSegments(int key1, int key2) const {
    return Order(double(ShownSegments(At(key1))), double(ShownSegments(At(key2))));
}

}  // namespace RelativeList
