// Measures a GEDCOM load (reading, classifying and staging the people and
// families of a generated file) against the honest limit of the same file:
// reading its text and splitting it into lines alone. And one save of person
// 1's ancestors (marking to conversion into the tree) against the plainest
// form of the same work (see BareSave).

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QQueue>
#include <QTemporaryDir>
#include <bit>
#include <optional>

#include "BenchDatabase.h"
#include "BenchGrowth.h"
#include "BenchTiming.h"
#include "GedcomFileGenerator.h"
#include "ancestors/StagedTreeConversion.h"
#include "common/Dates.h"
#include "common/Places.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "import/gedcom/GedcomLoad.h"
#include "import/gedcom/GedcomSave.h"

namespace {

// The peak resident size since the last reset (Linux: VmHWM, reset through clear_refs).
double PeakMegabytes() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    }
    return 0;
}

void ResetPeakMemory() {
    QFile clearRefs("/proc/self/clear_refs");
    if (clearRefs.open(QIODevice::WriteOnly)) clearRefs.write("5");
}

// The plainest reading of the same file: its bytes read whole, decoded as
// UTF-8, cut into lines, and each line into its level, tag and value. Gives
// the number of lines.
qint64 SplitLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return 0;
    const QString text = QString::fromUtf8(file.readAll());
    qint64 lines = 0;
    qsizetype fieldCharacters = 0;
    for (const QStringView line : QStringView(text).split(u'\n', Qt::SkipEmptyParts)) {
        const qsizetype levelEnd = line.indexOf(u' ');
        const qsizetype tagEnd = line.indexOf(u' ', levelEnd + 1);
        const QStringView level = line.first(std::max<qsizetype>(levelEnd, 0));
        const QStringView tag =
            line.sliced(levelEnd + 1, (tagEnd < 0 ? line.size() : tagEnd) - levelEnd - 1);
        const QStringView value = tagEnd < 0 ? QStringView() : line.sliced(tagEnd + 1);
        fieldCharacters += level.size() + tag.size() + value.size();
        ++lines;
    }
    benchmark::DoNotOptimize(fieldCharacters);
    return lines;
}

void BM_GedcomLoad(benchmark::State& state) {
    const int people = int(state.range(0));
    QTemporaryDir folder;
    const QString path = folder.filePath("tree.ged");
    qint64 fileBytes = 0;
    {
        const QByteArray text = GedcomFileGenerator::Text(people);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) std::abort();
        fileBytes = text.size();
    }
    for (auto _ : state) {
        ResetPeakMemory();
        const double before = PeakMegabytes();
        QElapsedTimer clock;
        clock.start();
        const GedcomLoad::Result load = GedcomLoad::StageFile(path, {});
        const double loadSeconds = clock.nsecsElapsed() / 1e9;
        const double peak = PeakMegabytes();
        state.SetIterationTime(loadSeconds);
        if (load.outcome != GedcomLoad::Outcome::Staged) state.SkipWithError("not staged");
        const qint64 staged =
            load.staging->GetData("SELECT count(*) FROM Ancestors")->Value(0).toLongLong();

        clock.restart();
        const qint64 lines = SplitLines(path);
        const double splitSeconds = clock.nsecsElapsed() / 1e9;

        state.counters["people"] = double(staged);
        state.counters["lines"] = double(lines);
        state.counters["file MB"] = fileBytes / 1024.0 / 1024.0;
        state.counters["lines/s"] = lines / loadSeconds;
        state.counters["split lines/s"] = lines / splitSeconds;
        state.counters["load/split"] = loadSeconds / splitSeconds;
        state.counters["peak MB"] = peak;
        state.counters["MB before"] = before;
        // What the load itself took at its peak, against the file's size.
        state.counters["load peak/file"] = (peak - before) * 1024 * 1024 / fileBytes;
    }
}

std::unique_ptr<GedcomStaging> StagedFile(const QByteArray& text, const QTemporaryDir& folder) {
    const QString path = folder.filePath("tree.ged");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) std::abort();
    file.close();
    GedcomLoad::Result load = GedcomLoad::StageFile(path, {});
    if (load.outcome != GedcomLoad::Outcome::Staged) std::abort();
    return std::move(load.staging);
}

// The save's honest floor, on a database and a staging of its own in the
// same state as the save's: every staged person read once by a plain prepared
// statement (and the marriages and residences once each), the profile
// person's ancestors found by one breadth-first walk over a hash of GEDCOM
// numbers (generation, sides, X paths, times reached), the spouses and
// marriages of the marked couples taken from a hash, each marked person's
// summary put together by plain concatenation, and each changed staged row
// written once by Id with its final values, in one staging transaction. Then
// in one committed transaction of the user's database: the profile's old
// surnames, rows and tree deleted, its GEDCOM number written, the numbers
// given by one walk from the profile person (father 2n, mother 2n + 1, up to
// the fifteenth generation), the copied rows inserted with their numbers and
// the tree rows in their stored form (name, short dates, each distinct place
// tidied once) through one prepared insert per table.
class BareSave {
  public:
    BareSave(Database& staging, qint64 rootGedcomId) : m_staging(staging) {
        ReadStaged();
        Mark(rootGedcomId);
        MarkMarriages();
        for (BarePerson& person : m_people)
            if (person.generation >= 0) person.summary = Summary(person);
    }

    void Store(qint64 profileId, qint64 rootGedcomId) {
        StoreStaging(profileId);
        Transaction work(*App::db);
        App::db->Execute("DELETE FROM ProfileSurnames WHERE ProfileId = ?", {profileId});
        App::db->Execute("DELETE FROM Ancestors WHERE ProfileId = ?", {profileId});
        App::db->Execute("UPDATE Profiles SET GedcomId = ? WHERE Id = ?",
                         {rootGedcomId, profileId});
        App::db->Execute("DELETE FROM ProfileAhnentafel WHERE ProfileId = ?", {profileId});
        QVector<std::pair<int, qint64>> numbered;  // person, number
        Number(m_root, 1, numbered);
        InsertAncestors(profileId);
        InsertTree(profileId, numbered);
        work.Commit();
    }

  private:
    struct BarePerson {
        qint64 id = -1, gedcomId = -1, fatherId = -1, motherId = -1;
        QString surname, given, sex, birthDate, birthPlace, deathDate, deathPlace;
        int generation = -1;
        bool maternal = false, paternal = false, xm = false, xp = false;
        qint64 timesMarked = 0, spouseId = -1, seq = 0;
        QString marriageDate, marriagePlace, summary;
        QStringList residences;
    };

    void ReadStaged() {
        Statement people(m_staging,
                         "SELECT Id, GedcomId, FatherId, MotherId, Surname, Given_Name, Sex, "
                         "Birth_Date, Birth_Location, Death_Date, Death_Location FROM Ancestors "
                         "ORDER BY Id");
        QHash<qint64, int> byId;
        while (people.Step()) {
            BarePerson person;
            person.id = people.Integer(0);
            person.gedcomId = people.Integer(1);
            person.fatherId = people.Integer(2);
            person.motherId = people.Integer(3);
            person.surname = people.Text(4);
            person.given = people.Text(5);
            person.sex = people.Text(6);
            person.birthDate = people.Text(7);
            person.birthPlace = people.Text(8);
            person.deathDate = people.Text(9);
            person.deathPlace = people.Text(10);
            m_people.append(std::move(person));
            byId.insert(m_people.last().id, int(m_people.size() - 1));
            if (!m_byGedcomId.contains(m_people.last().gedcomId))
                m_byGedcomId.insert(m_people.last().gedcomId, int(m_people.size() - 1));
        }
        Statement marriages(m_staging,
                            "SELECT FatherId, MotherId, Marriage_Date, Marriage_Location FROM "
                            "Marriages ORDER BY Id DESC");
        while (marriages.Step())
            m_marriages.insert({marriages.Integer(0), marriages.Integer(1)},
                               {marriages.Text(2), marriages.Text(3)});
        Statement residences(m_staging,
                             "SELECT AncestorId, Residence_Date, Residence_Location FROM "
                             "Residences ORDER BY Id");
        while (residences.Step())
            m_people[byId.value(residences.Integer(0))].residences.append(
                "Residence: " + Globals::ToYear(residences.Text(1)) + " in " + residences.Text(2));
    }

    int Index(qint64 gedcomId) const { return m_byGedcomId.value(gedcomId, -1); }

    void Mark(qint64 rootGedcomId) {
        m_root = Index(rootGedcomId);
        BarePerson& root = m_people[m_root];
        root.generation = 0;
        root.xm = true;
        root.xp = root.sex == "F";
        QQueue<int> work;
        work.enqueue(m_root);
        while (!work.isEmpty()) {
            const BarePerson& child = m_people[work.dequeue()];
            for (const bool mother : {true, false}) {
                const int index = Index(mother ? child.motherId : child.fatherId);
                if (index < 0) continue;
                BarePerson& parent = m_people[index];
                ++parent.timesMarked;
                if (parent.generation >= 0) continue;
                parent.generation = child.generation + 1;
                parent.maternal = child.generation == 0 ? mother : child.maternal;
                parent.paternal = child.generation == 0 ? !mother : child.paternal;
                parent.xm = mother ? child.xm : child.sex == "F" && child.xm;
                parent.xp = mother ? child.xp : child.sex == "F" && child.xp;
                work.enqueue(index);
            }
        }
    }

    void MarkMarriages() {
        for (const BarePerson& child : std::as_const(m_people)) {
            const int father = Index(child.fatherId);
            const int mother = Index(child.motherId);
            if (child.generation < 0 || father < 0 || mother < 0 ||
                m_people[father].generation < 0 || m_people[mother].generation < 0)
                continue;
            const auto marriage = m_marriages.constFind({child.fatherId, child.motherId});
            if (marriage == m_marriages.cend()) continue;
            for (const auto& [partner, spouse] : {std::pair{father, mother}, {mother, father}}) {
                m_people[partner].spouseId = m_people[spouse].gedcomId;
                m_people[partner].marriageDate = marriage->first;
                m_people[partner].marriagePlace = marriage->second;
            }
        }
    }

    QString Name(qint64 gedcomId) const {
        const int index = Index(gedcomId);
        return index < 0 ? QString() : m_people[index].given + " " + m_people[index].surname;
    }

    QString Summary(const BarePerson& person) const {
        QString text = person.given + " " + person.surname + "\n";
        text += "- Parents:  " + Name(person.fatherId) + " and " + Name(person.motherId) + "\n";
        text += "- Birth:  " + person.birthDate + " in " + person.birthPlace + "\n";
        if (person.spouseId >= 0) {
            text += "- Spouse:  " + Name(person.spouseId) + "\n";
            text += "- Marriage:  " + person.marriageDate + " in " + person.marriagePlace + "\n";
        }
        QStringList residences = person.residences;
        residences.sort(Qt::CaseInsensitive);
        for (const QString& residence : std::as_const(residences)) text += "- " + residence + "\n";
        if (!person.deathDate.isEmpty())
            text += "- Death:  " + person.deathDate + " in " + person.deathPlace + "\n";
        return text;
    }

    // The staging as the save leaves it: the copied generations released, the
    // ones above still marked with their marriages and summaries.
    void StoreStaging(qint64 profileId) {
        Transaction work(m_staging);
        Statement release(m_staging,
                          "UPDATE Ancestors SET ProfileId = -1, Generation = -1, Times_Marked = "
                          "-1, SpouseId = -1, isMaternal = 0, isPaternal = 0, isXM = 0, isXP = 0, "
                          "Marriage_Date = '', Marriage_Location = '', Event_Summary = '' "
                          "WHERE Id = ?");
        Statement keep(m_staging,
                       "UPDATE Ancestors SET ProfileId = ?, Generation = ?, isPaternal = ?, "
                       "isMaternal = ?, isXM = ?, isXP = ?, Times_Marked = ?, SpouseId = ?, "
                       "Marriage_Date = ?, Marriage_Location = ?, Event_Summary = ? WHERE Id = ?");
        for (const BarePerson& p : std::as_const(m_people)) {
            if (p.generation < 0) continue;
            if (p.generation <= StagedTreeConversion::kTopGeneration)
                release.Run(p.id);
            else
                keep.Run(profileId, p.generation, p.paternal, p.maternal, p.xm, p.xp, p.timesMarked,
                         p.spouseId, p.marriageDate, p.marriagePlace, p.summary, p.id);
        }
        work.Commit();
    }

    void Number(int index, qint64 n, QVector<std::pair<int, qint64>>& numbered) {
        m_people[index].seq = n;
        numbered.append({index, n});
        if (n >= (qint64(1) << StagedTreeConversion::kTopGeneration)) return;
        const BarePerson& person = m_people[index];
        if (const int mother = Index(person.motherId); mother >= 0)
            Number(mother, 2 * n + 1, numbered);
        if (const int father = Index(person.fatherId); father >= 0) Number(father, 2 * n, numbered);
    }

    void InsertAncestors(qint64 profileId) {
        Statement insert(
            *App::db,
            "INSERT INTO Ancestors (ProfileId, GedcomId, FatherId, MotherId, "
            "Generation, Surname, Given_Name, Sex, Birth_Date, Birth_Location, "
            "SpouseId, Marriage_Date, Marriage_Location, Death_Date, Death_Location, "
            "isMaternal, isPaternal, isXM, isXP, Event_Summary, Times_Marked, SeqNum) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        for (const BarePerson& p : std::as_const(m_people)) {
            if (p.generation < 0 || p.generation > StagedTreeConversion::kTopGeneration) continue;
            insert.Run(profileId, p.gedcomId, p.fatherId, p.motherId, p.generation, p.surname,
                       p.given, p.sex, p.birthDate, p.birthPlace, p.spouseId, p.marriageDate,
                       p.marriagePlace, p.deathDate, p.deathPlace, p.maternal, p.paternal, p.xm,
                       p.xp, p.summary, p.timesMarked, p.seq);
        }
    }

    const QString& Tidied(const QString& place) {
        auto found = m_places.find(place);
        if (found == m_places.end())
            found = m_places.insert(place, Globals::FixLocationString(place));
        return *found;
    }

    void InsertTree(qint64 profileId, const QVector<std::pair<int, qint64>>& numbered) {
        Statement insert(*App::db,
                         "INSERT INTO ProfileAhnentafel (ProfileId, Seq, Generation, Surname, "
                         "Name, Sex, Birth_Date, Birth_Location, Marriage_Date, "
                         "Marriage_Location, Death_Date, Death_Location, isMaternal, isPaternal, "
                         "isXM, isXP, Event_Summary, StandardSurname, GrpName) "
                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', '')");
        // A person under many numbers has his row's texts made once.
        QVector<std::optional<QStringList>> texts(m_people.size());
        for (const auto& [index, n] : numbered) {
            const BarePerson& p = m_people[index];
            if (!texts[index])
                texts[index] =
                    QStringList{p.surname + ", " + p.given, Globals::ToShortDate(p.birthDate),
                                Tidied(p.birthPlace),       Globals::ToShortDate(p.marriageDate),
                                Tidied(p.marriagePlace),    Globals::ToShortDate(p.deathDate),
                                Tidied(p.deathPlace)};
            const QStringList& t = *texts[index];
            insert.Run(profileId, n, qint64(std::bit_width(quint64(n))) - 1, p.surname, t[0], p.sex,
                       t[1], t[2], t[3], t[4], t[5], t[6], p.maternal, p.paternal, p.xm, p.xp,
                       p.summary);
        }
    }

    Database& m_staging;
    QVector<BarePerson> m_people;
    QHash<qint64, int> m_byGedcomId;
    QHash<QPair<qint64, qint64>, QPair<QString, QString>> m_marriages;
    QHash<QString, QString> m_places;
    int m_root = -1;
};

struct SaveRun {
    double seconds = 0;
    double processor = 0;
    qint64 copied = 0;
    qint64 treeRows = 0;
};

// One save (or its floor) from a staging just loaded into an empty database.
SaveRun RunSave(const QByteArray& text, const QTemporaryDir& folder, bool bare) {
    const std::unique_ptr<GedcomStaging> staging = StagedFile(text, folder);
    OpenBenchDatabase(folder);
    BenchMain main;
    MainLink::Install(&main);
    SaveRun run;
    QElapsedTimer clock;
    clock.start();
    const double processor = ThreadSeconds();
    if (bare) {
        BareSave(staging->inMemoryDB(), 1).Store(1, 1);
    } else {
        const qint64 root =
            staging->GetData("SELECT Id FROM Ancestors WHERE GedcomId = 1")->Integer("Id");
        if (!GedcomSave::Save(*staging, 1, root, {})) std::abort();
    }
    run.seconds = clock.nsecsElapsed() / 1e9;
    run.processor = ThreadSeconds() - processor;
    run.copied = App::db->Query("SELECT count(*) FROM Ancestors").Value(0).toLongLong();
    run.treeRows = App::db->Query("SELECT count(*) FROM ProfileAhnentafel").Value(0).toLongLong();
    CloseBenchDatabase();
    QFile::remove(folder.filePath("bench.sqlite"));
    return run;
}

void BM_GedcomSave(benchmark::State& state) {
    const int people = int(state.range(0));
    const bool collapsed = state.range(1) != 0;
    constexpr int kRounds = 5;
    QTemporaryDir folder;
    const QByteArray text = collapsed ? GedcomFileGenerator::CollapsedTree(people, 16)
                                      : GedcomFileGenerator::FullTree(people);
    for (auto _ : state) {
        // The save and its floor alternate, each first in every other round,
        // so that a slow spell of the machine falls on both.
        QVector<double> saves, bares, ratios, processorRatios;
        for (int round = 0; round < kRounds; ++round) {
            SaveRun save, bare;
            if (round % 2 == 0) {
                save = RunSave(text, folder, false);
                bare = RunSave(text, folder, true);
            } else {
                bare = RunSave(text, folder, true);
                save = RunSave(text, folder, false);
            }
            if (bare.treeRows != save.treeRows) state.SkipWithError("the floor wrote another tree");
            saves.append(save.seconds);
            bares.append(bare.seconds);
            ratios.append(save.seconds / bare.seconds);
            processorRatios.append(save.processor / bare.processor);
            state.counters["copied"] = double(save.copied);
            state.counters["tree rows"] = double(save.treeRows);
        }
        const double save = Median(saves);
        const double bare = Median(bares);
        state.SetIterationTime(save);
        state.counters["people"] = people;
        state.counters["bare s"] = bare;
        state.counters["save/bare"] = Median(ratios);
        state.counters["min save/bare"] = *std::min_element(ratios.cbegin(), ratios.cend());
        state.counters["max save/bare"] = *std::max_element(ratios.cbegin(), ratios.cend());
        // The same in processor time, which a loaded machine disturbs less.
        state.counters["cpu save/bare"] = Median(processorRatios);
        if (!collapsed) {
            state.counters["x smallest"] = TimesSmallest("save", people, save);
            state.counters["bare x smallest"] = TimesSmallest("bare", people, bare);
        }
    }
}

}  // namespace

// Args: people, collapsed. 3,000 people whose cousins marry over 16
// generations give a tree of 65,535 numbers; 100,000 in one full tree give
// 65,535 copied people. The targets: under 1 s and within 10 s. Full trees of
// 10,000 and 30,000 people show the growth.
BENCHMARK(BM_GedcomSave)
    ->Args({3000, 1})
    ->Args({10000, 0})
    ->Args({30000, 0})
    ->Args({100000, 0})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Args: people. 3,000 is the size of a typical published royal tree; the
// targets are under 0.5 s for it and within 5 s for 100,000.
BENCHMARK(BM_GedcomLoad)
    ->Arg(3000)
    ->Arg(100000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
