// The review list of the database routines on 100,000, 300,000 and 1,000,000
// segments: filling a review of a tenth of them (against the plain read that
// also folds and sorts the rows as the review lists them), applying it (each
// with its growth over the smallest size), and on 1,000,000 segments the
// triangulation and group name routines, each against the bare statements
// doing the same work. Then a
// review's segment rows applied on relatives of 100 segments and 100
// triangulations each, 10,000, 30,000 and 100,000 rows, against the bare
// work it cannot do without: reading the segments' places and every
// triangulation's, deleting the same triangulation and segment rows by their
// Ids, and writing the relatives' totals from the segments left.
#include <benchmark/benchmark.h>

#include <QSet>
#include <algorithm>
#include <mutex>
#include <tuple>
#include <vector>

#include "BenchDatabase.h"
#include "BenchGrowth.h"
#include "BenchSizes.h"
#include "BenchTiming.h"
#include "StatementRecorder.h"
#include "common/RelativeTotals.h"
#include "common/TextHelpers.h"
#include "db/ListedIds.h"
#include "db/Transaction.h"
#include "maintenance/CleanupRoutines.h"
#include "support/ScriptedPlatform.h"

namespace {

// Seeds a database of known shape for each benchmark, then measures a cleanup routine against bare
// statements for the same work. What changes data runs inside Undone on both sides, so every round
// starts from the same tables and the Ids gathered beforehand stay valid. Seeded serves the fill,
// the review of short segments and the two routines that ask first; Crowded packs many rows onto
// few relatives for the review of segment rows. Both open and close the global App::db, so only
// one can exist at a time.
constexpr qint64 kSegments = 1000000;
constexpr int kGroups = 2000;
// One segment in ten lies below 1 cM.
const QString kFillQuery = CleanupRoutines::SegmentQuery("cMs < 1.0");

class Seeded {
  public:
    // Ten segments per relative and a fifth as many triangulations as segments.
    explicit Seeded(qint64 segments = kSegments) {
        const qint64 relatives = segments / 10;
        OpenBenchDatabase(folder);
        Transaction seed(*App::db);
        App::db->Execute(
            kNumberSeries.arg(relatives) +
            "INSERT INTO Relatives (Id, Relative_Name) SELECT i, 'Relative ' || i FROM n");
        // The number of relatives is a multiple of 100, so all ten segments of a relative share
        // one cMs value and one start. The rows below 1 cM (i % 10 = 0, which gives 0.5) are thus
        // all the segments of every tenth relative: 1, 11, 21 and so on.
        App::db->Execute(
            kNumberSeries.arg(segments) +
            "INSERT INTO Matches (ProfileId, Profile_Name, RelativeId, Relative_Name, "
            "Match_Source, "
            "Chr, Start_Point, End_Point, cMs, SNPs, Grp) SELECT 1, 'Profile Person', i % " +
            QString::number(relatives) + " + 1, 'Relative ' || (i % " + QString::number(relatives) +
            " + 1), 1, i % 22 + 1, i % 100, i % 100 + 5, (i % 10) + 0.5, 700, "
            "'Group ' || (i % " +
            QString::number(kGroups / 2) + ") FROM n");
        // Triangulation i lies inside segment i, on its first relative and chromosome: for i = 10
        // the segment is relative 11, chromosome 11, 10 to 15, and the triangulation 11 to 13.
        // Deleting the segments with i % 10 = 0 so takes a tenth of the triangulations along.
        App::db->Execute(kNumberSeries.arg(segments / 5) +
                         "INSERT INTO Triangulations (RelativeId1, RelativeId2, Chr, Start_Point, "
                         "End_Point, cMs) SELECT i % " +
                         QString::number(relatives) + " + 1, (i + 7) % " +
                         QString::number(relatives) +
                         " + 1, i % 22 + 1, i % 100 + 1, i % 100 + 3, 5 FROM n");
        // The segments carry "Group 0" to "Group 999", so apart from case the names 1 to 999 are
        // in use and 1000 to 2000, 1,001 of them, are not.
        App::db->Execute(kNumberSeries.arg(kGroups) +
                         "INSERT INTO GroupNames (GroupName) SELECT 'GROUP ' || i FROM n");
        seed.Commit();
        App::db->Execute("ANALYZE");
    }
    // Runs before the members are destroyed, so the database is closed before its folder is
    // removed.
    ~Seeded() { CloseBenchDatabase(); }
    QTemporaryDir folder;
    ScriptedPlatform platform;
};

CleanupRoutines::Criteria AllOf() { return {"All Profiles", "All Sources", -1, "1", "0", "0"}; }

// The bound 1.0 has to stay equal to the limit written into kFillQuery, or BareFill reads other
// rows than the review.
QVector<CleanupRoutines::ReviewRow> Fill() {
    return *CleanupRoutines::SelectMatches("cMs < ?", {1.0}, CleanupRoutines::kSegment, AllOf());
}

// Runs the work in a transaction that is rolled back, so every round finds the same tables.
void Undone(const std::function<void()>& work) {
    // Nothing commits, so the rollback comes when the transaction leaves scope, after the work. A
    // measurement around Undone includes it on both sides.
    Transaction undone(*App::db);
    work();
}

// The plain fill: the review's rows read by a plain prepared statement, each
// text's names folded once, and the rows sorted as the review lists them (the
// names case-blind, then chromosome and start).
void BareFill() {
    struct Row {
        QString folded;
        qint64 chr;
        double start;
        qint64 id;
        QString text;
    };
    std::vector<Row> rows;
    {
        // The raw handle is used here, not a Statement, so the connection's mutex is held by hand
        // for the read; it is released before the sort.
        std::lock_guard lock(App::db->Mutex());
        const QByteArray sql = kFillQuery.toUtf8();
        sqlite3_stmt* read = nullptr;
        sqlite3_prepare_v2(App::db->Handle(), sql.constData(), int(sql.size()), &read, nullptr);
        while (sqlite3_step(read) == SQLITE_ROW) {
            QString text =
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(read, 1)),
                                  sqlite3_column_bytes(read, 1));
            // The names are what stands before the last double space of the text; without one,
            // lastIndexOf gives -1 and left keeps the whole text. Folding here, once per row,
            // spares it in every comparison of the sort.
            QString folded = Globals::CaseFold(text.left(text.lastIndexOf(QLatin1String("  "))));
            rows.push_back({std::move(folded), sqlite3_column_int64(read, 2),
                            sqlite3_column_double(read, 3), sqlite3_column_int64(read, 0),
                            std::move(text)});
        }
        sqlite3_finalize(read);
    }
    // Stable, so rows equal in names, chromosome and start keep the order of the query.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& first, const Row& second) {
        return std::tie(first.folded, first.chr, first.start) <
               std::tie(second.folded, second.chr, second.start);
    });
    benchmark::DoNotOptimize(rows.data());
}

void BM_FillReview(benchmark::State& state) {
    Seeded seeded(state.range(0));
    for (auto _ : state) {
        qsizetype rows = 0;
        const Timing timing = Measure(
            BareFill, [&rows] { rows = Fill().size(); }, 5);
        state.SetIterationTime(timing.seconds);
        state.counters["rows"] = double(rows);
        state.counters["fill ms"] = timing.seconds * 1000;
        state.counters["bare ms"] = timing.bare * 1000;
        state.counters["fill/bare"] = timing.ratio;
        // Routine and bare work are tracked under separate names, so their growth with size can be
        // compared.
        state.counters["x smallest"] = TimesSmallest("fill", state.range(0), timing.seconds);
        state.counters["bare x smallest"] = TimesSmallest("fill bare", state.range(0), timing.bare);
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

// The rows are filled once before the loop; since each apply is rolled back, they still name
// existing segments in every round.
void BM_ApplyReview(benchmark::State& state) {
    Seeded seeded(state.range(0));
    const QVector<CleanupRoutines::ReviewRow> rows = Fill();
    QVector<qint64> ids;
    for (const auto& row : rows) ids.append(row.id);
    for (auto _ : state) {
        const Timing timing = Measure(
            [&ids] {
                Undone([&ids] {
                    // Both deletes read temp.ListedIds, so the list lives until the second is
                    // done.
                    ListedIds listed(*App::db, ids);
                    // Has to come before the segments go: it finds the triangulations by joining
                    // the listed segments, and would match none afterwards.
                    App::db->Execute(kBareTriangulationsDelete);
                    App::db->Execute(
                        "DELETE FROM Matches WHERE Id IN (SELECT Id FROM temp.ListedIds)");
                });
            },
            [&rows] { Undone([&rows] { CleanupRoutines::ApplyReview(rows); }); }, 3);
        int statements = 0;
        {
            // A run of its own, so that recording does not weigh on the timed rounds. The inserts
            // that load temp.ListedIds are left out of the count.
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
        state.counters["x smallest"] = TimesSmallest("apply", state.range(0), timing.seconds);
        state.counters["bare x smallest"] =
            TimesSmallest("apply bare", state.range(0), timing.bare);
        state.counters["statements"] = statements;
    }
}

// 300,000 segments and 300,000 triangulations on 3,000 relatives.
class Crowded {
  public:
    Crowded() {
        OpenBenchDatabase(folder);
        Transaction seed(*App::db);
        App::db->Execute(kNumberSeries.arg(kCrowdedRelatives) +
                         "INSERT INTO Relatives (Id, Relative_Name) SELECT i, 'Relative ' || i FROM n");
        // The 3000 here repeats kCrowdedRelatives. The 100 segments of a relative share one start,
        // and as 3000 leaves 8 modulo 22 they fall on eleven chromosomes, so nine or ten of them
        // cover the very same stretch.
        App::db->Execute(kNumberSeries.arg(kCrowdedRows) +
                         "INSERT INTO Matches (ProfileId, RelativeId, Match_Source, Chr, "
                         "Start_Point, End_Point, cMs, SNPs) SELECT 1, i % 3000 + 1, 1, i % 22 + "
                         "1, i % 100, i % 100 + 5, 8.5, 700 FROM n");
        // Laid out like the segments, so a triangulation lies inside nine or ten segments of its
        // first relative at once.
        App::db->Execute(kNumberSeries.arg(kCrowdedRows) +
                         "INSERT INTO Triangulations (RelativeId1, RelativeId2, Chr, Start_Point, "
                         "End_Point, cMs) SELECT i % 3000 + 1, (i + 7) % 3000 + 1, i % 22 + 1, "
                         "i % 100 + 1, i % 100 + 3, 5 FROM n");
        seed.Commit();
        App::db->Execute("ANALYZE");
    }
    ~Crowded() { CloseBenchDatabase(); }
    static constexpr int kCrowdedRelatives = 3000;
    static constexpr int kCrowdedRows = 300000;
    QTemporaryDir folder;
    ScriptedPlatform platform;
};

// The Ids of the triangulations that the listed segments hold, one segment at a time.
QVector<qint64> TriangulationsWithin(const QVector<qint64>& segmentIds) {
    QVector<qint64> found;
    Statement segment(*App::db,
                      "SELECT RelativeId, Chr, Start_Point, End_Point FROM Matches WHERE Id = ?");
    Statement within(*App::db,
                     "SELECT Id FROM Triangulations WHERE (RelativeId1 = ?1 OR RelativeId2 = ?1) "
                     "AND Chr = ?2 AND Start_Point >= ?3 AND End_Point <= ?4");
    // Several listed segments can hold the same triangulation; seen keeps each Id to one entry, so
    // that the bare work deletes it once and the count is right.
    QSet<qint64> seen;
    for (const qint64 id : segmentIds) {
        segment.Reset();
        segment.Bind({id});
        // An Id without a segment is passed over.
        if (!segment.Step()) continue;
        within.Reset();
        // Numbered parameters let the relative's Id serve for both sides of the pair.
        within.Bind({segment.Integer(0), segment.Integer(1), segment.Double(2), segment.Double(3)});
        while (within.Step())
            if (!seen.contains(within.Integer(0))) {
                seen.insert(within.Integer(0));
                found.append(within.Integer(0));
            }
    }
    return found;
}

// The relatives of the segments.
QVector<qint64> RelativesOf(const QVector<qint64>& segmentIds) {
    // The list has to outlive the read, whose condition looks its Ids up in it.
    const ListedIds listed(*App::db, segmentIds);
    QVector<qint64> relatives;
    Statement read(*App::db,
                   "SELECT DISTINCT RelativeId FROM Matches WHERE " + ListedIds::InList("Id"));
    while (read.Step()) relatives.append(read.Integer(0));
    return relatives;
}

// The totals of the relatives' pairs from their segments, each pair's row
// updated, or added where it has none.
void BareRecount(const QVector<qint64>& relatives) {
    const ListedIds listed(*App::db, relatives);
    Statement totals(*App::db, Globals::SegmentTotalsQuery(ListedIds::InList("RelativeId")));
    Statement update(*App::db,
                     "UPDATE RelativeToProfile SET Segments = ?, DNA_Shared = ?, Largest_Segment "
                     "= ? WHERE RelativeId = ? AND ProfileId = ?");
    Statement insert(*App::db,
                     "INSERT INTO RelativeToProfile (Segments, DNA_Shared, Largest_Segment, "
                     "RelativeId, ProfileId) VALUES (?, ?, ?, ?, ?)");
    totals.Bind({false});
    while (totals.Step()) {
        // One order serves both statements: the three totals, then relative and profile, which the
        // query gives first.
        const QVariantList values = {totals.Integer(2), totals.Double(3), totals.Double(4),
                                     totals.Integer(0), totals.Integer(1)};
        update.Execute(values);
        // sqlite3_changes speaks of the latest write, so it is asked straight after the update.
        // Zero means the pair has no row yet; Crowded itself adds none, so the insert is needed.
        if (sqlite3_changes(App::db->Handle()) == 0) insert.Execute(values);
    }
}

void BM_ApplySegmentReview(benchmark::State& state) {
    Crowded crowded;
    QVector<CleanupRoutines::ReviewRow> rows;
    QVector<qint64> segments;
    // Relies on the Ids counting up from 1 in the freshly filled table. The first 10,000 segments
    // are spread over all 3,000 relatives, three or four each.
    for (qint64 id = 1; id <= state.range(0); ++id) {
        rows.append({CleanupRoutines::kSegment, "text", id});
        segments.append(id);
    }
    // Gathered before timing: the bare side gets the Ids as given and pays for reading the places,
    // not for finding the matches among them.
    const QVector<qint64> triangulations = TriangulationsWithin(segments);
    const QVector<qint64> relatives = RelativesOf(segments);
    for (auto _ : state) {
        const Timing timing = Measure(
            [&] {
                Undone([&] {
                    {
                        // The braces end this list before BareRecount fills temp.ListedIds with
                        // the relatives.
                        const ListedIds listed(*App::db, segments);
                        BareSeconds({"SELECT RelativeId, Chr, Start_Point, End_Point FROM Matches "
                                     "WHERE " +
                                     ListedIds::InList("Id")});
                    }
                    BareSeconds({"SELECT Id, RelativeId1, RelativeId2, Chr, Start_Point, "
                                 "End_Point FROM Triangulations"});
                    Statement triangulation(*App::db, "DELETE FROM Triangulations WHERE Id = ?");
                    for (const qint64 id : triangulations) triangulation.Run(id);
                    Statement segment(*App::db, "DELETE FROM Matches WHERE Id = ?");
                    for (const qint64 id : segments) segment.Run(id);
                    // Comes after the deletes, as the totals are of the segments left.
                    BareRecount(relatives);
                });
            },
            [&rows] { Undone([&rows] { CleanupRoutines::ApplyReview(rows); }); }, 3);
        qint64 left = 0;
        Undone([&] {
            CleanupRoutines::ApplyReview(rows);
            // Counted inside the transaction, as the rollback brings the deleted rows back.
            left = Statement(*App::db, "SELECT count(*) FROM Triangulations").FirstInteger().value_or(0);
        });
        state.SetIterationTime(timing.seconds);
        state.counters["rows"] = double(rows.size());
        // Stands beside the count that TriangulationsWithin found on its own, so a difference
        // shows that the two sides did not delete the same.
        state.counters["triangulations deleted"] = double(Crowded::kCrowdedRows - left);
        state.counters["triangulations within"] = double(triangulations.size());
        state.counters["apply ms"] = timing.seconds * 1000;
        state.counters["bare ms"] = timing.bare * 1000;
        state.counters["apply/bare"] = timing.ratio;
        state.counters["x smallest"] =
            TimesSmallest("segment apply", state.range(0), timing.seconds);
        state.counters["bare x smallest"] =
            TimesSmallest("segment apply bare", state.range(0), timing.bare);
    }
}

void BM_RemoveTriangulations(benchmark::State& state) {
    Seeded seeded;
    // The routine asks and reports inside the transaction that undoes it.
    seeded.platform.expectNoTransaction = false;
    for (auto _ : state) {
        const Timing timing =
            Measure([] { Undone([] { App::db->Execute("DELETE FROM Triangulations"); }); },
                    [&seeded] {
                        Undone([&seeded] {
                            // Every round gets its own answer, queued before the routine asks.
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
    // The routine asks and reports inside the transaction that undoes it.
    seeded.platform.expectNoTransaction = false;
    for (auto _ : state) {
        const Timing timing = Measure(
            [] {
                Undone([] {
                    BareSeconds({"SELECT DISTINCT Grp FROM Matches WHERE Grp > ''"});
                    // NOT IN yields null for an unmatched name as soon as one Grp is null, and
                    // would then delete nothing; it works here because Seeded gives every segment
                    // a group.
                    App::db->Execute(
                        "DELETE FROM GroupNames WHERE GroupName NOT IN (SELECT Grp FROM Matches)");
                });
            },
            [&seeded] {
                Undone([&seeded] {
                    seeded.platform.answers.push_back(Platform::Answer::Action);
                    CleanupRoutines::RemoveUnusedGroupNames();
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

BENCHMARK(BM_FillReview)->Apply(OnceAtThreeSizes<100000>);
BENCHMARK(BM_ApplyReview)->Apply(OnceAtThreeSizes<100000>);
// The largest size, 100,000, stays within Crowded's 300,000 segments, so each listed Id exists.
BENCHMARK(BM_ApplySegmentReview)->Apply(OnceAtThreeSizes<10000>);
BENCHMARK(BM_RemoveTriangulations)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RemoveUnusedGroupNames)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
