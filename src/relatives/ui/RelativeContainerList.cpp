// The relative page's own list of relatives: its criteria, its rows and
// their painting, its menu, and the opening of a chosen row.

#include <QPainter>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <algorithm>
#include <numeric>

#include "app/App.h"
#include "app/Dialogs.h"
#include "app/ListBackground.h"
#include "app/MainLink.h"
#include "common/Dates.h"
#include "common/GroupNames.h"
#include "common/Names.h"
#include "common/RecordAccess.h"
#include "common/RelativeKeys.h"
#include "common/RelativeStatus.h"
#include "common/TextHelpers.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"
#include "db/ListedIds.h"
#include "db/Statement.h"
#include "import/CsvExport.h"
#include "relatives/RelativeCriteria.h"
#include "relatives/ui/MergeContainer.h"
#include "relatives/ui/RelativeContainer.h"
#include "relatives/ui/RelativeListContainer.h"
#include "segments/ui/MRCAContainer.h"
#include "ui/ContextMenus.h"
#include "ui/CustomButton.h"
#include "ui/CustomPopupMenu.h"
#include "ui/CustomTextField.h"
#include "ui/ListBox.h"
#include "ui/Main.h"
#include "ui/PagePanel.h"

using namespace RelativeCriteria;

namespace {

// The popup offers this many status rows, and ShowRelativeList_Change uses the same number to
// recognise them, so the filling and the recognition stay in step only through this constant.
constexpr qint64 kStatusCount = 16;
// These texts are both what the menu shows and what RelativeList_ContextualMenuAction compares the
// choice with, so a changed wording needs no second edit.
const QString kRemoveSelected = QStringLiteral("Remove Selected from List");
const QString kSearchName = QStringLiteral("Search for Relative Name");
const QString kCopyNames = QStringLiteral("Copy Relative Names to Clipboard");

// ReadListed takes these columns by position, from 0 for Id to 5 for Status_Date. A column added
// or moved here has to be moved there as well.
const QString kListColumns = QStringLiteral(
    "SELECT Id, Relative_Name, Contact_Email, Data_Source, Status, Status_Date "
    "FROM Relatives");
// The order of the list: by name, letter case ignored.
const QString kListOrder = QStringLiteral("CaseFold(Relative_Name)");

// Qt marks a row made by insertSeparator with this accessible description. Separators take up row
// numbers like other items, so a row index alone does not tell whether it stands for a criterion.
bool IsSeparator(const QComboBox* popup, int row) {
    return popup->itemData(row, Qt::AccessibleDescriptionRole).toString() == "separator";
}

}  // namespace

// The popup is filled before its change signal is connected, so the first filling cannot reach
// ShowRelativeList_Change through the signal.
void RelativeContainer::ConnectListControls() {
    LoadRelativeListOptions();
    connect(ShowRelativeList, &QComboBox::currentIndexChanged, this,
            &RelativeContainer::ShowRelativeList_Change);
    RelativeList->CellBackgroundPaint = [this](QPainter& painter, const QRect& area, int row, int) {
        return RelativeList_CellBackgroundPaint(painter, area, row);
    };
    // Column 1 holds the number of the data source, put there as text by AddListRow, and that
    // number picks the colour of the row's text.
    RelativeList->RowTextColor = [this](int row) {
        return Globals::SourceTextColor(RelativeList->Cell(row, 1).toLongLong());
    };
    // Column 0 is compared by the stored text, letter case ignored; for other columns no answer is
    // given. The last line reduces QString's result to its sign: a compare of 7 gives 1 - 0 = 1,
    // and one of -3 gives 0 - 1 = -1.
    RelativeList->CompareRows = [this](int first, int second, int column) -> std::optional<int> {
        if (column != 0) return std::nullopt;
        const int order =
            Globals::CaseFold(StoredText(first)).compare(Globals::CaseFold(StoredText(second)));
        return (order > 0) - (order < 0);
    };
    connect(RelativeList, &ListBox::Change, this, &RelativeContainer::RelativeList_Change);
    RelativeList->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(RelativeList, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
        const QString chosen =
            ContextMenus::Choose(RelativeList, RelativeList_ConstructContextualMenu(at),
                                 RelativeList->viewport()->mapToGlobal(at));
        if (!chosen.isEmpty()) RelativeList_ContextualMenuAction(chosen);
    });
    connect(btnGoBack, &CustomButton::MouseUp, this, &RelativeContainer::btnGoBack_MouseUp);
    connect(btnGoForward, &CustomButton::MouseUp, this, &RelativeContainer::btnGoForward_MouseUp);
}

// The criteria popup

void RelativeContainer::LoadRelativeListOptions() {
    // The criterion is remembered by its text and not by its row, because a changed number of
    // sources moves the rows that follow them.
    const QString chosen = ShowRelativeList->currentText();
    int again = -1;
    {
        // Clearing and refilling moves the current index several times. Without the blocker each
        // move would run ShowRelativeList_Change and could empty or reload the list.
        const QSignalBlocker quiet(ShowRelativeList);
        ShowRelativeList->clear();
        // The order fixes the row numbers. Two entries and a separator take rows 0 to 2, so status
        // 0 lands on row 3 and status 15 on row 18, followed by a separator on row 19 and the
        // sources from row 20. The row constants used elsewhere must agree with this order.
        ShowRelativeList->addItems({"Hide Relative List", "Show All Relatives"});
        ShowRelativeList->insertSeparator(ShowRelativeList->count());
        for (qint64 status = 0; status < kStatusCount; ++status)
            ShowRelativeList->addItem(Globals::ToStatusName(status));
        ShowRelativeList->insertSeparator(ShowRelativeList->count());
        for (qsizetype index = 1; index < App::SourceList.size(); ++index)
            ShowRelativeList->addItem(App::SourceList.at(index).Name);
        ShowRelativeList->addItem(kMergedList);
        ShowRelativeList->insertSeparator(ShowRelativeList->count());
        ShowRelativeList->addItems({kNewRelatives, kNewWithSurnames});
        ShowRelativeList->insertSeparator(ShowRelativeList->count());
        ShowRelativeList->addItems({kIdenticalNames, kIdenticalEmails});
        // findText gives -1 when the remembered criterion is gone, and the popup then falls back
        // to row 0, the hide row. As signals are blocked here, the change handler is called by
        // hand after the block.
        if (!chosen.isEmpty()) again = ShowRelativeList->findText(chosen);
        ShowRelativeList->setCurrentIndex(std::max(again, 0));
    }
    // The list keeps its rows while their criterion is still offered.
    if (!chosen.isEmpty() && again < 0) ShowRelativeList_Change();
}

// Setting a combo box to the row it already has emits no signal, so in that case the handler is
// called directly and the list is loaded afresh.
void RelativeContainer::ChooseListCriterion(int row) {
    if (ShowRelativeList->currentIndex() == row)
        ShowRelativeList_Change();
    else
        ShowRelativeList->setCurrentIndex(row);
}

void RelativeContainer::ShowRelativeList_Change() {
    // While a search is on, a change of the popup leaves the search field, RelativeStatus and the
    // rows as they are.
    if (App::SearchOn) return;
    // Emptied first: the selector's change then searches for nothing.
    Search->clear();
    btnSearchSelection->setCurrentIndex(0);
    const int row = ShowRelativeList->currentIndex();
    // The status code is the distance from the first status row: kFirstStatusRow + 4 gives status
    // 4. Any other row gives -1, so a status chosen earlier does not linger under another
    // criterion.
    const bool isStatusRow = row >= kFirstStatusRow && row < kFirstStatusRow + kStatusCount;
    RelativeStatus = isStatusRow ? row - kFirstStatusRow : -1;
    // No row or a separator leaves the listed rows alone, though the search field and
    // RelativeStatus have been reset by now.
    if (row < 0 || IsSeparator(ShowRelativeList, row)) return;
    if (row == kHideRow)
        RelativeList->DeleteAllRows();
    else
        LoadRelatives();
}

// Filling the list

void RelativeContainer::LoadRelatives() {
    if (!App::AppLoaded) return;
    // The hide row lists nothing by itself, but with text in the search field the loading goes on.
    if (Search->text().isEmpty() && ShowRelativeList->currentIndex() == kHideRow) return;
    if (App::SearchOn)
        LoadSearchResults(btnSearchSelection->currentText());
    else
        LoadRelativesList();
}

void RelativeContainer::LoadRelativesList() {
    const std::optional<qint64> profileId = MainLink::Current().CurrentProfileId();
    // m_isListing keeps a second listing from starting inside a running one, which would mix two
    // sets of rows. The rollback object clears it again on every way out.
    if (!App::AppLoaded || !profileId || m_isListing) return;
    const QScopedValueRollback<bool> busy(m_isListing, true);
    // The rows go before the query runs, so after a database error the list is empty rather than
    // showing the previous criterion. The merge form is reset too, since AddListRow offers its
    // candidates anew while the rows are added.
    RelativeList->DeleteAllRows();
    MergeRelatives->ResetMergeForm();
    Globals::SetWaitCursor();
    try {
        bool inListOrder = true;
        const QVector<ListedRelative> rows = CriterionRows(*profileId, inListOrder);
        ShowListed(rows, inListOrder);
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException("RelativeContainer/LoadRelativesList", error, false);
    }
    ScrollRelatives();
    Globals::SetPointerCursor();
}

// Builds one statement from the criterion of the popup, with the profile's condition and the order
// added, then thins out its rows in code for the identical and the new criteria. inListOrder tells
// the caller whether the rows already come in the list's order.
QVector<RelativeContainer::ListedRelative> RelativeContainer::CriterionRows(
    qint64 profileId, bool& inListOrder) const {
    const int row = ShowRelativeList->currentIndex();
    const QString text = ShowRelativeList->currentText();
    if (row == kHideRow || row < 0) return {};
    Selection selection = SelectionFor(row, text, RelativeStatus);
    // The condition is added at the end of the clause and its value at the end of the values, so
    // the placeholders keep matching. Being joined by AND, it narrows the whole criterion only if
    // that has no unbracketed OR at its top level.
    if (IsProfileCriterion(text)) {
        selection.where +=
            " AND Id IN (SELECT RelativeId FROM RelativeToProfile WHERE ProfileId = ?)";
        selection.values.append(profileId);
    }
    // The list's own order, unless the neighbour tests need the engine's.
    inListOrder = selection.orderBy.isEmpty();
    const QString orderBy = inListOrder ? kListOrder : selection.orderBy;
    const QString sql = kListColumns + " WHERE " + selection.where + " ORDER BY " + orderBy;
    Statement rows(*App::db, sql);
    rows.Bind(selection.values);
    const bool identical = text.compare(kIdenticalNames, Qt::CaseInsensitive) == 0 ||
                           text.compare(kIdenticalEmails, Qt::CaseInsensitive) == 0;
    if (identical)
        return WithEqualNeighbour(rows, text.compare(kIdenticalEmails, Qt::CaseInsensitive) == 0);
    // Today's date is taken once, before the loop, so that all rows are measured against the same
    // day even if midnight passes meanwhile.
    const bool newOnly = NeedsNewTest(text);
    const QDate today = newOnly ? Globals::CurrentDate() : QDate();
    QVector<ListedRelative> listed;
    while (rows.Step()) {
        ListedRelative relative = ReadListed(rows, newOnly);
        if (!newOnly || isNewRelative(relative.status, relative.statusDate, today,
                                      App::Options.ShowNewDays))
            listed.append(std::move(relative));
    }
    return listed;
}

RelativeContainer::ListedRelative RelativeContainer::ReadListed(const Statement& row,
                                                                bool withStatus) {
    // The status columns are read only for the test that needs them.
    return {row.Integer(0),
            row.Text(1),
            row.Text(2),
            row.Integer(3),
            withStatus ? row.Integer(4) : 0,
            withStatus ? row.Text(5) : QString()};
}

// Lists the members of each run of equal rows and drops rows that stand alone. For A, B, B, C the
// second B matches, so the first B is added late and the second after it; A and C are left out. A
// third B would add only itself, because previousListed is then true. It relies on the statement's
// order to bring equal values together.
QVector<RelativeContainer::ListedRelative> RelativeContainer::WithEqualNeighbour(Statement& rows,
                                                                                 bool byEmail) {
    EqualNeighbours neighbours(!byEmail);
    QVector<ListedRelative> listed;
    ListedRelative previous;
    bool previousListed = false;
    while (rows.Step()) {
        ListedRelative relative = ReadListed(rows, false);
        const bool same = neighbours.SameAsBefore(byEmail ? relative.email : relative.name);
        if (same && !previousListed) listed.append(previous);
        if (same) listed.append(relative);
        previousListed = same;
        previous = std::move(relative);
    }
    return listed;
}

// With another panel selected the ids go to the list page and this box gets no rows.
void RelativeContainer::ShowListed(const QVector<ListedRelative>& relatives, bool inListOrder) {
    if (!ListsHere()) {
        QVector<qint64> ids;
        ids.reserve(relatives.size());
        for (const ListedRelative& relative : relatives) ids.append(relative.id);
        ListOnListPage(ids);
        return;
    }
    const ListRowSettings settings = CurrentListRowSettings();
    if (inListOrder) {
        for (const ListedRelative& relative : relatives) AddListRow(relative, settings);
    } else {
        // Sorted here, once, by the stored text that column 0 shows, letter case ignored.
        QVector<QString> keys;
        keys.reserve(relatives.size());
        for (const ListedRelative& relative : relatives)
            keys.append(Globals::CaseFold(settings.showsEmails ? relative.email : relative.name));
        // Row numbers are sorted instead of the rows, so no relative is copied. Keys ann, bob, ann
        // give the order 0, 2, 1, and the stable sort leaves equal keys in the order of the query.
        QVector<int> order(relatives.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&keys](int first, int second) {
            return keys.at(first) < keys.at(second);
        });
        for (const int at : order) AddListRow(relatives.at(at), settings);
    }
    // The column is declared as sorted, not sorted here, so both branches above must have added
    // their rows in ascending order.
    RelativeList->SetSortedColumn(0, Qt::AscendingOrder);
}

bool RelativeContainer::ListsHere() {
    return Main::Instance().myPagePanel()->SelectedPanelIndex() == Main::kRelativeDetailPage;
}

void RelativeContainer::ListOnListPage(const QVector<qint64>& relativeIds) {
    RelativeListContainer* listPage = Main::Instance().DetailedList();
    listPage->ShowRelatives(relativeIds);
    listPage->RelativeListBox->Sort();
}

// Sorting and the marking of repeats go by this text and not by the visible cell, which holds a
// disguised name under the privacy option.
QString RelativeContainer::StoredText(int row) const {
    return RelativeList->CellSortText(row, 0);
}

// SelectedRelative is -1 when no row is remembered. A remembered row past the end of a shorter new
// list is ignored.
void RelativeContainer::ScrollRelatives() {
    if (SelectedRelative != -1 && SelectedRelative < RelativeList->RowCount())
        RelativeList->SetListIndex(int(SelectedRelative));
}

// The rows

RelativeContainer::ListRowSettings RelativeContainer::CurrentListRowSettings() const {
    ListRowSettings settings;
    settings.showsEmails =
        ShowRelativeList->currentText().compare(kIdenticalEmails, Qt::CaseInsensitive) == 0;
    // Merge candidates are offered only while the page holds a relative's record to merge with;
    // its address is read for the email test in AddListRow.
    settings.offersCandidates = RelativeRecord && !RelativeRecord->AfterLastRow();
    if (settings.offersCandidates) settings.shownEmail = RelativeRecord->Text("Contact_Email");
    return settings;
}

void RelativeContainer::AddRelativeListRow(const RowSet& relative) {
    if (!ListsHere()) {
        Main::Instance().DetailedList()->AddRelativeListRow(relative);
        return;
    }
    AddListRow({relative.Integer("Id"),
                relative.Text("Relative_Name"),
                relative.Text("Contact_Email"),
                relative.Integer("Data_Source"),
                0,
                {}},
               CurrentListRowSettings());
}

// Reads the relatives in one query but adds them in the caller's order. For ids 9, 4, 7 with 7 no
// longer stored, rowOf maps 4 to 0 and 9 to 1; then 9 is added, then 4, and 7 is skipped. An id
// given twice is added twice.
void RelativeContainer::AddRelativeListRows(const QVector<qint64>& relativeIds) {
    if (relativeIds.isEmpty() || !Globals::DatabaseReady()) return;
    std::optional<RowSet> relatives;
    try {
        relatives.emplace(ListedIds::Read(
            *App::db, relativeIds,
            "SELECT r.* FROM temp.ListedIds l JOIN Relatives r ON r.Id = l.Id ORDER BY r.Id"));
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException("App.GetData", error, false);
        return;
    }
    QHash<qint64, int> rowOf;
    rowOf.reserve(relatives->RowCount());
    for (int row = 0; row < relatives->RowCount(); ++row, relatives->MoveToNextRow())
        rowOf.insert(relatives->Integer("Id"), row);
    for (const qint64 id : relativeIds) {
        const auto row = rowOf.constFind(id);
        if (row == rowOf.cend()) continue;
        relatives->MoveToRow(*row);
        AddRelativeListRow(*relatives);
    }
}

void RelativeContainer::AddSearchRow(const RowSet& relative) { AddRelativeListRow(relative); }

void RelativeContainer::AddListRow(const ListedRelative& relative,
                                   const ListRowSettings& settings) {
    // Under the privacy option an address is disguised as a name is.
    const QString& stored = settings.showsEmails ? relative.email : relative.name;
    const int row = RelativeList->AddRow(
        {Globals::ToPrivitizedName(stored), QString::number(relative.dataSource)});
    // The tag carries the relative's id, which RelativeList_Change uses to load the record, so a
    // row can move by sorting without losing its relative.
    RelativeList->SetRowTag(row, relative.id);
    if (App::Options.Privatize) RelativeList->SetCellSortText(row, 0, stored);
    if (!settings.offersCandidates) return;
    // In the list of identical emails a relative becomes a merge candidate only if it shares an
    // address with the relative on the page. It keeps its row in the list either way.
    if (settings.showsEmails && !Globals::ContainsCommonEmail(relative.email, settings.shownEmail))
        return;
    MergeRelatives->AddMergeListRow(relative.id, relative.name, relative.dataSource, RelativeId);
}

bool RelativeContainer::RelativeList_CellBackgroundPaint(QPainter& painter, const QRect& area,
                                                         int row) {
    const int rows = RelativeList->RowCount();
    if (row < 0 || row >= rows) return false;
    const bool selected = RelativeList->Selected(row);
    // Each row is compared with the one above, so of three equal names the second and third turn
    // yellow and the first does not. A selected row keeps its normal painting, so the selection
    // stays visible.
    const bool repeats =
        row > 0 && Globals::CaseFold(StoredText(row)) == Globals::CaseFold(StoredText(row - 1));
    if (repeats && !selected)
        painter.fillRect(area, App::ColorYellow);
    else
        Globals::PaintBackground(painter, area, row, rows, selected);
    return true;
}

// Without a selected row ListIndex is negative and matches no row, so the bold type is taken off
// everywhere. Cells that already have the right weight are not touched.
void RelativeContainer::MarkFirstSelected() {
    const int first = RelativeList->ListIndex();
    for (int row = 0; row < RelativeList->RowCount(); ++row) {
        const bool bold = row == first;
        if (RelativeList->CellBold(row, 0) != bold) RelativeList->SetCellBold(row, 0, bold);
    }
}

void RelativeContainer::RelativeList_Change() {
    // The bold type is updated before the test for a row, so that losing the selection also clears
    // it.
    MarkFirstSelected();
    const int row = RelativeList->ListIndex();
    if (row < 0) return;
    // The row is remembered only while the record loads, so that a ScrollRelatives call during the
    // load can select it again; afterwards -1 means none.
    SelectedRelative = row;
    MainLink::Current().SetStatus(App::CreditLine());
    aPagePanel->setEnabled(true);
    btnSave->setEnabled(true);
    AssignMRCAs->MatchList->DeleteAllRows();
    LoadRelativeRecord(RelativeList->RowTag(row).toLongLong(), -1);
    SelectedRelative = -1;
}

// The list's menu

QStringList RelativeContainer::RelativeList_ConstructContextualMenu(const QPoint& at) const {
    // The menu needs both a selected row and a row under the pointer. Below the last row, rowAt
    // gives -1 and the menu stays empty.
    if (RelativeList->ListIndex() < 0 || RelativeList->rowAt(at.y()) < 0) return {};
    return {kRemoveSelected, kSearchName, kCopyNames};
}

bool RelativeContainer::RelativeList_ContextualMenuAction(const QString& item) {
    if (item == kRemoveSelected) {
        // Only the list box loses the rows; no statement is run against the relatives themselves.
        RelativeList->RemoveRowsWhere([this](int row) { return RelativeList->Selected(row); });
    } else if (item == kSearchName) {
        SearchForRelativeName();
    } else if (item == kCopyNames) {
        CopyRelativeNames();
    } else {
        return false;
    }
    return true;
}

void RelativeContainer::SearchForRelativeName() {
    const int row = RelativeList->ListIndex();
    if (row < 0) return;
    // The stored name is searched; the field shows it as the list does.
    ShowSearchName(RelativeList->RowTag(row).toLongLong());
    // ShowSearchName comes first, since the name searched for is taken from m_searchStoredName
    // after it.
    const QString name = m_searchStoredName;
    {
        // The popup returns to its first row without its change signal, leaving the explicit
        // RunSearch below as the one start of the search.
        const QSignalBlocker quiet(btnSearchSelection);
        btnSearchSelection->setCurrentIndex(0);
    }
    RunSearch(name);
    MainLink::Current().SetStatus("Press ESC to return to full list");
}

// Takes all rows, not just the selected ones, and their visible text, so names disguised in the
// list are disguised on the clipboard too.
void RelativeContainer::CopyRelativeNames() {
    QString text;
    for (int row = 0; row < RelativeList->RowCount(); ++row)
        text += Globals::SpreadsheetCell(RelativeList->Cell(row, 0)) + Globals::EndOfLine();
    Globals::ToClipboard(text);
}
