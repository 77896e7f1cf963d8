/*
 * Builds the clean-up page and runs the routines of its catalogue. A double-click goes through
 * RunRoutine, which either does the work at once or gets a list of review rows that ShowReview
 * puts into ChangeList. The user may trim or sort that list before btnCleanUp passes what is left
 * to ApplyReview. m_review owns the rows while the list holds their indexes as keys, so the two
 * are filled and emptied together. The serial of the connection is noted with the rows, since
 * their Ids mean nothing in another database.
 */
#include "options/ui/DatabaseCleanup.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QThreadPool>
#include <algorithm>

#include "app/App.h"
#include "app/Dialogs.h"
#include "app/WorkerTransaction.h"
#include "common/Names.h"
#include "db/DatabaseReport.h"
#include "import/CsvExport.h"
#include "maintenance/AhnentafelRoutines.h"
#include "maintenance/MRCAGroupAssignment.h"
#include "maintenance/ui/NotesReplace.h"
#include "options/ui/OptionsControls.h"
#include "relatives/ui/RelativeContainer.h"
#include "relatives/ui/RelativeListContainer.h"
#include "maintenance/AutoMergeRoutine.h"
#include "maintenance/FieldCleanupRoutines.h"
#include "maintenance/RelativeRoutines.h"
#include "segments/ui/MRCAContainer.h"
#include "ui/ContextMenus.h"
#include "ui/CustomButton.h"
#include "ui/CustomTextField.h"
#include "ui/Fonts.h"
#include "ui/ListBox.h"
#include "ui/Main.h"
#include "ui/PagePanel.h"
#include "ui/RectangleShape.h"

namespace {

using OptionsControls::MakeBox;
using OptionsControls::MakeButton;
using OptionsControls::Place;

// The size handed to ResizeMyControls1 as the base for scaling; the rectangles given to Place are
// in the same units.
constexpr int kDesignWidth = 1040;
constexpr int kDesignHeight = 560;

// These texts are both what the menu shows and what the chosen item is compared with, so one
// constant serves both ends.
const char* const kRemoveItem = "Remove this Item from List";
const char* const kRemoveSelected = "Remove Selected Items from List";
const char* const kCopyList = "Copy List to Clipboard";

// The id is text because it goes into the list's hidden first column; "-1" marks a heading.
struct CatalogueRow {
    const char* id;
    const char* title;
};

// The ids are the case labels of RunRoutine and follow no order; the array's order is what the
// user sees. A new routine needs a case there and, when it should not clear the relative list
// afterwards, its id in HasCommonEnd.
const CatalogueRow kCatalogue[] = {
    {"-1", "DNA Segment Routines"},
    {"15", "Assign DNA Segments to MRCA Triangulation/ICW Groups"},
    {"4", "Delete Chromosome data by Source and Profile"},
    {"0", "Delete Chromosome data less than minimum cMs"},
    {"1", "Delete Chromosome data less than minimum SNPs"},
    {"2", "Delete Chromosome data less than minimum base pair length"},
    {"3", "Delete or Hide Chromosome data in False Positive regions"},
    {"18", "Delete Triangulation data less than minimum cMs"},
    {"11", "Remove all Triangulation and ICW data"},
    {"12", "Remove all DNA Segment, Triangulation and ICW data"},
    {"-1", "Relative Data Routines"},
    {"16", "Automatically Merge Like Relative Records"},
    {"5", "Calculate the Total cMs and Segments by Profile"},
    {"7", "Delete all Relatives NOT Associated with a Profile"},
    {"8", "Delete all Relative and Chromosome Data"},
    {"17", "Delete Relatives without Chromosome Data"},
    {"6", "Remove True/False from Haplogroup Fields"},
    {"13", "Replace Values in MRCA and Research Notes"},
    {"19", "Reset Relative Name on DNA Segments"},
    {"-1", "Ahnentafel Routines"},
    {"20", "Assign Group Names to All Ahnentafels"},
    {"27", "Assign Group Names to Unlocked Ahnentafels"},
    {"22", "Cleanup Ahnentafels without Parents"},
    {"9", "Lock All Currently Loaded Ahnentafels"},
    {"21", "Unlock All Currently Loaded Ahnentafels"},
    {"-1", "Miscellaneous"},
    {"26", "Force a Database Defrag"},
    {"10", "Remove Unused Group Names"},
    {"25", "Remove Relative Name from Match Keys"},
};

// The routines that are followed by the common end; every other id returns
// right after its routine. An id without a routine gives the common end only.
bool HasCommonEnd(qint64 id) {
    // 19 is listed although it can end the common way: RunRoutine calls CommonEnd for it after a
    // successful run. 25 is not listed, so the relative list is cleared even when its review is
    // still open.
    static const QVector<qint64> returning = {0,  1,  2,  3,  4,  5,  6,  7, 8,
                                              10, 11, 12, 15, 17, 18, 19, 22};
    return !returning.contains(id);
}

QLabel* MakeLabel(const QString& name, const QString& text, Qt::Alignment alignment,
                  bool italic = false, bool underline = false) {
    auto* label = new QLabel(text);
    label->setObjectName(name);
    QFont font = Fonts::Georgia();
    font.setBold(true);
    font.setItalic(italic);
    font.setUnderline(underline);
    label->setFont(font);
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

QComboBox* MakePicker(const QString& name, const QString& firstRow) {
    auto* picker = new QComboBox;
    picker->setObjectName(name);
    picker->setFont(Fonts::Georgia());
    // The text can be typed freely, so it need not match any row. Without a completer Qt does not
    // finish the typing into a row's text, and NoInsert keeps Enter from adding the typed text as
    // a new row.
    picker->setEditable(true);
    picker->setCompleter(nullptr);
    picker->setInsertPolicy(QComboBox::NoInsert);
    picker->addItem(firstRow);
    picker->setCurrentIndex(0);
    return picker;
}

CustomTextField* MakeCriterion(const QString& name, const QString& text, const QString& help) {
    auto* field = new CustomTextField;
    field->setObjectName(name);
    field->setFont(Fonts::Georgia());
    field->setText(text);
    field->setAlignment(Qt::AlignCenter);
    // Up to four digits, so 0 to 9999, and an empty field is accepted too; whoever reads the text
    // has to cope with that.
    field->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}")), field));
    field->SetHelp(help);
    return field;
}

ListBox* MakeList(const QString& name) {
    auto* list = new ListBox;
    list->setObjectName(name);
    list->setFont(Fonts::Georgia());
    // Column 0 holds the id or type and gets hidden; column 1 is the text the user sees.
    list->SetColumnCount(2);
    // Lets several rows be marked at once, which RemoveSelected depends on.
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // A double-click acts on the row here and must not open a cell editor.
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return list;
}

// A long review's rows are freed on a thread of the pool: freeing their texts
// one by one would hold the window for a while.
void FreeAside(QVector<CleanupRoutines::ReviewRow>&& rows) {
    if (rows.isEmpty()) return;
    // The task's body is empty: the rows go when the pool destroys the task. QVector shares its
    // data, so if another copy is still held, this merely drops one reference and the last holder
    // frees the texts.
    QThreadPool::globalInstance()->start([freed = std::move(rows)] {});
}

// Hides column 0 and gives the rest of the width to column 1.
void ShowTextColumnOnly(ListBox& list) {
    // The frame is taken off on both sides. The width is the list's present one, so the list has
    // to be placed before this is called; later changes of width are taken up by the stretched
    // last section.
    list.SetColumnWidths({0, list.width() - 2 * list.frameWidth()});
    list.setColumnHidden(0, true);
    list.horizontalHeader()->setStretchLastSection(true);
}

}  // namespace

DatabaseCleanup::DatabaseCleanup(QWidget* parent)
    : QWidget(parent),
      Rectangle10(MakeBox("Rectangle10", QColor(229, 229, 229), QColor(158, 207, 207))),
      Rectangle9(MakeBox("Rectangle9", QColor(236, 236, 236))),
      Label20(MakeLabel("Label20", "Criteria for Database Cleanup", Qt::AlignHCenter, false, true)),
      SelectProfile(MakePicker("SelectProfile", "Select Profile")),
      Label25(MakeLabel("Label25", "SNPs", Qt::AlignRight)),
      Label26(MakeLabel("Label26", "DNA Segment Minimums", Qt::AlignHCenter, true, true)),
      cmsCriteria(MakeCriterion("cmsCriteria", "5",
                                "On DNA segment cleanup, use this value as the minimum cMs")),
      snpsCriteria(MakeCriterion("snpsCriteria", "500",
                                 "On DNA segment cleanup, use this value as the minimum SNPs")),
      Label27(MakeLabel("Label27", "Base Pair Length", Qt::AlignRight)),
      lengthCriteria(
          MakeCriterion("lengthCriteria", "2",
                        "On DNA segment cleanup, use this value as the minimum base pair length")),
      SelectSource(MakePicker("SelectSource", "Select Source")),
      Label40(MakeLabel("Label40", "Profile", Qt::AlignRight)),
      Label41(MakeLabel("Label41", "cMs", Qt::AlignRight)),
      Label39(MakeLabel("Label39", "Source", Qt::AlignRight)),
      Rectangle8(MakeBox("Rectangle8", QColor(236, 236, 236))),
      DatabaseRoutines(MakeList("DatabaseRoutines")),
      Rectangle5(MakeBox("Rectangle5", QColor(236, 236, 236))),
      btnCancelCleanUp(MakeButton("btnCancelCleanUp", "Cancel", "Cancel clean up action")),
      btnCleanUp(MakeButton("btnCleanUp", "Delete All", "Cleanup action to take")),
      ChangeList(MakeList("ChangeList")) {
    setObjectName("DatabaseCleanupPage");
    resize(kDesignWidth, 570);
    // Handed to the routines so that they can refresh other pages without naming them. Main is
    // looked up when a hook is called, not while this page is being built.
    ClearRelativeList = [] { Main::Instance().DetailedList()->ClearList(); };
    FixProfileRelatives = [](qint64 profileId) { Main::Instance().FixProfileRelatives(profileId); };
    ResetRelativeSources = [] { Main::Instance().DetailedList()->ResetToNoSource(); };
    BuildCriteria();
    BuildLists();
    ConnectHandlers();
    // Replaces the picker's first text "Select Source" by the real list. The profiles are not read
    // here: that picker keeps "Select Profile" until LoadProfiles runs.
    UpdateSources();
    Event_Open();
}

void DatabaseCleanup::BuildCriteria() {
    // The boxes come before the controls that lie on them, because Qt draws a later sibling over
    // an earlier one.
    Place(Rectangle10, this, {0, 0, 1020, 570});
    Place(Rectangle9, this, {0, 0, 450, 123});
    Place(Label20, this, {20, 6, 410, 22});
    Place(SelectProfile, this, {251, 32, 179, 22});
    SelectProfile->setToolTip("Select Profile to apply database cleanup actions");
    Place(Label25, this, {111, 88, 50, 22});
    Place(Label26, this, {20, 61, 410, 22});
    Place(cmsCriteria, this, {62, 88, 50, 22});
    Place(snpsCriteria, this, {171, 88, 61, 22});
    Place(Label27, this, {236, 88, 125, 22});
    Place(lengthCriteria, this, {365, 88, 52, 22});
    Place(SelectSource, this, {72, 32, 113, 22});
    Place(Label40, this, {189, 32, 57, 22});
    Place(Label41, this, {10, 88, 40, 22});
    Place(Label39, this, {10, 32, 55, 22});
}

void DatabaseCleanup::BuildLists() {
    Place(Rectangle8, this, {0, 123, 450, 447});
    Place(DatabaseRoutines, this, {5, 127, 440, 439});
    DatabaseRoutines->horizontalHeader()->hide();
    DatabaseRoutines->verticalHeader()->setDefaultSectionSize(22);
    DatabaseRoutines->setShowGrid(true);
    // Needs the width that Place has just given the list.
    ShowTextColumnOnly(*DatabaseRoutines);
    DatabaseRoutines->setToolTip("Double-click a routine to run it");
    // Heading rows: bold and centred.
    DatabaseRoutines->CellTextPaint = [this](QPainter& painter, const QRect& area, int row,
                                             int column) {
        // Returning false leaves the cell to the list's usual painting, so just the text cells of
        // heading rows are drawn here.
        if (column != 1 || row >= DatabaseRoutines->RowCount() ||
            DatabaseRoutines->Cell(row, 0) != "-1")
            return false;
        QFont font = DatabaseRoutines->font();
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(App::ColorBlack);
        painter.drawText(area, Qt::AlignCenter, DatabaseRoutines->Cell(row, 1));
        return true;
    };
    Place(Rectangle5, this, {446, 0, 590, 570});
    Place(btnCancelCleanUp, this, {782, 540, 120, 22});
    Place(btnCleanUp, this, {907, 540, 120, 22});
    Place(ChangeList, this, {466, 9, 573, 519});
    ChangeList->SetHeadings(
        {"Type", "Data Impacted by Cleanup Action  (Right click to remove item from list)"});
    ShowTextColumnOnly(*ChangeList);
    ChangeList->setContextMenuPolicy(Qt::CustomContextMenu);
    // A listed row is made from its key, which is an index into m_review. The rows must therefore
    // stay in m_review, in the same order, for as long as the list shows them.
    ChangeList->Model().SetRowBuilder([this](qint64 key) {
        const CleanupRoutines::ReviewRow& row = m_review.at(key);
        return QStringList{row.type, CleanupRoutines::ListedText(row)};
    });
    // The texts sort as stored, whatever the privacy option shows.
    ChangeList->SortOrderFor = [this](int column) -> ListBox::RowOrder {
        // The other column gets an empty function, so it has no order of its own. The row numbers
        // passed in are list rows and go through ListedRow to reach the stored text.
        if (column != 1) return {};
        return [this](int first, int second) -> std::optional<int> {
            return Globals::ListboxSort(ListedRow(first).text, ListedRow(second).text);
        };
    };
}

void DatabaseCleanup::ConnectHandlers() {
    // Both signals are needed, as the user may pick a row or type a name. One choice can send
    // both, which does no harm because the handler works from the picker's present state alone.
    connect(SelectProfile, &QComboBox::currentIndexChanged, this,
            &DatabaseCleanup::SelectProfile_Change);
    connect(SelectProfile, &QComboBox::editTextChanged, this,
            &DatabaseCleanup::SelectProfile_Change);
    connect(DatabaseRoutines, &ListBox::DoubleClick, this,
            &DatabaseCleanup::DatabaseRoutines_DoubleClick);
    connect(btnCleanUp, &CustomButton::MouseUp, this, &DatabaseCleanup::btnCleanUp_MouseUp);
    connect(btnCancelCleanUp, &CustomButton::MouseUp, this,
            &DatabaseCleanup::btnCancelCleanUp_MouseUp);
    connect(ChangeList, &ListBox::DoubleClick, this, &DatabaseCleanup::ChangeList_DoubleClick);
    connect(ChangeList, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
        const QString chosen =
            ContextMenus::Choose(ChangeList, ChangeList_ConstructContextualMenu(at),
                                 ChangeList->viewport()->mapToGlobal(at));
        if (!chosen.isEmpty()) ChangeList_ContextualMenuAction(chosen);
    });
}

void DatabaseCleanup::Event_Open() {
    ResizeMyControls1.Init(this, kDesignWidth, kDesignHeight);
    // Makes a second call refill the catalogue instead of doubling it.
    DatabaseRoutines->DeleteAllRows();
    for (const CatalogueRow& row : kCatalogue) AddRoutineRow(row.id, row.title);
}

void DatabaseCleanup::Event_Resized() { ResizeMyControls1.SizAll(this); }

void DatabaseCleanup::resizeEvent(QResizeEvent* event) {
    // The base class handles the event first; the controls are then scaled to the page's new size.
    QWidget::resizeEvent(event);
    Event_Resized();
}

void DatabaseCleanup::AddRoutineRow(const QString& id, const QString& title) {
    const int row = DatabaseRoutines->AddRow({id, title});
    if (id == "-1") DatabaseRoutines->SetCellBold(row, 1, true);
}

void DatabaseCleanup::LoadProfiles() {
    {
        // Clearing and refilling move the current row, and without the blocker
        // SelectProfile_Change would run in the middle of it.
        const QSignalBlocker quiet(SelectProfile);
        SelectProfile->clear();
        SelectProfile->addItem("All Profiles");
        // Each row shows the profile's name as names are shown and keeps its Id.
        std::optional<RowSet> profiles = App::GetData("SELECT Id, Name FROM Profiles");
        for (; profiles && !profiles->AfterLastRow(); profiles->MoveToNextRow())
            SelectProfile->addItem(Globals::ToPrivitizedName(profiles->Text("Name")),
                                   profiles->Integer("Id"));
    }
    SelectProfile->setCurrentIndex(0);
    // Called directly because setCurrentIndex sends no signal when the row is already 0; this is
    // what sets ProfileId back to -1 after a refill.
    SelectProfile_Change();
    // The minimums start from the import options again, which overwrites anything typed there
    // before.
    cmsCriteria->setText(QString::number(App::Options.ImportCMS));
    snpsCriteria->setText(QString::number(App::Options.ImportSNPs));
}

void DatabaseCleanup::ShowNamesAnew() {
    // The items are renamed in place rather than loaded anew, so the chosen profile, ProfileId and
    // the typed minimums survive a change of the privacy option.
    ShowProfileNames();
    // The review's rows show their names in the form now chosen.
    ChangeList->Model().RebuildKeyedRows();
}

void DatabaseCleanup::ShowProfileNames() {
    const QSignalBlocker quiet(SelectProfile);
    const QString typed = SelectProfile->currentText();
    // The edit line may hold something other than the current row's text; that is kept apart here
    // because renaming the current item rewrites the line.
    const bool isTyped = typed != SelectProfile->itemText(SelectProfile->currentIndex());
    std::optional<RowSet> profiles = App::GetData("SELECT Id, Name FROM Profiles");
    for (; profiles && !profiles->AfterLastRow(); profiles->MoveToNextRow()) {
        const int item = SelectProfile->findData(profiles->Integer("Id"));
        // findData gives -1 for a profile that is not in the picker, and row 0 is "All Profiles",
        // which belongs to no profile.
        if (item > 0)
            SelectProfile->setItemText(item, Globals::ToPrivitizedName(profiles->Text("Name")));
    }
    if (isTyped) SelectProfile->setEditText(typed);
}

void DatabaseCleanup::UpdateSources() {
    const QSignalBlocker quiet(SelectSource);
    // The refill keeps the chosen source, and a text the user typed.
    const QString shown = SelectSource->currentText();
    // Compared before the clear, while the row that the text may have come from still exists.
    const bool typed = shown != SelectSource->itemText(SelectSource->currentIndex());
    SelectSource->clear();
    SelectSource->addItem("All Sources");
    // Starts at 1: "All Sources" stands in the place of the source list's entry 0.
    for (qsizetype i = 1; i < App::SourceList.size(); ++i)
        SelectSource->addItem(App::SourceList.at(i).Name);
    // A text that is no longer among the items gives -1, raised to 0. At the first call "Select
    // Source" is not found, and the picker lands on "All Sources".
    SelectSource->setCurrentIndex(std::max(SelectSource->findText(shown), 0));
    if (typed) SelectSource->setEditText(shown);
}

void DatabaseCleanup::SelectSource_Open() { UpdateSources(); }

void DatabaseCleanup::SelectProfile_Change() {
    // The index alone does not tell what is meant: while the user types, Qt leaves it on the row
    // chosen last. Row 0 counts only as long as its own text stands in the line, and then -1 means
    // every profile.
    if (SelectProfile->currentIndex() == 0 &&
        SelectProfile->currentText() == SelectProfile->itemText(0)) {
        ProfileId = -1;
        return;
    }
    const int chosen = SelectProfile->currentIndex();
    if (chosen > 0 && SelectProfile->currentText() == SelectProfile->itemText(chosen)) {
        // The Id comes from the item's data, so it is right even when the name is shown in its
        // privatized form.
        ProfileId = SelectProfile->itemData(chosen).toLongLong();
        return;
    }
    // A typed name is looked for among the stored names.
    std::optional<RowSet> profile =
        App::GetData("SELECT Id FROM Profiles WHERE Name = ?", {SelectProfile->currentText()});
    if (profile && !profile->AfterLastRow()) ProfileId = profile->Integer("Id");
}

// Dispatcher

void DatabaseCleanup::DatabaseRoutines_DoubleClick() {
    const int row = DatabaseRoutines->ListIndex();
    // The current row may be missing or out of date, and Cell is asked only for a row that exists.
    if (row < 0 || row >= DatabaseRoutines->RowCount()) return;
    const qint64 id = qint64(DatabaseRoutines->Cell(row, 0).toDouble());
    // The routines throw their database errors up to here, where the message is shown; an
    // exception must not leave a slot and run through Qt's event loop. It also passes over
    // CommonEnd.
    try {
        RunRoutine(id);
        if (HasCommonEnd(id)) CommonEnd();
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException("DatabaseRoutines/DoubleClicked", error, false);
    }
}

// Ids 0 to 4, 7 and 25 can fill the review list, and their rows are applied later by the button.
// The others call their routine directly; an id without a case, such as a heading's -1, does
// nothing here.
void DatabaseCleanup::RunRoutine(qint64 id) {
    switch (id) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4:
            RunSegmentReview(id);
            break;
        case 9:
            AhnentafelRoutines::LockAhnentafels();
            break;
        case 10:
            CleanupRoutines::RemoveUnusedGroupNames();
            break;
        case 11:
            CleanupRoutines::RemoveTriangulations();
            break;
        case 12:
            CleanupRoutines::RemoveSegmentData();
            break;
        case 13:
            NotesReplace::ShowReplaceWindow(window());
            break;
        case 15:
            MRCAGroupAssignment::AssignSegmentsToMRCAGroups();
            break;
        case 18:
            // Reads the cMs field alone; the chosen profile and source do not limit this routine.
            CleanupRoutines::DeleteTriangulationsBelow(cmsCriteria->text());
            break;
        case 20:
            // Shared with id 27, which passes false; the flag is the whole difference between the
            // two catalogue lines.
            AhnentafelRoutines::AssignAhnentafelGroupNames(true);
            break;
        case 21:
            AhnentafelRoutines::UnlockAhnentafels();
            break;
        case 22:
            AhnentafelRoutines::RemoveTreesWithoutParents();
            break;
        case 26:
            Globals::Vacuum();
            break;
        case 27:
            AhnentafelRoutines::AssignAhnentafelGroupNames(false);
            break;
        case 5:
            if (RelativeRoutines::AddProfileToRelativeForAll()) Globals::ShowMsg("Finished");
            break;
        case 6:
            FieldCleanupRoutines::RemoveTrueFalse(ResetRelativeSources);
            break;
        case 7:
            RunUnassociatedReview();
            break;
        case 8:
            if (RelativeRoutines::DeleteAllRelativeData(FixProfileRelatives))
                Main::Instance().LastPage = -1;
            break;
        case 16:
            AutoMergeRoutine::Run(FixProfileRelatives);
            break;
        case 17:
            RelativeRoutines::DeleteRelativesWithoutSegments(FixProfileRelatives);
            break;
        case 19:
            // The common end follows only a run that went through.
            if (FieldCleanupRoutines::ResetSegmentNames()) CommonEnd();
            break;
        case 25:
            // An empty optional leaves the review as it is, while a list without rows replaces it
            // and switches the buttons off.
            if (const auto rows = FieldCleanupRoutines::RemoveNameFromKeys()) ShowReview(*rows);
            break;
        default:
            break;
    }
}

void DatabaseCleanup::CommonEnd() {
    ClearRelativeList();
    Globals::SetPointerCursor();
}

// Copies what the page shows now, with the minimums still as text, so a later edit of the fields
// does not reach a routine that has its criteria.
CleanupRoutines::Criteria DatabaseCleanup::TakeCriteria() const {
    return {SelectProfile->currentText(), SelectSource->currentText(), ProfileId,
            cmsCriteria->text(),          snpsCriteria->text(),        lengthCriteria->text()};
}

void DatabaseCleanup::RunSegmentReview(qint64 id) {
    const std::optional<QVector<CleanupRoutines::ReviewRow>> rows =
        CleanupRoutines::SegmentReview(id, TakeCriteria());
    // Without a value the former review stays listed and can still be applied.
    if (rows) ShowReview(*rows);
}

void DatabaseCleanup::RunUnassociatedReview() {
    const std::optional<RelativeRoutines::Unassociated> found =
        RelativeRoutines::UnassociatedRelatives();
    if (!found) return;
    // Tells "nothing found" apart from a list to review: the old rows go, and the message takes
    // the place of a new list.
    if (!found->anyRelative) {
        EmptyReview();
        Globals::ShowMsg("None found", "No relatives that are not associated with a profile.");
        return;
    }
    FillReview(found->rows);
    // Set by hand rather than through ApplyCaption. ChangeList_DoubleClick compares the row's type
    // with the same constant, which is what opens a relative's page.
    btnCleanUp->SetCaption(CleanupRoutines::kDeleteRelatives);
    if (!found->rows.isEmpty()) SetReviewButtons(true);
    Main::Instance().LastPage = -1;
    Globals::ShowMsg("Finished");
}

// Review list

void DatabaseCleanup::FillReview(const QVector<CleanupRoutines::ReviewRow>& rows) {
    // The old keys point into the old m_review, so the list has to be empty before the vector is
    // replaced.
    EmptyReview();
    // Noted when the list is made and compared by ReviewedHere before anything is applied; 0
    // stands for no database.
    m_reviewedConnection = App::db ? App::db->Serial() : 0;
    m_review = rows;
    ListBoxModel& listed = ChangeList->Model();
    listed.ReserveRows(m_review.size());
    // The key is the row's index in m_review, and the tag is the Id of the record behind it.
    // m_review is assigned first because the row builder reads it through the key.
    for (qsizetype key = 0; key < m_review.size(); ++key)
        listed.SetRowTag(listed.AddKeyedRow(key), m_review.at(key).id);
}

void DatabaseCleanup::EmptyReview() {
    // The list goes first, so that no listed row is left with a key into an emptied vector;
    // exchange then moves the rows out without copying them.
    ChangeList->DeleteAllRows();
    FreeAside(std::exchange(m_review, {}));
}

const CleanupRoutines::ReviewRow& DatabaseCleanup::ListedRow(int row) const {
    // Sorting and removing change a row's number but not its key: once the first row is removed,
    // row 0 has key 1.
    return m_review.at(ChangeList->Model().RowKey(row));
}

void DatabaseCleanup::ShowReview(const QVector<CleanupRoutines::ReviewRow>& rows) {
    // The parameter may be a list that failed to apply, so the caption and the buttons follow from
    // its rows and not from the former state.
    FillReview(rows);
    btnCleanUp->SetCaption(CleanupRoutines::ApplyCaption(rows));
    SetReviewButtons(!rows.isEmpty());
}

QVector<CleanupRoutines::ReviewRow> DatabaseCleanup::ListedRows() const {
    // Untrimmed and unsorted, the list holds the rows it was filled with.
    bool filledRows = ChangeList->RowCount() == m_review.size();
    // Three rows with keys 0, 1, 2 pass. A list sorted to 2, 1, 0 fails at row 0, and one that
    // lost a row already fails on the count.
    for (int row = 0; filledRows && row < ChangeList->RowCount(); ++row)
        filledRows = ChangeList->Model().RowKey(row) == row;
    // The usual case costs no copying of texts, as the returned vector shares its data with
    // m_review.
    if (filledRows) return m_review;
    QVector<CleanupRoutines::ReviewRow> rows;
    rows.reserve(ChangeList->RowCount());
    // Gathers the rows in list order, leaving out those the user removed, which m_review still
    // holds.
    for (int row = 0; row < ChangeList->RowCount(); ++row) rows.append(ListedRow(row));
    return rows;
}

void DatabaseCleanup::ForgetReview() {
    EmptyReview();
    btnCleanUp->SetCaption(CleanupRoutines::ApplyCaption({}));
    SetReviewButtons(false);
    // The picker's Ids came from the former database as well, so the profiles are read again.
    LoadProfiles();
}

bool DatabaseCleanup::ReviewedHere() const {
    // False without an open database too, so the Ids are never applied blindly.
    return App::db && App::db->Serial() == m_reviewedConnection;
}

void DatabaseCleanup::SetReviewButtons(bool enabled) {
    btnCleanUp->setEnabled(enabled);
    btnCancelCleanUp->setEnabled(enabled);
}

void DatabaseCleanup::btnCleanUp_MouseUp(int, int) {
    // The listed Ids name rows of the database they were read from only.
    if (!ReviewedHere()) {
        ForgetReview();
        Globals::ShowMsg("Nothing was changed",
                         "The list was made in another database.  Please run the routine again.");
        return;
    }
    Globals::SetWaitCursor();
    // Kept because a failure rebuilds the review and its caption with it; it also heads the error
    // message.
    const QString caption = btnCleanUp->Caption();
    // A vector of its own, since m_review is replaced or emptied below while these rows are still
    // needed for the closing message.
    QVector<CleanupRoutines::ReviewRow> listed = ListedRows();
    const CleanupRoutines::ApplyOutcome outcome = CleanupRoutines::ApplyReview(listed);
    Globals::SetPointerCursor();
    // The review and its buttons stay as they were, so the user can start again from the same
    // list.
    if (outcome.cancelled) {
        Globals::ShowCancelled();
        return;
    }
    if (outcome.failure) {
        // Lists just the rows that were not applied, so pressing the button again takes up the
        // rest.
        ShowReview(outcome.notApplied);
        btnCleanUp->SetCaption(caption);
        Globals::myDatabaseException(caption, *outcome.failure, false);
        return;
    }
    // Built while the rows still exist; the next line gives them away.
    const QString applied = CleanupRoutines::AppliedMessage(listed, outcome.kept);
    // The vector may share its data with m_review, so the texts go once EmptyReview has let go of
    // them as well.
    FreeAside(std::move(listed));
    EmptyReview();
    SetReviewButtons(false);
    Globals::ShowMsg(applied, CleanupRoutines::KeptExplanation(outcome.kept));
    // Comes after the message, so the user reads the result before the database is compacted.
    Globals::Vacuum();
    Main::Instance().LastPage = -1;
}

void DatabaseCleanup::btnCancelCleanUp_MouseUp(int, int) {
    EmptyReview();
    SetReviewButtons(false);
}

QStringList DatabaseCleanup::ChangeList_ConstructContextualMenu(const QPoint& at) const {
    // No items when nothing is current or when the click fell below the last row, where indexAt
    // gives row -1.
    if (ChangeList->ListIndex() < 0 || ChangeList->indexAt(at).row() < 0) return {};
    return {kRemoveItem, kRemoveSelected, kCopyList};
}

void DatabaseCleanup::ChangeList_ContextualMenuAction(const QString& item) {
    // The row is tested again when the action runs, since the removal below works on the current
    // row.
    if (ChangeList->ListIndex() < 0) return;
    if (item == kRemoveItem) RemoveFirstSelected();
    if (item == kRemoveSelected) RemoveSelected();
    if (item == kCopyList) CopyList();
}

void DatabaseCleanup::ChangeList_DoubleClick() {
    const int row = ChangeList->ListIndex();
    // The tag is a relative's Id only in rows of this type; in others it may name another kind of
    // record, so they are passed over.
    if (row < 0 || ListedRow(row).type.compare(CleanupRoutines::kDeleteRelatives,
                                               Qt::CaseInsensitive) != 0)
        return;
    Main& main = Main::Instance();
    const qint64 relativeId = ChangeList->RowTag(row).toLongLong();
    // If the relative cannot be loaded, the user stays on this page.
    if (!main.RelativePage()->LoadRelativeRecord(relativeId, -1)) return;
    main.RelativePage()->ShowSearchName(relativeId);
    main.myPagePanel()->SetSelectedPanelIndex(Main::kRelativeDetailPage);
}

// Takes the row off the list alone. m_review keeps it, so the other keys stay right, and
// ListedRows leaves it out when the review is applied.
void DatabaseCleanup::RemoveFirstSelected() { ChangeList->RemoveRow(ChangeList->ListIndex()); }

void DatabaseCleanup::RemoveSelected() {
    // The selection is asked by row number through the callback, so the selected rows need not be
    // adjacent.
    ChangeList->RemoveRowsWhere([this](int row) { return ChangeList->Selected(row); });
}

// Each line is guarded, since a spreadsheet may take the copy.
void DatabaseCleanup::CopyList() {
    QString text;
    for (int row = 0; row < ChangeList->RowCount(); ++row)
        text += Globals::SpreadsheetCell(CleanupRoutines::ListedText(ListedRow(row))) + "\n";
    Globals::ToClipboard(text);
}
