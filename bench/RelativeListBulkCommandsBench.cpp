// Times two bulk commands of the relative list page on 10,000, 30,000 and
// 100,000 listed relatives: "Compute Shared cMs" and "Delete Relatives without
// Chromosome Data", each from the list as shown to the list loaded again. The
// reload that ends each command is timed alone right after it, on the same
// rows, so the command's own work is its time less the reload's. In the same
// run the bare set statements of the same work are timed on a database seeded
// the same way, and the reload's statements are run again by plain prepared
// statements that keep every column: the floors the commands and the reload
// are measured against. Program and bare take turns over five rounds; the
// medians, the ratios' ranges and the growth over the sizes are printed.
//
// A third benchmark runs the database routine "Delete Relatives without
// Chromosome Data" while the list page shows every relative: the pages are
// told of the deleted ones in one set call after the commit. Its floor is the
// same reads and deletes by plain statements plus one pass over the listed
// Ids against a hash set of the deleted ones.

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <map>
#include <string>

#include "BareRelativeDelete.h"
#include "BenchDatabase.h"
#include "BenchGrowth.h"
#include "BenchTiming.h"
#include "StatementRecorder.h"
#include "app/App.h"
#include "db/Transaction.h"
#include "maintenance/RelativeRoutines.h"
#include "relatives/ui/RelativeListCommand.h"
#include "relatives/ui/RelativeListContainer.h"
#include "support/ScriptedPlatform.h"
#include "ui/CustomPopupMenu.h"
#include "ui/ListBox.h"
#include "ui/Main.h"

namespace {

// Set-based seeding: every relative linked to the profile; nine in ten hold
// three segments (one on the X), the tenth none.
void Seed(qint64 relatives) {
    Transaction work(*App::db);
    App::db->InsertRow("Sources", {"SourceCode", "SourceName"}, {2, "FTDNA"});
    App::db->Execute(kNumberSeries.arg(relatives) +
                     "INSERT INTO Relatives (Id, Relative_Name, Data_Source) "
                     "SELECT i, 'Relative ' || i, 2 FROM n");
    App::db->Execute(kNumberSeries.arg(relatives) +
                     "INSERT INTO RelativeToProfile (ProfileId, RelativeId, DNA_Shared, "
                     "Segments, Relationship) SELECT 1, i, 20 + i % 500, 3, '' FROM n");
    App::db->Execute(kNumberSeries.arg(relatives * 3) +
                     "INSERT INTO Matches (ProfileId, RelativeId, Chr, Start_Point, End_Point, "
                     "cMs) SELECT 1, (i - 1) / 3 + 1, CASE i % 3 WHEN 0 THEN 23 ELSE i % 3 END, "
                     "i, i + 1, 7 + i % 40 FROM n WHERE ((i - 1) / 3 + 1) % 10 <> 0");
    work.Commit();
    App::db->Execute("ANALYZE");
}

double Seconds(const std::function<void()>& work) {
    QElapsedTimer clock;
    clock.start();
    work();
    return clock.nsecsElapsed() / 1e9;
}

bool Run(RelativeListContainer& page, const QString& text) {
    for (const RelativeListCommand& command : RelativeListBulkCommands())
        if (command.text == text) return command.run(page, text);
    return false;
}

// The recount's statements without the list, the ids or the relationship rule.
void BareRecount() {
    Transaction work(*App::db);
    App::db->Execute(
        "CREATE TEMP TABLE BareTotals AS SELECT RelativeId, ProfileId, count(*) AS Segments, "
        "sum(cMs) AS Total, max(cMs) AS Largest FROM Matches WHERE Chr <> 23 GROUP BY "
        "RelativeId, ProfileId");
    App::db->Execute("CREATE UNIQUE INDEX temp.BareKey ON BareTotals (RelativeId, ProfileId)");
    const QString total =
        "(SELECT t.%1 FROM temp.BareTotals t WHERE t.RelativeId = RelativeToProfile.RelativeId "
        "AND t.ProfileId = RelativeToProfile.ProfileId)";
    App::db->Execute(QString("UPDATE RelativeToProfile SET Segments = %1, DNA_Shared = %2, "
                             "Largest_Segment = %3 WHERE EXISTS %1")
                         .arg(total.arg("Segments"), total.arg("Total"), total.arg("Largest")));
    App::db->Execute("DROP TABLE temp.BareTotals");
    work.Commit();
}

// The delete's statements: the listed relatives (all of them) put into a table
// by plain inserts, those outside the Archived source without a segment with
// the profile read with whether they have others, and the ones without any
// that are no profile's person deleted from every table.
void BareDelete(qint64 relatives) {
    Transaction work(*App::db);
    App::db->Execute("CREATE TEMP TABLE BareListed (Id INTEGER PRIMARY KEY)");
    {
        Statement insert(*App::db, "INSERT INTO temp.BareListed (Id) VALUES (?)");
        for (qint64 id = 1; id <= relatives; ++id) insert.Run(id);
    }
    const BareValues without = ReadEveryColumn(
        {"SELECT l.Id, EXISTS (SELECT 1 FROM Matches m WHERE m.RelativeId = l.Id) OR EXISTS "
         "(SELECT 1 FROM Profiles p WHERE p.RelativeId = l.Id) FROM temp.BareListed l WHERE NOT "
         "EXISTS (SELECT 1 FROM Matches m WHERE m.RelativeId = l.Id AND m.ProfileId = 1) AND NOT "
         "EXISTS (SELECT 1 FROM Relatives r WHERE r.Id = l.Id AND r.Data_Source = 5)"});
    std::vector<qint64> deleted;
    for (size_t at = 0; at + 1 < without.integers.size(); at += 2)
        if (without.integers[at + 1] == 0) deleted.push_back(without.integers[at]);
    App::db->Execute("DROP TABLE temp.BareListed");
    BareDeleteRelatives(deleted);
    work.Commit();
}

// The reload that ends a command, on the page's rows as the command left them:
// its time, and the time of its statements read plainly.
struct Reload {
    double seconds = 0;
    double bare = 0;
};

Reload TimeReload(RelativeListContainer& page) {
    const auto reload = [&page] {
        page.ProfileRelatives.clear();
        page.LoadRelatives();
    };
    Reload timed;
    timed.seconds = Seconds(reload);
    QStringList statements;
    {
        StatementRecorder recorder;
        reload();
        statements = recorder.statements;
    }
    timed.bare = BareSeconds(statements);
    return timed;
}

// The rounds in which program and bare take turns, the bare going first every
// other round so that both meet the same load of a shared machine.
constexpr int kRounds = 5;

using Times = std::map<std::string, QVector<double>>;

// Each work's median, each ratio's median and range, and the medians' growth
// over the sizes run.
void CountRounds(benchmark::State& state, qint64 size, const Times& times, const Times& ratios) {
    for (const auto& [work, seconds] : times) {
        state.counters[work + " ms"] = Median(seconds) * 1000;
        state.counters[work + " x smallest"] = TimesSmallest(work, size, Median(seconds));
    }
    for (const auto& [ratio, values] : ratios) {
        state.counters[ratio] = Median(values);
        state.counters[ratio + " lowest"] = *std::min_element(values.cbegin(), values.cend());
        state.counters[ratio + " highest"] = *std::max_element(values.cbegin(), values.cend());
    }
}

// A seeded database in the folder, its relatives all listed on the page.
RelativeListContainer& ShowEveryRelative(Main& window, QTemporaryDir& folder, qint64 relatives) {
    OpenBenchDatabase(folder);
    Seed(relatives);
    window.SetCurrentProfile(1);
    App::AppLoaded = true;
    RelativeListContainer& page = *window.DetailedList();
    page.areSourcesLoaded = false;
    page.ProfileRelatives.clear();
    page.ClearList();
    page.SourceList->setCurrentIndex(page.SourceList->findText("All Sources"));
    return page;
}

void BM_RelativeListBulkCommands(benchmark::State& state) {
    const qint64 relatives = state.range(0);
    ScriptedPlatform platform;
    Main window;
    MainLink::Install(&window);
    for (auto _ : state) {
        Times times;
        qint64 listed = 0;
        qint64 left = 0;
        const auto commands = [&] {
            QTemporaryDir folder;
            RelativeListContainer& page = ShowEveryRelative(window, folder, relatives);
            listed = page.RelativeListBox->RowCount();
            page.RelativeListBox->SetListIndex(0);
            platform.answers = {Platform::Answer::Alternate};
            const double recount = Seconds([&page] { Run(page, "Compute Shared cMs"); });
            const Reload recountReload = TimeReload(page);
            platform.answers = {Platform::Answer::Action, Platform::Answer::Alternate};
            const double remove =
                Seconds([&page] { Run(page, "Delete Relatives without Chromosome Data"); });
            const Reload removeReload = TimeReload(page);
            left = page.RelativeListBox->RowCount();
            App::AppLoaded = false;
            App::db.reset();
            times["recount"].append(recount);
            times["recount own"].append(recount - recountReload.seconds);
            times["recount reload"].append(recountReload.seconds);
            times["recount reload bare"].append(recountReload.bare);
            times["delete"].append(remove);
            times["delete own"].append(remove - removeReload.seconds);
            times["delete reload"].append(removeReload.seconds);
            times["delete reload bare"].append(removeReload.bare);
        };
        const auto bares = [&] {
            QTemporaryDir bareFolder;
            OpenBenchDatabase(bareFolder);
            Seed(relatives);
            times["bare recount"].append(Seconds(BareRecount));
            times["bare delete"].append(Seconds([relatives] { BareDelete(relatives); }));
            App::db.reset();
        };
        Times ratios;
        for (int round = 0; round < kRounds; ++round) {
            const bool bareFirst = round % 2 == 1;
            if (bareFirst) bares();
            commands();
            if (!bareFirst) bares();
            for (const char* command : {"recount", "delete"}) {
                const std::string name(command);
                ratios[name + " own/bare"].append(times[name + " own"].last() /
                                                  times["bare " + name].last());
                ratios[name + " reload/bare"].append(times[name + " reload"].last() /
                                                     times[name + " reload bare"].last());
            }
        }
        state.SetIterationTime(Median(times["recount"]) + Median(times["delete"]));
        state.counters["listed"] = double(listed);
        state.counters["left"] = double(left);
        CountRounds(state, relatives, times, ratios);
    }
    MainLink::Install(nullptr);
    App::isConnected = false;
}

// The routine's reads and deletes, then the listed Ids walked once.
void BareRoutineDelete(const QVector<qint64>& listed) {
    const BareValues candidates = ReadEveryColumn(
        {"SELECT r.Id FROM Relatives r WHERE IFNULL(CAST(r.Data_Source AS INTEGER), 0) <> 5 "
         "AND NOT EXISTS (SELECT 1 FROM Matches m WHERE m.RelativeId = r.Id) AND NOT "
         "EXISTS (SELECT 1 FROM Profiles p WHERE p.RelativeId = r.Id)"});
    {
        Transaction work(*App::db);
        BareDeleteRelatives(candidates.integers);
        work.Commit();
    }
    const QSet<qint64> deleted(candidates.integers.cbegin(), candidates.integers.cend());
    QVector<qint64> kept;
    kept.reserve(listed.size());
    for (const qint64 id : listed)
        if (!deleted.contains(id)) kept.append(id);
    benchmark::DoNotOptimize(kept.data());
}

void BM_DeleteRoutineWithTheListShown(benchmark::State& state) {
    const qint64 relatives = state.range(0);
    ScriptedPlatform platform;
    Main window;
    MainLink::Install(&window);
    for (auto _ : state) {
        Times times;
        Times ratios;
        qint64 listed = 0;
        qint64 left = 0;
        QVector<qint64> listedIds;
        const auto routine = [&] {
            QTemporaryDir folder;
            RelativeListContainer& page = ShowEveryRelative(window, folder, relatives);
            listed = page.RelativeListBox->RowCount();
            listedIds = page.ListedIds();
            platform.answers = {Platform::Answer::Action, Platform::Answer::Alternate};
            times["routine"].append(
                Seconds([] { RelativeRoutines::DeleteRelativesWithoutSegments([](qint64) {}); }));
            left = page.RelativeListBox->RowCount();
            App::AppLoaded = false;
            App::db.reset();
        };
        const auto bare = [&] {
            QTemporaryDir bareFolder;
            OpenBenchDatabase(bareFolder);
            Seed(relatives);
            times["bare"].append(Seconds([&listedIds] { BareRoutineDelete(listedIds); }));
            App::db.reset();
        };
        // The bare walks the Ids that the page listed, so the first round runs the routine first.
        for (int round = 0; round < kRounds; ++round) {
            const bool bareFirst = round % 2 == 1;
            if (bareFirst) bare();
            routine();
            if (!bareFirst) bare();
            ratios["routine/bare"].append(times["routine"].last() / times["bare"].last());
        }
        state.SetIterationTime(Median(times["routine"]));
        state.counters["listed"] = double(listed);
        state.counters["left"] = double(left);
        CountRounds(state, relatives, times, ratios);
    }
    MainLink::Install(nullptr);
    App::isConnected = false;
}

}  // namespace

BENCHMARK(BM_DeleteRoutineWithTheListShown)
    ->Arg(10000)
    ->Arg(30000)
    ->Arg(100000)
    ->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK(BM_RelativeListBulkCommands)
    ->Arg(10000)
    ->Arg(30000)
    ->Arg(100000)
    ->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
