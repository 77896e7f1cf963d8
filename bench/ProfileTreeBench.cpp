// Times the staged-tree conversion of one profile with 16 full generations
// (65,535 staged persons, with pedigree collapse in generation 14; every
// date its own, places drawn from a few hundred), the
// rewrite of the event summaries of a 65,535-row tree, and the derived data of
// a 65,535-row tree with 1,500 families in four spellings and two letter cases:
// standard surnames with group names, then the profile's surname list. All on
// an encrypted database. In the same run the bare set statements of the same
// writes (one read of the rows and one set update of them for the derived
// data) are timed on a database seeded the same way: the floor each is
// measured against.

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <functional>

#include "BenchDatabase.h"
#include "ProfileTreeSeed.h"
#include "ancestors/EventSummaries.h"
#include "ancestors/ProfileSurnames.h"
#include "ancestors/StagedTreeConversion.h"
#include "ancestors/StandardSurnames.h"
#include "ancestors/TreeGroupNames.h"
#include "app/App.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "support/ScriptedPlatform.h"

namespace {

// Person i has the GedcomId i and the parents 2i and 2i + 1, except that every
// sixteenth person of generation 13 shares a mother with the person two before
// it, so that one of generation 14 is reached through two lines.
void SeedStaging() {
    Transaction work(*App::db);
    App::db->Execute(
        kNumberSeries.arg(kPersons) +
        "INSERT INTO Ancestors (ProfileId, GedcomId, FatherId, MotherId, Generation, "
        "Surname, Given_Name, Sex, Birth_Date, Birth_Location, Death_Date, "
        "Death_Location, isMaternal, isPaternal, isXM, isXP, Event_Summary) "
        "SELECT 1, i, CASE WHEN i < 32768 THEN 2 * i ELSE -1 END, "
        "CASE WHEN i < 32768 THEN (CASE WHEN i >= 8192 AND i < 16384 AND i % 16 = 0 "
        "THEN 2 * (i - 2) + 1 ELSE 2 * i + 1 END) ELSE -1 END, " +
        GenerationOfI() +
        ", 'Surname' || i, 'Given ' || i, CASE i % 2 WHEN 0 THEN 'M' ELSE 'F' END, "
        "(i % 28 + 1) || ' March ' || (1600 + i % 400), 'Knox County ' || (i % 500) || ', "
        "Ohio, United States', (i % 28 + 1) || ' June ' || (1650 + i % 400), "
        "'Des Moines ' || (i % 300) || ', Iowa', i % 2, 1 - i % 2, 1, 0, "
        "'- Birth:  ' || (1600 + i % 400) FROM n");
    work.Commit();
}

// Family i % 1500 in one of four spellings, every eleventh in capitals, every
// 97th without a surname.
void SeedVariedTree() {
    Transaction work(*App::db);
    App::db->Execute(
        kNumberSeries.arg(kPersons) +
        ", s(i, name) AS (SELECT i, CASE WHEN i % 97 = 0 THEN '_____' ELSE 'Fam' || (i % 1500) "
        "|| CASE (i / 7) % 4 WHEN 0 THEN '' WHEN 1 THEN 'e' WHEN 2 THEN 's' ELSE 'son' END END "
        "FROM n) INSERT INTO ProfileAhnentafel (ProfileId, Seq, Generation, Surname, Name, Sex) "
        "SELECT 1, i, " +
        GenerationOfI() +
        ", CASE WHEN i % 11 = 0 THEN upper(name) ELSE name END, name || ', Given ' || i, CASE i "
        "% 2 WHEN 0 THEN 'M' ELSE 'F' END FROM s");
    work.Commit();
}

double Seconds(const std::function<void()>& work) {
    QElapsedTimer clock;
    clock.start();
    work();
    return clock.nsecsElapsed() / 1e9;
}

// The conversion's writes without its numbering: the staged rows copied into
// the tree and the staging emptied, in one transaction.
void BareConversion() {
    Transaction work(*App::db);
    App::db->Execute(
        "INSERT INTO ProfileAhnentafel (ProfileId, Seq, Generation, Surname, Name, Sex, "
        "Birth_Date, Birth_Location, Death_Date, Death_Location, isMaternal, isPaternal, isXM, "
        "isXP, Event_Summary) SELECT ProfileId, GedcomId, Generation, Surname, Surname || ', ' "
        "|| Given_Name, Sex, Birth_Date, Birth_Location, Death_Date, Death_Location, "
        "isMaternal, isPaternal, isXM, isXP, Event_Summary FROM Ancestors");
    App::db->Execute("DELETE FROM Ancestors");
    work.Commit();
}

// The summaries' write without the parent names: every row's own lines.
void BareSummaries() {
    Transaction work(*App::db);
    App::db->Execute(
        "UPDATE ProfileAhnentafel SET Event_Summary = 'Birth: ' || Birth_Date || ' in ' || "
        "Birth_Location || char(10) || 'Death: ' || Death_Date || ' in ' || Death_Location || "
        "char(10) || char(10) || 'Father:  ' || Name || char(10) || 'Mother:  ' || Name || "
        "char(10) || 'Spouse:  ' || Name WHERE ProfileId = 1");
    work.Commit();
}

void BM_ProfileTree(benchmark::State& state) {
    ScriptedPlatform platform;
    for (auto _ : state) {
        QTemporaryDir folder;
        OpenBenchDatabase(folder);
        SeedStaging();
        const double convert = Seconds(StagedTreeConversion::UpgradeAncestors);
        const double rows =
            App::db->Query("SELECT count(*) FROM ProfileAhnentafel").Double("count(*)");
        App::db.reset();

        QTemporaryDir bareFolder;
        OpenBenchDatabase(bareFolder);
        SeedStaging();
        const double bareConvert = Seconds(BareConversion);
        App::db.reset();

        QTemporaryDir treeFolder;
        OpenBenchDatabase(treeFolder);
        SeedTree();
        const double summaries = Seconds([] { EventSummaries::UpdateEventSummary(1); });
        const double bareSummaries = Seconds(BareSummaries);
        App::db.reset();

        state.SetIterationTime(convert + summaries);
        state.counters["tree rows"] = rows;
        state.counters["convert ms"] = convert * 1000;
        state.counters["bare convert ms"] = bareConvert * 1000;
        state.counters["convert/bare"] = convert / bareConvert;
        state.counters["summaries ms"] = summaries * 1000;
        state.counters["bare summaries ms"] = bareSummaries * 1000;
        state.counters["summaries/bare"] = summaries / bareSummaries;
    }
    App::isConnected = false;
}

// One read of the profile's rows and one set update of the same rows.
void BareDerivedPass() {
    Transaction work(*App::db);
    Statement read(*App::db,
                   "SELECT Id, Seq, Surname, Name, StandardSurname, GrpName FROM "
                   "ProfileAhnentafel WHERE ProfileId = 1 ORDER BY Seq");
    qint64 rows = 0;
    while (read.Step()) ++rows;
    benchmark::DoNotOptimize(rows);
    App::db->Execute("UPDATE ProfileAhnentafel SET GrpName = Surname WHERE ProfileId = 1");
    work.Commit();
}

void BM_TreeDerivedData(benchmark::State& state) {
    ScriptedPlatform platform;
    for (auto _ : state) {
        QTemporaryDir folder;
        OpenBenchDatabase(folder);
        SeedVariedTree();
        App::LoadMySurnames();
        const double groups = Seconds([] {
            StandardSurnames::StandardizeSurnames(1);
            TreeGroupNames::SetGroupNames(1);
        });
        const double surnames = Seconds([] {
            ProfileSurnames::UpdateProfileSurnames(1, *ProfileSurnames::TreeSurnames(1));
            App::LoadMySurnames();
        });
        const double bare = Seconds(BareDerivedPass);
        state.counters["groups"] =
            App::db->Query("SELECT count(DISTINCT GrpName) AS n FROM ProfileAhnentafel")
                .Double("n");
        state.counters["profile surnames"] =
            App::db->Query("SELECT count(*) AS n FROM ProfileSurnames").Double("n");
        App::db.reset();

        state.SetIterationTime(groups + surnames);
        state.counters["group names ms"] = groups * 1000;
        state.counters["surname list ms"] = surnames * 1000;
        state.counters["bare pass ms"] = bare * 1000;
        state.counters["group names/bare"] = groups / bare;
        state.counters["surname list/bare"] = surnames / bare;
        if (!platform.messages.isEmpty()) state.SkipWithError("a database error was reported");
    }
    App::isConnected = false;
}

}  // namespace

BENCHMARK(BM_TreeDerivedData)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProfileTree)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
