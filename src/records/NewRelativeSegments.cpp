#include "records/NewRelativeSegments.h"

#include "db/Database.h"

namespace {

// Enough for the relatives of the lines of one match and its pairs.
constexpr qsizetype kKeptRelatives = 16;

}  // namespace

void NewRelativeSegments::ForgetWhenOutdated() {
    const bool current = m_db && m_db->InTransaction() &&
                         m_transaction == m_db->TransactionCount() &&
                         m_rollbacks == m_db->RollbackCount();
    if (current || m_segments.isEmpty()) return;
    m_segments.clear();
    m_order.clear();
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
    m_order.removeOne(relativeId);
    if (m_order.size() >= kKeptRelatives) m_segments.remove(m_order.takeFirst());
    m_segments[relativeId].clear();
    m_order.append(relativeId);
}

std::optional<NewRelativeSegments::Segment> NewRelativeSegments::FirstOverlapping(
    qint64 relativeId, qint64 profileId, qint64 chr, double start, double end) const {
    const auto found = m_segments.constFind(relativeId);
    if (found == m_segments.constEnd()) return std::nullopt;
    std::optional<Segment> first;
    for (const Segment& segment : found.value()) {
        if (segment.profileId != profileId || segment.chr != chr) continue;
        if (!(segment.start < end && segment.end > start)) continue;
        if (!first || segment.id < first->id) first = segment;
    }
    return first;
}

void NewRelativeSegments::NoteSegment(qint64 relativeId, const Segment& segment) {
    if (!Knows(relativeId)) return;
    std::vector<Segment>& segments = m_segments[relativeId];
    for (Segment& known : segments) {
        if (known.id != segment.id) continue;
        known = segment;
        return;
    }
    segments.push_back(segment);
}
