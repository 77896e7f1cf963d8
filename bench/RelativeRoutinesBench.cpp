// The relative routines of the database routines page on 10,000, 30,000 and
// 100,000 relatives with ten segments each: the totals per profile, the
// segment names, the deletion of a tenth as many relatives without segments
// and the automatic merge of a hundredth as many pairs, each against bare
// statements doing the same reads and writes, with its growth over the
// smallest size.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>

#include "BareRelativeDelete.h"
#include "BenchDatabase.h"
#include "BenchGrowth.h"
#include "BenchSizes.h"
#include "BenchTiming.h"
#include "RelativeMergeBare.h"
#include "StatementRecorder.h"
#include "db/Transaction.h"
#include "maintenance/AutoMergeRoutine.h"
#include "maintenance/FieldCleanupRoutines.h"
#include "maintenance/RelativeRoutines.h"
#include "relatives/RelativeMerge.h"
#include "support/ScriptedPlatform.h"

namespace {

constexpr int kRounds = 3;

class Seeded {
  public:
    explicit Seeded(qint64 relatives) : relatives(relatives) {
        const qint64 segments = 10 * relatives;
        OpenBenchDatabase(folder);
        Transaction seed(*App::db);
        App::db->Execute(kNumberSeries.arg(relatives) +
                         "INSERT INTO Relatives (Id, Relative_Name, Contact_Email) SELECT i, "
                         "'Relative ' || i, 'r' || i || '@x' FROM n");
        App::db->Execute(
            kNumberSeries.arg(segments) +
            "INSERT INTO Matches (ProfileId, Profile_Name, RelativeId, Relative_Name, Chr, "
            "Start_Point, End_Point, cMs, SNPs) SELECT 1, 'Profile Person', i % " +
            QString::number(relatives) +
            " + 1, 'Old', i % 22 + 1, i % 100, i % 100 + 5, "
            "(i % 10) + 0.5, 700 FROM n");
        App::db->Execute(kNumberSeries.arg(relatives) +
                         "INSERT INTO RelativeToProfile (ProfileId, RelativeId, Segments, "
                         "DNA_Shared, Largest_Segment, Relationship) SELECT 1, i, 0, 0, 0, '' "
                         "FROM n");
        seed.Commit();
        App::db->Execute("ANALYZE");
    }
    ~Seeded() { CloseBenchDatabase(); }
    void Answer(int yes, int no = 0) {
        for (int i = 0; i < yes; ++i) platform.answers.push_back(Platform::Answer::Action);
        for (int i = 0; i < no; ++i) platform.answers.push_back(Platform::Answer::Alternate);
    }
    qint64 EmptyRelatives() const { return relatives / 10; }
    qint64 Pairs() const { return relatives / 100; }
    const qint64 relatives;
    QTemporaryDir folder;
    ScriptedPlatform platform;
};

double Seconds(const std::function<void()>& work) {
    const double start = ThreadSeconds();
    work();
    return ThreadSeconds() - start;
}

// Rounds of untimed preparation, then the bare work and the routine, each after
// its own preparation; the fastest routine, the fastest bare work and the
// median ratio.
Timing Rounds(const std::function<void()>& prepare, const std::function<void()>& bare,
              const std::function<void()>& routine) {
    Timing timing{1e9, 0, 1e9};
    QVector<double> ratios;
    for (int round = 0; round < kRounds; ++round) {
        prepare();
        const double bareSeconds = Seconds(bare);
        prepare();
        const double routineSeconds = Seconds(routine);
        timing.seconds = std::min(timing.seconds, routineSeconds);
        timing.bare = std::min(timing.bare, bareSeconds);
        ratios.append(routineSeconds / bareSeconds);
    }
    timing.ratio = Median(ratios);
    return timing;
}

void Report(benchmark::State& state, const Timing& timing, const std::string& routine,
            const Seeded& seeded) {
    state.SetIterationTime(timing.seconds);
    state.counters["routine ms"] = timing.seconds * 1000;
    state.counters["bare ms"] = timing.bare * 1000;
    state.counters[routine + "/bare"] = timing.ratio;
    state.counters["x smallest"] = TimesSmallest(routine, seeded.relatives, timing.seconds);
    state.counters["bare x smallest"] =
        TimesSmallest(routine + " bare", seeded.relatives, timing.bare);
    if (seeded.platform.messages.filter("Error").size() > 0)
        state.SkipWithError(seeded.platform.messages.join(" | ").toStdString().c_str());
}

void BareExecute(const QString& sql) {
    Transaction bare(*App::db);
    App::db->Execute(sql);
    bare.Commit();
}

void BM_ProfileTotals(benchmark::State& state) {
    Seeded seeded(state.range(0));
    const auto prepare = [] {
        BareExecute("UPDATE RelativeToProfile SET Segments = 0, DNA_Shared = 0, Largest_Segment = 0");
    };
    const auto bare = [] {
        BareSeconds({"SELECT ProfileId, RelativeId, count(*), sum(cMs), max(cMs) FROM Matches "
                     "GROUP BY ProfileId, RelativeId ORDER BY ProfileId, RelativeId"});
        BareExecute("UPDATE RelativeToProfile SET Segments = Segments + 1, DNA_Shared = "
                    "DNA_Shared + 1, Largest_Segment = Largest_Segment + 1, Relationship = "
                    "'Distant Cousin'");
    };
    for (auto _ : state) {
        const Timing timing = Rounds(prepare, bare, [&seeded] {
            seeded.Answer(2);
            RelativeRoutines::AddProfileToRelativeForAll();
        });
        Report(state, timing, "totals", seeded);
    }
}

void BM_SegmentNames(benchmark::State& state) {
    Seeded seeded(state.range(0));
    const auto prepare = [] { BareExecute("UPDATE Matches SET Relative_Name = 'Old'"); };
    // The names read, then each segment given its relative's name, looked up
    // by the relative's key.
    const auto bare = [] {
        BareSeconds({"SELECT Id, Relative_Name FROM Relatives"});
        BareExecute("UPDATE Matches SET Relative_Name = (SELECT r.Relative_Name FROM Relatives r "
                    "WHERE r.Id = Matches.RelativeId)");
    };
    for (auto _ : state) {
        const Timing timing = Rounds(prepare, bare, [&seeded] {
            seeded.Answer(1);
            FieldCleanupRoutines::ResetSegmentNames();
        });
        Report(state, timing, "names", seeded);
    }
}

void BM_DeleteWithoutSegments(benchmark::State& state) {
    Seeded seeded(state.range(0));
    const auto prepare = [&seeded] {
        BareExecute(kNumberSeries.arg(seeded.EmptyRelatives()) +
                    "INSERT OR IGNORE INTO Relatives (Id, Relative_Name) SELECT " +
                    QString::number(seeded.relatives) + " + i, 'Empty' FROM n");
    };
    // The candidates that are no profile's person read, then their rows deleted
    // from every table that holds a relative.
    const auto bare = [] {
        const BareValues candidates = ReadEveryColumn(
            {"SELECT r.Id FROM Relatives r WHERE IFNULL(CAST(r.Data_Source AS INTEGER), 0) <> 5 "
             "AND NOT EXISTS (SELECT 1 FROM Matches m WHERE m.RelativeId = r.Id) AND NOT "
             "EXISTS (SELECT 1 FROM Profiles p WHERE p.RelativeId = r.Id)"});
        Transaction transaction(*App::db);
        BareDeleteRelatives(candidates.integers);
        transaction.Commit();
    };
    for (auto _ : state) {
        const Timing timing = Rounds(prepare, bare, [&seeded] {
            seeded.Answer(1, 1);
            RelativeRoutines::DeleteRelativesWithoutSegments([](qint64) {});
        });
        Report(state, timing, "delete", seeded);
    }
}

// Pairs of relatives sharing an address, each pair one segment apiece that
// overlaps; as an import and the opening of a database leave them, each has
// its row with the profile and its old link columns converted.
void SeedPairs(const Seeded& seeded) {
    Transaction seed(*App::db);
    const QString first = QString::number(2 * seeded.relatives);
    App::db->Execute(kNumberSeries.arg(2 * seeded.Pairs()) +
                     "INSERT INTO Relatives (Id, Relative_Name, Contact_Email, ConvertedLinks) "
                     "SELECT " +
                     first +
                     " + i, 'Pair ' || ((i + 1) / 2), 'pair' || ((i + 1) / 2) || '@x', 1 FROM n");
    App::db->Execute(kNumberSeries.arg(2 * seeded.Pairs()) +
                     "INSERT INTO Matches (ProfileId, RelativeId, Relative_Name, Chr, "
                     "Start_Point, End_Point, cMs) SELECT 1, " +
                     first + " + i, 'Pair', 3, 10 + i % 2, 20 + i % 2, 9 FROM n");
    App::db->Execute(kNumberSeries.arg(2 * seeded.Pairs()) +
                     "INSERT INTO RelativeToProfile (ProfileId, RelativeId, Segments, DNA_Shared, "
                     "Largest_Segment, Relationship) SELECT 1, " +
                     first + " + i, 1, 9, 9, '' FROM n");
    seed.Commit();
}

// A pair's merge as the routine makes it, From the earlier of the two, with
// the writes that turn both relatives' rows into the merged ones.
struct MergedPair {
    qint64 from = 0;
    qint64 to = 0;
    QVector<merge_bare::Writes> writes;
    merge_bare::Snapshot merged;
};

// Runs each pair's merge in a transaction that is rolled back and keeps its
// writes: the bare work's writes are only those the merge makes.
QVector<MergedPair> MergedPairs(const Seeded& seeded) {
    QVector<MergedPair> pairs;
    Transaction undone(*App::db);
    for (qint64 pair = 0; pair < seeded.Pairs(); ++pair) {
        const qint64 from = 2 * seeded.relatives + 2 * pair + 1;
        const merge_bare::Snapshot before = merge_bare::TakeSnapshot(from, from + 1);
        RelativeMerge::AutoMerge(from, from + 1);
        const merge_bare::Snapshot after = merge_bare::TakeSnapshot(from, from + 1);
        pairs.append({from, from + 1, merge_bare::WritesBetween(before, after), after});
    }
    return pairs;
}

void BM_AutoMerge(benchmark::State& state) {
    Seeded seeded(state.range(0));
    const QString pairs = "Id > " + QString::number(2 * seeded.relatives);
    const QString pairRelatives = "RelativeId > " + QString::number(2 * seeded.relatives);
    const auto prepare = [&] {
        Transaction clear(*App::db);
        for (const char* table : {"RelativeToProfile", "MatchKeys", "Matches", "Ahnentafel",
                                  "RelativeLinks", "RelativeNotes"})
            App::db->Execute(QString("DELETE FROM %1 WHERE ").arg(table) + pairRelatives);
        App::db->Execute("DELETE FROM Relatives WHERE " + pairs);
        clear.Commit();
        SeedPairs(seeded);
    };
    const auto routine = [&seeded] {
        seeded.Answer(2, 1);
        AutoMergeRoutine::Run([](qint64) {});
    };
    // The statements of each merge, the routine's and the bare work's.
    prepare();
    const QVector<MergedPair> counted = MergedPairs(seeded);
    StatementRecorder recorded;
    routine();
    const double statements = double(recorded.statements.size()) / double(seeded.Pairs());
    recorded.statements.clear();
    prepare();
    {
        merge_bare::Statements prepared;
        for (const MergedPair& pair : counted)
            merge_bare::BareMerge(pair.from, pair.to, pair.writes, prepared);
    }
    const double bareStatements = double(recorded.statements.size()) / double(seeded.Pairs());
    const qint64 bareWrites = counted.isEmpty() ? 0 : merge_bare::RowCount(counted.front().writes);
    // The e-mail read, then each pair's reads, writes and deletes in a
    // transaction of its own, the statements prepared once.
    for (auto _ : state) {
        Timing timing{1e9, 0, 1e9};
        QVector<double> ratios;
        for (int round = 0; round < kRounds; ++round) {
            prepare();
            const QVector<MergedPair> merged = MergedPairs(seeded);
            const double bareSeconds = Seconds([&merged] {
                BareSeconds({"SELECT Id, Contact_Email FROM Relatives WHERE length(Contact_Email) "
                             "> 0"});
                merge_bare::Statements prepared;
                for (const MergedPair& pair : merged)
                    merge_bare::BareMerge(pair.from, pair.to, pair.writes, prepared);
            });
            for (const MergedPair& pair : merged)
                if (merge_bare::TakeSnapshot(pair.from, pair.to) != pair.merged)
                    state.SkipWithError("the bare merge leaves other rows than the merge");
            prepare();
            const double routineSeconds = Seconds(routine);
            timing.seconds = std::min(timing.seconds, routineSeconds);
            timing.bare = std::min(timing.bare, bareSeconds);
            ratios.append(routineSeconds / bareSeconds);
        }
        timing.ratio = Median(ratios);
        Report(state, timing, "merge", seeded);
        state.counters["statements per merge"] = statements;
        state.counters["bare statements per merge"] = bareStatements;
        state.counters["bare writes per merge"] = double(bareWrites);
        state.counters["pair relatives left"] = double(
            App::db->Query("SELECT count(*) FROM Relatives WHERE Relative_Name LIKE 'Pair %'")
                .Integer("count(*)"));
    }
}

}  // namespace

BENCHMARK(BM_ProfileTotals)->Apply(OnceAtThreeSizes<10000>);
BENCHMARK(BM_SegmentNames)->Apply(OnceAtThreeSizes<10000>);
BENCHMARK(BM_DeleteWithoutSegments)->Apply(OnceAtThreeSizes<10000>);
BENCHMARK(BM_AutoMerge)->Apply(OnceAtThreeSizes<10000>);
