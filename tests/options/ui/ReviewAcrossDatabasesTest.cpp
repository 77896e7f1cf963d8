/*
 * Checks that a review list never outlives the database connection it was read from. The setup
 * builds one database and a second file with the same segment Ids, so a stale list would match
 * real rows in the wrong file. One test swaps files through the window's commands and expects an
 * empty review and a refreshed profile picker. The other reopens the database without the window's
 * switch, and there the apply itself has to refuse.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>

#include "app/App.h"
#include "db/DatabaseKey.h"
#include "options/ui/DatabaseCleanup.h"
#include "options/ui/OptionsContainer.h"
#include "support/TableRows.h"
#include "ui/CustomButton.h"
#include "ui/ListBox.h"
#include "ui/MainFixture.h"

namespace {

// A review list read from one database, and the File commands that put
// another one in its place.
class ReviewAcrossDatabasesTest : public MainFixture {
  protected:
    void SetUp() override {
        MainFixture::SetUp();
        OpenNewDatabase("Family.sqlite");
        App::GetBackupFolder();
        App::db->InsertRow("Profiles", {"Name", "Profile_Order"}, {"Ann", 1});
        App::db->InsertRow("Relatives", {"Id", "Relative_Name"}, {5, "R"});
        for (int i = 0; i < 2; ++i)
            segments.append(App::db->InsertRow(
                "Matches", {"ProfileId", "RelativeId", "Relative_Name", "Chr", "End_Point", "cMs"},
                {1, 5, "R", 3, 20.0, 1.0}));
        // Another file with the same rows under the same Ids, and a profile of its own.
        App::CopyDatabase({}, App::Options.dbFolder, InData("Second.sqlite"), false);
        Database second(InData("Second.sqlite"));
        EXPECT_TRUE(second.Connect(Globals::DatabaseKey()));
        // Cy exists only in the second file, so the picker's contents show which database it was
        // read from.
        second.InsertRow("Profiles", {"Name", "Profile_Order"}, {"Cy", 2});
        // Closed before any command opens the same file through the window.
        second.Close();
        window->OptionsPage()->btnDBCleanupTab_MouseUp(0, 0);
        platform.messages.clear();
    }
    QString InData(const QString& name) const { return QDir(DataFolder()).filePath(name); }
    DatabaseCleanup& Page() { return *window->OptionsPage()->DatabaseCleanupPage; }
    void ListTheSegments() {
        // Hands the rows straight to the page without running a routine. The same Ids can be
        // listed whichever database is open.
        QVector<CleanupRoutines::ReviewRow> rows;
        for (const qint64 id : segments) rows.append({CleanupRoutines::kSegment, "R", id});
        Page().ShowReview(rows);
        // A failed ASSERT leaves only this helper, and the calling test carries on.
        ASSERT_TRUE(Page().btnCleanUp->isEnabled());
    }
    QStringList PickerRows() {
        QStringList rows;
        for (int i = 0; i < Page().SelectProfile->count(); ++i)
            rows.append(Page().SelectProfile->itemText(i));
        return rows;
    }
    // Each command puts another file in place of the open one.
    bool Run(const QString& command) {
        // File names and answers are queued before the command, which takes them in place of its
        // dialogs. Restore also needs a Yes.
        if (command == "Restore") {
            platform.fileNames = {InData("Second.sqlite")};
            platform.answers = {Platform::Answer::Action};
            return window->RestoreDatabase_Action();
        }
        if (command == "Open") {
            platform.fileNames = {InData("Second.sqlite")};
            return window->OpenMenu_Action();
        }
        if (command == "Save As") {
            platform.fileNames = {InData("Copy")};
            return window->SaveAs_Action();
        }
        // Any other command name ends up here as New.
        platform.fileNames = {InData("Fresh.sqlite")};
        return window->NewMenu_Action();
    }
    QVector<qint64> segments;
};

TEST_F(ReviewAcrossDatabasesTest, EveryCommandThatOpensAnotherFileEmptiesTheReview) {
    // The commands run in sequence on one window, so each starts from the database that the
    // previous one left open.
    for (const char* command : {"Restore", "Open", "Save As", "New"}) {
        SCOPED_TRACE(command);
        ListTheSegments();
        ASSERT_TRUE(Run(command));
        EXPECT_EQ(Page().ChangeList->RowCount(), 0);
        EXPECT_FALSE(Page().btnCleanUp->isEnabled());
        EXPECT_FALSE(Page().btnCancelCleanUp->isEnabled());
        // The caption goes back from the review's action to the one shown when nothing is listed.
        EXPECT_EQ(Page().btnCleanUp->Caption(), "Delete All");
        // The expected picker is built from the database now open: the fixed first entry, then its
        // profiles. With Ann and Cy that makes three rows.
        QStringList profiles = {"All Profiles"};
        for (RowSet names = App::db->Query("SELECT Name FROM Profiles"); !names.AfterLastRow();
             names.MoveToNextRow())
            profiles.append(names.Text("Name"));
        EXPECT_EQ(PickerRows(), profiles);
        EXPECT_EQ(Page().ProfileId, -1);
    }
}

TEST_F(ReviewAcrossDatabasesTest, AnApplyAfterTheConnectionChangedUnderItDeletesNothing) {
    ListTheSegments();
    // Reopened without the window's switch, as a restore of the same path does.
    App::isConnected = App::OpenDatabase();
    ASSERT_TRUE(App::isConnected);
    Page().btnCleanUp_MouseUp(0, 0);
    // Both segments are still there although their Ids are valid in the reopened file: the changed
    // connection alone stops the apply.
    EXPECT_EQ(TableRows::Count("Matches"), 2);
    EXPECT_EQ(platform.messages, QStringList({"Nothing was changed"}));
    // The refused list is emptied too, so pressing the button again cannot apply it.
    EXPECT_EQ(Page().ChangeList->RowCount(), 0);
    EXPECT_FALSE(Page().btnCleanUp->isEnabled());

    // A list read from the open connection is applied.
    ListTheSegments();
    Page().btnCleanUp_MouseUp(0, 0);
    EXPECT_EQ(TableRows::Count("Matches"), 0);
}

}  // namespace
