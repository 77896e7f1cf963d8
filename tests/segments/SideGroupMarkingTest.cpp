/*
 * Checks how a side and a group are copied onto stored segments and relatives. A test writes rows
 * through the fixture, calls one marking function and reads the same rows back as text. The first
 * test names the target ids, the second lets overlaps decide which segments are marked, and the
 * third marks relatives within one profile.
 */
#include "common/RecordFixture.h"
#include "common/SelectBy.h"
#include "segments/SideGroupMarking.h"

namespace {

using SideGroupMarking::Source;

class SideGroupMarkingTest : public RecordFixture {
  protected:
    void SetUp() override {
        RecordFixture::SetUp();
        AddRelatives({1, 2, 3});
    }
    static qint64 Segment(qint64 relative, const QString& side, const QString& group = {},
                          const QString& maleMRCA = {}, double start = 10, double end = 30) {
        return Add("Matches", {{"ProfileId", 1},
                               {"RelativeId", relative},
                               {"Chr", 3},
                               {"Start_Point", start},
                               {"End_Point", end},
                               {"cMs", 20.0},
                               {"Side", side},
                               {"Grp", group},
                               {"Paternal_MRCA", maleMRCA}});
    }
    // In SQL one NULL operand makes the whole concatenation NULL, so the expected "?|" of an
    // ungrouped segment also relies on its group being stored as empty text.
    static QString Stored(qint64 id) {
        return Read("SELECT Side || '|' || Grp FROM Matches WHERE Id = ?", {id}).toString();
    }
};

TEST_F(SideGroupMarkingTest, OnlyUnassignedSegmentsTakeAKnownSide) {
    const struct {
        const char* name;
        QString listedSide;
        QString listedMRCA;
        QString sourceSide;
        bool undeterminedOnly;
        QString stored;
    } cases[] = {
        {"an open segment", "?", "", "P", false, "P|Smith-Jones"},
        {"a lower-case source side", "?", "", "m", true, "m|Smith-Jones"},
        {"blanks are no MRCA", "?", "   ", "P", false, "P|Smith-Jones"},
        {"an MRCA keeps the segment", "?", "Doe, Jo (2)", "P", false, "?|old"},
        {"both sides are kept", "b", "", "P", false, "b|old"},
        {"a known side is kept when asked", "M", "", "P", true, "M|old"},
        {"a known side is replaced otherwise", "M", "", "P", false, "P|Smith-Jones"},
        {"a source of both sides writes nothing", "?", "", "B", false, "?|old"},
        {"an undetermined source writes nothing", "?", "", "?", false, "?|old"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The segment starts with the group "old", so a result ending in "|old" shows that the
        // source's group was not written. The -1 is an id without a row and must not disturb the
        // real one. Both quote characters are dropped from the source's group, which leaves
        // Smith-Jones.
        const qint64 listed = Segment(2, c.listedSide, "old", c.listedMRCA);
        SideGroupMarking::MarkSegments({listed, -1}, Source{c.sourceSide, "Smith-'Jones\""},
                                       c.undeterminedOnly);
        EXPECT_EQ(Stored(listed), c.stored);
    }
}

TEST_F(SideGroupMarkingTest, EverySegmentPassesItsSideOnToWhatItsListWouldShow) {
    // The profiles display (9) and the hidden list (8) show no segment, so
    // they mark none.
    const struct {
        qint64 mode;
        bool marks;
    } cases[] = {{Globals::eSelectBy::Overlapping, true}, {9, false}, {8, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // Segments of the previous mode lie on the same chromosome and positions, and would
        // overlap the new ones.
        App::db->Execute("DELETE FROM Matches");
        // Against 10-30, the segment 12-40 shares 18 and is marked, while 27-60 shares only 3.
        // Against 100-130, the segment 90-120 shares 20, so relative 3 takes the maternal side.
        const qint64 paternal = Segment(1, "P", "Smith", {}, 10, 30);
        const qint64 maternal = Segment(1, "M", "Jones", {}, 100, 130);
        const qint64 underPaternal = Segment(2, "?", {}, {}, 12, 40);
        const qint64 shortOverlap = Segment(2, "?", {}, {}, 27, 60);
        const qint64 underMaternal = Segment(3, "?", {}, {}, 90, 120);
        SideGroupMarking::MarkAllSegments({paternal, maternal}, {c.mode, 1, UserOptions()}, true);
        EXPECT_EQ(Stored(underPaternal), c.marks ? "P|Smith" : "?|");
        EXPECT_EQ(Stored(shortOverlap), "?|") << "overlaps by less than the overlapping length";
        EXPECT_EQ(Stored(underMaternal), c.marks ? "M|Jones" : "?|");
        EXPECT_EQ(Stored(paternal), "P|Smith");
    }
}

TEST_F(SideGroupMarkingTest, RelativesWithoutARowForTheProfileKeepSideAndGroup) {
    Add("RelativeToProfile", {{"RelativeId", 1}, {"ProfileId", 1}, {"Side", "?"}});
    Add("RelativeToProfile", {{"RelativeId", 2}, {"ProfileId", 2}, {"Side", "?"}});
    // Relative 2 has a row for profile 2 alone, so marking for profile 1 must leave its
    // FamilyGroup untouched too, although that column is in Relatives and belongs to no profile.
    SideGroupMarking::MarkRelatives({1, 2}, 1, "MGM", "Lee");
    EXPECT_EQ(Read("SELECT Side FROM RelativeToProfile WHERE RelativeId = 1").toString(), "MGM");
    EXPECT_EQ(Read("SELECT FamilyGroup FROM Relatives WHERE Id = 1").toString(), "Lee");
    EXPECT_EQ(Read("SELECT Side FROM RelativeToProfile WHERE RelativeId = 2").toString(), "?");
    EXPECT_EQ(Read("SELECT IFNULL(FamilyGroup, '') FROM Relatives WHERE Id = 2").toString(), "");
}

}  // namespace
