/*
 * Drives the database cleanup page inside the main window: its list of routines, its pickers and
 * criteria, and the review list with its buttons. A test queues answers, double-clicks a routine
 * by its Id, and checks the questions, messages, table rows and lists that result. A question
 * without a queued answer counts as No. Routine 0 only fills the review; the table changes when
 * the review is applied. The counter clearedLists shows whether a routine reached the end step
 * that several of them share.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "app/App.h"
#include "db/DatabaseKey.h"
#include "maintenance/ui/NotesReplace.h"
#include "options/DatabaseStatistics.h"
#include "options/ui/DatabaseCleanup.h"
#include "options/ui/OptionsContainer.h"
#include "relatives/ui/RelativeContainer.h"
#include "support/DamagedPages.h"
#include "support/TableRows.h"
#include "ui/CustomButton.h"
#include "ui/CustomTextField.h"
#include "ui/ListBox.h"
#include "ui/MainFixture.h"
#include "ui/PagePanel.h"

namespace {

class DatabaseCleanupTest : public MainFixture {
  protected:
    void SetUp() override {
        MainFixture::SetUp();
        OpenNewDatabase("Routines.sqlite");
        // Two profiles share a name, so the picker's choice has to be checked by Id; the rows get
        // 1, 2 and 3.
        for (const char* name : {"Ann", "Bob", "Bob"})
            App::db->InsertRow("Profiles", {"Name"}, {QString(name)});
        App::db->InsertRow("Relatives", {"Id", "Relative_Name"}, {5, "R"});
        // The page calls this at the common end of a routine; here it only counts the calls.
        Page().ClearRelativeList = [this] { ++clearedLists; };
        platform.messages.clear();
    }
    DatabaseCleanup& Page() { return *window->OptionsPage()->DatabaseCleanupPage; }
    int RowOf(const QString& id) {
        for (int row = 0; row < Page().DatabaseRoutines->RowCount(); ++row)
            if (Page().DatabaseRoutines->Cell(row, 0) == id) return row;
        // The -1 goes on to SetListIndex as no selection, so a mistyped Id runs nothing and shows
        // up as a missing question.
        return -1;
    }
    void DoubleClick(const QString& id) {
        Page().DatabaseRoutines->SetListIndex(RowOf(id));
        Page().DatabaseRoutines_DoubleClick();
    }
    static qint64 AddSegment(double cms) {
        return App::db->InsertRow("Matches",
                                  {"ProfileId", "Profile_Name", "RelativeId", "Relative_Name",
                                   "Chr", "Start_Point", "End_Point", "cMs", "SNPs"},
                                  {1, "Ann", 5, "R", 3, 10.0, 20.0, cms, 700});
    }
    int clearedLists = 0;
};

TEST_F(DatabaseCleanupTest, CatalogueHasFourCentredHeadingsOverTwentyFiveRoutines) {
    ListBox& list = *Page().DatabaseRoutines;
    ASSERT_EQ(list.RowCount(), 29);
    QStringList headings;
    for (int row = 0; row < list.RowCount(); ++row) {
        if (list.Cell(row, 0) != "-1") continue;
        headings.append(list.Cell(row, 1));
        EXPECT_TRUE(list.CellBold(row, 1));
    }
    EXPECT_EQ(headings, QStringList({"DNA Segment Routines", "Relative Data Routines",
                                     "Ahnentafel Routines", "Miscellaneous"}));
    EXPECT_TRUE(list.isColumnHidden(0));
    EXPECT_EQ(list.Cell(3, 1), "Delete Chromosome data less than minimum cMs");
}

TEST_F(DatabaseCleanupTest, PickersAndCriteria) {
    // Opening the tab sets cMs and SNPs back to the import options but leaves the length as typed.
    Page().cmsCriteria->setText("10");
    Page().snpsCriteria->setText("800");
    Page().lengthCriteria->setText("3");
    window->OptionsPage()->btnDBCleanupTab_MouseUp(0, 0);
    EXPECT_EQ(Page().cmsCriteria->text(), QString::number(App::Options.ImportCMS));
    EXPECT_EQ(Page().snpsCriteria->text(), QString::number(App::Options.ImportSNPs));
    EXPECT_EQ(Page().lengthCriteria->text(), "3");
    // One entry for no particular profile stands before the three stored ones, so index 2 is the
    // second stored profile. ProfileId is -1 while that first entry is chosen.
    EXPECT_EQ(Page().SelectProfile->count(), 4);
    EXPECT_EQ(Page().ProfileId, -1);

    Page().SelectProfile->setCurrentIndex(2);
    EXPECT_EQ(Page().ProfileId, 2) << "the first of two profiles named Bob";
    // A text that fits no entry leaves the last chosen profile in force.
    Page().SelectProfile->setEditText("Nobody");
    EXPECT_EQ(Page().ProfileId, 2);
    Page().SelectProfile->setCurrentIndex(0);
    EXPECT_EQ(Page().ProfileId, -1);

    EXPECT_EQ(Page().SelectSource->itemText(0), "All Sources");
    EXPECT_EQ(Page().SelectSource->findText("Combined"), -1);

    QString typed = "12345";
    int at = 0;
    EXPECT_NE(Page().cmsCriteria->validator()->validate(typed, at), QValidator::Acceptable);
    typed = "";
    EXPECT_EQ(Page().cmsCriteria->validator()->validate(typed, at), QValidator::Acceptable);
}

// The source list is filled again whenever the options page is shown; the
// source the user chose, or the text typed into the box, stays.
TEST_F(DatabaseCleanupTest, ShowingThePageAgainKeepsTheChosenOrTypedSource) {
    PagePanel& pages = *window->myPagePanel();
    QComboBox& sources = *Page().SelectSource;
    const auto showAgain = [&] {
        pages.SetSelectedPanelIndex(Main::kHelpPage);
        pages.SetSelectedPanelIndex(Main::kOptionsPage);
    };
    showAgain();
    window->OptionsPage()->btnDBCleanupTab_MouseUp(0, 0);
    EXPECT_EQ(sources.currentText(), "All Sources");
    sources.setCurrentIndex(sources.findText("FTDNA"));
    showAgain();
    EXPECT_EQ(sources.currentText(), "FTDNA");
    EXPECT_EQ(sources.currentIndex(), sources.findText("FTDNA"));
    // "FTD" is the beginning of "FTDNA"; the refill must neither complete it nor put that entry in
    // its place.
    sources.setEditText("FTD");
    showAgain();
    EXPECT_EQ(sources.currentText(), "FTD");
    EXPECT_EQ(sources.itemText(0), "All Sources");
}

TEST_F(DatabaseCleanupTest, DispatchTableGivesEachRoutineItsEnd) {
    struct Case {
        const char* id;
        const char* question;  // the first question's title; empty for none
        // True where the shared end is reached although the question was answered No, or none was
        // asked: a heading, with its Id -1, gets there too.
        bool commonEnd;
    } const cases[] = {
        {"-1", "", true},
        {"0", "Delete DNA Segments", false},
        {"3", "Delete or Hide False Positive Segments?", false},
        {"9", "Lock Ahnentafels?", true},
        {"10", "Remove Unused Group Names?", false},
        {"11", "Remove Triangulation/ICW Data?", false},
        {"12", "Remove Segment Data?", false},
        {"15", "Assign MRCA Triangulation Groups?", false},
        {"18", "Delete Triangulations?", false},
        {"20", "Assign Group Names?", true},
        {"21", "Unlock Ahnentafels?", true},
        {"22", "Cleanup Ahnentafels?", false},
        {"26", "Defrag Database", true},
        {"27", "Assign Group Names?", true},
    };
    for (const Case& c : cases) {
        platform.questions.clear();
        clearedLists = 0;
        DoubleClick(c.id);  // every question answered No
        EXPECT_EQ(platform.questions.isEmpty() ? QString() : platform.questions.at(0).title,
                  QString(c.question))
            << c.id;
        EXPECT_EQ(clearedLists, c.commonEnd ? 1 : 0) << c.id;
    }

    platform.questions.clear();
    clearedLists = 0;
    // With no row selected the handler stops before the shared end, unlike the heading above.
    Page().DatabaseRoutines->SetListIndex(-1);
    Page().DatabaseRoutines_DoubleClick();
    EXPECT_TRUE(platform.questions.isEmpty());
    EXPECT_EQ(clearedLists, 0);
}

TEST_F(DatabaseCleanupTest, SeveralSelectedRunTheFirstAndADatabaseErrorSkipsTheCommonEnd) {
    ListBox& list = *Page().DatabaseRoutines;
    list.SetListIndex(RowOf("12"));
    // Routine 12 is selected first and 0 added to it, yet only 0 runs: one double click starts one
    // routine, and the order of selecting does not decide which.
    list.selectionModel()->select(list.model()->index(RowOf("0"), 1),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    Page().DatabaseRoutines_DoubleClick();
    ASSERT_EQ(platform.questions.size(), 1);
    EXPECT_EQ(platform.questions.at(0).title, "Delete DNA Segments");

    // The missing table name makes the delete fail after the question was answered with yes. The
    // error is reported and ends the routine.
    App::db->Execute("ALTER TABLE Triangulations RENAME TO Gone");
    platform.answers.push_back(Platform::Answer::Action);
    DoubleClick("18");
    ASSERT_FALSE(platform.messages.isEmpty());
    EXPECT_TRUE(
        platform.messages.last().startsWith("DatabaseRoutines/DoubleClicked Database Error: "));
    EXPECT_EQ(clearedLists, 0);
}

TEST_F(DatabaseCleanupTest, ReviewIsTrimmedCopiedAndApplied) {
    const qint64 low = AddSegment(2.0);
    const qint64 lower = AddSegment(1.0);
    App::db->InsertRow("Matches",
                       {"ProfileId", "Profile_Name", "RelativeId", "Relative_Name", "Chr",
                        "Start_Point", "End_Point", "cMs", "SNPs"},
                       {1, "=Ann", 5, "R", 3, 10.0, 20.0, 1.5, 700});
    platform.answers.push_back(Platform::Answer::Action);
    DoubleClick("0");
    ListBox& review = *Page().ChangeList;
    ASSERT_EQ(review.RowCount(), 3);
    EXPECT_TRUE(Page().btnCleanUp->isEnabled());
    EXPECT_EQ(Page().btnCleanUp->Caption(), "Delete All");

    review.SetListIndex(1);
    Page().ChangeList_ContextualMenuAction("Copy List to Clipboard");
    // The copy is the whole list from its first row, although row 1 is selected. The apostrophe
    // before "=Ann" keeps a spreadsheet from reading the line as a formula.
    EXPECT_TRUE(platform.clipboardText.startsWith("'=Ann vs R  3: 10.0-20.0 1.5 cMs 700 SNPs\n"));
    EXPECT_TRUE(platform.clipboardText.endsWith("SNPs\n"));

    // "=Ann" stands in row 0, so the segment of 1.5 cMs is taken off the list. Its row in Matches
    // stays, which is why it is found again further down.
    review.SetListIndex(0);
    Page().ChangeList_ContextualMenuAction("Remove this Item from List");
    ASSERT_EQ(review.RowCount(), 2);
    review.SetListIndex(-1);
    EXPECT_TRUE(Page().ChangeList_ConstructContextualMenu({5, 5}).isEmpty());

    // A later routine that finds nothing empties the list and turns its buttons off.
    platform.answers.push_back(Platform::Answer::Action);
    // No segment has less than 0 cMs, so this search comes back empty; with 7 below, all three are
    // found again.
    Page().cmsCriteria->setText("0");
    DoubleClick("0");
    EXPECT_EQ(review.RowCount(), 0);
    EXPECT_FALSE(Page().btnCleanUp->isEnabled());

    Page().cmsCriteria->setText("7");
    platform.answers.push_back(Platform::Answer::Action);
    DoubleClick("0");
    ASSERT_EQ(review.RowCount(), 3);
    review.SetListIndex(0);
    Page().ChangeList_ContextualMenuAction("Remove this Item from List");
    Page().btnCleanUp_MouseUp(0, 0);
    EXPECT_EQ(review.RowCount(), 0);
    EXPECT_EQ(TableRows::Count("Matches", "Id IN (?, ?)", {low, lower}), 0);
    EXPECT_EQ(TableRows::Count("Matches"), 1);
    EXPECT_EQ(platform.messages.last(), "DNA segments deleted: 2");
    EXPECT_FALSE(Page().btnCleanUp->isEnabled());
    EXPECT_EQ(platform.questions.last().title, "Defrag Database");
    EXPECT_EQ(window->LastPage, -1);
}

// A review of many segments fills the list with the search's rows by their
// place, so that only the rows shown make their texts; Delete All takes the
// rows from the search, trimmed and sorted as the list shows them.
TEST_F(DatabaseCleanupTest, ALongReviewMakesTheTextsOfTheRowsShownOnly) {
    // The recursive query makes i from 0 to 2999: relative R followed by i mod 50, chromosome 1 +
    // i mod 22, from i to i + 1. For i = 2859 this gives R9, chromosome 22 and 2859.0-2860.0,
    // which is the last row because "R9" sorts after "R49" as text.
    App::db->Execute(
        "INSERT INTO Matches (ProfileId, Profile_Name, RelativeId, Relative_Name, Chr, "
        "Start_Point, End_Point, cMs, SNPs) WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i + "
        "1 FROM k WHERE i < 2999) SELECT 1, 'Ann', 5, 'R' || (i % 50), 1 + i % 22, i, i + 1, "
        "1.0, 700 FROM k");
    platform.answers.push_back(Platform::Answer::Action);
    DoubleClick("0");
    ListBox& review = *Page().ChangeList;
    ASSERT_EQ(review.RowCount(), 3000);
    for (int row = 0; row < review.RowCount(); ++row)
        ASSERT_EQ(review.Model().RowKey(row), row) << "row " << row << " was made whole";
    EXPECT_EQ(review.Cell(0, 1), "Ann vs R0  1: 0.0-1.0 1.0 cMs 700 SNPs");
    EXPECT_EQ(review.Cell(2999, 1), "Ann vs R9  22: 2859.0-2860.0 1.0 cMs 700 SNPs");
    EXPECT_EQ(review.Cell(2999, 0), "Segment");

    // Trimmed and sorted, the list applies the rows it shows.
    const qint64 kept = review.RowTag(0).toLongLong();
    review.SetListIndex(0);
    Page().ChangeList_ContextualMenuAction("Remove this Item from List");
    review.SetSortedColumn(1, Qt::DescendingOrder);
    review.Sort();
    // The column sorts as text, so chromosome 8 comes above 22. R9 falls on odd i and so on even
    // chromosomes, which puts 8 on top; of its segments starting at 359, 909, 1459, 2009 and 2559,
    // "909" is the highest as text.
    EXPECT_EQ(review.Cell(0, 1), "Ann vs R9  8: 909.0-910.0 1.0 cMs 700 SNPs");
    int made = 0;
    // From here on, any text made for the list adds to the counter, which shows whether Delete All
    // does its work without them.
    review.Model().SetRowBuilder([&made](qint64) {
        ++made;
        return QStringList{"made", "made"};
    });
    Page().btnCleanUp_MouseUp(0, 0);
    EXPECT_EQ(made, 0) << "Delete All read the texts of the list";
    EXPECT_EQ(review.RowCount(), 0);
    EXPECT_EQ(TableRows::Count("Matches"), 1);
    EXPECT_EQ(TableRows::Count("Matches", "Id = ?", {kept}), 1);
    EXPECT_EQ(platform.messages.last(), "DNA segments deleted: 2,999");
}

TEST_F(DatabaseCleanupTest, ShownStatisticsAreCountedAgainAfterARoutine) {
    OptionsContainer& options = *window->OptionsPage();
    AddSegment(2.0);
    AddSegment(1.0);
    options.btnStats_MouseUp(0, 0);
    const QString before = options.DBStats->text();
    ASSERT_FALSE(before.isEmpty());
    platform.answers.push_back(Platform::Answer::Action);
    DoubleClick("0");
    Page().btnCleanUp_MouseUp(0, 0);
    // The recount waits in the event queue, so the queue has to run before the text is compared.
    // The text is checked against a fresh count and against the old one, which rules out a box
    // that never changed.
    QApplication::processEvents();
    EXPECT_EQ(options.DBStats->text(), Globals::DatabaseStatistics());
    EXPECT_NE(options.DBStats->text(), before);

    // Statistics not asked for stay unasked.
    options.DBStats->clear();
    platform.answers.push_back(Platform::Answer::Alternate);
    DoubleClick("11");
    QApplication::processEvents();
    EXPECT_TRUE(options.DBStats->text().isEmpty());
}

TEST_F(DatabaseCleanupTest, ALockedTableKeepsTheRowsListedWithOneMessage) {
    AddSegment(2.0);
    AddSegment(1.0);
    platform.answers.push_back(Platform::Answer::Action);
    DoubleClick("0");
    // Writes are refused only after the review is filled, so the search succeeds and the delete
    // fails.
    TableRows::RefuseWrites("Matches");
    Page().btnCleanUp_MouseUp(0, 0);
    EXPECT_EQ(Page().ChangeList->RowCount(), 2);
    EXPECT_EQ(platform.messages.size(), 1);
    EXPECT_EQ(TableRows::Count("Matches"), 2);

    Page().btnCancelCleanUp_MouseUp(0, 0);
    EXPECT_EQ(Page().ChangeList->RowCount(), 0);
    EXPECT_FALSE(Page().btnCleanUp->isEnabled());
    EXPECT_FALSE(Page().btnCancelCleanUp->isEnabled());
}

// The engine reports a page of an index that fails its check by its code
// alone, in the words of a logic error; the user is told that the file is damaged.
TEST_F(DatabaseCleanupTest, AReviewDeleteOnADamagedIndexSaysTheFileIsDamaged) {
    AddSegment(2.0);
    AddSegment(1.0);
    platform.answers.push_back(Platform::Answer::Action);
    DoubleClick("0");
    ASSERT_EQ(Page().ChangeList->RowCount(), 2);
    // SQLite numbers pages from 1, so root - 1 is the number of pages before the index's root
    // page. The database is closed before the file is changed and opened again after it, so that
    // no page read earlier is used in place of the damaged one.
    const qint64 root =
        TableRows::Read("SELECT rootpage FROM sqlite_master WHERE name = 'rIndex'").toLongLong();
    App::db->Close();
    DamagePage(App::db->Path(), root - 1);
    ASSERT_TRUE(App::db->Connect(Globals::DatabaseKey()));
    platform.messages.clear();
    Page().btnCleanUp_MouseUp(0, 0);
    EXPECT_EQ(platform.messages, QStringList({"Delete All Database Error: The file is damaged."}));
    EXPECT_EQ(Page().ChangeList->RowCount(), 2);
}

TEST_F(DatabaseCleanupTest, DoubleClickOpensOnlyARelativeRow) {
    // The third value is an Id whose table depends on the row: a segment of Matches in the first,
    // relative 5 in the second. Only the second has a page to open.
    Page().ShowReview({{"Segment", "P vs R", AddSegment(1.0)}, {"Delete Relatives", "R", 5}});
    Page().ChangeList->SetListIndex(0);
    Page().ChangeList_DoubleClick();
    EXPECT_NE(window->myPagePanel()->SelectedPanelIndex(), int(Main::kRelativeDetailPage));
    Page().ChangeList->SetListIndex(1);
    Page().ChangeList_DoubleClick();
    EXPECT_EQ(window->myPagePanel()->SelectedPanelIndex(), int(Main::kRelativeDetailPage));
    EXPECT_EQ(window->RelativePage()->Search->text(), "R");
}

TEST_F(DatabaseCleanupTest, TreeRoutinesRunToTheirMessages) {
    App::db->InsertRow("Ahnentafel", {"RelativeId", "Sequence", "Name", "Surname"},
                       {5, 1, "Jo Smith", "Smith"});
    App::db->InsertRow("Ahnentafel", {"RelativeId", "Sequence", "Name", "Surname"},
                       {5, 3, "Ann Doe", "Doe"});
    // The order matters, since each run starts from the lock the one before left: 27 sets it, 21
    // takes it off, 20 sets it again and 22 leaves it on.
    const struct {
        const char* id;
        const char* message;
        bool locked;
        int clearedLists;
    } runs[] = {
        {"27", "Finished", true, 1},
        {"21", "Ahnentafels Unlocked", false, 1},
        {"20", "Finished", true, 1},
        {"22", "Ahnentafels removed:  0", true, 0},
    };
    for (const auto& run : runs) {
        clearedLists = 0;
        platform.answers.push_back(Platform::Answer::Action);
        DoubleClick(run.id);
        EXPECT_EQ(platform.messages.last(), run.message) << run.id;
        EXPECT_EQ(
            TableRows::Read("SELECT Ahnentafel_is_Locked FROM Relatives WHERE Id = 5").toBool(),
            run.locked)
            << run.id;
        EXPECT_EQ(clearedLists, run.clearedLists) << run.id;
    }
    // In Ahnentafel numbering the parents of n are 2n and 2n + 1. Sequence 2, the father, is not
    // stored and 3, the mother, is a Doe, so the group of sequence 1 becomes "Unknown-Doe".
    EXPECT_EQ(TableRows::Read("SELECT GrpName FROM Ahnentafel WHERE Sequence = 1").toString(),
              "Unknown-Doe");
}

TEST_F(DatabaseCleanupTest, TheReplacementWindowOpensOnceAndEndsInTheCommonEnd) {
    App::db->Execute("UPDATE Relatives SET Short_Note = 'smith line' WHERE Id = 5");
    QWidget* shown = nullptr;
    // The window is modal and DoubleClick does not return until it closes, so the work on it is
    // queued beforehand and runs in the window's own event loop.
    QTimer::singleShot(0, [&] {
        auto* replace = qobject_cast<NotesReplace*>(App::ReplaceWindow);
        ASSERT_NE(replace, nullptr);
        shown = replace;
        EXPECT_TRUE(replace->isModal());
        // "SMITH" finds "smith" whatever the case; the new value goes in as typed.
        replace->OldValue->setText("SMITH");
        replace->NewValue->setText("Smyth");
        replace->btnGo->click();
    });
    DoubleClick("13");
    EXPECT_NE(shown, nullptr);
    EXPECT_EQ(App::ReplaceWindow, nullptr);
    EXPECT_TRUE(platform.questions.isEmpty());
    EXPECT_EQ(platform.messages, QStringList({"1 note values found and replaced"}));
    EXPECT_EQ(TableRows::Read("SELECT Short_Note FROM Relatives WHERE Id = 5").toString(),
              "Smyth line");
    EXPECT_EQ(clearedLists, 1);

    // If no window had opened, the cast would give null and nothing would be closed. Closing
    // without replacing still reaches the shared end, yet adds no message.
    QTimer::singleShot(0, [] {
        if (auto* replace = qobject_cast<NotesReplace*>(App::ReplaceWindow)) replace->close();
    });
    DoubleClick("13");
    EXPECT_EQ(clearedLists, 2) << "closed by its close box";
    EXPECT_EQ(platform.messages.size(), 1);
}

}  // namespace
