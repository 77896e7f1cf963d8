// Times a pasted ahnentafel of 32,767 lines (about 3 MB, 15 full generations)
// read into persons and stored over an existing tree of the same size, once as
// a relative's tree and once as the profile's tree (with its event summaries).
// In the same run, in turns on a new database each round, the bare store of
// the same persons over a tree of the same size is timed: the old rows
// deleted, the persons put in the order of their numbers, their names and
// places put in the stored form by the program's own text rules (which the
// program cannot do without) and inserted through one prepared statement in
// one transaction (for the profile with its derived columns and summaries):
// the floor each store is measured against. Times are the thread's processor
// time; the read of the paste is timed alone.

#include <benchmark/benchmark.h>

#include <QHash>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>

#include "BareSummaries.h"
#include "BenchDatabase.h"
#include "BenchTiming.h"
#include "ancestors/PastedAhnentafel.h"
#include "app/App.h"
#include "common/Places.h"
#include "common/Surnames.h"
#include "common/TextHelpers.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "records/Ahnentafel.h"
#include "support/ScriptedPlatform.h"

namespace {

using PastedAhnentafel::Person;

QString GeneratedPaste() {
    QString text;
    for (qint64 n = 1; n <= PastedAhnentafel::kLargestPastedNumber; ++n)
        text += QString(
                    "%1. Given%1 \"Nick\" Family%2 born: %3 Mar %4 Knox %5, Ohio, "
                    "United States died: %6 Jun %7 Des Moines\r\n")
                    .arg(n)
                    .arg(n % 1500)
                    .arg(n % 28 + 1)
                    .arg(1600 + n % 400)
                    .arg(n % 500)
                    .arg(n % 28 + 1)
                    .arg(1650 + n % 400);
    return text;
}

constexpr int kRounds = 3;

double Seconds(const std::function<void()>& work) {
    const double start = ThreadSeconds();
    work();
    return ThreadSeconds() - start;
}

// Relative 1 and profile 1 hold the trees that the program replaces, relative
// 2 and profile 2 the same trees that the bare work replaces.
void SeedTrees() {
    Transaction work(*App::db);
    App::db->Execute("INSERT INTO Relatives (Id, Relative_Name) VALUES (1, 'Relative')");
    for (const qint64 owner : {1, 2}) {
        App::db->Execute(kNumberSeries.arg(PastedAhnentafel::kLargestPastedNumber) +
                             "INSERT INTO Ahnentafel (RelativeId, Sequence, Name, Surname) SELECT "
                             "?, i, 'Old ' || i, 'Old' FROM n",
                         {owner});
        App::db->Execute(kNumberSeries.arg(PastedAhnentafel::kLargestPastedNumber) +
                             "INSERT INTO ProfileAhnentafel (ProfileId, Seq, Name, Surname, Sex) "
                             "SELECT ?, i, 'Old, ' || i, 'Old', 'M' FROM n",
                         {owner});
    }
    work.Commit();
}

// The persons in the order of their numbers, the later line of a number kept.
QVector<const Person*> Numbered(const QVector<Person>& persons) {
    QVector<const Person*> numbered;
    numbered.reserve(persons.size());
    for (const Person& person : persons) numbered.append(&person);
    std::stable_sort(numbered.begin(), numbered.end(),
                     [](const Person* a, const Person* b) { return a->number < b->number; });
    QVector<const Person*> kept;
    kept.reserve(numbered.size());
    for (const Person* person : numbered) {
        if (!kept.isEmpty() && kept.last()->number == person->number)
            kept.last() = person;
        else
            kept.append(person);
    }
    return kept;
}

// The bare store: in one transaction the relative's old rows deleted, the
// persons numbered, put in their stored form and inserted plainly through one
// prepared statement.
void PlainReplace(const QVector<Person>& persons) {
    Transaction work(*App::db);
    App::db->Execute("DELETE FROM Ahnentafel WHERE RelativeId = 2");
    Statement insertRow(*App::db,
                        "INSERT INTO Ahnentafel (RelativeId, Sequence, Name, Surname, BirthYear, "
                        "BirthPlace, DeathYear, DeathPlace) VALUES (2, ?, ?, ?, ?, ?, ?, ?)");
    for (const Person* person : Numbered(persons)) {
        Ahnentafel row;
        row.Name = person->name;
        row.Surname = Globals::TitleCase(person->surname);
        row.Born = std::max<qint64>(person->born, 0);
        row.BirthPlace = person->birthPlace;
        row.Died = std::max<qint64>(person->died, 0);
        row.DeathPlace = person->deathPlace;
        const Ahnentafel::StoredRow stored = row.StoredValues();
        insertRow.Run(person->number, stored.Name, stored.Surname, stored.BirthYear,
                      stored.BirthPlace, stored.DeathYear, stored.DeathPlace);
    }
    work.Commit();
}

// The bare profile store: in one transaction the profile's old tree deleted,
// the persons numbered and inserted through one prepared statement with the
// columns a profile's row derives from its child (generation, sex, sides, X
// paths; a person without a stored child left out), then every row's summary
// written (BareSummaries).
void PlainProfileReplace(const QVector<Person>& persons) {
    struct Derived {
        qint64 generation;
        bool isPaternal, isMaternal, isXM, isXP, isWoman;
    };
    Transaction work(*App::db);
    App::db->Execute("DELETE FROM ProfileAhnentafel WHERE ProfileId = 2");
    Statement insertRow(*App::db,
                        "INSERT INTO ProfileAhnentafel (ProfileId, Seq, Generation, Surname, "
                        "Name, Sex, Birth_Date, Birth_Location, Death_Date, Death_Location, "
                        "isPaternal, isMaternal, isXM, isXP, StandardSurname) VALUES (2, ?, ?, ?, "
                        "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    QHash<qint64, Derived> stored;
    for (const Person* person : Numbered(persons)) {
        const qint64 n = person->number;
        Derived row{0, true, true, true, true, false};
        if (n > 1) {
            const auto child = stored.constFind(n / 2);
            if (child == stored.cend()) continue;
            const bool odd = n % 2 == 1;
            row.generation = child->generation + 1;
            row.isPaternal = n == 2 || (n > 3 && child->isPaternal);
            row.isMaternal = n == 3 || (n > 3 && child->isMaternal);
            row.isXM = odd ? row.isMaternal && child->isXM : child->isWoman && child->isXM;
            row.isXP = odd ? row.isPaternal && child->isXP : child->isWoman && child->isXP;
            row.isWoman = odd;
        }
        stored.insert(n, row);
        const QString surname = Globals::TitleCase(person->surname);
        QString cleaned = surname;
        for (const char* stray : {"_", ",", "?", "  "}) cleaned.remove(QLatin1String(stray));
        insertRow.Run(n, row.generation, cleaned.trimmed(), person->name,
                      row.isWoman ? QString("F") : QString("M"), person->born,
                      Globals::FixLocationString(person->birthPlace), person->died,
                      Globals::FixLocationString(person->deathPlace), row.isPaternal,
                      row.isMaternal, row.isXM, row.isXP, Globals::ToStdSurname(surname));
    }
    BareSummaries(2);
    work.Commit();
}

struct Round {
    double relative, bareRelative, profile, bareProfile;
    qint64 profileRows;
};

// On a new database: each store after its bare store.
Round TimeRound(const QVector<Person>& persons) {
    QTemporaryDir folder;
    OpenBenchDatabase(folder);
    App::db->InsertRow("Profiles", {"Name"}, {"Second"});
    App::db->Execute("INSERT INTO Relatives (Id, Relative_Name) VALUES (2, 'Other')");
    SeedTrees();
    Round round{};
    round.bareRelative = Seconds([&] { PlainReplace(persons); });
    round.relative = Seconds([&] { PastedAhnentafel::StoreRelativeTree(1, 1, persons); });
    round.bareProfile = Seconds([&] { PlainProfileReplace(persons); });
    round.profile = Seconds([&] { PastedAhnentafel::StoreProfileTree(1, 1, persons); });
    round.profileRows =
        App::db->Query("SELECT count(*) AS n FROM ProfileAhnentafel WHERE ProfileId = 1")
            .Integer("n");
    if (round.profileRows !=
        App::db->Query("SELECT count(*) AS n FROM ProfileAhnentafel WHERE ProfileId = 2")
            .Integer("n"))
        round.profileRows = -1;
    App::db.reset();
    return round;
}

void BM_PastedAhnentafel(benchmark::State& state) {
    ScriptedPlatform platform;
    const QString paste = GeneratedPaste();
    for (auto _ : state) {
        QVector<Person> persons;
        const double parse = Seconds(
            [&] { persons = PastedAhnentafel::ReadPersons(PastedAhnentafel::Normalise(paste)); });
        QVector<double> relatives, bareRelatives, profiles, bareProfiles, relativeRatios,
            profileRatios;
        qint64 profileRows = 0;
        for (int r = 0; r < kRounds; ++r) {
            const Round round = TimeRound(persons);
            relatives.append(round.relative);
            bareRelatives.append(round.bareRelative);
            profiles.append(round.profile);
            bareProfiles.append(round.bareProfile);
            relativeRatios.append(round.relative / round.bareRelative);
            profileRatios.append(round.profile / round.bareProfile);
            profileRows = round.profileRows;
        }
        if (profileRows < 0) state.SkipWithError("the bare profile store kept other rows");
        state.SetIterationTime(parse + Median(relatives) + Median(profiles));
        state.counters["paste MB"] = paste.toUtf8().size() / 1e6;
        state.counters["persons"] = persons.size();
        state.counters["profile rows"] = double(profileRows);
        state.counters["parse ms"] = parse * 1000;
        state.counters["relative ms"] = Median(relatives) * 1000;
        state.counters["profile ms"] = Median(profiles) * 1000;
        state.counters["bare relative ms"] = Median(bareRelatives) * 1000;
        state.counters["bare profile ms"] = Median(bareProfiles) * 1000;
        state.counters["relative store/bare"] = Median(relativeRatios);
        state.counters["profile store/bare"] = Median(profileRatios);
        if (!platform.messages.isEmpty()) state.SkipWithError("a message was shown");
    }
    App::isConnected = false;
}

}  // namespace

BENCHMARK(BM_PastedAhnentafel)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
