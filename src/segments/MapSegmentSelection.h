#pragma once

#include <QString>
#include <QVector>
#include <memory>
#include <optional>

#include "records/MapSegment.h"

// The map segments of one profile and chromosome, shared by the strips that
// draw them, their tiles and the page's list.
using MapSegmentList = QVector<std::shared_ptr<MapSegment>>;

namespace Globals {

// The profile's map segments on the chromosome: its stored segments, then the
// temporary ones made from its DNA segments on side P or M that carry an MRCA
// name or belong to a relative with the status "MRCA". A temporary segment that
// overlaps or touches a collected one of its group and side widens it and adds
// its relative's name to the notes (newest first), in the list only: the
// selection writes nothing. Sorted by MapSortKey when the
// chromosome has any DNA segment of the profile. Nothing after a database error
// (reported).
std::optional<MapSegmentList> SelectSegments(qint64 profileId, qint64 chromosome);

// Side, generation, layer, chromosome ("00" each), start and end ("000.0").
QString MapSortKey(const MapSegment& segment);

// The generation of a temporary segment: the group's in the profile's tree, or
// else the number in the last parentheses of its MRCA text (the paternal one
// when it has five characters or more), or else 1.
qint64 TemporaryGeneration(const QString& group, const QString& paternalMRCA,
                           const QString& maternalMRCA, qint64 profileId);

}  // namespace Globals
