/*
 * Checks the options page: its four tabs, the list of options with its typed values and toggles,
 * and the choice of an automatic backup file. Most tests act on the page of a real main window
 * over a new database and reach an option by the id in its row tag, looking the row up at each
 * use. A click or a typed value goes through the list to App::Options and back into the cell, so
 * tests compare both, and the Settings table where storing matters. Answers and file names are
 * queued on the platform object before the click that needs them. The tab tests use a page that
 * only records its loads, and the last fixture checks recorded calls when databases are opened or
 * switched.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QStackedWidget>

#include "app/App.h"
#include "db/DatabaseFiles.h"
#include "db/DatabaseKey.h"
#include "import/ui/DataTemplateContainer.h"
#include "options/OptionRows.h"
#include "options/ui/OptionsContainer.h"
#include "relatives/ui/RelativeListContainer.h"
#include "support/TableRows.h"
#include "ui/ListBox.h"
#include "ui/MainFixture.h"
#include "ui/RecordingPages.h"
#include "ui/TabContainer.h"

namespace {

// An options page that notes the loads its tabs make.
class RecordingTabsPage : public OptionsContainer {
public:
    // The overrides note their name and do not call the base, so a test sees just which loads a
    // tab makes and in what order. They work because the tab handlers reach these methods through
    // virtual calls.
    void LoadOptions() override { loads.append("LoadOptions"); }
    void LoadGroupTable() override { loads.append("LoadGroupTable"); }
    void LoadAncestrySegments() override { loads.append("LoadAncestrySegments"); }
    void LoadFalsePositiveList() override { loads.append("LoadFalsePositiveList"); }
    QStringList loads;
};

// The mark of the chosen tab shows in the colour of its caption, so the tests read it from the
// label's palette.
QColor CaptionColor(const TabContainer* tab) {
    return tab->lblCaption->palette().color(QPalette::WindowText);
}

class OptionsPageTest : public MainFixture {
protected:
    void SetUp() override {
        MainFixture::SetUp();
        OpenNewDatabase("Family.sqlite");
        App::GetBackupFolder();
        // Later checks compare the message list as a whole or by position, so messages from the
        // set-up must not remain in it.
        platform.messages.clear();
    }
    OptionsContainer& Page() { return *window->OptionsPage(); }
    ListBox& List() { return *Page().OptionsList; }
    QString InData(const QString& name) const { return QDir(DataFolder()).filePath(name); }
    // Searches by row tag, so tests keep working when rows move. Headings share the tag -1, which
    // therefore names no single option. An unknown id gives row -1, which the click handler
    // refuses.
    int RowOf(qint64 id) {
        for (int row = 0; row < List().RowCount(); ++row)
            if (List().RowTag(row).toLongLong() == id) return row;
        return -1;
    }
    QString Value(qint64 id) { return List().Cell(RowOf(id), 1); }
    // Passes on the handler's result: true when the page took the click, false when it is left to
    // the list.
    bool Click(qint64 id, int column = 1) { return Page().OptionsList_CellClick(RowOf(id), column); }
    // Types into a value cell and ends the edit, as the in-place editor does.
    void Type(qint64 id, const QString& text) {
        Page().OptionsList_CellClick(RowOf(id), 1);
        List().Model().setData(List().Model().index(RowOf(id), 1), text, Qt::EditRole);
    }
};

TEST_F(OptionsPageTest, EachTabShowsItsSubPageLoadsItsListsAndSaysWhatItIsFor) {
    RecordingTabsPage page;
    const struct {
        TabContainer* tab;
        // The handlers are held as pointers to members of the base class, so one loop can click
        // any tab on the recording page.
        void (OptionsContainer::*click)(int, int);
        qint64 subPage;
        QStringList loads;
        const char* status;
    } cases[] = {
        {page.btnAppOptionsTab, &OptionsContainer::btnAppOptionsTab_MouseUp, 1, {"LoadOptions"},
         "Set display, import and app options here"},
        {page.btnDBCleanupTab, &OptionsContainer::btnDBCleanupTab_MouseUp, 2, {},
         "BACKUP the database before running database routines.  Double-click a routine to run it"},
        {page.btnTableTab, &OptionsContainer::btnTableTab_MouseUp, 3,
         {"LoadFalsePositiveList", "LoadGroupTable", "LoadAncestrySegments"},
         "Click on table entry to change.  Right click to delete."},
        {page.btnImportTemplateTab, &OptionsContainer::btnImportTemplateTab_MouseUp, 0, {},
         "Select and activate the import data templates to be used"},
    };
    TabContainer* const tabs[] = {page.btnImportTemplateTab, page.btnAppOptionsTab,
                                  page.btnDBCleanupTab, page.btnTableTab};
    for (const auto& c : cases) {
        // Each tab is clicked twice. The second click repeats the loads but does not change the
        // sub-page, so the status text, emptied before the click, stays empty.
        for (const bool again : {false, true}) {
            page.loads.clear();
            window->SetStatus({});
            (page.*c.click)(0, 0);
            EXPECT_EQ(page.OptionPages->currentIndex(), c.subPage);
            EXPECT_EQ(page.CurrentPage, c.subPage);
            EXPECT_EQ(page.loads, c.loads) << c.status << (again ? " again" : "");
            // The status text and the marks follow the change of sub-page.
            EXPECT_EQ(window->Status()->text(), again ? "" : c.status);
            for (const TabContainer* tab : tabs)
                EXPECT_EQ(CaptionColor(tab), tab == c.tab ? App::SelectedColor : App::NotSelectedColor);
        }
    }
    // This list is not filled through the recorded methods, so it holds its rows although the case
    // expects no loads.
    EXPECT_EQ(page.DataTemplates->TemplateList->RowCount(), 31) << "the templates tab lists them";

    window->SetStatus("kept");
    // No tab belongs to 7: all captions lose the mark and the status text is left alone.
    page.SetTabs(7);
    for (const TabContainer* tab : tabs) EXPECT_EQ(CaptionColor(tab), App::NotSelectedColor);
    EXPECT_EQ(window->Status()->text(), "kept");
}

TEST_F(OptionsPageTest, ShowingThePageAgainKeepsItsSubPageAndReloadsNoList) {
    RecordingTabsPage page;
    page.btnTableTab_MouseUp(0, 0);
    page.loads.clear();
    // Showing the page again brings back the sub-page and its status text, but none of the three
    // loads that the tab click made.
    page.OnPageChange();
    EXPECT_EQ(page.OptionPages->currentIndex(), 3);
    EXPECT_EQ(window->Status()->text(), "Click on table entry to change.  Right click to delete.");
    EXPECT_TRUE(page.loads.isEmpty());

    page.OnProfileChange();
    // A profile change reloads two of the three table lists; the group table is not among them.
    EXPECT_EQ(page.loads, QStringList({"LoadAncestrySegments", "LoadFalsePositiveList"}));
}

TEST_F(OptionsPageTest, TheTemplatesPageStandsRightOfTheSidebar) {
    const QWidget* templates = Page().DataTemplates;
    // The tab buttons end at x = 11 + 180 = 191, so a page starting at 202 leaves the same gap of
    // 11 on the right of the sidebar as on its left.
    EXPECT_EQ(templates->mapTo(&Page(), QPoint(0, 0)), QPoint(202, 0));
    EXPECT_EQ(templates->size(), QSize(1040, 570));
    EXPECT_EQ(Page().OptionPages->count(), 4);
    EXPECT_EQ(Page().btnTableTab->geometry(), QRect(11, 93, 180, 25));
}

TEST_F(OptionsPageTest, EveryOpenListsTheOptionsUnderTheirHeadings) {
    ASSERT_EQ(List().RowCount(), 36) << "the open filled the list";
    // Heading rows are told from options by the tag -1, a bold caption and an empty value cell.
    for (const int heading : {0, 9, 15, 23, 27}) {
        EXPECT_EQ(List().RowTag(heading).toLongLong(), -1);
        EXPECT_TRUE(List().CellBold(heading, 0));
        EXPECT_EQ(List().Cell(heading, 1), "");
    }
    EXPECT_EQ(List().Cell(23, 0), " Log File Options");
    EXPECT_EQ(List().Cell(1, 0), "Hide minimum cMs in Chromosome Browser");
    EXPECT_EQ(List().Cell(1, 1), "7");
    EXPECT_EQ(List().Cell(34, 0), "Enable automatic backup?");
    for (int row = 0; row < 36; ++row) EXPECT_EQ(List().CellToolTip(row, 1), "") << row;
    EXPECT_TRUE(Page().isPageLoaded);

    // A negative number has to survive the round trip through the table unchanged.
    App::Options.HideCMS = -3;
    App::Options.BackupLocation = InData("Backups/auto.sqlite");
    ASSERT_TRUE(App::SaveSettings());
    // Reopening reads the settings back and fills the list anew. It must still have 36 rows
    // afterwards, so the old rows are replaced and not added to.
    App::isConnected = App::OpenDatabase();
    EXPECT_EQ(Value(1), "-3");
    EXPECT_EQ(List().CellToolTip(RowOf(22), 1), InData("Backups/auto.sqlite"));
    EXPECT_EQ(List().RowCount(), 36);
}

TEST_F(OptionsPageTest, TypedNumbersAreStoredAsWholeNumbersAndShownSo) {
    const struct {
        qint64 id;
        const char* typed;
        // A pointer to the field lets one loop check different options.
        qint64 UserOptions::*field;
        qint64 stored;
    } cases[] = {
        {1, "12.9", &UserOptions::HideCMS, 12},
        {7, "-5", &UserOptions::ImportSNPs, -5},
        {9, "abc", &UserOptions::PauseImport, 0},
        {24, "6", &UserOptions::OverlappingLength, 6},
    };
    for (const auto& c : cases) {
        Type(c.id, c.typed);
        EXPECT_EQ(App::Options.*c.field, c.stored) << c.typed;
        EXPECT_EQ(Value(c.id), QString::number(c.stored)) << c.typed;
    }
    EXPECT_TRUE(platform.questions.isEmpty());
}

TEST_F(OptionsPageTest, ClicksOutsideTheValuesOrOnHeadingsAreLeftToTheList) {
    // The four refusals in turn: the caption column, a heading, the row just past the last (36
    // rows end at 35) and a negative row.
    EXPECT_FALSE(Page().OptionsList_CellClick(1, 0));
    EXPECT_FALSE(Page().OptionsList_CellClick(0, 1));
    EXPECT_FALSE(Page().OptionsList_CellClick(36, 1));
    EXPECT_FALSE(Page().OptionsList_CellClick(-1, 1));
    EXPECT_EQ(Value(1), "7");
}

TEST_F(OptionsPageTest, ATogglesFlipsTheTextShown) {
    EXPECT_TRUE(Click(10));
    EXPECT_EQ(Value(10), "False");
    EXPECT_FALSE(App::Options.ImportAddRelatives);
    EXPECT_TRUE(Click(10));
    EXPECT_EQ(Value(10), "True");
    EXPECT_TRUE(App::Options.ImportAddRelatives);

    // The new value comes from the text in the cell, whatever its case, and not from the option:
    // "true" becomes "False", and the option follows it.
    List().SetCell(RowOf(13), 1, "true");  // the cell and the option differ
    Click(13);
    EXPECT_FALSE(App::Options.ReplaceData);
    EXPECT_EQ(Value(13), "False");
}

TEST_F(OptionsPageTest, ANewMinimumTotalEmptiesTheRelativeList) {
    RelativeListContainer& list = *window->DetailedList();
    // Two ids make the list non-empty, so finding it empty shows that the edit cleared it.
    list.ProfileRelatives = {4, 5};
    Type(3, "20");
    EXPECT_TRUE(list.ProfileRelatives.isEmpty()) << "also for the same number";
    EXPECT_EQ(App::Options.MinimumTotalCMS, 20);
}

TEST_F(OptionsPageTest, PrivacyAsksForTheNameForm) {
    const struct {
        std::deque<Platform::Answer> answers;
        bool privatize;
        bool initials;
        int questions;
    } cases[] = {
        {{Platform::Answer::Action}, true, true, 1},
        {{}, false, false, 0},
        {{Platform::Answer::Alternate}, true, false, 1},
        {{}, false, false, 0},
    };
    for (const auto& c : cases) {
        platform.questions.clear();
        platform.answers = c.answers;
        // Set to true before each click, so a false afterwards was written by the click: by the
        // answer Alternate, or by switching privacy off.
        App::UseInitialsLastName = true;
        Click(19);
        EXPECT_EQ(App::Options.Privatize, c.privatize);
        EXPECT_EQ(App::UseInitialsLastName, c.initials);
        ASSERT_EQ(platform.questions.size(), c.questions);
        if (c.questions) {
            EXPECT_EQ(platform.questions.first().title, "Use Initials?");
        }
    }
}

TEST_F(OptionsPageTest, PrimaryKeysAreSetUpOnlyWhenBothQuestionsAreAnsweredYes) {
    const qint64 relative = App::db->InsertRow("Relatives", {"Relative_Name"}, {"John Smith"});
    App::db->InsertRow("MatchKeys", {"MatchSource", "MatchKey", "RelativeId", "isPrimaryKey"},
                       {1, "John Smith", relative, 1});
    // Reads the mark of the one key row afresh at each call, so a set-up that ran shows as 1
    // turning into 0.
    const auto mark = [] { return TableRows::Read("SELECT isPrimaryKey FROM MatchKeys").toLongLong(); };
    using A = Platform::Answer;
    const struct {
        std::deque<Platform::Answer> answers;
        bool on;
        qint64 mark;
    } cases[] = {
        {{A::Alternate}, true, 1},             // no set-up, the option stays on
        {{A::Action, A::Alternate}, false, 1},  // the set-up declined
        {{A::Action, A::Action}, true, 0},
    };
    for (const auto& c : cases) {
        // Option and cell are both put back, since a click flips the text in the cell.
        App::Options.UsePrimaryKey = false;
        List().SetCell(RowOf(28), 1, "False");
        platform.answers = c.answers;
        Click(28);
        EXPECT_EQ(App::Options.UsePrimaryKey, c.on);
        EXPECT_EQ(Value(28), c.on ? "True" : "False");
        EXPECT_EQ(mark(), c.mark);
    }
    // The last case left the option on, so this click switches it off.
    platform.questions.clear();
    Click(28);
    EXPECT_FALSE(App::Options.UsePrimaryKey);
    EXPECT_TRUE(platform.questions.isEmpty()) << "switching off asks nothing";
}

TEST_F(OptionsPageTest, TheArchivedDomainTakesOnlyAWebAddress) {
    // A refused text leaves the old address in both the option and the cell and gives one message.
    // The next one is accepted with its outer spaces removed, and the message count stays at 1.
    Type(21, "javascript:alert(1)");
    EXPECT_EQ(App::Options.ArchivedDomain, UserOptions::DefaultArchivedDomain);
    EXPECT_EQ(Value(21), UserOptions::DefaultArchivedDomain);
    ASSERT_EQ(platform.messages.size(), 1);
    Type(21, " https://archive.example.org ");
    EXPECT_EQ(App::Options.ArchivedDomain, "https://archive.example.org");
    EXPECT_EQ(Value(21), "https://archive.example.org");
    EXPECT_EQ(platform.messages.size(), 1);
}

TEST_F(OptionsPageTest, WindowResizingShowsTheSwitchAsItStands) {
    App::UseResizeMyControls = false;
    platform.answers = {Platform::Answer::Alternate};
    // The click counts as taken although the user declined, and the cell shows the switch as it
    // is, not the flipped text.
    EXPECT_TRUE(Click(20));
    EXPECT_EQ(Value(20), "False");
    EXPECT_EQ(platform.quitCount, 0);

    App::UseResizeMyControls = true;
    platform.questions.clear();
    window->showMaximized();
    // The events are run so that the change of window state has arrived before the checks; with
    // resizing already on, maximising asks nothing.
    QApplication::processEvents();
    EXPECT_TRUE(platform.questions.isEmpty());
    EXPECT_TRUE(window->isMaximized());
    // The switch belongs to App and not to the window, so it is put back for the tests that
    // follow.
    App::UseResizeMyControls = false;
}

TEST_F(OptionsPageTest, EveryAnswerThatEndsTheProgramGivesFalse) {
    using Answer = Platform::Answer;
    const struct {
        bool on;
        bool maximising;
        Answer answer;
        bool result;
        bool onAfter;
        int quits;
        const char* title;
    } cases[] = {
        {false, false, Answer::Action, false, true, 1, "Allow Window Resizing?"},
        {false, true, Answer::Action, false, true, 1, "Allow Window Resizing?"},
        {false, false, Answer::Alternate, false, false, 0, "Allow Window Resizing?"},
        {true, false, Answer::Action, false, false, 1, "Disable Window Resizing?"},
        {true, false, Answer::Alternate, true, true, 0, "Disable Window Resizing?"},
        {true, true, Answer::Action, true, true, 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.on << c.maximising << int(c.answer));
        App::UseResizeMyControls = c.on;
        platform.answers = {c.answer};
        platform.questions.clear();
        platform.quitCount = 0;
        EXPECT_EQ(Page().EnableWindowResizing(c.maximising), c.result);
        EXPECT_EQ(App::UseResizeMyControls, c.onAfter);
        EXPECT_EQ(platform.quitCount, c.quits);
        if (c.title) {
            ASSERT_EQ(platform.questions.size(), 1);
            EXPECT_EQ(platform.questions.first().title, c.title);
        } else {
            EXPECT_TRUE(platform.questions.isEmpty());
        }
    }
    App::UseResizeMyControls = false;
}

TEST_F(OptionsPageTest, TheSignatureLineIsTypedStoredWithTheOptionsAndKeptByAReset) {
    // Comma, quotes and tilde are in the text on purpose: other options are stored as a
    // comma-separated list and letters use the tilde for a line break, so the signature must pass
    // through unchanged.
    const QString signature = "Anna Berg, Uppsala \"Tree\" ~ 2024";
    EXPECT_EQ(Value(OptionRows::kSignatureText), "");
    Type(OptionRows::kSignatureText, signature);
    EXPECT_EQ(App::Options.SignatureText, signature);
    ASSERT_TRUE(App::SaveSettings());
    // Emptied in memory, so the text checked after reopening can only come from the database.
    App::Options.SignatureText.clear();
    App::isConnected = App::OpenDatabase();
    EXPECT_EQ(App::Options.SignatureText, signature);
    EXPECT_EQ(Value(OptionRows::kSignatureText), signature);
    EXPECT_EQ(Value(21), UserOptions::DefaultArchivedDomain) << "the comma shifted nothing";

    App::Options.HideCMS = 3;
    Page().btnReset_MouseUp(0, 0);
    EXPECT_EQ(App::Options.HideCMS, 7);
    EXPECT_EQ(App::Options.SignatureText, signature);
}

class BackupLocationTest : public OptionsPageTest {
protected:
    // Switches the automatic backup on, choosing the file (none: cancel).
    void SwitchOn(const QString& file) {
        // With no file queued the file dialog counts as cancelled.
        if (!file.isEmpty()) platform.fileNames = {file};
        // A click flips the text shown, so the cell must read "False" for the click to switch the
        // backup on.
        List().SetCell(RowOf(22), 1, "False");
        Click(22);
        // Lets whatever the click left to the event loop finish before a test looks at the
        // results.
        QApplication::processEvents();
    }
    // Reads the table and not App::Options, so the tests see that the click itself stored the
    // setting.
    QString StoredLocation() {
        return TableRows::Read("SELECT BackupLocation FROM Settings").toString();
    }
    bool StoredSwitch() { return TableRows::Read("SELECT AutoBackup FROM Settings").toBool(); }
};

TEST_F(BackupLocationTest, ANewFileTakesAFirstCopyAndIsStored) {
    const QString file = InData("Backups/auto.sqlite");
    SwitchOn(file);
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_TRUE(Globals::IsUsableDatabase(file, Globals::DatabaseKey()));
    EXPECT_EQ(platform.messages.value(0), "Backed Up to auto.sqlite");
    // The location is kept and shown with the platform's own separators, while the tests build
    // paths with "/"; hence the conversion before each comparison.
    EXPECT_EQ(App::Options.BackupLocation, QDir::toNativeSeparators(file));
    EXPECT_TRUE(App::Options.EnableAutomaticBackup);
    EXPECT_EQ(StoredLocation(), QDir::toNativeSeparators(file));
    EXPECT_TRUE(StoredSwitch());
    EXPECT_EQ(Value(22), "True");
    EXPECT_EQ(List().CellToolTip(RowOf(22), 1), QDir::toNativeSeparators(file));
    // The program must still have its database open after making the copy.
    EXPECT_TRUE(App::isConnected);

    Click(22);  // off: the location goes
    QApplication::processEvents();
    EXPECT_EQ(App::Options.BackupLocation, "");
    EXPECT_EQ(StoredLocation(), "");
    EXPECT_FALSE(StoredSwitch());
}

TEST_F(BackupLocationTest, RefusedOrCancelledChoicesLeaveTheBackupOff) {
    const QString notes = InData("notes.sqlite");
    {
        QFile file(notes);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a database");
    }
    const QString link = InData("link.sqlite");
    // A link has another name but leads to the open database, so comparing the names alone would
    // not notice that the backup would overwrite its source.
    ASSERT_TRUE(QFile::link(App::Options.dbFolder, link));
    // An earlier location is set so that each refusal can be seen to leave it as it was, while the
    // switch stays off.
    App::Options.BackupLocation = InData("Backups/old.sqlite");
    const struct {
        QString file;
        QString message;
    } cases[] = {
        {{}, "Backup setting aborted"},
        {link, "Cannot back a database up onto itself"},
        {App::Options.dbFolder, "Cannot back a database up onto itself"},
        {notes, QDir::toNativeSeparators(notes) + " is not a TSK database and is not replaced."},
    };
    for (const auto& c : cases) {
        platform.messages.clear();
        SwitchOn(c.file);
        EXPECT_EQ(platform.messages, QStringList{c.message});
        EXPECT_FALSE(App::Options.EnableAutomaticBackup);
        EXPECT_EQ(Value(22), "False");
        EXPECT_EQ(App::Options.BackupLocation, InData("Backups/old.sqlite"));
        EXPECT_FALSE(StoredSwitch());
    }
    // The foreign file must still hold its own bytes: the refusal comes before anything is written
    // to it.
    QFile kept(notes);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "not a database");
}

class OptionsPageOpenTest : public RecordedMainFixture {};

TEST_F(OptionsPageOpenTest, EveryOpenOfADatabaseRefillsTheOptions) {
    OpenNewDatabase();
    // The calls are recorded as text, and those of the options page are picked out by the prefix
    // "6.". Exactly one entry is expected, so a second fill during the same open would fail too.
    EXPECT_EQ(Calls().filter("6.").filter("LoadOptions").size(), 1);
    Calls().clear();
    App::isConnected = App::OpenDatabase();
    EXPECT_EQ(Calls().filter("6.LoadOptions").size(), 1);
}

TEST_F(OptionsPageOpenTest, ADatabaseSwitchReloadsTheTablesListsInOrder) {
    OpenNewDatabase();
    const QString other = QDir(DataFolder()).filePath("Second.sqlite");
    {
        // The block ends this connection before the window opens the same file.
        Database db(other);
        db.Create(Globals::DatabaseKey());
    }
    Calls().clear();
    Window().SwitchDatabases(other);
    ASSERT_TRUE(App::isConnected);
    QStringList tables;
    // LoadOptions is left out because only the lists of the tables tab are compared here. Their
    // order differs from the tab click, which loads the false positives first.
    for (const QString& call : Calls())
        if (call.startsWith("6.Load") && call != "6.LoadOptions") tables.append(call);
    EXPECT_EQ(tables, QStringList({"6.LoadGroupTable", "6.LoadAncestrySegments",
                                   "6.LoadFalsePositiveList"}));
}

}  // namespace
