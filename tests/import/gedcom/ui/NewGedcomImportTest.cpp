/*
 * Checks the window that reads a GEDCOM file into an in-memory staging database, lists its people
 * beside the profiles, and saves a chosen person's tree into a chosen profile. The base fixture
 * opens a new database with two profiles and queues file names in the fake platform, so a file or
 * an answer must be queued before the click that asks for it. A second fixture replaces the main
 * window with one whose Ancestors page records calls, which shows what a save does at once and
 * what waits for the close. The tests then compare lists, database tables, messages and questions,
 * ending with the other pages that show the saved tree.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTimer>
#include <functional>

#include "ancestors/ProfileTree.h"
#include "ancestors/ui/AncestorContainer.h"
#include "app/App.h"
#include "import/gedcom/GedcomStaging.h"
#include "import/gedcom/ui/NewGedcomImport.h"
#include "relatives/ui/RelativeContainer.h"
#include "segments/ui/MRCAContainer.h"
#include "support/TableRows.h"
#include "ui/CustomButton.h"
#include "ui/CustomTextField.h"
#include "ui/ListBox.h"
#include "ui/MainFixture.h"
#include "ui/PagePanel.h"
#include "ui/ScalingFrame.h"
#include "ui/UiEvents.h"

namespace {

// One family of three: Thomas (1) and Ruth (2) are the parents of Hannah (3). Thomas has a date
// range, Ruth a full date and Hannah no birth at all, so the three forms of the birth column each
// come up once.
const QByteArray kFamilyFile =
    "0 HEAD\n1 CHAR UTF-8\n"
    "0 @I1@ INDI\n1 NAME Thomas /Carver/\n1 BIRT\n2 DATE BET 1840 AND 1850\n"
    "0 @I2@ INDI\n1 NAME Ruth /Lindqvist/\n1 BIRT\n2 DATE 12 MAR 1851\n"
    "0 @I3@ INDI\n1 NAME Hannah /Carver/\n"
    "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n0 TRLR\n";

// Base for the window's tests. A test that needs the main window's pages reaches them through the
// inherited window, which a local variable of the same name hides in many tests.
class NewGedcomImportTest : public MainFixture {
  protected:
    // The options are replaced by defaults because they are shared by the whole program. The
    // profiles can be inserted only after the new database is open.
    void SetUp() override {
        MainFixture::SetUp();
        App::Options = UserOptions();
        OpenNewDatabase();
        for (const char* name : {"Ann Profile", "Bo Profile"})
            profiles.append(App::db->InsertRow("Profiles", {"Name"}, {name}));
    }

    // Writes the bytes unchanged, so a test can store text that is not valid UTF-8. The file is
    // closed when the function returns, before the path is used. A second call with the same name
    // overwrites the first file, which the default name makes easy to do by accident.
    QString File(const QByteArray& bytes, const QString& name = "tree.ged") {
        const QString path = HomeFolder() + "/" + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // A window that has opened with the file (or a cancel when empty).
    std::unique_ptr<NewGedcomImport> Open(const QString& path, double ratio = 1.0) {
        // Queued before the window is shown, since the opening itself asks for a file.
        platform.fileNames.push_back(path);
        auto window = std::make_unique<NewGedcomImport>(nullptr, ratio);
        window->show();
        return window;
    }
    // Returns the cells from the top row down, so comparing the result checks the order of the
    // list as well as its contents.
    static QStringList Column(const ListBox* list, int column) {
        QStringList cells;
        for (int row = 0; row < list->RowCount(); ++row) cells.append(list->Cell(row, column));
        return cells;
    }

    // Ids in the order of insertion: profiles[0] is Ann and profiles[1] is Bo. The names sort the
    // same way, so the index is also the row in Profile_Listbox.
    QVector<qint64> profiles;
};

TEST_F(NewGedcomImportTest, OpeningSizeFollowsTheMainWindowsRatio) {
    // The unscaled size is 600 by 446. A ratio of 1.5 gives 900 by 669 and 0.5 gives 300 by 223,
    // but 0.2 would give about 120 by 89, and the window then opens at its unscaled size.
    const std::pair<double, QSize> cases[] = {
        {1.5, {900, 669}}, {0.5, {300, 223}}, {0.2, {600, 446}}, {1.0, {600, 446}}};
    for (const auto& [ratio, size] : cases) {
        NewGedcomImport window(nullptr, ratio);
        EXPECT_EQ(window.size(), size) << ratio;
    }
}

TEST_F(NewGedcomImportTest, NoControlCoversAnotherAtAnySize) {
    // Maximising comes first because the loop takes the main window's current ratio as its middle
    // case. The check after the loop makes sure that this ratio was a real enlargement and not
    // another 1.0.
    ShowMaximisedWithResizing();
    for (const double ratio : {1.0, Main::CurrentResizeRatio(), 2.0}) {
        NewGedcomImport gedcom(nullptr, ratio);
        gedcom.show();
        // Lets pending layout and resize events run, so that the measured positions are the final
        // ones.
        QApplication::processEvents();
        const QVector<QWidget*> controls = {gedcom.Label1,         gedcom.AncestorList,
                                            gedcom.NameSearch,     gedcom.btnSaveAncestors,
                                            gedcom.btnLoadGedcom,  gedcom.btnOkay,
                                            gedcom.Profile_Listbox};
        // Maps each control into the window's own coordinates, because positions relative to
        // different parents could not be compared.
        const auto place = [&gedcom](QWidget* control) {
            return QRect(control->mapTo(&gedcom, QPoint(0, 0)), control->size());
        };
        for (qsizetype i = 0; i < controls.size(); ++i) {
            EXPECT_TRUE(gedcom.rect().contains(place(controls[i]))) << ratio << " " << i;
            // Starting at i + 1 tests each pair once, 21 pairs for the seven controls, and never a
            // control against itself.
            for (qsizetype j = i + 1; j < controls.size(); ++j)
                EXPECT_FALSE(place(controls[i]).intersects(place(controls[j])))
                    << "ratio " << ratio << ": " << i << " and " << j;
        }
    }
    EXPECT_GT(Main::CurrentResizeRatio(), 1.3);
}

TEST_F(NewGedcomImportTest, AFileIsListedByShownNameWithTheBirthYear) {
    auto window = Open(File(kFamilyFile));
    EXPECT_EQ(window->windowTitle(), "Import Gedcom Ancestors");
    EXPECT_EQ(platform.fileDialogs.at(0).filter, App::gedcomType.Filter());
    EXPECT_EQ(Column(window->AncestorList, 0),
              QStringList({"Carver, Hannah", "Carver, Thomas", "Lindqvist, Ruth"}));
    // The range from 1840 to 1850 is shown by its later year, and a person without a birth gets an
    // empty cell.
    EXPECT_EQ(Column(window->AncestorList, 1), QStringList({"", "b. 1850", "b. 1851"}));
    EXPECT_EQ(Column(window->AncestorList, 2), QStringList({"2", "2", "2"}));
    EXPECT_EQ(window->AncestorList->RowTextColor(0), App::ColorPaternal);
    EXPECT_EQ(Column(window->Profile_Listbox, 0), QStringList({"Ann Profile", "Bo Profile"}));
    EXPECT_EQ(window->Profile_Listbox->RowTag(1).toLongLong(), profiles[1]);

    const qint64 thomas = window->AncestorList->RowTag(1).toLongLong();
    // GetAncestor takes the number of the GEDCOM id, so 1 stands for @I1@, Thomas. He is in row 1
    // of the list as well, and that row's tag must hold the same Id.
    std::optional<RowSet> row = window->GetAncestor(1);
    ASSERT_TRUE(row && !row->AfterLastRow());
    EXPECT_EQ(row->Integer("Id"), thomas);
    // The family record names @I1@ as husband and @I3@ as child, which makes person 1 the father
    // of person 3.
    EXPECT_EQ(window->GetAncestor(3)->Integer("FatherId"), 1);
    // An unknown person gives a result without rows. That differs from the missing result that
    // comes back when no file has been staged yet.
    EXPECT_EQ(window->GetAncestor(99)->RowCount(), 0);
    EXPECT_EQ(platform.cursors.last(), Platform::Cursor::Pointer);
    EXPECT_TRUE(platform.messages.isEmpty());
}

TEST_F(NewGedcomImportTest, ReturnFindsTheFirstNameByTheStartOfItsStoredForm) {
    auto window = Open(File(kFamilyFile));
    // Types the text, sends one key and returns the selected row. The selection carries over from
    // one search to the next, so a search that does nothing returns the previous row.
    auto search = [&](const QString& text, const QString& key = "\r") {
        window->NameSearch->setText(text);
        window->NameSearch_KeyUp(key);
        return window->AncestorList->ListIndex();
    };
    // Row 2 is selected first, so a search that began at the selection would miss the Carvers
    // above it.
    window->AncestorList->SetListIndex(2);
    EXPECT_EQ(search("carv"), 0) << "from the top, whatever is selected";
    EXPECT_EQ(search("lind", "a"), 0) << "only Return searches";
    // An empty search keeps the selection and gives no message, while a text without a match keeps
    // it too but is reported.
    EXPECT_EQ(search(""), 0);
    EXPECT_TRUE(platform.messages.isEmpty());
    EXPECT_EQ(search("Xyz"), 0);
    EXPECT_EQ(platform.messages, QStringList({"Xyz not found"}));
}

// Under the privacy option the list shows disguises, yet it is ordered and
// searched by the stored names, in both forms of the disguise.
TEST_F(NewGedcomImportTest, ThePrivateListSortsAndSearchesByTheStoredNames) {
    auto window = Open(File(kFamilyFile));
    App::Options.Privatize = true;
    for (const bool initials : {false, true}) {
        SCOPED_TRACE(initials ? "initials" : "scrambled");
        App::UseInitialsLastName = initials;
        // The window was filled before the option was set, so the list has to be loaded again for
        // each form of the disguise.
        window->LoadAncestors();
        platform.messages.clear();
        const QStringList stored = {"Carver, Hannah", "Carver, Thomas", "Lindqvist, Ruth"};
        for (int row = 0; row < stored.size(); ++row) {
            EXPECT_NE(window->AncestorList->Cell(row, 0), stored[row]);
            // Nine characters are just enough to tell the two Carvers apart: "carver, h" finds row
            // 0 and "carver, t" row 1. Lower case shows that the search ignores case.
            window->NameSearch->setText(stored[row].left(9).toLower());
            window->NameSearch_KeyUp("\r");
            EXPECT_EQ(window->AncestorList->ListIndex(), row) << stored[row].toStdString();
        }
        EXPECT_TRUE(platform.messages.isEmpty()) << platform.messages.join('|').toStdString();
    }
    // Both settings belong to the whole program and would otherwise stay on for the tests that
    // follow.
    App::UseInitialsLastName = false;
    App::Options.Privatize = false;
}

TEST_F(NewGedcomImportTest, LoadAncestorsIsEnabledOnlyWithBothSelections) {
    auto window = Open(File(kFamilyFile));
    // The button starts enabled although nothing is selected. Its state is worked out from the
    // first selection change onwards, so one selected list is enough to disable it.
    EXPECT_TRUE(window->btnSaveAncestors->isEnabled()) << "its state as built";
    window->AncestorList->SetListIndex(0);
    EXPECT_FALSE(window->btnSaveAncestors->isEnabled());
    window->Profile_Listbox->SetListIndex(1);
    EXPECT_TRUE(window->btnSaveAncestors->isEnabled());
    window->AncestorList->SetListIndex(-1);
    EXPECT_FALSE(window->btnSaveAncestors->isEnabled());
    window->AncestorList->SetListIndex(1);
    EXPECT_TRUE(window->btnSaveAncestors->isEnabled());
}

TEST_F(NewGedcomImportTest, TheSaveQuestionNamesBothAndNoLeavesEverything) {
    auto window = Open(File(kFamilyFile));
    // The button is still enabled as built, so the click reaches the handler. The handler has to
    // notice the missing selections itself, and it disables the button instead of asking.
    UiEvents::Click(window->btnSaveAncestors);
    EXPECT_TRUE(platform.questions.isEmpty()) << "no selection: nothing happens";
    EXPECT_FALSE(window->btnSaveAncestors->isEnabled());

    window->AncestorList->SetListIndex(1);
    window->Profile_Listbox->SetListIndex(0);
    // Alternate is the answer No. Both Ids then remain at -1 and the list is untouched, so the
    // user can correct the selection and try again.
    platform.answers.push_back(Platform::Answer::Alternate);
    UiEvents::Click(window->btnSaveAncestors);
    ASSERT_EQ(platform.questions.size(), 1);
    EXPECT_EQ(platform.questions[0].message, "Is Carver, Thomas the same person as Ann Profile?");
    EXPECT_EQ(platform.questions[0].explanation,
              "If not, data will be loaded into the wrong profile.");
    EXPECT_EQ(window->pId, -1);
    EXPECT_EQ(window->aId, -1);
    EXPECT_EQ(window->AncestorList->RowCount(), 3);
}

TEST_F(NewGedcomImportTest, ReloadReplacesThePeopleAndACancelledOneEmptiesTheList) {
    auto window = Open(File(kFamilyFile));
    // The second file holds one person, numbered 7, so none of the first file's people can be
    // mistaken for it.
    platform.fileNames.push_back(File("0 @I7@ INDI\n1 NAME Elias /Pike/\n", "second.ged"));
    UiEvents::Click(window->btnLoadGedcom);
    EXPECT_EQ(Column(window->AncestorList, 0), QStringList({"Pike, Elias"}));

    // Kept to compare after the cancelled load. No file name is queued for that click, which the
    // platform treats as a cancel: the visible list is emptied, but the same staging object still
    // finds person 7.
    GedcomStaging* staging = window->inMemoryDB();
    UiEvents::Click(window->btnLoadGedcom);  // cancelled
    EXPECT_EQ(platform.messages, QStringList({"Import aborted"}));
    EXPECT_EQ(window->AncestorList->RowCount(), 0);
    EXPECT_EQ(window->inMemoryDB(), staging) << "the earlier staging stays";
    EXPECT_EQ(window->GetAncestor(7)->RowCount(), 1);
}

TEST_F(NewGedcomImportTest, BadFilesGiveAMessageAndKeepTheEarlierStaging) {
    // Cancelling the very first load leaves no staging at all, so GetAncestor returns no value
    // rather than an empty result.
    auto window = Open("");
    EXPECT_EQ(platform.messages, QStringList({"Import aborted"}));
    EXPECT_EQ(window->AncestorList->RowCount(), 0);
    EXPECT_FALSE(window->GetAncestor(1));

    // The number of people tells which staging is in place after the load: 3 means the earlier
    // family was kept, while 0 or 1 means the file was read and replaced it.
    struct Case {
        QString path;
        const char* message;
        int people;
    };
    // A missing file counts as a cancel and a folder cannot be read, so both keep the earlier
    // people. The id "@I1" lacks its closing sign and yields no person. In the last case \xE9 is a
    // Latin-1 letter that is not valid UTF-8; the characters after it are not hex digits, which
    // would otherwise become part of the escape.
    const Case cases[] = {
        {HomeFolder() + "/missing.ged", "Import aborted", 3},
        {HomeFolder(), "Could not read the file ", 3},
        {File("0 @I1 INDI\n1 NAME A /B/\n0 @F1@ FAM\n", "ids.ged"), "No people found in this file",
         0},
        {File("\n\n\r\n", "empty.ged"), "No people found in this file", 0},
        {File("0 @I1@ INDI\n1 NAME Ren\xE9 /Dupr\xE9/\n", "latin1.ged"),
         "This file is not UTF-8 text: accented letters may be shown wrongly", 1},
    };
    for (const Case& c : cases) {
        // Loads the good family again before each case, so that a count of 3 can only come from a
        // staging that was kept. The messages are cleared afterwards to leave just those of the
        // bad file.
        platform.fileNames.push_back(File(kFamilyFile));
        UiEvents::Click(window->btnLoadGedcom);
        platform.messages.clear();
        platform.fileNames.push_back(c.path);
        UiEvents::Click(window->btnLoadGedcom);
        ASSERT_EQ(platform.messages.size(), 1) << c.message;
        EXPECT_TRUE(platform.messages[0].startsWith(c.message))
            << platform.messages[0].toStdString();
        EXPECT_EQ(window->inMemoryDB()->GetData("SELECT * FROM Ancestors")->RowCount(), c.people)
            << c.message;
    }
    // Depends on the Latin-1 case being the last in the table: its letters are still read
    // correctly in spite of the warning.
    EXPECT_EQ(window->AncestorList->Cell(0, 0), QString::fromUtf8("Dupr\u00e9, Ren\u00e9"));
}

TEST_F(NewGedcomImportTest, ClosingEmptiesTheHandOverTableAndShowsTheAncestorsPage) {
    const std::pair<const char*, std::function<void(NewGedcomImport&)>> ways[] = {
        {"the Close button", [](NewGedcomImport& w) { UiEvents::Click(w.btnOkay); }},
        {"the close box", [](NewGedcomImport& w) { w.close(); }},
        {"Escape", [](NewGedcomImport& w) { UiEvents::Key(&w, Qt::Key_Escape); }},
    };
    for (const auto& [way, leave] : ways) {
        SCOPED_TRACE(way);
        // Each way of leaving starts with a row in the table and with the Profiles page showing,
        // so an empty table and the Ancestors page must be the work of the close.
        App::db->InsertRow("Ancestors", {"ProfileId", "GedcomId"}, {profiles[0], 1});
        window->myPagePanel()->SetSelectedPanelIndex(Main::kProfilesPage);
        // The load is cancelled and nothing is saved, hence the close has no question to ask.
        auto gedcom = Open("");
        leave(*gedcom);
        EXPECT_FALSE(gedcom->isVisible());
        EXPECT_EQ(TableRows::Count("Ancestors"), 0);
        EXPECT_EQ(window->myPagePanel()->SelectedPanelIndex(), Main::kAncestorsPage);
        EXPECT_TRUE(platform.questions.isEmpty());
    }
}

TEST_F(NewGedcomImportTest, TheOpenerNeedsAProfileAndHoldsTheWindowWhileShown) {
    QPointer<NewGedcomImport> held;
    window->SetCurrentProfile(-1);
    // Without a current profile the opener gives its message and returns. No file name is queued
    // and no window is expected.
    GedcomOpener::btnLoadGedcom_MouseUp(held, nullptr);
    EXPECT_EQ(platform.messages, QStringList({"Add Profile before loading gedcom"}));

    window->SetCurrentProfile(profiles[0]);
    platform.messages.clear();
    platform.fileNames.push_back(File(kFamilyFile));
    bool heldWhileShown = false;
    // Has to be set before the call, because the opener returns only after the window has closed.
    // The timer fires in the event loop that runs meanwhile, looks at the window and closes it;
    // without that close the test would hang.
    QTimer::singleShot(0, [&] {
        heldWhileShown = held && held->isVisible() && held->AncestorList->RowCount() == 3;
        if (held) held->close();
    });
    GedcomOpener::btnLoadGedcom_MouseUp(held, nullptr);
    EXPECT_TRUE(heldWhileShown);
    // A QPointer becomes null when its object is destroyed, so this shows that the opener does not
    // leave the closed window behind.
    EXPECT_TRUE(held.isNull());
    EXPECT_TRUE(platform.messages.isEmpty());
}

// An Ancestors page that notes the calls of the tree's derived data.
class DerivedDataPage : public AncestorContainer {
  public:
    // Keeps a reference to the caller's list, which must therefore outlive the page.
    DerivedDataPage(QWidget* parent, QStringList& calls) : AncestorContainer(parent), m_calls(calls) {}
    void StandardizeSurnames(qint64 profileId) override {
        m_calls.append(QString("standardize %1").arg(profileId));
    }
    void SetGroupNames(qint64 profileId) override {
        m_calls.append(QString("group names %1").arg(profileId));
    }
    // Joins the surnames with a comma and no space, the form in which the tests expect them, and
    // reports success so that the save goes on.
    bool UpdateProfileSurnames(qint64 profileId, const QStringList& surnames) override {
        m_calls.append(QString("surnames %1: %2").arg(profileId).arg(surnames.join(",")));
        return true;
    }

  private:
    QStringList& m_calls;
};

// Passed to Main so that it builds the recording page as its Ancestors page. Pages refer to the
// list and not to the factory, which may therefore be a temporary.
class DerivedDataPages : public MainPageFactory {
  public:
    explicit DerivedDataPages(QStringList& calls) : m_calls(calls) {}
    AncestorContainer* MakeAncestorPage(QWidget* parent) const override {
        return new DerivedDataPage(parent, m_calls);
    }

  private:
    QStringList& m_calls;
};

// Adds a main window with the recording page and an import window that already lists the family.
class GedcomSaveWindowTest : public NewGedcomImportTest {
  protected:
    void SetUp() override {
        NewGedcomImportTest::SetUp();
        // The link is taken away before the old main window is destroyed, so it never points to a
        // dead window. The new one is linked and given a profile before the import window opens.
        MainLink::Install(nullptr);
        window.reset();
        window = std::make_unique<Main>(DerivedDataPages(calls));
        MainLink::Install(window.get());
        window->SetCurrentProfile(profiles[0]);
        gedcom = Open(File(kFamilyFile));
    }
    // Saves the listed person (row of the shown names) for the profile (row).
    void SaveFor(int personRow, int profileRow) {
        // Both rows are selected before the click, since the button is disabled otherwise, and the
        // Yes is queued before the question comes.
        gedcom->AncestorList->SetListIndex(personRow);
        gedcom->Profile_Listbox->SetListIndex(profileRow);
        platform.answers.push_back(Platform::Answer::Action);
        UiEvents::Click(gedcom->btnSaveAncestors);
    }
    // Rows come in the order in which they were stored, not by Seq. That is why the saved tree
    // reads 1, 3, 2.
    QStringList Tree(qint64 profileId) {
        QStringList rows;
        RowSet tree = App::db->Query(
            "SELECT Seq, Name FROM ProfileAhnentafel WHERE ProfileId = ? ORDER BY Id", {profileId});
        for (; !tree.AfterLastRow(); tree.MoveToNextRow())
            rows.append(QString::number(tree.Integer("Seq")) + " " + tree.Text("Name"));
        return rows;
    }

    QStringList calls;
    std::unique_ptr<NewGedcomImport> gedcom;
};

TEST_F(GedcomSaveWindowTest, ASaveBuildsTheTreeAndLeavesTheWindowReady) {
    SaveFor(0, 1);  // Hannah Carver for Bo Profile
    EXPECT_EQ(platform.messages, QStringList({"Gedcom load complete"}));
    EXPECT_EQ(platform.explanations, QStringList({"3 persons in the profile's tree"}));
    EXPECT_EQ(Tree(profiles[1]),
              QStringList({"1 Carver, Hannah", "3 Lindqvist, Ruth", "2 Carver, Thomas"}));
    // The profile remembers the person it was loaded from: Hannah is @I3@, hence 3.
    EXPECT_EQ(TableRows::Read("SELECT GedcomId FROM Profiles WHERE Id = ?", {profiles[1]}), 3);
    // Carver appears once although two people bear it. Standardizing and group names are absent
    // here, because they wait until the window closes.
    EXPECT_EQ(calls, QStringList({QString("surnames %1: Carver,Lindqvist").arg(profiles[1])}));
    EXPECT_TRUE(gedcom->MadeAChange);
    EXPECT_TRUE(gedcom->ContentsBlock->isEnabled());
    EXPECT_TRUE(window->myPagePanel()->isEnabled());
    EXPECT_EQ(platform.cursors.last(), Platform::Cursor::Pointer);
    EXPECT_EQ(gedcom->AncestorList->RowCount(), 3) << "the lists stay for another save";
}

TEST_F(GedcomSaveWindowTest, AFailedSaveIsReportedAndChangesNothing) {
    App::db->InsertRow("ProfileAhnentafel", {"ProfileId", "Seq", "Name"}, {profiles[1], 1, "Old, Tree"});
    // Comes after the old row is inserted, which the refusal would stop as well.
    TableRows::RefuseWrites("ProfileAhnentafel");
    SaveFor(0, 1);
    ASSERT_EQ(platform.messages.size(), 1);
    EXPECT_TRUE(platform.messages[0].contains("refused")) << platform.messages[0].toStdString();
    // The old tree must survive, so nothing that the save removed before the refused write may
    // stay removed.
    EXPECT_EQ(Tree(profiles[1]), QStringList({"1 Old, Tree"}));
    EXPECT_EQ(TableRows::Count("Ancestors"), 0);
    EXPECT_FALSE(gedcom->MadeAChange);
    EXPECT_TRUE(gedcom->ContentsBlock->isEnabled());
    EXPECT_TRUE(window->myPagePanel()->isEnabled());
    EXPECT_EQ(platform.cursors.last(), Platform::Cursor::Pointer);

    UiEvents::Click(gedcom->btnOkay);
    EXPECT_TRUE(platform.questions.size() == 1) << "only the save's question; no set-up offer";
}

TEST_F(GedcomSaveWindowTest, ClosingSetsUpTheGroupNamesOfTheTreesSavedHere) {
    // A profile whose tree was not saved in this window. It must not appear among the calls made
    // at the close.
    const qint64 other = App::db->InsertRow("Profiles", {"Name"}, {"Cy Profile"});
    App::db->InsertRow("ProfileAhnentafel", {"ProfileId", "Seq", "Name"}, {other, 1, "Hand, Made"});
    SaveFor(0, 1);
    SaveFor(1, 0);  // Thomas Carver for Ann Profile
    SaveFor(0, 1);
    // Bo's tree was saved twice, yet there are 3 rows and not 6: a repeated save replaces the
    // earlier rows of its profile.
    EXPECT_EQ(TableRows::Count("Ancestors", "ProfileId = ?", {profiles[1]}), 3)
        << "the first profile's rows stay until the window closes";
    calls.clear();
    platform.questions.clear();
    platform.answers.push_back(Platform::Answer::Action);
    UiEvents::Click(gedcom->btnOkay);
    ASSERT_EQ(platform.questions.size(), 1);
    EXPECT_EQ(platform.questions[0].message,
              "Do you want to automatically set up TSK Group Names for Ancestors?");
    // Bo comes first because he was saved first, and only once despite his two saves. For each
    // profile the surnames are standardized before the group names are set.
    EXPECT_EQ(calls, QStringList({QString("standardize %1").arg(profiles[1]),
                                  QString("group names %1").arg(profiles[1]),
                                  QString("standardize %1").arg(profiles[0]),
                                  QString("group names %1").arg(profiles[0])}));
    EXPECT_EQ(TableRows::Count("Ancestors"), 0);
    EXPECT_EQ(window->myPagePanel()->SelectedPanelIndex(), Main::kAncestorsPage);
}

// The Ancestors page, from which the window opened, and the MRCA lists of the
// DNA comparison tab show the saved tree at once, whatever the close's answer:
// the new rows take the Ids of the replaced ones.
TEST_F(GedcomSaveWindowTest, ThePagesShowTheSavedTreeWhateverTheCloseAnswers) {
    const qint64 relative = App::db->InsertRow("Relatives", {"Relative_Name"}, {"Ada Lind"});
    App::db->InsertRow("RelativeToProfile", {"RelativeId", "ProfileId"}, {relative, profiles[0]});
    const qint64 segment = App::db->InsertRow(
        "Matches", {"ProfileId", "RelativeId", "Chr", "Start_Point", "End_Point", "cMs"},
        {profiles[0], relative, 1, 10.0, 20.0, 12.0});
    // Each name shown with the stored name of the row it stands for.
    using Shown = QVector<std::pair<QString, QString>>;
    // Looks up what the Id stands for now. A page that was not refreshed would show "Old, Root"
    // while the same Id already belongs to a new person, and the two names would differ.
    auto stored = [](const QVariant& id) {
        return TableRows::Read("SELECT Name FROM ProfileAhnentafel WHERE Id = ?", {id}).toString();
    };
    auto shownTree = [this, &stored] {
        Shown rows;
        const ListBox& list = *window->AncestorPage()->AncestorList;
        for (int row = 0; row < list.RowCount(); ++row)
            rows.append({list.Cell(row, TreeListRow::Name), stored(list.RowTag(row))});
        return rows;
    };
    // Collects both lists of the tab, so it does not matter in which of them a person is offered.
    auto offeredMRCAs = [this, &stored] {
        Shown names;
        const MRCAContainer& tab = *window->RelativePage()->AssignMRCAs;
        for (const auto* list : {&tab.plist, &tab.mlist})
            for (const AncestorList& person : *list) names.append({person.Name, stored(person.Id)});
        return names;
    };
    for (const bool setUpGroups : {false, true}) {
        // Restores a two-person tree for each answer, with generations 0 and 1, so that the second
        // pass again starts from old names.
        App::db->Execute("DELETE FROM ProfileAhnentafel");
        for (const auto& [seq, name] : {std::pair{1, "Old, Root"}, std::pair{2, "Old, Father"}})
            App::db->InsertRow("ProfileAhnentafel", {"ProfileId", "Seq", "Name", "Generation"},
                               {profiles[0], seq, name, seq - 1});
        // Fills the MRCA lists and the Ancestors page from the old tree. The size checks below
        // prove that there was something outdated to replace.
        window->RelativePage()->LoadRelativeRecord(relative, segment);
        window->myPagePanel()->SetSelectedPanelIndex(Main::kAncestorsPage);
        window->AncestorPage()->LoadAncestors();
        ASSERT_EQ(shownTree().size(), 2);
        ASSERT_EQ(offeredMRCAs().size(), 1);

        gedcom = Open(File(kFamilyFile));
        SaveFor(0, 0);  // Hannah Carver for Ann Profile
        // Answers the question of the close. It is queued after SaveFor, whose own answer has been
        // used by then.
        platform.answers.push_back(setUpGroups ? Platform::Answer::Action
                                               : Platform::Answer::Alternate);
        UiEvents::Click(gedcom->btnOkay);
        // Runs refreshes that were posted to the event loop, before the pages are read.
        QApplication::processEvents();

        const Shown tree = shownTree();
        EXPECT_EQ(tree.size(), 3) << setUpGroups;
        for (const auto& [shown, storedName] : tree) {
            EXPECT_EQ(shown, storedName) << setUpGroups;
            EXPECT_FALSE(shown.startsWith("Old")) << shown.toStdString();
        }
        const Shown offered = offeredMRCAs();
        // One fewer than the three people of the tree, just as the old tree of two offered one.
        EXPECT_EQ(offered.size(), 2) << setUpGroups;
        for (const auto& [name, storedName] : offered) {
            EXPECT_EQ(name, storedName) << setUpGroups;
            EXPECT_FALSE(name.startsWith("Old")) << name.toStdString();
        }
    }
}

}  // namespace
