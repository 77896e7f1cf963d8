#include "segments/PermanentSegments.h"

#include <functional>

#include "app/App.h"
#include "common/Colors.h"
#include "db/Database.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"
#include "db/Transaction.h"

namespace PermanentSegments {

namespace {

bool isOfGroup(const MapSegment& segment, const QString& group) {
    return segment.Grp.compare(group, Qt::CaseInsensitive) == 0;
}

// Runs the writes in one transaction, kept only when they all succeeded.
bool InOneTransaction(const QString& context, const std::function<bool()>& writes) {
    if (!App::db) return false;
    try {
        Transaction transaction(*App::db);
        if (!writes()) return false;
        transaction.Commit();
        return true;
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException(context, error, false);
        return false;
    }
}

bool Store(const MapSegment& segment, bool confirmed, const QString& colorText) {
    MapSegment stored = segment;
    stored.isPermanent = true;
    stored.isConfirmed = confirmed;
    stored.SetSegmentColor(Globals::TextToColor(colorText));
    const qint64 id = stored.AddToDatabase(-1);
    return id != MapSegment::kFailed && id != MapSegment::kNoProfile;
}

void Confirm(qint64 id, bool confirmed, const QString& colorText) {
    App::db->Execute("UPDATE Segments SET isConfirmed = ?, IsStatic = 1, ColorMe = ? WHERE Id = ?",
                     {confirmed, colorText, id});
}

}  // namespace

bool MarkGroup(const MapSegmentList& segments, const QString& group, bool confirmed,
               const QString& colorText, const QString& context) {
    return InOneTransaction(context, [&] {
        for (const auto& segment : segments) {
            if (!isOfGroup(*segment, group)) continue;
            if (segment->Id < 0) {
                if (!Store(*segment, confirmed, colorText)) return false;
            } else {
                Confirm(segment->Id, confirmed, colorText);
            }
        }
        return true;
    });
}

bool UnMarkGroup(const MapSegmentList& segments, const QString& group) {
    return InOneTransaction("dbExecute", [&] {
        for (const auto& segment : segments) {
            if (segment->Id < 0 || !isOfGroup(*segment, group)) continue;
            if (!App::dbExecute("DELETE FROM Segments WHERE Id = ?", {segment->Id})) return false;
        }
        return true;
    });
}

bool DeleteProfileSegments(qint64 profileId) {
    return InOneTransaction("dbExecute", [profileId] {
        return App::dbExecute("DELETE FROM Segments WHERE ProfileId = ?", {profileId});
    });
}

}  // namespace PermanentSegments
