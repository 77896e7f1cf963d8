// The review list of the database routines on 1,000,000 segments: filling a
// review of 100,000 rows, applying it, and the triangulation and group name
// routines, each against the bare statements doing the same work.
#include <benchmark/benchmark.h>

#include "BenchDatabase.h"
#include "BenchTiming.h"
#include "StatementRecorder.h"
#include "db/ListedIds.h"
#include "db/Transaction.h"
#include "maintenance/CleanupRoutines.h"
#include "support/ScriptedPlatform.h"

namespace {

constexpr int kSegments = 1000000;
constexpr int kRelatives = 100000;  // ten segments per relative
constexpr int kTriangulations = 200000;
constexpr int kGroups = 2000;
// One segment in ten lies below 1 cM.
const QString kFillQuery = CleanupRoutines::SegmentQuery("cMs < 1.0");

class Seeded {
  public:
    Seeded() {
        OpenBenchDatabase(folder);
        Transaction seed(*App::db);
        App::db->Execute(
            kNumberSeries.arg(kRelatives) +
            "INSERT INTO Relatives (Id, Relative_Name) SELECT i, 'Relative ' || i FROM n");
        App::db->Execute(
            kNumberSeries.arg(kSegments) +
            "INSERT INTO Matches (ProfileId, Profile_Name, RelativeId, Relative_Name, "
            "Match_Source, "
            "Chr, Start_Point, End_Point, cMs, SNPs, Grp) SELECT 1, 'Profile Person', i % " +
            QString::number(kRelatives) + " + 1, 'Relative ' || (i % " +
            QString::number(kRelatives) +
            " + 1), 1, i % 22 + 1, i % 100, i % 100 + 5, (i % 10) + 0.5, 700, "
            "'Group ' || (i % " +
            QString::number(kGroups / 2) + ") FROM n");
        App::db->Execute(kNumberSeries.arg(kTriangulations) +
                         "INSERT INTO Triangulations (RelativeId1, RelativeId2, Chr, Start_Point, "
                         "End_Point, cMs) SELECT i % " +
                         QString::number(kRelatives) + " + 1, (i + 7) % " +
                         QString::number(kRelatives) +
                         " + 1, i % 22 + 1, i % 100 + 1, i % 100 + 3, 5 FROM n");
        App::db->Execute(kNumberSeries.arg(kGroups) +
                         "INSERT INTO GroupNames (GroupName) SELECT 'GROUP ' || i FROM n");
        seed.Commit();
        App::db->Execute("ANALYZE");
    }
    ~Seeded() { CloseBenchDatabase(); }
    QTemporaryDir folder;
    ScriptedPlatform platform;
};

CleanupRoutines::Criteria AllOf() { return {"All Profiles", "All Sources", -1, "1", "0", "0"}; }

QVector<CleanupRoutines::ReviewRow> Fill() {
    return *CleanupRoutines::SelectMatches("cMs < ?", {1.0}, CleanupRoutines::kSegment, AllOf());
}

// Runs the work in a transaction that is rolled back, so every round finds the same tables.
void Undone(const std::function<void()>& work) {
    Transaction undone(*App::db);
    work();
}

void BM_FillReview(benchmark::State& state) {
    Seeded seeded;
    for (auto _ : state) {
        qsizetype rows = 0;
        const Timing timing =
            Measure([] { BareSeconds({kFillQuery}); }, [&rows] { rows = Fill().size(); }, 5);
        state.SetIterationTime(timing.seconds);
        state.counters["rows"] = double(rows);
        state.counters["fill ms"] = timing.seconds * 1000;
        state.counters["bare ms"] = timing.bare * 1000;
        state.counters["fill/bare"] = timing.ratio;
    }
}

// The triangulations inside the listed segments of their relatives, which
// applying segment rows deletes with the segments: the listed segments
// outermost, each finding its relative's triangulations on either side by index.
const char* const kBareTriangulationsDelete =
    "DELETE FROM Triangulations WHERE Id IN ("
    "SELECT t.Id FROM temp.ListedIds AS l CROSS JOIN Matches AS m ON m.Id = l.Id CROSS JOIN "
    "Triangulations AS t ON t.RelativeId1 = m.RelativeId AND t.Chr = m.Chr AND "
    "t.Start_Point >= m.Start_Point AND t.End_Point <= m.End_Point UNION ALL "
    "SELECT t.Id FROM temp.ListedIds AS l CROSS JOIN Matches AS m ON m.Id = l.Id CROSS JOIN "
    "Triangulations AS t ON t.RelativeId2 = m.RelativeId AND t.Chr = m.Chr AND "
    "t.Start_Point >= m.Start_Point AND t.End_Point <= m.End_Point)";

void BM_ApplyReview(benchmark::State& state) {
    Seeded seeded;
    const QVector<CleanupRoutines::ReviewRow> rows = Fill();
    QVector<qint64> ids;
    for (const auto& row : rows) ids.append(row.id);
    for (auto _ : state) {
        const Timing timing = Measure(
            [&ids] {
                Undone([&ids] {
                    ListedIds listed(*App::db, ids);
                    App::db->Execute(kBareTriangulationsDelete);
                    App::db->Execute(
                        "DELETE FROM Matches WHERE Id IN (SELECT Id FROM temp.ListedIds)");
                });
            },
            [&rows] { Undone([&rows] { CleanupRoutines::ApplyReview(rows); }); }, 3);
        int statements = 0;
        {
            StatementRecorder recorder;
            Undone([&rows] { CleanupRoutines::ApplyReview(rows); });
            for (const QString& sql : recorder.statements)
                if (!sql.startsWith("INSERT OR REPLACE INTO temp.ListedIds")) ++statements;
        }
        state.SetIterationTime(timing.seconds);
        state.counters["rows"] = double(rows.size());
        state.counters["apply ms"] = timing.seconds * 1000;
        state.counters["bare ms"] = timing.bare * 1000;
        state.counters["apply/bare"] = timing.ratio;
        state.counters["statements"] = statements;
    }
}

void BM_RemoveTriangulations(benchmark::State& state) {
    Seeded seeded;
    for (auto _ : state) {
        const Timing timing =
            Measure([] { Undone([] { App::db->Execute("DELETE FROM Triangulations"); }); },
                    [&seeded] {
                        Undone([&seeded] {
                            seeded.platform.answers.push_back(Platform::Answer::Action);
                            CleanupRoutines::RemoveTriangulations();
                        });
                    },
                    3);
        state.SetIterationTime(timing.seconds);
        state.counters["routine ms"] = timing.seconds * 1000;
        state.counters["bare ms"] = timing.bare * 1000;
        state.counters["routine/bare"] = timing.ratio;
    }
}

void BM_RemoveUnusedGroupNames(benchmark::State& state) {
    Seeded seeded;
    for (auto _ : state) {
        const Timing timing = Measure(
            [] {
                Undone([] {
                    BareSeconds({"SELECT DISTINCT Grp FROM Matches WHERE Grp > ''"});
                    App::db->Execute(
                        "DELETE FROM GroupNames WHERE GroupName NOT IN (SELECT Grp FROM Matches)");
                });
            },
            [&seeded] {
                Undone([&seeded] {
                    seeded.platform.answers.push_back(Platform::Answer::Action);
                    CleanupRoutines::RemoveUnusedGroupNames([] {});
                });
            },
            3);
        state.SetIterationTime(timing.seconds);
        state.counters["routine ms"] = timing.seconds * 1000;
        state.counters["bare ms"] = timing.bare * 1000;
        state.counters["routine/bare"] = timing.ratio;
    }
}

}  // namespace

BENCHMARK(BM_FillReview)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApplyReview)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RemoveTriangulations)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RemoveUnusedGroupNames)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
