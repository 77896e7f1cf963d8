/*
 * Checks that the ancestor page in the main window grows with the window and takes its controls
 * along. Each case sets the resizing option and the window's contents, shows the page, and
 * compares four controls with their design places. Those places are given for a page of 1240 by
 * 570 and scaled to the page's real size.
 */
#include <gtest/gtest.h>

#include <QLabel>

#include "ancestors/ui/AncestorContainer.h"
#include "app/App.h"
#include "ui/CustomButton.h"
#include "ui/CustomTextField.h"
#include "ui/ListBox.h"
#include "ui/MainFixture.h"
#include "ui/PagePanel.h"

namespace {

class AncestorPageLayoutTest : public MainFixture {
  protected:
    // The control's place on the page against its design place scaled to the page.
    static void ExpectScaled(const AncestorContainer& page, const QWidget* control,
                             const QRect& design) {
        // On a page 1550 wide the factor is 1.25, so a control designed at left 1100 and 120 wide
        // is expected at 1375 and 150 wide, give or take a pixel for rounding.
        const double x = page.width() / 1240.0;
        const double y = page.height() / 570.0;
        // Mapped to the page, because a control's own position is relative to its direct parent.
        const QRect place(control->mapTo(&page, QPoint(0, 0)), control->size());
        EXPECT_NEAR(place.left(), design.left() * x, 1) << control->objectName().toStdString();
        EXPECT_NEAR(place.top(), design.top() * y, 1) << control->objectName().toStdString();
        EXPECT_NEAR(place.width(), design.width() * x, 1) << control->objectName().toStdString();
        EXPECT_NEAR(place.height(), design.height() * y, 1) << control->objectName().toStdString();
    }
};

TEST_F(AncestorPageLayoutTest, ThePageScalesWithTheWindowWhateverTheResizingOption) {
    const struct {
        bool resizing;
        QSize contents;
    } cases[] = {{false, {1600, 1000}}, {true, {1280, 720}}, {true, {1600, 1000}}};
    for (const auto& test : cases) {
        App::AppLoaded = true;
        App::UseResizeMyControls = test.resizing;
        ResizeContents(test.contents);
        window->myPagePanel()->SetSelectedPanelIndex(Main::kAncestorsPage);
        QApplication::processEvents();
        const AncestorContainer& page = *window->AncestorPage();
        // A page that stayed at its design size would pass the scaled checks with a factor near 1,
        // so its growth is checked separately.
        if (test.contents.width() > 1280) {
            EXPECT_GT(page.width(), 1500) << test.resizing;
        }
        ExpectScaled(page, page.AncestorData1, {10, 10, 1222, 20});
        ExpectScaled(page, page.AncestorList, {10, 31, 1222, 502});
        ExpectScaled(page, page.NameSearch, {20, 540, 316, 22});
        ExpectScaled(page, page.btnLoadGedcom, {1100, 540, 120, 22});
        const ListBox* list = page.AncestorList;
        // The frame takes its width on both sides. A room of 1200 gives the names 252.
        const int room = list->width() - 2 * list->frameWidth();
        // The names take a fifth of the list and more, whatever its width.
        EXPECT_EQ(list->columnWidth(AncestorListing::Column::Name), room * 21 / 100);
    }
}

}  // namespace
