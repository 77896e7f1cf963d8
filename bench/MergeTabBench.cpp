// Times loading a To relative on the Merge tab over 100,000 relatives in the
// "Identical Names" and "Identical Email" modes: the To relative's row and
// newest note page, the candidates by one query, the first candidate loaded
// as the From relative, both segment summaries (the profiles' initials joined
// in) and the From relative's keys. In the same rounds the very statements
// that one load ran, with their values, are stepped bare (BareSeconds), every
// column read: the floor the load is measured against. The statements of one
// load are counted too.

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <string>

#include "BenchDatabase.h"
#include "BenchTiming.h"
#include "StatementRecorder.h"
#include "db/Transaction.h"
#include "relatives/RelativeCriteria.h"
#include "relatives/ui/MergeContainer.h"
#include "support/ScriptedPlatform.h"
#include "ui/ListBox.h"

namespace {

constexpr qint64 kRelatives = 100000;
constexpr int kRounds = 5;
// The To relative: its name is held by relative 3 too, its first address by
// relative 3 and its second by relative 5.
constexpr qint64 kTo = 2;

// Names and first addresses come in pairs; every relative has 20 segments
// with two profiles and two keys.
void Seed() {
    Transaction work(*App::db);
    App::db->Execute("UPDATE Profiles SET Profile_Initials = 'PP'");
    App::db->InsertRow("Profiles", {"Name", "Profile_Initials"}, {"Second", "SP"});
    App::db->Execute(kNumberSeries.arg(kRelatives) +
                     "INSERT INTO Relatives (Id, Relative_Name, Contact_Email, Data_Source, "
                     "Surname_List) SELECT i, 'Relative ' || (i / 2), 'r' || (i / 2) || "
                     "'@mail.example;x' || ((i + 1) / 3) || '@other.example', 2, 'Smith;Lee' "
                     "FROM n");
    App::db->Execute(kNumberSeries.arg(20 * kRelatives) +
                     "INSERT INTO Matches (ProfileId, RelativeId, Chr, Start_Point, End_Point, "
                     "cMs, Side, Grp) SELECT 1 + i % 2, 1 + i % " +
                     QString::number(kRelatives) +
                     ", 1 + i % 22, i % 200, i % 200 + 7.5, 8, 'P', 'Group' FROM n");
    App::db->Execute(kNumberSeries.arg(2 * kRelatives) +
                     "INSERT INTO MatchKeys (RelativeId, MatchSource, MatchKey) SELECT 1 + i % " +
                     QString::number(kRelatives) + ", 1 + i % 2, 'K' || i FROM n");
    App::db->Execute(
        "INSERT INTO RelativeNotes (RelativeId, DateCreated, DateUpdated, "
        "Research_Notes) VALUES (2, '2024-01-01 10:00:00', '2024-01-01 10:00:00', "
        "'asked about the tree')");
    work.Commit();
    App::db->Execute("ANALYZE");
}

void BM_MergeLoad(benchmark::State& state, const QString& criterion) {
    ScriptedPlatform platform;
    QTemporaryDir folder;
    OpenBenchDatabase(folder);
    Seed();
    App::AppLoaded = true;
    ListBox relativePageList;
    MergeContainer merge(&relativePageList);
    QStringList statements;
    {
        StatementRecorder recorder;
        merge.LoadToRelative(kTo, criterion, -1);
        statements = recorder.statements;
    }
    for (auto _ : state) {
        const Timing timing =
            Measure([&statements] { BareSeconds(statements); },
                    [&merge, &criterion] { merge.LoadToRelative(kTo, criterion, -1); }, kRounds);
        state.SetIterationTime(timing.seconds);
        state.counters["load ms"] = timing.seconds * 1000;
        state.counters["bare ms"] = timing.bare * 1000;
        state.counters["load/bare"] = timing.ratio;
        state.counters["statements"] = double(statements.size());
        state.counters["candidates"] = double(merge.MergeFromList->RowCount());
        state.counters["From keys"] = double(merge.MergeKeys->RowCount());
    }
    CloseBenchDatabase();
}

}  // namespace

BENCHMARK_CAPTURE(BM_MergeLoad, IdenticalNames, RelativeCriteria::kIdenticalNames)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MergeLoad, IdenticalEmail, RelativeCriteria::kIdenticalEmails)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
