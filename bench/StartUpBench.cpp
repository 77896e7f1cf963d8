// Times opening a database as the program does at start-up, on an encrypted
// file of 0, 1,000,000 and 2,000,000 segments. The open must not grow with the
// file: the figure printed beside each is the time over the empty file's. In
// the same run the bare connection (key, first read) is timed as its floor.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <vector>

#include "BenchDatabase.h"
#include "db/DatabaseKey.h"
#include "db/Transaction.h"
#include "support/ScriptedPlatform.h"

namespace {

constexpr int kRounds = 5;

void Seed(qint64 segments) {
    if (segments == 0) return;
    App::db->InsertRow("Profiles", {"Name"}, {"Profile Person"});
    Transaction work(*App::db);
    App::db->Execute(kNumberSeries.arg(segments / 50) +
                     "INSERT INTO Relatives (Id, Relative_Name) SELECT i, 'Relative ' || i FROM n");
    App::db->Execute(kNumberSeries.arg(segments) +
                     "INSERT INTO Matches (ProfileId, RelativeId, Relative_Name, Match_Source, "
                     "Side, Chr, Start_Point, End_Point, cMs, SNPs) SELECT 1, 1 + i % " +
                     QString::number(segments / 50) +
                     ", 'Relative', 1 + i % 6, '?', 1 + (i / 7) % 23, (i * 37 % 2400) / 10.0, "
                     "(i * 37 % 2400) / 10.0 + 2.5 + i % 30, 7 + i % 60, 500 + i % 900 FROM n");
    work.Commit();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double OpenSeconds() {
    App::db.reset();
    App::isConnected = false;
    QElapsedTimer clock;
    clock.start();
    App::isConnected = App::OpenDatabase();
    const double seconds = clock.nsecsElapsed() / 1e9;
    if (!App::isConnected) throw std::runtime_error("the database did not open");
    return seconds;
}

double BareConnectSeconds(const QString& path) {
    Database db(path);
    QElapsedTimer clock;
    clock.start();
    if (!db.Connect(Globals::DatabaseKey())) throw std::runtime_error("no connection");
    db.Query("SELECT count(*) FROM sqlite_master");
    return clock.nsecsElapsed() / 1e9;
}

double emptyOpen = 0;

void BM_StartUpOpen(benchmark::State& state) {
    const qint64 segments = state.range(0);
    for (auto _ : state) {
        QTemporaryDir home;
        qputenv("HOME", home.path().toUtf8());
        QDir(home.path()).mkpath("Documents/Tesselkin");
        ScriptedPlatform platform;
        BenchMain main;
        MainLink::Install(&main);
        App::InitializeApp();
        const QString path = QDir(App::DataFolderPath()).filePath("StartUp.sqlite");
        App::CreateTSKDatabase(path);
        App::isConnected = App::OpenDatabase();
        Seed(segments);
        App::SaveOptions();

        std::vector<double> opens, bare;
        for (int round = 0; round < kRounds; ++round) {
            opens.push_back(OpenSeconds());
            App::db->Close();
            bare.push_back(BareConnectSeconds(path));
        }
        const double open = Median(opens);
        if (segments == 0) emptyOpen = open;
        state.SetIterationTime(open);
        state.counters["segments"] = double(segments);
        state.counters["open s"] = open;
        state.counters["bare connect s"] = Median(bare);
        state.counters["over empty s"] = open - emptyOpen;
        CloseBenchDatabase();
    }
}

BENCHMARK(BM_StartUpOpen)
    ->Arg(0)
    ->Arg(1000000)
    ->Arg(2000000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
