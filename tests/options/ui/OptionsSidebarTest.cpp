#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>

#include "app/App.h"
#include "options/ui/OptionsContainer.h"
#include "ui/CustomButton.h"
#include "ui/MainFixture.h"
#include "ui/UiEvents.h"

namespace {

using UiEvents::Click;

class OptionsSidebarTest : public MainFixture {
  protected:
    void SetUp() override {
        MainFixture::SetUp();
        OpenNewDatabase("Family.sqlite");
        platform.messages.clear();
    }
    OptionsContainer& Page() { return *window->OptionsPage(); }
};

TEST_F(OptionsSidebarTest, StatisticsShowTheCountsUntilTheOptionsLoadAgain) {
    App::db->Execute("DELETE FROM Relatives");
    App::db->Execute("DELETE FROM Triangulations");
    for (int i = 0; i < 3; ++i) App::db->InsertRow("Matches", {"Chr"}, {i + 1});
    const QString counts = "Relatives:  0\nDNA Segments:  3\nTriangulations:  0\n";
    Click(Page().btnStats);
    EXPECT_EQ(Page().DBStats->text(), counts);
    Click(Page().btnStats);
    EXPECT_EQ(Page().DBStats->text(), counts);

    Page().btnAppOptionsTab_MouseUp(0, 0);
    EXPECT_TRUE(Page().DBStats->text().isEmpty());
    Click(Page().btnStats);
    App::isConnected = App::OpenDatabase();
    EXPECT_TRUE(Page().DBStats->text().isEmpty());
}

TEST_F(OptionsSidebarTest, EachExportButtonWritesItsFile) {
    const struct {
        CustomButton* button;
        const char* fileName;
        const char* caption;
        const char* header;
    } buttons[] = {
        {Page().btnExportMatches, "ChromosomeBrowser.csv", "Chromosome Data", "Profile,"},
        {Page().btnExportRelatives, "Relatives.csv", "Relative Data", "Relative,"},
        {Page().btnExportMapSegments, "Segments.csv", "Map Segment Data", "Profile,Group,"},
        {Page().btnExportICWs, "Triangulations.csv", "Triangulation Data", "Relative1,"},
        {Page().btnExportKeys, "RelativeKeys.csv", "Relative Keys", "Relative Id,"},
        {Page().btnExportAhnentafel, "Ahnentafels.csv", "Ahnentafel Data", "RelativeId,"},
    };
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.fileName);
        EXPECT_EQ(b.button->Caption(), b.caption);
        const QString path = QDir(DataFolder()).filePath(b.fileName);
        platform.fileNames = {path};
        Click(b.button);
        EXPECT_EQ(platform.fileDialogs.last().suggestedName, b.fileName);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readLine().startsWith(b.header));
    }
}

}  // namespace
