// Times the start of the program as a user has it: a file made by the program
// and used once (its settings row, two profiles, the options saved; two thirds
// of the segments have a side and a group, one in fifteen an MRCA), opened
// through the real main window up to the first idle moment of the event loop,
// on files of 0, 1,000,000 and 2,000,000 segments. Each start runs in a
// process of its own, as a user's does, and reports its time by phase and its
// peak and idle resident memory. The bare baseline, in the same run and taking
// turns with it, is a process that connects to the same file with the key,
// reads its settings row and profiles and shows a plain window of the main
// window's size to its first idle moment.

#include <benchmark/benchmark.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMainWindow>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

#include "BenchDatabase.h"
#include "ChildRuns.h"
#include "app/DatabaseLock.h"
#include "db/DatabaseKey.h"
#include "db/Transaction.h"
#include "support/ScriptedPlatform.h"
#include "ui/Main.h"

namespace {

constexpr int kRounds = 5;
constexpr const char* kStartArgument = "--start-child";
constexpr const char* kBareArgument = "--bare-child";


// Kilobytes of a line of /proc/self/status, such as "VmRSS" or "VmHWM" (the peak).
double StatusKilobytes(const char* field) {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(line.indexOf(':') + 1).trimmed().split(' ')[0].toDouble();
    return 0;
}

// Runs the event loop until it is about to wait for an event: the first idle moment.
void RunToFirstIdle() {
    QEventLoop loop;
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                     &loop, &QEventLoop::quit, Qt::DirectConnection);
    loop.exec();
}

void Report(const std::vector<std::pair<const char*, double>>& values) {
    for (const auto& [name, value] : values) std::printf("%s=%.6f\n", name, value);
    std::fflush(stdout);
}

// The child's start: the program's own start with its main window.
int StartChild() {
    ScriptedPlatform platform;
    QElapsedTimer clock;
    clock.start();
    Main window;
    MainLink::Install(&window);
    window.show();
    const double built = clock.nsecsElapsed() / 1e9;
    App::Event_Open();
    const double opened = clock.nsecsElapsed() / 1e9;
    if (!App::isConnected) return 2;
    RunToFirstIdle();
    const double idle = clock.nsecsElapsed() / 1e9;
    Report({{"window", built},
            {"open", opened - built},
            {"events", idle - opened},
            {"idle", idle},
            {"peak_mb", StatusKilobytes("VmHWM") / 1024},
            {"idle_mb", StatusKilobytes("VmRSS") / 1024}});
    App::isClosing = true;
    MainLink::Install(nullptr);
    return 0;
}

// The bare child: the same file connected and read, a plain window shown.
int BareChild(const QString& path) {
    QElapsedTimer clock;
    clock.start();
    Database db(path);
    if (!db.Connect(Globals::DatabaseKey())) return 2;
    db.Query("SELECT * FROM Settings");
    db.Query("SELECT * FROM Profiles ORDER BY Profile_Order");
    QMainWindow window;
    window.resize(1280, 720);
    window.show();
    RunToFirstIdle();
    Report({{"idle", clock.nsecsElapsed() / 1e9},
            {"peak_mb", StatusKilobytes("VmHWM") / 1024},
            {"idle_mb", StatusKilobytes("VmRSS") / 1024}});
    return 0;
}

void Seed(qint64 segments) {
    const qint64 relatives = std::max<qint64>(1, segments / 50);
    Transaction work(*App::db);
    App::db->Execute(kNumberSeries.arg(relatives) +
                     "INSERT INTO Relatives (Relative_Name) SELECT 'Relative ' || i FROM n");
    App::db->Execute(kNumberSeries.arg(relatives) +
                     "INSERT INTO RelativeToProfile (RelativeId, ProfileId, DNA_Shared) "
                     "SELECT i, 1, 20 + i % 200 FROM n");
    if (segments > 0)
        App::db->Execute(kNumberSeries.arg(segments) +
                         "INSERT INTO Matches (ProfileId, RelativeId, Relative_Name, Match_Source, "
                         "Side, Grp, Paternal_MRCA, Maternal_MRCA, Chr, Start_Point, End_Point, "
                         "cMs, SNPs) SELECT 1, 1 + i % " +
                         QString::number(relatives) +
                         ", 'Relative', 1 + i % 6, substr('PM?', 1 + i % 3, 1), "
                         "CASE WHEN i % 3 < 2 THEN 'Group ' || (i % 40) END, "
                         "CASE WHEN i % 30 = 0 THEN 'Olof Holm' END, "
                         "CASE WHEN i % 30 = 1 THEN 'Anna Berg' END, 1 + (i / 7) % 23, "
                         "(i * 37 % 2400) / 10.0, (i * 37 % 2400) / 10.0 + 2.5 + i % 30, "
                         "7 + i % 60, 500 + i % 900 FROM n");
    work.Commit();
}

// A file made by the program and used once: started with the main window,
// given two profiles and the segments, and closed as the program closes.
QString MakeUsedFile(qint64 segments) {
    ScriptedPlatform platform;
    Main window;
    MainLink::Install(&window);
    App::InitializeApp();
    App::GetDefaultFolder();
    const QString path = QDir(App::DataFolderPath()).filePath("StartUp.sqlite");
    if (!App::CreateTSKDatabase(path)) throw std::runtime_error("no database");
    App::db.reset();
    App::isConnected = false;
    App::Event_Open();
    if (!App::isConnected) throw std::runtime_error("the database did not open");
    App::db->InsertRow("Profiles", {"Name", "Profile_Initials", "Profile_Order"},
                       {QString("Pat Holm"), QString("PH"), 0});
    App::db->InsertRow("Profiles", {"Name", "Profile_Initials", "Profile_Order"},
                       {QString("Quinn Holm"), QString("QH"), 1});
    Seed(segments);
    window.LoadProfileNames();
    App::SaveSettings();
    App::dbExecute("ANALYZE");
    App::SaveOptions();
    App::isClosing = true;
    App::db.reset();
    App::isConnected = false;
    Globals::UnlockDatabase();
    App::isClosing = false;
    MainLink::Install(nullptr);
    return path;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double emptyIdle = 0;
double emptyIdleMb = 0;
double emptyBare = 0;

void BM_StartUpToIdle(benchmark::State& state) {
    const qint64 segments = state.range(0);
    for (auto _ : state) {
        QTemporaryDir home;
        qputenv("HOME", home.path().toUtf8());
        QDir(home.path()).mkpath("Documents");
        const QString path = MakeUsedFile(segments);

        std::map<QString, std::vector<double>> start, bare;
        for (int round = 0; round < kRounds; ++round) {
            for (const auto& [name, value] : RunChild({kStartArgument}, 600000))
                start[name].push_back(value);
            for (const auto& [name, value] : RunChild({kBareArgument, path}, 600000))
                bare[name].push_back(value);
        }
        const double idle = Median(start["idle"]);
        const double idleMb = Median(start["idle_mb"]);
        const double bareIdle = Median(bare["idle"]);
        if (segments == 0) {
            emptyIdle = idle;
            emptyIdleMb = idleMb;
            emptyBare = bareIdle;
        }
        state.SetIterationTime(idle);
        state.counters["segments"] = double(segments);
        state.counters["idle s"] = idle;
        state.counters["window s"] = Median(start["window"]);
        state.counters["open s"] = Median(start["open"]);
        state.counters["events s"] = Median(start["events"]);
        state.counters["over empty s"] = idle - emptyIdle;
        state.counters["growth"] = emptyIdle > 0 ? idle / emptyIdle : 1;
        state.counters["bare s"] = bareIdle;
        state.counters["bare growth"] = emptyBare > 0 ? bareIdle / emptyBare : 1;
        state.counters["ratio"] = idle / bareIdle;
        state.counters["peak MB"] = Median(start["peak_mb"]);
        state.counters["idle MB"] = idleMb;
        state.counters["idle over empty MB"] = idleMb - emptyIdleMb;
        state.counters["bare idle MB"] = Median(bare["idle_mb"]);
    }
}

BENCHMARK(BM_StartUpToIdle)
    ->Arg(0)
    ->Arg(1000000)
    ->Arg(2000000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.value(1) == kStartArgument) return StartChild();
    if (arguments.value(1) == kBareArgument) return BareChild(arguments.value(2));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
