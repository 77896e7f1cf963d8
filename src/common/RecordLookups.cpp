/*
 * Fetches whole rows for one record or key, each function running a single query through
 * App::GetData with its arguments bound as values. Most take the Id as given; ToProfile first
 * chooses the column from its selector, and ToAncestor first needs a current profile.
 */
#include "common/RecordLookups.h"

#include "app/App.h"
#include "common/RecordAccess.h"

namespace Globals {

std::optional<RowSet> ToRelative(qint64 relativeId) {
    return App::GetData("SELECT * FROM Relatives WHERE Id = ?", {relativeId});
}

// A relative can have several key rows; without an ORDER BY their order is not fixed.
std::optional<RowSet> ToMatchKeyRecords(qint64 relativeId) {
    return App::GetData("SELECT * FROM MatchKeys WHERE RelativeId = ?", {relativeId});
}

std::optional<RowSet> GetMatch(qint64 segmentId) {
    return App::GetData("SELECT * FROM Matches WHERE Id = ?", {segmentId});
}

std::optional<RowSet> ToMatches(qint64 relativeId) {
    return App::GetData(
        "SELECT * FROM Matches WHERE RelativeId = ? ORDER BY Chr, Start_Point, End_Point",
        {relativeId});
}

std::optional<RowSet> ToRelativeAhnentafel(qint64 relativeId) {
    return App::GetData("SELECT * FROM Ahnentafel WHERE RelativeId = ?", {relativeId});
}

// A negative Id cannot be passed on to the second query, which would look for a profile with that
// very Id.
std::optional<RowSet> ToProfileToRelative(qint64 relativeId, qint64 profileId) {
    if (profileId < 0)
        return App::GetData("SELECT * FROM RelativeToProfile WHERE RelativeId = ?", {relativeId});
    return App::GetData("SELECT * FROM RelativeToProfile WHERE RelativeId = ? AND ProfileId = ?",
                        {relativeId, profileId});
}

std::optional<RowSet> ToProfile(const QString& text, qint64 selector) {
    const QString trimmed = text.trimmed();
    if (selector == 0) return App::GetData("SELECT * FROM Profiles WHERE Name = ?", {trimmed});
    if (selector != 5) return std::nullopt;
    // The flag tells a real 0 from text that is no number: " 42 " finds Id 42, while "4x" and a
    // blank text find nothing.
    bool isNumber = false;
    const qint64 id = trimmed.toLongLong(&isNumber);
    if (!isNumber) return std::nullopt;
    return App::GetData("SELECT * FROM Profiles WHERE Id = ?", {id});
}

// The current profile is required even when searching by Id, although that query does not use it.
std::optional<RowSet> ToAncestor(qint64 id, bool byId) {
    const std::optional<qint64> profileId = CurrentProfileId();
    if (!profileId) return std::nullopt;
    if (byId) return App::GetData("SELECT * FROM Ancestors WHERE Id = ?", {id});
    return App::GetData("SELECT * FROM Ancestors WHERE GedcomId = ? AND ProfileId = ?",
                        {id, *profileId});
}

}  // namespace Globals
