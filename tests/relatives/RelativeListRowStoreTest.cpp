/*
 * Checks that a row store, which keeps facts and builds cells on request, agrees with the rows and
 * text sorts it stands in for. A store is first Reset with settings, then its entries are filled,
 * and cells and sort values are read by key. The values lie close to rounding limits, where
 * numbers and their shown texts could order differently.
 */
#include <gtest/gtest.h>

#include "app/ListSort.h"
#include "relatives/RelativeListRowStore.h"
#include "support/QtPrinters.h"

namespace {

using namespace RelativeList;

Facts Linked(double sharedCM, qint64 segments, double largestCM = 8) {
    Facts facts;
    facts.linked = true;
    facts.sharedCM = sharedCM;
    facts.largestCM = largestCM;
    facts.segments = segments;
    facts.statusDate = "01/05/2024";
    return facts;
}

RowSettings Settings(bool longest) {
    RowSettings settings;
    settings.displayLongestSegment = longest;
    settings.today = QDate(2024, 1, 7);
    return settings;
}

// cM on both sides of the one-decimal rounding, ties, no link, large values.
void Fill(RowStore& store) {
    const double values[] = {20.04, 20.05, 20.0500001, 20.0499999, 20.1,    20.15,
                             20.25, 20.35, 19.95,      19.96,      0.25,    0.05,
                             -0.04, 0.04,  0,          1e6,        1234.56, 20.06};
    qint64 segments = 0;
    for (const double cm : values) {
        // Segments run 0, 1, 2 and round again, so values shown alike often differ in segments and
        // the tie rule is exercised.
        store.Entries().append({Linked(cm, segments % 3, cm / 2)});
        ++segments;
    }
    // Totals on a relative without a link must count neither in the cells nor in the sort values.
    Facts unlinked;
    unlinked.sharedCM = 500;
    unlinked.segments = 9;
    store.Entries().append({unlinked});
}

TEST(RelativeListRowStoreTest, CellsAreTheRowsBuiltWithTheSettingsOfTheLoad) {
    RowStore store;
    const RowSettings settings = Settings(false);
    store.Reset(settings);
    Fill(store);
    for (int key = 0; key < store.Size(); ++key)
        EXPECT_EQ(store.Cells(key), BuildRow(store.At(key), settings).cells) << key;
    // Keys just outside the range give an empty list.
    EXPECT_TRUE(store.Cells(store.Size()).isEmpty());
    EXPECT_TRUE(store.Cells(-1).isEmpty());
    store.Reset(settings);
    EXPECT_EQ(store.Size(), 0);
}

TEST(RelativeListRowStoreTest, ComparingTheFactsOrdersAsTheCellsTextsSort) {
    for (const bool longest : {false, true}) {
        RowStore store;
        store.Reset(Settings(longest));
        Fill(store);
        // All ordered pairs are compared, each row with itself too. With the longest segment off,
        // 20.1 (1 segment) and 20.06 (2 segments) both show 20.1, so 20.06 sorts later by segments
        // although it is the smaller number.
        for (int first = 0; first < store.Size(); ++first) {
            const QStringList one = store.Cells(first);
            for (int second = 0; second < store.Size(); ++second) {
                const QStringList other = store.Cells(second);
                const RowStore::SortValues a = store.SortValuesOf(first);
                const RowStore::SortValues b = store.SortValuesOf(second);
                EXPECT_EQ(RowStore::CompareSharedCM(a, b),
                          CompareSharedCM(one.at(kSharedCM), one.at(kSegments), other.at(kSharedCM),
                                          other.at(kSegments)))
                    << one.at(kSharedCM).toStdString() << " " << other.at(kSharedCM).toStdString()
                    << " longest " << longest;
                EXPECT_EQ(RowStore::CompareSegments(a, b),
                          Globals::ListboxSort(one.at(kSegments), other.at(kSegments)));
            }
        }
    }
}

}  // namespace
