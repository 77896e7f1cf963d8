/*
 * Tests how stored regions decide whether a segment is a false positive. Rows go into
 * FalsePositiveSegments, App::LoadFalsePositives copies them into App::FalsePositives, and then
 * Globals::isFalsePositive is asked. A change to the table needs another load before the question.
 */
#include "RecordFixture.h"
#include "common/FalsePositives.h"

namespace {

class FalsePositivesTest : public RecordFixture {
  protected:
    // Takes the profile before the chromosome, while isFalsePositive takes them the other way
    // round; both are integers, so a swap compiles. Returns the new row's Id.
    static qint64 AddRegion(qint64 profile, qint64 chr, double start, double end) {
        return Add(
            "FalsePositiveSegments",
            {{"ProfileId", profile}, {"Chr", chr}, {"Start_Point", start}, {"End_Point", end}});
    }
};

TEST_F(FalsePositivesTest, ASegmentCountsWhenItSticksOutLessThanTheMarginAtEachEnd) {
    AddRegion(1, 5, 10, 20);
    App::LoadFalsePositives();
    // Against the region 10 to 20, sticking out by 4 passes and by 5 fails. The segment must also
    // touch the region: 20 to 24 counts, 21 to 24 does not.
    const struct {
        qint64 chr;
        qint64 profile;
        double start;
        double end;
        bool inRegion;
    } cases[] = {
        {5, 1, 12, 18, true},  {5, 1, 6, 24, true},   {5, 1, 5, 18, false},  {5, 1, 12, 25, false},
        {5, 1, 20, 24, true},  {5, 1, 20, 30, false}, {5, 1, 21, 24, false}, {5, 1, 6, 10, true},
        {6, 1, 12, 18, false}, {5, 2, 12, 18, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Globals::isFalsePositive(c.chr, c.profile, c.start, c.end), c.inRegion)
            << c.chr << " " << c.profile << " " << c.start << "-" << c.end;
}

TEST_F(FalsePositivesTest, AnyReachedRegionThatHoldsTheSegmentCounts) {
    AddRegion(1, 5, 10, 20);
    AddRegion(1, 5, 18, 40);
    App::LoadFalsePositives();
    // The first region is reached but the segment ends 18 after it; the second holds it.
    EXPECT_TRUE(Globals::isFalsePositive(5, 1, 15, 38));
    // Sticks out 8 and 30 from the first region, 16 and 10 from the second.
    EXPECT_FALSE(Globals::isFalsePositive(5, 1, 2, 50));
}

TEST_F(FalsePositivesTest, TheListIsACopyOfTheStoredRegions) {
    const qint64 first = AddRegion(1, 5, 12.3, 20);
    AddRegion(2, 7, 1, 2);
    AddRegion(1, 23, 100, 120.5);
    App::LoadFalsePositives();
    // The second load must replace the list; appending would give 6 entries.
    App::LoadFalsePositives();
    ASSERT_EQ(App::FalsePositives.size(), 3);
    EXPECT_EQ(App::FalsePositives.first().Id, first);
    EXPECT_DOUBLE_EQ(App::FalsePositives.first().StartPoint, 12.3);
    EXPECT_DOUBLE_EQ(App::FalsePositives.last().EndPoint, 120.5);
    EXPECT_EQ(App::FalsePositives.at(1).ProfileId, 2);

    App::db->Execute("DELETE FROM FalsePositiveSegments");
    App::LoadFalsePositives();
    EXPECT_TRUE(App::FalsePositives.isEmpty());
    EXPECT_FALSE(Globals::isFalsePositive(5, 1, 13, 19));
    App::isConnected = false;
    App::LoadFalsePositives();  // no database: an empty list, nothing shown
    EXPECT_TRUE(platform.messages.isEmpty());
}

}  // namespace
