/*
 * Drives the main window's commands for new, open, save as, backup and restore against real
 * database files, and checks what they leave behind in the connection, the options file, the pages
 * and the messages. The fixture opens Family.sqlite with one profile row before a test starts. The
 * tests play the user through the scripted platform: fileNames answers the file dialogs and
 * answers replies to the questions, so both must be filled before the command runs. What the user
 * would have seen is recorded in messages, questions and explanations, which a test clears between
 * commands to compare exact lists.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <functional>
#include <vector>

#include "app/App.h"
#include "db/DatabaseKey.h"
#include "profiles/ui/ProfileContainer.h"
#include "relatives/ui/RelativeContainer.h"
#include "reports/ui/ConfirmAncestors.h"
#include "reports/ui/NarrativeTextArea.h"
#include "segments/ui/MatchGridContainer.h"
#include "ui/CustomTextField.h"
#include "ui/ListBox.h"
#include "ui/MainFixture.h"
#include "ui/PagePanel.h"

namespace {

class MainDatabaseCommandsTest : public MainFixture {
  protected:
    // The base class must run first, because it builds the window and the application state that
    // the new database is opened in.
    void SetUp() override {
        MainFixture::SetUp();
        OpenNewDatabase("Family.sqlite");
        // The returned value is dropped, so the call is made for its effect; several tests below
        // work with files under Backups in the data folder.
        App::GetBackupFolder();
        // This single row lets Count("Profiles") tell files apart: Family.sqlite and its copies
        // give 1, a newly created database gives 0.
        App::db->Execute("INSERT INTO Profiles (Name, Profile_Order) VALUES ('Ann', 1)");
        // Opening the database may have reported something already; the tests compare whole
        // message lists and must start from an empty one.
        platform.messages.clear();
    }
    QString InData(const QString& name) const { return QDir(DataFolder()).filePath(name); }
    // Reads from whichever database is open at the moment of the call, so after a switch it counts
    // in the new file. The table name is joined into the SQL text because SQLite cannot bind a
    // table name as a parameter; pass fixed names.
    qint64 Count(const QString& table) {
        return App::db->Query("SELECT count(*) AS n FROM " + table).Integer("n");
    }
    // Reads the options file afresh on each call. If it cannot be opened the list is empty, and
    // value(0) then yields an empty string, so a comparison fails instead of reading out of range.
    QStringList OptionsLines() {
        QFile file(InData("TSKOptions.txt"));
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(file.readAll()).split('\n');
    }
};

TEST_F(MainDatabaseCommandsTest, NewReplacesAChosenFileWithAFreshDatabase) {
    const QString other = InData("Other.sqlite");
    {
        // The inner block closes the file, so its text is on disk before the command replaces it.
        QFile file(other);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old contents");
    }
    platform.fileNames = {other};
    EXPECT_TRUE(window->NewMenu_Action());
    EXPECT_TRUE(App::isConnected);
    EXPECT_EQ(App::Options.CurrentDatabase, "Other.sqlite");
    // A new database starts with seven sources and no profiles. That the query works at all shows
    // the plain text is gone, since it was no database.
    EXPECT_EQ(Count("Sources"), 7);
    EXPECT_EQ(Count("Profiles"), 0);
    EXPECT_EQ(window->myPagePanel()->SelectedPanelIndex(), Main::kHelpPage);
    EXPECT_EQ(window->myProfile()->count(), 0);
    // An Id of -1 means that no profile is current, which matches the empty profile list above.
    EXPECT_EQ(window->CurrentProfile()->Id, -1);
    EXPECT_EQ(OptionsLines().value(0), "Other.sqlite");

    // The first profile saved in the new database becomes the current one.
    ProfileContainer& profiles = *window->ProfilePage();
    profiles.btnAdd_MouseUp(0, 0);
    profiles.ProfileName->setText("Bea Lund");
    profiles.Initials->setText("BL");
    profiles.btnSave_MouseUp(0, 0);
    // The table was empty before the save, so the query can return no row but the new one and
    // needs no WHERE.
    const qint64 bea = App::db->Query("SELECT Id FROM Profiles").Integer("Id");
    EXPECT_EQ(window->CurrentProfile()->Id, bea);
    EXPECT_EQ(window->myProfile()->currentText(), "Bea Lund");
}

TEST_F(MainDatabaseCommandsTest, CancelledChoicesSaySo) {
    // No file name is queued here, so the file dialogs end without a choice.
    EXPECT_FALSE(window->NewMenu_Action());
    EXPECT_FALSE(window->OpenMenu_Action());
    EXPECT_FALSE(window->SaveAs_Action());
    EXPECT_FALSE(window->RestoreDatabase_Action());
    // Four commands give three messages. Save As ran between Open and Restore, and nothing stands
    // between their texts, so a cancelled Save As is silent.
    EXPECT_EQ(platform.messages, QStringList({"New database cancelled", "Open database cancelled",
                                              "Restore database cancelled"}));
    EXPECT_EQ(App::Options.CurrentDatabase, "Family.sqlite");
    EXPECT_TRUE(App::isConnected);
}

TEST_F(MainDatabaseCommandsTest, OpenSwitchesAndNamesTheNewFile) {
    const QString other = InData("Second.sqlite");
    {
        // The block ends this Database object before the window opens the same file.
        Database db(other);
        db.Create(Globals::DatabaseKey());
    }
    platform.fileNames = {other};
    EXPECT_TRUE(window->OpenMenu_Action());
    EXPECT_EQ(platform.messages, QStringList({"Second.sqlite opened"}));
    EXPECT_TRUE(App::db->HasTable("Relatives"));
    EXPECT_EQ(Count("Sources"), 7);
}

// The switch shows the Help page: the segment list of the page behind it is
// read when that page is shown, not while the other file opens.
TEST_F(MainDatabaseCommandsTest, TheSwitchReadsNoSegmentsForTheHiddenChromosomesPage) {
    // The relative, its link to profile 1 and a match form one complete segment, so the page has
    // exactly one row to show once it reads the file.
    App::db->Execute("INSERT INTO Relatives (Id, Relative_Name) VALUES (7, 'Bo Berg')");
    App::db->Execute("INSERT INTO RelativeToProfile (RelativeId, ProfileId) VALUES (7, 1)");
    App::db->Execute(
        "INSERT INTO Matches (ProfileId, RelativeId, Side, Chr, Start_Point, End_Point, cMs, "
        "Match_Source) VALUES (1, 7, 'M', 1, 1.0, 11.0, 8.0, 2)");
    const QString other = InData("Second.sqlite");
    // Despite its name, dbFolder holds the full path of the open database file. QFile::copy does
    // not overwrite, so it would fail here if the target already existed.
    ASSERT_TRUE(QFile::copy(App::Options.dbFolder, other));
    // Qt sends show events to a page only when its window is visible too. Without this line the
    // page switch below would not count as showing the page.
    window->show();
    platform.fileNames = {other};
    ASSERT_TRUE(window->OpenMenu_Action());
    ASSERT_EQ(window->myPagePanel()->SelectedPanelIndex(), Main::kHelpPage);
    // Zero alone could also mean that the data is missing. The single row found after the page
    // switch proves that the segment was there and simply had not been read yet.
    EXPECT_EQ(window->MatchPage()->MatchListBox->RowCount(), 0);
    window->myPagePanel()->SetSelectedPanelIndex(Main::kChromosomesPage);
    EXPECT_EQ(window->MatchPage()->MatchListBox->RowCount(), 1);
}

// An opened or restored file keeps the name it has, whatever its extension.
TEST_F(MainDatabaseCommandsTest, OpenAndRestoreUseTheFileAsChosen) {
    const QString research = InData("Research.sqlite3");
    {
        Database db(research);
        db.Create(Globals::DatabaseKey());
    }
    platform.fileNames = {research};
    EXPECT_TRUE(window->OpenMenu_Action());
    EXPECT_EQ(platform.messages, QStringList({"Research.sqlite3 opened"}));
    EXPECT_EQ(App::Options.CurrentDatabase, "Research.sqlite3");
    EXPECT_EQ(OptionsLines().value(0), "Research.sqlite3");
    EXPECT_TRUE(App::db->HasTable("Relatives"));
    // Guards against the usual extension being added to a chosen name, which would give
    // Research.sqlite3.sqlite. Save As differs: there a bare name does get the extension.
    EXPECT_FALSE(QFileInfo::exists(research + ".sqlite"));

    // The next steps make the two files differ: Kept.bak is copied while the profile exists, then
    // the row is deleted from the open file. The counts are then 1 and 0, so a count of 1 after
    // the restore can only come from Kept.bak.
    App::db->Execute("INSERT INTO Profiles (Name, Profile_Order) VALUES ('Cy', 1)");
    const QString kept = InData("Kept.bak");
    ASSERT_TRUE(QFile::copy(research, kept));
    App::db->Execute("DELETE FROM Profiles");
    platform.messages.clear();
    platform.fileNames = {kept};
    // Action accepts the restore question, while Alternate declines it.
    platform.answers = {Platform::Answer::Action};
    EXPECT_TRUE(window->RestoreDatabase_Action());
    EXPECT_EQ(platform.messages,
              QStringList({"Research.sqlite3 backed up", "Database restored"}));
    EXPECT_EQ(Count("Profiles"), 1);
    EXPECT_FALSE(QFileInfo::exists(kept + ".sqlite"));
}

TEST_F(MainDatabaseCommandsTest, TheSwitchLeavesNothingOfThePreviousDatabaseOnTheChosenPages) {
    const QString other = InData("Second.sqlite");
    {
        Database db(other);
        db.Create(Globals::DatabaseKey());
    }
    // Leftovers are planted by hand on two pages: a list row, a relative number, an unsaved mark
    // and a visit history. Each has a value that differs from the cleared state checked below.
    window->MatchPage()->MatchListBox->AddRow({"segment"});
    window->RelativePage()->RelativeId = 5;
    window->RelativePage()->isDataChanged = true;
    window->RelativePage()->LastRelative = {5, 7};
    // Starts from another page, so that ending on the Help page is the work of the switch.
    window->myPagePanel()->SetSelectedPanelIndex(Main::kChromosomesPage);
    platform.fileNames = {other};
    ASSERT_TRUE(window->OpenMenu_Action());
    EXPECT_EQ(window->MatchPage()->MatchListBox->RowCount(), 0);
    EXPECT_EQ(window->RelativePage()->RelativeId, -1);
    EXPECT_FALSE(window->RelativePage()->isDataChanged);
    EXPECT_TRUE(window->RelativePage()->LastRelative.isEmpty()) << "the visits of the other file";
    EXPECT_EQ(window->myPagePanel()->SelectedPanelIndex(), Main::kHelpPage);
    EXPECT_EQ(window->myProfile()->count(), 0);
    EXPECT_EQ(window->CurrentProfile()->Id, -1);
}

TEST_F(MainDatabaseCommandsTest, TheSwitchSavesAReportKeptByANoIntoTheFileItCameFrom) {
    const QString other = InData("Second.sqlite");
    {
        Database db(other);
        db.Create(Globals::DatabaseKey());
    }
    // A QPointer becomes null when its object is deleted, which lets the test ask whether the
    // window is gone without touching freed memory.
    QPointer<ConfirmAncestors> report = new ConfirmAncestors(window.get());
    App::ConfirmAncestorsWindow = report.data();
    // The report needs a group name as well as text, because the saved row is recognised by its
    // GrpName at the end.
    report->GrpName = "doe-roe";
    report->Narrative->setPlainText("typed");
    // Alternate is the No in the test's name. The typed text is still saved, so the question of
    // which file receives it matters.
    platform.answers = {Platform::Answer::Alternate};
    platform.fileNames = {other};
    ASSERT_TRUE(window->OpenMenu_Action());
    // Objects passed to deleteLater are destroyed when their DeferredDelete event is delivered. No
    // event loop runs in the test, so the events are sent by hand before the pointer is examined.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(report.isNull());
    // Count now asks Second.sqlite, so zero shows that the narrative was not written after the
    // switch. The row is then looked for in Family.sqlite through a connection of its own.
    EXPECT_EQ(Count("Narratives"), 0);
    Database family(InData("Family.sqlite"));
    ASSERT_TRUE(family.Connect(Globals::DatabaseKey()));
    EXPECT_EQ(family.Query("SELECT GrpName FROM Narratives").Text("GrpName"), "doe-roe");
}

TEST_F(MainDatabaseCommandsTest, OpeningAFileThatIsNotOursGivesUp) {
    const QString plain = InData("Family_Decrypted.db");
    // The file to be refused is made from the open database itself. Messages and explanations are
    // cleared afterwards, so that anything the copying reports does not mix with the refusal.
    App::CopyDatabase({}, App::Options.dbFolder, plain, true);
    platform.messages.clear();
    platform.explanations.clear();
    platform.fileNames = {plain};
    // The return value is not checked; the outcome shows in the explanation, the missing options
    // file and the request to quit.
    window->OpenMenu_Action();
    EXPECT_EQ(platform.messages, QStringList({"Invalid database file.  Please restart"}));
    EXPECT_EQ(platform.explanations, QStringList({"The file is not a TSK database."}));
    // With no options file left, the refused file is not recorded there as the current database.
    EXPECT_FALSE(QFileInfo::exists(InData("TSKOptions.txt")));
    // The scripted platform counts the request to quit, so the test process goes on running.
    EXPECT_EQ(platform.quitCount, 1);
}

TEST_F(MainDatabaseCommandsTest, SaveAsWorksOnInTheCopy) {
    // A value is set so that the check for emptiness below proves something: the copy must not go
    // on using the backup location of the file it came from.
    App::Options.BackupLocation = InData("Backups/auto.sqlite");
    // The name has no extension on purpose; the command adds it, turning Copy into Copy.sqlite.
    const QString copy = InData("Copy");
    platform.fileNames = {copy};
    EXPECT_TRUE(window->SaveAs_Action());
    // Save As asks through the New Database dialog.
    ASSERT_EQ(platform.fileDialogs.size(), 1);
    EXPECT_EQ(platform.fileDialogs.first().title, "New Database");
    EXPECT_EQ(platform.messages, QStringList({"Copy.sqlite opened"}));
    EXPECT_EQ(App::Options.CurrentDatabase, "Copy.sqlite");
    EXPECT_TRUE(App::Options.BackupLocation.isEmpty());
    EXPECT_EQ(App::db->Path(), copy + ".sqlite");
    // One profile shows that the contents were copied. A new database, which the dialog's title
    // might suggest, would have none.
    EXPECT_EQ(Count("Profiles"), 1);
    EXPECT_EQ(OptionsLines().value(0), "Copy.sqlite");
}

TEST_F(MainDatabaseCommandsTest, BackupAndRestore) {
    const QString backup = InData("Backups/Family_Backup_1.sqlite");
    platform.fileNames = {backup};
    window->BackupDatabase_Action();
    EXPECT_EQ(platform.messages, QStringList({"Family.sqlite backed up"}));
    // From here the backup holds one profile and the open database none, so the count tells
    // whether a restore took place.
    App::db->Execute("DELETE FROM Profiles");
    // The folder is listed again at each call, which lets the same lambda compare the state before
    // and after a restore.
    const auto backups = [this] {
        return QDir(InData("Backups")).entryList({"*.sqlite"}, QDir::Files, QDir::Name);
    };
    ASSERT_EQ(backups(), QStringList({"Family_Backup_1.sqlite"}));

    // Declined: nothing is copied.
    platform.messages.clear();
    platform.fileNames = {backup};
    platform.answers = {Platform::Answer::Alternate};
    EXPECT_FALSE(window->RestoreDatabase_Action());
    EXPECT_EQ(platform.messages, QStringList({"Restore database cancelled"}));
    ASSERT_EQ(platform.questions.size(), 1);
    const Platform::Question asked = platform.questions.first();
    EXPECT_EQ(asked.title, "Restore Database?");
    EXPECT_EQ(asked.message, "Replace the open database " +
                                 QDir::toNativeSeparators(App::Options.dbFolder) + " with " +
                                 QDir::toNativeSeparators(backup) + "?");
    // Just the beginning of the backup name is compared here. The full name is checked after the
    // accepted restore, against the file found in the folder.
    EXPECT_TRUE(
        asked.explanation.startsWith("The open database is first backed up to " +
                                     QDir::toNativeSeparators(InData("Backups/Family_Backup_"))))
        << asked.explanation.toStdString();
    // Still zero and still one backup: a declined restore neither replaces the data nor makes the
    // safety copy.
    EXPECT_EQ(Count("Profiles"), 0);
    EXPECT_EQ(backups().size(), 1);

    // Accepted: the replaced database is kept as a checked backup first.
    platform.messages.clear();
    platform.questions.clear();
    platform.fileNames = {backup};
    platform.answers = {Platform::Answer::Action};
    EXPECT_TRUE(window->RestoreDatabase_Action());
    EXPECT_EQ(platform.messages, QStringList({"Family.sqlite backed up", "Database restored"}));
    EXPECT_EQ(Count("Profiles"), 1);
    EXPECT_EQ(window->myProfile()->count(), 1);
    QStringList kept = backups();
    // Taking away the first backup leaves the safety copy alone in the list. A size of 1 also
    // proves that it did not overwrite the first one.
    kept.removeAll("Family_Backup_1.sqlite");
    ASSERT_EQ(kept.size(), 1);
    // The file name promised in the question must be the one that was written.
    EXPECT_TRUE(platform.questions.first().explanation.contains(kept.first()));
    {
        Database replaced(InData("Backups/" + kept.first()));
        ASSERT_TRUE(replaced.Connect(Globals::DatabaseKey()));
        EXPECT_EQ(replaced.Query("SELECT count(*) AS n FROM Profiles").Integer("n"), 0)
            << "the backup holds the database as it was before the restore";
    }

    // The open file itself: no question, nothing is copied, and the switch still reopens it.
    platform.messages.clear();
    platform.questions.clear();
    // This is the path of the open file, so source and destination are the same. The command still
    // returns true, and its one message shows that no safety backup was made.
    platform.fileNames = {App::Options.dbFolder};
    EXPECT_TRUE(window->RestoreDatabase_Action());
    EXPECT_EQ(platform.messages,
              QStringList({"Source and destination file cannot have the same name."}));
    EXPECT_TRUE(platform.questions.isEmpty());
    EXPECT_TRUE(App::isConnected);
}

TEST_F(MainDatabaseCommandsTest, CommandsWaitForARunningImport) {
    // The state is set by hand and no import thread runs. It is shared application state, so it is
    // put back before the checks.
    App::ImportState = App::ImportThreadState::Running;
    EXPECT_FALSE(window->NewMenu_Action());
    EXPECT_FALSE(window->RestoreDatabase_Action());
    App::ImportState = App::ImportThreadState::NotRunning;
    EXPECT_EQ(platform.messages.size(), 2);
    // The refusal comes before the file dialog, so the user is not asked for a file that could not
    // be used.
    EXPECT_TRUE(platform.fileDialogs.isEmpty());
}

// Each command that opens a database, run from a window that still shows its
// design texts: the title and the version footer both show the version.
TEST_F(MainDatabaseCommandsTest, EveryCommandThatOpensADatabaseShowsTheVersionInTitleAndFooter) {
    const QString second = InData("Second.sqlite");
    {
        Database db(second);
        db.Create(Globals::DatabaseKey());
    }
    const QString backup = InData("Backups/Family_Backup_1.sqlite");
    platform.fileNames = {backup};
    window->BackupDatabase_Action();
    // One round of the loop below: run queues the file names and calls the command, and file is
    // the name expected in the window title afterwards.
    struct Way {
        const char* name;
        std::function<bool()> run;
        QString file;
    };
    // The order of the entries matters, because all of them work on the same application state and
    // the database left open by one is the starting point of the next. The lambdas reach window
    // through this when they are called, so they use the window built in that round and not the
    // one that exists here.
    const std::vector<Way> ways = {
        {"New", [&] { platform.fileNames = {InData("Fresh.sqlite")}; return window->NewMenu_Action(); },
         "Fresh.sqlite"},
        {"Open", [&] { platform.fileNames = {second}; return window->OpenMenu_Action(); },
         "Second.sqlite"},
        {"Save As", [&] { platform.fileNames = {InData("Copy")}; return window->SaveAs_Action(); },
         "Copy.sqlite"},
        {"Restore",
         [&] {
             // Restore changes the contents of the open file and keeps its name. Save As ran just
             // before and left Copy.sqlite open, so that is the name expected and not the
             // backup's.
             platform.fileNames = {backup};
             platform.answers = {Platform::Answer::Action};
             return window->RestoreDatabase_Action();
         },
         "Copy.sqlite"},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // The link is cleared first because the assignment destroys the old window, and an
        // installed pointer to it would dangle.
        MainLink::Install(nullptr);
        window = std::make_unique<Main>();
        MainLink::Install(window.get());
        // The footer must still show its design text here, otherwise the check after the command
        // would pass without the command having done anything.
        ASSERT_EQ(window->VersionFooter()->text(), "TSK 2020r08");
        ASSERT_TRUE(way.run());
        EXPECT_EQ(window->windowTitle(), App::VersionText() + " (" + way.file + ")");
        EXPECT_EQ(window->VersionFooter()->text(), "TSK 2020r12a");
    }
}

}  // namespace
