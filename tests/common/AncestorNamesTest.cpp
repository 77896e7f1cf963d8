/*
 * Checks name lookups by ancestor number in two trees, the current profile's and a relative's own;
 * both give an empty string when there is no entry.
 */
#include "RecordFixture.h"
#include "common/AncestorNames.h"

namespace {

class AncestorNamesTest : public RecordFixture {};

TEST_F(AncestorNamesTest, ProfileTreeNamesFollowTheCurrentProfile) {
    Add("ProfileAhnentafel", {{"ProfileId", 1}, {"Seq", 2}, {"Name", " John Smith "}});
    Add("ProfileAhnentafel", {{"ProfileId", 2}, {"Seq", 2}, {"Name", "Karl Berg"}});
    for (const qint64 number : {1, 2, 3}) {
        EXPECT_EQ(Globals::GetAncestorName(number), Globals::ReturnAncestorName(number));
    }
    // The stored spaces come back untrimmed.
    EXPECT_EQ(Globals::GetAncestorName(2), " John Smith ");
    EXPECT_EQ(Globals::GetAncestorName(3), "");
    main.currentProfile = 2;
    EXPECT_EQ(Globals::ReturnAncestorName(2), "Karl Berg");
    main.currentProfile.reset();
    EXPECT_EQ(Globals::GetAncestorName(2), "");
}

// A tree counts only if it has an entry with Sequence 1. Relative 5 has 2 and 3 but no root, so
// hasAhnentafel is false, yet the name at 3 can still be fetched.
TEST_F(AncestorNamesTest, RelativesTreeNeedsItsRootToCountAsATree) {
    AddRelatives({5, 6});
    Add("Ahnentafel", {{"RelativeId", 5}, {"Sequence", 2}, {"Name", "Al"}});
    Add("Ahnentafel", {{"RelativeId", 5}, {"Sequence", 3}, {"Name", "Bea"}});
    Add("Ahnentafel", {{"RelativeId", 6}, {"Sequence", 1}, {"Name", "Cy"}});
    EXPECT_FALSE(Globals::hasAhnentafel(5));
    EXPECT_TRUE(Globals::hasAhnentafel(6));
    EXPECT_FALSE(Globals::hasAhnentafel(7));
    EXPECT_EQ(Globals::GetAhnentafelName(5, 3), "Bea");
    EXPECT_EQ(Globals::GetAhnentafelName(5, 1), "");
}

}  // namespace
