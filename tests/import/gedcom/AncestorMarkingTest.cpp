/*
 * Marks the ancestors of a root person in the staging database and compares the stored columns
 * with values worked out by hand. A test stages a small family, runs the walk through Mark and
 * reads rows back with Marks or Staged. Tests that go through several families empty the staging
 * Ancestors table between them, since old rows would mix with the new.
 */
#include "import/gedcom/AncestorMarking.h"
#include "import/gedcom/StagingFixture.h"

namespace {

class AncestorMarkingTest : public StagingFixture {
  protected:
    // "generation paternal maternal XM XP times" of the staged person.
    QString Marks(qint64 gedcomId) {
        const RowSet row = StagingDb().Query(
            "SELECT Generation, isPaternal, isMaternal, isXM, isXP, Times_Marked FROM Ancestors "
            "WHERE GedcomId = ?",
            {gedcomId});
        QStringList marks;
        for (int column = 0; column < 6; ++column) marks.append(row.Value(column).toString());
        return marks.join(' ');
    }
    // Takes the root's GEDCOM number and looks up the id of its staged row for the walk. The value
    // expected back is the GEDCOM number again, or nullopt for a row id that is not staged.
    std::optional<qint64> Mark(qint64 rootGedcomId, qint64 profileId = 2) {
        return AncestorMarking::MarkAncestors(StagingDb(), profileId, StagedId(rootGedcomId));
    }
};

// GEDCOM numbers are the ahnentafel numbers: the father of n is 2n, the mother 2n + 1.
TEST_F(AncestorMarkingTest, SidesAndXLinesFollowTheRootsSex) {
    struct Case {
        const char* rootSex;
        QMap<qint64, QString> marks;
    };
    // The X flags follow from the child. A daughter hands both of hers to her father, a son hands
    // him none, and a mother gets the flag of her side if the child carries it. So with a female
    // root, father 2 has 1 1, his mother 5 has XP and his father 4 nothing. A male root, in either
    // letter case, starts with XM alone, which leaves the paternal side without flags; an empty
    // sex gives no flags at all.
    const Case cases[] = {
        {"F",
         {{1, "0 0 0 1 1 0"},
          {3, "1 0 1 1 0 1"},
          {2, "1 1 0 1 1 1"},
          {5, "2 1 0 0 1 1"},
          {4, "2 1 0 0 0 1"},
          {7, "2 0 1 1 0 1"},
          {6, "2 0 1 1 0 1"},
          {13, "3 0 1 1 0 1"},
          {12, "3 0 1 0 0 1"},
          {10, "3 1 0 0 1 1"}}},
        {"m",
         {{1, "0 0 0 1 0 0"},
          {3, "1 0 1 1 0 1"},
          {2, "1 1 0 0 0 1"},
          {5, "2 1 0 0 0 1"},
          {4, "2 1 0 0 0 1"},
          {7, "2 0 1 1 0 1"},
          {6, "2 0 1 1 0 1"},
          {13, "3 0 1 1 0 1"},
          {12, "3 0 1 0 0 1"},
          {10, "3 1 0 0 0 1"}}},
        {"",
         {{1, "0 0 0 0 0 0"},
          {3, "1 0 1 0 0 1"},
          {2, "1 1 0 0 0 1"},
          {5, "2 1 0 0 0 1"},
          {13, "3 0 1 0 0 1"},
          {10, "3 1 0 0 0 1"}}},
    };
    for (const Case& c : cases) {
        StagingDb().Execute("DELETE FROM Ancestors");
        Stage({{1, c.rootSex, 2, 3},
               {2, "M", 4, 5},
               {3, "F", 6, 7},
               {4, "M"},
               {5, "F", 10},
               {6, "M", 12, 13},
               {7, "F"},
               {10, "M"},
               {12, "M"},
               {13, "F"},
               {99, "M"}});
        EXPECT_EQ(Mark(1), 1);
        for (auto it = c.marks.begin(); it != c.marks.end(); ++it)
            EXPECT_EQ(Marks(it.key()), it.value()) << c.rootSex << " person " << it.key();
        EXPECT_EQ(Count("Ancestors"), 0) << "the user's database is not touched";
        // The root and nine ancestors carry the profile; 99 is linked to nobody and stays out of
        // the count.
        EXPECT_EQ(StagingDb().Query("SELECT count(*) FROM Ancestors WHERE ProfileId = 2").Value(0),
                  10);
        EXPECT_EQ(Marks(99), "-1 0 0 0 0 0") << "not an ancestor";
    }
}

TEST_F(AncestorMarkingTest, PedigreeCollapseAccumulatesSidesAndCounts) {
    // First cousins: the father's mother (5) and the mother's mother (7) are
    // sisters, daughters of 20 and 21.
    Stage({{1, "F", 2, 3},
           {2, "M", 4, 5},
           {3, "F", 6, 7},
           {4, "M"},
           {5, "F", 20, 21},
           {6, "M"},
           {7, "F", 20, 21},
           {20, "M"},
           {21, "F"}});
    Mark(1);
    // She is reached from 7 with XM and from 5 with XP. A mother's flags add up, while a father's
    // are overwritten by the latest reach.
    EXPECT_EQ(Marks(21), "3 1 1 1 1 2");
    EXPECT_EQ(Marks(20), "3 1 1 0 1 2") << "the later reach, through 5, copies her flags";

    // The mother's father (6) is also the father's father's father: he keeps
    // the generation of the nearer line.
    StagingDb().Execute("DELETE FROM Ancestors");
    Stage({{1, "F", 2, 3},
           {2, "M", 4, 5},
           {3, "F", 6, 7},
           {4, "M", 6, 9},
           {5, "F"},
           {6, "M", 30, 31},
           {7, "F"},
           {9, "F"},
           {30, "M"},
           {31, "F"}});
    Mark(1);
    EXPECT_EQ(Marks(6), "2 1 1 0 0 2") << "the later reach came through a son";
    // The first walk passed 6 while he still had XM from his daughter 3; the second, with his
    // flags cleared, adds nothing but does not take it away.
    EXPECT_EQ(Marks(31), "3 1 1 1 0 2") << "keeps the X line of the first walk";
    EXPECT_EQ(Marks(30), "3 1 1 0 0 2");
}

TEST_F(AncestorMarkingTest, ANearerLineKeepsAPersonWithinTheCopiedGenerations) {
    // Person 100 is the mother's line's 14th generation and the father's
    // line's 16th; his father 101 stands at 15.
    Stage({{1, "M", 2, 40}});
    // This line reaches 100 at generation 16, the one from 40 at 14, since 52 is 13. The smaller
    // number stays, so 102 ends at 14 + 2 = 16 and not at 18.
    StageLine(2, 16, true, 100);
    StageLine(40, 52, false, 100);
    Stage({{100, "M", 101}, {101, "M", 102}, {102, "M"}});
    Mark(1);
    EXPECT_EQ(Staged(52, "Generation"), 13);
    EXPECT_EQ(Staged(100, "Generation"), 14);
    EXPECT_EQ(Staged(101, "Generation"), 15);
    EXPECT_EQ(Staged(102, "Generation"), 16);
    EXPECT_EQ(Staged(100, "Times_Marked"), 2);
}

TEST_F(AncestorMarkingTest, LoopsAndGapsEndTheWalk) {
    Stage({{1, "M", 2, 3}, {2, "M", 2}});
    Mark(1);
    EXPECT_EQ(Marks(2), "1 1 0 0 0 10") << "his own father, reached ten times";

    StagingDb().Execute("DELETE FROM Ancestors");
    // Through 2 and 4 the root is his own ancestor at generation 3, yet he keeps 0.
    Stage({{1, "M", 2, 3}, {2, "M", 4, 3}, {3, "F", 2, 4}, {4, "M", 1}});
    Mark(1);
    EXPECT_EQ(Staged(4, "Generation"), 2) << "a loop through both parents ends";
    EXPECT_EQ(Staged(1, "Generation"), 0);

    StagingDb().Execute("DELETE FROM Ancestors");
    Stage({{1, "F", 2, 77}, {2, "M"}});
    EXPECT_EQ(Mark(1), 1);
    EXPECT_EQ(Marks(2), "1 1 0 1 1 1") << "a mother without a row is skipped";

    StagingDb().Execute("DELETE FROM Ancestors");
    Stage({{5, "F"}});
    EXPECT_EQ(Mark(5), 5);
    EXPECT_EQ(Marks(5), "0 0 0 1 1 0");
    EXPECT_EQ(Staged(5, "ProfileId"), 2);
    EXPECT_EQ(AncestorMarking::MarkAncestors(StagingDb(), 2, 999), std::nullopt);
}

TEST_F(AncestorMarkingTest, ASecondMarkingBuildsOnTheFirst) {
    Stage({{1, "F", 2, 3}, {2, "M"}, {3, "F"}, {4, "M", 2, 3}});
    Mark(1, 2);
    // Root 4 is a son of the same couple, so both parents are reached again; row 1 is not, and
    // keeps profile 2.
    Mark(4, 3);
    EXPECT_EQ(Marks(3), "1 0 1 1 0 2") << "side flags stay, counts add up";
    EXPECT_EQ(Marks(2), "1 1 0 0 0 2") << "a son clears the father's X line";
    EXPECT_EQ(Staged(2, "ProfileId"), 3);
    EXPECT_EQ(Staged(1, "ProfileId"), 2);
}

}  // namespace
