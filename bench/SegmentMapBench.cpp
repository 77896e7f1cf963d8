// Times loading the whole segment map page (23 strips, their tiles and the
// page's list of map segments) for a profile with 1,000,000 segments of 20,000
// relatives in an encrypted database, of which about 70,000 are tied to an
// ancestor (an MRCA name or a relative with the status "MRCA"), and 2,000
// stored map segments. In the same run the very statements that the load ran,
// with their values, are run again by plain prepared statements that keep
// every column of every row as its stored type: the floor the load is
// measured against. A resize of every strip, which lays the
// kept tiles out again, is timed too.

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>

#include "BenchDatabase.h"
#include "BenchTiming.h"
#include "StatementRecorder.h"
#include "app/App.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "segments/ui/ChrSegmentContainer.h"
#include "segments/ui/SegmentContainer.h"
#include "support/ScriptedPlatform.h"

namespace {

constexpr qint64 kRelatives = 20000;
constexpr qint64 kSegments = 1000000;
constexpr qint64 kStored = 2000;
constexpr int kRounds = 7;

// Set-based seeding: every table filled by one statement over a number series.
void Seed() {
    Transaction work(*App::db);
    App::db->Execute(kNumberSeries.arg(kRelatives) +
                     "INSERT INTO Relatives (Id, Relative_Name, Status) "
                     "SELECT i, 'Relative ' || i, i % 16 FROM n");
    App::db->Execute(kNumberSeries.arg(kSegments) +
                     "INSERT INTO Matches (ProfileId, RelativeId, Relative_Name, Match_Source, "
                     "Side, Grp, Chr, Start_Point, End_Point, cMs, Paternal_MRCA, Maternal_MRCA) "
                     "SELECT 1, 1 + i % " +
                     QString::number(kRelatives) + ", 'Relative ' || (1 + i % " +
                     QString::number(kRelatives) +
                     "), 1 + i % 6, substr('MP?B', 1 + i % 4, 1), 'Group ' || (i % 40), "
                     "1 + (i / 7) % 23, (i * 37 % 2400) / 10.0, (i * 37 % 2400) / 10.0 + 2.5 + "
                     "i % 30, 7 + i % 60, CASE WHEN i % 100 = 0 THEN 'Al Lee (' || (2 + i % 5) "
                     "|| ')' ELSE '' END, CASE WHEN i % 101 = 0 THEN 'Eve Doe' ELSE '' END FROM n");
    App::db->Execute(kNumberSeries.arg(kStored) +
                     "INSERT INTO Segments (ProfileId, SegmentName, Generation, Layer, Chr, "
                     "Start_Point, End_Point, Side, IsStatic, Description) "
                     "SELECT 1, 'Group ' || (i % 40), 2 + i % 6, 0, 1 + i % 23, (i * 13 % 2000) "
                     "/ 10.0, (i * 13 % 2000) / 10.0 + 5, substr('MP', 1 + i % 2, 1), i % 2, "
                     "'stored ' || i FROM n");
    App::db->Execute(kNumberSeries.arg(40) +
                     "INSERT INTO GroupNames (GroupName, ColorMe) SELECT 'Group ' || i, "
                     "'&h00FF00' FROM n");
    work.Commit();
    App::db->Execute("ANALYZE");
}

double LoadSeconds(SegmentContainer& page) {
    QElapsedTimer clock;
    clock.start();
    page.LoadSegmentMap();
    return clock.nsecsElapsed() / 1e9;
}

double ResizeSeconds(SegmentContainer& page, double factor) {
    QElapsedTimer clock;
    clock.start();
    for (ChrSegmentContainer* strip : page.ChrSegmentContainers)
        strip->resize(int(strip->StartingWidth * factor), strip->height());
    return clock.nsecsElapsed() / 1e9;
}

int Tiles(const SegmentContainer& page) {
    int tiles = 0;
    for (const ChrSegmentContainer* strip : page.ChrSegmentContainers)
        tiles += int(strip->PaternalSegments.size() + strip->MaternalSegments.size());
    return tiles;
}

void BM_LoadSegmentMap(benchmark::State& state) {
    ScriptedPlatform platform;
    QTemporaryDir folder;
    OpenBenchDatabase(folder);
    Seed();
    BenchMain main;
    MainLink::Install(&main);
    SegmentContainer page;
    page.show();  // hidden strips get their resizes only when shown
    // Loads write widened stored segments back; a stored segment that grew can
    // take in more at the next load, so the loads are repeated until none writes.
    QStringList statements;
    int writingLoads = 0;
    for (bool writes = true; writes && writingLoads < 20;) {
        StatementRecorder recorder;
        page.LoadSegmentMap();
        statements = recorder.statements;
        writes = !statements.filter("UPDATE Segments").isEmpty();
        writingLoads += writes;
    }
    for (auto _ : state) {
        QVector<double> loads, bares, resizes;
        for (int round = 0; round < kRounds; ++round) {
            loads.append(LoadSeconds(page));
            bares.append(BareSeconds(statements));
            App::AppLoaded = true;
            resizes.append(ResizeSeconds(page, round % 2 ? 1.0 : 1.5));
            App::AppLoaded = false;
        }
        const double load = Median(loads);
        const double bare = Median(bares);
        state.SetIterationTime(load);
        state.counters["load ms"] = load * 1000;
        state.counters["bare ms"] = bare * 1000;
        state.counters["load/bare"] = load / bare;
        state.counters["resize ms"] = Median(resizes) * 1000;
        state.counters["map segments"] = double(page.MapSegments.size());
        state.counters["tiles"] = Tiles(page);
        state.counters["queries"] = double(statements.size());
        state.counters["writing loads"] = writingLoads;
    }
    CloseBenchDatabase();
}

}  // namespace

BENCHMARK(BM_LoadSegmentMap)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
