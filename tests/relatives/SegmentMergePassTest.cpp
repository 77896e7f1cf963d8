/*
 * Checks how SegmentMergePass folds further segments into a list held in memory and reports
 * through Changes only those that ended up different. The pass gets its segments up front, takes
 * the Fold calls one by one, and is asked for the changes last.
 */
#include <gtest/gtest.h>

#include "relatives/SegmentMergePass.h"

namespace {

using Segment = SegmentMergePass::Segment;

TEST(SegmentMergePassTest, MissingValuesStayMissingUnlessFromHasOne) {
    SegmentMergePass pass({{1, 1, 5, 10.0, 20.0, std::nullopt, 900, std::nullopt},
                           {2, 1, 6, 10.0, 20.0, 7.5, std::nullopt, 2}});
    // 12-22 overlaps 10-20, so the end grows to 22 and the missing cMs become 8.1; the 900 SNPs
    // stay because segment 3 has none.
    pass.Fold({3, 1, 5, 12.0, 22.0, 8.1, std::nullopt, std::nullopt}, true);
    // 12-18 lies inside 10-20 and brings no new value, and its missing cMs do not erase the 7.5.
    pass.Fold({4, 1, 6, 12.0, 18.0, std::nullopt, std::nullopt, 2}, true);
    QVector<SegmentMergePass::Change> changes = pass.Changes();
    ASSERT_EQ(changes.size(), 1);  // the second fold changes nothing
    const Segment& widened = changes.first().segment;
    EXPECT_EQ(widened.id, 1);
    EXPECT_DOUBLE_EQ(widened.end, 22.0);
    EXPECT_EQ(widened.cMs, 8.1);
    EXPECT_EQ(widened.snps, 900);
    EXPECT_FALSE(widened.source.has_value());
    EXPECT_TRUE(changes.first().widened);
    EXPECT_FALSE(changes.first().moved);
}

TEST(SegmentMergePassTest, EqualBoundsWidenTheLowerId) {
    SegmentMergePass pass({{9, 1, 1, 10.0, 20.0, 5.0, 1, 1}, {4, 1, 1, 10.0, 20.0, 5.0, 1, 1}});
    // 15-25 overlaps both equal segments; id 4 is widened although 9 was given first, so list
    // order does not decide.
    pass.Fold({7, 1, 1, 15.0, 25.0, 5.0, 1, 1}, false);
    const QVector<SegmentMergePass::Change> changes = pass.Changes();
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes.first().segment.id, 4);
}

}  // namespace
