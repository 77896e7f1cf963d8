/*
 * Checks that SegmentListRowStore, which keeps segments as plain facts, shows them as the right
 * cell texts and orders them as those texts would sort. Profiles are added on their own and
 * segments refer to them by id; Add gives the key under which a segment is read back, and Reset
 * drops both.
 */
#include <gtest/gtest.h>

#include <limits>

#include "app/ListSort.h"
#include "segments/SegmentListRowStore.h"
#include "support/QtPrinters.h"

namespace {

using Store = SegmentListRowStore;

Store::Segment At(qint64 profileId, qint64 chr, double start, double end, double cMs) {
    return {profileId, 2, chr, start, end, cMs, "P", "Grp"};
}

// Values on both sides of the one-decimal rounding, ties, blank and numeric
// initials, a profile never added.
void Fill(Store& store) {
    store.AddProfile(1, "JS", "John Smith");
    store.AddProfile(2, "ab", "Ann Brown");
    store.AddProfile(3, "", "");
    store.AddProfile(4, "12", "Twelve");
    store.AddProfile(5, "JS", "Jane Smith");
    // 20.0499999 and 20.0500001 lie close together but show as 20.0 and 20.1, while 20.0500001 and
    // 20.06 both show as 20.1 and must tie.
    const double values[] = {20.04, 20.05, 20.0500001, 20.0499999, 20.1, 20.15, 19.95,
                             -0.04, 0.04,  0,          1e6,        20.06};
    qint64 profile = 1;
    for (const double value : values) {
        store.Add(At(profile, 1 + qint64(value) % 3, value, value + 0.03 * double(profile),
                     value / 2));
        // Runs through 1 to 6 and starts again; 6 is the profile that was not added.
        profile = profile % 6 + 1;
    }
    // Chromosome 10 beside the 2 below is where order by text and order by number part ways.
    store.Add(At(1, 10, 5, 6, std::numeric_limits<double>::infinity()));
    store.Add(At(2, 2, 5, 6, 1));
}

// A second AddProfile for the same id changes nothing. 7.96 shows as 8.0. An unknown profile gives
// an empty cell, and a key past the end an empty list.
TEST(SegmentListRowStoreTest, CellsShowTheFactsAndTheProfileNameIsTheProfileTip) {
    Store store;
    store.AddProfile(7, "JS", "John Smith");
    store.AddProfile(7, "XX", "ignored");
    const int key = store.Add({7, 3, 12, 1.24, 30.04, 7.96, "M", ""});
    EXPECT_EQ(store.Cells(key),
              QStringList({"JS", "12", "1.2", "30.0", "8.0", "M", "", "3", "7"}));
    EXPECT_EQ(store.ToolTip(key, Store::kProfile), "John Smith");
    EXPECT_EQ(store.ToolTip(key, Store::kChr), "");
    const int unknown = store.Add({8, 1, 1, 0, 0, 0, "", ""});
    EXPECT_EQ(store.Cells(unknown).at(Store::kProfile), "");
    EXPECT_TRUE(store.Cells(store.Size()).isEmpty());
    store.Reset();
    EXPECT_EQ(store.Size(), 0);
    EXPECT_FALSE(store.HasProfile(7));
}

TEST(SegmentListRowStoreTest, ComparingTheFactsOrdersAsTheCellsTextsSort) {
    const QVector<QPair<int, QVector<int>>> sorts{
        {Store::kProfile, {Store::kProfile, Store::kChr, Store::kStart, Store::kEnd}},
        {Store::kChr, {Store::kChr, Store::kStart, Store::kEnd}},
        {Store::kStart, {Store::kStart}},
        {Store::kEnd, {Store::kEnd}},
        {Store::kCMs, {Store::kCMs}}};
    Store store;
    Fill(store);
    for (const auto& [column, compared] : sorts) {
        for (int first = 0; first < store.Size(); ++first) {
            const QStringList one = store.Cells(first);
            for (int second = 0; second < store.Size(); ++second) {
                const QStringList other = store.Cells(second);
                int expected = 0;
                // The first cell that differs decides: segments of equal profile go on to
                // chromosome, start and end, so Compare has to break ties in the same order.
                for (const int cell : compared) {
                    expected = Globals::ListboxSort(one.at(cell), other.at(cell));
                    if (expected != 0) break;
                }
                EXPECT_EQ(store.Compare(first, second, column), expected)
                    << "column " << column << ": " << one.join(' ').toStdString() << " | "
                    << other.join(' ').toStdString();
            }
        }
    }
    // No value means that the facts give no order: the side column is not compared this way, and a
    // key past the end names no segment.
    EXPECT_FALSE(store.Compare(0, 1, Store::kSide).has_value());
    EXPECT_FALSE(store.Compare(0, store.Size(), Store::kChr).has_value());
}

}  // namespace
