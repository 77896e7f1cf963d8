/*
 * Drives the tabs of the relative page and checks the page shown, the caption colours, the
 * keyboard focus and the status line. Most tests emit a tab's MouseUp signal, as a click would,
 * while the one for unknown indices calls SetTabs directly. The state they share is the fixture's
 * window and page, with MarkedTabs turning the caption colours into a list of indices that can be
 * compared with the panel's current index.
 */
#include <QApplication>

#include "relatives/ui/RelativePageFixture.h"
#include "ui/TabContainer.h"

namespace {

class RelativeTabsTest : public RelativePageFixture {
  protected:
    void SetUp() override {
        RelativePageFixture::SetUp();
        // The window has to be visible and on the relative page for the focus checks:
        // QApplication::focusWidget() reports a widget of the active window.
        window->show();
        window->myPagePanel()->SetSelectedPanelIndex(Main::kRelativeDetailPage);
    }
    // The indices of the tabs whose caption shows the selected colour.
    QVector<int> MarkedTabs() const {
        // Listed in the order of the page indices, so that a position in this array is also the
        // index expected from aPagePanel.
        const TabContainer* tabs[] = {page->btnAbout, page->btnCompare, page->btnDNACompare,
                                      page->btnMergePage, page->btnAhnentafel};
        QVector<int> marked;
        for (int index = 0; index < 5; ++index) {
            const QColor caption = tabs[index]->lblCaption->palette().color(QPalette::WindowText);
            if (caption == App::SelectedColor) {
                marked.append(index);
            } else {
                // A caption in neither colour is reported here, and the scan goes on because
                // EXPECT_EQ does not stop the test.
                EXPECT_EQ(caption, App::NotSelectedColor) << index;
            }
        }
        return marked;
    }
};

TEST_F(RelativeTabsTest, EachTabShowsItsPageAndMarksOnlyItself) {
    const struct {
        TabContainer* tab;
        int index;
        QWidget* shown;
    } cases[] = {{page->btnCompare, 1, nullptr},
                 {page->btnDNACompare, 2, page->AssignMRCAs},
                 {page->btnMergePage, 3, page->MergeRelatives},
                 {page->btnAhnentafel, 4, page->AhnentafelPage},
                 {page->btnAbout, 0, nullptr}};
    EXPECT_TRUE(MarkedTabs().isEmpty());
    // About runs last, after page 4, so index 0 has to be reached by a real change of page.
    for (const auto& test : cases) {
        emit test.tab->MouseUp(1, 1);
        EXPECT_EQ(page->aPagePanel->currentIndex(), test.index);
        if (test.shown) {
            EXPECT_EQ(page->aPagePanel->currentWidget(), test.shown);
        }
        EXPECT_EQ(MarkedTabs(), QVector<int>({test.index}));
    }
}

TEST_F(RelativeTabsTest, AnUnknownIndexMarksNoTabAndKeepsThePage) {
    // Starts from a known page, so that keeping it can be told from falling back to some default.
    page->SetTabs(RelativeContainer::kMergeTab);
    for (const qint64 index : {5, -1}) {
        page->SetTabs(index);
        EXPECT_TRUE(MarkedTabs().isEmpty()) << index;
        EXPECT_EQ(page->aPagePanel->currentIndex(), RelativeContainer::kMergeTab);
        EXPECT_EQ(QApplication::focusWidget(), page->Search);
    }
}

TEST_F(RelativeTabsTest, AboutPutsTheFocusInTheNotesAndOtherTabsInTheSearch) {
    const qint64 relative = Add("Relatives", {{"Relative_Name", "Ann"}});
    page->LoadRelativeRecord(relative, -1);
    emit page->btnAbout->MouseUp(1, 1);
    EXPECT_EQ(QApplication::focusWidget(), page->RelativeResearch->MyNotes);
    emit page->btnCompare->MouseUp(1, 1);
    EXPECT_EQ(QApplication::focusWidget(), page->Search);
}

TEST_F(RelativeTabsTest, TheAhnentafelTabReloadsTheTreeAndTellsOfALock) {
    const qint64 relative =
        Add("Relatives", {{"Relative_Name", "Ann"}, {"Ahnentafel_is_Locked", 1}});
    page->LoadRelativeRecord(relative, -1);
    // Added after the record was loaded, and with number 2 before 1. The list can show Ann, John
    // just when the click reads the rows again and puts them in order of Sequence.
    Add("Ahnentafel", {{"RelativeId", relative}, {"Sequence", 2}, {"Name", "John"}});
    Add("Ahnentafel", {{"RelativeId", relative}, {"Sequence", 1}, {"Name", "Ann"}});
    window->Status()->setText("before");
    page->isDataChanged = true;
    emit page->btnAhnentafel->MouseUp(1, 1);
    EXPECT_EQ(Column(page->AhnentafelPage->RelativeListBox, 1), QStringList({"Ann", "John"}));
    EXPECT_EQ(window->Status()->text(),
              "Ahnentafel is locked to prevent changes of data by Imports.");
    EXPECT_TRUE(page->isDataChanged) << "changing tabs keeps pending edits";

    App::db->Execute("UPDATE Relatives SET Ahnentafel_is_Locked = 0");
    // The page still holds this relative's id. Setting it to -1 makes the next load one of a
    // different record, so the new lock value is picked up.
    page->RelativeId = -1;
    page->LoadRelativeRecord(relative, -1);
    // A marker text: it is still there after the click when an unlocked tree gives no message.
    window->Status()->setText("before");
    emit page->btnAhnentafel->MouseUp(1, 1);
    EXPECT_EQ(window->Status()->text(), "before");
}

TEST_F(RelativeTabsTest, BeforeARelativeIsShownThePagesAndDeleteAreDisabled) {
    EXPECT_FALSE(page->aPagePanel->isEnabled());
    EXPECT_FALSE(page->btnDeleteRelative->isEnabled());
    EXPECT_TRUE(page->Search->isEnabled());
    EXPECT_TRUE(page->RelativeList->isEnabled());
    // The tab can be clicked while no relative is loaded, and the tree list then stays empty.
    emit page->btnAhnentafel->MouseUp(1, 1);
    EXPECT_EQ(page->AhnentafelPage->RelativeListBox->RowCount(), 0);
}

}  // namespace
