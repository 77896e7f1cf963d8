/*
 * Brings a provider's row in Providers in line with the object by a lookup and then an insert or
 * an update; the object's own Id stays as it was.
 */
#include "records/Providers.h"

#include "app/App.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"

bool Providers::AddToDatabase(bool updateExisting) const {
    if (!App::db || !App::isConnected || App::isClosing) return true;
    try {
        // A failed lookup ends the write: it must not lead to a second row.
        const RowSet rows = App::db->Query(
            "SELECT Id FROM Providers WHERE ProviderName = ? ORDER BY Id LIMIT 1", {Name});
        if (rows.AfterLastRow()) {
            App::db->InsertRow("Providers", {"ProviderName", "NoDelete"}, {Name, NoDelete});
        } else if (updateExisting) {
            // IS NOT treats null as a value, so a row whose NoDelete is null is updated too; with
            // <> it would be passed over.
            App::db->Execute("UPDATE Providers SET NoDelete = ? WHERE Id = ? AND NoDelete IS NOT ?",
                             {NoDelete, rows.Integer("Id"), NoDelete});
        }
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException("Providers/AddToDatabase", error, false);
        return false;
    }
    return true;
}
