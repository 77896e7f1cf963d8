/*
 * Checks the main window from opening a database through resizing to shutting down. The tests
 * drive the real window and read the results from its widgets, the App globals, the options file
 * and the scripted platform, which supplies queued answers and records messages, questions,
 * cursors and quit requests. SetUp hands the window a fake import control before a test body runs,
 * so a close can be counted there. Tests that look at recorded lists depend on what was recorded
 * earlier in the same test, so one of them clears the cursors after its setup.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QTimer>
#include <algorithm>
#include <memory>

#include "app/App.h"
#include "segments/ui/MatchGridContainer.h"
#include "ui/CustomLabelAction.h"
#include "ui/CustomTab.h"
#include "ui/FakeImportControl.h"
#include "ui/Main.h"
#include "ui/MainFixture.h"
#include "ui/PagePanel.h"

namespace {

class MainWindowTest : public MainFixture {
protected:
    void SetUp() override {
        MainFixture::SetUp();
        window->SetImportControl(&import);
    }

    QWidget* Contents() { return window->centralWidget(); }
    // Gives an empty list when the file can't be opened, so a caller has to check the size before
    // it indexes a line. A newline at the end of the file yields one more, empty, string.
    QStringList OptionsFileLines() {
        QFile file(DataFolder() + "/TSKOptions.txt");
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
        return QString::fromUtf8(file.readAll()).split('\n');
    }

    FakeImportControl import;
};

TEST_F(MainWindowTest, OpeningShowsTheFileInTitleFooterAndStatus) {
    // Before a database is open the footer shows another release text than afterwards, so this
    // line has to run ahead of OpenNewDatabase.
    EXPECT_EQ(window->VersionFooter()->text(), "TSK 2020r08");
    OpenNewDatabase("Family.sqlite");
    EXPECT_EQ(window->windowTitle(), "TSK 2020r12a (Family.sqlite)");
    EXPECT_EQ(window->VersionFooter()->text(), "TSK 2020r12a");
    EXPECT_EQ(window->Status()->text(), App::CreditLine());
    EXPECT_EQ(Contents()->size(), QSize(1280, 720));
    EXPECT_FALSE(window->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(&Main::Instance(), window.get());
}

TEST_F(MainWindowTest, TheTabBarHoldsEightFacesInPageOrder) {
    ASSERT_EQ(window->TabBar().size(), 8);
    // Indexed by page number, which is not the order on screen: page 0 is Help, yet its caption
    // stands at the right end of the row.
    const QStringList faces = {"TabHelp",      "TabProfile",    "TabChromsome", "TabRelativeDetail",
                               "TabAncestors", "TabSegmentMap", "TabOptions",   "TabRelativeList"};
    for (int page = 0; page < 8; ++page) {
        EXPECT_EQ(window->TabBar().at(page)->objectName(), faces.at(page));
        EXPECT_EQ(window->TabBar().at(page)->size(), QSize(120, 25));
        // The caption lies exactly over its face, so the face's rectangle can be used to find the
        // caption's pixels and the other way round.
        EXPECT_EQ(window->TabCaption(page)->geometry(), window->TabBar().at(page)->geometry());
    }
    EXPECT_EQ(window->myPagePanel()->PanelCount(), 8);
}

// The window rendered offscreen: the captions stand in tab order from left to
// right, each face carries its caption's text, and only the Help face is marked.
TEST_F(MainWindowTest, AScreenshotShowsTheTabCaptionsInOrder) {
    QVector<CustomLabelAction*> captions;
    for (int page = 0; page < 8; ++page) captions.append(window->TabCaption(page));
    // Sorting by x turns the page order into the order seen on screen. The page numbers take no
    // part in the comparison that follows.
    std::sort(captions.begin(), captions.end(),
              [](auto* a, auto* b) { return a->x() < b->x(); });
    QStringList onScreen;
    for (const CustomLabelAction* caption : captions) onScreen.append(caption->text());
    EXPECT_EQ(onScreen, QStringList({"Profiles", "Chromosomes", "Relative List", "Relative Detail",
                                     "Ancestors", "Segment Map", "Options", "Help"}));

    // grab() paints the widget into a pixmap, so the window doesn't have to be visible on a
    // screen.
    const QImage shot = Contents()->grab().toImage();
    ASSERT_EQ(shot.size(), QSize(1280, 720));
    for (const CustomLabelAction* caption : captions) {
        const QRect face = caption->geometry();
        const bool marked = caption->text() == "Help";
        // The sample lies 6 pixels inside the left edge, left of the area searched for text, which
        // starts at 8. It therefore reads the fill of the face and not a letter.
        const QColor fill = shot.pixelColor(face.left() + 6, face.center().y());
        EXPECT_EQ(fill, marked ? App::ColorGrid : App::ColorLightGrey)
            << caption->text().toStdString();
        // Counts dark pixels as proof that text was painted. With a face of 120 x 25 the loops
        // visit columns 8 to 110 and rows 5 to 19, that is 103 x 15 = 1545 pixels, which leaves
        // out the edges. More than 20 of them must have a lightness below 100 on Qt's scale of 0
        // to 255.
        int darkPixels = 0;
        for (int x = face.left() + 8; x < face.right() - 8; ++x) {
            for (int y = face.top() + 5; y < face.bottom() - 4; ++y)
                darkPixels += shot.pixelColor(x, y).lightness() < 100;
        }
        EXPECT_GT(darkPixels, 20) << "no caption text on " << caption->text().toStdString();
    }
    EXPECT_EQ(shot.pixelColor(window->TabBar().at(0)->x(), 79), App::ColorTopLeft);
}

TEST_F(MainWindowTest, ClosingRunsTheShutDownInOrder) {
    OpenNewDatabase();
    // A row and an index give ANALYZE something to gather statistics on. SQLite keeps its results
    // in sqlite_stat1, the table looked for after the close.
    App::db->Execute("INSERT INTO Profiles (Name) VALUES ('Ann')");
    App::db->Execute("CREATE INDEX IF NOT EXISTS probe ON Profiles (Name)");
    // Drops the cursors recorded while the database was opened, because the list is later compared
    // as a whole.
    platform.cursors.clear();
    window->close();
    EXPECT_EQ(import.closings, 1);
    EXPECT_TRUE(App::isClosing);
    EXPECT_TRUE(App::db->HasTable("sqlite_stat1")) << "ANALYZE ran";
    EXPECT_EQ(window->Status()->text(), "Optimizing database.  Please be patient.");
    // The statistics, then the closing of the file, each under the wait cursor.
    EXPECT_EQ(platform.cursors,
              QVector<Platform::Cursor>(
                  {Platform::Cursor::Wait, Platform::Cursor::Pointer, Platform::Cursor::Wait}));
    // The query yields no value although Ann was inserted, which shows that the file is closed by
    // now.
    EXPECT_FALSE(App::GetData("SELECT Name FROM Profiles").has_value());
    EXPECT_EQ(platform.quitCount, 1);
    window->close();
    EXPECT_EQ(import.closings, 1) << "the shut-down runs once";
}

TEST_F(MainWindowTest, ClosingWaitsForTheImportToStop) {
    App::ImportState = App::ImportThreadState::Running;
    QString statusWhileWaiting;
    // The timer ends the import 50 ms into the close. It can only fire if close() keeps handling
    // events while it waits; a wait that blocked the event loop would never return. The status is
    // read inside the callback because later steps of the shut-down may replace it.
    QTimer::singleShot(50, [&] {
        statusWhileWaiting = window->Status()->text();
        App::ImportState = App::ImportThreadState::NotRunning;
    });
    window->close();
    EXPECT_EQ(statusWhileWaiting, "Updating database.  Please be patient.");
    EXPECT_TRUE(App::isClosing);
    EXPECT_EQ(import.closings, 1);
}

TEST_F(MainWindowTest, ClosingCopiesTheDatabaseToTheBackupLocationWithoutReopening) {
    OpenNewDatabase();
    // The backup goes to the home folder under a name of its own, so finding the file there proves
    // that the close made the copy.
    const QString backup = HomeFolder() + "/AutoBackup.sqlite";
    App::Options.BackupLocation = backup;
    window->close();
    EXPECT_TRUE(QFileInfo::exists(backup));
    EXPECT_FALSE(App::db->IsOpen());
}

TEST_F(MainWindowTest, ClosingWithoutADatabaseWritesNothing) {
    window->close();
    EXPECT_TRUE(App::isClosing);
    // Without an open database there is nothing to optimise or close, so neither a message nor a
    // wait cursor appears, while the request to quit still comes once.
    EXPECT_TRUE(platform.messages.isEmpty());
    EXPECT_TRUE(platform.cursors.isEmpty());
    EXPECT_EQ(platform.quitCount, 1);
}

TEST_F(MainWindowTest, MaximisingWithResizingOffAskedNoRestoresTheWindow) {
    // Alternate is the "no" to the question about resizing. It must be queued before the window is
    // maximised, since the question is asked in response to that.
    platform.answers = {Platform::Answer::Alternate};
    window->showMaximized();
    // Handles pending events first, so that the reaction to the new window state has taken place
    // before it is checked.
    QApplication::processEvents();
    ASSERT_EQ(platform.questions.size(), 1);
    EXPECT_EQ(platform.questions.first().message, "Do you want to enable Window resizing?  ");
    EXPECT_FALSE(window->isMaximized());
    EXPECT_FALSE(App::UseResizeMyControls);
    EXPECT_EQ(platform.quitCount, 0);
}

TEST_F(MainWindowTest, MaximisingAndSwitchingResizingOnSavesAndQuits) {
    App::GetDefaultFolder();
    platform.answers = {Platform::Answer::Action};
    window->Event_Maximize();
    EXPECT_TRUE(App::UseResizeMyControls);
    // Stops the test here if the file is missing or short, since at(2) on a shorter list is out of
    // range. The setting is the third line of the file.
    ASSERT_GE(OptionsFileLines().size(), 3);
    EXPECT_EQ(OptionsFileLines().at(2), "True");
    EXPECT_EQ(platform.messages, QStringList({"Please restart"}));
    EXPECT_EQ(platform.quitCount, 1);
}

TEST_F(MainWindowTest, WithResizingOnTheContentsScaleAndTheRatioFollows) {
    App::AppLoaded = true;
    App::UseResizeMyControls = true;
    // Taken before the first resize, so that the doubled font is compared with the design size and
    // not with a size already scaled.
    const qreal designPoints = window->Status()->font().pointSizeF();
    ResizeContents({2560, 1440});
    EXPECT_DOUBLE_EQ(window->ResizeRatio, 2.0);
    EXPECT_FLOAT_EQ(window->ResizeMyControls1().ratio(), 2.0f);
    // Twice the design rectangle (148, 695, 982, 20): position and size are both scaled.
    EXPECT_EQ(window->Status()->geometry(), QRect(296, 1390, 1964, 40));
    EXPECT_DOUBLE_EQ(window->Status()->font().pointSizeF(), designPoints * 2);
    EXPECT_EQ(window->myPagePanel()->geometry(), QRect(30, 210, 2500, 1170));

    // Width and height now grow differently: 1280 / 1280 = 1.0 and 1080 / 720 = 1.5. ResizeRatio
    // follows the height, while the ratio of ResizeMyControls1 is 1.0, so the two values can't
    // stand in for each other.
    ResizeContents({1280, 1080});
    EXPECT_DOUBLE_EQ(window->ResizeRatio, 1080.0 / 720.0);
    EXPECT_FLOAT_EQ(window->ResizeMyControls1().ratio(), 1.0f);
}

// The contents grow by 200 x 100 from the design size of 1280 x 720. The panel takes up the 200 in
// width, from 1250 to 1450, but keeps its height of 585, and the status line stays where it was.
TEST_F(MainWindowTest, WithResizingOffControlsOnlyFollowTheirAnchors) {
    App::AppLoaded = true;
    ResizeContents({1480, 820});
    EXPECT_DOUBLE_EQ(window->ResizeRatio, 1.0);
    EXPECT_EQ(window->Status()->geometry(), QRect(148, 695, 982, 20));
    EXPECT_EQ(window->myPagePanel()->geometry(), QRect(15, 105, 1450, 585));
    EXPECT_EQ(window->findChild<QWidget*>("myPagePanelBorder")->geometry(),
              QRect(10, 95, 1460, 700));
    EXPECT_EQ(window->MatchPage()->width(), 1440) << "anchored to the panel's right edge";
}

TEST_F(MainWindowTest, TheVersionMessageComesOncePerDatabaseAndRelease) {
    OpenNewDatabase();
    App::Options.OpeningPage = 3;
    // A stored value of 0 makes the message due. Showing it stores 12, and that value keeps the
    // second call silent.
    App::Options.VersionNotes = 0;
    window->DisplayVersionMsg();
    EXPECT_EQ(window->myPagePanel()->SelectedPanelIndex(), 3);
    ASSERT_EQ(platform.messages.size(), 1);
    EXPECT_EQ(platform.messages.first(),
              "TSK 2020r12a\n\nIt's complicated.  Please read the user guide, view the videos "
              "then make further inquiries in the Facebook Users Group.\n\nRemove old data import "
              "templates and reactivate the ones you use to ensure data loads correctly with a new "
              "version of the app.");
    EXPECT_EQ(App::Options.VersionNotes, 12);

    // A changed opening page shows that the second call still selects the page although it has no
    // message to give.
    App::Options.OpeningPage = 0;
    window->DisplayVersionMsg();
    EXPECT_EQ(window->myPagePanel()->SelectedPanelIndex(), 0);
    EXPECT_EQ(platform.messages.size(), 1);
}

}  // namespace
