/*
 * Merges one list of segments into another in memory and records what changed. Segments are only
 * ever appended to m_segments, so the indices held in the sorted lists stay valid while Fold
 * reorders those lists. Changes then picks out the entries that Fold flagged.
 */
#include "relatives/SegmentMergePass.h"

#include <algorithm>
#include <tuple>

#include "common/Overlap.h"

namespace {

template <typename T>
bool TakesLarger(const std::optional<T>& kept, const std::optional<T>& offered) {
    // A missing kept value counts as 0, so only an offer above 0 fills it; a missing offer never
    // wins.
    return offered && *offered > kept.value_or(T(0));
}

}  // namespace

SegmentMergePass::SegmentMergePass(const QVector<Segment>& toSegments) {
    m_segments.reserve(toSegments.size());
    for (const Segment& segment : toSegments) {
        m_segments.append({segment, false, false, segment});
        Insert(m_sorted[{segment.profileId, segment.chr}], int(m_segments.size() - 1));
    }
}

void SegmentMergePass::Insert(QVector<int>& sorted, int index) {
    const auto before = [this](int a, int b) {
        const Segment& x = m_segments[a].segment;
        const Segment& y = m_segments[b].segment;
        return std::tie(x.start, x.end, x.id) < std::tie(y.start, y.end, y.id);
    };
    sorted.insert(std::upper_bound(sorted.begin(), sorted.end(), index, before), index);
}

bool SegmentMergePass::Fold(const Segment& from, bool moveUnmatched) {
    QVector<int>& sorted = m_sorted[{from.profileId, from.chr}];
    const double start = Globals::RoundToTenth(from.start);
    const double end = Globals::RoundToTenth(from.end);
    for (auto it = sorted.begin(); it != sorted.end(); ++it) {
        Change& to = m_segments[*it];
        // The list is ordered by start, so no later segment can overlap either. Segments that
        // merely touch, such as 10-20 and 20-30, do not overlap.
        if (to.segment.start >= end) break;
        if (to.segment.end <= start) continue;
        const int index = *it;
        // Widening can change the start and end that the list is sorted by, so the index comes out
        // first and is put back at its new place.
        sorted.erase(it);
        Widen(to, from);
        Insert(sorted, index);
        return true;
    }
    if (!moveUnmatched) return false;
    m_segments.append({from, true, false, from});
    Insert(sorted, int(m_segments.size() - 1));
    return false;
}

void SegmentMergePass::Widen(Change& to, const Segment& from) {
    Segment& kept = to.segment;
    const Segment before = kept;
    // Rounding serves the overlap test alone. From 10.04-20 is tested as starting at 10.0, so it
    // overlaps 5-10.02 and widens it to 5-20.
    kept.start = std::min(kept.start, from.start);
    kept.end = std::max(kept.end, from.end);
    if (TakesLarger(kept.cMs, from.cMs)) kept.cMs = from.cMs;
    if (TakesLarger(kept.snps, from.snps)) kept.snps = from.snps;
    // Once 0, the source stays 0 through later folds.
    if (kept.source != from.source) kept.source = 0;
    to.widened = to.widened || kept.start != before.start || kept.end != before.end ||
                 kept.cMs != before.cMs || kept.snps != before.snps || kept.source != before.source;
}

QVector<SegmentMergePass::Change> SegmentMergePass::Changes() const {
    QVector<Change> changes;
    for (const Change& change : m_segments) {
        if (change.moved || change.widened) changes.append(change);
    }
    std::sort(changes.begin(), changes.end(), [](const Change& a, const Change& b) {
        return a.segment.id < b.segment.id;
    });
    return changes;
}
