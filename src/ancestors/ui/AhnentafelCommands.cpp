// The context menu of the relative tree tab and the commands it runs.

#include <algorithm>

#include "ancestors/RelativeTree.h"
#include "ancestors/ui/AhnentafelContainer.h"
#include "ancestors/ui/Pedigree.h"
#include "ancestors/ui/PedigreeChart.h"
#include "app/App.h"
#include "app/Dialogs.h"
#include "common/Conversions.h"
#include "common/FieldAccess.h"
#include "common/Groups.h"
#include "db/DatabaseError.h"
#include "import/CsvExport.h"
#include "relatives/ui/RelativeContainer.h"
#include "ui/ListBox.h"
#include "ui/ListBoxExport.h"
#include "ui/Windows.h"

// The commands of the menu, defined here while the class only declares the name, so a new command
// leaves the header alone. It needs a caption in MenuItems, a case in Run and a place in the menu
// builder; the first switch in Run is for commands that work without a selected row.
enum class AhnentafelContainer::Action {
    PedigreeChart,
    MarkBold,
    MarkNotBold,
    ShowDirectLine,
    ShowAncestors,
    ShowXList,
    ShowNamesInProfile,
    ImportZovararuVevir,
    ImportOne2Tree,
    AddRelative,
    AddFather,
    AddMother,
    SetupGroupNames,
    SetRelativeLists,
    Cleanup,
    Lock,
    Unlock,
    RemoveEntry,
    RemoveAncestors,
    RemoveAhnentafel,
    Export,
};

namespace {

using Action = AhnentafelContainer::Action;

// The menu hands back captions only, so the caption is the key that leads from the chosen item to
// its action and has to be unique without regard to letter case.
struct MenuItem {
    QString caption;
    Action action;
};

// Every command by its caption; "One2Tree" is run when asked for but not offered.
const QVector<MenuItem>& MenuItems() {
    static const QVector<MenuItem> items = {
        {"Pedigree Chart", Action::PedigreeChart},
        {"Mark Entry in Bold", Action::MarkBold},
        {"Mark Entry not Bold", Action::MarkNotBold},
        {"Show Direct Line", Action::ShowDirectLine},
        {"Show Ancestors", Action::ShowAncestors},
        {"Show Ancestor X List", Action::ShowXList},
        {"Show Ancestor Names ICW Profile", Action::ShowNamesInProfile},
        {"Zovararu Vevir", Action::ImportZovararuVevir},
        {"One2Tree", Action::ImportOne2Tree},
        {"Add Relative", Action::AddRelative},
        {"Add Father", Action::AddFather},
        {"Add Mother", Action::AddMother},
        {"Setup Group Names", Action::SetupGroupNames},
        {"Set Relative Lists to Ahnentafel Values", Action::SetRelativeLists},
        {"Cleanup Ahnentafel", Action::Cleanup},
        {"Lock Ahnentafel", Action::Lock},
        {"Unlock Ahnentafel", Action::Unlock},
        {"Remove Entry", Action::RemoveEntry},
        {"Remove Ancestors for Selected", Action::RemoveAncestors},
        {"Remove Ahnentafel", Action::RemoveAhnentafel},
        {"Export Displayed Data to .csv file", Action::Export},
    };
    return items;
}

// Gives the empty text for an action missing from the table, which would put an entry without a
// caption in the menu.
QString Caption(Action action) {
    for (const MenuItem& item : MenuItems())
        if (item.action == action) return item.caption;
    return {};
}

// Takes the first caption that matches in any letter case; a separator or a submenu title such as
// "Display" matches none.
std::optional<Action> FindAction(const QString& caption) {
    for (const MenuItem& item : MenuItems())
        if (item.caption.compare(caption, Qt::CaseInsensitive) == 0) return item.action;
    return std::nullopt;
}

}  // namespace

// Offers commands to suit the selection and the lock. Import, lock and export appear without a
// selected row; the others, apart from Add Relative, need one, in step with the two switches in
// Run.
QVector<ContextMenus::Entry> AhnentafelContainer::RelativeListBox_ConstructContextualMenu() const {
    const int row = RelativeListBox->ListIndex();
    const bool selected = IsSelected(row);
    QVector<ContextMenus::Entry> menu;
    if (selected) {
        menu.append(ContextMenus::Entry{Caption(Action::PedigreeChart), {}});
        // The surname cell stands for the whole row, because MarkBold sets every column alike. A
        // name made bold by ShowNamesInProfile does not change the offer.
        const bool bold = RelativeListBox->CellBold(row, kSurname);
        menu.append(
            ContextMenus::Entry{Caption(bold ? Action::MarkNotBold : Action::MarkBold), {}});
        menu.append(ContextMenus::Entry{"-", {}});
        menu.append({"Display",
                     {Caption(Action::ShowDirectLine), Caption(Action::ShowAncestors), "-",
                      Caption(Action::ShowXList), "-", Caption(Action::ShowNamesInProfile)}});
    }
    menu.append({"Copy/Paste", {Caption(Action::ImportZovararuVevir)}});
    QStringList add;
    // Add Relative creates number 1, where the tree starts, so it is offered only while the list
    // has at most one row.
    if (RowCount() <= 1) add.append(Caption(Action::AddRelative));
    if (selected) add += {Caption(Action::AddFather), Caption(Action::AddMother)};
    if (!add.isEmpty()) menu.append({"Add Relatives", add});
    QStringList modify;
    // The closing separator is never left hanging, since Lock or Unlock always follows.
    if (selected)
        modify += {Caption(Action::SetupGroupNames), Caption(Action::SetRelativeLists), "-",
                   Caption(Action::Cleanup), "-"};
    modify.append(Caption(m_page.isLocked ? Action::Unlock : Action::Lock));
    menu.append({"Modify", modify});
    if (selected)
        menu.append({"Delete",
                     {Caption(Action::RemoveEntry), Caption(Action::RemoveAncestors), "-",
                      Caption(Action::RemoveAhnentafel)}});
    menu.append(ContextMenus::Entry{"-", {}});
    menu.append(ContextMenus::Entry{Caption(Action::Export), {}});
    return menu;
}

bool AhnentafelContainer::RelativeListBox_ContextualMenuAction(const QString& item) {
    const std::optional<Action> action = FindAction(item);
    // An unknown caption does nothing and gives true, as a command without its selected row does
    // in Run.
    if (!action) return true;
    try {
        return Run(*action, RelativeListBox->ListIndex());
    } catch (const DatabaseError& error) {
        // SetupGroupNames and RemoveEntry set the wait cursor and have no handler of their own, so
        // it is reset here when they throw.
        Globals::SetPointerCursor();
        Globals::ShowMsg("Database Error: " + error.Message());
        return false;
    }
}

bool AhnentafelContainer::Run(Action action, int row) {
    const bool selected = IsSelected(row);
    // Without a selection the values are 0 and -1, and the commands of the first switch use
    // neither.
    const qint64 number = selected ? RowNumber(row) : 0;
    const qint64 id = selected ? RowId(row) : -1;
    switch (action) {
        case Action::ImportZovararuVevir:
        case Action::ImportOne2Tree:
            ImportAhnentafel(Caption(action));
            return true;
        case Action::AddRelative:
            // Number 1 has no child, so -1 goes where Add Father and Add Mother pass the selected
            // row's Id.
            AddSequence(1, -1);
            return true;
        case Action::Lock:
        case Action::Unlock:
            SetLock(action == Action::Lock);
            return true;
        case Action::Export:
            Globals::ExportCSV(ListBoxExport(*RelativeListBox), "AhnentafelData");
            return true;
        default:
            break;
    }
    // The rest act on the selected row.
    if (!selected) return true;
    switch (action) {
        case Action::PedigreeChart:
            OpenPedigreeChart(number);
            return true;
        case Action::MarkBold:
        case Action::MarkNotBold:
            MarkBold(row, action == Action::MarkBold);
            return true;
        case Action::ShowDirectLine:
            SetNameBold(RelativeTree::DirectLine(ListedNumbers(), row));
            return true;
        case Action::ShowAncestors:
            ShowAncestors();
            return true;
        case Action::ShowXList:
            ShowXList();
            return true;
        case Action::ShowNamesInProfile:
            ShowNamesInProfile();
            return true;
        case Action::AddFather:
        case Action::AddMother: {
            // For number 5 the father is 10 and the mother 11.
            const qint64 parent = 2 * number + (action == Action::AddMother ? 1 : 0);
            AddSequence(parent, id);
            ScrollTo(parent);
            return true;
        }
        case Action::SetupGroupNames:
            SetupGroupNames();
            return true;
        case Action::SetRelativeLists:
            return SetRelativeLists();
        case Action::Cleanup:
            CleanupAhnentafel();
            return true;
        case Action::RemoveEntry:
        case Action::RemoveAncestors:
            return RemoveEntry(row, action == Action::RemoveAncestors);
        case Action::RemoveAhnentafel:
            return RemoveAhnentafel();
        default:
            return true;
    }
}

void AhnentafelContainer::OpenPedigreeChart(qint64 seq) {
    // The chart gets a callback that reloads this list, so this container has to stay alive for as
    // long as the chart may call it.
    const bool shown = PedigreeChart::Open(window(), [this, seq](Pedigree& chart) {
        chart.SetRelativeTree(RelativeListBox, m_page.RelativeId, [this] { LoadListBox(); });
        return chart.AddSeqNums(seq);
    });
    // Persons saved in the chart's panel appear.
    if (shown) LoadListBox();
}

void AhnentafelContainer::MarkBold(int row, bool bold) {
    // All columns change together because the menu reads only the surname cell to choose between
    // the two captions. Afterwards the flag goes to the stored row.
    for (int column = 0; column < RelativeListBox->ColumnCount(); ++column)
        RelativeListBox->SetCellBold(row, column, bold);
    Globals::SetAhnentafelField(RowId(row), "isBold", Globals::BooleanToString(bold));
}

void AhnentafelContainer::ShowNamesInProfile() {
    QVector<RelativeTree::ListedPerson> persons;
    persons.reserve(RowCount());
    // Both branches append exactly one person, in row order. The code below relies on that when it
    // applies each match to the row with the same index.
    for (int row = 0; row < RowCount(); ++row) {
        // A loaded person's years as its cells show them: none below 1.
        if (const Person* const person = KeyedPerson(row))
            persons.append({person->name, std::max<qint64>(person->born, 0),
                            std::max<qint64>(person->died, 0)});
        else
            persons.append({StoredName(row), Globals::toInt(RelativeListBox->Cell(row, kBorn)),
                            Globals::toInt(RelativeListBox->Cell(row, kDied))});
    }
    const QVector<RelativeTree::NameMatch> matches =
        RelativeTree::MatchProfileNames(persons, toAncestorNames());
    QVector<bool> kept(matches.size());
    for (int row = 0; row < matches.size(); ++row) {
        kept[row] = matches[row] != RelativeTree::NameMatch::Absent;
        if (matches[row] == RelativeTree::NameMatch::Bold)
            RelativeListBox->SetCellBold(row, kName, true);
    }
    // Comes last, after the names are made bold, because matches and kept go by the row numbers as
    // they stood when the persons were collected.
    KeepRows(kept);
}

void AhnentafelContainer::CleanupAhnentafel() {
    const qint64 relativeId = m_page.RelativeId;
    // The names are cleaned before group names are assigned, so that the second step works on the
    // cleaned ones; the reload then shows both.
    RelativeTree::CleanupNames(relativeId);
    Globals::AssignGroupNames(relativeId);
    LoadListBox();
}

void AhnentafelContainer::SetupGroupNames() {
    Globals::SetWaitCursor();
    Globals::AssignGroupNames(m_page.RelativeId);
    LoadListBox();
    Globals::SetPointerCursor();
}

bool AhnentafelContainer::SetRelativeLists() {
    const qint64 relativeId = m_page.RelativeId;
    // Pending edits are dealt with before anything else, since LoadRelativeRecord below loads the
    // page again. A false answer ends the command.
    if (!m_page.CheckForChange(false)) return false;
    if (!Globals::YesNo("Update Relative Lists?",
                        "Do you want to replace the Relative's surname, location and ancestor "
                        "list with the values from their Ahnentafel?"))
        return false;
    RelativeTree::UpdateLists(relativeId);
    // The closing message appears only when the record could be loaded again.
    if (!m_page.LoadRelativeRecord(relativeId, -1)) return false;
    Globals::ShowMsg("Changes will be reflected on Family Comparison tab.");
    return true;
}

void AhnentafelContainer::SetLock(bool locked) {
    Globals::ShowMsg(locked ? "Locking the Ahnentafel will prohibit family tree imports from "
                              "changing the Relative's Ahnentafel. "
                            : "Unlocking the Ahnentafel will allow family tree imports to change "
                              "the Relative's Ahnentafel. ");
    m_page.isLocked = locked;
    // Without this mark SaveRelative would not store the new lock.
    m_page.isDataChanged = true;
    m_page.SaveRelative();
}

bool AhnentafelContainer::RemoveEntry(int row, bool ancestorsOnly) {
    const qint64 relativeId = m_page.RelativeId;
    // Number, Id and name are taken before the removal, because the row index may no longer hold
    // once the list is loaded again.
    const qint64 number = RowNumber(row);
    const qint64 id = RowId(row);
    const QString name = RelativeListBox->Cell(row, kName);
    const bool yes =
        ancestorsOnly
            ? Globals::YesNo("Remove Ancestors?", "Remove Ancestors of " + name)
            : Globals::YesNo("Remove Entry?", "Remove " + name + " and all their ancestors?");
    if (!yes) return false;
    Globals::SetWaitCursor();
    RelativeTree::RemoveAncestors(relativeId, number, id, ancestorsOnly);
    // The person who stays has lost the parents, so the group names are assigned again before the
    // list is loaded.
    if (ancestorsOnly) Globals::AssignGroupNames(relativeId);
    LoadListBox();
    // Only in this mode is the person still in the tree to scroll to.
    if (ancestorsOnly) ScrollTo(number);
    Globals::SetPointerCursor();
    return true;
}

bool AhnentafelContainer::RemoveAhnentafel() {
    const qint64 relativeId = m_page.RelativeId;
    if (!Globals::YesNo("Remove Ahanetafel?",
                        "Do you want to remove this Relative's Ahnentafel from the database?"))
        return false;
    App::dbExecute("DELETE FROM Ahnentafel WHERE RelativeId = ?", {relativeId});
    RelativeListBox->DeleteAllRows();
    // An empty tree is left unlocked, since a lock would keep family tree imports from filling it.
    m_page.isLocked = false;
    // The page stores only what changed; the cleared lock is a change.
    const bool hadEdits = m_page.isDataChanged;
    m_page.isDataChanged = true;
    // If the save fails the mark returns to its former value, so earlier edits stay marked and a
    // page without edits does not appear changed.
    if (!m_page.SaveRelative()) m_page.isDataChanged = hadEdits;
    return true;
}
