/*
 * Runs the commands of the chromosome browser's segment grid: display modes, hiding, deleting,
 * marking, map segments, export, hand-offs to other pages and in-place edits. A test stores
 * segments, fills the list, selects a row, queues an answer if a question will come, and calls
 * Choose, which opens the menu on a row and then runs the entry. Results are checked in the list,
 * in the stored rows and in what the scripted platform recorded as questions, messages and
 * cursors. A rebuild drops the selection and the menu needs one, so a row is selected again before
 * the next command.
 */
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTimer>

#include "analysis/ui/GroupAnalysisContainer.h"
#include "analysis/ui/SurnameAnalysisContainer.h"
#include "relatives/ui/MergeContainer.h"
#include "relatives/ui/RelativeListContainer.h"
#include "segments/ui/MatchGridFixture.h"
#include "support/TableRows.h"
#include "ui/CustomCheckBox.h"
#include "ui/CustomPopupMenu.h"
#include "ui/CustomTextField.h"
#include "ui/PagePanel.h"

namespace {

using namespace Globals;

// A platform whose questions run a piece of the test while they are open, as
// a timer or another window could.
class InterruptingPlatform : public ScriptedPlatform {
  public:
    // Runs at each question before the queued answer is given, so the list can change between
    // asking and acting. Left empty, questions behave as in ScriptedPlatform.
    std::function<void()> whileAsking;
    Answer Ask(const Question& question) override {
        if (whileAsking) whileAsking();
        return ScriptedPlatform::Ask(question);
    }
};

// Starts with two relatives; the segments are left to each test, so counts over the whole Matches
// table can be worked out from the test alone.
class MatchGridCommandsTest : public MatchGridFixture {
  protected:
    void SetUp() override {
        MatchGridFixture::SetUp();
        smith = Relative("Smith");
        jones = Relative("Jones");
    }
    // In viewport coordinates, as the menu and the mouse events take them. It aims at column 1
    // because a press in column 0 selects nothing.
    QPoint PointOnRow(int row) const {
        return page->MatchListBox->visualRect(page->MatchListBox->Model().index(row, 1)).center();
    }
    // A submenu gives its title and a separator an empty string. The texts are copied out because
    // the menu ends with this call.
    QStringList MenuOnRow(int row) {
        QMenu menu;
        page->MatchListBox_ConstructContextualMenu(menu, PointOnRow(row));
        QStringList entries;
        for (const QAction* action : menu.actions())
            entries.append(action->menu() ? action->menu()->title() : action->text());
        return entries;
    }
    // Opens the menu on the row and chooses the entry.
    void Choose(int row, const QString& entry) {
        // The action is passed just the text of the entry. The row it works on is remembered when
        // the menu is built, so building has to come first even though nothing is read from the
        // menu here.
        QMenu menu;
        page->MatchListBox_ConstructContextualMenu(menu, PointOnRow(row));
        page->MatchListBox_ContextualMenuAction(entry);
    }
    // Yes is the question's action button and no its alternate. The answer is queued, so this has
    // to be called before the command that asks.
    void Answer(bool yes) {
        platform.answers.push_back(yes ? Platform::Answer::Action : Platform::Answer::Alternate);
    }
    void MousePress(Qt::MouseButton button, const QPoint& at) {
        Mouse(QEvent::MouseButtonPress, button, at);
    }
    // To the widget under the point, as the pointer sends it: an open editor
    // over a cell takes what lands on it.
    void Mouse(QEvent::Type type, Qt::MouseButton button, const QPoint& at) {
        QWidget* viewport = page->MatchListBox->viewport();
        // An event sent straight to the viewport would miss an editor lying over the cell. With no
        // child at the point, the viewport itself is the target.
        QWidget* target = viewport->childAt(at) ? viewport->childAt(at) : viewport;
        const QPoint local = target->mapFrom(viewport, at);
        // On a release the button is still named as the cause but is no longer held down.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
        QMouseEvent event(type, local, viewport->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }
    // A left click; a double click is a click, then a second press and release.
    void Click(const QPoint& at, bool twice = false) {
        Mouse(QEvent::MouseButtonPress, Qt::LeftButton, at);
        Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, at);
        if (!twice) return;
        // Qt delivers the second press as a double click event in place of a press, so the whole
        // series is press, release, double click, release.
        Mouse(QEvent::MouseButtonDblClick, Qt::LeftButton, at);
        Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, at);
    }
    // Runs an event loop so that timers and queued events are handled meanwhile; a plain sleep
    // would hold them up.
    static void Wait(int milliseconds) {
        QEventLoop loop;
        QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
        loop.exec();
    }
    QString StatusText() const { return window->Status()->text(); }
    // The default condition "1" is true for each row, so Count() gives the size of the whole
    // table.
    static qint64 Count(const QString& where = "1", const QVariantList& values = {}) {
        return TableRows::Count("Matches", where, values);
    }
    // A column name cannot be bound as a value, so it is put into the statement text, while the id
    // is bound.
    static QVariant MatchValue(const QString& column, qint64 id) {
        return TableRows::Read("SELECT " + column + " FROM Matches WHERE Id = ?", {id});
    }

    qint64 smith = -1;
    qint64 jones = -1;
};

TEST_F(MatchGridCommandsTest, TheMenuNeedsASelectedRowUnderThePointAndFollowsTheMode) {
    AddSegments(smith, 3);
    page->AddMatches();
    EXPECT_TRUE(MenuOnRow(1).isEmpty()) << "no row selected";
    page->MatchListBox->SetListIndex(0);
    QMenu below;
    // Row 2 is the last of three, so 60 pixels further down there is no row left.
    page->MatchListBox_ConstructContextualMenu(below, PointOnRow(2) + QPoint(0, 60));
    EXPECT_TRUE(below.isEmpty()) << "the point is on no row";
    EXPECT_EQ(MenuOnRow(1),
              QStringList({"Open the Relative's page", "", "Display", "Analysis Tools",
                           "Mark Side/Group", "Create Segment", "Merge", "Export", "Hide/Delete"}));
    // Set directly, without a rebuild: the menu reads the mode when it is opened. In a name search
    // the analysis, marking, creating, merging and export entries are left out.
    page->DisplayOption = eSelectBy::NameSearch;
    EXPECT_EQ(MenuOnRow(1),
              QStringList({"Open the Relative's page", "", "Display", "Hide/Delete"}));
}

TEST_F(MatchGridCommandsTest, ACommandActsOnTheRowTheMenuWasOpenedOn) {
    const QVector<qint64> ids = AddSegments(smith, 4);
    page->AddMatches();
    ListBox* list = page->MatchListBox;
    list->SetListIndex(0);
    // Adds row 2 to the selection without making it the list index, so the selected row and the
    // row of the menu differ.
    list->selectionModel()->select(list->Model().index(2, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    MousePress(Qt::RightButton, PointOnRow(2));
    EXPECT_EQ(list->ListIndex(), 0) << "a selected row keeps the selection";
    Choose(2, "hide/unhide dna segment");
    EXPECT_TRUE(MatchValue("isHidden", ids[2]).toBool());
    EXPECT_FALSE(MatchValue("isHidden", ids[0]).toBool());
    // Row 3 was not part of the selection, so here the press replaces it.
    MousePress(Qt::RightButton, PointOnRow(3));
    EXPECT_EQ(list->ListIndex(), 3) << "a right-click selects the row under the pointer";
}

// Sorted by start, Smith's two segments come first and Jones's, 30 to 40, is row 2. Row 0 is
// selected while the menu is opened on row 2, so the reference has to come from the menu's row.
TEST_F(MatchGridCommandsTest, DisplayCommandsTakeTheRowAsReferenceAndSayHowToLeave) {
    AddSegments(smith, 2, 12.34);
    AddSegments(jones, 1, 30.0);
    page->AddMatches();
    page->MatchListBox->SetListIndex(0);
    const struct {
        QString entry;
        qint64 mode;
        QString hint;
    } cases[] = {
        {"Show Overlapping DNA segments", eSelectBy::Overlapping,
         "Displaying matches that overlap with Jones (Use ESC to return to full display)."},
        {"Show Possible Triangulations", eSelectBy::Triangulations,
         "Displaying matches that may triangulate with Jones (Use ESC to return to full "
         "display)."},
        {"Show ICW DNA segments", eSelectBy::ICWOnSegment,
         "Displaying matches that have an ICW with Jones (Use ESC to return to full display)."},
        {"Show Not ICW DNA segments", eSelectBy::NotICW,
         "Displaying matches that are Not ICW with Jones (Use ESC to return to full display)."},
    };
    for (const auto& test : cases) {
        // Back to the full display before each case, since the mode just tested may list fewer
        // rows and row 2 must be Jones again.
        page->DisplayOption = eSelectBy::ProfileChromosome;
        page->AddMatches();
        page->MatchListBox->SetListIndex(0);
        Choose(2, test.entry);
        EXPECT_EQ(page->DisplayOption, test.mode);
        EXPECT_EQ(page->Chr, 1);
        EXPECT_DOUBLE_EQ(page->StartPoint, 30.0);
        EXPECT_DOUBLE_EQ(page->EndPoint, 40.0);
        EXPECT_EQ(page->RelativeId, jones);
        EXPECT_EQ(StatusText(), test.hint) << "the hint outlasts the rebuild";
    }
    page->MatchListBox->SetListIndex(0);
    Choose(0, "Show segments with Relatives Unique to this Profile");
    EXPECT_EQ(page->DisplayOption, eSelectBy::UniqueToProfile);
    EXPECT_EQ(page->RelativeId, jones) << "this mode leaves the reference";
    EXPECT_EQ(StatusText(),
              "Displaying matches where Relative is Unique to this profile.  (Use "
              "ESC to return to full display).");
    // Both relatives have segments on this profile alone, so nothing is filtered out.
    EXPECT_EQ(page->MatchListBox->RowCount(), 3);
}

// The graph column shares its cells with the notes: it holds the note while the option is on and
// is empty when it is off.
TEST_F(MatchGridCommandsTest, TogglingNotesTwiceLeavesTheOptionAndRebuildsEachTime) {
    AddSegments(smith, 1);
    App::db->Execute("UPDATE Relatives SET Short_Note = 'a note' WHERE Id = ?", {smith});
    page->AddMatches();
    page->MatchListBox->SetListIndex(0);
    Choose(0, "Toggle Notes display");
    EXPECT_TRUE(App::Options.DisplayNotes);
    EXPECT_EQ(page->MatchListBox->Cell(0, kGraphColumn), "a note");
    // The first toggle rebuilt the list and so dropped the selection, without which the menu would
    // be empty.
    page->MatchListBox->SetListIndex(0);
    Choose(0, "Toggle Notes display");
    EXPECT_FALSE(App::Options.DisplayNotes);
    EXPECT_EQ(page->MatchListBox->Cell(0, kGraphColumn), "");
}

TEST_F(MatchGridCommandsTest, OpeningARelativeShowsItOnTheRelativePage) {
    AddSegments(smith, 2);
    AddSegments(jones, 1, 30.0);
    page->AddMatches();
    page->MatchListBox->SetListIndex(0);
    Choose(1, "Open the Relative's page");
    RelativeContainer* relativePage = window->RelativePage();
    EXPECT_EQ(relativePage->RelativeId, smith);
    EXPECT_EQ(relativePage->Search->text(), "Smith");
    EXPECT_EQ(window->myPagePanel()->SelectedPanelIndex(), Main::kRelativeDetailPage);
    EXPECT_EQ(page->MatchListBox->RowCount(), 3) << "the browser was rebuilt";
    EXPECT_EQ(page->ScrollIndex, 2) << "the shown relative's last row is the last row";

    window->myPagePanel()->SetSelectedPanelIndex(Main::kChromosomesPage);
    // A leftover search result, so that the empty list checked below shows it was cleared and not
    // merely never filled.
    relativePage->RelativeList->AddRow({"someone"});
    page->MatchListBox->SetListIndex(2);
    // Takes the selected row, so no menu is opened first. It leads to the same page as the menu
    // entry, and the merge target follows the relative too.
    page->MatchListBox_DoubleClick();
    EXPECT_EQ(relativePage->RelativeId, jones);
    EXPECT_EQ(relativePage->Search->text(), "Jones");
    EXPECT_EQ(relativePage->RelativeList->RowCount(), 0);
    EXPECT_EQ(relativePage->MergeRelatives->MergeTo, jones);
    EXPECT_EQ(window->myPagePanel()->SelectedPanelIndex(), Main::kRelativeDetailPage);
    EXPECT_EQ(page->ScrollIndex, 2);
}

TEST_F(MatchGridCommandsTest, HidingASegmentTakesItOutUnlessHiddenOnesAreShown) {
    const QVector<qint64> ids = AddSegments(smith, 3);
    // There is no call to AddMatches here; changing the button fills the list.
    page->btnHidden->setChecked(false);
    page->MatchListBox->SetListIndex(1);
    Choose(1, "Hide/Unhide DNA segment");
    EXPECT_EQ(Tags(), QVector<qint64>({ids[0], ids[2]}));
    // The hidden segment is listed again in its old place, so row 1 is once more ids[1] and the
    // same entry now unhides it.
    page->btnHidden->setChecked(true);
    page->MatchListBox->SetListIndex(1);
    Choose(1, "Hide/Unhide DNA segment");
    EXPECT_FALSE(MatchValue("isHidden", ids[1]).toBool()) << "the stored flag is put back";

    // Removed behind the list's back: row 2 still shows a segment whose flag can no longer be read
    // or changed.
    App::db->Execute("DELETE FROM Matches WHERE Id = ?", {ids[2]});
    page->MatchListBox->SetListIndex(2);
    Choose(2, "Hide/Unhide DNA segment");
    EXPECT_EQ(page->MatchListBox->RowCount(), 3) << "a segment gone meanwhile: no rebuild";
}

TEST_F(MatchGridCommandsTest, DeletingOneSegmentAsksAndMovesTheSelectionOn) {
    // Chromosome 23 is written as X in the question, and the points are rounded to one decimal:
    // 100.06 becomes 100.1 and 120.94 becomes 120.9.
    App::db->InsertRow("Matches",
                       {"ProfileId", "RelativeId", "Side", "Chr", "Start_Point", "End_Point"},
                       {profile, smith, "M", 23, 100.06, 120.94});
    // The choices count from 0, so index 22 is chromosome 23.
    page->btnChr->setCurrentIndex(22);
    AddSegments(jones, 1, 30.0);
    page->MatchListBox->SetListIndex(0);
    Answer(false);
    Choose(0, "Delete DNA segment");
    ASSERT_EQ(platform.questions.size(), 1);
    EXPECT_EQ(platform.questions[0].title, "Delete DNA Segment");
    EXPECT_EQ(platform.questions[0].message, "Delete Smith's DNA segment at Chr X: 100.1-120.9");
    EXPECT_EQ(platform.questions[0].explanation,
              "Warning:  This may have unintended results so backup before using.");
    EXPECT_EQ(Count("Chr = 23"), 1);

    const QVector<qint64> ids = AddSegments(smith, 9);
    page->btnChr->setCurrentIndex(0);
    // Refusing first shows that the question alone removes nothing: ten rows stay, then nine. The
    // list scrolls to the row after the chosen one in both cases.
    for (const bool yes : {false, true}) {
        page->MatchListBox->SetListIndex(4);
        Answer(yes);
        Choose(4, "Delete DNA segment");
        EXPECT_EQ(page->MatchListBox->RowCount(), yes ? 9 : 10);
        EXPECT_EQ(page->ScrollIndex, 5);
    }
    EXPECT_EQ(Count("Id = ?", {ids[4]}), 0);
    // Eleven were stored: nine of Smith's and one of Jones's on chromosome 1, and the one on
    // chromosome 23.
    EXPECT_EQ(Count(), 10);
}

TEST_F(MatchGridCommandsTest, DeletingTheDisplayedSegmentsNamesTheirProfilesAndReportsTheCount) {
    const QVector<qint64> listed = AddSegments(smith, 3);
    // A segment of the same relative on another profile. A name search reaches across profiles, so
    // it is listed, counted and deleted with the rest.
    const qint64 elsewhere =
        App::db->InsertRow("Matches", {"ProfileId", "RelativeId", "Relative_Name", "Side", "Chr"},
                           {profile + 1, smith, "Smith", "M", 5});
    // The search looks at the name stored with the segment, which these rows do not have yet.
    for (const qint64 id : listed)
        App::db->Execute("UPDATE Matches SET Relative_Name = 'Smith' WHERE Id = ?", {id});
    const qint64 unlisted = AddSegments(jones, 1).first();
    page->SearchBox->setText("Smith");
    // The search starts with the return key; setting the text alone does not run it.
    page->SearchBox_KeyUp("\r");
    ASSERT_EQ(page->MatchListBox->RowCount(), 4);
    page->MatchListBox->SetListIndex(0);
    Answer(false);
    Choose(0, "Delete DNA Segments Currently Displayed");
    ASSERT_EQ(platform.questions.size(), 1);
    EXPECT_EQ(platform.questions[0].message,
              "Delete the 4 DNA Segments that are currently listed?\nPat: 3\nQuinn: 1");
    EXPECT_EQ(Count(), 5) << "No changes nothing";

    page->MatchListBox->SetListIndex(0);
    Answer(true);
    Choose(0, "Delete DNA Segments Currently Displayed");
    EXPECT_EQ(Count("Id = ?", {elsewhere}), 0);
    // Just one row is left, so reading without a condition gives the segment that was never
    // listed.
    EXPECT_EQ(TableRows::Read("SELECT Id FROM Matches").toLongLong(), unlisted);
    EXPECT_EQ(platform.messages, QStringList({"4 DNA Segments deleted."}));
    EXPECT_EQ(page->MatchListBox->RowCount(), 0);
}

TEST_F(MatchGridCommandsTest, WhatIsDeletedIsWhatWasAskedAboutWhateverRebuildsMeanwhile) {
    // Creating it is enough for the questions to reach it instead of the fixture's platform, so
    // the answer is queued on this object.
    InterruptingPlatform interrupting;
    const QVector<qint64> listed = AddSegments(smith, 2);
    const qint64 other = App::db->InsertRow(
        "Matches", {"ProfileId", "RelativeId", "Side", "Chr", "Start_Point", "End_Point"},
        {profile, jones, "M", 2, 1.0, 9.0});
    page->AddMatches();
    page->MatchListBox->SetListIndex(0);
    // Switches to chromosome 2 while the question is open. Had the command read the list again
    // after the answer, it would have deleted the segment of Jones, which the question never
    // covered.
    interrupting.whileAsking = [&] { page->btnChr->setCurrentIndex(1); };
    interrupting.answers.push_back(Platform::Answer::Action);
    Choose(0, "Delete DNA Segments Currently Displayed");
    EXPECT_EQ(Count("Id IN (?, ?)", {listed[0], listed[1]}), 0);
    EXPECT_EQ(Count("Id = ?", {other}), 1);
    EXPECT_EQ(Tags(), QVector<qint64>({other})) << "the wanted rebuild follows the command";
}

// The command goes by profile, chromosome and a side of "?", not by what is listed. Of the four
// stored segments ids[0] and ids[2] meet all three; ids[1] has a side and the last one belongs to
// another profile.
TEST_F(MatchGridCommandsTest, DeletingUnknownsTakesTheProfilesOnTheRowsChromosome) {
    const QVector<qint64> ids = AddSegments(smith, 3);
    App::db->Execute("UPDATE Matches SET Side = '?' WHERE Id IN (?, ?)", {ids[0], ids[2]});
    const qint64 otherProfile = App::db->InsertRow(
        "Matches", {"ProfileId", "RelativeId", "Side", "Chr"}, {profile + 1, smith, "?", 1});
    // Takes the unknown segments out of the list, so the two to be deleted are not on display when
    // the command runs.
    page->btnUnknown->setChecked(false);
    ASSERT_EQ(Tags(), QVector<qint64>({ids[1]}));
    page->MatchListBox->SetListIndex(0);
    Answer(false);
    Choose(0, "Delete Unknown Segments on this Chromosome");
    EXPECT_EQ(Count(), 4);
    page->MatchListBox->SetListIndex(0);
    Answer(true);
    Choose(0, "Delete Unknown Segments on this Chromosome");
    EXPECT_EQ(platform.questions.last().message,
              "Delete Unknown (?) DNA Segments on this profile for this chromosome? ");
    EXPECT_EQ(Count("Id IN (?, ?)", {ids[1], otherProfile}), 2);
    EXPECT_EQ(Count(), 2) << "unlisted unknowns go too";
    EXPECT_EQ(platform.messages, QStringList({"2 DNA Segments deleted."}));
}

TEST_F(MatchGridCommandsTest, AFailedCommandIsReportedOnceAndTheListStays) {
    AddSegments(smith, 2);
    page->AddMatches();
    // From here on, writes to Matches fail while reads still work, so the command gets past its
    // question and breaks at the delete.
    TableRows::RefuseWrites("Matches");
    page->MatchListBox->SetListIndex(0);
    Answer(true);
    Choose(0, "Delete DNA Segments Currently Displayed");
    ASSERT_EQ(platform.messages.size(), 1);
    EXPECT_TRUE(platform.messages[0].startsWith("MatchListBox/MenuAction"));
    EXPECT_EQ(Count(), 2);
    EXPECT_EQ(page->MatchListBox->RowCount(), 2);
    // A rebuild would have dropped the selection, so the kept index shows that none took place.
    EXPECT_EQ(page->MatchListBox->ListIndex(), 0) << "not rebuilt";
    // The cursor has to be put back on the failing path too, or the program would look busy for
    // good.
    EXPECT_EQ(platform.cursors.last(), Platform::Cursor::Pointer);
}

TEST_F(MatchGridCommandsTest, ChoosingWithoutAProfileDoesNothing) {
    AddSegments(smith, 1);
    page->AddMatches();
    page->MatchListBox->SetListIndex(0);
    QMenu menu;
    page->MatchListBox_ConstructContextualMenu(menu, PointOnRow(0));
    // The profile goes away after the menu was built, so the action has a valid row but no
    // profile. The recorded cursors are cleared next, so an empty list means the command left
    // before touching the cursor.
    window->ClearCurrentProfile();
    platform.cursors.clear();
    page->MatchListBox_ContextualMenuAction("Hide/Unhide DNA segment");
    EXPECT_TRUE(platform.cursors.isEmpty());
    EXPECT_EQ(Count("isHidden"), 0);
}

// The group is compared without regard to case, so "lee-doe" from 15 to 30.2 joins "Lee-Doe" from
// 10.5 to 20.5, which makes 10.5 to 30.2. The Roe-Poe segment would stretch this to 1 to 90 if
// groups were not told apart.
TEST_F(MatchGridCommandsTest, APermanentMapSegmentSpansTheListedRowsOfTheGroup) {
    const qint64 selected = AddSegments(smith, 1, 10.5, "Lee-Doe").first();  // 10.5 to 20.5
    App::db->InsertRow(
        "Matches", {"ProfileId", "RelativeId", "Side", "Grp", "Chr", "Start_Point", "End_Point"},
        {profile, jones, "P", "lee-doe", 1, 15.0, 30.2});
    App::db->InsertRow(
        "Matches", {"ProfileId", "RelativeId", "Side", "Grp", "Chr", "Start_Point", "End_Point"},
        {profile, jones, "M", "Roe-Poe", 1, 1.0, 90.0});
    page->AddMatches();
    // The Roe-Poe segment starts earlier and is listed above, so the row is looked up by id.
    const int row = Tags().indexOf(selected);
    page->MatchListBox->SetListIndex(row);
    Answer(false);
    Choose(row, "Create Permanent Map Segment");
    EXPECT_EQ(platform.questions.last().message,
              "Create a Permanent Map Segment for Lee-Doe from all displayed chromosome browser "
              "segments with the same group name.");
    EXPECT_EQ(TableRows::Count("Segments"), 0);
    EXPECT_EQ(TableRows::Count("GroupNames"), 0);

    page->MatchListBox->SetListIndex(row);
    Answer(true);
    Choose(row, "Create Permanent Map Segment");
    const RowSet stored = App::db->Query("SELECT * FROM Segments");
    ASSERT_FALSE(stored.AfterLastRow());
    EXPECT_EQ(stored.Text("SegmentName"), "Lee-Doe");
    EXPECT_EQ(stored.Integer("ProfileId"), profile);
    // Side and spelling of the group come from the selected row, not from the joined one, whose
    // side is P.
    EXPECT_EQ(stored.Text("Side"), "M");
    EXPECT_DOUBLE_EQ(stored.Double("Start_Point"), 10.5);
    EXPECT_DOUBLE_EQ(stored.Double("End_Point"), 30.2);
    EXPECT_EQ(stored.Integer("Generation"), 1) << "no ancestor of the group";
    EXPECT_EQ(stored.Integer("Layer"), 1);
    EXPECT_TRUE(stored.Boolean("IsStatic") && stored.Boolean("isConfirmed"));
    EXPECT_EQ(TableRows::Count("GroupNames", "GroupName = 'Lee-Doe'"), 1);

    // The same command again on a changed segment has to update the stored row and not add a
    // second. The description typed by the user stays, while both flags are set again.
    App::db->Execute("UPDATE Segments SET Description = 'kept', IsStatic = 0, isConfirmed = 0");
    // The new span is 10.5 to 44, as 44 now exceeds the 30.2 of the other row. The start is
    // unchanged, so the row number found earlier still fits.
    App::db->Execute("UPDATE Matches SET End_Point = 44.0 WHERE Id = ?", {selected});
    page->AddMatches();
    page->MatchListBox->SetListIndex(row);
    Answer(true);
    Choose(row, "Create Permanent Map Segment");
    const RowSet merged = App::db->Query("SELECT * FROM Segments");
    EXPECT_EQ(TableRows::Count("Segments"), 1);
    EXPECT_DOUBLE_EQ(merged.Double("End_Point"), 44.0);
    EXPECT_EQ(merged.Text("Description"), "kept");
    EXPECT_TRUE(merged.Boolean("IsStatic") && merged.Boolean("isConfirmed"));
}

// No answer is queued, because the command has to stop before it asks.
TEST_F(MatchGridCommandsTest, ASegmentWithoutAGroupAsksNothingAndStoresNothing) {
    AddSegments(smith, 1);
    page->AddMatches();
    page->MatchListBox->SetListIndex(0);
    Choose(0, "Create Permanent Map Segment");
    EXPECT_TRUE(platform.questions.isEmpty());
    EXPECT_EQ(TableRows::Count("Segments"), 0);
}

// Hand-offs, export and copy

// Two segments of a relative whose name holds quotes, then one of Jones.
class MatchGridExportTest : public MatchGridCommandsTest {
  protected:
    // The base goes first because Jones is created there. Row 0 is left selected so that a test
    // can call Choose at once. The quotes in the name are what the export has to double.
    void SetUp() override {
        MatchGridCommandsTest::SetUp();
        quoted = Relative("Jo \"Bo\" Smith");
        ids = AddSegments(quoted, 2, 1.0, "Smith-Jones");
        ids += AddSegments(jones, 1, 30.0);
        page->AddMatches();
        page->MatchListBox->SetListIndex(0);
    }
    // Returns a value, so it cannot use ASSERT, which needs a void function. A file that does not
    // open is reported, and the empty result then fails the comparison as well.
    static QByteArray Golden(const QString& name) {
        QFile golden(QString(TSK_TEST_DATA) + "/" + name);
        EXPECT_TRUE(golden.open(QIODevice::ReadOnly)) << name.toStdString();
        return golden.readAll();
    }
    qint64 quoted = -1;
    // In row order: the two segments of the quoted name, then the one of Jones.
    QVector<qint64> ids;
};

TEST_F(MatchGridExportTest, TheCopyHoldsTheShownCellsOfEveryRowTabEnded) {
    Choose(0, "copy displayed segments to clipboard");
    // Compared as whole UTF-8 text, so tabs and line ends count too.
    EXPECT_EQ(platform.clipboardText.toUtf8(), Golden("segment_list_copy.txt"));
    EXPECT_EQ(platform.messages,
              QStringList({"Displayed DNA segments copied to Computer's Clipboard"}));
}

TEST_F(MatchGridExportTest, TheExportWritesKeyAndShownColumnsWithQuotesDoubled) {
    const QString path = QDir(HomeFolder()).filePath("segments");
    // One file name for two exports: the second dialog finds none left, which stands for a
    // cancelled dialog. The name has no extension, and the written file is looked for with ".csv"
    // added.
    platform.fileNames = {path};
    Choose(0, "Export Displayed Data to .csv file");
    ASSERT_EQ(platform.fileDialogs.size(), 1);
    EXPECT_EQ(platform.fileDialogs[0].suggestedName, "DNASegments.csv");
    EXPECT_EQ(platform.messages.last(), "Table data exported");
    QFile written(path + ".csv");
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    QByteArray expected = Golden("segment_list_export.csv");
    // Ids are given out by the database, so the expected file holds marks in their place: @0@ for
    // the first segment, @1@ for the second and so on.
    for (int i = 0; i < ids.size(); ++i)
        expected.replace("@" + QByteArray::number(i) + "@", QByteArray::number(ids[i]));
    EXPECT_EQ(written.readAll(), expected);

    platform.messages.clear();
    page->MatchListBox->SetListIndex(0);
    Choose(0, "Export Displayed Data to .csv file");
    EXPECT_TRUE(platform.messages.isEmpty()) << "a cancelled dialog writes and says nothing";
}

// The ids are passed on one per row with repeats kept, so a relative with two segments appears
// twice.
TEST_F(MatchGridExportTest, TheComparesHandEveryRowsRelativeOnInRowOrder) {
    const QVector<qint64> expected{quoted, quoted, jones};
    RelativeListContainer* list = window->DetailedList();
    Choose(0, "Compare Ahnentafel Surnames");
    EXPECT_EQ(list->SurnameAnalysis->RelativeIds, expected);
    // Both entries open the same analysis and differ in ProfileOnly. One is written in lower case
    // because commands are matched regardless of case.
    const struct {
        const char* entry;
        bool profileOnly;
    } cases[] = {{"Compare Profile Groups", true}, {"compare ahnentafel groups", false}};
    for (const auto& test : cases) {
        page->MatchListBox->SetListIndex(0);
        Choose(0, test.entry);
        EXPECT_EQ(list->GroupAnalysis->RelativeIds, expected) << test.entry;
        EXPECT_EQ(list->GroupAnalysis->ProfileOnly, test.profileOnly) << test.entry;
    }
}

TEST_F(MatchGridExportTest, MergingSelectedOffersTheOtherSelectedRelativesOnTheMergeTab) {
    // A criterion chosen before: the hand-off's change back to "Hide Relative
    // List" empties the search field but keeps what the Merge tab was handed.
    RelativeContainer* relativePage = window->RelativePage();
    relativePage->ShowRelativeList->setCurrentIndex(1);
    page->MatchListBox->SetListIndex(0);
    // Adds rows 1 and 2 to row 0. The three rows cover two relatives, so with one of them as the
    // merge target a single candidate remains.
    for (int row = 1; row < 3; ++row)
        page->MatchListBox->selectionModel()->select(
            page->MatchListBox->Model().index(row, 0),
            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    Choose(0, "Merge Selected Relatives");
    EXPECT_EQ(window->myPagePanel()->SelectedPanelIndex(), Main::kRelativeDetailPage);
    EXPECT_EQ(relativePage->aPagePanel->currentIndex(), 3) << "the Merge tab";
    ListBox* candidates = relativePage->MergeRelatives->MergeFromList;
    ASSERT_EQ(candidates->RowCount(), 1) << "the relative merged into is not offered";
    EXPECT_EQ(candidates->ListIndex(), 0);
    EXPECT_EQ(relativePage->MergeRelatives->MergeTo, relativePage->RelativeId);
    // Without this, the comparison above would also hold if no relative had been loaded at all.
    EXPECT_NE(relativePage->RelativeId, -1);
    EXPECT_EQ(relativePage->MergeRelatives->MergeFrom, candidates->RowTag(0).toLongLong());
    EXPECT_EQ(relativePage->MergeRelatives->FieldListBox->RowCount(), 15);
    // The source side of the first field is filled, so the candidate was loaded and not merely
    // listed.
    EXPECT_NE(relativePage->MergeRelatives->FieldListBox->Cell(0, MergeContainer::kFromColumn), "");
    EXPECT_EQ(relativePage->ShowRelativeList->currentIndex(), 0);
    EXPECT_EQ(relativePage->Search->text(), "");
    EXPECT_EQ(relativePage->RelativeList->RowCount(), 3) << "one row per selected segment";
}

// Marking

TEST_F(MatchGridCommandsTest, EachMarkingCommandAsksAndNoChangesNothing) {
    const QString warning = "Warning:  This may have unintended results so backup before using.";
    // The third entry is the beginning of the fourth, so a command matched by its start alone
    // would ask the wrong question.
    const struct {
        const char* entry;
        const char* title;
        QString message;
        QString explanation;
    } cases[] = {
        {"Mark shown DNA segments", "Mark All Displayed",
         "Change all matches displayed to Side = M and Group = Smith-Jones", warning},
        {"Mark All Unknown DNA Segments Triangulated With", "Mark All DNA Segments",
         "Mark all Unknown (?) DNA Segments on this profile that triangulated with Smith?",
         warning},
        {"Mark All Profiles that Triangulate With", "Mark Other Profiles",
         "Set group name for profiles that triangulate with this relative?", ""},
        {"Mark All Profiles that Triangulate With Displayed Segments", "Mark Other Profiles",
         "Set group name for profiles that triangulate with displayed relatives to the group "
         "name for that relative?",
         warning},
    };
    // One segment already marked and one unknown on another profile, plus a stored triangulation,
    // so the commands would have something to work on if the answer were ignored.
    const qint64 shown = AddSegments(smith, 1, 1.0, "Smith-Jones").first();
    const qint64 unknown = App::db->InsertRow(
        "Matches", {"ProfileId", "RelativeId", "Side", "Chr", "Start_Point", "End_Point"},
        {profile + 1, smith, "?", 1, 1.0, 11.0});
    App::db->InsertRow("Triangulations",
                       {"RelativeId1", "RelativeId2", "Chr", "Start_Point", "End_Point"},
                       {smith, jones, 1, 1.0, 11.0});
    page->AddMatches();
    for (const auto& test : cases) {
        // Cleared for each case so that a size of one means this command asked once.
        platform.questions.clear();
        page->MatchListBox->SetListIndex(0);
        // A mark the program would not write itself. A rebuild would fill the cell afresh, so
        // finding it later shows the list was left alone.
        page->MatchListBox->SetCell(0, kDaysColumn, "before");
        Answer(false);
        Choose(0, test.entry);
        ASSERT_EQ(platform.questions.size(), 1) << test.entry;
        EXPECT_EQ(platform.questions[0].title, test.title);
        EXPECT_EQ(platform.questions[0].message, test.message);
        EXPECT_EQ(platform.questions[0].explanation, test.explanation);
        EXPECT_EQ(page->MatchListBox->Cell(0, kDaysColumn), "before") << "no rebuild";
        EXPECT_EQ(MatchValue("Grp", unknown).toString(), "") << test.entry;
        EXPECT_EQ(MatchValue("Side", shown).toString(), "M") << test.entry;
    }
}

// Row 0 is the source with side M and group Smith. The unknown row takes both, even though it had
// the group Old, while the row with side B keeps its side.
TEST_F(MatchGridCommandsTest, MarkingShownSegmentsRewritesTheListedOnesAndRebuilds) {
    const QVector<qint64> ids = AddSegments(smith, 3);
    App::db->Execute("UPDATE Matches SET Side = '?', Grp = 'Old' WHERE Id = ?", {ids[1]});
    App::db->Execute("UPDATE Matches SET Side = 'B' WHERE Id = ?", {ids[2]});
    App::db->Execute("UPDATE Matches SET Grp = 'Smith' WHERE Id = ?", {ids[0]});
    page->AddMatches();
    page->MatchListBox->SetListIndex(0);
    Answer(true);
    Choose(0, "Mark shown DNA segments");
    EXPECT_EQ(MatchValue("Side", ids[1]).toString(), "M");
    EXPECT_EQ(MatchValue("Grp", ids[1]).toString(), "Smith");
    EXPECT_EQ(MatchValue("Side", ids[2]).toString(), "B");
    EXPECT_EQ(page->MatchListBox->Cell(1, kGroupColumn), "Smith") << "the list was rebuilt";
}

TEST_F(MatchGridCommandsTest, DisplayedGroupsReachTheRelativesSegmentsOfOtherProfiles) {
    AddSegments(smith, 1, 1.0, "Smith-Jones");
    const qint64 other = App::db->InsertRow(
        "Matches", {"ProfileId", "RelativeId", "Side", "Chr", "Start_Point", "End_Point"},
        {profile + 1, smith, "?", 1, 2.0, 10.0});
    // In the other profile's tree this group is paternal. The side is looked up there, so the
    // segment gets P although the source row has M.
    App::db->InsertRow("ProfileAhnentafel", {"ProfileId", "GrpName", "isPaternal"},
                       {profile + 1, "Smith-Jones", true});
    page->AddMatches();
    page->MatchListBox->SetListIndex(0);
    Answer(true);
    Choose(0, "Mark All Profiles that Triangulate With Displayed Segments");
    EXPECT_EQ(MatchValue("Grp", other).toString(), "Smith-Jones");
    EXPECT_EQ(MatchValue("Side", other).toString(), "P") << "the side in its own profile's tree";
}

// In-place edits

TEST_F(MatchGridCommandsTest, SideAndGroupEditsAreStoredInTheirStoredForm) {
    // The cases run on the same row one after another, each starting from what the last one left.
    // A side that is not accepted is stored as "?", an empty one included, and quotes and
    // apostrophes are taken out of a group.
    const qint64 id = AddSegments(smith, 1).first();
    page->AddMatches();
    ListBox* list = page->MatchListBox;
    const struct {
        int column;
        QString typed, shown, stored;
    } cases[] = {
        {kSideColumn, "p", "P", "P"},
        {kSideColumn, "MP", "?", "?"},
        {kSideColumn, "X", "?", "?"},
        {kGroupColumn, "O'Neil-\"Smith\"", "ONeil-Smith", "ONeil-Smith"},
        {kSideColumn, "", "?", "?"},
    };
    for (const auto& test : cases) {
        EXPECT_TRUE(page->MatchListBox_CellClick(0, test.column));
        // Writing with the edit role is what a closing editor does, so this runs the same storing
        // code without opening one.
        list->Model().setData(list->Model().index(0, test.column), test.typed, Qt::EditRole);
        EXPECT_EQ(list->Cell(0, test.column), test.shown) << qPrintable(test.typed);
        EXPECT_EQ(MatchValue(test.column == kSideColumn ? "Side" : "Grp", id).toString(),
                  test.stored);
    }
    EXPECT_FALSE(page->MatchListBox_CellClick(0, kCMsColumn));
    EXPECT_FALSE(page->MatchListBox_CellClick(0, kGraphColumn)) << "notes are not shown";
    // There is one row, so row 5 does not exist and the click has to be refused.
    EXPECT_FALSE(page->MatchListBox_CellClick(5, kSideColumn));
}

// Clicks as the pointer makes them: a click, and a double click that follows one.
TEST_F(MatchGridCommandsTest, AClickEditsItsCellOnlyWhenNoSecondClickMakesADoubleClick) {
    AddSegments(smith, 1);
    AddSegments(jones, 1, 30.0);
    App::Options.DisplayNotes = true;
    const int interval = QApplication::doubleClickInterval();
    // Shortened so the test need not wait long. The setting belongs to the whole application, so
    // it is put back at the end; the checks in between are EXPECT, which do not leave the test
    // early.
    QApplication::setDoubleClickInterval(40);
    window->show();
    window->myPagePanel()->SetSelectedPanelIndex(Main::kChromosomesPage);
    page->AddMatches();
    ListBox* list = page->MatchListBox;
    const auto at = [list](int row, int column) {
        return list->visualRect(list->Model().index(row, column)).center();
    };
    // The widget lying over the cell, or null when no editor is open there.
    const auto editor = [list](int row, int column) {
        return list->indexWidget(list->Model().index(row, column));
    };
    // These are the columns that a single click can edit, so a double click in them must cancel
    // the editor that its first click would have opened.
    for (const int column : {kSideColumn, kGroupColumn, kGraphColumn}) {
        window->myPagePanel()->SetSelectedPanelIndex(Main::kChromosomesPage);
        Click(at(1, column), true);
        // Three times the interval of 40, so an editor that was still to come would be open by
        // now.
        Wait(120);
        EXPECT_EQ(editor(1, column), nullptr) << column;
        EXPECT_EQ(window->RelativePage()->RelativeId, jones) << column;
        EXPECT_EQ(window->myPagePanel()->SelectedPanelIndex(), Main::kRelativeDetailPage);
        // Reset so that the next pass, and the single click after the loop, cannot succeed on a
        // value left from before.
        window->RelativePage()->RelativeId = -1;
    }
    window->myPagePanel()->SetSelectedPanelIndex(Main::kChromosomesPage);
    Click(at(0, kGroupColumn));
    // The editor has to wait until a second click can no longer follow.
    EXPECT_EQ(editor(0, kGroupColumn), nullptr) << "not before the interval";
    Wait(120);
    EXPECT_NE(editor(0, kGroupColumn), nullptr);
    EXPECT_EQ(window->RelativePage()->RelativeId, -1);
    QApplication::setDoubleClickInterval(interval);
}

TEST_F(MatchGridCommandsTest, ANoteEditStartsFromTheStoredNoteAndWritesOnlyAChange) {
    AddSegments(smith, 1);
    const qint64 pair = App::db->InsertRow(
        "RelativeToProfile", {"RelativeId", "ProfileId", "MRCA_Note", "Specific_Note"},
        {smith, profile, "line one\n~two", 1});
    App::db->Execute("UPDATE Relatives SET Short_Note = 'short' WHERE Id = ?", {smith});
    App::Options.DisplayNotes = true;
    page->AddMatches();
    ListBox* list = page->MatchListBox;
    // The cell has one line, so the line break of the stored note is shown as "/".
    EXPECT_EQ(list->Cell(0, kGraphColumn), "line one/~two");
    ASSERT_TRUE(page->MatchListBox_CellClick(0, kGraphColumn));
    EXPECT_EQ(list->EditText(0, kGraphColumn), "line one\n~two") << "the stored note";
    // Commits the text the editor started with. Had the shown form been taken instead, the line
    // break would have been lost for a "/" in the stored note.
    list->Model().setData(list->Model().index(0, kGraphColumn), "line one\n~two", Qt::EditRole);
    EXPECT_EQ(list->Cell(0, kGraphColumn), "line one/~two") << "unchanged: shown as before";
    // The flag set at insertion is still 1, so committing the unchanged note did not reset it.
    EXPECT_EQ(TableRows::Read("SELECT Specific_Note FROM RelativeToProfile").toInt(), 1);

    ASSERT_TRUE(page->MatchListBox_CellClick(0, kGraphColumn));
    // A word that could be taken for a boolean has to be stored as plain text.
    list->Model().setData(list->Model().index(0, kGraphColumn), "true", Qt::EditRole);
    EXPECT_EQ(list->Cell(0, kGraphColumn), "true");
    EXPECT_EQ(TableRows::Read("SELECT MRCA_Note FROM RelativeToProfile WHERE Id = ?", {pair}),
              "true");
    // The note shown came from the link between relative and profile, so the edit goes there and
    // the relative's own short note stays.
    EXPECT_EQ(TableRows::Read("SELECT Short_Note FROM Relatives WHERE Id = ?", {smith}), "short");

    App::Options.Privatize = true;
    EXPECT_FALSE(page->MatchListBox_CellClick(0, kGraphColumn)) << "a disguised note";
}

TEST_F(MatchGridCommandsTest, HeadingsSortWithTheirTieBreaksAndColumnZeroTakesNoPress) {
    const qint64 late = App::db->InsertRow(
        "Matches", {"ProfileId", "RelativeId", "Side", "Chr", "Start_Point", "End_Point", "cMs"},
        {profile, smith, "M", 1, 5.0, 20.0, 9.0});
    const qint64 early = App::db->InsertRow(
        "Matches", {"ProfileId", "RelativeId", "Side", "Chr", "Start_Point", "End_Point", "cMs"},
        {profile, smith, "M", 1, 5.0, 12.0, 30.0});
    const qint64 first = App::db->InsertRow(
        "Matches", {"ProfileId", "RelativeId", "Side", "Chr", "Start_Point", "End_Point", "cMs"},
        {profile, smith, "M", 1, 2.0, 40.0, 8.0});
    page->AddMatches();
    ListBox* list = page->MatchListBox;
    list->SetSortedColumn(kCMsColumn);
    list->Sort();
    // Sorted as numbers: 8, 9, 30. Sorted as text, 30 would come first.
    EXPECT_EQ(Tags(), QVector<qint64>({first, late, early}));
    list->SetSortedColumn(kStartColumn);
    list->Sort();
    // Two segments start at 5; the one ending at 12 comes before the one ending at 20.
    EXPECT_EQ(Tags(), QVector<qint64>({first, early, late})) << "equal starts by end";
    list->SetSortedColumn(kStartColumn, Qt::DescendingOrder);
    list->Sort();
    // Descending turns the tie break round as well, so the segment ending at 20 now comes before
    // the one ending at 12.
    EXPECT_EQ(Tags(), QVector<qint64>({late, early, first}));

    list->clearSelection();
    // Two pixels from the left edge lies in column 0. The selection is cleared first, so an index
    // of -1 shows that the press was ignored.
    MousePress(Qt::LeftButton, QPoint(2, PointOnRow(1).y()));
    EXPECT_EQ(list->ListIndex(), -1) << "a press in column 0 selects nothing";
    // Row 7 does not exist, and the general hint is given in that case.
    EXPECT_EQ(page->MatchListBox_HoverText(7, kSideColumn), "Right click for menu");
}

}  // namespace
