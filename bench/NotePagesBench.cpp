// Times the open-time conversion of the old single notes texts into note pages
// over 100,000 relatives, half of them with an old text (and a tenth of them
// with a page already). In the same rounds one bare INSERT ... SELECT of the
// same texts into RelativeNotes, committed, is the floor it is measured
// against; the conversion also empties the old texts, so the bare insert
// followed by the bare update is printed as a second floor. Each round seeds
// the old texts anew, untimed.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <vector>

#include "BenchDatabase.h"
#include "BenchTiming.h"
#include "common/NotePages.h"
#include "db/Transaction.h"

namespace {

constexpr qint64 kRelatives = 100000;
constexpr int kRounds = 5;

void SeedRelatives() {
    Transaction work(*App::db);
    App::db->Execute(kNumberSeries.arg(kRelatives) +
                     "INSERT INTO Relatives (Id, Relative_Name, Contact_Email, Surname_List) "
                     "SELECT i, 'Relative ' || i, 'r' || i || '@x.org', 'Smith;Lee' FROM n");
    App::db->Execute(kNumberSeries.arg(kRelatives / 10) +
                     "INSERT INTO RelativeNotes (RelativeId, DateCreated, DateUpdated, "
                     "Research_Notes) SELECT i * 10, '2020-01-02 10:00:00', "
                     "'2020-01-02 10:00:00', 'page of ' || i FROM n");
    work.Commit();
}

// Half the relatives get their old text back; the pages of earlier rounds go.
void ResetOldTexts() {
    Transaction work(*App::db);
    App::db->Execute("DELETE FROM RelativeNotes WHERE DateCreated <> '2020-01-02 10:00:00'");
    App::db->Execute(
        "UPDATE Relatives SET Research_Notes = CASE WHEN Id % 2 = 0 THEN 'Met at the reunion; "
        "asked about the ' || Id || ' line' ELSE '' END");
    work.Commit();
}

void Execute(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(App::db->Handle(), sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const QString message = QString::fromUtf8(error);
        sqlite3_free(error);
        throw DatabaseError(SQLITE_ERROR, message);
    }
}

// The bare insert of the pages, committed; withUpdate also empties the old
// texts, the whole of the conversion's writing.
double BareSeconds(bool withUpdate) {
    std::lock_guard lock(App::db->Mutex());
    QElapsedTimer clock;
    clock.start();
    Execute("BEGIN");
    Execute(
        "INSERT INTO RelativeNotes (RelativeId, DateCreated, DateUpdated, Research_Notes) "
        "SELECT Id, '2026-01-01 00:00:00', '2026-01-01 00:00:00', Research_Notes FROM "
        "Relatives WHERE Research_Notes <> ''");
    if (withUpdate) Execute("UPDATE Relatives SET Research_Notes = '' WHERE Research_Notes <> ''");
    Execute("COMMIT");
    return clock.nsecsElapsed() / 1e9;
}

double ConvertSeconds() {
    QElapsedTimer clock;
    clock.start();
    Globals::ConvertNotes(*App::db);
    return clock.nsecsElapsed() / 1e9;
}

void BM_ConvertNotes(benchmark::State& state) {
    QTemporaryDir folder;
    OpenBenchDatabase(folder);
    SeedRelatives();
    for (auto _ : state) {
        QVector<double> ratios;
        QVector<double> writingRatios;
        double fastest = 1e9;
        double fastestBare = 1e9;
        qint64 pages = 0;
        for (int round = 0; round < kRounds; ++round) {
            ResetOldTexts();
            const double bare = BareSeconds(false);
            ResetOldTexts();
            const double bareWriting = BareSeconds(true);
            ResetOldTexts();
            const double convert = ConvertSeconds();
            pages = App::db->Query("SELECT count(*) AS n FROM RelativeNotes").Integer("n");
            fastest = std::min(fastest, convert);
            fastestBare = std::min(fastestBare, bare);
            ratios.append(convert / bare);
            writingRatios.append(convert / bareWriting);
        }
        state.SetIterationTime(fastest);
        state.counters["convert ms"] = fastest * 1000;
        state.counters["bare insert ms"] = fastestBare * 1000;
        state.counters["convert/bare insert"] = Median(ratios);
        state.counters["convert/bare insert+update"] = Median(writingRatios);
        state.counters["pages"] = double(pages);
    }
    CloseBenchDatabase();
}

}  // namespace

BENCHMARK(BM_ConvertNotes)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
