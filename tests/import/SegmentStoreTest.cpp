/*
 * Passes ready-made segments to UpdateMatches and checks the word it leaves in ErrorMsg against
 * the rows, the per-chromosome counts and the counted outcomes. Relative 5 is stored under "K5"
 * beforehand, so a segment with that key joins a known relative, while another key needs a new one
 * or is refused. The counts and the writer session belong to the fixture and carry over from one
 * Store call to the next within a test.
 */
#include "import/SegmentImport.h"
#include "records/WriterFixture.h"
#include "records/WriterSession.h"
#include "support/TableReadBlocker.h"

namespace {

using SegmentImport::ChromosomeCounts;
using SegmentImport::UpdateMatches;

// Segments of FTDNA lines stored for profile 1 inside a writer session, as the
// import thread stores them.
class SegmentStoreTest : public WriterFixture {
  protected:
    void SetUp() override {
        WriterFixture::SetUp();
        App::InitializeStaticArrays();
        App::ImportState = App::ImportThreadState::Running;
        AddKeyedRelative(5, "K5", 2, {{"Data_Source", 2}, {"Relative_Name", "Bob Lee"}});
    }

    static Match Segment(const QString& key, qint64 chr, double start, double end) {
        Match segment;
        segment.ProfileId = 1;
        segment.ProfileName = "Profile 1";
        segment.MatchKey = key;
        segment.MatchKey1 = "ME";
        segment.MatchKey2 = key;
        segment.MatchSource = 2;
        segment.RelativeName = "Name of " + key;
        segment.RelativeData.Relative_Name = segment.RelativeName;
        segment.RelativeData.DataSource = 2;
        segment.RelativeData.ProfileId = 1;
        segment.Chr = chr;
        segment.Start_Point = start;
        segment.End_Point = end;
        segment.cMS = 12;
        segment.SNPs = 900;
        return segment;
    }

    // Takes a copy because UpdateMatches writes its word into the segment; an empty word means
    // that the segment was stored as a new row.
    QString Store(Match segment, const QString& line = "the~line") {
        UpdateMatches(segment, line, App::Options, counts);
        return segment.ErrorMsg;
    }

    qint64 Segments(qint64 relativeId) { return Count("Matches", "RelativeId = ?", {relativeId}); }

    ChromosomeCounts counts = ChromosomeCounts(SegmentImport::kChromosomes, 0);
    // Opened when the fixture is built, before SetUp, and closed after TearDown, so everything a
    // test stores falls within one session.
    WriterSession session;
};

TEST_F(SegmentStoreTest, NewSegmentsAreWrittenAndCountedPerChromosome) {
    EXPECT_EQ(Store(Segment("K5", 1, 10, 20)), "");
    EXPECT_EQ(Store(Segment("NEW", 23, 10, 20)), "");
    EXPECT_EQ(Segments(5), 1);
    const qint64 created =
        Read("SELECT RelativeId FROM MatchKeys WHERE MatchKey = 'NEW'").toLongLong();
    EXPECT_EQ(Segments(created), 1);
    EXPECT_EQ(Read("SELECT Relative_Name FROM Relatives WHERE Id = ?", {created}).toString(),
              "Name of NEW");
    // The counts start at index 0 for chromosome 1, so chromosome 23 is at 22.
    EXPECT_EQ(counts.at(0), 1);
    EXPECT_EQ(counts.at(22), 1);
    EXPECT_EQ(SegmentImport::ChromosomeSummary(counts), "1:1  23:1  ");
    EXPECT_EQ(Counted().value("Added"), 3);  // the new relative and both segments
}

TEST_F(SegmentStoreTest, OverlappingSegmentIsMergedAndUpdatesTheRelativeOnlyWithItsFields) {
    ASSERT_EQ(Store(Segment("K5", 3, 10, 20)), "");
    // The row grows from 10-20 to 10-30 here. The next segment, 25-35, overlaps only that grown
    // row and not the first 10-20, so it shows that the check uses the merged end; the result is
    // 10-35.
    EXPECT_EQ(Store(Segment("K5", 3, 15, 30)), "Match Merged");
    Match withEmail = Segment("K5", 3, 25, 35);
    withEmail.RelativeData.Email = "bob@example.org";
    withEmail.RelativeDataChanged = true;
    EXPECT_EQ(Store(withEmail), "Match Merged");
    EXPECT_EQ(Segments(5), 1);
    EXPECT_DOUBLE_EQ(Read("SELECT End_Point FROM Matches WHERE RelativeId = 5").toDouble(), 35);
    EXPECT_EQ(Read("SELECT Contact_Email FROM Relatives WHERE Id = 5").toString(),
              "bob@example.org");
    // Merges don't raise the chromosome's count, which stays at the one row written.
    EXPECT_EQ(counts.at(2), 1);
    EXPECT_EQ(Counted().value("Match Merged"), 2);
}

TEST_F(SegmentStoreTest, RefusalsAreLoggedAndCountNothing) {
    App::Options.UsePrimaryKey = true;
    Add("Relatives", {{"Id", 6}, {"Relative_Name", "Other"}});
    Add("MatchKeys", {{"MatchSource", 2},
                      {"MatchKey", "K6"},
                      {"RelativeId", 6},
                      {"IsNew", true},
                      {"isPrimaryKey", false}});
    EXPECT_EQ(Store(Segment("K6", 1, 10, 20)), "Skipped Other Relative");
    // Turned off again so that the next refusal comes from the ban on new relatives alone.
    App::Options.UsePrimaryKey = false;
    App::Options.ImportAddRelatives = false;
    EXPECT_EQ(Store(Segment("UNKNOWN", 1, 10, 20)), "New Relative Skipped");
    EXPECT_EQ(Count("Matches"), 0);
    EXPECT_EQ(SegmentImport::ChromosomeSummary(counts), "");
    EXPECT_EQ(Counted().value("Skipped Other Relative"), 1);
    EXPECT_EQ(Counted().value("New Relative Skipped"), 1);
}

TEST_F(SegmentStoreTest, AFailingLookupGivesInvalidDataAndKeepsWhatIsStored) {
    ASSERT_EQ(Store(Segment("K5", 1, 10, 20)), "");
    {
        // Reads of MatchKeys fail while the blocker lives, so the key can't be looked up.
        // UpdateMatches must turn that failure into a word and leave the first segment in place.
        TableReadBlocker blocker(*App::db, "MatchKeys");
        EXPECT_EQ(Store(Segment("K5", 2, 10, 20)), "Invalid Data");
    }
    EXPECT_EQ(Segments(5), 1);
    EXPECT_EQ(Counted().value("Invalid Data"), 1);
}

TEST_F(SegmentStoreTest, PairRecordCarriesBothKeysAndTheSegment) {
    Match segment = Segment("", 7, 1.5, 9.5);
    // Segment fills this key with "ME", so it is cleared to show that a pair record is made even
    // with both keys empty.
    segment.MatchKey1.clear();
    const Triangulation pair = SegmentImport::FormatTriangulation(segment);
    EXPECT_EQ(pair.r1MatchKey, "");
    EXPECT_EQ(pair.r2MatchKey, "");
    EXPECT_EQ(pair.MatchSource, 2);
    EXPECT_EQ(pair.Chr, 7);
    EXPECT_DOUBLE_EQ(pair.StartPoint, 1.5);
    EXPECT_DOUBLE_EQ(pair.EndPoint, 9.5);
    EXPECT_DOUBLE_EQ(pair.cMs, 12);
    EXPECT_EQ(pair.r1, -1);
    EXPECT_EQ(pair.r2, -1);
}

}  // namespace
