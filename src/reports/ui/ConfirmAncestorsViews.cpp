// The confirmation report's two views: the DNA segment view and the family
// group view.

#include <QLabel>

#include "app/App.h"
#include "app/Dialogs.h"
#include "app/ListSort.h"
#include "common/Names.h"
#include "common/ProfileLookups.h"
#include "common/TextHelpers.h"
#include "common/Triangulations.h"
#include "reports/ui/ConfirmAncestors.h"
#include "ui/CustomCheckBox.h"
#include "ui/ListBox.h"

using namespace ConfirmationEvidence;

namespace {

// One share per heading of the segment list, each set adding up to 100. The segment view gives
// nothing to the note column; the family group view gives nothing to Side through cMs and leaves
// 55 for the note.
const QList<int> kSegmentShares = {25, 20, 7, 10, 10, 10, 18, 0};
const QList<int> kFamilyGroupShares = {25, 20, 0, 0, 0, 0, 0, 55};
// Start and End are the next two columns, which the row comparison relies on.
constexpr int kChrColumn = 3;

QString Tenths(double value) { return QString::number(value, 'f', 1); }

// A row whose first cell shows the relative's shortened name as the privacy
// option has it; the cell's tag keeps the stored name for the report.
void AddNamedRow(ListBox& list, qint64 relativeId, const QString& storedName,
                 const QStringList& otherCells) {
    const int row = list.AddRow(
        QStringList{Globals::ToPrivitizedName(Globals::ToInitialsLastName(storedName))} +
        otherCells);
    list.SetCellTag(row, 0, storedName);
    list.SetRowTag(row, relativeId);
}

// The relative's partners in Triangulations, without itself.
QVector<qint64> Partners(qint64 relativeId) {
    // The first entry is dropped by position, then further entries equal to the relative itself.
    // An empty list stays empty.
    QVector<qint64> partners = Globals::ToICW(relativeId).mid(1);
    partners.removeAll(relativeId);
    return partners;
}

}  // namespace

// Folding the case lets group names match whatever their capitals; names that differ only in case
// become one entry.
QSet<QString> ConfirmAncestors::FoldedGroups() const {
    QSet<QString> folded;
    for (const QString& group : GrpNames) folded.insert(Globals::CaseFold(group));
    return folded;
}

QSet<qint64> ConfirmAncestors::ProfileRelatives() const {
    const QVector<qint64> ids = Globals::GetProfileRelatives(m_profileId, false);
    return QSet<qint64>(ids.cbegin(), ids.cend());
}

void ConfirmAncestors::AddRelativeRow(qint64 id, const RelativeCells& cells) {
    AddNamedRow(*RelativeListBox, id, cells.name, {NoteCell(cells.note)});
}

// The cells follow the headings after the name. The last one, for the MRCA Note, is empty here.
void ConfirmAncestors::AddSegmentRow(const SegmentRow& segment, const RelativeCells& cells) {
    AddNamedRow(*SegmentListBox, segment.relativeId, cells.name,
                {segment.grp, segment.side, QString::number(segment.chr), Tenths(segment.start),
                 Tenths(segment.end), Tenths(segment.cMs), QString()});
}

void ConfirmAncestors::AddRelatives() {
    // Set before the early return, so the segment columns come back from the family group view
    // even when the group has no relatives.
    SegmentListBox->SetColumnShares(kSegmentShares);
    Cells cells;
    const QVector<qint64> relatives = GroupSegmentRelatives(m_profileId, GrpName, cells);
    if (relatives.isEmpty()) return;
    RelativeListBox->DeleteAllRows();
    for (const qint64 id : relatives) AddRelativeRow(id, cells.value(id));
}

void ConfirmAncestors::btnDNASegment_Action() {
    MRCAOnly->setVisible(false);
    RelativeListBox->DeleteAllRows();
    // This flag tells RelativeListBox_Change which view to fill, and the report menu whether to
    // offer segments.
    isfromArchived = false;
    AddRelatives();
}

// Fills the segment list for the current view. The DNA segment view uses only the row at
// ListIndex, while the family group view works from all selected rows. Without a selection the
// segment list stays as it is.
void ConfirmAncestors::RelativeListBox_Change() {
    const int selected = RelativeListBox->ListIndex();
    if (selected < 0) return;
    SegmentListBox->DeleteAllRows();
    Globals::SetWaitCursor();
    if (isfromArchived) {
        DisplayICWRelatives();
        Globals::SetPointerCursor();
        SegmentListBox->Sort();
        return;
    }
    Cells cells;
    const QVector<SegmentRow> segments = OverlappingGroupSegments(
        m_profileId, RelativeListBox->RowTag(selected).toLongLong(), FoldedGroups(), cells);
    for (const SegmentRow& segment : segments)
        AddSegmentRow(segment, cells.value(segment.relativeId));
    // Naming the Chr column before sorting brings in SegmentListBox_CompareRows, which orders by
    // position.
    SegmentListBox->SetSortedColumn(kChrColumn);
    Globals::SetPointerCursor();
    SegmentListBox->Sort();
}

// Sorts by Chr, then Start, then End; for other columns it gives no answer. Two rows on Chr 3
// starting at 10.0 and 52.4 tie on the first key and are decided by the second. The shown cells
// are compared, so starts of 10.01 and 10.04 both read 10.0 and tie.
std::optional<int> ConfirmAncestors::SegmentListBox_CompareRows(int row1, int row2,
                                                                int column) const {
    if (column != kChrColumn) return std::nullopt;
    for (const int key : {kChrColumn, kChrColumn + 1, kChrColumn + 2}) {
        const int order =
            Globals::ListboxSort(SegmentListBox->Cell(row1, key), SegmentListBox->Cell(row2, key));
        if (order != 0) return order;
    }
    return 0;
}

void ConfirmAncestors::btnFamilyGroup_Action() {
    Globals::SetWaitCursor();
    RelativeListBox->DeleteAllRows();
    SegmentListBox->DeleteAllRows();
    SegmentListBox->SetColumnShares(kFamilyGroupShares);
    MRCAOnly->setVisible(true);
    const QSet<qint64> ofProfile = ProfileRelatives();
    // Set before the rows go in, so a selection made among them leads to the ICW relatives and not
    // to segments.
    isfromArchived = true;
    Cells cells;
    for (const qint64 id : FamilyGroupRelatives(m_profileId, GrpTitle->text(), ofProfile, cells))
        AddRelativeRow(id, cells.value(id));
    Globals::SetPointerCursor();
}

void ConfirmAncestors::MRCAOnly_Action() {
    // DisplayICWRelatives only appends, so the old rows must go before the list is filled under
    // the new filter.
    SegmentListBox->DeleteAllRows();
    DisplayICWRelatives();
}

QVector<qint64> ConfirmAncestors::SelectedRelatives() const {
    QVector<qint64> selected;
    for (int row = 0; row < RelativeListBox->RowCount(); ++row) {
        if (RelativeListBox->Selected(row))
            selected.append(RelativeListBox->RowTag(row).toLongLong());
    }
    return selected;
}

// With one relative selected the result starts from its partners alone; with several, from those
// they have in common. An empty selection gives no relatives and leaves the title as it was.
QVector<qint64> ConfirmAncestors::CommonICWRelatives() {
    const QVector<qint64> selected = SelectedRelatives();
    if (selected.isEmpty()) return {};
    SegTitle->setText(selected.size() == 1 ? "Family Group ICW Relatives"
                                           : "Family Group Relatives Mutually ICW Each Other");
    // The namespace must be written out: inside the class the bare name would find this method
    // itself.
    return ConfirmationEvidence::CommonICWRelatives(selected, ProfileRelatives(), Partners);
}

void ConfirmAncestors::DisplayICWRelatives() {
    Globals::SetWaitCursor();
    MRCAOnly->setVisible(true);
    const QVector<qint64> common = CommonICWRelatives();
    const std::optional<Cells> cells = ReadCells(m_profileId, common);
    // If the cells can't be read, no rows are added and the list stays as the caller left it.
    if (cells) {
        for (const qint64 id :
             ArchivedFamilyRelatives(common, FoldedGroups(), MRCAOnly->isChecked(), *cells)) {
            const RelativeCells& relative = cells->value(id);
            // The family group goes under Group, five blanks fill Side, Chr, Start, End and cMs,
            // and the note takes the last column.
            AddNamedRow(*SegmentListBox, id, relative.name,
                        {relative.familyGroup, {}, {}, {}, {}, {}, NoteCell(relative.note)});
        }
    }
    SegmentListBox->SetSortedColumn(2);
    Globals::SetPointerCursor();
}
