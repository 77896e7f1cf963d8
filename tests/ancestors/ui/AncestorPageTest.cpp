/*
 * Drives the ancestor page as a user would: filters, cell edits, searches and menu actions are run
 * on stored rows and checked in the list, the database and the messages. RecordingAncestorPage
 * turns imports, MRCA renames and the windows to be opened into entries in calls. The fixture
 * finds rows by ahnentafel number, since a row's index changes with filter and order. Rows are
 * written first, then loaded, then selected or edited. Answers to the page's questions are queued
 * in platform.answers before the action that asks.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPainter>

#include "ancestors/TreeFixture.h"
#include "ancestors/ui/AncestorContainer.h"
#include "import/CsvExport.h"
#include "segments/ui/MRCAContainer.h"
#include "support/WordMatch.h"
#include "ui/CustomRadioButton.h"
#include "ui/CustomTextField.h"
#include "ui/ListBox.h"

namespace {

using Action = AncestorContainer::MenuAction;
using AncestorListing::Column;

// The page with the windows it would open and the MRCA renames recorded.
class RecordingAncestorPage : public AncestorContainer {
  public:
    // The base is not called, so no match is changed and calls holds the group names in the order
    // they were handled.
    void UpdateMRCAs(const QString& groupName) override { calls.append("MRCAs " + groupName); }
    void ImportAncestorAhnentafel(qint64 seq) override {
        calls.append(QString("Import %1").arg(seq));
    }
    QStringList calls;
    // Null unless a test lends the page a tab of its own; this class does not delete it.
    MRCAContainer* tab = nullptr;

  protected:
    MRCAContainer* MRCATab() const override { return tab; }
    void OpenParentalConfirmation(qint64 seq) override {
        calls.append(QString("Confirmation %1").arg(seq));
    }
    void OpenWorkingDocument(qint64 seq, const QString& name) override {
        calls.append(QString("Document %1 %2").arg(seq).arg(name));
    }
};

// The sides and X marks of a row. With the defaults a row passes the paternal and the maternal
// filter but not the X filter.
struct Flags {
    bool maternal = true, paternal = true, xm = false, xp = false;
};

class AncestorPageTest : public TreeFixture {
  protected:
    void SetUp() override {
        TreeFixture::SetUp();
        // The size at which the page's layout has a scale of 1.
        page.resize(1240, 570);
    }

    // Returns the new row's Id. Even numbers become male and odd ones female, so number 1 is
    // female here. The birth date is a full one, so that the stored text differs from the year the
    // list shows.
    static qint64 AddRow(qint64 seq, const QString& name, Flags flags = {},
                         const QString& groupName = {}, qint64 profileId = 1) {
        return Add("ProfileAhnentafel", {{"ProfileId", profileId},
                                         {"Seq", seq},
                                         {"Generation", ProfileTree::GenerationOf(seq)},
                                         {"Name", name},
                                         {"Sex", seq % 2 ? "F" : "M"},
                                         {"Birth_Date", "12 Mar 1850"},
                                         {"isMaternal", flags.maternal},
                                         {"isPaternal", flags.paternal},
                                         {"isXM", flags.xm},
                                         {"isXP", flags.xp},
                                         {"GrpName", groupName}});
    }
    // Both ends are included. The names carry the number, as in "Person, 6", which lets messages
    // and derived names be checked.
    static void AddRows(qint64 first, qint64 last, Flags flags = {}) {
        for (qint64 seq = first; seq <= last; ++seq)
            AddRow(seq, QString("Person, %1").arg(seq), flags);
    }

    // Numbers in display order, so one comparison covers both the filter and the sorting.
    QVector<qint64> Listed() const {
        QVector<qint64> seqs;
        for (int row = 0; row < list().RowCount(); ++row)
            seqs.append(list().Cell(row, Column::Number).toLongLong());
        return seqs;
    }
    // Gives -1 for a number that is not listed, which Select would pass on as no selection.
    int RowOf(qint64 seq) const { return int(Listed().indexOf(seq)); }
    void Select(qint64 seq) { list().SetListIndex(RowOf(seq)); }
    // Null stands for the filter that lists both sides. The button is checked first, because
    // LoadAncestors gets no argument and has to go by the buttons.
    void Load(CustomRadioButton* filter = nullptr) {
        (filter ? filter : page.btnBoth)->setChecked(true);
        page.LoadAncestors();
    }
    // Ends an edit of the cell with the text, as the list's editor does.
    void Edit(qint64 seq, int column, const QString& text) {
        list().Model().Publish();
        // The row is looked up again for each edit, so the text reaches the right ancestor in
        // whatever order the list stands.
        list().Model().setData(list().Model().index(RowOf(seq), column), text, Qt::EditRole);
    }
    QStringList Bold() const {
        QStringList bold;
        for (int row = 0; row < list().RowCount(); ++row) {
            if (list().CellBold(row, Column::Name)) bold.append(list().Cell(row, Column::Number));
        }
        return bold;
    }
    ListBox& list() const { return *page.AncestorList; }

    RecordingAncestorPage page;
};

TEST_F(AncestorPageTest, EachFilterListsItsRowsWithTheirCellsSortedByNumber) {
    AddRow(11, "Maternal, X", {true, false, true, false});
    AddRow(2, "Paternal, A", {false, true, false, false});
    AddRow(10, "Nobody, B", {false, false, false, false});
    AddRow(9, "Xonly, C", {false, false, false, true});
    AddRow(3, "Both, D", {true, true, false, false});
    AddRow(1, "Other, Profile", {}, {}, 2);
    struct Case {
        CustomRadioButton* filter;
        QVector<qint64> listed;
    };
    // Number 10 is on neither side and appears under the first filter alone, while 3 is on both
    // sides and appears in both side lists. One X mark is enough for the X list: 11 has the
    // maternal one and 9 the paternal one, though 9 is on neither side.
    const Case cases[] = {{page.btnBoth, {2, 3, 9, 10, 11}},
                          {page.btnPaternal, {2, 3}},
                          {page.btnMaternal, {3, 11}},
                          {page.btnXList, {9, 11}}};
    for (const Case& c : cases) {
        Load(c.filter);
        EXPECT_EQ(Listed(), c.listed) << c.filter->text().toStdString();
    }
    Load();
    // Rows 0, 1 and 4 hold numbers 2, 3 and 11: paternal gives 2, both sides 0 and maternal 1.
    const QStringList sides = {list().Cell(0, Column::Side), list().Cell(1, Column::Side),
                               list().Cell(4, Column::Side)};
    EXPECT_EQ(sides, QStringList({"2", "0", "1"}));
    // The stored text is "12 Mar 1850"; the list cuts a full date down to its year.
    EXPECT_EQ(list().Cell(0, Column::Born), "1850");
    EXPECT_EQ(list().Cell(0, Column::Generation), "1");
    EXPECT_EQ(list().RowTag(0).toString(),
              Read("SELECT Id FROM ProfileAhnentafel WHERE Seq = 2").toString());
    for (const int hidden : {6, 9, 10, 11, 12}) EXPECT_TRUE(list().isColumnHidden(hidden));

    list().SetSortedColumn(Column::Number, Qt::DescendingOrder);  // the user's click on "#"
    list().Sort();
    EXPECT_EQ(Listed(), QVector<qint64>({11, 10, 9, 3, 2}));
    // The order the user chose must outlast a reload, here with 11 still at the top.
    Load();
    EXPECT_EQ(Listed(), QVector<qint64>({11, 10, 9, 3, 2}));
    list().SetSortedColumn(Column::Number, Qt::AscendingOrder);
    Load();

    // Selected first, so that ClearForm has a selection to drop along with the rows.
    list().SetListIndex(0);
    page.ClearForm();
    EXPECT_EQ(list().RowCount(), 0);
    EXPECT_EQ(list().ListIndex(), -1);
    EXPECT_TRUE(page.btnBoth->isChecked());
}

TEST_F(AncestorPageTest, MarkersComeFromNarrativesInAnyCaseAndTheProfilesOwnDocuments) {
    AddRow(1, "Doe, Ann", {}, "Doe-Roe");
    AddRow(2, "Doe, Jim", {}, "Doe-Smith");
    // Differs from the row's group name in case, and must still mark it.
    Add("Narratives", {{"GrpName", "DOE-ROE"}});
    Add("WorkingDocuments", {{"ProfileId", 1}, {"Seq", 2}});
    // A document for number 1 of another profile, which must not mark number 1 of the current one.
    Add("WorkingDocuments", {{"ProfileId", 2}, {"Seq", 1}});
    Load();
    EXPECT_EQ(list().Cell(0, Column::Narrative), "True");
    EXPECT_EQ(list().Cell(1, Column::Narrative), "False");
    EXPECT_EQ(list().Cell(0, Column::WorkingDocument), "False");
    EXPECT_EQ(list().Cell(1, Column::WorkingDocument), "True");
    // The underline shows which cell has something behind it: the group name for a narrative, the
    // number for a working document. Each row here has one of the two, so a mix-up would show.
    EXPECT_TRUE(page.UnderlineCell(0, Column::GroupName));
    EXPECT_FALSE(page.UnderlineCell(0, Column::Number));
    EXPECT_TRUE(page.UnderlineCell(1, Column::Number));
    EXPECT_FALSE(page.UnderlineCell(1, Column::GroupName));
}

TEST_F(AncestorPageTest, TheDocumentMarkerOfOneRowFollowsASaveOrDeleteWithoutAReload) {
    AddRows(1, 3);
    Load();
    // Changes the listed row alone; the count of 0 at the end shows that no document is stored or
    // needed for it.
    page.SetWorkingDocumentMarker(2, true);
    EXPECT_EQ(list().Cell(RowOf(2), Column::WorkingDocument), "True");
    EXPECT_TRUE(page.UnderlineCell(RowOf(2), Column::Number));
    EXPECT_EQ(list().Cell(RowOf(3), Column::WorkingDocument), "False");
    page.SetWorkingDocumentMarker(2, false);
    page.SetWorkingDocumentMarker(99, true);  // not listed: nothing
    EXPECT_FALSE(page.UnderlineCell(RowOf(2), Column::Number));
    EXPECT_EQ(Count("WorkingDocuments"), 0);
}

TEST_F(AncestorPageTest, AReloadKeepsTheSelectedAncestorCurrentAndScrollsFiveNumbersBelowIt) {
    // Enough rows that number 35 can stand at the top of the view with more rows below it.
    AddRows(1, 60);
    page.show();
    Load();
    EXPECT_EQ(page.CurrentSeq, 0);  // nothing selected
    // The reload turns the selection into CurrentSeq and leaves nothing selected. The top row is
    // then five numbers lower: 40 - 5 = 35.
    Select(40);
    Load();
    EXPECT_EQ(page.CurrentSeq, 40);
    EXPECT_EQ(list().ListIndex(), -1);
    EXPECT_EQ(list().rowAt(0), RowOf(35));

    page.ScrollIt(12);
    EXPECT_EQ(list().rowAt(0), RowOf(12));
    // Neither -4 nor 99 is listed, so the view must stay where 12 put it.
    page.ScrollIt(-4);
    page.ScrollIt(99);
    EXPECT_EQ(list().rowAt(0), RowOf(12));

    main.currentProfile.reset();
    page.LoadAncestors();  // no profile: the list stays
    EXPECT_EQ(list().RowCount(), 60);
}

// Staged rows are the open's to convert: a reload reads the tree and writes nothing.
TEST_F(AncestorPageTest, AReloadLeavesStagedRowsToTheOpen) {
    AddRow(1, "Doe, Old");
    Add("Ancestors", {{"ProfileId", 1},
                      {"GedcomId", 5},
                      {"FatherId", -1},
                      {"MotherId", -1},
                      {"Generation", 0},
                      {"Surname", "Doe"},
                      {"Given_Name", "Ann"}});
    Load();
    // The staged Ann must not show yet, and her row must still be waiting in the staging table.
    EXPECT_EQ(list().Cell(0, Column::Name), "Doe, Old");
    EXPECT_EQ(Count("Ancestors"), 1);
    EXPECT_TRUE(platform.messages.isEmpty());

    // Queued for the conversion, after which the staged person stands as number 1 in place of the
    // old one and the staging table is empty.
    platform.answers = {Platform::Answer::Action};
    page.UpgradeAncestors();
    Load();
    EXPECT_EQ(Listed(), QVector<qint64>({1}));
    EXPECT_EQ(list().Cell(0, Column::Name), "Doe, Ann");
    EXPECT_EQ(Count("Ancestors"), 0);
}

// The colour of the list's pixels in a cell, rendered as the screen shows it.
QSet<QRgb> CellColours(ListBox& list, int row, int column) {
    // In this format pixel() returns opaque values, which compare directly with QColor::rgb().
    QImage image(list.size(), QImage::Format_RGB32);
    list.render(&image);
    // visualRect counts from the viewport, but the image holds the whole list with its frame and
    // header, so the cell is moved by the viewport's position.
    const QRect cell =
        list.visualRect(list.model()->index(row, column)).translated(list.viewport()->pos());
    QSet<QRgb> colours;
    // Collects the colour of each pixel, as smoothed text has its pure colour in just some of
    // them; a test then asks whether a colour occurs at all.
    for (int x = cell.left(); x <= cell.right(); ++x) {
        for (int y = cell.top(); y <= cell.bottom(); ++y) colours.insert(image.pixel(x, y));
    }
    return colours;
}

TEST_F(AncestorPageTest, RowsAreDrawnInTheirSideColourOverTheCurrentAncestorsHighlight) {
    AddRow(1, "Profile, Person", {true, true});
    AddRow(2, "Father, Paternal", {false, true});
    AddRow(3, "Mother, Maternal", {true, false});
    page.show();
    Load();
    // Selecting and reloading makes 2 the current ancestor without a selection. Selecting 3
    // afterwards gives one row of each kind, so that both highlights can be seen side by side.
    Select(2);
    Load();  // 2 is current, nothing selected
    Select(3);
    // Number 1 is on both sides and neither current nor selected: black text on the plain grid
    // colour.
    const QSet<QRgb> profile = CellColours(list(), 0, Column::Name);
    const QSet<QRgb> father = CellColours(list(), 1, Column::Name);
    const QSet<QRgb> mother = CellColours(list(), 2, Column::BirthPlace);
    EXPECT_TRUE(profile.contains(App::ColorBlack.rgb()));
    EXPECT_TRUE(profile.contains(App::ColorGrid.rgb()));
    EXPECT_TRUE(father.contains(App::ColorPaternal.rgb()));
    EXPECT_TRUE(father.contains(App::ColorSelected.rgb()));  // current, not selected
    EXPECT_FALSE(father.contains(App::ColorMaternal.rgb()));
    EXPECT_TRUE(mother.contains(App::ColorSelected.rgb()));  // selected
    EXPECT_FALSE(mother.contains(App::ColorPaternal.rgb()));
    EXPECT_EQ(page.RowTextColor(2), App::ColorMaternal);
}

TEST_F(AncestorPageTest, AClickOpensAnyCellButTheNumberForEditingOnTheStoredText) {
    AddRow(1, "Doe, Ann");
    page.show();
    Load();
    // False means that no editor opens. Row 5 in the next call does not exist and is turned down
    // the same way.
    EXPECT_FALSE(page.AncestorList_CellClick(0, Column::Number));
    EXPECT_FALSE(page.AncestorList_CellClick(5, Column::Name));
    EXPECT_TRUE(page.AncestorList_CellClick(0, Column::Born));
    ASSERT_NE(list().viewport()->findChild<QLineEdit*>(), nullptr);
    // The editor must start from the full stored date. If it started from the "1850" in the cell,
    // closing it would store the bare year and lose day and month.
    EXPECT_EQ(list().viewport()->findChild<QLineEdit*>()->text(), "12 Mar 1850");
    EXPECT_EQ(list().EditText(0, Column::Born), "12 Mar 1850");
}

TEST_F(AncestorPageTest, TheNameSearchSelectsTheFirstNameStartingWithTheText) {
    AddRow(1, "Jones, Ann");
    AddRow(2, "Smith, John");
    AddRow(3, "Smith, Jim");
    Load();
    page.NameSearch->setText("smi");
    // Any key but Return leaves the selection alone, even though "smi" would match.
    page.NameSearch_KeyUp("a");
    EXPECT_EQ(list().ListIndex(), -1);
    page.NameSearch_KeyUp("\r");
    // Both Smiths start with "smi" in another case; the first one in the list, John, is taken.
    EXPECT_EQ(list().ListIndex(), 1);
    // Occurs within a name but starts none, so the page says so and keeps the earlier selection.
    page.NameSearch->setText("john");
    page.NameSearch_KeyUp("\r");
    EXPECT_EQ(platform.messages, QStringList({"john not found"}));
    EXPECT_EQ(list().ListIndex(), 1);
    // An empty search text is no failed search: the count of messages stays at 1.
    page.NameSearch->clear();
    page.NameSearch_KeyUp("\r");
    EXPECT_EQ(platform.messages.size(), 1);
}

TEST_F(AncestorPageTest, ShowAncestorsKeepsTheSelectedAncestorAndItsListedAncestors) {
    struct Case {
        qint64 last, selected;
        QVector<qint64> left;
    };
    // The parents of n are 2n and 2n + 1. From 2 among seven rows that leaves 4 and 5; with four
    // rows 5 is not there and is passed over; 7 has no parents listed and stays alone.
    const Case cases[] = {
        {7, 1, {1, 2, 3, 4, 5, 6, 7}}, {7, 2, {2, 4, 5}}, {4, 2, {2, 4}}, {7, 7, {7}}};
    for (const Case& c : cases) {
        App::db->Execute("DELETE FROM ProfileAhnentafel");
        AddRows(1, c.last);
        Load();
        Select(c.selected);
        // Run first to make some rows bold, so that the empty Bold() below proves ShowAncestors
        // takes the marks away again.
        page.AncestorList_ContextualMenuAction(Action::ShowDirectLine);
        page.AncestorList_ContextualMenuAction(Action::ShowAncestors);
        EXPECT_EQ(Listed(), c.left) << c.selected;
        EXPECT_TRUE(Bold().isEmpty());
    }
}

TEST_F(AncestorPageTest, TheDirectLineMakesBoldTheLineDownAndTheAncestors) {
    AddRows(1, 11);
    Load();
    Select(5);
    page.AncestorList_ContextualMenuAction(Action::ShowDirectLine);
    // Halving leads down from 5 to 2 and 1, doubling up to 10 and 11. From 1, below, all eleven
    // rows belong to the line.
    EXPECT_EQ(Bold(), QStringList({"1", "2", "5", "10", "11"}));
    Select(1);
    page.AncestorList_ContextualMenuAction(Action::ShowDirectLine);
    EXPECT_EQ(Bold().size(), 11);
}

TEST_F(AncestorPageTest, NumbersBelowOneEndTheWalksAtOnce) {
    // Zero halves and doubles to itself, and 2 * 0 + 1 is 1, so a walk from it without a lower
    // limit would never end or would take in the whole tree.
    AddRow(0, "Zero, Person");
    AddRow(-2, "Minus, Person");
    AddRows(1, 3);
    Load();
    Select(0);
    page.AncestorList_ContextualMenuAction(Action::ShowDirectLine);
    EXPECT_EQ(Bold(), QStringList({"0"}));
    platform.answers = {Platform::Answer::Action};
    page.AncestorList_ContextualMenuAction(Action::RemoveEntry);
    // Even after a confirmed removal all five rows are still there, the selected 0 included.
    EXPECT_EQ(Seqs(), QVector<qint64>({-2, 0, 1, 2, 3}));
    Select(-2);
    page.ShowAncestors();
    EXPECT_EQ(Listed(), QVector<qint64>({-2}));
}

TEST_F(AncestorPageTest, ANameEditStoresTheNameAndItsSurnameAndFillsAnEmptyStandardSurname) {
    struct Case {
        const char* typed;
        const char* standardBefore;
        const char* surname;
        const char* standard;
    };
    // The surname is the text before the comma or, without a comma, the first word, so "John
    // Smith" gives John. A standard surname that is already there is kept, as with Smyth. A
    // leading space yields no surname: the name is stored as typed, while the old surname and the
    // empty standard surname stay.
    const Case cases[] = {{"Smith, John", "", "Smith", "Smith"},
                          {"Smith, John", "Smyth", "Smith", "Smyth"},
                          {"John Smith", "", "John", "John"},
                          {" Smith, John", "", "Old", ""}};
    for (const Case& c : cases) {
        App::db->Execute("DELETE FROM ProfileAhnentafel");
        const qint64 id = AddRow(1, "Old, Name");
        App::db->Execute(
            "UPDATE ProfileAhnentafel SET Surname = 'Old', StandardSurname = ? WHERE Id = ?",
            {QString(c.standardBefore), id});
        Load();
        Edit(1, Column::Name, c.typed);
        EXPECT_EQ(Column("Name", 1), c.typed);
        EXPECT_EQ(Column("Surname", 1), c.surname) << c.typed;
        EXPECT_EQ(Column("StandardSurname", 1), c.standard) << c.typed;
        EXPECT_EQ(list().Cell(0, Column::StandardSurname), c.standard);
        EXPECT_EQ(list().Cell(0, Column::Name), c.typed);
        // ProfileSurnames is not emptied between the cases, so the second Smith also shows that a
        // surname is not entered twice.
        if (*c.standard) {
            EXPECT_EQ(Count("ProfileSurnames", "ProfileId = 1 AND Surname = ?", {c.surname}), 1);
        }
    }
    EXPECT_TRUE(App::MySurnames.contains("Smith"));
}

TEST_F(AncestorPageTest, DatesAreStoredAsTypedAndAnUnchangedCommitWritesNothing) {
    AddRow(1, "Doe, Ann", {}, "Doe-Roe");
    Load();
    // Commits exactly what the editor was given. The full date must survive, and the cell goes
    // back to the year.
    Edit(1, Column::Born, list().EditText(0, Column::Born));
    EXPECT_EQ(Column("Birth_Date", 1), "12 Mar 1850");
    EXPECT_EQ(list().Cell(0, Column::Born), "1850");
    // Not a full date, so the list shows it as typed instead of cutting it down to 1850.
    Edit(1, Column::Born, "abt 1850");
    EXPECT_EQ(Column("Birth_Date", 1), "abt 1850");
    EXPECT_EQ(list().Cell(0, Column::Born), "abt 1850");
    Edit(1, Column::DeathPlace, "Ch\u00e2teau \"Neuf\", Qu\u00e9bec");
    EXPECT_EQ(Column("Death_Location", 1), "Ch\u00e2teau \"Neuf\", Qu\u00e9bec");

    // From here on the update fails. The cell must return to the stored empty text rather than
    // keep "Knox", with a single message.
    RefuseWrites("ProfileAhnentafel");
    Edit(1, Column::BirthPlace, "Knox");
    EXPECT_EQ(list().Cell(0, Column::BirthPlace), "");  // the store failed and said so
    EXPECT_EQ(platform.messages.size(), 1);
}

TEST_F(AncestorPageTest, AGroupNameEditShowsTheStoredNameWithoutQuotes) {
    AddRow(1, "Doe, Ann");
    AddRow(2, "Doe, Jim");
    AddRow(3, "Roe, Mae");
    Load();
    // The quotes are dropped on storing, and the cell must show the stored form, not the typed
    // one.
    Edit(1, Column::GroupName, "\"Doe\"-Roe");
    EXPECT_EQ(Column("GrpName", 1), "Doe-Roe");
    EXPECT_EQ(list().Cell(0, Column::GroupName), "Doe-Roe");

    Add("GroupNames", {{"GroupName", "Poe-Roe"}, {"Paternal_MRCA", "Poe, Edgar"}});
    // The new name already belongs to a group, so the page asks first. This answer declines, and
    // both the row and the cell keep the old name.
    platform.answers = {Platform::Answer::Alternate};
    Edit(1, Column::GroupName, "Poe-Roe");
    EXPECT_EQ(platform.questions.size(), 1);
    EXPECT_EQ(Column("GrpName", 1), "Doe-Roe");
    EXPECT_EQ(list().Cell(0, Column::GroupName), "Doe-Roe");
}

TEST_F(AncestorPageTest, UnderPrivacyTheScrambleIsNeverStored) {
    AddRow(1, "Smith, John");
    // Set before the load, because the cells get their disguise when the list is filled.
    App::Options.Privatize = true;
    Load();
    const QString shown = list().Cell(0, Column::Name);
    EXPECT_NE(shown, "Smith, John");
    EXPECT_EQ(list().EditText(0, Column::Name), "Smith, John");
    // The editor holds the real name. Committing it unchanged must bring the disguise back to the
    // cell and add no surname.
    Edit(1, Column::Name, list().EditText(0, Column::Name));
    EXPECT_EQ(Column("Name", 1), "Smith, John");
    EXPECT_NE(list().Cell(0, Column::Name), "Smith, John");
    EXPECT_EQ(Count("ProfileSurnames"), 0);
    // A real change is stored in plain text but shown disguised.
    Edit(1, Column::Name, "Smyth, John");
    EXPECT_EQ(Column("Name", 1), "Smyth, John");
    EXPECT_NE(list().Cell(0, Column::Name), "Smyth, John");
    // App::Options is global and outlives the test, so the option is switched off again.
    App::Options.Privatize = false;
}

// Under privacy the standard surnames are disguised as the names are, and both
// columns sort, and the name search finds, by the stored texts. Group names stay
// readable. Eight rows, so that an order by the disguises cannot pass by chance.
TEST_F(AncestorPageTest, UnderPrivacyTheSurnamesAreDisguisedAndTheStoredTextsSortAndSearch) {
    const QStringList surnames = {"Bexley",  "Carvell", "Dunmore",  "Fenwick",
                                  "Garland", "Hollis",  "Kendrick", "Lockwood"};
    QVector<qint64> alphabetical;
    for (int at = 0; at < surnames.size(); ++at) {
        // Numbers run against the alphabet: Bexley gets 8 and Lockwood 1. An order by number can
        // then not be mistaken for one by surname.
        const qint64 seq = surnames.size() - at;
        alphabetical.append(seq);
        const qint64 id = AddRow(seq, surnames[at] + ", Pat", {}, "Bexley-Carvell");
        App::db->Execute("UPDATE ProfileAhnentafel SET StandardSurname = ? WHERE Id = ?",
                         {surnames[at], id});
    }
    App::Options.Privatize = true;
    Load();
    for (int row = 0; row < list().RowCount(); ++row) {
        const QString standard = list().Cell(row, Column::StandardSurname);
        // Compared with all eight surnames, not just the row's own, as another person's real
        // surname would be no disguise here either.
        for (const QString& stored : surnames)
            EXPECT_FALSE(ContainsWord(standard, stored)) << standard.toStdString();
        EXPECT_EQ(list().Cell(row, Column::GroupName), "Bexley-Carvell");
    }
    for (const int column : {int(Column::Name), int(Column::StandardSurname)}) {
        list().SetSortedColumn(column);
        list().Sort();
        EXPECT_EQ(Listed(), alphabetical) << column;
    }
    page.NameSearch->setText("garl");
    page.NameSearch_KeyUp("\r");
    // "garl" starts the stored Garland, fifth in the list of surnames and so number 8 - 4 = 4. The
    // visible texts would not have matched.
    EXPECT_EQ(list().ListIndex(), RowOf(4));
    EXPECT_TRUE(platform.messages.isEmpty());

    // An editor closed unchanged writes nothing and shows the disguise again.
    Edit(2, Column::StandardSurname, list().EditText(RowOf(2), Column::StandardSurname));
    EXPECT_EQ(Column("StandardSurname", 2), "Kendrick");
    EXPECT_FALSE(ContainsWord(list().Cell(RowOf(2), Column::StandardSurname), "Kendrick"));
    App::Options.Privatize = false;
}

TEST_F(AncestorPageTest, AStandardSurnameEditGoesToTheRowByIdWithoutQuotes) {
    const qint64 id = AddRow(1, "Smith, John");
    App::db->Execute("UPDATE ProfileAhnentafel SET StandardSurname = 'Smith' WHERE Id = ?", {id});
    Load();
    platform.answers = {Platform::Answer::Action};
    // The apostrophe is dropped on storing, like the quotes in a group name, which turns the text
    // into Smythe.
    Edit(1, Column::StandardSurname, "Smy'the");
    EXPECT_EQ(Column("StandardSurname", 1), "Smythe");
    EXPECT_EQ(list().Cell(0, Column::StandardSurname), "Smythe");  // after the reload
}

TEST_F(AncestorPageTest, TheMenuHasThreeFormsAndActsOnlyWithAProfile) {
    using Items = QVector<AncestorContainer::MenuItem>;
    // Flattens the menu into texts for comparison: an entry with a submenu becomes "Modify: a |
    // b", one without is its bare caption. One level of submenus is followed.
    const auto captions = [](const Items& items) {
        QStringList texts;
        for (const AncestorContainer::MenuItem& item : items) {
            QStringList sub;
            for (const AncestorContainer::MenuItem& entry : item.items) sub.append(entry.caption);
            texts.append(sub.isEmpty() ? item.caption : item.caption + ": " + sub.join(" | "));
        }
        return texts;
    };
    // An empty list offers nothing but ways to start a tree.
    Load();
    EXPECT_EQ(captions(page.AncestorList_ConstructContextualMenu()),
              QStringList({"Add Relatives: Add Profile Person",
                           "Import: Import Zovararu Vevir Ahnentafel"}));
    // With rows but no selection there is no ancestor to act on, so just the export of the list
    // remains.
    AddRows(1, 3);
    Load();
    EXPECT_EQ(captions(page.AncestorList_ConstructContextualMenu()),
              QStringList({"Export: Copy Ancestor List to Clipboard | Export Displayed Data to "
                           ".csv file"}));
    Select(2);
    EXPECT_EQ(
        captions(page.AncestorList_ConstructContextualMenu()),
        QStringList({"Pedigree Chart", "Parental Confirmation", "-",
                     "Display: Show Direct Line | Show Ancestors",
                     "Add Relatives: Add Father | Add Mother",
                     "Import: Import Zovararu Vevir Ahnentafel | Import Ahnentafel for Selected "
                     "Ancestor",
                     "Modify: Update MRCAs | Setup Group Names",
                     "Export: Copy Ancestor List to Clipboard | Export Displayed Data to .csv file",
                     "Delete: Remove Entry | Remove All Ancestors over 10 Generations Back"}));

    // The selected row's number goes to the import; the import of the whole tree starts at number
    // 1 whatever is selected.
    EXPECT_TRUE(page.AncestorList_ContextualMenuAction(Action::ImportForSelected));
    EXPECT_TRUE(page.AncestorList_ContextualMenuAction(Action::ImportWholeTree));
    EXPECT_EQ(page.calls, QStringList({"Import 2", "Import 1"}));
    main.currentProfile.reset();
    // An agreeing answer is waiting, so an action that got as far as its question would go ahead.
    // That no question was asked shows the profile is checked first.
    platform.answers = {Platform::Answer::Action};
    for (const Action action : {Action::RemoveEntry, Action::ImportWholeTree, Action::AddFather})
        EXPECT_FALSE(page.AncestorList_ContextualMenuAction(action));
    EXPECT_EQ(page.calls.size(), 2);
    EXPECT_EQ(Seqs().size(), 3);
    EXPECT_TRUE(platform.questions.isEmpty());
}

TEST_F(AncestorPageTest, AddingAFatherOrMotherAddsTheParentOfTheSelectedRow) {
    AddRows(1, 7);
    Load();
    Select(6);
    EXPECT_TRUE(page.AncestorList_ContextualMenuAction(Action::AddFather));
    // Selected once more, because the reload after the first addition leaves nothing selected. The
    // parents of 6 are 2 * 6 = 12 and 13.
    Select(6);
    EXPECT_TRUE(page.AncestorList_ContextualMenuAction(Action::AddMother));
    EXPECT_EQ(Seqs(), QVector<qint64>({1, 2, 3, 4, 5, 6, 7, 12, 13}));
    // A new parent gets a name made from the child's, here "Person, 6".
    EXPECT_EQ(Column("Name", 12), "Person, 6, father");
    EXPECT_EQ(Listed().size(), 9);
}

TEST_F(AncestorPageTest, RemoveEntryTakesTheWholeSubtreeAlsoWhereTheFilterHidesIt) {
    AddRows(1, 4, {true, true});
    // On the maternal side alone, so 5 and its father 10 are missing from the paternal list
    // although they are ancestors of 2.
    AddRow(5, "Hidden, Mother", {true, false});
    AddRow(10, "Hidden, Grandfather", {true, false});
    AddRow(1, "Other, Profile", {}, {}, 2);
    Load(page.btnPaternal);
    EXPECT_EQ(Listed(), QVector<qint64>({1, 2, 3, 4}));
    Select(2);
    // Declines the question: the action reports false and all six rows stay.
    platform.answers = {Platform::Answer::Alternate};
    EXPECT_FALSE(page.AncestorList_ContextualMenuAction(Action::RemoveEntry));
    EXPECT_EQ(platform.questions.at(0).message, "Remove Person, 2 and all their ancestors?");
    EXPECT_EQ(Seqs().size(), 6);
    platform.answers = {Platform::Answer::Action};
    EXPECT_TRUE(page.AncestorList_ContextualMenuAction(Action::RemoveEntry));
    // Number 2 takes 4 along and also 5 and 10, which the list did not show. Going by the listed
    // rows would have left those two without their descendant.
    EXPECT_EQ(Seqs(), QVector<qint64>({1, 3}));
    EXPECT_EQ(Listed(), QVector<qint64>({1, 3}));

    // Father of 3 and hidden by the filter. Removing number 1 must clear him too, while number 1
    // of profile 2 stays.
    AddRow(6, "Hidden, Again", {true, false});
    Load(page.btnPaternal);
    Select(1);
    platform.answers = {Platform::Answer::Action};
    EXPECT_TRUE(page.AncestorList_ContextualMenuAction(Action::RemoveEntry));
    EXPECT_TRUE(Seqs().isEmpty());
    EXPECT_EQ(Seqs(2), QVector<qint64>({1}));
    EXPECT_EQ(platform.cursors.last(), Platform::Cursor::Pointer);
}

TEST_F(AncestorPageTest, PruningOverTenGenerationsKeepsTheTenth) {
    // The tenth generation runs from 2^10 = 1024 to 2047, so 2048 is the first number to go. The
    // rows between are missing, and the pruning must not depend on a complete chain of
    // descendants.
    for (const qint64 seq : {1LL, 1024LL, 2047LL, 2048LL, 4095LL}) AddRow(seq, "P, Q");
    AddRow(2048, "Other, Profile", {}, {}, 2);
    Load();
    Select(1);
    platform.answers = {Platform::Answer::Action};
    EXPECT_TRUE(page.AncestorList_ContextualMenuAction(Action::RemoveOverTenGenerations));
    EXPECT_EQ(Seqs(), QVector<qint64>({1, 1024, 2047}));
    EXPECT_EQ(Seqs(2), QVector<qint64>({2048}));
    EXPECT_EQ(Listed(), QVector<qint64>({1, 1024, 2047}));
}

TEST_F(AncestorPageTest, MRCAsAreUpdatedForEverySelectedRowWithAGroupName) {
    AddRow(1, "A, A", {}, "Doe-Roe");
    AddRow(2, "B, B", {}, "");
    AddRow(3, "C, C", {}, "Poe-Moe");
    AddRow(4, "D, D", {}, "Unselected");
    Load();
    list().Model().Publish();
    // Selects rows 0 to 2 together. Number 2 has no group name and is skipped; number 4 has one
    // but is not selected.
    list().selectionModel()->select(
        QItemSelection(list().model()->index(0, 0), list().model()->index(2, 0)),
        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Declined at first. The exact list of two calls at the end proves that this attempt renamed
    // nothing.
    platform.answers = {Platform::Answer::Alternate};
    EXPECT_FALSE(page.AncestorList_ContextualMenuAction(Action::UpdateMRCAs));
    platform.answers = {Platform::Answer::Action};
    EXPECT_TRUE(page.AncestorList_ContextualMenuAction(Action::UpdateMRCAs));
    EXPECT_EQ(page.calls, QStringList({"MRCAs Doe-Roe", "MRCAs Poe-Moe"}));
}

TEST_F(AncestorPageTest, TheConfirmationNeedsAGroupNameAndTheDocumentTakesTheGivenNameFirst) {
    // A group name of blanks counts as none.
    AddRow(12, "Smith, John Henry", {}, "  ");
    AddRow(13, "Doe, Mae", {}, "Doe-Roe");
    Load();
    Select(12);
    EXPECT_FALSE(page.AncestorList_ContextualMenuAction(Action::ParentalConfirmation));
    EXPECT_EQ(platform.messages, QStringList({"Choose an ancestor with a group name."}));
    // Number 12 is still selected, and the double click asks for its document. The part after the
    // comma moves to the front: "Smith, John Henry" becomes "John Henry Smith".
    page.AncestorList_DoubleClick();
    Select(13);
    EXPECT_TRUE(page.AncestorList_ContextualMenuAction(Action::ParentalConfirmation));
    EXPECT_EQ(page.calls, QStringList({"Document 12 John Henry Smith", "Confirmation 13"}));
}

TEST_F(AncestorPageTest, TheHighestListedNumberDoesNotDependOnTheListsOrder) {
    // Nothing is listed yet, which gives 0.
    EXPECT_EQ(page.HighestListedSeq(), 0);
    AddRow(70001, "Abbot, Ann", {}, "Doe-Roe");
    AddRow(12, "Smith, John", {}, "Doe-Roe");
    AddRow(3, "Zane, Mae", {}, "Doe-Roe");
    Load();
    // Sorted by name, 70001 comes first and 3 last, so taking the number of the last row would
    // give the wrong answer.
    list().SetSortedColumn(1);
    list().Sort();
    EXPECT_EQ(list().Cell(0, 0), "70001");
    EXPECT_EQ(page.HighestListedSeq(), 70001);
}

TEST_F(AncestorPageTest, TheListIsCopiedAndExportedInDisplayOrder) {
    // Stored in reverse, so that the order 1, 2 in the copy and the export must come from the list
    // and not from the table.
    AddRow(2, "Doe, Richard", {}, "Doe-Roe");
    AddRow(1, "Doe, John");
    Load();
    EXPECT_TRUE(page.AncestorList_ContextualMenuAction(Action::CopyToClipboard));
    const QString end = Globals::EndOfLine();
    EXPECT_EQ(platform.clipboardText,
              "Ancestor List" + end + "1 Doe, John" + end + "2 Doe, Richard" + end);

    const QString path = DataFolder() + "/out.csv";
    // The path the file dialog will return in place of a user's choice.
    platform.fileNames = {path};
    EXPECT_TRUE(page.AncestorList_ContextualMenuAction(Action::ExportCSV));
    EXPECT_EQ(platform.fileDialogs.at(0).suggestedName, "AncestorList.csv");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(end);
    // The first column is the row's tag, its Id in the table, and a comma follows the last field
    // too.
    EXPECT_EQ(lines.at(0),
              "\"Key\",\"#\",\"Name\",\"Born\",\"Birth Place\",\"Died\",\"Death "
              "Place\",\"Group Name\",\"Standard Surname\",");
    EXPECT_EQ(lines.at(2),
              "\"" + list().RowTag(1).toString() +
                  "\",\"2\",\"Doe, Richard\",\"1850\",\"\",\"\",\"\",\"Doe-Roe\",\"\",");
}

TEST_F(AncestorPageTest, TheMRCATabForgetsItsProfileAndReloadsForASelectedMatch) {
    MRCAContainer tab;
    page.tab = &tab;
    // These two belong to profile 2, not the current one, so finding them later shows whose tree
    // the tab has read.
    AddRow(1, "Other, Profile", {}, {}, 2);
    AddRow(2, "Father, Other", {false, true}, {}, 2);
    tab.MatchProfileId = 7;
    page.UpdateDropDownList();
    EXPECT_EQ(tab.MatchProfileId, -1);
    // No match is selected, so the profile is forgotten and no tree is read.
    EXPECT_TRUE(tab.plist.isEmpty());

    const qint64 match = Add("Matches", {{"ProfileId", 2}, {"Grp", "Doe-Roe"}});
    tab.MatchList->AddRow({"x"});
    // The tag ties the hand-made row to the stored match, through which profile 2 can be found.
    tab.MatchList->SetRowTag(0, match);
    tab.SelectedMatch = 0;
    tab.MatchProfileId = 1;
    page.UpdateDropDownList();
    EXPECT_EQ(tab.MatchProfileId, -1);
    ASSERT_EQ(tab.plist.size(), 1) << "the tree was read again; the profile person is no MRCA";
    // Number 2 is on the father's side alone, so he stands in plist and mlist stays empty.
    EXPECT_EQ(tab.plist.first().Name, "Father, Other");
    EXPECT_TRUE(tab.mlist.isEmpty());
}

}  // namespace
