// Times filling the chromosome browser's segment list for chromosome 1 of a
// profile with 100,000, 300,000 and 1,000,000 segments, 50 a relative (about
// 43,000 on each chromosome of the largest) in an encrypted database: the rows
// read, filtered and kept in the list box's model, with the cells of a screenful
// of rows made as a window shows them. In the same run the very
// statements that the fill ran, with their values, are run again by plain
// prepared statements that keep every column of every row as its stored type:
// the floor the fill is measured against.
//
// The page itself is timed at 1,140,000 segments (22,800 relatives) in a main
// window: its first showing after a profile change, chromosome X chosen, back to
// chromosome 1, and the display of the relatives unique to the profile, each
// with the window's events handled until it is painted.
//
// Hiding and deleting the listed segments of chromosome 1 are timed against
// the bare statement that changes the same rows by profile and chromosome,
// each inside a transaction that is rolled back, so that every round starts
// from the same rows. Each prints its growth over the smallest profile.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>

#include "BenchDatabase.h"
#include "BenchGrowth.h"
#include "BenchSizes.h"
#include "BenchTiming.h"
#include "StatementRecorder.h"
#include "app/App.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "segments/SegmentCommands.h"
#include "segments/SegmentList.h"
#include "segments/ui/MatchGridContainer.h"
#include "support/ScriptedPlatform.h"
#include "ui/CustomPopupMenu.h"
#include "ui/ListBox.h"
#include "ui/Main.h"
#include "ui/PagePanel.h"

namespace {

constexpr qint64 kSegmentsPerRelative = 50;
constexpr int kRounds = 7;
constexpr int kRowsShown = 60;

// Set-based seeding: every table filled by one statement over a number series.
// Sides, groups, MRCA names, trees and adding dates vary as imports leave them.
void Seed(qint64 segments) {
    const qint64 relatives = segments / kSegmentsPerRelative;
    Transaction work(*App::db);
    App::db->Execute("UPDATE Profiles SET Profile_Initials = 'PP'");
    App::db->Execute(kNumberSeries.arg(relatives) +
                     "INSERT INTO Relatives (Id, Relative_Name, Surname_List, Status, Short_Note) "
                     "SELECT i, 'Relative ' || i, 'Smith; Jones', i % 16, 'note ' || i FROM n");
    App::db->Execute(kNumberSeries.arg(segments) +
                     "INSERT INTO Matches (ProfileId, RelativeId, Relative_Name, Match_Source, "
                     "Side, Grp, Chr, Start_Point, End_Point, cMs, SNPs, Paternal_MRCA, "
                     "isHidden, Date_Added) "
                     "SELECT 1, 1 + i % " +
                     QString::number(relatives) + ", 'Relative ' || (1 + i % " +
                     QString::number(relatives) +
                     "), 1 + i % 6, substr('MP?B', 1 + i % 4, 1), CASE WHEN i % 10 = 0 THEN "
                     "'Group ' || (i % 50) ELSE '' END, 1 + (i / 7) % 23, (i * 37 % 2400) / 10.0, "
                     "(i * 37 % 2400) / 10.0 + 2.5 + i % 30, 7 + i % 60, 900, CASE WHEN i % 100 = "
                     "0 THEN 'Ancestor' ELSE '' END, i % 50 = 0, '2024-' || printf('%02d', 1 + i "
                     "% 12) || '-' || printf('%02d', 1 + i % 28) || ' 10:00:00' FROM n");
    // Every relative is linked to the profile; every fifth also to a second one.
    App::db->Execute("INSERT INTO Profiles (Name, Profile_Initials) VALUES ('Second', 'SS')");
    App::db->Execute(kNumberSeries.arg(relatives) +
                     "INSERT INTO RelativeToProfile (RelativeId, ProfileId, DNA_Shared, "
                     "Segments) SELECT i, 1, 20 + i % 300, 50 FROM n");
    App::db->Execute(kNumberSeries.arg(relatives / 5) +
                     "INSERT INTO RelativeToProfile (RelativeId, ProfileId, DNA_Shared, "
                     "Segments) SELECT i * 5, 2, 20 + i % 300, 50 FROM n");
    App::db->Execute(kNumberSeries.arg(relatives / 10) +
                     "INSERT INTO Ahnentafel (RelativeId, Sequence, Name) "
                     "SELECT i * 10, 1, 'Root ' || i FROM n");
    App::db->Execute(kNumberSeries.arg(50) +
                     "INSERT INTO GroupNames (GroupName, ColorMe) SELECT 'Group ' || i, "
                     "'&h00FF00' FROM n");
    work.Commit();
    App::db->Execute("ANALYZE");
}

SegmentListRequest ChromosomeOne() {
    SegmentListRequest request;
    request.profileId = 1;
    request.chromosome = 1;
    request.now = QDateTime::currentDateTime();
    return request;
}

struct Fill {
    double read = 0;   // the rows read and built
    double model = 0;  // the list's previous rows removed, the new ones added, a screenful shown
    double Total() const { return read + model; }
};

Fill TimeFill(ListBox& list, int& rows) {
    Fill fill;
    QElapsedTimer clock;
    clock.start();
    SegmentList read = ReadSegmentList(ChromosomeOne());
    fill.read = clock.nsecsElapsed() / 1e9;
    clock.restart();
    MatchGridContainer::FillRows(list, std::move(read));
    // The cells of the rows that a window shows are made as they are painted.
    for (int row = 0; row < std::min(kRowsShown, list.RowCount()); ++row)
        for (int column = 0; column < kSegmentColumnCount; ++column) list.Cell(row, column);
    fill.model = clock.nsecsElapsed() / 1e9;
    rows = list.RowCount();
    return fill;
}

void BM_FillChromosomeOne(benchmark::State& state) {
    ScriptedPlatform platform;
    QTemporaryDir folder;
    OpenBenchDatabase(folder);
    Seed(state.range(0));
    ListBox list;
    QStringList statements;
    {
        StatementRecorder recorder;
        ReadSegmentList(ChromosomeOne());
        statements = recorder.statements;
    }
    for (auto _ : state) {
        QVector<double> fills, reads, models, bares;
        int rows = 0;
        for (int round = 0; round < kRounds; ++round) {
            const Fill one = TimeFill(list, rows);
            fills.append(one.Total());
            reads.append(one.read);
            models.append(one.model);
            bares.append(BareSeconds(statements));
        }
        const double fill = Median(fills);
        const double bare = Median(bares);
        state.SetIterationTime(fill);
        state.counters["fill ms"] = fill * 1000;
        state.counters["read ms"] = Median(reads) * 1000;
        state.counters["model ms"] = Median(models) * 1000;
        state.counters["bare ms"] = bare * 1000;
        state.counters["fill/bare"] = fill / bare;
        state.counters["x smallest"] = TimesSmallest("fill", state.range(0), fill);
        state.counters["bare x smallest"] = TimesSmallest("fill bare", state.range(0), bare);
        state.counters["rows"] = rows;
        state.counters["queries"] = double(statements.size());
    }
    App::db.reset();
    App::isConnected = false;
}

QVector<qint64> ListedIds() {
    QVector<qint64> ids;
    for (const SegmentListRow& row : ReadSegmentList(ChromosomeOne()).rows) ids.append(row.id);
    return ids;
}

template <typename Work>
double SecondsRolledBack(const Work& work) {
    Transaction round(*App::db);
    QElapsedTimer clock;
    clock.start();
    work();
    return clock.nsecsElapsed() / 1e9;
}

void TimeAgainstBare(benchmark::State& state, const std::string& name,
                     const std::function<void(const QVector<qint64>&)>& command,
                     const QString& bare) {
    ScriptedPlatform platform;
    QTemporaryDir folder;
    OpenBenchDatabase(folder);
    Seed(state.range(0));
    const QVector<qint64> ids = ListedIds();
    for (auto _ : state) {
        QVector<double> commands, bares;
        for (int round = 0; round < kRounds; ++round) {
            commands.append(SecondsRolledBack([&] { command(ids); }));
            bares.append(SecondsRolledBack([&] { App::db->Execute(bare); }));
        }
        const double took = Median(commands);
        state.SetIterationTime(took);
        state.counters["command ms"] = took * 1000;
        state.counters["bare ms"] = Median(bares) * 1000;
        state.counters["command/bare"] = took / Median(bares);
        state.counters["x smallest"] = TimesSmallest(name, state.range(0), took);
        state.counters["bare x smallest"] =
            TimesSmallest(name + " bare", state.range(0), Median(bares));
        state.counters["segments"] = double(ids.size());
    }
    App::db.reset();
    App::isConnected = false;
}

void BM_HideListedChromosomeOne(benchmark::State& state) {
    TimeAgainstBare(
        state, "hide", [](const QVector<qint64>& ids) { SegmentCommands::ToggleHidden(ids); },
        "UPDATE Matches SET isHidden = NOT IFNULL(isHidden, 0) WHERE ProfileId = 1 AND Chr = 1");
}

void BM_DeleteListedChromosomeOne(benchmark::State& state) {
    TimeAgainstBare(
        state, "delete", [](const QVector<qint64>& ids) { SegmentCommands::DeleteSegments(ids); },
        "DELETE FROM Matches WHERE ProfileId = 1 AND Chr = 1");
}

double SecondsUntilPainted(const std::function<void()>& work) {
    QElapsedTimer clock;
    clock.start();
    work();
    QCoreApplication::processEvents();
    return clock.nsecsElapsed() / 1e9;
}

void BM_ChromosomePageLoads(benchmark::State& state) {
    ScriptedPlatform platform;
    QTemporaryDir folder;
    Main window;
    MainLink::Install(&window);
    OpenBenchDatabase(folder);
    Seed(state.range(0));
    window.LoadProfileNames();
    window.SetCurrentProfile(1);
    App::AppLoaded = true;
    window.resize(1280, 720);
    window.show();
    MatchGridContainer& page = *window.MatchPage();
    PagePanel& pages = *window.myPagePanel();
    for (auto _ : state) {
        QVector<double> opens, chromosomeX, chromosomeOne, unique;
        int rows = 0;
        for (int round = 0; round < kRounds; ++round) {
            pages.SetSelectedPanelIndex(Main::kProfilesPage);
            QCoreApplication::processEvents();
            // The profile chosen again: the page is told of it when next shown.
            window.myProfile_Change();
            opens.append(
                SecondsUntilPainted([&] { pages.SetSelectedPanelIndex(Main::kChromosomesPage); }));
            chromosomeX.append(SecondsUntilPainted([&] { page.btnChr->setCurrentIndex(22); }));
            chromosomeOne.append(SecondsUntilPainted([&] { page.btnChr->setCurrentIndex(0); }));
            rows = page.MatchListBox->RowCount();
            unique.append(SecondsUntilPainted([&] {
                page.DisplayOption = Globals::eSelectBy::UniqueToProfile;
                page.AddMatches();
            }));
        }
        const double open = Median(opens);
        state.SetIterationTime(open + Median(chromosomeX) + Median(chromosomeOne) + Median(unique));
        state.counters["first open ms"] = open * 1000;
        state.counters["chr X ms"] = Median(chromosomeX) * 1000;
        state.counters["chr 1 ms"] = Median(chromosomeOne) * 1000;
        state.counters["unique ms"] = Median(unique) * 1000;
        state.counters["rows"] = rows;
    }
    window.hide();
    CloseBenchDatabase();
}

}  // namespace

BENCHMARK(BM_ChromosomePageLoads)
    ->Arg(1140000)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HideListedChromosomeOne)->Apply(OnceAtThreeSizes<100000>);
BENCHMARK(BM_DeleteListedChromosomeOne)->Apply(OnceAtThreeSizes<100000>);
BENCHMARK(BM_FillChromosomeOne)->Apply(OnceAtThreeSizes<100000>);
