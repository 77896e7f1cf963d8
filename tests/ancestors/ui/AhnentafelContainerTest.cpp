/*
 * Drives the ancestor tab of the relative page through its list, its menu commands and its
 * in-place edits, and checks the result both on screen and in the Ahnentafel table. Tests mostly
 * put rows in the database and call LoadListBox, since the list does not follow the table by
 * itself. A row's tag holds the id of its stored row, and -1 marks a row that is not stored yet.
 * Views such as Show Ancestors narrow only the list, so the next load brings the whole tree back.
 * Rows move with loads, sorts and removals, so most tests find them by ahnentafel number.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QTimer>

#include "ancestors/ui/AhnentafelContainer.h"
#include "ancestors/ui/ImportAhnentafel.h"
#include "ancestors/ui/Pedigree.h"
#include "ancestors/ui/PedigreeChart.h"
#include "ancestors/ui/PedigreeContainer.h"
#include "relatives/ui/RelativePageFixture.h"
#include "ui/ListCells.h"
#include "ui/Main.h"
#include "ui/PagePanel.h"
#include "ui/UiEvents.h"

namespace {

using Answer = Platform::Answer;
using Tab = AhnentafelContainer;

// Holds the tab, its list and the relative whose tree is under test. The relative is shown on the
// page in SetUp, so the rows the helpers store under its id are the ones LoadListBox reads.
class AhnentafelTabTest : public RelativePageFixture {
  protected:
    void SetUp() override {
        RelativePageFixture::SetUp();
        tab = page->AhnentafelPage;
        list = tab->RelativeListBox;
        relative = ShowLinkedRelative("Ann Smith");
    }
    void TearDown() override {
        // Both switches are global and would otherwise stay on for the tests that follow, which
        // expect names in full.
        App::Options.Privatize = false;
        App::UseInitialsLastName = false;
        RelativePageFixture::TearDown();
    }

    // Writes to the database only; a test calls LoadListBox to see the row. An empty name is
    // replaced by "P" and the number, such as "P7", so a person with no name has to be added
    // directly. A year of 0 stands for an unknown one.
    qint64 Person(qint64 number, const QString& name = {}, qint64 born = 0, qint64 died = 0) {
        return Add("Ahnentafel", {{"RelativeId", relative},
                                  {"Sequence", number},
                                  {"Name", name.isEmpty() ? "P" + QString::number(number) : name},
                                  {"BirthYear", born},
                                  {"DeathYear", died}});
    }
    // Adds to whatever is already stored and then loads, which also drops any view the list was
    // showing.
    void Tree(std::initializer_list<qint64> numbers) {
        for (const qint64 number : numbers) Person(number);
        tab->LoadListBox();
    }
    QStringList Numbers() const { return Column(list, Tab::kNumber); }
    // Ends an in-place edit of the cell with the text.
    void Edit(int row, int column, const QString& text) {
        // The model is brought up to date with the list first, so that the index on the next line
        // points at the row as it now stands.
        list->Model().Publish();
        list->model()->setData(list->model()->index(row, column), text, Qt::EditRole);
    }
    // Compares the number as text and gives the first match, so of two rows with the same number
    // the upper one is found. A number not listed gives -1, which Select passes on as no
    // selection.
    int RowOf(qint64 number) const { return int(Numbers().indexOf(QString::number(number))); }
    void Select(qint64 number) { list->SetListIndex(RowOf(number)); }
    // Replaces the queue of answers instead of adding to it, so nothing left over from an earlier
    // command can answer this one. With no answers given, a question counts as declined, which the
    // tests of refused commands rely on.
    bool Run(const QString& item, std::deque<Answer> answers = {}) {
        platform.answers = std::move(answers);
        return tab->RelativeListBox_ContextualMenuAction(item);
    }
    // Looks at the bold state of the name cell but returns the ahnentafel numbers of those rows,
    // which are unique and easier to compare.
    QStringList BoldNames() const {
        QStringList bold;
        for (int row = 0; row < list->RowCount(); ++row)
            if (list->CellBold(row, Tab::kName)) bold.append(list->Cell(row, Tab::kNumber));
        return bold;
    }
    // Reads the table and not the list, so a test can tell a change of view from a change of the
    // stored tree. A number stored twice would appear twice.
    QStringList Stored() const {
        QStringList numbers;
        RowSet rows = App::db->Query(
            "SELECT Sequence FROM Ahnentafel WHERE RelativeId = ? ORDER BY Sequence", {relative});
        for (; !rows.AfterLastRow(); rows.MoveToNextRow()) numbers.append(rows.Text("Sequence"));
        return numbers;
    }
    // Top-level captions, and submenu items as "Submenu>Item".
    QStringList Menu() const {
        QStringList items;
        for (const ContextMenus::Entry& entry : tab->RelativeListBox_ConstructContextualMenu()) {
            // An entry with no items is a command or separator of its own, while one with items is
            // a submenu whose own caption is not listed. Separators show as "-" or "Display>-".
            if (entry.items.isEmpty()) items.append(entry.text);
            for (const QString& item : entry.items) items.append(entry.text + ">" + item);
        }
        return items;
    }
    // Closes the import window once it shows and notes what its opener set.
    void CloseImportWindowWhenShown() {
        // The command that opens the window does not return until the window is closed, so this
        // has to be called before Run. The timer then fires inside the window's own event loop.
        QTimer::singleShot(0, [this] {
            auto* window = qobject_cast<ImportAhnentafel*>(App::AhnentafelWindow);
            // Inside the lambda a failed ASSERT leaves only the lambda; the test itself goes on
            // and then fails on the empty importSeen.
            ASSERT_NE(window, nullptr);
            importSeen = {window->windowTitle(), QString::number(window->StartingSeq),
                          QString::number(window->RelativeId)};
            window->close();
        });
    }

    Tab* tab = nullptr;
    ListBox* list = nullptr;
    qint64 relative = -1;
    QStringList importSeen;
};

TEST_F(AhnentafelTabTest, TheListShowsAStoredTreeWithPersonOneInNumberOrder) {
    Person(2, "John");
    Person(3, "Mary");
    tab->LoadListBox();
    EXPECT_EQ(list->RowCount(), 0) << "no person 1, no tree";

    // The bold mark is read in several forms: the text "True" and the number 1 both mean bold,
    // while "False" or no value means plain. The birth year of -5 has to show as an empty cell,
    // just like 0.
    Add("Ahnentafel", {{"RelativeId", relative},
                       {"Sequence", 10},
                       {"Name", "Ten"},
                       {"BirthYear", -5},
                       {"DeathYear", 1901},
                       {"isBold", "True"}});
    Add("Ahnentafel", {{"RelativeId", relative},
                       {"Sequence", 9},
                       {"Name", "Nine"},
                       {"BirthYear", 1850},
                       {"isBold", 1}});
    const qint64 one = Add("Ahnentafel", {{"RelativeId", relative},
                                          {"Sequence", 1},
                                          {"Name", "Ann"},
                                          {"Surname", "Smith"},
                                          {"GrpName", "Smith-Lee"},
                                          {"isBold", "False"}});
    tab->LoadListBox();
    // Order is by value, not by text, which would put "10" before "2".
    EXPECT_EQ(Numbers(), QStringList({"1", "2", "3", "9", "10"}));
    EXPECT_EQ(list->RowTag(0).toLongLong(), one);
    EXPECT_EQ(Column(list, Tab::kGroup).first(), "Smith-Lee");
    EXPECT_EQ(Column(list, Tab::kBorn), QStringList({"", "", "", "1850", ""}));
    EXPECT_EQ(Column(list, Tab::kDied), QStringList({"", "", "", "", "1901"}));
    // The mark applies to the whole row, so each of the nine columns from 0 to 8 is checked and
    // not just the name.
    for (int column = 0; column < 9; ++column) {
        EXPECT_TRUE(list->CellBold(RowOf(9), column) && list->CellBold(RowOf(10), column));
        EXPECT_FALSE(list->CellBold(RowOf(1), column) || list->CellBold(RowOf(2), column));
    }

    list->SetSortedColumn(Tab::kName);
    list->Sort();
    EXPECT_EQ(Column(list, Tab::kName), QStringList({"Ann", "John", "Mary", "Nine", "Ten"}));
    tab->LoadListBox();
    EXPECT_EQ(Numbers(), QStringList({"1", "2", "3", "9", "10"})) << "a load sorts by number";

    // With no relative chosen, a load must empty the list and not leave the last relative's tree
    // in it.
    page->RelativeId = -1;
    tab->LoadListBox();
    EXPECT_EQ(list->RowCount(), 0);
}

// A long name takes a second line in the rows in view; the rows out of view
// are measured only when they come into view, so a big tree loads without
// measuring every row.
TEST_F(AhnentafelTabTest, RowsAreFittedToTheirWrappedTextAsTheyComeIntoView) {
    const QString longName = "Bartholomew Maximilian Fitzwilliam Montgomery-Smythe";
    // A few turns of the event loop: the view lays itself out after a change.
    const auto settle = [] {
        for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();
    };
    // Four hundred rows are far more than the view can show, so the last one is sure to lie
    // outside it after the load.
    for (qint64 number = 1; number <= 400; ++number) Person(number, longName);
    tab->LoadListBox();
    settle();
    // The default section size is the height of a row that has not been fitted, and so serves as
    // the measure for both kinds of row.
    const int oneLine = list->verticalHeader()->defaultSectionSize();
    const int last = list->RowCount() - 1;
    ASSERT_EQ(last, 399);
    EXPECT_GT(list->rowHeight(0), oneLine);
    EXPECT_EQ(list->rowHeight(last), oneLine) << "a row out of view was measured";
    list->scrollToBottom();
    settle();
    // After the scroll, rowAt(0) gives the row at the top edge of the view; a value above 300
    // proves that the list really moved.
    const int top = list->rowAt(0);
    EXPECT_GT(top, 300);
    EXPECT_GT(list->rowHeight(top), oneLine) << "a row that came into view was not fitted";
    // A view's rows are fitted too.
    platform.answers = {Answer::Action};
    tab->ShowXList();
    settle();
    ASSERT_GT(list->RowCount(), 0);
    // rowAt gives -1 when no row lies at that position, and the maximum turns that into the first
    // row.
    EXPECT_GT(list->rowHeight(std::max(list->rowAt(0), 0)), oneLine);
}

TEST_F(AhnentafelTabTest, NamesAreColouredBySideInTheNameColumnOnly) {
    // Halving a number leads down to the child: 9, 4, 2, 1 passes through the father, and 13, 6,
    // 3, 1 through the mother. Person 1 belongs to neither side. The wide letters give strokes
    // broad enough to leave pixels of the pure pen colour.
    for (const qint64 number : {1, 9, 13}) Person(number, "WWWWWWWWWWWW");
    tab->LoadListBox();
    // Antialiasing would blend the letters with the background, and the exact colour looked for
    // below might not occur in a single pixel.
    QFont plain = list->font();  // whole pixels of the pen's colour
    plain.setStyleStrategy(QFont::NoAntialias);
    list->setFont(plain);
    list->Model().Publish();
    QApplication::processEvents();
    // The viewport is grabbed, not the whole list, because visualRect gives cell positions in
    // viewport coordinates.
    const QImage shot = list->viewport()->grab().toImage();
    auto colours = [&](int row, int column) {
        QSet<QRgb> seen;
        const QRect cell = list->visualRect(list->model()->index(row, column));
        for (int x = cell.left(); x <= cell.right(); ++x)
            for (int y = cell.top(); y <= cell.bottom(); ++y) seen.insert(shot.pixel(x, y));
        return seen;
    };
    const struct {
        qint64 number;
        QColor colour;
    } cases[] = {{1, App::ColorBlack}, {9, App::ColorPaternal}, {13, App::ColorMaternal}};
    for (const auto& c : cases) {
        const QSet<QRgb> name = colours(RowOf(c.number), Tab::kName);
        EXPECT_TRUE(name.contains(c.colour.rgb())) << c.number;
        // The name must show its own colour and neither of the other two, so a name drawn partly
        // in another side's colour fails as well.
        for (const QColor& other : {App::ColorBlack, App::ColorPaternal, App::ColorMaternal})
            if (other != c.colour) {
                EXPECT_FALSE(name.contains(other.rgb())) << c.number;
            }
        // The number cell stays black for each of the three, which shows that the side's colour is
        // confined to the name.
        EXPECT_TRUE(colours(RowOf(c.number), Tab::kNumber).contains(App::ColorBlack.rgb()));
    }
}

TEST_F(AhnentafelTabTest, EditsStoreTheirColumnAtOnce) {
    const qint64 id = Person(1, "Ann Smith");
    tab->LoadListBox();
    struct Case {
        int column;
        QString typed;
        QString stored;  // read back from the column
        QString shown;
    };
    // The typed name is stored with its quotes and apostrophe, but the cell shows it without them.
    // Years work the other way round: the cell keeps the text as typed, while the table gets the
    // leading number, so "1850s" is stored as 1850 and "about" as 0.
    const Case cases[] = {
        {Tab::kName, "Ann \"Nan\" O'Neil", "Ann \"Nan\" O'Neil", "Ann Nan ONeil"},
        {Tab::kSurname, "Smith", "Smith", "Smith"},
        {Tab::kBorn, "1850s", "1850", "1850s"},
        {Tab::kDied, "about", "0", "about"},
        {Tab::kBirthPlace, "Leeds", "Leeds", "Leeds"},
        {Tab::kDeathPlace, "York", "York", "York"},
        {Tab::kGroup, "Smith-Lee", "Smith-Lee", "Smith-Lee"},
    };
    // Indexed by the tab's column constants, so the order has to match them. The first entry is
    // empty because the number column is not edited here.
    const QStringList columns = {"",           "Name",      "Surname",    "BirthYear",
                                 "BirthPlace", "DeathYear", "DeathPlace", "GrpName"};
    for (const Case& c : cases) {
        Edit(0, c.column, c.typed);
        EXPECT_EQ(
            Read("SELECT " + columns[c.column] + " FROM Ahnentafel WHERE Id = ?", {id}).toString(),
            c.stored);
        EXPECT_EQ(list->Cell(0, c.column), c.shown);
    }
    // The result tells whether the clicked cell may be edited. The number column may not, since a
    // person's place in the tree depends on it.
    EXPECT_FALSE(tab->RelativeListBox_CellClick(0, Tab::kNumber));
    EXPECT_FALSE(tab->RelativeListBox_CellClick(5, Tab::kName)) << "below the last row";
    EXPECT_TRUE(tab->RelativeListBox_CellClick(0, Tab::kName));

    // The tag of -1 says that no stored row belongs to this one, so an edit has nowhere to write
    // and may change only the cell.
    tab->AddARow(2, "New", "", 0, "", 0, "", "", -1, false);
    const int before = WrittenRows();
    Edit(1, Tab::kName, "Changed");
    EXPECT_EQ(list->Cell(1, Tab::kName), "Changed");
    EXPECT_EQ(WrittenRows(), before) << "an unstored row changes only the list";
}

TEST_F(AhnentafelTabTest, UnderPrivacyTheEditorHoldsTheStoredNameAndOnlyChangesAreStored) {
    App::Options.Privatize = true;
    App::UseInitialsLastName = true;
    const qint64 id = Person(1, "John William Smith", 1850);
    // The same person in the profile's tree, with the surname first and a birth year five years
    // later. The view run further down can match it only through the full stored name, not through
    // "J W Smith".
    Add("ProfileAhnentafel",
        {{"ProfileId", profile}, {"Name", "Smith, John William"}, {"Birth_Date", "1855"}});
    tab->LoadListBox();
    EXPECT_EQ(list->Cell(0, Tab::kName), "J W Smith");
    list->Model().Publish();
    QLineEdit editor;
    // The editor has to open with the stored name. If it opened with the text of the cell, leaving
    // it untouched would write "J W Smith" over the real name.
    list->itemDelegate()->setEditorData(&editor, list->model()->index(0, Tab::kName));
    EXPECT_EQ(editor.text(), "John William Smith");
    const int before = WrittenRows();
    Edit(0, Tab::kName, editor.text());
    EXPECT_EQ(WrittenRows(), before) << "an unchanged name is not written";
    EXPECT_EQ(list->Cell(0, Tab::kName), "J W Smith");
    // A row whose other cell was edited still holds the stored name behind the disguise.
    Edit(0, Tab::kSurname, "Smyth");

    list->SetListIndex(0);
    EXPECT_TRUE(Run("Show Ancestor Names ICW Profile"));
    EXPECT_EQ(Numbers(), QStringList({"1"})) << "stored names are compared, not their disguise";
    EXPECT_EQ(BoldNames(), QStringList({"1"}));

    list->itemDelegate()->setEditorData(&editor, list->model()->index(0, Tab::kName));
    // A real change goes to the table in full, and the cell is then disguised afresh from the new
    // name.
    Edit(0, Tab::kName, "John Smith");
    EXPECT_EQ(Read("SELECT Name FROM Ahnentafel WHERE Id = ?", {id}).toString(), "John Smith");
    EXPECT_EQ(list->Cell(0, Tab::kName), "J Smith");
}

// As a user edits: the tab shown, a click on the selected row's cell opens
// it, the text is typed, and Enter or a click elsewhere ends the edit; the
// row in the database holds each text at once, for a person just added by
// the menu and for a row loaded with the list, and the next load shows it.
TEST_F(AhnentafelTabTest, CellsTypedByTheUserReachTheirRowAsTheEditEnds) {
    // Real key and mouse events need a visible window with this panel and tab in front, or the
    // cell's editor could not open or take the focus.
    window->show();
    window->myPagePanel()->SetSelectedPanelIndex(Main::kRelativeDetailPage);
    page->btnAhnentafel_MouseUp(0, 0);
    ASSERT_TRUE(Run("Add Relative"));
    QApplication::processEvents();
    // Stored behind the list's back; the load at the start of each case is what brings this person
    // in.
    Person(2, "Tom Smith");
    struct Case {
        qint64 number;
        int column;
        QString typed;
        bool enter;  // else a click elsewhere
        QString field;
        QString stored;
    };
    const Case cases[] = {
        {1, Tab::kBorn, "1948", true, "BirthYear", "1948"},
        {1, Tab::kDeathPlace, "Macroom", true, "DeathPlace", "Macroom"},
        {1, Tab::kName, "Ann Lee", false, "Name", "Ann Lee"},
        {2, Tab::kDied, "1901", false, "DeathYear", "1901"},
        {2, Tab::kGroup, "Smith-Lee", true, "GrpName", "Smith-Lee"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field.toStdString());
        // Loading before each case makes the list show what the case before stored, and gives the
        // selection fresh rows to work on.
        tab->LoadListBox();
        QApplication::processEvents();
        Select(c.number);
        QWidget* editor = ListCells::OpenByUser(*list, RowOf(c.number), c.column);
        ASSERT_TRUE(editor);
        UiEvents::TypeInto(editor, c.typed);
        if (c.enter)
            UiEvents::KeyClick(editor, Qt::Key_Return);
        else
            UiEvents::ClickAt(window.get(), {1, 1});
        // Closing an editor may take several turns of the event loop, so a few are run before the
        // check that none is left open.
        for (int round = 0; round < 3; ++round) QApplication::processEvents();
        EXPECT_FALSE(list->OpenEditor());
        EXPECT_EQ(Read("SELECT " + c.field + " FROM Ahnentafel WHERE RelativeId = ? AND "
                       "Sequence = ?",
                       {relative, c.number})
                      .toString(),
                  c.stored);
    }
    tab->LoadListBox();
    EXPECT_EQ(list->Cell(RowOf(1), Tab::kBorn), "1948");
    EXPECT_EQ(list->Cell(RowOf(1), Tab::kDeathPlace), "Macroom");
    EXPECT_EQ(list->Cell(RowOf(2), Tab::kGroup), "Smith-Lee");
}

TEST_F(AhnentafelTabTest, SavingWritesTheListBackAndDropsNumbersFromOneHundredThousand) {
    const qint64 stored = Person(1, "Old Name");
    tab->LoadListBox();
    // The list now has two rows numbered 1: the loaded one above and this unstored one below it.
    // The two rows from 100000 up are there to be refused.
    tab->AddARow(1, "ann lee", "lee", 1850, "boston", 0, "", "", -1, false);
    tab->AddARow(99999, "Far", "", 0, "", 0, "", "", -1, false);
    tab->AddARow(100000, "Too Far", "", 0, "", 0, "", "", -1, false);
    tab->AddARow(100001, "Too Far", "", 0, "", 0, "", "", -1, false);
    // With false, stored rows are updated by number instead of being replaced. Going from the last
    // row up, "ann lee" is written to person 1 first and "Old Name" then overwrites it, so both
    // rows end up with the same tag.
    tab->SaveAhnentafel(false);
    EXPECT_EQ(Stored(), QStringList({"1", "99999"}));
    EXPECT_EQ(Numbers(), QStringList({"1", "1", "99999"}));
    EXPECT_EQ(list->RowTag(1).toLongLong(), stored) << "the updated row is retagged";
    EXPECT_EQ(list->RowTag(0).toLongLong(), stored);
    EXPECT_EQ(Read("SELECT Name || '|' || Surname || '|' || BirthYear FROM Ahnentafel WHERE Id = ?",
                   {stored})
                  .toString(),
              "Old Name||0")
        << "the rows are written from the last up, so the first one wins";
    EXPECT_EQ(platform.messages.last(), "2 persons numbered 100000 or above could not be saved.");

    // With true, the stored tree is replaced by the list, so the rows get new ids and each tag has
    // to be read back against the table.
    tab->SaveAhnentafel(true);
    EXPECT_EQ(Stored(), QStringList({"1", "99999"}));
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(list->RowTag(row),
                  Read("SELECT Id FROM Ahnentafel WHERE Sequence = ?", {Numbers()[row]}))
            << "every row is tagged with its new row";
    EXPECT_EQ(Read("SELECT group_concat(Name, '|') FROM Ahnentafel WHERE Sequence = 1", {})
                  .toString(),
              "Old Name")
        << "a number listed twice is stored once, the first row winning";
}

// Awkward stored persons: quotes, apostrophes, non-ASCII, empty and untidy
// places, years of 0 and below, a number listed twice.
class AhnentafelSaveTest : public AhnentafelTabTest {
  protected:
    // Inserts directly because Person would turn the empty name of number 4 into "P4". There are
    // seven rows but only six numbers, since 5 occurs twice and the second one has to give way
    // when the tree is saved.
    void AwkwardTree() {
        const struct {
            qint64 number;
            QString name, surname, birthPlace, deathPlace;
            qint64 born, died;
        } persons[] = {
            {1, "Seán O'Brien", "o'brien", "cork,  ireland", "", 1901, 1980},
            {2, "Björk \"Bea\" Åström", "ÅSTRÖM", "", "göteborg, sweden", 0, -3},
            {3, "d'angelo  maria", "", "boston, suffolk county, usa", "Boston", -1, 0},
            {4, "", "lnu", "", "", 0, 0},
            {5, "Straße İlknur", "straße", "İzmir", "ǅemal", 1850, 1851},
            {5, "Second Five", "Five", "Elsewhere", "", 1700, 0},
            {99999, "Far Away", "Away", "Nowhere", "", 1500, 1560},
        };
        for (const auto& person : persons)
            Add("Ahnentafel", {{"RelativeId", relative},
                               {"Sequence", person.number},
                               {"Name", person.name},
                               {"Surname", person.surname},
                               {"BirthPlace", person.birthPlace},
                               {"DeathPlace", person.deathPlace},
                               {"BirthYear", person.born},
                               {"DeathYear", person.died}});
    }
    // The stored tree without ids, by number and then by its texts.
    QStringList StoredRows() const {
        QStringList rows;
        RowSet stored = App::db->Query(
            "SELECT Sequence || '|' || Name || '|' || Surname || '|' || BirthYear || '|' || "
            "BirthPlace || '|' || DeathYear || '|' || DeathPlace AS Row FROM Ahnentafel WHERE "
            "RelativeId = ? ORDER BY Sequence, Row",
            {relative});
        for (; !stored.AfterLastRow(); stored.MoveToNextRow()) rows.append(stored.Text("Row"));
        return rows;
    }
    // Every row's cells made and set, so that the save reads the row from its cells.
    void SetEveryRow() {
        // Writing the group back to itself alters no text. It only moves the row from the form it
        // was loaded in to one made of cells.
        for (int row = 0; row < list->RowCount(); ++row)
            list->SetCell(row, Tab::kGroup, list->Cell(row, Tab::kGroup));
    }
};

// A save can take a row straight from the person it was loaded as, or from its cells once these
// have been set. Both ways have to store exactly the same texts, with privacy on as well as off.
TEST_F(AhnentafelSaveTest, RowsStillAsLoadedAreSavedAsTheirCellsWouldBe) {
    for (const bool privacy : {false, true}) {
        SCOPED_TRACE(privacy ? "privacy on" : "privacy off");
        App::db->Execute("DELETE FROM Ahnentafel");
        AwkwardTree();
        App::Options.Privatize = privacy;
        tab->LoadListBox();
        tab->SaveAhnentafel(true);
        const QStringList fromPersons = StoredRows();
        ASSERT_EQ(fromPersons.size(), 6)
            << "a number listed twice is stored once, the first row winning";

        // The second round starts from what the first one stored, so it also shows that cleaning a
        // text which is already clean leaves it unchanged.
        tab->LoadListBox();
        SetEveryRow();
        tab->SaveAhnentafel(true);
        EXPECT_EQ(StoredRows(), fromPersons);
        for (int row = 0; row < list->RowCount(); ++row)
            EXPECT_EQ(list->RowTag(row),
                      Read("SELECT MIN(Id) FROM Ahnentafel WHERE Sequence = ?", {Numbers()[row]}));
        // The surname and the places are tidied on saving: "o'brien" becomes "Obrien" and "cork,
        // ireland" becomes "Cork, Ireland". The name keeps its apostrophe.
        EXPECT_TRUE(fromPersons.contains("1|Seán O'Brien|Obrien|1901|Cork, Ireland|1980|"))
            << fromPersons.join('\n').toStdString();
        // The place's cleaning lowers "İ" to "i" and a combining dot, then capitalises the "i".
        EXPECT_TRUE(fromPersons.contains(
            QStringLiteral("5|Straße İlknur|Straße|1850|I\u0307zmir|1851|ǅemal")))
            << fromPersons.join('\n').toStdString();
    }
}

TEST_F(AhnentafelSaveTest, NumbersOfMoreThanFiveCharactersAreDroppedOnEitherPath) {
    for (const bool cellsSet : {false, true}) {
        SCOPED_TRACE(cellsSet ? "cells set" : "rows as loaded");
        App::db->Execute("DELETE FROM Ahnentafel");
        // The length of the number's text decides, minus sign included: 99999 and -9999 have five
        // characters and pass, while 100000 and -10000 have six and are dropped. The message
        // counts both of these. The -9999 stays in the list but is not stored, as it is below 1.
        for (const qint64 number : {1, 99999, 100000, -9999, -10000}) Person(number);
        tab->LoadListBox();
        if (cellsSet) SetEveryRow();
        tab->SaveAhnentafel(true);
        EXPECT_EQ(Stored(), QStringList({"1", "99999"})) << "nothing is stored below 1";
        EXPECT_EQ(Numbers(), QStringList({"-9999", "1", "99999"}));
        EXPECT_EQ(platform.messages.last(),
                  "2 persons numbered 100000 or above could not be saved.");
    }
}

// Saving with true takes the list as the whole tree, even under a view. The ancestors of 2 are 4,
// 5, 8 and 9, so 1, 3, 6 and 7 are lost from the table.
TEST_F(AhnentafelSaveTest, ANarrowedListReplacesTheTreeByTheRowsShown) {
    Tree({1, 2, 3, 4, 5, 6, 7, 8, 9});
    Select(2);
    EXPECT_TRUE(Run("Show Ancestors"));
    tab->SaveAhnentafel(true);
    EXPECT_EQ(Stored(), QStringList({"2", "4", "5", "8", "9"}));
    EXPECT_EQ(Read("SELECT Name FROM Ahnentafel WHERE Sequence = 9", {}).toString(), "P9");
}

TEST_F(AhnentafelSaveTest, PrivacySwitchedOnAfterTheLoadStoresNoDisguisedName) {
    Person(1, "Ann Smith");
    Person(2, "John O'Neil");
    tab->LoadListBox();
    // Switched on only after the load, so the rows were read with privacy off and are saved with
    // it on. The save must still use the stored names and not what the cells would show.
    App::Options.Privatize = true;
    tab->SaveAhnentafel(true);
    EXPECT_EQ(Read("SELECT group_concat(Name, '|') FROM (SELECT Name FROM Ahnentafel ORDER BY "
                   "Sequence)",
                   {})
                  .toString(),
              "Ann Smith|John O'Neil");
    EXPECT_NE(list->Cell(1, Tab::kName), "John O'Neil") << "the list still shows the disguise";
}

TEST_F(AhnentafelTabTest, TheMenuHasThreeStates) {
    // The first state is an empty tree, the only one of the three that offers Add Relative. The
    // lock entry names the action and not the state, so an unlocked tree offers Lock.
    page->isLocked = false;
    tab->LoadListBox();
    const QStringList empty = {"Copy/Paste>Zovararu Vevir", "Add Relatives>Add Relative",
                               "Modify>Lock Ahnentafel", "-", "Export Displayed Data to .csv file"};
    EXPECT_EQ(Menu(), empty);

    Tree({1, 2});
    // The second state has rows but no selection, which leaves out each command that needs a
    // person. Being locked changes only the caption of the lock entry.
    page->isLocked = true;
    EXPECT_EQ(Menu(), QStringList({"Copy/Paste>Zovararu Vevir", "Modify>Unlock Ahnentafel", "-",
                                   "Export Displayed Data to .csv file"}));

    // The third state has a selected person and so offers the commands that work on one. Each
    // separator is part of the expected order.
    Select(2);
    EXPECT_EQ(Menu(), QStringList({"Pedigree Chart",
                                   "Mark Entry in Bold",
                                   "-",
                                   "Display>Show Direct Line",
                                   "Display>Show Ancestors",
                                   "Display>-",
                                   "Display>Show Ancestor X List",
                                   "Display>-",
                                   "Display>Show Ancestor Names ICW Profile",
                                   "Copy/Paste>Zovararu Vevir",
                                   "Add Relatives>Add Father",
                                   "Add Relatives>Add Mother",
                                   "Modify>Setup Group Names",
                                   "Modify>Set Relative Lists to Ahnentafel Values",
                                   "Modify>-",
                                   "Modify>Cleanup Ahnentafel",
                                   "Modify>-",
                                   "Modify>Unlock Ahnentafel",
                                   "Delete>Remove Entry",
                                   "Delete>Remove Ancestors for Selected",
                                   "Delete>-",
                                   "Delete>Remove Ahnentafel",
                                   "-",
                                   "Export Displayed Data to .csv file"}));
    // The command works as a switch: once the person is marked, the menu offers the opposite
    // caption, and the mark is stored as the text "True" or "False".
    EXPECT_TRUE(Run("mark entry in bold")) << "captions match ignoring case";
    EXPECT_TRUE(Menu().contains("Mark Entry not Bold"));
    EXPECT_EQ(Read("SELECT isBold FROM Ahnentafel WHERE Sequence = 2").toString(), "True");
    EXPECT_TRUE(Run("Show Direct Line"));
    EXPECT_TRUE(Menu().contains("Mark Entry not Bold")) << "the direct line changes only names";
    EXPECT_TRUE(Run("Mark Entry not Bold"));
    EXPECT_EQ(Read("SELECT isBold FROM Ahnentafel WHERE Sequence = 2").toString(), "False");
    // An unknown caption also gives true, so a true result alone does not prove that a command did
    // its work.
    EXPECT_TRUE(Run("No such command"));
}

TEST_F(AhnentafelTabTest, ViewsNarrowTheListUntilTheNextLoad) {
    Tree({1, 2, 3, 4, 5, 10, 11, 20, 21, 22, 23});
    Select(5);
    EXPECT_TRUE(Run("Show Direct Line"));
    // The direct line of 5 runs down by halving, through 2 to 1, and up by doubling, to 10 and 11
    // and then 20 to 23. That leaves only 3 and 4 plain.
    EXPECT_EQ(BoldNames(), QStringList({"1", "2", "5", "10", "11", "20", "21", "22", "23"}));

    Select(2);
    EXPECT_TRUE(Run("Show Ancestors"));
    // Person 2 is listed along with the ancestors present in the tree. Only 1 and 3 fall outside
    // that line, and the bold names of the previous view are gone.
    EXPECT_EQ(Numbers(), QStringList({"2", "4", "5", "10", "11", "20", "21", "22", "23"}));
    EXPECT_TRUE(BoldNames().isEmpty());

    // A male has his X chromosome from his mother alone, so from 1 the path goes to 3 and not to
    // 2. The next on it would be 6 and 7, which this tree does not have.
    EXPECT_TRUE(Run("Show Ancestor X List", {Answer::Action}));
    EXPECT_EQ(platform.questions.last().message, "Is the person listed at sequence #1 Male?");
    EXPECT_EQ(Numbers(), QStringList({"1", "3"})) << "the X list starts from the whole tree";
    EXPECT_EQ(Column(list, Tab::kXPath), QStringList({"True", "True"}));
    tab->LoadListBox();
    EXPECT_EQ(list->RowCount(), 11);
}

TEST_F(AhnentafelTabTest, NamesSharedWithTheProfileStayAndAgreeingYearsAreBold) {
    Person(1, "Ann Smith");
    Person(2, "John Smith", 1850, 1900);
    Person(3, "Mary Jones", 1850, 1900);
    Person(4, "Tom Smith", 0, 0);
    Person(5, "Nobody Else");
    tab->LoadListBox();
    // Years agree when they lie no more than ten apart, and a missing year does not count against
    // the match. John's 1850 and 1860 agree, and his death year has nothing to be compared with.
    Add("ProfileAhnentafel",
        {{"ProfileId", profile}, {"Name", "Smith, John"}, {"Birth_Date", "1860"}});
    // Mary's death years are ten apart and would agree, but her birth years, 1850 and 1861, are
    // eleven apart. One year out of range is enough to leave her plain, though she stays in the
    // list.
    Add("ProfileAhnentafel", {{"ProfileId", profile},
                              {"Name", "Jones, Mary"},
                              {"Birth_Date", "1861"},
                              {"Death_Date", "1910"}});
    Add("ProfileAhnentafel", {{"ProfileId", profile}, {"Name", "Smith, Tom"}});
    // The name matches person 5 but belongs to another profile, so person 5 must drop out of the
    // view.
    Add("ProfileAhnentafel", {{"ProfileId", otherProfile}, {"Name", "Else, Nobody"}});
    Select(1);
    EXPECT_TRUE(Run("Show Ancestor Names ICW Profile"));
    EXPECT_EQ(Numbers(), QStringList({"2", "3", "4"}));
    EXPECT_EQ(BoldNames(), QStringList({"2", "4"}));
    tab->LoadListBox();
    EXPECT_EQ(list->RowCount(), 5) << "the view removed nothing from the database";
}

TEST_F(AhnentafelTabTest, RemovalsAskFirstAndReachAncestorsThatAViewHides) {
    Tree({1, 2, 3, 4, 5, 6, 7, 8, 10});
    Select(2);
    // No answer is queued, so the question counts as declined: the command gives false and the
    // nine rows stay.
    EXPECT_FALSE(Run("Remove Ancestors for Selected"));
    EXPECT_EQ(Stored().size(), 9) << "No changes nothing";
    EXPECT_EQ(platform.questions.last().title, "Remove Ancestors?");
    EXPECT_EQ(platform.questions.last().message, "Remove Ancestors of P2");
    EXPECT_TRUE(Run("Remove Ancestors for Selected", {Answer::Action}));
    // The ancestors of 2 in this tree are 4, 5, 8 and 10. Person 2 stays, and so does the mother's
    // side.
    EXPECT_EQ(Stored(), QStringList({"1", "2", "3", "6", "7"}));
    EXPECT_EQ(list->ListIndex(), -1);
    EXPECT_EQ(Numbers(), Stored());

    // A view hides 6 and 7 but they still go with 3.
    Select(3);
    EXPECT_TRUE(Run("Show Ancestors"));
    Select(3);
    // Takes 6 out of the list only; its stored row remains. Removing 3 must therefore find the
    // ancestors in the table, or 6 would be left there without a child.
    list->RemoveRow(RowOf(6));
    EXPECT_EQ(Numbers(), QStringList({"3", "7"}));
    EXPECT_TRUE(Run("Remove Entry", {Answer::Action}));
    EXPECT_EQ(platform.questions.last().message, "Remove P3 and all their ancestors?");
    EXPECT_EQ(Stored(), QStringList({"1", "2"}));
}

TEST_F(AhnentafelTabTest, AddingStoresTheRelativeAndParentsNamedAfterTheirChild) {
    EXPECT_TRUE(Run("Add Relative"));
    EXPECT_EQ(Stored(), QStringList({"1"}));
    // Person 1 is made from the relative shown on the page, with the last word of the name as
    // surname.
    EXPECT_EQ(Read("SELECT Name || '|' || Surname FROM Ahnentafel").toString(), "Ann Smith|Smith");
    // Number 1 is taken, so the user gets a message and nothing is overwritten. The command still
    // gives true, unlike one declined by the user.
    EXPECT_TRUE(Run("Add Relative"));
    EXPECT_EQ(platform.messages.last(),
              "Ahnentafel is already present for sequence # 1.  Delete first or make changes to "
              "existing item.");
    // Each parent takes the child's name with the role added. The mother of 1 is number 3 and her
    // father is number 6, so the roles pile up to "Ann Smith, mother, father". The surname stays
    // empty, as it is not known.
    Select(1);
    EXPECT_TRUE(Run("Add Mother"));
    Select(3);
    EXPECT_TRUE(Run("Add Father"));
    EXPECT_EQ(Stored(), QStringList({"1", "3", "6"}));
    EXPECT_EQ(list->Cell(RowOf(6), Tab::kName), "Ann Smith, mother, father");
    EXPECT_EQ(list->Cell(RowOf(6), Tab::kSurname), "");
    Select(3);
    EXPECT_TRUE(Run("Add Father"));
    EXPECT_TRUE(
        platform.messages.last().startsWith("Ahnentafel is already present for sequence # 6."));

    // Number 4 would be the father of 2, and 2 is not stored.
    tab->AddSequence(4, -1);
    EXPECT_EQ(Stored(), QStringList({"1", "3", "6"})) << "a parent needs a stored child";
    // The cleanup fills the empty surname from the name. It has to pass over the added roles, or
    // the last word of "Ann Smith, mother, father" would make the surname "father".
    EXPECT_TRUE(Run("Cleanup Ahnentafel"));
    EXPECT_EQ(Read("SELECT Surname FROM Ahnentafel WHERE Sequence = 6").toString(), "Smith")
        << "a placeholder never becomes the surname";
}

TEST_F(AhnentafelTabTest, LockingAndRemovingTheTreeStoreTheLock) {
    Tree({1, 2});
    page->isLocked = false;
    EXPECT_TRUE(Run("Lock Ahnentafel"));
    EXPECT_EQ(platform.messages.last(),
              "Locking the Ahnentafel will prohibit family tree imports from changing the "
              "Relative's Ahnentafel. ");
    // The lock is read back from the relative's stored row, because the page's own flag would not
    // show whether it outlives the page.
    EXPECT_EQ(StoredText(relative, "Ahnentafel_is_Locked"), "1");
    EXPECT_TRUE(Run("Unlock Ahnentafel"));
    EXPECT_EQ(platform.messages.last(),
              "Unlocking the Ahnentafel will allow family tree imports to change the Relative's "
              "Ahnentafel. ");
    EXPECT_EQ(StoredText(relative, "Ahnentafel_is_Locked"), "0");

    // Locked again so that the removal below has a lock to clear. It also shows that the lock does
    // not stop the user from removing the tree by hand.
    EXPECT_TRUE(Run("Lock Ahnentafel"));
    Select(2);
    EXPECT_FALSE(Run("Remove Ahnentafel"));
    EXPECT_EQ(platform.questions.last().title, "Remove Ahanetafel?");
    EXPECT_EQ(Stored().size(), 2);
    EXPECT_TRUE(Run("Remove Ahnentafel", {Answer::Action}));
    EXPECT_TRUE(Stored().isEmpty());
    EXPECT_EQ(list->RowCount(), 0);
    // An empty tree has nothing left to protect, so the lock goes with it, both on the page and in
    // the table.
    EXPECT_FALSE(page->isLocked);
    EXPECT_EQ(StoredText(relative, "Ahnentafel_is_Locked"), "0");
}

TEST_F(AhnentafelTabTest, TheRelativeListsCommandSavesAsksAndReloads) {
    Person(1, "Jo Smith", 1900);
    tab->LoadListBox();
    Select(1);
    // Declining gives false and leaves the relative's list of ancestors empty.
    EXPECT_FALSE(Run("Set Relative Lists to Ahnentafel Values"));
    EXPECT_EQ(StoredText(relative, "Ancestor_List"), "");
    EXPECT_TRUE(Run("Set Relative Lists to Ahnentafel Values", {Answer::Action}));
    EXPECT_EQ(platform.questions.last().title, "Update Relative Lists?");
    // Each entry starts with its separator, so even a single one begins with a comma. The birth
    // year is added after "b.".
    EXPECT_EQ(StoredText(relative, "Ancestor_List"), ", Jo Smith b. 1900");
    EXPECT_EQ(platform.messages.last(), "Changes will be reflected on Family Comparison tab.");

    // From here on, updates of the relative fail. The command must then give false although the
    // user agreed, and show the database's error.
    TableRows::RefuseWrites("Relatives");
    Select(1);
    EXPECT_FALSE(Run("Set Relative Lists to Ahnentafel Values", {Answer::Action}));
    EXPECT_TRUE(platform.messages.last().startsWith("Database Error: "));
}

TEST_F(AhnentafelTabTest, TheImportEntryAsksOpensTheWindowAndLocksEvenWhenCancelled) {
    page->isLocked = false;
    // Set before Run, which does not come back until the import window has closed.
    CloseImportWindowWhenShown();
    EXPECT_TRUE(Run("Zovararu Vevir"));
    // An empty tree can only be filled from its first person, so the window starts at number 1
    // without a selection.
    EXPECT_EQ(importSeen, QStringList({"Zovararu Vevir", "1", QString::number(relative)}));
    EXPECT_TRUE(platform.questions.isEmpty()) << "an empty tree asks nothing";
    EXPECT_EQ(App::AhnentafelWindow, nullptr);
    // The window was closed without importing anything, yet the tree is now locked, both on the
    // page and in the table.
    EXPECT_TRUE(page->isLocked);
    EXPECT_EQ(StoredText(relative, "Ahnentafel_is_Locked"), "1");
    EXPECT_EQ(tab->ImportType, "Zovararu Vevir");

    Tree({1, 6, 12});
    // Emptied to show that the command notes the kind of import even when it ends in a message and
    // opens no window.
    tab->ImportType.clear();
    EXPECT_TRUE(Run("Zovararu Vevir"));
    EXPECT_EQ(platform.messages.last(), "Right click on Name to add Ancestors");
    EXPECT_EQ(tab->ImportType, "Zovararu Vevir");

    // A view that lists nobody leaves the stored tree to ask about, not an empty one.
    list->DeleteAllRows();
    // Cleared so that the next check compares the whole list of messages: one hint and nothing
    // else.
    platform.messages.clear();
    importSeen.clear();
    EXPECT_TRUE(Run("Zovararu Vevir"));
    EXPECT_EQ(platform.messages, QStringList({"Right click on Name to add Ancestors"}));
    EXPECT_TRUE(importSeen.isEmpty()) << "no window opens";
    EXPECT_EQ(Stored(), QStringList({"1", "6", "12"}));
    // Brings the stored rows back into the emptied list, so that number 12 can be selected.
    tab->LoadListBox();

    Select(12);
    importSeen.clear();
    EXPECT_TRUE(Run("Zovararu Vevir"));
    EXPECT_EQ(platform.questions.last().message, "Import Ancestors for P12?");
    EXPECT_EQ(platform.questions.last().explanation,
              "This will remove any ancestors for this person currently in the Ahnentafel.");
    EXPECT_TRUE(importSeen.isEmpty()) << "No opens no window";

    // Selected again before the second attempt, which is answered with yes and so needs the timer
    // to close the window.
    Select(12);
    CloseImportWindowWhenShown();
    EXPECT_TRUE(Run("One2Tree", {Answer::Action}));
    // The import starts at the selected person, so the window gets 12 as its first number, and the
    // caption of the command becomes its title.
    EXPECT_EQ(importSeen, QStringList({"One2Tree", "12", QString::number(relative)}));

    const int unnumbered = RowOf(6);
    // A number that cannot be read gives the import no place to start from, so the command must
    // stop with a message.
    list->SetCell(unnumbered, Tab::kNumber, "x");
    list->SetListIndex(unnumbered);
    EXPECT_TRUE(Run("Zovararu Vevir"));
    EXPECT_EQ(platform.messages.last(), "The selected row has no ahnentafel number.");

    // The check for a relative comes before anything is noted, so the kind of import keeps its old
    // value.
    page->RelativeId = -1;
    tab->ImportType = "kept";
    tab->ImportAhnentafel("Zovararu Vevir");
    EXPECT_EQ(platform.messages.last(), "Select Relative First");
    EXPECT_EQ(tab->ImportType, "kept");
}

TEST_F(AhnentafelTabTest, ThePedigreeChartOpensAtThePersonAndTheExportWritesTheList) {
    Tree({1, 2});
    Select(2);
    qint64 root = -1;
    // Run does not return while the chart is open, so the timer reads the number and closes the
    // chart from inside. Capturing root by reference works because the timer fires before Run is
    // back.
    QTimer::singleShot(0, [&] {
        auto* chart = qobject_cast<PedigreeChart*>(App::PedigreeWindow);
        ASSERT_NE(chart, nullptr);
        root = chart->ThePedigree->p(1)->Sequence;
        chart->close();
    });
    EXPECT_TRUE(Run("Pedigree Chart"));
    EXPECT_EQ(root, 2);
    EXPECT_EQ(App::PedigreeWindow, nullptr);

    // The name is given without an extension, and the export is expected to add ".csv" by itself.
    const QString path = QDir(HomeFolder()).filePath("tree");
    platform.fileNames = {path};
    EXPECT_TRUE(Run("Export Displayed Data to .csv file"));
    EXPECT_EQ(platform.fileDialogs.last().suggestedName, "AhnentafelData.csv");
    QFile written(path + ".csv");
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QString header = QString::fromUtf8(written.readLine()).trimmed();
    // Each heading is quoted and followed by a comma, the last one too, so the line ends in a
    // comma once its line break is trimmed.
    EXPECT_EQ(header, QString("\"Key\",\"#\",\"Name\",\"Surname\",\"Born\",\"Birth Place\","
                              "\"Died\",\"Death Place\",\"Group\","))
        << "the hidden X-path column is left out";
}

}  // namespace
