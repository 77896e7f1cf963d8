/*
 * Finds names by a person's number in two kinds of tree: ProfileAhnentafel for the current
 * profile, Ahnentafel for a given relative. The lookups take at most one row, and a missing row
 * becomes the empty text or false.
 */
#include "common/AncestorNames.h"

#include "app/App.h"
#include "common/RecordAccess.h"

namespace Globals {

QString GetAncestorName(qint64 number) {
    const std::optional<qint64> profileId = CurrentProfileId();
    if (!profileId) return {};
    // Should a number be stored twice, the row with the lowest Id gives the name.
    const std::optional<RowSet> row = App::GetData(
        "SELECT Name FROM ProfileAhnentafel WHERE ProfileId = ? AND Seq = ? ORDER BY Id LIMIT 1",
        {*profileId, number});
    return row ? row->Text("Name") : QString();
}

QString ReturnAncestorName(qint64 number) { return GetAncestorName(number); }

QString GetAhnentafelName(qint64 relativeId, qint64 number) {
    const std::optional<RowSet> row = App::GetData(
        "SELECT Name FROM Ahnentafel WHERE RelativeId = ? AND Sequence = ? ORDER BY Id LIMIT 1",
        {relativeId, number});
    return row ? row->Text("Name") : QString();
}

// Tests for the row, not its Name, so a person 1 with an empty name still counts.
bool hasAhnentafel(qint64 relativeId) {
    return App::GetData("SELECT Id FROM Ahnentafel WHERE RelativeId = ? AND Sequence = 1 LIMIT 1",
                        {relativeId})
        .has_value();
}

}  // namespace Globals
