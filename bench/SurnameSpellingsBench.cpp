// Times the alternate surname spellings window over a surname table of 20,000
// standard surnames holding 100,000 spellings: the load of the list from the
// stored table (the dictionary rebuilt, the list filled from it and shown),
// and one commit of a row's spellings. In the same run the honest floor of the
// dictionary is measured (the rows read, the spellings split and title-cased,
// a hash from spelling to standard surname), and for the load and the list the
// same floor that also builds the list (a row per standard surname with its
// spellings, sorted by the standard surname), in rounds that alternate the two.

#include <benchmark/benchmark.h>

#include <QHash>
#include <QTemporaryDir>
#include <algorithm>
#include <vector>

#include "BenchDatabase.h"
#include "BenchTiming.h"
#include "app/App.h"
#include "common/TextHelpers.h"
#include "db/Statement.h"
#include "import/gedcom/ui/UpdateSurnames.h"
#include "support/ScriptedPlatform.h"
#include "ui/ListBox.h"

namespace {

constexpr qint64 kStandardSurnames = 20000;
constexpr int kRounds = 5;

// Five spellings per standard surname, the standard surname among them.
void Seed() {
    App::db->Execute(kNumberSeries.arg(kStandardSurnames) +
                     "INSERT INTO Surnames (Surname, Alternate_List) SELECT 'Surname' || i, "
                     "'Surname' || i || ', Surname' || i || 'e, Surname' || i || 's, Surname' "
                     "|| i || 'es, Surname' || i || 'x' FROM n");
}

// The honest floor of the dictionary's load: the table's rows read, each
// row's spellings split at their commas and trimmed, title-cased, and a hash
// from each spelling to its standard surname.
void BareDictionary() {
    QHash<QString, QString> standardOf;
    Statement rows(*App::db, "SELECT Surname, Alternate_List FROM Surnames ORDER BY Id");
    while (rows.Step()) {
        const QString standard = rows.Text(0);
        const QString spellings = rows.Text(1);
        standardOf.insert(Globals::TitleCase(standard), standard);
        for (const QStringView spelling : QStringView(spellings).split(u','))
            standardOf.insert(Globals::TitleCase(spelling.trimmed().toString()), standard);
    }
    benchmark::DoNotOptimize(standardOf.size());
}

// The dictionary's floor that also builds the list: a row of the standard
// surname and its spellings for each stored row, sorted by the surname with
// letter case ignored.
void BareDictionaryAndList() {
    QHash<QString, QString> standardOf;
    std::vector<std::pair<QString, QStringList>> rows;
    Statement stored(*App::db, "SELECT Surname, Alternate_List FROM Surnames ORDER BY Id");
    while (stored.Step()) {
        const QString standard = stored.Text(0);
        const QString spellings = stored.Text(1);
        standardOf.insert(Globals::TitleCase(standard), standard);
        QStringList row;
        for (const QStringView spelling : QStringView(spellings).split(u',')) {
            const QString titled = Globals::TitleCase(spelling.trimmed().toString());
            standardOf.insert(titled, standard);
            row.append(titled);
        }
        rows.emplace_back(standard, std::move(row));
    }
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        return a.first.compare(b.first, Qt::CaseInsensitive) < 0;
    });
    benchmark::DoNotOptimize(standardOf.size() + rows.size());
}

void BM_LoadSurnameList(benchmark::State& state) {
    ScriptedPlatform platform;
    BenchMain main;
    MainLink::Install(&main);
    QTemporaryDir folder;
    OpenBenchDatabase(folder);
    Seed();
    App::LoadMySurnames();
    UpdateSurnames window(1.0f);
    window.show();
    ListBox& list = *window.SurnameList;
    for (auto _ : state) {
        const Timing load = Measure(
            BareDictionaryAndList,
            [&] {
                App::LoadMySurnames();
                window.LoadMySurnames();
                list.Model().Publish();
            },
            kRounds);
        const Timing dictionary = Measure(
            BareDictionary, [] { App::LoadMySurnames(); }, kRounds);
        const Timing listing = Measure(
            BareDictionaryAndList,
            [&] {
                window.LoadMySurnames();
                list.Model().Publish();
            },
            kRounds);
        const int row = list.RowCount() / 2;
        int commits = 0;
        const Timing commit = Measure(
            BareDictionary,
            [&] {
                window.SurnameList_CellClick(row, 1);
                list.Model().setData(list.Model().index(row, 1),
                                     list.Cell(row, 1) + ", Commit" + QString::number(++commits),
                                     Qt::EditRole);
            },
            kRounds);
        state.SetIterationTime(load.seconds);
        state.counters["bare ms"] = 1000 * load.bare;
        state.counters["dictionary bare ms"] = 1000 * dictionary.bare;
        state.counters["load ms"] = 1000 * load.seconds;
        state.counters["load/bare"] = load.ratio;
        state.counters["dictionary ms"] = 1000 * dictionary.seconds;
        state.counters["dictionary/bare"] = dictionary.ratio;
        state.counters["list ms"] = 1000 * listing.seconds;
        state.counters["list/bare"] = listing.ratio;
        state.counters["commit ms"] = 1000 * commit.seconds;
        state.counters["commit/bare"] = commit.ratio;
        state.counters["rows"] = double(list.RowCount());
        state.counters["names"] = double(App::MySurnames.size());
    }
    CloseBenchDatabase();
}

}  // namespace

BENCHMARK(BM_LoadSurnameList)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
