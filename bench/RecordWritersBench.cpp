// Measures the segment writers as an import drives them: generated segment
// lines of 50 segments per relative go through the store step (key lookup,
// merge, duplicate test, new row with its relative) in one transaction on an
// encrypted database, with and without a writer session. In the same run, on
// a new database each time, the plain store step writes the same rows: each
// key looked up once and a new relative's relative, key and profile rows
// inserted, each segment compared with its relative's segments held in
// memory (the line's ends at a tenth), an overlapping one widened by a plain
// update of the stored row and
// any other inserted with the same columns, by plain prepared statements.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QDate>
#include <QHash>
#include <QTemporaryDir>
#include <cmath>
#include <random>

#include "BarePrepared.h"
#include "BenchDatabase.h"
#include "BenchTiming.h"
#include "app/App.h"
#include "db/Transaction.h"
#include "records/Match.h"
#include "records/WriterSession.h"

namespace {

struct Line {
    QString key;
    qint64 chr;
    double start;
    double end;
    double cM;
};

QVector<Line> Lines(qint64 count) {
    std::mt19937 random(42);
    std::uniform_int_distribution<int> chromosome(1, 23);
    std::uniform_real_distribution<double> start(1, 200), length(1, 30), cM(7, 80);
    QVector<Line> lines;
    for (qint64 i = 0; i < count; ++i) {
        const double from = start(random);
        lines.append({QString("Kit %1").arg(i / 50), chromosome(random), from,
                      from + length(random), cM(random)});
    }
    return lines;
}

void StoreSegment(const Line& line) {
    Match segment;
    segment.ProfileId = 1;
    segment.ProfileName = "Profile Person";
    segment.MatchKey = line.key;
    segment.MatchSource = 2;
    segment.RelativeName = line.key;
    segment.RelativeData.DataSource = 2;
    segment.Chr = line.chr;
    segment.Start_Point = line.start;
    segment.End_Point = line.end;
    segment.cMS = line.cM;
    segment.RelativeId = Writer::ToRelativeId(line.key, 2);
    if (segment.MatchMerged() || segment.IsDuplicate()) return;
    segment.AddMatchToDatabase();
}

struct BareSegment {
    qint64 id;
    qint64 chr;
    double start;
    double end;
    double cM;
};

void BareStore(const QVector<Line>& lines) {
    InBareTransaction([&lines] {
        Prepared findKey(
            "SELECT RelativeId FROM MatchKeys WHERE MatchKey = ? AND MatchSource = ? ORDER BY Id "
            "LIMIT 1");
        BareRelativeInserts newRelatives;
        Prepared insertSegment(
            "INSERT INTO Matches (ProfileId, Profile_Name, RelativeId, Relative_Name, "
            "Match_Source, Side, Grp, Chr, Start_Point, End_Point, cMs, SNPs, Notes, "
            "Maternal_MRCA, Paternal_MRCA, isHidden, Date_Added) VALUES (1, ?, ?, ?, 2, '?', '', "
            "?, ?, ?, ?, 0, '', '', '', 0, ?)");
        Prepared widen(
            "UPDATE Matches SET Start_Point = ?, End_Point = ?, cMs = ?, SNPs = 0, Match_Source = "
            "2, Notes = '', Maternal_MRCA = '', Paternal_MRCA = '', Side = '?', Grp = '' WHERE "
            "Id = ?");
        const QByteArray profileName = QByteArray("Profile Person");
        const QByteArray today = QDate::currentDate().toString("yyyy-MM-dd").toUtf8();
        QHash<QString, qint64> relatives;
        QHash<qint64, std::vector<BareSegment>> segments;
        for (const Line& line : lines) {
            const QByteArray key = line.key.toUtf8();
            auto relative = relatives.find(line.key);
            if (relative == relatives.end()) {
                qint64 id = findKey.Text(1, key).Integer(2, 2).Run();
                if (id == -1) {
                    BareNewRelative relative;
                    relative.name = key;
                    id = newRelatives.Insert(relative);
                }
                relative = relatives.insert(line.key, id);
            }
            std::vector<BareSegment>& stored = segments[*relative];
            // The line's ends at a tenth, compared strictly.
            const double start = std::round(line.start * 10) / 10;
            const double end = std::round(line.end * 10) / 10;
            const auto overlap =
                std::find_if(stored.begin(), stored.end(), [&](const BareSegment& s) {
                    return s.chr == line.chr && s.start < end && s.end > start;
                });
            if (overlap != stored.end()) {
                overlap->start = std::min(overlap->start, line.start);
                overlap->end = std::max(overlap->end, line.end);
                overlap->cM = std::max(overlap->cM, line.cM);
                widen.Real(1, overlap->start)
                    .Real(2, overlap->end)
                    .Real(3, overlap->cM)
                    .Integer(4, overlap->id)
                    .Run();
                continue;
            }
            insertSegment.Text(1, profileName)
                .Integer(2, *relative)
                .Text(3, key)
                .Integer(4, line.chr)
                .Real(5, line.start)
                .Real(6, line.end)
                .Real(7, line.cM)
                .Text(8, today)
                .Run();
            stored.push_back({sqlite3_last_insert_rowid(App::db->Handle()), line.chr, line.start,
                              line.end, line.cM});
        }
    });
}

void StoreAll(const QVector<Line>& lines, bool withSession) {
    App::ImportState = App::ImportThreadState::Running;
    {
        Transaction batch(*App::db);
        std::optional<WriterSession> session;
        if (withSession) session.emplace();
        for (const Line& line : lines) StoreSegment(line);
        session.reset();
        batch.Commit();
    }
    App::ImportState = App::ImportThreadState::NotRunning;
    App::ErrorMessages.clear();
}

qint64 StoredSegments() {
    return App::db->Query("SELECT count(*) FROM Matches", {}).Integer("count(*)");
}

// Seconds of the thread's processor time that the work takes on a new database,
// and the segments it stored.
std::pair<double, qint64> OnNewDatabase(const std::function<void()>& work) {
    QTemporaryDir folder;
    OpenBenchDatabase(folder);
    const double start = ThreadSeconds();
    work();
    const double seconds = ThreadSeconds() - start;
    const qint64 stored = StoredSegments();
    App::db.reset();
    return {seconds, stored};
}

void Import(benchmark::State& state, bool withSession, int rounds) {
    const QVector<Line> lines = Lines(state.range(0));
    for (auto _ : state) {
        QVector<double> ratios;
        double fastest = 1e9, fastestBare = 1e9;
        for (int round = 0; round < rounds; ++round) {
            const auto [bare, bareRows] = OnNewDatabase([&] { BareStore(lines); });
            const auto [seconds, rows] = OnNewDatabase([&] { StoreAll(lines, withSession); });
            if (rows != bareRows) state.SkipWithError("the plain step stored other rows");
            fastest = std::min(fastest, seconds);
            fastestBare = std::min(fastestBare, bare);
            ratios.append(seconds / bare);
            state.counters["segments"] = double(rows);
        }
        state.SetIterationTime(fastest);
        state.counters["store ms"] = fastest * 1000;
        state.counters["bare ms"] = fastestBare * 1000;
        state.counters["store/bare"] = Median(ratios);
    }
    state.SetItemsProcessed(state.iterations() * lines.size());
}

void BM_SegmentsWithSession(benchmark::State& state) { Import(state, true, 5); }
void BM_SegmentsWithoutSession(benchmark::State& state) { Import(state, false, 1); }

BENCHMARK(BM_SegmentsWithSession)
    ->Arg(20000)
    ->Arg(100000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SegmentsWithoutSession)
    ->Arg(20000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
