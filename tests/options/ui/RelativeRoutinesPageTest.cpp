/*
 * Runs the cleanup routines that deal with relatives by selecting a row in the routine list,
 * calling its double click handler and checking the database and the recorded dialogs. Each test
 * starts from a new database with two profiles and one relative that no profile is linked to.
 * Answers must be queued before the double click, because the routine asks its question while the
 * handler runs. Routines 7 and 25 only fill a review list, and a separate button applies it.
 */
#include <gtest/gtest.h>

#include "app/App.h"
#include "options/ui/DatabaseCleanup.h"
#include "options/ui/OptionsContainer.h"
#include "support/TableRows.h"
#include "ui/CustomButton.h"
#include "ui/ListBox.h"
#include "ui/MainFixture.h"

namespace {

// The relative routines as the routine list's double click runs them.
class RelativeRoutinesPageTest : public MainFixture {
  protected:
    void SetUp() override {
        MainFixture::SetUp();
        OpenNewDatabase("RelativeRoutines.sqlite");
        // The tests rely on these rows getting Ids 1 (Ann) and 2 (Bob).
        for (const char* name : {"Ann", "Bob"})
            App::db->InsertRow("Profiles", {"Name"}, {QString(name)});
        App::db->InsertRow("Relatives", {"Id", "Relative_Name"}, {5, "R"});
        // Counters take the place of the page's two callbacks, so a test can tell how far a
        // routine ran.
        Page().ClearRelativeList = [this] { ++clearedLists; };
        Page().ResetRelativeSources = [this] { ++sourceResets; };
        // Drops whatever the setup reported, so tests can compare the whole message list.
        platform.messages.clear();
    }
    DatabaseCleanup& Page() { return *window->OptionsPage()->DatabaseCleanupPage; }
    void DoubleClick(const QString& id) {
        ListBox& list = *Page().DatabaseRoutines;
        // An id that is not in the list leaves the selection as it was, and the double click would
        // then run that row instead.
        for (int row = 0; row < list.RowCount(); ++row)
            if (list.Cell(row, 0) == id) list.SetListIndex(row);
        Page().DatabaseRoutines_DoubleClick();
    }
    void AnswerYes(int times = 1) {
        for (int i = 0; i < times; ++i) platform.answers.push_back(Platform::Answer::Action);
    }
    int clearedLists = 0;
    int sourceResets = 0;
};

TEST_F(RelativeRoutinesPageTest, EachRoutineAsksItsQuestionAndEndsAsListed) {
    struct Case {
        const char* id;
        const char* question;
        // True where the routine reaches the shared ending, which clears the relative list, even
        // after a No.
        bool commonEnd;
    } const cases[] = {
        {"5", "Recalculate Share cMs", false}, {"6", "Remove True/False?", false},
        {"7", "Delete Relatives?", false},     {"8", "Delete All Relative and DNA Segment Data", false},
        {"16", "Merge Like Relatives?", true}, {"17", "Delete Relatives?", false},
        {"19", "Reset Relative Name?", false}, {"25", "Remove Name as a Key?", true},
    };
    for (const Case& c : cases) {
        platform.questions.clear();
        // Reset for each case, while the messages pile up across all eight for the check after the
        // loop.
        clearedLists = 0;
        DoubleClick(c.id);  // answered No
        // Stops here if nothing was asked, since at(0) below needs an entry.
        ASSERT_FALSE(platform.questions.isEmpty()) << c.id;
        EXPECT_EQ(platform.questions.at(0).title, c.question) << c.id;
        EXPECT_EQ(clearedLists, c.commonEnd ? 1 : 0) << c.id;
    }
    EXPECT_EQ(platform.messages, QStringList({"Finished"}));  // routine 5 only
    // The relative survives all eight refusals, the delete routines included.
    EXPECT_EQ(TableRows::Count("Relatives"), 1);
}

TEST_F(RelativeRoutinesPageTest, UnassociatedRelativesFillTheReviewList) {
    Page().btnCancelCleanUp_MouseUp(0, 0);
    AnswerYes();
    // Any value other than -1 will do, so that the check below proves the routine reset it.
    window->LastPage = 3;
    DoubleClick("7");
    ListBox& list = *Page().ChangeList;
    ASSERT_EQ(list.RowCount(), 1);
    EXPECT_EQ(list.Cell(0, 0), "Delete Relatives");
    EXPECT_EQ(list.Cell(0, 1), "R");
    // The row tag carries the relative's Id, as the visible cells hold only the action and the
    // name.
    EXPECT_EQ(list.RowTag(0).toLongLong(), 5);
    EXPECT_EQ(Page().btnCleanUp->Caption(), "Delete Relatives");
    EXPECT_TRUE(Page().btnCleanUp->isEnabled());
    EXPECT_TRUE(Page().btnCancelCleanUp->isEnabled());
    EXPECT_EQ(window->LastPage, -1);
    EXPECT_EQ(platform.messages, QStringList({"Finished"}));
}

TEST_F(RelativeRoutinesPageTest, ARelativeLinkedAfterTheListingIsKeptAndTheMessageSaysSo) {
    AnswerYes();
    DoubleClick("7");
    ASSERT_EQ(Page().ChangeList->RowCount(), 1);
    // Links relative 5 to Ann between listing and applying, so the row on the list is out of date
    // when the button is pressed.
    App::db->InsertRow("RelativeToProfile", {"RelativeId", "ProfileId"}, {5, 1});
    // Removes the listing's own output, so that first() below belongs to the apply.
    platform.messages.clear();
    platform.explanations.clear();
    Page().btnCleanUp_MouseUp(0, 0);
    EXPECT_EQ(TableRows::Count("Relatives", "Id = 5"), 1);
    ASSERT_FALSE(platform.messages.isEmpty());
    EXPECT_EQ(platform.messages.first(), "Relatives deleted: 0");
    EXPECT_EQ(platform.explanations.first(),
              "1 listed relative was kept: it is now linked to a profile.");
}

TEST_F(RelativeRoutinesPageTest, DeleteAllRebuildsTheProfilePersonFromItsKeys) {
    // Only Ann gets keys; Bob has none, which gives the two outcomes checked below.
    for (const char* key : {"K1", "K2"})
        App::db->InsertRow("ProfileKeys", {"ProfileId", "ProfileKey", "SourceName"},
                           {1, QString(key), "FTDNA"});
    App::db->InsertRow("Matches", {"ProfileId", "RelativeId", "Chr", "cMs"}, {1, 5, 3, 9.0});
    AnswerYes();
    DoubleClick("8");
    const QVariant personId = TableRows::Read("SELECT RelativeId FROM Profiles WHERE Id = 1");
    // Joining all names shows in one value that R is gone and Ann is the only relative left.
    EXPECT_EQ(TableRows::Read("SELECT group_concat(Relative_Name) FROM Relatives").toString(),
              "Ann");
    // The profile must point at the rebuilt relative, and both keys, K1 and K2, must hang on that
    // same Id.
    EXPECT_EQ(TableRows::Read("SELECT Id FROM Relatives"), personId);
    EXPECT_EQ(TableRows::Count("MatchKeys", "RelativeId = ?", {personId}), 2);
    // Without keys no person is built for Bob, and -1 marks the profile as having no relative.
    EXPECT_EQ(TableRows::Read("SELECT RelativeId FROM Profiles WHERE Id = 2").toLongLong(), -1);
    EXPECT_EQ(TableRows::Count("Matches"), 0);
    EXPECT_EQ(window->LastPage, -1);
    EXPECT_EQ(platform.messages.last(), "All Relative and DNA Segments data deleted.");
}

TEST_F(RelativeRoutinesPageTest, SegmentNamesRunThroughToTheCommonEnd) {
    // The segment says "Old" while its relative 5 is named "R", so the routine has a difference to
    // correct.
    App::db->InsertRow("Matches", {"ProfileId", "RelativeId", "Relative_Name", "Chr"},
                       {1, 5, "Old", 3});
    AnswerYes();
    DoubleClick("19");
    EXPECT_EQ(TableRows::Read("SELECT Relative_Name FROM Matches").toString(), "R");
    // A Yes to routine 19 reaches the common end, whereas the No in the first test did not.
    EXPECT_EQ(clearedLists, 1);
}

TEST_F(RelativeRoutinesPageTest, KeysWithNamesGoToTheReviewListAndTrueFalseResetsTheSources) {
    App::db->InsertRow("MatchKeys", {"RelativeId", "MatchKey"}, {5, "Ann Lee"});
    AnswerYes();
    DoubleClick("25");
    ASSERT_EQ(Page().ChangeList->RowCount(), 1);
    EXPECT_EQ(Page().ChangeList->Cell(0, 0), "Remove Keys");
    EXPECT_EQ(Page().btnCleanUp->Caption(), "Remove Keys");
    // Routine 6 asks its own question, so it needs another Yes in the queue.
    AnswerYes();
    DoubleClick("6");
    EXPECT_EQ(sourceResets, 1);
    EXPECT_EQ(platform.messages.last(), "True/False Removal complete");
}

}  // namespace
