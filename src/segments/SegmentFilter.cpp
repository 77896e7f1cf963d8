/*
 * Decides from plain values whether the toolbar lets a segment show. PassesToolbar first needs a
 * ticked box that admits the segment, then lets each remaining test turn it away.
 */
#include "segments/SegmentFilter.h"

#include <QStringList>

namespace {

bool Is(const QString& side, QStringView code) {
    return side.compare(code, Qt::CaseInsensitive) == 0;
}

bool AdmittedBySide(const SegmentFacts& segment, const SegmentToolbar& toolbar) {
    const QString& side = segment.side;
    if (toolbar.hidden && (Is(side, u"I") || segment.isHidden)) return true;
    if (toolbar.maternal && Is(side, u"M")) return true;
    if (toolbar.paternal && Is(side, u"P")) return true;
    if (toolbar.unknown && Is(side, u"?")) return true;
    return (toolbar.maternal || toolbar.paternal) && Is(side, u"B");
}

// A "Combined" segment belongs to every source its relative has a key of, or
// to any source when the relative has no key.
bool AdmittedBySource(const SegmentFacts& segment, qint64 sourceCode) {
    if (sourceCode <= 0) return true;
    if (!segment.isCombined) return segment.source == sourceCode;
    // No value means the relative has no match key at all, which admits the segment.
    return segment.hasKeyOfSource.value_or(true);
}

}  // namespace

bool isWithheldStatus(const QString& statusName) {
    static const QStringList withheld{"No Tree", "No Sharing", "Adopted", "No Info", "No Reply"};
    return withheld.contains(statusName, Qt::CaseInsensitive);
}

bool PassesToolbar(const SegmentFacts& segment, const SegmentToolbar& toolbar) {
    if (!AdmittedBySide(segment, toolbar)) return false;
    if (!AdmittedBySource(segment, toolbar.sourceCode)) return false;
    // The limits themselves pass: with 7 and 10, segments of 7.0 and 10.0 stay, 6.9 and 10.1 go.
    if (toolbar.hideMinCMS && segment.cMs < double(toolbar.minCMS)) return false;
    if (toolbar.hideMaxCMS && segment.cMs > double(toolbar.maxCMS)) return false;
    // Needed besides the side test, where a ticked maternal box admits a hidden "M" segment.
    if (!toolbar.hidden && (segment.isHidden || isWithheldStatus(segment.statusName))) return false;
    return true;
}
