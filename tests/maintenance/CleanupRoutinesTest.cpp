/*
 * These tests cover the cleanup routines, which work in two ways. The reviewed ones ask a question
 * and list rows, each with a type word, a text and an Id; ApplyReview then acts on the rows by
 * their type word and returns what it could not apply. The others ask and then delete directly.
 * Tests queue answers before a call and check tables, messages and notices afterwards. A derived
 * fixture adds segments and triangulations to show exactly which triangulations go with a deleted
 * segment.
 */
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>

#include "common/CascadingDeletes.h"
#include "db/Transaction.h"
#include "maintenance/CleanupRoutines.h"
#include "records/FalsePositive.h"
#include "maintenance/RoutineFixture.h"
#include "support/FakeMainLink.h"
#include "support/StatementCounter.h"

namespace {

using CleanupRoutines::ReviewRow;

class CleanupRoutinesTest : public RoutineFixture {
  protected:
    // App::FalsePositives is a global list that tests append to. It is cleared before and after
    // each test so that a region cannot decide a review in another one.
    void SetUp() override {
        RoutineFixture::SetUp();
        AddRelatives({5, 6, 7});
        App::FalsePositives.clear();
    }
    void TearDown() override {
        App::FalsePositives.clear();
        RoutineFixture::TearDown();
    }

    // The default of 9.0 cMs lies above the minimum of 7 that the tests use, so a triangulation
    // counts as too small only where a test says so. The relatives may stand in either order,
    // which several tests rely on.
    static qint64 AddTriangulation(qint64 relative1, qint64 relative2, qint64 chr, double start,
                                   double end, double cms = 9.0) {
        return Add("Triangulations", {{"RelativeId1", relative1},
                                      {"RelativeId2", relative2},
                                      {"Chr", chr},
                                      {"Start_Point", start},
                                      {"End_Point", end},
                                      {"cMs", cms}});
    }

    // Criteria that do not narrow the review: profile -1 stands for no profile filter, whereas 0
    // does filter. The thresholds are texts, as the routines take them.
    static CleanupRoutines::Criteria AllOf(const QString& cms = "7", const QString& snps = "500",
                                           const QString& length = "2") {
        return {"All Profiles", "All Sources", -1, cms, snps, length};
    }

    // Keeps the order of the rows, so a comparison also checks how they were sorted.
    static QVector<qint64> Listed(const QVector<ReviewRow>& rows) {
        QVector<qint64> ids;
        for (const ReviewRow& row : rows) ids.append(row.id);
        return ids;
    }

    // Turns a query result into one text for each row, with the cells joined by "|", so that two
    // states of a table can be compared as lists. The query needs an ORDER BY if it can return
    // several rows.
    static QStringList TableDump(const QString& sql) {
        QStringList lines;
        RowSet rows = App::db->Query(sql);
        for (; !rows.AfterLastRow(); rows.MoveToNextRow()) {
            QStringList cells;
            for (int i = 0; i < rows.ColumnCount(); ++i) cells.append(rows.Value(i).toString());
            lines.append(cells.join("|"));
        }
        return lines;
    }
};

// Names sort without regard to case, the empty name first, so "p vs a" comes before "P vs R"; a
// plain byte order would put the capital first. Chromosomes sort as numbers, 2 before 10. Points
// and cMs are rounded to one decimal, 12.34 to 12.3 and 8.26 to 8.3, and a segment stored without
// SNPs shows 0.
TEST_F(CleanupRoutinesTest, SegmentTextIsTheGoldenLineAndRowsSortByNamesThenChromosomeNumber) {
    AddSegment({.chr = 2});
    AddSegment({.chr = 10});
    Add("Matches", {{"ProfileId", 1},
                    {"Profile_Name", "P"},
                    {"RelativeId", 6},
                    {"Relative_Name", "R"},
                    {"Chr", 7},
                    {"Start_Point", 12.34},
                    {"End_Point", 45.67},
                    {"cMs", 8.26},
                    {"SNPs", 1234}});
    Add("Matches", {{"ProfileId", 1},
                    {"Profile_Name", ""},
                    {"RelativeId", 7},
                    {"Relative_Name", "r"},
                    {"Chr", 23},
                    {"Start_Point", 0.04},
                    {"End_Point", 1.0},
                    {"cMs", 0.0}});
    Add("Matches", {{"ProfileId", 1},
                    {"Profile_Name", "p"},
                    {"RelativeId", 7},
                    {"Relative_Name", "a"},
                    {"Chr", 1},
                    {"Start_Point", 1.0},
                    {"End_Point", 2.0},
                    {"cMs", 1.0},
                    {"SNPs", 5}});
    const auto rows =
        CleanupRoutines::SelectMatches("End_Point > 0", {}, CleanupRoutines::kSegment, AllOf());
    ASSERT_TRUE(rows);
    QStringList texts;
    for (const ReviewRow& row : *rows) texts.append(row.text);
    EXPECT_EQ(texts,
              QStringList({" vs r  23: 0.0-1.0 0.0 cMs 0 SNPs", "p vs a  1: 1.0-2.0 1.0 cMs 5 SNPs",
                           "P vs R  7: 12.3-45.7 8.3 cMs 1234 SNPs",
                           "P1 vs R5  2: 10.0-20.0 8.0 cMs 900 SNPs",
                           "P1 vs R5  10: 10.0-20.0 8.0 cMs 900 SNPs"}));
    EXPECT_EQ(rows->at(0).type, "Segment");
}

TEST_F(CleanupRoutinesTest, FalsePositiveRegionsDecideTheFalsePositiveReview) {
    // Region 12-18 Mb on chromosome 7 of profile 1 (regions come in base pairs).
    App::FalsePositives.append(FalsePositive(7, 1, 12e6, 18e6, 1));
    struct Case {
        double start, end;
        qint64 profileId;
        bool listed;
    } const cases[] = {
        {10.0, 20.0, 1, true},  {6.0, 20.0, 1, false},
        {7.0, 20.0, 1, false},   // exactly 5 Mb outside counts as outside
        {18.0, 22.0, 1, true},   // starts at the region's end
        {10.0, 20.0, 2, false},  // another profile's region
    };
    // The region covers 12 to 18 Mb. A segment at 10-20 sticks out by 2 Mb at either end, less
    // than the margin of 5, and is listed; one at 6-20 sticks out by 6 Mb below and is not. A
    // segment dropped this way leaves an empty list, not a missing result.
    for (const Case& c : cases) {
        // Each case must see its own segment alone, or the list would hold those of earlier cases.
        App::db->Execute("DELETE FROM Matches");
        const qint64 id = AddSegment({.profileId = c.profileId, .start = c.start, .end = c.end});
        const auto rows = CleanupRoutines::SelectMatches("End_Point > 0", {},
                                                         CleanupRoutines::kFalsePositive, AllOf());
        ASSERT_TRUE(rows);
        EXPECT_EQ(Listed(*rows), c.listed ? QVector<qint64>{id} : QVector<qint64>{})
            << c.start << "-" << c.end << " profile " << c.profileId;
    }
}

// A query that matches no segment gives no result at all, which differs from an empty list. The
// profile filter applies from 0 upwards: 0 matches nothing here and must not be taken for "All
// Profiles".
TEST_F(CleanupRoutinesTest, SourceAndProfileNarrowTheReviewAndProfileZeroStillFilters) {
    const qint64 first = AddSegment({.profileId = 1});
    const qint64 second = AddSegment({.profileId = 2});
    CleanupRoutines::Criteria criteria = AllOf();
    criteria.profileId = 2;
    EXPECT_EQ(Listed(*CleanupRoutines::SelectMatches("End_Point > 0", {}, "Segment", criteria)),
              QVector<qint64>{second});
    criteria.profileId = 0;
    EXPECT_FALSE(CleanupRoutines::SelectMatches("End_Point > 0", {}, "Segment", criteria));

    criteria = AllOf();
    // The word for all sources is recognised in either case.
    criteria.sourceText = "ALL SOURCES";
    EXPECT_EQ(CleanupRoutines::SelectMatches("End_Point > 0", {}, "Segment", criteria)->size(), 2);
    // A source name is compared as text and never becomes part of the statement: the quote and the
    // DROP have no effect, and both segments are still there afterwards.
    criteria.sourceText = "No such'; DROP TABLE Matches; --";
    EXPECT_FALSE(CleanupRoutines::SelectMatches("End_Point > 0", {}, "Segment", criteria));
    EXPECT_EQ(Count("Matches"), 2);
    (void)first;
}

// Routines 0, 1 and 2 test cMs, SNPs and length against 7, 500 and 2. The kept segments show the
// edges: 7.0 cMs and a length of 12.0 - 10.0 = 2.0 are not below the limit. A segment with 0 SNPs
// is kept although 0 is less than 500, while one with 350 is listed.
TEST_F(CleanupRoutinesTest, ThresholdsAreStrictlyBelow) {
    struct Case {
        qint64 routine;
        Segment listed;
        Segment kept;
    } const cases[] = {
        {0, {.cms = 6.9}, {.cms = 7.0}},
        {1, {.snps = 350}, {.snps = 0}},
        {2, {.start = 10.0, .end = 11.5}, {.start = 10.0, .end = 12.0}},
    };
    for (const Case& c : cases) {
        App::db->Execute("DELETE FROM Matches");
        const qint64 listed = AddSegment(c.listed);
        AddSegment(c.kept);
        AnswerYes();
        const auto rows = CleanupRoutines::SegmentReview(c.routine, AllOf());
        ASSERT_TRUE(rows) << c.routine;
        EXPECT_EQ(Listed(*rows), QVector<qint64>{listed}) << c.routine;
    }
    EXPECT_EQ(platform.questions.at(0).message,
              "Delete DNA segments for All Profiles from All Sources where cMs is below 7?");
    EXPECT_EQ(platform.questions.at(0).explanation, CleanupRoutines::kReview);
}

// Three outcomes that a caller has to tell apart: No gives no result and no message, Yes without
// matching segments gives an empty list and "None found", and segments that all lie outside the
// false positive regions give an empty list and "None Found". The different capital tells which
// message came.
TEST_F(CleanupRoutinesTest, FindingNothingSaysSoAndDecliningGivesNone) {
    AnswerNo();
    EXPECT_FALSE(CleanupRoutines::SegmentReview(0, AllOf()));
    EXPECT_TRUE(platform.messages.isEmpty());

    AnswerYes();
    const auto none = CleanupRoutines::SegmentReview(0, AllOf());
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->isEmpty());
    EXPECT_EQ(platform.messages, QStringList{"None found"});

    // Rows found, but none in a false-positive region.
    AddSegment({});
    // Routine 3 asks a second question, whether to delete or to hide.
    AnswerYes(2);
    const auto hidden = CleanupRoutines::SegmentReview(3, AllOf());
    ASSERT_TRUE(hidden);
    EXPECT_TRUE(hidden->isEmpty());
    EXPECT_EQ(platform.messages, QStringList({"None found", "None Found"}));
    const QString segments = "No DNA segments for All Profiles from All Sources";
    EXPECT_EQ(platform.explanations,
              QStringList({segments + " where cMs is below " + AllOf().cms + ".",
                           segments + " in false positive regions."}));
    EXPECT_EQ(CleanupRoutines::ApplyCaption(*hidden), "Delete All");
}

// The type word picks the noun and the verb regardless of case, as "hide false positive" shows. No
// rows give "Nothing applied", whatever the word. Counts follow the locale, so 1200 is formatted
// with QLocale here too and not written out.
TEST_F(CleanupRoutinesTest, TheAppliedMessageCountsTheRowsOfTheirKind) {
    const struct {
        QString type;
        int rows;
        QString message;
    } cases[] = {
        {"Segment", 2, "DNA segments deleted: 2"},
        {"False Positive", 1, "DNA segments deleted: 1"},
        {"hide false positive", 3, "DNA segments hidden: 3"},
        {"Remove Keys", 1, "Match keys changed: 1"},
        {"Delete Relatives", 1200, "Relatives deleted: " + QLocale().toString(1200)},
        {"Segment", 0, "Nothing applied"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CleanupRoutines::AppliedMessage(QVector<ReviewRow>(c.rows, {c.type, "x", 1})),
                  c.message);
}

// With 12000 rows the work takes three batches, reported at 5000, 10000 and 12000. The cancel
// comes at the second step, after some rows have been deleted, so the full count afterwards proves
// that the whole apply shares one rollback.
TEST_F(CleanupRoutinesTest, ApplyingShowsHowFarItIsAndACancelKeepsEveryRow) {
    App::db->Execute(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 12000) "
        "INSERT INTO Matches (ProfileId, RelativeId, Chr, Start_Point, End_Point, cMs) "
        "SELECT 1, 5, 1, i, i + 1, 1.0 FROM n");
    QVector<ReviewRow> rows;
    for (RowSet ids = App::db->Query("SELECT Id FROM Matches"); !ids.AfterLastRow();
         ids.MoveToNextRow())
        rows.append({"Segment", "x", ids.Integer("Id")});
    const auto count = [] {
        return App::db->Query("SELECT COUNT(*) AS n FROM Matches").Integer("n");
    };

    platform.cancelAtStep = 2;
    const CleanupRoutines::ApplyOutcome cancelled = CleanupRoutines::ApplyReview(rows);
    EXPECT_TRUE(cancelled.cancelled);
    EXPECT_FALSE(cancelled.failure);
    EXPECT_EQ(cancelled.notApplied, rows);
    EXPECT_EQ(count(), 12000) << "the batch applied before the cancel rolled back too";
    EXPECT_EQ(platform.works,
              QStringList({"Delete All: " + QLocale().toString(12000) + " rows [Cancel]"}));
    EXPECT_EQ(platform.endedWorks, 1);

    // -1 switches the cancel off, and the recorded steps are cleared because those of the
    // cancelled run are still in the list.
    platform.cancelAtStep = -1;
    platform.workSteps.clear();
    const CleanupRoutines::ApplyOutcome applied = CleanupRoutines::ApplyReview(rows);
    EXPECT_FALSE(applied.cancelled);
    EXPECT_FALSE(applied.failure);
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(platform.workSteps, (QVector<QPair<qint64, qint64>>{
                                      {5000, 12000}, {10000, 12000}, {12000, 12000}}));
}

TEST_F(CleanupRoutinesTest, HideAnswerListsHideRowsUnderHideAll) {
    App::FalsePositives.append(FalsePositive(7, 1, 12e6, 18e6, 1));
    AddSegment({});
    // The first answer accepts the review, the second chooses hiding. That choice changes the type
    // word of the rows, and with it the caption and what ApplyReview does.
    AnswerYes(2);
    const auto rows = CleanupRoutines::SegmentReview(3, AllOf());
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 1);
    EXPECT_EQ(rows->at(0).type, "Hide False Positive");
    EXPECT_EQ(CleanupRoutines::ApplyCaption(*rows), "Hide All");
    // The margin in force, not the base pair length criterion of the routines page.
    EXPECT_TRUE(
        platform.questions.at(0).message.endsWith(" that do not overlap a good region by 5 Mb?"))
        << platform.questions.at(0).message.toStdString();
    EXPECT_EQ(platform.questions.at(1).title, "Delete or Hide?");
}

// Triangulations of relative 5 on chromosome 7 at both ends of its segment
// 10-20, one just outside, one of another chromosome and one of relative 6.
class ApplySegmentsTest : public CleanupRoutinesTest {
  protected:
    // Of the six triangulations, the first two rows of RowsOf take three along: 10-20 and 12-15
    // lie within relative 5's segment 10-20, ends included, and 31-35 lies within relative 6's
    // segment 30-40. The ones starting at 9.9 and at 29 begin outside, and the one on chromosome 8
    // has no segment there, so three stay.
    void SetUp() override {
        CleanupRoutinesTest::SetUp();
        segments = {AddSegment({}), AddSegment({.relativeId = 6, .start = 30, .end = 40}),
                    AddSegment({.relativeId = 7})};
        AddTriangulation(5, 6, 7, 10.0, 20.0);
        AddTriangulation(6, 5, 7, 12.0, 15.0);
        AddTriangulation(5, 6, 7, 9.9, 15.0);
        AddTriangulation(5, 6, 8, 12.0, 15.0);
        AddTriangulation(6, 7, 7, 31.0, 35.0);
        AddTriangulation(6, 7, 7, 29.0, 35.0);
    }
    // Takes the first two segments; the third, relative 7's, is never listed here and shows what
    // an apply must leave alone.
    QVector<ReviewRow> RowsOf(const QString& type) const {
        QVector<ReviewRow> rows;
        for (const qint64 id : segments.mid(0, 2)) rows.append({type, "text", id});
        return rows;
    }
    QStringList Tables() const {
        return TableDump("SELECT * FROM Matches ORDER BY Id") +
               TableDump("SELECT * FROM Triangulations ORDER BY Id");
    }
    QVector<qint64> segments;
};

// DeleteMatch, called for one row after another, is the yardstick for the set-based apply. Its
// result is dumped inside the inner transaction and then rolled back, so both ways start from the
// same rows, and the dumps must be equal.
TEST_F(ApplySegmentsTest, SetFormRemovesWhatDeleteMatchRemovesRowByRow) {
    // Without other relatives every triangulation is read; among many, only
    // those of the segments' relatives.
    for (const int others : {0, 100}) {
        Transaction trial(*App::db);  // rolled back at its end
        // The recursion yields its first row even for a limit of 0, so the last condition is
        // needed to insert nothing in that case.
        App::db->Execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i "
                         "< ?) INSERT INTO Relatives (Relative_Name) SELECT 'Other ' || i FROM n "
                         "WHERE ? > 0",
                         {others, others});
        QStringList byRow;
        {
            Transaction rowByRow(*App::db);  // rolled back at its end
            for (const ReviewRow& row : RowsOf("Segment")) Globals::DeleteMatch(row.id);
            byRow = Tables();
        }
        // Makes sure the inner rollback restored the segments; otherwise the apply would find
        // nothing to do and the comparison would prove nothing.
        ASSERT_EQ(Count("Matches"), 3);

        const auto outcome = CleanupRoutines::ApplyReview(RowsOf("Segment"));
        EXPECT_FALSE(outcome.failure);
        EXPECT_EQ(Tables(), byRow) << others;
        EXPECT_EQ(Count("Triangulations"), 3) << others;
        EXPECT_EQ(Count("Matches"), 1) << others;
    }
}

// The listed segments are a few of a large file: every statement of the
// apply that reads them with the listed Ids looks each one up by its Id
// instead of reading every segment of the file.
TEST_F(ApplySegmentsTest, TheListedSegmentsAreLookedUpById) {
    StatementCounter counter(*App::db);
    ASSERT_FALSE(CleanupRoutines::ApplyReview(RowsOf("Segment")).failure);
    // A segment's Id among the listed Ids, by a join or a list.
    const QRegularExpression byId("\\bMatches\\b.*(\\bId IN \\(SELECT Id FROM temp\\.ListedIds\\)|"
                                  "\\bm\\.Id = l\\.Id\\b)");
    const QStringList listed = counter.statements.filter(byId);
    // Without at least two matching statements the loop below would check little or nothing and
    // still pass.
    ASSERT_GE(listed.size(), 2) << counter.statements.join("\n").toStdString();
    for (const QString& statement : listed) {
        // EXPLAIN QUERY PLAN prepares the statement without running it, so nothing is deleted a
        // second time. SQLite describes a lookup through a key as SEARCH and a read of the whole
        // table as SCAN.
        RowSet plan = App::db->Query("EXPLAIN QUERY PLAN " + statement);
        for (; !plan.AfterLastRow(); plan.MoveToNextRow()) {
            const QString detail = plan.Text("detail");
            // Plan lines about other tables, such as the list of Ids, may be full reads.
            if (!detail.contains(QRegularExpression("\\bMatches\\b"))) continue;
            EXPECT_TRUE(detail.startsWith("SEARCH") && detail.contains("PRIMARY KEY"))
                << statement.toStdString() << "\n"
                << detail.toStdString();
        }
    }
}

// Relative 5 holds segments of 8 and 12 cMs with profile 1, hence the stored totals 2, 20 and 12.
// Deleting the one of 8 cMs must leave 1, 12 and 12. Both deleting type words have to update the
// pair, and the rollback lets the second start from the same totals.
TEST_F(ApplySegmentsTest, DeletedSegmentsLeaveTheTotalsOfTheSegmentsLeft) {
    AddSegment({.chr = 9, .cms = 12.0});
    const qint64 pair = Add("RelativeToProfile", {{"RelativeId", 5},
                                                  {"ProfileId", 1},
                                                  {"Segments", 2},
                                                  {"DNA_Shared", 20.0},
                                                  {"Largest_Segment", 12.0}});
    for (const char* type : {"Segment", "False Positive"}) {
        Transaction trial(*App::db);  // rolled back at its end
        ASSERT_FALSE(CleanupRoutines::ApplyReview(RowsOf(type)).failure) << type;
        EXPECT_EQ(TableDump("SELECT Segments, DNA_Shared, Largest_Segment FROM RelativeToProfile "
                            "WHERE Id = " +
                            QString::number(pair)),
                  QStringList({"1|12|12"}))
            << type;
    }
}

// A triangulation goes only if a single listed segment holds it completely. 18-20 lies in the
// first two and 42-48 in the third, so both go. 15-45 starts in the first and ends in the third,
// and 25-41 runs from the second into the third; no one segment holds either, so they stay even
// though all three segments are deleted.
TEST_F(ApplySegmentsTest, SegmentsOfOneRelativeTakeOnlyWhatEachHolds) {
    // Relative 5 has 10-20 (listed), 18-30 and 40-50 on chromosome 7.
    const QVector<qint64> listed = {segments.at(0),
                                    AddSegment({.start = 18, .end = 30}),
                                    AddSegment({.start = 40, .end = 50})};
    const qint64 spanning = AddTriangulation(5, 6, 7, 15.0, 45.0);
    const qint64 inBoth = AddTriangulation(6, 5, 7, 18.0, 20.0);
    const qint64 inThird = AddTriangulation(5, 8, 7, 42.0, 48.0);
    const qint64 straddling = AddTriangulation(8, 5, 7, 25.0, 41.0);
    QVector<ReviewRow> rows;
    for (const qint64 id : listed) rows.append({"Segment", "text", id});
    EXPECT_FALSE(CleanupRoutines::ApplyReview(rows).failure);
    const struct {
        qint64 id;
        bool kept;
    } cases[] = {{spanning, true}, {inBoth, false}, {inThird, false}, {straddling, true}};
    for (const auto& c : cases)
        EXPECT_EQ(Count("Triangulations", "Id = ?", {c.id}), c.kept ? 1 : 0) << c.id;
    EXPECT_EQ(Count("Matches", "RelativeId = 5"), 0);
    // A second apply finds the segments gone and deletes nothing more.
    const qint64 left = Count("Triangulations");
    EXPECT_FALSE(CleanupRoutines::ApplyReview(rows).failure);
    EXPECT_EQ(Count("Triangulations"), left);
}

// Type words differ in what they touch: "False Positive" deletes the two segments but leaves the
// six triangulations, where "Segment" would have taken three of them along. "Hide False Positive"
// sets isHidden and removes nothing.
TEST_F(ApplySegmentsTest, FalsePositiveKeepsTriangulationsAndHideOnlyHides) {
    EXPECT_FALSE(CleanupRoutines::ApplyReview(RowsOf("False Positive")).failure);
    EXPECT_EQ(Count("Matches"), 1);
    EXPECT_EQ(Count("Triangulations"), 6);

    // The dump leaves out isHidden, the column that is meant to change, so the comparison covers
    // the values that must not.
    const QStringList before = TableDump("SELECT Id, Chr, cMs FROM Matches ORDER BY Id");
    const QVector<ReviewRow> hide{{"Hide False Positive", "text", segments.at(2)}};
    EXPECT_FALSE(CleanupRoutines::ApplyReview(hide).failure);
    EXPECT_EQ(Count("Matches", "isHidden = 1"), 1);
    EXPECT_EQ(TableDump("SELECT Id, Chr, cMs FROM Matches ORDER BY Id"), before);
}

// The pages are told of removed relatives only after the deletion has succeeded, and the
// relative's segments go with it. A row with an unknown type word is passed over without a
// failure, so relative 5 stays.
TEST_F(ApplySegmentsTest, RelativeRowsGoWithTheirRowsAndUnknownWordsChangeNothing) {
    const QVector<ReviewRow> refused{{"Delete Relatives", "Relative 7", 7}};
    RefuseWrites("Relatives");
    EXPECT_TRUE(CleanupRoutines::ApplyReview(refused).failure);
    // RefuseWrites set up a trigger for each kind of write; they have to go before the second
    // apply can delete anything.
    for (const char* action : {"INSERT", "UPDATE", "DELETE"})
        App::db->Execute(QString("DROP TRIGGER refuse_Relatives_%1").arg(action));
    EXPECT_TRUE(main.removedRelatives.isEmpty()) << "nothing deleted, nothing told";
    const QVector<ReviewRow> rows{{"Delete Relatives", "Relative 6", 6}, {"Unknown", "x", 5}};
    EXPECT_FALSE(CleanupRoutines::ApplyReview(rows).failure);
    EXPECT_EQ(main.removedRelatives, QVector<qint64>({6}));
    EXPECT_EQ(main.removeRelativesCalls, 1);
    EXPECT_EQ(Count("Relatives", "Id = 6"), 0);
    EXPECT_EQ(Count("Matches", "RelativeId = 6"), 0);
    EXPECT_EQ(Count("Relatives", "Id = 5"), 1);
    EXPECT_EQ(Count("Matches"), 2);
    EXPECT_EQ(CleanupRoutines::ApplyCaption(rows), "Delete Relatives");
}

// Rows are applied one type word at a time, not in list order: the key row stands between the two
// segments, yet both segments are deleted before it fails. A failure undoes its own type word and
// leaves the earlier one applied, so only the key row comes back in notApplied.
TEST_F(ApplySegmentsTest, FailureInTheSecondTypeWordKeepsItsRowsAndTheFirstApplied) {
    const qint64 key =
        Add("MatchKeys", {{"MatchSource", 1}, {"MatchKey", "Ann Doe"}, {"RelativeId", 5}});
    RefuseWrites("MatchKeys");
    QVector<ReviewRow> rows = RowsOf("Segment");
    const ReviewRow keyRow{"Remove Keys", "Ann Doe", key};
    rows.insert(1, keyRow);
    const auto outcome = CleanupRoutines::ApplyReview(rows);
    ASSERT_TRUE(outcome.failure);
    EXPECT_EQ(outcome.notApplied, QVector<ReviewRow>{keyRow});
    EXPECT_EQ(Count("Matches"), 1) << "the segments were applied";
    EXPECT_EQ(Count("MatchKeys", "Id = ?", {key}), 1);
    EXPECT_TRUE(platform.messages.isEmpty()) << "the caller reports once";
}

// When the first type word fails, the rows come back complete and in their order, so the caller
// can go on showing the same review.
TEST_F(ApplySegmentsTest, ReadOnlyTableKeepsEveryRow) {
    RefuseWrites("Matches");
    const QVector<ReviewRow> rows = RowsOf("False Positive");
    const auto outcome = CleanupRoutines::ApplyReview(rows);
    ASSERT_TRUE(outcome.failure);
    EXPECT_EQ(outcome.notApplied, rows);
    EXPECT_EQ(Count("Matches"), 3);
}

// 6.9 is below 7 and goes, 7.0 is not and stays. The row on chromosome 0 stays as well, although
// its 1.0 cMs is far below the minimum. A second run therefore finds nothing.
TEST_F(CleanupRoutinesTest, RoutineEighteenDeletesTriangulationsBelowTheMinimumOnly) {
    const qint64 below = AddTriangulation(5, 6, 7, 1, 5, 6.9);
    AddTriangulation(5, 6, 7, 1, 5, 7.0);
    AddTriangulation(5, 6, 0, 0, 0, 1.0);  // an ICW row
    AnswerYes();
    CleanupRoutines::DeleteTriangulationsBelow("7");
    EXPECT_EQ(platform.messages, QStringList{"Triangulations deleted: 1"});
    EXPECT_EQ(Count("Triangulations", "Id = ?", {below}), 0);
    EXPECT_EQ(Count("Triangulations"), 2);

    AnswerYes();
    CleanupRoutines::DeleteTriangulationsBelow("7");
    EXPECT_EQ(platform.messages.last(), "None found");
}

// Both routines write to Triangulations, so refusing that table makes both fail. Removing the
// segment data must then keep the segments too, and each routine reports the error in place of its
// success message.
TEST_F(CleanupRoutinesTest, RemovalsConfirmOnlyWhatSucceeded) {
    AddSegment({});
    AddTriangulation(5, 6, 7, 1, 5);
    RefuseWrites("Triangulations");
    AnswerYes();
    CleanupRoutines::RemoveTriangulations();
    AnswerYes();
    CleanupRoutines::RemoveSegmentData();
    ASSERT_EQ(platform.messages.size(), 2);
    for (const QString& message : platform.messages)
        EXPECT_TRUE(message.contains("Database Error"));
    EXPECT_EQ(Count("Matches"), 1) << "the segments stay with their triangulations";
    EXPECT_EQ(platform.questions.size(), 2) << "no defrag question after a failure";
}

TEST_F(CleanupRoutinesTest, RoutinesElevenAndTwelveRemoveTheirTables) {
    AddSegment({});
    AddTriangulation(5, 6, 7, 1, 5);
    AnswerYes();
    CleanupRoutines::RemoveTriangulations();
    EXPECT_EQ(Count("Triangulations"), 0);
    EXPECT_EQ(Count("Matches"), 1);
    EXPECT_EQ(platform.messages.last(),
              "Triangulation and ICW data removed.  It will be repopulated as DNA segments are "
              "loaded.");
    AnswerYes();
    // Runs with the triangulations already gone, and removes the segments while the three
    // relatives stay.
    CleanupRoutines::RemoveSegmentData();
    EXPECT_EQ(Count("Matches"), 0);
    EXPECT_EQ(Count("Relatives"), 3);
    EXPECT_EQ(platform.messages.last(), "DNA Segments, Triangulation and ICW data removed.");
}

// A group name counts as used if a segment, a relative's tree or a profile's tree carries it. The
// match ignores case, including Ü, and apostrophes: "MÜLLER-SMITH" on a hidden segment keeps
// "Müller-Smith", and "OBrien-Doe" keeps "O'Brien-Doe". Both rows named "Unused" go.
TEST_F(CleanupRoutinesTest, UnusedGroupNamesGoAndCaseVariantsInUseStay) {
    for (const char* name : {"Müller-Smith", "O'Brien-Doe", "Tree-Only", "Unused", "Unused"})
        Add("GroupNames", {{"GroupName", name}});
    AddChanged("Matches", {{"ProfileId", 1}, {"RelativeId", 5}, {"Chr", 1}},
               {{"Grp", "MÜLLER-SMITH"}, {"isHidden", true}});
    Add("Ahnentafel", {{"RelativeId", 6}, {"Sequence", 1}, {"GrpName", "OBrien-Doe"}});
    Add("ProfileAhnentafel", {{"ProfileId", 1}, {"GrpName", "tree-only"}});
    // Has to exist before the routine runs, because it collects the change notices that are
    // counted below.
    const FakeMainLink link;
    const auto groupNotices = [&link] {
        return std::count_if(link.toldChanges.cbegin(), link.toldChanges.cend(),
                             [](const RecordChanges& told) {
                                 return told.Has(RecordChanges::GroupNames);
                             });
    };
    AnswerYes();
    CleanupRoutines::RemoveUnusedGroupNames();
    EXPECT_EQ(TableDump("SELECT GroupName FROM GroupNames ORDER BY Id"),
              QStringList({"Müller-Smith", "O'Brien-Doe", "Tree-Only"}));
    EXPECT_EQ(groupNotices(), 1);
    EXPECT_EQ(platform.messages, QStringList{"Unused group names removed"});
    EXPECT_EQ(platform.questions.at(0).explanation, CleanupRoutines::kNoReview);

    // With no group names stored there is nothing to remove, so no further notice may go out and
    // the count stays at 1.
    App::db->Execute("DELETE FROM GroupNames");
    AnswerYes();
    CleanupRoutines::RemoveUnusedGroupNames();
    EXPECT_EQ(platform.messages.last(), "None found");
    EXPECT_EQ(groupNotices(), 1);
}

}  // namespace
