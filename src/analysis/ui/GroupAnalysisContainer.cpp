/*
 * Fills and drives a panel with the family groups on the right and the relatives of the chosen
 * group on the left. LoadRelatives turns relative ids into Entries, from which the group list gets
 * its names and counts; selecting a group filters the same Entries and reads the matching records
 * for the left list. Entries is thus the state behind both lists and has to be loaded before a
 * group can show its relatives. Menu choices and double clicks act on the selected rows and lead
 * on to the comparison panel, the relative page or a .csv export.
 */
#include "analysis/ui/GroupAnalysisContainer.h"

#include <QStackedWidget>

#include "analysis/AnalysisRelatives.h"
#include "analysis/ui/AnalysisLists.h"
#include "analysis/ui/GroupCompareContainer.h"
#include "app/App.h"
#include "app/Dialogs.h"
#include "common/Files.h"
#include "common/GroupNames.h"
#include "common/MRCANotes.h"
#include "common/RecordAccess.h"
#include "common/RelativeStatus.h"
#include "common/ShownNames.h"
#include "import/CsvExport.h"
#include "relatives/ui/MergeContainer.h"
#include "relatives/ui/RelativeContainer.h"
#include "relatives/ui/RelativeListContainer.h"
#include "ui/CustomButton.h"
#include "ui/CustomTextField.h"
#include "ui/ListBox.h"
#include "ui/ListBoxExport.h"
#include "ui/Main.h"
#include "ui/PagePanel.h"

namespace {

// The size that the constructor's geometries are laid out in: the group list ends at 1000 + 230 =
// 1230, and the relatives' list is 560 high. A control that moves past these edges needs them
// changed too, as the resizer is initialised with them.
constexpr int kDesignWidth = 1230;
constexpr int kDesignHeight = 560;
// These texts are both the menu items and the keys by which the action handlers recognise a
// choice, so the two stay in step only while both use the constants.
const QString kCompare = "Compare Group Relatives";
const QString kMerge = "Merge Selected Relatives";
const QString kOpen = "Open the Relative's page";
const QString kExport = "Export Displayed Data to .csv file";

bool HasCurrentProfile() { return Main::Instance().CurrentProfile() != nullptr; }

}  // namespace

GroupAnalysisContainer::GroupAnalysisContainer(QWidget* parent)
    : AnalysisPanel("GroupAnalysis", parent),
      RelativeListBox(new ListBox(this)),
      GroupList(new ListBox(this)),
      btnClose(new CustomButton(this)) {
    // The group list is 30 wider than the relatives' list leaves it at first,
    // so that a group name of twenty letters and a count of five digits share
    // its row.
    RelativeListBox->setGeometry(0, 0, 999, 560);
    // The list stops at 524 to leave a strip for the Close button, which runs from 535 to 557.
    GroupList->setGeometry(1000, 0, 230, 524);
    btnClose->setObjectName("btnClose");
    btnClose->setGeometry(1055, 535, 120, 22);
    btnClose->SetCaption("Close");
    btnClose->SetTopLeft(QColor(64, 128, 128));
    btnClose->SetBottomRight(QColor(44, 88, 88));
    connect(btnClose, &CustomButton::MouseUp, this, &GroupAnalysisContainer::btnClose_MouseUp);
    RelativeListBox_Open();
    GroupList_Open();
    // Comes last, when every control has its design geometry, so that the resizer starts from the
    // finished layout.
    Event_Open();
}

void GroupAnalysisContainer::RelativeListBox_Open() {
    ListBox* list = RelativeListBox;
    // The headings follow the order of the Column enum. The widths add up to 100, with 0 for the
    // last column: it has no heading and holds the data source for the sort and the text colour to
    // read.
    AnalysisLists::Prepare(list, "RelativeListBox",
                           {"Relative", "Paternal Match", "Maternal Match", "Gen", "Status",
                            "MRCA Note", ""},
                           {17, 16, 16, 5, 8, 38, 0}, true);
    list->SetColumnAlignment(kGen, Qt::AlignRight | Qt::AlignVCenter);
    // The rows come in the group's order, so no sort arrow shows until the user sorts.
    list->SetSortedColumn(-1);
    list->CompareRows = [this](int row1, int row2, int column) {
        return RelativeListBox_CompareRows(row1, row2, column);
    };
    list->CellTextColor = [this](int row, int column) {
        return RelativeListBox_CellTextColor(row, column);
    };
    connect(list, &ListBox::DoubleClick, this, &GroupAnalysisContainer::RelativeListBox_DoubleClick);
    AnalysisLists::ConnectMenu(
        list, [this](const QPoint& at) { return RelativeListBox_ConstructContextualMenu(at); },
        [this](const QString& item) { RelativeListBox_ContextualMenuAction(item); });
}

void GroupAnalysisContainer::GroupList_Open() {
    ListBox* list = GroupList;
    AnalysisLists::Prepare(list, "GroupList", {"Ahnentafel Group Name", "#"}, {76, 24}, false);
    list->SetColumnAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    list->CompareRows = [this](int row1, int row2, int column) {
        return GroupList_CompareRows(row1, row2, column);
    };
    connect(list, &ListBox::Change, this, &GroupAnalysisContainer::GroupList_Change);
    connect(list, &ListBox::DoubleClick, this, &GroupAnalysisContainer::GroupList_DoubleClick);
    AnalysisLists::ConnectMenu(
        list, [this](const QPoint& at) { return GroupList_ConstructContextualMenu(at); },
        [this](const QString& item) { GroupList_ContextualMenuAction(item); });
}

void GroupAnalysisContainer::Event_Open() {
    ResizeMyControls1.Init(this, kDesignWidth, kDesignHeight);
}

void GroupAnalysisContainer::Event_Resized() { ResizeMyControls1.SizAll(this); }

void GroupAnalysisContainer::resizeEvent(QResizeEvent* event) {
    // The base class handles the event first; the controls are then fitted to the size the panel
    // has now.
    AnalysisPanel::resizeEvent(event);
    Event_Resized();
}

// Loading

void GroupAnalysisContainer::LoadRelatives(const QVector<qint64>& relativeIds, bool profileOnly) {
    // Set before anything else, because LoadGroupNames reads the mode from this field and not from
    // a parameter.
    ProfileOnly = profileOnly;
    RelativeListBox->DeleteAllRows();
    if (ProfileOnly) LoadProfileGroups();
    // ProfileGroups has to be fresh by now in profile mode. In the normal mode a null pointer is
    // passed instead, so names left there by an earlier load have no effect.
    Entries = GroupAnalysis::CollectEntries(relativeIds, ProfileOnly ? &ProfileGroups : nullptr);
    LoadGroupNames();
    ShowFor(relativeIds);
}

void GroupAnalysisContainer::LoadProfileGroups() {
    const std::optional<qint64> profileId = Globals::CurrentProfileId();
    // Without a current profile the list becomes empty instead of keeping the groups of the
    // profile before. LoadRelatives still passes its address, so profile mode then works with an
    // empty list, not with a null one.
    ProfileGroups = profileId ? GroupAnalysis::ProfileGroups(*profileId) : QStringList();
}

void GroupAnalysisContainer::LoadGroupNames() {
    GroupList->DeleteAllRows();
    // The reduced entries are written back to the field, so that GetGrpRelatives later draws on
    // the same entries that are counted here.
    if (!ProfileOnly) Entries = GroupAnalysis::RemoveRepeatedCouples(Entries);
    for (const GroupAnalysis::Group& group : GroupAnalysis::CountGroups(Entries, !ProfileOnly))
        GroupList->AddRow({group.name, QString::number(group.count)});
}

void GroupAnalysisContainer::GetGrpRelatives(const QString& groupName) {
    RelativeListBox->DeleteAllRows();
    const QVector<GroupAnalysis::Entry> entries = GroupAnalysis::EntriesOf(Entries, groupName);
    QVector<qint64> ids;
    for (const GroupAnalysis::Entry& entry : entries) ids.append(entry.relativeId);
    const QHash<qint64, AnalysisRelatives::Relative> relatives =
        AnalysisRelatives::Read(ids, Globals::CurrentProfileId());
    // One object serves all rows and all three name columns of this fill.
    ShownNames names;
    for (const GroupAnalysis::Entry& entry : entries) {
        const auto relative = relatives.constFind(entry.relativeId);
        // An entry whose relative was not read gets no row, so the list can be shorter than the
        // count beside the group.
        if (relative == relatives.constEnd()) continue;
        // The three name cells start empty and are filled by SetNameCell below. The data source is
        // stored as text in the last column, and RelativeListBox_CellTextColor turns it back into
        // a number.
        const int row = RelativeListBox->AddRow({{},
                                                 {},
                                                 {},
                                                 QString::number(entry.generation),
                                                 Globals::ToStatusName(relative->status),
                                                 MRCANotes::Shown(relative->note),
                                                 QString::number(relative->dataSource)});
        RelativeListBox->SetNameCell(row, kRelative, relative->name, names);
        RelativeListBox->SetNameCell(row, kPaternal, entry.husband, names);
        RelativeListBox->SetNameCell(row, kMaternal, entry.wife, names);
        // The tag leads from a row back to its relative, whatever order a sort gives the rows;
        // MergeSelectedRelatives collects its ids from the tags.
        RelativeListBox->SetRowTag(row, entry.relativeId);
    }
    // A sort that the user chose stays with the rows of the next group.
    RelativeListBox->Sort();
}

bool GroupAnalysisContainer::ShowRelativeRecord(const QString& criterion) {
    return AnalysisLists::OpenRelative(*RelativeListBox, criterion);
}

// Handlers

void GroupAnalysisContainer::GroupList_Change() {
    // A change that leaves no row selected is ignored, so the relatives of the last group stay
    // listed.
    const int row = AnalysisLists::FirstSelectedRow(*GroupList);
    if (row >= 0) GetGrpRelatives(GroupList->Cell(row, 0));
}

QStringList GroupAnalysisContainer::GroupList_ConstructContextualMenu(const QPoint& at) const {
    if (!AnalysisLists::MayShowMenu(*GroupList, at)) return {};
    return {kCompare};
}

bool GroupAnalysisContainer::GroupList_ContextualMenuAction(const QString& item) {
    if (item.compare(kCompare, Qt::CaseInsensitive) != 0) return false;
    // The menu and the double click both come through here, so this check covers either way in.
    if (SelectedGroup().isEmpty() || !HasCurrentProfile()) return false;
    CompareGroupRelatives();
    return true;
}

void GroupAnalysisContainer::GroupList_DoubleClick() { GroupList_ContextualMenuAction(kCompare); }

std::optional<int> GroupAnalysisContainer::GroupList_CompareRows(int row1, int row2,
                                                                 int column) const {
    const int rows = GroupList->RowCount();
    // Only the count column gets an order here. The name column, or a row outside the list, gives
    // nullopt, which means no verdict and not "equal".
    if (row1 < 0 || row2 < 0 || row1 >= rows || row2 >= rows || column != 1) return std::nullopt;
    return Globals::ListboxSort(GroupList->Cell(row1, 1), GroupList->Cell(row2, 1));
}

QStringList GroupAnalysisContainer::RelativeListBox_ConstructContextualMenu(
    const QPoint& at) const {
    if (!AnalysisLists::MayShowMenu(*RelativeListBox, at)) return {};
    return {kMerge, "-", kOpen, kExport};
}

bool GroupAnalysisContainer::RelativeListBox_ContextualMenuAction(const QString& item) {
    if (AnalysisLists::FirstSelectedRow(*RelativeListBox) < 0 || !HasCurrentProfile())
        return false;
    if (item.compare(kMerge, Qt::CaseInsensitive) == 0)
        MergeSelectedRelatives();
    else if (item.compare(kOpen, Qt::CaseInsensitive) == 0)
        ShowRelativeRecord({});
    else if (item.compare(kExport, Qt::CaseInsensitive) == 0)
        ExportRelatives();
    // Reached by an unknown item as well. True therefore says that a row and a profile were there,
    // not that the command succeeded.
    Globals::SetPointerCursor();
    return true;
}

void GroupAnalysisContainer::RelativeListBox_DoubleClick() {
    RelativeListBox_ContextualMenuAction(kOpen);
}

std::optional<int> GroupAnalysisContainer::RelativeListBox_CompareRows(int row1, int row2,
                                                                       int column) const {
    const int rows = RelativeListBox->RowCount();
    if (row1 < 0 || row2 < 0 || row1 >= rows || row2 >= rows) return std::nullopt;
    const auto compare = [&](int on) {
        return Globals::ListboxSort(RelativeListBox->Cell(row1, on), RelativeListBox->Cell(row2, on));
    };
    // Equal notes are ordered by source: for two rows with the same note and the sources 1 and 3,
    // compare(kNote) gives 0 and the comparison of "1" with "3" decides. Rows of one source so
    // stay together within a note.
    if (column == kNote) {
        const int order = compare(kNote);
        return order != 0 ? order : compare(kSource);
    }
    if (column == kSource) return compare(kSource);
    return std::nullopt;
}

QColor GroupAnalysisContainer::RelativeListBox_CellTextColor(int row, int column) const {
    // Only the relative's name takes the colour of its source; the parents' names and the other
    // cells stay black.
    if (column != kRelative) return App::ColorBlack;
    return Globals::SourceTextColor(RelativeListBox->Cell(row, kSource).toDouble());
}

void GroupAnalysisContainer::btnClose_MouseUp(int, int) {
    // ProfileOnly and ProfileGroups may stay as they are: LoadRelatives sets the first on each
    // load and refills the second before using it.
    Entries.clear();
    GroupList->DeleteAllRows();
    RelativeListBox->DeleteAllRows();
    ReturnToLastPage();
}

// Commands

void GroupAnalysisContainer::CompareGroupRelatives() {
    RelativeListContainer* list = Main::Instance().DetailedList();
    // The panel passes its own index in the stack as the return page, so that closing the
    // comparison comes back here.
    list->GroupCompare->ShowGroup(SelectedGroup(), list->rlistPanel->indexOf(this));
    Globals::SetPointerCursor();
}

void GroupAnalysisContainer::MergeSelectedRelatives() {
    // Ids are collected, not row numbers, and before the page changes. They include the first
    // selected relative, which the next step opens as the target.
    const QVector<qint64> selected = AnalysisLists::SelectedTags(*RelativeListBox);
    // The relative page is shown first: only then does it list what it is handed.
    if (!ShowRelativeRecord({})) return;
    Main::Instance().RelativePage()->OfferForMerge(selected);
}

void GroupAnalysisContainer::ExportRelatives() {
    const QString name = Globals::SafeFileName(SelectedGroup());
    // The chosen group names the file; "xxx" is used when SafeFileName returns nothing.
    Globals::ExportCSV(ListBoxExport(*RelativeListBox), name.isEmpty() ? "xxx" : name);
}

QString GroupAnalysisContainer::SelectedGroup() const {
    const int row = AnalysisLists::FirstSelectedRow(*GroupList);
    return row < 0 ? QString() : GroupList->Cell(row, 0);
}
