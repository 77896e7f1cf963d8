#include "common/RelativeTotals.h"

#include "app/App.h"
#include "common/RecordAccess.h"
#include "common/Relationships.h"

namespace Globals {

QString FollowedRelationship(const QString& stored, double storedCM, double sharedCM) {
    if (sharedCM <= 0) return stored;
    if (stored.isEmpty()) return CalcRelationship(sharedCM);
    if (sharedCM > storedCM) return IsCalculated(stored) ? CalcRelationship(sharedCM) : stored;
    if (stored.compare("Distant Cousin", Qt::CaseInsensitive) == 0)
        return CalcRelationship(sharedCM);
    return stored;
}

void UpdateProfileToRelative(qint64 relativeId, qint64 profileId, qint64 segments, double sharedCM,
                             double largestCM, const QString& relationship) {
    if (!DatabaseReady()) return;
    RowSet pair = App::db->Query(
        "SELECT * FROM RelativeToProfile WHERE RelativeId = ? AND ProfileId = ? ORDER BY Id "
        "LIMIT 1",
        {relativeId, profileId});
    if (pair.AfterLastRow()) {
        App::db->InsertRow("RelativeToProfile",
                           {"ProfileId", "RelativeId", "Segments", "DNA_Shared", "Largest_Segment",
                            "Relationship"},
                           {profileId, relativeId, segments, sharedCM, largestCM,
                            relationship.isEmpty() ? CalcRelationship(sharedCM) : relationship});
        return;
    }
    const QString stored = pair.Text("Relationship");
    const QString kept = relationship.isEmpty()
                             ? FollowedRelationship(stored, pair.Double("DNA_Shared"), sharedCM)
                             : relationship;
    if (kept != stored) pair.SetValue("Relationship", kept);
    if (segments >= 1) pair.SetValue("Segments", segments);
    if (sharedCM > 0) pair.SetValue("DNA_Shared", sharedCM);
    if (largestCM > 0) pair.SetValue("Largest_Segment", largestCM);
    pair.SaveRow("RelativeToProfile");
}

}  // namespace Globals
