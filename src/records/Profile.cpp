/*
 * Both methods find the row by ProfileName rather than by Id, afresh in each call, so they follow
 * whatever row bears that name then.
 */
#include "records/Profile.h"

#include "app/App.h"
#include "common/RecordLookups.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"

qint64 Profile::GedcomId() const {
    const std::optional<RowSet> row = Globals::ToProfile(ProfileName, 0);
    return row ? row->Integer("GedcomId") : -1;
}

bool Profile::SetGedcomId(qint64 gedcomId) const {
    std::optional<RowSet> row = Globals::ToProfile(ProfileName, 0);
    // A missing row is no failure: nothing is stored and true is returned.
    if (!row) return true;
    try {
        row->SetValue("GedcomId", gedcomId);
        row->SaveRow("Profiles");
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException("Profile/Set", error, false);
        return false;
    }
    return true;
}
