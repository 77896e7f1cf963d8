/*
 * Keeps the group list, the group box and the generation filter in step and turns a choice in one
 * of them into a reload of the map. A change handler writes CurrentGroup, adjusts the sibling
 * controls while FirstTimeThru is true so that their own handlers return at once, and then calls
 * LoadSegmentMap. In the other direction LoadGroupList gathers the group names from the loaded
 * tiles and refills the list and the box. An empty CurrentGroup means no group filter, and only
 * then does LoadGroupList rebuild anything.
 */
#include <QPainter>
#include <QScopedValueRollback>

#include "app/App.h"
#include "common/Lists.h"
#include "segments/ui/ChrSegmentContainer.h"
#include "segments/ui/SegmentContainer.h"
#include "segments/ui/SegmentControl.h"
#include "ui/CustomBevelButton.h"
#include "ui/CustomComboBox.h"
#include "ui/CustomPopupMenu.h"
#include "ui/ListBox.h"

namespace {

constexpr int kSwatch = 0;
constexpr int kName = 1;
// The palette colour of a group that has no colour of its own yet.
constexpr qint64 kGroupListPalette = 30;
const QString kMultipleSelected = "Multiple Selected";

}  // namespace

void SegmentContainer::ConnectFilters() {
    connect(GroupListBox, &ListBox::Change, this, &SegmentContainer::GroupListBox_Change);
    connect(ShowGroup, &CustomComboBox::Change, this, &SegmentContainer::ShowGroup_Change);
    connect(numGenerations, &QComboBox::currentIndexChanged, this,
            &SegmentContainer::numGenerations_Change);
    connect(btnDeleteAll, &QPushButton::clicked, this, &SegmentContainer::btnDeleteAll_Action);
    GroupListBox->CellTextPaint = [this](QPainter& painter, const QRect& area, int row,
                                         int column) {
        return GroupListBox_CellTextPaint(painter, area, row, column);
    };
    GroupListBox->CellBackgroundPaint = [this](QPainter& painter, const QRect& area, int row,
                                               int column) {
        return GroupListBox_CellBackgroundPaint(painter, area, row, column);
    };
}

void SegmentContainer::LoadGroupList() {
    // While groups are chosen the rows stay, since a refill would delete the very rows that carry
    // the selection.
    if (!CurrentGroup.isEmpty()) return;
    QStringList names;
    for (const ChrSegmentContainer* strip : ChrSegmentContainers) {
        for (const auto* tiles : {&strip->PaternalSegments, &strip->MaternalSegments})
            for (const auto& tile : *tiles)
                if (tile->mSegment) names.append(tile->mSegment->Grp);
    }
    grpList = Globals::ToUniqueSortedList(names.join(','), ",");
    // The guard restores the earlier value at the end of the scope, so the flag stays true if it
    // was already true on entry. Without it the index changes below could start another map load
    // from inside this one.
    const QScopedValueRollback quiet(FirstTimeThru, true);
    FillGroupListBox();
    // Under a generation limit the groups within it become the group filter.
    if (numGenerations->currentIndex() > 0) {
        // From now on LoadGroupList returns early; numGenerations_Change clears the choice first,
        // so a new limit collects its groups afresh.
        CurrentGroup = grpList;
        return;
    }
    // Read before SetRows replaces the rows it is judged against.
    const QString typed = ShowGroup->SelectedIndex() < 0 ? ShowGroup->currentText() : QString();
    ShowGroup->SetRows(QStringList{"Show All Groups"} + grpList);
    // The list may have shrunk since GrpIndx was set: with 4 rows an index of 6, like -1, falls
    // back to row 0.
    const qint64 chosen = GrpIndx >= 0 && GrpIndx < ShowGroup->count() ? GrpIndx : 0;
    if (ShowGroup->currentIndex() != chosen) ShowGroup->setCurrentIndex(int(chosen));
    // A text the user typed, which names no row, stays.
    if (!typed.isEmpty() && ShowGroup->findText(typed) < 0) ShowGroup->setEditText(typed);
}

// Row 0 is the Show All row and has no colour tag, so the name at index i of grpList stands in row
// i + 1.
void SegmentContainer::FillGroupListBox() {
    GroupListBox->DeleteAllRows();
    GroupListBox->AddRow({"", "Show All"});
    for (const QString& name : grpList) {
        const int row = GroupListBox->AddRow({"", name});
        GroupListBox->SetCellTag(row, kSwatch, GroupColors.Of(name, kGroupListPalette));
    }
}

// Setting the index changes nothing when row 0 is already current, so the text is written too and
// replaces one such as Multiple Selected. Callers raise FirstTimeThru first.
void SegmentContainer::ChooseAllGroups() {
    ShowGroup->setCurrentIndex(0);
    ShowGroup->setEditText(ShowGroup->itemText(0));
}

void SegmentContainer::ShowGroup_Change() {
    if (FirstTimeThru) return;
    CurrentGroup.clear();
    GrpIndx = ShowGroup->SelectedIndex();
    // Show All is handed to the list's handler, which also lifts the generation limit and does the
    // one reload.
    if (GrpIndx == 0) {
        {
            const QScopedValueRollback quiet(FirstTimeThru, true);
            GroupListBox->SetListIndex(0);
        }
        GroupListBox_Change();
        return;
    }
    CurrentGroup.append(ShowGroup->currentText());
    {
        const QScopedValueRollback quiet(FirstTimeThru, true);
        numGenerations->setCurrentIndex(0);
    }
    LoadSegmentMap();
}

void SegmentContainer::GroupListBox_Change() {
    if (FirstTimeThru) return;
    const int first = GroupListBox->ListIndex();
    if (first < 0) return;
    CurrentGroup.clear();
    {
        const QScopedValueRollback quiet(FirstTimeThru, true);
        // Row 0 overrides further selected rows: CurrentGroup stays empty and the generation limit
        // goes.
        if (first == 0) {
            numGenerations->setCurrentIndex(0);
            ChooseAllGroups();
        } else {
            for (int row = 1; row < GroupListBox->RowCount(); ++row)
                if (GroupListBox->Selected(row))
                    CurrentGroup.append(GroupListBox->Cell(row, kName));
            ShowGroup->setEditText(CurrentGroup.size() == 1 ? CurrentGroup.first()
                                                            : kMultipleSelected);
        }
    }
    LoadSegmentMap();
}

// The index doubles as the number of generations: row 0 sets no limit, row 1 is one generation and
// row 20 is twenty.
void SegmentContainer::numGenerations_Open() {
    QStringList rows{"All Generations", "1 Generation"};
    for (int n = 2; n <= 20; ++n) rows.append(QString::number(n) + " Generations");
    numGenerations->clear();
    numGenerations->addItems(rows);
    numGenerations->setCurrentIndex(0);
}

void SegmentContainer::numGenerations_Change() {
    if (FirstTimeThru) return;
    CurrentGroup.clear();
    LoadSegmentMap();
}

bool SegmentContainer::GroupListBox_CellTextPaint(QPainter& painter, const QRect& area, int row,
                                                  int column) {
    if (row < 0 || row >= GroupListBox->RowCount()) return false;
    QFont font = GroupListBox->font();
    font.setBold(row == GroupListBox->ListIndex());
    painter.setFont(font);
    painter.setPen(App::ColorBlack);
    painter.drawText(area.adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     GroupListBox->Cell(row, column));
    return true;
}

bool SegmentContainer::GroupListBox_CellBackgroundPaint(QPainter& painter, const QRect& area,
                                                        int row, int column) {
    if (row < 0 || row >= GroupListBox->RowCount()) return false;
    if (column == kSwatch) {
        painter.fillRect(
            area, row == 0 ? App::ColorBlack : GroupListBox->CellTag(row, kSwatch).value<QColor>());
        return true;
    }
    // A selected name keeps the list's own selection colour.
    if (column != kName || GroupListBox->Selected(row)) return false;
    painter.fillRect(area, row % 2 == 0 ? App::ColorLightGrey : App::ColorWhite);
    return true;
}
