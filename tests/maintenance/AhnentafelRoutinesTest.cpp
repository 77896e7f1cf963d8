/*
 * These tests run the Ahnentafel maintenance routines against the fixture's database and read the
 * outcome from the tables and from what the platform object recorded. A routine asks its question
 * first, so a test queues the answer before the call; with no answer queued the question counts as
 * No. After that the routine changes GrpName in Ahnentafel, the lock flag in Relatives, or both,
 * and ends with a message. The tests pin which trees a routine picks by lock, root row and
 * parents, and what stays behind after a cancel or a database error.
 */
#include "db/DatabaseError.h"
#include "maintenance/AhnentafelRoutines.h"
#include "records/WriterFixture.h"

namespace {

// Relative 5 has an unlocked tree, relative 6 a locked one; both have a root
// row, a father and a mother.
class AhnentafelRoutinesTest : public WriterFixture {
  protected:
    void SetUp() override {
        WriterFixture::SetUp();
        AddRelatives({5});
        AddChanged("Relatives", {{"Id", 6}, {"Relative_Name", "Relative 6"}},
                   {{"Ahnentafel_is_Locked", true}});
        for (const qint64 relativeId : {5, 6}) AddTree(relativeId);
    }

    // The surnames of rows 2 and 3 give the expected group name: father Smith and mother Doe make
    // "Smith-Doe". GrpName is left unset, so a tree that no routine has named reads as "" in
    // RootGroup.
    static void AddTree(qint64 relativeId) {
        Add("Ahnentafel", {{"RelativeId", relativeId},
                           {"Sequence", 1},
                           {"Name", "Jo Smith"},
                           {"Surname", "Smith"}});
        Add("Ahnentafel", {{"RelativeId", relativeId},
                           {"Sequence", 2},
                           {"Name", "Al Smith"},
                           {"Surname", "Smith"}});
        Add("Ahnentafel",
            {{"RelativeId", relativeId}, {"Sequence", 3}, {"Name", "Ann Doe"}, {"Surname", "Doe"}});
    }

    // Queues one answer for one question, so a test that runs a routine twice has to call this
    // before each run.
    void AnswerYes() { platform.answers.push_back(Platform::Answer::Action); }

    // The QVariant conversion turns NULL into an empty string, so a GrpName that was never set and
    // one that is empty both compare equal to "".
    static QString RootGroup(qint64 relativeId) {
        return Read("SELECT GrpName FROM Ahnentafel WHERE RelativeId = ? AND Sequence = 1",
                    {relativeId})
            .toString();
    }

    static bool IsLocked(qint64 relativeId) {
        return Read("SELECT Ahnentafel_is_Locked FROM Relatives WHERE Id = ?", {relativeId})
            .toBool();
    }
};

// No answer is queued, which counts as No: the question is asked, but no message follows and
// neither names nor locks change.
TEST_F(AhnentafelRoutinesTest, NoChangesNothing) {
    AhnentafelRoutines::AssignAhnentafelGroupNames(false);
    // An assertion that stops the test, because at(0) below must not be reached with an empty
    // list.
    ASSERT_EQ(platform.questions.size(), 1);
    EXPECT_EQ(platform.questions.at(0).title, "Assign Group Names?");
    EXPECT_EQ(platform.questions.at(0).message,
              "This routine will assign group names to all Unlocked Ahnentafels in the database.  "
              "Group name format is surname-surname.  Continue?");
    EXPECT_EQ(platform.questions.at(0).explanation,
              "This routine may run a very, very long time depending on the number of Relative "
              "ahnentafels found.");
    EXPECT_TRUE(platform.messages.isEmpty());
    EXPECT_EQ(RootGroup(5), "");
    EXPECT_FALSE(IsLocked(5));
}

// Naming a tree also locks it, which makes the routine repeatable: the first run names tree 5 and
// counts 1, the second finds both trees locked and counts 0. It still says "Finished", because
// "None found" is kept for a database without root rows.
TEST_F(AhnentafelRoutinesTest, UnlockedTreesAreNamedAndLocked) {
    AnswerYes();
    AhnentafelRoutines::AssignAhnentafelGroupNames(false);
    EXPECT_EQ(RootGroup(5), "Smith-Doe");
    EXPECT_TRUE(IsLocked(5));
    EXPECT_EQ(RootGroup(6), "") << "a locked tree keeps its names";
    EXPECT_TRUE(IsLocked(6));
    EXPECT_EQ(platform.messages, QStringList({"Finished"}));
    EXPECT_EQ(platform.explanations, QStringList({"Group names assigned to 1 Ahnentafels"}));

    AnswerYes();
    AhnentafelRoutines::AssignAhnentafelGroupNames(false);
    EXPECT_EQ(platform.messages, QStringList({"Finished", "Finished"}));
    EXPECT_EQ(platform.explanations.last(), "Group names assigned to 0 Ahnentafels");
}

// With true the lock no longer protects a tree: tree 6 gets its name as well and stays locked.
TEST_F(AhnentafelRoutinesTest, AllNamesLockedTreesToo) {
    AnswerYes();
    AhnentafelRoutines::AssignAhnentafelGroupNames(true);
    EXPECT_TRUE(platform.questions.at(0).message.startsWith(
        "This routine will assign group names to all Relative Ahnentafels in the database."));
    EXPECT_EQ(RootGroup(5), "Smith-Doe");
    EXPECT_EQ(RootGroup(6), "Smith-Doe");
    EXPECT_TRUE(IsLocked(6));
}

// A Cancel undoes every tree named so far and says so, as the other routines do.
TEST_F(AhnentafelRoutinesTest, ACancelNamesNoTreeAndSaysNothingWasChanged) {
    // Both modes run on the same rows, which works because a cancelled run leaves them as they
    // were. With false, tree 5 is the one tree to be named, and a cancel at step 2 must still take
    // its name and its lock back.
    for (const bool all : {true, false}) {
        SCOPED_TRACE(all ? "all" : "unlocked");
        platform.messages.clear();
        platform.cancelAtStep = 2;  // as the second tree comes
        AnswerYes();
        AhnentafelRoutines::AssignAhnentafelGroupNames(all);
        EXPECT_EQ(platform.messages, QStringList({"Cancelled: nothing was changed."}));
        EXPECT_EQ(Count("Ahnentafel", "GrpName <> ''"), 0);
        EXPECT_FALSE(IsLocked(5));
        EXPECT_TRUE(IsLocked(6));
    }
}

// Tree 5 has lost its root row, tree 6 is locked and tree 10 belongs to no stored relative, so no
// tree is named. Root rows of 6 and 10 are still there, so the run ends with "Finished" and not
// with "None found".
TEST_F(AhnentafelRoutinesTest, OnlyTreesWithARootRowOfAStoredRelativeAreNamed) {
    App::db->Execute("DELETE FROM Ahnentafel WHERE Sequence = 1 AND RelativeId = 5");
    App::db->Execute("PRAGMA foreign_keys = OFF");
    AddTree(10);
    App::db->Execute("PRAGMA foreign_keys = ON");
    AnswerYes();
    AhnentafelRoutines::AssignAhnentafelGroupNames(false);
    EXPECT_FALSE(IsLocked(5));
    EXPECT_EQ(Count("Ahnentafel", "GrpName <> ''"), 0);
    EXPECT_EQ(platform.messages, QStringList({"Finished"}));
}

TEST_F(AhnentafelRoutinesTest, WithoutRootRowsItSaysNoneFound) {
    App::db->Execute("DELETE FROM Ahnentafel WHERE Sequence = 1");
    AnswerYes();
    AhnentafelRoutines::AssignAhnentafelGroupNames(false);
    EXPECT_EQ(platform.messages, QStringList({"None found"}));
    // The early end must also leave the ordinary pointer as the last cursor set.
    ASSERT_FALSE(platform.cursors.isEmpty());
    EXPECT_EQ(platform.cursors.last(), Platform::Cursor::Pointer);
}

// The name goes into Ahnentafel before the lock goes into Relatives, so refusing the second write
// leaves tree 5 named but unlocked. Unlike a cancel, a failure does not take the names back. The
// routine catches the error itself and shows it in place of "Finished".
TEST_F(AhnentafelRoutinesTest, AFailedLockIsShownAndNotReportedAsFinished) {
    RefuseWrites("Relatives");
    AnswerYes();
    AhnentafelRoutines::AssignAhnentafelGroupNames(false);
    EXPECT_EQ(platform.messages, QStringList({"dbExecute Database Error: refused"}));
    EXPECT_EQ(RootGroup(5), "Smith-Doe") << "the names written before stay";
    EXPECT_FALSE(IsLocked(5));
}

TEST_F(AhnentafelRoutinesTest, LockAndUnlockEveryTree) {
    AddRelatives({7});  // no tree
    // Locking goes by root rows, so tree 6 is no longer one it would pick. Its old lock must
    // survive untouched and not be cleared.
    App::db->Execute("DELETE FROM Ahnentafel WHERE RelativeId = 6 AND Sequence = 1");
    AnswerYes();
    AhnentafelRoutines::LockAhnentafels();
    EXPECT_EQ(platform.questions.at(0).title, "Lock Ahnentafels?");
    EXPECT_EQ(platform.messages, QStringList({"Ahnentafels Locked"}));
    EXPECT_TRUE(IsLocked(5));
    EXPECT_TRUE(IsLocked(6)) << "it was locked before";
    EXPECT_FALSE(IsLocked(7));

    AnswerYes();
    AhnentafelRoutines::UnlockAhnentafels();
    EXPECT_EQ(platform.questions.at(1).title, "Unlock Ahnentafels?");
    EXPECT_EQ(platform.messages.last(), "Ahnentafels Unlocked");
    // Unlocking does not depend on a root row: relative 6, which has none, loses its lock too.
    EXPECT_EQ(Count("Relatives", "Ahnentafel_is_Locked"), 0);

    AhnentafelRoutines::LockAhnentafels();  // answered No
    EXPECT_FALSE(IsLocked(5));
    EXPECT_EQ(platform.messages.size(), 2);
}

// The two routines look for different things. Locking finds nothing as soon as the root rows are
// gone, even with parents stored; the unlocking half empties both tables first, the trees before
// the relatives they refer to.
TEST_F(AhnentafelRoutinesTest, LockAndUnlockFindNothingToDo) {
    App::db->Execute("DELETE FROM Ahnentafel WHERE Sequence = 1");
    AnswerYes();
    AhnentafelRoutines::LockAhnentafels();
    EXPECT_FALSE(IsLocked(5));
    App::db->Execute("DELETE FROM Ahnentafel");
    App::db->Execute("DELETE FROM Relatives");
    AnswerYes();
    AhnentafelRoutines::UnlockAhnentafels();
    EXPECT_EQ(platform.messages, QStringList({"None found", "None found"}));
}

// A tree is kept if it has row 2 or row 3. So {1, 2} and {1, 3, 7} stay, while {1}, {1, 4, 5, 9}
// with grandparents but no parent, and {4, 6} are removed, which makes the count 3.
TEST_F(AhnentafelRoutinesTest, TreesWithoutAParentRowAreRemovedWhole) {
    App::db->Execute("DELETE FROM Ahnentafel");
    const struct {
        qint64 relative;
        QVector<qint64> numbers;
        bool kept;
    } trees[] = {
        {5, {1, 2}, true},        {6, {1, 3, 7}, true}, {7, {1}, false},
        {8, {1, 4, 5, 9}, false}, {9, {4, 6}, false},
    };
    for (const auto& tree : trees) {
        if (tree.relative > 6) AddRelatives({tree.relative});
        // Each tree starts locked, so the check below can show that removing a tree also clears
        // its relative's lock while a kept tree keeps it.
        App::db->Execute("UPDATE Relatives SET Ahnentafel_is_Locked = 1 WHERE Id = ?",
                         {tree.relative});
        for (const qint64 number : tree.numbers)
            Add("Ahnentafel", {{"RelativeId", tree.relative}, {"Sequence", number}});
    }
    AnswerYes();
    AhnentafelRoutines::RemoveTreesWithoutParents();
    EXPECT_EQ(platform.questions.at(0).title, "Cleanup Ahnentafels?");
    EXPECT_EQ(platform.messages, QStringList({"Ahnentafels removed:  3"}));
    for (const auto& tree : trees) {
        EXPECT_EQ(Count("Ahnentafel", "RelativeId = ?", {tree.relative}),
                  tree.kept ? tree.numbers.size() : 0)
            << tree.relative;
        EXPECT_EQ(IsLocked(tree.relative), tree.kept) << tree.relative;
    }

    // Trees are left but none lacks a parent, so the count is 0. "None found" comes once the table
    // itself is empty.
    AnswerYes();
    AhnentafelRoutines::RemoveTreesWithoutParents();
    EXPECT_EQ(platform.messages.last(), "Ahnentafels removed:  0");
    App::db->Execute("DELETE FROM Ahnentafel");
    AnswerYes();
    AhnentafelRoutines::RemoveTreesWithoutParents();
    EXPECT_EQ(platform.messages.last(), "None found");
}

TEST_F(AhnentafelRoutinesTest, AFailedRemovalIsNeitherCountedNorUnlocked) {
    // Leaves tree 6 with its root row alone, so it is the one tree due for removal; tree 5 still
    // has both parents. Here the error leaves the routine as an exception, where the naming
    // routine shows it as a message.
    App::db->Execute("DELETE FROM Ahnentafel WHERE RelativeId = 6 AND Sequence > 1");
    RefuseWrites("Ahnentafel");
    AnswerYes();
    EXPECT_THROW(AhnentafelRoutines::RemoveTreesWithoutParents(), DatabaseError);
    EXPECT_TRUE(platform.messages.isEmpty());
    EXPECT_EQ(Count("Ahnentafel", "RelativeId = 6"), 1);
    EXPECT_TRUE(IsLocked(6));
}

}  // namespace
