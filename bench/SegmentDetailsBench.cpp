// Times the Segment Details window's writes on an encrypted database holding
// 1,000,000 stored map segments of 200 groups: Mark of a group of 10,000 map
// segments (5,000 stored rows confirmed and recoloured, 5,000 temporary ones
// stored as new rows), UnMark of a group of 10,000 stored rows, and one save of
// a new segment with its group's colour (with the look-up of the group's rows
// it would widen). In the same run the bare work writes
// the same rows by one prepared statement each in one transaction; both run
// inside a transaction that is rolled back afterwards, outside the timing.

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "BenchDatabase.h"
#include "BenchTiming.h"
#include "app/App.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "records/MapSegment.h"
#include "segments/MapSegmentEdit.h"
#include "segments/PermanentSegments.h"
#include "support/ScriptedPlatform.h"

namespace {

constexpr qint64 kStored = 1000000;
constexpr qint64 kGroups = 200;  // 5,000 stored rows each
constexpr qint64 kTemporary = 5000;
constexpr int kRounds = 7;
constexpr int kSaves = 200;
const QString kColor = "#123456";

// Group g holds the rows i with i % 200 = g, spread over the chromosomes and sides.
void Seed() {
    Transaction work(*App::db);
    App::db->Execute(kNumberSeries.arg(kStored) +
                     "INSERT INTO Segments (ProfileId, SegmentName, Generation, Layer, Chr, "
                     "Start_Point, End_Point, Side, Paternal_Ancestor, Maternal_Ancestor, "
                     "isConfirmed, IsStatic, CrossesCentrometre, ColorMe, Description) "
                     "SELECT 1, 'Group ' || (i % 200), 3, 0, 1 + (i / 200) % 23, "
                     "((i / 4600) % 200) * 1.0, ((i / 4600) % 200) * 1.0 + 0.5, "
                     "substr('PM', 1 + (i / 200) % 2, 1), 'Al', 'Eve', 0, 1, 0, '#00FF00', "
                     "'stored ' || i FROM n");
    App::db->Execute(kNumberSeries.arg(kGroups) +
                     "INSERT INTO GroupNames (GroupName, ColorMe, SurnameList, Maternal_MRCA, "
                     "Paternal_MRCA) SELECT 'Group ' || (i - 1), '#00FF00', '', '', '' FROM n");
    work.Commit();
    App::db->Execute("ANALYZE");
}

// The group's stored rows as the map holds them, then its temporary segments,
// which overlap none of its rows (they lie beyond 200 Mb on chromosome 1 and 2).
MapSegmentList GroupSegments(const QString& group, qint64 temporary) {
    MapSegmentList segments;
    for (RowSet row = App::db->Query("SELECT Id, Chr, Side FROM Segments WHERE SegmentName = ?",
                                     {group});
         !row.AfterLastRow(); row.MoveToNextRow()) {
        auto segment = std::make_shared<MapSegment>();
        segment->Id = row.Integer("Id");
        segment->Grp = group;
        segment->Chr = row.Integer("Chr");
        segment->Side = row.Text("Side");
        segment->isPermanent = true;
        segments.append(segment);
    }
    for (qint64 i = 0; i < temporary; ++i) {
        auto segment = std::make_shared<MapSegment>();
        segment->Grp = group;
        segment->Chr = 1 + i % 2;
        segment->StartPoint = 201 + (i / 2) * 0.01;
        segment->EndPoint = segment->StartPoint + 0.005;
        segment->Side = "P";
        segment->Generation = 3;
        segment->PaternalMRCA = "Al";
        segments.append(segment);
    }
    return segments;
}

// The processor time of the work, inside a transaction rolled back after it.
double RolledBackSeconds(const std::function<void()>& work) {
    Transaction undone(*App::db);
    const double start = ThreadSeconds();
    work();
    return ThreadSeconds() - start;
}

struct Ratio {
    double seconds;  // the median round's
    double bare;
    double ratio;  // the median of the rounds' ratios
};

Ratio Compare(const std::function<void()>& bare, const std::function<void()>& work) {
    QVector<double> bares, works, ratios;
    for (int round = 0; round < kRounds; ++round) {
        bares.append(RolledBackSeconds(bare));
        works.append(RolledBackSeconds(work));
        ratios.append(works.last() / bares.last());
    }
    return {Median(works), Median(bares), Median(ratios)};
}

void Report(benchmark::State& state, const Ratio& ratio, int runs = 1) {
    state.SetIterationTime(ratio.seconds / runs);
    state.counters["ms"] = ratio.seconds * 1000 / runs;
    state.counters["bare ms"] = ratio.bare * 1000 / runs;
    state.counters["ratio"] = ratio.ratio;
}

class Database1M {
  public:
    Database1M() {
        OpenBenchDatabase(m_folder);
        MainLink::Install(&m_main);
        Seed();
    }
    ~Database1M() { CloseBenchDatabase(); }

  private:
    ScriptedPlatform m_platform;
    QTemporaryDir m_folder;
    BenchMain m_main;
};

void BM_MarkGroup(benchmark::State& state) {
    Database1M database;
    const MapSegmentList segments = GroupSegments("Group 7", kTemporary);
    const auto bare = [&] {
        Statement confirm(*App::db,
                          "UPDATE Segments SET isConfirmed = ?, IsStatic = 1, ColorMe = ? "
                          "WHERE Id = ?");
        Statement insert(*App::db,
                         "INSERT INTO Segments (ProfileId, SegmentName, Generation, Layer, Chr, "
                         "Start_Point, End_Point, Side, Paternal_Ancestor, Maternal_Ancestor, "
                         "isConfirmed, IsStatic, CrossesCentrometre, ColorMe, Description) "
                         "VALUES (1, ?, ?, 0, ?, ?, ?, ?, ?, '', 1, 1, 0, ?, '')");
        Transaction transaction(*App::db);
        for (const auto& segment : segments) {
            if (segment->Id >= 0)
                confirm.Run(true, kColor, segment->Id);
            else
                insert.Run(segment->Grp, segment->Generation, segment->Chr, segment->StartPoint,
                           segment->EndPoint, segment->Side, segment->PaternalMRCA, kColor);
        }
        transaction.Commit();
    };
    const auto mark = [&] {
        if (!PermanentSegments::MarkGroup(segments, "group 7", true, kColor, "bench"))
            state.SkipWithError("Mark failed");
    };
    for (auto _ : state) Report(state, Compare(bare, mark));
    state.counters["segments"] = double(segments.size());
}

void BM_UnMarkGroup(benchmark::State& state) {
    Database1M database;
    // Two groups' rows, 10,000 stored segments of one name.
    App::db->Execute("UPDATE Segments SET SegmentName = 'Group 7' WHERE SegmentName = 'Group 8'");
    const MapSegmentList segments = GroupSegments("Group 7", 0);
    const auto bare = [&] {
        Statement remove(*App::db, "DELETE FROM Segments WHERE Id = ?");
        Transaction transaction(*App::db);
        for (const auto& segment : segments) remove.Run(segment->Id);
        transaction.Commit();
    };
    const auto unmark = [&] {
        if (!PermanentSegments::UnMarkGroup(segments, "group 7"))
            state.SkipWithError("UnMark failed");
    };
    for (auto _ : state) Report(state, Compare(bare, unmark));
    state.counters["segments"] = double(segments.size());
}

MapSegmentEdit NewSegment(int i) {
    MapSegmentEdit edit;
    edit.group = "Group 7";
    edit.chr = 3;
    edit.start = 201 + i * 0.01;
    edit.end = edit.start + 0.005;
    edit.side = "M";
    edit.generation = 3;
    edit.color = QColor(0x12, 0x34, 0x56);
    edit.notes = "saved";
    return edit;
}

void BM_SaveNewSegment(benchmark::State& state) {
    Database1M database;
    double widened = 0;  // what the bare reads of overlapped rows (none here)
    const auto bare = [&] {
        for (int i = 0; i < kSaves; ++i) {
            const MapSegmentEdit edit = NewSegment(i);
            Transaction transaction(*App::db);
            Statement color(*App::db, "UPDATE GroupNames SET ColorMe = ? WHERE GroupName = ?");
            color.Run(kColor, edit.group);
            // The stored rows of the group that the new one overlaps, which it would widen.
            Statement overlaps(*App::db,
                               "SELECT Id, ProfileId, Chr, Side, Start_Point, End_Point, "
                               "Paternal_Ancestor, Maternal_Ancestor, Description FROM Segments "
                               "WHERE SegmentName = ? AND ProfileId = 1 AND Chr = ? AND "
                               "Start_Point < ? AND End_Point > ? ORDER BY Id");
            overlaps.Bind({edit.group, edit.chr, edit.end, edit.start});
            while (overlaps.Step()) {
                widened += overlaps.Integer(0) + overlaps.Integer(1) + overlaps.Integer(2) +
                           overlaps.Text(3).size() + overlaps.Double(4) + overlaps.Double(5) +
                           overlaps.Text(6).size() + overlaps.Text(7).size() +
                           overlaps.Text(8).size();
            }
            Statement insert(*App::db,
                             "INSERT INTO Segments (ProfileId, SegmentName, Generation, Layer, "
                             "Chr, Start_Point, End_Point, Side, Paternal_Ancestor, "
                             "Maternal_Ancestor, isConfirmed, IsStatic, CrossesCentrometre, "
                             "ColorMe, Description) VALUES (1, ?, ?, 0, ?, ?, ?, ?, '', '', 0, "
                             "1, 0, ?, ?)");
            insert.Run(edit.group, edit.generation, edit.chr, edit.start, edit.end, edit.side,
                       kColor, edit.notes);
            transaction.Commit();
        }
    };
    const auto save = [&] {
        for (int i = 0; i < kSaves; ++i) {
            if (!NewSegment(i).Save("bench")) state.SkipWithError("Save failed");
        }
    };
    for (auto _ : state) Report(state, Compare(bare, save), kSaves);
    benchmark::DoNotOptimize(widened);
}

}  // namespace

BENCHMARK(BM_MarkGroup)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnMarkGroup)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveNewSegment)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
