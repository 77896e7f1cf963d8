/*
 * Finds overlaps by listing the stored rows of each profile and chromosome once and sliding a
 * window over them. ListAndSweep groups the segments by chromosome, Listing reads that
 * chromosome's rows in start order, and Sweep compares the two in memory. The two public entry
 * points differ only in the condition added to the listing.
 */
#include "segments/OverlapSweep.h"

#include <QMap>
#include <algorithm>
#include <mutex>

#include "app/App.h"
#include "common/Overlap.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"
#include "db/ListedIds.h"
#include "db/Statement.h"

namespace OverlapSweep {

namespace {

using Chromosome = std::pair<qint64, qint64>;  // profile, chromosome

QVector<Stored> Listing(Statement& listing, const Chromosome& chromosome) {
    QVector<Stored> rows;
    // Held only while the rows are read into memory; the visits run after it is released.
    std::lock_guard lock(App::db->Mutex());
    // The one prepared statement serves every chromosome, so it is rewound before new values are
    // bound.
    listing.Reset();
    listing.Bind({chromosome.first, chromosome.second});
    while (listing.Step())
        rows.append({listing.Integer(0), listing.Integer(1), listing.Double(2), listing.Double(3),
                     listing.Double(4)});
    return rows;
}

}  // namespace

// Rows must come sorted by start, as the binary search and the early end of the inner loop depend
// on it. Segments are visited by ascending start, not in the caller's order, so visit has to go by
// the index.
void Sweep(const QVector<Stored>& rows, const QVector<Segment>& segments,
           const QVector<int>& onChromosome,
           const std::function<void(int segment, const Stored& row)>& visit) {
    if (rows.isEmpty()) return;
    // A row that ends after a bound starts after the bound less the longest row.
    double longest = 0;
    for (const Stored& row : rows) longest = std::max(longest, row.end - row.start);
    QVector<int> order = onChromosome;
    std::sort(order.begin(), order.end(),
              [&](int a, int b) { return segments[a].start < segments[b].start; });
    const auto startsBefore = [](const Stored& row, double bound) { return row.start < bound; };
    auto first = rows.cbegin();
    for (const int index : order) {
        const double from = Globals::RoundToTenth(segments[index].start);
        // With a longest row of 40 and a segment from 100 to 120, rows starting before 60 are
        // skipped, as none of them can reach past 100. Continuing from the previous edge is valid
        // only because order is sorted.
        const double to = Globals::RoundToTenth(segments[index].end);
        // The window's left edge only moves right as the starts grow.
        first = std::lower_bound(first, rows.cend(), from - longest, startsBefore);
        for (auto row = first; row != rows.cend() && row->start < to; ++row) {
            // Still needed, because a short row inside the window may end before the segment
            // starts. A row that merely touches a bound does not count.
            if (row->end > from) visit(index, *row);
        }
    }
}

namespace {

bool ListAndSweep(const QString& where, const QVector<Segment>& segments,
                  const std::function<void(int segment, const Stored& row)>& visit) {
    // Without a database there is nothing to visit, which counts as success.
    if (!App::isConnected || !App::db) return true;
    QMap<Chromosome, QVector<int>> chromosomes;
    for (int index = 0; index < segments.size(); ++index)
        chromosomes[{segments[index].profileId, segments[index].chr}].append(index);
    try {
        Statement listing(*App::db,
                          "SELECT Id, RelativeId, Start_Point, End_Point, cMs FROM Matches WHERE "
                          "ProfileId = ? AND Chr = ?" +
                              where + " ORDER BY Start_Point");
        for (auto it = chromosomes.cbegin(); it != chromosomes.cend(); ++it)
            Sweep(Listing(listing, it.key()), segments, it.value(), visit);
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException("OverlapSweep", error, false);
        return false;
    }
    return true;
}

}  // namespace

bool ForEachOverlap(const QVector<Segment>& segments,
                    const std::function<void(int segment, const Stored& row)>& visit) {
    return ListAndSweep({}, segments, visit);
}

bool ForEachOverlapOfListed(const QVector<Segment>& segments,
                            const std::function<void(int segment, const Stored& row)>& visit) {
    // The condition follows directly on the chromosome's placeholder, hence the leading blank.
    return ListAndSweep(" AND " + ListedIds::InList("RelativeId"), segments, visit);
}

}  // namespace OverlapSweep
