/*
 * Checks the rules for false positive regions at three points: when a typed region is to be added,
 * when a single field is left, and when a profile's regions are reset to the built-in list. The
 * first two work on text alone and need no database. The reset replaces a profile's stored rows as
 * a unit, so its tests use a new database and count rows.
 */
#include <gtest/gtest.h>

#include "app/App.h"
#include "options/FalsePositiveRegions.h"
#include "support/AppFixture.h"
#include "support/TableRows.h"

namespace {

using TableRows::Count;

TEST(FalsePositiveRegionsTest, RegionsAreCheckedBeforeTheyAreStored) {
    // The first rule broken supplies the message, with the chromosome checked before the points:
    // 249 to 250 breaks both point limits but reports the start. The limit of 249 is itself
    // refused for either point, a chromosome must be whole, so 23.5 fails, and a region of no
    // length, 10 to 10, is refused as well.
    const struct {
        const char* chr;
        const char* start;
        const char* end;
        const char* refusal;
    } cases[] = {
        {"7", "10", "10.5", ""},
        {"23", "0", "248.9", ""},
        {"0", "10", "20", "Chromosome can only be 1-23"},
        {"24", "10", "20", "Chromosome can only be 1-23"},
        {"23.5", "10", "20", "Chromosome can only be 1-23"},
        {"x", "10", "20", "Chromosome can only be 1-23"},
        {"7", "249", "250", "Chromosome start point can only be 0-249"},
        {"7", "-1", "20", "Chromosome start point can only be 0-249"},
        {"7", "10", "249", "Chromosome end point can only be less than 249"},
        {"7", "10", "10", "End point may not be less that start point"},
        {"7", "20", "10", "End point may not be less that start point"},
    };
    for (const auto& c : cases) {
        const FalsePositiveRegions::Checked checked =
            FalsePositiveRegions::CheckRegion(4, c.chr, c.start, c.end);
        EXPECT_EQ(checked.refusal, c.refusal) << c.chr << " " << c.start << " " << c.end;
        // A region is present exactly when there is no refusal, so a caller may test either one.
        EXPECT_EQ(checked.region.has_value(), checked.refusal.isEmpty());
    }
    // The first argument is the profile id, which is carried into the region unchecked against any
    // database. The region's own Id stays -1.
    const FalsePositiveRegions::Checked added =
        FalsePositiveRegions::CheckRegion(4, "7", "10", "10.5");
    ASSERT_TRUE(added.region);
    EXPECT_EQ(added.region->Chr, 7);
    EXPECT_EQ(added.region->ProfileId, 4);
    EXPECT_DOUBLE_EQ(added.region->StartPoint, 10.0);
    EXPECT_DOUBLE_EQ(added.region->EndPoint, 10.5);
    EXPECT_EQ(added.region->Id, -1);
}

TEST(FalsePositiveRegionsTest, LeavingAFieldWarnsOfAValueOutOfRange) {
    // An empty chromosome field gives no warning.
    EXPECT_EQ(FalsePositiveRegions::ChromosomeWarning(""), "");
    EXPECT_EQ(FalsePositiveRegions::ChromosomeWarning("23"), "");
    EXPECT_EQ(FalsePositiveRegions::ChromosomeWarning("24"), "Chromosome can only be 1-23");
    EXPECT_EQ(FalsePositiveRegions::ChromosomeWarning("0"), "Chromosome can only be 1-23");
    EXPECT_EQ(FalsePositiveRegions::StartWarning("0"), "");
    EXPECT_EQ(FalsePositiveRegions::StartWarning("249"),
              "Chromosome start point can only be 0-249");
    // Zero is a valid start but not a valid end, though the message speaks just of the upper
    // limit.
    EXPECT_EQ(FalsePositiveRegions::EndWarning("0"),
              "Chromosome end point can only be less than 249");
    EXPECT_EQ(FalsePositiveRegions::EndWarning("249"),
              "Chromosome end point can only be less than 249");
    EXPECT_EQ(FalsePositiveRegions::EndWarning("248.5"), "");
}

class FalsePositiveResetTest : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        OpenNewDatabase();
    }
};

TEST_F(FalsePositiveResetTest, AResetGivesTheBuiltInRegionsOnceAndLeavesOtherProfiles) {
    ASSERT_EQ(App::FalsePositiveDefault.size(), 33);
    // The same region is stored for two profiles: the reset must remove it from profile 1 and
    // leave it with profile 2.
    App::db->InsertRow("FalsePositiveSegments", {"ProfileId", "Chr", "Start_Point", "End_Point"},
                       {1, 5, 1.0, 2.0});
    App::db->InsertRow("FalsePositiveSegments", {"ProfileId", "Chr", "Start_Point", "End_Point"},
                       {2, 5, 1.0, 2.0});
    EXPECT_TRUE(FalsePositiveRegions::ResetToDefaults(1));
    // The second reset must replace the first one's rows; if it added to them, the count would be
    // 66 instead of 33.
    EXPECT_TRUE(FalsePositiveRegions::ResetToDefaults(1));
    EXPECT_EQ(Count("FalsePositiveSegments", "ProfileId = 1"), 33);
    EXPECT_EQ(Count("FalsePositiveSegments", "ProfileId = 2"), 1);
    const FalsePositive& first = App::FalsePositiveDefault.first();
    EXPECT_EQ(Count("FalsePositiveSegments",
                    "ProfileId = 1 AND Chr = ? AND Start_Point = ? AND "
                    "End_Point = ?",
                    {first.Chr, first.StartPoint, first.EndPoint}),
              1);
    // With writes refused the reset returns false and reports the error, and the 33 earlier rows
    // are still there: a failed reset does not leave the profile without regions.
    TableRows::RefuseWrites("FalsePositiveSegments");
    EXPECT_FALSE(FalsePositiveRegions::ResetToDefaults(1));
    EXPECT_EQ(Count("FalsePositiveSegments", "ProfileId = 1"), 33);
    EXPECT_EQ(platform.messages,
              QStringList({"FalsePositiveList/MenuAction Database Error: refused"}));
}

}  // namespace
