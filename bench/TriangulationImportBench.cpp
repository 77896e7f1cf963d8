// Measures the triangulation and ICW import as the import thread runs it
// (batched transactions, one writer session) on an encrypted database: ICW
// files in the layout of the FTDNA ICW file, where every relative lists its
// 200 nearest relatives so that each pair comes in both orders, and
// triangulation files of 20 segments per pair. In the same run, on a new
// database each time, the plain import does the same work by plain prepared
// statements in one transaction: each line's fields split, each key looked up
// once, then an ICW pair's stored row sought either way round and a new pair
// inserted, or a triangulation's rows of the pair and chromosome read either
// way round, an overlapping one widened and any other segment inserted.

#include <benchmark/benchmark.h>

#include <QHash>
#include <QTemporaryDir>
#include <chrono>
#include <cmath>

#include "BarePrepared.h"
#include "BenchGrowth.h"
#include "BenchTiming.h"
#include "app/App.h"
#include "import/ImportWorker.h"
#include "import/TriangulationImportLoop.h"

namespace {

using namespace std::chrono_literals;

constexpr qint64 kFTDNA = 2;
constexpr qint64 kListed = 200;

QString Key(qint64 relative) { return QString("B%1").arg(relative, 6, 10, QChar('0')); }

void OpenDatabase(const QTemporaryDir& folder, qint64 relatives) {
    App::db = std::make_unique<Database>(folder.filePath("bench.sqlite"));
    App::db->Create("bench key");
    App::isConnected = true;
    App::CreateDatabaseTables();
    App::db->Execute("BEGIN");
    for (qint64 id = 1; id <= relatives; ++id) {
        App::db->InsertRow("Relatives", {"Id", "Relative_Name"}, {id, Key(id)});
        App::db->InsertRow("MatchKeys", {"MatchSource", "MatchKey", "RelativeId"},
                           {kFTDNA, Key(id), id});
    }
    App::db->Execute("COMMIT");
}

// Six columns before the two keys, as the DNAGedcom ICW file has them.
QStringList ICWLines(qint64 count) {
    const qint64 relatives = count / kListed;
    QStringList lines;
    lines.reserve(count);
    for (qint64 i = 0; i < count; ++i) {
        const qint64 first = i / kListed;
        const qint64 step =
            i % kListed < kListed / 2 ? i % kListed + 1 : kListed / 2 - i % kListed - 1;
        const qint64 second = (first + step + relatives) % relatives;
        lines.append(QString("1~x~x~x~x~%1~%2").arg(Key(first + 1), Key(second + 1)));
    }
    return lines;
}

// Twenty segments per pair of neighbours, two on each of ten chromosomes; on
// every second chromosome the two overlap, so a quarter of the lines widen a row.
QStringList TriangulationLines(qint64 count) {
    QStringList lines;
    lines.reserve(count);
    for (qint64 i = 0; i < count; ++i) {
        const qint64 pair = i / 20;
        const qint64 segment = i % 20;
        const qint64 chr = segment / 2 + 1;
        const qint64 start = segment % 2 == 0 ? 10000000 : chr % 2 == 0 ? 15000000 : 40000000;
        lines.append(QString("%1~%2~%3~%4~%5~%6")
                         .arg(Key(pair + 1), Key(pair + 2))
                         .arg(chr)
                         .arg(start)
                         .arg(start + 8000000)
                         .arg(12.5));
    }
    return lines;
}

void Run(const QStringList& lines, const QString& columnMap) {
    App::InitializeStaticArrays();
    App::LogFileAvailable = false;
    App::ImportState = App::ImportThreadState::Running;
    ImportFields::Settings settings;
    settings.InputColumns = columnMap;
    settings.MatchSource = "FTDNA";
    settings.MinimumColumnCount = ImportFields::MinimumColumnCount(columnMap);
    ImportSnapshot snapshot;
    snapshot.ImportType = Globals::eImportType::ICWs;
    snapshot.Lines = lines;
    ImportWorker worker(std::move(snapshot), std::make_unique<TriangulationImportLoop>(settings),
                        1min);
    worker.Run();
    App::ImportState = App::ImportThreadState::NotRunning;
    App::ErrorMessages.clear();
}

// Each key's relative, looked up once by a plain prepared statement.
class BareKeys {
  public:
    qint64 Id(QStringView key) {
        const QString text = key.toString();
        auto found = m_ids.find(text);
        if (found == m_ids.end()) found = m_ids.insert(text, m_find.Text(1, text.toUtf8()).Run());
        return *found;
    }

  private:
    Prepared m_find{
        "SELECT RelativeId FROM MatchKeys WHERE MatchKey = ? AND MatchSource = 2 ORDER BY Id "
        "LIMIT 1"};
    QHash<QString, qint64> m_ids;
};

void BareICWs(const QStringList& lines) {
    BareKeys keys;
    Prepared stored(
        "SELECT EXISTS (SELECT 1 FROM Triangulations WHERE RelativeId1 = ?1 AND RelativeId2 = ?2 "
        "AND Chr = 0) OR EXISTS (SELECT 1 FROM Triangulations WHERE RelativeId1 = ?2 AND "
        "RelativeId2 = ?1 AND Chr = 0)");
    Prepared insert(
        "INSERT INTO Triangulations (RelativeId1, RelativeId2, MatchSource, Chr, Start_Point, "
        "End_Point, cMs) VALUES (?, ?, 2, 0, 0, 0, 0)");
    for (const QString& line : lines) {
        const QList<QStringView> fields = QStringView(line).split(u'~');
        const qint64 first = keys.Id(fields.at(5));
        const qint64 second = keys.Id(fields.at(6));
        if (first == -1 || second == -1 || first == second) continue;
        if (stored.Integer(1, first).Integer(2, second).Run() == 1) continue;
        insert.Integer(1, first).Integer(2, second).Run();
    }
}

void BareTriangulations(const QStringList& lines) {
    BareKeys keys;
    Prepared rows(
        "SELECT Id, Start_Point, End_Point, cMs FROM Triangulations WHERE RelativeId1 = ? AND "
        "RelativeId2 = ? AND Chr = ? ORDER BY Id");
    Prepared widen(
        "UPDATE Triangulations SET Start_Point = ?, End_Point = ?, cMs = ? WHERE Id = ?");
    Prepared insert(
        "INSERT INTO Triangulations (RelativeId1, RelativeId2, MatchSource, Chr, Start_Point, "
        "End_Point, cMs) VALUES (?, ?, 2, ?, ?, ?, ?)");
    const auto megabases = [](QStringView field) {
        return std::floor(field.toDouble() / 100000.0) / 10.0;
    };
    for (const QString& line : lines) {
        const QList<QStringView> fields = QStringView(line).split(u'~');
        const qint64 first = keys.Id(fields.at(0));
        const qint64 second = keys.Id(fields.at(1));
        if (first == -1 || second == -1 || first == second) continue;
        const qint64 chr = fields.at(2).toLongLong();
        const double start = megabases(fields.at(3));
        const double end = megabases(fields.at(4));
        const double cM = fields.at(5).toDouble();
        bool widened = false;
        for (const auto& [one, other] : {std::pair(first, second), std::pair(second, first)}) {
            sqlite3_stmt* const read =
                rows.Integer(1, one).Integer(2, other).Integer(3, chr).Handle();
            while (!widened && sqlite3_step(read) == SQLITE_ROW) {
                const double storedStart = sqlite3_column_double(read, 1);
                const double storedEnd = sqlite3_column_double(read, 2);
                if (!((storedStart <= end && storedEnd >= start) ||
                      (storedStart >= start && storedEnd <= end)))
                    continue;
                widen.Real(1, std::min(storedStart, start))
                    .Real(2, std::max(storedEnd, end))
                    .Real(3, std::max(sqlite3_column_double(read, 3), cM))
                    .Integer(4, sqlite3_column_int64(read, 0));
                widened = true;
            }
            sqlite3_reset(read);
            if (widened) break;
        }
        if (widened) {
            widen.Run();
            continue;
        }
        insert.Integer(1, first)
            .Integer(2, second)
            .Integer(3, chr)
            .Real(4, start)
            .Real(5, end)
            .Real(6, cM)
            .Run();
    }
}

// The thread's processor time of the work on a new database, and the rows it left.
std::pair<double, qint64> OnNewDatabase(qint64 relatives, const std::function<void()>& work) {
    QTemporaryDir folder;
    OpenDatabase(folder, relatives);
    const double start = ThreadSeconds();
    work();
    const double seconds = ThreadSeconds() - start;
    const qint64 rows =
        App::db->Query("SELECT count(*) FROM Triangulations", {}).Integer("count(*)");
    App::db.reset();
    return {seconds, rows};
}

constexpr int kRounds = 3;

void Import(benchmark::State& state, const QStringList& lines, const QString& columnMap,
            qint64 relatives, const std::function<void(const QStringList&)>& bare) {
    for (auto _ : state) {
        QVector<double> ratios;
        double fastest = 1e9, fastestBare = 1e9;
        qint64 stored = 0;
        for (int round = 0; round < kRounds; ++round) {
            const auto [bareSeconds, bareRows] =
                OnNewDatabase(relatives, [&] { InBareTransaction([&] { bare(lines); }); });
            const auto [seconds, rows] = OnNewDatabase(relatives, [&] { Run(lines, columnMap); });
            if (rows != bareRows) state.SkipWithError("the plain import stored other rows");
            fastest = std::min(fastest, seconds);
            fastestBare = std::min(fastestBare, bareSeconds);
            ratios.append(seconds / bareSeconds);
            stored = rows;
        }
        state.SetIterationTime(fastest);
        state.counters["rows"] = double(stored);
        state.counters["import ms"] = fastest * 1000;
        state.counters["bare ms"] = fastestBare * 1000;
        state.counters["import/bare"] = Median(ratios);
        const std::string kind = columnMap.contains("20:") ? "triangulations" : "ICWs";
        state.counters["x smallest"] = TimesSmallest(kind, lines.size(), fastest);
        state.counters["bare x smallest"] = TimesSmallest(kind + " bare", lines.size(), fastestBare);
    }
    state.SetItemsProcessed(state.iterations() * lines.size());
}

void BM_ICWFile(benchmark::State& state) {
    const qint64 count = state.range(0);
    Import(state, ICWLines(count), "18:6;19:7", count / kListed, BareICWs);
}

void BM_TriangulationFile(benchmark::State& state) {
    const qint64 count = state.range(0);
    Import(state, TriangulationLines(count), "20:1;21:2;22:3;23:4;24:5;25:6", count / 20 + 1,
           BareTriangulations);
}

BENCHMARK(BM_ICWFile)
    ->Arg(100000)
    ->Arg(300000)
    ->Arg(1000000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TriangulationFile)
    ->Arg(20000)
    ->Arg(200000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
