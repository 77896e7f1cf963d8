/*
 * Reads and extends the keys that a profile holds at a named source. AddProfileKeys first asks
 * GetProfileKeys for the stored keys and inserts a row when the new one is not among them.
 */
#include "common/ProfileKeys.h"

#include "app/App.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"

namespace Globals {

QStringList GetProfileKeys(qint64 profileId, const QString& sourceName) {
    QStringList keys;
    std::optional<RowSet> rows = App::GetData(
        "SELECT ProfileKey, SourceName FROM ProfileKeys WHERE ProfileId = ? ORDER BY Id",
        {profileId});
    if (!rows) return keys;
    for (; !rows->AfterLastRow(); rows->MoveToNextRow()) {
        // The source is compared here and not in the query, so rows of every source are read and
        // filtered.
        if (rows->Text("SourceName").compare(sourceName, Qt::CaseInsensitive) == 0)
            keys.append(rows->Text("ProfileKey"));
    }
    return keys;
}

bool AddProfileKeys(qint64 profileId, const QString& key, const QString& sourceName) {
    if (key.trimmed().isEmpty() || !App::isConnected || !App::db) return false;
    // With "ab1" stored, adding "AB1" gives true and writes no row.
    if (GetProfileKeys(profileId, sourceName).contains(key, Qt::CaseInsensitive)) return true;
    try {
        App::db->InsertRow("ProfileKeys", {"ProfileId", "ProfileKey", "SourceName"},
                           {profileId, key, sourceName});
    } catch (const DatabaseError& error) {
        myDatabaseException("AddProfileKeys", error, false);
        return false;
    }
    return true;
}

}  // namespace Globals
