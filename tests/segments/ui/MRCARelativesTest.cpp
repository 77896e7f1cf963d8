/*
 * Drives the relatives list on the DNA tab through its display modes, context menu and cell edits,
 * and checks the rows shown, the title label, the clipboard and what is stored. SetUp writes five
 * relatives with segments and Triangulations rows straight into the database and then loads Ann,
 * so each test starts from the same known data. A test that changes stored rows afterwards loads
 * the record again where the tab has to pick the change up. Answers to questions are queued on the
 * platform before the command that asks.
 */
#include "common/SelectBy.h"
#include "import/CsvExport.h"
#include "relatives/ui/RelativePageFixture.h"
#include "support/StatementCounter.h"

#include <functional>

namespace {

using namespace Globals::eSelectBy;

// The DNA Comparison tab's relatives list for Ann (on the page) and her
// matches Bob, Cy, Di and Ed on chromosome 3 of the current profile; Bob and
// Cy are ICW with Ann, Bob and Di with Cy.
class MRCARelativesTest : public RelativePageFixture {
  protected:
    // The relatives come first because segments and pairs refer to their ids, and the record is
    // loaded last so that the page reads finished data.
    void SetUp() override {
        RelativePageFixture::SetUp();
        dna = page->AssignMRCAs;
        ann = Relative("Ann", 300);
        bob = Relative("Bob", 100);
        cy = Relative("Cy", 99.5);
        di = Relative("Di", 10);
        ed = Relative("Ed", 9.9);
        // The reference the other segments are measured against. Within 14 to 30, Bob's rows share
        // 14-20 (6) and 25-30 (5), Cy's shares 14-18 (4) and Ed's shares 14-30 (16). The tests
        // list Bob and Ed but not Cy, so the smallest accepted overlap lies above 4 and not above
        // 5.
        selected = Segment(ann, 14, 30, 40);
        Segment(bob, 10, 20, 12);   // overlaps by 5 at the start
        Segment(bob, 25, 40, 11);   // a second row of Bob
        Segment(cy, 10, 18, 15);    // overlaps by 4 only
        Segment(di, 13, 31, 9);     // below the minimum cM
        Segment(ed, 12, 35, 0);     // 0 cM is never dropped
        Pair(ann, bob, 3, 12, 32);  // Bob triangulates with Ann on the segment
        Pair(cy, ann, 0, 0, 0);     // Cy is only ICW
        // A second pair of Bob and Ann, stored with the ids the other way round and on another
        // chromosome. Lookups have to accept either order of the ids and still list Bob once in
        // the list by relative.
        Pair(bob, ann, 7, 1, 9);
        Pair(cy, bob, 0, 0, 0);
        Pair(di, cy, 0, 0, 0);
        page->LoadRelativeRecord(ann, selected);
    }
    // The family group is the name plus "s", so "Bobs" in a cell can be told from the name itself.
    // Returns the id of the relative, not that of the profile link.
    qint64 Relative(const QString& name, double shared) const {
        const qint64 id = Add("Relatives", {{"Relative_Name", name}, {"FamilyGroup", name + "s"}});
        Add("RelativeToProfile",
            {{"RelativeId", id}, {"ProfileId", profile}, {"DNA_Shared", shared}, {"Side", "?"}});
        return id;
    }
    // The row carries its own copy of the name, taken when it is inserted. A later UPDATE of
    // Relatives does not reach that copy.
    qint64 Segment(qint64 relative, double start, double end, double cMs) const {
        return Add("Matches", {{"ProfileId", profile},
                               {"RelativeId", relative},
                               {"Chr", 3},
                               {"Start_Point", start},
                               {"End_Point", end},
                               {"cMs", cMs},
                               {"Relative_Name", StoredText(relative, "Relative_Name")},
                               {"Side", "?"}});
    }
    // Chromosome 0 with zero start and end stands for a pair that is ICW without a known shared
    // segment. The order of the two ids is kept as given.
    static void Pair(qint64 first, qint64 second, qint64 chr, double start, double end) {
        Add("Triangulations", {{"RelativeId1", first},
                               {"RelativeId2", second},
                               {"Chr", chr},
                               {"Start_Point", start},
                               {"End_Point", end},
                               {"cMs", 20.0}});
    }
    // Each row as "name start-end".
    QStringList Rows() const {
        // In the lists by relative the start and end cells are empty, so a row reads "Ann -"
        // there.
        QStringList rows;
        const ListBox* list = dna->OverlappingSegmentList;
        for (int row = 0; row < list->RowCount(); ++row)
            rows.append(list->Cell(row, 0) + " " + list->Cell(row, 3) + "-" + list->Cell(row, 4));
        return rows;
    }
    // An entry with a submenu becomes "title: first, second", others give their text alone.
    // Separators show up as "-".
    QStringList Menu() const {
        QStringList items;
        for (const ContextMenus::Entry& entry :
             dna->OverlappingSegmentList_ConstructContextualMenu())
            items.append(entry.items.isEmpty() ? entry.text
                                               : entry.text + ": " + entry.items.join(", "));
        return items;
    }
    // The loop does not stop at the first match, so for a relative with two rows the lower one is
    // chosen last. A relative that is not listed leaves the selection as it was.
    void Pick(qint64 relative) const {
        for (int row = 0; row < dna->OverlappingSegmentList->RowCount(); ++row)
            if (dna->OverlappingSegmentList->RowTag(row).toLongLong() == relative)
                dna->OverlappingSegmentList->SetListIndex(row);
    }

    // Belongs to the page; the test just borrows it.
    MRCAContainer* dna = nullptr;
    qint64 ann = -1, bob = -1, cy = -1, di = -1, ed = -1, selected = -1;
};

// Di fails on cM and Cy on overlap in all three modes. Ed overlaps but has no pair with Ann, so he
// appears under Overlapping and drops out of the other two. Bob's chromosome 3 pair brings in both
// of his rows.
TEST_F(MRCARelativesTest, EachSegmentModeListsItsRowsSortedByStart) {
    const struct {
        qint64 mode;
        QStringList rows;
        QString title;
        bool calcShown;
    } cases[] = {
        {Overlapping,
         {"Bob 10.0-20.0", "Ed 12.0-35.0", "Ann 14.0-30.0", "Bob 25.0-40.0"},
         "Relatives Overlapping on Profile Segment Selected and Ann",
         false},
        {Triangulations,
         {"Bob 10.0-20.0", "Ann 14.0-30.0", "Bob 25.0-40.0"},
         "Possible Triangulations with Profile and Ann",
         true},
        {ICWOnSegment,
         {"Bob 10.0-20.0", "Ann 14.0-30.0", "Bob 25.0-40.0"},
         "Relatives ICW both Profile and Ann",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        dna->ShowRelatives(c.mode);
        EXPECT_EQ(Rows(), c.rows);
        EXPECT_EQ(dna->SegmentsLabel->text(), c.title);
        // isVisibleTo asks whether the button would show if dna did, so the check does not depend
        // on a window being on screen.
        EXPECT_EQ(dna->btnCalc->isVisibleTo(dna), c.calcShown);
        // A row's tag is the id of the relative, not that of the segment, so Bob's two rows carry
        // the same tag.
        EXPECT_EQ(dna->OverlappingSegmentList->RowTag(0).toLongLong(), bob);
        // Bob's own record holds "Bobs", but a segment row does not show it here. The list by
        // relative does, in this same column.
        EXPECT_EQ(dna->OverlappingSegmentList->Cell(0, 10), "");
        EXPECT_EQ(dna->OverlappingSegmentList->Cell(0, 13), "-1");
    }
    // Run last so there are rows and a title from the previous mode to clear away.
    dna->ShowRelatives(MRCAContainer::HideList);
    EXPECT_TRUE(Rows().isEmpty());
    EXPECT_EQ(dna->SegmentsLabel->text(), "Right click to set Relative's Display Option");
}

TEST_F(MRCARelativesTest, AllICWListsEachRelativeOnceByTotalAboveTheMinimum) {
    // The menu spells this entry with capitals; the lower case text shows that commands are
    // matched regardless of case.
    dna->OverlappingSegmentList_ContextualMenuAction("show all icw relatives");
    EXPECT_EQ(dna->SelectBy, MRCAContainer::AllICW);
    // This list is not about one segment, so the segment selected by SetUp is dropped.
    EXPECT_EQ(dna->MatchList->ListIndex(), -1);
    // Bob shares two rows with Ann; Ann herself is listed as her own first ICW.
    EXPECT_EQ(Rows(), QStringList({"Ann -", "Bob -", "Cy -"}));
    EXPECT_EQ(dna->SegmentsLabel->text(), "Relatives ICW Pat and Ann");
    EXPECT_EQ(dna->OverlappingSegmentList->Cell(1, 5), "100.0");
    EXPECT_EQ(dna->OverlappingSegmentList->Cell(1, 6), "3rd Cousin");
    EXPECT_EQ(dna->OverlappingSegmentList->Cell(1, 10), "Bobs");
    EXPECT_EQ(dna->OverlappingSegmentList->Cell(2, 13), "-1");
    EXPECT_TRUE(dna->MutualrIds.isEmpty());
}

// Counts the statements for five relatives and again with forty more. Equal counts mean that no
// query is run per row.
TEST_F(MRCARelativesTest, ListsAndTheTriangulationCopyReadInSetsWhateverTheirLength) {
    App::Options.CalcRelationship = true;
    // The counter exists just around the run, so loading the record beforehand is not counted.
    const auto statementsOf = [](const std::function<void()>& run) {
        const StatementCounter counter(*App::db);
        run();
        return counter.CountBesidesListedIds();
    };
    // Each measurement begins with a fresh load. The braced list is evaluated in order, so
    // afterwards the clipboard holds the triangulation copy and the list shows AllICW, which the
    // checks after the second measurement rely on.
    const auto countsOfEachWay = [&] {
        page->LoadRelativeRecord(ann, selected);
        return QVector<int>{
            statementsOf([this] { dna->ShowRelatives(Overlapping); }),
            statementsOf([this] {
                dna->OverlappingSegmentList_ContextualMenuAction(
                    "Copy DNA Segments used in Triangulations to Clipboard");
            }),
            statementsOf([this] { dna->ShowRelatives(MRCAContainer::AllICW); }),
        };
    };
    const QVector<int> few = countsOfEachWay();
    // The leading line break limits the count to lines that begin with Bob.
    EXPECT_EQ(platform.clipboardText.count("\nBob "), 2) << platform.clipboardText.toStdString();
    page->LoadRelativeRecord(ann, selected);
    dna->ShowRelatives(Overlapping);
    Pick(bob);
    EXPECT_EQ(dna->OverlappingSegmentList->Cell(dna->OverlappingSegmentList->ListIndex(), 6),
              "4th Cousin")
        << "the band of Bob's pairs with Ann";

    // Each added relative has Ann's exact span and a pair on it, so it qualifies in all three ways
    // measured.
    for (int i = 0; i < 40; ++i) {
        const qint64 other = Relative("Extra" + QString::number(i), 50);
        Segment(other, 14, 30, 20);
        Pair(ann, other, 3, 14, 30);
    }
    EXPECT_EQ(countsOfEachWay(), few);
    EXPECT_EQ(Rows().size(), 43) << "Ann, Bob, Cy and the 40 added";
    EXPECT_EQ(platform.clipboardText.count("\nExtra"), 40);
}

// Cy's pairs are Ann, Bob and Di. A mutual step narrows the rows already listed, so Di cannot come
// in, while Cy stays as the picked relative.
TEST_F(MRCARelativesTest, MutualStepsNarrowToThoseICWWithThePickedRelatives) {
    dna->OverlappingSegmentList_ContextualMenuAction("Show All ICW Relatives");
    Pick(cy);
    dna->OverlappingSegmentList_ContextualMenuAction("Show Mutually ICW for Selected");
    EXPECT_EQ(dna->SegmentsLabel->text(), "Relatives Mutually ICW Pat and Selected Relatives");
    // Di is ICW with Cy but was never listed.
    EXPECT_EQ(Rows(), QStringList({"Ann -", "Bob -", "Cy -"}));
    EXPECT_EQ(dna->MutualrIds, QVector<qint64>{cy});
    Pick(cy);
    // Column 13 held -1 before any step; now it is Cy's index in MutualrIds.
    EXPECT_EQ(dna->OverlappingSegmentList->Cell(dna->OverlappingSegmentList->ListIndex(), 13), "0");

    // Without a picked row a step changes nothing.
    dna->OverlappingSegmentList->SetListIndex(-1);
    // Asking for AllICW while that list is already shown counts as a further mutual step, not as a
    // fresh list.
    dna->ShowRelatives(MRCAContainer::AllICW);
    EXPECT_EQ(Rows().size(), 3);
    EXPECT_EQ(dna->MutualrIds, QVector<qint64>{cy});

    // Bob stays listed because nothing is rebuilt here, but he has no pairs left in either id
    // column. The step on him therefore finds nobody.
    App::db->Execute("DELETE FROM Triangulations WHERE RelativeId1 = ? OR RelativeId2 = ?",
                     {bob, bob});
    Pick(bob);
    dna->ShowRelatives(MRCAContainer::AllICW);
    EXPECT_EQ(platform.messages.value(0), "Bob is not ICW with others listed");
    EXPECT_EQ(Rows().size(), 3) << "the list stays";
}

// A spreadsheet would read a pasted cell beginning with "=" as a formula. The leading apostrophe
// keeps it as text.
TEST_F(MRCARelativesTest, TheTriangulationCopyNeverStartsAFormula) {
    App::db->Execute("UPDATE Relatives SET Relative_Name = '=Bob' WHERE Id = ?", {bob});
    page->LoadRelativeRecord(ann, selected);
    dna->OverlappingSegmentList_ContextualMenuAction(
        "Copy DNA Segments used in Triangulations to Clipboard");
    const QStringList lines = platform.clipboardText.split(Globals::EndOfLine());
    // Without a line after the first two, the loop below would pass having checked nothing.
    ASSERT_GT(lines.size(), 2);
    for (const QString& line : lines.mid(2)) {
        if (line.contains("Bob")) {
            EXPECT_TRUE(line.startsWith("'=Bob ")) << line.toStdString();
        }
    }
    // Proves that the condition in the loop was met, for two lines.
    EXPECT_EQ(platform.clipboardText.count("'=Bob "), 2);
}

TEST_F(MRCARelativesTest, ProfilesICWListsTheRelativesProfiles) {
    dna->OverlappingSegmentList_ContextualMenuAction("Show ICW Profiles");
    EXPECT_EQ(Rows(), QStringList({"Pat -"}));
    // The row stands for a profile, so there is no relative id to tag it with.
    EXPECT_EQ(dna->OverlappingSegmentList->RowTag(0).toLongLong(), -1);
    // The total stored for Ann in SetUp.
    EXPECT_EQ(dna->OverlappingSegmentList->Cell(0, 5), "300.0");
    EXPECT_EQ(dna->SegmentsLabel->text(), "Profiles ICW Ann");
}

// With the list hidden the menu has neither group, analysis nor marking entries, nor one to hide
// the list. These appear once rows are shown, and the analysis and marking entries differ between
// segment rows and the list by relative.
TEST_F(MRCARelativesTest, TheMenuFollowsModeRowsAndSelection) {
    dna->ShowRelatives(MRCAContainer::HideList);
    EXPECT_EQ(Menu(), QStringList({"Display: -, Show Triangulations, Show Overlapping Relatives, "
                                   "Show ICW Relatives on Selected Segment, -, Show All ICW "
                                   "Relatives, Show ICW Profiles",
                                   "Export: Copy DNA Segments used in Triangulations to Clipboard",
                                   "Import: Add Triangulations from GedMatch Tier 1 Segment Search",
                                   "Delete: Delete All ICWs & Triangulations for this Relative"}));
    dna->ShowRelatives(Overlapping);
    const QStringList overlapping = Menu();
    // Stops here on a wrong size, since the checks below index into the list.
    ASSERT_EQ(overlapping.size(), 8);
    EXPECT_EQ(overlapping[0], "Show Group");
    EXPECT_EQ(overlapping[1], "-");
    EXPECT_TRUE(overlapping[2].endsWith("-, Hide Relative List"));
    EXPECT_EQ(overlapping[3],
              "Analysis Tools: Compare Ahnentafel Groups, Compare Ahnentafel "
              "Surnames, -, Compare Profile Groups");
    EXPECT_EQ(overlapping[4],
              "Mark Side/Group: Mark side and group for Displayed Relatives, "
              "Mark side and group for All DNA Segments, Mark side and group for "
              "All DNA Segments with Side of '?'");
    dna->OverlappingSegmentList_ContextualMenuAction("Show All ICW Relatives");
    const QStringList allICW = Menu();
    EXPECT_TRUE(allICW.contains("Mark Side/Group: Mark Side/Family Group for Displayed Relatives"));
    EXPECT_TRUE(allICW[3].startsWith("Analysis Tools: Show Mutually ICW for Selected, -,"));
}

TEST_F(MRCARelativesTest, EditsStoreOnTheListedSegmentOrRelative) {
    dna->ShowRelatives(Overlapping);
    ListBox* list = dna->OverlappingSegmentList;
    // SetCell puts the text in place and CellAction then stores what the cell holds, "p" becoming
    // "P". Row 0 is Bob's segment from 10 to 20, so that is the one read back.
    list->SetCell(0, 1, "p");
    dna->OverlappingSegmentList_CellAction(0, 1);
    EXPECT_EQ(Read("SELECT Side FROM Matches WHERE RelativeId = ? AND Start_Point = 10", {bob})
                  .toString(),
              "P");
    dna->OverlappingSegmentList_ContextualMenuAction("Show All ICW Relatives");
    Pick(bob);
    const int row = list->ListIndex();
    list->SetCell(row, 1, "mgm");
    dna->OverlappingSegmentList_CellAction(row, 1);
    EXPECT_EQ(list->Cell(row, 1), "MGM");
    // Quotes and apostrophes are taken out before storing, and the cell shows the stored form. In
    // this list the group goes to the relative's record.
    list->SetCell(row, 10, "O'Neil \"true\"");
    dna->OverlappingSegmentList_CellAction(row, 10);
    EXPECT_EQ(StoredText(bob, "FamilyGroup"), "ONeil true");
    EXPECT_EQ(list->Cell(row, 10), "ONeil true");
}

TEST_F(MRCARelativesTest, ACellLeftUnchangedKeepsTheShownSegmentAndItsTypedNote) {
    Segment(ann, 1, 5, 7);  // listed before the shown segment
    App::db->Execute("UPDATE Matches SET Side = '' WHERE RelativeId = ?", {bob});
    page->LoadRelativeRecord(ann, selected);
    dna->ShowRelatives(Overlapping);
    const int shownRow = dna->MatchList->ListIndex();
    // Ann's extra segment occupies a row above, so a reload that fell back to row 0 would be
    // noticed.
    ASSERT_GT(shownRow, 0);
    dna->MatchNote->setText("a note being typed");
    ListBox* list = dna->OverlappingSegmentList;
    ASSERT_EQ(list->RowTag(0).toLongLong(), bob);
    for (const int column : {int(MRCAContainer::kRelativeSideColumn),
                             int(MRCAContainer::kRelativeGroupColumn)}) {
        // Opens the real editor and commits it with the text untouched, as happens when the user
        // clicks elsewhere.
        ASSERT_TRUE(dna->OverlappingSegmentList_CellClick(0, column));
        ASSERT_TRUE(list->OpenEditor());
        ListBox::CommitOpenEdits();
        EXPECT_EQ(dna->MatchList->ListIndex(), shownRow) << column;
        EXPECT_EQ(dna->MatchNote->text(), "a note being typed") << column;
    }
    EXPECT_EQ(Read("SELECT count(*) FROM Matches WHERE RelativeId = ? AND Side = ''", {bob})
                  .toLongLong(),
              2)
        << "an empty side does not become ?";
}

TEST_F(MRCARelativesTest, MarkingAllSegmentsPassesTheKnownSideOn) {
    App::db->Execute("UPDATE Matches SET Side = 'P', Grp = 'Smith' WHERE Id = ?", {selected});
    page->LoadRelativeRecord(ann, selected);
    dna->ShowRelatives(Overlapping);
    platform.answers.push_back(Platform::Answer::Action);
    dna->OverlappingSegmentList_ContextualMenuAction(
        "Mark side and group for All DNA Segments with Side of '?'");
    // Ann's own row, Bob's two and Ed's one. Cy is not listed, so his segment keeps its "?".
    EXPECT_EQ(Read("SELECT count(*) FROM Matches WHERE Side = 'P' AND Grp = 'Smith'").toInt(), 4);
    EXPECT_EQ(Read("SELECT Side FROM Matches WHERE RelativeId = ?", {cy}).toString(), "?");
}

}  // namespace

namespace {

// The source segment's side and group are changed elsewhere (as the chromosome
// browser does) while the tab shows the old ones.
TEST_F(MRCARelativesTest, MarkingDisplayedRelativesPassesOnTheStoredSideAndGroup) {
    App::db->Execute("UPDATE Matches SET Side = 'P', Grp = 'Smith' WHERE Id = ?", {selected});
    // The window is shown on the relative page because the last part depends on leaving this page
    // and coming back.
    window->show();
    window->myPagePanel()->SetSelectedPanelIndex(Main::kRelativeDetailPage);
    page->SetTabs(RelativeContainer::kDNATab);
    page->LoadRelativeRecord(ann, selected);
    dna->ShowRelatives(Overlapping);
    ASSERT_EQ(dna->MatchList->Cell(dna->MatchList->ListIndex(), 5), "P");

    // The tab still shows P and Smith now. The command has to read the source segment again, or it
    // would pass on the old values.
    App::db->Execute("UPDATE Matches SET Side = 'M', Grp = 'Jones' WHERE Id = ?", {selected});
    platform.answers.push_back(Platform::Answer::Action);
    dna->OverlappingSegmentList_ContextualMenuAction("Mark side and group for Displayed Relatives");
    // The source segment must not be written back with the values the tab shows.
    EXPECT_EQ(Read("SELECT Side || Grp FROM Matches WHERE Id = ?", {selected}).toString(),
              "MJones");
    EXPECT_EQ(Read("SELECT count(*) FROM Matches WHERE Side = 'M' AND Grp = 'Jones'").toInt(), 4);

    // Shown again, the tab shows what is stored.
    App::db->Execute("UPDATE Matches SET Side = 'B', Grp = 'Both' WHERE Id = ?", {selected});
    // Going to another page and back makes the tab read its segments again, with the same segment
    // still selected.
    window->myPagePanel()->SetSelectedPanelIndex(Main::kRelativeListPage);
    window->myPagePanel()->SetSelectedPanelIndex(Main::kRelativeDetailPage);
    const int row = dna->MatchList->ListIndex();
    ASSERT_GE(row, 0);
    EXPECT_EQ(dna->MatchList->RowTag(row).toLongLong(), selected);
    EXPECT_EQ(dna->MatchList->Cell(row, 5), "B");
    EXPECT_EQ(dna->MatchList->Cell(row, 6), "Both");

    // A note typed in the MRCA box is not read over.
    dna->MatchNote->setText("typed");
    window->myPagePanel()->SetSelectedPanelIndex(Main::kRelativeListPage);
    window->myPagePanel()->SetSelectedPanelIndex(Main::kRelativeDetailPage);
    EXPECT_EQ(dna->MatchNote->text(), "typed");
}

}  // namespace
