// The chromosome browser's merge commands hand relatives to the relative
// page's Merge tab only when the page opened the first of them: a page that
// keeps edits it could not save stays as it was.

#include <QMenu>
#include <QPlainTextEdit>
#include <QStackedWidget>

#include "relatives/ui/MergeContainer.h"
#include "segments/ui/MatchGridFixture.h"
#include "support/TableRows.h"
#include "ui/CustomTextField.h"
#include "ui/PagePanel.h"

namespace {

class MatchGridMergeStopTest : public MatchGridFixture {};

}  // namespace

TEST_F(MatchGridMergeStopTest, MergingStopsWhenTheRelativePageKeepsEditsItCouldNotSave) {
    // This flag is global and the fixture does not reset it, hence the last line of the test.
    App::AppLoaded = true;
    App::Options.ShowRelativeSaveMsg = false;
    const qint64 shown = Relative("Cy");
    App::db->InsertRow("RelativeToProfile", {"RelativeId", "ProfileId"}, {shown, profile});
    const qint64 smith = Relative("Smith");
    const qint64 jones = Relative("Jones");
    // Smith's segment runs from 1 to 11 and Jones's from 30 to 40, so the two do not overlap and
    // Smith's takes row 0.
    AddSegments(smith, 1, 1.0);
    AddSegments(jones, 1, 30.0);
    RelativeContainer* relativePage = window->RelativePage();
    relativePage->LoadRelativeRecord(shown, -1);
    relativePage->SetTabs(RelativeContainer::kAboutTab);
    // This is the unsaved edit; it has to follow the load, which fills the fields from the stored
    // record.
    relativePage->Sex->setText("F");
    // From here on triggers refuse writes to Relatives, so the relatives above had to be stored
    // first.
    TableRows::RefuseWrites("Relatives");
    page->AddMatches();
    page->MatchListBox->SetListIndex(0);
    // The Select flag adds row 1 without clearing row 0, so both relatives are selected for the
    // merge.
    page->MatchListBox->selectionModel()->select(
        page->MatchListBox->Model().index(1, 0),
        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Taken before the commands run, so that a candidate appended to the relative page's list
    // would show as a higher count.
    const int listed = relativePage->RelativeList->RowCount();

    auto choose = [this](const QString& command) {
        QMenu menu;
        const QPoint onRow =
            page->MatchListBox->visualRect(page->MatchListBox->Model().index(0, 1)).center();
        // The menu is built at a point on row 0 before the action runs, in the order a right click
        // would bring them.
        page->MatchListBox_ConstructContextualMenu(menu, onRow);
        page->MatchListBox_ContextualMenuAction(command);
    };
    const char* commands[] = {"Merge Selected Relatives", "Merge Relatives of Identical Names"};
    for (const char* command : commands) {
        SCOPED_TRACE(command);
        choose(command);
        // A refused save has to leave the relative, the tab, the typed sex and the changed mark as
        // they were; otherwise the edit would be lost or the candidates would land beside the
        // wrong relative.
        EXPECT_EQ(relativePage->RelativeId, shown);
        EXPECT_EQ(relativePage->MergeRelatives->MergeFromList->RowCount(), 0) << "no candidates";
        EXPECT_EQ(relativePage->RelativeList->RowCount(), listed) << "nothing appended";
        EXPECT_EQ(relativePage->aPagePanel->currentIndex(), RelativeContainer::kAboutTab);
        EXPECT_EQ(relativePage->Sex->text(), "F");
        EXPECT_TRUE(relativePage->isDataChanged);
    }
    // Once the edits can be saved, the same commands go on to the Merge tab.
    for (const char* action : {"INSERT", "UPDATE", "DELETE"})
        App::db->Execute(QString("DROP TRIGGER refuse_Relatives_") + action);
    for (const char* command : commands) {
        SCOPED_TRACE(command);
        // The first command ends on the Merge tab, so going back to About shows that the second
        // one switches tabs by itself.
        relativePage->SetTabs(RelativeContainer::kAboutTab);
        page->MatchListBox->SetListIndex(0);
        choose(command);
        EXPECT_EQ(relativePage->RelativeId, smith);
        EXPECT_EQ(relativePage->aPagePanel->currentIndex(), RelativeContainer::kMergeTab);
    }
    App::AppLoaded = false;
}
