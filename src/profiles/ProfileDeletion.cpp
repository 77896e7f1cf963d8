/*
 * Removes a profile by running one DELETE for each entry of a list of tables and columns, all
 * inside a single transaction, so a further table with profile rows needs only a new entry.
 */
#include "profiles/ProfileDeletion.h"

#include <QString>

#include "app/App.h"
#include "common/RecordAccess.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"
#include "db/Transaction.h"

namespace Globals {

namespace {

// The tables whose rows belong to a profile, by the column that holds its Id.
const std::pair<const char*, const char*> kProfileRows[] = {
    {"Ancestors", "ProfileId"},
    {"AncestrySegments", "ProfileId"},
    {"FalsePositiveSegments", "ProfileId"},
    {"ImportList", "ProfileId"},
    {"Matches", "ProfileId"},
    {"ProfileAhnentafel", "ProfileId"},
    {"ProfileKeys", "ProfileId"},
    {"ProfileSurnames", "ProfileId"},
    {"RelativeLinks", "ProfileId"},
    {"RelativeToProfile", "ProfileId"},
    {"Segments", "ProfileId"},
    {"Profiles", "Id"},
    {"WorkingDocuments", "ProfileId"},
};

}  // namespace

bool DeleteProfile(qint64 profileId) {
    if (!DatabaseReady()) return false;
    try {
        // Declared inside the try block, so an exception ends the transaction before the handler
        // reports the error.
        Transaction transaction(*App::db);
        for (const auto& [table, column] : kProfileRows)
            App::db->Execute(QString("DELETE FROM %1 WHERE %2 = ?").arg(table, column),
                             {profileId});
        transaction.Commit();
        // An Id that matches no rows also gives true, since deleted rows are not counted.
        return true;
    } catch (const DatabaseError& error) {
        myDatabaseException("DeleteProfile", error, false);
        return false;
    }
}

}  // namespace Globals
