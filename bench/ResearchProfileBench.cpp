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
#include <optional>
#include <string>

#include "BenchDatabase.h"
#include "BenchGrowth.h"
#include "BenchTiming.h"
#include "common/Triangulations.h"
#include "db/ListedIds.h"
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

// The rows that each relative's build stored, in the order stored, to be
// inserted plainly again at the same points of the work.
struct StoredRows {
    QVector<QVector<QVariantList>> byRelative;
    qint64 count = 0;
};

// Builds the research profile one relative at a time (as a run of batches
// stores the same rows), noting the rows each build stored.
StoredRows BuildNotingTheRows(qint64 relatives) {
    StoredRows stored;
    stored.byRelative.resize(relatives);
    Statement rows(*App::db,
                   "SELECT RelativeId, Relative_Name, Match_Source, Grp, Chr, Start_Point, "
                   "End_Point, cMs, SNPs, Notes, Maternal_MRCA, Paternal_MRCA, Date_Added, Id "
                   "FROM Matches WHERE ProfileId = ? AND Id > ? ORDER BY Id");
    qint64 last = 0;
    for (qint64 relative = 1; relative <= relatives; ++relative) {
        ResearchProfileBuilder(kResearchProfile).AddSegments(relative, "Smith-Brown");
        rows.Reset();
        rows.Bind({kResearchProfile, last});
        while (rows.Step()) {
            QVariantList values;
            for (int column = 0; column < 13; ++column) values.append(rows.Value(column));
            stored.byRelative[relative - 1].append(values);
            last = rows.Integer(13);
            ++stored.count;
        }
    }
    return stored;
}

// The columns of the segments that the builder reads.
const QString kSegmentColumns =
    "SELECT Id, ProfileId, RelativeId, Match_Source, Grp, Chr, Start_Point, End_Point, cMs, "
    "SNPs, Notes, Maternal_MRCA, Paternal_MRCA FROM Matches ";

// Every column of the row: the chromosome (column 5) of a row of another profile.
std::optional<qint64> ReadSegment(const Statement& row, qint64& read) {
    read += row.Integer(0) + row.Integer(2) + row.Integer(3) + row.Text(4).size() +
            qint64(row.Double(6) + row.Double(7) + row.Double(8)) + row.Integer(9) +
            row.Text(10).size() + row.Text(11).size() + row.Text(12).size();
    if (row.Integer(1) == kResearchProfile) return std::nullopt;
    return row.Integer(5);
}

void BareWork(const StoredRows& stored) {
    const qint64 relatives = stored.byRelative.size();
    Statement segments(*App::db, kSegmentColumns + "WHERE RelativeId = ? AND Grp = ? ORDER BY Id");
    Statement partners1(*App::db,
                        "SELECT RelativeId2 AS Partner, Chr FROM Triangulations WHERE "
                        "RelativeId1 = ? ORDER BY Id");
    Statement partners2(*App::db,
                        "SELECT RelativeId1 AS Partner, Chr FROM Triangulations WHERE "
                        "RelativeId2 = ? ORDER BY Id");
    Statement listing(*App::db, kSegmentColumns +
                                    "INDEXED BY relOverlapIndex WHERE ProfileId = ? AND Chr = ? "
                                    "AND " +
                                    ListedIds::InList("RelativeId") +
                                    " ORDER BY Start_Point, End_Point, Id");
    Statement insert(*App::db,
                     "INSERT INTO Matches (ProfileId, Profile_Name, RelativeId, Relative_Name, "
                     "Match_Source, Side, Grp, Chr, Start_Point, End_Point, cMs, SNPs, Notes, "
                     "Maternal_MRCA, Paternal_MRCA, isHidden, Date_Added) VALUES (?, 'Research', "
                     "?, ?, ?, '?', ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?)");
    Statement link(*App::db,
                   "INSERT INTO RelativeToProfile (ProfileId, RelativeId, Segments, DNA_Shared, "
                   "Side) VALUES (?, ?, 1, ?, '?')");
    Statement totals(*App::db,
                     "SELECT ProfileId, count(*) AS Segments, sum(IFNULL(cMs, 0)) AS Total, "
                     "max(IFNULL(cMs, 0)) AS Largest FROM Matches WHERE RelativeId = ? AND "
                     "ProfileId >= 0 AND (IFNULL(Chr, 0) <> 23 OR ?) GROUP BY ProfileId ORDER BY "
                     "ProfileId");
    Statement recount(*App::db,
                      "UPDATE RelativeToProfile SET Segments = ?, DNA_Shared = ?, "
                      "Largest_Segment = ? WHERE ProfileId = ? AND RelativeId = ?");
    qint64 read = 0;
    std::optional<Transaction> work;
    QVector<qint64> batch;  // the relatives whose rows the batch stored
    QSet<qint64> linked;
    for (qint64 relative = 0; relative < relatives; ++relative) {
        if (relative % kRelativesPerCommit == 0) work.emplace(*App::db);
        const qint64 id = relative + 1;
        QSet<qint64> chromosomes;
        segments.Reset();
        segments.Bind({id, "Smith-Brown"});
        while (segments.Step())
            if (const std::optional<qint64> chr = ReadSegment(segments, read))
                chromosomes.insert(*chr);
        QVector<qint64> icw{id};
        for (Statement* partners : {&partners1, &partners2}) {
            partners->Reset();
            partners->Bind({id});
            while (partners->Step()) {
                read += partners->Integer(1);
                if (!icw.contains(partners->Integer(0))) icw.append(partners->Integer(0));
            }
        }
        const ListedIds listed(*App::db, icw);
        for (const qint64 chr : std::as_const(chromosomes)) {
            listing.Reset();
            listing.Bind({kTestedProfile, chr});
            while (listing.Step()) ReadSegment(listing, read);
        }
        for (const QVariantList& row : stored.byRelative.at(relative)) {
            insert.Reset();
            insert.Bind(QVariantList{kResearchProfile} + row);
            insert.Step();
            const qint64 owner = row.first().toLongLong();
            if (!linked.contains(owner)) {
                link.Run(kResearchProfile, owner, row.at(7));
                linked.insert(owner);
            }
            if (!batch.contains(owner)) batch.append(owner);
        }
        if ((relative + 1) % kRelativesPerCommit == 0 || relative + 1 == relatives) {
            for (const qint64 recounted : std::as_const(batch)) {
                totals.Reset();
                totals.Bind({recounted, false});
                while (totals.Step()) {
                    if (totals.Integer(0) != kResearchProfile) continue;
                    recount.Run(totals.Integer(1), totals.Double(2), totals.Double(3),
                                kResearchProfile, recounted);
                }
            }
            batch.clear();
            work->Commit();
            work.reset();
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
    const StoredRows stored = BuildNotingTheRows(relatives);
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
