// Times filling the relative list page with a profile's 100,000 relatives:
// the first load (the cache of the profile's relatives empty), a change of the
// status popup and a change of the source popup, all into the list box's
// model. In the same run the bare joined query of the relatives and their link
// rows is stepped through, reading every column: the floor the loads are
// measured against.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <functional>

#include "BenchDatabase.h"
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

class BenchMain : public MainLink {
  public:
    std::optional<qint64> CurrentProfileId() const override { return 1; }
};

// Set-based seeding: every table filled by one statement over a number series.
// Half the relatives hold a key at source 2, a fifth are linked to a second
// profile too, a tenth have a tree of ten persons.
void Seed() {
    const QString series =
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ";
    Transaction work(*App::db);
    App::db->Execute("UPDATE Profiles SET Profile_Initials = 'PP'");
    App::db->InsertRow("Profiles", {"Name", "Profile_Initials"}, {"Second", "SP"});
    App::db->InsertRow("Sources", {"SourceCode", "SourceName"}, {2, "FTDNA"});
    App::db->Execute(series.arg(kRelatives) +
                     "INSERT INTO Relatives (Id, Relative_Name, FamilyGroup, Status, "
                     "Status_Date, Data_Source, Short_Note) SELECT i, 'Relative ' || i, "
                     "CASE WHEN i % 7 = 0 THEN 'Group ' || i % 50 ELSE '' END, i % 16, "
                     "'01/0' || (1 + i % 9) || '/2024', 2, 'note ' || i FROM n");
    App::db->Execute(series.arg(kRelatives) +
                     "INSERT INTO RelativeToProfile (ProfileId, RelativeId, DNA_Shared, "
                     "Segments, Side, Relationship, Largest_Segment, MRCA_Note, Specific_Note) "
                     "SELECT 1, i, 20 + i % 500 + 0.1, 1 + i % 12, "
                     "CASE i % 3 WHEN 0 THEN 'M' WHEN 1 THEN 'P' ELSE '' END, '', 8, "
                     "'own ' || i, i % 10 = 0 FROM n");
    App::db->Execute(series.arg(kRelatives / 5) +
                     "INSERT INTO RelativeToProfile (ProfileId, RelativeId, DNA_Shared, "
                     "Segments) SELECT 2, i * 5, 30, 2 FROM n");
    App::db->Execute(series.arg(kRelatives / 2) +
                     "INSERT INTO MatchKeys (RelativeId, MatchSource, MatchKey) "
                     "SELECT i * 2, 2, 'K' || i FROM n");
    App::db->Execute(series.arg(kRelatives) +
                     "INSERT INTO Ahnentafel (RelativeId, Sequence, Name) "
                     "SELECT (i - 1) / 10 * 10 + 10, 1 + (i - 1) % 10, 'Ancestor ' || i FROM n");
    work.Commit();
    App::db->Execute("ANALYZE");
}

double BareSeconds() {
    QElapsedTimer clock;
    clock.start();
    qint64 cells = 0;
    for (int round = 0; round < kRounds; ++round) {
        Statement rows(*App::db,
                       "SELECT r.Id, r.Relative_Name, r.FamilyGroup, r.Maternal_Haplogroup, "
                       "r.Status, r.Status_Date, r.Data_Source, r.hasAncestryHint, "
                       "r.Short_Note, p.Id, p.DNA_Shared, p.Largest_Segment, p.Segments, "
                       "p.Side, p.Relationship, p.MRCA_Note, p.Specific_Note FROM "
                       "RelativeToProfile p JOIN Relatives r ON r.Id = p.RelativeId WHERE "
                       "p.ProfileId = ?");
        rows.Bind({1});
        while (rows.Step()) {
            for (int column = 0; column < 17; ++column) cells += rows.Value(column).isValid();
        }
    }
    benchmark::DoNotOptimize(cells);
    return clock.nsecsElapsed() / 1e9 / kRounds;
}

double Seconds(const std::function<void()>& work) {
    QElapsedTimer clock;
    clock.start();
    for (int round = 0; round < kRounds; ++round) work();
    return clock.nsecsElapsed() / 1e9 / kRounds;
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
        const double first = Seconds([&page] {
            page.ProfileRelatives.clear();
            page.LoadRelatives();
        });
        const qint64 listed = page.RelativeListBox->RowCount();
        const double status = Seconds([&page] {
            page.btnStatusSelect->setCurrentIndex(0);
            page.LoadRelatives();
        });
        const double source = Seconds([&page] {
            page.SourceList->setCurrentIndex(page.SourceList->findText("FTDNA"));
            page.LoadRelatives();
            page.SourceList->setCurrentIndex(page.SourceList->findText("All Sources"));
        });
        const double bare = BareSeconds();
        state.SetIterationTime(first);
        state.counters["bare ms"] = bare * 1000;
        state.counters["first load ms"] = first * 1000;
        state.counters["first/bare"] = first / bare;
        state.counters["status change ms"] = status * 1000;
        state.counters["status/bare"] = status / bare;
        // Two loads: FTDNA, then All Sources again.
        state.counters["source change ms"] = source * 1000 / 2;
        state.counters["source/bare"] = source / 2 / bare;
        state.counters["rows"] = double(listed);
    }
    App::AppLoaded = false;
    MainLink::Install(nullptr);
    App::db.reset();
    App::isConnected = false;
}

}  // namespace

BENCHMARK(BM_LoadRelativeList)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
