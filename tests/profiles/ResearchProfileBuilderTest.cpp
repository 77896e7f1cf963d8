/*
 * Tests ResearchProfileBuilder, which copies a relative's segments from the other profiles into a
 * research profile, takes along the overlapping segments of ICW relatives, merges duplicates and
 * links each copied relative to the profile. The tests seed rows with AddSegment and AddICW, run
 * the builder, and read the result back as lines of text that can be compared whole. The order of
 * seeding counts, because it decides which row is stored first and so which one a merge keeps. The
 * failure tests refuse a write or a read and compare the tables before and after the call.
 */
#include <QRegularExpression>

#include "common/Dates.h"
#include "common/RecordFixture.h"
#include "profiles/ResearchProfileBuilder.h"
#include "support/CrashInCommit.h"
#include "support/GeneratedResearch.h"
#include "support/StatementCounter.h"
#include "support/TableReadBlocker.h"

namespace {

// The same 3 is written out in the trigger texts and the expected rows below, so a change here has
// to be made there too.
constexpr qint64 kResearchProfile = 3;

// Filled by position: {2, 1, 15, 40, 25, 90} is a segment in profile 2 from source 1, reaching
// from 15 to 40 with 25 cM and 90 SNPs.
struct Placed {
    qint64 profile;
    qint64 source;
    double start;
    double end;
    double cMs;
    qint64 snps;
};

class ResearchProfileBuilderTest : public RecordFixture {
  protected:
    void SetUp() override {
        RecordFixture::SetUp();
        AddRelatives({1, 2, 3, 4});
    }

    // Returns the new row's Id. The notes and the two MRCA names are the same in each row, so that
    // a test can check that a copy carries them over.
    static qint64 AddSegment(qint64 profile, qint64 relative, qint64 chr, double start, double end,
                             double cMs = 10, qint64 source = 1, const QString& group = "G") {
        return Add("Matches", {{"ProfileId", profile},
                               {"RelativeId", relative},
                               {"Chr", chr},
                               {"Start_Point", start},
                               {"End_Point", end},
                               {"cMs", cMs},
                               {"SNPs", 100},
                               {"Match_Source", source},
                               {"Grp", group},
                               {"Notes", "note"},
                               {"Maternal_MRCA", "Ann Smith"},
                               {"Paternal_MRCA", "John Smith"}});
    }
    static qint64 AddSegment(qint64 relative, qint64 chr, const Placed& placed) {
        const qint64 id = AddSegment(placed.profile, relative, chr, placed.start, placed.end,
                                     placed.cMs, placed.source);
        // The insert above gives 100 SNPs to each row, so the wanted number is written afterwards.
        App::db->Execute("UPDATE Matches SET SNPs = ? WHERE Id = ?", {placed.snps, id});
        return id;
    }
    // An ICW pair is a Triangulations row with Chr 0. The pair holds in both directions, so either
    // relative may come first.
    static void AddICW(qint64 relative1, qint64 relative2) {
        Add("Triangulations", {{"RelativeId1", relative1}, {"RelativeId2", relative2}, {"Chr", 0}});
    }

    // Uses a new builder for each call, so a second Build knows of the first only through the
    // database. An empty group chooses the segments of all groups.
    static bool Build(qint64 relative, const QString& group = {}) {
        return ResearchProfileBuilder(kResearchProfile).AddSegments(relative, group);
    }

    // The research profile's segments as "relative:chr:start-end:group".
    static QStringList ResearchSegments() {
        QStringList segments;
        // Match_Source settles the order of rows that start at the same point, which rows of one
        // relative from different sources may do.
        RowSet rows = App::db->Query(
            "SELECT RelativeId, Chr, Start_Point, End_Point, Grp FROM Matches WHERE ProfileId = ? "
            "ORDER BY RelativeId, Chr, Start_Point, Match_Source",
            {kResearchProfile});
        for (; !rows.AfterLastRow(); rows.MoveToNextRow()) {
            segments.append(QString("%1:%2:%3-%4:%5")
                                .arg(rows.Integer("RelativeId"))
                                .arg(rows.Integer("Chr"))
                                .arg(rows.Double("Start_Point"))
                                .arg(rows.Double("End_Point"))
                                .arg(rows.Text("Grp")));
        }
        return segments;
    }
    // Every column of every row of the tables the builder writes.
    static QStringList Snapshot() {
        // Covers all profiles and includes the Ids, so a change to a source row, or a row replaced
        // by an equal one under a new Id, shows as a difference.
        QStringList lines;
        for (const char* table : {"Matches", "RelativeToProfile"}) {
            RowSet rows = App::db->Query(QString("SELECT * FROM %1 ORDER BY Id").arg(table));
            for (; !rows.AfterLastRow(); rows.MoveToNextRow()) {
                QStringList cells;
                for (int column = 0; column < rows.ColumnCount(); ++column)
                    cells.append(rows.Value(column).toString());
                lines.append(cells.join('|'));
            }
        }
        return lines;
    }
    static qint64 Links(qint64 relative) {
        return Count("RelativeToProfile", "ProfileId = ? AND RelativeId = ?",
                     {kResearchProfile, relative});
    }
};

// The copying rule for an ICW relative's segment, by its reach into the copied one.
struct OverlapCase {
    // Becomes the last part of the test's name, so it has to be unique within the suite and made
    // of letters, digits and underscores only, as GoogleTest demands.
    const char* name;
    double s, e;    // the copied segment
    double rs, re;  // the ICW relative's segment in the same profile
    // Measured in the same unit as the start and end points, as it is compared with the length of
    // the overlap.
    qint64 tolerance;
    bool copied;
};

class ResearchProfileOverlapTest : public ResearchProfileBuilderTest,
                                   public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(ResearchProfileOverlapTest, CopiesTheICWSegmentsThatReachFarEnough) {
    const OverlapCase& c = GetParam();
    // The option is global, so each case sets it before the build, those with 0 included.
    App::Options.OverlappingLength = c.tolerance;
    AddICW(1, 2);
    AddSegment(1, 1, 5, c.s, c.e);
    AddSegment(1, 2, 5, c.rs, c.re);
    ASSERT_TRUE(Build(1));
    EXPECT_EQ(Count("Matches", "ProfileId = ? AND RelativeId = 2", {kResearchProfile}),
              c.copied ? 1 : 0);
    // The tolerance applies to ICW segments only: relative 1's own segment is copied even where it
    // is shorter than the tolerance, as 10-12 is with 5.
    EXPECT_EQ(Count("Matches", "ProfileId = ? AND RelativeId = 1", {kResearchProfile}), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Reach, ResearchProfileOverlapTest,
    ::testing::Values(OverlapCase{"ReachesInByTheTolerance", 10, 30, 20, 60, 5, true},
                      OverlapCase{"ReachesInTooLittle", 10, 30, 26, 60, 5, false},
                      OverlapCase{"ReachesOverTheStart", 10, 30, 5, 40, 5, true},
                      OverlapCase{"LiesInsideTooShort", 10, 30, 12, 14, 5, false},
                      OverlapCase{"ContainsTheCopiedSegment", 10, 12, 9, 13, 5, true},
                      OverlapCase{"FractionsCount", 10.7, 25.9, 20.5, 40, 5, true},
                      OverlapCase{"FractionsCountShort", 10.7, 25.4, 20.5, 40, 5, false},
                      OverlapCase{"PlainOverlapWithoutTolerance", 10, 30, 29, 60, 0, true},
                      OverlapCase{"InsideWithoutTolerance", 10, 30, 12, 14, 0, true},
                      OverlapCase{"TouchingIsNoCandidate", 10, 30, 30, 40, 0, false},
                      OverlapCase{"TouchingAfterRoundingIsNoCandidate", 10, 30.04, 30, 40, 0,
                                  false}),
    [](const auto& info) { return std::string(info.param.name); });

// Two segments of relative 1 on one chromosome, the first one stored first;
// what the research profile holds after copying, as "start-end:cMs:snps:source".
struct MergeCase {
    const char* name;
    Placed first;
    Placed second;
    // Listed by start and then by source, the order in which the test reads the rows.
    QStringList expected;
};

class ResearchProfileMergeTest : public ResearchProfileBuilderTest,
                                 public ::testing::WithParamInterface<MergeCase> {};

// Two segments of a relative merge when they overlap and have the same source, or when the stored
// row has source 0, the Combined one, which takes in the others. If a segment is placed in the
// research profile, it serves as the row already stored there.
TEST_P(ResearchProfileMergeTest, MergesOverlapsOfAFittingSource) {
    const MergeCase& c = GetParam();
    AddSegment(1, 7, c.first);
    AddSegment(1, 7, c.second);
    ASSERT_TRUE(Build(1));
    QStringList rows;
    RowSet stored = App::db->Query(
        "SELECT * FROM Matches WHERE ProfileId = ? ORDER BY Start_Point, Match_Source",
        {kResearchProfile});
    for (; !stored.AfterLastRow(); stored.MoveToNextRow()) {
        rows.append(QString("%1-%2:%3:%4:%5")
                        .arg(stored.Double("Start_Point"))
                        .arg(stored.Double("End_Point"))
                        .arg(stored.Double("cMs"))
                        .arg(stored.Integer("SNPs"))
                        .arg(stored.Integer("Match_Source")));
    }
    EXPECT_EQ(rows, c.expected);
}

// A merge takes the smaller start and the larger of the ends, cMs and SNPs, each on its own: 10-30
// with 20 cM and 100 SNPs and 15-40 with 25 cM and 90 SNPs give 10-40 with 25 cM and 100 SNPs. A
// Combined row keeps its source 0 when it absorbs source 2. Segments that merely touch, as 10-30
// and 30-45 do at 30, stay two rows.
INSTANTIATE_TEST_SUITE_P(Widening, ResearchProfileMergeTest,
                         ::testing::Values(MergeCase{"SameSourceInTwoProfilesGivesOneWideRow",
                                                     {1, 1, 10, 30, 20, 100},
                                                     {2, 1, 15, 40, 25, 90},
                                                     {"10-40:25:100:1"}},
                                           MergeCase{"WideningTakesTheSmallerStartToo",
                                                     {1, 1, 15, 40, 25, 90},
                                                     {2, 1, 10, 30, 20, 120},
                                                     {"10-40:25:120:1"}},
                                           MergeCase{"OtherSourcesKeepRowsOfTheirOwn",
                                                     {1, 1, 10, 30, 20, 100},
                                                     {2, 2, 15, 40, 25, 90},
                                                     {"10-30:20:100:1", "15-40:25:90:2"}},
                                           MergeCase{"CombinedRowAbsorbsEverySource",
                                                     {kResearchProfile, 0, 10, 30, 20, 100},
                                                     {2, 2, 15, 40, 25, 90},
                                                     {"10-40:25:100:0"}},
                                           MergeCase{"TouchingIsNoDuplicate",
                                                     {kResearchProfile, 1, 10, 30, 20, 100},
                                                     {2, 1, 30, 45, 25, 90},
                                                     {"10-30:20:100:1", "30-45:25:90:1"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResearchProfileBuilderTest, WideningKeepsTheStoredRowsOtherColumns) {
    AddSegment(1, 1, 1, 10, 30, 20, 1, "G");
    AddSegment(2, 1, 1, 5, 30, 20, 1, "G");
    // Makes the second row differ from the first in more than its reach. Profile 1's row is taken
    // first although it starts later, so the merge moves the start from 10 to 5 but keeps group G
    // and the first note.
    App::db->Execute("UPDATE Matches SET Grp = 'H', Notes = 'later' WHERE ProfileId = 2");
    ASSERT_TRUE(Build(1, {}));
    EXPECT_EQ(ResearchSegments(), QStringList{"1:1:5-30:G"});
    EXPECT_EQ(Read("SELECT Notes FROM Matches WHERE ProfileId = ?", {kResearchProfile}), "note");
}

// The overlaps with relative 1's 10-30 decide: 12-40 shares 18 and 20-60 shares 10, but 26-50
// shares only 4. The test leaves OverlappingLength as it finds it, so the expected rows hold for a
// tolerance between 4 and 10.
TEST_F(ResearchProfileBuilderTest, CopiesOnlyQualifyingSegmentsOfICWRelativesInTheSameProfile) {
    AddICW(1, 2);
    AddICW(4, 1);  // stored the other way round
    AddSegment(1, 1, 1, 10, 30);
    // Comes along although the build asks for group G, because it overlaps a chosen segment. With
    // the same source as 10-30 it would be merged into that row instead of getting its own.
    AddSegment(1, 1, 1, 15, 28, 10, 2, "H");  // its own other group, another source
    AddSegment(1, 2, 1, 12, 40, 10, 1, "Other");
    // Were it copied, it would widen relative 2's row from 12-40 to 12-50 rather than add a row,
    // as both have the same source.
    AddSegment(1, 2, 1, 26, 50);  // reaches in too little
    AddSegment(1, 3, 1, 0, 100);  // not ICW: never copied
    AddSegment(1, 4, 1, 20, 60);
    AddSegment(2, 4, 1, 10, 30);  // in another profile
    AddSegment(1, 4, 2, 10, 30);  // on another chromosome
    ASSERT_TRUE(Build(1, "G"));
    EXPECT_EQ(ResearchSegments(),
              (QStringList{"1:1:10-30:G", "1:1:15-28:H", "2:1:12-40:Other", "4:1:20-60:G"}));
}

// The group limits only the segments that the copying starts from. Relative 2's segment on
// chromosome 3 comes along only when relative 1's segment of group Z is chosen, here through the
// empty group. A group that matches nothing is no failure: the build returns true and stores no
// segment.
TEST_F(ResearchProfileBuilderTest, TheGroupChoosesTheSegmentsThatAreCopied) {
    AddICW(1, 2);
    AddSegment(1, 1, 1, 10, 30, 10, 1, "G");
    AddSegment(1, 1, 3, 10, 30, 10, 1, "Z");
    AddSegment(1, 2, 3, 10, 30, 10, 1, "Z");
    const struct {
        QString group;
        QStringList expected;
    } cases[] = {
        {"G", {"1:1:10-30:G"}},
        {"z", {}},  // the database compares letter case too
        {"None", {}},
        {"", {"1:1:10-30:G", "1:3:10-30:Z", "2:3:10-30:Z"}},
    };
    for (const auto& c : cases) {
        // Without this, the copies of the case before would still be there and would show up in
        // the next result.
        App::db->Execute("DELETE FROM Matches WHERE ProfileId = ?", {kResearchProfile});
        ASSERT_TRUE(Build(1, c.group));
        EXPECT_EQ(ResearchSegments(), c.expected) << c.group.toStdString();
    }
}

// Relative 2's segment in profile 1 has the same reach as relative 1's, but that one lies in the
// research profile, from which no copying starts. The snapshot also covers the links, so a
// relative without a copied segment gets no link either.
TEST_F(ResearchProfileBuilderTest, SegmentsOfTheResearchProfileItselfAreNotCopiedOrFollowed) {
    AddICW(1, 2);
    AddSegment(kResearchProfile, 1, 1, 10, 30);
    AddSegment(1, 2, 1, 10, 30);
    const QStringList before = Snapshot();
    ASSERT_TRUE(Build(1));
    EXPECT_EQ(Snapshot(), before);
}

// The first build has to merge 10-30 and 12-35 into one row, keep another source apart, handle
// chromosome 23 and reach relative 3 through profile 2. The second build meets all those rows
// again and must neither widen, add nor recount anything.
TEST_F(ResearchProfileBuilderTest, BuildingAgainChangesNothing) {
    AddICW(1, 2);
    AddICW(1, 3);
    AddSegment(1, 1, 1, 10, 30, 20);
    AddSegment(2, 1, 1, 12, 35, 22);
    AddSegment(1, 1, 23, 40, 60, 15);
    AddSegment(1, 2, 1, 15, 40, 30, 2);
    AddSegment(2, 3, 1, 20, 34, 12);
    AddSegment(1, 3, 9, 20, 34, 12);
    ASSERT_TRUE(Build(1));
    const QStringList built = Snapshot();
    // Without any copies, the comparison below would hold for a build that does nothing.
    ASSERT_GT(Count("Matches", "ProfileId = ?", {kResearchProfile}), 0);
    ASSERT_TRUE(Build(1));
    EXPECT_EQ(Snapshot(), built);
}

// The copy takes its reach, SNPs, source, group, notes and MRCA names from the source row, while
// the profile name is that of the research profile and the date is today's. The points 10.25 and
// 30.5 are exact in binary, so they can be compared for equality.
TEST_F(ResearchProfileBuilderTest, NewSegmentsCarryTheResearchProfileAndTheRelativesName) {
    AddSegment(1, 1, 4, 10.25, 30.5, 20);
    ASSERT_TRUE(Build(1));
    const RowSet row =
        App::db->Query("SELECT * FROM Matches WHERE ProfileId = ?", {kResearchProfile});
    ASSERT_FALSE(row.AfterLastRow());
    EXPECT_EQ(row.Text("Profile_Name"), "Profile 3");
    EXPECT_EQ(row.Text("Relative_Name"), "Relative 1");
    EXPECT_EQ(row.Text("Side"), "?");
    EXPECT_EQ(row.Text("Grp"), "G");
    EXPECT_EQ(row.Double("Start_Point"), 10.25);
    EXPECT_EQ(row.Double("End_Point"), 30.5);
    EXPECT_EQ(row.Integer("SNPs"), 100);
    EXPECT_EQ(row.Integer("Match_Source"), 1);
    EXPECT_EQ(row.Text("Notes"), "note");
    EXPECT_EQ(row.Text("Maternal_MRCA"), "Ann Smith");
    EXPECT_EQ(row.Text("Paternal_MRCA"), "John Smith");
    EXPECT_FALSE(row.Boolean("isHidden"));
    EXPECT_EQ(row.Text("Date_Added"), Globals::CurrentDate().toString("yyyy-MM-dd"));
}

// The two autosomal segments give 2 segments, 20 + 30 = 50 cM and a largest one of 30. With both
// on chromosome 23 there is nothing to total, so the link keeps what the first segment gave it: 1
// segment, 20 cM and no largest segment.
TEST_F(ResearchProfileBuilderTest, TheLinkTakesTheTotalsOutsideTheXChromosome) {
    const struct {
        const char* name;
        qint64 chr1, chr2;
        qint64 segments;
        double shared;
        QVariant largest;
    } cases[] = {
        {"autosomes", 1, 2, 2, 50, 30.0},
        {"X only keeps the first segment's values", 23, 23, 1, 20, QVariant()},
    };
    for (const auto& c : cases) {
        // The link has to be created anew in each case, as its first values are part of what is
        // tested.
        App::db->Execute("DELETE FROM RelativeToProfile");
        App::db->Execute("DELETE FROM Matches");
        AddSegment(1, 1, c.chr1, 10, 30, 20);
        AddSegment(1, 1, c.chr2, 50, 70, 30);
        ASSERT_TRUE(Build(1));
        const RowSet link =
            App::db->Query("SELECT * FROM RelativeToProfile WHERE ProfileId = ? AND RelativeId = 1",
                           {kResearchProfile});
        ASSERT_EQ(link.RowCount(), 1) << c.name;
        EXPECT_EQ(link.Integer("Segments"), c.segments) << c.name;
        EXPECT_EQ(link.Double("DNA_Shared"), c.shared) << c.name;
        // An empty QVariant also converts to 0, so the comparison of numbers below could not tell
        // a missing largest segment from a stored 0.
        EXPECT_EQ(link.Value("Largest_Segment").isNull(), c.largest.isNull()) << c.name;
        EXPECT_EQ(link.Double("Largest_Segment"), c.largest.toDouble()) << c.name;
        EXPECT_EQ(link.Text("Side"), "?") << c.name;
    }
}

// Relative 2 is first copied as an ICW relative of 1 and then in its own turn. Its 5-35 meets the
// copy stored earlier and is not counted twice, so the link ends with 2 segments and 15 + 30 = 45
// cM.
TEST_F(ResearchProfileBuilderTest, TotalsCountTheCopiesOfEveryRelativeOfTheRun) {
    AddICW(1, 2);
    AddSegment(1, 1, 1, 10, 30, 20);
    AddSegment(1, 2, 1, 5, 35, 15);  // copied with relative 1's segment
    AddSegment(1, 2, 2, 50, 70, 30);  // copied as relative 2's own
    ASSERT_TRUE(ResearchProfileBuilder(kResearchProfile).AddSegments(QVector<qint64>{1, 2}, {}));
    const RowSet link = App::db->Query(
        "SELECT * FROM RelativeToProfile WHERE ProfileId = ? AND RelativeId = 2", {kResearchProfile});
    ASSERT_EQ(link.RowCount(), 1);
    EXPECT_EQ(link.Integer("Segments"), 2);
    EXPECT_EQ(link.Double("DNA_Shared"), 45);
}

TEST_F(ResearchProfileBuilderTest, ALaterBatchFindsTheCopiesOfTheBatchesBefore) {
    AddICW(1, 2);
    AddSegment(1, 1, 1, 10, 30, 20);
    AddSegment(1, 2, 1, 5, 35, 15);
    AddSegment(1, 2, 2, 50, 70, 30);
    // Relative 2 comes after fifty others, in the next committed batch.
    QVector<qint64> relatives{1};
    // Adds the 49 relatives 101 to 149, which have no segments and so store nothing. With relative
    // 1 they make fifty, and relative 2 becomes the 51st.
    for (qint64 none = 101; none < 150; ++none) relatives.append(none);
    relatives.append(2);
    ASSERT_TRUE(ResearchProfileBuilder(kResearchProfile).AddSegments(relatives, {}));
    EXPECT_EQ(ResearchSegments(), QStringList({"1:1:10-30:G", "2:1:5-35:G", "2:2:50-70:G"}));
    const RowSet link =
        App::db->Query("SELECT * FROM RelativeToProfile WHERE ProfileId = ? AND RelativeId = 2",
                       {kResearchProfile});
    ASSERT_EQ(link.RowCount(), 1);
    // One segment was stored in the first batch and one in the second, so the total has to be read
    // from the stored rows and not only from the work of the current batch.
    EXPECT_EQ(link.Integer("Segments"), 2);
}

// A link may carry what the user entered, here the relationship and the side. The build must not
// replace them with the values of a new link, such as the side "?", nor add a second link.
TEST_F(ResearchProfileBuilderTest, AnExistingLinkIsKept) {
    Add("RelativeToProfile", {{"ProfileId", kResearchProfile},
                              {"RelativeId", 1},
                              {"Relationship", "Uncle"},
                              {"Side", "P"}});
    AddSegment(1, 1, 1, 10, 30, 20);
    ASSERT_TRUE(Build(1));
    EXPECT_EQ(Links(1), 1);
    EXPECT_EQ(Read("SELECT Side || Relationship FROM RelativeToProfile WHERE ProfileId = ?",
                   {kResearchProfile}),
              "PUncle");
}

// Failures: whatever step fails, the relative's work is undone and reported.

TEST_F(ResearchProfileBuilderTest, AFailedInsertUndoesTheRelativesEarlierRows) {
    // Relative 1's own segment is stored before relative 2's insert is refused. RAISE(ABORT) takes
    // back only the failing statement, so the builder itself has to undo the earlier row.
    AddICW(1, 2);
    AddSegment(1, 1, 1, 10, 30);
    AddSegment(1, 2, 1, 12, 40);
    App::db->Execute(
        "CREATE TRIGGER refuse_icw BEFORE INSERT ON Matches WHEN NEW.RelativeId = 2 BEGIN SELECT "
        "RAISE(ABORT, 'refused'); END");
    const QStringList before = Snapshot();
    EXPECT_FALSE(Build(1));
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(platform.messages, QStringList{"ResearchProfile Database Error: refused"});
}

TEST_F(ResearchProfileBuilderTest, AFailedWideningIsAFailureAndStoresNoDuplicate) {
    // The stored 12-30 and the new 10-30 have the same source, so the build must move the start to
    // 10 with an UPDATE, which the trigger refuses. That failure must not be taken for "no
    // duplicate found", or the build would go on and insert a second, overlapping row.
    AddSegment(kResearchProfile, 1, 1, 12, 30);
    AddSegment(1, 1, 1, 10, 30);
    App::db->Execute(
        "CREATE TRIGGER refuse_widening BEFORE UPDATE ON Matches BEGIN SELECT RAISE(ABORT, "
        "'refused'); END");
    const QStringList before = Snapshot();
    EXPECT_FALSE(Build(1));
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(platform.messages, QStringList{"Match/IsDuplicate Database Error: refused"});
}

// A read that fails must not pass for one that finds no rows: the build would then store segments
// without a proper link or without the ICW relatives. The start of the message names the step
// whose read failed.
TEST_F(ResearchProfileBuilderTest, AFailedReadUndoesTheRelativesWorkAndSaysWhichRead) {
    const struct {
        const char* table;
        const char* context;
    } reads[] = {{"RelativeToProfile", "Relative/AddProfileToRelative"},
                 {"Triangulations", "ToICW"}};
    Add("RelativeToProfile", {{"ProfileId", kResearchProfile}, {"RelativeId", 1}});
    AddICW(1, 2);
    AddSegment(1, 1, 1, 10, 30);
    AddSegment(1, 2, 1, 12, 40);
    for (const auto& read : reads) {
        SCOPED_TRACE(read.table);
        platform.messages.clear();
        const QStringList before = Snapshot();
        {
            // Lives only within these braces, because the snapshot after them reads
            // RelativeToProfile itself.
            const TableReadBlocker blocked(*App::db, read.table);
            EXPECT_FALSE(Build(1));
        }
        EXPECT_EQ(Snapshot(), before) << "nothing is stored without the part that was not read";
        ASSERT_EQ(platform.messages.size(), 1);
        EXPECT_TRUE(platform.messages.first().startsWith(read.context));
    }
}

// The segment and its link are stored together or not at all, so a refused link also takes back
// the segment.
TEST_F(ResearchProfileBuilderTest, AFailedLinkInsertUndoesTheSegment) {
    AddSegment(1, 1, 1, 10, 30);
    RefuseWrites("RelativeToProfile");
    EXPECT_FALSE(Build(1));
    EXPECT_EQ(Count("Matches", "ProfileId = ?", {kResearchProfile}), 0);
    EXPECT_EQ(platform.messages,
              QStringList{"Relative/AddProfileToRelative Database Error: refused"});
}

// Each relative has one segment on a chromosome of its own and no ICW pair, so no relative's rows
// come from another's turn. Relative 1 stays stored with its link, relative 2 fails, and relative
// 3 is not tried any more.
TEST_F(ResearchProfileBuilderTest, AFailureAmongSeveralRelativesKeepsTheOnesBeforeAndEndsTheRun) {
    for (const qint64 relative : {1, 2, 3}) AddSegment(1, relative, relative, 10, 30);
    App::db->Execute(
        "CREATE TRIGGER refuse_second BEFORE INSERT ON Matches WHEN NEW.ProfileId = 3 AND "
        "NEW.RelativeId = 2 BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_FALSE(ResearchProfileBuilder(kResearchProfile).AddSegments(QVector<qint64>{1, 2, 3}, {}));
    EXPECT_EQ(ResearchSegments(), QStringList{"1:1:10-30:G"});
    EXPECT_EQ(Links(1), 1);
    EXPECT_EQ(Links(2) + Links(3), 0);
    EXPECT_EQ(platform.messages, QStringList{"ResearchProfile Database Error: refused"});

    // With the trigger gone, the same call completes the rest. Relative 1, already stored by the
    // failed run, is not doubled.
    App::db->Execute("DROP TRIGGER refuse_second");
    EXPECT_TRUE(ResearchProfileBuilder(kResearchProfile).AddSegments(QVector<qint64>{1, 2, 3}, {}));
    EXPECT_EQ(ResearchSegments(), (QStringList{"1:1:10-30:G", "2:2:10-30:G", "3:3:10-30:G"}));
}

TEST_F(ResearchProfileBuilderTest, AFailureLaterInABatchKeepsExactlyTheWorkOfTheRelativesBefore) {
    AddICW(1, 2);
    // Empties and refills both tables, so that each run starts from the same rows. The snapshots
    // compared below include the Ids, so the refilled tables must also number their rows from the
    // same start.
    const auto add = [](const QVector<qint64>& relatives) {
        App::db->Execute("DELETE FROM Matches");
        App::db->Execute("DELETE FROM RelativeToProfile");
        // Relative 1's 10-30 widens this row, so a failure at relative 3 that undid too much would
        // show as a changed start and not only as missing rows.
        AddSegment(kResearchProfile, 1, 1, 12, 30);  // widened by relative 1
        for (const qint64 relative : {1, 2, 3}) AddSegment(1, relative, relative, 10, 30);
        AddSegment(1, 2, 1, 11, 29);  // copied with relative 1
        return ResearchProfileBuilder(kResearchProfile).AddSegments(relatives, {});
    };
    ASSERT_TRUE(add({1, 2}));
    const QStringList alone = Snapshot();
    // The run leaves three rows: the widened one, relative 2's 11-29 copied with relative 1, and
    // relative 2's own on chromosome 2.
    ASSERT_GT(Count("Matches", "ProfileId = ?", {kResearchProfile}), 2);
    App::db->Execute(
        "CREATE TRIGGER refuse_third BEFORE INSERT ON Matches WHEN NEW.ProfileId = 3 AND "
        "NEW.RelativeId = 3 BEGIN SELECT RAISE(ABORT, 'refused'); END");
    // Relative 3's source row is seeded in both runs and the trigger refuses only its copy, so the
    // tables must end up just as they did when relative 3 was not asked for.
    EXPECT_FALSE(add({1, 2, 3}));
    EXPECT_EQ(Snapshot(), alone);
    EXPECT_EQ(platform.messages, QStringList{"ResearchProfile Database Error: refused"});
}

// The eight relatives have 8 * 22 = 176 source segments, and each ICW segment lies largely within
// relative 1's 10-60: relative 2 has 7-52, relative 8 has 13-58. One of them meets the row stored
// below and the other 175 are inserted.
TEST_F(ResearchProfileBuilderTest, AProcessDeathInsideTheAddStoresAllOfItOrNone) {
    AddRelatives({5, 6, 7, 8});
    for (qint64 relative = 2; relative <= 8; ++relative) AddICW(1, relative);
    for (qint64 chr = 1; chr <= 22; ++chr) {
        AddSegment(1, 1, chr, 10, 60, 30);
        for (qint64 relative = 2; relative <= 8; ++relative)
            AddSegment(1, relative, chr, 5 + relative, 50 + relative, 20);
    }
    // Widened to 7-52, so the add changes an existing row besides inserting new ones, and both
    // kinds of change have to be stored or lost together.
    AddSegment(kResearchProfile, 2, 1, 20, 40, 10);  // widened by the add
    CrashInCommit::ExpectAllOrNothing([] { return Build(1); });
}

// Every column of the research profile's rows and links, the date added as "today".
QStringList ResearchRows() {
    const QString today = Globals::CurrentDate().toString("yyyy-MM-dd");
    QStringList lines;
    for (const char* table : {"Matches", "RelativeToProfile"}) {
        RowSet rows =
            App::db->Query(QString("SELECT * FROM %1 WHERE ProfileId = ? ORDER BY Id").arg(table),
                           {kResearchProfile});
        for (; !rows.AfterLastRow(); rows.MoveToNextRow()) {
            QStringList cells;
            for (int column = 0; column < rows.ColumnCount(); ++column) {
                const QString cell = rows.Value(column).toString();
                // Keeps the expected rows free of the day on which the test runs.
                cells.append(cell == today ? "today" : cell);
            }
            lines.append(QString(table) + ": " + cells.join('|'));
        }
    }
    return lines;
}

// Ties of start and end among the ICW segments, merges across profiles and
// sources, a containing Combined row, the X chromosome and a relative ICW with
// the second relative only: the rows stored depend on the order in which the
// overlapping segments are taken, which stays start, end, then the order stored.
TEST_F(ResearchProfileBuilderTest, TheStoredRowsOfAMixedGroupStayTheSame) {
    // The ICW segments below are placed for this tolerance: the shortest overlap, 15-22 within
    // 10-30, is 7.
    App::Options.OverlappingLength = 5;
    AddICW(1, 2);
    AddICW(3, 1);
    AddICW(2, 4);
    AddSegment(1, 1, 5, 10, 30, 20, 1, "G");
    AddSegment(2, 1, 5, 11, 31, 22, 1, "G");
    AddSegment(1, 1, 7, 50, 80, 30, 2, "G");
    AddSegment(1, 1, 23, 100, 120, 9, 1, "G");
    AddSegment(1, 2, 5, 12, 25, 15, 1, "H");
    // Has the same reach as the row before it, so only the order in which the two were stored puts
    // it second.
    AddSegment(1, 2, 5, 12, 25, 18, 1, "K");
    AddSegment(1, 2, 5, 12, 28, 12, 1, "J");
    // Stored last of relative 2's four on this chromosome but taken first, as it has the smallest
    // end. The merged row therefore keeps group R and note 8 and grows to 12-28, with 18 cM from
    // group K and 149 SNPs from group J.
    AddSegment(1, 2, 5, 12, 24, 11, 1, "R");
    AddSegment(1, 2, 7, 55, 75, 14, 2, "G");
    // Has source 0 and the smallest start, so it is stored first and absorbs both segments of
    // other sources that follow, the one from profile 2 included. Only its SNPs rise, to 134.
    AddSegment(1, 3, 5, 8, 40, 25, 0, "L");
    AddSegment(1, 3, 5, 15, 22, 5, 2, "M");
    AddSegment(2, 3, 5, 9, 29, 21, 3, "N");
    // Relative 4 is ICW with relative 2 only, so its two segments are copied in relative 2's turn
    // and come last among the expected rows. Their sources differ, so they stay apart in spite of
    // their equal reach.
    AddSegment(1, 4, 5, 10, 30, 16, 1, "P");
    AddSegment(1, 4, 5, 10, 30, 17, 2, "Q");
    // Gives each row its own note and number of SNPs, so that a merged row shows which rows it was
    // made from: the row with Id 8 gets 100 + 56 % 50 = 106.
    App::db->Execute("UPDATE Matches SET Notes = 'note ' || Id, SNPs = 100 + Id * 7 % 50");
    ASSERT_TRUE(ResearchProfileBuilder(kResearchProfile).AddSegments({1, 2}, {}));
    // The Ids start at 15 because 14 segments were seeded. Relative 1's link shows 22 + 30 = 52 cM
    // in 2 segments with 30 as the largest; its third segment, 9 cM on chromosome 23, is left out.
    const QStringList expected = {
        "Matches: 15|3|1|Profile 3|Relative 1|1|?|G|5|10|31|22|114|note 1|Ann Smith|John "
        "Smith|0|today",
        "Matches: 16|3|3|Profile 3|Relative 3|0|?|L|5|8|40|25|134|note 10|Ann Smith|John "
        "Smith|0|today",
        "Matches: 17|3|2|Profile 3|Relative 2|1|?|R|5|12|28|18|149|note 8|Ann Smith|John "
        "Smith|0|today",
        "Matches: 18|3|1|Profile 3|Relative 1|2|?|G|7|50|80|30|121|note 3|Ann Smith|John "
        "Smith|0|today",
        "Matches: 19|3|2|Profile 3|Relative 2|2|?|G|7|55|75|14|113|note 9|Ann Smith|John "
        "Smith|0|today",
        "Matches: 20|3|1|Profile 3|Relative 1|1|?|G|23|100|120|9|128|note 4|Ann Smith|John "
        "Smith|0|today",
        "Matches: 21|3|4|Profile 3|Relative 4|1|?|P|5|10|30|16|141|note 13|Ann Smith|John "
        "Smith|0|today",
        "Matches: 22|3|4|Profile 3|Relative 4|2|?|Q|5|10|30|17|148|note 14|Ann Smith|John "
        "Smith|0|today",
        "RelativeToProfile: 1|3|1|52|2|4th Cousin|||||?|||30",
        "RelativeToProfile: 2|3|3|25|1|4th Cousin|||||?|||25",
        "RelativeToProfile: 3|3|2|32|2|4th Cousin|||||?|||18",
        "RelativeToProfile: 4|3|4|33|2|4th Cousin|||||?|||17",
    };
    EXPECT_EQ(ResearchRows(), expected) << ResearchRows().join("\n").toStdString();
}

// On a large file a read of a profile's whole chromosome for every relative
// makes the build grow with the file: every read of segments is looked up by
// relative, also in a file without the statistics that a close gathers.
TEST_F(ResearchProfileBuilderTest, EverySegmentReadIsLookedUpByRelative) {
    AddICW(1, 2);
    AddSegment(1, 1, 5, 10, 30);
    AddSegment(1, 2, 5, 12, 28);
    // Overlaps the copy of relative 2's 12-28, so the build also has to read and widen a stored
    // row, and that read is checked as well.
    AddSegment(kResearchProfile, 2, 5, 12, 20);
    // Created after the seeding, so that it records only what the build runs.
    StatementCounter counter(*App::db);
    ASSERT_TRUE(Build(1));
    const QStringList reads =
        counter.statements.filter(QRegularExpression("^SELECT.* FROM Matches"));
    // If the pattern matched no statement, the loop below would check nothing and the test would
    // pass.
    ASSERT_FALSE(reads.isEmpty()) << counter.statements.join("\n").toStdString();
    for (const QString& read : reads) {
        RowSet plan = App::db->Query("EXPLAIN QUERY PLAN " + read);
        for (; !plan.AfterLastRow(); plan.MoveToNextRow()) {
            const QString detail = plan.Text("detail");
            if (!detail.contains("Matches")) continue;
            // SQLite describes an index lookup as SEARCH and a pass over the whole table as SCAN.
            // The opening bracket matters: it demands that RelativeId is the first column looked
            // up, not one that follows the profile or the chromosome.
            EXPECT_TRUE(detail.startsWith("SEARCH") && detail.contains("(RelativeId=?"))
                << read.toStdString() << "\n"
                << detail.toStdString();
        }
    }
}

// The relatives of one command are built one after another: each relative's
// copies meet the research-profile rows that the relatives before it stored,
// whether the command hands them over together (in two batches here) or one
// call each.
TEST_F(ResearchProfileBuilderTest, TheStoredRowsDoNotDependOnHowTheRelativesAreHandedOver) {
    // The build below asks for relatives 1 to 70, so the four from SetUp make way for the
    // generated ones.
    App::db->Execute("DELETE FROM Relatives");
    GenerateResearch({.relatives = 70, .segmentsEach = 40, .triangulationsEach = 4}, 1, 2);
    // Segments of differing reach and sources, so that copies widen one another.
    App::db->Execute(
        "UPDATE Matches SET Start_Point = Start_Point - (Id % 7) * 0.35, End_Point = End_Point + "
        "(Id % 11) * 0.9, cMs = 5 + Id % 37, SNPs = 500 + Id * 13 % 900, Match_Source = 1 + Id "
        "% 2");
    QVector<qint64> relatives;
    for (qint64 relative = 1; relative <= 70; ++relative) relatives.append(relative);
    // Every column but the Id of every row the build stores, in the order stored.
    const auto stored = [] {
        QStringList lines;
        for (const char* table : {"Matches", "RelativeToProfile"}) {
            RowSet rows = App::db->Query(
                QString("SELECT * FROM %1 WHERE ProfileId = ? ORDER BY Id").arg(table),
                {kResearchProfile});
            for (; !rows.AfterLastRow(); rows.MoveToNextRow()) {
                QStringList cells{table};
                // Starts after the Id in column 0, so the two ways are compared by the content and
                // order of their rows, not by their numbering.
                for (int column = 1; column < rows.ColumnCount(); ++column)
                    cells.append(rows.Value(column).toString());
                lines.append(cells.join('|'));
            }
        }
        return lines;
    };
    ASSERT_TRUE(ResearchProfileBuilder(kResearchProfile).AddSegments(relatives, {}));
    const QStringList together = stored();
    // The second way has to start from the same state as the first. Copies or links left over
    // would be merged with or kept, and the two results would agree for the wrong reason.
    App::db->Execute("DELETE FROM Matches WHERE ProfileId = ?", {kResearchProfile});
    App::db->Execute("DELETE FROM RelativeToProfile WHERE ProfileId = ?", {kResearchProfile});
    for (const qint64 relative : relatives) ASSERT_TRUE(Build(relative));
    const QStringList oneByOne = stored();
    // Makes sure that the comparison covers a build of real size, not two short or empty lists.
    ASSERT_GT(together.size(), 1000);
    EXPECT_EQ(together.size(), oneByOne.size());
    int differing = 0;
    // Stops at the shorter list, because at() must not go past the end. A difference in length is
    // reported by the check above.
    for (qsizetype line = 0; line < std::min(together.size(), oneByOne.size()); ++line) {
        if (together.at(line) == oneByOne.at(line)) continue;
        // Prints the first five differing pairs only, but counts them all for the check at the
        // end.
        if (++differing <= 5)
            ADD_FAILURE() << together.at(line).toStdString() << "\n"
                          << oneByOne.at(line).toStdString();
    }
    EXPECT_EQ(differing, 0);
}

}  // namespace
