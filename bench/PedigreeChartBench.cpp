// Times the pedigree chart over a database of 100,000 relatives with
// 1,000,000 tree rows (65,535 of them the shown relative's tree) and a
// profile tree of 65,535 rows: opening the chart and re-rooting it 100 times
// on each tree, each rooting reading the stored persons of its 31 numbers in
// one query and filling the boxes from the tree's list on screen. In the same
// run the bare work is timed: the same 101 queries, prepared and stepped.

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "BenchDatabase.h"
#include "BenchTiming.h"
#include "ProfileTreeSeed.h"
#include "ancestors/PedigreePersons.h"
#include "ancestors/ui/AhnentafelContainer.h"
#include "ancestors/ui/AncestorContainer.h"
#include "ancestors/ui/Pedigree.h"
#include "ancestors/ui/PedigreeChart.h"
#include "relatives/ui/RelativeContainer.h"
#include "support/ScriptedPlatform.h"
#include "ui/ListBox.h"
#include "ui/Main.h"

namespace {

constexpr int kRounds = 5;
constexpr qint64 kRelatives = 100000;
constexpr qint64 kTreeRows = 1000000;
constexpr int kReRoots = 100;

// Relative 1 holds a tree of kPersons; the other rows spread over the other relatives.
void SeedRelativeTrees() {
    Transaction work(*App::db);
    App::db->Execute(kNumberSeries.arg(kRelatives) +
                     "INSERT INTO Relatives (Id, Relative_Name) SELECT i, 'Relative ' || i FROM n");
    App::db->Execute(kNumberSeries.arg(kPersons) +
                     "INSERT INTO Ahnentafel (RelativeId, Sequence, Name, Surname, BirthYear, "
                     "BirthPlace, DeathYear, DeathPlace) SELECT 1, i, 'Given' || i || ' Surname' "
                     "|| (i % 700), 'Surname' || (i % 700), 1700 + i % 200, 'Town ' || (i % "
                     "900), 1760 + i % 200, 'City ' || (i % 800) FROM n");
    App::db->Execute(kNumberSeries.arg(kTreeRows - kPersons) +
                     "INSERT INTO Ahnentafel (RelativeId, Sequence, Name, Surname, BirthYear, "
                     "BirthPlace, DeathYear, DeathPlace) SELECT 2 + i % (" +
                     QString::number(kRelatives - 1) + "), 1 + i / " +
                     QString::number(kRelatives - 1) +
                     ", 'Given' || i || ' Name', 'Name', 1800, 'Town', 1860, 'City' FROM n");
    work.Commit();
    App::db->Execute("ANALYZE");
}

// The roots of one opening: 1, then 100 others over the tree's first twelve generations.
QVector<qint64> Roots() {
    QVector<qint64> roots = {1};
    for (int i = 1; i <= kReRoots; ++i) roots.append(1 + (qint64(i) * 37) % 4095);
    return roots;
}

// The same queries with their values written in, as the bare baseline steps them.
QStringList BareQueries(bool relativeTree) {
    QStringList queries;
    for (const qint64 root : Roots()) {
        QString sql = PedigreePersons::Query(relativeTree);
        sql.replace(sql.indexOf('?'), 1, "1");
        for (qint64 power = 1; power <= 16; power *= 2)
            for (qint64 k = power; k < 2 * power; ++k)
                sql.replace(sql.indexOf('?'), 1, QString::number(root * power + k - power));
        queries.append(sql);
    }
    return queries;
}

void OpenAndReRoot(const std::function<void(Pedigree&)>& setTree, bool relativeTree) {
    PedigreeChart chart(nullptr, 1.0);
    setTree(*chart.ThePedigree);
    for (const qint64 root : Roots()) {
        const bool rooted = relativeTree ? chart.ThePedigree->AddSeqNums(root)
                                         : chart.ThePedigree->AddAncestorSeqNums(root);
        benchmark::DoNotOptimize(rooted);
    }
}

void BM_PedigreeChart(benchmark::State& state) {
    ScriptedPlatform platform;
    QTemporaryDir folder;
    OpenBenchDatabase(folder);
    SeedRelativeTrees();
    SeedTree();
    Main window;
    MainLink::Install(&window);
    window.SetCurrentProfile(1);
    RelativeContainer& page = *window.RelativePage();
    AhnentafelContainer& tab = *page.AhnentafelPage;
    page.RelativeId = 1;
    tab.LoadListBox();
    AncestorContainer& ancestors = *window.AncestorPage();
    ancestors.LoadAncestors();
    const QStringList relativeQueries = BareQueries(true);
    const QStringList profileQueries = BareQueries(false);
    for (auto _ : state) {
        const Timing relative =
            Measure([&] { benchmark::DoNotOptimize(BareSeconds(relativeQueries)); },
                    [&] {
                        OpenAndReRoot(
                            [&](Pedigree& chart) {
                                chart.SetRelativeTree(tab.RelativeListBox, 1,
                                                      [&tab] { tab.LoadListBox(); });
                            },
                            true);
                    },
                    kRounds);
        const Timing profile = Measure(
            [&] { benchmark::DoNotOptimize(BareSeconds(profileQueries)); },
            [&] {
                OpenAndReRoot(
                    [&](Pedigree& chart) { chart.SetProfileTree(ancestors.AncestorList, 1); },
                    false);
            },
            kRounds);
        state.SetIterationTime(relative.seconds + profile.seconds);
        state.counters["relative listed"] = double(tab.RelativeListBox->RowCount());
        state.counters["profile listed"] = double(ancestors.AncestorList->RowCount());
        state.counters["relative ms"] = relative.seconds * 1000;
        state.counters["relative bare ms"] = relative.bare * 1000;
        state.counters["relative/bare"] = relative.ratio;
        state.counters["profile ms"] = profile.seconds * 1000;
        state.counters["profile bare ms"] = profile.bare * 1000;
        state.counters["profile/bare"] = profile.ratio;
    }
    MainLink::Install(nullptr);
    CloseBenchDatabase();
}

}  // namespace

BENCHMARK(BM_PedigreeChart)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
