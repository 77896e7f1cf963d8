/*
 * Drives the panel that lists the surnames found in the trees of several relatives and, for a
 * chosen surname, the ancestors bearing it. The tests write Ahnentafel rows, call LoadSurnames,
 * choose a surname and then check the list of ancestors. The display mode decides which surnames
 * are listed but leaves the ancestors already shown alone. From an ancestor's row the tests go on
 * to the relative's page, the group comparison or a CSV export. Closing uses the page stored by
 * the latest load, so the page shown before loading matters.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QStackedWidget>

#include "analysis/ui/GroupCompareContainer.h"
#include "analysis/ui/SurnameAnalysisContainer.h"
#include "common/GroupNames.h"
#include "relatives/ui/RelativeListFixture.h"
#include "support/TableRows.h"
#include "ui/CustomButton.h"
#include "ui/CustomPopupMenu.h"
#include "ui/CustomRadioButton.h"
#include "ui/CustomTextField.h"
#include "relatives/ui/MergeContainer.h"

namespace {

using Column = SurnameAnalysisContainer::Column;

class SurnameAnalysisContainerTest : public RelativeListFixture {
  protected:
    void SetUp() override {
        RelativeListFixture::SetUp();
        panel = list->SurnameAnalysis;
    }
    void TearDown() override {
        // The options are global and outlive the test, so a test that turns privacy on must not
        // leave it on for the next one, even if it stops early.
        App::Options.Privatize = false;
        RelativeListFixture::TearDown();
    }
    // A person of the relative's tree bearing the standard surname.
    static qint64 Bearer(qint64 relativeId, const QString& name, const QString& standard,
                         qint64 born = 1850, const QString& group = "Smith-Jones",
                         const QString& place = "York") {
        return Add("Ahnentafel", {{"RelativeId", relativeId},
                                  {"Sequence", 4},
                                  {"Name", name},
                                  {"Surname", standard},
                                  {"BirthYear", born},
                                  {"BirthPlace", place},
                                  {"DeathYear", 0},
                                  {"DeathPlace", "Leeds"},
                                  {"GrpName", group},
                                  {"StdSurname", standard}});
    }
    // Passing -1 leaves no row selected.
    static void SelectRow(ListBox* box, int row) {
        box->Model().Publish();
        box->SetListIndex(row);
    }
    static QPoint RowPoint(const ListBox* box, int row) {
        return {5, box->rowViewportPosition(row) + 2};
    }
    static QStringList Row(const ListBox* box, int row) {
        QStringList cells;
        for (int column = 0; column < box->ColumnCount(); ++column)
            cells.append(box->Cell(row, column));
        return cells;
    }
    void ChooseSurname(const QString& surname) {
        // Clearing first turns even a repeated choice of the same surname into a change, so the
        // ancestors are read from the database again.
        SelectRow(panel->SurnameList, -1);
        for (int row = 0; row < panel->SurnameList->RowCount(); ++row)
            if (panel->SurnameList->Cell(row, 0) == surname) SelectRow(panel->SurnameList, row);
    }
    // Ann and Bob share Smith; Bob alone has Jones, twice.
    void TwoTrees() {
        // The capitals in SMITH make the shared surname depend on matching regardless of case.
        // Jones occurs twice but in one tree only, so it must not count as common.
        ann = Relative("Ann");
        bob = Relative("Bob");
        Bearer(ann, "John Smith", "Smith", 1850);
        Bearer(bob, "Tom SMITH", "SMITH", 0);
        Bearer(bob, "Eve Jones", "Jones");
        Bearer(bob, "Amy Jones", "Jones");
    }

    SurnameAnalysisContainer* panel = nullptr;
    // The ids stay -1 until TwoTrees has run.
    qint64 ann = -1, bob = -1;
};

TEST_F(SurnameAnalysisContainerTest, TheListPagesCommandListsCommonSurnamesAndTheChosenOnesAncestors) {
    TwoTrees();
    App::db->Execute(
        "UPDATE Relatives SET Data_Source = 2, Short_Note = ?, FamilyGroup = 'F1' WHERE Id = ?",
        {"one\r\ntwo", ann});
    ListAll();
    // As only Ann is selected, a surname common to two relatives can be found only if the command
    // takes all listed relatives.
    Select({ann});
    EXPECT_TRUE(Run("Show Common Ahnentafel Surnames"));
    EXPECT_EQ(list->rlistPanel->currentWidget(), panel);
    EXPECT_EQ(window->myPagePanel()->SelectedPanelIndex(), Main::kRelativeListPage);
    EXPECT_EQ(panel->DisplayType->currentText(), "Common Surnames");
    // Jones has two bearers, but both belong to Bob; what counts is the number of relatives and
    // not of people.
    EXPECT_EQ(Column(panel->SurnameList), QStringList({"Smith"}));
    EXPECT_EQ(panel->RelativeListBox->RowCount(), 0);

    ChooseSurname("Smith");
    ASSERT_EQ(panel->RelativeListBox->RowCount(), 2);
    // The line break in the note is shown as two slashes, one for each of its characters.
    EXPECT_EQ(Row(panel->RelativeListBox, 0),
              QStringList({"Ann", "John Smith", "1850", "York", "", "Leeds", "Smith-Jones",
                           "one//two", "2", "F1"}));
    EXPECT_EQ(panel->RelativeListBox->RowTag(0).toLongLong(), ann);
    EXPECT_EQ(Row(panel->RelativeListBox, 1).mid(0, 3), QStringList({"Bob", "Tom SMITH", ""}))
        << "both spellings, and no year for 0";
    EXPECT_EQ(panel->RelativeListBox_CellTextColor(0, Column::kRelative),
              Globals::ColorMe(qint64(2)));
    EXPECT_EQ(panel->RelativeListBox_CellTextColor(0, Column::kAncestor), App::ColorBlack);
    // Bob's source was never set, so his name takes the colour for 0.
    EXPECT_EQ(panel->RelativeListBox_CellTextColor(1, Column::kRelative),
              Globals::ColorMe(qint64(0)));

    // The status line: the note, or else the family group.
    SelectRow(panel->RelativeListBox, 0);
    // Ann has both a note and the family group F1, and the note wins.
    EXPECT_EQ(window->Status()->text(), "one//two");
    SelectRow(panel->RelativeListBox, 1);
    EXPECT_EQ(window->Status()->text(), "Family Group:  ");
    // Changed behind the panel's back: the new family group appears only because the surname is
    // chosen again, which reads the rows anew.
    App::db->Execute("UPDATE Relatives SET FamilyGroup = 'F2' WHERE Id = ?", {bob});
    ChooseSurname("Smith");
    SelectRow(panel->RelativeListBox, 1);
    EXPECT_EQ(window->Status()->text(), "Family Group:  F2");
}

TEST_F(SurnameAnalysisContainerTest, TheModesRebuildOnlyTheSurnameList) {
    TwoTrees();
    // Jones is not common to both trees but belongs to the profile, so modes 0 and 1 give
    // different lists.
    Add("ProfileSurnames", {{"ProfileId", profile}, {"Surname", "Jones"}});
    // Set before loading to show that a load goes back to mode 0 whatever was chosen earlier.
    panel->DisplayType->setCurrentIndex(2);
    panel->LoadSurnames({ann, bob});
    EXPECT_EQ(panel->DisplayType->currentIndex(), 0) << "each analysis starts with the common ones";
    EXPECT_EQ(Column(panel->SurnameList), QStringList({"Smith"}));
    ChooseSurname("Smith");

    const struct {
        int mode;
        QStringList listed;
    } cases[] = {{2, {"Jones", "Smith"}}, {1, {"Jones"}}, {0, {"Smith"}}};
    // Mode 2 lists every surname, 1 those of the profile and 0 the common ones. The order starts
    // at 2 because the box already stands at 0, and setting the same index again would signal no
    // change.
    for (const auto& test : cases) {
        panel->DisplayType->setCurrentIndex(test.mode);
        EXPECT_EQ(Column(panel->SurnameList), test.listed) << test.mode;
        // Rebuilding the list drops the chosen surname, yet the two Smith ancestors stay listed.
        EXPECT_EQ(panel->SurnameList->ListIndex(), -1);
        EXPECT_EQ(panel->RelativeListBox->RowCount(), 2) << "the ancestors stay";
    }
    window->ClearCurrentProfile();
    panel->DisplayType->setCurrentIndex(1);
    EXPECT_EQ(panel->SurnameList->RowCount(), 0) << "no profile, no profile surnames";
    // The loaded data holds one entry per bearer, two Smiths and two Joneses, and an empty list in
    // one mode does not discard it.
    EXPECT_EQ(panel->Surnames.size(), 4);
}

TEST_F(SurnameAnalysisContainerTest, FewerThanTwoRelativesOrAFailedLoadLeaveThePanelAsItWas) {
    TwoTrees();
    window->myPagePanel()->SetSelectedPanelIndex(Main::kChromosomesPage);
    // With one relative nothing can be common, so the call returns without a message, a page
    // change or a stored return page.
    panel->LoadSurnames({ann});
    EXPECT_EQ(list->rlistPanel->currentIndex(), 0);
    EXPECT_EQ(panel->LastPage, -1);
    EXPECT_TRUE(panel->Surnames.isEmpty());
    EXPECT_TRUE(platform.messages.isEmpty());

    // The extra person has to be in place before writes are refused, as the set-up also writes to
    // this table.
    Bearer(ann, "Carl Brown", QString());
    App::db->Execute("UPDATE Ahnentafel SET StdSurname = '' WHERE Name = 'Carl Brown'");
    App::db->Execute("UPDATE Ahnentafel SET Surname = 'Brown' WHERE Name = 'Carl Brown'");
    TableRows::RefuseWrites("Ahnentafel");
    // This load has to write to Ahnentafel and cannot. The user is told once, and neither the page
    // nor the surname list changes.
    panel->LoadSurnames({ann, bob});
    EXPECT_EQ(platform.messages.size(), 1);
    EXPECT_EQ(list->rlistPanel->currentIndex(), 0);
    EXPECT_EQ(window->myPagePanel()->SelectedPanelIndex(), Main::kChromosomesPage);
    EXPECT_EQ(panel->SurnameList->RowCount(), 0);
}

TEST_F(SurnameAnalysisContainerTest, RelativesSortByAncestorAndAncestorsByBirthYear) {
    ListBox* box = panel->RelativeListBox;
    // The fourth cell is a label that identifies each row in the expected orders below.
    box->AddRow({"Bob", "Amy", "1900", "z"});
    box->AddRow({"ann", "Zed", "10", "y"});
    box->AddRow({"Ann", "Amy", "9", "x"});
    box->AddRow({"Ann", "amy", "100", "w"});
    // Ann and ann count as equal, so the ancestor decides next and then the year: Amy 9 (x), amy
    // 100 (w), Zed (y), and Bob last (z).
    box->SetSortedColumn(Column::kRelative);
    box->Sort();
    EXPECT_EQ(Column(box, Column::kBirthPlace), QStringList({"x", "w", "y", "z"}));
    // The three spellings of Amy are equal and are ordered by year, 9, 100, 1900, which gives x,
    // w, z; Zed follows.
    box->SetSortedColumn(Column::kAncestor);
    box->Sort();
    EXPECT_EQ(Column(box, Column::kBirthPlace), QStringList({"x", "w", "z", "y"}))
        << "years compare as numbers";
    box->SetSortedColumn(Column::kBorn);
    box->Sort();
    EXPECT_EQ(Column(box, Column::kBorn), QStringList({"10", "100", "1900", "9"}))
        << "the list's own text order";
}

TEST_F(SurnameAnalysisContainerTest, TheMenuNeedsASelectedRowUnderThePointerAndAProfile) {
    TwoTrees();
    panel->LoadSurnames({ann, bob});
    ChooseSurname("Smith");
    ListBox* box = panel->RelativeListBox;
    // The surname is chosen but no ancestor is, so a point on a row yields no menu.
    EXPECT_TRUE(panel->RelativeListBox_ConstructContextualMenu(RowPoint(box, 0)).isEmpty());
    // The selected row is 1 and the pointer is on row 0; the menu needs a selection and a row
    // under the pointer, but not the same one.
    SelectRow(box, 1);
    EXPECT_EQ(panel->RelativeListBox_ConstructContextualMenu(RowPoint(box, 0)),
              QStringList({"Open the Relative's page", "Compare Group Relatives",
                           "Export Displayed Data to .csv file"}));
    EXPECT_TRUE(panel->RelativeListBox_ConstructContextualMenu({5, 3000}).isEmpty());

    platform.cursors.clear();
    // An unknown item still counts as handled, and the cursor has to end as the normal pointer.
    EXPECT_TRUE(panel->RelativeListBox_ContextualMenuAction("Something Else"));
    EXPECT_EQ(platform.cursors.last(), Platform::Cursor::Pointer);
    window->ClearCurrentProfile();
    // The row is still selected, so the missing profile is the only reason for the refusal.
    for (const char* item : {"Open the Relative's page", "Compare Group Relatives",
                             "Export Displayed Data to .csv file"})
        EXPECT_FALSE(panel->RelativeListBox_ContextualMenuAction(item)) << item;
    EXPECT_EQ(list->rlistPanel->currentWidget(), panel);
    // The export must give up before it asks for a file name.
    EXPECT_TRUE(platform.fileDialogs.isEmpty());
}

TEST_F(SurnameAnalysisContainerTest, CompareGroupRelativesOpensTheComparisonAndCloseComesBack) {
    TwoTrees();
    // Number 2 is the child of the number 4 added by Bearer, as 4 / 2 = 2, so each tree has a
    // carrier of the group together with the carrier's father.
    for (const qint64 id : {ann, bob})
        Add("Ahnentafel", {{"RelativeId", id}, {"Sequence", 2}, {"Name", "Child"},
                           {"GrpName", "Smith-Jones"}});
    panel->LoadSurnames({ann, bob});
    ChooseSurname("Smith");
    SelectRow(panel->RelativeListBox, 1);
    GroupCompareContainer* compare = list->GroupCompare;
    // These relatives have no segments and the segment mode would list neither, so the all mode is
    // set before the comparison opens.
    compare->btnAll->setChecked(true);
    EXPECT_TRUE(panel->RelativeListBox_ContextualMenuAction("Compare Group Relatives"));
    EXPECT_EQ(list->rlistPanel->currentWidget(), compare);
    EXPECT_EQ(compare->GrpName->text(), "Smith-Jones");
    // 2 is the place of the surname analysis in rlistPanel, where closing the comparison must
    // lead.
    EXPECT_EQ(list->LastListPage, 2);
    EXPECT_EQ(Column(compare->RelativeListBox), QStringList({"Ann", "Bob"}));

    // Goes through the button itself and not the panel's handler, so the connection between them
    // is tested too.
    compare->btnClose->MouseUp(0, 0);
    EXPECT_EQ(list->rlistPanel->currentWidget(), panel);
    EXPECT_EQ(Column(panel->SurnameList), QStringList({"Smith"}));
    // Both selections survive the detour, so the user can go on from the same ancestor.
    EXPECT_EQ(panel->SurnameList->ListIndex(), 0);
    EXPECT_EQ(panel->RelativeListBox->RowCount(), 2);
    EXPECT_EQ(panel->RelativeListBox->ListIndex(), 1);
}

TEST_F(SurnameAnalysisContainerTest, DoubleClickOpensTheRelativeAsTheMergeTarget) {
    TwoTrees();
    panel->LoadSurnames({ann, bob});
    ChooseSurname("Smith");
    // With no selected row the double click must do nothing.
    panel->RelativeListBox_DoubleClick();
    EXPECT_EQ(window->myPagePanel()->SelectedPanelIndex(), Main::kRelativeListPage)
        << "nothing selected";
    SelectRow(panel->RelativeListBox, 1);
    panel->RelativeListBox_DoubleClick();
    RelativeContainer* page = window->RelativePage();
    EXPECT_EQ(window->myPagePanel()->SelectedPanelIndex(), Main::kRelativeDetailPage);
    EXPECT_EQ(page->RelativeId, bob);
    EXPECT_EQ(page->Search->text(), "Bob");
    // Opening one relative adds nothing to the page's own list of relatives.
    EXPECT_EQ(page->RelativeList->RowCount(), 0);
    EXPECT_EQ(page->MergeRelatives->MergeTo, bob);
    EXPECT_EQ(list->rlistPanel->currentWidget(), panel) << "the analysis stays loaded";
}

TEST_F(SurnameAnalysisContainerTest, CloseReturnsToThePageOfTheLatestStart) {
    TwoTrees();
    window->myPagePanel()->SetSelectedPanelIndex(Main::kChromosomesPage);
    panel->LoadSurnames({ann, bob});
    ChooseSurname("Smith");
    // Left through the tabs, then started again elsewhere.
    window->myPagePanel()->SetSelectedPanelIndex(Main::kRelativeDetailPage);
    // The second load comes without a close in between. It replaces the stored page, so closing
    // leads to the detail page and not to the chromosomes page of the first load.
    panel->LoadSurnames({bob, ann});
    EXPECT_EQ(panel->LastPage, Main::kRelativeDetailPage);
    EXPECT_EQ(panel->SurnameList->RowCount(), 1);
    EXPECT_EQ(panel->RelativeListBox->RowCount(), 0);
    // A value other than 0, so that the reset by closing can be seen.
    list->LastListPage = 3;
    panel->btnClose_MouseUp(0, 0);
    EXPECT_EQ(window->myPagePanel()->SelectedPanelIndex(), Main::kRelativeDetailPage);
    EXPECT_EQ(list->rlistPanel->currentIndex(), 0);
    EXPECT_EQ(list->LastListPage, 0);
    EXPECT_TRUE(panel->Surnames.isEmpty());
    EXPECT_TRUE(panel->SurnameIds.isEmpty());
    EXPECT_EQ(panel->SurnameList->RowCount(), 0);
    EXPECT_EQ(panel->RelativeListBox->RowCount(), 0);
}

TEST_F(SurnameAnalysisContainerTest, TheExportWritesTheShownColumnsGuardedUnderTheSurnamesName) {
    // Names, group and place begin with =, - and +, which spreadsheets can read as formulas; the
    // quotes and the comma in a place are characters CSV has to protect.
    const qint64 formula = Relative("=x");
    const qint64 quoted = Relative("Bob \"B\"");
    Bearer(formula, "John", "../Mc:Kay", 1850, "-G", "+x");
    Bearer(quoted, "Amy", "../Mc:Kay", 0, "G", "Here, there");
    panel->LoadSurnames({formula, quoted});
    ChooseSurname("../Mc:Kay");
    SelectRow(panel->RelativeListBox, 0);
    // The name stays that of the listed rows after a mode change clears the surname's row.
    panel->DisplayType->setCurrentIndex(2);
    const QString path = QDir(HomeFolder()).filePath("surname");
    platform.fileNames = {path};
    EXPECT_TRUE(panel->RelativeListBox_ContextualMenuAction("Export Displayed Data to .csv file"));
    ASSERT_EQ(platform.fileDialogs.size(), 1);
    // The characters that matter in a path are dropped: ../Mc:Kay becomes McKay.
    EXPECT_EQ(platform.fileDialogs[0].suggestedName, "McKay.csv");
    EXPECT_EQ(platform.messages.last(), "Table data exported");
    // The dialog's reply had no extension, so the export has to add .csv itself.
    QFile written(path + ".csv"), golden(QString(TSK_TEST_DATA) + "/surname_relatives_export.csv");
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    QByteArray expected = golden.readAll();
    // The database assigns the ids, so the expected file has placeholders for them.
    expected.replace("@X@", QByteArray::number(formula)).replace("@B@", QByteArray::number(quoted));
    EXPECT_EQ(written.readAll(), expected);
}

TEST_F(SurnameAnalysisContainerTest, UnderPrivacyTheListAndItsExportShowOnlyTheHiddenName) {
    TwoTrees();
    // Has to be set before the load and the choice, because the names are put into the rows at
    // that time.
    App::Options.Privatize = true;
    panel->LoadSurnames({ann, bob});
    ChooseSurname("Smith");
    ListBox* box = panel->RelativeListBox;
    ASSERT_EQ(box->RowCount(), 2);
    // The hidden name may change the sort order, so Ann's row is found by the id in its tag and
    // not by its position.
    const int annRow = box->RowTag(0).toLongLong() == ann ? 0 : 1;
    const QString shown = box->Cell(annRow, Column::kRelative);
    EXPECT_NE(shown, "Ann");
    SelectRow(box, annRow);
    const QString path = QDir(HomeFolder()).filePath("private");
    platform.fileNames = {path};
    EXPECT_TRUE(panel->RelativeListBox_ContextualMenuAction("Export Displayed Data to .csv file"));
    QFile written(path + ".csv");
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(written.readAll());
    EXPECT_TRUE(text.contains(shown));
    // Looks for Ann as a whole quoted cell, because the bare letters could also occur inside
    // another text.
    EXPECT_FALSE(text.contains("\"Ann\""));
}

}  // namespace
