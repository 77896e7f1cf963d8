/*
 * Fills the import history of the profile shown in the form, and deletes or exports its entries
 * from the context menu. Loading tags each row with its entry's id, and the delete action uses
 * that tag, so rows and database entries stay matched however the list is sorted.
 */
#include <QLocale>

#include "app/App.h"
#include "app/Dialogs.h"
#include "import/CsvExport.h"
#include "profiles/ui/ProfileContainer.h"
#include "ui/ListBox.h"
#include "ui/ListBoxExport.h"

void ProfileContainer::LoadImportList() {
    ImportListbox->DeleteAllRows();
    // Remembered even when no imports are found, so ForgetProfile can tell whose history the list
    // stands for.
    m_historyProfileId = ProfileId;
    std::optional<RowSet> imports = App::GetData(
        "SELECT Id, TemplateName, ImportDate, Added FROM ImportList WHERE ProfileId = ? "
        "ORDER BY ImportDate DESC",
        {ProfileId});
    // A fixed locale groups the digits the same way on every system: 12345 shows as 12,345.
    const QLocale grouped(QLocale::English);
    for (; imports && !imports->AfterLastRow(); imports->MoveToNextRow()) {
        const int row = ImportListbox->AddRow({imports->Text("TemplateName"),
                                               imports->Text("ImportDate").replace('/', '-'),
                                               grouped.toString(imports->Integer("Added"))});
        ImportListbox->SetRowTag(row, imports->Integer("Id"));
    }
    ImportListbox->SetSortedColumn(1, Qt::DescendingOrder);
    ImportListbox->Sort();
}

QStringList ProfileContainer::ImportListbox_ConstructContextualMenu(const QPoint& at) const {
    if (ImportListbox->ListIndex() < 0 || ImportListbox->rowAt(at.y()) < 0) return {};
    return {"Delete Selected Entries", "Delete All Entries", "-",
            "Export Displayed Data to .csv file"};
}

bool ProfileContainer::ImportListbox_ContextualMenuAction(const QString& item) {
    if (ImportListbox->ListIndex() < 0) return false;
    Globals::SetWaitCursor();
    const bool all = item == "Delete All Entries";
    if (all || item == "Delete Selected Entries") {
        QVector<int> rows;
        // Rows are collected from the bottom up, because removing a row shifts those below it.
        // With rows 1 and 3 selected, 3 goes first and 1 still points to the right entry.
        for (int row = ImportListbox->RowCount() - 1; row >= 0; --row) {
            if (all || ImportListbox->Selected(row)) rows.append(row);
        }
        // A row goes only when its entry was deleted.
        for (const int row : rows) {
            if (App::dbExecute("DELETE FROM ImportList WHERE Id = ?",
                               {ImportListbox->RowTag(row).toLongLong()}))
                ImportListbox->RemoveRow(row);
        }
    } else if (item == "Export Displayed Data to .csv file") {
        Globals::ExportCSV(ListBoxExport(*ImportListbox), "xxx");
    }
    Globals::SetPointerCursor();
    return true;
}
