/*
 * Tests the About page inside the main window by sending mouse events to its links and donation
 * button. The effects are read back from the window's status text and from the addresses and
 * messages that the fixture's platform recorded. The platform's openUrlSucceeds flag decides
 * whether the page is told that an address opened.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <memory>

#include "app/App.h"
#include "ui/AboutContainer.h"
#include "ui/Canvas.h"
#include "ui/CustomLabelAction.h"
#include "ui/Main.h"
#include "ui/MainFixture.h"
#include "ui/ProductLinks.h"
#include "ui/UiEvents.h"

namespace {

class AboutContainerTest : public MainFixture {
protected:
    AboutContainer* Page() { return window->AboutPage(); }
    QString StatusText() { return window->Status()->text(); }
};

TEST_F(AboutContainerTest, EachLinkShowsItsHelpAndOpensItsPage) {
    const struct {
        CustomLabelAction* link;
        QString caption;
        QString help;
        QString url;
    } links[] = {
        {Page()->LinkWebsite, "TSK Website", "Click to open TSK Web Page", ProductLinks::WebSite},
        {Page()->LinkWebsite1, "TSK User Guide", "Click to open TSK User Guide",
         ProductLinks::UserGuide},
        {Page()->LinkVideo, "Tesselkin Videos", "Click to open browser to TSK video tutorials",
         ProductLinks::Videos},
        {Page()->LinkUserGroup, "Facebook Users Group",
         "Click to open Facebook users group in browser", ProductLinks::UsersGroup},
        {Page()->LinkNewRelease, "Check for New Release", "Click to open website download page",
         ProductLinks::Download},
    };
    for (const auto& link : links) {
        EXPECT_EQ(link.link->text(), link.caption);
        EXPECT_TRUE(link.link->font().underline());
        UiEvents::Enter(link.link);
        EXPECT_EQ(StatusText(), link.help);
        UiEvents::Click(link.link);
        // The recorded list grows with every click, so its last entry is the address that this
        // link has just opened.
        EXPECT_EQ(platform.openedUrls.last(), link.url);
        UiEvents::Leave(link.link);
        EXPECT_EQ(StatusText(), App::CreditLine());
    }
    // Five links, five addresses: entering and leaving a link opened nothing, and no click opened
    // a page twice.
    EXPECT_EQ(platform.openedUrls.size(), 5);
}

TEST_F(AboutContainerTest, TheDonationButtonAlwaysLeavesTheCreditLine) {
    window->SetStatus("Processed 5 of 9");
    UiEvents::Enter(Page()->btnDonate);
    EXPECT_EQ(StatusText(), "Click to make a Paypal donation");
    // The status changes while the mouse is over the button. Leaving must then show the credit
    // line, not bring back "Processed 5 of 9" or keep "Processed 6 of 9".
    window->SetStatus("Processed 6 of 9");
    UiEvents::Leave(Page()->btnDonate);
    EXPECT_EQ(StatusText(), App::CreditLine());
    UiEvents::Click(Page()->btnDonate);
    EXPECT_EQ(platform.openedUrls, QStringList({ProductLinks::Donation}));
}

TEST_F(AboutContainerTest, ALinkWithoutABrowserGivesItsAddressToCopy) {
    platform.openUrlSucceeds = false;
    UiEvents::Click(Page()->LinkWebsite1);
    UiEvents::Click(Page()->btnDonate);
    // One equal message for each of the two clicks; the addresses come as the explanations, in the
    // order clicked.
    EXPECT_EQ(platform.messages,
              QStringList(2, "The web page could not be opened: copy its address into a browser"));
    EXPECT_EQ(platform.explanations,
              QStringList({ProductLinks::UserGuide, ProductLinks::Donation}));
}

TEST_F(AboutContainerTest, ThePageHoldsItsHeadingsAndColumnTexts) {
    QStringList texts;
    // findChildren also searches nested widgets, so labels inside the page's columns are collected
    // too.
    for (const QLabel* label : Page()->findChildren<QLabel*>()) texts.append(label->text());
    EXPECT_TRUE(texts.contains("Welcome to Tesselkin"));
    EXPECT_TRUE(texts.contains("Developer's Comments"));
    EXPECT_TRUE(texts.contains("Getting Started"));
    EXPECT_TRUE(texts.contains(
        "Tesselkin's continued development and enhancements are funded by your donations."));
    // On the list, contains needs a label's whole text to be equal; on the joined string it also
    // finds a line within a longer label.
    const QString all = texts.join("\n");
    EXPECT_TRUE(all.contains("8.  The filters on the Chromosome Browser are not checked"));
    EXPECT_TRUE(all.contains("   - At the end of the session."));
    EXPECT_TRUE(all.contains("3.  File -> Restore (backup file)"));
    EXPECT_EQ(Page()->size(), QSize(1200, 570));
}

}  // namespace
