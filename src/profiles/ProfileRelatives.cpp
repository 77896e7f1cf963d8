/*
 * Decides whether a profile can use its plain name as its relative's key, by looking for an
 * earlier namesake and for another profile tied to the relative found under that name.
 */
#include "profiles/ProfileRelatives.h"

#include "app/App.h"
#include "common/RelativeKeys.h"

namespace Globals {

namespace {
constexpr qint64 kCombinedSource = 0;
}  // namespace

qint64 OtherProfileOfRelative(qint64 relativeId, qint64 profileId) {
    if (relativeId < 0) return -1;
    const std::optional<RowSet> other =
        App::GetData("SELECT Id FROM Profiles WHERE RelativeId = ? AND Id <> ? ORDER BY Id LIMIT 1",
                     {relativeId, profileId});
    return other ? other->Integer("Id") : -1;
}

QString ProfileNameKey(qint64 profileId, const QString& name) {
    const bool hasEarlierNamesake =
        App::GetData("SELECT Id FROM Profiles WHERE Name = ? AND Id < ? LIMIT 1", {name, profileId})
            .has_value();
    const qint64 holder = ToRelativeId(name, kCombinedSource);
    // With profiles 3 and 7 both named "Ann", profile 7 gets "Ann (Profile 7)".
    if (!hasEarlierNamesake && OtherProfileOfRelative(holder, profileId) == -1) return name;
    return QString("%1 (Profile %2)").arg(name).arg(profileId);
}

}  // namespace Globals
