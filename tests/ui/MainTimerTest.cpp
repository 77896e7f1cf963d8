/*
 * Tests the main window's periodic timer handler by calling TheTimer_Action directly, so no test
 * waits for real time. A key press merely sets a mark, and the next timer call acts on it: a
 * running import gets the abort, otherwise the page shown is reset. The fixture records the calls
 * made on the pages and replaces the import with a fake that counts aborts. The handler also
 * enables the save button for unsaved relative edits, and does nothing while the application is in
 * the background.
 */
#include <gtest/gtest.h>

#include <QLabel>

#include "app/App.h"
#include "ui/CustomButton.h"
#include "ui/CustomPopupMenu.h"
#include "ui/CustomTextField.h"
#include "ui/FakeImportControl.h"
#include "ui/PagePanel.h"
#include "ui/RecordingPages.h"
#include "ui/TypedTexts.h"
#include "ui/UiEvents.h"

namespace {

class MainTimerTest : public RecordedMainFixture {
protected:
    void SetUp() override {
        RecordedMainFixture::SetUp();
        Window().SetImportControl(&import);
        App::IsAppActive = true;
    }
    // The active mark is shared application state and one test turns it off, so it is restored
    // even if that test fails.
    void TearDown() override {
        App::IsAppActive = true;
        RecordedMainFixture::TearDown();
    }

    // Calls is cleared after the page change, because showing a page may itself load data. The
    // status is given a text of its own, so a test can see whether the handler put the credit line
    // back.
    void ShowPage(int page) {
        Window().myPagePanel()->SetSelectedPanelIndex(page);
        Calls().clear();
        Window().SetStatus("Processed 10 of 20");
    }
    void PressEscape() { UiEvents::Key(Window().Status(), Qt::Key_Escape); }
    QString StatusText() { return Window().Status()->text(); }

    FakeImportControl import;
};

TEST_F(MainTimerTest, EscapeDuringAnImportGoesToTheImport) {
    ShowPage(Main::kAncestorsPage);
    // Running and Waiting both count as an import in progress, so two rounds give two aborts.
    for (auto state : {App::ImportThreadState::Running, App::ImportThreadState::Waiting}) {
        App::ImportState = state;
        PressEscape();
        Window().TheTimer_Action();
    }
    App::ImportState = App::ImportThreadState::NotRunning;
    EXPECT_EQ(import.aborts, 2);
    EXPECT_TRUE(platform.questions.isEmpty()) << "the import asks its own question";
    EXPECT_TRUE(Calls().isEmpty());
    EXPECT_EQ(StatusText(), "Processed 10 of 20");
    // The mark must be used up by the abort, otherwise a later timer call would act on the same
    // press again.
    EXPECT_FALSE(Window().ESCHit);
}

TEST_F(MainTimerTest, EscapeWithoutAnImportResetsThePageShown) {
    // The chromosomes page appears twice: with display option 0 there is nothing to reset and
    // nothing reloads, with 3 the option returns to 0 and the matches are read again.
    const struct {
        int page;
        qint64 displayOption;
        QStringList reloads;
    } cases[] = {
        {Main::kHelpPage, 0, {}},
        {Main::kProfilesPage, 0, {}},
        {Main::kChromosomesPage, 0, {}},
        {Main::kChromosomesPage, 3, {"2.AddMatches"}},
        {Main::kRelativeDetailPage, 0, {"3.ResetSearchSelection", "3.LoadRelatives"}},
        {Main::kAncestorsPage, 0, {"4.LoadAncestors"}},
        {Main::kSegmentMapPage, 0, {}},
        {Main::kOptionsPage, 0, {}},
        {Main::kRelativeListPage, 0, {"7.LoadRelatives"}},
    };
    for (const auto& test : cases) {
        ShowPage(test.page);
        // Set after ShowPage, so that the page change cannot alter the starting value.
        Window().MatchPage()->DisplayOption = test.displayOption;
        PressEscape();
        Window().TheTimer_Action();
        EXPECT_EQ(Calls(), test.reloads) << "page " << test.page;
        EXPECT_EQ(Window().MatchPage()->DisplayOption, 0);
        EXPECT_EQ(StatusText(), App::CreditLine()) << "page " << test.page;
    }
    EXPECT_TRUE(platform.questions.isEmpty());
}

TEST_F(MainTimerTest, EscapeOnTheRelativePageClearsItsSearchAndCriterion) {
    RelativeContainer* page = Window().RelativePage();
    page->ShowRelativeList->addItems({"All Relatives", "Starred"});
    page->ShowRelativeList->setCurrentIndex(1);
    page->Search->setText("Smith");
    page->RelativeStatus = 4;
    ShowPage(Main::kRelativeDetailPage);
    // Accepts the question about clearing the search, which the handler asks because the field is
    // not empty.
    platform.answers = {Platform::Answer::Action};
    PressEscape();
    Window().TheTimer_Action();
    ASSERT_EQ(platform.questions.size(), 1);
    EXPECT_EQ(platform.questions.first().title, "Clear Search?");
    EXPECT_EQ(page->Search->text(), "");
    EXPECT_EQ(page->RelativeStatus, -1);
    EXPECT_EQ(page->ShowRelativeList->currentIndex(), 0);
}

// The reset empties a typed search only when the user agrees; a No keeps the
// search, the criterion and the list as they were.
TEST_F(MainTimerTest, EscapeOnTheRelativePageKeepsATypedSearchOnANo) {
    RelativeContainer* page = Window().RelativePage();
    page->ShowRelativeList->addItems({"All Relatives", "Starred"});
    page->ShowRelativeList->setCurrentIndex(1);
    ShowPage(Main::kRelativeDetailPage);
    TypedTexts::Type(page->Search, "Smith");
    page->RelativeStatus = 4;
    // Typing may already have made the page reload, and those calls must not be taken for the work
    // of the reset.
    Calls().clear();
    platform.answers = {Platform::Answer::Alternate};
    PressEscape();
    Window().TheTimer_Action();
    ASSERT_EQ(platform.questions.size(), 1);
    EXPECT_EQ(page->Search->text(), "Smith");
    EXPECT_EQ(page->RelativeStatus, 4);
    EXPECT_EQ(page->ShowRelativeList->currentIndex(), 1);
    EXPECT_TRUE(Calls().isEmpty()) << "nothing reloaded";
    // The status line is put back even though the user refused to clear the search.
    EXPECT_EQ(StatusText(), App::CreditLine());
}

TEST_F(MainTimerTest, OnePressIsHandledOnceAndHeldRepeatsAreNotPresses) {
    ShowPage(Main::kAncestorsPage);
    PressEscape();
    // The last argument marks the event as an automatic repeat of a held key, which does not count
    // as another press.
    UiEvents::Key(Window().Status(), Qt::Key_Escape, true);
    Window().TheTimer_Action();
    // The first call used up the press, so this one must not load the page a second time.
    Window().TheTimer_Action();
    EXPECT_EQ(Calls(), QStringList({"4.LoadAncestors"}));
}

TEST_F(MainTimerTest, InTheBackgroundNothingHappens) {
    ShowPage(Main::kAncestorsPage);
    App::IsAppActive = false;
    // Both triggers are set, an unsaved edit and a key press, so the test shows that neither is
    // acted on.
    Window().RelativePage()->isDataChanged = true;
    PressEscape();
    Window().TheTimer_Action();
    EXPECT_TRUE(Calls().isEmpty());
    EXPECT_FALSE(Window().RelativePage()->btnSave->isEnabled());
}

TEST_F(MainTimerTest, UnsavedRelativeEditsEnableTheSaveButtonOnAnyPage) {
    ShowPage(Main::kOptionsPage);
    CustomButton* save = Window().RelativePage()->btnSave;
    Window().TheTimer_Action();
    EXPECT_FALSE(save->isEnabled());
    Window().RelativePage()->isDataChanged = true;
    Window().TheTimer_Action();
    EXPECT_TRUE(save->isEnabled());
    Window().RelativePage()->isDataChanged = false;
    Window().TheTimer_Action();
    EXPECT_TRUE(save->isEnabled()) << "the timer never disables the button";
}

TEST_F(MainTimerTest, TheTimerRunsOnAPeriodThatLeavesTheProcessorIdle) {
    Window().StartTimers();
    EXPECT_TRUE(Window().TheTimer().isActive());
    // A Qt timer with interval 0 fires whenever the event queue is empty and would keep the
    // processor busy.
    EXPECT_GT(Window().TheTimer().interval(), 0);
}

}  // namespace
