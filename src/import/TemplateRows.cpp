/*
 * Converts templates between their row text and DataTemplate and keeps them in the Templates
 * table, where the description decides which stored template a new one replaces. Rows are parsed
 * first, then stored; ChangedByRows can be asked beforehand which replacements would alter
 * something. The TemplateRows functions that use the database throw DatabaseError, while the
 * Globals functions catch it, report it and return normally.
 */
#include "import/TemplateRows.h"

#include <sqlite3.h>

#include <QHash>
#include <QSet>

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

// Empty fields count, since the split keeps them, so a template without instructions still has
// nine. A "|" typed inside a field makes ten, and the row is refused. Nothing is trimmed.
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

// The field order must stay the one Parse reads. ChangedByRows also compares these texts, so a
// field left out here would hide a user's edit of it.
QString ToRow(const DataTemplate& data) {
    return QStringList{
        data.Provider,        data.DataSource,    data.Description,
        data.InputType,       data.DatabaseTable, data.Instructions,
        data.ProfileLocation, data.InputColumns,  Globals::BooleanToString(data.HasHeaderRow)}
        .join('|');
}

// A replacement is a delete and an insert, not an update. Only the first match goes: further
// stored templates with the same description stay beside the new one.
void Store(const DataTemplate& data, SameDescription same) {
    if (!App::db || !App::isConnected || App::isClosing)
        throw DatabaseError(SQLITE_MISUSE, "The database is not open");
    const QString match =
        same == SameDescription::Exactly
            ? "SELECT Id FROM Templates WHERE Description = ? ORDER BY Id"
            : "SELECT Id FROM Templates WHERE CaseFold(Description) = CaseFold(?) "
              "ORDER BY Id";
    // Look-up, delete and insert belong together: if the insert failed after a delete of its own,
    // the old template would be lost.
    Transaction transaction(*App::db);
    const RowSet stored = App::db->Query(match, {data.Description});
    // A result already past its last row means no template has this description, and the call only
    // adds.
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

// Store opens a Transaction of its own inside this one, so the all-or-nothing result rests on
// Transaction allowing that nesting, with the inner Commit not final. When two templates in the
// list share a description, the later one replaces the earlier.
void StoreAll(const QVector<DataTemplate>& templates, SameDescription same) {
    Transaction transaction(*App::db);
    for (const DataTemplate& data : templates) Store(data, same);
    transaction.Commit();
}

qsizetype ChangedByRows(const QStringList& rows) {
    if (!App::db || !App::isConnected || App::isClosing)
        throw DatabaseError(SQLITE_MISUSE, "The database is not open");
    // Keyed by exact description, as SameDescription::Exactly matches. Passing each row through
    // Parse and ToRow spells its header flag as the stored templates' flags are spelled below, so
    // the two texts compare. A repeated description keeps the last row, the one that would end up
    // stored.
    QHash<QString, QString> shipped;
    for (const QString& row : rows) {
        if (const std::optional<DataTemplate> data = Parse(row))
            shipped.insert(data->Description, ToRow(*data));
    }
    // The first stored template of a description is the one replaced.
    QSet<QString> seen;
    qsizetype changed = 0;
    RowSet stored = App::db->Query(
        "SELECT Provider, DataSource, Description, InputType, DatabaseTable, Instructions, "
        "ProfileLocation, InputColumns, HasHeaderRow FROM Templates ORDER BY Id");
    for (; !stored.AfterLastRow(); stored.MoveToNextRow()) {
        const QString description = stored.Text("Description");
        const auto row = shipped.constFind(description);
        // With two stored templates of one description, Ids 3 and 8, only Id 3 is compared,
        // because Store would delete only that one. Templates whose description no row has are not
        // touched by storing and are skipped.
        if (row == shipped.constEnd() || seen.contains(description)) continue;
        seen.insert(description);
        DataTemplate data;
        data.Provider = stored.Text("Provider");
        data.DataSource = stored.Text("DataSource");
        data.Description = description;
        data.InputType = stored.Text("InputType");
        data.DatabaseTable = stored.Text("DatabaseTable");
        data.Instructions = stored.Text("Instructions");
        data.ProfileLocation = stored.Text("ProfileLocation");
        data.InputColumns = stored.Text("InputColumns");
        data.HasHeaderRow = stored.Boolean("HasHeaderRow");
        if (ToRow(data) != *row) ++changed;
    }
    return changed;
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


// Every row is parsed before the database is used, so one bad row among many stops the call with
// nothing written.
bool AddTemplatesToDatabase(const QStringList& templateRows) {
    QVector<DataTemplate> templates;
    for (const QString& row : templateRows) {
        const std::optional<DataTemplate> data = TemplateRows::Parse(row);
        if (!data) {
            ShowMsg("Invalid Template");
            return false;
        }
        templates.append(*data);
    }
    try {
        TemplateRows::StoreAll(templates, TemplateRows::SameDescription::Exactly);
    } catch (const DatabaseError& error) {
        myDatabaseException("AddTemplatesToDatabase", error, false);
        return false;
    }
    return true;
}

}  // namespace Globals
