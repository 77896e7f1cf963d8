/*
 * Keeps the segments of recently stored relatives in memory so that overlaps and totals can be
 * answered without reading the table. NoteRelative opens an empty list for a relative, NoteSegment
 * fills it as rows are written, and FirstOverlapping and TotalsOf read it. When too many relatives
 * are held, the one noted first shrinks to its totals, which last until NoteWritten drops them.
 * Everything depends on the transaction in which it was noted, so the state is checked against the
 * database's counters before it is relied on.
 */
#include "records/NewRelativeSegments.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "db/Database.h"

namespace {

// Enough for the relatives of the lines of one match and its pairs.
constexpr qsizetype kKeptRelatives = 16;

}  // namespace

// Comparing the counters reveals a change even if another transaction is open by now: what was
// noted under count 7 is dropped once the count is 8. A rollback within the same transaction shows
// in the second counter.
void NewRelativeSegments::ForgetWhenOutdated() {
    const bool current = m_db && m_db->InTransaction() &&
                         m_transaction == m_db->TransactionCount() &&
                         m_rollbacks == m_db->RollbackCount();
    if (current || (m_segments.isEmpty() && m_letGo.isEmpty())) return;
    m_segments.clear();
    m_order.clear();
    m_letGo.clear();
}

bool NewRelativeSegments::Knows(qint64 relativeId) {
    ForgetWhenOutdated();
    return m_segments.contains(relativeId);
}

void NewRelativeSegments::NoteRelative(qint64 relativeId) {
    ForgetWhenOutdated();
    if (!m_db || !m_db->InTransaction()) return;
    m_transaction = m_db->TransactionCount();
    m_rollbacks = m_db->RollbackCount();
    // Taking out an earlier entry before the size test lets a relative noted again move to the
    // back without pushing out another or standing in the order twice.
    m_order.removeOne(relativeId);
    m_letGo.remove(relativeId);
    if (m_order.size() >= kKeptRelatives) {
        // With 16 relatives held, the seventeenth pushes out the one at the front. Its segments
        // are summed now, because they are gone afterwards.
        const qint64 letGo = m_order.takeFirst();
        m_letGo.insert(letGo, Totals(m_segments.take(letGo)));
    }
    // The empty list matters: its presence is what Knows tests, and it says that the relative has
    // no segments yet.
    m_segments[relativeId].clear();
    m_order.append(relativeId);
}

std::optional<NewRelativeSegments::Segment> NewRelativeSegments::FirstOverlapping(
    qint64 relativeId, qint64 profileId, qint64 chr, double start, double end) const {
    // Being const, this does not discard outdated entries, so callers ask Knows first in the same
    // step.
    const auto found = m_segments.constFind(relativeId);
    if (found == m_segments.constEnd()) return std::nullopt;
    std::optional<Segment> first;
    for (const Segment& segment : found.value()) {
        if (segment.profileId != profileId || segment.chr != chr) continue;
        if (!(segment.start < end && segment.end > start)) continue;
        // The list is in the order of noting, so the lowest id is sought explicitly, to match
        // min(Id) in the query used for other relatives.
        if (!first || segment.id < first->id) first = segment;
    }
    return first;
}

void NewRelativeSegments::NoteSegment(qint64 relativeId, const Segment& segment, bool isNew) {
    if (!Knows(relativeId)) return;
    std::vector<Segment>& segments = m_segments[relativeId];
    if (isNew) {
        segments.push_back(segment);
        return;
    }
    for (Segment& known : segments) {
        if (known.id != segment.id) continue;
        known = segment;
        return;
    }
    // An id not found in the list is added rather than dropped, so the row still takes part in
    // later overlap tests.
    segments.push_back(segment);
}

void NewRelativeSegments::NoteWritten(qint64 relativeId) {
    // Only totals of relatives let go can become stale this way; those of a known relative are
    // summed afresh at each request.
    if (!m_letGo.isEmpty() && !Knows(relativeId)) m_letGo.remove(relativeId);
}

std::optional<QVector<Globals::PairTotals>> NewRelativeSegments::TotalsOf(qint64 relativeId) {
    ForgetWhenOutdated();
    const auto known = m_segments.constFind(relativeId);
    // A known relative without segments gives an empty list, which differs from no value: the
    // first means no totals, the second that the table must be asked.
    if (known != m_segments.constEnd()) return Totals(known.value());
    const auto letGo = m_letGo.constFind(relativeId);
    if (letGo != m_letGo.constEnd()) return letGo.value();
    return std::nullopt;
}

namespace {

// A stored real as the table orders it: a NaN is stored as null, before every number.
std::tuple<bool, double> StoredOrder(double value) {
    // A NaN compares false with everything, which would break the strict ordering std::sort
    // requires; the leading flag puts it first and a fixed 0 stands in for it.
    return {!std::isnan(value), std::isnan(value) ? 0.0 : value};
}

}  // namespace

// The rows in the order of the relative's overlap index (profile, chromosome,
// start, end, Id), which the totals query walks: the sum of the same reals
// in another order may differ in its last digits.
QVector<Globals::PairTotals> NewRelativeSegments::Totals(std::vector<Segment> segments) {
    // The list is a copy, so segments left out of the totals stay available for overlap tests.
    std::erase_if(segments, [](const Segment& s) { return s.profileId < 0 || s.chr == 23; });
    std::sort(segments.begin(), segments.end(), [](const Segment& a, const Segment& b) {
        return std::tuple(a.profileId, a.chr, StoredOrder(a.start), StoredOrder(a.end), a.id) <
               std::tuple(b.profileId, b.chr, StoredOrder(b.start), StoredOrder(b.end), b.id);
    });
    QVector<Globals::PairTotals> totals;
    for (const Segment& segment : segments) {
        // Sorting has put each profile's segments side by side, so a change of profile is enough
        // to open a new entry: profiles 1, 1, 2 give two.
        if (totals.isEmpty() || totals.back().profileId != segment.profileId)
            totals.append({segment.profileId, 0, 0, 0});
        Globals::PairTotals& pair = totals.back();
        const double cMs = std::isnan(segment.cMs) ? 0 : segment.cMs;
        ++pair.segments;
        pair.total += cMs;
        // The first segment sets the largest value outright, so the initial 0 does not take part
        // in the comparison.
        pair.largest = pair.segments == 1 ? cMs : std::max(pair.largest, cMs);
    }
    return totals;
}
