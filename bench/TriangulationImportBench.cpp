// Measures the triangulation and ICW import as the import thread runs it
// (batched transactions, one writer session) on an encrypted database: ICW
// files in the layout of the FTDNA ICW file, where every relative lists its
// 200 nearest relatives so that each pair comes in both orders, and
// triangulation files of 20 segments per pair.

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <chrono>

#include "app/App.h"
#include "import/ImportWorker.h"
#include "import/TriangulationImportLoop.h"

namespace {

using namespace std::chrono_literals;

constexpr qint64 kFTDNA = 2;
constexpr qint64 kListed = 200;

QString Key(qint64 relative) { return QString("B%1").arg(relative, 6, 10, QChar('0')); }

void OpenDatabase(const QTemporaryDir& folder, qint64 relatives) {
    App::db = std::make_unique<Database>(folder.filePath("bench.sqlite"));
    App::db->Create("bench key");
    App::isConnected = true;
    App::CreateDatabaseTables();
    App::db->Execute("BEGIN");
    for (qint64 id = 1; id <= relatives; ++id) {
        App::db->InsertRow("Relatives", {"Id", "Relative_Name"}, {id, Key(id)});
        App::db->InsertRow("MatchKeys", {"MatchSource", "MatchKey", "RelativeId"},
                           {kFTDNA, Key(id), id});
    }
    App::db->Execute("COMMIT");
}

// Six columns before the two keys, as the DNAGedcom ICW file has them.
QStringList ICWLines(qint64 count) {
    const qint64 relatives = count / kListed;
    QStringList lines;
    lines.reserve(count);
    for (qint64 i = 0; i < count; ++i) {
        const qint64 first = i / kListed;
        const qint64 step =
            i % kListed < kListed / 2 ? i % kListed + 1 : kListed / 2 - i % kListed - 1;
        const qint64 second = (first + step + relatives) % relatives;
        lines.append(QString("1~x~x~x~x~%1~%2").arg(Key(first + 1), Key(second + 1)));
    }
    return lines;
}

// Twenty segments per pair of neighbours, two on each of ten chromosomes; on
// every second chromosome the two overlap, so a quarter of the lines widen a row.
QStringList TriangulationLines(qint64 count) {
    QStringList lines;
    lines.reserve(count);
    for (qint64 i = 0; i < count; ++i) {
        const qint64 pair = i / 20;
        const qint64 segment = i % 20;
        const qint64 chr = segment / 2 + 1;
        const qint64 start = segment % 2 == 0 ? 10000000 : chr % 2 == 0 ? 15000000 : 40000000;
        lines.append(QString("%1~%2~%3~%4~%5~%6")
                         .arg(Key(pair + 1), Key(pair + 2))
                         .arg(chr)
                         .arg(start)
                         .arg(start + 8000000)
                         .arg(12.5));
    }
    return lines;
}

void Import(benchmark::State& state, const QStringList& lines, const QString& columnMap,
            qint64 relatives) {
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir folder;
        OpenDatabase(folder, relatives);
        App::InitializeStaticArrays();
        App::LogFileAvailable = false;
        App::ImportState = App::ImportThreadState::Running;
        ImportFields::Settings settings;
        settings.InputColumns = columnMap;
        settings.MatchSource = "FTDNA";
        settings.MinimumColumnCount = ImportFields::MinimumColumnCount(columnMap);
        ImportSnapshot snapshot;
        snapshot.ImportType = Globals::eImportType::ICWs;
        snapshot.Lines = lines;
        ImportWorker worker(std::move(snapshot),
                            std::make_unique<TriangulationImportLoop>(settings), 1min);
        state.ResumeTiming();
        worker.Run();
        state.PauseTiming();
        state.counters["rows"] = static_cast<double>(
            App::db->Query("SELECT count(*) FROM Triangulations", {}).Integer("count(*)"));
        App::ImportState = App::ImportThreadState::NotRunning;
        App::ErrorMessages.clear();
        App::db.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * lines.size());
}

void BM_ICWFile(benchmark::State& state) {
    const qint64 count = state.range(0);
    Import(state, ICWLines(count), "18:6;19:7", count / kListed);
}

void BM_TriangulationFile(benchmark::State& state) {
    const qint64 count = state.range(0);
    Import(state, TriangulationLines(count), "20:1;21:2;22:3;23:4;24:5;25:6", count / 20 + 1);
}

BENCHMARK(BM_ICWFile)->Arg(100000)->Arg(1000000)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_TriangulationFile)->Arg(20000)->Arg(200000)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
