/*
 * Checks the template page, whose list merges the rows of the Templates table with the built-in
 * templates that are not stored. A row's tag tells the two apart: a stored row carries its
 * positive Id and is black, while a built-in row carries its negated index and is grey. Tests
 * select rows, call the context menu action by its text, and compare the table, the rebuilt list
 * and the recorded questions and messages. Answers are queued before an action that asks. Row
 * numbers are looked up again after an action, because the list is rebuilt and sorted anew.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QTimer>

#include "import/BuiltinTemplates.h"
#include "import/TemplateRows.h"
#include "import/ui/BasicTemplate.h"
#include "import/ui/EditTemplate.h"
#include "import/ui/SourceSetup.h"
#include "import/ui/TemplateFixture.h"
#include "support/TableRows.h"
#include "ui/CustomTextField.h"
#include "ui/Main.h"

namespace {

class DataTemplatePageTest : public TemplateFixture {
protected:
    // Every stored template with all its fields, in Id order.
    static QStringList StoredRows() {
        QStringList rows;
        RowSet stored = App::db->Query("SELECT * FROM Templates ORDER BY Id");
        for (; !stored.AfterLastRow(); stored.MoveToNextRow()) {
            QStringList fields;
            for (int column = 0; column < stored.ColumnCount(); ++column)
                fields.append(stored.Value(column).toString());
            rows.append(fields.join('|'));
        }
        return rows;
    }
    // The description and row that the editor opened by a menu item shows; it is closed at once.
    QString EditorSeenBy(const QString& item) {
        QString seen = "(no editor)";
        QTimer::singleShot(0, [&] {
            if (auto* editor = qobject_cast<EditTemplate*>(App::EditTemplateWindow)) {
                seen = editor->DataDesc->text() + " @" + QString::number(editor->RowIndex);
                editor->close();
            }
        });
        Page().TemplateList_ContextualMenuAction(item);
        return seen;
    }
};

TEST_F(DataTemplatePageTest, AnEmptyTableListsTheBuiltinTemplatesInGreyInMenuOrder) {
    Page().UpdateTemplateList();
    ASSERT_EQ(List().RowCount(), 31);
    QSet<qint64> tags;
    for (int row = 0; row < List().RowCount(); ++row) {
        const qint64 tag = List().RowTag(row).toLongLong();
        tags.insert(tag);
        EXPECT_EQ(List().RowTextColor(row), App::ColorGrey) << row;
        // Undoes the tag: -30 leads to entry 30 of the built-in list. The index is 0 for the first
        // entry, so a built-in row is one whose tag is zero or below, not merely negative.
        const QStringList fields = BuiltinTemplates::Rows().at(int(-tag)).split('|');
        for (int column = 0; column < 9; ++column)
            EXPECT_EQ(List().Cell(row, column), fields.at(column)) << row << "/" << column;
        if (row == 0) continue;
        // The sort keys are provider, source and description.
        const auto order = [&](int at) {
            return QStringList{List().Cell(at, 0), List().Cell(at, 1), List().Cell(at, 2)};
        };
        const QStringList previous = order(row - 1), current = order(row);
        int compared = 0;
        // The first key that differs decides; later ones matter only on a tie. If all three are
        // equal, compared stays 0, which is in order as well.
        for (int key = 0; key < 3 && compared == 0; ++key)
            compared = Globals::ListboxSort(previous.at(key), current.at(key));
        EXPECT_LE(compared, 0) << "row " << row;
    }
    // With 31 rows, 31 different tags show that no built-in template is listed twice or left out.
    EXPECT_EQ(tags.size(), 31);
    EXPECT_TRUE(tags.contains(0)) << "the first built-in row is tagged 0";
    EXPECT_TRUE(tags.contains(-30));
    EXPECT_EQ(List().Cell(0, 0), "23andMe");
    EXPECT_EQ(List().Cell(1, 2), "Load FIA Matches with Profile Id as Key");
    // The remaining fields stay in hidden columns, where Cell() can still read them.
    for (int column = 3; column < 9; ++column) EXPECT_TRUE(List().isColumnHidden(column));
}

TEST_F(DataTemplatePageTest, ActivatingOneBuiltinRowListsItAsStoredAndOffersItForImport) {
    Page().UpdateTemplateList();
    const int grey = ListRowOf(List(), "3: FTDNA ICW File");
    List().SetListIndex(grey);
    Page().TemplateList_ContextualMenuAction("Activate Selected Template");
    EXPECT_EQ(Stored(), QStringList{"3: FTDNA ICW File"});
    // The stored row takes the place of its grey one, so the count does not grow.
    EXPECT_EQ(List().RowCount(), 31);
    const int stored = ListRowOf(List(), "3: FTDNA ICW File");
    // The tag is now the Id of the first row in the table.
    EXPECT_EQ(List().RowTag(stored).toLongLong(), 1);
    EXPECT_EQ(List().RowTextColor(stored), App::ColorBlack);
    EXPECT_EQ(List().Cell(stored, 8), "True");
    EXPECT_EQ(ImportMenuItems("DNAGedcom"), QStringList{"3: FTDNA ICW File"});
    EXPECT_EQ(List().ListIndex(), -1) << "the rebuild drops the selection";
    EXPECT_TRUE(platform.messages.isEmpty());

    // A stored row is no built-in row: its Id is no index of the built-in list.
    App::dbExecute("UPDATE Templates SET Provider = 'Mine'");
    Page().UpdateTemplateList();
    List().SetListIndex(ListRowOf(List(), "3: FTDNA ICW File"));
    Page().TemplateList_ContextualMenuAction("Activate Selected Template");
    EXPECT_EQ(Stored(), QStringList{"3: FTDNA ICW File"});
    EXPECT_EQ(List().Cell(ListRowOf(List(), "3: FTDNA ICW File"), 0), "Mine");
    EXPECT_EQ(Stored().size(), 1) << "nothing else was activated";
}

TEST_F(DataTemplatePageTest, ActivateAllStoresEveryBuiltinRowAndReplacesOnlyThoseDescriptions) {
    // Shares its description with a built-in template but differs in other fields, so it is the
    // one that gives cause for the question. "My Own" matches none and has to survive.
    Globals::AddTemplateToDatabase(
        "Mine|FTDNA|3: FTDNA ICW File|.csv|ICWs|i|Not Applicable|1:1|True");
    Globals::AddTemplateToDatabase("Mine|FTDNA|My Own|.csv|ICWs|i|Not Applicable|18:1|True");
    platform.answers = {Platform::Answer::Action};
    Page().TemplateList_ContextualMenuAction("Activate All Templates");
    ASSERT_EQ(platform.questions.size(), 1);
    EXPECT_EQ(platform.questions.at(0).title, "Replace Existing Templates?");
    // 31 built-in templates plus "My Own".
    EXPECT_EQ(List().RowCount(), 32);
    EXPECT_EQ(Stored().size(), 32);
    for (int row = 0; row < List().RowCount(); ++row) {
        EXPECT_GT(List().RowTag(row).toLongLong(), 0) << row;
        EXPECT_EQ(List().RowTextColor(row), App::ColorBlack);
    }
    const int replaced = ListRowOf(List(), "3: FTDNA ICW File");
    EXPECT_EQ(List().Cell(replaced, 0), "DNAGedcom");
    // The built-in column mapping has replaced the 1:1 stored above.
    EXPECT_EQ(List().Cell(replaced, 7), "18:6;19:7");
    EXPECT_NE(ListRowOf(List(), "My Own"), -1);
    EXPECT_EQ(platform.messages,
              QStringList{"Templates added.  Use Import Data in Top Menu to import data."});
    EXPECT_EQ(ImportMenuItems("GedMatch Tier 1").size(), 5);
}

// The question and its wording are the quick start's; only templates that
// differ from the shipped rows give a reason to ask.
TEST_F(DataTemplatePageTest, ActivateAllAsksBeforeAnEditedBuiltinTemplateIsReplaced) {
    const QString shipped = BuiltinTemplates::Rows().at(0);
    QStringList edited = shipped.split('|');
    // Field 5 holds the instructions. The description is unchanged, so activating all would
    // overwrite this edit.
    edited[5] = "My own instructions";
    Globals::AddTemplateToDatabase(shipped);
    Globals::AddTemplateToDatabase(BuiltinTemplates::Rows().at(1));
    // Rows as shipped lose nothing: no question.
    platform.answers = {};
    Page().TemplateList_ContextualMenuAction("Activate All Templates");
    EXPECT_TRUE(platform.questions.isEmpty());
    EXPECT_EQ(Stored().size(), 31);

    // Replaces the shipped row of the same description, so the table still has 31 rows.
    Globals::AddTemplateToDatabase(edited.join('|'));
    const QStringList before = StoredRows();
    platform.messages.clear();
    platform.answers = {Platform::Answer::Alternate};
    Page().TemplateList_ContextualMenuAction("Activate All Templates");
    ASSERT_EQ(platform.questions.size(), 1);
    EXPECT_EQ(platform.questions.at(0).title, "Replace Existing Templates?");
    EXPECT_EQ(platform.questions.at(0).message,
              "Do you want to replace data import templates named the same as the ones "
              "selected?");
    EXPECT_EQ(platform.questions.at(0).explanation,
              "If yes, all templates of the same description will be replaced with the ones "
              "selected.");
    EXPECT_EQ(StoredRows(), before) << "answered No, nothing changes";
    EXPECT_TRUE(platform.messages.isEmpty());

    platform.answers = {Platform::Answer::Action};
    Page().TemplateList_ContextualMenuAction("Activate All Templates");
    // The questions are not cleared in between: one from the refusal and one from this run.
    EXPECT_EQ(platform.questions.size(), 2);
    EXPECT_EQ(Stored().size(), 31);
    EXPECT_EQ(TableRows::Count("Templates", "Instructions = 'My own instructions'"), 0);
    EXPECT_EQ(platform.messages,
              QStringList{"Templates added.  Use Import Data in Top Menu to import data."});
}

// All the rows are stored in one transaction: a row refused half-way keeps
// every stored template as it was.
TEST_F(DataTemplatePageTest, ActivateAllStoresAllTheRowsOrNone) {
    Globals::AddTemplateToDatabase("Mine|FTDNA|My Own|.csv|ICWs|i|Not Applicable|18:1|True");
    // Entry 20 of 31 puts the refusal inside the run rather than at its start or end.
    const QString refused = BuiltinTemplates::Rows().at(20).split('|').at(2);
    // The trigger is temporary and exists only on this connection. ABORT undoes just the failing
    // insert and leaves the transaction open, so the earlier inserts disappear only if the page
    // rolls them back. Quotes are doubled to keep the description a valid SQL string.
    App::db->Execute(
        "CREATE TEMP TRIGGER RefuseOne BEFORE INSERT ON Templates WHEN NEW.Description = '" +
        QString(refused).replace("'", "''") + "' BEGIN SELECT RAISE(ABORT, 'refused'); END");
    const QStringList before = StoredRows();
    platform.messages.clear();
    Page().TemplateList_ContextualMenuAction("Activate All Templates");
    EXPECT_EQ(StoredRows(), before);
    // Looks for the success text alone, so a message about the failure is allowed.
    EXPECT_FALSE(platform.messages.contains(
        "Templates added.  Use Import Data in Top Menu to import data."));
    // One stored template and 31 grey rows.
    EXPECT_EQ(List().RowCount(), 32) << "the list shows what is stored";

    App::db->Execute("DROP TRIGGER RefuseOne");
    Page().TemplateList_ContextualMenuAction("Activate All Templates");
    EXPECT_EQ(Stored().size(), 32);
}

TEST_F(DataTemplatePageTest, AStoredDescriptionHidesItsBuiltinRowOnlyInTheSameLetterCase) {
    Globals::AddTemplateToDatabase("Own|Src|Aggregate Download|Paste|ICWs|x|Not Applicable|1:1|no");
    Globals::AddTemplateToDatabase("Own|Src|MYHERITAGE ICWS|Paste|ICWs|x|Not Applicable|1:1|no");
    Page().UpdateTemplateList();
    // 31 + 2 - 1: "Aggregate Download" hides its built-in row, while the capitalised description
    // is listed beside the built-in one.
    EXPECT_EQ(List().RowCount(), 32);
    const int own = ListRowOf(List(), "Aggregate Download");
    EXPECT_EQ(List().Cell(own, 0), "Own");
    // The row was stored with "no"; the list shows the flag as True or False.
    EXPECT_EQ(List().Cell(own, 8), "False");
    EXPECT_NE(ListRowOf(List(), "MyHeritage ICWs"), -1);

    // Activating the case variant's built-in row adds a second stored row.
    List().SetListIndex(ListRowOf(List(), "MyHeritage ICWs"));
    Page().TemplateList_ContextualMenuAction("Activate Selected Template");
    // Replacing compares letter case too, or the capitalised row would have been lost.
    EXPECT_EQ(Stored(), (QStringList{"Aggregate Download", "MYHERITAGE ICWS", "MyHeritage ICWs"}));
}

TEST_F(DataTemplatePageTest, RemovingAllAsksFirstAndBringsTheBuiltinRowsBack) {
    Globals::AddTemplateToDatabase(BuiltinTemplates::Rows().at(0));
    Globals::AddTemplateToDatabase("Own|Src|My Own|Paste|ICWs|x|Not Applicable|18:1|False");
    Page().UpdateTemplateList();
    // A rebuild drops the selection, so a selected row shows later whether the list was rebuilt.
    List().SetListIndex(0);
    platform.answers = {Platform::Answer::Alternate};
    Page().TemplateList_ContextualMenuAction("Remove All Templates");
    ASSERT_EQ(platform.questions.size(), 1);
    EXPECT_EQ(platform.questions.at(0).title, "Remove Active Templates?");
    EXPECT_EQ(platform.questions.at(0).message,
              "Do you want to remove all active existing data import templates?");
    EXPECT_EQ(Stored().size(), 2);
    EXPECT_EQ(List().ListIndex(), 0) << "answered No: the list is not rebuilt";

    platform.answers = {Platform::Answer::Action};
    Page().TemplateList_ContextualMenuAction("Remove All Templates");
    EXPECT_TRUE(Stored().isEmpty());
    // The user's own template is gone for good, while the removed built-in one is listed again in
    // grey.
    EXPECT_EQ(List().RowCount(), 31);
    EXPECT_EQ(ListRowOf(List(), "My Own"), -1);
    EXPECT_TRUE(ImportMenuItems("23andMe").isEmpty());
}

TEST_F(DataTemplatePageTest, RemovingSelectedRowsDeletesTheStoredOnesAmongThem) {
    // These rows are stored as shipped, so removing them asks nothing and no answer is queued.
    for (int index : {0, 6, 12}) Globals::AddTemplateToDatabase(BuiltinTemplates::Rows().at(index));
    Page().UpdateTemplateList();
    List().SetListIndex(ListRowOf(List(), "Load FIA Matches with Profile Id as Key"));
    Page().TemplateList_ContextualMenuAction("Remove Selected Templates");
    EXPECT_EQ(Stored().size(), 3) << "a grey row matches no stored one";
    // The list is rebuilt even when nothing was deleted.
    EXPECT_EQ(List().ListIndex(), -1);

    // Select adds to the current selection and Rows extends it over the whole row, so the three
    // calls build one selection of two stored rows and a grey one.
    List().selectionModel()->select(
        List().model()->index(ListRowOf(List(), "Aggregate Download"), 0),
        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    List().selectionModel()->select(List().model()->index(ListRowOf(List(), "MyHeritage ICWs"), 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    List().selectionModel()->select(
        List().model()->index(ListRowOf(List(), "4. Family Finder Trees"), 0),
        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    Page().TemplateList_ContextualMenuAction("Remove Selected Templates");
    EXPECT_EQ(Stored(), QStringList{"3: FTDNA ICW File"});
    EXPECT_EQ(List().RowCount(), 31);
    EXPECT_LE(List().RowTag(ListRowOf(List(), "Aggregate Download")).toLongLong(), 0)
        << "a removed built-in template comes back grey";
}

// Only a template that exists nowhere else is asked about; No keeps every selected one.
TEST_F(DataTemplatePageTest, RemovingATemplateTheUserMadeOrEditedAsksFirst) {
    const QString shipped = BuiltinTemplates::Rows().at(0);
    DataTemplate edited = *TemplateRows::Parse(shipped);
    // Changes the contents but not the description, so the template no longer equals the shipped
    // one it is named after.
    edited.InputColumns += ",99";
    const struct {
        QString row;
        Platform::Answer answer;
        bool asked;
        bool removed;
    } cases[] = {
        {shipped, Platform::Answer::Alternate, false, true},
        {TemplateRows::ToRow(edited), Platform::Answer::Alternate, true, false},
        {TemplateRows::ToRow(edited), Platform::Answer::Action, true, true},
        {"Own|Src|My Own|Paste|ICWs|x|Not Applicable|18:1|False", Platform::Answer::Alternate, true,
         false},
    };
    for (const auto& c : cases) {
        App::dbExecute("DELETE FROM Templates");
        Globals::AddTemplateToDatabase(c.row);
        Page().UpdateTemplateList();
        const QString description = TemplateRows::Parse(c.row)->Description;
        List().SetListIndex(ListRowOf(List(), description));
        platform.questions.clear();
        // Also drops an answer that the previous case left unused.
        platform.answers = {c.answer};
        Page().TemplateList_ContextualMenuAction("Remove Selected Templates");
        EXPECT_EQ(platform.questions.size(), c.asked ? 1 : 0) << c.row.toStdString();
        EXPECT_EQ(Stored().isEmpty(), c.removed) << c.row.toStdString();
    }
}

TEST_F(DataTemplatePageTest, TheMenuOffersWhatTheSelectionAllowsAndSwitchesTheBoxes) {
    Page().UpdateTemplateList();
    // Without a selection, the items that need a row are left out, and so is "Remove All
    // Templates".
    EXPECT_EQ(Page().TemplateList_ConstructContextualMenu(),
              (QStringList{"Add New Template", "Show Advanced Template Options", "-",
                           "Activate All Templates"}));
    List().SetListIndex(3);
    EXPECT_EQ(Page().TemplateList_ConstructContextualMenu(),
              (QStringList{"Add New Template", "Edit Selected Template", "-",
                           "Show Advanced Template Options", "-", "Activate All Templates",
                           "Activate Selected Template", "-", "Remove All Templates",
                           "Remove Selected Templates"}));
    // isHidden() reports the box's own state. isVisible() would be false for both boxes as long as
    // the window is not shown.
    EXPECT_FALSE(Page().BasicBox->isHidden());
    EXPECT_TRUE(Page().AdvancedBox->isHidden());
    Page().TemplateList_ContextualMenuAction("Show Advanced Template Options");
    EXPECT_TRUE(Page().BasicBox->isHidden());
    EXPECT_FALSE(Page().AdvancedBox->isHidden());
    // The row is still selected, so this is the longer menu, in which the switching item has index
    // 3; its text now names the other box.
    EXPECT_EQ(Page().TemplateList_ConstructContextualMenu().at(3), "Show Basic Template Options");
    Page().TemplateList_ContextualMenuAction("Show Basic Template Options");
    EXPECT_FALSE(Page().BasicBox->isHidden());
    EXPECT_TRUE(Page().AdvancedBox->isHidden());
}

TEST_F(DataTemplatePageTest, EditingOpensOneEditorOnTheRowAndRefreshesTheListAfterIt) {
    Page().UpdateTemplateList();
    const int grey = ListRowOf(List(), "2: Autosomal 1-to-1 Comparison");
    List().SetListIndex(grey);
    EXPECT_EQ(EditorSeenBy("Edit Selected Template"),
              "2: Autosomal 1-to-1 Comparison @" + QString::number(grey));
    EXPECT_EQ(App::EditTemplateWindow, nullptr);
    // The page keeps the row it last opened, even after the editor has closed.
    EXPECT_EQ(Page().RowIndex, grey);
    EXPECT_TRUE(Stored().isEmpty()) << "closing writes nothing";
    EXPECT_EQ(List().ListIndex(), -1) << "the list was rebuilt";

    // A new template has an empty description and the row number -1, which is why the text starts
    // with a space.
    EXPECT_EQ(EditorSeenBy("Add New Template"), " @-1");
    EXPECT_EQ(Page().RowIndex, -1);

    // One past the last row. No timer is set to close an editor, so this call has to return
    // without opening one.
    Page().OpenEditTemplate(List().RowCount());
    EXPECT_EQ(App::EditTemplateWindow, nullptr) << "no row there: no editor";
}

TEST_F(DataTemplatePageTest, ShowingTheOptionsPageListsTheTemplates) {
    // The list is not filled beforehand: showing the page has to do it.
    window->btnOptions_MouseUp(0, 0);
    EXPECT_EQ(window->Status()->text(), "Select and activate the import data templates to be used");
    EXPECT_EQ(List().RowCount(), 31);
}

}  // namespace
