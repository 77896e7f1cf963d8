// The relative page's source-key list: the relative's keys at the testing
// companies, with the menu that copies, deletes and marks them.

#include "app/App.h"
#include "common/FieldAccess.h"
#include "common/Names.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"
#include "import/CsvExport.h"
#include "relatives/ui/KeyList.h"
#include "relatives/ui/RelativeContainer.h"
#include "ui/ListBox.h"

namespace {

using KeyList::kKeyColumn;

// Fills the list of a relative's source keys and carries out its menu commands on the selected
// row. A command first notes the row in ScrollToKey; deleting or toggling a key then reloads the
// list, which uses that row to bring the place back into view.
const QString kCopyKey = "Copy Key to Clipboard";
const QString kCopyMatchName = "Copy Match Name to Clipboard";
const QString kCopyAllKeys = "Copy All Keys to Clipboard";
const QString kDeleteKey = "Delete Source Key";
const QString kTogglePrimary = "Toggle as Primary Key";
const QString kExtractSegments = "Extract Segment Data for this Relative";

}  // namespace

void RelativeContainer::LoadRelativeKeys(qint64 relativeId) {
    KeyList::Load(*SourceList, relativeId);
    // The row a menu command acted on comes back into view; a row already in
    // view, or none, leaves the list where the reload put it.
    if (ScrollToKey >= 0) {
        SourceList->Model().Publish();
        // After deleting row 5 of rows 0 to 5, five rows are left and the smaller value, 4, is
        // used; an empty list gives -1, which is no row.
        const int row = int(std::min<qint64>(ScrollToKey, SourceList->RowCount() - 1));
        SourceList->scrollTo(SourceList->Model().index(row, 0));
    }
}

QStringList RelativeContainer::SourceList_ConstructContextualMenu(const QPoint& at) const {
    if (SourceList->ListIndex() < 0 || SourceList->rowAt(at.y()) < 0) return {};
    return {kCopyKey, kCopyMatchName,  kCopyAllKeys, "-", kDeleteKey, "-", kTogglePrimary,
            "-",      kExtractSegments};
}

bool RelativeContainer::SourceList_ContextualMenuAction(const QString& item) {
    const int row = SourceList->ListIndex();
    if (row < 0) return false;
    const qint64 keyId = SourceList->RowTag(row).toLongLong();
    ScrollToKey = row;
    if (item == kCopyKey) {
        Globals::ToClipboard(KeyList::CopiedKey(*SourceList, row));
    } else if (item == kCopyMatchName) {
        // The match name is kept as the tool tip of the key cell, so it is read from there and not
        // from a column.
        Globals::ToClipboard(Globals::SpreadsheetCell(SourceList->CellToolTip(row, kKeyColumn)));
    } else if (item == kCopyAllKeys) {
        const QString name =
            Globals::ToPrivitizedName(Globals::ToRelativeField(RelativeId, "Relative_Name"));
        Globals::ToClipboard(KeyList::CopiedKeys(*SourceList, name));
    } else if (item == kDeleteKey) {
        // The list is reloaded only when DeleteSourceKey returns true; otherwise its rows and
        // selection stay.
        if (KeyList::DeleteSourceKey(*SourceList, row, {})) LoadRelativeKeys(RelativeId);
    } else if (item == kTogglePrimary) {
        TogglePrimaryKey(keyId);
    } else if (item == kExtractSegments) {
        ExportSegments(row);
    }
    return true;
}

void RelativeContainer::TogglePrimaryKey(qint64 keyId) {
    try {
        // Leaves without an update or a reload when the key no longer exists.
        if (App::db->Query("SELECT Id FROM MatchKeys WHERE Id = ?", {keyId}).AfterLastRow()) return;
        // A flag of 0 or NULL becomes 1 and any other number becomes 0; the statement names only
        // this key's row.
        App::db->Execute(
            "UPDATE MatchKeys SET isPrimaryKey = CASE WHEN isPrimaryKey THEN 0 ELSE 1 END "
            "WHERE Id = ?",
            {keyId});
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException({}, error, false);
        return;
    }
    LoadRelativeKeys(RelativeId);
}
