// Times the alternate surname spellings window over a surname table of 20,000
// standard surnames holding 100,000 spellings: the load of the list from the
// stored table (the dictionary rebuilt, the list filled from it and shown),
// and one commit of a row's spellings. In the same run the bare query of the
// table's rows is stepped through, reading both texts: the floor the load is
// measured against, in rounds that alternate the two.

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "BenchDatabase.h"
#include "BenchTiming.h"
#include "app/App.h"
#include "db/Statement.h"
#include "import/gedcom/ui/UpdateSurnames.h"
#include "support/ScriptedPlatform.h"
#include "ui/ListBox.h"

namespace {

constexpr qint64 kStandardSurnames = 20000;
constexpr int kRounds = 5;

// Five spellings per standard surname, the standard surname among them.
void Seed() {
    App::db->Execute(kNumberSeries.arg(kStandardSurnames) +
                     "INSERT INTO Surnames (Surname, Alternate_List) SELECT 'Surname' || i, "
                     "'Surname' || i || ', Surname' || i || 'e, Surname' || i || 's, Surname' "
                     "|| i || 'es, Surname' || i || 'x' FROM n");
}

void StepBareQuery() {
    qint64 characters = 0;
    Statement rows(*App::db, "SELECT Surname, Alternate_List FROM Surnames ORDER BY Id");
    while (rows.Step()) {
        const Statement& row = rows;
        characters += row.Text(0).size() + row.Text(1).size();
    }
    benchmark::DoNotOptimize(characters);
}

void BM_LoadSurnameList(benchmark::State& state) {
    ScriptedPlatform platform;
    BenchMain main;
    MainLink::Install(&main);
    QTemporaryDir folder;
    OpenBenchDatabase(folder);
    Seed();
    App::LoadMySurnames();
    UpdateSurnames window(1.0f);
    window.show();
    ListBox& list = *window.SurnameList;
    for (auto _ : state) {
        const Timing load = Measure(
            StepBareQuery,
            [&] {
                App::LoadMySurnames();
                window.LoadMySurnames();
                list.Model().Publish();
            },
            kRounds);
        const Timing dictionary = Measure(
            StepBareQuery, [] { App::LoadMySurnames(); }, kRounds);
        const Timing listing = Measure(
            StepBareQuery,
            [&] {
                window.LoadMySurnames();
                list.Model().Publish();
            },
            kRounds);
        const int row = list.RowCount() / 2;
        int commits = 0;
        const Timing commit = Measure(
            StepBareQuery,
            [&] {
                window.SurnameList_CellClick(row, 1);
                list.Model().setData(list.Model().index(row, 1),
                                     list.Cell(row, 1) + ", Commit" + QString::number(++commits),
                                     Qt::EditRole);
            },
            kRounds);
        state.SetIterationTime(load.seconds);
        state.counters["bare ms"] = 1000 * std::min(load.bare, commit.bare);
        state.counters["load ms"] = 1000 * load.seconds;
        state.counters["load/bare"] = load.ratio;
        state.counters["dictionary ms"] = 1000 * dictionary.seconds;
        state.counters["list ms"] = 1000 * listing.seconds;
        state.counters["commit ms"] = 1000 * commit.seconds;
        state.counters["commit/bare"] = commit.ratio;
        state.counters["rows"] = double(list.RowCount());
        state.counters["names"] = double(App::MySurnames.size());
    }
    CloseBenchDatabase();
}

}  // namespace

BENCHMARK(BM_LoadSurnameList)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
