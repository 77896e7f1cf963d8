/*
 * Runs the query, execute, journaling and vacuum entry points against a real database that holds
 * one seeded profile. Each test calls App or Globals, then checks both sides of the result: the
 * stored data through App::db, and the messages, questions, cursors and works recorded by
 * platform. Answers to questions must be queued in platform.answers before the call that asks. The
 * flags and import state on App are shared, so tests put them back after changing them.
 */
#include <gtest/gtest.h>

#include "app/App.h"
#include "db/DatabaseReport.h"
#include "db/Statement.h"
#include "support/AppFixture.h"

namespace {

class DatabaseAccessTest : public AppFixture {
protected:
    // The recorded messages and cursors are cleared last, so whatever opening the database left
    // there does not count in a test.
    void SetUp() override {
        AppFixture::SetUp();
        OpenNewDatabase();
        App::db->Execute("INSERT INTO Profiles (Name) VALUES ('Ann')");
        platform.messages.clear();
        platform.cursors.clear();
    }

    QString JournalMode() { return App::db->Query("PRAGMA journal_mode").Text("journal_mode"); }
    // SQLite reports this setting as a number: 0 is OFF and 2 is FULL.
    qint64 Synchronous() { return App::db->Query("PRAGMA synchronous").Integer("synchronous"); }
};

TEST_F(DatabaseAccessTest, GetDataGivesNothingInEachCaseAndReportsOnlyFailures) {
    EXPECT_TRUE(App::GetData("SELECT Name FROM Profiles WHERE Name = ?", {"Ann"}).has_value());
    EXPECT_FALSE(App::GetData("SELECT Name FROM Profiles WHERE Name = ?", {"Zed"}).has_value());
    EXPECT_TRUE(platform.messages.isEmpty());

    // The query is valid and a row exists, so an empty result here can come only from the flag
    // being tested.
    App::isConnected = false;
    EXPECT_FALSE(App::GetData("SELECT Name FROM Profiles").has_value());
    App::isConnected = true;
    App::isClosing = true;
    EXPECT_FALSE(App::GetData("SELECT Name FROM Profiles").has_value());
    App::isClosing = false;
    EXPECT_TRUE(platform.messages.isEmpty());

    EXPECT_FALSE(App::GetData("SELECT Nope FROM Profiles").has_value());
    // An assertion that stops the test, because first() must not be called on an empty list.
    ASSERT_EQ(platform.messages.size(), 1);
    EXPECT_TRUE(platform.messages.first().startsWith("App.GetData Database Error: no such column"))
        << platform.messages.first().toStdString();
}

TEST_F(DatabaseAccessTest, ExecuteIgnoresTheFlagsAndReportsFailures) {
    App::isClosing = true;
    // Values bind in order: the first ? is the new name, the second the name to find. GetData
    // gives nothing under this same flag, while this write must still go through.
    EXPECT_TRUE(App::dbExecute("UPDATE Profiles SET Name = ? WHERE Name = ?", {"Anne", "Ann"}));
    App::isClosing = false;
    EXPECT_EQ(App::db->Query("SELECT Name FROM Profiles").Text("Name"), "Anne");

    EXPECT_FALSE(App::dbExecute("INSERT INTO NoSuchTable VALUES (1)"));
    ASSERT_EQ(platform.messages.size(), 1);
    EXPECT_TRUE(platform.messages.first().startsWith("dbExecute Database Error: no such table"));
}

TEST_F(DatabaseAccessTest, ErrorsDuringAnImportGoToTheLogNotABox) {
    for (auto state : {App::ImportThreadState::Running, App::ImportThreadState::Waiting,
                       App::ImportThreadState::Suspended, App::ImportThreadState::Sleeping}) {
        // Emptied for each state, so the two entries counted below come from this round alone.
        App::ErrorMessages.clear();
        App::ImportState = state;
        EXPECT_FALSE(App::dbExecute("INSERT INTO NoSuchTable VALUES (1)"));
        EXPECT_FALSE(App::GetData("SELECT Nope FROM Profiles").has_value());
        // One entry for the missing table and one for the missing column. The texts differ, so
        // each stands by itself with a quantity of 1.
        ASSERT_EQ(App::ErrorMessages.size(), 2);
        for (const ErrorMessage& entry : App::ErrorMessages) {
            EXPECT_TRUE(entry.Desc.startsWith("Database Error: no such"));
            EXPECT_EQ(entry.Qty, 1);
        }
    }
    App::ImportState = App::ImportThreadState::NotRunning;
    // Checked after the loop, so it covers all eight failures of the four states.
    EXPECT_TRUE(platform.messages.isEmpty());
}

TEST_F(DatabaseAccessTest, JournalingSendsItsPragmaPairs) {
    App::SetInMemoryJournaling(true, true);
    EXPECT_EQ(JournalMode(), "memory");
    EXPECT_EQ(Synchronous(), 0);
    EXPECT_TRUE(App::Options.UseMemoryJournal);
    // With true as the second argument the switch happens without a question; the call below
    // passes false and is asked.
    EXPECT_TRUE(platform.questions.isEmpty());

    // Declining the question switches journaling off and says so.
    platform.answers = {Platform::Answer::Alternate};
    App::SetInMemoryJournaling(true, false);
    ASSERT_EQ(platform.questions.size(), 1);
    EXPECT_EQ(platform.questions.first().message,
              "Do you want to Enable In-memory Journaling to improve performance?");
    EXPECT_EQ(JournalMode(), "delete");
    EXPECT_EQ(Synchronous(), 2);
    EXPECT_FALSE(App::Options.UseMemoryJournal);
    EXPECT_EQ(platform.messages, QStringList({"In-memory journaling is now off"}));

    // Already off: the statements go out again, but no message.
    App::SetInMemoryJournaling(false, false);
    EXPECT_EQ(JournalMode(), "delete");
    // The one message is still that of the earlier switch to off.
    EXPECT_EQ(platform.messages.size(), 1);
}

TEST_F(DatabaseAccessTest, VacuumAsksFirstAndConfirmsOnlySuccess) {
    platform.answers = {Platform::Answer::Alternate};
    Globals::Vacuum();
    EXPECT_TRUE(platform.messages.isEmpty());
    EXPECT_FALSE(platform.cursors.contains(Platform::Cursor::Wait));
    EXPECT_TRUE(platform.works.isEmpty());

    platform.answers = {Platform::Answer::Action};
    platform.questionsBeforeWait.clear();
    Globals::Vacuum();
    EXPECT_EQ(platform.messages, QStringList({"Defrag complete"}));
    // After the question the defrag shows the wait cursor and names its work, without a Cancel.
    ASSERT_FALSE(platform.questionsBeforeWait.isEmpty());
    // The list of questions is not cleared between the two calls, so the declined question and the
    // accepted one make 2.
    EXPECT_EQ(platform.questionsBeforeWait.first(), 2);
    EXPECT_EQ(platform.works, QStringList({"Defragmenting Test.sqlite"}));
    EXPECT_EQ(platform.endedWorks, 1);

    // A vacuum cannot run while a read is in progress: the failure is reported, not "complete".
    platform.messages.clear();
    {
        // One step leaves the statement on a row with its read unfinished. The inner block keeps
        // it alive during the vacuum and ends it afterwards.
        Statement reading(*App::db, "SELECT name FROM sqlite_master");
        ASSERT_TRUE(reading.Step());
        platform.answers = {Platform::Answer::Action};
        Globals::Vacuum();
    }
    ASSERT_EQ(platform.messages.size(), 1);
    EXPECT_TRUE(platform.messages.first().startsWith("dbExecute Database Error:"));
}

}  // namespace
