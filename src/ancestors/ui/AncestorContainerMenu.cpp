// The Ancestors list's context menu: its three forms and its commands.

#include <QMenu>

#include "ancestors/ui/AncestorContainer.h"
#include "ancestors/ui/Pedigree.h"
#include "ancestors/ui/PedigreeChart.h"
#include "app/App.h"
#include "app/Dialogs.h"
#include "app/MainLink.h"
#include "common/RecordAccess.h"
#include "import/CsvExport.h"
#include "ui/ListBox.h"
#include "ui/ListBoxExport.h"

using namespace AncestorListing;
using Action = AncestorContainer::MenuAction;
using Item = AncestorContainer::MenuItem;

namespace {

// Makes a leaf: its list of subitems is empty, so AddItems turns it into an entry and not a
// submenu.
Item Command(const char* caption, Action action) { return {caption, action, {}}; }

// Subitems make a submenu, filled by recursion; an action makes an entry that carries the action's
// number; an item with neither becomes a separator, whatever its caption. An empty submenu would
// thus show as a line, which is why empty ones are left out of the list beforehand.
void AddItems(QMenu& menu, const QVector<Item>& items) {
    for (const Item& item : items) {
        if (!item.items.isEmpty())
            AddItems(*menu.addMenu(item.caption), item.items);
        else if (item.action)
            menu.addAction(item.caption)->setData(int(*item.action));
        else
            menu.addSeparator();
    }
}

}  // namespace

// An empty list offers the profile person and the whole-tree import, a list without a selected row
// offers only Export, and a selected row brings the two chart commands and all six submenus.
QVector<Item> AncestorContainer::AncestorList_ConstructContextualMenu() const {
    QVector<Item> menu;
    Item display{"Display", {}, {}};
    Item addRelatives{"Add Relatives", {}, {}};
    Item import{"Import", {}, {}};
    Item modify{"Modify", {}, {}};
    Item remove{"Delete", {}, {}};
    Item exports{"Export", {}, {}};
    const Item wholeTree = Command("Import Zovararu Vevir Ahnentafel", Action::ImportWholeTree);
    if (AncestorList->RowCount() == 0) {
        addRelatives.items = {Command("Add Profile Person", Action::AddProfilePerson)};
        import.items = {wholeTree};
    } else {
        exports.items = {Command("Copy Ancestor List to Clipboard", Action::CopyToClipboard),
                         Command("Export Displayed Data to .csv file", Action::ExportCSV)};
    }
    const int selected = AncestorList->ListIndex();
    // Cannot hold for an empty list, so the Add Relatives and Import items set for that case above
    // are not overwritten.
    if (selected >= 0 && selected < AncestorList->RowCount()) {
        menu = {Command("Pedigree Chart", Action::PedigreeChart),
                Command("Parental Confirmation", Action::ParentalConfirmation), Item{"-", {}, {}}};
        import.items = {wholeTree, Command("Import Ahnentafel for Selected Ancestor",
                                           Action::ImportForSelected)};
        display.items = {Command("Show Direct Line", Action::ShowDirectLine),
                         Command("Show Ancestors", Action::ShowAncestors)};
        addRelatives.items = {Command("Add Father", Action::AddFather),
                              Command("Add Mother", Action::AddMother)};
        remove.items = {Command("Remove Entry", Action::RemoveEntry),
                        Command("Remove All Ancestors over 10 Generations Back",
                                Action::RemoveOverTenGenerations)};
        modify.items = {Command("Update MRCAs", Action::UpdateMRCAs),
                        Command("Setup Group Names", Action::SetupGroupNames)};
    }
    // This order alone decides how the submenus follow each other in the menu; the order in which
    // they were filled does not matter.
    for (const Item* submenu : {&display, &addRelatives, &import, &modify, &exports, &remove}) {
        if (!submenu->items.isEmpty()) menu.append(*submenu);
    }
    return menu;
}

void AncestorContainer::ShowContextMenu(const QPoint& at) {
    const QVector<Item> items = AncestorList_ConstructContextualMenu();
    if (items.isEmpty()) return;
    QMenu menu(AncestorList);
    AddItems(menu, items);
    const QAction* chosen = menu.exec(AncestorList->viewport()->mapToGlobal(at));
    // A menu closed without a choice gives null. Otherwise the number that AddItems stored in the
    // entry is turned back into its action.
    if (chosen) AncestorList_ContextualMenuAction(Action(chosen->data().toInt()));
}

// Works in two stages: the first switch runs the commands that need no current row, and its
// default falls through to the row check and the second switch. A new command that uses the row
// belongs in the second. The result is false when there is no profile or row, when the user
// declines, or when the command refuses.
bool AncestorContainer::AncestorList_ContextualMenuAction(MenuAction action) {
    const std::optional<qint64> profileId = Globals::CurrentProfileId();
    if (!profileId) return false;
    switch (action) {
        case Action::AddProfilePerson:
            // Number 1 is the profile person, who has no child in the tree, so -1 stands where the
            // parent commands below pass the child's id.
            AddSequence(1, -1);
            return true;
        case Action::ImportWholeTree:
            ImportAncestorAhnentafel(1);
            return true;
        case Action::SetupGroupNames:
            SetGroupNames(*profileId);
            return true;
        case Action::CopyToClipboard:
            CopyToClipboard();
            return true;
        case Action::ExportCSV:
            Globals::ExportCSV(ListBoxExport(*AncestorList), "AncestorList");
            return true;
        case Action::UpdateMRCAs:
            if (!Globals::YesNo("Update Group MRCAs",
                                "For the current profile, do you want to update the MRCA names "
                                "for the selected ancestors in both chromosome and map segment "
                                "data?",
                                "This only updates segments with previously assigned names."))
                return false;
            UpdateSelectedMRCAs();
            return true;
        case Action::RemoveOverTenGenerations:
            if (!Globals::YesNo(
                    "Delete Generations",
                    "Do you want to remove all Ancestors prior to the 10th generation?"))
                return false;
            RemoveOverTenGenerations(*profileId);
            return true;
        default:
            break;
    }
    const int row = AncestorList->ListIndex();
    if (row < 0 || row >= AncestorList->RowCount()) return false;
    const qint64 s = SeqOf(row);
    switch (action) {
        case Action::AddFather:
        case Action::AddMother: {
            // Must come before the parent's number is formed, so that only a number accepted by
            // HasParentNumbers is doubled.
            if (!ProfileTree::HasParentNumbers(s)) return false;
            // A father has twice the child's number and a mother one more: for row number 5 these
            // are 10 and 11.
            const qint64 parent = 2 * s + (action == Action::AddMother ? 1 : 0);
            AddSequence(parent, IdOf(row));
            ScrollIt(parent);
            return true;
        }
        case Action::ImportForSelected:
            ImportAncestorAhnentafel(s);
            return true;
        case Action::ShowAncestors:
            ShowAncestors();
            return true;
        case Action::ShowDirectLine:
            ShowDirectLine();
            return true;
        case Action::PedigreeChart:
            OpenPedigreeChart(s);
            return true;
        case Action::ParentalConfirmation:
            return ParentalConfirmation(row);
        case Action::RemoveEntry:
            if (!Globals::YesNo("Remove Entry?", "Remove " + AncestorList->Cell(row, Name) +
                                                     " and all their ancestors?"))
                return false;
            RemoveEntry();
            return true;
        default:
            return false;
    }
}

// Nothing is reloaded afterwards: the chart writes nothing to a profile's tree.
void AncestorContainer::OpenPedigreeChart(qint64 seq) {
    const std::optional<qint64> profileId = Globals::CurrentProfileId();
    if (!profileId) return;
    // The callback sets the list and profile first, because AddAncestorSeqNums reads the stored
    // persons of the profile set at that time. It holds copies of the number and the profile id,
    // so it does not depend on this method's locals. Its result is false when the chart refuses
    // the number as root.
    PedigreeChart::Open(window(), [this, seq, profileId](Pedigree& chart) {
        chart.SetProfileTree(AncestorList, *profileId);
        return chart.AddAncestorSeqNums(seq);
    });
}

void AncestorContainer::UpdateSelectedMRCAs() {
    QStringList groups;
    for (int row = 0; row < AncestorList->RowCount(); ++row) {
        // A row without a group name has no segments named after it.
        if (AncestorList->Selected(row) && !AncestorList->Cell(row, GroupName).isEmpty())
            groups.append(AncestorList->Cell(row, GroupName));
    }
    // With no named group selected, nothing is written and no change is announced to the other
    // pages.
    if (groups.isEmpty()) return;
    // The names were all gathered before the first update, so the loop does not depend on what an
    // update does to the list or its selection. A name shared by two selected rows is passed
    // twice.
    for (const QString& group : groups) UpdateMRCAs(group);
    // The segments renamed may belong to any relative.
    RecordChanges{.kinds = RecordChanges::Segments, .allRelatives = true, .writer = this}.Tell();
}

bool AncestorContainer::ParentalConfirmation(int row) {
    // Trimming makes a name of spaces count as missing too.
    if (AncestorList->Cell(row, GroupName).trimmed().isEmpty()) {
        Globals::ShowMsg("Choose an ancestor with a group name.");
        return false;
    }
    OpenParentalConfirmation(SeqOf(row));
    return true;
}

// Takes every row in list order, selected or not, with the name as the list shows it.
void AncestorContainer::CopyToClipboard() const {
    QVector<QPair<QString, QString>> rows;
    rows.reserve(AncestorList->RowCount());
    for (int row = 0; row < AncestorList->RowCount(); ++row)
        rows.append({AncestorList->Cell(row, Number), AncestorList->Cell(row, Name)});
    Globals::ToClipboard(ClipboardText(rows));
}

void AncestorContainer::RemoveOverTenGenerations(qint64 profileId) {
    Globals::SetWaitCursor();
    // Generation 10 itself stays; 11 and above go. The statement works on the table and not on the
    // listed rows, so rows that the list does not show are deleted too.
    App::dbExecute("DELETE FROM ProfileAhnentafel WHERE ProfileId = ? AND Generation > 10",
                   {profileId});
    RefreshAfterRemoval();
    Globals::SetPointerCursor();
}

// The whole subtree goes, also the ancestors that the side filter hides.
void AncestorContainer::RemoveEntry() {
    // A copy of the row, so it stays usable while the list is changed and reloaded below.
    const std::optional<TreeListRow> selected = SelectedTreeRow();
    if (!selected) return;
    // Number 1 is the root, so removing it empties the profile's tree with one statement; any
    // other number goes through RemoveAncestors. The statement relies on a current profile, which
    // AncestorList_ContextualMenuAction has checked before calling.
    const bool wholeTree = selected->Seq() == 1;
    if (!wholeTree) RemoveAncestors(&*selected);
    Globals::SetWaitCursor();
    if (wholeTree)
        App::dbExecute("DELETE FROM ProfileAhnentafel WHERE ProfileId = ?",
                       {*Globals::CurrentProfileId()});
    RefreshAfterRemoval();
    Globals::SetPointerCursor();
}

// Copies the cells in column order, because the row's cells are addressed by the same column
// numbers as the list's. Without a valid selection there is no row, and the caller must stop.
std::optional<TreeListRow> AncestorContainer::SelectedTreeRow() const {
    const int row = AncestorList->ListIndex();
    if (row < 0 || row >= AncestorList->RowCount()) return std::nullopt;
    TreeListRow selected;
    for (int column = 0; column < ColumnCount; ++column)
        selected.Cells.append(AncestorList->Cell(row, column));
    selected.Id = IdOf(row);
    return selected;
}

// The common end of both removals. Call it only after the rows are deleted, or the reloaded list
// would still hold them.
void AncestorContainer::RefreshAfterRemoval() {
    LoadAncestors();
    UpdateNewProfileSurnames();
    UpdateDropDownList();
}
