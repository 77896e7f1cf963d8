// Times filling the relative list page with a profile's 100,000 relatives:
// the first load (the cache of the profile's relatives empty), and changes of
// the status, side and source popups, each one reload through the popup's own
// handler, all into the list box's model. In the same run the bare joined
// query of the relatives and their link rows is stepped through, reading every
// column with the typed reads the load uses, texts of few distinct values
// shared as the load shares them: the floor the loads are measured against,
// in rounds that alternate the two.

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <string>

#include "BenchDatabase.h"
#include "BenchTiming.h"
#include "app/App.h"
#include "app/MainLink.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "relatives/ui/RelativeListContainer.h"
#include "support/ScriptedPlatform.h"
#include "ui/CustomPopupMenu.h"
#include "ui/ListBox.h"

namespace {

constexpr qint64 kRelatives = 100000;
constexpr int kRounds = 5;

// Set-based seeding: every table filled by one statement over a number series.
// Half the relatives hold a key at source 2, a fifth are linked to a second
// profile too, a tenth have a tree of ten persons.
void Seed() {
    Transaction work(*App::db);
    App::db->Execute("UPDATE Profiles SET Profile_Initials = 'PP'");
    App::db->InsertRow("Profiles", {"Name", "Profile_Initials"}, {"Second", "SP"});
    App::db->InsertRow("Sources", {"SourceCode", "SourceName"}, {2, "FTDNA"});
    App::db->Execute(kNumberSeries.arg(kRelatives) +
                     "INSERT INTO Relatives (Id, Relative_Name, FamilyGroup, Status, "
                     "Status_Date, Data_Source, Short_Note) SELECT i, 'Relative ' || i, "
                     "CASE WHEN i % 7 = 0 THEN 'Group ' || i % 50 ELSE '' END, i % 16, "
                     "'01/0' || (1 + i % 9) || '/2024', 2, 'note ' || i FROM n");
    App::db->Execute(kNumberSeries.arg(kRelatives) +
                     "INSERT INTO RelativeToProfile (ProfileId, RelativeId, DNA_Shared, "
                     "Segments, Side, Relationship, Largest_Segment, MRCA_Note, Specific_Note) "
                     "SELECT 1, i, 20 + i % 500 + 0.1, 1 + i % 12, "
                     "CASE i % 3 WHEN 0 THEN 'M' WHEN 1 THEN 'P' ELSE '' END, '', 8, "
                     "'own ' || i, i % 10 = 0 FROM n");
    App::db->Execute(kNumberSeries.arg(kRelatives / 5) +
                     "INSERT INTO RelativeToProfile (ProfileId, RelativeId, DNA_Shared, "
                     "Segments) SELECT 2, i * 5, 30, 2 FROM n");
    App::db->Execute(kNumberSeries.arg(kRelatives / 2) +
                     "INSERT INTO MatchKeys (RelativeId, MatchSource, MatchKey) "
                     "SELECT i * 2, 2, 'K' || i FROM n");
    App::db->Execute(kNumberSeries.arg(kRelatives) +
                     "INSERT INTO Ahnentafel (RelativeId, Sequence, Name) "
                     "SELECT (i - 1) / 10 * 10 + 10, 1 + (i - 1) % 10, 'Ancestor ' || i FROM n");
    work.Commit();
    App::db->Execute("ANALYZE");
}

void StepBareQuery() {
    qint64 cells = 0;
    Statement rows(*App::db,
                   "SELECT r.Id, r.Relative_Name, r.FamilyGroup, r.Maternal_Haplogroup, "
                   "r.Status, r.Status_Date, r.Data_Source, r.hasAncestryHint, "
                   "r.Short_Note, p.Id, p.DNA_Shared, p.Largest_Segment, p.Segments, "
                   "p.Side, p.Relationship, p.MRCA_Note, p.Specific_Note FROM "
                   "RelativeToProfile p JOIN Relatives r ON r.Id = p.RelativeId WHERE "
                   "p.ProfileId = ?");
    rows.Bind({1});
    Statement::SharedTexts groups, haplogroups, dates, sides, relationships;
    while (rows.Step()) {
        const Statement& row = rows;
        cells += row.Integer(0) + row.Text(1).size() + row.Text(2, groups).size() +
                 row.Text(3, haplogroups).size() + row.Integer(4) + row.Text(5, dates).size() +
                 row.Integer(6) + row.Integer(7) + row.Text(8).size() + row.IsNull(9) +
                 qint64(row.Double(10)) + qint64(row.Double(11)) + row.Integer(12) +
                 row.Text(13, sides).size() + row.Text(14, relationships).size() +
                 row.Text(15).size() + row.Integer(16);
    }
    benchmark::DoNotOptimize(cells);
}

Timing Measure(const std::function<void()>& work, int loadsPerRound) {
    return ::Measure(StepBareQuery, work, kRounds, loadsPerRound);
}

void Report(benchmark::State& state, const std::string& name, const Timing& timing) {
    state.counters[name + " ms"] = timing.seconds * 1000;
    state.counters[name + "/bare"] = timing.ratio;
}

void BM_LoadRelativeList(benchmark::State& state) {
    ScriptedPlatform platform;
    BenchMain main;
    MainLink::Install(&main);
    QTemporaryDir folder;
    OpenBenchDatabase(folder);
    Seed();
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
            1);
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
            2);
        state.SetIterationTime(first.seconds);
        state.counters["bare ms"] =
            1000 * std::min({first.bare, status.bare, side.bare, source.bare});
        Report(state, "first load", first);
        Report(state, "status change", status);
        Report(state, "side change", side);
        Report(state, "source change", source);
        state.counters["rows"] = double(listed);
    }
    CloseBenchDatabase();
}

}  // namespace

BENCHMARK(BM_LoadRelativeList)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
