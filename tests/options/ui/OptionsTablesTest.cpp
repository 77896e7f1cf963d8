/*
 * Checks four tables of the options page, the false-positive regions, the group names, the
 * ancestry composition and the source colours, by calling their handlers and comparing the list on
 * show with the stored rows. The base fixture opens a new database with one current profile, and
 * each table has a subclass with its own short helpers. Answers, file names and colours are queued
 * on platform before the action that asks for them; an empty queue counts as No or as a cancel.
 * Cell edits are committed from the event loop, so events are processed before the result is
 * checked.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <functional>

#include "app/App.h"
#include "common/Colors.h"
#include "common/FalsePositives.h"
#include "common/GroupNames.h"
#include "db/DatabaseKey.h"
#include "import/ui/DataTemplateContainer.h"
#include "import/ui/SourceSetup.h"
#include "maintenance/CleanupRoutines.h"
#include "options/ui/OptionsContainer.h"
#include "relatives/ui/RelativeContainer.h"
#include "relatives/ui/RelativeListContainer.h"
#include "segments/MRCAGroupRecord.h"
#include "segments/ui/MRCAContainer.h"
#include "segments/ui/SegmentContainer.h"
#include "support/TableRows.h"
#include "ui/CustomComboBox.h"
#include "ui/CustomPopupMenu.h"
#include "ui/CustomTextField.h"
#include "ui/ListBox.h"
#include "ui/MainFixture.h"
#include "ui/PagePanel.h"

namespace {

using TableRows::Count;
using Answer = Platform::Answer;

class OptionsTablesTest : public MainFixture {
  protected:
    void SetUp() override {
        MainFixture::SetUp();
        OpenNewDatabase("Family.sqlite");
        profile = App::db->InsertRow("Profiles", {"Name"}, {"Pat"});
        window->SetCurrentProfile(profile);
        // Cleared last, so the lists start empty and a test can compare them whole with what its
        // own actions caused.
        platform.messages.clear();
        platform.questions.clear();
    }
    OptionsContainer& Page() { return *window->OptionsPage(); }
    QString InData(const QString& name) const { return QDir(DataFolder()).filePath(name); }
    QStringList Column(const ListBox& list, int column) const {
        QStringList cells;
        for (int row = 0; row < list.RowCount(); ++row) cells.append(list.Cell(row, column));
        return cells;
    }
    // Finds the first row whose cell equals the text exactly, letter case included, or gives -1.
    // Column 1 is the name in the group and source lists; the ancestry tests pass 2 to look a
    // chromosome up, where "10" cannot match "1".
    int RowNamed(const ListBox& list, const QString& text, int column = 1) const {
        return int(Column(list, column).indexOf(text));
    }
    // Types into a cell and ends the edit, as the in-place editor does.
    void Type(ListBox& list, int row, int column, const QString& text) {
        list.ScrollToRow(row);  // the rows added reach the view
        ASSERT_TRUE(list.Model().index(row, column).isValid());
        list.Model().setData(list.Model().index(row, column), text, Qt::EditRole);
        // Setting the data leaves the commit still to come; the commit, with its question and its
        // write, runs from the event loop. TypePending leaves this step out to keep an edit
        // pending.
        QApplication::processEvents();
    }
    qint64 profile = 0;
};

// False-positive regions

class FalsePositiveListTest : public OptionsTablesTest {
  protected:
    ListBox& List() { return *Page().FalsePositiveList; }
    void Fill(const QString& chr, const QString& start, const QString& end) {
        Page().fpChr->setText(chr);
        Page().fpStart->setText(start);
        Page().fpEnd->setText(end);
    }
    // The answers replace whatever an earlier call left in the queue, so a call without them gets
    // No if a question comes.
    bool Menu(const QString& item, std::initializer_list<Answer> answers = {}) {
        platform.answers.assign(answers);
        return Page().FalsePositiveList_ContextualMenuAction(item);
    }
};

TEST_F(FalsePositiveListTest, AResetListsTheBuiltInRegionsOnceSortedByChromosomeAsANumber) {
    // Kim's one region shows the limits of the reset: it stays in the table, is not listed for
    // Pat, yet counts in App::FalsePositives, which spans the profiles: 33 + 1 = 34.
    const qint64 other = App::db->InsertRow("Profiles", {"Name"}, {"Kim"});
    App::db->InsertRow("FalsePositiveSegments", {"ProfileId", "Chr", "Start_Point", "End_Point"},
                       {other, 10, 1.0, 2.0});
    App::LoadFalsePositives();
    Page().LoadFalsePositiveList();
    EXPECT_EQ(List().RowCount(), 0);
    EXPECT_EQ(Page().FalsePositiveList_ConstructContextualMenu(),
              QStringList({"Set Default False Positives for this Profile"}));
    Menu("Set Default False Positives for this Profile", {Answer::Action});
    // The second reset has to replace the first one's rows; if it added to them the count would be
    // 66.
    Menu("Set Default False Positives for this Profile", {Answer::Action});
    ASSERT_EQ(List().RowCount(), 33);
    EXPECT_EQ(Count("FalsePositiveSegments", "ProfileId = ?", {profile}), 33);
    EXPECT_EQ(Count("FalsePositiveSegments", "ProfileId = ?", {other}), 1);
    EXPECT_EQ(App::FalsePositives.size(), 34);
    // Neighbours are compared as numbers, since as text "10" would stand before "2". Rows of the
    // same chromosome must ascend by start, with equal starts allowed.
    for (int row = 1; row < List().RowCount(); ++row) {
        const double before = List().Cell(row - 1, 0).toDouble();
        const double after = List().Cell(row, 0).toDouble();
        EXPECT_TRUE(before < after || (before == after && List().Cell(row - 1, 1).toDouble() <=
                                                              List().Cell(row, 1).toDouble()))
            << row;
    }
    Menu("Set Default False Positives for this Profile");  // No
    EXPECT_EQ(Count("FalsePositiveSegments", "ProfileId = ?", {profile}), 33);
    EXPECT_TRUE(platform.messages.isEmpty());
}

TEST_F(FalsePositiveListTest, AddStoresOnlyACheckedRegionAndKeepsTheFields) {
    Fill("7", "10", "");
    Page().fpAdd_MouseUp(0, 0);
    EXPECT_TRUE(platform.messages.isEmpty());
    // 0 and 24 lie just outside 1 to 23, and 23.5 is beyond 23 by a fraction that cutting down to
    // a whole number would hide. After them 10 to 10 fails, so the end has to be greater than the
    // start.
    for (const char* chr : {"0", "24", "23.5"}) {
        Fill(chr, "10", "20");
        Page().fpAdd_MouseUp(0, 0);
    }
    Fill("7", "10", "10");
    Page().fpAdd_MouseUp(0, 0);
    EXPECT_EQ(
        platform.messages,
        QStringList({"Chromosome can only be 1-23", "Chromosome can only be 1-23",
                     "Chromosome can only be 1-23", "End point may not be less that start point"}));
    EXPECT_EQ(Count("FalsePositiveSegments"), 0);
    // Chromosome 10 is added before 2, so the order 2, 10 below comes from a sort by number and
    // not from the order of adding or of text. The half in 100.5 has to come through unrounded.
    Fill("10", "100", "100.5");
    Page().fpAdd_MouseUp(0, 0);
    Fill("2", "20", "30");
    Page().fpAdd_MouseUp(0, 0);
    EXPECT_EQ(Column(List(), 0), QStringList({"2", "10"}));
    EXPECT_EQ(List().Cell(1, 1), "100");
    EXPECT_EQ(List().Cell(1, 2), "100.5");
    EXPECT_EQ(Page().fpChr->text(), "2");
    EXPECT_EQ(App::FalsePositives.size(), 2);
    // The import thread's set is the stored one.
    EXPECT_TRUE(Globals::isFalsePositive(10, profile, 100.1, 100.4));
}

TEST_F(FalsePositiveListTest, LeavingAFieldWarnsAndKeepsTheText) {
    Page().fpChr->setText("24");
    emit Page().fpChr->LostFocus();
    Page().fpStart->setText("249");
    emit Page().fpStart->LostFocus();
    Page().fpEnd->setText("0");
    emit Page().fpEnd->LostFocus();
    EXPECT_EQ(platform.messages, QStringList({"Chromosome can only be 1-23",
                                              "Chromosome start point can only be 0-249",
                                              "Chromosome end point can only be less than 249"}));
    EXPECT_EQ(Page().fpChr->text(), "24");
}

TEST_F(FalsePositiveListTest, DeletesAndTheMapRemovalTakeWhatTheySay) {
    Menu("Set Default False Positives for this Profile", {Answer::Action});
    const qint64 other = App::db->InsertRow("Profiles", {"Name"}, {"Kim"});
    App::db->InsertRow("Segments", {"ProfileId", "SegmentName"},
                       {profile, "False_Positive_Region"});
    // Of these three rows the removal from the map leaves one, so Kim's False_Positive_Region row
    // goes along with Pat's and the Lee-Doe row stays.
    App::db->InsertRow("Segments", {"ProfileId", "SegmentName"}, {other, "False_Positive_Region"});
    App::db->InsertRow("Segments", {"ProfileId", "SegmentName"}, {profile, "Lee-Doe"});
    List().SetListIndex(4);
    // Read before the deletion, because the rows below move up and row 4 then carries another Id.
    const qint64 chosen = List().RowTag(4).toLongLong();
    platform.questions.clear();
    Menu("Delete a False Positive Region from Table");
    EXPECT_TRUE(platform.questions.isEmpty());
    EXPECT_EQ(List().RowCount(), 32);
    EXPECT_EQ(Count("FalsePositiveSegments", "Id = ?", {chosen}), 0);
    Menu("Remove False Positives from Segment Map", {Answer::Action});
    EXPECT_EQ(Count("Segments"), 1);
    EXPECT_EQ(platform.messages, QStringList({"False Positives Removed"}));
    EXPECT_EQ(List().RowCount(), 32);
    Menu("Delete All False Positive Regions for this Profile");  // No
    EXPECT_EQ(List().RowCount(), 32);
    Menu("Delete All False Positive Regions for this Profile", {Answer::Action});
    EXPECT_EQ(List().RowCount(), 0);
    EXPECT_EQ(Count("FalsePositiveSegments"), 0);
    EXPECT_TRUE(App::FalsePositives.isEmpty());
}

TEST_F(FalsePositiveListTest, TheExportWritesTheRowsIdsAndCells) {
    Page().fpChr->setText("3");
    Page().fpStart->setText("1.5");
    Page().fpEnd->setText("2");
    Page().fpAdd_MouseUp(0, 0);
    List().SetListIndex(0);
    platform.fileNames.push_back(InData("regions.csv"));
    Menu("Export Displayed Data to .csv file");
    ASSERT_EQ(platform.fileDialogs.size(), 1);
    EXPECT_EQ(platform.fileDialogs.at(0).suggestedName, "FalsePositiveList.csv");
    QFile file(InData("regions.csv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines.at(0).startsWith("\"Key\",\"Chr\",\"Start\",\"Stop\"") ||
                lines.at(0).startsWith("Key,Chr,Start,Stop"))
        << lines.at(0).toStdString();
    EXPECT_TRUE(lines.at(1).contains("\"3\",\"1.5\",\"2\"")) << lines.at(1).toStdString();
}

// Group names

class GroupListTest : public OptionsTablesTest {
  protected:
    ListBox& List() { return *Page().GroupListBox; }
    // Writes the table directly, past the page's handlers, so the list does not show the group
    // until LoadGroupTable reads it.
    qint64 AddGroup(const QString& name, const QColor& color) {
        return App::db->InsertRow("GroupNames", {"GroupName", "ColorMe"},
                                  {name, Globals::ColorToText(color)});
    }
    void Add(const QString& typed) {
        Page().grpName->setText(typed);
        Page().grpAdd_MouseUp(0, 0);
    }
    QStringList GroupFilter() {
        QStringList entries;
        const CustomPopupMenu& filter = *window->DetailedList()->btnSelectGroup;
        for (int i = 0; i < filter.count(); ++i) entries.append(filter.itemText(i));
        return entries;
    }
    QString StoredColor(qint64 id) {
        return TableRows::Read("SELECT ColorMe FROM GroupNames WHERE Id = ?", {id}).toString();
    }
};

TEST_F(GroupListTest, AddCleansTheNameAndRefusesOnlyTheSameSpelling) {
    // The comma is dropped and the trailing spaces are cut, so "Smith, Jones  " is stored as
    // "Smith Jones". An accepted name empties the field; the refused repeat further down stays in
    // it.
    Add("Smith, Jones  ");
    EXPECT_EQ(Count("GroupNames", "GroupName = 'Smith Jones'"), 1);
    EXPECT_EQ(Page().grpName->text(), "");
    EXPECT_EQ(Column(List(), 1), QStringList({"Smith Jones"}));
    EXPECT_EQ(GroupFilter(), QStringList({"Select Group", "Smith Jones"}));
    Add("Smith Jones");
    EXPECT_EQ(platform.messages, QStringList({"Group already exists"}));
    EXPECT_EQ(Page().grpName->text(), "Smith Jones");
    // Only the exact spelling is a duplicate here, so SMITH JONES becomes a second group. " , "
    // has nothing left after cleaning and adds no row, which leaves two.
    Add("SMITH JONES");
    Add(" , ");
    EXPECT_EQ(Count("GroupNames"), 2);
    const QColor color = Globals::TextToColor(
        TableRows::Read("SELECT ColorMe FROM GroupNames WHERE GroupName = 'SMITH JONES'")
            .toString());
    bool fromPalette = false;
    // The colour of a new group may come from any of the indexes 2 to 18, so the test looks for it
    // among them and expects no particular one.
    for (int index = 2; index <= 18; ++index) fromPalette |= App::GetColor(index) == color;
    EXPECT_TRUE(fromPalette);
    Page().grpName->setText("Le\"e");
    Page().grpName_KeyUp("\"");
    EXPECT_EQ(Page().grpName->text(), "Lee");
}

TEST_F(GroupListTest, RemoveDuplicatesKeepsOneOfEachSpellingIgnoringLetterCase) {
    // Six rows spell three names, added in mixed order. The spelling listed first in each run is
    // the one kept: LEE stays although Lee was added before it.
    AddGroup("Lee", Qt::red);
    AddGroup("Moe", Qt::red);
    AddGroup("LEE", Qt::red);
    AddGroup("lee", Qt::red);
    AddGroup("moe", Qt::red);
    AddGroup("Ng", Qt::red);
    Page().LoadGroupTable();
    // Spellings of one name stand together, however they were added.
    EXPECT_EQ(Column(List(), 1), QStringList({"LEE", "Lee", "lee", "Moe", "moe", "Ng"}));
    List().SetListIndex(0);
    Page().GroupListBox_ContextualMenuAction("Remove Duplicates");
    EXPECT_EQ(Column(List(), 1), QStringList({"LEE", "Moe", "Ng"}));
    EXPECT_EQ(Count("GroupNames"), 3);
}

TEST_F(GroupListTest, SwatchesShowTheStoredColourAndPaintingStoresNothing) {
    AddGroup("Lee", Qt::red);
    ResizeContents({1240, 570});
    window->myPagePanel()->SetSelectedPanelIndex(Main::kOptionsPage);
    Page().btnTableTab_MouseUp(0, 0);
    QApplication::processEvents();
    ASSERT_EQ(List().RowCount(), 1);
    Page().GroupListBox_CellClick(0, 1);
    auto* editor = List().findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    // The text is set in the open editor but the edit is not ended. Grabbing the viewport paints
    // the row in that state, and the counts after it show that painting neither added a group
    // Unknown nor renamed Lee.
    editor->setText("Unknown");
    const QImage shown = List().viewport()->grab().toImage();
    QApplication::processEvents();
    EXPECT_EQ(Count("GroupNames"), 1);
    EXPECT_EQ(Count("GroupNames", "GroupName = 'Lee'"), 1);
    const QRect swatch = List().visualRect(List().Model().index(0, 0));
    EXPECT_EQ(shown.pixelColor(swatch.center()), QColor(Qt::red));
}

TEST_F(GroupListTest, APickedColourIsStoredAndACancelledOneKeepsIt) {
    const qint64 lee = AddGroup("Lee", Qt::red);
    Page().LoadGroupTable();
    platform.colors.push_back(Qt::green);
    Page().GroupListBox_CellClick(0, 0);
    EXPECT_EQ(Globals::TextToColor(StoredColor(lee)), QColor(Qt::green));
    EXPECT_EQ(platform.colorPrompts, QStringList({"Select a Color"}));
    Page().GroupListBox_CellClick(0, 0);  // cancelled
    EXPECT_EQ(Globals::TextToColor(StoredColor(lee)), QColor(Qt::green));
    EXPECT_EQ(Globals::TextToColor(List().Cell(0, 3)), QColor(Qt::green));
}

TEST_F(GroupListTest, AnEditedNameRenamesTheGroupAfterAskingAndACaseChangeIsNone) {
    const qint64 muller = AddGroup("MÜLLER", Qt::red);
    App::db->InsertRow("Matches", {"ProfileId", "Grp"}, {profile, "MÜLLER"});
    // The relative has the group in other letter case, with an umlaut. SQLite's built-in case
    // folding covers ASCII letters only, so matching müller with MÜLLER needs a comparison that
    // knows Ü; the rename has to reach this row as well.
    App::db->InsertRow("Relatives", {"Relative_Name", "FamilyGroup"}, {"Ann", "müller"});
    Page().LoadGroupTable();
    // A change of letter case alone is no rename: nothing is asked, the table keeps MÜLLER and the
    // cell is put back.
    Type(List(), 0, 1, "Müller");
    EXPECT_TRUE(platform.questions.isEmpty());
    EXPECT_EQ(Count("GroupNames", "GroupName = 'MÜLLER'"), 1);
    EXPECT_EQ(List().Cell(0, 1), "MÜLLER");
    Type(List(), 0, 1, "Mueller");  // No
    ASSERT_EQ(platform.questions.size(), 1);
    EXPECT_EQ(platform.questions.at(0).title, "Change Group Name");
    EXPECT_EQ(platform.questions.at(0).message, "Rename group MÜLLER to Mueller?");
    EXPECT_EQ(Count("GroupNames", "GroupName = 'MÜLLER'"), 1);
    platform.answers.push_back(Answer::Action);
    // The comma is cleaned away before the name is stored, and the new name has to reach the
    // group, its DNA segments, its relatives and the filter.
    Type(List(), 0, 1, "Mueller, Hans");
    EXPECT_EQ(Count("GroupNames", "GroupName = 'Mueller Hans' AND Id = ?", {muller}), 1);
    EXPECT_EQ(Count("Matches", "Grp = 'Mueller Hans'"), 1);
    EXPECT_EQ(Count("Relatives", "FamilyGroup = 'Mueller Hans'"), 1);
    EXPECT_EQ(Column(List(), 1), QStringList({"Mueller Hans"}));
    EXPECT_EQ(GroupFilter(), QStringList({"Select Group", "Mueller Hans"}));
    EXPECT_TRUE(platform.messages.isEmpty());
}

TEST_F(GroupListTest, RenamingToAnotherGroupLeavesOneRowWithTheEditedGroupsColour) {
    const qint64 lee = AddGroup("Lee", Qt::red);
    AddGroup("Moe", Qt::blue);
    Page().LoadGroupTable();
    platform.answers.push_back(Answer::Action);
    // "moe" meets the existing Moe although the case differs. Moe's row is the one dropped; Lee's
    // row keeps its Id and its red, and takes the name as typed.
    Type(List(), RowNamed(List(), "Lee"), 1, "moe");
    EXPECT_EQ(platform.questions.size(), 1);
    EXPECT_EQ(Count("GroupNames"), 1);
    EXPECT_EQ(Count("GroupNames", "GroupName = 'moe' AND Id = ?", {lee}), 1);
    EXPECT_EQ(Globals::TextToColor(StoredColor(lee)), QColor(Qt::red));
}

TEST_F(GroupListTest, DeletingAGroupAsksThenClearsItEverywhereItSays) {
    const qint64 lee = AddGroup("Lee", Qt::red);
    AddGroup("Moe", Qt::blue);
    // DNA segments are matched without regard to letter case, so LEE is blanked with Lee. Map
    // segments are matched more narrowly: of Lee and lee below, one row stays.
    App::db->InsertRow("Matches", {"ProfileId", "Grp"}, {profile, "LEE"});
    App::db->InsertRow("Segments", {"ProfileId", "SegmentName"}, {profile, "Lee"});
    App::db->InsertRow("Segments", {"ProfileId", "SegmentName"}, {profile, "lee"});
    window->SegmentPage()->CurrentGroup = {"Lee"};
    Page().LoadGroupTable();
    const int row = RowNamed(List(), "Lee");
    Page().GroupListBox_CellClick(row, 2);  // No
    ASSERT_EQ(platform.questions.size(), 1);
    EXPECT_EQ(platform.questions.at(0).message,
              "Do you want to delete the Lee group and set the associated group names in DNA "
              "segments to blank?");
    EXPECT_EQ(platform.questions.at(0).explanation,
              "This will also remove associated Map Segments.");
    EXPECT_EQ(List().RowCount(), 2);
    platform.answers.push_back(Answer::Action);
    Page().GroupListBox_CellClick(row, 2);
    EXPECT_EQ(Count("GroupNames", "Id = ?", {lee}), 0);
    EXPECT_EQ(Count("Matches", "Grp = ''"), 1);
    EXPECT_EQ(Count("Segments"), 1);
    EXPECT_TRUE(window->SegmentPage()->CurrentGroup.isEmpty());
    EXPECT_EQ(platform.messages, QStringList({"Lee Group removed"}));
    EXPECT_EQ(Column(List(), 1), QStringList({"Moe"}));
    EXPECT_EQ(GroupFilter(), QStringList({"Select Group", "Moe"}));
}

TEST_F(GroupListTest, ADeclinedRenamePutsTheStoredNameBackAndTheDeleteTakesTheStoredGroup) {
    const qint64 lee = AddGroup("Lee", Qt::red);
    AddGroup("Moe", Qt::blue);
    App::db->InsertRow("Matches", {"ProfileId", "Grp"}, {profile, "Moe"});
    Page().LoadGroupTable();
    const int row = RowNamed(List(), "Lee");
    Type(List(), row, 1, "Moe");  // No
    ASSERT_EQ(platform.questions.size(), 1);
    EXPECT_EQ(platform.questions.at(0).message, "Rename group Lee to Moe?");
    EXPECT_EQ(List().Cell(row, 1), "Lee");
    // Moe was declined as the new name, and the click on the delete cell comes next. Were the
    // typed text used there, Moe's segment would be blanked and Lee's row would stay.
    platform.answers.push_back(Answer::Action);
    Page().GroupListBox_CellClick(row, 2);
    ASSERT_EQ(platform.questions.size(), 2);
    EXPECT_EQ(platform.questions.at(1).title, "Delete Group?");
    EXPECT_TRUE(platform.questions.at(1).message.contains("delete the Lee group"));
    EXPECT_EQ(Count("GroupNames", "Id = ?", {lee}), 0);
    EXPECT_EQ(Count("Matches", "Grp = 'Moe'"), 1);
    EXPECT_EQ(platform.messages, QStringList({"Lee Group removed"}));
}

// A name typed into Lee's row and not yet committed, its editor still open or
// its edit ended with the commit still to come, is committed on Lee's row
// before a click elsewhere in the table acts.
class PendingGroupNameTest : public GroupListTest {
  protected:
    // Leaves the name pending in one of two states: in an editor still open, whose text the model
    // has not got yet, or set in the model with the events not processed, so that the commit is
    // still to come. Callers must not run the event loop before their click, or the commit would
    // come on its own.
    void TypePending(bool editorOpen, const QString& name) {
        const int row = RowNamed(List(), "Lee");
        if (editorOpen) {
            Page().GroupListBox_CellClick(row, 1);
            auto* editor = List().findChild<QLineEdit*>();
            ASSERT_NE(editor, nullptr);
            editor->setText(name);
        } else {
            List().ScrollToRow(row);  // the rows added reach the view
            ASSERT_TRUE(List().Model().setData(List().Model().index(row, 1), name, Qt::EditRole));
        }
    }
};

TEST_F(PendingGroupNameTest, ASwatchClickRenamesTheTypedRowFirstAndColoursTheClickedOne) {
    for (const bool editorOpen : {true, false}) {
        SCOPED_TRACE(editorOpen);
        App::db->Execute("DELETE FROM GroupNames");
        const qint64 lee = AddGroup("Lee", Qt::red);
        const qint64 moe = AddGroup("Moe", Qt::blue);
        Page().LoadGroupTable();
        platform.questions.clear();
        platform.answers = {Answer::Action};
        platform.colors = {Qt::green};
        TypePending(editorOpen, "Zed");
        // The row number is found before the rename, when Lee is row 0 and Moe row 1. The rename
        // to Zed sorts the list to Moe, Zed, so the click has to follow Moe to row 0; a bare row 1
        // would colour Zed.
        Page().GroupListBox_CellClick(RowNamed(List(), "Moe"), 0);
        ASSERT_EQ(platform.questions.size(), 1);
        EXPECT_EQ(platform.questions.at(0).message, "Rename group Lee to Zed?");
        EXPECT_EQ(Count("GroupNames", "GroupName = 'Zed' AND Id = ?", {lee}), 1);
        EXPECT_EQ(Globals::TextToColor(StoredColor(lee)), QColor(Qt::red));
        EXPECT_EQ(Globals::TextToColor(StoredColor(moe)), QColor(Qt::green));
        QApplication::processEvents();
        EXPECT_EQ(platform.questions.size(), 1) << "nothing is asked later";
        EXPECT_EQ(Column(List(), 1), QStringList({"Moe", "Zed"}));
    }
}

TEST_F(PendingGroupNameTest, TheRowsDeleteRenamesFirstAndDeletesTheRenamedGroup) {
    const qint64 lee = AddGroup("Lee", Qt::red);
    AddGroup("Moe", Qt::blue);
    App::db->InsertRow("Matches", {"ProfileId", "Grp"}, {profile, "Lee"});
    Page().LoadGroupTable();
    platform.answers = {Answer::Action, Answer::Action};
    TypePending(true, "Zed");
    // The model still says Lee while the editor holds Zed, so the row is found under the old name.
    // The rename then moves it from row 0 to row 1, behind Moe, and the deletion has to follow it
    // there.
    Page().GroupListBox_CellClick(RowNamed(List(), "Lee"), 2);
    ASSERT_EQ(platform.questions.size(), 2);
    EXPECT_EQ(platform.questions.at(0).message, "Rename group Lee to Zed?");
    EXPECT_TRUE(platform.questions.at(1).message.contains("delete the Zed group"));
    EXPECT_EQ(Count("GroupNames", "Id = ?", {lee}), 0);
    // The segment goes from Lee to Zed by the rename and from Zed to blank by the deletion; a
    // deletion under the old name would leave it in Zed.
    EXPECT_EQ(Count("Matches", "Grp = ''"), 1) << "no segment is left in a group that is gone";
    EXPECT_EQ(platform.messages, QStringList({"Zed Group removed"}));
    EXPECT_EQ(Column(List(), 1), QStringList({"Moe"}));
}

// Every page's choice of groups lists the stored groups after every writer of
// group names, whichever page or routine wrote them.
TEST_F(GroupListTest, EveryGroupChoiceFollowsEveryWriterOfGroupNames) {
    const auto items = [](const QComboBox& box, int from = 0) {
        QStringList entries;
        for (int i = from; i < box.count(); ++i) entries.append(box.itemText(i));
        return entries;
    };
    const auto sorted = [](QStringList names) {
        names.sort();
        return names;
    };
    const struct {
        const char* writer;
        std::function<void()> write;
    } writers[] = {
        {"the group list's rename",
         [this] {
             platform.answers = {Answer::Action};
             Type(List(), RowNamed(List(), "Lee"), 1, "Lou");
         }},
        {"the group list's deletion",
         [this] {
             platform.answers = {Answer::Action};
             Page().GroupListBox_CellClick(RowNamed(List(), "Lee"), 2);
         }},
        {"the group list's addition", [this] { Add("Zed"); }},
        {"the routine that removes unused groups",
         [this] {
             platform.answers = {Answer::Action};
             CleanupRoutines::RemoveUnusedGroupNames();
         }},
        {"the MRCA box's group",
         [] { MRCAGroupRecord::SaveGroupSurnames("Zed", {}, {}, "Al (2)", "Bea (2)"); }},
    };
    for (const auto& writer : writers) {
        SCOPED_TRACE(writer.writer);
        App::db->Execute("DELETE FROM GroupNames");
        App::db->Execute("DELETE FROM Matches");
        AddGroup("Lee", Qt::red);
        AddGroup("Moe", Qt::blue);
        // This segment keeps Moe in use, so the routine for unused groups removes Lee and leaves
        // Moe.
        App::db->InsertRow("Matches", {"ProfileId", "Grp"}, {profile, "Moe"});
        Page().LoadGroupTable();
        // The choices are filled with Lee and Moe before the writer runs; one that is not
        // refreshed afterwards still has those two and fails its check.
        window->LoadGroupNames();
        window->DetailedList()->LoadGroups(false);
        writer.write();
        QApplication::processEvents();
        const QStringList stored = sorted(Globals::GroupNameList());
        ASSERT_NE(stored, QStringList({"Lee", "Moe"})) << "the writer changed the groups";
        EXPECT_EQ(sorted(Column(List(), 1)), stored) << "the options page's group list";
        EXPECT_EQ(sorted(items(*window->RelativePage()->FamilyGroup)), stored)
            << "the relative page's family group";
        EXPECT_EQ(sorted(items(*window->RelativePage()->AssignMRCAs->GroupName)), stored)
            << "the MRCA box's group";
        EXPECT_EQ(sorted(items(*window->DetailedList()->btnSelectGroup, 1)), stored)
            << "the relative list's group filter";
    }
}

TEST_F(GroupListTest, AStoredNameOutOfTheCleanFormIsRenamedOnlyWhenTyped) {
    // Each name has something out of the clean form: an apostrophe, a comma, a leading space. They
    // are written to the table directly, since typed names are cleaned on their way in.
    for (const QString name : {"O'Brien", "Smith, Jones", " Lee"}) {
        App::db->Execute("DELETE FROM GroupNames");
        App::db->Execute("DELETE FROM Matches");
        const qint64 id = AddGroup(name, Qt::red);
        App::db->InsertRow("Matches", {"ProfileId", "Grp"}, {profile, name});
        Page().LoadGroupTable();
        platform.questions.clear();
        platform.messages.clear();
        // Opening the editor, a Change call, a cancelled colour and writing the same text back
        // touch the row without giving a new name. If the stored text were compared with its
        // cleaned form, these could be taken for a rename.
        Page().GroupListBox_CellClick(0, 1);
        Page().GroupListBox_Change();
        Page().GroupListBox_CellClick(0, 0);  // colour cancelled
        Type(List(), 0, 1, name);
        EXPECT_TRUE(platform.questions.isEmpty()) << name.toStdString();
        EXPECT_EQ(Count("GroupNames", "GroupName = ? AND Id = ?", {name, id}), 1)
            << name.toStdString();
        // The group has to be found by its stored text; with the cleaned name the deletion would
        // miss the row and the message would differ.
        platform.answers.push_back(Answer::Action);
        Page().GroupListBox_CellClick(0, 2);
        ASSERT_EQ(platform.questions.size(), 1) << name.toStdString();
        EXPECT_EQ(platform.questions.at(0).title, "Delete Group?") << name.toStdString();
        EXPECT_EQ(Count("GroupNames"), 0) << name.toStdString();
        EXPECT_EQ(platform.messages, QStringList({name + " Group removed"})) << name.toStdString();
    }
    // Typed text is cleaned before the question.
    const qint64 id = AddGroup("Lee", Qt::red);
    Page().LoadGroupTable();
    platform.questions.clear();
    platform.answers.push_back(Answer::Action);
    Type(List(), 0, 1, " O'Brien, Lee");
    ASSERT_EQ(platform.questions.size(), 1);
    EXPECT_EQ(platform.questions.at(0).message,
              "Rename group Lee to " + Globals::CleanGroupName(" O'Brien, Lee") + "?");
    EXPECT_EQ(Count("GroupNames", "GroupName = ? AND Id = ?",
                    {Globals::CleanGroupName(" O'Brien, Lee"), id}),
              1);
}

TEST_F(GroupListTest, AFailedDeletionReportsItAndLeavesEveryTable) {
    AddGroup("Lee", Qt::red);
    App::db->InsertRow("Matches", {"ProfileId", "Grp"}, {profile, "Lee"});
    App::db->InsertRow("Segments", {"ProfileId", "SegmentName"}, {profile, "Lee"});
    Page().LoadGroupTable();
    // Refused only now, since the Segments row above has to be written first. A group's deletion
    // reaches Matches, Segments and GroupNames, and the checks on the other two hold only if the
    // failure undoes or forestalls their changes.
    TableRows::RefuseWrites("Segments");
    List().SetListIndex(0);
    platform.answers.push_back(Answer::Action);
    Page().GroupListBox_ContextualMenuAction("Delete");
    EXPECT_EQ(platform.messages, QStringList({"DeleteGroup Database Error: refused"}));
    EXPECT_EQ(Count("Matches", "Grp = 'Lee'"), 1);
    EXPECT_EQ(Count("GroupNames"), 1);
    EXPECT_EQ(List().RowCount(), 1);
}

TEST_F(GroupListTest, TheExportLeavesTheStoredColourOutAndGuardsFormulas) {
    const qint64 id = AddGroup("=Lee", Qt::red);
    Page().LoadGroupTable();
    List().SetListIndex(0);
    platform.fileNames.push_back(InData("groups.csv"));
    Page().GroupListBox_ContextualMenuAction("Export Displayed Data to .csv file");
    ASSERT_EQ(platform.fileDialogs.size(), 1);
    EXPECT_EQ(platform.fileDialogs.at(0).suggestedName, "GroupListBox.csv");
    QFile file(InData("groups.csv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    // Every field of a list export ends with a comma.
    EXPECT_EQ(lines.at(1).trimmed(), QString("\"%1\",\"\",\"'=Lee\",\"x\",").arg(id));
}

TEST_F(GroupListTest, TheMenuOpensOnlyOnASelectedRow) {
    AddGroup("Lee", Qt::red);
    Page().LoadGroupTable();
    const QPoint onRow = List().visualRect(List().Model().index(0, 1)).center();
    // The point alone does not open the menu: it lies on the row, but no row is selected yet. A
    // selected row does not suffice either, as the point away from the row shows at the end.
    EXPECT_TRUE(Page().GroupListBox_ConstructContextualMenu(onRow).isEmpty());
    List().SetListIndex(0);
    EXPECT_EQ(Page().GroupListBox_ConstructContextualMenu(onRow),
              QStringList({"Delete", "Remove Duplicates", "Export Displayed Data to .csv file"}));
    EXPECT_TRUE(Page().GroupListBox_ConstructContextualMenu({5, 400}).isEmpty());
}

// Ancestry composition

class AncestryListTest : public OptionsTablesTest {
  protected:
    ListBox& List() { return *Page().AncestryList; }
    void WriteFile(const QStringList& lines) {
        QFile file(InData("ancestry.csv"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(lines.join("\n").toUtf8() + "\n");
    }
    void Load(std::initializer_list<Answer> answers = {}) {
        platform.fileNames.push_back(InData("ancestry.csv"));
        platform.answers.assign(answers);
        Page().AncestryAdd_MouseUp(0, 0);
    }
    bool Menu(const QString& item, std::initializer_list<Answer> answers = {}) {
        platform.answers.assign(answers);
        return Page().AncestryList_ContextualMenuAction(item);
    }
    // The condition is pasted behind an AND, so one with an OR needs its own parentheses, or it
    // would reach past the profile. The default "1" is true for every row.
    qint64 Stored(const QString& where = "1") {
        return Count("AncestrySegments", "ProfileId = ? AND " + where, {profile});
    }
    // Ancestry rows on the segment map are told from the others by Layer -1.
    qint64 Layer(const QString& where = "1") {
        return Count("Segments", "ProfileId = ? AND Layer = -1 AND " + where, {profile});
    }
    // Four full records stand between the heading and a record of three fields, which is dropped
    // without being counted as skipped. Copy 1 is listed as side M and copy 2 as P, chrX as 23,
    // and positions in millions to one decimal: 2549999 becomes 2.5.
    const QStringList kFile = {
        "Ancestry,Copy,Chromosome,Start Point,End Point",
        "Finnish,2,chr7,3000000,4000000",
        "Sample Group,1,chr7,1000000,2549999",
        "Finnish,1,chr10,5000000,6000000",
        "Finnish,2,chrX,1000000,2000000",
        "Short,1,chr2",
    };
};

TEST_F(AncestryListTest, AFileLoadListsAndStoresItsRowsAndAReloadOffersToReplaceThem) {
    WriteFile(kFile);
    Load();
    ASSERT_EQ(List().RowCount(), 4);
    EXPECT_EQ(Column(List(), 1), QStringList({"M", "M", "P", "P"}));
    EXPECT_EQ(Column(List(), 2), QStringList({"7", "10", "7", "23"}));
    EXPECT_EQ(List().Cell(0, 3), "1.0");
    EXPECT_EQ(List().Cell(0, 4), "2.5");
    EXPECT_EQ(Stored(), 4);
    EXPECT_EQ(Stored("Chr = 7 AND Start_Point = 1.0 AND End_Point = 2.5 AND Side = 'M'"), 1);
    // Ties each listed row to the table row its tag names, with the same group, so that later
    // edits and deletions by tag reach the right record.
    for (int row = 0; row < List().RowCount(); ++row)
        EXPECT_EQ(Count("AncestrySegments", "Id = ? AND Grp = ?",
                        {List().RowTag(row), List().Cell(row, 0)}),
                  1);
    EXPECT_TRUE(platform.questions.isEmpty());
    Load();  // No: added to the earlier rows
    EXPECT_EQ(Stored(), 8);
    // The table held 8 rows after the unanswered load, 4 + 4; a confirmed one clears them and
    // leaves the file's 4.
    Load({Answer::Action});
    EXPECT_EQ(Stored(), 4);
    Page().LoadAncestrySegments();
    EXPECT_EQ(List().RowCount(), 4);
    platform.fileNames.clear();
    Page().AncestryAdd_MouseUp(0, 0);
    EXPECT_EQ(platform.messages, QStringList({"Import cancelled"}));
    EXPECT_EQ(Stored(), 4);
}

TEST_F(AncestryListTest, RecordsWithoutAChromosomeOrWithTheStartAfterTheEndAreCounted) {
    // The first case shows that kFile alone gives no message, its short record included. Then 1e30
    // is far beyond the chromosomes, 0 and 24 lie next to the range, 5000000 is after 2000000, and
    // 5e400 is too large for a double, whose limit is near 1.8e308. One skipped record and several
    // are worded differently.
    const struct {
        QStringList extra;
        QStringList messages;
    } cases[] = {
        {{}, {}},
        {{"Finnish,1,chr1e30,1000000,2000000"},
         {"1 record was skipped: a chromosome other than 1 to 22 or X, a position that is no "
          "number, or a start after the end."}},
        {{"Finnish,1,chr0,1000000,2000000", "Finnish,1,chr24,1000000,2000000",
          "Finnish,1,chr3,5000000,2000000", "Finnish,1,chr2,1000000,5e400"},
         {"4 records were skipped: a chromosome other than 1 to 22 or X, a position that is no "
          "number, or a start after the end."}},
    };
    for (const auto& c : cases) {
        App::db->Execute("DELETE FROM AncestrySegments");
        platform.messages.clear();
        WriteFile(kFile + c.extra);
        Load();
        EXPECT_EQ(platform.messages, c.messages);
        EXPECT_EQ(Stored(), 4);
        EXPECT_EQ(Stored("(Chr NOT BETWEEN 1 AND 23 OR Start_Point > End_Point)"), 0);
    }
}

TEST_F(AncestryListTest, AnEditedSideIsStoredWhenTheEditEnds) {
    WriteFile(kFile);
    Load();
    EXPECT_TRUE(Page().AncestryList_CellClick(0, 1));
    Type(List(), 0, 1, "B");
    EXPECT_EQ(Count("AncestrySegments", "Id = ? AND Side = 'B'", {List().RowTag(0)}), 1);
    EXPECT_FALSE(Page().AncestryList_CellClick(0, 0));
}

TEST_F(AncestryListTest, ASwapMapsWithTheSwappedSidesAndTwoRunsLeaveOneSet) {
    WriteFile(kFile);
    Load();
    List().SetListIndex(0);  // chromosome 7
    // The swap takes the whole chromosome of the selected row: Sample Group goes from M to P and
    // the Finnish segment on 7 from P to M. It changes the list alone, and mapping the list is
    // what stores it.
    Menu("Swap", {Answer::Action});
    EXPECT_EQ(platform.messages.last(), "Swapped but add to Segment Map to make change permanent");
    EXPECT_EQ(Stored("Chr = 7 AND Side = 'M'"), 1);  // not stored yet
    EXPECT_TRUE(Menu("Add Ancestry Segments to Segment Map", {Answer::Action}));
    // The second run has to replace the first one's rows in both tables, or each would hold 8.
    EXPECT_TRUE(Menu("Add Ancestry Segments to Segment Map", {Answer::Action}));
    EXPECT_EQ(platform.messages.last(), "Ancestry Segments Added");
    EXPECT_EQ(Stored(), 4);
    EXPECT_EQ(Stored("Chr = 7 AND Side = 'P' AND Grp = 'Sample Group'"), 1);
    EXPECT_EQ(Stored("Chr = 7 AND Side = 'M' AND Grp = 'Finnish'"), 1);
    EXPECT_EQ(Layer(), 4);
    EXPECT_EQ(Layer("Chr = 7 AND Side = 'P' AND SegmentName = 'Sample Group' AND isConfirmed = 1 "
                    "AND Description = '23andMe Ancestry Segment'"),
              1);
    // One group per population, both Finnish segments in its colour.
    EXPECT_EQ(Count("GroupNames"), 2);
    EXPECT_EQ(Count("Segments",
                    "SegmentName = 'Finnish' AND ColorMe = (SELECT ColorMe FROM "
                    "GroupNames WHERE GroupName = 'Finnish')"),
              3);
    EXPECT_EQ(Page().GroupListBox->RowCount(), 2);
    // The rows carry the new Ids, so a deletion finds them.
    List().SetListIndex(0);
    Menu("Delete Selected Entries");
    EXPECT_EQ(Stored(), 3);
    EXPECT_EQ(List().RowCount(), 3);
}

// A group renamed or deleted on the group list leaves the ancestry list too,
// so that mapping the list again stores no old name and brings no deleted
// row back; a side swapped in the list only stays swapped.
TEST_F(AncestryListTest, RenamedAndDeletedGroupsStayGoneWhenTheListIsMappedAgain) {
    WriteFile(kFile);
    Load();
    List().SetListIndex(0);
    ASSERT_TRUE(Menu("Add Ancestry Segments to Segment Map", {Answer::Action}));
    ListBox& groups = *Page().GroupListBox;
    ASSERT_EQ(Column(groups, 1), QStringList({"Finnish", "Sample Group"}));
    // The row is looked up by chromosome, since the group name alone does not tell the Finnish
    // rows apart. Swapping it leaves the table with M and the list with P.
    const int chr10 = RowNamed(List(), "10", 2);
    ASSERT_EQ(List().Cell(chr10, 1), "M");
    List().SetListIndex(chr10);
    ASSERT_TRUE(Menu("Swap", {Answer::Action}));

    platform.answers = {Answer::Action};
    // Three of the four rows are Finnish and have to read Suomi afterwards. Reading the list again
    // from the table would bring the new name but lose the swap on chromosome 10, which is in the
    // list only.
    Type(groups, RowNamed(groups, "Finnish"), 1, "Suomi");
    ASSERT_EQ(Count("GroupNames", "GroupName = 'Suomi'"), 1);
    EXPECT_FALSE(Column(List(), 0).contains("Finnish"));
    EXPECT_EQ(Column(List(), 0).count("Suomi"), 3);
    EXPECT_EQ(List().Cell(RowNamed(List(), "10", 2), 1), "P") << "the swap is kept";

    platform.answers = {Answer::Action};
    Page().GroupListBox_CellClick(RowNamed(groups, "Sample Group"), 2);
    ASSERT_EQ(Count("GroupNames", "GroupName = 'Sample Group'"), 0);
    EXPECT_EQ(Column(List(), 0), QStringList({"Suomi", "Suomi", "Suomi"}));

    List().SetListIndex(0);
    // Mapping writes the list as it stands over the profile's rows, so an old name or a deleted
    // row left in the list would come back here. The three Suomi rows remain, chromosome 10 now
    // stored as P.
    ASSERT_TRUE(Menu("Add Ancestry Segments to Segment Map", {Answer::Action}));
    EXPECT_EQ(Count("GroupNames", "GroupName IN ('Finnish', 'Sample Group')"), 0);
    EXPECT_EQ(Stored("Grp IN ('Finnish', 'Sample Group')"), 0);
    EXPECT_EQ(Layer("SegmentName IN ('Finnish', 'Sample Group')"), 0);
    EXPECT_EQ(Stored(), 3);
    EXPECT_EQ(Layer(), 3);
    EXPECT_EQ(Stored("Chr = 10 AND Side = 'P'"), 1);
    EXPECT_EQ(Column(groups, 1), QStringList({"Suomi"}));
}

TEST_F(AncestryListTest, TheMapLayerIsAskedForFirstAndRemovedOnlyForTheProfile) {
    WriteFile(kFile);
    Load();
    List().SetListIndex(0);
    Menu("Add Ancestry Segments to Segment Map", {Answer::Action});
    // Kim's row on the same layer must outlast the removal, which is for the current profile. The
    // stored ancestry rows stay as well; only the map layer is emptied.
    const qint64 other = App::db->InsertRow("Profiles", {"Name"}, {"Kim"});
    App::db->InsertRow("Segments", {"ProfileId", "Layer"}, {other, -1});
    platform.messages.clear();
    // An unanswered question stops the action before it writes: it returns false, keeps the 4 rows
    // and reports nothing.
    EXPECT_FALSE(Menu("Add Ancestry Segments to Segment Map"));  // No
    EXPECT_EQ(Layer(), 4);
    EXPECT_TRUE(platform.messages.isEmpty());
    EXPECT_FALSE(Menu("Remove Ancestry Segments from Segment Map"));  // No
    EXPECT_EQ(Layer(), 4);
    EXPECT_TRUE(Menu("Remove Ancestry Segments from Segment Map", {Answer::Action}));
    EXPECT_EQ(Layer(), 0);
    EXPECT_EQ(Count("Segments", "ProfileId = ?", {other}), 1);
    EXPECT_EQ(Stored(), 4);
    EXPECT_EQ(platform.messages, QStringList({"23andMe Ancestry Segments Removed"}));
}

TEST_F(AncestryListTest, AnEmptyListWrittenToTheMapEmptiesTheProfilesRows) {
    WriteFile(kFile);
    Load();
    List().SetListIndex(0);
    Menu("Add Ancestry Segments to Segment Map", {Answer::Action});
    // Empties the list and not the tables. Mapping takes the list as the whole truth for the
    // profile, so no rows there means no rows left in AncestrySegments and on the map layer.
    List().DeleteAllRows();
    platform.answers.assign({Answer::Action});
    EXPECT_TRUE(Page().AddAncestrySegmentsToMap());
    EXPECT_EQ(Stored(), 0);
    EXPECT_EQ(Layer(), 0);
}

TEST_F(AncestryListTest, SortingBySideOrdersChromosomesStartsAndEndsAsNumbers) {
    // As text "10" would come before "2" and "100.0" before "20.0". By number, side M gives C (2,
    // from 20), B (2, from 100) and A (10), and D follows on side P.
    WriteFile({"A,1,chr10,1000000,2000000", "B,1,chr2,100000000,101000000",
               "C,1,chr2,20000000,21000000", "D,2,chr1,1000000,2000000"});
    Load();
    EXPECT_EQ(Column(List(), 0), QStringList({"C", "B", "A", "D"}));
    List().SetSortedColumn(3);
    List().Sort();
    EXPECT_EQ(Column(List(), 3), QStringList({"1.0", "1.0", "20.0", "100.0"}));
}

// Source colours

class SourceColorsTest : public OptionsTablesTest {
  protected:
    void SetUp() override {
        OptionsTablesTest::SetUp();
        App::SaveSources();
        window->LoadSources();
    }
    ListBox& List() { return *Page().SourceListBox; }
    qint64 SourceId(const QString& name) {
        return TableRows::Read("SELECT Id FROM Sources WHERE SourceName = ?", {name}).toLongLong();
    }
};

TEST_F(SourceColorsTest, EverySourceButCombinedIsListedWithItsColour) {
    const QStringList names = Column(List(), 1);
    EXPECT_FALSE(names.isEmpty());
    EXPECT_FALSE(names.contains("Combined"));
    EXPECT_EQ(names.size(), Count("Sources", "SourceCode > 0"));
    const int row = 0;
    EXPECT_EQ(List().Cell(row, 2),
              TableRows::Read("SELECT ColorMe FROM Sources WHERE Id = ?", {List().RowTag(row)})
                  .toString());
}

TEST_F(SourceColorsTest, APickedColourReachesTheTableTheSourceListAndTheSetUpBox) {
    const QString name = List().Cell(1, 1);
    const qint64 id = List().RowTag(1).toLongLong();
    platform.colors.push_back(QColor(10, 20, 30));
    EXPECT_TRUE(Page().SourceListBox_CellClick(1, 1));
    EXPECT_EQ(Globals::TextToColor(
                  TableRows::Read("SELECT ColorMe FROM Sources WHERE Id = ?", {id}).toString()),
              QColor(10, 20, 30));
    EXPECT_EQ(Globals::TextToColor(List().Cell(RowNamed(List(), name), 2)), QColor(10, 20, 30));
    // Stays false both when the source is missing from App::SourceList and when it still has
    // another colour.
    bool listed = false;
    for (const Sources& source : App::SourceList)
        if (source.Name == name) listed = source.ColorMe == QColor(10, 20, 30);
    EXPECT_TRUE(listed);
    SourceSetup& setup = *Page().DataTemplates->AdvancedBox;
    setup.SourceList->setCurrentIndex(setup.SourceList->findText(name));
    EXPECT_EQ(setup.SourceColor(), QColor(10, 20, 30));
    // A cancelled picker keeps the colour.
    EXPECT_TRUE(Page().SourceListBox_CellClick(RowNamed(List(), name), 0));
    EXPECT_EQ(Globals::TextToColor(List().Cell(RowNamed(List(), name), 2)), QColor(10, 20, 30));
}

TEST_F(SourceColorsTest, ADatabaseSwitchListsTheOtherDatabasesSourcesAndGroups) {
    App::db->InsertRow("GroupNames", {"GroupName"}, {"Lee"});
    Page().LoadGroupTable();
    // Shifted Ids make the two databases differ: an Id of 1 becomes 101, so a row tag left over
    // from the first database would not be found among the second one's sources.
    App::db->Execute("UPDATE Sources SET Id = Id + 100");
    window->LoadSources();
    const QString other = QDir(DataFolder()).filePath("Second.sqlite");
    {
        // The block ends this object's life before the window opens the same file.
        Database db(other);
        db.Create(Globals::DatabaseKey());
    }
    window->SwitchDatabases(other);
    ASSERT_TRUE(App::isConnected);
    EXPECT_EQ(Page().GroupListBox->RowCount(), 0);
    ASSERT_GT(List().RowCount(), 0);
    for (int row = 0; row < List().RowCount(); ++row)
        EXPECT_EQ(Count("Sources", "Id = ?", {List().RowTag(row)}), 1);
}

TEST_F(SourceColorsTest, ASourceGoneSinceTheListWasFilledStoresNothing) {
    const qint64 id = List().RowTag(0).toLongLong();
    App::db->Execute("DELETE FROM Sources WHERE Id = ?", {id});
    // A colour is queued, so the refusal comes from the missing record and not from an empty
    // picker. The list row stays as it was.
    platform.colors.push_back(QColor(10, 20, 30));
    EXPECT_FALSE(Page().SourceListBox_CellClick(0, 0));
    EXPECT_EQ(List().RowTag(0).toLongLong(), id);
    // RowCount() is one past the last row, and a click there is declined.
    EXPECT_FALSE(Page().SourceListBox_CellClick(List().RowCount(), 0));
}

}  // namespace
