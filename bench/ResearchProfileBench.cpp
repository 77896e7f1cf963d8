// Times building a research profile from groups of 50, 150 and 500 relatives
// holding 200 segments each (100,000 for the largest), each relative ICW with
// eight others of the group, in an encrypted database; and from the group of 50
// in files that also hold other relatives' segments, 100,000, 300,000 and
// 1,000,000 segments in all. The files stand as an import leaves them, before
// the statistics that a close gathers. Per relative one ordered sweep, a
// transaction per batch of relatives and one recount of the batch's
// relatives. In the same run the honest
// limit of the same work is measured by plain prepared statements: per
// relative the read of its segments and of its ICW list, the ordered listing of
// the ICW relatives' rows on the chromosomes the sweep reads, with the columns a
// copy takes read, and plain inserts of the rows and links that the builder
// stored while building that relative, into the research profile; per batch
// the totals of its relatives read and written to their links; in
// transactions of the same batches. Build and bare take turns over five
// rounds; the medians, the ratios' range and the growth are printed.

#include <benchmark/benchmark.h>

#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BarePrepared.h"
#include "BenchDatabase.h"
#include "BenchGrowth.h"
#include "BenchTiming.h"
#include "common/Relationships.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "profiles/ResearchProfileBuilder.h"

namespace {

constexpr qint64 kSegmentsPerRelative = 200;
constexpr qint64 kICWPartners = 8;
constexpr qint64 kTestedProfile = 1;
constexpr qint64 kResearchProfile = 2;
constexpr int kRounds = 5;

// The group's relatives 1 to relatives, then relatives outside the group with
// 200 segments each, ICW with none, until the file holds fileSegments.
void Seed(qint64 relatives, qint64 fileSegments) {
    App::db->InsertRow("Profiles", {"Name"}, {"Research"});
    Transaction work(*App::db);
    App::db->Execute(kNumberSeries.arg(relatives) +
                     "INSERT INTO Relatives (Id, Relative_Name, Status) SELECT i, 'Relative ' || "
                     "i, 5 FROM n");
    App::db->Execute(
        kNumberSeries.arg(relatives * kSegmentsPerRelative) +
        "INSERT INTO Matches (ProfileId, RelativeId, Relative_Name, Match_Source, Side, Grp, Chr, "
        "Start_Point, End_Point, cMs, SNPs) SELECT 1, 1 + i % " +
        QString::number(relatives) +
        ", 'Relative', 1 + i % 3, '?', 'Smith-Brown', 1 + (i / 7) % 23, (i * 37 % 2400) / 10.0, "
        "(i * 37 % 2400) / 10.0 + 2.5 + i % 30, 7 + i % 60, 500 + i % 900 FROM n");
    // Relative r is ICW with the next kICWPartners relatives of the group.
    App::db->Execute(
        kNumberSeries.arg(relatives * kICWPartners) +
        QString("INSERT INTO Triangulations (RelativeId1, RelativeId2, Chr) SELECT 1 + "
                "(i - 1) / %1, 1 + ((i - 1) / %1 + 1 + (i - 1) % %1) % %2, 0 FROM n")
            .arg(kICWPartners)
            .arg(relatives));
    const qint64 others = (fileSegments - relatives * kSegmentsPerRelative) / kSegmentsPerRelative;
    if (others > 0) {
        App::db->Execute(kNumberSeries.arg(others) +
                         QString("INSERT INTO Relatives (Id, Relative_Name, Status) SELECT %1 + "
                                 "i, 'Other ' || i, 5 FROM n")
                             .arg(relatives));
        App::db->Execute(
            kNumberSeries.arg(others * kSegmentsPerRelative) +
            QString("INSERT INTO Matches (ProfileId, RelativeId, Relative_Name, Match_Source, "
                    "Side, Grp, Chr, Start_Point, End_Point, cMs, SNPs) SELECT 1, %1 + 1 + i % "
                    "%2, 'Other', 1 + i % 3, '?', 'Jones', 1 + (i / 7) % 23, (i * 37 % 2400) / "
                    "10.0, (i * 37 % 2400) / 10.0 + 2.5 + i % 30, 7 + i % 60, 500 + i % 900 "
                    "FROM n")
                .arg(relatives)
                .arg(others));
    }
    work.Commit();
}

void ClearProfile(qint64 profileId) {
    Transaction work(*App::db);
    App::db->Execute("DELETE FROM Matches WHERE ProfileId = ?", {profileId});
    App::db->Execute("DELETE FROM RelativeToProfile WHERE ProfileId = ?", {profileId});
    work.Commit();
}

constexpr qint64 kRelativesPerCommit = 50;

void Build(qint64 count) {
    QVector<qint64> relatives;
    for (qint64 relative = 1; relative <= count; ++relative) relatives.append(relative);
    ResearchProfileBuilder(kResearchProfile).AddSegments(relatives, "Smith-Brown");
}

// One stored column value, kept with its type.
using StoredValue = std::unique_ptr<sqlite3_value, decltype(&sqlite3_value_free)>;

// The research profile's rows as the build leaves them, each under the relative
// whose build stored it first, in the order stored, to be inserted plainly at
// the same points of the work with their final values; and the stored rows of
// the whole research profile as text, to compare one build with another.
struct StoredRows {
    std::vector<std::vector<std::vector<StoredValue>>> byRelative;
    qint64 count = 0;
};

const char* const kStoredColumns =
    "SELECT RelativeId, Relative_Name, Match_Source, Grp, Chr, Start_Point, End_Point, cMs, "
    "SNPs, Notes, Maternal_MRCA, Paternal_MRCA, Date_Added, Id FROM Matches WHERE ProfileId = 2 ";
constexpr int kInsertedColumns = 13;

// Every column but the Id of the research profile's rows and links, in Id order.
QStringList ResearchRows() {
    QStringList rows;
    for (const char* table : {"Matches", "RelativeToProfile"}) {
        Statement read(*App::db, QString("SELECT * FROM %1 WHERE ProfileId = ? ORDER BY Id").arg(table));
        read.Bind({kResearchProfile});
        while (read.Step()) {
            QStringList cells;
            for (int column = 1; column < read.ColumnCount(); ++column)
                cells.append(read.Value(column).toString());
            rows.append(cells.join('|'));
        }
    }
    return rows;
}

// Builds the research profile one relative at a time, noting which rows each
// relative's build stored; once all are built, takes the rows' final values
// (a later relative's copies widen rows stored before). Empty when the build
// of all relatives in one call stores other rows.
std::optional<StoredRows> BuildNotingTheRows(qint64 relatives) {
    QVector<qint64> firstStoredBy;  // by row, in Id order
    QVector<qint64> ids;
    Statement added(*App::db, "SELECT Id FROM Matches WHERE ProfileId = ? AND Id > ? ORDER BY Id");
    for (qint64 relative = 1; relative <= relatives; ++relative) {
        ResearchProfileBuilder(kResearchProfile).AddSegments(relative, "Smith-Brown");
        added.Reset();
        added.Bind({kResearchProfile, ids.isEmpty() ? 0 : ids.last()});
        while (added.Step()) {
            ids.append(added.Integer(0));
            firstStoredBy.append(relative - 1);
        }
    }
    const QStringList oneByOne = ResearchRows();
    ClearProfile(kResearchProfile);
    Build(relatives);
    if (ResearchRows() != oneByOne) return std::nullopt;
    StoredRows stored;
    stored.byRelative.resize(relatives);
    Prepared rows((QByteArray(kStoredColumns) + "ORDER BY Id").constData());
    for (qsizetype row = 0; sqlite3_step(rows.Handle()) == SQLITE_ROW; ++row) {
        std::vector<StoredValue> values;
        for (int column = 0; column < kInsertedColumns; ++column)
            values.emplace_back(sqlite3_value_dup(sqlite3_column_value(rows.Handle(), column)),
                                &sqlite3_value_free);
        stored.byRelative[firstStoredBy.at(row)].push_back(std::move(values));
        ++stored.count;
    }
    sqlite3_reset(rows.Handle());
    return stored;
}

// The columns of the segments that the builder reads.
#define SEGMENT_COLUMNS                                                                        \
    "SELECT Id, ProfileId, RelativeId, Match_Source, Grp, Chr, Start_Point, End_Point, cMs, " \
    "SNPs, Notes, Maternal_MRCA, Paternal_MRCA FROM Matches "

// Every column of the row, read by its type: the chromosome (column 5) of a
// row of another profile.
std::optional<qint64> ReadSegment(sqlite3_stmt* row, qint64& read) {
    read += sqlite3_column_int64(row, 0) + sqlite3_column_int64(row, 2) +
            sqlite3_column_int64(row, 3) + sqlite3_column_bytes(row, 4) +
            qint64(sqlite3_column_double(row, 6) + sqlite3_column_double(row, 7) +
                   sqlite3_column_double(row, 8)) +
            sqlite3_column_int64(row, 9) + sqlite3_column_bytes(row, 10) +
            sqlite3_column_bytes(row, 11) + sqlite3_column_bytes(row, 12);
    if (sqlite3_column_int64(row, 1) == kResearchProfile) return std::nullopt;
    return sqlite3_column_int64(row, 5);
}

// The same work by plain prepared statements of the engine: per relative the
// read of its segments and of its ICW list, then of each ICW relative's rows in
// the tested profile (through the relative's overlap index, in its order) with
// every column a copy takes, its name, research-profile rows and link, once a
// batch;
// the inserts of the rows (with their final values) and links that the builder
// stored while building that relative; per batch the totals of its relatives
// read and the changed ones written to their links; in transactions of the same
// batches.
void BareWork(const StoredRows& stored) {
    const qint64 relatives = qint64(stored.byRelative.size());
    std::lock_guard lock(App::db->Mutex());
    Prepared segments(SEGMENT_COLUMNS "WHERE RelativeId = ? AND Grp = ? ORDER BY Id");
    Prepared partners1("SELECT RelativeId2, Chr FROM Triangulations WHERE RelativeId1 = ?");
    Prepared partners2("SELECT RelativeId1, Chr FROM Triangulations WHERE RelativeId2 = ?");
    Prepared listing(SEGMENT_COLUMNS "WHERE RelativeId = ? AND ProfileId = ?");
    Prepared name("SELECT Relative_Name FROM Relatives WHERE Id = ?");
    Prepared researchRows(
        "SELECT Id, Chr, Start_Point, End_Point, cMs, SNPs, Match_Source FROM Matches WHERE "
        "RelativeId = ? AND ProfileId = 2");
    Prepared researchLink("SELECT 1 FROM RelativeToProfile WHERE RelativeId = ? AND ProfileId = 2");
    Prepared insert(
        "INSERT INTO Matches (ProfileId, Profile_Name, RelativeId, Relative_Name, Match_Source, "
        "Side, Grp, Chr, Start_Point, End_Point, cMs, SNPs, Notes, Maternal_MRCA, Paternal_MRCA, "
        "isHidden, Date_Added) VALUES (2, 'Research', ?1, ?2, ?3, '?', ?4, ?5, ?6, ?7, ?8, ?9, "
        "?10, ?11, ?12, 0, ?13)");
    Prepared link(
        "INSERT INTO RelativeToProfile (ProfileId, RelativeId, Segments, DNA_Shared, Side) "
        "VALUES (2, ?, 1, ?, '?')");
    Prepared totals(
        "SELECT ProfileId, count(*), sum(IFNULL(cMs, 0)), max(IFNULL(cMs, 0)) FROM Matches "
        "WHERE RelativeId = ? AND ProfileId >= 0 AND IFNULL(Chr, 0) <> 23 GROUP BY ProfileId");
    Prepared recount(
        "UPDATE RelativeToProfile SET Relationship = ?, Segments = ?, DNA_Shared = ?, "
        "Largest_Segment = ? WHERE ProfileId = 2 AND RelativeId = ?");
    const QByteArray group = "Smith-Brown";
    sqlite3* db = App::db->Handle();
    qint64 read = 0;
    QVector<qint64> batch;  // the relatives whose rows the batch stored
    QSet<qint64> linked;
    QSet<qint64> listed;  // the relatives whose rows the batch read
    for (qint64 relative = 0; relative < relatives; ++relative) {
        if (relative % kRelativesPerCommit == 0) {
            sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            listed.clear();
        }
        const qint64 id = relative + 1;
        QSet<qint64> chromosomes;
        segments.Integer(1, id).Text(2, group);
        while (sqlite3_step(segments.Handle()) == SQLITE_ROW)
            if (const std::optional<qint64> chr = ReadSegment(segments.Handle(), read))
                chromosomes.insert(*chr);
        sqlite3_reset(segments.Handle());
        QVector<qint64> icw{id};
        for (Prepared* partners : {&partners1, &partners2}) {
            partners->Integer(1, id);
            while (sqlite3_step(partners->Handle()) == SQLITE_ROW) {
                read += sqlite3_column_int64(partners->Handle(), 1);
                const qint64 partner = sqlite3_column_int64(partners->Handle(), 0);
                if (!icw.contains(partner)) icw.append(partner);
            }
            sqlite3_reset(partners->Handle());
        }
        for (const qint64 partner : std::as_const(icw)) {
            if (listed.contains(partner)) continue;
            listed.insert(partner);
            name.Integer(1, partner);
            if (sqlite3_step(name.Handle()) == SQLITE_ROW)
                read += sqlite3_column_bytes(name.Handle(), 0);
            sqlite3_reset(name.Handle());
            for (Prepared* research : {&researchRows, &researchLink}) {
                research->Integer(1, partner);
                while (sqlite3_step(research->Handle()) == SQLITE_ROW)
                    read += sqlite3_column_int64(research->Handle(), 0);
                sqlite3_reset(research->Handle());
            }
            listing.Integer(1, partner).Integer(2, kTestedProfile);
            while (sqlite3_step(listing.Handle()) == SQLITE_ROW)
                ReadSegment(listing.Handle(), read);
            sqlite3_reset(listing.Handle());
        }
        benchmark::DoNotOptimize(chromosomes);
        for (const std::vector<StoredValue>& row : stored.byRelative.at(relative)) {
            for (int column = 0; column < kInsertedColumns; ++column)
                sqlite3_bind_value(insert.Handle(), column + 1, row.at(column).get());
            sqlite3_step(insert.Handle());
            sqlite3_reset(insert.Handle());
            const qint64 owner = sqlite3_value_int64(row.front().get());
            if (!linked.contains(owner)) {
                link.Integer(1, owner).Real(2, sqlite3_value_double(row.at(7).get())).Run();
                linked.insert(owner);
            }
            if (!batch.contains(owner)) batch.append(owner);
        }
        if ((relative + 1) % kRelativesPerCommit == 0 || relative + 1 == relatives) {
            for (const qint64 recounted : std::as_const(batch)) {
                totals.Integer(1, recounted);
                while (sqlite3_step(totals.Handle()) == SQLITE_ROW) {
                    if (sqlite3_column_int64(totals.Handle(), 0) != kResearchProfile) continue;
                    const double shared = sqlite3_column_double(totals.Handle(), 2);
                    recount.Text(1, Globals::CalcRelationship(shared).toUtf8())
                        .Integer(2, sqlite3_column_int64(totals.Handle(), 1))
                        .Real(3, shared)
                        .Real(4, sqlite3_column_double(totals.Handle(), 3))
                        .Integer(5, recounted)
                        .Run();
                }
                sqlite3_reset(totals.Handle());
            }
            batch.clear();
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        }
    }
    benchmark::DoNotOptimize(read);
}

// Arguments: the group's relatives and the file's segments (0 for the group's alone).
void BuildResearchProfile(benchmark::State& state, const std::string& series) {
    const qint64 relatives = state.range(0);
    const qint64 fileSegments = std::max<qint64>(state.range(1), relatives * kSegmentsPerRelative);
    // The size that the growth is taken over: the group's, or the file's.
    const qint64 size = series == "group" ? relatives : fileSegments;
    QTemporaryDir folder;
    OpenBenchDatabase(folder);
    Seed(relatives, fileSegments);
    const std::optional<StoredRows> noted = BuildNotingTheRows(relatives);
    if (!noted) {
        state.SkipWithError("one call for all relatives stores other rows than a call for each");
        CloseBenchDatabase();
        return;
    }
    const StoredRows& stored = *noted;
    const qint64 links = App::db
                             ->Query("SELECT count(*) FROM RelativeToProfile WHERE ProfileId = ?",
                                     {kResearchProfile})
                             .Integer("count(*)");
    for (auto _ : state) {
        QVector<double> builds, bares, ratios;
        const auto bare = [&] {
            ClearProfile(kResearchProfile);
            const double start = ThreadSeconds();
            BareWork(stored);
            bares.append(ThreadSeconds() - start);
        };
        const auto build = [&] {
            ClearProfile(kResearchProfile);
            const double start = ThreadSeconds();
            Build(relatives);
            builds.append(ThreadSeconds() - start);
        };
        // The bare goes first every other round, so that both meet the same load.
        for (int round = 0; round < kRounds; ++round) {
            const bool bareFirst = round % 2 == 0;
            if (bareFirst) bare();
            build();
            if (!bareFirst) bare();
            ratios.append(builds.last() / bares.last());
        }
        state.counters["relatives"] = double(relatives);
        state.counters["segments"] = double(relatives * kSegmentsPerRelative);
        state.counters["file_segments"] = double(fileSegments);
        state.counters["stored_rows"] = double(stored.count);
        state.counters["links"] = double(links);
        state.counters["build_s"] = Median(builds);
        state.counters["bare_s"] = Median(bares);
        state.counters["ratio"] = Median(ratios);
        state.counters["ratio_lowest"] = *std::min_element(ratios.cbegin(), ratios.cend());
        state.counters["ratio_highest"] = *std::max_element(ratios.cbegin(), ratios.cend());
        state.counters["build_x_smallest"] = TimesSmallest("build " + series, size, Median(builds));
        state.counters["bare_x_smallest"] = TimesSmallest("bare " + series, size, Median(bares));
    }
    CloseBenchDatabase();
}

void BM_BuildResearchProfileOfAGroup(benchmark::State& state) {
    BuildResearchProfile(state, "group");
}

void BM_BuildResearchProfileInALargerFile(benchmark::State& state) {
    BuildResearchProfile(state, "file");
}

BENCHMARK(BM_BuildResearchProfileOfAGroup)
    ->Args({50, 0})
    ->Args({150, 0})
    ->Args({500, 0})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

BENCHMARK(BM_BuildResearchProfileInALargerFile)
    ->Args({50, 100000})
    ->Args({50, 300000})
    ->Args({50, 1000000})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
