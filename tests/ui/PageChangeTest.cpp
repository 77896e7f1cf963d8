/*
 * Checks what the main window does when another page is chosen, by a click on a tab caption or by
 * setting the panel index in code. The fixture records the calls that reach the pages as strings,
 * in order, and the tests compare the complete list, so they clear it between steps. A page change
 * first lets the relative page save, then tells the new page, and only then moves LastPage on. The
 * second fixture adds a database and a filled relative list to check how a single row is brought
 * up to date.
 */
#include <gtest/gtest.h>

#include "app/App.h"
#include "segments/ui/SegmentMapContainer.h"
#include "ui/CustomLabelAction.h"
#include "ui/CustomTab.h"
#include "ui/ListBox.h"
#include "ui/PagePanel.h"
#include "ui/RecordingPages.h"
#include "ui/UiEvents.h"

namespace {

class PageChangeTest : public RecordedMainFixture {
protected:
    // One test points this global at a widget on its stack, which is gone when its body ends.
    // Resetting it here, ahead of the base class, keeps the teardown and the next test from using
    // a dead widget.
    void TearDown() override {
        App::ConfirmAncestorsWindow = nullptr;
        RecordedMainFixture::TearDown();
    }

    void ClickTab(int page) { UiEvents::Click(Window().TabCaption(page)); }
    int Shown() { return Window().myPagePanel()->SelectedPanelIndex(); }
    // Returns a list and not a single page, so that a test also notices when no face or more than
    // one is marked.
    QVector<int> MarkedFaces() {
        QVector<int> marked;
        for (int page = 0; page < Window().TabBar().size(); ++page) {
            if (Window().TabBar().at(page)->FillColor() == App::ColorGrid) marked.append(page);
        }
        return marked;
    }
};

TEST_F(PageChangeTest, APageChangeSavesTheRelativeFirstThenTellsTheNewPage) {
    // The map is shown first, because otherwise finding it hidden later would say nothing about
    // the page change.
    Window().ChrMap()->show();
    ClickTab(Main::kRelativeDetailPage);
    // The number before the dot is the page that received the call. The last entry is LastPage as
    // it stood while the new page was being told: still -1, since no change had come before. The
    // new value 3 is set after that.
    EXPECT_EQ(Calls(), QStringList({"3.CheckForChange(false)", "3.OnPageChange", "LastPage=-1"}));
    EXPECT_EQ(Window().LastPage, 3);
    EXPECT_EQ(App::Options.OpeningPage, 3);
    EXPECT_TRUE(Window().ChrMap()->isHidden());
    // first() and last() need a list with entries, so the test stops here if no cursor was set.
    ASSERT_FALSE(platform.cursors.isEmpty());
    EXPECT_EQ(platform.cursors.first(), Platform::Cursor::Wait);
    EXPECT_EQ(platform.cursors.last(), Platform::Cursor::Pointer);

    Calls().clear();
    ClickTab(Main::kChromosomesPage);
    EXPECT_EQ(Calls(), QStringList({"3.CheckForChange(false)", "2.OnPageChange", "LastPage=3"}));
    EXPECT_EQ(Window().LastPage, 2);
}

TEST_F(PageChangeTest, EachCaptionShowsItsPageAndMarksOnlyItsFace) {
    const struct {
        int page;
        QString caption;
    } tabs[] = {{Main::kProfilesPage, "Profiles"},
                {Main::kChromosomesPage, "Chromosomes"},
                {Main::kRelativeListPage, "Relative List"},
                {Main::kRelativeDetailPage, "Relative Detail"},
                {Main::kAncestorsPage, "Ancestors"},
                {Main::kSegmentMapPage, "Segment Map"},
                {Main::kOptionsPage, "Options"},
                {Main::kHelpPage, "Help"}};
    // Help comes last on purpose: it is the page shown at the start, and a click on the caption of
    // the shown page changes nothing.
    for (const auto& tab : tabs) {
        EXPECT_EQ(Window().TabCaption(tab.page)->text(), tab.caption);
        ClickTab(tab.page);
        EXPECT_EQ(Shown(), tab.page) << tab.caption.toStdString();
        EXPECT_EQ(MarkedFaces(), QVector<int>({tab.page})) << tab.caption.toStdString();
        EXPECT_EQ(App::Options.OpeningPage, tab.page);
    }
}

TEST_F(PageChangeTest, ThePageShownIsMarkedBeforeAnyChange) {
    EXPECT_EQ(Shown(), Main::kHelpPage);
    EXPECT_EQ(MarkedFaces(), QVector<int>({Main::kHelpPage}));
}

TEST_F(PageChangeTest, ClickingTheCaptionOfThePageShownChangesNothing) {
    ClickTab(Main::kOptionsPage);
    // Removes what the first click recorded, so an empty list afterwards speaks for the second
    // click alone.
    Calls().clear();
    ClickTab(Main::kOptionsPage);
    EXPECT_TRUE(Calls().isEmpty());
    EXPECT_EQ(Window().LastPage, 6);
}

TEST_F(PageChangeTest, TheHelpPageIsToldNothingButTheRelativeIsSaved) {
    ClickTab(Main::kAncestorsPage);
    Calls().clear();
    ClickTab(Main::kHelpPage);
    // Only the save is recorded; there is no OnPageChange entry for page 0. LastPage and the
    // opening page move on all the same.
    EXPECT_EQ(Calls(), QStringList({"3.CheckForChange(false)"}));
    EXPECT_EQ(Window().LastPage, 0);
    EXPECT_EQ(App::Options.OpeningPage, 0);
}

TEST_F(PageChangeTest, SelectingAPageFromCodeRunsThePageChange) {
    Window().myPagePanel()->SetSelectedPanelIndex(Main::kSegmentMapPage);
    EXPECT_EQ(Calls(), QStringList({"3.CheckForChange(false)", "5.OnPageChange", "LastPage=-1"}));
    Calls().clear();
    // This index names no page, so the request is ignored without even the save check.
    Window().myPagePanel()->SetSelectedPanelIndex(Main::kPageCount);
    EXPECT_TRUE(Calls().isEmpty());
}

TEST_F(PageChangeTest, AnOpenConfirmationWindowTakesTheAncestorsClick) {
    QWidget confirmation;
    // With this pointer set, the click brings the waiting window to view and the page stays as it
    // was, so no page gets a call and the mark remains on Help.
    App::ConfirmAncestorsWindow = &confirmation;
    ClickTab(Main::kAncestorsPage);
    EXPECT_TRUE(confirmation.isVisible());  // also when going to a relative hid it
    EXPECT_EQ(Shown(), Main::kHelpPage);
    EXPECT_TRUE(Calls().isEmpty());
    EXPECT_EQ(MarkedFaces(), QVector<int>({Main::kHelpPage}));
}

TEST_F(PageChangeTest, TheRelativeListIsToldOfTheFirstShowAndOfLaterOnes) {
    // The first visit only prepares the case. After going to Profiles and clearing the record, the
    // second visit must bring the call again, with LastPage=1 for the page just left.
    ClickTab(Main::kRelativeListPage);
    ClickTab(Main::kProfilesPage);
    Calls().clear();
    ClickTab(Main::kRelativeListPage);
    EXPECT_EQ(Calls(), QStringList({"3.CheckForChange(false)", "7.OnPageChange", "LastPage=1"}));
}

class ShowRelativeListTest : public PageChangeTest {
protected:
    void SetUp() override {
        PageChangeTest::SetUp();
        OpenNewDatabase();
        list = Window().DetailedList()->RelativeListBox;
        // Bob appears twice with the same tag 9, which lets a test see whether one row or both are
        // replaced.
        for (const auto& [name, id] : {std::pair{"Ann", 5}, {"Bob", 9}, {"Cy", 12}, {"Bob", 9}}) {
            const int row = list->AddRow({name});
            list->SetRowTag(row, qint64(id));
        }
        // Setting the column doesn't move rows that are already there: the list stays Ann, Bob,
        // Cy, Bob until something sorts it.
        list->SetSortedColumn(0);
        // The stored name differs from the Bob in the list, so a row read again from the database
        // can be told from an old one.
        App::db->Execute("INSERT INTO Relatives (Id, Relative_Name) VALUES (9, 'Abe')");
        // The relative page opens relatives only while a profile is current.
        Window().SetCurrentProfile(App::db->InsertRow("Profiles", {"Name"}, {"Pat"}));
    }
    QStringList Names() {
        QStringList names;
        for (int row = 0; row < list->RowCount(); ++row) names.append(list->Cell(row, 0));
        return names;
    }
    ListBox* list = nullptr;
};

// Relative 9 is open, so the first row tagged 9, Bob in row 1, is replaced by Abe from the
// database. Sorting gives Abe, Ann, Bob, Cy: the second Bob is untouched and the new row still
// carries the tag 9.
TEST_F(ShowRelativeListTest, ReplacesTheFirstRowOfTheOpenRelativeAndSortsAgain) {
    Window().RelativePage()->LoadRelativeRecord(9, -1);
    Window().ShowRelativeList();
    EXPECT_EQ(Shown(), Main::kRelativeListPage);
    EXPECT_EQ(Names(), QStringList({"Abe", "Ann", "Bob", "Cy"}));
    EXPECT_EQ(list->RowTag(0).toLongLong(), 9);
}

// No relative record has been loaded, so there is no row to replace. The names also keep their
// unsorted order, which shows that the list wasn't sorted again.
TEST_F(ShowRelativeListTest, WithoutAnOpenRelativeOnlyShowsThePage) {
    ClickTab(Main::kRelativeListPage);
    EXPECT_EQ(Shown(), Main::kRelativeListPage);
    EXPECT_EQ(Names(), QStringList({"Ann", "Bob", "Cy", "Bob"}));
}

}  // namespace
