// The relative page's source-key list: the relative's keys at the testing
// companies, with the menu that copies, deletes and marks them.

#include <QLabel>

#include "app/App.h"
#include "app/Dialogs.h"
#include "common/GroupNames.h"
#include "common/Names.h"
#include "common/SourceLookups.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"
#include "import/CsvExport.h"
#include "relatives/ui/RelativeContainer.h"
#include "ui/ListBox.h"

namespace {

enum KeyColumn { kSourceColumn = 0, kCodeColumn = 1, kKeyColumn = 2 };

const QString kCopyKey = "Copy Key to Clipboard";
const QString kCopyMatchName = "Copy Match Name to Clipboard";
const QString kCopyAllKeys = "Copy All Keys to Clipboard";
const QString kDeleteKey = "Delete Source Key";
const QString kTogglePrimary = "Toggle as Primary Key";
const QString kExtractSegments = "Extract Segment Data for this Relative";

}  // namespace

void RelativeContainer::LoadRelativeKeys(qint64 relativeId) {
    SourceList->DeleteAllRows();
    std::optional<RowSet> keys = App::GetData(
        "SELECT Id, MatchSource, MatchKey, MatchName, isPrimaryKey FROM MatchKeys "
        "WHERE RelativeId = ?",
        {relativeId});
    if (!keys) return;
    for (; !keys->AfterLastRow(); keys->MoveToNextRow()) {
        const qint64 source = keys->Integer("MatchSource");
        const int row =
            SourceList->AddRow({Globals::ToMatchSource(source, true), QString::number(source),
                                Globals::ToPrivitizedName(keys->Text("MatchKey"))});
        SourceList->SetRowTag(row, keys->Integer("Id"));
        SourceList->SetCellBold(row, kKeyColumn, keys->Boolean("isPrimaryKey"));
        SourceList->SetCellToolTip(row, kKeyColumn,
                                   Globals::ToPrivitizedName(keys->Text("MatchName")));
    }
    SourceList->SetSortedColumn(kSourceColumn);
    SourceList->Sort();
    // The row a menu command acted on comes back into view; a row already in
    // view, or none, leaves the list where the reload put it.
    if (ScrollToKey >= 0) {
        SourceList->Model().Publish();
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
        Globals::ToClipboard(SourceList->Cell(row, kKeyColumn));
    } else if (item == kCopyMatchName) {
        Globals::ToClipboard(SourceList->CellToolTip(row, kKeyColumn));
    } else if (item == kCopyAllKeys) {
        QString text = RelativeName->text() + " keys\n";
        for (int each = 0; each < SourceList->RowCount(); ++each)
            text += SourceList->Cell(each, kSourceColumn) + " " +
                    SourceList->Cell(each, kKeyColumn) + "\n";
        Globals::ToClipboard(text);
    } else if (item == kDeleteKey) {
        if (Globals::YesNo("Delete Source Key?",
                           "Delete " + SourceList->Cell(row, kKeyColumn) +
                               " as a source key for this relative?",
                           "Existing DNA Match Segments will be retained but on import a new "
                           "relative record will be assigned for this key."))
            KeysChanged(item, keyId);
    } else if (item == kTogglePrimary) {
        KeysChanged(item, keyId);
    } else if (item == kExtractSegments) {
        ExportSegments(row);
    }
    return true;
}

void RelativeContainer::KeysChanged(const QString& item, qint64 keyId) {
    try {
        if (App::db->Query("SELECT Id FROM MatchKeys WHERE Id = ?", {keyId}).AfterLastRow()) return;
        if (item == kDeleteKey)
            App::db->Execute("DELETE FROM MatchKeys WHERE Id = ?", {keyId});
        else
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
