// Times the ICW, mutual-ICW and narrowing lists of the relative list page on
// 10,000, 30,000 and 100,000 relatives with ten Triangulations rows each: the
// ICW list of one relative, a first mutual step over the whole list, and the
// "without ICW" and "with Ahnentafel" filters over the whole list. In the same
// run the same work is done plainly: the floor each is measured against. For
// the ICW lists, which replace the whole list, the bare lets go of the whole
// list held as plain rows and reads the partners' rows, links and trees; for
// the first mutual step it also finds the partners among the listed rows. For
// the filters the bare reads the query's Ids into a set and drops the failing
// rows of the list held as plain rows; a second, stricter floor only walks the
// listed Ids against the set, freeing nothing. Each figure is the median of its rounds.

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <vector>

#include "BenchDatabase.h"
#include "BenchGrowth.h"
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
// Four generations.
constexpr int kTreeRows = 15;

// Set-based seeding. Every relative is linked to the profile; a tenth have a
// tree of four generations; each relative has about twenty ICW partners, a third of the rows
// carrying a segment; the last tenth of the relatives have no pair at all.
void Seed(qint64 relatives) {
    const qint64 paired = relatives * 9 / 10;
    Transaction work(*App::db);
    App::db->Execute(kNumberSeries.arg(relatives) +
                     "INSERT INTO Relatives (Id, Relative_Name, Status, Data_Source) "
                     "SELECT i, 'Relative ' || i, i % 16, 2 FROM n");
    App::db->Execute(kNumberSeries.arg(relatives) +
                     "INSERT INTO RelativeToProfile (ProfileId, RelativeId, DNA_Shared, "
                     "Segments, Side) SELECT 1, i, 20 + i % 500 + 0.1, 1 + i % 12, 'M' FROM n");
    App::db->Execute(kNumberSeries.arg(relatives / 10 * kTreeRows) +
                     QString("INSERT INTO Ahnentafel (RelativeId, Sequence, Name) "
                             "SELECT (1 + (i - 1) / %1) * 10, 1 + (i - 1) % %1, "
                             "'Ancestor ' || i FROM n")
                         .arg(kTreeRows));
    App::db->Execute(kNumberSeries.arg(relatives * 10) +
                     QString("INSERT INTO Triangulations (RelativeId1, RelativeId2, Chr, cMs) "
                             "SELECT 1 + i % %1, 1 + (i % %1 + 1 + i / %1 * 4001) % %1, "
                             "CASE WHEN i % 3 = 0 THEN 1 + i % 22 ELSE 0 END, 10 FROM n")
                         .arg(paired));
    work.Commit();
    App::db->Execute("ANALYZE");
}

double Median(std::vector<double> seconds) {
    std::sort(seconds.begin(), seconds.end());
    return seconds[seconds.size() / 2];
}

double Seconds(const QElapsedTimer& clock) { return clock.nsecsElapsed() / 1e9; }

// The partners of one relative, stored either way round.
QSet<qint64> BarePartners(qint64 relativeId) {
    QSet<qint64> partners;
    for (const char* sql : {"SELECT RelativeId2 FROM Triangulations WHERE RelativeId1 = ?",
                            "SELECT RelativeId1 FROM Triangulations WHERE RelativeId2 = ?"}) {
        Statement rows(*App::db, sql);
        rows.Bind({relativeId});
        while (rows.Step()) partners.insert(rows.Integer(0));
    }
    return partners;
}

// The list rows of the partners of one relative, every column read, with the
// profiles' initials and the partners' links to other profiles and trees that
// the list shows.
void BarePartnerRows(qint64 relativeId) {
    const QString partners =
        "(SELECT RelativeId2 FROM Triangulations WHERE RelativeId1 = ? UNION SELECT "
        "RelativeId1 FROM Triangulations WHERE RelativeId2 = ?)";
    Statement rows(*App::db, kListBareColumns + "1" + kListBareRecount +
                                 " FROM Relatives r LEFT JOIN RelativeToProfile p ON "
                                 "p.RelativeId = r.Id AND p.ProfileId = 1 WHERE r.Id IN " +
                                 partners);
    rows.Bind({relativeId, relativeId});
    qint64 cells = StepListRows(rows);
    Statement initials(*App::db, "SELECT Id, Profile_Initials FROM Profiles");
    while (initials.Step()) cells += initials.Integer(0) + initials.Text(1).size();
    Statement links(*App::db,
                    "SELECT RelativeId, ProfileId FROM RelativeToProfile WHERE ProfileId <> 1 "
                    "AND RelativeId IN " + partners);
    links.Bind({relativeId, relativeId});
    while (links.Step()) cells += links.Integer(0) + links.Integer(1);
    Statement trees(*App::db,
                    "SELECT RelativeId FROM Ahnentafel WHERE Sequence = 1 AND RelativeId IN " +
                        partners);
    trees.Bind({relativeId, relativeId});
    while (trees.Step()) cells += trees.Integer(0);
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

// The Ids of the profile's whole list, in the list's order.
std::vector<qint64> PlainListIds() {
    std::vector<qint64> ids;
    Statement rows(*App::db, "SELECT RelativeId FROM RelativeToProfile WHERE ProfileId = 1 "
                             "ORDER BY RelativeId");
    while (rows.Step()) ids.push_back(rows.Integer(0));
    return ids;
}

// The ICW list shown in place of the whole list: the partners read, the plain
// rows of the whole list let go, then the partners' rows read. The first
// mutual step also walks the listed rows for the partners among them. Only
// that is timed.
double BareIcwSeconds(qint64 relativeId, bool mutual) {
    std::vector<double> rounds;
    for (int round = 0; round < kRounds; ++round) {
        std::vector<PlainRow> shown = PlainList();
        QElapsedTimer clock;
        clock.start();
        const QSet<qint64> partners = BarePartners(relativeId);
        qint64 listed = 0;
        if (mutual)
            for (const PlainRow& row : shown) listed += partners.contains(row.id);
        benchmark::DoNotOptimize(listed);
        std::vector<PlainRow>().swap(shown);
        BarePartnerRows(relativeId);
        rounds.push_back(Seconds(clock));
    }
    return Median(rounds);
}

QSet<qint64> BareIdSet(const QString& sql) {
    QSet<qint64> ids;
    Statement rows(*App::db, sql);
    while (rows.Step()) ids.insert(rows.Integer(0));
    return ids;
}

struct BareNarrow {
    // The rows of the whole list, held as plain rows, the failing ones dropped.
    double rows = 0;
    // Only the listed Ids walked, nothing freed.
    double ids = 0;
};

// A narrowing filter done plainly, in both forms; only the query and the pass
// are timed.
BareNarrow BareNarrowSeconds(const QString& sql, bool keepMembers) {
    std::vector<double> rowRounds, idRounds;
    for (int round = 0; round < kRounds; ++round) {
        std::vector<PlainRow> shown = PlainList();
        QElapsedTimer clock;
        clock.start();
        const QSet<qint64> ids = BareIdSet(sql);
        std::erase_if(shown,
                      [&](const PlainRow& row) { return ids.contains(row.id) != keepMembers; });
        rowRounds.push_back(Seconds(clock));
        benchmark::DoNotOptimize(shown.data());

        std::vector<qint64> listed = PlainListIds();
        clock.restart();
        const QSet<qint64> again = BareIdSet(sql);
        std::vector<qint64> kept;
        kept.reserve(listed.size());
        for (const qint64 id : listed)
            if (again.contains(id) == keepMembers) kept.push_back(id);
        idRounds.push_back(Seconds(clock));
        benchmark::DoNotOptimize(kept.data());
    }
    return {Median(rowRounds), Median(idRounds)};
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

void Report(benchmark::State& state, const std::string& name, double seconds, double bare) {
    state.counters[name + " ms"] = seconds * 1000;
    state.counters[name + " bare ms"] = bare * 1000;
    state.counters[name + "/bare"] = seconds / bare;
    state.counters[name + " x smallest"] = TimesSmallest(name, state.range(0), seconds);
    state.counters[name + " bare x smallest"] =
        TimesSmallest(name + " bare", state.range(0), bare);
}

// The command on the whole list, selected row first; only the command is timed.
double CommandSeconds(RelativeListContainer& page, qint64 selectedId, const QString& item,
                      qint64& rows) {
    std::vector<double> rounds;
    for (int round = 0; round < kRounds; ++round) {
        ListAll(page);
        SelectRow(page, selectedId);
        QElapsedTimer clock;
        clock.start();
        page.RelativeListBox_ContextualMenuAction(item);
        rounds.push_back(Seconds(clock));
        rows = page.RelativeListBox->RowCount();
    }
    return Median(rounds);
}

void BM_RelativeListCommands(benchmark::State& state) {
    ScriptedPlatform platform;
    BenchMain main;
    MainLink::Install(&main);
    QTemporaryDir folder;
    OpenBenchDatabase(folder);
    Seed(state.range(0));
    App::AppLoaded = true;
    RelativeListContainer page;
    page.LoadSources(false);
    const qint64 chosen = 4321;
    const QString withTriangulations =
        "SELECT DISTINCT RelativeId1 FROM Triangulations UNION ALL SELECT DISTINCT RelativeId2 "
        "FROM Triangulations";
    for (auto _ : state) {
        qint64 icwRows = 0, mutualRows = 0, withoutIcwRows = 0, ahnentafelRows = 0;
        const double icw = CommandSeconds(page, chosen, "Show Relatives ICW", icwRows);
        const double icwBare = BareIcwSeconds(chosen, false);
        const double mutual =
            CommandSeconds(page, chosen, "Show Mutually ICW for Selected", mutualRows);
        const double mutualBare = BareIcwSeconds(chosen, true);
        const double withoutIcw =
            CommandSeconds(page, 1, "Show Relatives Without ICW", withoutIcwRows);
        const BareNarrow withoutIcwBare = BareNarrowSeconds(withTriangulations, false);
        const double ahnentafel =
            CommandSeconds(page, 1, "Show Relatives with Ahnentafel", ahnentafelRows);
        const BareNarrow ahnentafelBare =
            BareNarrowSeconds("SELECT DISTINCT RelativeId FROM Ahnentafel", true);

        state.SetIterationTime(icw);
        Report(state, "icw", icw, icwBare);
        Report(state, "mutual", mutual, mutualBare);
        Report(state, "withoutIcw", withoutIcw, withoutIcwBare.rows);
        state.counters["withoutIcw/ids bare"] = withoutIcw / withoutIcwBare.ids;
        Report(state, "withAhnentafel", ahnentafel, ahnentafelBare.rows);
        state.counters["withAhnentafel/ids bare"] = ahnentafel / ahnentafelBare.ids;
        state.counters["icw rows"] = double(icwRows);
        state.counters["mutual rows"] = double(mutualRows);
        state.counters["withoutIcw rows"] = double(withoutIcwRows);
        state.counters["withAhnentafel rows"] = double(ahnentafelRows);
    }
    CloseBenchDatabase();
}

}  // namespace

BENCHMARK(BM_RelativeListCommands)
    ->Arg(10000)
    ->Arg(30000)
    ->Arg(100000)
    ->Iterations(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
