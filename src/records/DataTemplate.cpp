/*
 * Copies the current row of a template query into the fields by column name.
 */
#include "records/DataTemplate.h"

#include "db/RowSet.h"

DataTemplate::DataTemplate(const std::optional<RowSet>& row) {
    // Without a row the defaults remain, so an Id of -1 tells the caller that no template was
    // found.
    if (!row || row->AfterLastRow()) return;
    Id = row->Integer("Id");
    Provider = row->Text("Provider");
    DataSource = row->Text("DataSource");
    Description = row->Text("Description");
    DatabaseTable = row->Text("DatabaseTable");
    InputColumns = row->Text("InputColumns");
    Instructions = row->Text("Instructions");
    InputType = row->Text("InputType");
    ProfileLocation = row->Text("ProfileLocation");
    HasHeaderRow = row->Boolean("HasHeaderRow");
}
