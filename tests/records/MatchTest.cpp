/*
 * Checks what becomes of one incoming segment against the Matches table: it is merged into an
 * overlapping row, recognised as a duplicate, or stored as a new row, with its relative created
 * first where needed. Tests build the incoming side with Segment and the stored side with
 * StoreSegment, and both default to relative 5, profile 1 and chromosome 3 so that they can meet.
 * The outcome is read from the returned flag, from ErrorMsg and from the row itself. The totals in
 * RelativeToProfile are checked right after the write, or at the end of a WriterSession.
 */
#include "WriterFixture.h"
#include "common/RelativeKeys.h"
#include "records/Match.h"
#include "records/WriterSession.h"
#include "support/TableReadBlocker.h"

namespace {

class MatchTest : public WriterFixture {
protected:
    void SetUp() override {
        WriterFixture::SetUp();
        // The stored name differs from the "Bobby" that Segment carries, so a test can tell which
        // of the two ends up in a match row.
        AddKeyedRelative(5, "K5", 2, {{"Data_Source", 2}, {"Relative_Name", "Bob Lee"}});
    }

    // A segment of relative 5 with profile 1 from FTDNA, as the store step hands it over.
    static Match Segment(double start, double end, qint64 source = 2) {
        Match segment;
        segment.ProfileId = 1;
        segment.ProfileName = "Profile 1";
        segment.MatchKey = "K5";
        segment.MatchSource = source;
        segment.RelativeName = "Bobby";
        // The id is looked up once, here. A test that changes MatchKey or the source afterwards
        // has to set RelativeId itself, or the segment keeps pointing at the relative of K5.
        segment.RelativeId = Globals::ToRelativeId(segment.MatchKey, source);
        segment.Chr = 3;
        segment.Start_Point = start;
        segment.End_Point = end;
        segment.cMS = 10;
        segment.SNPs = 1000;
        return segment;
    }

    // Inserts the row directly, without going through Match, so a test starts from a known state.
    // Entries in columns replace the defaults. The defaults of 12 cM and 900 SNPs are chosen
    // against the 10 and 1000 of Segment: a merge that keeps the larger of each gives 12 cM and
    // 1000 SNPs, a mix that neither side has alone.
    static qint64 StoreSegment(double start, double end, Values columns = {}) {
        return AddChanged("Matches",
                          {{"ProfileId", 1},
                           {"RelativeId", 5},
                           {"Chr", 3},
                           {"Start_Point", start},
                           {"End_Point", end},
                           {"cMs", 12.0},
                           {"SNPs", 900},
                           {"Match_Source", 2},
                           {"Side", "?"}},
                          columns);
    }

    // Puts the four values a merge can widen into one text, so a single comparison covers them.
    // Whole numbers print without decimals: a default row from 15.0 to 30.0 reads "15-30 12cM
    // 900".
    static QString Span(qint64 id) {
        const RowSet row = Row("Matches", id);
        return QString("%1-%2 %3cM %4")
            .arg(row.Double("Start_Point"))
            .arg(row.Double("End_Point"))
            .arg(row.Double("cMs"))
            .arg(row.Integer("SNPs"));
    }
};

// The stored row is 20-30 in each case. The incoming ends are rounded to a tenth before a strict
// comparison: 20.04 becomes 20.0, which is not above 20, while 20.06 becomes 20.1 and overlaps. At
// the other end 29.96 becomes 30.0 and misses, and 29.94 becomes 29.9 and merges.
TEST_F(MatchTest, SegmentsOverlapStrictlyWithTheNewEndsAtATenth) {
    const struct {
        double start;
        double end;
        bool merged;
    } cases[] = {
        {10.0, 20.0, false},                         // touching is no overlap
        {10.0, 20.04, false},                        // compared as 20.0
        {10.0, 20.06, true},                         // compared as 20.1
        {30.04, 40.0, false}, {29.96, 40.0, false},  // compared as 30.0
        {29.94, 40.0, true},
    };
    for (const auto& c : cases) {
        // Without emptying the table, the row widened to 10-30 by the third case would also
        // overlap 29.94-40 and take that merge from the row being checked.
        App::db->Execute("DELETE FROM Matches");
        const qint64 stored = StoreSegment(20.0, 30.0);
        Match segment = Segment(c.start, c.end);
        // A word set beforehand shows that a merge that finds nothing leaves ErrorMsg as it was.
        segment.ErrorMsg = "earlier";
        EXPECT_EQ(segment.MatchMerged(), c.merged) << c.start << "-" << c.end;
        EXPECT_EQ(segment.ErrorMsg, c.merged ? "Match Merged" : "earlier");
        if (c.merged) {
            EXPECT_EQ(
                Span(stored),
                QString("%1-%2 12cM 1000").arg(std::min(20.0, c.start)).arg(std::max(30.0, c.end)));
        }
    }
}

// Both of the first two rows overlap 10-20, but the merge stops at the first one, although its
// source is 1 and the segment's is 2. That row goes from 15-30 to 10-30 and takes the larger 20 cM
// and 1000 SNPs. The rows on chromosome 4 and of profile 2 have the same span and must not be
// considered.
TEST_F(MatchTest, AMergeWidensTheFirstOverlappingRowOfAnySourceOnly) {
    const qint64 first = StoreSegment(15.0, 30.0, {{"Match_Source", 1}});
    const qint64 second = StoreSegment(12.0, 18.0);
    StoreSegment(10.0, 20.0, {{"Chr", 4}});
    StoreSegment(10.0, 20.0, {{"ProfileId", 2}});
    Match segment = Segment(10.0, 20.0);
    segment.cMS = 20;
    EXPECT_TRUE(segment.MatchMerged());
    EXPECT_EQ(Span(first), "10-30 20cM 1000");
    EXPECT_EQ(Span(second), "12-18 12cM 900");
    EXPECT_EQ(Count("Matches"), 4);
}

// Two different sources combine to 0, as 2 and 1 do. Source 4 is the exception: merged into a row
// of source 2 or 0, it leaves the stored source alone. Equal sources stay as they are.
TEST_F(MatchTest, AMergeCombinesSourcesExceptForCoA) {
    const struct {
        qint64 stored;
        qint64 incoming;
        qint64 result;
    } cases[] = {{2, 1, 0}, {2, 4, 2}, {2, 2, 2}, {0, 4, 0}};
    for (const auto& c : cases) {
        App::db->Execute("DELETE FROM Matches");
        const qint64 id = StoreSegment(10, 20, {{"Match_Source", c.stored}});
        Match segment = Segment(12, 18, c.incoming);
        // K5 is stored for source 2, so the lookup in Segment cannot be relied on for sources 1
        // and 4. Setting the id by hand keeps the stored row within reach in each case.
        segment.RelativeId = 5;
        segment.MatchMerged();
        EXPECT_EQ(Row("Matches", id).Integer("Match_Source"), c.result) << c.incoming;
    }
}

// ReplaceData decides between a stored and an incoming text when both are present. An empty column
// is filled under either setting, as Maternal_MRCA shows, and a group that is already set survives
// even when data is replaced.
TEST_F(MatchTest, AMergeFillsWhatIsEmptyAndKeepsWhatTheUserWrote) {
    const struct {
        const char* column;
        QVariant stored;
        QString kept;      // with ReplaceData off
        QString replaced;  // with ReplaceData on
    } cases[] = {
        {"Notes", "my note", "my note", "their note"},
        {"Maternal_MRCA", "", "Smith, Ann (3)", "Smith, Ann (3)"},
        {"Paternal_MRCA", "Doe, Jon (2)", "Doe, Jon (2)", "Lee, Al (2)"},
        {"Grp", "Lee-Doe", "Lee-Doe", "Lee-Doe"},  // a group is only ever filled
    };
    for (const bool replace : {false, true}) {
        App::Options.ReplaceData = replace;
        App::db->Execute("DELETE FROM Matches");
        const qint64 id = StoreSegment(10, 20);
        // A column name cannot be bound as a parameter, so it is put into the statement text,
        // while the value and the id are bound.
        for (const auto& c : cases)
            App::db->Execute(QString("UPDATE Matches SET %1 = ? WHERE Id = ?").arg(c.column),
                             {c.stored, id});
        Match segment = Segment(12, 18);
        segment.Match_Notes = "their note";
        // Ancestors arrive as "(3) Ann Smith" and are stored with the surname first and the number
        // last, as "Smith, Ann (3)".
        segment.MRCA_Maternal = "(3) Ann Smith";
        segment.MRCA_Paternal = "(2) Al Lee";
        segment.Grp = "Other";
        EXPECT_TRUE(segment.MatchMerged());
        const RowSet row = Row("Matches", id);
        for (const auto& c : cases)
            EXPECT_EQ(row.Text(c.column), replace ? c.replaced : c.kept) << c.column;
    }
}

// Just "?" counts as undecided here. A stored blank is a decision and stays blank, and an incoming
// blank does not overwrite "?". The group is filled in all four cases, whatever happens to the
// side, and loses its apostrophe and double quotes on the way in.
TEST_F(MatchTest, AMergeDecidesAnUndecidedSideAndFillsAnEmptyGroup) {
    const struct {
        QVariant storedSide;
        QString side;
        QString result;
    } cases[] = {{"?", "M", "M"}, {"?", "", "?"}, {"", "M", ""}, {"P", "M", "P"}};
    for (const auto& c : cases) {
        App::db->Execute("DELETE FROM Matches");
        const qint64 id = StoreSegment(10, 20, {{"Side", c.storedSide}});
        Match segment = Segment(12, 18);
        segment.Side = c.side;
        segment.Grp = "O'Neil-\"Doe\"";
        segment.MatchMerged();
        EXPECT_EQ(Row("Matches", id).Text("Side"), c.result);
        EXPECT_EQ(Row("Matches", id).Text("Grp"), "ONeil-Doe");
    }
}

// Unlike MatchMerged, the duplicate test looks at the source: a row of source 1 is no duplicate of
// a segment of source 2, but a row of the combined source 0 is. Finding one also widens it, here
// from 11-19 to 11-22 with 1000 SNPs, yet ErrorMsg keeps its earlier word.
TEST_F(MatchTest, ADuplicateIsAnOverlapOfTheSameSourceOrOfTheCombinedOne) {
    const qint64 other = StoreSegment(10, 20, {{"Match_Source", 1}});
    Match segment = Segment(12, 22);
    segment.ErrorMsg = "earlier";
    EXPECT_FALSE(segment.IsDuplicate()) << "another source's row is passed over";
    const qint64 combined = StoreSegment(11, 19, {{"Match_Source", 0}});
    EXPECT_TRUE(segment.IsDuplicate());
    EXPECT_EQ(Span(combined), "11-22 12cM 1000");
    EXPECT_EQ(Span(other), "10-20 12cM 900");
    EXPECT_EQ(segment.ErrorMsg, "earlier");

    // A relative combined from several sources merges whatever the source.
    App::db->Execute("UPDATE Relatives SET Data_Source = 0 WHERE Id = 5");
    // With the relative at source 0 the row of source 1 is accepted after all, and 5-15 widens it
    // from 10-20 to 5-20. This path does set the word "Match Merged".
    Match merging = Segment(5, 15);
    EXPECT_TRUE(merging.IsDuplicate());
    EXPECT_EQ(merging.ErrorMsg, "Match Merged");
    EXPECT_EQ(Span(other), "5-20 12cM 1000");
}

// A Match remembers that its merge found no overlap, which spares the duplicate test a second
// query for the same segment.
TEST_F(MatchTest, AfterAFruitlessMergeTheDuplicateTestAsksNoMore) {
    StoreSegment(40, 50);
    Match segment = Segment(10, 20);
    EXPECT_FALSE(segment.MatchMerged());
    // From here a read of Matches fails and is reported, so a false result with no message proves
    // that the table was not asked.
    TableReadBlocker blocker(*App::db, "Matches");
    EXPECT_FALSE(segment.IsDuplicate());
    EXPECT_TRUE(platform.messages.isEmpty());
    // Changing the chromosome makes the remembered answer invalid. The lookup then runs into the
    // blocker, reports one message and still returns false.
    segment.Chr = 4;
    EXPECT_FALSE(segment.IsDuplicate());
    ASSERT_EQ(platform.messages.size(), 1) << "another segment is looked up";
    EXPECT_TRUE(platform.messages.first().startsWith("Match/IsDuplicate"));
}

// The row takes its relative's name from the Relatives table, "Bob Lee", not from the incoming
// "Bobby". Double quotes are dropped from the group and from the ancestor's name.
TEST_F(MatchTest, ANewSegmentIsStoredUnderTheStoredRelativesName) {
    Match segment = Segment(10.0, 20.0);
    segment.Side = "M";
    segment.Grp = "Lee-\"Doe\"";
    segment.Match_Notes = "note";
    segment.MRCA_Paternal = "(2) Al \"Big\" Lee";
    EXPECT_TRUE(segment.AddMatchToDatabase());
    const RowSet row = App::db->Query("SELECT * FROM Matches");
    EXPECT_EQ(row.Text("Relative_Name"), "Bob Lee");
    EXPECT_EQ(row.Text("Profile_Name"), "Profile 1");
    EXPECT_EQ(row.Integer("Match_Source"), 2);
    EXPECT_EQ(row.Text("Grp"), "Lee-Doe");
    EXPECT_EQ(row.Text("Paternal_MRCA"), "Lee, Al Big (2)");
    EXPECT_EQ(row.Text("Notes"), "note");
    EXPECT_FALSE(row.Boolean("isHidden"));
    EXPECT_EQ(row.Text("Date_Added"), QDate::currentDate().toString("yyyy-MM-dd"));
    EXPECT_EQ(Counted(), (QMap<QString, qint64>{{"Added", 1}}));
    const RowSet pair = Pair(5, 1);
    EXPECT_EQ(pair.Integer("Segments"), 1) << "the totals are recounted";
    EXPECT_EQ(pair.Double("DNA_Shared"), 10);
}

// The id -1 stands for a relative that is not stored yet. Adding the segment creates the relative,
// writes the new id back into the Match and counts two additions, one for the relative and one for
// the segment.
TEST_F(MatchTest, ASegmentOfANewRelativeCreatesTheRelativeFirst) {
    Match segment = Segment(10, 20);
    segment.MatchKey = "K8";
    segment.RelativeId = -1;
    segment.RelativeName = "Ann Roe";
    segment.RelativeData.DataSource = 2;
    // This total must not survive: the link ends up with 10 cM, recounted from the one stored
    // segment, instead of 55.
    segment.RelativeData.TotalCMS = 55;
    EXPECT_TRUE(segment.AddMatchToDatabase());
    const qint64 id = Globals::ToRelativeId("K8", 2);
    EXPECT_EQ(segment.RelativeId, id);
    EXPECT_EQ(Row("Relatives", id).Text("Relative_Name"), "Ann Roe");
    EXPECT_EQ(Read("SELECT Relative_Name FROM Matches"), "Ann Roe");
    EXPECT_EQ(Counted(), (QMap<QString, qint64>{{"Added", 2}}));
    EXPECT_EQ(Pair(id, 1).Double("DNA_Shared"), 10);
}

TEST_F(MatchTest, ASegmentWhoseRelativeIsRefusedIsNotStored) {
    const struct {
        const char* key;
        bool addRelatives;
        bool skipRelatives;
        bool usePrimaryKey;
        const char* word;
    } cases[] = {
        {"K8", false, false, false, "New Relative Skipped"},
        {"", true, false, false, "Primary Key Blank"},
        {"K5", true, true, false, "Existing Relative Skipped"},
        {"K5", true, false, true, "Skipped Other Relative"},
    };
    // The last two cases use the stored K5 and expect a refusal, so its key is marked as neither
    // new nor primary.
    App::db->Execute("UPDATE MatchKeys SET IsNew = 0, isPrimaryKey = 0");
    for (const auto& c : cases) {
        App::Options.ImportAddRelatives = c.addRelatives;
        App::Options.SkipRelatives = c.skipRelatives;
        App::Options.UsePrimaryKey = c.usePrimaryKey;
        Match segment = Segment(10, 20);
        segment.MatchKey = c.key;
        segment.RelativeId = Globals::ToRelativeId(c.key, 2);
        // The word of an earlier step has to give way to the reason for the refusal, or the caller
        // would report a merge that did not happen.
        segment.ErrorMsg = "Match Merged";
        EXPECT_FALSE(segment.AddMatchToDatabase()) << c.word;
        EXPECT_EQ(segment.ErrorMsg, c.word);
    }
    EXPECT_EQ(Count("Matches"), 0);
    // The count still stands at the one relative from SetUp, so the refused K8 and the blank key
    // left no relative behind.
    EXPECT_EQ(Count("Relatives"), 1);
    EXPECT_TRUE(App::ErrorMessages.isEmpty());
}

// Both segments carry an address, but it reaches the relative only with RelativeDataChanged set.
// The counts follow: two segments added, one relative updated.
TEST_F(MatchTest, AKnownRelativesFieldsAreWrittenOnlyWhenTheLineCarriesThem) {
    Match plain = Segment(10, 20);
    plain.RelativeData.Email = "b@x.org";
    EXPECT_TRUE(plain.AddMatchToDatabase());
    EXPECT_EQ(Row("Relatives", 5).Text("Contact_Email"), "");

    Match carrying = Segment(30, 40);
    carrying.RelativeData.Email = "b@x.org";
    carrying.RelativeDataChanged = true;
    EXPECT_TRUE(carrying.AddMatchToDatabase());
    EXPECT_EQ(Row("Relatives", 5).Text("Contact_Email"), "b@x.org");
    EXPECT_EQ(Counted(), (QMap<QString, qint64>{{"Added", 2}, {"Updated", 1}}));
}

TEST_F(MatchTest, ASegmentOfADeletedRelativesKeyGoesToARelativeMadeAnew) {
    // Foreign keys are switched off for the deletion so that the key K5 remains and points at a
    // relative that no longer exists.
    App::db->Execute("PRAGMA foreign_keys = OFF");
    App::db->Execute("DELETE FROM Relatives WHERE Id = 5");
    App::db->Execute("PRAGMA foreign_keys = ON");
    Match segment = Segment(10, 20);
    // The lookup still answers 5 from the orphaned key. Adding the segment has to notice the gap,
    // create a relative under another id and move both the key and the segment to it.
    ASSERT_EQ(segment.RelativeId, 5);
    EXPECT_TRUE(segment.AddMatchToDatabase());
    EXPECT_NE(segment.RelativeId, 5);
    EXPECT_EQ(Ids("SELECT RelativeId FROM Matches"), QVector<qint64>{segment.RelativeId});
    EXPECT_EQ(Ids("SELECT RelativeId FROM MatchKeys"), QVector<qint64>{segment.RelativeId});
}

// Inside a session the recount is put off until Finish or the end of the scope. The third segment,
// 35-45 with 25 cM, merges into 30-40 and raises its 15 cM to 25, so Finish finds two segments
// with 10 + 25 = 35 cM.
TEST_F(MatchTest, WithinASessionTotalsAreRecountedOnceAtItsEnd) {
    {
        WriterSession session;
        Match first = Segment(10, 20);
        EXPECT_TRUE(first.AddMatchToDatabase());
        Match second = Segment(30, 40);
        second.cMS = 15;
        EXPECT_TRUE(second.AddMatchToDatabase());
        Match merged = Segment(35, 45);
        merged.cMS = 25;
        EXPECT_TRUE(merged.MatchMerged());
        EXPECT_EQ(Count("RelativeToProfile"), 0) << "not yet";
        session.Finish();
        EXPECT_EQ(Pair(5, 1).Integer("Segments"), 2);
        EXPECT_EQ(Pair(5, 1).Double("DNA_Shared"), 35);
        // A segment added after Finish is not lost: leaving the scope recounts again and gives
        // three.
        Match later = Segment(50, 60);
        EXPECT_TRUE(later.AddMatchToDatabase());
    }
    EXPECT_EQ(Pair(5, 1).Integer("Segments"), 3) << "the end of the session recounts the rest";
}

// The total is 30 because the merged row keeps the larger of 12 and 30 cM, and no Finish is needed
// to see it.
TEST_F(MatchTest, AMergeWithoutASessionRecountsAtOnce) {
    StoreSegment(10, 20);
    Match segment = Segment(15, 25);
    segment.cMS = 30;
    EXPECT_TRUE(segment.MatchMerged());
    EXPECT_EQ(Pair(5, 1).Double("DNA_Shared"), 30);
}

TEST_F(MatchTest, DatabaseErrorsGiveFailureWordsNeverTheEarlierOutcome) {
    // The row must be stored before writes to the table are refused.
    StoreSegment(10, 20);
    RefuseWrites("Matches");
    Match merging = Segment(15, 25);
    // A failed merge reports through ErrorMsg alone, while a failed add outside an import also
    // shows a message.
    EXPECT_FALSE(merging.MatchMerged());
    EXPECT_EQ(merging.ErrorMsg, "Merge Error");
    EXPECT_TRUE(platform.messages.isEmpty());

    Match adding = Segment(30, 40);
    adding.ErrorMsg = "Match Merged";
    EXPECT_FALSE(adding.AddMatchToDatabase());
    EXPECT_EQ(adding.ErrorMsg, "Database Error: refused");
    ASSERT_EQ(platform.messages.size(), 1);
    EXPECT_TRUE(platform.messages.first().startsWith("AddMatchToDatabase"));

    // While an import runs, the same failure sets the word but shows no further message, so the
    // count stays at the one from before.
    App::ImportState = App::ImportThreadState::Running;
    Match imported = Segment(30, 40);
    EXPECT_FALSE(imported.AddMatchToDatabase());
    EXPECT_EQ(imported.ErrorMsg, "Database Error: refused");
    EXPECT_EQ(platform.messages.size(), 1) << "the store step logs the word";
    EXPECT_TRUE(App::ErrorMessages.isEmpty());
}

// The text joins profile, relative, side and chromosome without separators: 3, 125, M and 7 give
// "3125M7". A fresh record has -1 for both ids, "?" for the side and 0 for the chromosome.
TEST_F(MatchTest, TheRecordAsTextAndItsDefaults) {
    const Match fresh;
    EXPECT_EQ(fresh.ToString(), "-1-1?0");
    EXPECT_EQ(fresh.RelativeData.Id, -1);
    Match segment;
    segment.ProfileId = 3;
    segment.RelativeId = 125;
    segment.Side = "M";
    segment.Chr = 7;
    EXPECT_EQ(segment.ToString(), "3125M7");
}

// Both keys are resolved to relative ids before the row is written. K9 belongs to no stored
// relative, so the second call returns false.
TEST_F(MatchTest, TheTwoKitsOfALineBecomeATriangulation) {
    AddKeyedRelative(6, "K6", 2);
    Match segment = Segment(10, 20);
    segment.MatchKey1 = "K5";
    segment.MatchKey2 = "K6";
    EXPECT_TRUE(segment.AddTriangulation());
    const RowSet row = App::db->Query("SELECT * FROM Triangulations");
    EXPECT_EQ(row.Integer("RelativeId1"), 5);
    EXPECT_EQ(row.Integer("RelativeId2"), 6);
    EXPECT_EQ(row.Integer("Chr"), 3);
    EXPECT_EQ(row.Double("cMs"), 10);
    segment.MatchKey2 = "K9";
    EXPECT_FALSE(segment.AddTriangulation());
}

}  // namespace
