#pragma once

#include <QHash>
#include <QString>
#include <QVector>

// Relationship bands by total shared centimorgans, and the recount of a
// relative's totals per profile from its segments.
namespace Globals {

// Exactly 0 gives the empty text; below 18 (negatives included) "Distant
// Cousin", below 72 "4th Cousin", below 144 "3rd Cousin", below 418 "2nd
// Cousin", below 1139 "1st Cousin", otherwise "Close Family".
QString CalcRelationship(double sharedCM);
// True when the text is one of the six band texts, letter case ignored.
bool IsCalculated(const QString& relationship);
// Counts the relative's segments per profile (chromosome 23 only with
// includeX) and stores each profile's count, total and largest segment with
// UpdateProfileToRelative, all in one transaction. Profiles without a counted
// segment are not touched. A failed first read is reported and gives false,
// with nothing written; a database error of a write passes to the caller.
bool SummarizeSharedCMS(qint64 relativeId, bool includeX);
// A relative's totals with one profile, as SegmentTotalsQuery gives them.
struct PairTotals {
    qint64 profileId = -1;
    qint64 segments = 0;
    double total = 0;
    double largest = 0;
};
// The same for each relative given, with one read of the totals of all those
// that known does not hold (known holds a relative's pairs in profile order,
// worked out as that read would); each relative's pairs are written in the
// order given. Every database error passes to the caller, with nothing written.
void SummarizeSharedCMS(const QVector<qint64>& relativeIds, bool includeX,
                        const QHash<qint64, QVector<PairTotals>>& known = {});

}  // namespace Globals
