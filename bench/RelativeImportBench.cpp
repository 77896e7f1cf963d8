// Measures a relatives import as the import thread runs it: generated lines in
// the FTDNA Family Finder layout go through the relative loop (parse, key
// lookups, relative writer, profile link) in batched transactions on an
// encrypted database: once into an empty database, once more over the
// relatives that the first run stored.

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <chrono>

#include "BenchDatabase.h"
#include "app/App.h"
#include "import/ImportWorker.h"
#include "import/RelativeImport.h"
#include "records/Profile.h"

namespace {

using namespace std::chrono_literals;

QStringList Lines(qint64 count) {
    QStringList lines;
    for (qint64 i = 0; i < count; ++i) {
        lines.append(QString("Kit %1 Person~~~~2024-01-02~2nd-4th~3rd~%2~20~~kit%1@example.org~"
                             "Smith/Jones~R1b~H1~note %1")
                         .arg(i)
                         .arg(7 + i % 70));
    }
    return lines;
}

void Run(const QStringList& lines) {
    auto profile = std::make_shared<Profile>();
    profile->Id = 1;
    RelativeImport::Settings settings;
    settings.InputColumns = "26:1;27:1;31:11;37:14;40:13;38:15;42:12;48:8";
    settings.MatchSource = "FTDNA";
    settings.UseCurrentProfile = true;
    settings.MinimumColumnCount = 15;
    settings.CurrentProfile = profile;
    settings.Options = App::Options;
    ImportSnapshot snapshot;
    snapshot.ImportType = Globals::eImportType::Relatives;
    snapshot.Lines = lines;
    snapshot.ProfileId = 1;
    snapshot.Options = App::Options;
    App::ImportState = App::ImportThreadState::Running;
    ImportWorker worker(std::move(snapshot),
                        std::make_unique<RelativeImport::RelativeImportLoop>(settings), 1min);
    worker.Run();
    App::ImportState = App::ImportThreadState::NotRunning;
    App::ErrorMessages.clear();
}

void Import(benchmark::State& state, bool overStored) {
    App::InitializeStaticArrays();
    const QStringList lines = Lines(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir folder;
        OpenBenchDatabase(folder);
        if (overStored) Run(lines);
        state.ResumeTiming();
        Run(lines);
        state.PauseTiming();
        App::db.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * lines.size());
}

void BM_NewRelatives(benchmark::State& state) { Import(state, false); }
void BM_StoredRelatives(benchmark::State& state) { Import(state, true); }

BENCHMARK(BM_NewRelatives)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoredRelatives)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
