/*
 * Covers the texts that say on which side of a profile's tree a match lies, and how they are
 * filtered, stored and derived. Sides reach the tables through SetMatchSide and SetRelativeSide,
 * which return the text they settled on, so the tests compare the return value with the stored
 * row. Write errors end up in platform.messages and an empty return value instead of an exception.
 * The side can also be computed from a position number or looked up from the flags of a group in
 * the profile's tree.
 */
#include "RecordFixture.h"
#include "common/Sides.h"

namespace {

class SidesTest : public RecordFixture {};

// The three filters side by side: (text, ToSideCode, SetMatchSide, SetRelativeSide).
TEST_F(SidesTest, TheThreeSideFiltersAcceptDifferentTexts) {
    AddRelatives({3});
    Add("RelativeToProfile", {{"RelativeId", 3}, {"ProfileId", 1}});
    const qint64 segment = Add("Matches", {{"RelativeId", 3}, {"ProfileId", 1}});
    const struct {
        QString text;
        QString code;
        QString segmentSide;
        QString relativeSide;
    } cases[] = {
        {"", "?", "?", "?"},     {"maternal", "M", "?", "?"}, {"Paternal", "P", "?", "?"},
        {"both", "B", "?", "?"}, {"IBS", "I", "?", "?"},      {" M", "?", "?", "?"},
        {"?", "?", "?", "?"},    {"x", "?", "?", "?"},        {"p", "P", "p", "P"},
        {"M", "M", "M", "M"},    {"mgm", "M", "?", "MGM"},    {"PGP", "P", "?", "PGP"},
        {"MG", "M", "?", "?"},
    };
    // The same two rows serve all cases, so each call overwrites the side left by the previous
    // one. Take "mgm": ToSideCode goes by the first letter and gives "M", SetMatchSide turns it
    // down and stores "?", and SetRelativeSide accepts it in capitals as "MGM". A leading blank is
    // not trimmed, so " M" is unknown to all three.
    for (const auto& c : cases) {
        const std::string text = c.text.toStdString();
        EXPECT_EQ(Globals::ToSideCode(c.text), c.code) << text;
        EXPECT_EQ(Globals::SetMatchSide(segment, c.text), c.segmentSide) << text;
        EXPECT_EQ(Read("SELECT Side FROM Matches WHERE Id = ?", {segment}).toString(),
                  c.segmentSide);
        EXPECT_EQ(Globals::SetRelativeSide(3, c.text), c.relativeSide) << text;
        EXPECT_EQ(Read("SELECT Side FROM RelativeToProfile").toString(), c.relativeSide);
    }
}

TEST_F(SidesTest, SegmentWritesWithoutARowStillGiveTheirText) {
    // An update that matches no row is not an error: the filtered text still comes back, no row is
    // created and no message appears.
    EXPECT_EQ(Globals::SetMatchSide(99, "zz"), "?");
    EXPECT_EQ(Globals::SetMatchGroup(99, "O'Hara-Kelly"), "O'Hara-Kelly");
    EXPECT_EQ(Count("Matches"), 0);
    EXPECT_TRUE(platform.messages.isEmpty());
}

TEST_F(SidesTest, GroupsAreStoredWithoutQuotesAndReturnedAsGiven) {
    const qint64 segment = Add("Matches", {{"Grp", "Old-Group"}});
    // The return value keeps the quotes while the stored text loses them, so a caller cannot use
    // it to search for the stored group.
    EXPECT_EQ(Globals::SetMatchGroup(segment, "O'Hara-\"Kelly\""), "O'Hara-\"Kelly\"");
    EXPECT_EQ(Read("SELECT Grp FROM Matches").toString(), "OHara-Kelly");
    EXPECT_EQ(Globals::SetMatchGroup(segment, ""), "");
    EXPECT_EQ(Read("SELECT Grp FROM Matches").toString(), "");
}

TEST_F(SidesTest, SegmentWriteErrorsAreReportedAndGiveTheEmptyText) {
    const qint64 segment = Add("Matches", {{"Grp", "Old-Group"}});
    // With writes refused, the empty return value tells a failure apart from an unknown side,
    // which gives "?".
    RefuseWrites("Matches");
    EXPECT_EQ(Globals::SetMatchSide(segment, "M"), "");
    EXPECT_EQ(Globals::SetMatchGroup(segment, "A-B"), "");
    EXPECT_EQ(platform.messages, QStringList({"SetMatchSide Database Error: refused",
                                              "SetMatchGroup Database Error: refused"}));
}

TEST(SideOfNumberTest, TheLineTowardsTheRootGivesTheSide) {
    // Halving a number, rounded down, steps towards the root until 2 (paternal) or 3 (maternal) is
    // reached: 12 -> 6 -> 3 gives "M", and 5 -> 2 gives "P". The root itself and numbers below 1
    // lie on no single line and give "B".
    const struct {
        qint64 number;
        QString side;
    } cases[] = {{1, "B"},  {2, "P"}, {3, "M"},  {5, "P"}, {6, "M"},
                 {12, "M"}, {8, "P"}, {15, "M"}, {0, "B"}, {-4, "B"}};
    for (const auto& c : cases) EXPECT_EQ(Globals::isSideorX(c.number, false), c.side) << c.number;
    EXPECT_EQ(Globals::isSideorX(2, true), "");
}

TEST_F(SidesTest, AGroupsSideComesFromTheProfilesTree) {
    Add("ProfileAhnentafel", {{"ProfileId", 1}, {"GrpName", "Smith-Jones"}, {"isPaternal", 1}});
    Add("ProfileAhnentafel", {{"ProfileId", 1}, {"GrpName", "Brown-Green"}, {"isMaternal", 1}});
    Add("ProfileAhnentafel",
        {{"ProfileId", 1}, {"GrpName", "Both-Lines"}, {"isMaternal", 1}, {"isPaternal", 1}});
    Add("ProfileAhnentafel", {{"ProfileId", 1}, {"GrpName", "No-Flags"}});
    Add("ProfileAhnentafel", {{"ProfileId", 2}, {"GrpName", "Other-Tree"}, {"isPaternal", 1}});
    const struct {
        qint64 profile;
        QString group;
        QString side;
    } cases[] = {{1, "Smith-Jones", "P"}, {1, "Brown-Green", "M"}, {1, "Both-Lines", "P"},
                 {1, "No-Flags", "?"},    {1, "smith-jones", "?"}, {1, "Other-Tree", "?"},
                 {1, "   ", "?"},         {1, "Missing", "?"}};
    // Paternal wins when both flags are set. The group name must match in case, and a group of
    // profile 2 stays invisible to profile 1.
    for (const auto& c : cases)
        EXPECT_EQ(Globals::GetProfileGroupSide(c.profile, c.group), c.side)
            << c.group.toStdString();
}

}  // namespace
