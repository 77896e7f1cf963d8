/*
 * Marks segments in Matches and reads side, group, MRCA texts, hidden flag and notes back from the
 * database. The result depends on the tree of each segment's own profile, so the fixture puts the
 * same group at different places in two trees, and one call over both shows which tree was used.
 * The notes stand for the columns that marking must leave alone.
 */
#include "common/RecordFixture.h"
#include "db/DatabaseError.h"
#include "segments/MRCAMarking.h"
#include "support/StatementCounter.h"

namespace {

using namespace MRCAMarking;

// Relative 1 with segments of profiles 1 and 2. Profile 1's tree holds the
// group Smith-Jones on the father's side with the couple as grandparents
// (their child is number 2), profile 2's holds it on the mother's side one
// generation higher (child 6).
class MRCAMarkingTest : public RecordFixture {
  protected:
    void SetUp() override {
        RecordFixture::SetUp();
        AddRelatives({1, 2});
        // Seq numbers double with each generation: 2 is in generation 1, so its parents are in
        // generation 2; 6 lies between 4 and 7, so its parents are in generation 3.
        AddPerson(1, 2, "Smith-Jones", true, false);
        AddPerson(2, 6, "Smith-Jones", false, true);
        AddPerson(2, 7, "Brown-Gray", true, true);
        // The stored sides M, ? and P all differ from what the trees say for Smith-Jones, so a
        // side that was not rewritten shows up.
        first = AddSegment(1, "M");
        second = AddSegment(1, "?");
        other = AddSegment(2, "P");
    }
    static void AddPerson(qint64 profile, qint64 seq, const QString& group, bool paternal,
                          bool maternal) {
        Add("ProfileAhnentafel", {{"ProfileId", profile},
                                  {"Seq", seq},
                                  {"Name", "Child, A"},
                                  {"GrpName", group},
                                  {"isPaternal", paternal},
                                  {"isMaternal", maternal}});
    }
    static qint64 AddSegment(qint64 profile, const QString& side) {
        return Add("Matches", {{"ProfileId", profile},
                               {"RelativeId", 1},
                               {"Side", side},
                               {"Grp", "old"},
                               {"Paternal_MRCA", "Old, Man (2)"},
                               {"Notes", "kept"}});
    }
    QVector<Segment> All() const { return {{first, 1}, {second, 1}, {other, 2}}; }
    static QString Stored(qint64 id) {
        const RowSet row = App::db->Query("SELECT * FROM Matches WHERE Id = ?", {id});
        return QStringList({row.Text("Side"), row.Text("Grp"), row.Text("Paternal_MRCA"),
                            row.Text("Maternal_MRCA"), row.Text("isHidden"), row.Text("Notes")})
            .join('|');
    }

    qint64 first = -1;
    qint64 second = -1;
    qint64 other = -1;
};

TEST_F(MRCAMarkingTest, EachSegmentTakesSideAndGenerationsFromItsOwnProfilesTree) {
    MarkSideGroup(All(), {"Smith-Jones", "M", "Smith, John (4)", "Jones, Mary (4)", true});
    // The tree's side wins over the button; the couple is generation 2 in
    // profile 1's tree and 3 in profile 2's.
    EXPECT_EQ(Stored(first), "P|Smith-Jones|Smith, John (2)|Jones, Mary (2)|1|kept");
    EXPECT_EQ(Stored(second), "P|Smith-Jones|Smith, John (2)|Jones, Mary (2)|1|kept");
    EXPECT_EQ(Stored(other), "M|Smith-Jones|Smith, John (3)|Jones, Mary (3)|1|kept");
}

TEST_F(MRCAMarkingTest, SidePrecedenceIsBothThenTreeThenButtonThenStored) {
    const struct {
        const char* group;
        const char* button;
        const char* sides;  // of first, second and other
    } cases[] = {{"Smith-Jones", "B", "BBB"},
                 {"Smith-Jones", "", "PPM"},
                 {"Brown-Gray", "I", "IIP"},  // in profile 2's tree on both sides: paternal
                 {"Unlisted", "", "M?P"},
                 {"smith-jones", "?", "???"}};  // the tree side needs the exact name
    for (const auto& test : cases) {
        // Every case overwrites the sides, so M, ? and P are put back first; otherwise the
        // fallback to the stored side would see the last case's result.
        App::db->Execute(
            "UPDATE Matches SET Side = CASE Id WHEN ? THEN 'M' WHEN ? THEN '?' ELSE "
            "'P' END",
            {first, second});
        // For Brown-Gray with I, profile 1 has no such group and its two segments take the button,
        // while profile 2's tree gives P. Button B wins even over a tree that has the group.
        MarkSideGroup(All(), {test.group, test.button, "", "", false});
        QString sides;
        for (const qint64 id : {first, second, other})
            sides += Read("SELECT Side FROM Matches WHERE Id = ?", {id}).toString();
        EXPECT_EQ(sides, test.sides) << test.group << " " << test.button;
    }
}

TEST_F(MRCAMarkingTest, AGroupOutsideTheTreeKeepsTheChosenTextsAndEmptyChoicesEmptyTheColumns) {
    // Quotes, comma and outer blank are dropped from the name. With neither tree nor button to go
    // by, the side stays M and the 5 is kept.
    MarkSideGroup({{first, 1}}, {"\"Un,listed\" ", "", "Doe, John (Jack) (5)", "", false});
    EXPECT_EQ(Stored(first), "M|Unlisted|Doe, John (Jack) (5)||0|kept");
    // A group in any letter case finds its generation.
    MarkSideGroup({{first, 1}}, {"SMITH-JONES", "", "Doe, John (Jack) (5)", "Doe, Mary", false});
    EXPECT_EQ(Stored(first), "M|SMITH-JONES|Doe, John (Jack) (2)||0|kept");
}

TEST_F(MRCAMarkingTest, EachProfilesTreeIsReadOnceAndTheWritesAreOneTransaction) {
    QVector<Segment> many;
    for (int i = 0; i < 200; ++i) many.append({AddSegment(i % 2 + 1, "?"), i % 2 + 1});
    // Created after the inserts, so only the marking is counted: one tree read for each of the two
    // profiles, not for each of the 200 segments.
    StatementCounter counter(*App::db);
    MarkSideGroup(many, {"Smith-Jones", "", "Smith, John (4)", "", false});
    EXPECT_EQ(counter.statements.filter("ProfileAhnentafel").size(), 2);
    EXPECT_EQ(Count("Matches", "Grp = 'Smith-Jones'"), 200);

    // From here on writes to Matches fail; the error must reach the caller and no segment may
    // carry the new group.
    RefuseWrites("Matches");
    EXPECT_THROW(MarkSideGroup(All(), {"Brown-Gray", "B", "", "", false}), DatabaseError);
    EXPECT_EQ(Count("Matches", "Grp = 'Brown-Gray'"), 0);
}

TEST_F(MRCAMarkingTest, GroupNamesReachEverySegmentOfTheRelativeInTheirCleanForm) {
    Add("Matches", {{"ProfileId", 1}, {"RelativeId", 2}, {"Grp", "theirs"}});
    // Goes by relative alone, so rows of both profiles change and relative 2's row does not.
    MarkGroupNames(1, " a,b,'c' ");
    EXPECT_EQ(Count("Matches", "Grp = 'abc'"), 3);
    EXPECT_EQ(Count("Matches", "Grp = 'theirs'"), 1);
    EXPECT_EQ(Stored(other), "P|abc|Old, Man (2)|||kept");
}

}  // namespace
