// The memory that the maintenance commands leave behind, on files of 114,000,
// 342,000 and 1,140,000 segments (one relative per 39 segments, as a user's
// 29,000 relatives and 1.14 million segments): the program is started with
// its main window on the file, then backs it up, restores the backup, removes
// defrags it, removes all segment, triangulation and ICW data (with the
// defrag that follows) and reopens the file. After each step it reports its resident memory and
// the engine's own count of the bytes it holds (and its highest count during
// the step). The bare baseline, in the same run, is a process that does the
// same work with plain engine calls on one connection with the same page
// cache: it copies the file, closes its connection, copies the backup back
// and connects again, vacuums, deletes the rows and vacuums, and connects again.
// Each runs in a process of its own, as a user's program does.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <vector>

#include "BenchDatabase.h"
#include "ChildRuns.h"
#include "BenchGrowth.h"
#include "app/DatabaseLock.h"
#include "db/DatabaseKey.h"
#include "db/DatabaseReport.h"
#include "db/Transaction.h"
#include "maintenance/CleanupRoutines.h"
#include "support/ScriptedPlatform.h"
#include "ui/Main.h"

namespace {

constexpr const char* kAppArgument = "--app-child";
constexpr const char* kBareArgument = "--bare-child";
constexpr const char* kSteps[] = {"open", "backup", "restore", "defrag", "remove_all", "reopen"};


double ResidentMb() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS"))
            return line.mid(line.indexOf(':') + 1).trimmed().split(' ')[0].toDouble() / 1024;
    return 0;
}

// The step's figures: resident MB, the engine's MB now and its highest during the step.
void Report(const char* step) {
    const double mb = 1024.0 * 1024.0;
    std::printf("%s_rss=%.3f\n%s_used=%.3f\n%s_high=%.3f\n", step, ResidentMb(), step,
                sqlite3_memory_used() / mb, step, sqlite3_memory_highwater(1) / mb);
    std::fflush(stdout);
}

void Require(bool done, const char* what) {
    if (!done) throw std::runtime_error(what);
}

int AppChild(const QString& path) {
    ScriptedPlatform platform;
    Main window;
    MainLink::Install(&window);
    window.show();
    App::Event_Open();
    if (!App::isConnected || App::Options.dbFolder != QDir::toNativeSeparators(path)) return 2;
    QCoreApplication::processEvents();
    Report("open");
    const QString backup = QDir(App::GetBackupFolder()).filePath("Memory_Backup.sqlite");
    App::CopyDatabase("backed up", {}, backup, false);
    Require(QFile::exists(backup), "no backup");
    QCoreApplication::processEvents();
    Report("backup");
    App::CopyDatabase("Database restored", backup, App::Options.dbFolder, false);
    Require(App::isConnected, "the restore did not open");
    QCoreApplication::processEvents();
    Report("restore");
    platform.answers = {Platform::Answer::Action};
    Globals::Vacuum();
    QCoreApplication::processEvents();
    Report("defrag");
    platform.answers = {Platform::Answer::Action, Platform::Answer::Action};
    CleanupRoutines::RemoveSegmentData();
    Require(App::db->Query("SELECT count(*) FROM Matches").Value(0).toLongLong() == 0,
            "the segments stayed");
    QCoreApplication::processEvents();
    Report("remove_all");
    App::db->Close();
    App::isConnected = App::OpenDatabase();
    Require(App::isConnected, "the reopen failed");
    QCoreApplication::processEvents();
    Report("reopen");
    App::isClosing = true;
    MainLink::Install(nullptr);
    return 0;
}

// The plain engine calls of the same work.
sqlite3* BareOpen(const QString& path) {
    sqlite3* db = nullptr;
    const QByteArray key = Globals::DatabaseKey();
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE,
                        nullptr) != SQLITE_OK ||
        sqlite3_key(db, key.constData(), int(key.size())) != SQLITE_OK)
        throw std::runtime_error("bare open");
    sqlite3_exec(db, "PRAGMA cipher_page_size = 4096", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA cache_size = -262144", nullptr, nullptr, nullptr);
    if (sqlite3_exec(db, "SELECT * FROM Settings; SELECT * FROM Profiles", nullptr, nullptr,
                     nullptr) != SQLITE_OK)
        throw std::runtime_error("bare read");
    return db;
}

void BareRun(sqlite3* db, const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
}

int BareChild(const QString& path) {
    sqlite3* db = BareOpen(path);
    Report("open");
    const QString backup = path + ".bare-backup";
    QFile::remove(backup);
    Require(QFile::copy(path, backup), "bare backup");
    Report("backup");
    sqlite3_close(db);
    QFile::remove(path);
    Require(QFile::copy(backup, path), "bare restore");
    db = BareOpen(path);
    Report("restore");
    BareRun(db, "VACUUM");
    Report("defrag");
    BareRun(db, "BEGIN; DELETE FROM Triangulations; DELETE FROM Matches; COMMIT; VACUUM");
    Report("remove_all");
    sqlite3_close(db);
    db = BareOpen(path);
    Report("reopen");
    sqlite3_close(db);
    QFile::remove(backup);
    return 0;
}

// Relatives with their profile rows, segments with sides, groups and
// MRCAs, and a fifth as many triangulations, as an import leaves them.
void Seed(qint64 segments) {
    const qint64 relatives = std::max<qint64>(1, segments / 39);
    const QString perRelative = QString::number(relatives);
    Transaction work(*App::db);
    App::db->Execute(kNumberSeries.arg(relatives) +
                     "INSERT INTO Relatives (Relative_Name) SELECT 'Relative ' || i FROM n");
    App::db->Execute(kNumberSeries.arg(relatives) +
                     "INSERT INTO MatchKeys (MatchKey, MatchSource, RelativeId, MatchName) "
                     "SELECT 'key' || i, 1, i, 'Relative ' || i FROM n");
    App::db->Execute(kNumberSeries.arg(relatives) +
                     "INSERT INTO RelativeToProfile (RelativeId, ProfileId, DNA_Shared) "
                     "SELECT i, 1, 20 + i % 200 FROM n");
    App::db->Execute(kNumberSeries.arg(segments) +
                     "INSERT INTO Matches (ProfileId, RelativeId, Relative_Name, Match_Source, "
                     "Side, Grp, Paternal_MRCA, Maternal_MRCA, Chr, Start_Point, End_Point, "
                     "cMs, SNPs) SELECT 1, 1 + i % " +
                     perRelative +
                     ", 'Relative ' || (1 + i % " + perRelative +
                     "), 1 + i % 6, substr('PM?', 1 + i % 3, 1), "
                     "CASE WHEN i % 3 < 2 THEN 'Group ' || (i % 40) END, "
                     "CASE WHEN i % 30 = 0 THEN 'Olof Holm' END, "
                     "CASE WHEN i % 30 = 1 THEN 'Anna Berg' END, 1 + (i / 7) % 23, "
                     "(i * 37 % 2400) / 10.0 * 100000, ((i * 37 % 2400) / 10.0 + 2.5) * 100000, "
                     "7 + i % 60, 500 + i % 900 FROM n");
    App::db->Execute(kNumberSeries.arg(segments / 5) +
                     "INSERT INTO Triangulations (RelativeId1, RelativeId2, Chr, Start_Point, "
                     "End_Point, cMs) SELECT 1 + i % " +
                     perRelative + ", 1 + (i + 7) % " + perRelative +
                     ", 1 + i % 22, i % 100 + 1, i % 100 + 3, 5 FROM n");
    work.Commit();
}

// A file made by the program: started with the main window, given a
// profile and the rows, and closed as the program closes.
QString MakeFile(qint64 segments) {
    ScriptedPlatform platform;
    Main window;
    MainLink::Install(&window);
    App::InitializeApp();
    App::GetDefaultFolder();
    const QString path = QDir(App::DataFolderPath()).filePath("Memory.sqlite");
    if (!App::CreateTSKDatabase(path)) throw std::runtime_error("no database");
    App::db.reset();
    App::isConnected = false;
    App::Event_Open();
    if (!App::isConnected) throw std::runtime_error("the database did not open");
    App::db->InsertRow("Profiles", {"Name", "Profile_Initials", "Profile_Order"},
                       {QString("Pat Holm"), QString("PH"), 0});
    Seed(segments);
    window.LoadProfileNames();
    App::SaveSettings();
    App::dbExecute("ANALYZE");
    App::SaveOptions();
    // Opened once more, as a used file has been: the open's one-time
    // conversions of the new rows are behind it.
    App::db->Close();
    App::isConnected = App::OpenDatabase();
    if (!App::isConnected) throw std::runtime_error("the database did not open again");
    App::isClosing = true;
    App::db.reset();
    App::isConnected = false;
    Globals::UnlockDatabase();
    App::isClosing = false;
    MainLink::Install(nullptr);
    return path;
}

void BM_MemoryAfterMaintenance(benchmark::State& state) {
    const qint64 segments = state.range(0);
    for (auto _ : state) {
        QTemporaryDir home;
        qputenv("HOME", home.path().toUtf8());
        QDir(home.path()).mkpath("Documents");
        const QString path = MakeFile(segments);
        const QString bareCopy = path + ".bare";
        Require(QFile::copy(path, bareCopy), "no copy for the bare run");
        std::map<QString, double> app = RunChild({kAppArgument, path}, 1800000);
        std::map<QString, double> bare = RunChild({kBareArgument, bareCopy}, 1800000);
        std::printf("%lld segments, MB resident (engine now / highest in the step); bare\n",
                    static_cast<long long>(segments));
        for (const char* step : kSteps) {
            const QString name(step);
            std::printf("  %-10s %8.1f (%7.1f / %7.1f)   bare %8.1f (%7.1f / %7.1f)\n", step,
                        app[name + "_rss"], app[name + "_used"], app[name + "_high"],
                        bare[name + "_rss"], bare[name + "_used"], bare[name + "_high"]);
        }
        std::fflush(stdout);
        state.SetIterationTime(1);
        state.counters["segments"] = double(segments);
        state.counters["open MB"] = app["open_rss"];
        state.counters["restore MB"] = app["restore_rss"];
        state.counters["defrag MB"] = app["defrag_rss"];
        state.counters["remove all MB"] = app["remove_all_rss"];
        state.counters["reopen MB"] = app["reopen_rss"];
        state.counters["left over open MB"] = app["reopen_rss"] - app["open_rss"];
        state.counters["bare left over open MB"] = bare["reopen_rss"] - bare["open_rss"];
        state.counters["engine left MB"] = app["reopen_used"] - app["open_used"];
        state.counters["ratio"] = app["reopen_rss"] / bare["reopen_rss"];
        state.counters["x smallest"] = TimesSmallest("reopen", segments, app["reopen_rss"]);
        state.counters["bare x smallest"] =
            TimesSmallest("bare reopen", segments, bare["reopen_rss"]);
    }
}

BENCHMARK(BM_MemoryAfterMaintenance)
    ->Arg(114000)
    ->Arg(342000)
    ->Arg(1140000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.value(1) == kAppArgument) return AppChild(arguments.value(2));
    if (arguments.value(1) == kBareArgument) return BareChild(arguments.value(2));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
