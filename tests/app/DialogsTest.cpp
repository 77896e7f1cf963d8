/*
 * Checks the functions that show messages and ask questions, using a scripted platform that hands
 * out prepared answers and records what it was shown. A test queues answers, calls a function and
 * then reads the recorded messages, questions and quit count. The later tests add transactions:
 * the platform reports a test failure for a dialog shown while one is open, so database errors
 * raised inside must wait until the outermost transaction has ended.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>

#include "app/App.h"
#include "app/Dialogs.h"
#include "db/Database.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"
#include "db/Transaction.h"
#include "support/AppFixture.h"

namespace {

using Answer = Platform::Answer;

class DialogsTest : public AppFixture {};

TEST_F(DialogsTest, EveryMessageAndQuestionBreaksItsLineAtEachTilde) {
    // Each tilde becomes one line break, so the double one leaves a blank line. The second
    // argument is the explanation, whose tildes stay as they are.
    Globals::ShowMsg("Import complete~~Check the log", "keeps ~ as written");
    Globals::YesNo("Delete?", "Delete relative?~It cannot be undone", "keeps ~ as written");
    App::YesNoQuit("TSK Database", "No database~found", "keeps ~ as written", "Open", "New", "");

    EXPECT_EQ(platform.messages, QStringList({"Import complete\n\nCheck the log"}));
    EXPECT_EQ(platform.explanations, QStringList({"keeps ~ as written"}));
    // An ASSERT, because the indexing below needs both entries.
    ASSERT_EQ(platform.questions.size(), 2);
    EXPECT_EQ(platform.questions[0].message, "Delete relative?\nIt cannot be undone");
    EXPECT_EQ(platform.questions[1].message, "No database\nfound");
    for (const Platform::Question& question : platform.questions)
        EXPECT_EQ(question.explanation, "keeps ~ as written");
}

TEST_F(DialogsTest, YesNoOffersYesAndNoOnly) {
    // Answers are used up from the front, one for each question: Action gives true and Alternate
    // gives false.
    platform.answers = {Answer::Action, Answer::Alternate};
    EXPECT_TRUE(Globals::YesNo("Defrag Database", "Defrag?"));
    EXPECT_FALSE(Globals::YesNo("Defrag Database", "Defrag?"));
    const Platform::Question& question = platform.questions.first();
    EXPECT_EQ(question.actionCaption, "Yes");
    EXPECT_EQ(question.alternateCaption, "No");
    EXPECT_TRUE(question.cancelCaption.isEmpty());
    EXPECT_EQ(platform.quitCount, 0);
}

// Cancel returns false just as Alternate does, so a caller can tell the two apart only by
// App::QuitRequested.
TEST_F(DialogsTest, OnlyTheCancelButtonOfYesNoQuitEndsTheProgram) {
    struct Case {
        Answer answer;
        bool result;
        int quits;
    };
    const Case cases[] = {{Answer::Action, true, 0}, {Answer::Alternate, false, 0},
                          {Answer::Cancel, false, 1}};
    for (const Case& test : cases) {
        // A platform made for each case receives the calls while it exists, so its questions and
        // quit count start from nothing.
        ScriptedPlatform scripted;
        // This flag is global and would otherwise carry over from an earlier case or test.
        App::QuitRequested = false;
        scripted.answers = {test.answer};
        EXPECT_EQ(App::YesNoQuit("TSK Database", "Pick", "", "Open", "New", "Quit"), test.result);
        EXPECT_EQ(scripted.quitCount, test.quits);
        EXPECT_EQ(App::QuitRequested, test.quits == 1);
        ASSERT_EQ(scripted.questions.size(), 1);
        EXPECT_EQ(scripted.questions.first().title, "TSK Database");
        EXPECT_EQ(scripted.questions.first().cancelCaption, "Quit");
    }
}

TEST_F(DialogsTest, TheScriptedPlatformFailsADialogShownInsideATransaction) {
    OpenNewDatabase();
    const auto insideATransaction = [](const std::function<void()>& show) {
        // Never committed, so it rolls back when the lambda returns, after the dialog was shown
        // inside it.
        Transaction transaction(*App::db);
        show();
    };
    // Passes only if the statement produces exactly one non-fatal failure containing this text, so
    // the expected failure does not fail the test itself.
    EXPECT_NONFATAL_FAILURE(insideATransaction([] { Globals::ShowMsg("Saved"); }),
                            "shown while a transaction is open: Saved");
    EXPECT_NONFATAL_FAILURE(insideATransaction([] { Globals::YesNo("Delete?", "Delete it?"); }),
                            "shown while a transaction is open: Delete it?");
    Globals::ShowMsg("After the rollback");
    EXPECT_EQ(platform.messages.last(), "After the rollback");
}

TEST_F(DialogsTest, ADatabaseErrorInATransactionIsShownOnceTheOutermostHasEnded) {
    OpenNewDatabase();
    const DatabaseError error(1, "no such table: Nowhere");
    for (const bool commit : {true, false}) {
        // Drops the messages of the previous round, since the comparison below is with the whole
        // list.
        platform.messages.clear();
        {
            Transaction outer(*App::db);
            {
                Transaction inner(*App::db);
                Globals::myDatabaseException("Save", error, false);
                // Ends only the inner level. The Save error must go on waiting, and the Load error
                // joins it, until the outer transaction ends.
                inner.Commit();
            }
            Globals::myDatabaseException("Load", error, false);
            EXPECT_TRUE(platform.messages.isEmpty()) << "shown inside, commit " << commit;
            // In the second round the outer transaction rolls back at the end of its block. The
            // errors must survive that and appear in the order they were raised.
            if (commit) outer.Commit();
        }
        EXPECT_EQ(platform.messages, QStringList({"Save Database Error: no such table: Nowhere",
                                                  "Load Database Error: no such table: Nowhere"}))
            << "commit " << commit;
        EXPECT_FALSE(App::db->InTransaction());
    }
    Globals::myDatabaseException("Open", error, false);
    EXPECT_EQ(platform.messages.last(), "Open Database Error: no such table: Nowhere")
        << "shown at once outside a transaction";
}

}  // namespace
