/*
 * Checks how a tile of the segment map reacts to the mouse and to its context menu, and the status
 * line text built for it. The tile tests store a row, show the map page, take a tile from a
 * chromosome's strip and call its methods directly. Results are read from what the tile can
 * change: the status line, the Segments table, the strip and the windows it opens or sets. Answers
 * to questions have to be queued in platform.answers before the action that asks.
 */
#include <QLabel>
#include <QMenu>
#include <QTimer>

#include "SegmentMapFixture.h"
#include "segments/ui/MatchGridContainer.h"
#include "segments/ui/PlainSegment.h"
#include "segments/ui/SegmentDetails.h"
#include "support/TableRows.h"
#include "ui/CustomCheckBox.h"
#include "ui/CustomPopupMenu.h"
#include "ui/PagePanel.h"

namespace {

using SegmentControlTest = SegmentMapFixture;

// The points show the rounding to one decimal: 12.34 has to read 12.3, while 45.6 stays as it is.
MapSegment Described(const QString& paternal, const QString& maternal, const QString& group,
                     qint64 chr = 7) {
    MapSegment segment;
    segment.Chr = chr;
    segment.StartPoint = 12.34;
    segment.EndPoint = 45.6;
    segment.PaternalMRCA = paternal;
    segment.MaternalMRCA = maternal;
    segment.Grp = group;
    return segment;
}

// Empty parts drop out with their joining words: a single name stands without "and", and an empty
// group leaves no brackets. With everything empty the text still ends in the two blanks after the
// colon. Chromosome 23 is written as X.
TEST(SegmentControlText, DescribesTheSegmentOnTheStatusLine) {
    struct Case {
        MapSegment segment;
        const char* text;
    } cases[] = {
        {Described("Al Lee", "Eve Doe", "Lee-Doe"),
         "Chr 7 - 12.3 to 45.6:  Al Lee and Eve Doe [Lee-Doe]"},
        {Described("", "", ""), "Chr 7 - 12.3 to 45.6:  "},
        {Described("", "Eve Doe", "Lee-Doe"), "Chr 7 - 12.3 to 45.6:  Eve Doe [Lee-Doe]"},
        {Described("Al Lee", "", ""), "Chr 7 - 12.3 to 45.6:  Al Lee"},
        {Described("Al Lee", "Eve Doe", "", 23), "Chr X - 12.3 to 45.6:  Al Lee and Eve Doe"},
    };
    for (const Case& c : cases) EXPECT_EQ(SegmentControl::StatusText(c.segment), c.text);
}

class SegmentTileTest : public SegmentMapFixture {
  protected:
    // The page shown and loaded; the first tile of chromosome 1.
    std::shared_ptr<SegmentControl> LoadedTile() {
        // The page is selected first because a tile's menu depends on the page shown, as
        // TheMenuFollowsTheShownPage checks.
        window->myPagePanel()->SetSelectedPanelIndex(Main::kSegmentMapPage);
        page->LoadSegmentMap();
        // The caller gets its own shared pointer, so the tile can still be examined if the strip
        // lets go of it.
        const auto& tiles = Strip(1)->PaternalSegments;
        return tiles.isEmpty() ? nullptr : tiles[0];
    }
};

TEST_F(SegmentTileTest, HoverDescribesAndLeavingRestoresTheCreditLine) {
    AddStored(1, 10, 20);
    const auto tile = LoadedTile();
    ASSERT_TRUE(tile);
    // A text other than the credit line, so that MouseExit is seen to write that line and not to
    // put back what stood before.
    window->SetStatus("something else");
    tile->MouseEnter();
    EXPECT_EQ(window->Status()->text(), "Chr 1 - 10.0 to 20.0:   [Lee-Doe]");
    tile->MouseExit();
    EXPECT_EQ(window->Status()->text(), App::CreditLine());

    SegmentControl bar;  // a tile without a segment
    window->SetStatus("kept");
    bar.MouseEnter();
    bar.MouseUp();
    EXPECT_FALSE(bar.ContextualMenuAction("Delete Map Segment"));
    EXPECT_EQ(window->Status()->text(), "kept");
}

TEST_F(SegmentTileTest, TheMenuFollowsTheShownPage) {
    AddStored(1, 10, 20);
    const auto tile = LoadedTile();
    ASSERT_TRUE(tile);
    const auto items = [&tile] {
        QMenu menu;
        tile->ConstructContextualMenu(menu);
        QStringList texts;
        for (const QAction* action : menu.actions())
            texts.append(action->isSeparator() ? "-" : action->text());
        return texts;
    };
    EXPECT_EQ(items(),
              (QStringList{"Edit Map Segment", "Show DNA Segments", "-", "Delete Map Segment"}));
    window->myPagePanel()->SetSelectedPanelIndex(Main::kChromosomesPage);
    // The separator comes with the delete entry, so it stays even with nothing above it.
    EXPECT_EQ(items(), (QStringList{"-", "Delete Map Segment"}));
    window->myPagePanel()->SetSelectedPanelIndex(Main::kProfilesPage);
    EXPECT_EQ(items(), QStringList());
}

TEST_F(SegmentTileTest, DeletingAsksFirstAndKeepsTheTileWhenTheRowStays) {
    // A temporary tile is refused without a question, although a Yes is queued. In the failed case
    // the question gets its Yes but the write is refused, so both the tile and its row must stay.
    struct Case {
        const char* name;
        bool isTemporary;
        bool answersYes;
        bool refusesWrites;
        bool isGone;
        int questions;
    } cases[] = {
        {"temporary", true, true, false, false, 0},
        {"declined", false, false, false, false, 1},
        {"deleted", false, true, false, true, 1},
        {"failed", false, true, true, false, 1},
    };
    for (const Case& c : cases) {
        // Matches is emptied too, or the row of the temporary case would still feed the map in the
        // later ones.
        App::db->Execute("DELETE FROM Segments");
        App::db->Execute("DELETE FROM Matches");
        if (c.isTemporary)
            App::db->InsertRow("Matches",
                               {"ProfileId", "RelativeId", "Side", "Grp", "Chr", "Start_Point",
                                "End_Point", "Paternal_MRCA"},
                               {profile, 1, "P", "Lee-Doe", 1, 10.0, 20.0, "Al Lee"});
        else
            AddStored(1, 10, 20);
        if (c.refusesWrites) TableRows::RefuseWrites("Segments");
        platform.questions.clear();
        platform.messages.clear();
        platform.answers = {c.answersYes ? Platform::Answer::Action : Platform::Answer::Alternate};
        const auto tile = LoadedTile();
        ASSERT_TRUE(tile) << c.name;
        EXPECT_EQ(tile->ContextualMenuAction("Delete Map Segment"), c.isGone) << c.name;
        EXPECT_EQ(platform.questions.size(), c.questions) << c.name;
        EXPECT_EQ(tile->face.isVisible, !c.isGone) << c.name;
        EXPECT_EQ(tile->isEnabled, !c.isGone) << c.name;
        EXPECT_EQ(TableRows::Count("Segments"), c.isTemporary || c.isGone ? 0 : 1) << c.name;
        if (c.refusesWrites) {
            EXPECT_EQ(platform.messages.size(), 1) << "the failure is told";
            for (const char* action : {"INSERT", "UPDATE", "DELETE"})
                App::db->Execute(QString("DROP TRIGGER refuse_Segments_%1").arg(action));
        }
    }
}

TEST_F(SegmentTileTest, ADeletedTileIsNoLongerUnderTheMouse) {
    AddStored(1, 10, 20);
    const auto tile = LoadedTile();
    ASSERT_TRUE(tile);
    // Taken before the deletion, because the same spot is probed again afterwards.
    const QPoint inside = tile->face.rect.center();
    EXPECT_EQ(Strip(1)->Paternal->TileAt(inside), tile);
    platform.answers = {Platform::Answer::Action};
    tile->ContextualMenuAction("Delete Map Segment");
    EXPECT_EQ(Strip(1)->Paternal->TileAt(inside), nullptr);
}

TEST_F(SegmentTileTest, EditMakesTheTilesSegmentCurrent) {
    AddStored(1, 10, 20);
    const auto tile = LoadedTile();
    ASSERT_TRUE(tile);
    QString shownId;
    // The edit action returns once its window has closed, so the look at the window is queued
    // beforehand. The zero timer fires in the window's event loop, copies the shown Id and closes
    // it; without the close the test would hang.
    QTimer::singleShot(0, [&] {
        auto* shown = qobject_cast<SegmentDetails*>(App::SegmentWindow);
        ASSERT_NE(shown, nullptr);
        shownId = shown->Id->text();
        shown->close();
    });
    tile->ContextualMenuAction("Edit Map Segment");
    EXPECT_EQ(page->CurrentSegment, tile->mSegment);
    EXPECT_EQ(shownId, QString::number(tile->mSegment->Id)) << "the window showed the tile's segment";
    EXPECT_EQ(App::SegmentWindow, nullptr);
}

TEST_F(SegmentTileTest, ShowingDNASegmentsSetsTheBrowserToTheTilesRangeAndSide) {
    AddStored(9, 10, 20, "M");
    // Selecting the page is expected to fill the strips here, with no separate call of
    // LoadSegmentMap.
    window->myPagePanel()->SetSelectedPanelIndex(Main::kSegmentMapPage);
    const auto tile = Strip(9)->MaternalSegments.value(0);
    ASSERT_TRUE(tile);
    MatchGridContainer& browser = *window->MatchPage();
    // Set to the opposite of what the tile asks for, so that the later checks prove a change. The
    // list starts at chromosome 1, so chromosome 9 has to end up at index 8.
    browser.btnChr->setCurrentIndex(0);
    browser.btnMaternal->setChecked(false);
    browser.btnPaternal->setChecked(true);

    tile->MouseUp();  // a click on the Segment Map page does nothing
    EXPECT_EQ(window->myPagePanel()->SelectedPanelIndex(), Main::kSegmentMapPage);

    tile->ContextualMenuAction("Show DNA Segments");
    EXPECT_EQ(browser.btnChr->currentIndex(), 8);
    EXPECT_EQ(browser.Chr, 9);
    EXPECT_EQ(browser.StartPoint, 10);
    EXPECT_EQ(browser.EndPoint, 20);
    EXPECT_EQ(browser.DisplayOption, Globals::eSelectBy::Overlapping);
    EXPECT_TRUE(browser.btnMaternal->isChecked());
    EXPECT_FALSE(browser.btnPaternal->isChecked());
    EXPECT_EQ(window->myPagePanel()->SelectedPanelIndex(), Main::kChromosomesPage);
}

}  // namespace
