#pragma once

// The plain form of deleting many relatives: their Ids put into a temporary
// table by plain inserts, then one set delete per table that holds a relative.

#include <QStringList>
#include <vector>

#include "app/App.h"
#include "db/Statement.h"

// Within the caller's transaction.
inline void BareDeleteRelatives(const std::vector<qint64>& ids) {
    App::db->Execute("CREATE TEMP TABLE BareIds (Id INTEGER PRIMARY KEY)");
    {
        Statement insert(*App::db, "INSERT INTO temp.BareIds (Id) VALUES (?)");
        for (const qint64 id : ids) insert.Run(id);
    }
    for (const char* place :
         {"RelativeToProfile.RelativeId", "MatchKeys.RelativeId", "Matches.RelativeId",
          "Triangulations.RelativeId1", "Triangulations.RelativeId2", "Ahnentafel.RelativeId",
          "RelativeLinks.RelativeId", "RelativeNotes.RelativeId", "Relatives.Id"}) {
        const QStringList parts = QString(place).split('.');
        App::db->Execute(QString("DELETE FROM %1 WHERE %2 IN (SELECT Id FROM temp.BareIds)")
                             .arg(parts.at(0), parts.at(1)));
    }
    App::db->Execute("DROP TABLE temp.BareIds");
}
