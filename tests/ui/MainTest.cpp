/*
 * Checks what the main window shows once a database is open, and that closing it updates the
 * database statistics and marks the application as closing; the window is installed as the core's
 * link for the length of a test.
 */
#include <gtest/gtest.h>

#include <QLabel>

#include "app/App.h"
#include "support/AppFixture.h"
#include "ui/Main.h"

namespace {

class MainTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        MainLink::Install(&window);
    }
    void TearDown() override {
        MainLink::Install(nullptr);
        AppFixture::TearDown();
    }
    Main window;
};

TEST_F(MainTest, OpeningShowsTheFileInTitleFooterAndStatus) {
    OpenNewDatabase("Family.sqlite");
    EXPECT_EQ(window.windowTitle(), "TSK 2020r12a (Family.sqlite)");
    EXPECT_EQ(window.VersionFooter()->text(), "TSK 2020r12a");
    EXPECT_EQ(window.Status()->text(), App::CreditLine());
    EXPECT_EQ(window.size(), QSize(1280, 720));
}

TEST_F(MainTest, ClosingAnalysesThenSetsTheClosingMark) {
    OpenNewDatabase();
    App::db->Execute("INSERT INTO Profiles (Name) VALUES ('Ann')");
    App::db->Execute("CREATE INDEX IF NOT EXISTS probe ON Profiles (Name)");
    window.close();
    EXPECT_TRUE(App::isClosing);
    // ANALYZE ran: the statistics table exists.
    EXPECT_TRUE(App::db->HasTable("sqlite_stat1"));
    // The row is still in the table, but once the closing mark is set GetData returns no value.
    EXPECT_FALSE(App::GetData("SELECT Name FROM Profiles").has_value());
}

}  // namespace
