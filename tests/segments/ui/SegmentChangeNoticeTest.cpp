// The chromosome browser's segment writes against the relative page's DNA
// Comparison tab: once a command or an in-place edit of the browser has
// changed a segment of the relative shown there, the tab lists the stored
// segments and its box shows the stored hidden flag; with edits pending in
// the box the tab waits, and its box never saves onto a segment it does not show.

#include <QMenu>
#include <functional>

#include "ancestors/ui/AncestorContainer.h"
#include "app/MainLink.h"
#include "common/SelectBy.h"
#include "maintenance/CleanupRoutines.h"
#include "maintenance/MRCAGroupAssignment.h"
#include "relatives/ui/RelativeContainer.h"
#include "segments/SegmentMenu.h"
#include "segments/ui/MRCAContainer.h"
#include "segments/ui/MatchGridFixture.h"
#include "support/TableRows.h"
#include "ui/ContextMenus.h"
#include "ui/CustomButton.h"
#include "ui/CustomCheckBox.h"
#include "ui/CustomRadioButton.h"
#include "ui/CustomTextField.h"
#include "ui/PagePanel.h"

namespace {

// The window's link with the notices counted: every call goes on to the window.
class CountingLink : public MainLink {
  public:
    explicit CountingLink(Main& main) : m_main(main) {}
    void SetTitle(const QString& title) override { m_main.SetTitle(title); }
    void SetVersionFooter(const QString& text) override { m_main.SetVersionFooter(text); }
    void SetStatus(const QString& text) override { m_main.SetStatus(text); }
    void ClearCurrentProfile() override { m_main.ClearCurrentProfile(); }
    void SetResetRelativeList() override { m_main.SetResetRelativeList(); }
    void LoadGroupNames() override { m_main.LoadGroupNames(); }
    void LoadProfileNames() override { m_main.LoadProfileNames(); }
    void LoadSources() override { m_main.LoadSources(); }
    void AddImportMenu() override { m_main.AddImportMenu(); }
    void LoadOptionsPage() override { m_main.LoadOptionsPage(); }
    void DisplayVersionMsg() override { m_main.DisplayVersionMsg(); }
    void UpgradeAncestors() override { m_main.UpgradeAncestors(); }
    void StartTimers() override { m_main.StartTimers(); }
    void InstallMenuBar() override { m_main.InstallMenuBar(); }
    bool CheckForChange(bool noQuestion) override { return m_main.CheckForChange(noQuestion); }
    MatchPageControls* MatchPage() override { return m_main.MatchPage(); }
    std::optional<qint64> CurrentProfileId() const override { return m_main.CurrentProfileId(); }
    void SetCurrentProfile(qint64 id) override { m_main.SetCurrentProfile(id); }
    void SetProfile(qint64 id) override { m_main.SetProfile(id); }
    void RemoveRelatives(const QSet<qint64>& ids) override { m_main.RemoveRelatives(ids); }
    // The notice is copied before it is passed on, so the pages still react as they do without the
    // counting.
    void RecordsChanged(const RecordChanges& changes) override {
        notices.append(changes);
        m_main.RecordsChanged(changes);
    }

    // Kept in the order sent, across writes, until the test clears it.
    QVector<RecordChanges> notices;

  private:
    // Only a reference is held, so the window has to outlive the link.
    Main& m_main;
};

class SegmentChangeNoticeTest : public MatchGridFixture {
  protected:
    // The relatives are stored here without segments; a test calls AddData for those, and may call
    // it again without doubling the relatives.
    void SetUp() override {
        MatchGridFixture::SetUp();
        smith = Relative("Smith");
        jones = Relative("Jones");
        relativePage = window->RelativePage();
        dna = relativePage->AssignMRCAs;
    }

    // Smith's segments: a marked one, an unknown one of each profile; Jones's
    // unknown one; a triangulation of the two.
    void AddData() {
        // Emptying both tables lets a loop call this before each write and start from equal rows.
        // The members marked and unknown are set anew each time, so a lambda that runs later has
        // to read them through this rather than keep a copied Id.
        App::db->Execute("DELETE FROM Matches");
        App::db->Execute("DELETE FROM Triangulations");
        // On chromosome 1 the current profile's segments run from 1 to 11, 2 to 12 and 3 to 13, so
        // they overlap one another, and the triangulation below spans 1 to 11. That gives the
        // overlap and triangulation commands something to find.
        marked = AddSegment(smith, profile, 1.0, "M", "Smith-Jones");
        unknown = AddSegment(smith, profile, 2.0, "?", "");
        // This one belongs to the fixture's second profile. The tab is expected to list it too,
        // since Stored selects by relative and not by profile.
        AddSegment(smith, profile + 1, 1.0, "?", "");
        AddSegment(jones, profile, 3.0, "?", "");
        App::db->InsertRow("Triangulations",
                           {"RelativeId1", "RelativeId2", "Chr", "Start_Point", "End_Point"},
                           {smith, jones, 1, 1.0, 11.0});
    }
    static qint64 AddSegment(qint64 relative, qint64 profileId, double start, const QString& side,
                             const QString& group) {
        return App::db->InsertRow(
            "Matches",
            {"ProfileId", "RelativeId", "Side", "Grp", "Chr", "Start_Point", "End_Point", "cMs",
             "Match_Source"},
            {profileId, relative, side, group, 1, start, start + 10, 20.0, 2});
    }
    // Smith on the relative page with the segment in its box, and the browser's list.
    void ShowBoth(qint64 segmentId) {
        // A failed ASSERT leaves only this helper, not the test that called it. The relative page
        // is loaded first, so the browser's later writes concern a relative already shown there.
        ASSERT_TRUE(relativePage->LoadRelativeRecord(smith, segmentId));
        page->AddMatches();
    }
    // The result is -1 when the browser does not list the segment, which Choose then reports as a
    // failure.
    int BrowserRow(qint64 segmentId) const { return int(Tags().indexOf(segmentId)); }
    // Rows are found by their tag, because the position of a segment in the tab depends on the
    // list's order; -1 means it is not listed.
    int TabRow(qint64 segmentId) const {
        for (int row = 0; row < dna->MatchList->RowCount(); ++row)
            if (dna->MatchList->RowTag(row).toLongLong() == segmentId) return row;
        return -1;
    }
    // Opens the browser's menu on the row and chooses the entry, answering every question yes.
    void Choose(int row, const QString& entry) {
        // Stops on the -1 of a segment that is not listed, before a menu is opened on no row.
        ASSERT_GE(row, 0);
        page->MatchListBox->SetListIndex(row);
        const QPoint at =
            page->MatchListBox->visualRect(page->MatchListBox->Model().index(row, 1)).center();
        QMenu menu;
        // The action is run only after the menu has been built for this row, as it would be after
        // a right click.
        page->MatchListBox_ConstructContextualMenu(menu, at);
        // Up to four questions are answered; the clear below drops unused answers, which would
        // otherwise reply to a later question of the test.
        platform.answers.assign(4, Platform::Answer::Action);
        page->MatchListBox_ContextualMenuAction(entry);
        platform.answers.clear();
    }
    // Each stored segment of Smith's as "id side group", and each row of the tab's list.
    QStringList Stored() const {
        // Ordered by Id, to match the key order of Listed. A marked segment with Id 7 reads "7 M
        // Smith-Jones". The hidden flag is not part of the text, so tests compare it separately
        // through StoredHidden.
        QStringList rows;
        for (RowSet row = App::db->Query(
                 "SELECT Id, Side, Grp FROM Matches WHERE RelativeId = ? ORDER BY Id", {smith});
             !row.AfterLastRow(); row.MoveToNextRow())
            rows.append(
                QString("%1 %2 %3").arg(row.Integer("Id")).arg(row.Text("Side"), row.Text("Grp")));
        return rows;
    }
    QStringList Listed() const {
        // The map sorts by Id, so the result can be compared with Stored whatever order the tab
        // shows its rows in.
        QMap<qint64, QString> rows;
        ListBox* list = dna->MatchList;
        for (int row = 0; row < list->RowCount(); ++row)
            rows.insert(list->RowTag(row).toLongLong(),
                        QString("%1 %2 %3")
                            .arg(list->RowTag(row).toLongLong())
                            .arg(list->Cell(row, MRCAContainer::kSideColumn),
                                 list->Cell(row, MRCAContainer::kGroupColumn)));
        return rows.values();
    }
    // A flag that was never set is NULL and counts as not hidden.
    static bool StoredHidden(qint64 segmentId) {
        return TableRows::Read("SELECT IFNULL(isHidden, 0) FROM Matches WHERE Id = ?", {segmentId})
            .toBool();
    }
    // The segment in the box is taken to be that of the selected row, and -1 stands for no
    // selection.
    qint64 BoxSegment() const {
        const int row = dna->MatchList->ListIndex();
        return row < 0 ? -1 : dna->MatchList->RowTag(row).toLongLong();
    }

    qint64 smith = -1;
    qint64 jones = -1;
    qint64 marked = -1;
    qint64 unknown = -1;
    RelativeContainer* relativePage = nullptr;
    MRCAContainer* dna = nullptr;
};

}  // namespace

TEST_F(SegmentChangeNoticeTest, ADeleteOnTheBrowserLeavesTheTabsListAndKeepsItsBox) {
    AddData();
    ShowBoth(marked);
    // The row has to be there beforehand, or its absence after the delete would prove nothing.
    ASSERT_GE(TabRow(unknown), 0);
    Choose(BrowserRow(unknown), "Delete DNA segment");
    ASSERT_EQ(TableRows::Count("Matches", "Id = ?", {unknown}), 0);
    EXPECT_EQ(TabRow(unknown), -1);
    EXPECT_EQ(Listed(), Stored());
    EXPECT_EQ(BoxSegment(), marked) << "the segment shown stays shown";
    // Side M belongs to the marked segment, while the deleted one had side "?", so the box still
    // holds the right values after the list was reloaded.
    EXPECT_TRUE(dna->btnM->isChecked());
}

TEST_F(SegmentChangeNoticeTest, AHideOnTheBrowserShowsInTheBox) {
    AddData();
    page->btnHidden->setChecked(true);  // hidden segments stay listed to be unhidden
    ShowBoth(marked);
    // The same entry toggles the flag: the first round stores true, the second puts false back.
    for (const bool hidden : {true, false}) {
        Choose(BrowserRow(marked), "Hide/Unhide DNA segment");
        ASSERT_EQ(StoredHidden(marked), hidden);
        EXPECT_EQ(BoxSegment(), marked);
        EXPECT_EQ(dna->Hidden->isChecked(), hidden);
        EXPECT_FALSE(dna->HasSegmentEdits()) << "the box shows the stored flag";
    }
}

// The box's typed note keeps the tab as it was until it is saved or dropped;
// a click meanwhile on the deleted segment's row shows no segment, so that
// Save Segment cannot put the side chosen onto the segment shown before.
TEST_F(SegmentChangeNoticeTest, WithABoxEditTheTabWaitsAndSavesOnlyTheSegmentItShows) {
    AddData();
    ShowBoth(marked);
    // Left unsaved, this note is the pending edit that makes the tab hold back its reload.
    dna->MatchNote->setText("typed note");
    Choose(BrowserRow(unknown), "Delete DNA segment");
    ASSERT_EQ(TableRows::Count("Matches", "Id = ?", {unknown}), 0);
    EXPECT_EQ(dna->MatchNote->text(), "typed note");
    ASSERT_GE(TabRow(unknown), 0) << "the pending edit holds the reload back";

    // Cleared so that the size check below counts only the question raised by the click.
    platform.questions.clear();
    platform.answers = {Platform::Answer::Action};  // go on without saving
    // The row is still listed although its segment is gone from the table, so the click asks for a
    // record that cannot be read.
    dna->MatchList->SetListIndex(TabRow(unknown));
    ASSERT_EQ(platform.questions.size(), 1);
    EXPECT_EQ(platform.questions.at(0).title, "DNA Segment Changed");
    EXPECT_EQ(dna->DNAComparison->text(), "No Segment Selected");
    EXPECT_FALSE(dna->btnSaveMatch->isEnabled());
    EXPECT_EQ(dna->MatchNote->text(), "");
    // A side is chosen while no segment is shown; if the tab still remembered the marked segment,
    // a save would turn its M into P.
    dna->btnP->setChecked(true);
    const QStringList before = Stored();
    // Calling the handler directly bypasses the disabled button, so the handler itself has to
    // refuse the save.
    dna->btnSaveMatch_MouseUp(0, 0);
    EXPECT_EQ(Stored(), before) << "no segment was written";

    // Shown again with nothing pending, the page reads the relative again.
    window->myPagePanel()->SetSelectedPanelIndex(Main::kRelativeDetailPage);
    // The reload that the note held back takes place now, and the deleted segment's row goes with
    // it.
    EXPECT_EQ(TabRow(unknown), -1);
    EXPECT_EQ(Listed(), Stored());
}

// Every command of the browser's menu and every in-place edit of a side or
// group, run on Smith's marked segment: whichever changes Smith's stored
// segments leaves the tab listing what is stored.
TEST_F(SegmentChangeNoticeTest, EveryBrowserWriteOfTheShownRelativesSegmentsReachesTheTab) {
    struct Write {
        QString name;
        std::function<void()> run;
    };
    // The writes are only collected here and run later, one at a time, each on fresh data.
    QVector<Write> writes;
    for (const SegmentMenu::Submenu& submenu :
         SegmentMenu::MenuFor(Globals::eSelectBy::ProfileChromosome))
        for (const SegmentMenu::Entry& entry : submenu.entries) {
            if (entry.isSeparator()) continue;
            // The entry's text is copied into the lambda, which runs after the loop variable is
            // gone, while the row is looked up at run time because AddData replaces the segments
            // in between.
            writes.append(
                {entry.text, [this, text = entry.text] { Choose(BrowserRow(marked), text); }});
        }
    for (const int column : {kSideColumn, kGroupColumn})
        writes.append({QString("edit of column %1").arg(column), [this, column] {
                           ListBox* list = page->MatchListBox;
                           const int row = BrowserRow(marked);
                           // The page has to accept the click on the cell before a value is set,
                           // as when a user edits in place.
                           ASSERT_TRUE(page->MatchListBox_CellClick(row, column));
                           // Both values differ from the "M" and "Smith-Jones" that AddData
                           // stores, so each edit is a real change.
                           list->Model().setData(list->Model().index(row, column),
                                                 column == kSideColumn ? "P" : "Ray", Qt::EditRole);
                       }});
    // Names of the writes that changed something. Without the check of this list at the end, a
    // menu whose commands did nothing would pass, since each round would be skipped.
    QStringList writers;
    for (const Write& write : writes) {
        SCOPED_TRACE(write.name.toStdString());
        // Page, display option and filters are set again in each round, so that what one command
        // did to them does not decide what the next one finds.
        window->myPagePanel()->SetSelectedPanelIndex(Main::kChromosomesPage);
        page->DisplayOption = Globals::eSelectBy::ProfileChromosome;
        AddData();
        page->btnHidden->setChecked(true);
        page->btnUnknown->setChecked(true);
        ShowBoth(marked);
        const QStringList before = Stored();
        // The tab has to agree with the database before the write; only then does agreement
        // afterwards show that the change reached it.
        ASSERT_EQ(Listed(), before);
        const bool hidden = StoredHidden(marked);
        write.run();
        // Entries that leave Smith's sides, groups and rows and the marked segment's flag alone
        // have nothing to pass on. The flag is compared by itself because Stored leaves it out.
        if (Stored() == before && StoredHidden(marked) == hidden) continue;
        writers.append(write.name);
        EXPECT_EQ(Listed(), Stored());
        // After a delete the box may show another segment or none, so the flag is compared only
        // while the marked one is still there.
        if (BoxSegment() == marked) {
            EXPECT_EQ(dna->Hidden->isChecked(), StoredHidden(marked));
        }
    }
    // The data gives each of these something to change.
    for (const char* writer :
         {"Mark shown DNA segments", "Mark All Profiles that Triangulate With",
          "Mark All Profiles that Triangulate With Displayed Segments",
          "Mark All Unknown DNA Segments Triangulated With", "Hide/Unhide DNA segment",
          "Delete DNA segment", "Delete DNA Segments Currently Displayed",
          "Delete Unknown Segments on this Chromosome"})
        EXPECT_TRUE(writers.contains(writer)) << writer;
}

// The ancestors page's "Update MRCAs" renames the MRCA texts of the group's
// segments; the DNA Comparison tab's box then holds the new ones.
TEST_F(SegmentChangeNoticeTest, AnMRCARenameOnTheAncestorsPageReachesTheTab) {
    AddData();
    // Written before the page is loaded, so that the box starts with the old spelling.
    App::db->Execute("UPDATE Matches SET Paternal_MRCA = 'Smyth, Jon (2)' WHERE Id = ?", {marked});
    App::db->InsertRow("GroupNames", {"GroupName", "Paternal_MRCA", "Maternal_MRCA"},
                       {"Smith-Jones", "Smith, John", "Jones, Mary"});
    // In Ahnentafel numbering 4 is the father's father, two generations back, which agrees with
    // Generation 2, sex M and the paternal flag.
    App::db->InsertRow("ProfileAhnentafel",
                       {"ProfileId", "Seq", "Generation", "Name", "Sex", "isPaternal", "GrpName"},
                       {profile, 4, 2, "Smith, John", "M", true, "Smith-Jones"});
    ShowBoth(marked);
    // Proves that the old text was in the box, so the new one at the end can only have come from
    // the rename.
    ASSERT_EQ(dna->pMRCA, "Smyth, Jon (2)");
    AncestorContainer& ancestors = *window->AncestorPage();
    ancestors.btnBoth->setChecked(true);
    ancestors.LoadAncestors();
    ancestors.AncestorList->Model().Publish();
    ASSERT_EQ(ancestors.AncestorList->RowCount(), 1);
    ancestors.AncestorList->SetListIndex(0);
    // Queued before the action, to answer the question it asks.
    platform.answers = {Platform::Answer::Action};
    ASSERT_TRUE(
        ancestors.AncestorList_ContextualMenuAction(AncestorContainer::MenuAction::UpdateMRCAs));
    // The name is replaced and the "(2)" stays: "Smyth, Jon (2)" becomes "Smith, John (2)". This
    // checks the database, the last line the box.
    ASSERT_EQ(TableRows::Read("SELECT Paternal_MRCA FROM Matches WHERE Id = ?", {marked}),
              "Smith, John (2)");
    EXPECT_EQ(dna->pMRCA, "Smith, John (2)");
}

// Every write of the DNA Comparison tab, found through its two menus, its
// cell edits and Save Segment: whichever changes a stored segment tells the
// pages once, as the relative page's own.
TEST_F(SegmentChangeNoticeTest, EveryWriteOfTheDNAComparisonTabTellsThePagesOnce) {
    struct Write {
        QString name;
        std::function<void()> run;
    };
    QVector<Write> writes;
    // The menus below are asked of the live tab, so it needs a relative and a segment before they
    // are built.
    AddData();
    ShowBoth(marked);
    // An entry with items is a submenu and contributes those items; one without contributes its
    // own text. Separators are left out.
    for (const ContextMenus::Entry& entry : dna->MatchList_ConstructContextualMenu({1, 1}))
        for (const QString& item : entry.items.isEmpty() ? QStringList{entry.text} : entry.items)
            if (item != "-")
                writes.append({"segment list: " + item,
                               [this, item] { dna->MatchList_ContextualMenuAction(item); }});
    // Fills the relatives list before its menu is built.
    dna->ShowRelatives(Globals::eSelectBy::Overlapping);
    for (const ContextMenus::Entry& entry : dna->OverlappingSegmentList_ConstructContextualMenu())
        for (const QString& item : entry.items.isEmpty() ? QStringList{entry.text} : entry.items)
            // The pasted segment search goes to the import, which stores triangulations.
            if (item != "-" && !item.startsWith("Add Triangulations from"))
                writes.append({"relatives list: " + item, [this, item] {
                                   dna->OverlappingSegmentList_ContextualMenuAction(item);
                               }});
    // The marked segment has side M, so choosing P gives the save something to write.
    writes.append({"Save Segment", [this] {
                       dna->btnP->setChecked(true);
                       dna->btnSaveMatch_MouseUp(0, 0);
                   }});
    for (const int column : {MRCAContainer::kSideColumn, MRCAContainer::kGroupColumn})
        writes.append({QString("segment list edit of column %1").arg(column), [this, column] {
                           ListBox* list = dna->MatchList;
                           const int row = TabRow(marked);
                           ASSERT_TRUE(dna->MatchList_CellClick(row, column));
                           list->Model().setData(list->Model().index(row, column),
                                                 column == MRCAContainer::kSideColumn ? "P" : "Ray",
                                                 Qt::EditRole);
                       }});
    writes.append({"relatives list edit of the side", [this] {
                       ListBox* list = dna->OverlappingSegmentList;
                       // With an empty list there would be no cell to edit, so a row is required
                       // before the click.
                       ASSERT_GT(list->RowCount(), 0);
                       ASSERT_TRUE(dna->OverlappingSegmentList_CellClick(
                           0, MRCAContainer::kRelativeSideColumn));
                       list->Model().setData(
                           list->Model().index(0, MRCAContainer::kRelativeSideColumn), "P",
                           Qt::EditRole);
                   }});
    // Each stored segment by Id: its relative and the columns the tab writes.
    const auto allSegments = [] {
        // Keyed by Id, so that a segment can be compared with itself before and after a write. The
        // relative is kept beside the values to tell later whose segments changed.
        QMap<qint64, std::pair<qint64, QString>> rows;
        for (RowSet row = App::db->Query("SELECT * FROM Matches"); !row.AfterLastRow();
             row.MoveToNextRow()) {
            QStringList values;
            for (const char* column :
                 {"Side", "Grp", "Paternal_MRCA", "Maternal_MRCA", "Notes", "isHidden"})
                values.append(row.Text(column));
            rows.insert(row.Integer("Id"), {row.Integer("RelativeId"), values.join('|')});
        }
        return rows;
    };
    QStringList writers;
    // Declared outside the loop and installed only around each write, so that notices from
    // preparing the data are not counted.
    CountingLink link(*window);
    for (const Write& write : writes) {
        SCOPED_TRACE(write.name.toStdString());
        AddData();
        ShowBoth(marked);
        dna->ShowRelatives(Globals::eSelectBy::Overlapping);
        // Selects the marked segment again after the relatives list is filled, so each write
        // starts from the same selection.
        dna->MatchList->SetListIndex(TabRow(marked));
        const auto before = allSegments();
        MainLink::Install(&link);
        link.notices.clear();
        platform.answers.assign(4, Platform::Answer::Action);
        write.run();
        platform.answers.clear();
        // The window has to be the link again before the next round prepares its data, and before
        // the counting link goes out of scope.
        MainLink::Install(window.get());
        const auto after = allSegments();
        // Writes that left the compared columns alone are not held to the rule of one notice.
        if (after == before) continue;
        writers.append(write.name);
        QSet<qint64> changed;
        // For a deleted segment after.value gives an empty pair, which differs from the stored
        // one, so its relative counts as changed as well.
        for (auto row = before.cbegin(); row != before.cend(); ++row)
            if (after.value(row.key()) != row.value()) changed.insert(row.value().first);
        int told = 0;
        for (const RecordChanges& notice : link.notices) {
            // Notices about other kinds of records are passed over; they do not count towards the
            // one expected.
            if (!notice.Has(RecordChanges::Segments)) continue;
            ++told;
            EXPECT_EQ(notice.writer, relativePage);
            // The notice has to cover each relative whose segments changed, because a page showing
            // one that was left out would keep old rows.
            for (const qint64 relative : changed) EXPECT_TRUE(notice.Touches(relative));
        }
        // With no notice the other pages would go stale, and a second one would make them handle
        // the same change twice.
        EXPECT_EQ(told, 1);
    }
    // Guards against a run in which nearly every write was skipped for changing nothing.
    EXPECT_GE(writers.size(), 6) << writers.join(", ").toStdString();
}

// The database routines that hide, delete or assign stored segments: after
// each, the DNA Comparison tab lists what is stored.
TEST_F(SegmentChangeNoticeTest, RoutinesThatWriteSegmentsReachTheTab) {
    const struct {
        const char* name;
        std::function<void()> run;
    } routines[] = {
        {"review: hide",
         [this] {
             // Hiding changes only the flag, so this case is seen through StoredHidden and not
             // through Stored.
             CleanupRoutines::ApplyReview({{CleanupRoutines::kHideFalsePositive, "", marked}});
         }},
        {"review: delete",
         [this] {
             CleanupRoutines::ApplyReview({{CleanupRoutines::kSegment, "", unknown}});
         }},
        {"segment data removal", [] { CleanupRoutines::RemoveSegmentData(); }},
        {"MRCA group assignment",
         [this] {
             // Neither of these two updates alters what Stored reads of Smith: this one sets an
             // MRCA text, the next moves a segment of Jones. A difference found afterwards
             // therefore comes from the assignment itself.
             App::db->Execute("UPDATE Matches SET Maternal_MRCA = 'Ann Doe (3)' WHERE Id = ?",
                              {marked});
             // Jones's segment now starts at 1.5 and still ends at 13, so it shares 1.5 to 11 with
             // the marked one, 9.5 of its 10.
             App::db->Execute(
                 "UPDATE Matches SET ProfileId = ?, Start_Point = 1.5 WHERE "
                 "RelativeId = ? AND Side = '?'",
                 {profile, jones});
             MRCAGroupAssignment::AssignSegmentsToMRCAGroups();
         }},
    };
    for (const auto& routine : routines) {
        SCOPED_TRACE(routine.name);
        AddData();
        ShowBoth(marked);
        const QStringList before = Stored();
        const bool hidden = StoredHidden(marked);
        platform.answers.assign(4, Platform::Answer::Action);
        routine.run();
        platform.answers.clear();
        // Unlike the loop over the browser's menu, no routine may be skipped here: each has to
        // change a row or the flag.
        ASSERT_TRUE(Stored() != before || StoredHidden(marked) != hidden) << "nothing written";
        EXPECT_EQ(Listed(), Stored());
        // A routine that removes the marked segment leaves no flag of it to compare.
        if (BoxSegment() == marked) {
            EXPECT_EQ(dna->Hidden->isChecked(), StoredHidden(marked));
        }
    }
}
