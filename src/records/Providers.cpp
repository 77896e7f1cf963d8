#include "records/Providers.h"

#include "app/App.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"

bool Providers::AddToDatabase(bool update) const {
    if (!App::db || !App::isConnected || App::isClosing) return false;
    try {
        RowSet stored =
            App::db->Query("SELECT * FROM Providers WHERE ProviderName = ? ORDER BY Id", {Name});
        if (stored.AfterLastRow()) {
            App::db->InsertRow("Providers", {"ProviderName", "NoDelete"}, {Name, NoDelete});
        } else if (update) {
            stored.SetValue("ProviderName", Name);
            stored.SetValue("NoDelete", NoDelete);
            stored.SaveRow("Providers");
        }
        return true;
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException("Providers/AddToDatabase", error, false);
        return false;
    }
}
