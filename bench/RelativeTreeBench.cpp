// Times the relative tree tab over a generated tree of 32,767 persons (fifteen
// generations): the load, the X list, the ancestor view, the direct line, the
// names shared with the profile's tree of the same size and the summary lists;
// the replace and the update of trees of 4,095 to 65,535 persons; and the
// summary lists of 10,000 trees of 30 persons. In the same run the bare work is
// timed: a plain typed read of the same rows; for the shared names the same read
// of the profile's tree into a hash of its names and a look-up of every listed
// name; for the summary lists the same read, the same lists sorted and made
// unique without regard to case, and their write; for the replace, in a table
// with the tree table's indexes, the delete of the same rows and an insert of
// the same persons in one transaction, with and without the record writer's
// cleaning of their fields; and for the update, one read of the rows' ids and
// the update of the same rows with the cleaned fields in one transaction.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QElapsedTimer>
#include <QLabel>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <map>
#include <numeric>

#include "BenchDatabase.h"
#include "BenchGrowth.h"
#include "BenchTiming.h"
#include "ancestors/RelativeTree.h"
#include "ancestors/ui/AhnentafelContainer.h"
#include "app/App.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "records/Ahnentafel.h"
#include "relatives/RelativeBulkChanges.h"
#include "relatives/ui/RelativeContainer.h"
#include "support/ScriptedPlatform.h"
#include "ui/ListBox.h"
#include "ui/Main.h"

namespace {

constexpr qint64 kPersons = 32767;
constexpr qint64 kTrees = 10000;
constexpr qint64 kTreeSize = 30;
constexpr int kTabRounds = 7;
const QString kTreeColumns =
    "RelativeId, Sequence, Name, Surname, BirthYear, BirthPlace, DeathYear, DeathPlace";

double Seconds(const std::function<void()>& work) {
    QElapsedTimer clock;
    clock.start();
    work();
    return clock.nsecsElapsed() / 1e9;
}

// Relative 1 holds a tree of the persons numbered 1 to persons; with the
// profile's tree, which names every other person alike.
void SeedLargeTree(qint64 persons, bool withProfileTree) {
    Transaction work(*App::db);
    App::db->Execute("INSERT INTO Relatives (Id, Relative_Name) VALUES (1, 'Big Tree')");
    App::db->Execute(kNumberSeries.arg(persons) + "INSERT INTO Ahnentafel (" + kTreeColumns +
                     ") SELECT 1, i, 'Given' || i || ' Surname' || (i % 700), 'Surname' || "
                     "(i % 700), 1700 + i % 200, 'Town ' || (i % 900), 1760 + i % 200, 'City ' "
                     "|| (i % 800) FROM n");
    if (withProfileTree)
        App::db->Execute(kNumberSeries.arg(persons) +
                         "INSERT INTO ProfileAhnentafel (ProfileId, Seq, Name, Birth_Date, "
                         "Death_Date) SELECT 1, i, 'Surname' || (i % 700) || ', Given' || "
                         "(CASE i % 2 WHEN 0 THEN i ELSE i + 1 END), '1 Jan ' || (1705 + i % 200), "
                         "'' FROM n");
    work.Commit();
    App::db->Execute("ANALYZE");
}

void SeedManyTrees() {
    Transaction work(*App::db);
    App::db->Execute(kNumberSeries.arg(kTrees) +
                     "INSERT INTO Relatives (Id, Relative_Name) SELECT 100 + i, 'R' || i FROM n");
    static_assert(kTreeSize == 30, "the seeding below numbers trees of 30");
    App::db->Execute(kNumberSeries.arg(kTrees * kTreeSize) + "INSERT INTO Ahnentafel (" +
                     kTreeColumns +
                     ") SELECT 100 + (i - 1) / 30 + 1, (i - 1) % 30 + 1, 'Given' || i || ' "
                     "Surname' || (i % 97), 'Surname' || (i % 97), 1800 + i % 90, 'Town ' || "
                     "(i % 50), 0, '' FROM n");
    work.Commit();
    App::db->Execute("ANALYZE");
}

// The bare read: a plain typed read of every column of the rows the tab lists.
double BareTreeRead() {
    return BareSeconds(
        {"SELECT Id, Sequence, Name, Surname, BirthYear, BirthPlace, DeathYear, DeathPlace, "
         "GrpName, isBold FROM Ahnentafel WHERE RelativeId = 1 ORDER BY Sequence"});
}

// The bare shared names: the profile's tree read into a hash of its names,
// given names first in lower case, with their year texts; then each listed name
// looked up in lower case.
double BareNameMatch(const QStringList& listed) {
    return Seconds([&listed] {
        Statement rows(*App::db,
                       "SELECT Name, Birth_Date, Death_Date FROM ProfileAhnentafel WHERE "
                       "ProfileId = ? ORDER BY Id");
        rows.Bind({1});
        QHash<QString, std::pair<QString, QString>> names;
        while (rows.Step()) {
            const QString stored = rows.Text(0);
            const qsizetype comma = stored.indexOf(u", ");
            if (comma < 0) continue;
            names.insert((stored.mid(comma + 2) + ' ' + stored.left(comma)).toLower(),
                         {rows.Text(1).right(4), rows.Text(2).right(4)});
        }
        qint64 found = 0;
        for (const QString& name : listed) found += names.contains(name.toLower());
        benchmark::DoNotOptimize(found);
    });
}

// The entries sorted without regard to case, each folded once, the first of
// each run of equal ones kept, joined.
QString BareSortedList(const QStringList& entries, QChar separator) {
    QStringList folded;
    folded.reserve(entries.size());
    for (const QString& entry : entries) folded.append(entry.toCaseFolded());
    QVector<qsizetype> order(entries.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&folded](qsizetype a, qsizetype b) { return folded[a] < folded[b]; });
    QStringList unique;
    for (qsizetype i = 0; i < order.size(); ++i)
        if (i == 0 || folded[order[i]] != folded[order[i - 1]]) unique.append(entries[order[i]]);
    return unique.join(separator);
}

// The bare summary lists: the trees' rows read, each tree's surnames, ancestor
// entries and places listed, sorted and made unique, and stored by one
// prepared update per relative, in one transaction.
double BareSummaryLists(const QString& where) {
    return Seconds([&where] {
        struct Lists {
            QStringList surnames, ancestors, places;
        };
        QHash<qint64, Lists> trees;
        Transaction work(*App::db);
        Statement rows(*App::db,
                       "SELECT RelativeId, Name, Surname, BirthYear, DeathYear, BirthPlace, "
                       "DeathPlace FROM Ahnentafel WHERE " +
                           where + " ORDER BY RelativeId, Id");
        while (rows.Step()) {
            Lists& lists = trees[rows.Integer(0)];
            const QString surname = rows.Text(2).trimmed();
            QString given = rows.Text(1);
            if (!surname.isEmpty()) {
                lists.surnames.append(surname);
                given.remove(surname, Qt::CaseInsensitive);
            }
            QString entry = surname + ", " + given;
            if (const qint64 born = rows.Integer(3); born > 0)
                entry += " b. " + QString::number(born);
            if (const qint64 died = rows.Integer(4); died > 0)
                entry += " d. " + QString::number(died);
            lists.ancestors.append(entry.trimmed());
            for (const int column : {5, 6})
                if (const QString place = rows.Text(column).trimmed(); !place.isEmpty())
                    lists.places.append(place);
        }
        Statement update(*App::db,
                         "UPDATE Relatives SET Surname_List = ?, Ancestor_List = ?, "
                         "Family_Locations = ? WHERE Id = ?");
        for (auto tree = trees.cbegin(); tree != trees.cend(); ++tree)
            update.Run(BareSortedList(tree->surnames, ';'), BareSortedList(tree->ancestors, ';'),
                       BareSortedList(tree->places, ':'), tree.key());
        work.Commit();
    });
}

// A person of the tree as stored.
struct BarePerson {
    qint64 sequence;
    QString name, surname, birthPlace, deathPlace;
    qint64 born, died;
};

// The person's texts as the record writer cleans them before storing.
Ahnentafel::StoredRow CleanedTexts(const BarePerson& person) {
    Ahnentafel record;
    record.Name = person.name;
    record.Surname = person.surname;
    record.BirthPlace = person.birthPlace;
    record.DeathPlace = person.deathPlace;
    return record.StoredValues();
}

// The relative's persons as stored, in the order the save writes them (from
// the last listed to the first).
QVector<BarePerson> StoredPersons(qint64 relativeId) {
    QVector<BarePerson> persons;
    Statement stored(*App::db,
                     "SELECT Sequence, Name, Surname, BirthPlace, DeathPlace, BirthYear, "
                     "DeathYear FROM Ahnentafel WHERE RelativeId = ? ORDER BY Sequence DESC");
    stored.Bind({relativeId});
    while (stored.Step())
        persons.append({stored.Integer(0), stored.Text(1), stored.Text(2), stored.Text(3),
                        stored.Text(4), stored.Integer(5), stored.Integer(6)});
    return persons;
}

// A copy of the relative's rows in a table made as the tree table is made,
// with the same indexes, and its persons in the order the save writes them.
class BareTree {
  public:
    explicit BareTree(qint64 relativeId)
        : m_relativeId(relativeId), m_persons(StoredPersons(relativeId)) {
        Statement schema(*App::db,
                         "SELECT sql FROM sqlite_master WHERE tbl_name = 'Ahnentafel' AND "
                         "sql IS NOT NULL ORDER BY type = 'index'");
        QStringList creates;
        while (schema.Step()) creates.append(schema.Text(0).replace("Ahnentafel", "BareTree"));
        App::db->Execute(creates.takeFirst());
        App::db->Execute("INSERT INTO BareTree SELECT * FROM Ahnentafel WHERE RelativeId = ?",
                         {relativeId});
        for (const QString& index : creates) App::db->Execute(index);
    }
    ~BareTree() { App::db->Execute("DROP TABLE BareTree"); }
    BareTree(const BareTree&) = delete;
    BareTree& operator=(const BareTree&) = delete;

    // The bare replace: in one transaction the copy's rows of the relative are
    // deleted and the same persons inserted through one prepared statement,
    // each new row's id kept. Cleaned, each person's fields first go through
    // the record writer's own cleaning, which the save must do too.
    double Replace(bool cleaned) {
        m_ids.clear();
        m_ids.reserve(m_persons.size());
        return Seconds([this, cleaned] {
            Transaction work(*App::db);
            App::db->Execute("DELETE FROM BareTree WHERE RelativeId = ?", {m_relativeId});
            Statement insert(*App::db, "INSERT INTO BareTree (" + kTreeColumns +
                                           ") VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
            for (const BarePerson& person : m_persons) {
                if (cleaned) {
                    const Ahnentafel::StoredRow row = CleanedTexts(person);
                    insert.Run(m_relativeId, person.sequence, row.Name, row.Surname, person.born,
                               row.BirthPlace, person.died, row.DeathPlace);
                } else {
                    insert.Run(m_relativeId, person.sequence, person.name, person.surname,
                               person.born, person.birthPlace, person.died, person.deathPlace);
                }
                m_ids.append(sqlite3_last_insert_rowid(App::db->Handle()));
            }
            work.Commit();
        });
    }

  private:
    qint64 m_relativeId;
    QVector<BarePerson> m_persons;
    QVector<qint64> m_ids;
};

// The bare update: the relative's row ids read once into a hash by number,
// then in one transaction each person's fields go through the record writer's
// own cleaning, which the save must do too, and the row of its number is
// updated through one prepared statement.
double BareUpdate(qint64 relativeId, const QVector<BarePerson>& persons) {
    return Seconds([relativeId, &persons] {
        Transaction work(*App::db);
        QHash<qint64, qint64> ids;
        {
            Statement stored(
                *App::db,
                "SELECT Sequence, Id FROM Ahnentafel WHERE RelativeId = ? ORDER BY Id DESC");
            stored.Bind({relativeId});
            // A number's first row is read last and wins.
            while (stored.Step()) ids.insert(stored.Integer(0), stored.Integer(1));
        }
        Statement update(*App::db,
                         "UPDATE Ahnentafel SET Name = ?, Surname = ?, BirthYear = ?, BirthPlace "
                         "= ?, DeathYear = ?, DeathPlace = ? WHERE Id = ?");
        qint64 updated = 0;
        for (const BarePerson& person : persons) {
            const Ahnentafel::StoredRow row = CleanedTexts(person);
            update.Run(row.Name, row.Surname, person.born, row.BirthPlace, person.died,
                       row.DeathPlace, ids.value(person.sequence));
            ++updated;
        }
        work.Commit();
        benchmark::DoNotOptimize(updated);
    });
}

// A new database with the seeded tree of relative 1, shown on the window's relative page.
AhnentafelContainer& OpenTreeTab(const QTemporaryDir& folder, Main& window, qint64 persons,
                                 bool withProfileTree) {
    OpenBenchDatabase(folder);
    SeedLargeTree(persons, withProfileTree);
    window.SetCurrentProfile(1);
    RelativeContainer& page = *window.RelativePage();
    page.RelativeId = 1;
    page.RelativeName->setText("Big Tree");
    return *page.AhnentafelPage;
}

void BM_RelativeTreeTab(benchmark::State& state) {
    ScriptedPlatform platform;
    Main window;
    MainLink::Install(&window);
    for (auto _ : state) {
        QTemporaryDir folder;
        AhnentafelContainer& tab = OpenTreeTab(folder, window, kPersons, true);
        ListBox& list = *tab.RelativeListBox;
        auto select = [&list](qint64 number) {
            for (int row = 0; row < list.RowCount(); ++row)
                if (list.Cell(row, 0) == QString::number(number)) return list.SetListIndex(row);
        };

        QStringList listedNames;
        {
            Statement treeNames(*App::db, "SELECT Name FROM Ahnentafel WHERE RelativeId = 1");
            while (treeNames.Step()) listedNames.append(treeNames.Text(0));
        }
        // Each round times every work once, the bare works before the
        // program's in even rounds and after them in odd ones.
        std::map<std::string, QVector<double>> times;
        std::map<std::string, QVector<double>> ratios;
        qint64 listed = 0, onPath = 0, shared = 0;
        for (int round = 0; round < kTabRounds; ++round) {
            const bool bareFirst = round % 2 == 0;
            const auto bare = [&](const std::string& name, const std::function<double()>& work) {
                times[name].append(work());
            };
            const auto bareWorks = [&] {
                bare("bare read", BareTreeRead);
                bare("bare names", [&] { return BareNameMatch(listedNames); });
                bare("bare lists", [] { return BareSummaryLists("RelativeId = 1"); });
            };
            if (bareFirst) bareWorks();
            times["load"].append(Seconds([&] { tab.LoadListBox(); }));
            listed = list.RowCount();
            platform.answers = {Platform::Answer::Action};
            times["X list"].append(Seconds([&] { tab.ShowXList(); }));
            onPath = list.RowCount();
            tab.LoadListBox();
            select(2);
            times["ancestors"].append(Seconds([&] { tab.ShowAncestors(); }));
            tab.LoadListBox();
            select(5);
            times["direct line"].append(
                Seconds([&] { tab.RelativeListBox_ContextualMenuAction("Show Direct Line"); }));
            tab.LoadListBox();
            select(1);
            times["ICW names"].append(Seconds([&] {
                tab.RelativeListBox_ContextualMenuAction("Show Ancestor Names ICW Profile");
            }));
            shared = list.RowCount();
            times["lists"].append(Seconds([] { AhnentafelContainer::UpdateLists(1); }));
            if (!bareFirst) bareWorks();
            for (const auto& [work, floor] : {std::pair{"load", "bare read"},
                                              {"X list", "bare read"},
                                              {"ICW names", "bare names"},
                                              {"lists", "bare lists"}})
                ratios[std::string(work) + "/bare"].append(times[work].last() /
                                                           times[floor].last());
        }
        App::db.reset();

        double total = 0;
        for (const char* work :
             {"load", "X list", "ancestors", "direct line", "ICW names", "lists"})
            total += Median(times[work]);
        state.SetIterationTime(total);
        state.counters["listed"] = double(listed);
        state.counters["on X path"] = double(onPath);
        state.counters["shared names"] = double(shared);
        for (const auto& [work, seconds] : times)
            state.counters[work + " ms"] = Median(seconds) * 1000;
        for (const auto& [ratio, values] : ratios) {
            state.counters[ratio] = Median(values);
            state.counters[ratio + " highest"] = *std::max_element(values.cbegin(), values.cend());
        }
    }
    MainLink::Install(nullptr);
    App::isConnected = false;
}

// Each work timed once a round, in an order that changes each round (each
// commit waits on the disk); each work's times.
QVector<QVector<double>> TakeTurns(const QVector<std::function<double()>>& works) {
    constexpr int kRounds = 9;
    QVector<QVector<double>> times(works.size());
    for (int round = 0; round < kRounds; ++round)
        for (qsizetype turn = 0; turn < works.size(); ++turn) {
            const qsizetype work = (round + turn) % works.size();
            times[work].append(works[work]());
        }
    return times;
}

// The round by round ratios of the program's times to a bare's.
QVector<double> Ratios(const QVector<double>& program, const QVector<double>& bare) {
    QVector<double> ratios;
    for (qsizetype round = 0; round < program.size(); ++round)
        ratios.append(program[round] / bare[round]);
    return ratios;
}

// A save's counters: medians of the rounds, the ratios' range and the growth over the sizes.
void CountSave(benchmark::State& state, const std::string& save, qint64 persons,
               const QVector<double>& program, const QVector<double>& bare) {
    const QVector<double> ratios = Ratios(program, bare);
    const double seconds = Median(program);
    state.SetIterationTime(seconds);
    state.counters["persons"] = double(persons);
    state.counters[save + " ms"] = seconds * 1000;
    state.counters["bare ms"] = Median(bare) * 1000;
    state.counters[save + "/bare"] = Median(ratios);
    state.counters["lowest ratio"] = *std::min_element(ratios.cbegin(), ratios.cend());
    state.counters["highest ratio"] = *std::max_element(ratios.cbegin(), ratios.cend());
    state.counters["x smallest"] = TimesSmallest(save, persons, seconds);
    state.counters["bare x smallest"] = TimesSmallest("bare " + save, persons, Median(bare));
}

// The body run once an iteration over a new database whose relative 1 has a
// tree of the benchmark's size, loaded in the tab.
void WithLoadedTree(benchmark::State& state,
                    const std::function<void(AhnentafelContainer&, qint64)>& body) {
    const qint64 persons = state.range(0);
    ScriptedPlatform platform;
    Main window;
    MainLink::Install(&window);
    for (auto _ : state) {
        QTemporaryDir folder;
        AhnentafelContainer& tab = OpenTreeTab(folder, window, persons, false);
        tab.LoadListBox();
        body(tab, persons);
        App::db.reset();
    }
    MainLink::Install(nullptr);
    App::isConnected = false;
}

// The replace-save of a loaded tree against the bare replace of the same
// persons, with and without the cleaning, the three taking turns.
void BM_TreeReplace(benchmark::State& state) {
    WithLoadedTree(state, [&state](AhnentafelContainer& tab, qint64 persons) {
        BareTree copy(1);
        const QVector<QVector<double>> times =
            TakeTurns({[&] { return Seconds([&] { tab.SaveAhnentafel(true); }); },
                       [&] { return copy.Replace(true); }, [&] { return copy.Replace(false); }});
        CountSave(state, "replace", persons, times[0], times[1]);
        state.counters["plain insert ms"] = Median(times[2]) * 1000;
        state.counters["replace/plain"] = Median(Ratios(times[0], times[2]));
    });
}

// The update-save of a loaded tree against the bare update of the same rows,
// the two taking turns.
void BM_TreeUpdate(benchmark::State& state) {
    WithLoadedTree(state, [&state](AhnentafelContainer& tab, qint64 persons) {
        // The first save stores every row in its cleaned form, as every later one finds it.
        tab.SaveAhnentafel(false);
        const QVector<BarePerson> stored = StoredPersons(1);
        const QVector<QVector<double>> times =
            TakeTurns({[&] { return Seconds([&] { tab.SaveAhnentafel(false); }); },
                       [&] { return BareUpdate(1, stored); }});
        CountSave(state, "update", persons, times[0], times[1]);
    });
}

void BM_BulkSummaryLists(benchmark::State& state) {
    ScriptedPlatform platform;
    for (auto _ : state) {
        QTemporaryDir folder;
        OpenBenchDatabase(folder);
        SeedManyTrees();
        QVector<qint64> ids;
        for (qint64 i = 1; i <= kTrees; ++i) ids.append(100 + i);
        // The relative list's bulk command: one read of every tree, one update.
        const double bulk = Seconds([&] {
            Transaction work(*App::db);
            RelativeList::StoreTreeLists(ids);
            work.Commit();
        });
        // One UpdateLists per relative, as a caller without the set form would.
        const double single = Seconds([&] {
            Transaction work(*App::db);
            for (const qint64 id : ids) RelativeTree::UpdateLists(id);
            work.Commit();
        });
        const double bare = BareSummaryLists("RelativeId > 100");
        App::db.reset();
        state.SetIterationTime(bulk);
        state.counters["trees"] = double(kTrees);
        state.counters["bulk ms"] = bulk * 1000;
        state.counters["per relative ms"] = single * 1000;
        state.counters["bare ms"] = bare * 1000;
        state.counters["bulk/bare"] = bulk / bare;
        state.counters["per relative/bare"] = single / bare;
    }
    App::isConnected = false;
}

// The saves run once on trees of 12 to 16 generations.
void OnTreeSizes(benchmark::internal::Benchmark* bench) {
    for (const qint64 persons : {4095, 16383, 32767, 65535}) bench->Arg(persons);
    bench->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_RelativeTreeTab)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TreeReplace)->Apply(OnTreeSizes);
BENCHMARK(BM_TreeUpdate)->Apply(OnTreeSizes);
BENCHMARK(BM_BulkSummaryLists)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);
