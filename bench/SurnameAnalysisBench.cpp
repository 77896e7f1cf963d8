// Times the surname analysis over 10,000, 30,000 and 100,000 relatives with
// 10 tree rows each (up to 1,000,000 Ahnentafel rows, 5,000 surnames): the load of every relative (its
// trees, the entries sorted and the common surnames), the same load while a
// tenth of the rows still lack their standard surname (filled in one
// transaction), and the ancestors of one surname. In the same run the same
// queries are stepped bare, and the fill is measured against one bare UPDATE
// of the same rows, in rounds that alternate the two. "x smallest" gives each
// time over its time at 10,000 relatives.

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "AnalysisBenchKit.h"
#include "BenchDatabase.h"
#include "BenchTiming.h"
#include "analysis/SurnameAnalysis.h"
#include "app/App.h"
#include "db/ListedIds.h"
#include "db/Transaction.h"

namespace {

constexpr int kRounds = 5;
constexpr int kFillRounds = 3;
const QString kSurname = "Surname7";

void Seed(qint64 relatives) {
    Transaction work(*App::db);
    App::db->Execute(kNumberSeries.arg(relatives) +
                     "INSERT INTO Relatives (Id, Relative_Name) SELECT i, 'Relative ' || i FROM n");
    App::db->Execute(kNumberSeries.arg(relatives * 10) +
                     "INSERT INTO Ahnentafel (Id, RelativeId, Sequence, Name, Surname, BirthYear, "
                     "BirthPlace, DeathYear, DeathPlace, GrpName, StdSurname) SELECT i, (i - 1) / "
                     "10 + 1, (i - 1) % 10 + 1, 'Person ' || i, 'Surname' || (i % 5000), 1800, "
                     "'Place', 1870, 'Place', 'Group', 'Surname' || (i % 5000) FROM n");
    work.Commit();
}

// The relatives whose trees hold the surname, as the seed places it.
QVector<qint64> Carriers(qint64 relatives) {
    QVector<qint64> ids;
    for (qint64 row = 7; row <= relatives * 10; row += 5000) ids.append((row - 1) / 10 + 1);
    return ids;
}

const QString kTrees =
    "SELECT RelativeId, Id, StdSurname, Surname FROM Ahnentafel WHERE RelativeId IN (SELECT Id "
    "FROM temp.ListedIds) AND Name <> '' ORDER BY RelativeId, Id";
const QString kAncestors =
    "SELECT Id, RelativeId, StdSurname, Name, BirthYear, BirthPlace, DeathYear, DeathPlace, "
    "GrpName FROM Ahnentafel WHERE RelativeId IN (SELECT Id FROM temp.ListedIds) AND Name <> '' "
    "ORDER BY Id";
const QString kEmptyTenth = "UPDATE Ahnentafel SET StdSurname = '' WHERE Id % 10 = 0";
const QString kBareFill =
    "UPDATE Ahnentafel SET StdSurname = Surname WHERE StdSurname = '' AND Name <> ''";

double BareListed(const QVector<qint64>& ids, const QString& query) {
    const ListedIds listed(*App::db, ids);
    return BareSeconds({query});
}

// The bare read of the trees, then one bare UPDATE of the rows to fill.
void BareFill(const QVector<qint64>& ids) {
    BareListed(ids, kTrees);
    Transaction work(*App::db);
    App::db->Execute(kBareFill);
    work.Commit();
}

qsizetype Load(const QVector<qint64>& ids) {
    const auto collected = SurnameAnalysis::Collect(ids);
    return SurnameAnalysis::CommonSurnames(collected->surnames, collected->relativeIds).size();
}

// Each round empties a tenth of the standard surnames before the bare work
// and before the load, untimed.
Timing MeasureFill(const QVector<qint64>& ids) {
    Timing timing{1e9, 0, 1e9};
    QVector<double> ratios;
    for (int round = 0; round < kFillRounds; ++round) {
        App::db->Execute(kEmptyTenth);
        double start = ThreadSeconds();
        BareFill(ids);
        const double bare = ThreadSeconds() - start;
        App::db->Execute(kEmptyTenth);
        start = ThreadSeconds();
        Load(ids);
        const double run = ThreadSeconds() - start;
        timing.seconds = std::min(timing.seconds, run);
        timing.bare = std::min(timing.bare, bare);
        ratios.append(run / bare);
    }
    timing.ratio = Median(ratios);
    return timing;
}

void BM_SurnameAnalysis(benchmark::State& state) {
    BenchMain main;
    MainLink::Install(&main);
    QTemporaryDir folder;
    OpenBenchDatabase(folder);
    App::db->Execute("PRAGMA cache_size = -262144");
    const qint64 relatives = state.range(0);
    Seed(relatives);
    const QVector<qint64> all = AllRelatives(relatives);
    const QVector<qint64> carriers = Carriers(relatives);
    for (auto _ : state) {
        qsizetype common = 0;
        const Timing load = Measure([&] { BareListed(all, kTrees); },
                                    [&] { common = Load(all); }, kRounds);
        const Timing fill = MeasureFill(all);
        const auto collected = SurnameAnalysis::Collect(all);
        qsizetype ancestors = 0;
        const Timing surname = Measure(
            [&] { BareListed(carriers, kAncestors); },
            [&] {
                ancestors = SurnameAnalysis::AncestorsOf(kSurname, collected->surnames,
                                                         collected->relativeIds)
                                ->size();
            },
            kRounds);
        state.SetIterationTime(load.seconds + fill.seconds + surname.seconds);
        Report(state, "load", load);
        Report(state, "load with fill", fill);
        Report(state, "surname", surname);
        Growth(state, "load", relatives, load);
        Growth(state, "load with fill", relatives, fill);
        Growth(state, "surname", relatives, surname);
        state.counters["common surnames"] = double(common);
        state.counters["ancestors"] = double(ancestors);
    }
    CloseBenchDatabase();
}

}  // namespace

BENCHMARK(BM_SurnameAnalysis)
    ->Arg(10000)
    ->Arg(30000)
    ->Arg(100000)
    ->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
