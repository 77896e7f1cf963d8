/*
 * Exercises the cleanup routines through real rows: a test adds them, sets the answer to the
 * confirming question, calls the routine, then compares the tables with the recorded platform
 * messages. The answer must be set before the call because the routine asks while it runs.
 * Refusals and empty input are tested too, since the return value, messages and callback differ
 * there.
 */
#include "maintenance/FieldCleanupRoutines.h"
#include "maintenance/RoutineFixture.h"

namespace {

class FieldCleanupRoutinesTest : public RoutineFixture {};

TEST_F(FieldCleanupRoutinesTest, TrueAndFalseGoOnlyAsWholeParts) {
    // The text is split at semicolons and a part goes only if the whole of it is true or false in
    // any case. "H1a;;true" has the parts "H1a", "" and "true"; the empty part stays, which leaves
    // "H1a;". In "H1a; True" the second part starts with a blank, so it does not match.
    const struct {
        const char* stored;
        const char* cleaned;
    } cases[] = {
        {"H1a;True", "H1a"},      {"true;false", ""},           {"TRUE;H1a;False;T2", "H1a;T2"},
        {"H1a;;true", "H1a;"},    {"H1a; True", "H1a; True"},   {"True;H1", "H1"},
        {"False", ""},            {"Line of True descent", "Line of True descent"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FieldCleanupRoutines::WithoutTrueFalse(c.stored), c.cleaned) << c.stored;
}

TEST_F(FieldCleanupRoutinesTest, RemoveTrueFalseCleansBothHaplogroupsAndTheNote) {
    Add("Relatives", {{"Id", 5},
                      {"Maternal_Haplogroup", "TRUE;H1a;False;T2"},
                      {"Paternal_Haplogroup", "R1b;false"},
                      {"Short_Note", "FALSE"}});
    Add("Relatives", {{"Id", 6}, {"Short_Note", "Line of True descent"}});
    // Counts runs of the callback, which must come once per confirmed removal, not once per
    // changed row or column.
    int resets = 0;
    AnswerYes();
    FieldCleanupRoutines::RemoveTrueFalse([&resets] { ++resets; });
    RowSet row = Row("Relatives", 5);
    EXPECT_EQ(row.Text("Maternal_Haplogroup"), "H1a;T2");
    EXPECT_EQ(row.Text("Paternal_Haplogroup"), "R1b");
    EXPECT_EQ(row.Text("Short_Note"), "");
    EXPECT_EQ(Row("Relatives", 6).Text("Short_Note"), "Line of True descent");
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(platform.messages, QStringList({"True/False Removal complete"}));
}

TEST_F(FieldCleanupRoutinesTest, RemoveTrueFalseAnsweredNoChangesNothing) {
    Add("Relatives", {{"Id", 5}, {"Maternal_Haplogroup", "True"}});
    int resets = 0;
    AnswerNo();
    FieldCleanupRoutines::RemoveTrueFalse([&resets] { ++resets; });
    EXPECT_EQ(Row("Relatives", 5).Text("Maternal_Haplogroup"), "True");
    EXPECT_EQ(resets, 0);
    EXPECT_TRUE(platform.messages.isEmpty());
}

TEST_F(FieldCleanupRoutinesTest, SegmentsTakeTheNameOfTheirRelativeRecord) {
    AddRelatives({5, 6});
    AddSegment({.relativeId = 5});
    AddSegment({.relativeId = 5, .chr = 8});
    AddSegment({.relativeId = 6});
    // Renamed after the segments were added, so their own Relative_Name is out of step until the
    // routine copies the new one over.
    App::db->Execute("UPDATE Relatives SET Relative_Name = 'Renamed' WHERE Id = 5");
    AnswerYes();
    EXPECT_TRUE(FieldCleanupRoutines::ResetSegmentNames());
    EXPECT_EQ(Count("Matches", "Relative_Name = 'Renamed'"), 2);
    EXPECT_EQ(Count("Matches", "Relative_Name = 'Relative 6'"), 1);
    EXPECT_EQ(platform.messages, QStringList({"Names updated"}));
}

TEST_F(FieldCleanupRoutinesTest, SegmentNamesTakeAwkwardNamesAndLeaveSegmentsOfNoRelative) {
    AddRelatives({5, 6, 7});
    // The doubled quote is SQL escaping, so the name holds one apostrophe. Relative 6 gets an
    // empty name, which must reach its segment like any other.
    App::db->Execute("UPDATE Relatives SET Relative_Name = CASE Id WHEN 5 THEN 'Seán O''Brien' "
                     "WHEN 6 THEN '' ELSE Relative_Name END");
    AddSegment({.relativeId = 6});
    AddSegment({.relativeId = 5, .chr = 8});
    AddSegment({.relativeId = 5});
    // Without a RelativeId there is no record to take a name from, so this segment keeps its own.
    Add("Matches", {{"ProfileId", 1}, {"Relative_Name", "Nobody's"}, {"Chr", 2}});
    AnswerYes();
    EXPECT_TRUE(FieldCleanupRoutines::ResetSegmentNames());
    // quote() shows an empty name as '' and doubles apostrophes, which keeps an empty text apart
    // from NULL in the joined result.
    EXPECT_EQ(Read("SELECT group_concat(quote(Relative_Name), ',') FROM (SELECT Relative_Name "
                   "FROM Matches ORDER BY Id)")
                  .toString(),
              "'','Seán O''Brien','Seán O''Brien','Nobody''s'");
}

TEST_F(FieldCleanupRoutinesTest, SegmentNamesEndQuietlyWithoutRelativesOrOnNo) {
    AnswerYes();
    EXPECT_FALSE(FieldCleanupRoutines::ResetSegmentNames());
    AddRelatives({5});
    AnswerNo();
    EXPECT_FALSE(FieldCleanupRoutines::ResetSegmentNames());
    EXPECT_TRUE(platform.messages.isEmpty());
}

TEST_F(FieldCleanupRoutinesTest, KeysWithABlankAnywhereAreListedSortedByText) {
    AddRelatives({5});
    QVector<qint64> ids;
    // A blank at the start, in the middle or at the end is enough to list a key. The ids follow
    // this order, so ids[1] is "ABC123", the one key that must survive. The list sorts a leading
    // blank first and lower case after upper case.
    for (const char* key : {"Smith John", "ABC123", " lead", "trail ", "Ann Lee"})
        ids.append(Add("MatchKeys", {{"RelativeId", 5}, {"MatchKey", key}}));
    AnswerYes();
    const auto rows = FieldCleanupRoutines::RemoveNameFromKeys();
    // Must stop the test on failure, because the rows are dereferenced below.
    ASSERT_TRUE(rows);
    const QVector<CleanupRoutines::ReviewRow> expected = {{"Remove Keys", " lead", ids[2], true},
                                                          {"Remove Keys", "Ann Lee", ids[4], true},
                                                          {"Remove Keys", "Smith John", ids[0], true},
                                                          {"Remove Keys", "trail ", ids[3], true}};
    EXPECT_EQ(*rows, expected);
    EXPECT_FALSE(CleanupRoutines::ApplyReview(*rows).failure);
    EXPECT_EQ(Ids("SELECT Id FROM MatchKeys"), QVector<qint64>({ids[1]}));
    // Applying the list removes the key rows but not the relative that owned them.
    EXPECT_EQ(Count("Relatives"), 1);
}

TEST_F(FieldCleanupRoutinesTest, NoKeyWithABlankIsNoneFound) {
    AddRelatives({5});
    Add("MatchKeys", {{"RelativeId", 5}, {"MatchKey", "ABC123"}});
    AnswerYes();
    EXPECT_FALSE(FieldCleanupRoutines::RemoveNameFromKeys());
    EXPECT_EQ(platform.messages, QStringList({"None found"}));
    EXPECT_EQ(platform.explanations,
              QStringList({"No match keys that hold a name (a key with a blank)."}));
}

}  // namespace
