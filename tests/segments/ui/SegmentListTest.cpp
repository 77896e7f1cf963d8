/*
 * Checks the segment list of the map page: which segments it shows, how rows are laid out, sorted
 * and coloured, and what its menu and double click do. Many tests fill MapSegments by hand and
 * call LoadSegments, which builds the rows from that list; those on deleting and exporting store
 * rows in the database and go through LoadSegmentMap instead. Questions, messages and file names
 * pass through the fixture's platform object, so answers are queued before the action and the
 * texts shown are read afterwards.
 */
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QTimer>

#include "SegmentMapFixture.h"
#include "common/Colors.h"
#include "import/CsvExport.h"
#include "segments/ui/MatchGridContainer.h"
#include "ui/CustomCheckBox.h"
#include "ui/CustomComboBox.h"
#include "ui/CustomPopupMenu.h"
#include "ui/ListBox.h"
#include "ui/PagePanel.h"
#include "ui/RectangleShape.h"

namespace {

// The page's list over map segments set by hand, as a map load leaves them.
class SegmentListTest : public SegmentMapFixture {
  protected:
    void SetUp() override {
        SegmentMapFixture::SetUp();
        // Cleared by hand because no load runs here; while the flag is true, a filter change does
        // not rebuild the list.
        page->FirstTimeThru = false;
    }

    void Put(qint64 id, const QString& group, const QString& side, qint64 chr, double start,
             double end, qint64 layer = 0) {
        auto segment = std::make_shared<MapSegment>();
        segment->Id = id;
        segment->Grp = group;
        segment->Side = side;
        segment->Chr = chr;
        segment->StartPoint = start;
        segment->EndPoint = end;
        segment->Layer = layer;
        // The id decides permanence: stored segments have an id of 0 or more, and the tests use -1
        // for temporary ones.
        segment->isPermanent = id >= 0;
        segment->PaternalMRCA = "Al Lee";
        page->MapSegments.append(segment);
    }

    // Each listed row as "group chr start".
    QStringList Listed() const {
        QStringList rows;
        for (int row = 0; row < page->SegmentList->RowCount(); ++row)
            rows.append(page->SegmentList->Cell(row, 0) + " " + page->SegmentList->Cell(row, 2) +
                        " " + page->SegmentList->Cell(row, 3));
        return rows;
    }
};

TEST_F(SegmentListTest, TheFiltersChooseTheListedSegments) {
    Put(7, "Lee", "P", 2, 5, 9);
    Put(-1, "Doe", "M", 10, 1, 4);
    Put(8, "Lee", "I", 2, 30, 40);
    Put(9, "False_Positive_Region", "P", 1, 1, 2);
    Put(-1, "doe", "p", 23, 3, 6);
    page->ShowGroup->SetRows({"Show All Groups", "Doe", "Lee"});
    // The first fields are the filters, the last the rows expected. Without a chosen group, the
    // side "I" segment stays out; choosing Lee in the box (item 2) brings it in, and switching P
    // off then drops just the P row, leaving "Lee 2 30.0". A CurrentGroup overrides the other
    // filters: "DOE" lists both Doe and doe although the chromosome is 2 and all four buttons are
    // off. The false positive region stays out even when it is named there.
    struct Case {
        QStringList currentGroup;
        int showGroup, chr;
        bool p, m, perm, temp;
        QStringList expected;
    } cases[] = {
        {{}, 0, 0, true, true, true, true, {"Lee 2 5.0", "Doe 10 1.0", "doe 23 3.0"}},
        {{}, 0, 0, false, false, true, true, {}},
        {{}, 0, 0, true, true, false, false, {}},
        {{}, 0, 0, true, true, false, true, {"Doe 10 1.0", "doe 23 3.0"}},
        {{}, 0, 23, true, true, true, true, {"doe 23 3.0"}},
        {{}, 0, 0, false, true, true, true, {"Doe 10 1.0"}},
        {{}, 2, 0, true, true, true, true, {"Lee 2 5.0", "Lee 2 30.0"}},
        {{}, 2, 0, false, true, true, true, {"Lee 2 30.0"}},
        {{}, 1, 10, true, true, true, true, {"Doe 10 1.0"}},
        {{"DOE"}, 0, 2, false, false, false, false, {"Doe 10 1.0", "doe 23 3.0"}},
        {{"False_Positive_Region", "Lee"},
         0,
         0,
         true,
         true,
         true,
         true,
         {"Lee 2 5.0", "Lee 2 30.0"}},
    };
    for (const Case& c : cases) {
        // Keeps the control changes below from relisting, so each case is judged by its one call
        // of LoadSegments.
        page->FirstTimeThru = true;
        page->btnChr->setCurrentIndex(c.chr);
        page->btnP->setChecked(c.p);
        page->btnM->setChecked(c.m);
        page->btnPerm->setChecked(c.perm);
        page->btnTemp->setChecked(c.temp);
        page->ShowGroup->setCurrentIndex(c.showGroup);
        page->FirstTimeThru = false;
        // Set after the controls, because a filter change clears CurrentGroup.
        page->CurrentGroup = c.currentGroup;
        page->GrpIndx = 5;
        page->LoadSegments();
        EXPECT_EQ(Listed(), c.expected)
            << c.currentGroup.join(',').toStdString() << " " << c.showGroup << " " << c.chr;
        // Listing by CurrentGroup sets the remembered box index back to 0; without one, the 5 set
        // above is left alone.
        EXPECT_EQ(page->GrpIndx, c.currentGroup.isEmpty() ? 5 : 0);
    }
}

TEST_F(SegmentListTest, AFilterChangeDropsTheGroupChoiceAndRelistsOnceLoaded) {
    Put(7, "Lee", "P", 2, 5, 9);
    Put(-1, "Doe", "M", 10, 1, 4);
    page->CurrentGroup = {"Doe"};
    page->LoadSegments();
    EXPECT_EQ(Listed(), QStringList{"Doe 10 1.0"});
    page->btnM->setChecked(false);
    EXPECT_TRUE(page->CurrentGroup.isEmpty());
    EXPECT_EQ(Listed(), QStringList{"Lee 2 5.0"});

    page->FirstTimeThru = true;
    page->CurrentGroup = {"Doe"};
    // While the flag is true, the group choice is still dropped but the list is not rebuilt: it
    // keeps the Lee row of chromosome 2 although 10 is now chosen.
    page->btnChr->setCurrentIndex(10);
    EXPECT_TRUE(page->CurrentGroup.isEmpty());
    EXPECT_EQ(Listed(), QStringList{"Lee 2 5.0"});
}

TEST_F(SegmentListTest, RowsHoldTheLayoutAndSortByChromosomeThenStart) {
    App::db->InsertRow("GroupNames", {"GroupName", "ColorMe"}, {"Lee", "#123456"});
    // Added out of order on purpose. Chromosomes compare as numbers, so 2 comes before 10, where
    // text order would reverse them. The rows end up as 0: start 0.5 on the ancestry layer, 1:
    // temporary M, 2: permanent P. The checks below rely on these positions.
    Put(7, "Lee", "P", 10, 5, 9);
    Put(-1, "Lee", "M", 2, 12.34, 145);
    Put(-1, "Lee", "M", 2, 0.5, 3, -1);
    page->LoadSegments();
    ListBox& list = *page->SegmentList;
    EXPECT_EQ(Listed(), QStringList({"Lee 2 0.5", "Lee 2 12.3", "Lee 10 5.0"}));
    EXPECT_EQ(list.Cell(1, 4), "145.0");
    EXPECT_EQ(list.Cell(1, 5), "Al Lee");
    EXPECT_EQ(list.Cell(1, 7), "M");
    EXPECT_EQ(list.Cell(1, 8), "False");
    EXPECT_EQ(list.Cell(2, 8), "True");
    EXPECT_EQ(list.Cell(1, 10), "#123456");
    // Column 12 holds the layer, and the row tag holds the segment id, which ties a row back to
    // its stored segment.
    EXPECT_EQ(list.Cell(0, 12), "-1");
    EXPECT_EQ(list.RowTag(2).toLongLong(), 7);
    EXPECT_EQ(list.RowTag(1).toLongLong(), -1);
    // A permanent segment's group alone is bold.
    EXPECT_TRUE(list.CellBold(2, 0));
    EXPECT_FALSE(list.CellBold(2, 2));
    EXPECT_FALSE(list.CellBold(1, 0));
    // Colour by side; the ancestry layer is black and underlined.
    EXPECT_EQ(list.RowTextColor(1), App::ColorMaternal);
    EXPECT_EQ(list.RowTextColor(2), App::ColorPaternal);
    // The layer wins over the side: this row is on side M and would otherwise have the maternal
    // colour.
    EXPECT_EQ(list.RowTextColor(0), App::ColorBlack);
    // Temporary segments may keep a lower-case side.
    list.SetCell(1, 7, "m");
    list.SetCell(2, 7, "p");
    EXPECT_EQ(list.RowTextColor(1), App::ColorMaternal);
    EXPECT_EQ(list.RowTextColor(2), App::ColorPaternal);
    EXPECT_TRUE(list.UnderlineCell(0, 4));
    EXPECT_FALSE(list.UnderlineCell(1, 4));
    // Group and side sort by chromosome and start within a tie.
    EXPECT_EQ(list.CompareRows(0, 1, 7), -1);
    EXPECT_EQ(list.CompareRows(1, 2, 0), -1);
    // An empty result means the list has no order of its own for the pair: here for column 5, and
    // below for row 9, which does not exist.
    EXPECT_EQ(list.CompareRows(0, 1, 5), std::nullopt);
    EXPECT_EQ(list.CompareRows(0, 9, 2), std::nullopt);
}

TEST_F(SegmentListTest, TheMenuFollowsTheSelectedRowAndItsPlace) {
    Put(7, "Lee", "P", 2, 5, 9);
    Put(-1, "Doe", "M", 10, 1, 4);
    // Gives the list room for empty space under its two rows, which the point belowRows needs.
    page->resize(1240, 570);
    page->LoadSegments();
    ListBox& list = *page->SegmentList;
    const QPoint onRow(5, list.rowViewportPosition(0) + 2);
    const QPoint belowRows(5, list.viewport()->height() - 2);
    // No row is selected yet, so even a click on a row offers nothing but adding.
    EXPECT_EQ(page->SegmentList_ConstructContextualMenu(onRow), QStringList{"Add Map Segment"});
    list.SetListIndex(0);
    EXPECT_EQ(page->SegmentList_ConstructContextualMenu(onRow),
              QStringList({"Add Map Segment", "Edit Map Segment", "Delete Map Segment", "-",
                           "Mark Map Segments Permanent", "Mark Map Segments Temporary", "-",
                           "Export Displayed Data to .csv file"}));
    EXPECT_EQ(page->SegmentList_ConstructContextualMenu(belowRows), QStringList{"Add Map Segment"});
    // Row 1 is the temporary Doe segment, which cannot be deleted. The point still lies on row 0,
    // so the menu goes by the selected row and not by the one under the pointer.
    list.SetListIndex(1);
    EXPECT_FALSE(page->SegmentList_ConstructContextualMenu(onRow).contains("Delete Map Segment"));
}

TEST_F(SegmentListTest, TheMapOffersAddingBeforeAnySegmentExists) {
    page->LoadSegmentMap();
    ASSERT_EQ(page->SegmentList->RowCount(), 0);
    QWidget* areas[] = {page->SegmentMap, page->ChrSegmentContainers.first()};
    for (QWidget* area : areas) {
        QStringList offered;
        // The menu holds up the emit below until it closes, so the timer is queued first and fires
        // inside the menu's own event loop. It notes the entries and closes the menu; without that
        // the test would hang. If no menu opens, the list stays empty and the check fails.
        QTimer::singleShot(0, [&offered] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) return;
            for (const QAction* action : menu->actions()) offered.append(action->text());
            menu->close();
        });
        emit area->customContextMenuRequested({5, 5});
        EXPECT_EQ(offered, QStringList{"Add Map Segment"}) << area->objectName().toStdString();
    }
}

TEST_F(SegmentListTest, DeleteAsksThenRemovesTheStoredRowAndReloadsTheMap) {
    const qint64 kept = AddStored(3, 5, 10);
    const qint64 gone = AddStored(4, 5, 10);
    page->LoadSegmentMap();
    page->SegmentList->SetListIndex(1);
    ASSERT_EQ(page->SegmentList->RowTag(1).toLongLong(), gone);
    // Any answer but Action should keep the segment, so this round has to leave both the table and
    // the list at two rows.
    platform.answers = {Platform::Answer::Alternate};
    page->SegmentList_ContextualMenuAction("Delete Map Segment");
    ASSERT_EQ(platform.questions.size(), 1);
    EXPECT_EQ(platform.questions.first().message,
              "Do you want to delete this permanent map segment?");
    EXPECT_EQ(App::db->Query("SELECT count(*) AS n FROM Segments").Integer("n"), 2);
    EXPECT_EQ(page->SegmentList->RowCount(), 2);

    platform.answers = {Platform::Answer::Action};
    // No row is selected again here: the selection has to survive the declined question.
    page->SegmentList_ContextualMenuAction("Delete Map Segment");
    EXPECT_EQ(platform.messages,
              QStringList{"Segment deleted but may be replaced with a temporary one."});
    ASSERT_EQ(page->SegmentList->RowCount(), 1);
    EXPECT_EQ(page->SegmentList->RowTag(0).toLongLong(), kept);
    EXPECT_EQ(App::db->Query("SELECT count(*) AS n FROM Segments").Integer("n"), 1);
}

TEST_F(SegmentListTest, ExportWritesTheKeyAndTheVisibleColumns) {
    const qint64 stored = AddStored(23, 5, 10.26);
    page->LoadSegmentMap();
    const QString path = HomeFolder() + "/map";
    // The name is given without an ending, and the file is then found under map.csv, so the export
    // adds the ending itself.
    platform.fileNames.push_back(path);
    page->SegmentList_ContextualMenuAction("Export Displayed Data to .csv file");
    ASSERT_EQ(platform.fileDialogs.size(), 1);
    EXPECT_EQ(platform.fileDialogs.first().suggestedName, "SegmentList.csv");
    EXPECT_EQ(platform.messages, QStringList{"Table data exported"});
    QFile file(path + ".csv");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The key is the stored id from the row tag. Numbers are written as the list shows them, 10.26
    // as "10.3", and each line ends with a comma. The last, empty element comes from the line end
    // after the final row.
    EXPECT_EQ(QString::fromUtf8(file.readAll()).split(Globals::EndOfLine()),
              QStringList({R"("Key","Group","Chr","Start","End","Male MRCA","Female MRCA",)",
                           QString(R"("%1","Lee-Doe","23","5.0","10.3","","",)").arg(stored), ""}));
}

TEST_F(SegmentListTest, ADoubleClickShowsTheRowsRangeInTheChromosomeBrowser) {
    Put(7, "Lee", "P", 12, 5.5, 9.5);
    page->LoadSegments();
    page->btnM->setChecked(false);
    MatchGridContainer& browser = *window->MatchPage();
    // No row is selected, so the double click must not leave the page.
    page->SegmentList_DoubleClick();
    EXPECT_NE(window->myPagePanel()->SelectedPanelIndex(), Main::kChromosomesPage);
    page->LoadSegments();
    page->SegmentList->SetListIndex(0);
    page->SegmentList_DoubleClick();
    EXPECT_EQ(window->myPagePanel()->SelectedPanelIndex(), Main::kChromosomesPage);
    // This box has no entry for all chromosomes, so chromosome 12 is at index 11; in the list's
    // own box, index 23 means chromosome 23.
    EXPECT_EQ(browser.btnChr->currentIndex(), 11);
    EXPECT_EQ(browser.Chr, 12);
    EXPECT_EQ(browser.StartPoint, 5.5);
    EXPECT_EQ(browser.EndPoint, 9.5);
    EXPECT_EQ(browser.RelativeId, -1);
    EXPECT_EQ(browser.DisplayOption, Globals::eSelectBy::Overlapping);
    EXPECT_FALSE(browser.btnMaternal->isChecked());
    EXPECT_TRUE(browser.btnPaternal->isChecked());
}

// The browser, hidden when the profile changed, takes the change before the
// double click sets it up, not after.
TEST_F(SegmentListTest, ADoubleClickAfterAChangeOfTheProfileShowsTheRowsRange) {
    const qint64 other = App::db->InsertRow("Profiles", {"Name"}, {"Quinn"});
    // Fills the profile box with the new profile, which findData has to find below.
    window->LoadProfileNames();
    window->myPagePanel()->SetSelectedPanelIndex(Main::kSegmentMapPage);
    QComboBox& profiles = *window->myProfile();
    // Switching away and back ends on the starting profile, but the hidden browser has still been
    // through two changes.
    profiles.setCurrentIndex(profiles.findData(other));
    profiles.setCurrentIndex(profiles.findData(profile));
    // Put in after the switches, since a change of profile can load the map again and replace
    // segments set by hand.
    Put(7, "Lee", "P", 12, 5.5, 9.5);
    page->LoadSegments();
    page->SegmentList->SetListIndex(0);
    page->SegmentList_DoubleClick();
    MatchGridContainer& browser = *window->MatchPage();
    EXPECT_EQ(window->myPagePanel()->SelectedPanelIndex(), Main::kChromosomesPage);
    EXPECT_EQ(browser.DisplayOption, Globals::eSelectBy::Overlapping);
    EXPECT_EQ(browser.StartPoint, 5.5);
    EXPECT_EQ(browser.EndPoint, 9.5);
}

}  // namespace
