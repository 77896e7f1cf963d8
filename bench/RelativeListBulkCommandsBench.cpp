// Times two bulk commands of the relative list page on 100,000 listed
// relatives: "Compute Shared cMs" and "Delete Relatives without Chromosome
// Data", each from the list as shown to the list loaded again. In the same run
// the bare set statements of the same work are timed on a database seeded the
// same way: the floor the commands are measured against. The reload that
// ends both commands is also timed alone.

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <functional>

#include "BenchDatabase.h"
#include "app/App.h"
#include "db/Transaction.h"
#include "relatives/ui/RelativeListCommand.h"
#include "relatives/ui/RelativeListContainer.h"
#include "support/ScriptedPlatform.h"
#include "ui/CustomPopupMenu.h"
#include "ui/ListBox.h"
#include "ui/Main.h"

namespace {

constexpr qint64 kRelatives = 100000;

// Set-based seeding: every relative linked to the profile; nine in ten hold
// three segments (one on the X), the tenth none.
void Seed() {
    Transaction work(*App::db);
    App::db->InsertRow("Sources", {"SourceCode", "SourceName"}, {2, "FTDNA"});
    App::db->Execute(kNumberSeries.arg(kRelatives) +
                     "INSERT INTO Relatives (Id, Relative_Name, Data_Source) "
                     "SELECT i, 'Relative ' || i, 2 FROM n");
    App::db->Execute(kNumberSeries.arg(kRelatives) +
                     "INSERT INTO RelativeToProfile (ProfileId, RelativeId, DNA_Shared, "
                     "Segments, Relationship) SELECT 1, i, 20 + i % 500, 3, '' FROM n");
    App::db->Execute(kNumberSeries.arg(kRelatives * 3) +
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

// The delete's statements: the relatives without segments, gone from every table.
void BareDelete() {
    Transaction work(*App::db);
    App::db->Execute(
        "CREATE TEMP TABLE BareIds AS SELECT Id FROM Relatives r WHERE NOT EXISTS (SELECT 1 FROM "
        "Matches m WHERE m.RelativeId = r.Id)");
    for (const char* place :
         {"RelativeToProfile.RelativeId", "MatchKeys.RelativeId", "Matches.RelativeId",
          "Triangulations.RelativeId1", "Triangulations.RelativeId2", "Ahnentafel.RelativeId",
          "RelativeLinks.RelativeId", "RelativeNotes.RelativeId", "Relatives.Id"}) {
        const QStringList parts = QString(place).split('.');
        App::db->Execute(QString("DELETE FROM %1 WHERE %2 IN (SELECT Id FROM temp.BareIds)")
                             .arg(parts.at(0), parts.at(1)));
    }
    App::db->Execute("DROP TABLE temp.BareIds");
    work.Commit();
}

void BM_RelativeListBulkCommands(benchmark::State& state) {
    ScriptedPlatform platform;
    Main window;
    MainLink::Install(&window);
    for (auto _ : state) {
        QTemporaryDir folder;
        OpenBenchDatabase(folder);
        Seed();
        window.SetCurrentProfile(1);
        App::AppLoaded = true;
        RelativeListContainer& page = *window.DetailedList();
        page.areSourcesLoaded = false;
        page.ProfileRelatives.clear();
        page.ClearList();
        page.SourceList->setCurrentIndex(page.SourceList->findText("All Sources"));
        const qint64 listed = page.RelativeListBox->RowCount();
        page.RelativeListBox->SetListIndex(0);
        platform.answers = {Platform::Answer::Alternate};
        const double recount = Seconds([&page] { Run(page, "Compute Shared cMs"); });
        platform.answers = {Platform::Answer::Action, Platform::Answer::Alternate};
        const double remove =
            Seconds([&page] { Run(page, "Delete Relatives without Chromosome Data"); });
        const qint64 left = page.RelativeListBox->RowCount();
        // What the reload that ends both commands costs by itself.
        const double reload = Seconds([&page] {
            page.ProfileRelatives.clear();
            page.LoadRelatives();
        });
        App::AppLoaded = false;
        App::db.reset();

        QTemporaryDir bareFolder;
        OpenBenchDatabase(bareFolder);
        Seed();
        const double bareRecount = Seconds(BareRecount);
        const double bareDelete = Seconds(BareDelete);
        App::db.reset();

        state.SetIterationTime(recount + remove);
        state.counters["listed"] = double(listed);
        state.counters["reload ms"] = reload * 1000;
        state.counters["left"] = double(left);
        state.counters["recount ms"] = recount * 1000;
        state.counters["bare recount ms"] = bareRecount * 1000;
        state.counters["recount/bare"] = recount / bareRecount;
        state.counters["delete ms"] = remove * 1000;
        state.counters["bare delete ms"] = bareDelete * 1000;
        state.counters["delete/bare"] = remove / bareDelete;
    }
    MainLink::Install(nullptr);
    App::isConnected = false;
}

}  // namespace

BENCHMARK(BM_RelativeListBulkCommands)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
