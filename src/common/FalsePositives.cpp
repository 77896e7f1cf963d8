/*
 * Holds the stored false-positive regions in memory and tests segments against them.
 * LoadFalsePositives fills a list of its own from the database and then swaps it in under the
 * mutex. isFalsePositive takes a copy under the same mutex and searches that copy, so a reload
 * during the search does not disturb it.
 */
#include "common/FalsePositives.h"

#include <mutex>

#include "app/App.h"
#include "db/DatabaseError.h"
#include "db/DatabaseReport.h"

namespace {

// Guards the swap of App::FalsePositives against the import thread's reads.
std::mutex regionsMutex;

// QVector shares its data until one side changes, so the lock is held just briefly.
QVector<FalsePositive> RegionsSnapshot() {
    std::lock_guard lock(regionsMutex);
    return App::FalsePositives;
}

}  // namespace

void App::LoadFalsePositives() {
    QVector<FalsePositive> regions;
    std::optional<RowSet> rows = GetData("SELECT * FROM FalsePositiveSegments ORDER BY Id");
    try {
        for (; rows && !rows->AfterLastRow(); rows->MoveToNextRow()) {
            regions.append(FalsePositive(rows->Integer("Chr"), rows->Integer("ProfileId"),
                                         rows->Double("Start_Point") * 1000000.0,
                                         rows->Double("End_Point") * 1000000.0,
                                         rows->Integer("Id")));
        }
    } catch (const DatabaseError& error) {
        Globals::myDatabaseException("UpdateFalsePositives", error, false);
    }
    // Locked after the rows are read, so that readers do not wait for the database.
    std::lock_guard lock(regionsMutex);
    FalsePositives = regions;
}

namespace Globals {

bool isInFalsePositiveRegion(const FalsePositive& region, double start, double end) {
    // Needed beside the margin test: for a region 100 to 200, a segment 201 to 203 would pass the
    // test below, although it does not touch the region. A segment 96 to 204 passes both; one that
    // starts at 95 sticks out by the full 5 and fails.
    if (region.EndPoint < start || end < region.StartPoint) return false;
    return region.StartPoint - start < kFalsePositiveMargin &&
           end - region.EndPoint < kFalsePositiveMargin;
}

bool isFalsePositive(qint64 chr, qint64 profileId, double start, double end) {
    const QVector<FalsePositive> regions = RegionsSnapshot();
    for (const FalsePositive& region : regions) {
        if (region.Chr == chr && region.ProfileId == profileId &&
            isInFalsePositiveRegion(region, start, end))
            return true;
    }
    return false;
}

}  // namespace Globals
