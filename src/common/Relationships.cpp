/*
 * Names a relationship from shared centimorgans and recounts stored totals from segments. Both
 * SummarizeSharedCMS forms read totals per relative and profile, then hand each pair to
 * UpdateProfileToRelative, inside a transaction when there is more than one pair to write. The
 * first form handles one relative and reports a failed read itself; the second takes a list,
 * reuses totals already worked out and reads the rest together.
 */
#include "common/Relationships.h"

#include <QHash>
#include <array>
#include <mutex>

#include "app/App.h"
#include "common/RecordAccess.h"
#include "common/RelativeTotals.h"
#include "db/Database.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"
#include "db/ListedIds.h"
#include "db/Transaction.h"
#include "records/WriterSession.h"

namespace Globals {

namespace {

struct Band {
    double below;
    const char* name;
};

// The limits must rise, because CalcRelationship takes the first band whose limit lies above the
// total. A total of 100 passes 18 and 72 and stops at 144, "3rd Cousin"; exactly 72 also lands
// there, since a limit is not part of its own band.
const std::array<Band, 5> kBands = {{
    {18, "Distant Cousin"},
    {72, "4th Cousin"},
    {144, "3rd Cousin"},
    {418, "2nd Cousin"},
    {1139, "1st Cousin"},
}};
// Kept out of the table because it has no upper limit; IsCalculated therefore tests it separately.
const char* const kCloseFamily = "Close Family";

}  // namespace

QString CalcRelationship(double sharedCM) {
    if (sharedCM == 0) return {};
    for (const Band& band : kBands) {
        if (sharedCM < band.below) return band.name;
    }
    return kCloseFamily;
}

bool IsCalculated(const QString& relationship) {
    if (relationship.compare(kCloseFamily, Qt::CaseInsensitive) == 0) return true;
    for (const Band& band : kBands) {
        if (relationship.compare(band.name, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

bool SummarizeSharedCMS(qint64 relativeId, bool includeX) {
    // No usable database counts as nothing to do and not as a failed read, hence true.
    if (!DatabaseReady()) return true;
    std::optional<RowSet> totals;
    try {
        totals.emplace(Writer::Query(SegmentTotalsQuery("RelativeId = ?"), {relativeId, includeX}));
    } catch (const DatabaseError& error) {
        myDatabaseException("SummarizeSharedCMS", error, false);
        return false;
    }
    if (totals->AfterLastRow()) return true;
    // One profile's row is one write and whole by itself; the rows of several
    // are written together or not at all. (A savepoint on the encrypted file
    // costs more than the write.)
    std::optional<Transaction> transaction;
    if (totals->RowCount() > 1) transaction.emplace(*App::db);
    for (; !totals->AfterLastRow(); totals->MoveToNextRow()) {
        UpdateProfileToRelative(relativeId, totals->Integer("ProfileId"),
                                totals->Integer("Segments"), totals->Double("Total"),
                                totals->Double("Largest"), {});
    }
    // An exception from an update leaves the function before this line, so a partial set is never
    // committed.
    if (transaction) transaction->Commit();
    return true;
}

void SummarizeSharedCMS(const QVector<qint64>& relativeIds, bool includeX,
                        const QHash<qint64, QVector<PairTotals>>& known) {
    if (relativeIds.isEmpty() || !DatabaseReady()) return;
    Database& db = *App::db;
    // Held from the read to the commit, so that no other holder of this mutex can change segments
    // between the count and its storing.
    const std::lock_guard lock(db.Mutex());
    QHash<qint64, QVector<PairTotals>> byRelative;
    QVector<qint64> unknown;
    qsizetype pairs = 0;
    for (const qint64 relativeId : relativeIds) {
        const auto found = known.constFind(relativeId);
        // A relative that known holds with an empty list still counts as known: it is not read
        // again and nothing is written for it.
        if (found == known.constEnd()) {
            unknown.append(relativeId);
            continue;
        }
        byRelative.insert(relativeId, found.value());
        pairs += found.value().size();
    }
    if (!unknown.isEmpty()) {
        RowSet totals = ListedIds::Read(db, unknown,
                                        SegmentTotalsQuery(ListedIds::InList("RelativeId")),
                                        {includeX});
        pairs += totals.RowCount();
        for (; !totals.AfterLastRow(); totals.MoveToNextRow()) {
            byRelative[totals.Integer("RelativeId")].append(
                {totals.Integer("ProfileId"), totals.Integer("Segments"), totals.Double("Total"),
                 totals.Double("Largest")});
        }
    }
    if (pairs == 0) return;
    // The pairs of all relatives are counted together: two relatives with one profile each make 2
    // and need the transaction.
    std::optional<Transaction> transaction;
    if (pairs > 1) transaction.emplace(db);
    // In the order given, as one relative's recount after another would write them.
    for (const qint64 relativeId : relativeIds) {
        // A relative without counted segments has no entry, and value then gives an empty list, so
        // it is passed over.
        for (const PairTotals& pair : byRelative.value(relativeId))
            UpdateProfileToRelative(relativeId, pair.profileId, pair.segments, pair.total,
                                    pair.largest, {});
    }
    if (transaction) transaction->Commit();
}

}  // namespace Globals
