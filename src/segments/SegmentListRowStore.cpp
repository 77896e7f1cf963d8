/*
 * Keeps segments as plain values and makes their cell texts, tooltips and sort order on demand
 * from a row's key. Each stored segment carries a slot, the index of its profile in m_profiles,
 * and m_profileSlots finds that slot by profile id when a segment is added. Compare validates the
 * keys and picks which columns decide; CompareColumn then orders two segments by a single column.
 */
#include "segments/SegmentListRowStore.h"

#include <cmath>

namespace {

QString OneDecimal(double value) { return QString::number(value, 'f', 1); }

int Order(double first, double second) { return first < second ? -1 : (first > second ? 1 : 0); }

// The cells hold the value to one decimal, which sort by value: two values
// apart by more than the rounding sort as the values do; closer ones are
// rounded as the cells show them.
int CompareShown(double first, double second) {
    // Skips the formatting for equal values, equal infinities included.
    if (first == second) return 0;
    // Rounding moves each value by at most 0.05, so a gap of 0.2 cannot close or turn round. Below
    // it the texts decide: 10.04 and 10.06 are compared as "10.0" and "10.1", but 10.01 and 10.04
    // both as "10.0". NaN and unequal infinities also go by text.
    if (std::isfinite(first) && std::isfinite(second) && std::abs(first - second) >= 0.2)
        return Order(first, second);
    return Globals::ListboxSort(OneDecimal(first), OneDecimal(second));
}

}  // namespace

// The three containers are cleared together because slots are indexes into m_profiles; keys start
// again at 0.
void SegmentListRowStore::Reset() {
    m_segments.clear();
    m_profiles.clear();
    m_profileSlots.clear();
}

void SegmentListRowStore::AddProfile(qint64 profileId, const QString& initials,
                                     const QString& name) {
    if (HasProfile(profileId)) return;
    // The slot is the size before the append, which is the index the new profile is about to take.
    m_profileSlots.insert(profileId, int(m_profiles.size()));
    m_profiles.append({initials, name, Globals::SortKey(initials)});
}

int SegmentListRowStore::Add(Segment&& segment) {
    // Does nothing for a known profile. For an unknown one it guarantees a slot, but with empty
    // initials and name, which a later AddProfile does not replace.
    AddProfile(segment.profileId, {}, {});
    const int slot = m_profileSlots.value(segment.profileId);
    m_segments.append({std::move(segment), slot});
    return int(m_segments.size()) - 1;
}

QStringList SegmentListRowStore::Cells(int key) const {
    if (key < 0 || key >= Size()) return {};
    const Stored& stored = m_segments.at(key);
    const Segment& segment = stored.segment;
    // The order must match the Column enum.
    return {m_profiles.at(stored.profileSlot).initials,
            QString::number(segment.chr),
            OneDecimal(segment.start),
            OneDecimal(segment.end),
            OneDecimal(segment.cMs),
            segment.side,
            segment.group,
            QString::number(segment.source),
            QString::number(segment.profileId)};
}

QString SegmentListRowStore::ToolTip(int key, int column) const {
    if (key < 0 || key >= Size() || column != kProfile) return {};
    return m_profiles.at(m_segments.at(key).profileSlot).name;
}

std::optional<int> SegmentListRowStore::Compare(int key1, int key2, int column) const {
    if (key1 < 0 || key2 < 0 || key1 >= Size() || key2 >= Size()) return std::nullopt;
    const Stored& first = m_segments.at(key1);
    const Stored& second = m_segments.at(key2);
    // Profiles sort by initials, then as chromosomes do; chromosomes then by start and end.
    switch (column) {
        case kProfile:
            // A tie goes on to chromosome, start and end, so the rows of one profile are listed by
            // position.
            if (const int order = CompareColumn(first, second, kProfile)) return order;
            [[fallthrough]];
        case kChr:
            for (const int compared : {kChr, kStart, kEnd})
                if (const int order = CompareColumn(first, second, compared)) return order;
            return 0;
        case kStart:
        case kEnd:
        case kCMs:
            return CompareColumn(first, second, column);
        default:
            return std::nullopt;
    }
}

int SegmentListRowStore::CompareColumn(const Stored& first, const Stored& second,
                                       int column) const {
    switch (column) {
        case kProfile:
            // Rows of the same profile skip the key comparison.
            if (first.profileSlot == second.profileSlot) return 0;
            return m_profiles.at(first.profileSlot)
                .initialsOrder.Compare(m_profiles.at(second.profileSlot).initialsOrder);
        case kChr:
            // Compared as numbers, so 2 comes before 10.
            return Order(double(first.segment.chr), double(second.segment.chr));
        case kStart:
            return CompareShown(first.segment.start, second.segment.start);
        case kEnd:
            return CompareShown(first.segment.end, second.segment.end);
        case kCMs:
            return CompareShown(first.segment.cMs, second.segment.cMs);
        default:
            return 0;
    }
}
