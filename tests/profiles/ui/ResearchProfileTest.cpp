/*
 * Exercises the dialog that copies relatives' matches to a research profile, once through the
 * profiles page and otherwise built directly on the main window. The fixture stores two profiles
 * and two groups, makes the first profile current and sets App::AppLoaded, without which choosing
 * a group lists nothing. A test adds relatives with their matches, chooses a group so that the
 * dialog fills its list, selects rows and runs a menu command by its text. The outcome is read
 * from the list, the Matches table and the messages shown.
 */
#include <QLabel>
#include <QTimer>

#include "profiles/ui/ProfilePageFixture.h"
#include "profiles/ui/ResearchProfile.h"
#include "relatives/ui/RelativeContainer.h"
#include "ui/PagePanel.h"

namespace {

class ResearchProfileTest : public ProfilePageFixture {
  protected:
    // The profiles are stored past the window, so it has to load the names again before one of
    // them is made current.
    void SetUp() override {
        ProfilePageFixture::SetUp();
        tested = StoreProfile("Tested");
        research = StoreProfile("Research");
        window->LoadProfileNames();
        window->SetCurrentProfile(tested);
        App::AppLoaded = true;
        for (const char* group : {"Smith-Brown", "Adams-Lee"})
            App::db->InsertRow("GroupNames", {"GroupName"}, {group});
    }
    // AppLoaded is global and would outlive the fixture, so it is cleared before the window goes
    // and the next test starts without it.
    void TearDown() override {
        App::AppLoaded = false;
        ProfilePageFixture::TearDown();
    }

    // Gives the relative two matches on chromosome 1, 10-30 and 50-70. Two rows per relative let a
    // test see that the list folds them into one line and that a copy is complete. Their ProfileId
    // is the literal 1, not the field tested.
    static qint64 AddRelative(const QString& name, qint64 status,
                              const QString& group = "Smith-Brown") {
        const qint64 id = App::db->InsertRow(
            "Relatives", {"Relative_Name", "Status", "Status_Date", "Short_Note"},
            {name, status, "2023-04-05", "note of " + name});
        for (const double start : {10.0, 50.0}) {
            App::db->InsertRow("Matches",
                               {"ProfileId", "RelativeId", "Chr", "Start_Point", "End_Point", "cMs",
                                "Match_Source", "Grp"},
                               {1, id, 1, start, start + 20, 15.0, 1, group});
        }
        return id;
    }
    // The dialog lists on a change of index, so the text must be in the combo box and must not be
    // the current choice already.
    static void ChooseGroup(ResearchProfile& dialog, const QString& group) {
        dialog.btnSelectGroup->setCurrentIndex(dialog.btnSelectGroup->findText(group));
    }
    // Answers 2 when both matches of a relative were copied and 0 when none was.
    qint64 ResearchSegments(qint64 relative) const {
        return Count("Matches", "ProfileId = ? AND RelativeId = ?", {research, relative});
    }

    qint64 tested = -1;
    qint64 research = -1;
};

TEST_F(ResearchProfileTest, OpensFromTheProfilesPageForTheChosenProfile) {
    // Research was stored after the page was first shown, so the list is loaded again before the
    // row can be selected.
    page->LoadProfileList();
    SelectProfile("Research");
    QStringList seen;
    // The menu command does not return until the dialog closes. The timer is queued first so that
    // it fires inside the dialog's event loop, notes what is shown and then cancels, which lets
    // the command return.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<ResearchProfile*>(App::ResearchProfileWindow);
        ASSERT_NE(dialog, nullptr);
        seen << dialog->windowTitle() << QString::number(dialog->ProfileId)
             << dialog->ProfileName->text();
        for (int row = 0; row < dialog->btnSelectGroup->count(); ++row)
            seen << dialog->btnSelectGroup->itemText(row);
        dialog->btnCancel_MouseUp(0, 0);
    });
    EXPECT_TRUE(page->Profile_Listbox_ContextualMenuAction("Open Research Profile"));
    // The groups were inserted with Smith-Brown first, so this order shows that they are sorted
    // below the "Select Group" entry.
    EXPECT_EQ(seen,
              QStringList({"Add DNA Segments to a Research Profile", QString::number(research),
                           "Research", "Select Group", "Adams-Lee", "Smith-Brown"}));
    EXPECT_EQ(App::ResearchProfileWindow, nullptr);
}

// Bob is left out by his status 0 and Cy by his group. Zoe is stored before Ann, so the expected
// order comes from sorting by name and not from the ids.
TEST_F(ResearchProfileTest, ListsTheGroupsMRCARelativesOnceEach) {
    AddRelative("Zoe Smith", 5);
    AddRelative("Ann Brown", 5);
    AddRelative("Bob New", 0);
    AddRelative("Cy Adams", 5, "Adams-Lee");
    ResearchProfile dialog(window.get());
    ChooseGroup(dialog, "Smith-Brown");
    ListBox* list = dialog.RelativeListBox;
    ASSERT_EQ(list->RowCount(), 2);
    EXPECT_EQ(Column(list, 0), QStringList({"Ann Brown", "Zoe Smith"}));
    EXPECT_EQ(Column(list, 1), QStringList({"MRCA", "MRCA"}));
    EXPECT_EQ(Column(list, 2), QStringList({"2023/04/05", "2023/04/05"}));
    EXPECT_EQ(Column(list, 3), QStringList({"note of Ann Brown", "note of Zoe Smith"}));

    // "Select Group" lists nothing and leaves the rows; listing again reads the statuses anew.
    App::db->Execute("UPDATE Relatives SET Status = 5 WHERE Relative_Name = 'Bob New'");
    ChooseGroup(dialog, "Select Group");
    EXPECT_EQ(list->RowCount(), 2);
    ChooseGroup(dialog, "Adams-Lee");
    EXPECT_EQ(Column(list, 0), QStringList({"Cy Adams"}));
    // Coming back from Adams-Lee is a real change of index. Choosing the entry already shown would
    // send no signal and would not list again.
    ChooseGroup(dialog, "Smith-Brown");
    EXPECT_EQ(Column(list, 0), QStringList({"Ann Brown", "Bob New", "Zoe Smith"}));
}

TEST_F(ResearchProfileTest, ListsNothingBeforeTheDatabaseIsLoaded) {
    AddRelative("Ann Brown", 5);
    // The fixture has set the flag, and the same relative would be listed with it on, so the empty
    // list is due to the flag alone.
    App::AppLoaded = false;
    ResearchProfile dialog(window.get());
    ChooseGroup(dialog, "Smith-Brown");
    EXPECT_EQ(dialog.RelativeListBox->RowCount(), 0);
}

TEST_F(ResearchProfileTest, TheMenuNeedsASelectedRowUnderThePointer) {
    AddRelative("Ann Brown", 5);
    ResearchProfile dialog(window.get());
    // The size leaves room under the single row, so that the point near the bottom of the viewport
    // is not on it.
    dialog.resize(1000, 570);
    ChooseGroup(dialog, "Smith-Brown");
    ListBox* list = dialog.RelativeListBox;
    // The pointer is on the row but nothing is selected; the next check has the selection but not
    // the pointer. Both are needed for a menu.
    EXPECT_TRUE(dialog.RelativeListBox_ConstructContextualMenu(RowPoint(list, 0)).isEmpty());
    list->SetListIndex(0);
    EXPECT_TRUE(dialog.RelativeListBox_ConstructContextualMenu(BelowRows(list)).isEmpty());
    EXPECT_EQ(dialog.RelativeListBox_ConstructContextualMenu(RowPoint(list, 0)),
              QStringList({"Open the Relative's page", "-",
                           "Add Selected Relative Segments to Research Profile"}));
}

TEST_F(ResearchProfileTest, AddsEverySelectedRelativeAndSaysSoOnce) {
    const qint64 ann = AddRelative("Ann Brown", 5);
    const qint64 bob = AddRelative("Bob Smith", 5);
    const qint64 cy = AddRelative("Cy Smith", 5);
    ResearchProfile dialog(window.get());
    // A dialog built directly has not been told its target. On the way through the page it is
    // already set to the chosen profile.
    dialog.ProfileId = research;
    ChooseGroup(dialog, "Smith-Brown");
    dialog.RelativeListBox->selectAll();
    // The rows are Ann, Bob, Cy, so taking out row 1 leaves a selection with a gap. A copy of the
    // whole span from first to last would wrongly include Bob.
    dialog.RelativeListBox->selectionModel()->select(
        dialog.RelativeListBox->model()->index(1, 0),
        QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    EXPECT_TRUE(dialog.RelativeListBox_ContextualMenuAction(
        "Add Selected Relative Segments to Research Profile"));
    EXPECT_EQ(ResearchSegments(ann), 2);
    EXPECT_EQ(ResearchSegments(bob), 0);
    EXPECT_EQ(ResearchSegments(cy), 2);
    EXPECT_EQ(platform.messages, QStringList({"Data added to research profile"}));
    EXPECT_EQ(dialog.RelativeListBox->RowCount(), 3);
}

TEST_F(ResearchProfileTest, AFailureEndsTheCommandAndKeepsTheRelativesBeforeIt) {
    const qint64 ann = AddRelative("Ann Brown", 5);
    const qint64 bob = AddRelative("Bob Smith", 5);
    const qint64 cy = AddRelative("Cy Smith", 5);
    // Refuses just Bob's match at 50 and lets the one at 10 pass, so his count of 0 shows that a
    // relative is copied whole or not at all. The trigger must come after AddRelative, whose own
    // insert it would refuse.
    App::db->Execute(QString("CREATE TRIGGER refuse_bob BEFORE INSERT ON Matches WHEN "
                             "NEW.RelativeId = %1 AND NEW.Start_Point = 50 BEGIN SELECT "
                             "RAISE(ABORT, 'refused'); END")
                         .arg(bob));
    ResearchProfile dialog(window.get());
    dialog.ProfileId = research;
    ChooseGroup(dialog, "Smith-Brown");
    dialog.RelativeListBox->selectAll();
    dialog.RelativeListBox_ContextualMenuAction(
        "Add Selected Relative Segments to Research Profile");
    EXPECT_EQ(ResearchSegments(ann), 2);
    EXPECT_EQ(ResearchSegments(bob), 0);
    EXPECT_EQ(ResearchSegments(cy), 0);
    EXPECT_EQ(platform.messages, QStringList({"ResearchProfile Database Error: refused"}));
}

TEST_F(ResearchProfileTest, OpeningARelativeLoadsTheFirstSelectedAndCloses) {
    AddRelative("Bob Smith", 5);
    // Ann is stored second but listed first, so loading her shows that the first selected row
    // counts in list order.
    const qint64 ann = AddRelative("Ann Brown", 5);
    const int shownPage = window->myPagePanel()->SelectedPanelIndex();
    ResearchProfile dialog(window.get());
    // The dialog must be visible first, or the later check that it is hidden would prove nothing.
    dialog.show();
    ChooseGroup(dialog, "Smith-Brown");
    dialog.RelativeListBox->selectAll();
    EXPECT_TRUE(dialog.RelativeListBox_ContextualMenuAction("Open the Relative's page"));
    EXPECT_EQ(window->RelativePage()->RelativeId, ann);
    EXPECT_FALSE(dialog.isVisible());
    // The relative is loaded into its page, but the window stays on the page it was showing.
    EXPECT_EQ(window->myPagePanel()->SelectedPanelIndex(), shownPage);
}

}  // namespace
