// Times the renaming and the deletion of a group of the tables page in an
// encrypted database of 100,000, 300,000 and 1,000,000 DNA segments and a
// tenth as many relatives with their trees, against the same statements with
// literal values and exact compares, in one transaction, in the same rounds.
// "x smallest" gives each time over its time at the smallest size.

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "BenchDatabase.h"
#include "BenchGrowth.h"
#include "BenchTiming.h"
#include "app/App.h"
#include "db/Transaction.h"
#include "options/GroupChanges.h"

namespace {

constexpr qint64 kTreeRows = 7;  // per relative
// The row counts seeded below are multiples of 200, so every group gets an equal share of each
// table: 100,000 segments give 500 per group, the 1,000 profile tree rows give 5.
constexpr qint64 kGroups = 200;
constexpr int kRounds = 5;

// The group of row i: couples' names of several lengths, each group as many rows.
const QString kGroupOf =
    "'Surname' || (i % %1) || '-' || substr('AnnBethCoraDoraEve', 1, 3 + (i % %1) % 7)";

// Builds in C++ the same name that kGroupOf builds in SQL. The two must change together, or
// GroupId and the compares would look for names the seed never wrote. Row 7 gives "Surname7-Ann"
// (3 + 7 % 7 = 3 letters), row 2 gives "Surname2-AnnBe" (3 + 2 % 7 = 5 letters).
QString GroupName(qint64 i) {
    const qint64 group = i % kGroups;
    return QString("Surname%1-").arg(group) + QString("AnnBethCoraDoraEve").left(3 + group % 7);
}

// Fills the tables that the two changes touch, in one transaction so that the large inserts share
// a single commit. At 100,000 segments there are 10,000 relatives, 70,000 tree rows and 10,000 map
// segments, while the profile tree, narratives, colors and Ancestry segments keep a fixed size.
void Seed(qint64 segments) {
    const qint64 relatives = segments / 10;
    const qint64 mapSegments = segments / 10;
    const QString group = kGroupOf.arg(kGroups);
    Transaction work(*App::db);
    App::db->Execute(kNumberSeries.arg(kGroups) +
                     "INSERT INTO GroupNames (GroupName, ColorMe) SELECT " + group +
                     ", '&h00FF0000' FROM n");
    App::db->Execute(kNumberSeries.arg(relatives) +
                     "INSERT INTO Relatives (Id, Relative_Name, FamilyGroup) SELECT i, "
                     "'Relative ' || i, " +
                     group + " FROM n");
    // The number of relatives is a multiple of 200 at each size, so a relative's ten segments all
    // carry one group: with 10,000 relatives, rows 1, 10,001 and 20,001 all fall to relative 2 and
    // group 1.
    App::db->Execute(kNumberSeries.arg(segments) +
                     "INSERT INTO Matches (ProfileId, RelativeId, Chr, Start_Point, End_Point, "
                     "Grp) SELECT 1, 1 + i % " +
                     QString::number(relatives) + ", 1 + i % 23, i % 200, i % 200 + 5, " + group +
                     " FROM n");
    // Integer division puts rows 1 to 7 on relative 1 and row 8 on relative 2. The group follows
    // the row, not the relative, so the seven rows of a tree belong to seven different groups.
    App::db->Execute(
        kNumberSeries.arg(relatives * kTreeRows) +
        "INSERT INTO Ahnentafel (RelativeId, Sequence, Name, GrpName) SELECT 1 + (i - 1) / " +
        QString::number(kTreeRows) + ", i % " + QString::number(kTreeRows) + ", 'Person ' || i, " +
        group + " FROM n");
    App::db->Execute(kNumberSeries.arg(mapSegments) +
                     "INSERT INTO Segments (ProfileId, SegmentName, Generation, Layer, Chr, "
                     "Start_Point, End_Point) SELECT 1, " +
                     group + ", 1, 1, 1 + i % 23, i % 200, i % 200 + 5 FROM n");
    for (const char* table : {"ProfileAhnentafel (ProfileId, Seq, GrpName)"})
        App::db->Execute(kNumberSeries.arg(1000) + "INSERT INTO " + QString(table) +
                         " SELECT 1, i, " + group + " FROM n");
    App::db->Execute(kNumberSeries.arg(kGroups) + "INSERT INTO Narratives (GrpName) SELECT " +
                     group + " FROM n");
    App::db->Execute(kNumberSeries.arg(kGroups) +
                     "INSERT INTO SegmentColors (Grp, ColorMe) SELECT " + group + ", '' FROM n");
    App::db->Execute(kNumberSeries.arg(2000) +
                     "INSERT INTO AncestrySegments (ProfileId, Grp, Side, Chr) SELECT 1, " + group +
                     ", 'M', 1 + i % 23 FROM n");
    work.Commit();
}

// Finds the row by its exact present name, so the Id has to be fetched before a rename or deletion
// changes that row.
qint64 GroupId(const QString& name) {
    return App::db->Query("SELECT Id FROM GroupNames WHERE GroupName = ?", {name}).Integer("Id");
}

QString Literal(const QString& text) { return "'" + text + "'"; }

// The rename's statements with the names written in and exact compares.
void LiteralRename(qint64 id, const QString& oldName, const QString& newName) {
    static const char* const columns[][2] = {
        {"Matches", "Grp"},           {"AncestrySegments", "Grp"},      {"Segments", "SegmentName"},
        {"Narratives", "GrpName"},    {"ProfileAhnentafel", "GrpName"}, {"Ahnentafel", "GrpName"},
        {"Relatives", "FamilyGroup"}, {"SegmentColors", "Grp"},
    };
    Transaction work(*App::db);
    // The four-argument arg fills the markers in one pass, so %2 serves both places and a percent
    // sign inside a name would not be taken for a marker.
    for (const auto& column : columns)
        App::db->Execute(QString("UPDATE %1 SET %2 = %3 WHERE %2 = %4")
                             .arg(column[0], column[1], Literal(newName), Literal(oldName)));
    // Another row already holding the new name goes first, so that one row is left under it; the
    // Id test spares the group being renamed. With the names used here it finds nothing to delete.
    App::db->Execute("DELETE FROM GroupNames WHERE Id <> " + QString::number(id) +
                     " AND GroupName = " + Literal(newName));
    App::db->Execute("UPDATE GroupNames SET GroupName = " + Literal(newName) +
                     " WHERE Id = " + QString::number(id));
    work.Commit();
}

// Segments and profile tree rows stay and only lose their group, while Ancestry segments, map
// segments and the group's own row are removed. Relatives' trees, family groups, narratives and
// colors keep the name.
void LiteralDelete(qint64 id, const QString& name) {
    Transaction work(*App::db);
    App::db->Execute("UPDATE Matches SET Grp = '' WHERE Grp = " + Literal(name));
    App::db->Execute("UPDATE ProfileAhnentafel SET GrpName = '' WHERE GrpName = " + Literal(name));
    App::db->Execute("DELETE FROM AncestrySegments WHERE Grp = " + Literal(name));
    App::db->Execute("DELETE FROM Segments WHERE SegmentName = " + Literal(name));
    App::db->Execute("DELETE FROM GroupNames WHERE Id = " + QString::number(id));
    work.Commit();
}

void Report(benchmark::State& state, const std::string& work, const Timing& timing) {
    state.SetIterationTime(timing.seconds);
    state.counters["ms"] = timing.seconds * 1000;
    state.counters["bare ms"] = timing.bare * 1000;
    state.counters["ratio"] = timing.ratio;
    state.counters["x smallest"] = TimesSmallest(work, state.range(0), timing.seconds);
    // The bare time goes under a name of its own, so its growth is not mixed with that of the
    // measured work.
    state.counters["bare x smallest"] = TimesSmallest(work + " bare", state.range(0), timing.bare);
}

void BM_RenameGroup(benchmark::State& state) {
    QTemporaryDir folder("/tmp/tsk_group_bench_XXXXXX");
    OpenBenchDatabase(folder);
    Seed(state.range(0));
    const QString name = GroupName(7);
    const QString renamed = name + " Renamed";
    // Taken once, before the first rename; both renames keep the row's Id, so it holds for every
    // round.
    const qint64 id = GroupId(name);
    for (auto _ : state) {
        // The bare rename takes the name away, the measured one brings it back.
        Report(state, "rename", Measure([&] { LiteralRename(id, name, renamed); },
                              [&] { GroupChanges::RenameGroup(id, renamed, name); }, kRounds));
        // Counted under the original name, so it also shows that the last measured rename restored
        // it: 500 rows at 100,000 segments, 5,000 at 1,000,000.
        state.counters["rows renamed"] =
            double(App::db->Query("SELECT count(*) FROM Matches WHERE Grp = ?", {name})
                       .Value(0)
                       .toLongLong());
    }
    // Closed before the temporary folder goes out of scope and deletes its contents.
    CloseBenchDatabase();
}

void BM_DeleteGroup(benchmark::State& state) {
    QTemporaryDir folder("/tmp/tsk_group_bench_XXXXXX");
    OpenBenchDatabase(folder);
    Seed(state.range(0));
    // Declared outside the loop and raised only by the measured deletion, so both deletions of a
    // round see the same value and no round returns to a group already gone.
    int round = 0;
    for (auto _ : state) {
        // Each round deletes two groups of the same size, one each way.
        Report(state, "delete", Measure(
                          [&] {
                              const QString name = GroupName(2 * round);
                              LiteralDelete(GroupId(name), name);
                          },
                          [&] {
                              // Seven further on leaves the same remainder by 7, hence an equally
                              // long ending: round 0 deletes groups 0 and 7, both ending in "Ann".
                              // Bare deletions take even groups (0 to 8 in five rounds) and
                              // measured ones odd groups (7 to 15), so they never meet.
                              const QString name = GroupName(2 * round + 7);
                              GroupChanges::DeleteGroup(GroupId(name), name);
                              ++round;
                          },
                          kRounds));
    }
    CloseBenchDatabase();
}

// Each change at three sizes of the database, by its segments.
void ThreeSizes(benchmark::internal::Benchmark* change) {
    // One iteration is enough because Measure repeats the work itself, and the time shown is the
    // one Report hands over, which leaves the seeding out.
    change->Arg(100000)->Arg(300000)->Arg(1000000)->UseManualTime()->Iterations(1)->Unit(
        benchmark::kMillisecond);
}

}  // namespace

// Every size runs the whole function again, with a new folder, database and seed, so no run sees
// the changes of another.
BENCHMARK(BM_RenameGroup)->Apply(ThreeSizes);
BENCHMARK(BM_DeleteGroup)->Apply(ThreeSizes);
BENCHMARK_MAIN();
