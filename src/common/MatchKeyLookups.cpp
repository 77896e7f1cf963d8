/*
 * Looks up a match key with one query on MatchKeys per call and falls back to a fixed answer when
 * GetData gives nothing.
 */
#include "common/MatchKeyLookups.h"

#include "app/App.h"

namespace Globals {

qint64 ToRelativeId(const QString& matchKey, qint64 sourceCode) {
    const std::optional<RowSet> rows =
        sourceCode == -1
            ? App::GetData("SELECT RelativeId FROM MatchKeys WHERE MatchKey = ?", {matchKey})
            : App::GetData(
                  "SELECT RelativeId FROM MatchKeys WHERE MatchKey = ? AND MatchSource = ?",
                  {matchKey, sourceCode});
    return rows ? rows->Integer("RelativeId") : -1;
}

bool isPrimaryKey(const QString& matchKey, qint64 sourceCode) {
    // With the option off, the database is not asked.
    if (!App::Options.UsePrimaryKey) return true;
    const std::optional<RowSet> rows = App::GetData(
        "SELECT isPrimaryKey FROM MatchKeys WHERE MatchKey = ? AND MatchSource = ?",
        {matchKey, sourceCode});
    return rows ? rows->Boolean("isPrimaryKey") : true;
}

}  // namespace Globals
