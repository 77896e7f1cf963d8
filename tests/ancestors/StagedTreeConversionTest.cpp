/*
 * Checks the conversion that turns people staged in Ancestors, linked by father and mother ids,
 * into numbered rows of ProfileAhnentafel. Numbering starts at the staged person of generation 0
 * and gives a father 2n and a mother 2n + 1. A successful run replaces the old tree of a converted
 * profile and empties the staging, while a failed one leaves both as they were. Tests stage
 * people, run UpgradeAncestors and read back the tree, the staging and the messages and cursors
 * recorded by the platform object.
 */
#include <gtest/gtest.h>

#include "ancestors/StagedTreeConversion.h"
#include "ancestors/TreeFixture.h"
#include "support/TableReadBlocker.h"

namespace {

// Builds staged families and reads the resulting tree in a compact form; the inherited tree
// helpers supply the rows that exist beforehand.
class StagedTreeConversionTest : public TreeFixture {
  protected:
    // Stages a person; father and mother are GedcomIds (-1 for none).
    static void Stage(qint64 gedcomId, qint64 generation, qint64 father, qint64 mother,
                      qint64 profileId = 1) {
        // The id is written into the surname, "S201" for 201, so that a converted row can be
        // traced to its staged person. Even ids are male and odd ones female.
        Add("Ancestors", {{"ProfileId", profileId},
                          {"GedcomId", gedcomId},
                          {"FatherId", father},
                          {"MotherId", mother},
                          {"Generation", generation},
                          {"Surname", QString("S%1").arg(gedcomId)},
                          {"Given_Name", QString("G%1").arg(gedcomId)},
                          {"Sex", gedcomId % 2 ? "F" : "M"}});
    }

    // Profile person 100 with parents 200, 201 and grandparents 300-303.
    static void StageThreeGenerations(qint64 profileId = 1) {
        Stage(100, 0, 200, 201, profileId);
        Stage(200, 1, 300, 301, profileId);
        Stage(201, 1, 302, 303, profileId);
        for (qint64 id = 300; id <= 303; ++id) Stage(id, 2, -1, -1, profileId);
    }

    // "Seq:GedcomId" per tree row, in insertion order.
    static QStringList Tree(qint64 profileId = 1) {
        // Ordering by Id exposes the order of insertion, which sorting by number would hide;
        // dropping the first letter of the surname gives the GedcomId.
        QStringList rows;
        RowSet set = App::db->Query(
            "SELECT Seq, Surname FROM ProfileAhnentafel WHERE ProfileId = ? ORDER BY Id",
            {profileId});
        for (; !set.AfterLastRow(); set.MoveToNextRow())
            rows.append(set.Text("Seq") + ":" + set.Text("Surname").mid(1));
        return rows;
    }

    // Both settings must read "delete/2" after a run, whether it succeeded or failed, so a
    // conversion that changes them has to restore them.
    static QString Journal() {
        return Read("PRAGMA journal_mode").toString() + "/" + Read("PRAGMA synchronous").toString();
    }
};

TEST_F(StagedTreeConversionTest, NumbersEachProfilePersonsAncestorsMotherFirst) {
    AddTreeRow(1);  // the old tree goes
    StageThreeGenerations();
    StagedTreeConversion::UpgradeAncestors();
    // Rows are written generation by generation, the mother before the father in each couple. The
    // parents of 200 still come before those of 201, although 201 itself was written first.
    EXPECT_EQ(Tree(), QStringList({"1:100", "3:201", "2:200", "5:301", "4:300", "7:303", "6:302"}));
    EXPECT_EQ(Count("Ancestors"), 0);
    EXPECT_EQ(platform.messages,
              QStringList({"Please wait while the Ancestor list is being upgraded to an "
                           "Ahnentafel.  Press Okay to continue."}));
    EXPECT_EQ(platform.cursors,
              QVector<Platform::Cursor>(
                  {Platform::Cursor::Pointer, Platform::Cursor::Wait, Platform::Cursor::Pointer}));
    EXPECT_EQ(Journal(), "delete/2");
}

// The generation comes from the number, not from the staged person: 13 lies between 8 and 15, so
// it is 3. Month names and places are shortened and a place of "unknown" becomes empty, while the
// sex keeps its letter case. An empty given name still leaves the comma and space after the
// surname.
TEST_F(StagedTreeConversionTest, RowValuesComeFromTheStagedPerson) {
    StagedPerson person;
    person.ProfileId = 2;
    person.Surname = "Smith";
    person.Given_Name = "";
    person.Sex = "m";
    person.Birth_Date = "12 march 1850";
    person.Birth_Location = "Knox County, Ohio, United States";
    person.Death_Date = "1900";
    person.Death_Location = "unknown";
    person.Marriage_Date = "June 1870";
    person.isMaternal = person.isXP = true;
    person.Event_Summary = "- Birth:  1850";
    const ProfileTreeRow row = StagedTreeConversion::SetRowValues(person, 13);
    EXPECT_EQ(row.ProfileId, 2);
    EXPECT_EQ(row.Seq, 13);
    EXPECT_EQ(row.Generation, 3);
    EXPECT_EQ(row.Name, "Smith, ");
    EXPECT_EQ(row.Surname, "Smith");
    EXPECT_EQ(row.Sex, "m");
    EXPECT_EQ(row.Birth_Date, "12 Mar 1850");
    EXPECT_EQ(row.Birth_Location, "Knox, Ohio, USA");
    EXPECT_EQ(row.Marriage_Date, "Jun 1870");
    EXPECT_EQ(row.Death_Location, "");
    EXPECT_TRUE(row.isMaternal && row.isXP && !row.isPaternal && !row.isXM);
    EXPECT_EQ(row.Event_Summary, "- Birth:  1850");
    EXPECT_EQ(row.StandardSurname, "");
    EXPECT_EQ(row.GrpName, "");
}

// Person 16 becomes 6, the father of number 3. His own father would be 12, a low number, but is
// dropped because he is staged in generation 16; the unstaged mother 17 simply leaves 7 out.
// Dropped people are cleared from the staging too.
TEST_F(StagedTreeConversionTest, DropsGenerationSixteenAndMissingParents) {
    Stage(100, 0, -1, 201);
    Stage(201, 1, 16, 17);  // no 17 is staged
    Stage(16, 2, 160, -1);
    Stage(160, 16, -1, -1);
    StagedTreeConversion::UpgradeAncestors();
    EXPECT_EQ(Tree(), QStringList({"1:100", "3:201", "6:16"}));
    EXPECT_EQ(Count("Ancestors"), 0);
}

TEST_F(StagedTreeConversionTest, NoNumberReachesGenerationSixteen) {
    // A line of fathers all staged in generation 1: the numbers double at each.
    Stage(100, 0, 1, -1);
    // Id k gets the number 2 to the power k, so id 15 gets 32768. Id 16 would get 65536, which is
    // generation 16, and is refused by its number although its staged generation is 1.
    for (qint64 id = 1; id <= 17; ++id) Stage(id, 1, id + 1, -1);
    StagedTreeConversion::UpgradeAncestors();
    const QVector<qint64> seqs = Seqs();
    ASSERT_EQ(seqs.size(), 16);
    EXPECT_EQ(seqs.last(), 32768);
    EXPECT_EQ(Column("Generation", 32768), "15");
}

// Profiles 1 and 2 use the same GedcomIds, so parents must be looked up within their own profile.
// Profile 3 has nothing staged and keeps its old tree.
TEST_F(StagedTreeConversionTest, TwoProfilesAtOnceReplaceOnlyTheirOwnTrees) {
    AddTreeRow(1, 1);
    AddTreeRow(1, 3);
    StageThreeGenerations(2);
    Stage(100, 0, 200, -1, 1);
    Stage(200, 1, -1, -1, 1);
    StagedTreeConversion::UpgradeAncestors();
    EXPECT_EQ(Tree(1), QStringList({"1:100", "2:200"}));
    EXPECT_EQ(Tree(2).size(), 7);
    EXPECT_EQ(Seqs(3), QVector<qint64>({1}));
}

// Person 300 gets a row for each place, 4 and 6, but his parents are followed only once, from the
// later number: 400 appears as 12 and not as 8. Person 100 returns as 24 and is not followed
// again, which ends the loop.
TEST_F(StagedTreeConversionTest, PedigreeCollapseAndLoopsVisitEveryRowOnce) {
    // 300 is the father of both parents; its parent 400 names 100 again (a loop).
    Stage(100, 0, 200, 201);
    Stage(200, 1, 300, -1);
    Stage(201, 1, 300, -1);
    Stage(300, 2, 400, -1);
    Stage(400, 3, 100, -1);
    StagedTreeConversion::UpgradeAncestors();
    EXPECT_EQ(Tree(),
              QStringList({"1:100", "3:201", "2:200", "4:300", "6:300", "12:400", "24:100"}));
    EXPECT_EQ(Column("Generation", 24), "4");
    EXPECT_EQ(Column("Generation", 6), "2");
}

TEST_F(StagedTreeConversionTest, StartUpWithoutAWindowConvertsToo) {
    Stage(100, 0, -1, -1);
    MainLink().UpgradeAncestors();
    EXPECT_EQ(Tree(), QStringList({"1:100"}));
}

// Persons 6 and 7 have a valid generation, yet no numbered person names them as parents, so they
// get no number.
TEST_F(StagedTreeConversionTest, UnnumberedRowsAddNothing) {
    Stage(5, -1, 6, 7);  // no ancestor of the profile person
    Stage(6, 1, -1, -1);
    Stage(7, 1, -1, -1);
    Stage(100, 0, -1, -1);
    StagedTreeConversion::UpgradeAncestors();
    EXPECT_EQ(Tree(), QStringList({"1:100"}));
}

// The second run finds only a person beyond the limit. It clears that row but, with nothing to
// convert, keeps the old tree and stays silent.
TEST_F(StagedTreeConversionTest, NothingStagedChangesNothingAndShowsNothing) {
    AddTreeRow(1);
    StagedTreeConversion::UpgradeAncestors();
    Stage(700, 16, -1, -1);
    StagedTreeConversion::UpgradeAncestors();
    EXPECT_EQ(Count("Ancestors"), 0);
    EXPECT_EQ(Seqs(), QVector<qint64>({1}));
    EXPECT_TRUE(platform.messages.isEmpty());
    EXPECT_TRUE(platform.cursors.isEmpty());
}

// Number 7 comes after five other inserts, so the failure strikes with the new tree half written.
// The unchanged Id shows that the old row was restored and not written anew. The error is reported
// as a message and does not reach the caller.
TEST_F(StagedTreeConversionTest, AFailureKeepsTheOldTreesAndTheStaging) {
    const qint64 old = AddTreeRow(1);
    AddTreeRow(2);
    StageThreeGenerations();
    App::db->Execute(
        "CREATE TRIGGER refuse_seven BEFORE INSERT ON ProfileAhnentafel WHEN new.Seq = 7 BEGIN "
        "SELECT RAISE(ABORT, 'refused'); END");
    StagedTreeConversion::UpgradeAncestors();
    EXPECT_EQ(Seqs(), QVector<qint64>({1, 2}));
    EXPECT_EQ(Read("SELECT Id FROM ProfileAhnentafel WHERE Seq = 1").toLongLong(), old);
    EXPECT_EQ(Count("Ancestors"), 7);
    ASSERT_EQ(platform.messages.size(), 2);
    EXPECT_EQ(platform.messages[1], " Database Error: refused");
    EXPECT_EQ(platform.cursors.last(), Platform::Cursor::Pointer);
    EXPECT_EQ(Journal(), "delete/2");

    // The kept staging is what makes a second attempt possible once the cause is gone.
    App::db->Execute("DROP TRIGGER refuse_seven");
    StagedTreeConversion::UpgradeAncestors();
    EXPECT_EQ(Seqs(), QVector<qint64>({1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(StagedTreeConversionTest, AFailedReadOfTheStagingIsReportedAndChangesNothing) {
    AddTreeRow(1);
    StageThreeGenerations();
    {
        // The block ends the blocker's life before the staging is counted below, which needs to
        // read the same table.
        TableReadBlocker blocked(*App::db, "Ancestors");
        StagedTreeConversion::UpgradeAncestors();
    }
    EXPECT_EQ(Seqs(), QVector<qint64>({1}));
    EXPECT_EQ(Count("Ancestors"), 7);
    ASSERT_FALSE(platform.messages.isEmpty());
    EXPECT_TRUE(platform.messages.last().startsWith("App.GetData Database Error: "));
    // The staging is read before the user is told to wait, so a failed read shows only the error.
    EXPECT_FALSE(platform.messages.contains(
        "Please wait while the Ancestor list is being upgraded to an Ahnentafel.  Press Okay to "
        "continue."));
}

}  // namespace
