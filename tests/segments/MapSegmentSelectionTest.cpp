/*
 * Selects the map segments of one chromosome and checks that stored segments and DNA segments from
 * Matches come out merged, in order and without being saved. Rows are inserted with defaults that
 * fit together (same profile, chromosome, side and group), so a test changes only what it is
 * about. Select runs the selection and Shown turns the list into short strings whose order counts.
 * Some tests also count SQL statements or look at the query plan, because the selection has to
 * stay fast on large databases.
 */
#include <sqlite3.h>

#include <QStringList>

#include "common/RecordFixture.h"
#include "db/RowSet.h"
#include "segments/MapSegmentSelection.h"
#include "support/StatementCounter.h"

namespace {

using Globals::SelectSegments;

// Relatives 1 to 4 ("Relative n"); relative 4 has the status "MRCA".
class MapSegmentSelectionTest : public RecordFixture {
  protected:
    void SetUp() override {
        RecordFixture::SetUp();
        AddRelatives({1, 2, 3});
        Add("Relatives", {{"Id", 4}, {"Relative_Name", "Relative 4"}, {"Status", 5}});
    }

    // Inserts a DNA segment that qualifies by default, then overwrites the columns in "more" one
    // at a time. The column name is joined into the SQL because only values can be bound; a null
    // QVariant stores NULL.
    static qint64 AddMatch(qint64 relative, double start, double end, Values more = {}) {
        qint64 id = Add("Matches", {{"ProfileId", 1},
                                    {"RelativeId", relative},
                                    {"Chr", 7},
                                    {"Start_Point", start},
                                    {"End_Point", end},
                                    {"Side", "P"},
                                    {"Grp", "Lee-Doe"},
                                    {"Paternal_MRCA", "Al Lee"}});
        for (const auto& [column, value] : more)
            App::db->Execute("UPDATE Matches SET " + column + " = ? WHERE Id = ?", {value, id});
        return id;
    }

    // The description comes back as the segment's notes, so "kept" in a shown line marks a stored
    // segment.
    static qint64 AddStored(double start, double end, bool isStatic, Values more = {}) {
        qint64 id = Add("Segments", {{"ProfileId", 1},
                                     {"SegmentName", "Lee-Doe"},
                                     {"Generation", 3},
                                     {"Layer", 0},
                                     {"Chr", 7},
                                     {"Start_Point", start},
                                     {"End_Point", end},
                                     {"Side", "P"},
                                     {"IsStatic", isStatic},
                                     {"Description", "kept"}});
        for (const auto& [column, value] : more)
            App::db->Execute("UPDATE Segments SET " + column + " = ? WHERE Id = ?", {value, id});
        return id;
    }

    static MapSegmentList Select() {
        std::optional<MapSegmentList> segments = SelectSegments(1, 7);
        // A missing result fails the test but goes on with an empty list, so the caller's
        // comparisons still run.
        EXPECT_TRUE(segments.has_value());
        return segments.value_or(MapSegmentList());
    }

    // Each segment as "side group start-end [notes]".
    static QStringList Shown(const MapSegmentList& segments) {
        QStringList shown;
        for (const auto& s : segments)
            shown.append(QString("%1 %2 %3-%4 [%5]")
                             .arg(s->Side, s->Grp)
                             .arg(s->StartPoint)
                             .arg(s->EndPoint)
                             .arg(QString(s->Notes).replace('\n', '|')));
        return shown;
    }
};

// An MRCA text of blanks counts as empty, and the DNA segment is then dropped unless its relative
// has the MRCA status. Only P and M name one side; " p " is trimmed but keeps its case. A hidden
// row still makes a segment.
TEST_F(MapSegmentSelectionTest, OnlyDNASegmentsTiedToAnAncestorOnOneSideMakeSegments) {
    struct Case {
        qint64 relative;
        const char* side;
        const char* paternal;
        const char* maternal;
        bool isHidden;
        const char* expected;  // empty: no segment
    } cases[] = {
        {1, "P", "Al Lee", "", false, "P Lee-Doe 10-20 [Relative 1]"},
        {1, "M", "", "Eve Doe", false, "M Lee-Doe 10-20 [Relative 1]"},
        {1, " p ", "Al Lee", "", false, "p Lee-Doe 10-20 [Relative 1]"},
        {1, "P", "  ", "", false, ""},
        {1, "M", "\t\n", " \r", false, ""},
        {1, "P", nullptr, nullptr, false, ""},
        {4, "M", "", "", false, "M Lee-Doe 10-20 [Relative 4]"},
        {4, "M", " ", "\t", false, "M Lee-Doe 10-20 [Relative 4]"},
        {4, "P", nullptr, nullptr, false, "P Lee-Doe 10-20 [Relative 4]"},
        {4, "P", "Al Lee", "", false, "P Lee-Doe 10-20 [Relative 4]"},
        {1, "P", "Al Lee", "", true, "P Lee-Doe 10-20 [Relative 1]"},
        {1, "B", "Al Lee", "", false, ""},
        {1, "I", "Al Lee", "", false, ""},
        {1, "?", "Al Lee", "", false, ""},
        {1, "", "Al Lee", "", false, ""},
    };
    for (const Case& c : cases) {
        // Rows left from earlier cases would fold into this one, as they share group and range.
        App::db->Execute("DELETE FROM Matches");
        AddMatch(c.relative, 10, 20,
                 {{"Side", c.side},
                  {"Paternal_MRCA", c.paternal ? QVariant(c.paternal) : QVariant()},
                  {"Maternal_MRCA", c.maternal ? QVariant(c.maternal) : QVariant()},
                  {"isHidden", c.isHidden}});
        const MapSegmentList segments = Select();
        // No expected text must become an empty list, not a list holding one empty string.
        const QStringList expected =
            QString(c.expected).isEmpty() ? QStringList() : QStringList{c.expected};
        EXPECT_EQ(Shown(segments), expected) << "side '" << c.side << "'";
        for (const auto& s : segments) {
            // Values that mark a segment as made from DNA rows and not read from Segments.
            EXPECT_EQ(s->Id, -1);
            EXPECT_EQ(s->Layer, 1);
            EXPECT_EQ(s->ProfileId, 1);
            EXPECT_FALSE(s->isPermanent);
        }
    }
}

TEST_F(MapSegmentSelectionTest, TemporarySegmentsOfOneGroupAndSideFoldTogether) {
    AddMatch(1, 10, 20);
    AddMatch(2, 15, 30);                            // overlaps: widens, names B first
    AddMatch(1, 28, 35);                            // same relative: widens, no second name
    AddMatch(3, 35, 40);                            // touches the end: merges
    AddMatch(2, 40.01, 45);                         // a gap, however small: apart
    AddMatch(1, 12, 14, {{"Side", "M"}});           // other side
    AddMatch(1, 12, 14, {{"Grp", "Other-Group"}});  // other group
    // M sorts before P. Generation and layer are the same for all four, so within P the start
    // point decides.
    EXPECT_EQ(Shown(Select()), (QStringList{
                                   "M Lee-Doe 12-14 [Relative 1]",
                                   "P Lee-Doe 10-40 [Relative 3|Relative 2|Relative 1]",
                                   "P Other-Group 12-14 [Relative 1]",
                                   "P Lee-Doe 40.01-45 [Relative 2]",
                               }));
}

TEST_F(MapSegmentSelectionTest, ANameInsideALongerNameIsNotAddedAgain) {
    App::db->Execute("UPDATE Relatives SET Relative_Name = 'Ann Lee' WHERE Id = 1");
    App::db->Execute("UPDATE Relatives SET Relative_Name = 'MARY ANN LEE' WHERE Id = 2");
    // The longer name is taken in first; "Ann Lee" is then found inside it, whatever the letter
    // case, and skipped.
    AddMatch(2, 10, 20);
    AddMatch(1, 12, 25);
    EXPECT_EQ(Shown(Select()), QStringList{"P Lee-Doe 10-25 [MARY ANN LEE]"});
}

TEST_F(MapSegmentSelectionTest, OnlyTheFirstOverlappingSegmentAbsorbsAndWidenedOnesStayApart) {
    AddStored(10, 20, false);
    AddStored(25, 30, false);
    AddMatch(3, 18, 26);  // overlaps both: the first takes it and now overlaps the second
    EXPECT_EQ(Shown(Select()),
              (QStringList{"P Lee-Doe 10-26 [Relative 3|kept]", "P Lee-Doe 25-30 [kept]"}));
}

TEST_F(MapSegmentSelectionTest, AWidenedStoredSegmentIsShownWidenedAndNothingIsWritten) {
    const qint64 kept = AddStored(10, 20, true);
    const qint64 point = AddStored(50, 50, true);  // of no length: still found by its overlap
    AddStored(70, 80, false);
    AddMatch(1, 15, 25);
    AddMatch(2, 50, 60);
    AddMatch(3, 75, 85);
    const QStringList widened{"P Lee-Doe 10-25 [Relative 1|kept]",
                              "P Lee-Doe 50-60 [Relative 2|kept]",
                              "P Lee-Doe 70-85 [Relative 3|kept]"};
    StatementCounter counter(*App::db);
    // Taken after the inserts. SQLite counts the rows changed on this connection, so an equal
    // number later means the selections changed none.
    const int changes = sqlite3_total_changes(App::db->Handle());
    EXPECT_EQ(Shown(Select()), widened);
    EXPECT_EQ(Shown(Select()), widened) << "the second selection is the same";
    EXPECT_EQ(sqlite3_total_changes(App::db->Handle()), changes);
    // The filtered list equals the full one only if every recorded statement contains SELECT.
    EXPECT_EQ(counter.statements.filter("SELECT", Qt::CaseInsensitive), counter.statements);
    EXPECT_EQ(Read("SELECT End_Point FROM Segments WHERE Id = ?", {kept}).toDouble(), 20);
    EXPECT_EQ(Read("SELECT Description FROM Segments WHERE Id = ?", {kept}).toString(), "kept");
    EXPECT_EQ(Read("SELECT End_Point FROM Segments WHERE Id = ?", {point}).toDouble(), 50);
    EXPECT_EQ(Count("Segments"), 3);
}

TEST_F(MapSegmentSelectionTest, OrderIsThatOfTheQueryWithoutDNASegmentsAndByKeyWithThem) {
    // Generation and start point run opposite ways, so the two orders differ: 10-20 comes first by
    // start, 30-40 first by key, because generation 02 sorts before 05.
    AddStored(30, 40, false, {{"Generation", 2}});
    AddStored(10, 20, false, {{"Generation", 5}});
    EXPECT_EQ(Shown(Select()), (QStringList{"P Lee-Doe 10-20 [kept]", "P Lee-Doe 30-40 [kept]"}));

    // Even a row that yields no segment switches the list to key order.
    AddMatch(1, 100, 110, {{"Paternal_MRCA", ""}});  // none qualifies
    EXPECT_EQ(Shown(Select()), (QStringList{"P Lee-Doe 30-40 [kept]", "P Lee-Doe 10-20 [kept]"}));
}

TEST_F(MapSegmentSelectionTest, TheSortKeyPadsEveryPart) {
    MapSegment segment;
    segment.Side = "P";
    segment.Generation = 3;
    segment.Layer = 1;
    segment.Chr = 7;
    segment.StartPoint = 12.34;
    segment.EndPoint = 45.6;
    // The parts are P, 03, 01, 07, 012.3 and 045.6. As text, 10 would sort before 9 without the
    // leading zeros; points carry one decimal.
    EXPECT_EQ(Globals::MapSortKey(segment), "P030107012.3045.6");
    segment.Layer = -1;
    segment.Generation = 100;
    // The padding is a minimum width: generation 100 keeps its three digits, and layer -1 becomes
    // -01.
    EXPECT_EQ(Globals::MapSortKey(segment), "P100-0107012.3045.6");
}

TEST_F(MapSegmentSelectionTest, GenerationComesFromTheTreeOrElseTheMRCAText) {
    // Number 9 lies between 8 and 15, which is generation 3, so the couple of this group is in
    // generation 4.
    Add("ProfileAhnentafel", {{"ProfileId", 1}, {"Seq", 9}, {"GrpName", "In-Tree"}});
    struct Case {
        const char* group;
        const char* paternal;
        const char* maternal;
        qint64 generation;
    } cases[] = {
        {"Lee-Doe", "Al Lee (4)", "", 4},        {"Lee-Doe", "Al", "Eve Doe (5)", 5},
        {"Lee-Doe", "Al Lee", "Eve Doe (5)", 1}, {"Lee-Doe", "Al Lee (Smith) (6)", "", 6},
        {"Lee-Doe", "Al Lee (x)", "", 1},        {"in-tree", "Al Lee (4)", "", 4},
        {"IN-TREE", "Al Lee (9)", "", 4},
    };
    // The tree wins over the text in any letter case: IN-TREE gives 4 although the text says 9.
    // Outside the tree "Al" yields to the maternal text, but "Al Lee" is used even without a
    // number and gives 1.
    for (const Case& c : cases)
        EXPECT_EQ(Globals::TemporaryGeneration(c.group, c.paternal, c.maternal, 1), c.generation)
            << c.group << " " << c.paternal << " " << c.maternal;

    // A relative with the MRCA status needs no text, so the generation falls back to 1.
    AddMatch(4, 10, 20, {{"Paternal_MRCA", ""}, {"Side", "M"}});
    const MapSegmentList segments = Select();
    ASSERT_EQ(segments.size(), 1);
    EXPECT_EQ(segments[0]->Generation, 1);
    EXPECT_EQ(segments[0]->PaternalMRCA, "");
}

TEST_F(MapSegmentSelectionTest, OneChromosomeIsReadWithTwoQueries) {
    AddStored(500, 510, false);
    // Ranges such as 0-5 and 10-15 leave gaps, so nothing merges: 20 DNA segments and the stored
    // one make 21.
    for (int i = 0; i < 20; ++i) AddMatch(1 + i % 4, i * 10, i * 10 + 5);
    Select();  // reads the profile's tree once
    // Counting starts once the tree has been read; the two statements must not grow with the
    // number of rows.
    StatementCounter counter(*App::db);
    EXPECT_EQ(Select().size(), 21);
    EXPECT_EQ(counter.Count(), 2) << counter.statements.join("\n").toStdString();
}

// A full read of the profile's DNA segments per chromosome makes the whole map
// of a large database slow: each branch must look its rows up in an index.
TEST_F(MapSegmentSelectionTest, TheDNASegmentsAreLookedUpByIndex) {
    AddMatch(4, 10, 20);
    StatementCounter counter(*App::db);
    Select();
    // Picks the DNA segment query out of the recorded statements by its UNION ALL, so the plan is
    // made for the very text that Select ran.
    const QStringList assigned = counter.statements.filter("UNION ALL");
    ASSERT_EQ(assigned.size(), 1);
    RowSet plan = App::db->Query("EXPLAIN QUERY PLAN " + assigned[0], {1, 7});
    QStringList matchesReads;
    for (; !plan.AfterLastRow(); plan.MoveToNextRow()) {
        const QString detail = plan.Text("detail");
        // Depending on its version, SQLite names the table or only its alias in the plan.
        if (detail.contains("Matches") || detail.contains(" m ")) matchesReads.append(detail);
    }
    // One read for each branch of the UNION ALL: the first goes by profile and chromosome, the
    // second starts from the relative.
    ASSERT_EQ(matchesReads.size(), 2) << matchesReads.join("\n").toStdString();
    EXPECT_TRUE(matchesReads[0].contains("USING INDEX assignedIndex (ProfileId=? AND Chr=?)"))
        << matchesReads[0].toStdString();
    EXPECT_TRUE(matchesReads[1].contains("(RelativeId=? AND ProfileId=? AND Chr=?)"))
        << matchesReads[1].toStdString();
}

TEST_F(MapSegmentSelectionTest, AFailedQueryCountsAsNoRows) {
    AddStored(10, 20, false);
    // Makes the query on Matches fail while Segments stays readable. The stored segment is still
    // shown, and the failure is reported once.
    App::db->Execute("ALTER TABLE Matches RENAME TO MatchesGone");
    EXPECT_EQ(Shown(Select()), QStringList{"P Lee-Doe 10-20 [kept]"});
    EXPECT_EQ(platform.messages.size(), 1);
}

}  // namespace
