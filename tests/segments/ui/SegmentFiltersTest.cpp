/*
 * Checks how the group list, the group box and the generation box filter the segment map and keep
 * each other in step. The tests start from a page loaded with six stored segments, change a
 * control or call a load or paint method, and read the result back: CurrentGroup and the box texts
 * for the choice, the tiles of the strips for what was drawn. FirstTimeThru holds back loading
 * while several controls are set, so it has to be false again before a choice is tried. Painting
 * goes to small images whose pixels are then inspected.
 */
#include <QImage>
#include <QPainter>
#include <functional>

#include "SegmentMapFixture.h"
#include "common/GroupNames.h"
#include "common/Lists.h"
#include "support/StatementCounter.h"
#include "ui/CustomComboBox.h"
#include "ui/CustomPopupMenu.h"
#include "ui/ListBox.h"

namespace {

// Ann (generation 1) and Cid (5) on chromosome 1, Bob (3) on 2; a false
// positive region and a segment of Dan on side "I" get no tiles.
class SegmentFiltersTest : public SegmentMapFixture {
  protected:
    void SetUp() override {
        SegmentMapFixture::SetUp();
        AddStored(1, 5, 10, "P", "Ann", 1);
        AddStored(2, 5, 10, "M", "Bob", 3);
        AddStored(1, 20, 30, "M", "Cid", 5);
        AddStored(2, 40, 50, "P", "Ann", 1);
        AddStored(3, 5, 10, "P", "False_Positive_Region", 1);
        AddStored(4, 5, 10, "I", "Dan", 1);
        page->OnPageChange();
    }

    // Back to every group, every generation, as after the first load.
    void Reset() {
        // With the flag up, changing the boxes starts no load from a half-reset state; the one
        // load is the explicit call at the end.
        page->FirstTimeThru = true;
        page->numGenerations->setCurrentIndex(0);
        page->ShowGroup->setCurrentIndex(0);
        // The box is editable, so its text can differ from the item at its index, as after a typed
        // name. The text is therefore set as well as the index.
        page->ShowGroup->setEditText("Show All Groups");
        page->CurrentGroup.clear();
        page->GrpIndx = 0;
        page->FirstTimeThru = false;
        page->LoadSegmentMap();
    }

    // The rows chosen at once, as a click with Shift does.
    void SelectRows(const QList<int>& rows) {
        page->GroupListBox->Model().Publish();
        QItemSelection selection;
        for (int row : rows) {
            const QModelIndex index = page->GroupListBox->model()->index(row, 0);
            selection.select(index, index);
        }
        // One call with the whole selection gives one change signal, so the page sees rows 1 and 3
        // together and not row 1 first. ClearAndSelect drops rows chosen by an earlier step.
        page->GroupListBox->selectionModel()->select(
            selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }

    QStringList DrawnGroups() const {
        QStringList groups;
        // Reads the tiles and not the filter fields, so a test compares what is really on the map.
        // Joining and splitting at commas merges repeats: the two tiles of Ann give one "Ann". A
        // group name with a comma in it would come apart here.
        for (const ChrSegmentContainer* strip : page->ChrSegmentContainers)
            for (const auto* tiles : {&strip->PaternalSegments, &strip->MaternalSegments})
                for (const auto& tile : *tiles) groups.append(tile->mSegment->Grp);
        return Globals::ToUniqueSortedList(groups.join(','), ",");
    }

    QStringList GroupRows() const {
        QStringList rows;
        for (int row = 0; row < page->GroupListBox->RowCount(); ++row)
            rows.append(page->GroupListBox->Cell(row, 1));
        return rows;
    }
};

TEST_F(SegmentFiltersTest, TheGroupsWithTilesAreListedOnceInOrder) {
    EXPECT_EQ(page->grpList, (QStringList{"Ann", "Bob", "Cid"}));
    EXPECT_EQ(GroupRows(), (QStringList{"Show All", "Ann", "Bob", "Cid"}));
    QStringList items;
    for (int i = 0; i < page->ShowGroup->count(); ++i) items.append(page->ShowGroup->itemText(i));
    EXPECT_EQ(items, (QStringList{"Show All Groups", "Ann", "Bob", "Cid"}));
    // Item 0 sets no limit, so index n means n generations: 1 + 20 items.
    EXPECT_EQ(page->numGenerations->count(), 21);
    EXPECT_EQ(page->numGenerations->itemText(1), "1 Generation");
    EXPECT_EQ(page->numGenerations->itemText(20), "20 Generations");

    // A profile without segments leaves just the entry for all groups in both the list and the
    // box.
    const qint64 other = App::db->InsertRow("Profiles", {"Name"}, {"Quinn"});
    window->SetCurrentProfile(other);
    page->OnProfileChange();
    EXPECT_EQ(GroupRows(), QStringList{"Show All"});
    EXPECT_EQ(page->ShowGroup->count(), 1);
}

TEST_F(SegmentFiltersTest, EachChoiceMovesTheFiltersToItsState) {
    using Step = std::function<void()>;
    const Step chooseGeneration3 = [this] { page->numGenerations->setCurrentIndex(3); };
    const auto chooseGroup = [this](int item) {
        return Step([this, item] { page->ShowGroup->setCurrentIndex(item); });
    };
    const auto selectRows = [this](QList<int> rows) {
        return Step([this, rows] { SelectRows(rows); });
    };
    // List rows and box items share their numbering: 0 is all groups, 1 Ann, 2 Bob, 3 Cid. In the
    // limit case, 3 generations keep Ann (1) and Bob (3) and drop Cid (5), so CurrentGroup takes
    // both names while the box still reads "Bob" from the step before. A typed name stays in
    // CurrentGroup as typed, "cid", yet draws Cid, because matching ignores case.
    struct Case {
        const char* name;
        QVector<Step> steps;
        QStringList currentGroup;
        int generations;
        QString shownGroup;
        QStringList drawn;
    } cases[] = {
        {"one group row", {selectRows({2})}, {"Bob"}, 0, "Bob", {"Bob"}},
        {"two group rows",
         {selectRows({1, 3})},
         {"Ann", "Cid"},
         0,
         "Multiple Selected",
         {"Ann", "Cid"}},
        {"group rows keep the limit",
         {chooseGeneration3, selectRows({1})},
         {"Ann"},
         3,
         "Ann",
         {"Ann"}},
        {"show all with others resets everything",
         {chooseGeneration3, selectRows({2}), selectRows({0, 2})},
         {},
         0,
         "Show All Groups",
         {"Ann", "Bob", "Cid"}},
        {"a limit takes the groups within it",
         {chooseGroup(2), chooseGeneration3},
         {"Ann", "Bob"},
         3,
         "Bob",
         {"Ann", "Bob"}},
        {"a group from the box drops the limit",
         {chooseGeneration3, chooseGroup(3)},
         {"Cid"},
         0,
         "Cid",
         {"Cid"}},
        {"show all groups in the box",
         {chooseGroup(1), chooseGroup(0)},
         {},
         0,
         "Show All Groups",
         {"Ann", "Bob", "Cid"}},
        {"a typed name",
         {[this] { page->ShowGroup->setEditText("cid"); }},
         {"cid"},
         0,
         "cid",
         {"Cid"}},
        {"a reload keeps a group choice",
         {selectRows({1}), [this] { page->OnPageChange(); }},
         {"Ann"},
         0,
         "Ann",
         {"Ann"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The page lives on through the loop, so a limit or group left by one case would otherwise
        // leak into the next.
        Reset();
        for (const Step& step : c.steps) step();
        EXPECT_EQ(page->CurrentGroup, c.currentGroup);
        EXPECT_EQ(page->numGenerations->currentIndex(), c.generations);
        EXPECT_EQ(page->ShowGroup->currentText(), c.shownGroup);
        EXPECT_EQ(DrawnGroups(), c.drawn);
    }
}

TEST_F(SegmentFiltersTest, CodeMadeChangesStartNoLoadAndAStaleChoiceIsSafe) {
    page->ShowGroup->setCurrentIndex(3);
    // Created after the choice of Cid, so that statements run by that choice are not counted.
    StatementCounter counter(*App::db);
    page->LoadGroupList();
    EXPECT_EQ(counter.Count(), 0) << "a group filter keeps the lists as they are";

    page->CurrentGroup.clear();
    // The box has items 0 to 3, so 9 points past its end. The load has to fall back to item 0 and
    // still list all four rows.
    page->GrpIndx = 9;
    page->LoadSegmentMap();
    EXPECT_EQ(page->ShowGroup->currentIndex(), 0);
    EXPECT_TRUE(page->CurrentGroup.isEmpty());
    EXPECT_EQ(GroupRows().size(), 4);
}

TEST_F(SegmentFiltersTest, TheGroupListPaintsSwatchesStripesAndTheFirstSelectedRowBold) {
    // Only Bob has a stored colour: showing the map stores none.
    App::db->Execute("INSERT INTO GroupNames (GroupName, ColorMe) VALUES ('Bob', '#00FF00')");
    // The colour was inserted by direct SQL, so remembered colours are dropped before Reset loads
    // the map again.
    Globals::ClearGroupColors();
    Reset();
    SelectRows({2, 3});
    QImage image(10, 10, QImage::Format_RGB32);
    StatementCounter counter(*App::db);
    const auto background = [&](int row, int column) {
        // Magenta is none of the expected colours, so a pixel left unpainted cannot pass for a
        // painted one. A paint method that returns false gives an invalid QColor, which stands for
        // "left to the default painting".
        image.fill(Qt::magenta);
        QPainter painter(&image);
        const bool painted =
            page->GroupListBox_CellBackgroundPaint(painter, image.rect(), row, column);
        return painted ? image.pixelColor(5, 5) : QColor();
    };
    EXPECT_EQ(background(0, 0), App::ColorBlack);
    EXPECT_EQ(background(2, 0), QColor(0, 0xFF, 0));
    EXPECT_EQ(background(0, 1), App::ColorLightGrey);
    EXPECT_EQ(background(1, 1), App::ColorWhite);
    EXPECT_EQ(background(2, 1), QColor()) << "a selected name keeps the selection colour";
    EXPECT_EQ(background(4, 0), QColor()) << "no row";

    QImage text(120, 20, QImage::Format_RGB32);
    const auto textWidth = [&](int row) {
        text.fill(Qt::white);
        QPainter painter(&text);
        page->GroupListBox_CellTextPaint(painter, text.rect(), row, 1);
        painter.end();
        // Bold strokes cover more pixels, so the count of dark ones tells bold from plain text
        // without comparing fonts.
        int dark = 0;
        for (int y = 0; y < text.height(); ++y)
            for (int x = 0; x < text.width(); ++x) dark += text.pixelColor(x, y).value() < 128;
        return dark;
    };
    page->GroupListBox->SetCell(3, 1, "Bob");  // the same text in both rows
    EXPECT_GT(textWidth(2), textWidth(3)) << "only the first selected row is bold";
    EXPECT_EQ(counter.Count(), 0) << "painting reads nothing";
}

}  // namespace
