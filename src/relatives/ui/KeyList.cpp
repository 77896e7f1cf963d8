/*
 * Shows a relative's keys in a ListBox, makes clipboard text from them and deletes one on request.
 * Load stores each key row's Id in the row tag, and DeleteSourceKey reads it back to find the
 * database row. The copy functions take the cells as shown, so they repeat whatever disguise Load
 * put there. Deletion changes only the database; the list keeps its row until it is loaded again
 * or changed by the caller.
 */
#include "relatives/ui/KeyList.h"

#include "app/App.h"
#include "app/Dialogs.h"
#include "common/Names.h"
#include "common/SourceLookups.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"
#include "import/CsvExport.h"
#include "ui/ListBox.h"

namespace KeyList {

QString CopiedKey(const ListBox& list, int row) {
    return Globals::SpreadsheetCell(list.Cell(row, kKeyColumn));
}

QString CopiedKeys(const ListBox& list, const QString& name) {
    using Globals::SpreadsheetCell;
    const QString end = Globals::EndOfLine();
    QString text = SpreadsheetCell(name + " keys") + end;
    for (int row = 0; row < list.RowCount(); ++row)
        text += SpreadsheetCell(list.Cell(row, kSourceColumn)) + " " + CopiedKey(list, row) + end;
    return text;
}

void Load(ListBox& list, qint64 relativeId) {
    list.DeleteAllRows();
    std::optional<RowSet> keys = App::GetData(
        "SELECT Id, MatchSource, MatchKey, MatchName, isPrimaryKey FROM MatchKeys "
        "WHERE RelativeId = ?",
        {relativeId});
    if (!keys) return;
    for (; !keys->AfterLastRow(); keys->MoveToNextRow()) {
        const qint64 source = keys->Integer("MatchSource");
        const int row = list.AddRow({Globals::ToMatchSource(source, true), QString::number(source),
                                     Globals::ToPrivitizedName(keys->Text("MatchKey"))});
        list.SetRowTag(row, keys->Integer("Id"));
        list.SetCellBold(row, kKeyColumn, keys->Boolean("isPrimaryKey"));
        list.SetCellToolTip(row, kKeyColumn, Globals::ToPrivitizedName(keys->Text("MatchName")));
    }
    // Sorting waits until the loop is done, because the tag, bold and tip are set through the
    // index that AddRow returned.
    list.SetSortedColumn(kSourceColumn);
    list.Sort();
}

bool DeleteSourceKey(const ListBox& list, int row, const QString& context) {
    if (!Globals::YesNo(
            "Delete Source Key?",
            "Delete " + list.Cell(row, kKeyColumn) + " as a source key for this relative?",
            "Existing DNA Match Segments will be retained but on import a new "
            "relative record will be assigned for this key."))
        return false;
    const qint64 keyId = list.RowTag(row).toLongLong();
    try {
        // A DELETE that matches no row raises no error, so without this look-up a key already gone
        // would be reported as deleted.
        if (App::db->Query("SELECT Id FROM MatchKeys WHERE Id = ?", {keyId}).AfterLastRow())
            return false;
        App::db->Execute("DELETE FROM MatchKeys WHERE Id = ?", {keyId});
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException(context, error, false);
        return false;
    }
    return true;
}

}  // namespace KeyList
