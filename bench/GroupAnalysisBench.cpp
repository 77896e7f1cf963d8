// Times the group analysis and the group comparison over 10,000, 30,000 and
// 100,000 relatives with 10 tree rows each (up to 1,000,000 Ahnentafel rows,
// 1,000 groups) and two segments each with the profile: the analysis of every relative (its trees,
// entries, counts and the relatives of one group) and the comparison of one
// group (its carriers, their notes, segments and lines of descent). In the
// same run the same queries are stepped bare, the floor each is measured
// against, in rounds that alternate the two. Then the entries of one
// relative's large tree (4,095, 16,383 and 65,535 rows, every couple
// distinct) against the bare read of its rows with each name folded once, the
// least that comparing couples with letter case ignored asks for. "x
// smallest" gives each time over its time at the smallest size.

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <vector>

#include "AnalysisBenchKit.h"
#include "BenchDatabase.h"
#include "BenchTiming.h"
#include "analysis/AnalysisRelatives.h"
#include "analysis/GroupAnalysis.h"
#include "analysis/GroupComparison.h"
#include "app/App.h"
#include "common/TextHelpers.h"
#include "db/ListedIds.h"
#include "db/Transaction.h"

namespace {

constexpr int kRounds = 5;
const QString kGroup = "Group3-Wife3";

void Seed(qint64 relatives) {
    Transaction work(*App::db);
    App::db->Execute(kNumberSeries.arg(relatives) +
                     "INSERT INTO Relatives (Id, Relative_Name, Short_Note) SELECT i, 'Relative ' "
                     "|| i, 'Note ' || i FROM n");
    App::db->Execute(kNumberSeries.arg(relatives) +
                     "INSERT INTO RelativeToProfile (ProfileId, RelativeId) SELECT 1, i FROM n");
    App::db->Execute(kNumberSeries.arg(relatives * 10) +
                     "INSERT INTO Ahnentafel (RelativeId, Sequence, Name, BirthYear, BirthPlace, "
                     "DeathYear, DeathPlace, GrpName) SELECT (i - 1) / 10 + 1, (i - 1) % 10 + 1, "
                     "'Person ' || i, 1800, 'Place', 1870, 'Place', 'Group' || (i % 1000) || "
                     "'-Wife' || (i % 1000) FROM n");
    App::db->Execute(kNumberSeries.arg(relatives * 2) +
                     "INSERT INTO Matches (ProfileId, RelativeId, Chr, Start_Point, End_Point, "
                     "cMs, Side, Grp) SELECT 1, (i - 1) / 2 + 1, i % 22 + 1, i % 100, i % 100 + "
                     "10, 12.5, 'P', 'Group' FROM n");
    work.Commit();
}

// The carriers of the group as the seed places them: every relative whose
// rows number 1 to 10 meet the group's remainder.
QVector<qint64> GroupCarriers(qint64 relatives) {
    QVector<qint64> ids;
    for (qint64 row = 3; row <= relatives * 10; row += 1000) ids.append((row - 1) / 10 + 1);
    return ids;
}

const QString kTrees =
    "SELECT RelativeId, Sequence, Name, GrpName FROM Ahnentafel WHERE RelativeId IN (SELECT Id "
    "FROM temp.ListedIds) ORDER BY RelativeId, Id";
const QString kRelativesRead =
    "SELECT r.Id, r.Relative_Name, r.Status, r.Data_Source, r.Short_Note, p.Specific_Note, "
    "p.MRCA_Note, r.FamilyGroup FROM Relatives r LEFT JOIN RelativeToProfile p ON p.Id = (SELECT "
    "min(q.Id) FROM RelativeToProfile q WHERE q.RelativeId = r.Id AND q.ProfileId = 1) WHERE r.Id "
    "IN (SELECT Id FROM temp.ListedIds)";
const QString kCarriers =
    "SELECT a.RelativeId, EXISTS (SELECT 1 FROM RelativeToProfile p WHERE p.RelativeId = "
    "a.RelativeId AND p.ProfileId = 1), EXISTS (SELECT 1 FROM Matches m WHERE m.RelativeId = "
    "a.RelativeId), min(a.Id) AS FirstRow FROM Ahnentafel a WHERE CaseFold(a.GrpName) = "
    "'group3-wife3' GROUP BY a.RelativeId ORDER BY FirstRow";
const QString kSegments =
    "SELECT RelativeId, Grp, Side, Chr, Start_Point, End_Point, cMs FROM Matches WHERE ProfileId "
    "= 1 AND RelativeId IN (SELECT Id FROM temp.ListedIds)";
const QString kLines =
    "SELECT RelativeId, Id, Sequence, Name, BirthYear, BirthPlace, DeathYear, DeathPlace, GrpName "
    "FROM Ahnentafel WHERE RelativeId IN (SELECT Id FROM temp.ListedIds) ORDER BY RelativeId, Id";

// The bare queries over the listed Ids, the list filled as the work fills it.
void BareListed(const QVector<qint64>& ids, const QStringList& queries) {
    const ListedIds listed(*App::db, ids);
    BareSeconds(queries);
}

// The bare read of the listed trees, each person's name (the Name column,
// never empty in the seed) folded once.
void BareTreesFolded(const QVector<qint64>& ids) {
    const ListedIds listed(*App::db, ids);
    const BareValues values = ReadEveryColumn({kTrees});
    std::vector<QString> folded;
    folded.reserve(values.texts.size() / 2);
    // The texts read are each row's Name and GrpName in turn.
    for (std::size_t name = 0; name < values.texts.size(); name += 2)
        folded.push_back(Globals::CaseFold(values.texts.at(name)));
    benchmark::DoNotOptimize(folded.data());
}

void BM_GroupAnalysis(benchmark::State& state) {
    BenchMain main;
    MainLink::Install(&main);
    QTemporaryDir folder;
    OpenBenchDatabase(folder);
    App::db->Execute("PRAGMA cache_size = -262144");
    const qint64 relatives = state.range(0);
    Seed(relatives);
    const QVector<qint64> all = AllRelatives(relatives);
    const QVector<qint64> carriers = GroupCarriers(relatives);
    for (auto _ : state) {
        qsizetype groups = 0;
        qsizetype listed = 0;
        const Timing analysis = Measure(
            [&] {
                BareListed(all, {kTrees});
                BareListed(carriers, {kRelativesRead});
            },
            [&] {
                QVector<GroupAnalysis::Entry> entries =
                    GroupAnalysis::RemoveRepeatedCouples(GroupAnalysis::CollectEntries(all, nullptr));
                groups = GroupAnalysis::CountGroups(entries, true).size();
                QVector<qint64> ids;
                for (const auto& entry : GroupAnalysis::EntriesOf(entries, kGroup))
                    ids.append(entry.relativeId);
                listed = AnalysisRelatives::Read(ids, 1).size();
            },
            kRounds);
        qsizetype segments = 0;
        qsizetype lines = 0;
        const Timing comparison = Measure(
            [&] {
                BareSeconds({kCarriers});
                BareListed(carriers, {kRelativesRead});
                BareListed(carriers, {kSegments});
                BareListed(carriers, {kLines});
            },
            [&] {
                QVector<qint64> ids;
                const auto carried = GroupComparison::Carriers(kGroup, 1);
                for (const auto& carrier : carried.value()) ids.append(carrier.relativeId);
                AnalysisRelatives::Read(ids, 1);
                segments = GroupComparison::Segments(ids, 1).size();
                lines = GroupComparison::LinesOfDescent(ids, kGroup).size();
            },
            kRounds);
        state.SetIterationTime(analysis.seconds + comparison.seconds);
        Report(state, "analysis", analysis);
        Report(state, "comparison", comparison);
        Growth(state, "analysis", relatives, analysis);
        Growth(state, "comparison", relatives, comparison);
        state.counters["groups"] = double(groups);
        state.counters["group relatives"] = double(listed);
        state.counters["segments"] = double(segments);
        state.counters["descent rows"] = double(lines);
    }
    CloseBenchDatabase();
}

void BM_GroupAnalysisLargeTree(benchmark::State& state) {
    const qint64 rows = state.range(0);
    BenchMain main;
    MainLink::Install(&main);
    QTemporaryDir folder;
    OpenBenchDatabase(folder);
    {
        Transaction work(*App::db);
        App::db->Execute("INSERT INTO Relatives (Id, Relative_Name) VALUES (1, 'Relative 1')");
        App::db->Execute(kNumberSeries.arg(rows) +
                         "INSERT INTO Ahnentafel (RelativeId, Sequence, Name, GrpName) SELECT 1, "
                         "i, 'Person ' || i, 'Group' || (i % 100) FROM n");
        work.Commit();
    }
    const QVector<qint64> one = {1};
    for (auto _ : state) {
        qsizetype entries = 0;
        const Timing tree = Measure([&] { BareTreesFolded(one); },
                                    [&] { entries = GroupAnalysis::CollectEntries(one, nullptr).size(); },
                                    kRounds);
        state.SetIterationTime(tree.seconds);
        Report(state, "tree", tree);
        Growth(state, "tree", rows, tree);
        state.counters["entries"] = double(entries);
    }
    CloseBenchDatabase();
}

}  // namespace

BENCHMARK(BM_GroupAnalysis)
    ->Arg(10000)
    ->Arg(30000)
    ->Arg(100000)
    ->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GroupAnalysisLargeTree)
    ->Arg(4095)
    ->Arg(16383)
    ->Arg(65535)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
