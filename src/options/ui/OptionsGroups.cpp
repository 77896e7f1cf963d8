// The group names with their colours: the list, adding, recolouring,
// renaming with a merge, deleting and removing duplicates.
#include <utility>

#include "app/App.h"
#include "app/Dialogs.h"
#include "app/Platform.h"
#include "common/Colors.h"
#include "common/GroupNames.h"
#include "common/TextHelpers.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"
#include "import/CsvExport.h"
#include "options/GroupChanges.h"
#include "options/ui/OptionsContainer.h"
#include "options/ui/OptionsControls.h"
#include "segments/ui/SegmentContainer.h"
#include "ui/CustomButton.h"
#include "ui/CustomTextField.h"
#include "ui/ListBox.h"
#include "ui/ListBoxExport.h"
#include "ui/Main.h"

namespace {

enum GroupCell { kSwatch = 0, kName = 1, kDelete = 2, kStoredColor = 3 };

const QString kDeleteItem = "Delete";
const QString kRemoveDuplicates = "Remove Duplicates";
const QString kExport = "Export Displayed Data to .csv file";
const char* const kCommitContext = "GroupListBox/Change";

bool isListed(const ListBox& list, int row) { return row >= 0 && row < list.RowCount(); }

bool SameGroup(const QString& first, const QString& second) {
    return Globals::CaseFold(first) == Globals::CaseFold(second);
}

}  // namespace

void OptionsContainer::ConnectGroups() {
    connect(grpAdd, &CustomButton::MouseUp, this, &OptionsContainer::grpAdd_MouseUp);
    connect(grpName, &CustomTextField::KeyUp, this, &OptionsContainer::grpName_KeyUp);
    // The swatch shows the colour stored with the row, read when the list loaded.
    OptionsControls::PaintSwatches(*GroupListBox, kStoredColor);
    GroupListBox->CellClick = [this](int row, int column) {
        return GroupListBox_CellClick(row, column);
    };
    connect(GroupListBox, &ListBox::Change, this, &OptionsContainer::GroupListBox_Change);
    // The row's group is noted at once, and committed once the editor has
    // closed, since the commit reloads the list.
    connect(GroupListBox, &ListBox::CellAction, this, [this](int row, int column) {
        if (column == kName && isListed(*GroupListBox, row))
            m_typedGroupId = GroupListBox->RowTag(row).toLongLong();
    });
    connect(GroupListBox, &ListBox::CellAction, this, &OptionsContainer::CommitTypedGroupName,
            Qt::QueuedConnection);
    OptionsControls::ConnectMenu(
        this, GroupListBox, [this](QPoint at) { return GroupListBox_ConstructContextualMenu(at); },
        &OptionsContainer::GroupListBox_ContextualMenuAction);
}

void OptionsContainer::LoadGroupTable() {
    m_groupTableStale = false;
    GroupListBox->DeleteAllRows();
    GroupListBox->SetListIndex(-1);
    std::optional<RowSet> rows = App::GetData(
        "SELECT Id, GroupName, ColorMe FROM GroupNames ORDER BY CaseFold(GroupName), GroupName, "
        "Id");
    for (; rows && !rows->AfterLastRow(); rows->MoveToNextRow()) {
        const int row =
            GroupListBox->AddRow({{}, rows->Text("GroupName"), "x", rows->Text("ColorMe")});
        GroupListBox->SetRowTag(row, rows->Integer("Id"));
    }
}

void OptionsContainer::ReloadGroupTable() {
    if (GroupListBox->IsEditing() || m_typedGroupId >= 0)
        m_groupTableStale = true;
    else
        LoadGroupTable();
}

void OptionsContainer::grpAdd_MouseUp(int, int) {
    CommitTypedGroupName();
    const QString name = Globals::CleanGroupName(grpName->text());
    grpName->setText(name);
    if (name.isEmpty()) return;
    if (App::GetData("SELECT Id FROM GroupNames WHERE GroupName = ?", {name})) {
        Globals::ShowMsg("Group already exists");
        return;
    }
    // The notice of the new group refills this list and the other group choices.
    Globals::GetGroupColor(name, App::RandomGen());
    grpName->clear();
}

void OptionsContainer::grpName_KeyUp(const QString& key) {
    if (key == "\"") grpName->setText(Globals::NoDoubleQuote(grpName->text()));
}

bool OptionsContainer::GroupListBox_CellClick(int row, int column) {
    if (!isListed(*GroupListBox, row)) return false;
    row = CommitTypedGroupNameKeeping(row);
    if (row < 0) return true;
    GroupListBox->SetListIndex(row);
    if (column == kName) {
        GroupListBox->EditCell(row, kName);
        m_typedGroupId = GroupListBox->RowTag(row).toLongLong();
    } else if (column == kSwatch) {
        PickGroupColor(row);
    } else if (column == kDelete) {
        DeleteGroup();
    }
    return true;
}

void OptionsContainer::PickGroupColor(int row) {
    const QColor stored = Globals::TextToColor(GroupListBox->Cell(row, kStoredColor));
    const QColor chosen = Platform::Current().ChooseColor("Select a Color", stored);
    GroupListBox->SetCell(row, kStoredColor, Globals::ColorToText(chosen));
    CommitGroupRow(row);
}

void OptionsContainer::GroupListBox_Change() { CommitTypedGroupName(); }

void OptionsContainer::CommitTypedGroupName() {
    GroupListBox->FinishEdit();
    const int row = RowOfGroup(std::exchange(m_typedGroupId, -1));
    if (row >= 0) CommitGroupRow(row);
    if (m_groupTableStale) LoadGroupTable();
}

int OptionsContainer::CommitTypedGroupNameKeeping(int row) {
    const qint64 id = GroupListBox->RowTag(row).toLongLong();
    CommitTypedGroupName();
    return RowOfGroup(id);
}

int OptionsContainer::RowOfGroup(qint64 id) const {
    if (id < 0) return -1;
    for (int row = 0; row < GroupListBox->RowCount(); ++row)
        if (GroupListBox->RowTag(row).toLongLong() == id) return row;
    return -1;
}

// A picked colour is stored and the list reloaded by its notice, which drops a
// name typed into the same row; otherwise a name typed over the stored one,
// cleaned and asked for, renames the group. A stored name is never cleaned
// unasked.
void OptionsContainer::CommitGroupRow(int row) {
    if (!isListed(*GroupListBox, row)) return;
    const qint64 id = GroupListBox->RowTag(row).toLongLong();
    try {
        const std::optional<GroupChanges::StoredGroup> stored = GroupChanges::ReadGroup(id);
        if (!stored) return;
        const QString color = GroupListBox->Cell(row, kStoredColor);
        if (color.compare(stored->ColorMe, Qt::CaseInsensitive) != 0) {
            GroupChanges::StoreColor(id, color);
            return;
        }
        const QString typed = GroupListBox->Cell(row, kName);
        if (typed == stored->GroupName) return;
        const QString name = Globals::CleanGroupName(typed);
        if (name.isEmpty() || SameGroup(name, stored->GroupName) ||
            !Globals::YesNo("Change Group Name",
                            "Rename group " + stored->GroupName + " to " + name + "?")) {
            GroupListBox->SetCell(row, kName, stored->GroupName);
            return;
        }
        RenameGroup(id, stored->GroupName, name);
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException(kCommitContext, error, false);
    }
}

// The notice of the rename refills the group lists of every page, this one too.
void OptionsContainer::RenameGroup(qint64 id, const QString& oldName, const QString& newName) {
    const OptionsControls::BusyCursor busy;
    try {
        GroupChanges::RenameGroup(id, oldName, newName);
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException(kCommitContext, error, false);
        LoadGroupTable();
    }
}

// The row's Id is taken before the question, and the deletion runs without
// serving other events, so no click meanwhile changes which group goes. The
// name is the stored one of that Id, whatever the cell shows. The notice of
// the deletion refills the group lists of every page, this one too.
void OptionsContainer::DeleteGroup() {
    const int row = GroupListBox->ListIndex();
    if (!isListed(*GroupListBox, row)) return;
    const qint64 id = GroupListBox->RowTag(row).toLongLong();
    std::optional<GroupChanges::StoredGroup> stored;
    try {
        stored = GroupChanges::ReadGroup(id);
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException("DeleteGroup", error, false);
        return;
    }
    if (!stored) {
        LoadGroupTable();
        return;
    }
    const QString name = stored->GroupName;
    if (!Globals::YesNo("Delete Group?",
                        "Do you want to delete the " + name +
                            " group and set the associated group names in DNA segments to blank?",
                        "This will also remove associated Map Segments."))
        return;
    bool deleted = false;
    {
        const OptionsControls::BusyCursor busy;
        try {
            GroupChanges::DeleteGroup(id, name);
            deleted = true;
        } catch (const DatabaseError& error) {
            Globals::myDatabaseException("DeleteGroup", error, false);
        }
    }
    if (!deleted) {
        LoadGroupTable();
        return;
    }
    Main::Instance().SegmentPage()->CurrentGroup.clear();
    Globals::ShowMsg(name + " Group removed");
}

QStringList OptionsContainer::GroupListBox_ConstructContextualMenu(const QPoint& at) const {
    if (GroupListBox->ListIndex() < 0 || !GroupListBox->indexAt(at).isValid()) return {};
    return {kDeleteItem, kRemoveDuplicates, kExport};
}

bool OptionsContainer::GroupListBox_ContextualMenuAction(const QString& item) {
    int row = GroupListBox->ListIndex();
    if (!isListed(*GroupListBox, row)) return false;
    row = CommitTypedGroupNameKeeping(row);
    if (row < 0) return false;
    GroupListBox->SetListIndex(row);
    if (item == kDeleteItem)
        DeleteGroup();
    else if (item == kRemoveDuplicates)
        RemoveDuplicateGroups();
    else if (item == kExport)
        Globals::ExportCSV(ListBoxExport(*GroupListBox), "xxx");
    return true;
}

// Of each run of adjacent names that are equal with letter case ignored, the
// topmost row stays.
void OptionsContainer::RemoveDuplicateGroups() {
    QVector<qint64> repeats;
    for (int row = 1; row < GroupListBox->RowCount(); ++row) {
        if (SameGroup(GroupListBox->Cell(row, kName), GroupListBox->Cell(row - 1, kName)))
            repeats.append(GroupListBox->RowTag(row).toLongLong());
    }
    try {
        GroupChanges::DeleteGroupRows(repeats);
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException("GroupListBox/MenuAction", error, false);
        LoadGroupTable();
    }
}
