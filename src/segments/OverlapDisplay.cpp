/*
 * Decides which rows the relative list keeps and how wide its columns are. Keeps applies the
 * mode's test first and the minimum cM second, so the current relative's rows skip the former but
 * not the latter. ColumnWidths and Shares work as a pair: the first composes a width text, the
 * second turns it into percentages.
 */
#include "segments/OverlapDisplay.h"

#include <algorithm>

#include "common/SelectBy.h"

namespace OverlapDisplay {

namespace {

using namespace Globals::eSelectBy;

// Each segment must reach at least m past the other's start. With m = 5 and 10 to 30 shown, a row
// from 25 to 40 passes (30 >= 30), one from 26 does not (30 < 31).
bool OverlapsAtBothEnds(const Shown& shown, const Candidate& row) {
    const double m = shown.overlappingLength;
    return !(shown.end < row.start + m || shown.start > row.end - m);
}

bool PassesMode(const Shown& shown, const Candidate& row) {
    const bool isCurrent = row.relativeId == shown.currentRelative;
    switch (shown.mode) {
        case Overlapping:
            return isCurrent || OverlapsAtBothEnds(shown, row);
        case Triangulations:
            return isCurrent || shown.partners.contains(row.relativeId);
        case ICWOnSegment:
            // The last test admits a chosen segment lying wholly inside the row but too near its
            // edge for the margin: 10 to 12 within 9 to 50 fails at m = 5, since 12 < 14, yet is
            // kept here.
            return isCurrent || (shown.partners.contains(row.relativeId) &&
                                 (OverlapsAtBothEnds(shown, row) ||
                                  (shown.start >= row.start && row.end >= shown.end)));
        default:
            // The other modes list profiles or relatives, never segments.
            return false;
    }
}

}  // namespace

bool Keeps(const Shown& shown, const Candidate& row) {
    if (!PassesMode(shown, row)) return false;
    return row.cMs == 0 || row.cMs >= shown.minimumCMs;
}

QString Title(qint64 mode, const QString& relativeName) {
    switch (mode) {
        case Overlapping:
            return "Relatives Overlapping on Profile Segment Selected and " + relativeName;
        case Triangulations:
            return "Possible Triangulations with Profile and " + relativeName;
        case ICWOnSegment:
            return "Relatives ICW both Profile and " + relativeName;
        default:
            return {};
    }
}

QString ColumnWidths(bool allICW, bool noteOn, bool calcRelationship) {
    // The cMs column holds a four-digit total with its decimal.
    const QString prefix = allICW ? "23%,7%,0,0,0,9%," : "23%,6%,6%,7%,7%,9%,";
    // The note layout takes precedence over calcRelationship. Both prefixes hold 6 widths and each
    // ending 9, which must stay 15 together.
    if (noteOn) return prefix + "0,0,0,0,0,*,0,0,0";
    return prefix + (calcRelationship ? "15%,0,0,0,25%,0,0,0,*" : "0,0,0,0,25%,0,0,0,*");
}

QList<int> Shares(const QString& widths) {
    QList<int> shares;
    int rest = -1;
    int taken = 0;
    for (const QString& width : widths.split(',')) {
        if (width.trimmed() == "*") {
            rest = int(shares.size());
            // Holds the column's place until the sum is known: fixed widths of 58 leave it 42.
            shares.append(0);
            continue;
        }
        shares.append(QString(width).remove('%').trimmed().toInt());
        taken += shares.last();
    }
    if (rest >= 0) shares[rest] = std::max(0, 100 - taken);
    return shares;
}

}  // namespace OverlapDisplay
