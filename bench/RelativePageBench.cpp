// Times going to a relative on the relative page: one relative with 2,000,
// 6,000 and 20,000 segments and 50 keys, in an encrypted database of 100,000
// relatives and 1,000,000 segments, loaded into every tab as another page
// opens it, with the growth over the smallest relative. In the
// same run the very statements that the load ran, with their values, are run
// again by plain prepared statements reading every column: the floor the load
// is measured against.

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QStringList>
#include <QTemporaryDir>

#include "BenchDatabase.h"
#include "BenchGrowth.h"
#include "BenchSizes.h"
#include "BenchTiming.h"
#include "StatementRecorder.h"
#include "app/App.h"
#include "app/MainLink.h"
#include "db/Transaction.h"
#include "relatives/ui/RelativeContainer.h"
#include "segments/ui/MRCAContainer.h"
#include "support/ScriptedPlatform.h"
#include "ui/ListBox.h"

namespace {

constexpr qint64 kRelatives = 100000;
constexpr qint64 kSegments = 1000000;
constexpr qint64 kShownKeys = 50;
constexpr qint64 kShown = 1;
constexpr int kLoads = 20;

// Set-based seeding: every table filled by one statement over a number series.
void Seed(qint64 shownSegments) {
    Transaction work(*App::db);
    App::db->Execute(kNumberSeries.arg(kRelatives) +
                     "INSERT INTO Relatives (Id, Relative_Name, Contact_Name, Contact_Email, "
                     "Surname_List, Family_Locations, Status, Status_Date, Short_Note) "
                     "SELECT i, 'Relative ' || i, 'Contact ' || i, 'r' || i || '@example.org', "
                     "'Smith; Jones; Brown', 'Boston:Salem:Dover', i % 16, '2024/01/02', "
                     "'note ' || i FROM n");
    App::db->Execute(kNumberSeries.arg(kRelatives) +
                     "INSERT INTO RelativeToProfile (ProfileId, RelativeId, DNA_Shared, Segments, "
                     "Relationship, Largest_Segment) "
                     "SELECT 1, i, 20 + i % 500, 10, '', 8 FROM n");
    App::db->Execute(kNumberSeries.arg(kSegments) +
                     "INSERT INTO Matches (ProfileId, RelativeId, Relative_Name, Match_Source, "
                     "Side, Chr, Start_Point, End_Point, cMs, SNPs) "
                     "SELECT 1, CASE WHEN i <= " +
                     QString::number(shownSegments) + " THEN 1 ELSE 2 + i % (" +
                     QString::number(kRelatives - 1) +
                     ") END, 'Relative', 2, '?', 1 + i % 23, (i % 200) * 1.1, (i % 200) * 1.1 + "
                     "3.5, 7.5, 900 FROM n");
    App::db->Execute(kNumberSeries.arg(kRelatives) +
                     "INSERT INTO MatchKeys (RelativeId, MatchSource, MatchKey, MatchName) "
                     "SELECT i, 2, 'K' || i, 'Relative ' || i FROM n");
    App::db->Execute(kNumberSeries.arg(kShownKeys - 1) +
                     "INSERT INTO MatchKeys (RelativeId, MatchSource, MatchKey, MatchName) "
                     "SELECT 1, 1 + i % 6, 'S' || i, 'Shown' FROM n");
    App::db->Execute(kNumberSeries.arg(30) +
                     "INSERT INTO Ahnentafel (RelativeId, Sequence, Name, Surname, BirthYear) "
                     "SELECT 1, i, 'Ancestor ' || i, 'Smith', 1800 + i FROM n");
    App::db->Execute(kNumberSeries.arg(1000) +
                     "INSERT INTO ProfileAhnentafel (ProfileId, Seq, Surname, Name, isPaternal) "
                     "SELECT 1, i, CASE WHEN i % 2 THEN 'Jones' ELSE 'Surname' || i END, "
                     "'Person ' || i, i % 2 FROM n");
    App::db->Execute(
        "INSERT INTO RelativeNotes (RelativeId, DateCreated, Research_Notes) "
        "VALUES (1, '2024-01-02', 'wrote to the contact')");
    work.Commit();
    App::db->Execute("ANALYZE");
}

double LoadSeconds(RelativeContainer& page) {
    QElapsedTimer clock;
    clock.start();
    for (int load = 0; load < kLoads; ++load) {
        page.RelativeId = -1;
        page.LoadRelativeRecord(kShown, -1);
    }
    return clock.nsecsElapsed() / 1e9 / kLoads;
}

// The plain read of every column of the load's rows, as many times.
double BareLoadSeconds(const QStringList& statements) {
    double seconds = 0;
    for (int load = 0; load < kLoads; ++load) seconds += BareSeconds(statements);
    return seconds / kLoads;
}

void BM_LoadRelativeRecord(benchmark::State& state) {
    ScriptedPlatform platform;
    BenchMain main;
    MainLink::Install(&main);
    QTemporaryDir folder;
    OpenBenchDatabase(folder);
    Seed(state.range(0));
    RelativeContainer page;
    QStringList statements;
    {
        StatementRecorder recorder;
        page.LoadRelativeRecord(kShown, -1);
        statements = recorder.statements;
    }
    for (auto _ : state) {
        const double load = LoadSeconds(page);
        const double bare = BareLoadSeconds(statements);
        state.SetIterationTime(load);
        state.counters["load ms"] = load * 1000;
        state.counters["bare ms"] = bare * 1000;
        state.counters["load/bare"] = load / bare;
        state.counters["x smallest"] = TimesSmallest("load", state.range(0), load);
        state.counters["bare x smallest"] = TimesSmallest("bare", state.range(0), bare);
        state.counters["queries"] = double(statements.size());
        state.counters["segments shown"] = page.AssignMRCAs->MatchList->RowCount();
    }
    CloseBenchDatabase();
}

}  // namespace

BENCHMARK(BM_LoadRelativeRecord)->Apply(OnceAtThreeSizes<2000>);
