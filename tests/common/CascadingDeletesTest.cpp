/*
 * Checks that deleting a relative, a matched segment or a map segment removes the right rows and
 * nothing else. Each test fills the tables, calls one of the Globals delete functions, and then
 * counts what is left. RefuseWrites makes a chosen table fail, to show that a deletion spanning
 * several tables is undone as a whole. The relative tests also watch main.removedRelatives, which
 * records the ids reported to the main window's link.
 */
#include "RecordFixture.h"
#include "common/CascadingDeletes.h"

namespace {

// The rows that name a relative, table by table, as "Table.Column".
const char* const kDependentRows[] = {
    "RelativeToProfile.RelativeId", "MatchKeys.RelativeId",       "Matches.RelativeId",
    "Triangulations.RelativeId1",   "Triangulations.RelativeId2", "Ahnentafel.RelativeId",
    "RelativeLinks.RelativeId",     "RelativeNotes.RelativeId",   "Relatives.Id",
};

class CascadingDeletesTest : public RecordFixture {
  protected:
    // A relative with something in every dependent table: two profiles, keys at
    // two sources, segments, triangulations on both sides, an ICW, a tree,
    // links and notes; the partner 9 and the profile person's relative 8 stay.
    void SetUp() override {
        RecordFixture::SetUp();
        AddRelatives({7, 8, 9});
        for (const qint64 profile : {1, 2}) {
            Add("RelativeToProfile", {{"RelativeId", 7}, {"ProfileId", profile}});
            Add("Matches", {{"RelativeId", 7}, {"ProfileId", profile}, {"Chr", 3}});
            Add("RelativeLinks",
                {{"RelativeId", 7}, {"ProfileId", profile}, {"Type_URL", "Profile"}});
        }
        Add("RelativeToProfile", {{"RelativeId", 9}, {"ProfileId", 1}});
        Add("MatchKeys", {{"RelativeId", 7}, {"MatchSource", 1}, {"MatchKey", "a"}});
        Add("MatchKeys", {{"RelativeId", 7}, {"MatchSource", 2}, {"MatchKey", "b"}});
        Add("MatchKeys", {{"RelativeId", 9}, {"MatchSource", 2}, {"MatchKey", "c"}});
        Add("Triangulations", {{"RelativeId1", 7}, {"RelativeId2", 9}, {"Chr", 3}});
        Add("Triangulations", {{"RelativeId1", 9}, {"RelativeId2", 7}, {"Chr", 4}});
        Add("Triangulations", {{"RelativeId1", 7}, {"RelativeId2", 9}, {"Chr", 0}});
        Add("Triangulations", {{"RelativeId1", 9}, {"RelativeId2", 8}, {"Chr", 0}});
        Add("Ahnentafel", {{"RelativeId", 7}, {"Sequence", 1}});
        Add("Ahnentafel", {{"RelativeId", 7}, {"Sequence", 2}});
        Add("RelativeLinks", {{"RelativeId", 7}, {"ProfileId", -1}, {"Type_URL", "Tree"}});
        Add("RelativeNotes", {{"RelativeId", 7}, {"Research_Notes", "n"}});
        Add("Profiles", {{"Name", "Person"}, {"RelativeId", 7}});
    }

    // The inserts in SetUp name relative 7 sixteen times over the listed columns. Triangulations
    // is listed once for each side, because a relative may stand in either column. A new table
    // that refers to relatives has to be added to that list, or rows left behind in it would go
    // unnoticed here.
    static qint64 RowsNaming(qint64 relativeId) {
        return TableRows::CountNaming(kDependentRows, relativeId);
    }
};

TEST_F(CascadingDeletesTest, ARelativeGoesWithEveryRowThatDependsOnIt) {
    const qint64 others =
        Count("RelativeToProfile", "RelativeId = 9") + Count("MatchKeys", "RelativeId = 9");
    EXPECT_TRUE(Globals::DeleteRelative(7));
    EXPECT_EQ(RowsNaming(7), 0);
    EXPECT_EQ(Count("Relatives"), 2);
    EXPECT_EQ(Count("Triangulations"), 1);  // 9 with 8 stays
    EXPECT_EQ(Count("RelativeToProfile", "RelativeId = 9") + Count("MatchKeys", "RelativeId = 9"),
              others);
    // The profile of the person keeps its RelativeId although that relative is gone, so code
    // reading Profiles must expect an id without a matching row.
    EXPECT_EQ(Count("Profiles", "RelativeId = 7"), 1);
    EXPECT_EQ(main.removedRelatives, QVector<qint64>({7}));
    EXPECT_TRUE(platform.messages.isEmpty());
}

// The refusal comes after the earlier tables have had their rows deleted, so an unchanged count
// proves that those deletions were rolled back. The user gets one message, and the relative is not
// reported as removed.
TEST_F(CascadingDeletesTest, AFailurePartWayLeavesEverythingInPlace) {
    const qint64 before = RowsNaming(7);
    RefuseWrites("RelativeNotes");  // the last table before the relative's own row
    EXPECT_FALSE(Globals::DeleteRelative(7));
    EXPECT_EQ(platform.messages, QStringList({"DeleteRelative Database Error: refused"}));
    EXPECT_EQ(RowsNaming(7), before);
    EXPECT_TRUE(main.removedRelatives.isEmpty());
}

// Id 42 has no row in Relatives, so the triangulation naming it stays, but the id is still
// reported as removed. The same holds without a connection: relative 7 keeps its rows and is
// reported all the same.
TEST_F(CascadingDeletesTest, AnIdWithoutARelativeDeletesNothingButLeavesTheList) {
    Add("Matches", {{"RelativeId", QVariant()}, {"ProfileId", 1}});
    Add("Triangulations", {{"RelativeId1", 42}, {"RelativeId2", 9}});
    Globals::DeleteRelative(42);
    EXPECT_EQ(Count("Triangulations", "RelativeId1 = 42"), 1);
    EXPECT_EQ(main.removedRelatives, QVector<qint64>({42}));
    App::isConnected = false;
    Globals::DeleteRelative(7);
    EXPECT_EQ(main.removedRelatives, QVector<qint64>({42, 7}));
    App::isConnected = true;
    EXPECT_GT(RowsNaming(7), 0);
}

// A triangulation goes when relative 9 is on either side, the chromosome is the same, and its
// range lies within 10.0 to 20.0, ends included. Starting at 9.9 or ending at 20.1 is enough to
// keep it, as overlap alone does not count. The row for 7 and 8 stays because 9 is not part of it.
TEST_F(CascadingDeletesTest, ASegmentTakesTheTriangulationsWithinItAlong) {
    const qint64 segment = Add("Matches", {{"RelativeId", 9},
                                           {"ProfileId", 1},
                                           {"Chr", 7},
                                           {"Start_Point", 10.0},
                                           {"End_Point", 20.0}});
    const struct {
        qint64 first;
        qint64 second;
        qint64 chr;
        double start;
        double end;
        bool deleted;
    } cases[] = {
        {9, 7, 7, 10.0, 20.0, true},  {9, 8, 7, 12.0, 15.0, true},  {7, 9, 7, 12.0, 15.0, true},
        {9, 7, 7, 9.9, 15.0, false},  {9, 7, 7, 15.0, 20.1, false}, {9, 7, 8, 12.0, 15.0, false},
        {7, 8, 7, 12.0, 15.0, false}, {9, 7, 0, 0.0, 0.0, false},
    };
    // Clears the triangulations from SetUp, so that the later count covers only the rows of this
    // table of cases.
    App::db->Execute("DELETE FROM Triangulations");
    QVector<qint64> ids;
    for (const auto& c : cases)
        ids.append(Add("Triangulations", {{"RelativeId1", c.first},
                                          {"RelativeId2", c.second},
                                          {"Chr", c.chr},
                                          {"Start_Point", c.start},
                                          {"End_Point", c.end}}));
    Globals::DeleteMatch(segment);
    for (qsizetype i = 0; i < ids.size(); ++i)
        EXPECT_EQ(Count("Triangulations", "Id = ?", {ids.at(i)}), cases[i].deleted ? 0 : 1) << i;
    EXPECT_EQ(Count("Matches", "Id = ?", {segment}), 0);

    const qint64 left = Count("Triangulations");
    // The range is taken from the segment's own row, so once that has gone a repeated call finds
    // nothing to match and stays silent.
    Globals::DeleteMatch(segment);  // no such segment any more
    EXPECT_EQ(Count("Triangulations"), left);
    EXPECT_TRUE(platform.messages.isEmpty());
}

TEST_F(CascadingDeletesTest, ASegmentWhoseTriangulationsCannotGoStays) {
    const qint64 segment = Add("Matches", {{"RelativeId", 9},
                                           {"ProfileId", 1},
                                           {"Chr", 3},
                                           {"Start_Point", 0.0},
                                           {"End_Point", 0.0}});
    Add("Triangulations", {{"RelativeId1", 8},
                           {"RelativeId2", 9},
                           {"Chr", 3},
                           {"Start_Point", 0.0},
                           {"End_Point", 0.0}});
    // The refusal hits the segment's own row, while the triangulation with the same range could be
    // deleted. It must still be there afterwards: the two go together or not at all.
    RefuseWrites("Matches");
    Globals::DeleteMatch(segment);
    EXPECT_EQ(platform.messages, QStringList({"DeleteMatch Database Error: refused"}));
    // SetUp has relative 8 only on the second side, so this filter finds just the row added above.
    EXPECT_EQ(Count("Triangulations", "RelativeId1 = 8"), 1);
}

// Ids of -1 and 0 are passed over without a message. A positive id is reported as deleted even if
// no such row exists, which is why segment + 5 brings the second message.
TEST_F(CascadingDeletesTest, AMapSegmentIsDeletedAndTheUserTold) {
    const qint64 segment = Add("Segments", {{"SegmentName", "Smith-Jones"}});
    Globals::DeleteSegment(-1);
    Globals::DeleteSegment(0);  // a form whose segment has gone shows no Id
    EXPECT_TRUE(platform.messages.isEmpty());
    Globals::DeleteSegment(segment);
    Globals::DeleteSegment(segment + 5);
    EXPECT_EQ(Count("Segments"), 0);
    EXPECT_EQ(platform.messages,
              QStringList(2, "Segment deleted but may be replaced with a temporary one."));
}

// The error must be the only message; telling the user that the segment was deleted would be
// untrue here.
TEST_F(CascadingDeletesTest, AFailedMapSegmentDeleteIsNotReportedAsDone) {
    const qint64 segment = Add("Segments", {{"SegmentName", "Smith-Jones"}});
    RefuseWrites("Segments");
    Globals::DeleteSegment(segment);
    EXPECT_EQ(platform.messages, QStringList({"dbExecute Database Error: refused"}));
}

}  // namespace
