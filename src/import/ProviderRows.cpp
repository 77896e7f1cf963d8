/*
 * Keeps the in-memory provider list and the stored rows in step. Both changes go to the database
 * first and touch App::ProviderList only once that has succeeded, so a failed write leaves the
 * list as it was. The name check reads the list alone, so it knows just what was loaded or added
 * before.
 */
#include "import/ProviderRows.h"

#include "app/App.h"
#include "common/RecordAccess.h"
#include "common/SourceLookups.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"
#include "db/Transaction.h"

namespace ProviderRows {

void LoadProviderList() {
    const QVector<Providers> stored = Globals::GetProviders();
    // Without a database nothing was read, and the list stays.
    if (Globals::DatabaseReady()) App::ProviderList = stored;
}

bool IsNameInUse(const QString& name) {
    for (const Providers& provider : App::ProviderList) {
        if (provider.Name.compare(name, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

bool AddProvider(const QString& name) {
    const Providers provider(name, false);
    if (!provider.AddToDatabase(true)) return false;
    App::ProviderList.append(provider);
    return true;
}

bool RemoveProvider(const QString& name) {
    // Without a database this returns false with no report from here.
    if (!Globals::DatabaseReady()) return false;
    try {
        Transaction transaction(*App::db);
        App::db->Execute("DELETE FROM Providers WHERE ProviderName = ?", {name});
        App::db->Execute("DELETE FROM Templates WHERE Provider = ?", {name});
        transaction.Commit();
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException("RemoveProvider", error, false);
        return false;
    }
    // Reached only after the commit; an error above has already returned.
    App::ProviderList.removeIf([&](const Providers& provider) {
        return provider.Name.compare(name, Qt::CaseInsensitive) == 0;
    });
    return true;
}

}  // namespace ProviderRows
