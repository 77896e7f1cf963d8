/*
 * Checks two walks over ancestor trees in which the father of person n has number 2n and the
 * mother 2n + 1. AssignStdSurnames rewrites StdSurname in Ahnentafel for one relative, or for all
 * with -1, handing a child's standard surname on to the father. ToAncestorSurnames starts from the
 * Id of a ProfileAhnentafel row and collects the surnames above it. The fixture opens a new
 * database for each test, and its helpers reach it through App::db, so SetUp has to run first.
 */
#include <gtest/gtest.h>

#include "TextCases.h"
#include "app/App.h"
#include "common/TreeSurnames.h"
#include "support/AppFixture.h"

namespace {

// One row of a tree: the number fixes the person's place, so the people of a tree can be listed in
// any order.
struct Person {
    qint64 number;
    QString surname;
};

class TreeSurnamesTest : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        OpenNewDatabase();
    }

    // Each row starts with the standard surname "old", so a row that a pass did not save can be
    // told from one that it did.
    static void AddTree(qint64 relativeId, const QVector<Person>& people) {
        App::db->InsertRow("Relatives", {"Id", "Relative_Name"}, {relativeId, "Relative"});
        for (const Person& person : people)
            App::db->InsertRow("Ahnentafel", {"RelativeId", "Sequence", "Surname", "StdSurname"},
                               {relativeId, person.number, person.surname, "old"});
    }

    // "<missing>" keeps an absent row apart from a row whose standard surname was cleared to an
    // empty text.
    static QString StdSurname(qint64 relativeId, qint64 number) {
        RowSet rows = App::db->Query(
            "SELECT StdSurname FROM Ahnentafel WHERE RelativeId = ? AND Sequence = ?",
            {relativeId, number});
        return rows.AfterLastRow() ? "<missing>" : rows.Text("StdSurname");
    }

    // Returns the new row's Id, which is what ToAncestorSurnames takes. It is not the person's
    // number in the tree, which is stored in Seq.
    static qint64 AddProfilePerson(qint64 profileId, qint64 number, const QString& surname) {
        return App::db->InsertRow("ProfileAhnentafel", {"ProfileId", "Seq", "Surname"},
                                  {profileId, number, surname});
    }
};

// The fathers 2 and 4 share the S of person 1 and take "Smith". Person 8 starts with J, so he
// keeps "Jones" and hands it on to 16. Mothers, the odd numbers, begin a line of their own: 3
// gives "Brown" to 6, and 5 gives "Smyth", tidied from "smyth", to 10.
TEST_F(TreeSurnamesTest, StandardSurnameClimbsTheFathersWhileInitialsAgree) {
    AddTree(1, {{1, "Smith"},
                {2, "Smyth"},
                {4, "Smithe"},
                {8, "Jones"},
                {16, "Johns"},
                {3, "Brown"},
                {6, "Brewer"},
                {5, "smyth"},
                {10, "Stone"}});
    Globals::AssignStdSurnames(1);
    const struct {
        qint64 number;
        QString expected;
    } expected[] = {{1, "Smith"}, {2, "Smith"}, {4, "Smith"}, {8, "Jones"}, {16, "Jones"},
                    {3, "Brown"}, {6, "Brown"}, {5, "Smyth"}, {10, "Smyth"}};
    for (const auto& e : expected) EXPECT_EQ(StdSurname(1, e.number), e.expected) << e.number;
    EXPECT_TRUE(platform.messages.isEmpty());
}

TEST_F(TreeSurnamesTest, FathersUseTheDictionaryAndCompareInitialsWithoutCase) {
    App::MySurnames.tryInsert("Schmidt", "Smith");
    App::MySurnames.tryInsert("Nobody", "LNU");
    // Person 1 becomes "Smith" through the dictionary, and "smyth" matches that S despite its
    // small letter. "(lnu)" is cleared to an empty text, so person 8 finds no initial to agree
    // with and keeps "Taylor".
    AddTree(1, {{1, "Schmidt"}, {2, "smyth"}, {4, "(lnu)"}, {8, "Taylor"}});
    AddTree(2, {{1, "Nobody"}, {2, "Lambert"}});
    Globals::AssignStdSurnames(-1);
    EXPECT_EQ(StdSurname(1, 1), "Smith");
    EXPECT_EQ(StdSurname(1, 2), "Smith");
    EXPECT_EQ(StdSurname(1, 4), "");
    EXPECT_EQ(StdSurname(1, 8), "Taylor");
    EXPECT_EQ(StdSurname(2, 1), "LNU");  // the dictionary's value comes back after the clearing
    // The father takes "LNU" from his child, which is cleared; his own form is taken instead.
    EXPECT_EQ(StdSurname(2, 2), "Lambert");
}

TEST_F(TreeSurnamesTest, AFatherWithoutAChildRowKeepsHisOwnStandardSurname) {
    // The child of 4 would be 2, who has no row, so 4 falls back on his own surname; the line then
    // goes on from him to 8.
    AddTree(1, {{1, "Adams"}, {4, "Smyth"}, {8, "Smith"}});
    Globals::AssignStdSurnames(1);
    EXPECT_EQ(StdSurname(1, 4), "Smyth");
    EXPECT_EQ(StdSurname(1, 8), "Smyth");
}

// The numbers 1 and 2 occur in every tree, so a lookup by number alone would find the wrong child.
// With Smith from tree 1 as the child, Stone in tree 3 would become "Smith" instead of staying
// "Stone".
TEST_F(TreeSurnamesTest, AllTreesAtOnceLookUpEachChildInItsOwnTree) {
    AddTree(1, {{1, "Smith"}, {2, "Smyth"}});
    AddTree(2, {{1, "Sanders"}, {2, "Shaw"}});
    AddTree(3, {{1, "Brown"}, {2, "Stone"}});
    Globals::AssignStdSurnames(-1);
    EXPECT_EQ(StdSurname(1, 2), "Smith");
    EXPECT_EQ(StdSurname(2, 2), "Sanders");
    EXPECT_EQ(StdSurname(3, 2), "Stone");
}

TEST_F(TreeSurnamesTest, OneRelativesPassLeavesOtherTreesAlone) {
    AddTree(1, {{1, "Smith"}});
    AddTree(2, {{1, "Jones"}});
    AddTree(99, {});
    Globals::AssignStdSurnames(1);
    EXPECT_EQ(StdSurname(1, 1), "Smith");
    EXPECT_EQ(StdSurname(2, 1), "old");
    Globals::AssignStdSurnames(99);  // a tree without rows: nothing happens
    EXPECT_TRUE(platform.messages.isEmpty());
}

TEST_F(TreeSurnamesTest, AFailedSaveIsShownAndLeavesThePassUnsaved) {
    // The trigger refuses only the Brown row. Person 1 could have been saved but still shows
    // "old", so the pass is saved as a whole or not at all, with one message.
    AddTree(1, {{1, "Smith"}, {2, "Smyth"}, {3, "Brown"}});
    App::db->Execute(
        "CREATE TRIGGER refuse BEFORE UPDATE ON Ahnentafel WHEN NEW.Surname = "
        "'Brown' BEGIN SELECT RAISE(ABORT, 'refused'); END");
    Globals::AssignStdSurnames(1);
    ASSERT_EQ(platform.messages.size(), 1);
    EXPECT_EQ(platform.messages.first(), "Database Error: refused");
    EXPECT_EQ(StdSurname(1, 1), "old");
    EXPECT_EQ(StdSurname(1, 3), "old");
}

// From 1 the walk goes to 2 and 3, then to 4, 6 and 7, and from 4 to 9. "Jones, Brown" counts as
// two surnames, "smith" merges with "Smith", an empty surname adds nothing, and the result is
// sorted. From the father only 2, 4 and 9 are reached.
TEST_F(TreeSurnamesTest, AncestorSurnamesWalkTheProfilesTreeUpwards) {
    const qint64 root = AddProfilePerson(1, 1, "Smith");
    const qint64 father = AddProfilePerson(1, 2, "Smith");
    AddProfilePerson(1, 3, "Jones, Brown");
    AddProfilePerson(1, 4, "smith");
    AddProfilePerson(1, 7, "Adams");
    AddProfilePerson(1, 9, "Taylor");   // the mother of 4
    AddProfilePerson(1, 10, "Hidden");  // 5, its child, is missing: never reached
    AddProfilePerson(2, 2, "Other");    // another profile's tree
    AddProfilePerson(1, 6, "");
    EXPECT_EQ(Globals::ToAncestorSurnames(root),
              (QStringList{"Adams", "Brown", "Jones", "Smith", "Taylor"}));
    EXPECT_EQ(Globals::ToAncestorSurnames(father), (QStringList{"Smith", "Taylor"}));
}

TEST_F(TreeSurnamesTest, AncestorSurnamesOfAPersonWithoutParents) {
    const qint64 alone = AddProfilePerson(1, 5, "Miller");
    const qint64 nameless = AddProfilePerson(2, 1, "");
    EXPECT_EQ(Globals::ToAncestorSurnames(alone), QStringList{"Miller"});
    EXPECT_TRUE(Globals::ToAncestorSurnames(nameless).isEmpty());
    // An Id without a row gives an empty list, as does a lone person without a surname.
    EXPECT_TRUE(Globals::ToAncestorSurnames(12345).isEmpty());
}

TEST_F(TreeSurnamesTest, AStartNumberedZeroEndsAfterThePassLimit) {
    // Twice 0 is 0, so this person is found as his own father again and again; only the pass limit
    // ends the walk. Number 1 is his mother by 2n + 1.
    const qint64 start = AddProfilePerson(1, 0, "Zero");
    AddProfilePerson(1, 1, "One");
    EXPECT_EQ(Globals::ToAncestorSurnames(start), (QStringList{"One", "Zero"}));
}

TEST_F(TreeSurnamesTest, ALargeTreeIsWalkedForAtMost5001Passes) {
    // A full tree of 14 generations: the passes reach generation 12 from its
    // highest number down to 7286, whose parents (14572 and above) are the last
    // ones listed.
    App::db->Execute("BEGIN");
    // 16384 is 2^14, so the numbers 1 to 16383 fill 14 generations without a gap. The surrounding
    // transaction saves a commit for each row.
    for (qint64 n = 1; n < 16384; ++n) AddProfilePerson(1, n, QString("S%1").arg(n));
    App::db->Execute("COMMIT");
    RowSet root = App::db->Query("SELECT Id FROM ProfileAhnentafel WHERE Seq = 1");
    const QStringList surnames = Globals::ToAncestorSurnames(root.Integer("Id"));
    // The start plus two parents for each of 5001 passes makes 10003. The first 4095 passes use up
    // the numbers 1 to 4095, and the other 906 run from 8191 down to 7286.
    EXPECT_EQ(surnames.size(), 10003);
    EXPECT_TRUE(surnames.contains("S14572"));
    EXPECT_FALSE(surnames.contains("S14571"));
    EXPECT_FALSE(surnames.contains("S8192"));
}

}  // namespace
