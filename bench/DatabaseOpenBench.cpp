// How long the window goes without handling its events while the File menu
// opens a database: "Open Database" switching to another file made by the
// program, and "Restore Database" putting a backup over the open file (after
// backing the open file up) and opening it again, on files of 250,000,
// 1,000,000 and 2,000,000 segments, through the real main window and the real
// work box. The bare baseline, taking turns with it in the same run, is what
// the open would keep the window from: a plain C-API connection to the same
// file with the key, which reads the rows that the open lists (settings,
// surnames, group names, profiles, sources, templates, false-positive regions)
// and looks for notes of the older layout, on one thread.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <stdexcept>
#include <vector>

#include "BenchDatabase.h"
#include "app/DatabaseLock.h"
#include "db/CipherPages.h"
#include "db/DatabaseFiles.h"
#include "db/DatabaseKey.h"
#include "db/Transaction.h"
#include "support/UiGapProbe.h"
#include "ui/Main.h"

namespace {

constexpr int kRounds = 5;

void Seed(qint64 segments) {
    const qint64 relatives = std::max<qint64>(1, segments / 50);
    Transaction work(*App::db);
    App::db->Execute("INSERT INTO Profiles (Name, Profile_Initials, Profile_Order) VALUES "
                     "('Pat Holm', 'PH', 0), ('Quinn Holm', 'QH', 1)");
    App::db->Execute(kNumberSeries.arg(relatives) +
                     "INSERT INTO Relatives (Relative_Name) SELECT 'Relative ' || i FROM n");
    App::db->Execute(kNumberSeries.arg(relatives) +
                     "INSERT INTO RelativeToProfile (RelativeId, ProfileId, DNA_Shared) "
                     "SELECT i, 1, 20 + i % 200 FROM n");
    App::db->Execute(kNumberSeries.arg(segments) +
                     "INSERT INTO Matches (ProfileId, RelativeId, Relative_Name, Match_Source, "
                     "Side, Grp, Chr, Start_Point, End_Point, cMs, SNPs) SELECT 1, 1 + i % " +
                     QString::number(relatives) +
                     ", 'Relative', 1 + i % 6, substr('PM?', 1 + i % 3, 1), "
                     "CASE WHEN i % 3 < 2 THEN 'Group ' || (i % 40) END, 1 + (i / 7) % 23, "
                     "(i * 37 % 2400) / 10.0, (i * 37 % 2400) / 10.0 + 2.5 + i % 30, "
                     "7 + i % 60, 500 + i % 900 FROM n");
    work.Commit();
}

// The bare open: the connection, the key and the reads of the open, typed.
double BareOpen(const QString& path) {
    QElapsedTimer clock;
    clock.start();
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE,
                        nullptr) != SQLITE_OK)
        throw std::runtime_error("the bare open failed");
    const QByteArray key = Globals::DatabaseKey();
    sqlite3_key(db, key.constData(), int(key.size()));
    sqlite3_exec(db,
                 ("PRAGMA cipher_page_size = " + QByteArray::number(CipherPages::kNewFiles))
                     .constData(),
                 nullptr, nullptr, nullptr);
    qint64 read = 0;
    for (const char* sql :
         {"SELECT count(*) FROM sqlite_master", "SELECT * FROM Settings ORDER BY Id",
          "SELECT Surname, Alternate_List FROM Surnames ORDER BY Id",
          "SELECT * FROM GroupNames ORDER BY GroupName", "SELECT * FROM Profiles ORDER BY Profile_Order",
          "SELECT * FROM Sources", "SELECT * FROM Templates",
          "SELECT * FROM FalsePositiveSegments ORDER BY Id",
          "SELECT 1 FROM Relatives WHERE Research_Notes <> '' LIMIT 1"}) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
        while (sqlite3_step(statement) == SQLITE_ROW)
            for (int column = 0; column < sqlite3_column_count(statement); ++column)
                read += sqlite3_column_bytes(statement, column);
        sqlite3_finalize(statement);
    }
    sqlite3_close_v2(db);
    benchmark::DoNotOptimize(read);
    return clock.nsecsElapsed() / 1e9;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The longest time, in seconds, that the window handled no event while the command ran.
template <typename Command>
double LongestGap(Command command) {
    UiGapProbe probe;
    probe.Start();
    command();
    probe.Stop();
    return probe.LongestGap() / 1000.0;
}

double smallestOpen = 0;
double smallestRestore = 0;

void BM_OpenAndRestoreGaps(benchmark::State& state) {
    const qint64 segments = state.range(0);
    for (auto _ : state) {
        QTemporaryDir home;
        qputenv("HOME", home.path().toUtf8());
        QDir(home.path()).mkpath("Documents");
        auto window = std::make_unique<Main>();
        MainLink::Install(window.get());
        {
            PaintedBoxPlatform platform(window.get());
            App::InitializeApp();
            App::GetDefaultFolder();
            App::GetBackupFolder();
            const QDir data(App::DataFolderPath());
            const QString first = data.filePath("First.sqlite");
            const QString second = data.filePath("Second.sqlite");
            const QString backup = data.filePath("Backups/Kept.sqlite");
            if (!App::CreateTSKDatabase(first)) throw std::runtime_error("no database");
            App::db.reset();
            App::Event_Open();
            if (!App::isConnected) throw std::runtime_error("the database did not open");
            Seed(segments);
            App::dbExecute("ANALYZE");
            App::db->Close();
            QString error;
            if (!Globals::CopyDatabaseFile(first, second, error) ||
                !Globals::CopyDatabaseFile(first, backup, error))
                throw std::runtime_error(error.toStdString());
            App::isConnected = App::OpenDatabase();
            window->show();

            std::vector<double> opens, restores, bares;
            for (int round = 0; round < kRounds; ++round) {
                platform.fileNames = {round % 2 == 0 ? second : first};
                opens.push_back(LongestGap([&] { window->OpenMenu_Action(); }));
                bares.push_back(BareOpen(App::Options.dbFolder));
                platform.fileNames = {backup};
                platform.answers = {Platform::Answer::Action};
                restores.push_back(LongestGap([&] { window->RestoreDatabase_Action(); }));
                bares.push_back(BareOpen(App::Options.dbFolder));
                if (!App::isConnected) throw std::runtime_error("the restore did not open");
            }
            const double open = Median(opens);
            const double restore = Median(restores);
            const double bare = Median(bares);
            if (smallestOpen == 0) {
                smallestOpen = open;
                smallestRestore = restore;
            }
            state.SetIterationTime(open);
            state.counters["segments"] = double(segments);
            state.counters["file MB"] = QFileInfo(App::Options.dbFolder).size() / 1048576.0;
            state.counters["open gap s"] = open;
            state.counters["restore gap s"] = restore;
            state.counters["bare open s"] = bare;
            state.counters["open ratio"] = open / bare;
            state.counters["restore ratio"] = restore / bare;
            state.counters["open growth"] = open / smallestOpen;
            state.counters["restore growth"] = restore / smallestRestore;
            App::isClosing = true;
            App::db.reset();
            App::isConnected = false;
            Globals::UnlockDatabase();
            App::isClosing = false;
        }
        MainLink::Install(nullptr);
    }
}

BENCHMARK(BM_OpenAndRestoreGaps)
    ->Arg(250000)
    ->Arg(1000000)
    ->Arg(2000000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
