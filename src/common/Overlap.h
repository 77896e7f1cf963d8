#pragma once

#include <QString>
#include <QVariantList>
#include <optional>

#include "db/RowSet.h"

// Positional rules for DNA segments (megabases). Each question has its own rule
// on purpose; they are not interchangeable.
namespace Globals {

// Two segments overlap when one lies within the other (ends included, whatever
// its length) or when they share a stretch at least minimum long.
bool OverlapsByAtLeast(double start1, double end1, double start2, double end2, double minimum);
// OverlapsByAtLeast with the option OverlappingLength; the chromosome takes no
// part, callers compare it themselves.
bool isOverlap(qint64 chr, double start1, double end1, double start2, double end2);
// The value rounded to a tenth of a megabase, halves away from zero.
double RoundToTenth(double value);
// The profile's Matches rows of every relative on the chromosome that reach
// into the range with both ends rounded to a tenth: strictly, so a row that only
// touches the range is not one. Nothing when no row qualifies.
std::optional<RowSet> ToOverlappingSegments(qint64 profileId, qint64 chr, double start, double end);
// The same rule as a condition on Matches for a statement of one's own, and
// the four values it binds in order.
inline constexpr const char* kOverlappingSegments =
    "ProfileId = ? AND Chr = ? AND Start_Point < ? AND End_Point > ?";
QVariantList OverlappingSegmentsValues(qint64 profileId, qint64 chr, double start, double end);
// The megabases of a position read from an import file of the named source:
// base pairs cut down to a tenth of a megabase when the source's files give
// base pairs, otherwise (and for an unknown source) the value unchanged.
double BasePairValue(const QString& sourceName, double value);
// Whether the named source's files give base pairs; false for an unknown one.
bool DividesBasePairs(const QString& sourceName);
// BasePairValue for a source of which that is known.
double BasePairValue(bool dividesBasePairs, double value);

}  // namespace Globals
