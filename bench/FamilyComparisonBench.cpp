// Times the Family Comparison tab's surname and connection lists and the
// segment CSV of one relative in a database of 100,000 relatives, at three
// sizes (1, 3 and 10 times): the relative's tree has 1,000 rows and names
// 1,000 surnames, the profile's tree 10,000 rows and 2,000 surnames; the
// relative has 10,000 segments and 1,000 triangulations. In the same run the
// same queries are stepped bare (for the surnames with the relative's list
// title-cased, looked up and sorted; for the CSV the same text written through
// the shared CSV rules), the floor each is measured against, in rounds that
// alternate the two. "x smallest" gives each time over its time
// at the smallest size.

#include <benchmark/benchmark.h>

#include <QHash>
#include <QSet>
#include <QTemporaryDir>

#include "AnalysisBenchKit.h"
#include "BenchDatabase.h"
#include "BenchTiming.h"
#include "app/App.h"
#include "app/ListSort.h"
#include "common/Names.h"
#include "common/SourceLookups.h"
#include "common/TextHelpers.h"
#include "import/CsvExport.h"
#include "relatives/FamilyComparison.h"
#include "relatives/SegmentExport.h"

namespace {

constexpr int kRounds = 5;

void Seed(qint64 size) {
    const auto times = [size](qint64 count) { return count * size; };
    App::InitializeStaticArrays();
    App::db->Execute(kNumberSeries.arg(100000) +
                     "INSERT INTO Relatives (Relative_Name) SELECT 'Relative ' || i FROM n");
    App::db->Execute(kNumberSeries.arg(times(10000)) +
                     "INSERT INTO ProfileAhnentafel (ProfileId, Surname, Name, Generation, "
                     "isPaternal, isMaternal, Event_Summary) SELECT 1, 'Surname' || (i % " +
                     QString::number(times(2000)) + "), "
                     "'Person ' || i, i % 15 + 1, i % 2, 1 - i % 2, 'Born 1800' FROM n");
    App::db->Execute(kNumberSeries.arg(times(2000)) +
                     "INSERT INTO ProfileSurnames (ProfileId, Surname) SELECT 1, 'Surname' || i "
                     "FROM n");
    App::db->Execute(kNumberSeries.arg(times(2000)) +
                     "INSERT INTO Surnames (Surname, Alternate_List) SELECT 'Surname' || i, "
                     "'Surname' || i || ', Surname' || i || 'e' FROM n");
    App::db->Execute(kNumberSeries.arg(times(1000)) +
                     "INSERT INTO Ahnentafel (RelativeId, Sequence, Name, Surname) SELECT 1, i, "
                     "'Person ' || i, 'Surname' || (i * 3) FROM n");
    App::db->Execute(kNumberSeries.arg(times(10000)) +
                     "INSERT INTO Matches (ProfileId, RelativeId, Relative_Name, Match_Source, "
                     "Chr, Start_Point, End_Point, cMs, SNPs) SELECT 1, 1, 'Relative 1', 1, "
                     "i % 22 + 1, i * 0.001, i * 0.001 + 5, 7.5, 900 FROM n");
    App::db->Execute(
        "INSERT INTO ProfileKeys (ProfileId, ProfileKey, SourceName) VALUES (1, 'KP1', "
        "'23andMe')");
    App::db->Execute(kNumberSeries.arg(times(1000)) +
                     "INSERT INTO Triangulations (RelativeId1, RelativeId2, MatchSource, Chr, "
                     "Start_Point, End_Point, cMs) SELECT 1, i + 1, 1, i % 22 + 1, 1.0, 9.0, "
                     "10.0 FROM n");
    App::db->Execute(kNumberSeries.arg(times(1000)) +
                     "INSERT INTO MatchKeys (RelativeId, MatchSource, MatchKey) SELECT i + 1, 1, "
                     "'K' || i FROM n");
    App::LoadMySurnames();
}

QString RelativeSurnames(qint64 size) {
    QStringList surnames;
    for (qint64 i = 0; i < 1000 * size; ++i) surnames.append(QString("Surname%1").arg(i * 3));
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
const QString kProfileKeys =
    "SELECT ProfileId, ProfileKey FROM ProfileKeys WHERE CaseFold(SourceName) = "
    "CaseFold('23andMe') ORDER BY Id";
const QString kSegments =
    "SELECT ProfileId, Relative_Name, Match_Source, Chr, Start_Point, End_Point, cMs, SNPs FROM "
    "Matches WHERE RelativeId = 1 ORDER BY Id";
const QString kTriangulations =
    "SELECT t.*, r.Relative_Name AS PartnerName FROM Triangulations t LEFT JOIN Relatives r ON "
    "r.Id = CASE WHEN t.RelativeId1 = 1 THEN t.RelativeId2 ELSE t.RelativeId1 END WHERE "
    "t.RelativeId1 = 1 OR t.RelativeId2 = 1 ORDER BY t.Chr, t.Start_Point, t.End_Point";
const QString kOtherKeys =
    "SELECT RelativeId, MatchKey FROM MatchKeys WHERE MatchSource = 1 AND RelativeId IN (SELECT "
    "CASE WHEN RelativeId1 = 1 THEN RelativeId2 ELSE RelativeId1 END FROM Triangulations WHERE "
    "RelativeId1 = 1 OR RelativeId2 = 1) ORDER BY Id";

// The plain prepared statement's rows, each given to take, under the connection's lock.
void EachBareRow(const QString& sql, const std::function<void(sqlite3_stmt*)>& take) {
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(App::db->Handle(), text.constData(), int(text.size()), &statement,
                           nullptr) != SQLITE_OK)
        throw App::db->Failure(SQLITE_ERROR);
    while (sqlite3_step(statement) == SQLITE_ROW) take(statement);
    sqlite3_finalize(statement);
}

QString TextColumn(sqlite3_stmt* row, int column) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(row, column)),
                             sqlite3_column_bytes(row, column));
}

// The first key of each owner.
QHash<qint64, QString> BareKeys(const QString& sql) {
    QHash<qint64, QString> keys;
    EachBareRow(sql, [&keys](sqlite3_stmt* row) {
        const qint64 owner = sqlite3_column_int64(row, 0);
        if (!keys.contains(owner)) keys.insert(owner, TextColumn(row, 1));
    });
    return keys;
}

struct BareLine {
    QString profileKey;
    QString name;
    qint64 source;
    qint64 chr;
    double start;
    double end;
    double cMs;
    QString snps;
};

// The common surnames of the paternal side by plain statements: the profile's
// folded surnames and each surname's first side read, then each surname of the
// relative's list trimmed, title-cased, looked up folded and the listed ones
// sorted as the list sorts; the program also tries the standard spelling and
// its dictionary parts, which this floor leaves out.
QStringList BareCommonSurnames(const QString& surnames) {
    QSet<QString> held;
    QHash<QString, bool> paternal;
    {
        std::lock_guard lock(App::db->Mutex());
        EachBareRow(kSurnameQueries.at(0),
                    [&held](sqlite3_stmt* row) { held.insert(TextColumn(row, 0)); });
        EachBareRow(kSurnameQueries.at(1), [&paternal](sqlite3_stmt* row) {
            paternal.insert(TextColumn(row, 0), sqlite3_column_int64(row, 1) != 0);
        });
    }
    QStringList listed;
    for (const QString& piece : surnames.split(',')) {
        const QString name = Globals::TitleCase(piece.trimmed());
        const QString folded = Globals::CaseFold(name);
        if (held.contains(folded) && paternal.value(folded)) listed.append(name);
    }
    std::stable_sort(listed.begin(), listed.end(), [](const QString& a, const QString& b) {
        return Globals::ListboxSort(a, b) < 0;
    });
    return listed;
}

void AppendBareLine(QString& csv, const BareLine& line) {
    for (const QString& text : {line.profileKey, QString("KR1"),
                                Globals::ToPrivitizedName(line.name),
                                Globals::ToMatchSource(line.source, false)})
        Globals::AppendCSV(csv, Globals::SpreadsheetCell(text), false);
    Globals::AppendCSV(csv, QString::number(line.chr), false);
    Globals::AppendCSV(csv, QString::number(line.start * 1e6, 'f', 0), false);
    Globals::AppendCSV(csv, QString::number(line.end * 1e6, 'f', 0), false);
    Globals::AppendCSV(csv, QString::number(line.cMs, 'f', 1), false);
    Globals::AppendCSV(csv, line.snps, true);
    csv += '\n';
}

// The segment CSV of relative 1 at source 1 by plain statements: the same rows
// and columns read (every column of the triangulations, as the program's row
// set keeps them) and the same text written through the shared CSV rules.
QString BareSegmentCsv() {
    std::lock_guard lock(App::db->Mutex());
    QString csv = SegmentExport::Header + '\n';
    const QHash<qint64, QString> profileKeys = BareKeys(kProfileKeys);
    EachBareRow(kSegments, [&](sqlite3_stmt* row) {
        const auto key = profileKeys.constFind(sqlite3_column_int64(row, 0));
        if (key == profileKeys.constEnd()) return;
        AppendBareLine(csv, {*key, TextColumn(row, 1), sqlite3_column_int64(row, 2),
                             sqlite3_column_int64(row, 3), sqlite3_column_double(row, 4),
                             sqlite3_column_double(row, 5), sqlite3_column_double(row, 6),
                             QString::number(sqlite3_column_int64(row, 7))});
    });
    const QHash<qint64, QString> otherKeys = BareKeys(kOtherKeys);
    BareValues values;
    QHash<QByteArray, int> columns;  // by name, found at the first row
    EachBareRow(kTriangulations, [&](sqlite3_stmt* row) {
        values.Read(row);
        if (columns.isEmpty()) {
            for (int at = 0; at < sqlite3_column_count(row); ++at)
                columns.insert(sqlite3_column_name(row, at), at);
        }
        const auto integer = [&](const char* name) {
            return sqlite3_column_int64(row, columns.value(name));
        };
        const auto real = [&](const char* name) {
            return sqlite3_column_double(row, columns.value(name));
        };
        const qint64 first = integer("RelativeId1");
        const qint64 other = first == 1 ? integer("RelativeId2") : first;
        const auto key = otherKeys.constFind(other);
        if (key == otherKeys.constEnd() || !(real("cMs") > 0)) return;
        AppendBareLine(csv, {*key, "Relative 1", integer("MatchSource"), integer("Chr"),
                             real("Start_Point"), real("End_Point"), real("cMs"), "500"});
    });
    return csv;
}

void BM_FamilyComparison(benchmark::State& state) {
    BenchMain main;
    MainLink::Install(&main);
    QTemporaryDir folder;
    OpenBenchDatabase(folder);
    const qint64 size = state.range(0);
    Seed(size);
    const QString surnames = RelativeSurnames(size);
    for (auto _ : state) {
        qsizetype listed = 0;
        QStringList bareListed;
        const Timing common = Measure([&] { bareListed = BareCommonSurnames(surnames); },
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
        QString csv;
        QString bareCsv;
        const Timing exporting = Measure(
            [&] { bareCsv = BareSegmentCsv(); },
            [&] { csv = SegmentExport::Build({1, 1, "KR1", "Relative 1"}).text; }, kRounds);
        if (csv != bareCsv) state.SkipWithError("the bare CSV differs from the program's");
        if (bareListed.size() != listed)
            state.SkipWithError("the bare surname list differs from the program's");
        state.SetIterationTime(common.seconds + connecting.seconds + exporting.seconds);
        Report(state, "surnames", common);
        Report(state, "connections", connecting);
        Report(state, "csv", exporting);
        Growth(state, "surnames", size, common);
        Growth(state, "connections", size, connecting);
        Growth(state, "csv", size, exporting);
        state.counters["surnames listed"] = double(listed);
        state.counters["connections listed"] = double(connections);
        state.counters["csv chars"] = double(csv.size());
    }
    CloseBenchDatabase();
}

}  // namespace

BENCHMARK(BM_FamilyComparison)->Arg(1)->Arg(3)->Arg(10)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
