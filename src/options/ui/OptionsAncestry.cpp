// The ancestry composition of the current profile: the file load, the list
// with its side edits and sorting, and its context menu with the map layer.
#include <QScopedValueRollback>

#include "app/App.h"
#include "app/Dialogs.h"
#include "common/RecordAccess.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"
#include "import/CsvExport.h"
#include "import/Utf8Lines.h"
#include "options/AncestryRows.h"
#include "options/ui/OptionsContainer.h"
#include "options/ui/OptionsControls.h"
#include "ui/CustomButton.h"
#include "ui/ListBox.h"
#include "ui/ListBoxExport.h"

namespace {

// The values are column positions and must match the order of the cells that ShowAncestryRows
// passes to AddRow. CompareFrom also relies on kEnd being the last column.
enum AncestryCell { kGroup = 0, kSide = 1, kChr = 2, kStart = 3, kEnd = 4 };

// These texts are both the menu entries and the keys that the menu action compares against, so the
// two uses have to share one constant.
const QString kSwap = "Swap";
const QString kDeleteSelected = "Delete Selected Entries";
const QString kExport = "Export Displayed Data to .csv file";
const QString kAddToMap = "Add Ancestry Segments to Segment Map";
const QString kRemoveFromMap = "Remove Ancestry Segments from Segment Map";

// Also turns away the negative index that stands for no selection, so callers can pass ListIndex()
// straight in.
bool isListed(const ListBox& list, int row) { return row >= 0 && row < list.RowCount(); }

// Compares column by column and lets the first difference decide. From kChr, two rows on
// chromosome 7 are ordered by their start, and by their end only if the starts compare equal; 0
// means that no column differed.
int CompareFrom(const ListBox& list, int first, int second, int fromColumn) {
    for (int column = fromColumn; column <= kEnd; ++column) {
        const int order = Globals::ListboxSort(list.Cell(first, column), list.Cell(second, column));
        if (order != 0) return order;
    }
    return 0;
}

// Case is ignored on the way in but the result is upper case: "m" gives "P". Text other than the
// two letters comes back unchanged.
QString Swapped(const QString& side) {
    if (side.compare("M", Qt::CaseInsensitive) == 0) return "P";
    if (side.compare("P", Qt::CaseInsensitive) == 0) return "M";
    return side;
}

}  // namespace

void OptionsContainer::ConnectAncestry() {
    connect(AncestryAdd, &CustomButton::MouseUp, this, &OptionsContainer::AncestryAdd_MouseUp);
    AncestryList->CellClick = [this](int row, int column) {
        return AncestryList_CellClick(row, column);
    };
    // Sort order is decided by CompareAncestryRows, because the side and chromosome columns need
    // further columns to break ties.
    AncestryList->CompareRows = [this](int first, int second, int column) {
        return CompareAncestryRows(first, second, column);
    };
    connect(AncestryList, &ListBox::Change, this, &OptionsContainer::AncestryList_Change);
    // A side is stored as soon as its edit ends.
    connect(AncestryList, &ListBox::CellAction, this, &OptionsContainer::StoreAncestrySide);
    OptionsControls::ConnectMenu(
        this, AncestryList, [this](QPoint at) { return AncestryList_ConstructContextualMenu(at); },
        &OptionsContainer::AncestryList_ContextualMenuAction);
}

void OptionsContainer::LoadAncestrySegments() {
    const std::optional<qint64> profileId = Globals::CurrentProfileId();
    if (!profileId) return;
    // This load satisfies a reload that was put off during an edit, so the mark is dropped here.
    m_ancestryStale = false;
    // Emptied before the database check, so that rows of an earlier profile don't stay listed when
    // nothing can be read.
    AncestryList->DeleteAllRows();
    if (!Globals::DatabaseReady()) return;
    try {
        ShowAncestryRows(AncestryRows::Read(*profileId));
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException("LoadAncestrySegments", error, false);
    }
}

// A side swapped or typed in the list, not yet stored, stays.
void OptionsContainer::ReloadAncestrySegments() {
    // The list's own commands keep it showing what they wrote.
    if (m_writingAncestry) return;
    // Refilling now would destroy the cell being edited. The mark makes StoreAncestrySide run the
    // reload once the edit is over.
    if (AncestryList->IsEditing()) {
        m_ancestryStale = true;
        return;
    }
    // Unstored sides are kept by Id, since row numbers may differ after the reload. If the stored
    // side is "M" and the list shows "P", the "P" is remembered; rows without a stored side are
    // passed over.
    QHash<qint64, QString> listedSides;
    for (int row = 0; row < AncestryList->RowCount(); ++row) {
        const qint64 id = AncestryList->RowTag(row).toLongLong();
        const auto stored = m_storedSides.constFind(id);
        if (stored != m_storedSides.constEnd() && *stored != AncestryList->Cell(row, kSide))
            listedSides.insert(id, AncestryList->Cell(row, kSide));
    }
    LoadAncestrySegments();
    // Only the cells are put back. m_storedSides keeps what the database holds, so these sides
    // still count as unstored at the next reload, and a side whose row has gone is dropped.
    for (int row = 0; row < AncestryList->RowCount(); ++row) {
        const auto listed = listedSides.constFind(AncestryList->RowTag(row).toLongLong());
        if (listed != listedSides.constEnd()) AncestryList->SetCell(row, kSide, *listed);
    }
}

// Serves both rows read from the database and rows just parsed from a file. Only an Id of 0 or
// more counts as stored and gets an entry in m_storedSides.
void OptionsContainer::ShowAncestryRows(const QVector<AncestryRow>& rows) {
    AncestryList->DeleteAllRows();
    m_storedSides.clear();
    for (const AncestryRow& segment : rows) {
        const int row = AncestryList->AddRow(
            {segment.Grp, segment.Side, segment.Chr, segment.Start, segment.End});
        // The tag ties the row to its record, because the sort below can change the row's
        // position.
        AncestryList->SetRowTag(row, segment.Id);
        if (segment.Id >= 0) m_storedSides.insert(segment.Id, segment.Side);
    }
    // Sorting by side also orders equal sides by chromosome, start and end, through
    // CompareAncestryRows.
    AncestryList->SetSortedColumn(kSide);
    AncestryList->Sort();
}

// The rows come back in display order, so index i is list row i. The callers depend on this when
// they write new Ids back into the row tags.
QVector<AncestryRow> OptionsContainer::ListedAncestryRows() const {
    QVector<AncestryRow> rows;
    for (int row = 0; row < AncestryList->RowCount(); ++row) {
        rows.append({AncestryList->Cell(row, kGroup), AncestryList->Cell(row, kSide),
                     AncestryList->Cell(row, kChr), AncestryList->Cell(row, kStart),
                     AncestryList->Cell(row, kEnd), AncestryList->RowTag(row).toLongLong()});
    }
    return rows;
}

// Answers an order for the side and chromosome columns only; for the others, or for a row that
// isn't listed, it gives no value.
std::optional<int> OptionsContainer::CompareAncestryRows(int first, int second, int column) const {
    if (!isListed(*AncestryList, first) || !isListed(*AncestryList, second)) return std::nullopt;
    if (column == kSide) {
        const int order = AncestryList->Cell(first, kSide)
                              .compare(AncestryList->Cell(second, kSide), Qt::CaseInsensitive);
        // Reduces the result to -1 or 1. Sides differing only in case, such as "m" and "M", count
        // as equal and fall through to the chromosome.
        if (order != 0) return order < 0 ? -1 : 1;
        return CompareFrom(*AncestryList, first, second, kChr);
    }
    if (column == kChr) return CompareFrom(*AncestryList, first, second, kChr);
    return std::nullopt;
}

void OptionsContainer::AncestryAdd_MouseUp(int, int) {
    const std::optional<qint64> profileId = Globals::CurrentProfileId();
    if (!profileId) return;
    const std::optional<Utf8Lines> records = App::ReadCSVFile("Select 23andMe Ancestry file");
    // A cancelled choice and an empty file end the same way, before the list is touched.
    if (!records || records->isEmpty()) {
        Globals::ShowMsg("Import cancelled");
        return;
    }
    QVector<AncestryRow> rows;
    int refused = 0;
    for (const QString& record : *records) {
        const AncestryFile::ParsedRecord parsed = AncestryFile::ParseRecord(record);
        if (parsed.row) rows.append(*parsed.row);
        if (parsed.isRefused) ++refused;
    }
    ShowAncestryRows(rows);
    // Read back after the sort, so that the rows stand in display order and StoreLoadedAncestry
    // can match them to list rows by index.
    rows = ListedAncestryRows();
    StoreLoadedAncestry(rows, *profileId);
    if (refused > 0) Globals::ShowMsg(AncestryFile::SkippedMessage(refused));
}

// A profile that already has rows may have them replaced by the file's.
void OptionsContainer::StoreLoadedAncestry(QVector<AncestryRow>& rows, qint64 profileId) {
    if (rows.isEmpty()) return;
    try {
        // The question comes only when the profile already has rows. Answering No doesn't cancel
        // the load: Add still runs, with replace as false.
        const bool replace =
            AncestryRows::Count(profileId) > 0 &&
            Globals::YesNo("Load 23andMe Ancestry",
                           "This profile already has 23andMe Ancestry Segments.  Do you want to "
                           "replace them with the segments of this file?");
        AncestryRows::Add(profileId, rows, replace);
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException("AncestryAdd", error, false);
        return;
    }
    // Takes over the Ids found in rows after Add. From here on, StoreAncestrySide can store edits
    // of these rows. After a failed Add this is skipped and the rows stay listed with their
    // earlier tags.
    for (int row = 0; row < rows.size(); ++row) {
        AncestryList->SetRowTag(row, rows.at(row).Id);
        m_storedSides.insert(rows.at(row).Id, rows.at(row).Side);
    }
}

// Only the side column can be edited; true is answered only where an edit was opened.
bool OptionsContainer::AncestryList_CellClick(int row, int column) {
    if (!isListed(*AncestryList, row) || column != kSide) return false;
    AncestryList->SetListIndex(row);
    AncestryList->EditCell(row, kSide);
    return true;
}

void OptionsContainer::AncestryList_Change() { StoreAncestrySide(AncestryList->ListIndex()); }

// Called at the end of a cell edit and on a change of the list, where the row may be -1. A row
// with a negative Id has no record to update and is skipped.
void OptionsContainer::StoreAncestrySide(int row) {
    if (isListed(*AncestryList, row) && AncestryList->RowTag(row).toLongLong() >= 0) {
        const qint64 id = AncestryList->RowTag(row).toLongLong();
        const QString side = AncestryList->Cell(row, kSide);
        try {
            AncestryRows::StoreSide(id, side);
            // Recorded only after StoreSide has succeeded. After an error the listed side still
            // differs from the stored one, so a reload keeps it.
            m_storedSides.insert(id, side);
        } catch (const DatabaseError& error) {
            Globals::myDatabaseException("AncestryList/Change", error, false);
        }
    }
    // Runs the reload that ReloadAncestrySegments put off, even when the row was skipped or the
    // store failed.
    if (m_ancestryStale && !AncestryList->IsEditing()) ReloadAncestrySegments();
}

// The menu needs both a selected row and a click on a row; a click on the empty area below the
// rows gives no items.
QStringList OptionsContainer::AncestryList_ConstructContextualMenu(const QPoint& at) const {
    if (AncestryList->ListIndex() < 0 || !AncestryList->indexAt(at).isValid()) return {};
    return {kSwap, "-", kDeleteSelected, "-", kExport, "-", kAddToMap, kRemoveFromMap};
}

// The selection and the profile are checked here once, and the commands below rely on that. Past
// this check, only the two map commands can turn the answer to false.
bool OptionsContainer::AncestryList_ContextualMenuAction(const QString& item) {
    if (!isListed(*AncestryList, AncestryList->ListIndex()) || !Globals::CurrentProfileId())
        return false;
    Globals::SetWaitCursor();
    bool handled = true;
    if (item.compare(kSwap, Qt::CaseInsensitive) == 0)
        SwapAncestrySides();
    else if (item.compare(kDeleteSelected, Qt::CaseInsensitive) == 0)
        DeleteSelectedAncestry();
    else if (item.compare(kExport, Qt::CaseInsensitive) == 0)
        Globals::ExportCSV(ListBoxExport(*AncestryList), "xxx");
    else if (item.compare(kAddToMap, Qt::CaseInsensitive) == 0)
        handled = AddAncestryToMap();
    else if (item.compare(kRemoveFromMap, Qt::CaseInsensitive) == 0)
        handled = RemoveAncestryFromMap();
    Globals::SetPointerCursor();
    return handled;
}

void OptionsContainer::SwapAncestrySides() {
    if (!Globals::YesNo("Swap Segments",
                        "Do you want to swap the maternal and paternal segments "
                        "for the selected chromosome?"))
        return;
    // The selected row only names the chromosome. With a row of chromosome 7 selected, every
    // listed row of 7 is swapped, selected or not.
    const QString chr = AncestryList->Cell(AncestryList->ListIndex(), kChr);
    for (int row = 0; row < AncestryList->RowCount(); ++row) {
        if (AncestryList->Cell(row, kChr).compare(chr, Qt::CaseInsensitive) == 0)
            AncestryList->SetCell(row, kSide, Swapped(AncestryList->Cell(row, kSide)));
    }
    Globals::ShowMsg("Swapped but add to Segment Map to make change permanent");
}

void OptionsContainer::DeleteSelectedAncestry() {
    const QVector<qint64> ids = AncestryList->SelectedIds();
    try {
        // The database goes first: if it fails, the rows stay listed and selected. The list drops
        // them only after the delete has succeeded.
        AncestryRows::Delete(ids);
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException("AncestryList/MenuAction", error, false);
        return;
    }
    AncestryList->RemoveRowsWhere([this](int row) { return AncestryList->Selected(row); });
}

bool OptionsContainer::AddAncestryToMap() {
    if (!AddAncestrySegmentsToMap()) return false;
    Globals::ShowMsg("Ancestry Segments Added");
    return true;
}

// Asked before anything is deleted; the profile's rows, its map layer and the
// new groups are then written from the list in one transaction, whose notice
// refills the group list, and the rows take their new Ids.
bool OptionsContainer::AddAncestrySegmentsToMap() {
    const std::optional<qint64> profileId = Globals::CurrentProfileId();
    if (!profileId) return false;
    if (!Globals::YesNo("Map 23andMe Ancestry",
                        "Do you want to add the 23andMe Ancestry Segments to the Segment Map?"))
        return false;
    // Taken from the cells, so swapped sides that were never stored are written as well.
    QVector<AncestryRow> rows = ListedAncestryRows();
    {
        // While this is set, ReloadAncestrySegments does nothing. A refill during Replace could
        // reorder the list, and the Ids below would then land on the wrong rows. The rollback also
        // resets it when Replace throws.
        const QScopedValueRollback writing(m_writingAncestry, true);
        try {
            AncestryRows::Replace(*profileId, rows);
        } catch (const DatabaseError& error) {
            Globals::myDatabaseException("AddAncestrySegmentsToMap", error, false);
            return false;
        }
    }
    // The entries under the old Ids go, and the map is rebuilt from the rows just written, so no
    // listed side counts as unstored afterwards.
    m_storedSides.clear();
    for (int row = 0; row < rows.size(); ++row) {
        AncestryList->SetRowTag(row, rows.at(row).Id);
        m_storedSides.insert(rows.at(row).Id, rows.at(row).Side);
    }
    return true;
}

// Needs a current profile, which the menu action has checked before calling. Only a declined
// question answers false; a database error is reported and still answers true.
bool OptionsContainer::RemoveAncestryFromMap() {
    if (!Globals::YesNo(
            "Remove 23andMe Ancestry",
            "Do you want to remove the 23andMe Ancestry Segments from the Segment Map?"))
        return false;
    try {
        const QScopedValueRollback writing(m_writingAncestry, true);
        AncestryRows::RemoveLayer(*Globals::CurrentProfileId());
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException("AncestryList/MenuAction", error, false);
        return true;
    }
    Globals::ShowMsg("23andMe Ancestry Segments Removed");
    return true;
}
