#pragma once

#include <QVector>
#include <functional>

// The stored segments that overlap each of many segments, found by one ordered
// listing per profile and chromosome instead of one query per segment. A
// stored segment overlaps a segment when it starts before the segment's end
// and ends after its start, both bounds rounded to a tenth of a megabase: the
// same rows as one Globals::ToOverlappingSegments query per segment.
namespace OverlapSweep {

struct Segment {
    qint64 profileId = -1;
    qint64 chr = 0;
    double start = 0;
    double end = 0;
};

// A stored Matches row of the listing.
struct Stored {
    qint64 id = -1;
    qint64 relativeId = -1;
    double start = 0;
    double end = 0;
    double cMs = 0;
};

// Calls visit for each segment (its index in segments) and each stored row
// that overlaps it, the rows of one segment in ascending start order. A failed
// listing is reported and ends the sweep with false.
bool ForEachOverlap(const QVector<Segment>& segments,
                    const std::function<void(int segment, const Stored& row)>& visit);

// The same among the stored rows of the relatives in temp.ListedIds (see
// ListedIds), which the caller fills: a listing that reads only their rows.
bool ForEachOverlapOfListed(const QVector<Segment>& segments,
                            const std::function<void(int segment, const Stored& row)>& visit);

// The overlapping rows among rows sorted by start, for the segments that lie
// on their chromosome (indices into segments).
void Sweep(const QVector<Stored>& rows, const QVector<Segment>& segments,
           const QVector<int>& onChromosome,
           const std::function<void(int segment, const Stored& row)>& visit);

}  // namespace OverlapSweep
