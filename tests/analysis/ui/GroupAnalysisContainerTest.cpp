/*
 * Drives two panels that share the relative list's stacked widget: one lists the groups found in
 * the relatives' Ahnentafel rows, the other compares the relatives of a single group. Most tests
 * write rows to the database, load the panel, choose a group and then check the list boxes cell by
 * cell. A choice in one list fills the next, so the calls must follow that order: load, choose the
 * group, select relatives, run a menu action. Two levels of pages matter throughout: myPagePanel
 * holds the window's pages and rlistPanel the panels inside the relative list page. LastPage and
 * LastListPage remember where closing has to lead at each level.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QStackedWidget>

#include "analysis/ui/GroupAnalysisContainer.h"
#include "analysis/ui/GroupCompareContainer.h"
#include "common/GroupNames.h"
#include "relatives/ui/RelativeListFixture.h"
#include "support/StatementCounter.h"
#include "support/TableRows.h"
#include "ui/CustomRadioButton.h"

namespace {

using Column = GroupAnalysisContainer::Column;

class GroupAnalysisContainerTest : public RelativeListFixture {
  protected:
    void SetUp() override {
        // The base set-up must run first, because both panels are reached through the list it
        // provides.
        RelativeListFixture::SetUp();
        panel = list->GroupAnalysis;
        compare = list->GroupCompare;
    }
    // The birth year is derived from the number, so an expected year can be worked out: sequence
    // 10 gives 1810. Without a group argument the person belongs to the tree but does not count as
    // a carrier.
    static void Person(qint64 relativeId, qint64 sequence, const QString& name,
                       const QString& group = {}) {
        Add("Ahnentafel", {{"RelativeId", relativeId},
                           {"Sequence", sequence},
                           {"Name", name},
                           {"BirthYear", 1800 + sequence},
                           {"DeathYear", 0},
                           {"GrpName", group}});
    }
    // Follows Ahnentafel numbering, where the father of n is 2n and the mother 2n + 1: child 5
    // gets parents 10 and 11. Only the child carries the group, so each call adds exactly one to
    // the group's count, while the parents supply the husband and wife columns.
    static void Couple(qint64 relativeId, qint64 child, const QString& group,
                       const QString& husband, const QString& wife) {
        Person(relativeId, child, "Child", group);
        Person(relativeId, 2 * child, husband);
        Person(relativeId, 2 * child + 1, wife);
    }
    static void SelectRows(ListBox* box, const QVector<int>& rows) {
        box->Model().Publish();
        // Dropping the old choice first makes the result exactly the given rows. The Select flag
        // below adds to the selection instead of replacing it, so {1, 2, 3} ends as three selected
        // rows and an empty vector as none.
        box->SetListIndex(-1);
        for (const int row : rows)
            box->selectionModel()->select(box->Model().index(row, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // A point just inside the row's top left corner, in viewport coordinates, as the menu builders
    // take it. It follows scrolling, since rowViewportPosition does.
    static QPoint RowPoint(const ListBox* box, int row) {
        return {5, box->rowViewportPosition(row) + 2};
    }
    // Collects the displayed text of a whole row, so that one comparison covers every column and
    // also fails when a column is added or removed.
    static QStringList Row(const ListBox* box, int row) {
        QStringList cells;
        for (int column = 0; column < box->ColumnCount(); ++column)
            cells.append(box->Cell(row, column));
        return cells;
    }
    // The comparison is exact, including case. A group that is not listed leaves the selection as
    // it was and reports nothing here, so a misspelt name shows up only in the later row counts.
    void ChooseGroup(const QString& group) {
        for (int row = 0; row < panel->GroupList->RowCount(); ++row)
            if (panel->GroupList->Cell(row, 0) == group) SelectRows(panel->GroupList, {row});
    }
    // Three relatives with the group Smith-Jones: Ann twice, Bob and Cy once.
    void ThreeCarriers() {
        ann = Relative("Ann");
        bob = Relative("Bob");
        cy = Relative("Cy");
        Couple(ann, 2, "Smith-Jones", "John Smith", "Mary Jones");
        Couple(ann, 3, "Smith-Jones", "Tom Smith", "Ann Jones");
        // Bob's spelling differs in case only, which lets the tests see that both spellings fall
        // into one group with the count 2 + 1 + 1 = 4.
        Couple(bob, 1, "smith-jones", "John Smith", "Mary Jones");
        Couple(cy, 5, "Smith-Jones", "Old Smith", "Old Jones");
    }

    // Both pointers are borrowed from the list and are not deleted here.
    GroupAnalysisContainer* panel = nullptr;
    GroupCompareContainer* compare = nullptr;
    // The ids stay -1 until ThreeCarriers has run.
    qint64 ann = -1, bob = -1, cy = -1;
};

TEST_F(GroupAnalysisContainerTest, TheListPagesCommandShowsTheGroupsAndTheChosenGroupsRelatives) {
    ThreeCarriers();
    // Gives Ann a value for each column that is translated for display: the status becomes a word,
    // and the line break in the note becomes one slash for each of its two characters.
    App::db->Execute("UPDATE Relatives SET Status = 1, Data_Source = 2, Short_Note = ? WHERE Id = ?",
                     {"one\r\ntwo", ann});
    ListAll();
    // Only Ann is selected, yet the count expected below is 4, so the command works on the listed
    // relatives and not on the selection.
    Select({ann});
    EXPECT_TRUE(Run("Show Common Ahnentafel Groups"));
    EXPECT_EQ(list->rlistPanel->currentWidget(), panel);
    EXPECT_EQ(window->myPagePanel()->SelectedPanelIndex(), Main::kRelativeListPage);
    ASSERT_EQ(panel->GroupList->RowCount(), 1);
    EXPECT_EQ(Row(panel->GroupList, 0), QStringList({"Smith-Jones", "4"}));
    // The count column fits beside the scroll bar that the list always shows.
    ListBox* groups = panel->GroupList;
    EXPECT_LE(groups->columnWidth(0) + groups->columnWidth(1), groups->viewport()->width());
    // Loading fills the groups only; the relatives wait until a group is chosen.
    EXPECT_EQ(panel->RelativeListBox->RowCount(), 0);

    ChooseGroup("Smith-Jones");
    ASSERT_EQ(panel->RelativeListBox->RowCount(), 4);
    EXPECT_EQ(panel->RelativeListBox->SortedColumn(), -1) << "no sort arrow over the group's order";
    // Ann's first carrier is number 2, whose parents are 4 and 5. The generation shown is that of
    // the couple, hence 3 and not 2.
    EXPECT_EQ(Row(panel->RelativeListBox, 0),
              QStringList({"Ann", "John Smith", "Mary Jones", "3", "Emailed", "one//two", "2"}));
    EXPECT_EQ(panel->RelativeListBox->RowTag(0).toLongLong(), ann);
    // Bob's carrier is number 1, so his couple, 2 and 3, is in generation 2. The row also shows
    // what an untouched status, note and source look like.
    EXPECT_EQ(Row(panel->RelativeListBox, 2),
              QStringList({"Bob", "John Smith", "Mary Jones", "2", "New", "", "0"}));
    // Only the relative's name takes the colour of the data source, which is 2 for Ann; the note
    // column stays black.
    EXPECT_EQ(panel->RelativeListBox_CellTextColor(0, Column::kRelative), Globals::ColorMe(qint64(2)));
    EXPECT_EQ(panel->RelativeListBox_CellTextColor(0, Column::kNote), App::ColorBlack);

    panel->GroupList->SetListIndex(-1);
    EXPECT_EQ(panel->RelativeListBox->RowCount(), 4) << "clearing the choice keeps the relatives";
}

TEST_F(GroupAnalysisContainerTest, CloseReturnsToThePageTheAnalysisCameFrom) {
    ThreeCarriers();
    // The last case starts on the relative list page itself, where loading changes no outer page
    // but must still record one to return to.
    for (const int page : {Main::kChromosomesPage, Main::kRelativeDetailPage, Main::kRelativeListPage}) {
        SCOPED_TRACE(page);
        window->myPagePanel()->SetSelectedPanelIndex(page);
        panel->LoadRelatives({ann, bob}, false);
        EXPECT_EQ(panel->LastPage, page);
        EXPECT_EQ(window->myPagePanel()->SelectedPanelIndex(), Main::kRelativeListPage);
        // A value other than 0 makes it visible that closing resets it.
        list->LastListPage = 1;
        panel->btnClose_MouseUp(0, 0);
        EXPECT_EQ(window->myPagePanel()->SelectedPanelIndex(), page);
        EXPECT_EQ(list->rlistPanel->currentIndex(), 0);
        EXPECT_EQ(list->LastListPage, 0);
        // Closing also empties the panel's data, so the next analysis does not start with old
        // groups.
        EXPECT_TRUE(panel->Entries.isEmpty());
        EXPECT_EQ(panel->GroupList->RowCount(), 0);
    }
}

TEST_F(GroupAnalysisContainerTest, TheCountSortsAsANumberAndTheGenerationAsText) {
    ListBox* groups = panel->GroupList;
    // Rows go straight into the list, so this checks the sorting without any database. As text the
    // order would be 10, 100, 9.
    for (const char* count : {"10", "9", "100"}) groups->AddRow({"G", count});
    groups->SetSortedColumn(1);
    groups->Sort();
    EXPECT_EQ(Column(groups, 1), QStringList({"9", "10", "100"}));
    groups->SetSortedColumn(0);
    groups->AddRow({"b", "1"});
    groups->AddRow({"A", "1"});
    groups->Sort();
    EXPECT_EQ(Column(groups, 0).mid(0, 1), QStringList({"A"}));

    ListBox* relatives = panel->RelativeListBox;
    relatives->AddRow({"Ann", "", "", "9", "", "5", "2"});
    relatives->AddRow({"Bob", "", "", "10", "", "5", "1"});
    relatives->AddRow({"Cy", "", "", "3", "", "40", "0"});
    // Text order puts 10 before 3 because the first characters are compared.
    relatives->SetSortedColumn(Column::kGen);
    relatives->Sort();
    EXPECT_EQ(Column(relatives, Column::kGen), QStringList({"10", "3", "9"}));
    // As text, 40 would come before 5. The two notes of 5 are then ordered by the last column,
    // where Bob has 1 and Ann 2.
    relatives->SetSortedColumn(Column::kNote);
    relatives->Sort();
    EXPECT_EQ(Column(relatives), QStringList({"Bob", "Ann", "Cy"}))
        << "notes as numbers, equal notes by source";
}

TEST_F(GroupAnalysisContainerTest, MenusNeedASelectedRowUnderThePointer) {
    ThreeCarriers();
    panel->LoadRelatives({ann, bob}, false);
    // The point lies on a row, but nothing is selected yet.
    EXPECT_TRUE(panel->GroupList_ConstructContextualMenu(RowPoint(panel->GroupList, 0)).isEmpty());
    ChooseGroup("Smith-Jones");
    EXPECT_EQ(panel->GroupList_ConstructContextualMenu(RowPoint(panel->GroupList, 0)),
              QStringList({"Compare Group Relatives"}));
    // A selection alone is not enough either: this point is below the last row.
    EXPECT_TRUE(panel->GroupList_ConstructContextualMenu({5, 3000}).isEmpty());
    EXPECT_TRUE(
        panel->RelativeListBox_ConstructContextualMenu(RowPoint(panel->RelativeListBox, 0)).isEmpty());
    // Row 1 is selected while the pointer is on row 0. The menu still appears, so the two
    // conditions are checked separately and need not concern the same row.
    SelectRows(panel->RelativeListBox, {1});
    EXPECT_EQ(panel->RelativeListBox_ConstructContextualMenu(RowPoint(panel->RelativeListBox, 0)),
              QStringList({"Merge Selected Relatives", "-", "Open the Relative's page",
                           "Export Displayed Data to .csv file"}));
    EXPECT_TRUE(panel->RelativeListBox_ConstructContextualMenu({5, 3000}).isEmpty());

    // Without a current profile the actions return false and leave the panel in view, even though
    // a row is still selected.
    window->ClearCurrentProfile();
    EXPECT_FALSE(panel->RelativeListBox_ContextualMenuAction("Open the Relative's page"));
    EXPECT_FALSE(panel->GroupList_ContextualMenuAction("Compare Group Relatives"));
    EXPECT_EQ(list->rlistPanel->currentWidget(), panel);
}

TEST_F(GroupAnalysisContainerTest, MergingMakesTheTopSelectedRelativeTheTargetOfTheOthers) {
    ThreeCarriers();
    panel->LoadRelatives({ann, bob, cy}, false);
    ChooseGroup("Smith-Jones");
    // The row numbers used below depend on this order: 0 and 1 are Ann, 2 is Bob, 3 is Cy.
    ASSERT_EQ(Column(panel->RelativeListBox), QStringList({"Ann", "Ann", "Bob", "Cy"}));
    RelativeContainer* relativePage = window->RelativePage();
    ListBox* candidates = relativePage->MergeRelatives->MergeFromList;

    // A single selected row still opens the merge page, with that relative as the target and
    // nobody left to merge from.
    SelectRows(panel->RelativeListBox, {2});
    // Cleared so that the last recorded cursor must come from this action; it has to end as the
    // normal pointer.
    platform.cursors.clear();
    EXPECT_TRUE(panel->RelativeListBox_ContextualMenuAction("Merge Selected Relatives"));
    EXPECT_EQ(window->myPagePanel()->SelectedPanelIndex(), Main::kRelativeDetailPage);
    EXPECT_EQ(relativePage->aPagePanel->currentIndex(), RelativeContainer::kMergeTab);
    EXPECT_EQ(relativePage->MergeRelatives->MergeTo, bob);
    EXPECT_EQ(candidates->RowCount(), 0) << "the target is not offered";
    EXPECT_EQ(platform.cursors.last(), Platform::Cursor::Pointer);

    // The first merge moved the window to the relative's page, so the list is brought back before
    // selecting again.
    window->ShowRelativeList();
    // These rows are Ann, Bob and Cy. The top one, Ann, becomes the target and the other two
    // become candidates in list order.
    SelectRows(panel->RelativeListBox, {1, 2, 3});
    EXPECT_TRUE(panel->RelativeListBox_ContextualMenuAction("Merge Selected Relatives"));
    EXPECT_EQ(relativePage->MergeRelatives->MergeTo, ann);
    ASSERT_EQ(candidates->RowCount(), 2);
    EXPECT_EQ(candidates->RowTag(0).toLongLong(), bob);
    EXPECT_EQ(candidates->RowTag(1).toLongLong(), cy);
    EXPECT_EQ(candidates->ListIndex(), 0);
    EXPECT_EQ(list->rlistPanel->currentWidget(), panel) << "the panel stays loaded";
}

TEST_F(GroupAnalysisContainerTest, OpeningARelativeSetsTheSearchTextAndTheMergeTarget) {
    ThreeCarriers();
    panel->LoadRelatives({ann, bob}, false);
    ChooseGroup("Smith-Jones");
    // An empty argument with no selected row has to be harmless and keep the window where it is.
    panel->ShowRelativeRecord({});
    EXPECT_EQ(window->myPagePanel()->SelectedPanelIndex(), Main::kRelativeListPage)
        << "nothing selected";
    // Row 2 is Bob, after Ann's two rows.
    SelectRows(panel->RelativeListBox, {2});
    panel->RelativeListBox_DoubleClick();
    EXPECT_EQ(window->myPagePanel()->SelectedPanelIndex(), Main::kRelativeDetailPage);
    EXPECT_EQ(window->RelativePage()->RelativeId, bob);
    EXPECT_EQ(window->RelativePage()->Search->text(), "Bob");
    EXPECT_EQ(window->RelativePage()->MergeRelatives->MergeTo, bob);
}

TEST_F(GroupAnalysisContainerTest, ARefusedSaveKeepsThePageAndTheMergeTargetOnItsRelative) {
    ThreeCarriers();
    App::Options.ShowRelativeSaveMsg = false;
    RelativeContainer* relativePage = window->RelativePage();
    // Cy's record is open with an unsaved edit, so opening another relative first has to deal with
    // that edit.
    relativePage->LoadRelativeRecord(cy, -1);
    relativePage->Sex->setText("F");
    // If the edit were not noticed, nothing would need saving and the rest of the test would prove
    // nothing.
    ASSERT_TRUE(relativePage->isDataChanged);
    // Must come after the relatives are added and Cy is loaded, since the set-up itself writes to
    // this table.
    TableRows::RefuseWrites("Relatives");
    panel->LoadRelatives({ann, bob}, false);
    ChooseGroup("Smith-Jones");
    SelectRows(panel->RelativeListBox, {2});
    panel->RelativeListBox_DoubleClick();
    // Page, merge target, edited text and changed flag must all still belong to Cy. Moving just
    // one of them to Bob could lead to a merge into the wrong relative.
    EXPECT_EQ(relativePage->RelativeId, cy);
    EXPECT_EQ(relativePage->MergeRelatives->MergeTo, cy);
    EXPECT_EQ(relativePage->Sex->text(), "F");
    EXPECT_TRUE(relativePage->isDataChanged);
    EXPECT_EQ(window->myPagePanel()->SelectedPanelIndex(), Main::kRelativeListPage);
}

TEST_F(GroupAnalysisContainerTest, MergingStopsWhenTheRelativePageKeepsEditsItCouldNotSave) {
    ThreeCarriers();
    App::Options.ShowRelativeSaveMsg = false;
    RelativeContainer* relativePage = window->RelativePage();
    relativePage->LoadRelativeRecord(cy, -1);
    // Starts on a tab other than the merge tab, so that an unwanted switch would be seen at the
    // end.
    relativePage->SetTabs(RelativeContainer::kAboutTab);
    relativePage->Sex->setText("F");
    TableRows::RefuseWrites("Relatives");
    panel->LoadRelatives({ann, bob}, false);
    ChooseGroup("Smith-Jones");
    // Counted just before the action, as the reference for the check that nothing was appended.
    const int listed = relativePage->RelativeList->RowCount();
    // Ann would become the target and Bob the candidate if the merge went ahead.
    SelectRows(panel->RelativeListBox, {1, 2});
    panel->RelativeListBox_ContextualMenuAction("Merge Selected Relatives");
    EXPECT_EQ(relativePage->RelativeId, cy);
    EXPECT_EQ(relativePage->MergeRelatives->MergeTo, cy);
    EXPECT_EQ(relativePage->MergeRelatives->MergeFromList->RowCount(), 0) << "no candidates";
    EXPECT_EQ(relativePage->RelativeList->RowCount(), listed) << "nothing appended";
    EXPECT_EQ(relativePage->aPagePanel->currentIndex(), RelativeContainer::kAboutTab);
    EXPECT_EQ(relativePage->Sex->text(), "F");
    EXPECT_TRUE(relativePage->isDataChanged);
    EXPECT_EQ(window->myPagePanel()->SelectedPanelIndex(), Main::kRelativeListPage);
}

TEST_F(GroupAnalysisContainerTest, TheExportWritesTheShownColumnsGuardedUnderASafeName) {
    // The names and values begin with =, + and -, which spreadsheets can read as the start of a
    // formula, and one name contains quotes, which CSV has to escape.
    const qint64 formula = Relative("=x");
    const qint64 quoted = Relative("Bob \"B\"");
    App::db->Execute("UPDATE Relatives SET Short_Note = '-note' WHERE Id = ?", {quoted});
    // This group name holds characters that matter in a path. The suggested file name drops them:
    // ../Smith:Jones becomes SmithJones.csv.
    for (const qint64 id : {formula, quoted}) Couple(id, 2, "../Smith:Jones", "+John", "Mary");
    panel->LoadRelatives({formula, quoted}, false);
    ChooseGroup("../Smith:Jones");
    SelectRows(panel->RelativeListBox, {0});
    const QString path = QDir(HomeFolder()).filePath("group");
    // The reply handed to the file dialog has no extension; the file is then read back with .csv,
    // so the export has to append it.
    platform.fileNames = {path};
    EXPECT_TRUE(panel->RelativeListBox_ContextualMenuAction("Export Displayed Data to .csv file"));
    ASSERT_EQ(platform.fileDialogs.size(), 1);
    EXPECT_EQ(platform.fileDialogs[0].suggestedName, "SmithJones.csv");
    EXPECT_EQ(platform.messages.last(), "Table data exported");
    QFile written(path + ".csv"), golden(QString(TSK_TEST_DATA) + "/group_relatives_export.csv");
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    QByteArray expected = golden.readAll();
    // Ids are assigned by the database, so the expected file holds placeholders that are replaced
    // by this run's ids.
    expected.replace("@X@", QByteArray::number(formula)).replace("@B@", QByteArray::number(quoted));
    EXPECT_EQ(written.readAll(), expected);
}

TEST_F(GroupAnalysisContainerTest, ALoadsStatementsDoNotGrowWithTheRelatives) {
    // Both measured loads start on the same page, so a page change cannot add statements to just
    // one of them.
    window->myPagePanel()->SetSelectedPanelIndex(Main::kRelativeListPage);
    // Each call adds fresh relatives and loads only those, so the second call lists 25 rows and
    // not 27, although the first call's relatives are still in the database.
    const auto statements = [this](int relatives) {
        QVector<qint64> ids;
        for (int i = 0; i < relatives; ++i) {
            ids.append(Relative(QString("R%1").arg(i)));
            Couple(ids.last(), 2, "Smith-Jones", "John", "Mary");
        }
        // Created after the inserts, so only the load and the choice of the group are counted.
        StatementCounter counter(*App::db);
        panel->LoadRelatives(ids, false);
        ChooseGroup("Smith-Jones");
        EXPECT_EQ(panel->RelativeListBox->RowCount(), relatives);
        return counter.CountBesidesListedIds();
    };
    // A query per relative in either step would make the count for 25 higher than for 2.
    EXPECT_EQ(statements(2), statements(25));
}

// The comparison

TEST_F(GroupAnalysisContainerTest, CompareGroupRelativesShowsTheGroupsRelativesAndCloseComesBack) {
    ThreeCarriers();
    // Dan carries the group as well, but must not appear in the comparison in either mode.
    const qint64 unlinked = Relative("Dan", 0);
    Couple(unlinked, 2, "Smith-Jones", "x", "y");
    // Ann has a segment with the current profile, Cy only with another one, and Bob has none. The
    // segment mode therefore lists Ann and Cy, and only the all mode adds Bob.
    AddSegment(ann, profile, 1, 10);
    AddSegment(cy, otherProfile, 1, 10);
    App::db->Execute("UPDATE Relatives SET Data_Source = 1 WHERE Id = ?", {cy});
    panel->LoadRelatives({ann, bob, cy}, false);
    ChooseGroup("Smith-Jones");
    SelectRows(panel->RelativeListBox, {1});
    panel->GroupList_DoubleClick();
    EXPECT_EQ(list->rlistPanel->currentWidget(), compare);
    EXPECT_EQ(compare->GrpName->text(), "Smith-Jones");
    // 1 is the place of the group analysis in rlistPanel, kept so that closing the comparison can
    // return there.
    EXPECT_EQ(list->LastListPage, 1);
    EXPECT_EQ(Column(compare->RelativeListBox), QStringList({"Ann", "Cy"}))
        << "segment mode: segments of any profile; never the unlinked one";

    // Switching the mode refills the list at once, with no new call to ShowGroup.
    compare->btnAll->setChecked(true);
    EXPECT_EQ(Column(compare->RelativeListBox), QStringList({"Ann", "Bob", "Cy"}));
    compare->btnSegment->setChecked(true);
    EXPECT_EQ(compare->RelativeListBox->RowCount(), 2);

    // Cy is listed because segments of any profile count there, but the segment list itself is
    // limited to the current profile.
    SelectRows(compare->RelativeListBox, {1});
    EXPECT_EQ(compare->SegmentListBox->RowCount(), 0) << "Cy has segments only with another profile";

    compare->btnClose_MouseUp(0, 0);
    EXPECT_EQ(list->rlistPanel->currentWidget(), panel);
    EXPECT_EQ(compare->RelativeListBox->RowCount(), 0);
    EXPECT_EQ(panel->RelativeListBox->RowCount(), 4) << "the analysis is as it was";
    EXPECT_EQ(panel->GroupList->ListIndex(), 0);
}

TEST_F(GroupAnalysisContainerTest, AnEmptyGroupIsNotComparedAndTheUserIsTold) {
    // A name of blanks only counts as empty: one message, no change of panel, and no return page
    // stored.
    compare->ShowGroup("  ", 2);
    EXPECT_EQ(platform.messages.size(), 1);
    EXPECT_EQ(list->rlistPanel->currentIndex(), 0);
    EXPECT_EQ(list->LastListPage, 0);
    // A group without relatives is different: the comparison opens with nothing to list and still
    // remembers the page it was given.
    compare->ShowGroup("Nobody-Here", 2);
    EXPECT_EQ(list->rlistPanel->currentWidget(), compare);
    EXPECT_EQ(list->LastListPage, 2);
    compare->btnClose_MouseUp(0, 0);
    EXPECT_EQ(list->rlistPanel->currentIndex(), 2);
}

TEST_F(GroupAnalysisContainerTest, SegmentsSortByChromosomeStartAndEndInTheSourcesColour) {
    ThreeCarriers();
    App::db->Execute("UPDATE Relatives SET Data_Source = 1 WHERE Id = ?", {bob});
    // Points are shown with one decimal, so 100.26 appears as 100.3 and 12.345 as 12.3.
    const auto segment = [&](qint64 id, qint64 chr, double start, double end) {
        Add("Matches", {{"ProfileId", profile}, {"RelativeId", id}, {"Chr", chr},
                        {"Start_Point", start}, {"End_Point", end}, {"cMs", 12.345},
                        {"Side", "P"}, {"Grp", "Smith-Jones"}});
    };
    // Inserted out of order on purpose. Chromosome 10 must follow 2, which text order would
    // reverse, and the two segments starting at 100.26 are told apart only by their ends, 110 and
    // 120.
    segment(ann, 10, 5, 9);
    segment(bob, 2, 100.26, 120);
    segment(ann, 2, 100.26, 110);
    segment(bob, 2, 3, 4);
    segment(ann, 23, 1, 2);
    // The capitals match neither stored spelling, so the group has to be found regardless of case.
    // Cy is left out because no segment was added for him.
    compare->ShowGroup("SMITH-JONES", 1);
    ASSERT_EQ(Column(compare->RelativeListBox), QStringList({"Ann", "Bob"}));
    SelectRows(compare->RelativeListBox, {0, 1});
    ListBox* segments = compare->SegmentListBox;
    using S = GroupCompareContainer;
    EXPECT_EQ(Column(segments, S::kChr), QStringList({"2", "2", "2", "10", "23"}));
    EXPECT_EQ(Column(segments, S::kStart), QStringList({"3.0", "100.3", "100.3", "5.0", "1.0"}));
    EXPECT_EQ(Column(segments, S::kEnd), QStringList({"4.0", "110.0", "120.0", "9.0", "2.0"}));
    EXPECT_EQ(Row(segments, 0),
              QStringList({"Bob", "Smith-Jones", "P", "2", "3.0", "4.0", "12.3", ""}));
    EXPECT_EQ(segments->RowTag(0).toLongLong(), bob);
    // Row 0 is Bob's segment, and his source was set to 1 above.
    EXPECT_EQ(segments->CellTextColor(0, S::kCMs), Globals::ColorMe(qint64(1)));

    SelectRows(compare->RelativeListBox, {});
    EXPECT_EQ(segments->RowCount(), 5) << "no selection keeps the segments";
    compare->btnAll->setChecked(true);
    SelectRows(compare->RelativeListBox, {0});
    EXPECT_EQ(segments->RowCount(), 0) << "the all mode lists no segments";
}

TEST_F(GroupAnalysisContainerTest, LinesOfDescentSortByRelativeAndNumberInBandsPerRelative) {
    // Two separate relatives whose names differ only in case; sorting and banding have to treat
    // the names as equal.
    const qint64 lower = Relative("ann lee");
    const qint64 upper = Relative("ANN LEE");
    const qint64 bo = Relative("Bo");
    for (const qint64 id : {lower, upper, bo}) {
        // The comparison starts in segment mode, so without a segment these relatives would not be
        // listed at all.
        AddSegment(id, profile, 1, 10);
        // The numbers form one line: halving 10 gives 5 and halving 5 gives 2, rounded down. The
        // carrier is in the middle, at 5.
        Person(id, 2, "Father");
        Person(id, 5, "Grandmother", "Smith-Jones");
        Person(id, 10, "Great-grandfather");
    }
    compare->ShowGroup("Smith-Jones", 1);
    EXPECT_TRUE(compare->RelativeListBox_ConstructContextualMenu(RowPoint(compare->RelativeListBox, 0))
                    .isEmpty());
    SelectRows(compare->RelativeListBox, {0, 1, 2});
    EXPECT_EQ(compare->RelativeListBox_ConstructContextualMenu(RowPoint(compare->RelativeListBox, 0)),
              QStringList({"Show Line of Descent"}));
    // The item is passed in lower case although the menu shows capitals, so the action has to
    // match regardless of case.
    EXPECT_TRUE(compare->RelativeListBox_ContextualMenuAction("show line of descent"));
    ListBox* lines = compare->DescendantList;
    using S = GroupCompareContainer;
    // The two equal names are interleaved by number: both rows for 2, then both for 5, then both
    // for 10. Numeric order matters, since text order would put 10 first.
    EXPECT_EQ(Column(lines), QStringList({"ann lee", "ANN LEE", "ann lee", "ANN LEE", "ann lee",
                                          "ANN LEE", "Bo", "Bo", "Bo"}));
    EXPECT_EQ(Column(lines, S::kSeq), QStringList({"2", "2", "5", "5", "10", "10", "2", "5", "10"}));
    EXPECT_EQ(Row(lines, 4).mid(0, 7),
              QStringList({"ann lee", "10", "Great-grandfather", "Unknown", "1810", "", ""}));
    QVector<QColor> bands;
    for (int row = 0; row < lines->RowCount(); ++row)
        bands.append(compare->DescendantList_RowBackground(row));
    EXPECT_EQ(bands, QVector<QColor>({App::ColorGrid, App::ColorGrid, App::ColorGrid, App::ColorGrid,
                                      App::ColorGrid, App::ColorGrid, App::ColorWhite,
                                      App::ColorWhite, App::ColorWhite}))
        << "names differing only in case share a band";

    // Equal numbers keep the relatives together in name order, so each block of three is ann lee,
    // ANN LEE, Bo.
    lines->SetSortedColumn(S::kSeq);
    lines->Sort();
    EXPECT_EQ(Column(lines, S::kSeq), QStringList({"2", "2", "2", "5", "5", "5", "10", "10", "10"}));
    // The bands follow the rows as now sorted: rows 0 and 1 share one, Bo's row 2 gets the other,
    // and row 3 starts again with ann lee.
    EXPECT_EQ(compare->DescendantList_RowBackground(1), App::ColorGrid);
    EXPECT_EQ(compare->DescendantList_RowBackground(2), App::ColorWhite);
    EXPECT_EQ(compare->DescendantList_RowBackground(3), App::ColorGrid)
        << "the band changes where the relative changes";
    EXPECT_EQ(lines->CellTextColor(0, S::kSpouse), App::ColorBlack);
}

}  // namespace
