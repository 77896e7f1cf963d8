/*
 * Fills the relative list from the source, status and side popups or from given Ids, and opens a
 * row's relative on the detail page. A source choice runs through SourceList_Change to
 * LoadRelatives, which walks the cached Ids in ProfileRelatives and appends rows that point by key
 * into the row store m_listed. Relatives that the list query does not give are read singly and
 * appended with finished cells. ClearRows must come before new entries are read, since it empties
 * the rows and the store together. While m_reloadsHeld is set, LoadRelatives and ClearList return
 * at once.
 */
#include "relatives/ui/RelativeListContainer.h"


#include <QHash>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <algorithm>
#include <utility>

#include "analysis/ui/GroupCompareContainer.h"
#include "app/App.h"
#include "app/Dialogs.h"
#include "app/MainLink.h"
#include "common/Dates.h"
#include "common/ProfileLookups.h"
#include "common/RecordAccess.h"
#include "common/RecordLookups.h"
#include "common/SourceLookups.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"
#include "db/RowSet.h"
#include "relatives/RelativeListReader.h"
#include "relatives/ui/MergeContainer.h"
#include "relatives/ui/RelativeContainer.h"
#include "ui/CustomButton.h"
#include "ui/CustomPopupMenu.h"
#include "ui/CustomTextField.h"
#include "ui/ListBox.h"
#include "ui/Main.h"
#include "ui/PagePanel.h"

using namespace RelativeList;

// Installs the list's callbacks before connecting the signals. The popups' currentIndexChanged
// also fires when code sets the index, so methods that move a popup without wanting its handler
// block its signals first.
void RelativeListContainer::ConnectControls() {
    ListBox* list = RelativeListBox;
    list->CellBackgroundPaint = [this](QPainter& painter, const QRect& area, int row, int) {
        return RelativeListBox_CellBackgroundPaint(painter, area, row);
    };
    list->RowTextColor = [list](int row) { return TextColor(list->Cell(row, kDataSource)); };
    list->UnderlineCell = [list](int row, int column) {
        return column == kName && UnderlinesName(list->Cell(row, kHasTree));
    };
    // The key is the one that AppendListedRow gave to AddKeyedRow: an index into
    // m_listed.Entries(). Entries must therefore keep their places as long as keyed rows stand in
    // the list.
    list->Model().SetRowBuilder([this](qint64 key) { return m_listed.Cells(int(key)); });
    list->CompareRows = [this](int row1, int row2, int column) {
        return RelativeListBox_CompareRows(row1, row2, column);
    };
    list->SortOrderFor = [this](int column) { return RelativeListBox_SortOrder(column); };
    list->CellClick = [this](int row, int column) {
        return RelativeListBox_CellClick(row, column);
    };
    connect(list, &ListBox::CellAction, this, &RelativeListContainer::RelativeListBox_CellAction);
    connect(list, &ListBox::DoubleClick, this, &RelativeListContainer::RelativeListBox_DoubleClick);
    connect(SourceList, &QComboBox::currentIndexChanged, this,
            &RelativeListContainer::SourceList_Change);
    connect(btnStatusSelect, &QComboBox::currentIndexChanged, this,
            &RelativeListContainer::btnStatusSelect_Change);
    connect(btnSelectSide, &QComboBox::currentIndexChanged, this,
            &RelativeListContainer::btnSelectSide_Change);
    connect(btnSelectGroup, &QComboBox::currentIndexChanged, this,
            &RelativeListContainer::btnSelectGroup_Change);
    connect(btnSearchSelection, &QComboBox::currentIndexChanged, this,
            &RelativeListContainer::btnSearchSelection_Change);
    connect(btnSearch, &QPushButton::clicked, this, &RelativeListContainer::btnSearch_Action);
    connect(Search, &CustomTextField::KeyUp, this, &RelativeListContainer::Search_KeyUp);
    connect(btnAdvancedSearch, &CustomButton::MouseUp, this,
            &RelativeListContainer::btnAdvancedSearch_MouseUp);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is built for the clicked point in viewport coordinates, and the same point is
    // mapped to the screen to place it. An empty choice means that no command runs.
    connect(list, &QWidget::customContextMenuRequested, this, [this, list](QPoint at) {
        const QString chosen = ContextMenus::Choose(
            list, RelativeListBox_ConstructContextualMenu(at), list->viewport()->mapToGlobal(at));
        if (!chosen.isEmpty()) RelativeListBox_ContextualMenuAction(chosen);
    });
}

// A LastPage of -1 starts the page afresh with no source. Otherwise the rows stay as they were,
// and are read again only if ShowChanges marked them stale while they list a source.
void RelativeListContainer::OnPageChange() {
    if (Main::Instance().LastPage == -1) {
        ResetToNoSource();
        return;
    }
    LoadSources(areSourcesLoaded);
    if (m_isStale && m_listsTheSource) LoadRelatives();
}

void RelativeListContainer::ShowChanges(const RecordChanges& changes) {
    // This comes before the tests of kind and writer, so changed profile links empty the cache
    // even when this page wrote them or shows no source list.
    if (changes.Has(RecordChanges::ProfileLinks)) ProfileRelatives.clear();
    const unsigned shown =
        RecordChanges::Fields | RecordChanges::Notes | RecordChanges::ProfileLinks;
    if (!(changes.kinds & shown)) return;
    // The group comparison lists its relatives' names and notes from its own
    // read, also after the list's own commands.
    if (rlistPanel->currentWidget() == GroupCompare) GroupCompare->AddRelatives();
    // The page's own writes stop here and never mark its rows stale. Neither do writes made while
    // the rows are chosen relatives, because a reload would replace those by the source's list.
    if (changes.writer == this || !m_listsTheSource) return;
    const QVector<qint64> changed(changes.relativeIds.cbegin(), changes.relativeIds.cend());
    // New links or a change to all relatives count as listed without a look at the rows, since a
    // newly linked relative has no row yet to be found by.
    const bool listed = changes.Has(RecordChanges::ProfileLinks) || changes.allRelatives ||
                        !ListedAmong(changed).isEmpty();
    if (!listed) return;
    m_isStale = true;
    if (isVisible()) LoadRelatives();
}

void RelativeListContainer::OnProfileChange() {
    // The list starts again for the new profile; a typed search stays typed.
    const QString typedSearch = Search->text();
    // Goes through SourceList_Change, which clears the search box; that is why the text is taken
    // before and put back after.
    ResetToNoSource();
    Search->setText(typedSearch);
    ProfileRelatives.clear();
    ResetMutualICW();
}

void RelativeListContainer::ResetMutualICW() {
    MutuallyICWs.clear();
    MutualrIds.clear();
}

// Blocks the popup's signal and calls the handler itself. The handler thus runs exactly once,
// whether or not the index moved; an index that is already 0 would send no signal.
void RelativeListContainer::ResetToNoSource() {
    {
        const QSignalBlocker quiet(SourceList);
        SourceList->setCurrentIndex(0);
    }
    SourceList_Change();
}

// The popups are filled before they are put back, so that row 0 exists in them. The remembered
// indexes are then reset together with the popups, to keep both in step.
void RelativeListContainer::ClearList() {
    if (m_reloadsHeld) return;
    LoadSources(areSourcesLoaded);
    LoadGroups(areGroupsLoaded);
    ClearRows();
    {
        // Putting the popups back on their first rows reloads nothing.
        const QSignalBlocker side(btnSelectSide), status(btnStatusSelect), group(btnSelectGroup),
            source(SourceList);
        btnSelectSide->setCurrentIndex(0);
        btnStatusSelect->setCurrentIndex(0);
        btnSelectGroup->setCurrentIndex(0);
        SourceList->setCurrentIndex(0);
    }
    LastSideIndx = 0;
    LastStatusIdx = 0;
    btnSelectSide->hide();
    btnStatusSelect->hide();
    // No popup row equals -1, so the next source chosen always differs from SourceIndex and is
    // loaded, even if it is the one listed before.
    SourceIndex = -1;
    ScrollIndex = 0;
    ResetMutualICW();
    Main::Instance().RelativePage()->ResetRelativeList = false;
}

void RelativeListContainer::LoadSources(bool alreadyLoaded) {
    if (alreadyLoaded) return;
    const QSignalBlocker quiet(SourceList);
    // Taken before the clear, which would lose it. The choice is kept by source code and not by
    // row, because a refill can move the rows.
    const QVariant chosen = SourceList->currentData();
    SourceList->clear();
    SourceList->addItem("Select Source", qint64(0));
    for (const Sources& source : Globals::GetSources()) {
        if (source.SourceCode != 0) SourceList->addItem(source.Name, source.SourceCode);
    }
    SourceList->addItem("All Sources", kAllSources);
    // A refill after a source was added keeps the source listed chosen.
    SourceList->setCurrentIndex(std::max(0, SourceList->findData(chosen)));
    // Follows the listed source to its new row. If it stood on row 3 and a new source now comes
    // before it, both the popup and SourceIndex become 4, and choosing it again is still seen as
    // no change.
    if (SourceIndex > 0) SourceIndex = SourceList->currentIndex();
    areSourcesLoaded = true;
}

// Row 0 clears the page, the row already listed does nothing more than empty the search box, and
// any other row loads its source. While App::SearchOn is set, nothing happens at all.
void RelativeListContainer::SourceList_Change() {
    if (App::SearchOn) return;
    Search->clear();
    const int row = SourceList->currentIndex();
    if (row == 0) {
        ClearList();
        return;
    }
    if (row == SourceIndex) return;
    {
        // The list shows either a source or a group, so the group popup goes back to its first
        // row, quietly, or its own handler would run in the middle of this change.
        const QSignalBlocker quiet(btnSelectGroup);
        btnSelectGroup->setCurrentIndex(0);
    }
    LoadRelatives();
    btnStatusSelect->show();
    btnSelectSide->show();
    SourceIndex = row;
    LastStatusIdx = btnStatusSelect->currentIndex();
    LastSideIndx = btnSelectSide->currentIndex();
}

// Does nothing before the application has loaded, while reloads are held, or without a current
// profile; the rows then stay as they are. With the source popup on row 0 the list is only
// emptied.
void RelativeListContainer::LoadRelatives() {
    if (!App::AppLoaded || m_reloadsHeld) return;
    const std::optional<qint64> profileId = Globals::CurrentProfileId();
    if (!profileId) return;
    MainLink::Current().SetStatus(App::CreditLine());
    if (SourceList->currentIndex() < 0) return;
    Globals::SetWaitCursor();
    m_isStale = false;
    try {
        if (ProfileRelatives.isEmpty())
            ProfileRelatives = Globals::GetProfileRelatives(*profileId, true);
        // Must precede ClearRows, which hands MutualrIds to the row store with the other settings.
        // In the other order the new rows would be built with the old Ids.
        ResetMutualICW();
        ClearRows();
        if (SourceList->currentIndex() > 0)
            AddProfileRows(*profileId, SourceList->currentData().toLongLong());
        // ClearRows has set this to false, and it becomes true only once the rows are in. A
        // database error on the way leaves it false, so a partly filled list does not pass for the
        // source's list.
        m_listsTheSource = SourceList->currentIndex() > 0;
        // The rows come in shared-cM order; a sort that the user chose stays.
        const bool sharedCMOrder = RelativeListBox->SortedColumn() == kSharedCM &&
                                   RelativeListBox->SortDirection() == Qt::DescendingOrder;
        if (!sharedCMOrder) RelativeListBox->Sort();
        if (ScrollIndex >= 0 && ScrollIndex < RelativeListBox->RowCount())
            RelativeListBox->ScrollToRow(int(ScrollIndex));
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException("RelativeList/LoadRelatives", error, false);
    }
    // Reached after a reported database error too, so the wait cursor does not stay.
    Globals::SetPointerCursor();
}

// The cached relatives in their order, through the source and status popups.
// A relative linked twice to the profile is listed with its first link row,
// and read on its own where the cache names it again. A cached relative that
// the list query does not give (its link to the profile has gone since) is
// read on its own.
void RelativeListContainer::AddProfileRows(qint64 profileId, qint64 sourceCode) {
    QVector<Entry>& entries = m_listed.Entries();
    entries.reserve(ProfileRelatives.size());
    // Fills entries and gives back where each Id stands in it; that place is the key used from
    // here on. The taken flags run parallel to entries, so they are sized only after this read.
    const EntryPlaces places = ReadProfileEntries(profileId, sourceCode, entries);
    QVector<bool> taken(entries.size());
    const int statusRow = btnStatusSelect->currentIndex();
    // The popup's first row lets every status through, and row n lets through status n - 1: row 1
    // lists status 0, row 3 lists status 2.
    auto passesStatus = [statusRow](qint64 status) {
        return statusRow <= 0 || status == statusRow - 1;
    };
    QVector<int> listed;
    listed.reserve(ProfileRelatives.size());
    for (const qint64 id : ProfileRelatives) {
        const int key = places.Find(id);
        if (key >= 0 && !taken.at(key)) {
            // Marked even when the source or status test then drops the entry. A second appearance
            // of the Id in the cache fails the test above and goes on to the single read below.
            taken[key] = true;
            const Entry& entry = entries.at(key);
            if (entry.hasSource && passesStatus(entry.facts.status)) listed.append(key);
            continue;
        }
        if (sourceCode != kAllSources && !Globals::IsSource(id, sourceCode)) continue;
        const std::optional<RowSet> relative = Globals::ToRelative(id);
        if (!relative || !passesStatus(relative->Integer("Status"))) continue;
        // The keyed rows gathered so far must go in before this single row, or the cache order
        // would be lost. With Ids 5, 9, 7 and no entry for 9, row 5 is appended here, then 9, and
        // 7 after the loop. The exchange also empties the batch, so no key is appended twice.
        AddEntryRows(std::exchange(listed, {}), profileId);
        AddRelativeListRow(*relative);
    }
    AddEntryRows(listed, profileId);
}

// An Id named twice gets one row, at its first place, and an Id without an entry is skipped. Since
// ClearRows runs first, the list no longer counts as the source's list, and without a current
// profile it stays empty.
void RelativeListContainer::ShowRelatives(const QVector<qint64>& relativeIds) {
    ClearRows();
    const std::optional<qint64> profileId = Globals::CurrentProfileId();
    if (!profileId) return;
    QVector<Entry>& entries = m_listed.Entries();
    const EntryPlaces places = ReadEntriesOf(*profileId, relativeIds, entries);
    QVector<int> keys;
    keys.reserve(entries.size());
    QVector<bool> taken(entries.size());
    for (const qint64 id : relativeIds) {
        const int key = places.Find(id);
        if (key < 0 || taken.at(key)) continue;
        taken[key] = true;
        keys.append(key);
    }
    AddEntryRows(keys, *profileId);
}

void RelativeListContainer::AddEntryRows(const QVector<int>& keys, qint64 profileId) {
    const QString side = SideFilter();
    QVector<qint64> hinted;
    QVector<int> shown;
    shown.reserve(keys.size());
    for (const int key : keys) {
        Entry& entry = m_listed.Entries()[key];
        // Comes before the side filter and the hint test, so both see the recounted facts. The
        // flag is then dropped, so that the entry is not counted again.
        if (entry.needsRecount) {
            RecountTotals(entry.facts, profileId);
            entry.needsRecount = false;
        }
        if (!PassesSideFilter(entry.facts, side)) continue;
        if (GetsHintGroup(entry.facts, App::Delta)) hinted.append(entry.facts.id);
        shown.append(key);
    }
    // Stores the hint groups of the whole batch in one call, after the filter, so relatives that
    // the side popup leaves out get none here.
    StoreHintGroups(hinted);
    for (const int key : shown) AppendListedRow(key);
}

// The path for a relative outside the row store: its facts come from the given row, and its cells
// are built at once with the settings of this moment. An empty row set adds nothing.
void RelativeListContainer::AddRelativeListRow(const RowSet& relative) {
    if (relative.ColumnCount() == 0 || relative.AfterLastRow()) return;
    const std::optional<qint64> profileId = Globals::CurrentProfileId();
    if (!profileId) return;
    const Facts facts = ReadFacts(relative, *profileId);
    if (!PassesSideFilter(facts, SideFilter())) return;
    if (GetsHintGroup(facts, App::Delta)) StoreHintGroups({facts.id});
    AppendRow(facts, RowSettings());
}

void RelativeListContainer::AppendRow(const Facts& facts,
                                      const RelativeList::RowSettings& settings) {
    const Row built = BuildRow(facts, settings);
    const int row = RelativeListBox->AddRow(built.cells);
    if (built.noteIsSpecific) RelativeListBox->SetCellCheck(row, kSpecificNote, true);
    // The cell may show the note in another form than it is stored. The full text is then kept as
    // the edit text, so that editing starts from the whole note.
    if (built.note != built.cells.at(kMRCANote))
        RelativeListBox->SetCellEditText(row, kMRCANote, built.note);
    RelativeListBox->SetRowTag(row, facts.id);
}

// The row builder supplies only the cells, later, so the check mark, the full note and the tag are
// set here. Code that looks up relatives by row tag can thus rely on the tag before the row is
// ever painted.
void RelativeListContainer::AppendListedRow(int key) {
    const Facts& facts = m_listed.At(key);
    bool noteIsSpecific = false;
    const QString note = ShownNote(facts, noteIsSpecific);
    const qint64 id = facts.id;
    const int row = RelativeListBox->Model().AddKeyedRow(key);
    if (noteIsSpecific) RelativeListBox->SetCellCheck(row, kSpecificNote, true);
    if (NoteCell(note) != note) RelativeListBox->SetCellEditText(row, kMRCANote, note);
    RelativeListBox->SetRowTag(row, id);
}

// The rows go before the store is reset, because keyed rows draw their cells from it. Texts kept
// from edits are indexed by row and would otherwise be matched with new rows.
void RelativeListContainer::ClearRows() {
    RelativeListBox->DeleteAllRows();
    m_edited.clear();
    m_listsTheSource = false;
    m_listed.Reset(RowSettings());
}

RelativeList::RowSettings RelativeListContainer::RowSettings() const {
    return {App::Options.DisplayLongestSegment, App::Delta, Globals::CurrentDate(), MutualrIds};
}

QString RelativeListContainer::SideFilter() const {
    return btnSelectSide->currentIndex() >= 1 ? btnSelectSide->currentText() : QString();
}

bool RelativeListContainer::RelativeListBox_CellBackgroundPaint(QPainter& painter,
                                                                const QRect& area, int row) {
    if (row < 0 || row >= RelativeListBox->RowCount()) return false;
    const ListBox* list = RelativeListBox;
    const PaintFacts facts{
        list->Selected(row),
        list->RowTag(row).toLongLong() == Main::Instance().RelativePage()->RelativeId,
        list->Cell(row, kMutualPosition), list->Cell(row, kStatus), list->Cell(row, kDays)};
    const Fill fill = RowFill(facts, App::Options.ShowNewDays);
    // Painting the row of the relative open on the relative page also records its place, and the
    // next LoadRelatives scrolls there.
    if (fill == Fill::OpenRelative) ScrollIndex = row;
    painter.fillRect(area, FillColor(fill, row));
    return true;
}

// Gives an order for shared cM, with the segment counts passed along, and for segments. Any other
// column or a row outside the list gives no answer.
std::optional<int> RelativeListContainer::RelativeListBox_CompareRows(int row1, int row2,
                                                                      int column) {
    const ListBox* list = RelativeListBox;
    if (row1 < 0 || row2 < 0 || row1 >= list->RowCount() || row2 >= list->RowCount()) return {};
    if (column == kSharedCM)
        return CompareSharedCM(list->Cell(row1, kSharedCM), list->Cell(row1, kSegments),
                               list->Cell(row2, kSharedCM), list->Cell(row2, kSegments));
    if (column == kSegments)
        return Globals::ListboxSort(list->Cell(row1, kSegments), list->Cell(row2, kSegments));
    return {};
}

// The returned function holds its own copy of the values, indexed by the row numbers of this
// moment, so it fits only the arrangement of rows it was made for. If either row has no stored
// values, it gives no answer for that pair.
std::function<std::optional<int>(int row1, int row2)> RelativeListContainer::RelativeListBox_SortOrder(
    int column) const {
    if (column != kSharedCM && column != kSegments) return {};
    // Rows made from the store's facts sort by their values, read once here;
    // the others by their cells.
    const ListBoxModel& model = RelativeListBox->Model();
    QVector<std::optional<RowStore::SortValues>> values(model.RowCount());
    for (int row = 0; row < model.RowCount(); ++row) {
        const qint64 key = model.RowKey(row);
        if (key >= 0) values[row] = m_listed.SortValuesOf(int(key));
    }
    const bool byCM = column == kSharedCM;
    return [values, byCM](int row1, int row2) -> std::optional<int> {
        const std::optional<RowStore::SortValues>& first = values.at(row1);
        const std::optional<RowStore::SortValues>& second = values.at(row2);
        if (!first || !second) return std::nullopt;
        return byCM ? RowStore::CompareSharedCM(*first, *second)
                    : RowStore::CompareSegments(*first, *second);
    };
}

void RelativeListContainer::RelativeListBox_DoubleClick() {
    RelativeContainer* page = Main::Instance().RelativePage();
    // The reload below must not drop edits that a refused save keeps.
    if (!page->CheckForChange(false)) return;
    // Serves as a marker: a value of 0 or more after the call shows that a relative was really
    // loaded, and only then is its name shown.
    page->RelativeId = -1;
    ShowRelativeRecord({});
    if (page->RelativeId >= 0) page->ShowSearchName(page->RelativeId);
}

// The row and its Id are remembered before the load, so they change even if the page refuses the
// relative. The detail page comes to the front only after the load and, with a criterion, the
// merge candidates are done.
bool RelativeListContainer::ShowRelativeRecord(const QString& criterion) {
    const int row = RelativeListBox->ListIndex();
    if (row < 0 || row >= RelativeListBox->RowCount()) return false;
    ScrollIndex = row;
    SelectedRelative = RelativeListBox->RowTag(row).toLongLong();
    RelativeContainer* page = Main::Instance().RelativePage();
    if (!page->LoadRelativeRecord(SelectedRelative, -1)) return false;
    if (!criterion.isEmpty()) page->MergeRelatives->LoadToRelative(SelectedRelative, criterion, -1);
    Main::Instance().myPagePanel()->SetSelectedPanelIndex(Main::kRelativeDetailPage);
    return true;
}
