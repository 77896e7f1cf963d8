// Times filling the relative list page with a profile's 10,000, 30,000 and
// 100,000 relatives:
// the first load (the cache of the profile's relatives empty), and changes of
// the status, side and source popups, each one reload through the popup's own
// handler, all into the list box's model. In the same run the bare queries of
// each load are stepped through (the profile's relatives for the first load,
// the initials, other profiles' links and trees, and the joined list query),
// reading every column with the typed reads the load uses, texts of few
// distinct values shared as the load shares them: the floor the loads are
// measured against, in rounds that alternate the two. "x smallest" gives
// each time over its time at 10,000 relatives.

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <string>

#include "BenchDatabase.h"
#include "BenchGrowth.h"
#include "BenchTiming.h"
#include "RelativeListBare.h"
#include "app/App.h"
#include "app/MainLink.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "relatives/ui/RelativeListContainer.h"
#include "support/ScriptedPlatform.h"
#include "ui/CustomPopupMenu.h"
#include "ui/ListBox.h"

namespace {

constexpr int kRounds = 5;

// Set-based seeding: every table filled by one statement over a number series.
// Half the relatives hold a key at source 2, a fifth are linked to a second
// profile too, a tenth have a tree of ten persons.
void Seed(qint64 relatives) {
    Transaction work(*App::db);
    App::db->Execute("UPDATE Profiles SET Profile_Initials = 'PP'");
    App::db->InsertRow("Profiles", {"Name", "Profile_Initials"}, {"Second", "SP"});
    App::db->InsertRow("Sources", {"SourceCode", "SourceName"}, {2, "FTDNA"});
    App::db->Execute(kNumberSeries.arg(relatives) +
                     "INSERT INTO Relatives (Id, Relative_Name, FamilyGroup, Status, "
                     "Status_Date, Data_Source, Short_Note) SELECT i, 'Relative ' || i, "
                     "CASE WHEN i % 7 = 0 THEN 'Group ' || i % 50 ELSE '' END, i % 16, "
                     "'01/0' || (1 + i % 9) || '/2024', 2, 'note ' || i FROM n");
    App::db->Execute(kNumberSeries.arg(relatives) +
                     "INSERT INTO RelativeToProfile (ProfileId, RelativeId, DNA_Shared, "
                     "Segments, Side, Relationship, Largest_Segment, MRCA_Note, Specific_Note) "
                     "SELECT 1, i, 20 + i % 500 + 0.1, 1 + i % 12, "
                     "CASE i % 3 WHEN 0 THEN 'M' WHEN 1 THEN 'P' ELSE '' END, '', 8, "
                     "'own ' || i, i % 10 = 0 FROM n");
    App::db->Execute(kNumberSeries.arg(relatives / 5) +
                     "INSERT INTO RelativeToProfile (ProfileId, RelativeId, DNA_Shared, "
                     "Segments) SELECT 2, i * 5, 30, 2 FROM n");
    App::db->Execute(kNumberSeries.arg(relatives / 2) +
                     "INSERT INTO MatchKeys (RelativeId, MatchSource, MatchKey) "
                     "SELECT i * 2, 2, 'K' || i FROM n");
    App::db->Execute(kNumberSeries.arg(relatives) +
                     "INSERT INTO Ahnentafel (RelativeId, Sequence, Name) "
                     "SELECT (i - 1) / 10 * 10 + 10, 1 + (i - 1) % 10, 'Ancestor ' || i FROM n");
    work.Commit();
    App::db->Execute("ANALYZE");
}

// What every load reads besides the list query: the profiles' initials, the
// links to other profiles and the trees.
qint64 StepBareMaps() {
    qint64 cells = 0;
    Statement profiles(*App::db, "SELECT Id, Profile_Initials FROM Profiles");
    while (profiles.Step()) cells += profiles.Integer(0) + profiles.Text(1).size();
    Statement links(*App::db,
                    "SELECT RelativeId, ProfileId FROM RelativeToProfile WHERE ProfileId <> ?");
    links.Bind({1});
    while (links.Step()) cells += links.Integer(0) + links.Integer(1);
    Statement trees(*App::db, "SELECT RelativeId FROM Ahnentafel WHERE Sequence = 1");
    while (trees.Step()) cells += trees.Integer(0);
    return cells;
}

// The first load also reads the profile's relatives in their order.
qint64 StepBareProfileRelatives() {
    qint64 cells = 0;
    Statement rows(*App::db,
                   "SELECT RelativeId FROM RelativeToProfile WHERE ProfileId = ? AND "
                   "(IFNULL(DNA_Shared, 0) >= ? OR IFNULL(DNA_Shared, 0) = 0) "
                   "ORDER BY DNA_Shared IS NULL, DNA_Shared DESC");
    rows.Bind({1, double(App::Options.MinimumTotalCMS)});
    while (rows.Step()) cells += rows.Integer(0);
    return cells;
}

// The list query with the columns the load reads; sourceTest is its column
// of whether the relative holds a key at the chosen source.
qint64 StepBareList(const QString& sourceTest) {
    Statement rows(*App::db, kListBareColumns + sourceTest + kListBareRecount +
                                 " FROM RelativeToProfile p JOIN Relatives r ON r.Id = "
                                 "p.RelativeId WHERE p.ProfileId = ? ORDER BY p.RelativeId");
    rows.Bind({1});
    return StepListRows(rows);
}

const QString kEverySource = "1";
const QString kSourceTwo =
    "EXISTS (SELECT 1 FROM MatchKeys k WHERE k.RelativeId = r.Id AND k.MatchSource = 2)";

// A reload of every source: the maps and the list query.
void StepBareReload() { benchmark::DoNotOptimize(StepBareMaps() + StepBareList(kEverySource)); }

Timing Measure(const std::function<void()>& work, int loadsPerRound,
               const std::function<void()>& bare = StepBareReload) {
    return ::Measure(bare, work, kRounds, loadsPerRound);
}

void Report(benchmark::State& state, const std::string& name, const Timing& timing) {
    state.counters[name + " ms"] = timing.seconds * 1000;
    state.counters[name + "/bare"] = timing.ratio;
    state.counters[name + " x smallest"] = TimesSmallest(name, state.range(0), timing.seconds);
}

void BM_LoadRelativeList(benchmark::State& state) {
    ScriptedPlatform platform;
    BenchMain main;
    MainLink::Install(&main);
    QTemporaryDir folder;
    OpenBenchDatabase(folder);
    Seed(state.range(0));
    App::AppLoaded = true;
    RelativeListContainer page;
    page.LoadSources(false);
    page.SourceList->setCurrentIndex(page.SourceList->findText("All Sources"));
    for (auto _ : state) {
        const Timing first = Measure(
            [&page] {
                page.ProfileRelatives.clear();
                page.LoadRelatives();
            },
            1,
            [] {
                benchmark::DoNotOptimize(StepBareProfileRelatives() + StepBareMaps() +
                                         StepBareList(kEverySource));
            });
        const qint64 listed = page.RelativeListBox->RowCount();
        // Each popup is changed to one row and back: two loads.
        const Timing status = Measure(
            [&page] {
                page.btnStatusSelect->setCurrentIndex(1);
                page.btnStatusSelect->setCurrentIndex(0);
            },
            2);
        const Timing side = Measure(
            [&page] {
                page.btnSelectSide->setCurrentIndex(1);
                page.btnSelectSide->setCurrentIndex(0);
            },
            2);
        const Timing source = Measure(
            [&page] {
                page.SourceList->setCurrentIndex(page.SourceList->findText("FTDNA"));
                page.SourceList->setCurrentIndex(page.SourceList->findText("All Sources"));
            },
            1,
            [] {
                benchmark::DoNotOptimize(StepBareMaps() + StepBareList(kSourceTwo) +
                                         StepBareMaps() + StepBareList(kEverySource));
            });
        state.SetIterationTime(first.seconds);
        state.counters["first load bare ms"] = 1000 * first.bare;
        state.counters["first load bare x smallest"] =
            TimesSmallest("first load bare", state.range(0), first.bare);
        state.counters["reload bare ms"] = 1000 * std::min(status.bare, side.bare);
        Report(state, "first load", first);
        Report(state, "status change", status);
        Report(state, "side change", side);
        Report(state, "source change and back", source);
        state.counters["rows"] = double(listed);
    }
    CloseBenchDatabase();
}

}  // namespace

BENCHMARK(BM_LoadRelativeList)
    ->Arg(10000)
    ->Arg(30000)
    ->Arg(100000)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
