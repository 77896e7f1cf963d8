/*
 * Checks how a couple's group name is made from the two parents stored in ProfileAhnentafel, how
 * those names are written over a whole profile, and when a name typed by the user is accepted. A
 * person numbered n has father 2n and mother 2n + 1, so a test stores a child and gives it parents
 * under those numbers. The first tests compare GetGroupNames with what SetGroupNames leaves in
 * GrpName. The later ones start from a child with a known couple and also watch the GroupNames
 * table and the questions put to the user.
 */
#include <gtest/gtest.h>

#include <optional>

#include "ancestors/TreeFixture.h"
#include "ancestors/TreeGroupNames.h"

namespace {

using Answer = Platform::Answer;

class TreeGroupNamesTest : public TreeFixture {
  protected:
    // Stores the person first and then overwrites Name by id, because the naming rules read both
    // the standard surname and the exact text of the name, such as "_____, Mary".
    static qint64 AddParent(qint64 seq, const QString& standard, const QString& name,
                            qint64 profileId = 1) {
        const qint64 id = AddPerson(seq, "Surname", standard, {}, profileId);
        App::db->Execute("UPDATE ProfileAhnentafel SET Name = ? WHERE Id = ?", {name, id});
        return id;
    }
    static QString Group(qint64 seq, qint64 profileId = 1) {
        return Column("GrpName", seq, profileId);
    }
};

TEST_F(TreeGroupNamesTest, TheCoupleNameFollowsWhichParentsAndStandardSurnamesTheTreeHas) {
    struct Parent {
        QString standard;
        QString name;
    };
    struct Case {
        std::optional<Parent> father;
        std::optional<Parent> mother;
        QString group;
    };
    // A father without a standard surname counts as Unknown, but a mother without one is named by
    // her given name: "_____, Mary" gives "Mary LNU". Without a comma the whole name is used, and
    // "Ann  Lee?" loses its double space and question mark. A couple in which neither side yields
    // a name gets an empty group, as does a lone father without a surname.
    const QList<Case> cases = {
        {Parent{"Smith", "Smith, John"}, Parent{"Jones", "Jones, Mary"}, "Smith-Jones"},
        {Parent{"Smith", "Smith, John"}, Parent{"", "_____, Mary"}, "Smith-Mary LNU"},
        {Parent{"Smith", "Smith, John"}, std::nullopt, "Smith-Unknown"},
        {std::nullopt, Parent{"Jones", "Jones, Mary"}, "Unknown-Jones"},
        {Parent{"", "_____, John"}, Parent{"Jones", "Jones, Mary"}, "Unknown-Jones"},
        {Parent{"", "_____, John"}, Parent{"", "Ann  Lee?"}, "Unknown-AnnLee LNU"},
        {std::nullopt, std::nullopt, ""},
        {Parent{"", "_____, John"}, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group.toStdString());
        // The cases share one database, so the parents of the case before must go, or a case
        // without a mother would find the earlier one.
        App::db->Execute("DELETE FROM ProfileAhnentafel");
        AddPerson(3, "Child");
        if (c.father) AddParent(6, c.father->standard, c.father->name);
        if (c.mother) AddParent(7, c.mother->standard, c.mother->name);
        // The same number in profile 2 must not be taken for this child's mother; if it were, the
        // father-only case would read "Smith-Other" instead of "Smith-Unknown".
        AddParent(7, "Other", "Other, Ann", 2);
        EXPECT_EQ(TreeGroupNames::GetGroupNames(1, 3), c.group);
        EXPECT_TRUE(TreeGroupNames::SetGroupNames(1));
        EXPECT_EQ(Group(3), c.group);
    }
}

TEST_F(TreeGroupNamesTest, SettingGroupNamesReplacesNamesBelowGeneration16AndLeavesTheRest) {
    AddPerson(1, "Smith", "Smith", "Hand Set");
    AddParent(2, "Smith", "Smith, John");
    AddParent(3, "", "_____, \"Molly\" O'Hara");
    AddPerson(2, "Doe", "Doe", "Unchanged", 2);
    const qint64 top = qint64(1) << 15;  // generation 15: its parents are in 16
    AddPerson(top, "Deep", "Deep", "Old");
    AddParent(2 * top, "Deeper", "Deeper, Adam");
    // Set after the insert because AddParent takes no group name; this row has no parents, so it
    // would be cleared if the update reached it.
    App::db->Execute("UPDATE ProfileAhnentafel SET GrpName = 'Kept' WHERE Seq = ?", {2 * top});
    EXPECT_TRUE(TreeGroupNames::SetGroupNames(1));
    EXPECT_EQ(Group(1), "Smith-Molly OHara LNU");  // no quote reaches a stored name
    EXPECT_EQ(Group(2), "");                       // no parents: a stored name is cleared
    EXPECT_EQ(Group(top), "Deeper-Unknown");
    EXPECT_EQ(Group(2 * top), "Kept");
    EXPECT_EQ(Group(2, 2), "Unchanged");
    EXPECT_FALSE(TreeGroupNames::SetGroupNames(3));  // no rows

    // With writes refused, the call has to report the failure twice: by returning false and by one
    // message to the user.
    RefuseWrites("ProfileAhnentafel");
    EXPECT_FALSE(TreeGroupNames::SetGroupNames(1));
    ASSERT_EQ(platform.messages.size(), 1);
    EXPECT_TRUE(platform.messages[0].startsWith(" Database Error: "));
}

// Starts each test with person 1 in group "Smith-Jones" and with both parents stored, so the
// couple a group should receive is "Smith, John" and "Jones, Mary". The child is kept by row id,
// which is what UpdateGroupName takes, not by its number.
class UpdateGroupNameTest : public TreeGroupNamesTest {
  protected:
    void SetUp() override {
        TreeGroupNamesTest::SetUp();
        child = AddPerson(1, "Smith", "Smith", "Smith-Jones");
        AddParent(2, "Smith", "Smith, John");
        AddParent(3, "Jones", "Jones, Mary");
    }
    static void AddGroup(const QString& name, const QString& man, const QString& woman) {
        Add("GroupNames", {{"GroupName", name},
                           {"ColorMe", "&h00FF0000"},
                           {"Paternal_MRCA", man},
                           {"Maternal_MRCA", woman}});
    }
    // Joins both names in SQL so that one comparison covers the couple; a NULL in either column
    // would make the whole text NULL.
    static QString Couple(const QString& group) {
        return Read(
                   "SELECT Paternal_MRCA || ' & ' || Maternal_MRCA FROM GroupNames WHERE "
                   "GroupName = ?",
                   {group})
            .toString();
    }
    qint64 child = -1;
};

// Four ways to change nothing: an empty name, a name that is empty once its quotes are stripped,
// the present name in other letter case, which comes back in its stored spelling, and an id
// without a row.
TEST_F(UpdateGroupNameTest, NamesThatChangeNothingAreGivenBackWithoutAQuestion) {
    EXPECT_EQ(TreeGroupNames::UpdateGroupName(child, ""), "");
    EXPECT_EQ(TreeGroupNames::UpdateGroupName(child, "\"'"), "");
    EXPECT_EQ(TreeGroupNames::UpdateGroupName(child, "SMITH-jones"), "Smith-Jones");
    EXPECT_EQ(TreeGroupNames::UpdateGroupName(98765, "Smith-Doe"), "");
    EXPECT_EQ(Group(1), "Smith-Jones");
    EXPECT_EQ(Count("GroupNames"), 0);
    EXPECT_TRUE(platform.questions.isEmpty());
}

TEST_F(UpdateGroupNameTest, AGroupOfNoOtherCoupleIsTakenAndGetsThisCouple) {
    struct Case {
        const char* typed;
        QString stored;
        std::optional<std::pair<QString, QString>> existing;
    };
    // The group may be new, may already hold this couple in other letter case, or may hold two
    // empty names, which leaves it free to take.
    const QList<Case> cases = {
        {"O'Neil-\"Day\"", "ONeil-Day", std::nullopt},
        {"Smith-Doe", "Smith-Doe", std::pair<QString, QString>{"SMITH, john", "jones, MARY"}},
        {"Smith-Empty", "Smith-Empty", std::pair<QString, QString>{"", ""}},
        // A group spelled in other letter case is another group.
        {"smith-other", "smith-other", std::nullopt},
    };
    AddGroup("Smith-Other", "Brown, Adam", "Green, Eve");
    // The child is not reset between cases, so from the second case on the name being replaced is
    // the one the case before stored.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        if (c.existing) AddGroup(c.stored, c.existing->first, c.existing->second);
        EXPECT_EQ(TreeGroupNames::UpdateGroupName(child, c.typed), c.stored);
        EXPECT_EQ(Group(1), c.stored);
        EXPECT_EQ(Count("GroupNames", "GroupName = ?", {c.stored}), 1);
        EXPECT_EQ(Couple(c.stored), "Smith, John & Jones, Mary");
    }
    EXPECT_EQ(Couple("Smith-Other"), "Brown, Adam & Green, Eve");
    EXPECT_TRUE(platform.questions.isEmpty());
}

TEST_F(UpdateGroupNameTest, AGroupOfAnotherCoupleIsTakenOnlyWhenTheUserAgrees) {
    // One filled name is enough to make this another couple, even with the woman left empty; that
    // is why the question below ends in "& ".
    AddGroup("Brown-Green", "Brown, Adam", "");
    platform.answers = {Answer::Alternate};
    EXPECT_EQ(TreeGroupNames::UpdateGroupName(child, "Brown-Green"), "Smith-Jones");
    ASSERT_EQ(platform.questions.size(), 1);
    EXPECT_EQ(platform.questions[0].title, "Replace Group Name?");
    EXPECT_EQ(platform.questions[0].message, "Brown-Green is associated with Brown, Adam & ");
    EXPECT_EQ(platform.questions[0].explanation,
              "Do you want to replace the assigned group with this one?");
    EXPECT_EQ(Group(1), "Smith-Jones");
    EXPECT_EQ(Couple("Brown-Green"), "Brown, Adam & ");

    // The same call with the other answer moves both the child and the group: the existing row
    // gets the new couple and no second row is added.
    platform.answers = {Answer::Action};
    EXPECT_EQ(TreeGroupNames::UpdateGroupName(child, "Brown-Green"), "Brown-Green");
    EXPECT_EQ(Group(1), "Brown-Green");
    EXPECT_EQ(Couple("Brown-Green"), "Smith, John & Jones, Mary");
    EXPECT_EQ(Count("GroupNames", "GroupName = 'Brown-Green'"), 1);
}

}  // namespace
