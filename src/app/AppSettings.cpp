#include "app/App.h"
#include "common/Conversions.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"

void App::LoadSettings() {
    // The option lists of the Settings row are read by the settings issue's
    // code; for now only the journaling of the connection is applied.
    if (!db || db->Query("SELECT Id FROM Settings").AfterLastRow()) return;
    SetInMemoryJournaling(Options.UseMemoryJournal, true);
}

void App::SaveSettings() {}

void App::LoadFalsePositives() {
    FalsePositives.clear();
    try {
        RowSet rows =
            db->Query("SELECT Id, ProfileId, Chr, Start_Point, End_Point FROM FalsePositiveSegments");
        for (; !rows.AfterLastRow(); rows.MoveToNextRow()) {
            FalsePositives.append(FalsePositive(rows.Integer("Chr"), rows.Integer("ProfileId"),
                                                rows.Double("Start_Point") * 1000000.0,
                                                rows.Double("End_Point") * 1000000.0,
                                                rows.Integer("Id")));
        }
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException("UpdateFalsePositives", error, false);
    }
}
