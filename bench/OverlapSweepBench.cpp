// Times listing the overlapping segments of every segment of one relative with
// 2,000 segments, on a profile with 1,000,000 segments of 20,000 relatives in
// an encrypted database, by the ordered sweep. In the same run the bare
// ordered listing of the chromosomes the sweep reads is read into rows by a
// plain prepared statement: the floor the sweep is measured against.

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <mutex>
#include <sqlite3.h>
#include <vector>

#include "BenchDatabase.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "segments/OverlapSweep.h"

namespace {

constexpr qint64 kRelatives = 20000;
constexpr qint64 kSegments = 1000000;
constexpr qint64 kOwnSegments = 2000;
constexpr int kRounds = 5;

// Relative 1 holds every 500th segment; the rest spread over the others.
void Seed() {
    Transaction work(*App::db);
    App::db->Execute(kNumberSeries.arg(kRelatives) +
                     "INSERT INTO Relatives (Id, Relative_Name) SELECT i, 'Relative ' || i FROM n");
    App::db->Execute(
        kNumberSeries.arg(kSegments) +
        "INSERT INTO Matches (ProfileId, RelativeId, Relative_Name, Match_Source, Side, Chr, "
        "Start_Point, End_Point, cMs) SELECT 1, CASE WHEN i % " +
        QString::number(kSegments / kOwnSegments) + " = 0 THEN 1 ELSE 2 + i % " +
        QString::number(kRelatives - 1) +
        " END, 'Relative', 1 + i % 6, '?', 1 + (i / 7) % 23, (i * 37 % 2400) / 10.0, "
        "(i * 37 % 2400) / 10.0 + 2.5 + i % 30, 7 + i % 60 FROM n");
    work.Commit();
    App::db->Execute("ANALYZE");
}

QVector<OverlapSweep::Segment> OwnSegments() {
    QVector<OverlapSweep::Segment> segments;
    Statement own(
        *App::db,
        "SELECT ProfileId, Chr, Start_Point, End_Point FROM Matches WHERE RelativeId = 1");
    while (own.Step())
        segments.append({own.Integer(0), own.Integer(1), own.Double(2), own.Double(3)});
    return segments;
}

double SweepSeconds(const QVector<OverlapSweep::Segment>& segments, qint64& found) {
    found = 0;
    QElapsedTimer clock;
    clock.start();
    OverlapSweep::ForEachOverlap(segments, [&found](int, const OverlapSweep::Stored&) { ++found; });
    return clock.nsecsElapsed() / 1e9;
}

// The bare listing: the same five columns of every row of each chromosome
// read by a plain prepared statement into rows in memory.
double ListingSeconds() {
    QElapsedTimer clock;
    clock.start();
    std::lock_guard lock(App::db->Mutex());
    sqlite3_stmt* listing = nullptr;
    sqlite3_prepare_v2(App::db->Handle(),
                       "SELECT Id, RelativeId, Start_Point, End_Point, cMs FROM Matches WHERE "
                       "ProfileId = ? AND Chr = ? ORDER BY Start_Point",
                       -1, &listing, nullptr);
    qint64 listed = 0;
    for (qint64 chr = 1; chr <= 23; ++chr) {
        std::vector<OverlapSweep::Stored> rows;
        sqlite3_reset(listing);
        sqlite3_bind_int64(listing, 1, 1);
        sqlite3_bind_int64(listing, 2, chr);
        while (sqlite3_step(listing) == SQLITE_ROW)
            rows.push_back({sqlite3_column_int64(listing, 0), sqlite3_column_int64(listing, 1),
                            sqlite3_column_double(listing, 2), sqlite3_column_double(listing, 3),
                            sqlite3_column_double(listing, 4)});
        listed += qint64(rows.size());
    }
    sqlite3_finalize(listing);
    benchmark::DoNotOptimize(listed);
    return clock.nsecsElapsed() / 1e9;
}

double Median(QVector<double> values) {
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

void BM_OverlapsOfARelativesSegments(benchmark::State& state) {
    QTemporaryDir folder;
    OpenBenchDatabase(folder);
    Seed();
    const QVector<OverlapSweep::Segment> segments = OwnSegments();
    for (auto _ : state) {
        QVector<double> sweeps, listings, ratios;
        qint64 found = 0;
        for (int round = 0; round < kRounds; ++round) {
            const double listing = ListingSeconds();
            const double sweep = SweepSeconds(segments, found);
            listings.append(listing);
            sweeps.append(sweep);
            ratios.append(sweep / listing);
        }
        state.counters["segments"] = double(segments.size());
        state.counters["overlaps"] = double(found);
        state.counters["sweep_s"] = Median(sweeps);
        state.counters["listing_s"] = Median(listings);
        state.counters["ratio"] = Median(ratios);
    }
    CloseBenchDatabase();
}

BENCHMARK(BM_OverlapsOfARelativesSegments)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
