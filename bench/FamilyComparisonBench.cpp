// Times the Family Comparison tab's surname and connection lists and the
// segment CSV of one relative in a database of 100,000 relatives: the
// relative's tree has 1,000 rows and names 1,000 surnames, the profile's tree
// 10,000 rows; the relative has 10,000 segments and 1,000 triangulations. In
// the same run the same queries are stepped bare, the floor each is measured
// against, in rounds that alternate the two.

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "BenchDatabase.h"
#include "BenchTiming.h"
#include "app/App.h"
#include "relatives/FamilyComparison.h"
#include "relatives/SegmentExport.h"

namespace {

constexpr int kRounds = 5;

void Seed() {
    App::db->Execute(kNumberSeries.arg(100000) +
                     "INSERT INTO Relatives (Relative_Name) SELECT 'Relative ' || i FROM n");
    App::db->Execute(kNumberSeries.arg(10000) +
                     "INSERT INTO ProfileAhnentafel (ProfileId, Surname, Name, Generation, "
                     "isPaternal, isMaternal, Event_Summary) SELECT 1, 'Surname' || (i % 2000), "
                     "'Person ' || i, i % 15 + 1, i % 2, 1 - i % 2, 'Born 1800' FROM n");
    App::db->Execute(kNumberSeries.arg(2000) +
                     "INSERT INTO ProfileSurnames (ProfileId, Surname) SELECT 1, 'Surname' || i "
                     "FROM n");
    App::db->Execute(kNumberSeries.arg(2000) +
                     "INSERT INTO Surnames (Surname, Alternate_List) SELECT 'Surname' || i, "
                     "'Surname' || i || ', Surname' || i || 'e' FROM n");
    App::db->Execute(kNumberSeries.arg(1000) +
                     "INSERT INTO Ahnentafel (RelativeId, Sequence, Name, Surname) SELECT 1, i, "
                     "'Person ' || i, 'Surname' || (i * 3) FROM n");
    App::db->Execute(kNumberSeries.arg(10000) +
                     "INSERT INTO Matches (ProfileId, RelativeId, Relative_Name, Match_Source, "
                     "Chr, Start_Point, End_Point, cMs, SNPs) SELECT 1, 1, 'Relative 1', 1, "
                     "i % 22 + 1, i * 0.001, i * 0.001 + 5, 7.5, 900 FROM n");
    App::db->Execute(
        "INSERT INTO ProfileKeys (ProfileId, ProfileKey, SourceName) VALUES (1, 'KP1', "
        "'23andMe')");
    App::db->Execute(kNumberSeries.arg(1000) +
                     "INSERT INTO Triangulations (RelativeId1, RelativeId2, MatchSource, Chr, "
                     "Start_Point, End_Point, cMs) SELECT 1, i + 1, 1, i % 22 + 1, 1.0, 9.0, "
                     "10.0 FROM n");
    App::db->Execute(kNumberSeries.arg(1000) +
                     "INSERT INTO MatchKeys (RelativeId, MatchSource, MatchKey) SELECT i + 1, 1, "
                     "'K' || i FROM n");
    App::LoadMySurnames();
}

QString RelativeSurnames() {
    QStringList surnames;
    for (int i = 0; i < 1000; ++i) surnames.append(QString("Surname%1").arg(i * 3));
    return surnames.join(", ");
}

const QStringList kSurnameQueries = {
    "SELECT CaseFold(Surname) FROM ProfileSurnames WHERE ProfileId = 1",
    "SELECT CaseFold(Surname), isPaternal, isMaternal, min(Id) FROM ProfileAhnentafel WHERE "
    "ProfileId = 1 GROUP BY CaseFold(Surname)"};
const QStringList kConnectionQueries = {
    "SELECT Alternate_List FROM Surnames WHERE Surname = 'Surname7' ORDER BY Id",
    "SELECT Id, Surname, Name, Generation, isPaternal FROM ProfileAhnentafel WHERE ProfileId = 1 "
    "AND CaseFold(Surname) IN ('surname7', 'surname7e') ORDER BY Id"};
const QStringList kExportQueries = {
    "SELECT ProfileId, Relative_Name, Match_Source, Chr, Start_Point, End_Point, cMs, SNPs FROM "
    "Matches WHERE RelativeId = 1 ORDER BY Id",
    "SELECT ProfileId AS Owner, ProfileKey AS Key FROM ProfileKeys WHERE CaseFold(SourceName) = "
    "CaseFold('23andMe') ORDER BY Id",
    "SELECT * FROM Triangulations WHERE RelativeId1 = 1 OR RelativeId2 = 1 ORDER BY Chr, "
    "Start_Point, End_Point",
    "SELECT RelativeId AS Owner, MatchKey AS Key FROM MatchKeys WHERE MatchSource = 1 AND "
    "RelativeId IN (SELECT CASE WHEN RelativeId1 = 1 THEN RelativeId2 ELSE RelativeId1 END FROM "
    "Triangulations WHERE RelativeId1 = 1 OR RelativeId2 = 1) ORDER BY Id"};

void Report(benchmark::State& state, const QString& name, const Timing& timing) {
    state.counters[(name + " ms").toStdString()] = 1000 * timing.seconds;
    state.counters[(name + " bare ms").toStdString()] = 1000 * timing.bare;
    state.counters[(name + "/bare").toStdString()] = timing.ratio;
}

void BM_FamilyComparison(benchmark::State& state) {
    BenchMain main;
    MainLink::Install(&main);
    QTemporaryDir folder;
    OpenBenchDatabase(folder);
    Seed();
    const QString surnames = RelativeSurnames();
    for (auto _ : state) {
        qsizetype listed = 0;
        const Timing common = Measure([] { BareSeconds(kSurnameQueries); },
                                      [&] {
                                          listed = FamilyComparison::CommonSurnames(surnames, 1,
                                                                                    true, false)
                                                       .size();
                                      },
                                      kRounds);
        qsizetype connections = 0;
        const Timing connecting = Measure(
            [] { BareSeconds(kConnectionQueries); },
            [&] { connections = FamilyComparison::PossibleConnections("Surname7", 1).size(); },
            kRounds);
        qsizetype characters = 0;
        const Timing exporting = Measure(
            [] { BareSeconds(kExportQueries); },
            [&] { characters = SegmentExport::Build({1, 1, "KR1", "Relative 1"}).text.size(); },
            kRounds);
        state.SetIterationTime(common.seconds + connecting.seconds + exporting.seconds);
        Report(state, "surnames", common);
        Report(state, "connections", connecting);
        Report(state, "csv", exporting);
        state.counters["surnames listed"] = double(listed);
        state.counters["connections listed"] = double(connections);
        state.counters["csv chars"] = double(characters);
    }
    CloseBenchDatabase();
}

}  // namespace

BENCHMARK(BM_FamilyComparison)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
