#include "import/TemplateRows.h"

#include <sqlite3.h>

#include "app/App.h"
#include "app/Dialogs.h"
#include "common/Conversions.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"
#include "db/Transaction.h"

namespace TemplateRows {

const QStringList& InputTypes() {
    static const QStringList types{".csv", "Paste"};
    return types;
}

const QStringList& DataTypes() {
    static const QStringList types{"Ahnentafel", "Relatives", "DNA Segments", "ICWs",
                                   "Triangulations"};
    return types;
}

const QStringList& ProfileLocations() {
    static const QStringList locations{"Use Current Profile", "Find Profile in File",
                                       "Not Applicable"};
    return locations;
}

std::optional<DataTemplate> Parse(const QString& row) {
    const QStringList fields = row.split('|');
    if (fields.size() != kFieldCount) return std::nullopt;
    DataTemplate data;
    data.Provider = fields.at(0);
    data.DataSource = fields.at(1);
    data.Description = fields.at(2);
    data.InputType = fields.at(3);
    data.DatabaseTable = fields.at(4);
    data.Instructions = fields.at(5);
    data.ProfileLocation = fields.at(6);
    data.InputColumns = fields.at(7);
    data.HasHeaderRow = Globals::StringToBoolean(fields.at(8));
    return data;
}

QString ToRow(const DataTemplate& data) {
    return QStringList{
        data.Provider,        data.DataSource,    data.Description,
        data.InputType,       data.DatabaseTable, data.Instructions,
        data.ProfileLocation, data.InputColumns,  Globals::BooleanToString(data.HasHeaderRow)}
        .join('|');
}

void Store(const DataTemplate& data, SameDescription same) {
    if (!App::db || !App::isConnected || App::isClosing)
        throw DatabaseError(SQLITE_MISUSE, "The database is not open");
    const QString match =
        same == SameDescription::Exactly
            ? "SELECT Id FROM Templates WHERE Description = ? ORDER BY Id"
            : "SELECT Id FROM Templates WHERE CaseFold(Description) = CaseFold(?) "
              "ORDER BY Id";
    Transaction transaction(*App::db);
    const RowSet stored = App::db->Query(match, {data.Description});
    if (!stored.AfterLastRow())
        App::db->Execute("DELETE FROM Templates WHERE Id = ?", {stored.Integer("Id")});
    App::db->InsertRow(
        "Templates",
        {"Provider", "DataSource", "Description", "InputType", "DatabaseTable", "Instructions",
         "ProfileLocation", "InputColumns", "HasHeaderRow"},
        {data.Provider, data.DataSource, data.Description, data.InputType, data.DatabaseTable,
         data.Instructions, data.ProfileLocation, data.InputColumns, data.HasHeaderRow});
    transaction.Commit();
}

}  // namespace TemplateRows

namespace Globals {

void AddTemplateToDatabase(const QString& templateRow) {
    const std::optional<DataTemplate> data = TemplateRows::Parse(templateRow);
    if (!data) {
        ShowMsg("Invalid Template");
        return;
    }
    try {
        TemplateRows::Store(*data, TemplateRows::SameDescription::Exactly);
    } catch (const DatabaseError& error) {
        myDatabaseException("AddTemplateToDatabase", error, false);
    }
}

}  // namespace Globals
