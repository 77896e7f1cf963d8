/*
 * Checks the relative list's context menu from building it to running its commands, and how the
 * list's note toggle works with the relative page. The menu tests ask for the entries at a point
 * in the list, while the others send a command text to the dispatcher and watch cursors, messages,
 * panels and files through the platform double. The last tests change one note from two sides: the
 * list writes to the database while the page still holds what it read earlier. Their order of
 * load, toggle and save is therefore what they are about.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QStackedWidget>

#include "analysis/ui/GroupAnalysisContainer.h"
#include "analysis/ui/SurnameAnalysisContainer.h"
#include "relatives/ui/RelativeListFixture.h"
#include "ui/CustomButton.h"

namespace {

using namespace RelativeList;

// Flattens the menu into its command texts. An entry with items is a submenu, so its items are
// taken and its own title is left out; an entry without items is a command itself. The "-" entries
// are separators and are dropped.
QStringList Commands(const QVector<ContextMenus::Entry>& entries) {
    QStringList texts;
    for (const ContextMenus::Entry& entry : entries) {
        for (const QString& text : entry.items.isEmpty() ? QStringList{entry.text} : entry.items)
            if (text != "-") texts.append(text);
    }
    return texts;
}

class RelativeListMenuTest : public RelativeListFixture {
  protected:
    // A point two pixels below the top edge of the row, in the list's viewport coordinates, so
    // that it falls inside that row.
    QPoint RowPoint(int row) const {
        return {5, list->RelativeListBox->rowViewportPosition(row) + 2};
    }
};

TEST_F(RelativeListMenuTest, TheMenuIsTheSameInEveryDisplayModeAndNeedsASelectedRow) {
    const qint64 ann = Relative("Ann");
    const qint64 bob = Relative("Bob");
    Pair(ann, bob);
    ListAll();
    list->RelativeListBox->Model().Publish();
    // The point lies on a row, so an empty menu here can come from the missing selection alone;
    // the last check of this kind has a selection but a point below the rows.
    EXPECT_TRUE(list->RelativeListBox_ConstructContextualMenu(RowPoint(0)).isEmpty())
        << "no row selected";
    Select({ann});
    const QVector<ContextMenus::Entry> menu =
        list->RelativeListBox_ConstructContextualMenu(RowPoint(1));
    const QStringList commands = Commands(menu);
    EXPECT_EQ(commands.size(), 33);
    QStringList lower;
    // The dispatcher ignores letter case, so two texts that differ in case alone would name the
    // same command. Comparing them in lower case catches such a pair.
    for (const QString& text : commands) lower.append(text.toLower());
    lower.removeDuplicates();
    EXPECT_EQ(lower.size(), 33) << "each text names one command";
    QStringList submenus;
    for (const ContextMenus::Entry& entry : menu)
        if (!entry.items.isEmpty()) submenus.append(entry.text);
    EXPECT_EQ(submenus,
              QStringList({"Display", "Analysis Tools", "Mark Side/Group", "Merge Relatives",
                           "Modify Relative Data", "Delete Relatives"}));
    EXPECT_EQ(menu.first().text, "Open the Relative's page");
    EXPECT_EQ(menu.last().text, "Export Displayed Data to .csv file");
    EXPECT_TRUE(list->RelativeListBox_ConstructContextualMenu({5, 5000}).isEmpty())
        << "below the last row";

    // A search, an ICW list and a narrowed list offer the same menu.
    const auto sameMenuAfter = [&](const QString& mode) {
        list->RelativeListBox->Model().Publish();
        Select({ann});
        EXPECT_EQ(Commands(list->RelativeListBox_ConstructContextualMenu(RowPoint(0))), commands)
            << mode.toStdString();
    };
    list->Search->setText("ann");
    list->SearchForIt();
    sameMenuAfter("search");
    Run("Show Relatives ICW");
    sameMenuAfter("ICW list");
    Run("Show Relatives with Ahnentafel");
    Relative("Cy");
    ListAll();
    Run("Show Relatives without Tree URLs");
    sameMenuAfter("narrowed");
}

TEST_F(RelativeListMenuTest, TheDispatcherNeedsASelectionAndAProfileAndNotesTheTopRow) {
    const qint64 ann = Relative("Ann", 300);
    const qint64 bob = Relative("Bob", 200);
    const qint64 cy = Relative("Cy", 100);
    ListAll();
    EXPECT_FALSE(Run("Show Recent Relative Adds")) << "no row selected";
    // Bob and Cy are selected in the reverse of their list order. The row noted must be the upper
    // one, Bob's row 1, and not the one selected first.
    Select({cy, bob});
    platform.cursors.clear();
    EXPECT_FALSE(Run("No Such Command")) << "a text that names no command runs nothing";
    // A text that is not recognised must leave the cursor alone, yet the top selected row is noted
    // even then.
    EXPECT_TRUE(platform.cursors.isEmpty());
    EXPECT_EQ(list->ScrollIndex, RowOf(bob));
    EXPECT_TRUE(Run("show RELATIVES without tree urls")) << "letter case is ignored";
    // A command that ran ends with the normal pointer again.
    EXPECT_EQ(platform.cursors.last(), Platform::Cursor::Pointer);
    EXPECT_EQ(Names().size(), 3);
    Select({ann});
    // The selection is still there, so the refusal below comes from the missing profile; the three
    // rows stay.
    window->ClearCurrentProfile();
    EXPECT_FALSE(Run("Show Relatives ICW"));
    EXPECT_EQ(Names().size(), 3);
}

TEST_F(RelativeListMenuTest, ADatabaseFailureIsReportedWithTheMenuContext) {
    const qint64 ann = Relative("Ann");
    ListAll();
    Select({ann});
    // Renaming the table makes the filter's query fail. Run still returns true, as the command was
    // recognised, and the failure reaches the user as a message and not as an exception.
    App::db->Execute("ALTER TABLE Triangulations RENAME TO Gone");
    EXPECT_TRUE(Run("Show Relatives Without ICW"));
    ASSERT_FALSE(platform.messages.isEmpty());
    EXPECT_TRUE(platform.messages.last().startsWith("RelativeListBox/MenuAction Database Error: "))
        << platform.messages.last().toStdString();
    EXPECT_EQ(Names(), QStringList({"Ann"})) << "the list stays as it was";
    App::db->Execute("ALTER TABLE Gone RENAME TO Triangulations");
}

TEST_F(RelativeListMenuTest, TheExportWritesEveryShownRowWithQuotesDoubled) {
    // The name holds quotes, a comma and a line break, the characters that force a CSV field to be
    // quoted; the family group and the note below repeat parts of this in other columns.
    const qint64 ann = Relative("Ann \"Nan\" Lee,\nJr.", 98.4,
                                {{"FamilyGroup", "Smith, \"Brown\""},
                                 {"Status", 1},
                                 {"Status_Date", "01/05/2024"},
                                 {"Maternal_Haplogroup", "H1"}});
    App::db->Execute(
        "UPDATE RelativeToProfile SET Side = 'M', Segments = 5, "
        "Relationship = '3rd Cousin', MRCA_Note = ?, Specific_Note = 1 "
        "WHERE RelativeId = ?",
        {"line one\nline \"two\"", ann});
    Relative("Bob", 20);
    ListAll();
    // Ann alone is selected, but the expected file has a line for Bob too: the export goes by the
    // rows shown and not by the selection.
    Select({ann});
    const QString path = QDir(HomeFolder()).filePath("shown.txt");
    platform.fileNames = {path};
    EXPECT_TRUE(Run("Export Displayed Data to .csv file"));
    ASSERT_EQ(platform.fileDialogs.size(), 1);
    EXPECT_EQ(platform.fileDialogs[0].suggestedName, "RelativeListBox.csv");
    EXPECT_EQ(platform.messages.last(), "Table data exported");
    // The chosen name ends in .txt, and the extension is appended to it, not swapped, which gives
    // shown.txt.csv.
    QFile written(path + ".csv"), golden(QString(TSK_TEST_DATA) + "/relative_list_export.csv");
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    QByteArray expected = golden.readAll();
    // The stored file has marks in place of the ids, as these are given by the database. Bob was
    // inserted straight after Ann, so his id is hers plus one.
    expected.replace("@ANN@", QByteArray::number(ann))
        .replace("@BOB@", QByteArray::number(ann + 1));
    EXPECT_EQ(written.readAll(), expected);
}

TEST_F(RelativeListMenuTest, TheAnalysesGetEveryListedRelativeAndKeepTheCursor) {
    const qint64 ann = Relative("Ann", 300);
    const qint64 bob = Relative("Bob", 200);
    const qint64 cy = Relative("Cy", 100);
    ListAll();
    // Shown already: showing it again changes no page and sets no cursor.
    window->LastPage = Main::kRelativeListPage;
    window->myPagePanel()->SetSelectedPanelIndex(Main::kRelativeListPage);
    Select({bob});
    platform.cursors.clear();
    EXPECT_TRUE(Run("Show Profile Ahnentafel Groups"));
    // Bob alone is selected, but the analysis is handed the three listed relatives in list order.
    // The same panel serves the profile and the common command, told apart by ProfileOnly.
    EXPECT_EQ(list->GroupAnalysis->RelativeIds, QVector<qint64>({ann, bob, cy}));
    EXPECT_TRUE(list->GroupAnalysis->ProfileOnly);
    EXPECT_EQ(list->rlistPanel->currentWidget(), list->GroupAnalysis);
    EXPECT_EQ(window->myPagePanel()->SelectedPanelIndex(), Main::kRelativeListPage);
    EXPECT_TRUE(Run("Show Common Ahnentafel Groups"));
    EXPECT_FALSE(list->GroupAnalysis->ProfileOnly);
    EXPECT_TRUE(Run("Show Common Ahnentafel Surnames"));
    EXPECT_EQ(list->SurnameAnalysis->RelativeIds, QVector<qint64>({ann, bob, cy}));
    EXPECT_EQ(list->rlistPanel->currentWidget(), list->SurnameAnalysis);
    // Other commands set the pointer back when they end; the analysis commands must not, so no
    // Pointer may have been recorded since the list was cleared.
    EXPECT_FALSE(platform.cursors.contains(Platform::Cursor::Pointer));

    // The surname panel's Close leads back to the list and the page it came from.
    SurnameAnalysisContainer* panel = list->SurnameAnalysis;
    panel->btnClose->MouseUp(0, 0);
    EXPECT_EQ(list->rlistPanel->currentIndex(), 0);
    EXPECT_EQ(window->myPagePanel()->SelectedPanelIndex(), Main::kRelativeListPage);

    // The group panel's Close leads back to the list and the page it came from.
    list->rlistPanel->setCurrentWidget(list->GroupAnalysis);
    // The group panel was put back in front just before, because closing the surname panel had
    // already returned to index 0.
    list->GroupAnalysis->btnClose_MouseUp(0, 0);
    EXPECT_EQ(list->rlistPanel->currentIndex(), 0);
    EXPECT_EQ(window->myPagePanel()->SelectedPanelIndex(), Main::kRelativeListPage);
}

}  // namespace

namespace {

using namespace RelativeList;

// The list's "*" moves the note while the relative page holds a typed note;
// the page's next save asks which note to keep, and keeps the typed one where its box says.
using RelativeNoteToggleTest = RelativeListFixture;

// The page's own box decides where the typed note goes, whatever the list has stored since. With
// the box clear, the toggle sets Specific_Note to 1, but the save puts "typed" in Short_Note and
// the mark back to 0. With the box checked, the toggle clears the mark, and the save puts "typed"
// in MRCA_Note and the mark back to 1.
TEST_F(RelativeNoteToggleTest, ThePagesSaveAfterTheListsToggleStoresTheBoxsNote) {
    const struct {
        bool specificAtLoad;
        const char* shortNote;  // after the page's save
        const char* mrcaNote;
        int specific;
    } cases[] = {
        {false, "typed", "general", 0},
        {true, "general", "typed", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.specificAtLoad);
        const qint64 id =
            Relative(c.specificAtLoad ? "Ann" : "Bob", 100, {{"Short_Note", "general"}});
        // Both notes start with the same text, so the column that reads "typed" afterwards shows
        // where the save wrote.
        App::db->Execute(
            "UPDATE RelativeToProfile SET MRCA_Note = 'general', Specific_Note = ? "
            "WHERE RelativeId = ?",
            {c.specificAtLoad, id});
        page->LoadRelativeRecord(id, -1);
        ASSERT_EQ(page->ProfileMRCA->isChecked(), c.specificAtLoad);
        ListAll();
        page->Note->setPlainText("typed");
        // This changes the database behind the open page, whose box and typed text stay as they
        // were.
        ASSERT_TRUE(list->RelativeListBox_CellClick(RowOf(id), kSpecificNote));

        // The list moved the note after the page read it: the user keeps the typed one.
        platform.questions.clear();
        // The answer is queued before the save, because the save asks its question while it runs.
        platform.answers.push_back(Platform::Answer::Action);
        page->btnSave_MouseUp(0, 0);
        EXPECT_EQ(platform.questions.size(), 1);
        EXPECT_EQ(Read("SELECT Short_Note FROM Relatives WHERE Id = ?", {id}).toString(),
                  c.shortNote);
        EXPECT_EQ(
            Read("SELECT MRCA_Note FROM RelativeToProfile WHERE RelativeId = ?", {id}).toString(),
            c.mrcaNote);
        EXPECT_EQ(
            Read("SELECT Specific_Note FROM RelativeToProfile WHERE RelativeId = ?", {id}).toInt(),
            c.specific);
        page->LoadRelativeRecord(id, -1);
        EXPECT_EQ(page->Note->toPlainText(), "typed") << "the next load shows the saved note";
    }
}

// A save of another field leaves the note where the list's toggle moved it.
TEST_F(RelativeNoteToggleTest, APageSaveOfAnotherFieldKeepsTheListsToggle) {
    const qint64 id = Relative("Ann", 100, {{"Short_Note", "general"}});
    App::db->Execute("UPDATE RelativeToProfile SET MRCA_Note = 'general', Specific_Note = 0 "
                     "WHERE RelativeId = ?",
                     {id});
    page->LoadRelativeRecord(id, -1);
    ListAll();
    ASSERT_TRUE(list->RelativeListBox_CellClick(RowOf(id), kSpecificNote));
    // Without this check, a toggle that did nothing would show up only at the end, looking like a
    // fault of the save.
    ASSERT_EQ(Read("SELECT Specific_Note FROM RelativeToProfile WHERE RelativeId = ?", {id}), 1);
    page->Contact->setText("Cora Contact");
    // The flag is set by hand so that the save has a change to store. The page read the mark as 0,
    // and must not write that old value over the list's 1.
    page->isDataChanged = true;
    page->btnSave_MouseUp(0, 0);
    EXPECT_EQ(Read("SELECT Contact_Name FROM Relatives WHERE Id = ?", {id}).toString(),
              "Cora Contact");
    EXPECT_EQ(Read("SELECT Specific_Note FROM RelativeToProfile WHERE RelativeId = ?", {id}), 1);
}

}  // namespace
