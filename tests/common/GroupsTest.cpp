/*
 * Checks how a group name is built from a couple in an ancestor tree, how far back a group lies,
 * and which relatives and surnames belong to it. Both kinds of tree use ahnentafel numbers, where
 * the parents of person n are 2n and 2n+1. Names are built from a relative's rows in Ahnentafel
 * and stored there by AssignGroupNames. Generations come from a profile's rows in
 * ProfileAhnentafel, which are kept after the first read; several tests therefore read, write by
 * some route and read again.
 */
#include "RecordFixture.h"

#include <functional>

#include "ancestors/PastedAhnentafel.h"
#include "ancestors/ProfileTree.h"
#include "common/FieldAccess.h"
#include "common/GroupNames.h"
#include "common/Groups.h"
#include "db/Transaction.h"
#include "support/StatementCounter.h"
#include "support/TableReadBlocker.h"

namespace {

class GroupsTest : public RecordFixture {
  protected:
    void SetUp() override {
        RecordFixture::SetUp();
        AddRelatives({3, 4});
    }

    // The number is the person's place in the tree and decides who counts as whose parent. The
    // same surname goes into both the plain and the standard column.
    static void AddPerson(qint64 number, const QVariant& name, const QVariant& stdSurname,
                          qint64 relative = 3) {
        Add("Ahnentafel", {{"RelativeId", relative},
                           {"Sequence", number},
                           {"Name", name},
                           {"Surname", stdSurname},
                           {"StdSurname", stdSurname}});
    }
};

TEST_F(GroupsTest, GroupNameFromEveryParentCombination) {
    // Couples above persons 1 to 7, each with another combination of parents.
    AddPerson(2, "John Smith", "Smith");
    AddPerson(3, "Mary Jones", "Jones");
    AddPerson(4, "Al", "");               // father without a standard surname, no mother
    AddPerson(7, "Bea Brown", "Brown");   // no father, mother with one
    AddPerson(8, "Carl Stone", "Stone");  // father with one, no mother
    AddPerson(11, "Ann_e, ?Mary  Lou ", QVariant());  // mother without one, father without row
    AddPerson(12, "Dan Berg", "Berg");
    AddPerson(13, "", "");
    // Person 3 has parents 6 and 7: without a row 6 the father is Unknown, and 7 gives Brown.
    // Person 5's mother, 11, has no surname, so her name stands in with LNU after it; underscore,
    // comma, question mark and the double blank are dropped. Mother 13 has a row but no name,
    // which leaves " LNU" alone. Persons 2 and 9 have no parent with a usable name and get no
    // group.
    const struct {
        qint64 number;
        QString group;
    } cases[] = {
        {1, "Smith-Jones"},
        {2, ""},
        {3, "Unknown-Brown"},
        {4, "Stone-Unknown"},
        {5, "Unknown-Anne MaryLou LNU"},
        {6, "Berg- LNU"},
        {9, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Globals::GetGroupNames(3, c.number), c.group) << c.number;
    // Relative 4 has no rows here, so the names of relative 3's tree must not leak into the
    // answer.
    EXPECT_EQ(Globals::GetGroupNames(4, 1), "");
}

TEST_F(GroupsTest, AssigningNamesEveryRowOfTheTree) {
    AddPerson(1, "Kid", "Smith");
    AddPerson(2, "John Smith", "Smith");
    AddPerson(3, "Mary O'Neil", "");
    AddPerson(6, "Old", "Old");
    // The same number under another relative, to show that the assignment stays within one tree.
    AddPerson(1, "Other tree", "X", 4);
    // Marks the rows so that one passed over would show. Persons 2 and 6 have no parents in the
    // tree and must end up empty, not stale.
    App::db->Execute("UPDATE Ahnentafel SET GrpName = 'stale'");
    Globals::AssignGroupNames(3);
    RowSet rows = App::db->Query(
        "SELECT Sequence, GrpName FROM Ahnentafel WHERE RelativeId = 3 ORDER BY Sequence");
    QStringList names;
    for (; !rows.AfterLastRow(); rows.MoveToNextRow())
        names.append(rows.Text("Sequence") + "=" + rows.Text("GrpName"));
    // The mother has no surname, so her name stands in, without its apostrophe.
    EXPECT_EQ(names, QStringList({"1=Smith-Mary ONeil LNU", "2=", "3=Old-Unknown", "6="}));
    EXPECT_EQ(Read("SELECT GrpName FROM Ahnentafel WHERE RelativeId = 4").toString(), "stale");
    EXPECT_TRUE(platform.messages.isEmpty());
}

TEST_F(GroupsTest, AFailedAssignmentIsShownAndChangesNoGroupName) {
    AddPerson(1, "Kid", "Smith");
    AddPerson(2, "John Smith", "Smith");
    AddPerson(3, "Mary Jones", "Jones");
    App::db->Execute("UPDATE Ahnentafel SET GrpName = 'stale'");
    // The refusal concerns person 3 alone, so writes for persons 1 and 2 could succeed. That all
    // three rows are still stale afterwards shows that the names are stored together or not at
    // all.
    App::db->Execute(
        "CREATE TRIGGER refuse BEFORE UPDATE OF GrpName ON Ahnentafel WHEN NEW.Sequence = 3 "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    Globals::AssignGroupNames(3);
    EXPECT_EQ(platform.messages, QStringList({"Database Error: refused"}));
    EXPECT_EQ(Count("Ahnentafel", "GrpName = 'stale'"), 3);
}

// The generation is the number of binary digits: 15 is 1111 and gives 4, 32767 has fifteen digits,
// and 32768 starts the sixteenth generation. Numbers below 1 count as the first.
TEST(GenerationTest, GenerationOfAnAhnentafelNumber) {
    const struct {
        qint64 number;
        qint64 generation;
    } cases[] = {{1, 1},  {2, 2},      {3, 2},      {4, 3}, {7, 3}, {8, 4},
                 {15, 4}, {32767, 15}, {32768, 16}, {0, 1}, {-5, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(Globals::ToGeneration(c.number), c.generation) << c.number;
}

TEST_F(GroupsTest, GenerationOfAGroupInTheProfilesTree) {
    Add("ProfileAhnentafel", {{"ProfileId", 1}, {"Seq", 6}, {"GrpName", "Smith-Jones"}});
    Add("ProfileAhnentafel", {{"ProfileId", 1}, {"Seq", 1}, {"GrpName", "Smith-Jones"}});
    Add("ProfileAhnentafel", {{"ProfileId", 2}, {"Seq", 40}, {"GrpName", "Brown-Green"}});
    // The group stands at numbers 6 and 1, and the answer belongs to 6, binary 110. Case is
    // ignored, and -1 means that this profile's tree does not hold the group.
    EXPECT_EQ(Globals::ToGeneration("SMITH-jones", 1), 3);
    EXPECT_EQ(Globals::ToGeneration("Brown-Green", 1), -1);
    EXPECT_EQ(Globals::ToGeneration("Brown-Green", 2), 6);
}

TEST_F(GroupsTest, AProfilesTreeIsReadOnceUntilATreeIsWritten) {
    const qint64 person =
        Add("ProfileAhnentafel", {{"ProfileId", 1}, {"Seq", 6}, {"GrpName", "Smith-Jones"}});
    Add("ProfileAhnentafel", {{"ProfileId", 2}, {"Seq", 40}, {"GrpName", "Brown-Green"}});
    EXPECT_EQ(Globals::ToGeneration("Smith-Jones", 1), 3);
    {
        // While reads of the table fail, a right answer can come only from what was kept. Profile
        // 1 was read before and still answers; profile 2 was not.
        TableReadBlocker blocker(*App::db, "ProfileAhnentafel");
        EXPECT_EQ(Globals::ToGeneration("smith-JONES", 1), 3) << "the kept tree answers";
        EXPECT_EQ(Globals::ToGeneration("Brown-Green", 1), -1);
        EXPECT_EQ(Globals::ToGeneration("Brown-Green", 2), -1) << "a failed read";
    }
    // Were the failed read kept as an empty tree, this would go on answering -1.
    EXPECT_EQ(Globals::ToGeneration("Brown-Green", 2), 6) << "a failed read is not kept";

    // Number 12 is one generation above 6, so an answer of 3 would betray a stale tree.
    Globals::SetProfileAhnentafelField(person, "Seq", "12");
    EXPECT_EQ(Globals::ToGeneration("Smith-Jones", 1), 4);
    Globals::ChangeDBGroupName(Globals::GroupColumn::ProfileAhnentafelGrpName, "smith-jones",
                               "Lee-Doe");
    EXPECT_EQ(Globals::ToGeneration("Smith-Jones", 1), -1);
    EXPECT_EQ(Globals::ToGeneration("Lee-Doe", 1), 4);
}

TEST_F(GroupsTest, EveryWriteOfAProfileTreeRenewsTheKeptGenerations) {
    Add("ProfileAhnentafel", {{"ProfileId", 1}, {"Seq", 1}, {"Name", "Pat"}});
    Add("ProfileAhnentafel", {{"ProfileId", 1}, {"Seq", 6}, {"GrpName", "Smith-Jones"}});
    // Number 6 is the father of 3 and number 4 the father of 2. Removing the ancestors of 3 thus
    // takes Smith-Jones away, and pasting a single person over 2 takes Brown-Green.
    Add("ProfileAhnentafel", {{"ProfileId", 1}, {"Seq", 4}, {"GrpName", "Brown-Green"}});
    // The cases share one database and build on each other: the row added at 8 moves to 16, is
    // renamed to Lee-Day, and is then used by the rolled back write. Their order matters.
    const struct {
        const char* write;
        std::function<void()> run;
        const char* group;
        qint64 before;
        qint64 after;
    } cases[] = {
        {"a row added",
         [] { Add("ProfileAhnentafel", {{"ProfileId", 1}, {"Seq", 8}, {"GrpName", "Lee-Doe"}}); },
         "Lee-Doe", -1, 4},
        {"a number changed",
         [] { App::db->Execute("UPDATE ProfileAhnentafel SET Seq = 16 WHERE Seq = 8"); },
         "Lee-Doe", 4, 5},
        {"a group renamed",
         [] {
             Globals::ChangeDBGroupName(Globals::GroupColumn::ProfileAhnentafelGrpName, "lee-doe",
                                        "Lee-Day");
         },
         "Lee-Day", -1, 5},
        {"an entry and its ancestors removed",
         [] { ProfileTree::DeleteAncestorsOf(1, 3); }, "Smith-Jones", 3, -1},
        {"a rolled back write",
         [] {
             // The block ends without Commit. Inside it number 32 gives generation 6; afterwards
             // number 16 must give 5 again, so what was kept during the transaction may not
             // outlive it.
             Transaction work(*App::db);
             App::db->Execute("UPDATE ProfileAhnentafel SET Seq = 32 WHERE Seq = 16");
             EXPECT_EQ(Globals::ToGeneration("Lee-Day", 1), 6) << "inside the transaction";
         },
         "Lee-Day", 5, 5},
        {"a pasted tree stored over person 2",
         [] { PastedAhnentafel::StoreProfileTree(1, 2, {{1, "Sam Brown", "Brown", -1, {}, -1, {}}}); }, "Brown-Green", 3,
         -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.write);
        // Besides checking the start, this read makes sure that a tree is kept when the write
        // comes.
        EXPECT_EQ(Globals::ToGeneration(c.group, 1), c.before);
        c.run();
        EXPECT_EQ(Globals::ToGeneration(c.group, 1), c.after);
    }
    EXPECT_TRUE(platform.messages.isEmpty()) << platform.messages.join(" | ").toStdString();
}

TEST_F(GroupsTest, GroupRelativesAreDistinctInTheirFirstSegmentsOrder) {
    Add("Matches", {{"RelativeId", 4}, {"ProfileId", 2}, {"Grp", "Smith-Jones"}});
    Add("Matches", {{"RelativeId", 3}, {"ProfileId", 1}, {"Grp", "Smith-Jones"}});
    Add("Matches", {{"RelativeId", 4}, {"ProfileId", 1}, {"Grp", "Smith-Jones"}});
    Add("Matches", {{"RelativeId", 3}, {"ProfileId", 1}, {"Grp", "smith-jones"}});
    // Relative 4 has the earlier segment and comes first, although its number is higher; its
    // second segment does not list it again.
    EXPECT_EQ(Globals::GetGroupRelatives("Smith-Jones"), QVector<qint64>({4, 3}));
    App::Options.ProfileSpecificSearchResults = true;
    main.currentProfile = 2;
    EXPECT_EQ(Globals::GetGroupRelatives("Smith-Jones"), QVector<qint64>({4}));
    App::Options.ProfileSpecificSearchResults = false;
    main.currentProfile.reset();
    // Even with the option off, a current profile is needed; without one no relatives are given.
    EXPECT_TRUE(Globals::GetGroupRelatives("Smith-Jones").isEmpty());
}

// The research profile window's group choice on a large file: the group's
// segments are looked up on the group index, not read from the whole table.
TEST_F(GroupsTest, GroupRelativesAreLookedUpOnTheGroupIndex) {
    Add("Matches", {{"RelativeId", 3}, {"ProfileId", 2}, {"Grp", "Smith-Jones"}});
    main.currentProfile = 2;
    for (const bool profileOnly : {false, true}) {
        SCOPED_TRACE(profileOnly ? "this profile" : "every profile");
        App::Options.ProfileSpecificSearchResults = profileOnly;
        StatementCounter counter(*App::db);
        EXPECT_EQ(Globals::GetGroupRelatives("Smith-Jones"), QVector<qint64>({3}));
        // One statement is expected, so that the plan below is that of the lookup itself.
        ASSERT_EQ(counter.Count(), 1) << counter.statements.join("\n").toStdString();
        const QString read = counter.statements.at(0);
        // Asks SQLite for the plan of the very statement that ran. A 2 is bound to each
        // placeholder; which rows would be found does not matter.
        RowSet plan =
            App::db->Query("EXPLAIN QUERY PLAN " + read, QVariantList(read.count('?'), 2));
        QStringList matchesReads;
        for (; !plan.AfterLastRow(); plan.MoveToNextRow())
            if (plan.Text("detail").contains("Matches")) matchesReads.append(plan.Text("detail"));
        ASSERT_EQ(matchesReads.size(), 1) << read.toStdString();
        // With the option on, the index has to narrow the search by profile as well, or the
        // group's segments of other profiles would be read and then discarded.
        EXPECT_TRUE(matchesReads[0].contains(profileOnly
                                                 ? "INDEX matchGroupIndex (Grp=? AND ProfileId=?)"
                                                 : "INDEX matchGroupIndex (Grp=?)"))
            << matchesReads[0].toStdString();
    }
    App::Options.ProfileSpecificSearchResults = false;
    main.currentProfile.reset();
}

TEST_F(GroupsTest, GroupSurnamesAreTheRelativesEntriesTheGroupHolds) {
    App::db->Execute(
        "UPDATE Relatives SET Surname_List = 'Leeds; smith ;Brown;Jonas' WHERE Id = 3");
    App::MySurnames.tryInsert("Jonas", "Jones");
    Add("GroupNames", {{"GroupName", "Smith-Jones"}, {"SurnameList", "Jones,Smith"}});
    // Entries are compared without outer blanks or case but returned as written, hence " smith ".
    // Jonas counts because MySurnames maps it to Jones, which the group lists; Leeds and Brown are
    // in neither form.
    EXPECT_EQ(Globals::GetGroupSurnames("Smith-Jones", 3), QStringList({" smith ", "Jonas"}));
    EXPECT_TRUE(Globals::GetGroupSurnames("Brown-Green", 3).isEmpty());
    EXPECT_TRUE(Globals::GetGroupSurnames("Smith-Jones", 99).isEmpty());
}

}  // namespace
