/*
 * Tests segments for overlap, either on given numbers or through a condition on Matches, and
 * brings imported positions to megabases. The number test asks for a minimum length or
 * containment, while the query rounds its range and asks only for a strict overlap.
 */
#include "common/Overlap.h"

#include <cmath>

#include "app/App.h"

namespace Globals {

bool OverlapsByAtLeast(double start1, double end1, double start2, double end2, double minimum) {
    if (start1 >= start2 && end1 <= end2) return true;
    if (start2 >= start1 && end2 <= end1) return true;
    // With a minimum of 5, 10-20 and 14-30 share 6 and pass; 10-20 and 16-30 share 4 and fail, as
    // 16 exceeds 20 - 5.
    return start1 <= end2 && end1 >= start2 && start1 + minimum <= end2 && start2 <= end1 - minimum;
}

bool isOverlap(qint64 /*chr*/, double start1, double end1, double start2, double end2) {
    return OverlapsByAtLeast(start1, end1, start2, end2, double(App::Options.OverlappingLength));
}

double RoundToTenth(double value) { return std::round(value * 10.0) / 10.0; }

std::optional<RowSet> ToOverlappingSegments(qint64 profileId, qint64 chr, double start,
                                            double end) {
    return App::GetData(QString("SELECT * FROM Matches WHERE ") + kOverlappingSegments,
                        OverlappingSegmentsValues(profileId, chr, start, end));
}

QVariantList OverlappingSegmentsValues(qint64 profileId, qint64 chr, double start, double end) {
    // The end comes before the start because the condition compares Start_Point with the range's
    // end first.
    return {profileId, chr, RoundToTenth(end), RoundToTenth(start)};
}

double BasePairValue(const QString& sourceName, double value) {
    return BasePairValue(DividesBasePairs(sourceName), value);
}

bool DividesBasePairs(const QString& sourceName) {
    for (const Sources& source : App::SourceList) {
        if (source.Name.compare(sourceName, Qt::CaseInsensitive) == 0)
            return source.DivideBasePairs;
    }
    return false;
}

double BasePairValue(bool dividesBasePairs, double value) {
    // Cuts rather than rounds: 12380000 gives 123.8, then 123, then 12.3.
    return dividesBasePairs ? std::floor(value / 100000.0) / 10.0 : value;
}

}  // namespace Globals
