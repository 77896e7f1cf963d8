/*
 * Checks how App::SaveSettings and App::OpenDatabase carry the options between App::Options and
 * the Settings table. A test changes the options or the stored row, saves, and often calls Reopen,
 * which clears the options so that what is read afterwards must come from the database. The table
 * is meant to hold one row: the first save inserts it and later saves update it when something
 * differs. Other tests cover failed reads and writes, and the states in which nothing may be
 * saved.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <functional>

#include "app/App.h"
#include "import/Utf8Lines.h"
#include "support/AppFixture.h"
#include "support/TableReadBlocker.h"
#include "support/FakeMainLink.h"
#include "support/TableRows.h"

namespace {

class SettingsTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        OpenNewDatabase();
    }

    qint64 RowCount() { return App::db->Query("SELECT count(*) AS n FROM Settings").Integer("n"); }
    // Selects the whole table in Id order; the value readers then look at its first row.
    RowSet FirstRow() { return App::db->Query("SELECT * FROM Settings ORDER BY Id"); }

    // Closes and reopens the database with a fresh options record, as the
    // next start does.
    void Reopen() {
        // dbFolder holds the full path of the database file, not a folder. It is copied here
        // because the options record is replaced below.
        const QString path = App::Options.dbFolder;
        App::db.reset();
        App::isConnected = false;
        App::Options = UserOptions();
        App::Options.CurrentDatabase = QFileInfo(path).fileName();
        App::Options.dbFolder = path;
        App::isConnected = App::OpenDatabase();
        // A failed assertion leaves only Reopen, not the test that called it.
        ASSERT_TRUE(App::isConnected);
    }

    QString JournalMode() {
        return App::db->Query("PRAGMA journal_mode").Value(0).toString().toLower();
    }

    // Stands in for the main window: it counts the change checks that a save makes and holds the
    // page state that a save stores and an open restores.
    FakeMainLink main;
};

TEST_F(SettingsTest, NewDatabaseHasDefaultsAndTheFirstSaveInsertsOneRow) {
    EXPECT_EQ(RowCount(), 0);
    EXPECT_TRUE(App::Options.DisplayOptions.isEmpty());
    EXPECT_EQ(JournalMode(), "delete");

    App::SaveSettings();
    ASSERT_EQ(RowCount(), 1);
    const RowSet row = FirstRow();
    // The column RelativePageOptions stores the data folder, written with the platform's
    // separators.
    EXPECT_EQ(row.Text("RelativePageOptions"), QDir::toNativeSeparators(DataFolder()));
    EXPECT_EQ(row.Value("WarnInMemory").toLongLong(), 0);
    EXPECT_EQ(row.Value("Privatize").toLongLong(), 0);
    EXPECT_EQ(row.Text("DisplayOptions").split(',').size(), 23);
    // The first three numbers are ImportCMS, ImportSNPs and ImportXCMS, in that order. The order
    // of the sixteen fields is the storage format, so moving one would make stored rows read
    // wrongly.
    EXPECT_EQ(row.Text("ImportOptions"),
              "7,200,10,True,False,False,False,True,False,True,False,False,0,False,False,False");
    EXPECT_TRUE(row.Text("MatchPageOptions").isEmpty());
    // The second save must find the row that the first one made; otherwise the count would become
    // 2.
    App::SaveSettings();
    EXPECT_EQ(RowCount(), 1);
}

TEST_F(SettingsTest, OptionsSurviveTheNextOpen) {
    App::AppLoaded = true;
    main.storedProfiles = {3};
    main.currentProfile = 3;
    main.page.chromosomeRow = 22;
    main.page.checked = {{MatchPageControls::CheckBox::btnPaternal, true}};
    App::Options.HideMaxCMS = 44;
    App::Options.LastRelativeId = -1;
    App::Options.ArchivedDomain = "https://archive.example.org";
    App::Options.ImportSNPs = 321;
    App::Options.UsePrimaryKey = true;
    App::Options.VersionNotes = 12;
    App::Options.BackupLocation = "/backups/auto.sqlite";
    // The comma and the tilde must come back unchanged, so the letter may not be split or
    // translated on its way through the table.
    App::Options.FormLetter = "Dear [Name],~Kind regards";
    App::Options.ReplyLetter = "Thanks";
    App::Options.Privatize = true;
    App::Options.BackupDirectory = "/backups/";
    App::Options.ImportDirectory = "/imports/";
    App::Options.EnableAutomaticBackup = true;
    App::SaveSettings();  // inserts
    App::SaveSettings();  // updates, now writing BackupDirectory
    EXPECT_EQ(main.checkForChangeCalls, 2);

    // Empties the page and the profile, so that the row and the profile checked below can only
    // have been restored by the open.
    main.page = FakeMatchPage();
    main.currentProfile.reset();
    Reopen();
    const UserOptions& read = App::Options;
    EXPECT_EQ(read.HideMaxCMS, 44);
    EXPECT_EQ(read.LastRelativeId, -1);
    EXPECT_EQ(read.ArchivedDomain, "https://archive.example.org");
    EXPECT_EQ(read.ImportSNPs, 321);
    EXPECT_TRUE(read.UsePrimaryKey);
    EXPECT_EQ(read.VersionNotes, 12);
    EXPECT_EQ(read.BackupLocation, "/backups/auto.sqlite");
    EXPECT_EQ(read.FormLetter, "Dear [Name],~Kind regards");
    EXPECT_EQ(read.ReplyLetter, "Thanks");
    EXPECT_TRUE(read.Privatize);
    EXPECT_EQ(read.BackupDirectory, "/backups/");
    EXPECT_EQ(read.ImportDirectory, "/imports/");
    EXPECT_TRUE(read.EnableAutomaticBackup);
    EXPECT_EQ(main.page.chromosomeRow, 22);
    EXPECT_TRUE(main.page.IsChecked(MatchPageControls::CheckBox::btnPaternal));
    EXPECT_EQ(main.currentProfile, 3);
    EXPECT_EQ(RowCount(), 1);
}

TEST_F(SettingsTest, ShortEmptyAndLongListsReadDefaultsAndAreStoredInFull) {
    App::SaveSettings();
    // Three kinds of incomplete list: two of sixteen import fields, no display list at all, and a
    // browser list with two fields.
    App::db->Execute(
        "UPDATE Settings SET ImportOptions = '3,99', DisplayOptions = NULL, "
        "MatchPageOptions = '5,True'");
    Reopen();
    EXPECT_EQ(App::Options.ImportCMS, 3);
    EXPECT_EQ(App::Options.ImportSNPs, 99);
    // The stored list ends after its second field, so the third takes its default of 10, while 3
    // and 99 above are kept.
    EXPECT_EQ(App::Options.ImportXCMS, 10);
    EXPECT_TRUE(App::Options.ShowImportHelp);
    EXPECT_EQ(App::Options.HideCMS, 7);
    // The open saves at once: the display and import lists at full length,
    // the browser list as it was read.
    RowSet row = FirstRow();
    EXPECT_EQ(row.Text("ImportOptions"),
              "3,99,10,True,False,False,False,True,False,True,False,False,0,False,False,False");
    EXPECT_EQ(row.Text("DisplayOptions").split(',').size(), 23);
    EXPECT_EQ(row.Text("MatchPageOptions"), "5,True");

    // Starts from the complete list of 23, changes the first field, which is HideCMS, and adds two
    // unknown fields to make 25. The reopen must read 13 and store 23 again.
    QStringList longList = row.Text("DisplayOptions").split(',');
    longList[0] = "13";
    longList << "extra"
             << "more";
    App::db->Execute("UPDATE Settings SET DisplayOptions = ?", {longList.join(',')});
    Reopen();
    EXPECT_EQ(App::Options.HideCMS, 13);
    EXPECT_EQ(FirstRow().Text("DisplayOptions").split(',').size(), 23);
}

TEST_F(SettingsTest, OpenWithARowAppliesTheJournalMode) {
    // The memory journal mode belongs to a connection and is not kept in the file, so the open has
    // to read the option from the row and set the mode each time.
    App::Options.UseMemoryJournal = true;
    App::SaveSettings();
    Reopen();
    EXPECT_TRUE(App::Options.UseMemoryJournal);
    EXPECT_EQ(JournalMode(), "memory");
}

TEST_F(SettingsTest, SecondRowIsNeitherReadNorWritten) {
    App::SaveSettings();
    // The new row gets the higher Id, so the settings row stays first in Id order. The 99 would
    // show up as HideCMS if the wrong row were read.
    App::db->Execute(
        "INSERT INTO Settings (DisplayOptions, FormLetter, Version) VALUES ('99', 'second', 3)");
    App::Options.FormLetter = "first";
    App::SaveSettings();
    Reopen();
    EXPECT_EQ(App::Options.FormLetter, "first");
    EXPECT_EQ(App::Options.HideCMS, 7);
    // The descending order puts the second row first, where Text() reads it.
    RowSet second = App::db->Query("SELECT * FROM Settings ORDER BY Id DESC");
    EXPECT_EQ(second.Text("FormLetter"), "second");
    EXPECT_EQ(second.Text("DisplayOptions"), "99");
    EXPECT_EQ(RowCount(), 2);
}

// If a failed read were taken for an empty table, the save would insert another row. The save
// therefore returns false, and ShowSettingsFailure shows the error that it kept.
TEST_F(SettingsTest, FailedReadNeverInsertsASecondRow) {
    App::SaveSettings();
    {
        TableReadBlocker blocker(*App::db, "Settings");
        EXPECT_FALSE(App::SaveSettings());
        EXPECT_FALSE(App::SaveSettings());
        App::ShowSettingsFailure();
    }
    EXPECT_EQ(RowCount(), 1);
    ASSERT_FALSE(platform.messages.isEmpty());
    EXPECT_TRUE(platform.messages.last().startsWith("SaveSettings Database Error: "))
        << platform.messages.last().toStdString();
}

TEST_F(SettingsTest, NoSaveWithoutConnectionOrAfterTheClosingMark) {
    // The two states are tried one at a time: closing while connected, then not connected while
    // not closing. The zero change checks below show that the save gives up before it asks the
    // main window anything.
    App::isClosing = true;
    App::SaveSettings();
    App::isClosing = false;
    App::isConnected = false;
    App::SaveSettings();
    App::isConnected = true;
    EXPECT_EQ(RowCount(), 0);
    EXPECT_EQ(main.checkForChangeCalls, 0);
}

TEST_F(SettingsTest, AFailedWriteGivesFalseAndEveryCallerSaysSo) {
    // The row must exist before writes are refused, so that the failures below come from changing
    // an existing row.
    ASSERT_TRUE(App::SaveSettings());
    TableRows::RefuseWrites("Settings");
    const QString csv = QDir(DataFolder()).filePath("lines.csv");
    {
        QFile file(csv);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("a,b\n");
    }
    // Every entry is an action that saves the settings along the way. ReadCSVFile runs after
    // Event_Close and still expects a save, so a close whose save was refused must leave the
    // connection open and the closing mark unset.
    const struct {
        const char* caller;
        std::function<void()> call;
    } cases[] = {
        {"CopyDatabase",
         [&] {
             App::CopyDatabase("copied", {}, QDir(DataFolder()).filePath("copy.sqlite"), false);
         }},
        {"SetInMemoryJournaling", [] { App::SetInMemoryJournaling(false, true); }},
        {"SelectDatabaseDialog", [] { App::SelectDatabaseDialog("Backup", false); }},
        {"Event_Close", [] { App::Event_Close(); }},
        {"ReadCSVFile",
         [&] {
             platform.fileNames = {csv};
             App::ReadCSVFile("Lines");
         }},
    };
    for (const auto& c : cases) {
        platform.messages.clear();
        // A save with nothing changed writes nothing and so cannot fail; each caller therefore
        // needs a new difference.
        ++App::Options.HideCMS;
        c.call();
        EXPECT_TRUE(platform.messages.contains("SaveSettings Database Error: refused"))
            << c.caller << ": " << platform.messages.join(" | ").toStdString();
    }
    ++App::Options.HideCMS;
    EXPECT_FALSE(App::SaveSettings());
    // SaveSettings keeps the error here besides returning false, so a caller can show it later.
    ASSERT_TRUE(App::SettingsFailure.has_value());
    EXPECT_EQ(App::SettingsFailure->Message(), "refused");
}

TEST_F(SettingsTest, NothingToWriteIsNoFailure) {
    ASSERT_TRUE(App::SaveSettings());
    // The inserting save leaves BackupDirectory out, so the second save may still have something
    // to write. The row is settled only after it.
    ASSERT_TRUE(App::SaveSettings());
    // The trigger makes any update of a row fail, so a true result shows that no update was tried.
    App::db->Execute("CREATE TRIGGER refuse BEFORE UPDATE ON Settings BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_TRUE(App::SaveSettings()) << "an unchanged row is not written";
    App::isConnected = false;
    // Without a connection there is nothing to write to, and this counts as success; callers then
    // show no message.
    EXPECT_TRUE(App::SaveSettings());
    App::isConnected = true;
    EXPECT_TRUE(platform.messages.isEmpty());
}

}  // namespace
