// Times building a research profile from a group of 500 relatives holding
// 100,000 segments, each relative ICW with eight others of the group, in an
// encrypted database: per relative one savepoint, one ordered sweep and one
// recount, a transaction per batch of relatives. In the same run the honest
// limit of the same work is measured: per relative the ordered listing of the
// ICW relatives' rows on the chromosomes the sweep reads, with the columns a
// copy takes read, and plain inserts of the rows the builder stored, in
// transactions of the same batches.

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <algorithm>
#include <optional>

#include "BenchDatabase.h"
#include "BenchTiming.h"
#include "common/Triangulations.h"
#include "db/ListedIds.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "profiles/ResearchProfileBuilder.h"

namespace {

constexpr qint64 kRelatives = 500;
constexpr qint64 kSegments = 100000;
constexpr qint64 kICWPartners = 8;
constexpr qint64 kTestedProfile = 1;
constexpr qint64 kResearchProfile = 2;
constexpr qint64 kScratchProfile = 3;
constexpr int kRounds = 3;

void Seed() {
    App::db->InsertRow("Profiles", {"Name"}, {"Research"});
    App::db->InsertRow("Profiles", {"Name"}, {"Scratch"});
    Transaction work(*App::db);
    App::db->Execute(kNumberSeries.arg(kRelatives) +
                     "INSERT INTO Relatives (Id, Relative_Name, Status) SELECT i, 'Relative ' || "
                     "i, 5 FROM n");
    App::db->Execute(
        kNumberSeries.arg(kSegments) +
        "INSERT INTO Matches (ProfileId, RelativeId, Relative_Name, Match_Source, Side, Grp, Chr, "
        "Start_Point, End_Point, cMs, SNPs) SELECT 1, 1 + i % " +
        QString::number(kRelatives) +
        ", 'Relative', 1 + i % 3, '?', 'Smith-Brown', 1 + (i / 7) % 23, (i * 37 % 2400) / 10.0, "
        "(i * 37 % 2400) / 10.0 + 2.5 + i % 30, 7 + i % 60, 500 + i % 900 FROM n");
    // Relative r is ICW with the next kICWPartners relatives of the group.
    App::db->Execute(
        kNumberSeries.arg(kRelatives * kICWPartners) +
        QString("INSERT INTO Triangulations (RelativeId1, RelativeId2, Chr) SELECT 1 + "
                "(i - 1) / %1, 1 + ((i - 1) / %1 + 1 + (i - 1) % %1) % %2, 0 FROM n")
            .arg(kICWPartners)
            .arg(kRelatives));
    work.Commit();
    App::db->Execute("ANALYZE");
}

void ClearProfile(qint64 profileId) {
    Transaction work(*App::db);
    App::db->Execute("DELETE FROM Matches WHERE ProfileId = ?", {profileId});
    App::db->Execute("DELETE FROM RelativeToProfile WHERE ProfileId = ?", {profileId});
    work.Commit();
}

constexpr qint64 kRelativesPerCommit = 50;

void Build() {
    QVector<qint64> relatives;
    for (qint64 relative = 1; relative <= kRelatives; ++relative) relatives.append(relative);
    ResearchProfileBuilder(kResearchProfile).AddSegments(relatives, "Smith-Brown");
}

// The rows that the builder stored, by relative, to be inserted plainly again.
struct StoredRows {
    QVector<QVector<QVariantList>> byRelative;
    qint64 count = 0;
};

StoredRows ReadStored() {
    StoredRows stored;
    stored.byRelative.resize(kRelatives);
    Statement rows(*App::db,
                   "SELECT RelativeId, Relative_Name, Match_Source, Grp, Chr, Start_Point, "
                   "End_Point, cMs, SNPs, Date_Added FROM Matches WHERE ProfileId = ? ORDER BY Id");
    rows.Bind({kResearchProfile});
    while (rows.Step()) {
        QVariantList values;
        for (int column = 0; column < 10; ++column) values.append(rows.Value(column));
        stored.byRelative[(rows.Integer(0) - 1) % kRelatives].append(values);
        ++stored.count;
    }
    return stored;
}

// What the sweep of each relative reads: its chromosomes and its ICW list.
struct Listing {
    QVector<qint64> chromosomes;
    QVector<qint64> icw;
};

QVector<Listing> ListingOfEachRelative() {
    QVector<Listing> listings(kRelatives);
    Statement rows(*App::db,
                   "SELECT DISTINCT RelativeId, Chr FROM Matches WHERE ProfileId = ? ORDER BY "
                   "RelativeId, Chr");
    rows.Bind({kTestedProfile});
    while (rows.Step()) listings[rows.Integer(0) - 1].chromosomes.append(rows.Integer(1));
    for (qint64 relative = 1; relative <= kRelatives; ++relative)
        listings[relative - 1].icw = Globals::ToICW(relative);
    return listings;
}

void BareWork(const QVector<Listing>& listings, const StoredRows& stored) {
    Statement listing(*App::db,
                      "SELECT Id, ProfileId, RelativeId, Match_Source, Grp, Chr, Start_Point, "
                      "End_Point, cMs, SNPs, Notes, Maternal_MRCA, Paternal_MRCA FROM Matches "
                      "WHERE ProfileId = ? AND Chr = ? AND " +
                          ListedIds::InList("RelativeId") + " ORDER BY Start_Point");
    Statement insert(*App::db,
                     "INSERT INTO Matches (ProfileId, Profile_Name, RelativeId, Relative_Name, "
                     "Match_Source, Side, Grp, Chr, Start_Point, End_Point, cMs, SNPs, isHidden, "
                     "Date_Added) VALUES (?, 'Scratch', ?, ?, ?, '?', ?, ?, ?, ?, ?, ?, 0, ?)");
    qint64 read = 0;
    std::optional<Transaction> work;
    for (qint64 relative = 0; relative < kRelatives; ++relative) {
        if (relative % kRelativesPerCommit == 0) work.emplace(*App::db);
        const ListedIds listed(*App::db, listings.at(relative).icw);
        for (const qint64 chr : listings.at(relative).chromosomes) {
            listing.Reset();
            listing.Bind({kTestedProfile, chr});
            while (listing.Step()) {
                read += listing.Integer(0) + listing.Integer(1) + listing.Integer(2) +
                        listing.Integer(3) + listing.Text(4).size() + listing.Integer(5) +
                        qint64(listing.Double(6) + listing.Double(7) + listing.Double(8)) +
                        listing.Integer(9) + listing.Text(10).size() + listing.Text(11).size() +
                        listing.Text(12).size();
            }
        }
        for (const QVariantList& row : stored.byRelative.at(relative)) {
            insert.Reset();
            insert.Bind(QVariantList{kScratchProfile} + row);
            insert.Step();
        }
        if ((relative + 1) % kRelativesPerCommit == 0 || relative + 1 == kRelatives) {
            work->Commit();
            work.reset();
        }
    }
    benchmark::DoNotOptimize(read);
}

void BM_BuildResearchProfileOfAGroup(benchmark::State& state) {
    QTemporaryDir folder;
    OpenBenchDatabase(folder);
    Seed();
    Build();
    const StoredRows stored = ReadStored();
    const qint64 links = App::db
                             ->Query("SELECT count(*) FROM RelativeToProfile WHERE ProfileId = ?",
                                     {kResearchProfile})
                             .Integer("count(*)");
    const QVector<Listing> listings = ListingOfEachRelative();
    for (auto _ : state) {
        QVector<double> builds, bares, ratios;
        for (int round = 0; round < kRounds; ++round) {
            ClearProfile(kResearchProfile);
            ClearProfile(kScratchProfile);
            double start = ThreadSeconds();
            BareWork(listings, stored);
            const double bare = ThreadSeconds() - start;
            // The scratch copies would be more segments of the relatives to copy.
            ClearProfile(kScratchProfile);
            start = ThreadSeconds();
            Build();
            const double build = ThreadSeconds() - start;
            bares.append(bare);
            builds.append(build);
            ratios.append(build / bare);
        }
        state.counters["relatives"] = double(kRelatives);
        state.counters["segments"] = double(kSegments);
        state.counters["stored_rows"] = double(stored.count);
        state.counters["links"] = double(links);
        state.counters["build_s"] = Median(builds);
        state.counters["bare_s"] = Median(bares);
        state.counters["ratio"] = Median(ratios);
    }
    CloseBenchDatabase();
}

BENCHMARK(BM_BuildResearchProfileOfAGroup)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
