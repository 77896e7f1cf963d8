// Measures the segment writers as an import drives them: generated segment
// lines of 50 segments per relative go through the store step (key lookup,
// merge, duplicate test, new row with its relative) in one transaction on an
// encrypted database, with and without a writer session.

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <random>

#include "app/App.h"
#include "db/Transaction.h"
#include "records/Match.h"
#include "records/WriterSession.h"

namespace {

struct Line {
    QString key;
    qint64 chr;
    double start;
    double end;
    double cM;
};

QVector<Line> Lines(qint64 count) {
    std::mt19937 random(42);
    std::uniform_int_distribution<int> chromosome(1, 23);
    std::uniform_real_distribution<double> start(1, 200), length(1, 30), cM(7, 80);
    QVector<Line> lines;
    for (qint64 i = 0; i < count; ++i) {
        const double from = start(random);
        lines.append({QString("Kit %1").arg(i / 50), chromosome(random), from,
                      from + length(random), cM(random)});
    }
    return lines;
}

void OpenDatabase(const QTemporaryDir& folder) {
    App::db = std::make_unique<Database>(folder.filePath("bench.sqlite"));
    App::db->Create("bench key");
    App::isConnected = true;
    App::CreateDatabaseTables();
    App::db->InsertRow("Profiles", {"Name"}, {"Profile Person"});
}

void StoreSegment(const Line& line) {
    Match segment;
    segment.ProfileId = 1;
    segment.ProfileName = "Profile Person";
    segment.MatchKey = line.key;
    segment.MatchSource = 2;
    segment.RelativeName = line.key;
    segment.RelativeData.DataSource = 2;
    segment.Chr = line.chr;
    segment.Start_Point = line.start;
    segment.End_Point = line.end;
    segment.cMS = line.cM;
    segment.RelativeId = Writer::ToRelativeId(line.key, 2);
    if (segment.MatchMerged() || segment.IsDuplicate()) return;
    segment.AddMatchToDatabase();
}

void Import(benchmark::State& state, bool withSession) {
    const QVector<Line> lines = Lines(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir folder;
        OpenDatabase(folder);
        App::ImportState = App::ImportThreadState::Running;
        state.ResumeTiming();
        {
            Transaction batch(*App::db);
            std::optional<WriterSession> session;
            if (withSession) session.emplace();
            for (const Line& line : lines) StoreSegment(line);
            session.reset();
            batch.Commit();
        }
        state.PauseTiming();
        App::ImportState = App::ImportThreadState::NotRunning;
        App::ErrorMessages.clear();
        App::db.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * lines.size());
}

void BM_SegmentsWithSession(benchmark::State& state) {
    Import(state, true);
}
void BM_SegmentsWithoutSession(benchmark::State& state) {
    Import(state, false);
}

BENCHMARK(BM_SegmentsWithSession)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SegmentsWithoutSession)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
