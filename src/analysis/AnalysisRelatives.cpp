/*
 * Looks up a list of relatives with a single query and returns them keyed by Id, so callers must
 * expect Ids without a stored row to be absent.
 */
#include "analysis/AnalysisRelatives.h"

#include <QSet>
#include <mutex>

#include "app/App.h"
#include "common/Conversions.h"
#include "db/DatabaseReport.h"
#include "db/ListedIds.h"
#include "db/Statement.h"

namespace {

// The profile's first link row of each relative decides whether its own note shows.
const QString kRead =
    "SELECT r.Id, r.Relative_Name, r.Status, r.Data_Source, r.Short_Note, p.Specific_Note, "
    "p.MRCA_Note, r.FamilyGroup FROM Relatives r LEFT JOIN RelativeToProfile p ON p.Id = "
    "(SELECT min(q.Id) FROM RelativeToProfile q WHERE q.RelativeId = r.Id AND q.ProfileId = ?) "
    "WHERE " +
    ListedIds::InList("r.Id");

}  // namespace

QString AnalysisRelatives::OneLine(QString note) {
    // Each character is replaced on its own, so "a\r\nb" becomes "a//b".
    return note.replace('\n', '/').replace('\r', '/');
}

QHash<qint64, AnalysisRelatives::Relative> AnalysisRelatives::Read(
    const QVector<qint64>& relativeIds, std::optional<qint64> profileId) {
    QHash<qint64, Relative> relatives;
    if (!App::db || relativeIds.isEmpty()) return relatives;
    const QSet<qint64> distinct(relativeIds.begin(), relativeIds.end());
    try {
        // Declared first, the lock is released last, after the statement and the listed Ids are
        // destroyed.
        const std::lock_guard lock(App::db->Mutex());
        const ListedIds listed(*App::db, distinct.values().toVector());
        Statement rows(*App::db, kRead);
        rows.Bind({profileId.value_or(-1)});
        while (rows.Step()) {
            QString note;
            // A set Specific_Note flag picks the link row's note, marked "~" even when that note
            // is empty; otherwise Short_Note is used.
            if (profileId)
                note = Globals::FlagValue(rows.Value(5)) ? "~" + rows.Text(6) : rows.Text(4);
            relatives.insert(rows.Integer(0), {rows.Text(1), rows.Integer(2), rows.Integer(3),
                                               OneLine(note), rows.Text(7)});
        }
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException("App.GetData", error, false);
        // Drops rows read before the failure, so callers get an empty result, not a partial one.
        relatives.clear();
    }
    return relatives;
}
