// Times the staged-tree conversion of one profile with 16 full generations
// (65,535 staged persons, with pedigree collapse in generation 14; every
// date its own, places drawn from a few hundred), the
// rewrite of the event summaries of a 65,535-row tree, and the derived data of
// a 65,535-row tree with 1,500 families in four spellings and two letter cases:
// standard surnames with group names, then the profile's surname list. All on
// an encrypted database. In the same run the floor of the same work is timed
// on a database seeded the same way: for the conversion and the summaries the
// read, the numbering or look-ups and the writes by plain prepared statements;
// for the derived data the same with the dictionary's look-ups.

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QHash>
#include <QTemporaryDir>
#include <bit>
#include <functional>
#include <utility>

#include "BareSummaries.h"
#include "BenchDatabase.h"
#include "ProfileTreeSeed.h"
#include "ancestors/EventSummaries.h"
#include "ancestors/ProfileSurnames.h"
#include "ancestors/StagedTreeConversion.h"
#include "ancestors/StandardSurnames.h"
#include "ancestors/TreeGroupNames.h"
#include "app/App.h"
#include "common/Surnames.h"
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

// The conversion's honest floor: the staged rows read by a plain prepared
// statement, numbered from the profile person through a hash of GedcomIds
// (father 2n, mother 2n + 1), the profile's old tree deleted, the numbered rows
// inserted through one prepared statement and the staging emptied, in one
// transaction.
void BareConversion() {
    struct Staged {
        qint64 gedcomId, fatherId, motherId, generation;
        QVariantList values;  // the tree row's columns after Seq and Generation
    };
    Transaction work(*App::db);
    Statement read(*App::db,
                   "SELECT GedcomId, FatherId, MotherId, Generation, Surname, Given_Name, Sex, "
                   "Birth_Date, Birth_Location, Marriage_Date, Marriage_Location, Death_Date, "
                   "Death_Location, isMaternal, isPaternal, isXM, isXP, Event_Summary FROM "
                   "Ancestors WHERE ProfileId = 1 ORDER BY Generation, Id");
    QVector<Staged> staged;
    QHash<qint64, int> byGedcomId;
    while (read.Step()) {
        Staged person{read.Integer(0), read.Integer(1), read.Integer(2), read.Integer(3), {}};
        const QString surname = read.Text(4);
        person.values = {surname, surname + ", " + read.Text(5)};
        for (int column = 6; column < 18; ++column) person.values.append(read.Value(column));
        byGedcomId.insert(person.gedcomId, int(staged.size()));
        staged.append(std::move(person));
    }
    App::db->Execute("DELETE FROM ProfileAhnentafel WHERE ProfileId = 1");
    Statement insert(*App::db,
                     "INSERT INTO ProfileAhnentafel (ProfileId, Seq, Generation, Surname, Name, "
                     "Sex, Birth_Date, Birth_Location, Marriage_Date, Marriage_Location, "
                     "Death_Date, Death_Location, isMaternal, isPaternal, isXM, isXP, "
                     "Event_Summary) VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    QVector<qint64> seq(staged.size(), 0);
    const auto store = [&](int index, qint64 number) {
        seq[index] = number;
        insert.Reset();
        insert.Bind(QVariantList{number, qint64(std::bit_width(quint64(number))) - 1} +
                    staged.at(index).values);
        insert.Step();
    };
    for (int i = 0; i < staged.size(); ++i) {
        if (staged.at(i).generation == 0) store(i, 1);
        if (seq.at(i) == 0 || seq.at(i) >= (qint64(1) << 15)) continue;
        if (const auto mother = byGedcomId.constFind(staged.at(i).motherId);
            mother != byGedcomId.cend())
            store(*mother, 2 * seq.at(i) + 1);
        if (const auto father = byGedcomId.constFind(staged.at(i).fatherId);
            father != byGedcomId.cend())
            store(*father, 2 * seq.at(i));
    }
    App::db->Execute("DELETE FROM Ancestors");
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
        const double bareSummaries = Seconds([] {
            Transaction work(*App::db);
            BareSummaries(1);
            work.Commit();
        });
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

// The derived data's honest floor, by plain prepared statements in one
// transaction: the rows' numbers and surnames read in number order, each
// surname's standard looked up in the dictionary as the program looks it up
// (the surname cleaned first; a father's taken from his child) and written by
// Id; then the numbers and standard surnames read again
// and each couple's group name (father's standard, mother's standard) written
// by Id.
void BareDerivedPass() {
    Transaction work(*App::db);
    Statement people(*App::db,
                     "SELECT Id, Seq, Surname FROM ProfileAhnentafel WHERE ProfileId = 1 ORDER BY "
                     "Seq");
    Statement standard(*App::db, "UPDATE ProfileAhnentafel SET StandardSurname = ? WHERE Id = ?");
    QHash<qint64, QString> standardOf;
    while (people.Step()) {
        const qint64 seq = people.Integer(1);
        const QString surname = people.Text(2);
        const auto child = standardOf.constFind(seq / 2);
        const QString value = seq % 2 == 0 && child != standardOf.cend()
                                  ? *child
                                  : Globals::ToStdSurname(surname);
        standardOf.insert(seq, value);
        standard.Run(value.isEmpty() ? surname : value, people.Integer(0));
    }
    Statement couples(*App::db,
                      "SELECT Id, Seq, StandardSurname FROM ProfileAhnentafel WHERE ProfileId = 1");
    QVector<std::pair<qint64, qint64>> ids;  // Id, Seq
    standardOf.clear();
    while (couples.Step()) {
        ids.append({couples.Integer(0), couples.Integer(1)});
        standardOf.insert(couples.Integer(1), couples.Text(2));
    }
    Statement group(*App::db, "UPDATE ProfileAhnentafel SET GrpName = ? WHERE Id = ?");
    for (const auto& [id, seq] : ids)
        group.Run(standardOf.value(2 * seq, "Unknown") + '-' +
                      standardOf.value(2 * seq + 1, "Unknown"),
                  id);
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
