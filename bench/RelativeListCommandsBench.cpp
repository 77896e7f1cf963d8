// Times the ICW, mutual-ICW and narrowing lists of the relative list page on
// 100,000 relatives and 1,000,000 Triangulations rows: the ICW list of one
// relative, a first mutual step over the whole list, and the "without ICW" and
// "with Ahnentafel" filters over the whole list. In the same run the bare
// queries of each list are stepped through: the floor they are measured against;
// for the ICW lists, which replace the whole list, the bare lets go of the whole
// list held as plain rows first.

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <functional>
#include <vector>

#include "BenchDatabase.h"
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

constexpr qint64 kRelatives = 100000;
constexpr qint64 kPairs = 1000000;
constexpr int kRounds = 3;

// Set-based seeding. Every relative is linked to the profile; a tenth have a
// tree; each relative has about twenty ICW partners, a third of the rows
// carrying a segment; relatives from 90,001 on have no pair at all.
void Seed() {
    Transaction work(*App::db);
    App::db->Execute(kNumberSeries.arg(kRelatives) +
                     "INSERT INTO Relatives (Id, Relative_Name, Status, Data_Source) "
                     "SELECT i, 'Relative ' || i, i % 16, 2 FROM n");
    App::db->Execute(kNumberSeries.arg(kRelatives) +
                     "INSERT INTO RelativeToProfile (ProfileId, RelativeId, DNA_Shared, "
                     "Segments, Side) SELECT 1, i, 20 + i % 500 + 0.1, 1 + i % 12, 'M' FROM n");
    App::db->Execute(kNumberSeries.arg(kRelatives / 10) +
                     "INSERT INTO Ahnentafel (RelativeId, Sequence, Name) "
                     "SELECT i * 10, 1, 'Ancestor ' || i FROM n");
    App::db->Execute(kNumberSeries.arg(kPairs) +
                     "INSERT INTO Triangulations (RelativeId1, RelativeId2, Chr, cMs) "
                     "SELECT 1 + i % 90000, 1 + (i % 90000 + 1 + i / 90000 * 4001) % 90000, "
                     "CASE WHEN i % 3 = 0 THEN 1 + i % 22 ELSE 0 END, 10 FROM n");
    work.Commit();
    App::db->Execute("ANALYZE");
}

double Seconds(const std::function<void()>& work) {
    QElapsedTimer clock;
    clock.start();
    for (int round = 0; round < kRounds; ++round) work();
    return clock.nsecsElapsed() / 1e9 / kRounds;
}

qint64 StepThrough(const QString& sql, const QVariantList& values = {}) {
    Statement rows(*App::db, sql);
    rows.Bind(values);
    qint64 cells = 0;
    while (rows.Step()) cells += rows.Value(0).isValid();
    return cells;
}

// The partners of one relative and their list rows, every column read.
void BareIcw(qint64 relativeId) {
    qint64 cells =
        StepThrough("SELECT RelativeId2 FROM Triangulations WHERE RelativeId1 = ?", {relativeId});
    cells +=
        StepThrough("SELECT RelativeId1 FROM Triangulations WHERE RelativeId2 = ?", {relativeId});
    Statement rows(*App::db, kListBareColumns + "1" + kListBareRecount +
                                 " FROM Relatives r LEFT JOIN RelativeToProfile p ON "
                                 "p.RelativeId = r.Id AND p.ProfileId = 1 WHERE r.Id IN (SELECT "
                                 "RelativeId2 FROM Triangulations WHERE RelativeId1 = ? UNION "
                                 "SELECT RelativeId1 FROM Triangulations WHERE RelativeId2 = ?)");
    rows.Bind({relativeId, relativeId});
    cells += StepListRows(rows);
    benchmark::DoNotOptimize(cells);
}

// A listed relative as a plain program keeps it: the list query's columns as typed values.
struct PlainRow {
    qint64 id, status, dataSource, hint, segments, specificNote;
    QString name, group, haplogroup, statusDate, shortNote, side, relationship, mrcaNote;
    bool linked;
    double cm, largest;
};

// The profile's whole list as plain rows, texts of few distinct values shared.
std::vector<PlainRow> PlainList() {
    std::vector<PlainRow> list;
    list.reserve(kRelatives);
    Statement::SharedTexts groups, haplogroups, dates, sides, relationships;
    Statement rows(*App::db, kListBareColumns + "1" + kListBareRecount +
                                 " FROM RelativeToProfile p JOIN Relatives r ON r.Id = "
                                 "p.RelativeId WHERE p.ProfileId = 1 ORDER BY p.RelativeId");
    while (rows.Step()) {
        const Statement& row = rows;
        list.push_back({row.Integer(0), row.Integer(4), row.Integer(6), row.Integer(7),
                        row.Integer(12), row.Integer(16), row.Text(1), row.Text(2, groups),
                        row.Text(3, haplogroups), row.Text(5, dates), row.Text(8),
                        row.Text(13, sides), row.Text(14, relationships), row.Text(15),
                        !row.IsNull(9), row.Double(10), row.Double(11)});
    }
    return list;
}

// The ICW list shown in place of the whole list: the plain rows of the whole
// list let go, then the partners read. Only that is timed.
double BareIcwSeconds(qint64 relativeId) {
    qint64 nanoseconds = 0;
    for (int round = 0; round < kRounds; ++round) {
        std::vector<PlainRow> shown = PlainList();
        QElapsedTimer clock;
        clock.start();
        std::vector<PlainRow>().swap(shown);
        BareIcw(relativeId);
        nanoseconds += clock.nsecsElapsed();
    }
    return nanoseconds / 1e9 / kRounds;
}

void ListAll(RelativeListContainer& page) {
    page.SourceList->setCurrentIndex(page.SourceList->findText("All Sources"));
    page.LoadRelatives();
    page.RelativeListBox->Model().Publish();
}

void SelectRow(RelativeListContainer& page, qint64 relativeId) {
    ListBox* list = page.RelativeListBox;
    list->Model().Publish();
    for (int row = 0; row < list->RowCount(); ++row) {
        if (list->RowTag(row).toLongLong() == relativeId) {
            list->SetListIndex(row);
            return;
        }
    }
}

void Report(benchmark::State& state, const char* name, double seconds, double bare) {
    state.counters[std::string(name) + " ms"] = seconds * 1000;
    state.counters[std::string(name) + " bare ms"] = bare * 1000;
    state.counters[std::string(name) + "/bare"] = seconds / bare;
}

// The command on the whole list, selected row first; only the command is timed.
double CommandSeconds(RelativeListContainer& page, qint64 selectedId, const QString& item,
                      qint64& rows) {
    qint64 nanoseconds = 0;
    for (int round = 0; round < kRounds; ++round) {
        ListAll(page);
        SelectRow(page, selectedId);
        QElapsedTimer clock;
        clock.start();
        page.RelativeListBox_ContextualMenuAction(item);
        nanoseconds += clock.nsecsElapsed();
        rows = page.RelativeListBox->RowCount();
    }
    return nanoseconds / 1e9 / kRounds;
}

void BM_RelativeListCommands(benchmark::State& state) {
    ScriptedPlatform platform;
    BenchMain main;
    MainLink::Install(&main);
    QTemporaryDir folder;
    OpenBenchDatabase(folder);
    Seed();
    App::AppLoaded = true;
    RelativeListContainer page;
    page.LoadSources(false);
    const qint64 chosen = 4321;
    for (auto _ : state) {
        qint64 icwRows = 0, mutualRows = 0, withoutIcwRows = 0, ahnentafelRows = 0;
        const double icw = CommandSeconds(page, chosen, "Show Relatives ICW", icwRows);
        const double icwBare = BareIcwSeconds(chosen);
        const double mutual =
            CommandSeconds(page, chosen, "Show Mutually ICW for Selected", mutualRows);
        const double withoutIcw =
            CommandSeconds(page, 1, "Show Relatives Without ICW", withoutIcwRows);
        const double withoutIcwBare = Seconds([] {
            benchmark::DoNotOptimize(
                StepThrough("SELECT DISTINCT RelativeId1 FROM Triangulations UNION ALL SELECT "
                            "DISTINCT RelativeId2 FROM Triangulations"));
        });
        const double ahnentafel =
            CommandSeconds(page, 1, "Show Relatives with Ahnentafel", ahnentafelRows);
        const double ahnentafelBare = Seconds(
            [] { benchmark::DoNotOptimize(StepThrough("SELECT RelativeId FROM Ahnentafel")); });

        state.SetIterationTime(icw);
        Report(state, "icw", icw, icwBare);
        // The first mutual step reads the same partners, then intersects with the 100,000 listed.
        Report(state, "mutual", mutual, icwBare);
        Report(state, "withoutIcw", withoutIcw, withoutIcwBare);
        Report(state, "withAhnentafel", ahnentafel, ahnentafelBare);
        state.counters["icw rows"] = double(icwRows);
        state.counters["mutual rows"] = double(mutualRows);
        state.counters["withoutIcw rows"] = double(withoutIcwRows);
        state.counters["withAhnentafel rows"] = double(ahnentafelRows);
    }
    CloseBenchDatabase();
}

}  // namespace

BENCHMARK(BM_RelativeListCommands)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);
