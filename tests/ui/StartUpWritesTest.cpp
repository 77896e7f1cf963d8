#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include "app/App.h"
#include "db/Database.h"
#include "ui/MainFixture.h"
#include "ui/PagePanel.h"

namespace {

QByteArray FileHash(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

class StartUpWritesTest : public MainFixture {
  protected:
    void Restart() {
        App::db.reset();
        App::isConnected = false;
        App::Event_Open();
        ASSERT_TRUE(App::isConnected) << platform.messages.join("|").toStdString();
    }
};

// A file made by the program and started once, with a profile, opened again
// through the whole start with the main window: its settings, the profile
// selection and the steps after the open write nothing.
TEST_F(StartUpWritesTest, StartingOnAnIntactCurrentFileWritesNothing) {
    OpenNewDatabase("Family.sqlite");
    App::db->InsertRow("Profiles", {"Name", "Profile_Initials"}, {QString("Ann"), QString("A")});
    Restart();
    ASSERT_TRUE(window->CurrentProfile());
    App::SaveSettings();
    const QString path = QDir(DataFolder()).filePath("Family.sqlite");
    App::db->Close();
    const QByteArray before = FileHash(path);

    Restart();
    ASSERT_TRUE(window->CurrentProfile());
    EXPECT_EQ(sqlite3_total_changes(App::db->Handle()), 0);
    App::db->Close();
    EXPECT_EQ(FileHash(path), before);
}

// A file used once as a user would: two profiles, every page shown, the
// settings and the options saved. Started again on each page as the page it
// opens on, the start and that page's load write nothing.
class StartUpOnEveryPageTest : public StartUpWritesTest,
                               public ::testing::WithParamInterface<int> {};

TEST_P(StartUpOnEveryPageTest, StartingWritesNothing) {
    OpenNewDatabase("Family.sqlite");
    for (const char* name : {"Ann", "Bea"})
        App::db->InsertRow("Profiles", {"Name", "Profile_Initials"}, {QString(name), QString("X")});
    Restart();
    window->show();
    for (int page = 0; page < window->myPagePanel()->PanelCount(); ++page)
        window->myPagePanel()->SetSelectedPanelIndex(page);
    window->myPagePanel()->SetSelectedPanelIndex(GetParam());
    ASSERT_TRUE(App::SaveSettings());
    App::SaveOptions();
    const QString path = QDir(DataFolder()).filePath("Family.sqlite");
    App::db->Close();
    const QByteArray before = FileHash(path);

    window->myPagePanel()->SetSelectedPanelIndex(Main::kHelpPage);
    Restart();
    EXPECT_EQ(window->myPagePanel()->SelectedPanelIndex(), GetParam());
    EXPECT_EQ(sqlite3_total_changes(App::db->Handle()), 0);
    App::db->Close();
    EXPECT_TRUE(FileHash(path) == before) << "the file changed";
}

INSTANTIATE_TEST_SUITE_P(OpeningPages, StartUpOnEveryPageTest,
                         ::testing::Range(0, int(Main::kPageCount)));

}  // namespace
