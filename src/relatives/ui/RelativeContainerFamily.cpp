// The relative page's Family Comparison tab: the relative's surnames and
// ancestors against the current profile's tree, and the family locations.

#include <QHash>
#include <QLabel>
#include <QPlainTextEdit>

#include "ancestors/EventSummaries.h"
#include "app/App.h"
#include "app/Dialogs.h"
#include "app/ListBackground.h"
#include "app/MainLink.h"
#include "common/Names.h"
#include "common/ShownNames.h"
#include "common/Surnames.h"
#include "common/TextHelpers.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"
#include "db/ListedIds.h"
#include "import/CsvExport.h"
#include "relatives/FamilyComparison.h"
#include "relatives/ui/RelativeContainer.h"
#include "ui/ContextMenus.h"
#include "ui/ListBox.h"

namespace {

// Compares the relative's family with the current profile's tree through a chain of lists. Return
// in the surnames box, or a menu command, fills the common surnames; selecting one fills the
// possible connections and scrolls the relative's ancestors to that surname; selecting a
// connection shows its event summary. A connection's record id travels as its row's tag. Surnames
// and connections need a current profile and are left as they were without one.
// ConnectFamilyControls has to run once, after the lists exist, as a second run would double the
// menus and handlers.
enum AncestorColumn { kAncestorSurnameColumn = 1 };
enum ConnectionColumn { kGenerationColumn = 0, kAncestorNameColumn = 1, kSideColumn = 2 };

// These captions are both the menu entries and the values the actions compare, so a command is
// recognized only while both sides use the same constant.
const QString kShowAll = "Show All Surnames in Common";
const QString kShowMaternal = "Show Maternal Surnames in Common";
const QString kShowPaternal = "Show Paternal Surnames in Common";
const QString kCopySurnames = "Copy Common Surnames to Clipboard";
const QString kCopyConnections = "Copy Possible Connections to Clipboard";

// Stripes that stand in for the selection highlight; the selected row is bold instead.
void StripedBoldRows(ListBox* list) {
    list->PaintRowBackground = [](QPainter& painter, const QRect& area, int row, int rowCount,
                                  bool) { Globals::PaintBackground(painter, area, row, rowCount, false); };
    list->BoldSelectedRow = true;
}

// The entries are asked for at each right click, with the position in the viewport, so a menu can
// depend on the selection and the row under the mouse. An empty choice runs no action.
void OfferMenu(ListBox* list, QObject* owner, std::function<QStringList(QPoint)> entries,
               std::function<void(const QString&)> action) {
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    // Captured by copy, because entries and action are parameters that are gone when the signal
    // comes; owner as context ends the connection when it is destroyed.
    QObject::connect(list, &QWidget::customContextMenuRequested, owner, [=](QPoint at) {
        const QString chosen =
            ContextMenus::Choose(list, entries(at), list->viewport()->mapToGlobal(at));
        if (!chosen.isEmpty()) action(chosen);
    });
}

}  // namespace

void RelativeContainer::ConnectFamilyControls() {
    for (ListBox* list : {CommonSurnameList, ConnectionList, RelativeAncestorList})
        StripedBoldRows(list);
    // Hidden column 2: "0" paternal, "1" maternal.
    ConnectionList->RowTextColor = [this](int row) {
        const qint64 side = ConnectionList->Cell(row, kSideColumn).toLongLong();
        return side == 0 ? App::ColorPaternal : side == 1 ? App::ColorMaternal : App::ColorBlack;
    };
    connect(CommonSurnameList, &ListBox::Change, this, &RelativeContainer::CommonSurnameList_Change);
    connect(ConnectionList, &ListBox::Change, this, &RelativeContainer::ConnectionList_Change);
    connect(ConnectionList, &ListBox::DoubleClick, this,
            &RelativeContainer::ConnectionList_DoubleClick);
    OfferMenu(
        CommonSurnameList, this, [this](QPoint) { return CommonSurnameList_ConstructContextualMenu(); },
        [this](const QString& item) { CommonSurnameList_ContextualMenuAction(item); });
    OfferMenu(
        ConnectionList, this, [this](QPoint at) { return ConnectionList_ConstructContextualMenu(at); },
        [this](const QString& item) { ConnectionList_ContextualMenuAction(item); });
    // eventFilter handles both boxes: it strips double quotes from either and turns Return in the
    // surnames into a reload.
    SurnameList->installEventFilter(this);
    FamilyLocations->installEventFilter(this);
}

void RelativeContainer::LoadRelativeAncestors() {
    // Clearing comes before the id test, so a page without a relative shows an empty list instead
    // of the last one's ancestors.
    RelativeAncestorList->DeleteAllRows();
    if (RelativeId < 0) return;
    std::optional<RowSet> tree = App::GetData(
        "SELECT Name, Surname, BirthYear, BirthPlace, DeathYear, DeathPlace FROM Ahnentafel "
        "WHERE RelativeId = ? ORDER BY Surname",
        {RelativeId});
    for (; tree && !tree->AfterLastRow(); tree->MoveToNextRow()) {
        const QString name = tree->Text("Name");
        const QString surname = tree->Text("Surname");
        // The test sees the stored name; only the shown cell gets the privatized one. The surname
        // has to stay the second cell, since CommonSurnameList_Change searches that column.
        if (!FamilyComparison::isListedAncestor(name, surname)) continue;
        RelativeAncestorList->AddRow({Globals::ToPrivitizedName(name), surname,
                                      FamilyComparison::YearCell(tree->Integer("BirthYear")),
                                      tree->Text("BirthPlace"),
                                      FamilyComparison::YearCell(tree->Integer("DeathYear")),
                                      tree->Text("DeathPlace")});
    }
}

// The two flags choose which sides count. Without a current profile the list keeps its rows; with
// one it is cleared and refilled from the given text.
void RelativeContainer::LoadCommonSurnames(const QString& surnames, bool paternal, bool maternal) {
    const std::optional<qint64> profileId = MainLink::Current().CurrentProfileId();
    if (!profileId) return;
    CommonSurnameList->DeleteAllRows();
    for (const QString& name :
         FamilyComparison::CommonSurnames(surnames, *profileId, paternal, maternal))
        CommonSurnameList->AddRow({name});
}

void RelativeContainer::SurnameList_KeyUp(const QString& key) {
    if (key == "\r" || key == "\n") LoadCommonSurnames(SurnameList->toPlainText(), true, true);
}

QStringList RelativeContainer::CommonSurnameList_ConstructContextualMenu() const {
    return {kShowAll, kShowMaternal, kShowPaternal, kCopySurnames};
}

bool RelativeContainer::CommonSurnameList_ContextualMenuAction(const QString& item) {
    if (item.isEmpty()) return false;
    const auto show = [this](const QString& caption, bool paternal, bool maternal) {
        lblCommon->setText(caption);
        LoadCommonSurnames(SurnameList->toPlainText(), paternal, maternal);
    };
    if (item.compare(kShowAll, Qt::CaseInsensitive) == 0) {
        show("Surnames in Common", true, true);
    } else if (item.compare(kShowMaternal, Qt::CaseInsensitive) == 0) {
        show("Maternal Surnames ICW", false, true);
    } else if (item.compare(kShowPaternal, Qt::CaseInsensitive) == 0) {
        show("Paternal Surnames ICW", true, false);
    } else if (item.compare(kCopySurnames, Qt::CaseInsensitive) == 0) {
        const QString end = Globals::EndOfLine();
        QString text = RelativeName->text() + "'s Common Surnames" + end;
        for (int row = 0; row < CommonSurnameList->RowCount(); ++row)
            text += Globals::SpreadsheetCell(CommonSurnameList->Cell(row, 0)) + end;
        Globals::ToClipboard(text);
    }
    return true;
}

void RelativeContainer::CommonSurnameList_Change() {
    const std::optional<qint64> profileId = MainLink::Current().CurrentProfileId();
    if (!profileId) return;
    // Old connections go before the selection is tested, so a change to no selection empties the
    // list.
    ConnectionList->DeleteAllRows();
    const int selected = CommonSurnameList->ListIndex();
    if (selected < 0 || selected >= CommonSurnameList->RowCount()) return;
    const QString surname = CommonSurnameList->Cell(selected, 0);
    ShownNames shown;
    for (const FamilyComparison::Connection& ancestor :
         FamilyComparison::PossibleConnections(surname, *profileId)) {
        const int row =
            ConnectionList->AddRow({QString::number(ancestor.generation), shown.Of(ancestor.name),
                                    ancestor.isPaternal ? "0" : "1"});
        // The tag is set while AddRow's row number still holds; the sort after the loop may move
        // the row. ConnectionSummary and the copy command read the id from it.
        ConnectionList->SetRowTag(row, ancestor.id);
    }
    ConnectionList->SetSortedColumn(kGenerationColumn);
    ConnectionList->Sort();
    // The chosen surname is standardized and case-folded, the listed ones case-folded only. The
    // first equal row is scrolled to, and without one the ancestors stay where they are.
    const QString standard = Globals::CaseFold(Globals::ToStdSurname(surname));
    for (int row = 0; row < RelativeAncestorList->RowCount(); ++row) {
        if (Globals::CaseFold(RelativeAncestorList->Cell(row, kAncestorSurnameColumn)) != standard)
            continue;
        RelativeAncestorList->ScrollToRow(row);
        break;
    }
}

// Looks the record up by the id in the row's tag, so it works in whatever order the list is
// sorted. The row must exist; an empty optional means GetData gave no result.
std::optional<QString> RelativeContainer::ConnectionSummary(int row) const {
    std::optional<RowSet> ancestor =
        App::GetData("SELECT Event_Summary FROM ProfileAhnentafel WHERE Id = ?",
                     {ConnectionList->RowTag(row).toLongLong()});
    if (!ancestor) return std::nullopt;
    return ancestor->Text("Event_Summary");
}

void RelativeContainer::ConnectionList_Change() {
    const int selected = ConnectionList->ListIndex();
    if (selected < 0) return;
    // Cleared before the lookup, so a failed one leaves no summary of another ancestor standing.
    Summary->clear();
    const std::optional<QString> summary = ConnectionSummary(selected);
    if (!summary) return;
    QString text;
    for (const QString& line : FamilyComparison::SummaryLines(*summary)) text += line + '\n';
    Summary->setPlainText(EventSummaries::Shown(text));
}

void RelativeContainer::ConnectionList_DoubleClick() {
    const int selected = ConnectionList->ListIndex();
    if (selected < 0) return;
    if (const std::optional<QString> summary = ConnectionSummary(selected))
        Globals::ShowMsg(EventSummaries::Shown(*summary));
}

QStringList RelativeContainer::ConnectionList_ConstructContextualMenu(const QPoint& at) const {
    const int selected = ConnectionList->ListIndex();
    if (selected < 0 || selected >= ConnectionList->RowCount()) return {};
    // rowAt is -1 below the last row, so a click on empty space opens no menu even with a row
    // selected.
    if (ConnectionList->rowAt(at.y()) < 0) return {};
    return {kCopyConnections};
}

bool RelativeContainer::ConnectionList_ContextualMenuAction(const QString& item) {
    if (ConnectionList->ListIndex() < 0 || item != kCopyConnections) return false;
    const QString end = Globals::EndOfLine();
    QString text = RelativeName->text() + "'s Possible Connections" + end + end;
    QVector<qint64> ids;
    // Position n holds the id of row n; the second loop relies on that, so the list must not be
    // changed or sorted in between.
    for (int row = 0; row < ConnectionList->RowCount(); ++row)
        ids.append(ConnectionList->RowTag(row).toLongLong());
    QHash<qint64, QString> summaries;
    try {
        // InList gets only the column's name, so listed has to stay in scope until the query is
        // done.
        const ListedIds listed(*App::db, ids);
        App::EachRow("SELECT Id, Event_Summary FROM ProfileAhnentafel WHERE " +
                         ListedIds::InList("Id"),
                     {}, [&summaries](const Statement& ancestor) {
                         summaries.insert(ancestor.Integer(0), ancestor.Text(1));
                     });
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException("ConnectionList_ContextualMenuAction", error, false);
        return false;
    }
    for (int row = 0; row < ConnectionList->RowCount(); ++row) {
        text += Globals::SpreadsheetCell(ConnectionList->Cell(row, kAncestorNameColumn)) + end;
        // An id the query did not return gives an empty summary, so the row still adds its name
        // and summary to the text.
        text += Globals::SpreadsheetCell(EventSummaries::Shown(summaries.value(ids.at(row)))) + end;
    }
    Globals::ToClipboard(text);
    return true;
}
