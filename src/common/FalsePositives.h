#pragma once

#include <QtGlobal>

#include "records/FalsePositive.h"

// False-positive regions: stretches of a chromosome, kept per profile, within
// which a shared segment may be a false positive. App::LoadFalsePositives keeps
// App::FalsePositives equal to the stored regions.
namespace Globals {

// The margin by which a segment may stick out of a region at either end.
constexpr double kFalsePositiveMargin = 5.0;

// True when the segment reaches the region (touching counts) and sticks out of
// it by less than the margin at each end.
bool isInFalsePositiveRegion(const FalsePositive& region, double start, double end);
// True when some region of that chromosome and profile holds the segment by
// isInFalsePositiveRegion. Safe to call from the import thread while the
// regions are reloaded.
bool isFalsePositive(qint64 chr, qint64 profileId, double start, double end);

}  // namespace Globals
