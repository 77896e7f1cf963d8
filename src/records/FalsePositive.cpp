/*
 * Writes a region as one row, in the megabases its constructor computed, and reports a database
 * error as false instead of passing it on.
 */
#include "records/FalsePositive.h"

#include <sqlite3.h>

#include "app/App.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"

bool FalsePositive::AddToDatabase() const {
    try {
        // Thrown inside the try, so a missing database is reported the same way as a failed
        // insert.
        if (!App::db) throw DatabaseError(SQLITE_MISUSE, "The database is not open");
        App::db->InsertRow("FalsePositiveSegments",
                           {"Chr", "ProfileId", "Start_Point", "End_Point"},
                           {Chr, ProfileId, StartPoint, EndPoint});
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException("FalsePositive Add", error, false);
        return false;
    }
    return true;
}
