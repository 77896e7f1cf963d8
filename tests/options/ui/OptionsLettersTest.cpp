/*
 * Drives the two letter boxes of the options page through a real window and database, and checks
 * when an edit reaches the Settings table, when it stays on the page only and when the user is
 * asked. The tests compare three places: the boxes with the page's hasDataChanged flag,
 * App::Options in memory, and the stored columns read back with SQL. Messages, questions and file
 * choices pass through the fixture's platform object, so answers and file names have to be queued
 * before the action that uses them. A parameterised fixture at the end runs the ways of leaving
 * the letters as a table of cases.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <functional>

#include "app/App.h"
#include "db/Database.h"
#include "db/DatabaseKey.h"
#include "options/ui/OptionsContainer.h"
#include "support/TableRows.h"
#include "ui/ListBox.h"
#include "ui/Main.h"
#include "ui/MainFixture.h"
#include "ui/PagePanel.h"
#include "ui/TypedTexts.h"

namespace {

class OptionsLettersTest : public MainFixture {
protected:
    void SetUp() override {
        MainFixture::SetUp();
        OpenNewDatabase("Family.sqlite");
        App::GetBackupFolder();
        ASSERT_TRUE(App::SaveSettings());
        // Messages from opening and saving are dropped here, because the tests compare the whole
        // list with a single expected entry.
        platform.messages.clear();
    }
    OptionsContainer& Page() { return *window->OptionsPage(); }
    QString InData(const QString& name) const { return QDir(DataFolder()).filePath(name); }
    // The column name is pasted into the SQL, since a column cannot be a bound value; pass
    // literals only.
    static QString Stored(const char* column) {
        return TableRows::Read(QString("SELECT %1 FROM Settings").arg(column)).toString();
    }
    // Opens a connection of its own by path, so a database the window has already left, or a
    // backup copy, can be read too. A file that does not open gives a text no test expects, which
    // keeps a failed open from passing as an empty letter.
    static QString StoredIn(const QString& file, const char* column) {
        Database db(file);
        if (!db.Connect(Globals::DatabaseKey())) return "<no open>";
        return db.Query(QString("SELECT %1 FROM Settings").arg(column)).Text(column);
    }
};

// Line breaks are stored as tildes, so three lines hold two of them. The way back cannot tell a
// typed tilde from a stored break: "Thanks ~ bye" is stored unchanged but is shown after the save
// as two lines, with the spaces around the tilde kept.
TEST_F(OptionsLettersTest, ThreeLinesAreStoredWithTwoTildesAndShownOnThreeLines) {
    Page().FormLetter->setPlainText("Hi {name},\nmy {group} family\nAnn");
    Page().ReplyLetter->setPlainText("Thanks ~ bye");
    EXPECT_TRUE(Page().hasDataChanged);
    Page().btnSaveSettings_MouseUp(0, 0);
    EXPECT_EQ(platform.messages, QStringList{"Settings Saved"});
    EXPECT_EQ(Stored("FormLetter"), "Hi {name},~my {group} family~Ann");
    EXPECT_EQ(Stored("ReplyLetter"), "Thanks ~ bye");
    EXPECT_FALSE(Page().hasDataChanged);
    EXPECT_EQ(Page().FormLetter->toPlainText(), "Hi {name},\nmy {group} family\nAnn");
    EXPECT_EQ(Page().ReplyLetter->toPlainText(), "Thanks \n bye");
}

TEST_F(OptionsLettersTest, SaveWithoutALetterEditStoresEveryOptionAndKeepsTheLetters) {
    App::Options.HideCMS = 99;
    Page().btnSaveSettings_MouseUp(0, 0);
    EXPECT_EQ(platform.messages, QStringList{"Settings Saved"});
    // The minimum cMs is the first entry of a comma-separated column, so the stored text begins
    // with the 99 set above.
    EXPECT_TRUE(Stored("DisplayOptions").startsWith("99,"));
    EXPECT_TRUE(Stored("FormLetter").isEmpty()) << "the initial text shown is no stored letter";

    // A letter edited before the options are listed is an edit all the same.
    Page().isPageLoaded = false;
    Page().FormLetter->setPlainText("early");
    EXPECT_TRUE(Page().hasDataChanged);
    Page().btnSaveSettings_MouseUp(0, 0);
    EXPECT_EQ(Stored("FormLetter"), "early");
}

TEST_F(OptionsLettersTest, ShowingTheSettingsAgainKeepsUnsavedEdits) {
    // The letter is set in memory only, so seeing it in the box shows that LoadOptions fills the
    // boxes from App::Options. The tab click further down must not fill them again over an edit.
    App::Options.FormLetter = "Stored~letter";
    Page().LoadOptions();
    EXPECT_EQ(Page().FormLetter->toPlainText(), "Stored\nletter");
    Page().FormLetter->setPlainText("edited");
    Page().btnAppOptionsTab_MouseUp(0, 0);
    EXPECT_EQ(Page().FormLetter->toPlainText(), "edited");
    EXPECT_TRUE(Page().hasDataChanged);
}

// The page may show the settings tab without having listed the options, as
// when it comes back to the tab it was left on; letters typed then are edits too.
TEST_F(OptionsLettersTest, LettersTypedBeforeTheListIsLoadedAreKeptWhenTheTabIsChosenAgain) {
    App::Options.FormLetter = "Stored~letter";
    App::Options.ReplyLetter = "Stored~reply";
    // These lines build the state described above: the settings tab is current while the options
    // count as not listed.
    Page().isPageLoaded = false;
    Page().CurrentPage = OptionsContainer::kSettingsPage;
    window->myPagePanel()->SetSelectedPanelIndex(Main::kOptionsPage);
    const QList<QWidget*> letters{Page().FormLetter, Page().ReplyLetter};
    for (QWidget* letter : letters) {
        SCOPED_TRACE(letter->objectName().toStdString());
        TypedTexts::Type(letter, " typed");
        // The expected text is read back after typing, so the check depends neither on where the
        // characters land nor on the letter that was there before.
        const QString typed = TypedTexts::Text(letter);
        Page().btnAppOptionsTab_MouseUp(0, 0);
        EXPECT_EQ(TypedTexts::Text(letter), typed);
        EXPECT_TRUE(Page().hasDataChanged);
    }
}

TEST_F(OptionsLettersTest, ResetKeepsTheLettersTheFilesAndFoldersAndNothingElse) {
    UserOptions& options = App::Options;
    // The fields get recognisable values first, so a kept field and a reset one can be told apart:
    // HideCMS goes from 40 back to 7, while the folders must stay as set here.
    options.FormLetter = "form";
    options.ReplyLetter = "reply";
    options.BackupLocation = "/b/auto.sqlite";
    options.BackupDirectory = "/b/";
    options.ImportDirectory = "/i/";
    options.VersionNotes = 12;
    options.EnableAutomaticBackup = true;
    options.Privatize = true;
    options.HideCMS = 40;
    options.ArchivedDomain = "https://archive.example.org";
    const QString database = options.CurrentDatabase;
    const QString path = options.dbFolder;
    Page().btnReset_MouseUp(0, 0);
    EXPECT_EQ(platform.messages, QStringList{"Settings Reset"});
    // The letters were set in App::Options and not typed on the page, so there is no unsaved edit
    // to ask about.
    EXPECT_TRUE(platform.questions.isEmpty());
    EXPECT_EQ(options.FormLetter, "form");
    EXPECT_EQ(options.ReplyLetter, "reply");
    EXPECT_EQ(options.BackupLocation, "/b/auto.sqlite");
    EXPECT_EQ(options.BackupDirectory, "/b/");
    EXPECT_EQ(options.ImportDirectory, "/i/");
    EXPECT_EQ(options.CurrentDatabase, database);
    EXPECT_EQ(options.dbFolder, path);
    EXPECT_EQ(options.VersionNotes, 0);
    EXPECT_FALSE(options.EnableAutomaticBackup);
    EXPECT_FALSE(options.Privatize);
    EXPECT_EQ(options.HideCMS, 7);
    EXPECT_EQ(options.ArchivedDomain, UserOptions::DefaultArchivedDomain);
    EXPECT_EQ(Stored("Version"), "0");
    // The location was set in memory only, so finding it in the table shows that the reset saves
    // the settings as well.
    EXPECT_EQ(Stored("BackupLocation"), "/b/auto.sqlite");
    EXPECT_EQ(Page().OptionsList->Cell(1, 1), "7");
    EXPECT_EQ(Page().OptionsList->Cell(34, 1), "False");
}

TEST_F(OptionsLettersTest, UnsavedLettersAreAskedForBeforeAnotherDatabaseOrAReset) {
    const QString other = InData("Other.sqlite");
    // Open and Restore need an existing database to choose, which this copy provides.
    App::CopyDatabase({}, {}, other, false);
    const QString family = App::Options.dbFolder;
    using A = Platform::Answer;
    const struct {
        const char* command;
        std::function<void()> run;
    } commands[] = {
        {"Open",
         [&] {
             platform.fileNames = {other};
             window->OpenMenu_Action();
         }},
        {"New",
         [&] {
             platform.fileNames = {InData("New.sqlite")};
             window->NewMenu_Action();
         }},
        {"Restore",
         [&] {
             platform.fileNames = {other};
             window->RestoreDatabase_Action();
         }},
        {"Reset", [&] { Page().btnReset_MouseUp(0, 0); }},
    };
    for (const auto& c : commands) {
        // Action stores the letter and Alternate drops it; in both cases the page must end without
        // a pending edit.
        for (const A answer : {A::Action, A::Alternate}) {
            // Back to the family database with an edited letter.
            if (App::Options.dbFolder != family) window->SwitchDatabases(family);
            Page().LoadOptions();
            // Command and answer together make each letter different, so a text left by an earlier
            // round cannot satisfy the check.
            Page().FormLetter->setPlainText(QString("%1 %2").arg(c.command).arg(int(answer)));
            platform.questions.clear();
            // The first answer goes to the letters question; the other two are there for
            // confirmations the command itself may ask.
            platform.answers = {answer, A::Action, A::Action};
            const QString before = Stored("FormLetter");
            c.run();
            ASSERT_FALSE(platform.questions.isEmpty()) << c.command;
            EXPECT_EQ(platform.questions.first().title, "Save Letters?") << c.command;
            EXPECT_FALSE(Page().hasDataChanged) << c.command;
            // For Restore the letter is looked up in the newest backup of the family database, not
            // in the family file. QDir::Time sorts the newest first, so value(0) takes that one,
            // and finding the letter there shows it was stored before the copy was made.
            const QString kept = StoredIn(QString(c.command) == "Restore"
                                              ? QDir(App::GetBackupFolder())
                                                    .entryInfoList({"Family_Backup_*"}, QDir::Files,
                                                                   QDir::Time)
                                                    .value(0)
                                                    .filePath()
                                              : family,
                                          "FormLetter");
            EXPECT_EQ(kept, answer == A::Action ? QString("%1 %2").arg(c.command).arg(int(answer))
                                                : before)
                << c.command << " " << int(answer);
        }
    }
}

TEST_F(OptionsLettersTest, AFailedWriteIsReportedAndNothingShowsAsSaved) {
    App::Options.HideCMS = 40;
    ASSERT_TRUE(App::SaveSettings());
    // From here on writes to Settings fail, and each path that saves has to report it: the button,
    // the reset, the version message and the close.
    TableRows::RefuseWrites("Settings");
    Page().FormLetter->setPlainText("edited");
    Page().btnSaveSettings_MouseUp(0, 0);
    EXPECT_EQ(platform.messages, QStringList{"SaveSettings Database Error: refused"});
    EXPECT_TRUE(Page().hasDataChanged);

    platform.messages.clear();
    // Without this step the reset would find the unsaved edit and ask about it first.
    Page().AskToSaveLetters();  // asked, and not answered Yes: the edits go
    Page().btnReset_MouseUp(0, 0);
    EXPECT_EQ(platform.messages, QStringList{"SaveSettings Database Error: refused"});

    platform.messages.clear();
    // Version notes of 0 make the message due, so the list holds that message first and the failed
    // save second.
    App::Options.VersionNotes = 0;
    window->DisplayVersionMsg();
    ASSERT_EQ(platform.messages.size(), 2);
    EXPECT_EQ(platform.messages.at(1), "SaveSettings Database Error: refused");

    platform.messages.clear();
    App::Options.HideCMS = 41;
    window->Event_Close();
    // value(0) gives an empty string for an empty list, so a missing report fails the check
    // instead of stopping the program.
    EXPECT_EQ(platform.messages.value(0), "SaveSettings Database Error: refused");
}

// The ways off the letters with an unsaved edit: a page or profile change keeps
// the edit on the page; a quit asks, and stores it on Yes. (A database switch
// is the table above.)
enum class LetterWayOut { PageChange, ProfileChange, Quit };

struct LetterWayOutCase {
    LetterWayOut way;
    bool typed;
    Platform::Answer answer;
};

class OptionsLettersWayOutTest : public OptionsLettersTest,
                                 public ::testing::WithParamInterface<LetterWayOutCase> {};

TEST_P(OptionsLettersWayOutTest, AnEditIsKeptOrAskedFor) {
    const LetterWayOutCase& c = GetParam();
    // Two profiles give the profile box an index 1 to change to; the names have to be in the table
    // before LoadProfileNames reads them.
    for (const char* name : {"Ann", "Bea"})
        App::db->InsertRow("Profiles", {"Name"}, {QString(name)});
    window->LoadProfileNames();
    window->myPagePanel()->SetSelectedPanelIndex(Main::kOptionsPage);
    Page().LoadOptions();
    const QString before = Stored("FormLetter");
    if (c.typed) Page().FormLetter->setPlainText("edited");
    platform.questions.clear();
    platform.answers = {c.answer};
    switch (c.way) {
        case LetterWayOut::PageChange:
            window->myPagePanel()->SetSelectedPanelIndex(Main::kHelpPage);
            window->myPagePanel()->SetSelectedPanelIndex(Main::kOptionsPage);
            break;
        case LetterWayOut::ProfileChange: window->myProfile()->setCurrentIndex(1); break;
        case LetterWayOut::Quit: window->close(); break;
    }
    // Only a quit with an edit may ask. In the other cases the queued answer stays unused and the
    // number of questions must be 0.
    const bool asked = c.typed && c.way == LetterWayOut::Quit;
    ASSERT_EQ(platform.questions.size(), asked ? 1 : 0);
    if (asked) {
        EXPECT_EQ(platform.questions.first().title, "Save Letters?");
        EXPECT_EQ(Stored("FormLetter"), c.answer == Platform::Answer::Action ? "edited" : before);
    } else if (c.typed) {
        EXPECT_EQ(Page().FormLetter->toPlainText(), "edited");
        EXPECT_TRUE(Page().hasDataChanged);
    }
}

// Gives nine cases, three for each way out. Without an edit no question comes, so one answer is
// enough there; with an edit both answers are run.
std::vector<LetterWayOutCase> LetterWayOutCases() {
    std::vector<LetterWayOutCase> cases;
    for (const LetterWayOut way :
         {LetterWayOut::PageChange, LetterWayOut::ProfileChange, LetterWayOut::Quit}) {
        cases.push_back({way, false, Platform::Answer::Alternate});
        cases.push_back({way, true, Platform::Answer::Alternate});
        cases.push_back({way, true, Platform::Answer::Action});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Ways, OptionsLettersWayOutTest, ::testing::ValuesIn(LetterWayOutCases()));

}  // namespace
