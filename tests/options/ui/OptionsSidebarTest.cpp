/*
 * Drives the statistics button and the export buttons of the options page and checks what they
 * show or write. The fixture opens a new database for each test; the tests then change its rows
 * through App::db or a command of the program, click, and compare the DBStats label with the
 * expected counts. File dialogs and questions are answered from queues on platform, so an answer
 * has to be queued before the click that asks for it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <functional>

#include "app/App.h"
#include "common/CascadingDeletes.h"
#include "maintenance/CleanupRoutines.h"
#include "options/DatabaseStatistics.h"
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
    // Both tables are emptied first so that their lines read 0 whatever a new database starts
    // with; the three rows with Chr 1 to 3 then give the 3 of DNA Segments.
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
    // Filled again so that the reopening below has text to clear; the tab click has just emptied
    // the label.
    Click(Page().btnStats);
    App::isConnected = App::OpenDatabase();
    EXPECT_TRUE(Page().DBStats->text().isEmpty());
}

// Statistics on show follow every write that changes what they count, told
// once the command that wrote has ended; statistics not asked for stay unasked.
TEST_F(OptionsSidebarTest, StatisticsOnShowFollowEveryWriteOfWhatTheyCount) {
    const struct {
        const char* writer;
        std::function<void(qint64 relativeId)> write;
    } writers[] = {
        {"a relative's deletion", [](qint64 id) { ASSERT_TRUE(Globals::DeleteRelative(id)); }},
        {"an import",
         [this](qint64 id) {
             App::db->InsertRow("Matches", {"RelativeId", "Chr"}, {id, 9});
             window->ShowImportEnd();
         }},
        {"a routine that removes the segments",
         [this](qint64) {
             platform.answers = {Platform::Answer::Action};
             CleanupRoutines::RemoveSegmentData();
         }},
    };
    for (const bool shown : {true, false}) {
        for (const auto& writer : writers) {
            SCOPED_TRACE(std::string(writer.writer) + (shown ? " (shown)" : " (not shown)"));
            App::db->Execute("DELETE FROM Matches");
            App::db->Execute("DELETE FROM Relatives");
            const qint64 relative = App::db->InsertRow("Relatives", {"Relative_Name"}, {"Ray"});
            for (int i = 0; i < 3; ++i)
                App::db->InsertRow("Matches", {"RelativeId", "Chr"}, {relative, i + 1});
            // An empty label is the state of statistics not asked for, so before stays empty when
            // shown is false.
            Page().DBStats->clear();
            if (shown) Click(Page().btnStats);
            const QString before = Page().DBStats->text();
            writer.write(relative);
            QApplication::processEvents();
            // Proves for the shown label that the write changed the counts; if they were the same
            // as before, a label that was not refreshed would pass the next check.
            ASSERT_NE(Globals::DatabaseStatistics(), before);
            EXPECT_EQ(Page().DBStats->text(), shown ? Globals::DatabaseStatistics() : QString());
        }
    }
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
        // The dialog that the click opens takes this path. Dialogs pile up over the loop, hence
        // last() for the one just shown.
        platform.fileNames = {path};
        Click(b.button);
        EXPECT_EQ(platform.fileDialogs.last().suggestedName, b.fileName);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readLine().startsWith(b.header));
    }
}

}  // namespace
