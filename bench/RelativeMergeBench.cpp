// Merging two relatives of 10,000, 30,000 and 100,000 segments each (and a
// tenth as many triangulations), half of From's overlapping To's, with keys,
// profile rows, notes, links and a tree, in an encrypted database of 1,000,000
// segments. In the same run the bare work: one transaction that runs the
// merge's reads and writes only the rows the merge changes, with the same
// values, by plain prepared statements, with no merge logic.
// Both run in a transaction that is rolled back, so every round finds the same
// rows. "x smallest" gives each time over its time at 10,000 segments.
#include <benchmark/benchmark.h>

#include "BenchDatabase.h"
#include "BenchGrowth.h"
#include "BenchTiming.h"
#include "RelativeMergeBare.h"
#include "StatementRecorder.h"
#include "db/Transaction.h"
#include "relatives/RelativeMerge.h"
#include "support/ScriptedPlatform.h"

namespace {

constexpr int kSegments = 1000000;
constexpr int kRelatives = 100000;
constexpr int kTriangulations = 200000;
constexpr qint64 kTo = 1;
constexpr qint64 kFrom = 2;

// Segment i of a merged relative lies in slot i / 46 of its profile and
// chromosome, 1.1 Mb apart. To's fills the first 0.7 Mb of its slot; From's
// overlaps it in the even slots (about half) and lies in the gap after it in
// the odd ones.
void SeedMergedSegments(qint64 merged) {
    const QString slot = "(i / 46) * 1.1";
    const QString columns =
        "INSERT INTO Matches (ProfileId, RelativeId, Relative_Name, Match_Source, Side, Chr, "
        "Start_Point, End_Point, cMs, SNPs) ";
    App::db->Execute(kNumberSeries.arg(merged) + columns + "SELECT 1 + i % 2, " +
                     QString::number(kTo) + ", 'To', 2, 'P', 1 + (i / 2) % 23, " + slot + ", " +
                     slot + " + 0.7, 7.5, 900 FROM n");
    App::db->Execute(kNumberSeries.arg(merged) + columns + "SELECT 1 + i % 2, " +
                     QString::number(kFrom) + ", 'From', 3, 'P', 1 + (i / 2) % 23, " + slot +
                     " + CASE WHEN (i / 46) % 2 = 0 THEN 0.3 ELSE 0.8 END, " + slot +
                     " + CASE WHEN (i / 46) % 2 = 0 THEN 0.9 ELSE 1.0 END, 8.2, 950 FROM n");
}

void SeedRelatives(qint64 merged) {
    const QString others = QString::number(kRelatives - 2);
    App::db->Execute(kNumberSeries.arg(kRelatives) +
                     "INSERT INTO Relatives (Id, Relative_Name, Contact_Email, Surname_List, "
                     "Status, Status_Date, Data_Source) SELECT i, 'Relative ' || i, 'r' || i || "
                     "'@example.org', 'Smith;Jones', i % 16, '2024/01/02', 1 + i % 2 FROM n");
    App::db->Execute(kNumberSeries.arg(kSegments - 2 * merged) +
                     "INSERT INTO Matches (ProfileId, RelativeId, Relative_Name, Match_Source, "
                     "Side, Chr, Start_Point, End_Point, cMs, SNPs) SELECT 1 + i % 2, 3 + i % " +
                     others +
                     ", 'Relative', 2, '?', 1 + i % 23, (i % 200) * 1.1, (i % 200) * 1.1 + 3.5, "
                     "7.5, 900 FROM n");
    SeedMergedSegments(merged);
    App::db->Execute(kNumberSeries.arg(kRelatives) +
                     "INSERT INTO MatchKeys (RelativeId, MatchSource, MatchKey, isPrimaryKey) "
                     "SELECT i, 1 + i % 2, 'K' || i, 1 FROM n");
    App::db->Execute(kNumberSeries.arg(10) +
                     "INSERT INTO MatchKeys (RelativeId, MatchSource, MatchKey) SELECT 1 + i % 2, "
                     "3, 'S' || (i / 3) FROM n");
    App::db->Execute(kNumberSeries.arg(2 * kRelatives) +
                     "INSERT INTO RelativeToProfile (ProfileId, RelativeId, DNA_Shared, Segments, "
                     "Largest_Segment, Relationship) SELECT 1 + i % 2, 1 + (i - 1) / 2, 50, 5, "
                     "10, '' FROM n");
}

// Each of the two relatives has pairs triangulations; half of From's partners
// are To's partners too.
void SeedPairs(qint64 pairs) {
    App::db->Execute(kNumberSeries.arg(kTriangulations) +
                     "INSERT INTO Triangulations (RelativeId1, RelativeId2, MatchSource, Chr, "
                     "Start_Point, End_Point, cMs) SELECT 3 + i % 50000, 50003 + i % 50000, 2, "
                     "1 + i % 22, i % 100, i % 100 + 3, 5 FROM n");
    for (const auto& [relative, firstPartner] : {std::pair{kTo, qint64(3)}, {kFrom, 3 + pairs / 2}}) {
        App::db->Execute(
            kNumberSeries.arg(pairs) +
                "INSERT INTO Triangulations (RelativeId1, RelativeId2, MatchSource, Chr, "
                "Start_Point, End_Point, cMs) SELECT ?, ? + i, 2, 1 + i % 22, i % 100, "
                "i % 100 + 3, 5 FROM n",
            {relative, firstPartner});
    }
    App::db->Execute("INSERT INTO Triangulations (RelativeId1, RelativeId2, Chr) VALUES (?, ?, 0)",
                     {kFrom, kTo});
}

void SeedPages() {
    App::db->Execute(kNumberSeries.arg(200) +
                         "INSERT INTO Ahnentafel (RelativeId, Sequence, Name, Surname, BirthYear) "
                         "SELECT ?, i, 'Ancestor ' || i, 'Smith', 1800 + i FROM n",
                     {kFrom});
    App::db->Execute(kNumberSeries.arg(3) +
                         "INSERT INTO RelativeNotes (RelativeId, DateCreated, DateUpdated, "
                         "Research_Notes) SELECT ?, '2024-01-0' || i || ' 10:00:00', "
                         "'2024-01-0' || i || ' 10:00:00', 'page ' || i FROM n",
                     {kFrom});
    for (const auto& [relative, source] : {std::pair{kTo, 2}, {kFrom, 2}, {kFrom, 3}}) {
        App::db->Execute(
            "INSERT INTO RelativeLinks (ProfileId, RelativeId, Data_Source, The_URL, Type_URL) "
            "VALUES (-1, ?, ?, 'https://example.org/tree', 'Tree')",
            {relative, source});
    }
    App::db->Execute("UPDATE Relatives SET ConvertedLinks = 1");
}

class Seeded {
  public:
    explicit Seeded(qint64 merged) {
        OpenBenchDatabase(folder);
        MainLink::Install(&main);
        Transaction seed(*App::db);
        App::db->InsertRow("Profiles", {"Name"}, {"Second Person"});
        SeedRelatives(merged);
        SeedPairs(merged / 10);
        SeedPages();
        seed.Commit();
        App::db->Execute("ANALYZE");
    }
    ~Seeded() { CloseBenchDatabase(); }
    QTemporaryDir folder;
    ScriptedPlatform platform;
    BenchMain main;
};

// Runs the work in a transaction that is rolled back.
void Undone(const std::function<void()>& work) {
    Transaction undone(*App::db);
    work();
}

void Merge() {
    RelativeMerge::Merge(kFrom, kTo, RelativeMerge::Mode::SamePerson,
                         {"Contact_Name", "Surname_List", "Research_Notes"});
}

void BM_MergeRelatives(benchmark::State& state) {
    const qint64 merged = state.range(0);
    Seeded seeded(merged);
    qsizetype statements = 0;
    qint64 toSegments = 0;
    merge_bare::Snapshot mergedRows;
    QVector<merge_bare::Writes> writes;
    Undone([&] {
        const merge_bare::Snapshot before = merge_bare::TakeSnapshot(kFrom, kTo);
        {
            StatementRecorder recorder;
            Merge();
            statements = recorder.statements.size();
        }
        toSegments = App::db->Query("SELECT count(*) FROM Matches WHERE RelativeId = ?", {kTo})
                         .Integer("count(*)");
        mergedRows = merge_bare::TakeSnapshot(kFrom, kTo);
        writes = merge_bare::WritesBetween(before, mergedRows);
    });
    // The bare work must leave the rows as the merge leaves them.
    Undone([&] {
        merge_bare::BareMerge(kFrom, kTo, writes);
        if (merge_bare::TakeSnapshot(kFrom, kTo) != mergedRows)
            state.SkipWithError("the bare merge leaves other rows than the merge");
    });
    const auto bare = [&writes] {
        Undone([&writes] { merge_bare::BareMerge(kFrom, kTo, writes); });
    };
    for (auto _ : state) {
        const Timing timing = Measure(bare, [] { Undone(Merge); }, 5);
        state.SetIterationTime(timing.seconds);
        state.counters["merge ms"] = timing.seconds * 1000;
        state.counters["bare ms"] = timing.bare * 1000;
        state.counters["merge/bare"] = timing.ratio;
        state.counters["x smallest"] = TimesSmallest("merge", merged, timing.seconds);
        state.counters["bare x smallest"] = TimesSmallest("bare", merged, timing.bare);
        state.counters["statements"] = double(statements);
        state.counters["bare writes"] = double(merge_bare::RowCount(writes));
        state.counters["To segments"] = double(toSegments);
    }
    if (!seeded.platform.messages.isEmpty())
        state.SkipWithError(seeded.platform.messages.join(" | ").toStdString().c_str());
}

}  // namespace

BENCHMARK(BM_MergeRelatives)
    ->Arg(10000)
    ->Arg(30000)
    ->Arg(100000)
    ->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
