/*
 * Shows surnames in one list and, for the surname picked there, its bearers and the relatives
 * whose trees hold them in another. LoadSurnames fills the parallel arrays Surnames and
 * SurnameIds; DisplayType_Change narrows them to the chosen mode in SurnameList; a selection there
 * goes through SurnameList_Change to GetSurnameRelatives, which fills RelativeListBox. The
 * handlers of that second list read its hidden cells and selected row to serve the status line,
 * the text color and the context menu. Closing the panel empties the arrays and both lists.
 */
#include "analysis/ui/SurnameAnalysisContainer.h"

#include <QSignalBlocker>
#include <QStackedWidget>

#include "analysis/AnalysisRelatives.h"
#include "analysis/SurnameAnalysis.h"
#include "analysis/ui/AnalysisLists.h"
#include "analysis/ui/GroupCompareContainer.h"
#include "app/App.h"
#include "app/Dialogs.h"
#include "common/Files.h"
#include "common/GroupNames.h"
#include "common/MRCANotes.h"
#include "common/RecordAccess.h"
#include "common/ShownNames.h"
#include "import/CsvExport.h"
#include "relatives/ui/RelativeListContainer.h"
#include "ui/CustomButton.h"
#include "ui/CustomPopupMenu.h"
#include "ui/Fonts.h"
#include "ui/ListBox.h"
#include "ui/ListBoxExport.h"
#include "ui/Main.h"

namespace {

// The size in which the constructor places the children: the right column starts at 1030 and is
// 200 wide, giving 1230, and the left list is 560 high.
constexpr int kDesignWidth = 1230;
constexpr int kDesignHeight = 560;
// The mode names are both the entries of DisplayType and the values DisplayType_Change compares
// with, so the two uses must keep sharing these constants.
const QString kCommon = "Common Surnames";
const QString kProfile = "Profile Surnames";
const QString kAll = "All Surnames";
const QString kOpen = "Open the Relative's page";
const QString kCompare = "Compare Group Relatives";
const QString kExport = "Export Displayed Data to .csv file";

bool Is(const QString& item, const QString& command) {
    return item.compare(command, Qt::CaseInsensitive) == 0;
}

// A year as the list shows it: empty for 0.
QString YearText(qint64 year) { return year == 0 ? QString() : QString::number(year); }

}  // namespace

SurnameAnalysisContainer::SurnameAnalysisContainer(QWidget* parent)
    : AnalysisPanel("SurnameAnalysis", parent),
      RelativeListBox(new ListBox(this)),
      DisplayType(new CustomPopupMenu(this)),
      SurnameList(new ListBox(this)),
      btnClose(new CustomButton(this)) {
    RelativeListBox->setGeometry(0, 0, 1029, 560);
    DisplayType->setObjectName("DisplayType");
    DisplayType->setFont(Fonts::Georgia());
    DisplayType->setGeometry(1030, 0, 200, 22);
    SurnameList->setGeometry(1030, 20, 200, 504);
    btnClose->setObjectName("btnClose");
    btnClose->setGeometry(1070, 535, 120, 22);
    btnClose->SetCaption("Close");
    btnClose->SetTopLeft(QColor(64, 128, 128));
    btnClose->SetBottomRight(QColor(44, 88, 88));
    connect(btnClose, &CustomButton::MouseUp, this, &SurnameAnalysisContainer::btnClose_MouseUp);
    // The order matters from here on: DisplayType is filled before its signal is connected, so
    // filling it raises no extra DisplayType_Change, and Event_Open comes last, when the children
    // have their design geometry.
    RelativeListBox_Open();
    SurnameList_Open();
    DisplayType_Open();
    connect(DisplayType, &QComboBox::currentIndexChanged, this,
            &SurnameAnalysisContainer::DisplayType_Change);
    Event_Open();
}

void SurnameAnalysisContainer::RelativeListBox_Open() {
    ListBox* list = RelativeListBox;
    // Titles and widths are positional and follow Column. The seven visible widths add up to 100;
    // the three hidden columns have width 0 and no title, but still carry the note, source and
    // family group for the handlers.
    AnalysisLists::Prepare(
        list, "RelativeListBox",
        {"Relative", "Ancestor", "Born", "Birth Place", "Died", "Death Place", "Group", "", "", ""},
        {15, 15, 5, 22, 5, 22, 16, 0, 0, 0}, false);
    list->CompareRows = [this](int row1, int row2, int column) {
        return RelativeListBox_CompareRows(row1, row2, column);
    };
    list->CellTextColor = [this](int row, int column) {
        return RelativeListBox_CellTextColor(row, column);
    };
    connect(list, &ListBox::Change, this, &SurnameAnalysisContainer::RelativeListBox_Change);
    connect(list, &ListBox::DoubleClick, this,
            &SurnameAnalysisContainer::RelativeListBox_DoubleClick);
    AnalysisLists::ConnectMenu(
        list, [this](const QPoint& at) { return RelativeListBox_ConstructContextualMenu(at); },
        [this](const QString& item) { RelativeListBox_ContextualMenuAction(item); });
}

void SurnameAnalysisContainer::SurnameList_Open() {
    AnalysisLists::Prepare(SurnameList, "SurnameList", {"Select Surname"}, {90}, false);
    connect(SurnameList, &ListBox::Change, this, &SurnameAnalysisContainer::SurnameList_Change);
}

void SurnameAnalysisContainer::Event_Open() {
    ResizeMyControls1.Init(this, kDesignWidth, kDesignHeight);
}

void SurnameAnalysisContainer::Event_Resized() { ResizeMyControls1.SizAll(this); }

void SurnameAnalysisContainer::resizeEvent(QResizeEvent* event) {
    AnalysisPanel::resizeEvent(event);
    Event_Resized();
}

// Loading and modes

void SurnameAnalysisContainer::LoadSurnames(const QVector<qint64>& relativeIds) {
    // Leaves before anything is cleared, so a call with too few Ids keeps what the panel already
    // holds.
    if (relativeIds.size() < 2) return;
    Surnames.clear();
    SurnameIds.clear();
    SurnameList->DeleteAllRows();
    RelativeListBox->DeleteAllRows();
    m_listedSurname.clear();
    const std::optional<SurnameAnalysis::Collected> collected =
        SurnameAnalysis::Collect(relativeIds);
    // By now the old surnames and both lists are gone, so a failed collection leaves the panel
    // empty and does not reach ShowFor.
    if (!collected) return;
    Surnames = collected->surnames;
    SurnameIds = collected->relativeIds;
    {
        // Choosing the mode shown already raises no change, so the list is built here.
        const QSignalBlocker quiet(DisplayType);
        DisplayType->setCurrentIndex(0);
    }
    // With the signal blocked this call alone builds the list; going back from "All Surnames" to
    // the first entry would otherwise build it twice.
    DisplayType_Change();
    ShowFor(relativeIds);
}

void SurnameAnalysisContainer::DisplayType_Open() {
    DisplayType->clear();
    // The first entry must stay the common surnames, because LoadSurnames starts a new set of
    // relatives by selecting index 0.
    DisplayType->addItems({kCommon, kProfile, kAll});
    DisplayType->setCurrentIndex(0);
    DisplayType_Change();
}

void SurnameAnalysisContainer::DisplayType_Change() {
    if (Surnames.isEmpty()) return;
    SurnameList->DeleteAllRows();
    const QString mode = DisplayType->currentText();
    QStringList listed;
    if (mode == kAll) {
        listed = SurnameAnalysis::AllSurnames(Surnames);
    } else if (mode == kProfile) {
        if (const std::optional<qint64> profileId = Globals::CurrentProfileId())
            listed = SurnameAnalysis::ProfileSurnames(Surnames, *profileId);
    } else if (mode == kCommon) {
        listed = SurnameAnalysis::CommonSurnames(Surnames, SurnameIds);
    }
    for (const QString& surname : listed) SurnameList->AddRow({surname});
}

void SurnameAnalysisContainer::GetSurnameRelatives(const QString& surname) {
    RelativeListBox->DeleteAllRows();
    // Set before the lookup, so that the name matches the emptied list even when no ancestor is
    // found.
    m_listedSurname = surname;
    const std::optional<QVector<SurnameAnalysis::Ancestor>> ancestors =
        SurnameAnalysis::AncestorsOf(surname, Surnames, SurnameIds);
    if (!ancestors || ancestors->isEmpty()) return;
    QVector<qint64> ids;
    // A relative can occur here several times, once per ancestor in the tree; the result is keyed
    // by Id, so one entry serves all those rows.
    for (const SurnameAnalysis::Ancestor& ancestor : *ancestors) ids.append(ancestor.relativeId);
    const QHash<qint64, AnalysisRelatives::Relative> relatives =
        AnalysisRelatives::Read(ids, Globals::CurrentProfileId());
    ShownNames names;
    for (const SurnameAnalysis::Ancestor& ancestor : *ancestors) {
        const auto relative = relatives.constFind(ancestor.relativeId);
        if (relative == relatives.constEnd()) continue;
        // The cells follow Column. The two names start empty and are filled by SetNameCell below,
        // with one ShownNames object shared by the whole list.
        const int row = RelativeListBox->AddRow({{},
                                                 {},
                                                 YearText(ancestor.birthYear),
                                                 ancestor.birthPlace,
                                                 YearText(ancestor.deathYear),
                                                 ancestor.deathPlace,
                                                 ancestor.group,
                                                 MRCANotes::Shown(relative->note),
                                                 QString::number(relative->dataSource),
                                                 relative->familyGroup});
        RelativeListBox->SetNameCell(row, kRelative, relative->name, names);
        RelativeListBox->SetNameCell(row, kAncestor, ancestor.name, names);
        // The Id is in no column, so the tag is what ties the row to its relative.
        RelativeListBox->SetRowTag(row, ancestor.relativeId);
    }
    // Sorting waits until the rows are complete: the index from AddRow is used to set the names
    // and the tag, and a sort in between could move the row away from it.
    RelativeListBox->SetSortedColumn(kRelative);
    RelativeListBox->Sort();
}

void SurnameAnalysisContainer::ShowRelativeRecord(const QString& criterion) {
    AnalysisLists::OpenRelative(*RelativeListBox, criterion);
}

// Handlers

void SurnameAnalysisContainer::SurnameList_Change() {
    // With no row selected the result is negative, and the ancestors already listed stay.
    const int row = AnalysisLists::FirstSelectedRow(*SurnameList);
    if (row >= 0) GetSurnameRelatives(SurnameList->Cell(row, 0));
}

void SurnameAnalysisContainer::RelativeListBox_Change() {
    const int row = AnalysisLists::FirstSelectedRow(*RelativeListBox);
    if (row < 0) return;
    const QString note = RelativeListBox->Cell(row, kNote);
    Main::Instance().SetStatus(
        note.isEmpty() ? "Family Group:  " + RelativeListBox->Cell(row, kFamilyGroup) : note);
}

QStringList SurnameAnalysisContainer::RelativeListBox_ConstructContextualMenu(
    const QPoint& at) const {
    if (!AnalysisLists::MayShowMenu(*RelativeListBox, at)) return {};
    return {kOpen, kCompare, kExport};
}

bool SurnameAnalysisContainer::RelativeListBox_ContextualMenuAction(const QString& item) {
    // The commands below rely on this test: CompareGroupRelatives reads the selected row without
    // checking it again.
    if (AnalysisLists::FirstSelectedRow(*RelativeListBox) < 0 || !Main::Instance().CurrentProfile())
        return false;
    if (Is(item, kOpen))
        ShowRelativeRecord({});
    else if (Is(item, kCompare))
        CompareGroupRelatives();
    else if (Is(item, kExport))
        ExportRelatives();
    Globals::SetPointerCursor();
    return true;
}

void SurnameAnalysisContainer::RelativeListBox_DoubleClick() { ShowRelativeRecord({}); }

// Orders the two name columns by their sort texts and decides ties by the column to the right:
// rows with the same relative (0) go by ancestor (1), rows with the same ancestor by year of birth
// (2). Other columns and rows out of range get no answer.
std::optional<int> SurnameAnalysisContainer::RelativeListBox_CompareRows(int row1, int row2,
                                                                         int column) const {
    const int rows = RelativeListBox->RowCount();
    if (row1 < 0 || row2 < 0 || row1 >= rows || row2 >= rows) return std::nullopt;
    if (column != kRelative && column != kAncestor) return std::nullopt;
    const auto compare = [&](int on) {
        return Globals::ListboxSort(RelativeListBox->CellSortText(row1, on),
                                    RelativeListBox->CellSortText(row2, on));
    };
    const int order = compare(column);
    return order != 0 ? order : compare(column + 1);
}

QColor SurnameAnalysisContainer::RelativeListBox_CellTextColor(int row, int column) const {
    if (column != kRelative) return App::ColorBlack;
    // The hidden source cell holds the number as text, written by GetSurnameRelatives, so it is
    // converted back here.
    return Globals::SourceTextColor(RelativeListBox->Cell(row, kSource).toDouble());
}

void SurnameAnalysisContainer::btnClose_MouseUp(int, int) {
    // The arrays go with the lists, since a later mode change would otherwise rebuild the surnames
    // from them.
    Surnames.clear();
    SurnameIds.clear();
    SurnameList->DeleteAllRows();
    RelativeListBox->DeleteAllRows();
    m_listedSurname.clear();
    ReturnToLastPage();
}

// Commands

void SurnameAnalysisContainer::CompareGroupRelatives() {
    const int row = AnalysisLists::FirstSelectedRow(*RelativeListBox);
    RelativeListContainer* list = Main::Instance().DetailedList();
    list->GroupCompare->ShowGroup(RelativeListBox->Cell(row, kGroup),
                                  list->rlistPanel->indexOf(this));
}

void SurnameAnalysisContainer::ExportRelatives() {
    const QString name = Globals::SafeFileName(m_listedSurname);
    // A surname of which SafeFileName leaves nothing falls back to a fixed name.
    Globals::ExportCSV(ListBoxExport(*RelativeListBox), name.isEmpty() ? "xxx" : name);
}
