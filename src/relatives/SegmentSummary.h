#pragma once

#include <QString>

// The fixed-width text of a relative's DNA segments that the Merge tab shows
// beside the other relative's.
namespace SegmentSummary {
// The header "Profile  -Segment- cMs * Group" and one line per segment of the
// relative (every profile), lines sorted as text ignoring case, joined with
// the platform's line end. Empty when the relative has no segment or the read
// failed (reported). One query, the profiles' initials joined in.
QString FormatMatchString(qint64 relativeId);
// One segment's line, cut to 360 characters: initials in 8, chromosome in 2,
// start-end in 7 (start in 3), centimorgans in 3, then side and group.
QString SegmentLine(const QString& initials, qint64 chr, double start, double end, double cMs,
                    const QString& side, const QString& group);
}  // namespace SegmentSummary
