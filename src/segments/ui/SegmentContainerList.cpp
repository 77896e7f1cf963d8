/*
 * Fills the segment list from MapSegments and serves what the user does with it: sorting, filters,
 * the context menu and the double click. LoadSegments passes each segment through isListed and
 * writes a row whose tags carry the id and the exact points; the handlers later work from the row
 * instead of the segment. Deleting asks first and then reloads the whole map, while a filter
 * change only refills the list. ShownNotes and the name cells rely on the names gathered by the
 * last map load.
 */
#include "app/App.h"
#include "app/Dialogs.h"
#include "common/CascadingDeletes.h"
#include "common/Colors.h"
#include "common/Conversions.h"
#include "common/SelectBy.h"
#include "common/TextHelpers.h"
#include "import/CsvExport.h"
#include "records/MapSegment.h"
#include "segments/PermanentSegments.h"
#include "segments/ui/MatchGridContainer.h"
#include "segments/ui/SegmentContainer.h"
#include "ui/ContextMenus.h"
#include "ui/CustomCheckBox.h"
#include "ui/CustomComboBox.h"
#include "ui/CustomPopupMenu.h"
#include "ui/ListBox.h"
#include "ui/ListBoxExport.h"
#include "ui/Main.h"
#include "ui/PagePanel.h"

namespace {

const QString kFalsePositiveRegion = "False_Positive_Region";
const QString kAdd = "Add Map Segment";
const QString kEdit = "Edit Map Segment";
const QString kDelete = "Delete Map Segment";
const QString kMark = "Mark Map Segments Permanent";
const QString kUnMark = "Mark Map Segments Temporary";
const QString kExport = "Export Displayed Data to .csv file";

// Positions of the texts that LoadSegments passes to AddRow; a column moved there must move here
// and in the constants of SegmentContainerPermanence.cpp. Some columns are filled but have no name
// here: 1 is the generation, 9 the confirmed flag, 10 the colour.
enum Column {
    Group = 0,
    Chr = 2,
    Start = 3,
    End = 4,
    MaleMRCA = 5,
    FemaleMRCA = 6,
    Side = 7,
    Static = 8,
    Notes = 11,
    Layer = 12
};

bool SameText(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

QString Flag(bool value) { return value ? "True" : "False"; }

}  // namespace

void SegmentContainer::ConnectSegmentList() {
    for (CustomCheckBox* box : {btnP, btnM, btnPerm, btnTemp})
        connect(box, &QCheckBox::toggled, this, &SegmentContainer::FilterChanged);
    connect(btnChr, &QComboBox::currentIndexChanged, this, &SegmentContainer::FilterChanged);
    connect(SegmentList, &ListBox::DoubleClick, this, &SegmentContainer::SegmentList_DoubleClick);
    SegmentList->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(SegmentList, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
        const QString chosen =
            ContextMenus::Choose(SegmentList, SegmentList_ConstructContextualMenu(at),
                                 SegmentList->viewport()->mapToGlobal(at));
        if (!chosen.isEmpty()) SegmentList_ContextualMenuAction(chosen);
    });
    SegmentList->CompareRows = [this](int row1, int row2, int column) {
        return SegmentList_CompareRows(row1, row2, column);
    };
    SegmentList->RowTextColor = [this](int row) {
        // A row on layer -1 is black and underlined whatever its side.
        if (SegmentList->Cell(row, Layer) == "-1") return App::ColorBlack;
        const QString side = SegmentList->Cell(row, Side);
        if (SameText(side, "M")) return App::ColorMaternal;
        if (SameText(side, "P")) return App::ColorPaternal;
        return App::ColorBlack;
    };
    SegmentList->UnderlineCell = [this](int row, int) {
        return SegmentList->Cell(row, Layer) == "-1";
    };
}

// The map's background and strips offer the one command that needs no tile.
void SegmentContainer::ConnectMapMenu(QWidget* area) {
    area->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(area, &QWidget::customContextMenuRequested, this, [this, area](QPoint at) {
        if (ContextMenus::Choose(area, {kAdd}, area->mapToGlobal(at)) == kAdd)
            SegmentList_ContextualMenuAction(kAdd);
    });
}

void SegmentContainer::btnChr_Open() {
    QStringList rows{"Chr"};
    for (int chr = 1; chr <= 22; ++chr) rows.append(QString::number(chr));
    rows.append("X");
    btnChr->addItems(rows);
    btnChr->setCurrentIndex(0);
}

// Decides whether a segment gets a row. The false positive group is refused even when chosen. A
// group filter, when set, then decides alone and the side, chromosome and permanence controls are
// not asked, which is why FilterChanged empties it first.
bool SegmentContainer::isListed(const MapSegment& segment) {
    if (SameText(segment.Grp, kFalsePositiveRegion)) return false;
    if (!CurrentGroup.isEmpty()) {
        if (!CurrentGroup.contains(segment.Grp, Qt::CaseInsensitive)) return false;
        // This changes the page's state: the next LoadGroupList that finds the filter empty then
        // selects row 0, Show All Groups.
        GrpIndx = 0;
        return true;
    }
    const bool isPaternal = SameText(segment.Side, "P");
    const bool isMaternal = SameText(segment.Side, "M");
    // A group shown in the box replaces the side test here, but the side checks below still apply.
    // A segment whose Side is neither P nor M can pass only by its group.
    const bool firstTest =
        ShowGroup->currentIndex() != 0
            ? SameText(segment.Grp, ShowGroup->currentText())
            : (isPaternal && btnP->isChecked()) || (isMaternal && btnM->isChecked());
    if (!firstTest) return false;
    // The row number is the chromosome number: row 7 is chromosome 7, row 23 is X, and row 0, the
    // caption Chr, lets every chromosome pass.
    if (btnChr->currentIndex() > 0 && btnChr->currentIndex() != segment.Chr) return false;
    if (!btnPerm->isChecked() && segment.isPermanent) return false;
    if (!btnTemp->isChecked() && !segment.isPermanent) return false;
    if (!btnP->isChecked() && isPaternal) return false;
    if (!btnM->isChecked() && isMaternal) return false;
    return true;
}

void SegmentContainer::LoadSegments() {
    Globals::SetWaitCursor();
    SegmentList->DeleteAllRows();
    for (const auto& segment : MapSegments) {
        if (!isListed(*segment)) continue;
        const int row = SegmentList->AddRow(
            {segment->Grp, QString::number(segment->Generation), QString::number(segment->Chr),
             Globals::OneDecimalText(segment->StartPoint),
             Globals::OneDecimalText(segment->EndPoint), "", "", segment->Side,
             Flag(segment->isPermanent), Flag(segment->isConfirmed),
             Globals::ColorToText(GroupColors.Of(*segment)), ShownNotes(*segment),
             QString::number(segment->Layer), ""});
        // The delete command finds its segment by this id; a negative one marks a temporary
        // segment.
        SegmentList->SetRowTag(row, segment->Id);
        // The stored texts stay behind the shown ones, for sorting and the Segment Details window.
        SegmentList->SetNameCell(row, MaleMRCA, segment->PaternalMRCA, m_shownNames);
        SegmentList->SetNameCell(row, FemaleMRCA, segment->MaternalMRCA, m_shownNames);
        if (App::Options.Privatize) SegmentList->SetCellSortText(row, Notes, segment->Notes);
        // The exact points, for the Segment Details window.
        SegmentList->SetCellTag(row, Start, segment->StartPoint);
        SegmentList->SetCellTag(row, End, segment->EndPoint);
        SegmentList->SetCellBold(row, Group, segment->isPermanent);
    }
    SegmentList->SetSortedColumn(Chr);
    SegmentList->Sort();
    Globals::SetPointerCursor();
}

// An empty result leaves the comparison to the list itself. For the columns handled here, ties are
// broken column by column: two rows of chromosome 7 starting at 12.3 and 45.6 are equal on Chr and
// differ on Start.
std::optional<int> SegmentContainer::SegmentList_CompareRows(int row1, int row2, int column) const {
    const int rows = SegmentList->RowCount();
    if (row1 < 0 || row2 < 0 || row1 >= rows || row2 >= rows) return std::nullopt;
    QVector<int> columns;
    if (column == Chr)
        columns = {Chr, Start};
    else if (column == Group || column == Side)
        columns = {column, Chr, Start};
    else
        return std::nullopt;
    for (int by : columns) {
        const int result =
            Globals::ListboxSort(SegmentList->Cell(row1, by), SegmentList->Cell(row2, by));
        if (result != 0) return result;
    }
    return 0;
}

QStringList SegmentContainer::SegmentList_ConstructContextualMenu(const QPoint& at) const {
    // Adding needs no row, so it is offered before a first segment exists.
    const int selected = SegmentList->ListIndex();
    // The row under the pointer only decides whether the full menu is offered; the commands use
    // the selected row, and so does the test for Delete, which needs a permanent segment.
    const int row = SegmentList->rowAt(at.y());
    if (selected < 0 || row < 0 || row >= SegmentList->RowCount()) return {kAdd};
    QStringList items{kAdd, kEdit};
    if (SegmentList->Cell(selected, Static) == "True") items.append(kDelete);
    items << "-" << kMark << kUnMark << "-" << kExport;
    return items;
}

void SegmentContainer::SegmentList_ContextualMenuAction(const QString& item) {
    const int selected = SegmentList->ListIndex();
    if (item == kAdd) {
        OpenSegmentWindow(true, nullptr);
    } else if (item == kEdit) {
        OpenSegmentWindow(false, nullptr);
    } else if (item == kDelete && selected >= 0) {
        const qint64 id = SegmentList->RowTag(selected).toLongLong();
        if (!PermanentSegments::AskDeleteMapSegment()) return;
        Globals::DeleteSegment(id);
        LoadSegmentMap();
    } else if (item == kMark) {
        MarkSegments();
    } else if (item == kUnMark) {
        UnMarkSegments();
    } else if (item == kExport) {
        Globals::ExportCSV(ListBoxExport(*SegmentList), "xxx");
    }
}

void SegmentContainer::SegmentList_DoubleClick() {
    const int selected = SegmentList->ListIndex();
    if (selected < 0) return;
    Main& main = Main::Instance();
    main.TellPageOfProfile(Main::kChromosomesPage);
    MatchGridContainer* browser = main.MatchPage();
    // The selector's rows start at chromosome 1, so chromosome 7 becomes index 6 below.
    browser->Chr = qint64(SegmentList->Cell(selected, Chr).toDouble());
    // The sides follow the page's boxes, not the side of the row.
    browser->btnMaternal->setChecked(btnM->isChecked());
    browser->btnPaternal->setChecked(btnP->isChecked());
    // The selector's own reload resets the range, so it comes first.
    browser->btnChr->setCurrentIndex(int(browser->Chr - 1));
    browser->StartPoint = SegmentList->Cell(selected, Start).toDouble();
    browser->EndPoint = SegmentList->Cell(selected, End).toDouble();
    browser->RelativeId = -1;
    browser->DisplayOption = Globals::eSelectBy::Overlapping;
    // The page comes forward last, when profile, sides and range are set.
    main.myPagePanel()->SetSelectedPanelIndex(Main::kChromosomesPage);
}

QString SegmentContainer::ShownNotes(const MapSegment& segment) {
    if (!App::Options.Privatize) return segment.Notes;
    const bool isTemporary = segment.Id < 0;
    QStringList lines = segment.Notes.split('\n');
    for (QString& line : lines) {
        // Each line of a temporary segment's notes is taken as a name and converted without a
        // lookup.
        if (isTemporary) {
            line = m_shownNames.Of(line);
            continue;
        }
        // A permanent segment's notes may mix names with the user's own lines. Only a line that as
        // a whole matches a stored name, whatever the case of its letters, is replaced; others
        // stay as typed.
        const auto name = m_relativeNames.constFind(Globals::CaseFold(line));
        if (name != m_relativeNames.constEnd()) line = m_shownNames.Of(*name);
    }
    return lines.join('\n');
}

// The group choice goes even during the first load; only the relisting is skipped then. The strips
// are not reloaded.
void SegmentContainer::FilterChanged() {
    CurrentGroup.clear();
    if (!FirstTimeThru) LoadSegments();
}
