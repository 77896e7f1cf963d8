/*
 * Runs the commands that add people to a profile's ancestor tree, by hand or from pasted rows, and
 * the one that removes a person with all stored ancestors, against a test database. The father of
 * n has number 2n and the mother 2n + 1, so the child is n / 2, and a parent can be stored only
 * when the child's row exists. Questions, messages and cursor changes are read back from lists on
 * the platform object; an answer has to be queued there before the call that asks.
 */
#include <gtest/gtest.h>

#include "ancestors/ProfileTree.h"
#include "ancestors/TreeFixture.h"
#include "support/TableReadBlocker.h"

namespace {

using Answer = Platform::Answer;

class ProfileTreeCommandsTest : public TreeFixture {};

TEST_F(ProfileTreeCommandsTest, AddingTheProfilePersonAsksTheSexAndLearnsTheSurname) {
    SetProfileName(1, "Mary Ann Smith");
    // Action counts as Yes and gives "M"; the next test queues nothing and gets a woman.
    platform.answers = {Answer::Action};
    ASSERT_TRUE(ProfileTree::AddSequence(1, -1));
    ASSERT_EQ(platform.questions.size(), 1);
    EXPECT_EQ(platform.questions[0].title, "Male?");
    EXPECT_EQ(platform.questions[0].message, "Is profile person Male?");
    const RowSet row = App::db->Query("SELECT * FROM ProfileAhnentafel");
    EXPECT_EQ(row.RowCount(), 1);
    EXPECT_EQ(row.Integer("ProfileId"), 1);
    EXPECT_EQ(row.Integer("Seq"), 1);
    EXPECT_EQ(row.Integer("Generation"), 0);
    EXPECT_EQ(row.Text("Sex"), "M");
    EXPECT_EQ(row.Text("Surname"), "Smith");
    EXPECT_EQ(row.Text("Name"), "Smith, Mary Ann");
    EXPECT_EQ(row.Text("StandardSurname"), "Smith");
    EXPECT_EQ(QList<bool>({row.Boolean("isPaternal"), row.Boolean("isMaternal"),
                           row.Boolean("isXM"), row.Boolean("isXP")}),
              QList<bool>({true, true, true, false}));
    EXPECT_EQ(row.Text("GrpName"), "");
    EXPECT_EQ(row.Text("Event_Summary"), "");
    EXPECT_EQ(Count("Surnames", "Surname = 'Smith'"), 1);
}

TEST_F(ProfileTreeCommandsTest, AParentTakesTheChildsRowAndADuplicateIsRefused) {
    SetProfileName(1, "Mary Ann Smith");
    ASSERT_TRUE(ProfileTree::AddSequence(1, -1));  // answered No: a woman
    // AddSequence reports only success, so the Id that the next call needs as its child is read
    // back.
    const qint64 root = Read("SELECT Id FROM ProfileAhnentafel WHERE Seq = 1").toLongLong();
    ASSERT_TRUE(ProfileTree::AddSequence(3, root));
    const qint64 mother = Read("SELECT Id FROM ProfileAhnentafel WHERE Seq = 3").toLongLong();
    ASSERT_TRUE(ProfileTree::AddSequence(7, mother));
    ASSERT_TRUE(ProfileTree::AddSequence(6, mother));
    EXPECT_EQ(Seqs(), QVector<qint64>({1, 3, 6, 7}));
    // Built up from child to parent: "Smith, Mary Ann" gains ", mother" at 3 and ", father" at 6.
    EXPECT_EQ(Column("Name", 6), "Smith, Mary Ann, mother, father");
    EXPECT_EQ(Column("Generation", 7), "2");
    EXPECT_EQ(Column("isMaternal", 7), "1");
    EXPECT_EQ(Column("isXM", 7), "1");
    EXPECT_EQ(Column("isXP", 7), "0");
    EXPECT_TRUE(platform.messages.isEmpty());

    const int questions = platform.questions.size();
    // Number 1 would ask for the sex, so the unchanged question count below shows that the
    // duplicate check comes first.
    for (const auto& [n, child] : {std::pair<qint64, qint64>{6, mother}, {1, -1}}) {
        EXPECT_FALSE(ProfileTree::AddSequence(n, child));
        EXPECT_EQ(platform.messages.last(),
                  QString("Ahnentafel is already present for sequence # %1.  Make changes to "
                          "existing item.")
                      .arg(n));
    }
    EXPECT_EQ(platform.questions.size(), questions);
    EXPECT_EQ(Seqs(), QVector<qint64>({1, 3, 6, 7}));
}

TEST_F(ProfileTreeCommandsTest, NothingIsStoredWithoutAChildRowOrAProfile) {
    const qint64 root = AddTreeRow(1);
    // Leaves an Id that was real but has no row behind it any more.
    App::db->Execute("DELETE FROM ProfileAhnentafel WHERE Id = ?", {root});
    EXPECT_FALSE(ProfileTree::AddSequence(3, root));
    EXPECT_FALSE(ProfileTree::AddSequence(2, -1));
    main.currentProfile.reset();
    EXPECT_FALSE(ProfileTree::AddSequence(1, -1));
    EXPECT_EQ(Count("ProfileAhnentafel"), 0);
    EXPECT_TRUE(platform.messages.isEmpty());
    EXPECT_TRUE(platform.questions.isEmpty());
}

TEST_F(ProfileTreeCommandsTest, AFailedReadStopsTheAddBeforeAnyQuestion) {
    const qint64 root = AddTreeRow(1);
    {
        // Held in a block of its own so that Seqs can read the table again afterwards.
        TableReadBlocker blocked(*App::db, "ProfileAhnentafel");
        EXPECT_FALSE(ProfileTree::AddSequence(1, -1));    // the duplicate check fails
        EXPECT_FALSE(ProfileTree::AddSequence(2, root));  // the child read fails
    }
    EXPECT_EQ(platform.messages.size(), 2);
    EXPECT_TRUE(platform.messages[0].startsWith("App.GetData Database Error: "));
    EXPECT_TRUE(platform.questions.isEmpty());
    EXPECT_EQ(Seqs(), QVector<qint64>({1}));
}

TEST_F(ProfileTreeCommandsTest, AFailedInsertIsReportedUnderThePagesEmptyTitle) {
    RefuseWrites("ProfileAhnentafel");
    EXPECT_FALSE(ProfileTree::AddSequence(1, -1));
    ASSERT_EQ(platform.messages.size(), 1);
    EXPECT_TRUE(platform.messages[0].startsWith(" Database Error: "));
    EXPECT_EQ(Count("Surnames"), 0);
}

TEST_F(ProfileTreeCommandsTest, GetChildIdFindsTheCurrentProfilesChildRow) {
    const qint64 one = AddTreeRow(1);
    const qint64 six = AddTreeRow(6);
    AddTreeRow(3, 2);  // another profile's
    // Halving drops the remainder, so 12 and 13 both lead to 6. Number 7 leads to 3, which only
    // profile 2 has, and 0 and 1 both lead to 0, which has no row.
    for (const auto& [n, id] : {std::pair<qint64, qint64>{1, -1},
                                {2, one},
                                {3, one},
                                {12, six},
                                {13, six},
                                {7, -1},
                                {0, -1}}) {
        EXPECT_EQ(ProfileTree::GetChildId(n), id) << n;
    }
}

TEST_F(ProfileTreeCommandsTest, PastedRowsAreStoredAboveTheirChildAndTagged) {
    AddTreeRow(1);
    const qint64 three = AddTreeRow(3, 1, "Doe, Jane", "F");
    App::db->Execute("UPDATE ProfileAhnentafel SET isPaternal = 0, isXM = 1 WHERE Id = ?", {three});
    const qint64 six = AddTreeRow(6, 1, "Doe, John", "M");
    // The pasted parents take their side and X flags from this row, so it must hold those of a man
    // on the maternal side.
    App::db->Execute("UPDATE ProfileAhnentafel SET isPaternal = 0, isXM = 1 WHERE Id = ?", {six});

    // The cells run: number, name, birth date and place, death date and place, two left blank
    // here, standard surname, surname.
    TreeListRow father{{"12", "John Smith", "1850", "Ohio", "", "", "", "", "Smith", "Smith"}};
    TreeListRow mother{{"13", "Mary", "", "", "1920", "Iowa", "", "", "", ""}};
    ProfileTree::AddAncestorRow(12, father, ProfileTree::GetChildId(12));
    ProfileTree::AddAncestorRow(13, mother, ProfileTree::GetChildId(13));
    // AddAncestorRow writes the new row's Id back into the list row it was given.
    EXPECT_EQ(father.Id, Read("SELECT Id FROM ProfileAhnentafel WHERE Seq = 12").toLongLong());
    EXPECT_EQ(mother.Id, Read("SELECT Id FROM ProfileAhnentafel WHERE Seq = 13").toLongLong());
    const RowSet row = App::db->Query("SELECT * FROM ProfileAhnentafel WHERE Seq = 12");
    // Cutting "Smith" from "John Smith" leaves the blank before it, which is kept.
    EXPECT_EQ(row.Text("Name"), "Smith, John ");
    EXPECT_EQ(row.Text("Sex"), "M");
    EXPECT_EQ(row.Integer("Generation"), 3);
    EXPECT_EQ(row.Text("Birth_Date"), "1850");
    EXPECT_EQ(row.Text("Birth_Location"), "Ohio");
    EXPECT_EQ(row.Text("StandardSurname"), "Smith");
    EXPECT_FALSE(row.Boolean("isPaternal"));
    EXPECT_TRUE(row.Boolean("isMaternal"));
    EXPECT_FALSE(row.Boolean("isXM"));  // the child, number 6, is a man
    EXPECT_EQ(Column("Name", 13), "_____, Mary");
    EXPECT_EQ(Column("Surname", 13), "_____");
    EXPECT_EQ(Column("isXM", 13), "1");
    EXPECT_EQ(Column("Death_Location", 13), "Iowa");
    EXPECT_EQ(Count("Surnames", "Surname = 'Smith'"), 1);
    EXPECT_TRUE(platform.questions.isEmpty());
}

TEST_F(ProfileTreeCommandsTest, APastedProfilePersonAsksOnceAndAMissingChildStoresNothing) {
    TreeListRow root{{"1", "Ann Doe", "", "", "", "", "", "", "Doe", "Doe"}};
    platform.answers = {Answer::Action};
    ProfileTree::AddAncestorRow(1, root, -1);
    EXPECT_EQ(platform.questions.size(), 1);
    EXPECT_EQ(Column("Sex", 1), "M");
    EXPECT_EQ(Column("isXP", 1), "0");
    EXPECT_EQ(Column("Name", 1), "Doe, Ann ");

    TreeListRow orphan{{"13", "Mary Doe", "", "", "", "", "", "", "Doe", "Doe"}};
    EXPECT_EQ(ProfileTree::GetChildId(13), -1);
    // No row has Id 999, so the call fails and the list row is left with an Id of -1.
    EXPECT_FALSE(ProfileTree::AddAncestorRow(13, orphan, 999));
    EXPECT_EQ(orphan.Id, -1);
    EXPECT_EQ(Seqs(), QVector<qint64>({1}));
}

class RemoveAncestorsTest : public TreeFixture {
  protected:
    // Stores the numbers and gives the list row of the selected one.
    TreeListRow Store(const QVector<qint64>& seqs, qint64 selected) {
        TreeListRow row;
        for (const qint64 seq : seqs) {
            const qint64 id = AddTreeRow(seq);
            // Only the number cell and the Id are filled; the removal needs no more.
            if (seq == selected) row = {{QString::number(seq)}, id};
        }
        return row;
    }
};

TEST_F(RemoveAncestorsTest, RemovesTheSelectedPersonAndEveryStoredAncestor) {
    struct Case {
        QVector<qint64> stored;
        qint64 selected;
        QVector<qint64> left;
    };
    // The ancestors k generations above n run from n * 2^k to n * 2^k + 2^k - 1: for 2 these are
    // 4-5, 8-11, 16-23 and 32-47. So in the fourth case 8, 17 and 35 go although 4 and 5 are not
    // stored, and 12 stays. A gap must not end the walk.
    const Case cases[] = {
        {{1, 2, 3, 4, 5, 6, 7}, 2, {1, 3, 6, 7}},
        {{1, 2, 3, 4}, 2, {1, 3}},
        {{1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 21, 40}, 1, {}},
        {{1, 2, 3, 8, 12, 17, 35}, 2, {1, 3, 12}},
        {{1, 2, 3, 4}, 3, {1, 2, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected);
        // The cases share one database, so each has to start from an empty tree.
        App::db->Execute("DELETE FROM ProfileAhnentafel");
        const TreeListRow selected = Store(c.stored, c.selected);
        ProfileTree::RemoveAncestors(&selected);
        EXPECT_EQ(Seqs(), c.left);
    }
    EXPECT_EQ(platform.cursors.last(), Platform::Cursor::Pointer);
}

TEST_F(RemoveAncestorsTest, AncestorsHiddenByAFilterGoTooButOtherRowsStay) {
    // The list shows only number 3 (say under a filter); 6, 7 and 14 are stored.
    const TreeListRow selected = Store({1, 2, 3, 6, 7, 14}, 3);
    // A second row with the selected number: the selected person goes by Id, so the twin stays,
    // while the ancestors go by number within the profile.
    const qint64 twin = AddTreeRow(3);
    AddTreeRow(6, 2);
    ProfileTree::RemoveAncestors(&selected);
    EXPECT_EQ(Seqs(), QVector<qint64>({1, 2, 3}));
    EXPECT_EQ(Read("SELECT Id FROM ProfileAhnentafel WHERE Seq = 3").toLongLong(), twin);
    EXPECT_EQ(Seqs(2), QVector<qint64>({6}));
}

TEST_F(RemoveAncestorsTest, NoSelectionOrANumberBelowOneRemovesNothing) {
    const TreeListRow zero = Store({1, 2, 3}, 1);
    ProfileTree::RemoveAncestors(nullptr);
    // These rows carry the Id of a stored person, so a delete by Id alone would show up. The
    // number is checked before the cursor is touched.
    for (const char* number : {"0", "-4", "x"}) {
        const TreeListRow odd{{number}, zero.Id};
        ProfileTree::RemoveAncestors(&odd);
    }
    EXPECT_EQ(Seqs(), QVector<qint64>({1, 2, 3}));
    EXPECT_TRUE(platform.cursors.isEmpty());
}

TEST_F(RemoveAncestorsTest, HugeNumbersEndTheWalk) {
    // The largest qint64 is 2^63 - 1, all ones in binary, so halving it leads down to 3 and never
    // to 2; it must stay when 2 goes.
    const TreeListRow selected = Store({1, 2, std::numeric_limits<qint64>::max()}, 2);
    // Doubling this gives 2^63, one more than qint64 holds, so the walk has to stop instead of
    // wrapping round to other numbers.
    const TreeListRow top{{"4611686018427387904"}, -1};  // 2^62
    ProfileTree::RemoveAncestors(&top);
    ProfileTree::RemoveAncestors(&selected);
    EXPECT_EQ(Seqs(), QVector<qint64>({1, std::numeric_limits<qint64>::max()}));
}

TEST_F(RemoveAncestorsTest, AFailedDeleteKeepsTheWholeTree) {
    const TreeListRow selected = Store({1, 2, 4, 5}, 2);
    // Only the selected row refuses to go; 4 and 5 could be deleted, so their survival shows that
    // the removal is done whole or not at all.
    App::db->Execute(
        "CREATE TRIGGER refuse_own BEFORE DELETE ON ProfileAhnentafel WHEN old.Seq = 2 BEGIN "
        "SELECT RAISE(ABORT, 'refused'); END");
    ProfileTree::RemoveAncestors(&selected);
    EXPECT_EQ(Seqs(), QVector<qint64>({1, 2, 4, 5}));
    ASSERT_EQ(platform.messages.size(), 1);
    EXPECT_TRUE(platform.messages[0].startsWith(" Database Error: "));
}

}  // namespace
