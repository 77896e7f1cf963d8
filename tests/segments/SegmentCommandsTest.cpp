/*
 * Checks the commands that hide, delete and count segments, and the reading and writing of a
 * relative's note, against the fixture's database. Hiding and deleting return how many rows they
 * touched, and the tests compare that number with what the tables hold afterwards. Ids without a
 * row and repeated ids are valid input. A note is read with StoredNote before StoreNote writes it,
 * since what was read also says where it is stored.
 */
#include "common/RecordFixture.h"
#include "db/DatabaseError.h"
#include "segments/SegmentCommands.h"

namespace {

using namespace SegmentCommands;

// Relatives 1 and 2; segments of profiles 1 and 2 on chromosomes 5 and 6.
class SegmentCommandsTest : public RecordFixture {
  protected:
    void SetUp() override {
        RecordFixture::SetUp();
        AddRelatives({1, 2});
    }
    static qint64 Segment(qint64 profile, qint64 chr, const QString& side, bool hidden = false) {
        return Add("Matches", {{"ProfileId", profile},
                               {"RelativeId", 1},
                               {"Chr", chr},
                               {"Side", side},
                               {"isHidden", hidden},
                               {"Start_Point", 1.0},
                               {"End_Point", 9.0}});
    }
    static bool isHidden(qint64 id) {
        return Read("SELECT isHidden FROM Matches WHERE Id = ?", {id}).toBool();
    }
};

// Three rows change: 999 names no row and is not counted. In SQL the negation of NULL is NULL, so
// the unset flag has to be taken as 0 first for that row to end up hidden.
TEST_F(SegmentCommandsTest, HidingInvertsEachStoredFlag) {
    const qint64 shown = Segment(1, 5, "M");
    const qint64 hidden = Segment(1, 5, "P", true);
    const qint64 unset = Add("Matches", {{"ProfileId", 1}, {"RelativeId", 1}, {"Chr", 5}});
    EXPECT_EQ(ToggleHidden({shown, hidden, unset, 999}), 3);
    EXPECT_TRUE(isHidden(shown));
    EXPECT_FALSE(isHidden(hidden));
    EXPECT_TRUE(isHidden(unset)) << "no flag counts as not hidden";
    EXPECT_EQ(ToggleHidden({999}), 0) << "a segment deleted meanwhile is not found";
    EXPECT_EQ(ToggleHidden({}), 0);
}

// The id given twice counts once, hence 2. The match key names the relative of the deleted
// segments and must stay, as must both relatives.
TEST_F(SegmentCommandsTest, DeletingTakesExactlyTheGivenSegmentsAndNothingThatNamesThem) {
    const qint64 first = Segment(1, 5, "M");
    const qint64 second = Segment(2, 6, "?");
    const qint64 kept = Segment(1, 5, "M");
    Add("MatchKeys", {{"RelativeId", 1}, {"MatchKey", "k"}, {"MatchSource", 2}});
    EXPECT_EQ(DeleteSegments({first, second, second, 999}), 2);
    EXPECT_EQ(Ids("SELECT Id FROM Matches"), QVector<qint64>({kept}));
    EXPECT_EQ(Count("Relatives"), 2);
    EXPECT_EQ(Count("MatchKeys"), 1);
}

TEST_F(SegmentCommandsTest, AFailedDeleteLeavesEverySegment) {
    const QVector<qint64> ids{Segment(1, 5, "M"), Segment(1, 5, "P")};
    // The trigger lets the M row go and refuses the P row, so the failure can come when part of
    // the work is already done.
    App::db->Execute(
        "CREATE TRIGGER refuse_second BEFORE DELETE ON Matches WHEN old.Side = 'P' BEGIN "
        "SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_THROW(DeleteSegments(ids), DatabaseError);
    EXPECT_EQ(Count("Matches"), 2) << "one transaction: the first delete is rolled back";
    App::db->Execute("DROP TRIGGER refuse_second");
    EXPECT_EQ(DeleteSegments(ids), 2) << "the id table was left usable";
}

// Each kept segment differs from the deleted one in a single point: its side, its profile or its
// chromosome. An empty side does not count as unknown.
TEST_F(SegmentCommandsTest, UnknownSegmentsGoOnlyForTheProfileAndChromosome) {
    const qint64 unknown = Segment(1, 5, "?");
    const QVector<qint64> kept{Segment(1, 5, "M"), Segment(1, 5, "P"), Segment(1, 5, "B"),
                               Segment(1, 5, "I"), Segment(1, 5, ""),  Segment(2, 5, "?"),
                               Segment(1, 6, "?")};
    EXPECT_EQ(DeleteUnknownSegments(1, 5), 1);
    EXPECT_EQ(Count("Matches", "Id = ?", {unknown}), 0);
    EXPECT_EQ(Ids("SELECT Id FROM Matches ORDER BY Id"), kept);
}

// Profile 2 comes first in the input, yet Profile 1 leads the result; 999 adds to no count.
TEST_F(SegmentCommandsTest, TheSegmentsAreCountedPerProfileByName) {
    QVector<qint64> ids{Segment(2, 5, "M"), Segment(1, 5, "M"), Segment(2, 6, "P"), 999};
    EXPECT_EQ(SegmentsPerProfile(ids),
              (QVector<std::pair<QString, qint64>>{{"Profile 1", 1}, {"Profile 2", 2}}));
    EXPECT_TRUE(SegmentsPerProfile({}).isEmpty());
}

// Specific_Note decides the source: 1 makes the pair's MRCA_Note the profile's own, 0 falls back
// to the relative's Short_Note. The note that was read carries this choice along, and StoreNote
// follows it. StoreNote's first argument is the relative, so it is 1 even for the note read for
// profile 2.
TEST_F(SegmentCommandsTest, TheNoteIsReadAndWrittenWhereItIsStored) {
    App::db->Execute("UPDATE Relatives SET Short_Note = 'short' WHERE Id = 1");
    const qint64 pair =
        Add("RelativeToProfile",
            {{"RelativeId", 1}, {"ProfileId", 1}, {"MRCA_Note", "own"}, {"Specific_Note", 1}});
    Add("RelativeToProfile",
        {{"RelativeId", 1}, {"ProfileId", 2}, {"MRCA_Note", "other"}, {"Specific_Note", 0}});
    RelativeNote own = StoredNote(1, 1);
    EXPECT_EQ(own.text, "own");
    EXPECT_EQ(own.pairId, pair);
    RelativeNote shared = StoredNote(2, 1);
    EXPECT_EQ(shared.text, "short") << "the pair's note is not the profile's own";
    EXPECT_FALSE(shared.isProfileNote());
    own.text = "mine";
    StoreNote(1, own);
    shared.text = "true";
    StoreNote(1, shared);
    EXPECT_EQ(Read("SELECT MRCA_Note FROM RelativeToProfile WHERE Id = ?", {pair}), "mine");
    const QVariant note = Read("SELECT Short_Note FROM Relatives WHERE Id = 1");
    EXPECT_EQ(note.typeId(), QMetaType::QString) << "stored as text, never as a flag";
    EXPECT_EQ(note.toString(), "true");
}

}  // namespace
