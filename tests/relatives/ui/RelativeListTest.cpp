/*
 * Drives the relative list through its popups, cell handlers and model, and compares what it shows
 * with what the database holds. The fixture fills the tables with seven relatives whose totals,
 * sides, statuses, sources and groups differ just enough to tell the filters apart. Loading tests
 * choose a source and read the name column; editing tests open a cell, commit a text and then
 * check both the cell and the stored value. Rows move when the list is sorted, so helpers find a
 * relative by the Id in its row tag. Others cover the cache and its resets, rows made only when
 * shown, failed loads and writes, painting and column widths.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QWheelEvent>

#include "common/RecordLookups.h"
#include "db/RowSet.h"
#include "relatives/ui/RelativeListContainer.h"
#include "relatives/ui/RelativePageFixture.h"
#include "support/TableRows.h"
#include "ui/PagePanel.h"

namespace {

using namespace RelativeList;

// Six relatives of profile Pat (current), one of Quinn only; sources 2 and 3
// hold keys of some of them; one group spelled in two cases.
class RelativeListTest : public RelativePageFixture {
  protected:
    void SetUp() override {
        RelativePageFixture::SetUp();
        App::AppLoaded = true;
        // With 20 as the minimum, Cy's 9.5 cM drops out while Fay's 22 stays. Dee's 0 counts as
        // unknown, not as too little, which is why All Sources gives five names.
        App::Options.MinimumTotalCMS = 20;
        Relative(1, "Ann", 0, 150, "M");
        Relative(2, "Bob", 1, 98.4, "P");
        Relative(3, "Cy", 0, 9.5, "M");  // below the minimum
        Relative(4, "Dee", 0, 0, "");    // no total: listed
        Relative(5, "Eve", 2, 984, "mgf");
        Relative(6, "Fay", 0, 22, "B");
        // Gus is added by hand because Relative() would link him to Pat.
        Add("Relatives", {{"Id", 7}, {"Relative_Name", "Gus"}});
        Add("RelativeToProfile",
            {{"RelativeId", 7}, {"ProfileId", otherProfile}, {"DNA_Shared", 50.0}});
        // Dee gets no key, so she appears under All Sources but under neither of the two named
        // sources.
        for (const qint64 id : {1, 2, 5}) Key(id, 2);
        Key(6, 3);
        Add("Sources", {{"SourceCode", 2}, {"SourceName", "FTDNA"}});
        Add("Sources", {{"SourceCode", 3}, {"SourceName", "GedMatch"}});
        Add("GroupNames", {{"GroupName", "Smith"}});
        AddSegmentIn(2, "Smith");
        AddSegmentIn(7, "SMITH");
        list = window->DetailedList();
        list->ClearList();
    }
    void TearDown() override {
        App::AppLoaded = false;
        // Both flags are program-wide and would carry over into the next test; a test here sets
        // SearchOn itself.
        App::SearchOn = false;
        RelativePageFixture::TearDown();
    }
    // Stores the relative and the link to Pat together. Tests rely on the fixed parts: each link
    // has 3 segments, and the general note is "note 1" for Id 1.
    void Relative(qint64 id, const char* name, qint64 status, double cm, const char* side) {
        Add("Relatives", {{"Id", id},
                          {"Relative_Name", name},
                          {"Status", status},
                          {"Short_Note", QString("note %1").arg(id)}});
        Add("RelativeToProfile", {{"RelativeId", id},
                                  {"ProfileId", profile},
                                  {"DNA_Shared", cm},
                                  {"Segments", 3},
                                  {"Side", side}});
    }
    static void Key(qint64 id, qint64 source) {
        Add("MatchKeys",
            {{"RelativeId", id}, {"MatchSource", source}, {"MatchKey", QString("K%1").arg(id)}});
    }
    // Gus's segment goes to the other profile, the one he is linked to, so a group listing has to
    // look beyond the current profile to find him.
    void AddSegmentIn(qint64 id, const char* group) {
        Add("Matches", {{"RelativeId", id},
                        {"ProfileId", id == 7 ? otherProfile : profile},
                        {"Chr", 1},
                        {"Start_Point", 1.0},
                        {"End_Point", 2.0},
                        {"cMs", 9.0},
                        {"Grp", group}});
    }
    // Goes through the popup, so the list loads by the popup's own change handling. A name that is
    // not in the popup gives -1, which selects no entry.
    void ChooseSource(const QString& name) {
        list->SourceList->setCurrentIndex(list->SourceList->findText(name));
    }
    QStringList Names() const { return Column(list->RelativeListBox, kName); }
    // Looks the row up by its tag, since a sort or a reload moves rows; -1 when the relative is
    // not listed.
    int RowOf(qint64 id) const {
        for (int row = 0; row < list->RelativeListBox->RowCount(); ++row)
            if (list->RelativeListBox->RowTag(row).toLongLong() == id) return row;
        return -1;
    }
    // Starts and ends an in-place edit of a cell as the list's editor does.
    void Edit(qint64 id, int column, const QString& text) {
        const int row = RowOf(id);
        // A false return means the cell takes no edit. The ASSERT leaves only this helper, so the
        // calling test still runs on to its own checks.
        ASSERT_TRUE(list->RelativeListBox_CellClick(row, column));
        ListBoxModel& model = list->RelativeListBox->Model();
        // Qt's item editors hand over their text through setData() with EditRole, so storing and
        // redisplay run as they do after typing.
        model.setData(model.index(row, column), text, Qt::EditRole);
    }
    // Types into the cell's open editor and ends the edit with a click on the
    // same column of another relative: that click comes before the editor ends.
    void EditEndedByAClick(qint64 id, int column, const QString& text, qint64 clickedId) {
        ASSERT_TRUE(list->RelativeListBox_CellClick(RowOf(id), column));
        bool typed = false;
        // A cell may open a one-line or a multi-line editor, so both kinds are tried and the one
        // on view gets the text.
        for (QLineEdit* line : list->RelativeListBox->findChildren<QLineEdit*>()) {
            // Editors not in use are skipped. Asking relative to the list works even while the
            // window itself is not shown.
            if (!line->isVisibleTo(list->RelativeListBox)) continue;
            line->setText(text);
            typed = true;
        }
        for (QPlainTextEdit* lines : list->RelativeListBox->findChildren<QPlainTextEdit*>()) {
            if (!lines->isVisibleTo(list->RelativeListBox)) continue;
            lines->setPlainText(text);
            typed = true;
        }
        ASSERT_TRUE(typed) << "no editor open";
        // The edit is still open at this click, so the text must be stored for the first relative
        // and not for the one just clicked.
        ASSERT_TRUE(list->RelativeListBox_CellClick(RowOf(clickedId), column));
    }
    QVariant Stored(const QString& sql, qint64 id) const { return TableRows::Read(sql, {id}); }

    // Belongs to the window; the fixture only borrows it.
    RelativeListContainer* list = nullptr;
};

// Row 0 of a popup filters nothing. Status rows lie one above the stored value: row 3 lists Eve,
// whose Status is 2. Side row 4 lists Dee, who has no side, and row 5 finds Eve although her "mgf"
// is in small letters.
TEST_F(RelativeListTest, SourcesStatusAndSideCombine) {
    const struct {
        const char* source;
        int status;
        int side;
        QStringList names;
    } cases[] = {
        {"All Sources", 0, 0, {"Ann", "Bob", "Fay", "Dee", "Eve"}},
        {"FTDNA", 0, 0, {"Ann", "Bob", "Eve"}},
        {"GedMatch", 0, 0, {"Fay"}},
        {"All Sources", 1, 0, {"Ann", "Fay", "Dee"}},
        {"All Sources", 3, 0, {"Eve"}},
        {"FTDNA", 1, 0, {"Ann"}},
        {"All Sources", 0, 1, {"Ann"}},
        {"All Sources", 0, 4, {"Dee"}},
        {"All Sources", 0, 5, {"Eve"}},
        {"FTDNA", 2, 2, {"Bob"}},
        {"GedMatch", 1, 1, {}},
    };
    // Eve's 984 cM come first in the cache; the case rows are listed in it.
    for (const auto& c : cases) {
        list->ClearList();
        // Status and side are set before the source, so the load that the source starts already
        // sees all three choices.
        list->btnStatusSelect->setCurrentIndex(c.status);
        list->btnSelectSide->setCurrentIndex(c.side);
        ChooseSource(c.source);
        QStringList expected = c.names;
        // removeAll() gives the number removed, so Eve is put first only in the cases that expect
        // her: Ann, Bob, Fay, Dee, Eve becomes Eve, Ann, Bob, Fay, Dee.
        if (expected.removeAll("Eve")) expected.prepend("Eve");
        EXPECT_EQ(Names(), expected) << c.source << " status " << c.status << " side " << c.side;
    }
}

// Fay has one GedMatch key but two links to Pat, and each link gives a row. Both rows must be
// filled and carry the same tag, 6.
TEST_F(RelativeListTest, ARelativeLinkedTwiceToTheProfileHasTwoFullRows) {
    Add("RelativeToProfile",
        {{"RelativeId", 6}, {"ProfileId", profile}, {"DNA_Shared", 21.0}, {"Side", "B"}});
    ChooseSource("GedMatch");
    EXPECT_EQ(Names(), QStringList({"Fay", "Fay"}));
    EXPECT_EQ(Column(list->RelativeListBox, kSide), QStringList({"B", "B"}));
    EXPECT_EQ(list->RelativeListBox->RowTag(1).toLongLong(), 6);
}

// From 5, 7, 99, 1, 5, 2 the list keeps 5, 7, 1, 2: the unknown Id and the repeat drop out and the
// given order stays. Gus is listed although he is not linked to the current profile.
TEST_F(RelativeListTest, ChosenRelativesAreListedInTheirOrderEachOnce) {
    list->ShowRelatives({5, 7, 99, 1, 5, 2});
    EXPECT_EQ(Names(), QStringList({"Eve", "Gus", "Ann", "Bob"})) << "99 is no relative";
    EXPECT_EQ(list->RelativeListBox->RowTag(1).toLongLong(), 7);
    EXPECT_EQ(list->RelativeListBox->Cell(1, kSharedCM), "0.0") << "Gus has no link to Pat";
    // A second call replaces the rows instead of adding to them.
    list->ShowRelatives({2});
    EXPECT_EQ(Names(), QStringList({"Bob"}));
}

TEST_F(RelativeListTest, PopupChangesReloadOnlyWhenTheirRowChanges) {
    ChooseSource("All Sources");
    EXPECT_TRUE(list->btnStatusSelect->isVisibleTo(list));
    list->btnSelectSide->setCurrentIndex(2);
    EXPECT_EQ(Names(), QStringList({"Bob"}));
    list->btnSelectSide->setCurrentIndex(0);
    EXPECT_EQ(Names().size(), 5) << "row 0 reloads too";
    App::SearchOn = true;
    list->btnStatusSelect->setCurrentIndex(2);
    // Status row 2 alone would leave just Bob, so five names prove that nothing was reloaded.
    EXPECT_EQ(Names().size(), 5) << "a running search reloads nothing";
    App::SearchOn = false;
    // One notch down. A plain combo box would step to its next entry; this one must not, or
    // scrolling over it would load another source.
    QWheelEvent wheel({5, 5}, {5, 5}, {}, {0, -120}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(list->SourceList, &wheel);
    EXPECT_EQ(list->SourceList->currentText(), "All Sources");
}

// A load puts the largest total first, so names in alphabetical order after the popup change show
// that the chosen sort was applied to the new rows.
TEST_F(RelativeListTest, APopupChangeKeepsTheSortTheUserChose) {
    ChooseSource("All Sources");
    list->RelativeListBox->SetSortedColumn(kName, Qt::AscendingOrder);
    list->RelativeListBox->Sort();
    list->btnStatusSelect->setCurrentIndex(1);
    EXPECT_EQ(Names(), QStringList({"Ann", "Dee", "Fay"}));
    list->btnStatusSelect->setCurrentIndex(0);
    EXPECT_EQ(Names(), QStringList({"Ann", "Bob", "Dee", "Eve", "Fay"}));
    EXPECT_EQ(list->RelativeListBox->SortedColumn(), kName);
}

TEST_F(RelativeListTest, TheCacheKeepsTheListUntilAnImportAsksForAReset) {
    ChooseSource("All Sources");
    Relative(8, "Hal", 0, 500, "M");
    // Hal is in the tables by now, but this load is served from the cache and does not see him.
    list->LoadRelatives();
    EXPECT_FALSE(Names().contains("Hal"));
    // This call only notes the wish; the next one carries it out, emptying the list and moving the
    // source popup back to row 0.
    window->SetResetRelativeList();
    window->ResetRelativeListIfAsked();
    EXPECT_EQ(list->SourceList->currentIndex(), 0);
    EXPECT_TRUE(Names().isEmpty());
    ChooseSource("All Sources");
    EXPECT_EQ(Names().first(), "Eve");
    // His 500 cM place Hal between Eve's 984 and Ann's 150.
    EXPECT_EQ(Names().at(1), "Hal");
}

TEST_F(RelativeListTest, AProfileChangeClearsThePageAndItsCache) {
    ChooseSource("All Sources");
    window->SetCurrentProfile(otherProfile);
    // Setting the profile does not by itself refresh this page in the test, so the handler is
    // called here. If the cache survived it, the next choice of All Sources would show Pat's
    // relatives instead of Gus.
    list->OnProfileChange();
    EXPECT_TRUE(Names().isEmpty());
    EXPECT_FALSE(list->btnStatusSelect->isVisibleTo(list));
    ChooseSource("All Sources");
    EXPECT_EQ(Names(), QStringList({"Gus"}));
}

TEST_F(RelativeListTest, AGroupListsItsRelativesWhateverTheCaseAndClearsTheSource) {
    ChooseSource("FTDNA");
    list->btnSelectGroup->setCurrentIndex(1);
    EXPECT_EQ(list->SourceList->currentIndex(), 0);
    EXPECT_EQ(list->btnSelectGroup->currentIndex(), 1);
    EXPECT_FALSE(list->btnSelectSide->isVisibleTo(list));
    // Sorted here because the test makes no claim about the order in which a group is listed.
    QStringList names = Names();
    names.sort();
    EXPECT_EQ(names, QStringList({"Bob", "Gus"}));
    EXPECT_EQ(list->RelativeListBox->Cell(RowOf(7), kSide), "?") << "Gus has no link to Pat";
}

TEST_F(RelativeListTest, ALoadErrorIsReportedAndTheProgramGoesOn) {
    ChooseSource("All Sources");
    // Without clearing, All Sources would already be the chosen entry; now choosing it again
    // starts a new load, which meets the missing table.
    list->ClearList();
    App::db->Execute("ALTER TABLE Relatives RENAME TO Gone");
    list->SourceList->setCurrentIndex(list->SourceList->findText("All Sources"));
    // An ASSERT, because last() must not be called on an empty list.
    ASSERT_FALSE(platform.messages.isEmpty());
    EXPECT_TRUE(platform.messages.last().startsWith("RelativeList/LoadRelatives Database Error: "))
        << platform.messages.last().toStdString();
    EXPECT_EQ(platform.quitCount, 0);
    // Gives the table its name back for whatever still runs on this database.
    App::db->Execute("ALTER TABLE Gone RENAME TO Relatives");
}

// Compared as text, "150.0" would come before "22.0"; as numbers 22 comes first.
TEST_F(RelativeListTest, SharedCMSortsAsNumbers) {
    ChooseSource("All Sources");
    list->RelativeListBox->SetSortedColumn(kSharedCM, Qt::AscendingOrder);
    list->RelativeListBox->Sort();
    // Dee's segments were counted without their cMs: her blank cell sorts first.
    EXPECT_EQ(Column(list->RelativeListBox, kSharedCM),
              QStringList({"", "22.0", "98.4", "150.0", "984.0"}));
}

// Every row as shown and exported: its tag, cells, note box and the note an edit starts from.
QStringList Snapshot(ListBox* box) {
    QStringList rows;
    for (int row = 0; row < box->RowCount(); ++row) {
        QStringList cells{box->RowTag(row).toString()};
        for (int column = 0; column < kColumnCount; ++column) cells.append(box->Cell(row, column));
        cells.append(box->CellCheck(row, kSpecificNote) ? "ticked" : "");
        // The edit text is taken besides the shown cell because the cell replaces line breaks, so
        // a lost break would show up only here.
        cells.append(box->Model().CellEditText(row, kMRCANote));
        rows.append(cells.join('|'));
    }
    return rows;
}

// Reading a cell is what makes its row, so the test makes one row, sorts, and lets the snapshot
// make the rest. The same relatives are then added directly in the same order, and both snapshots
// must agree in each cell, tick and note.
TEST_F(RelativeListTest, RowsMadeWhenShownEqualRowsMadeAtOnceAlsoAfterASort) {
    // Bob gets a general note with a line feed, Fay an own note with a carriage return and her
    // tick set, so both kinds of note and of line break are compared.
    App::db->Execute("UPDATE Relatives SET Short_Note = '~own' || char(10) || 'x' WHERE Id = 2");
    App::db->Execute(
        "UPDATE RelativeToProfile SET Specific_Note = 1, MRCA_Note = 'mine' || char(13) || 'y' "
        "WHERE RelativeId = 6");
    ChooseSource("All Sources");
    ListBox* box = list->RelativeListBox;
    // One row is made before the sort, the others after it.
    EXPECT_EQ(box->Cell(0, kName), "Eve");
    box->SetSortedColumn(kSharedCM, Qt::AscendingOrder);
    box->Sort();
    const QStringList shown = Snapshot(box);
    QVector<qint64> ids;
    // Collected before the rows are deleted, as the tags go with them.
    for (int row = 0; row < box->RowCount(); ++row) ids.append(box->RowTag(row).toLongLong());
    EXPECT_EQ(ids, QVector<qint64>({4, 6, 2, 1, 5}));
    box->DeleteAllRows();
    for (const qint64 id : ids) list->AddRelativeListRow(*Globals::ToRelative(id));
    EXPECT_EQ(Snapshot(box), shown);
}

TEST_F(RelativeListTest, AnEditedRowStillSortsByItsShownNumbers) {
    App::db->Execute("UPDATE RelativeToProfile SET DNA_Shared = 150.04 WHERE RelativeId = 6");
    App::db->Execute("UPDATE RelativeToProfile SET Segments = 2 WHERE RelativeId = 1");
    App::db->Execute("UPDATE RelativeToProfile SET Segments = 7 WHERE RelativeId = 2");
    ChooseSource("All Sources");
    // The edit comes before any sort, so Fay's is a changed row when the sorts below compare it.
    Edit(6, kSide, "P");
    list->RelativeListBox->SetSortedColumn(kSharedCM, Qt::DescendingOrder);
    list->RelativeListBox->Sort();
    // Fay's 150.04 shows as 150.0, as Ann's 150; her 3 segments sort her first.
    EXPECT_EQ(Names(), QStringList({"Eve", "Fay", "Ann", "Bob", "Dee"}));
    EXPECT_EQ(list->RelativeListBox->Cell(RowOf(6), kSide), "P");
    list->RelativeListBox->RemoveRow(RowOf(1));
    list->RelativeListBox->SetSortedColumn(kSegments, Qt::AscendingOrder);
    list->RelativeListBox->Sort();
    // Eve, Fay and Dee all have 3 segments and stay in the order of the sort before; Bob's 7 put
    // him last.
    EXPECT_EQ(Names(), QStringList({"Eve", "Fay", "Dee", "Bob"})) << "ties keep their order";
}

TEST_F(RelativeListTest, EditsAreStoredAndShown) {
    ChooseSource("All Sources");
    Edit(1, kSide, "mgf");
    EXPECT_EQ(list->RelativeListBox->Cell(RowOf(1), kSide), "MGF");
    Edit(2, kSide, "MP");
    // "MP" is not accepted as a side and is stored as "?".
    EXPECT_EQ(Stored("SELECT Side FROM RelativeToProfile WHERE RelativeId = ?", 2), "?");
    Edit(1, kFamilyGroup, "O'Neil \"North\"");
    EXPECT_EQ(list->RelativeListBox->Cell(RowOf(1), kFamilyGroup), "ONeil North");
    // Quotes are left out only of the shown text; the table keeps what was typed.
    EXPECT_EQ(Stored("SELECT FamilyGroup FROM Relatives WHERE Id = ?", 1), "O'Neil \"North\"");
    Edit(1, kRelationship, "Aunt");
    EXPECT_EQ(Stored("SELECT Relationship FROM RelativeToProfile WHERE RelativeId = ?", 1), "Aunt");
    // Editing in the list must not open the relative on the detail page.
    EXPECT_EQ(page->RelativeId, -1);
}

// Two notes share one column: the general one in Relatives and the profile's own in
// RelativeToProfile. The tick decides which one is shown and which one an edit changes.
TEST_F(RelativeListTest, ANoteIsEditedWithItsLineBreaksInTheNoteTheBoxNames) {
    App::db->Execute(
        "UPDATE Relatives SET Short_Note = 'line 1' || char(10) || 'line 2' "
        "WHERE Id = 1");
    ChooseSource("All Sources");
    const int row = RowOf(1);
    ListBoxModel& model = list->RelativeListBox->Model();
    EXPECT_EQ(list->RelativeListBox->Cell(row, kMRCANote), "line 1/line 2");
    // The cell shows "/" for a line break, so an editor started from the shown text would store
    // the slash; the edit role gives the real breaks.
    EXPECT_EQ(model.data(model.index(row, kMRCANote), Qt::EditRole), "line 1\nline 2");
    Edit(1, kMRCANote, "line 1\nline 3");
    EXPECT_EQ(Stored("SELECT Short_Note FROM Relatives WHERE Id = ?", 1), "line 1\nline 3");
    EXPECT_EQ(list->RelativeListBox->Cell(row, kMRCANote), "line 1/line 3");
    // Ticking copies the general note into the profile's own; edits then go there.
    EXPECT_TRUE(list->RelativeListBox_CellClick(row, kSpecificNote));
    EXPECT_TRUE(list->RelativeListBox->CellCheck(row, kSpecificNote));
    Edit(1, kMRCANote, "own");
    EXPECT_EQ(Stored("SELECT MRCA_Note FROM RelativeToProfile WHERE RelativeId = ?", 1), "own");
    EXPECT_EQ(Stored("SELECT Short_Note FROM Relatives WHERE Id = ?", 1), "line 1\nline 3");
    // Unticking shows the general note and keeps the own note for the next tick.
    EXPECT_TRUE(list->RelativeListBox_CellClick(row, kSpecificNote));
    EXPECT_EQ(list->RelativeListBox->Cell(row, kMRCANote), "line 1/line 3");
    EXPECT_EQ(Stored("SELECT Specific_Note FROM RelativeToProfile WHERE RelativeId = ?", 1), 0);
    EXPECT_EQ(Stored("SELECT MRCA_Note FROM RelativeToProfile WHERE RelativeId = ?", 1), "own");
    EXPECT_TRUE(list->RelativeListBox_CellClick(row, kSpecificNote));
    // The second tick brings back "own" and does not copy the general note over it.
    EXPECT_EQ(list->RelativeListBox->Cell(row, kMRCANote), "own");
}

TEST_F(RelativeListTest, AFailedEditRestoresTheCellsOldText) {
    ChooseSource("All Sources");
    const int row = RowOf(1);
    // Both tables refuse, because side and relationship are stored with the profile link, family
    // group and general note with the relative.
    TableRows::RefuseWrites("Relatives");
    TableRows::RefuseWrites("RelativeToProfile");
    const struct {
        int column;
        const char* text;
        const char* before;
    } cases[] = {{kSide, "P", "M"},
                 {kFamilyGroup, "North", ""},
                 {kRelationship, "Aunt", "2nd Cousin"},
                 {kMRCANote, "new note", "note 1"}};
    // Ended by the editor alone, or by a click on the same column of another relative.
    for (const bool byAClick : {false, true}) {
        for (const auto& c : cases) {
            if (byAClick)
                EditEndedByAClick(1, c.column, c.text, 2);
            else
                Edit(1, c.column, c.text);
            // Checked in Ann's row even when the edit ended by a click on Bob's, so the old text
            // must return to the edited row. The second round also needs the cells that the first
            // one restored.
            EXPECT_EQ(list->RelativeListBox->Cell(row, c.column), c.before)
                << c.column << (byAClick ? " ended by a click" : "");
        }
    }
    EXPECT_EQ(Stored("SELECT Short_Note FROM Relatives WHERE Id = ?", 1), "note 1");
}

// The paint handler is called directly on a small image. It returns true when it has filled the
// cell, and painting the open relative's row also stores that row in ScrollIndex.
TEST_F(RelativeListTest, TheOpenRelativesRowIsPaintedRoseAndRemembered) {
    ChooseSource("All Sources");
    page->RelativeId = 2;
    ListBox* box = list->RelativeListBox;
    QImage image(40, 20, QImage::Format_RGB32);
    QPainter painter(&image);
    EXPECT_TRUE(list->RelativeListBox_CellBackgroundPaint(painter, image.rect(), RowOf(2)));
    EXPECT_EQ(image.pixelColor(20, 10), App::ColorRose);
    EXPECT_EQ(list->ScrollIndex, RowOf(2));
    box->SetListIndex(RowOf(2));
    EXPECT_TRUE(list->RelativeListBox_CellBackgroundPaint(painter, image.rect(), RowOf(2)));
    // When the open relative is also the selected one, the selection colour wins.
    EXPECT_EQ(image.pixelColor(20, 10), App::ColorSelected);
    // A row beyond the end is left unpainted and reported as such, not looked up.
    EXPECT_FALSE(list->RelativeListBox_CellBackgroundPaint(painter, image.rect(), 99));
}

TEST_F(RelativeListTest, FirstShownInALargeWindowTheColumnsTakeTheirSharesOfItsWidth) {
    ShowMaximisedWithResizing();
    window->myPagePanel()->SetSelectedPanelIndex(Main::kRelativeListPage);
    // Lets the pending resize and layout events arrive, without which the widths would still be
    // the old ones.
    QApplication::processEvents();
    const ListBox* box = list->RelativeListBox;
    // The frame takes its width on both sides, so only what is left is shared out.
    const int room = box->width() - 2 * box->frameWidth();
    ASSERT_GT(room, 1300) << "the list grew with the window";
    const struct {
        int column, percent;
    } shares[] = {{kName, 17}, {kFamilyGroup, 12}, {kSharedCM, 5}, {kStatusDate, 7}};
    for (const auto& share : shares)
        EXPECT_EQ(box->columnWidth(share.column), room * share.percent / 100) << share.column;
    const QFontMetrics metrics(box->font());
    // Five percent must still hold a four-digit total with its separator and some margin, or large
    // totals would be cut off.
    EXPECT_GT(box->columnWidth(kSharedCM), metrics.horizontalAdvance("1,901.1") + 8);
}

// The handler takes the relative from the list's current row, so that row is set first. Opening it
// also switches the panel and puts the name into the page's search box.
TEST_F(RelativeListTest, ADoubleClickOpensTheSelectedRelative) {
    ChooseSource("All Sources");
    list->RelativeListBox->SetListIndex(RowOf(2));
    list->RelativeListBox_DoubleClick();
    EXPECT_EQ(page->RelativeId, 2);
    EXPECT_EQ(list->SelectedRelative, 2);
    EXPECT_EQ(window->myPagePanel()->SelectedPanelIndex(), Main::kRelativeDetailPage);
    EXPECT_EQ(page->Search->text(), "Bob");
}

}  // namespace
