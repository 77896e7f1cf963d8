// The MRCA group assignment on 100,000, 300,000 and 1,000,000 segments of which
// 10,000 carry a known MRCA, and the notes replacement over 10,000, 30,000 and
// 100,000 relatives, each against the bare statements doing the same work in
// the same run: the rows read stepped by plain prepared statements (the notes
// replaced in each text read), and the changed rows written by one plain
// prepared UPDATE each; each with its growth over the smallest size.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QVector>
#include <functional>
#include <mutex>

#include "BenchDatabase.h"
#include "BenchGrowth.h"
#include "BenchSizes.h"
#include "BenchTiming.h"
#include "db/Transaction.h"
#include "maintenance/MRCAGroupAssignment.h"
#include "maintenance/NotesReplacement.h"
#include "support/ScriptedPlatform.h"

namespace {

// Each round resets and runs the bare work, then resets and runs the routine, so raising this adds
// two resets as well as two timed runs.
constexpr int kRounds = 3;

// Segment i belongs to cluster i % 10,000 on chromosome 1 + cluster % 22, and
// the segments of one cluster overlap one another. Segments 1 to 10,000 carry
// the known MRCAs, one per cluster; every tenth tier of a cluster has a side
// already. The known segment's relative triangulates with the relatives of the
// cluster's next ten segments and is ICW with those of the ten after them.
constexpr int kKnown = 10000;
constexpr int kRelatives = 50000;
// Spreads segment numbers over relatives 1 to 49,999: segment 7 gives 7 * 7919 = 55,433, remainder
// 5,434, so relative 5,435. The two factors share no divisor, so 49,999 consecutive segments get
// different relatives before the sequence repeats.
const QString kRelativeOf = "(1 + ((%1) * 7919) % 49999)";

// Takes SQL text rather than a number. The parentheses around the placeholder keep a compound
// expression whole when it is multiplied.
QString RelativeOf(const QString& segment) { return kRelativeOf.arg(segment); }

// Fills the tables in one transaction.
void SeedSegments(qint64 segments) {
    Transaction seed(*App::db);
    App::db->Execute(kNumberSeries.arg(kRelatives) +
                     "INSERT INTO Relatives (Id, Relative_Name) SELECT i, 'Relative ' || i FROM n");
    // The segments of a cluster start at the same point and differ in length by tier. Segment 23
    // lies on chromosome 2 from 85.1 to 90.1 with side P, 'Group 23' and 'Ancestor 23 (9)';
    // segment 10,023 has the same start, ends at 91.1 and is left at '?'; segment 50,023 is in
    // tier 5 and gets P.
    App::db->Execute(
        kNumberSeries.arg(segments) +
        "INSERT INTO Matches (Id, ProfileId, RelativeId, Relative_Name, Match_Source, Chr, "
        "Start_Point, End_Point, cMs, SNPs, Side, Grp, Maternal_MRCA, Paternal_MRCA) SELECT i, "
        "1, " +
        RelativeOf("i") +
        ", 'Relative', 1, 1 + (i % 10000) % 22, ((i % 10000) * 37 % 2400) / 10.0, ((i % 10000) "
        "* 37 % 2400) / 10.0 + 5 + (i / 10000) % 20, 12, 900, CASE WHEN i <= 10000 THEN CASE "
        "WHEN i % 50 = 0 THEN 'B' WHEN i % 2 = 0 THEN 'M' ELSE 'P' END WHEN (i / 10000) % 10 = "
        "5 THEN 'P' ELSE '?' END, CASE WHEN i <= 10000 THEN 'Group ' || (i % 500) ELSE '' END, "
        "CASE WHEN i <= 10000 THEN 'Ancestor ' || i || ' (' || (1 + i % 15) || ')' ELSE '' END, "
        "'' FROM n");
    // Row i stands for known segment (i - 1) % 10000 + 1 and one later tier of its cluster. Row
    // 12,345 means known segment 2,345 and, with 1 filled in, segment 22,345; with 11 it is
    // segment 122,345. RelativeOf wraps any number, so the row names a seeded relative even where
    // the number exceeds the segments seeded.
    const QString partner = "(i - 1) % 10000 + 1 + 10000 * ((i - 1) / 10000 + %1)";
    // Ten rows for each known segment, with its relative in the first column. For known segments
    // below 10,000 the stretch runs from 1 before the cluster's start to 30 after it, which covers
    // its longest segments of 24.
    App::db->Execute(kNumberSeries.arg(kKnown * 10) +
                     "INSERT INTO Triangulations (RelativeId1, RelativeId2, MatchSource, Chr, "
                     "Start_Point, End_Point, cMs) SELECT " +
                     RelativeOf("((i - 1) % 10000 + 1)") + ", " + RelativeOf(partner.arg(1)) +
                     ", 1, 1 + ((i - 1) % 10000 + 1) % 22, (((i - 1) % 10000 + 1) * 37 % 2400) "
                     "/ 10.0 - 1, (((i - 1) % 10000 + 1) * 37 % 2400) / 10.0 + 30, 20 FROM n");
    // Here the known segment's relative stands in the second column, so a reader has to search
    // both columns. Chr 0 sets these ICW rows apart from the triangulations.
    App::db->Execute(kNumberSeries.arg(kKnown * 10) +
                     "INSERT INTO Triangulations (RelativeId1, RelativeId2, MatchSource, Chr) "
                     "SELECT " +
                     RelativeOf(partner.arg(11)) + ", " + RelativeOf("((i - 1) % 10000 + 1)") +
                     ", 1, 0 FROM n");
    seed.Commit();
    // Gathers statistics on the filled tables, from which SQLite's planner picks its indexes for
    // the routine and the bare statements alike.
    App::db->Execute("ANALYZE");
}

// Puts back the seeded state of the segments that were open to assignment, told by a side that is
// no longer '?'. The filter must match the seed's CASE: 50,001 / 10000 is 5, so that segment keeps
// its seeded P.
void ResetAssignments() {
    App::db->Execute(
        "UPDATE Matches SET Side = '?', Grp = '' WHERE Id > 10000 AND (Id / 10000) % 10 <> 5 AND "
        "Side <> '?'");
}

// One row as the routine left it, kept so that the bare UPDATE can write the same values.
struct Changed {
    qint64 id;
    QString group;
    QString side;
};

// Uses the same filter as ResetAssignments, so it finds rows only after the routine has run and
// before the next reset.
QVector<Changed> ChangedRows() {
    QVector<Changed> rows;
    Statement read(*App::db,
                   "SELECT Id, Grp, Side FROM Matches WHERE Id > 10000 AND (Id / 10000) % 10 <> 5 "
                   "AND Side <> '?'");
    while (read.Step()) rows.append({read.Integer(0), read.Text(1), read.Text(2)});
    return rows;
}

// What the routine reads: the known segments, each chromosome's undetermined
// segments in start order, and the triangulation and ICW rows of the known
// segments' relatives.
QStringList AssignmentReads() {
    // Comparing with > '' drops NULL as well as empty texts, since a comparison with NULL is not
    // true.
    QStringList reads = {
        "SELECT Id, ProfileId, RelativeId, Chr, Start_Point, End_Point, Side, Grp, Maternal_MRCA, "
        "Paternal_MRCA FROM Matches WHERE Maternal_MRCA > '' OR Paternal_MRCA > '' ORDER BY Id"};
    for (int chr = 1; chr <= 22; ++chr)
        reads.append(QString("SELECT Id, RelativeId, Start_Point, End_Point FROM Matches WHERE "
                             "ProfileId = 1 AND Chr = %1 AND Side = '?' AND IFNULL(Maternal_MRCA, "
                             "'') = '' AND IFNULL(Paternal_MRCA, '') = '' ORDER BY Start_Point")
                         .arg(chr));
    const QString known =
        "(SELECT RelativeId FROM Matches WHERE Maternal_MRCA > '' OR Paternal_MRCA > '')";
    // The pairs are read twice, first those on a chromosome, then all of them with the Chr 0 rows.
    // The second half of the UNION ALL swaps the columns, so the known relative comes first in
    // each row; a pair of two known relatives appears both ways round.
    for (const char* onChromosome : {" AND Chr > 0", ""})
        reads.append(QString("SELECT RelativeId1, RelativeId2, Chr, Start_Point, End_Point FROM "
                             "Triangulations WHERE RelativeId1 IN %1%2 UNION ALL SELECT "
                             "RelativeId2, RelativeId1, Chr, Start_Point, End_Point FROM "
                             "Triangulations WHERE RelativeId2 IN %1%2")
                         .arg(known, onChromosome));
    return reads;
}

// One plain prepared UPDATE per row, in one transaction.
void BareUpdate(const char* sql, const std::function<void(sqlite3_stmt*, int)>& bind, int rows) {
    // A single transaction pays for one commit instead of one per row.
    Transaction transaction(*App::db);
    sqlite3_stmt* update = nullptr;
    sqlite3_prepare_v2(App::db->Handle(), sql, -1, &update, nullptr);
    for (int row = 0; row < rows; ++row) {
        // The callback gets a row counted from 0, while SQLite counts the parameters it binds from
        // 1.
        bind(update, row);
        sqlite3_step(update);
        // A stepped statement refuses new bindings until it is reset, so without this the next row
        // could not be bound.
        sqlite3_reset(update);
    }
    sqlite3_finalize(update);
    transaction.Commit();
}

void BindText(sqlite3_stmt* statement, int index, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    // The length is in bytes, not characters. SQLITE_TRANSIENT makes SQLite take its own copy,
    // which is needed because utf8 is gone when this function returns, before the statement is
    // stepped.
    sqlite3_bind_text(statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// The work and the bare work in turns, with the reset before each outside the
// times; times are the thread's processor time.
Timing Alternate(const std::function<void()>& reset, const std::function<void()>& bare,
                 const std::function<void()>& work) {
    // The two times start far above any real round, so the first round replaces them.
    Timing timing{1e9, 0, 1e9};
    QVector<double> ratios;
    for (int round = 0; round < kRounds; ++round) {
        reset();
        double start = ThreadSeconds();
        bare();
        const double bareSeconds = ThreadSeconds() - start;
        // The bare work has just written the changes; without a second reset the routine would
        // find them already made and have less to do.
        reset();
        start = ThreadSeconds();
        work();
        const double seconds = ThreadSeconds() - start;
        timing.bare = std::min(timing.bare, bareSeconds);
        timing.seconds = std::min(timing.seconds, seconds);
        // Both times of a ratio come from the same round, so a slow spell of the machine tends to
        // weigh on both.
        ratios.append(seconds / bareSeconds);
    }
    // This need not equal the best time over the best bare time. Bare rounds of 1.0, 1.2 and 1.1
    // against 2.2, 2.1 and 3.3 give ratios 2.2, 1.75 and 3.0, so the median is 2.2, while the
    // minima give 2.1.
    timing.ratio = Median(ratios);
    return timing;
}

// Runs the routine once untimed to learn which rows it changes, then times it against the bare
// reads and the writing of those same rows. The bare side does no matching of segments itself.
void BM_AssignMRCAGroups(benchmark::State& state) {
    QTemporaryDir folder;
    OpenBenchDatabase(folder);
    ScriptedPlatform platform;
    SeedSegments(state.range(0));
    const auto run = [&platform] {
        // Queued inside the lambda because it runs once untimed and again in each round, and every
        // call needs its answers waiting.
        for (int answer = 0; answer < 3; ++answer)
            platform.answers.push_back(Platform::Answer::Action);
        MRCAGroupAssignment::AssignSegmentsToMRCAGroups();
    };
    run();
    // Must be read before Alternate, whose first step resets these rows.
    const QVector<Changed> changed = ChangedRows();
    const QString counts = platform.messages.last();
    const QStringList reads = AssignmentReads();
    for (auto _ : state) {
        const Timing timing = Alternate(
            ResetAssignments,
            [&] {
                BareSeconds(reads);
                BareUpdate(
                    "UPDATE Matches SET Grp = ?, Side = ? WHERE Id = ?",
                    [&changed](sqlite3_stmt* update, int row) {
                        BindText(update, 1, changed.at(row).group);
                        BindText(update, 2, changed.at(row).side);
                        sqlite3_bind_int64(update, 3, changed.at(row).id);
                    },
                    int(changed.size()));
            },
            run);
        // Reports the routine's best round alone, leaving out the resets and the bare work.
        state.SetIterationTime(timing.seconds);
        state.SetLabel(counts.toStdString());
        state.counters["changed"] = double(changed.size());
        state.counters["routine ms"] = timing.seconds * 1000;
        state.counters["bare ms"] = timing.bare * 1000;
        state.counters["routine/bare"] = timing.ratio;
        state.counters["x smallest"] = TimesSmallest("assign", state.range(0), timing.seconds);
        state.counters["bare x smallest"] =
            TimesSmallest("assign bare", state.range(0), timing.bare);
    }
    // Comes before the end of the scope, where the temporary folder is deleted with the database
    // in it.
    CloseBenchDatabase();
}

// One relative in ten holds "smith" in some case in a note, and one link in ten.
const QString kShortNote =
    "CASE WHEN Id % 10 = 0 THEN 'SMITH line of ' || Id ELSE 'Jones line of ' || Id END";
// Every twentieth relative is also a tenth one, so this adds no changed rows: relative 20 changes
// in both notes, relative 10 in its short note only.
const QString kResearchNotes =
    "'Researched the family of ' || Id || CASE WHEN Id % 20 = 0 THEN ', Smith farm' ELSE "
    "', Brown farm' END || ' in the county records, with letters and deeds.'";
// The Id here is the link's. The three note expressions write the name as SMITH, Smith and smith,
// so a case-sensitive replacement would miss rows.
const QString kMRCANote = "CASE WHEN Id % 10 = 5 THEN 'via smith ' || Id ELSE 'via Lee ' || Id END";

// Gives each relative one link with the same Id and leaves the notes unset; ResetNotes has to
// follow.
void SeedNotes(qint64 relatives) {
    Transaction seed(*App::db);
    App::db->Execute(kNumberSeries.arg(relatives) +
                     "INSERT INTO Relatives (Id, Relative_Name) SELECT i, 'Relative ' || i FROM n");
    App::db->Execute(kNumberSeries.arg(relatives) +
                     "INSERT INTO RelativeToProfile (Id, ProfileId, RelativeId) SELECT i, 1, i "
                     "FROM n");
    seed.Commit();
}

// Rewrites the notes of every row, changed or not, so the outcome does not depend on what ran
// before.
void ResetNotes() {
    Transaction reset(*App::db);
    App::db->Execute("UPDATE Relatives SET Short_Note = " + kShortNote +
                     ", Research_Notes = " + kResearchNotes);
    App::db->Execute("UPDATE RelativeToProfile SET MRCA_Note = " + kMRCANote);
    reset.Commit();
}

// The notes stand in the order of the SELECT's columns after the Id, and the binding callbacks
// pick them by that position.
struct ChangedNotes {
    qint64 id;
    QStringList notes;
};

// The plain replacement: every row's notes read by a plain prepared statement
// and replaced case-blind, keeping the rows that change.
QVector<ChangedNotes> BareReplaced(const char* sql) {
    QVector<ChangedNotes> rows;
    // Held until the function returns, as the raw SQLite calls below use the shared connection
    // directly.
    std::lock_guard lock(App::db->Mutex());
    sqlite3_stmt* read = nullptr;
    sqlite3_prepare_v2(App::db->Handle(), sql, -1, &read, nullptr);
    const int columns = sqlite3_column_count(read);
    while (sqlite3_step(read) == SQLITE_ROW) {
        // Column 0 must be the Id; every column after it is treated as a note.
        ChangedNotes row{sqlite3_column_int64(read, 0), {}};
        bool changes = false;
        for (int column = 1; column < columns; ++column) {
            // A NULL note arrives as a null pointer with zero bytes and becomes a null string,
            // which the replacement leaves unchanged.
            const QString note =
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(read, column)),
                                  sqlite3_column_bytes(read, column));
            QString replaced = note;
            replaced.replace("smith", "Smyth", Qt::CaseInsensitive);
            changes = changes || replaced != note;
            // Unchanged notes are kept too, because the UPDATE writes all note columns of a row:
            // for relative 10 the research notes go back as they were.
            row.notes.append(replaced);
        }
        if (changes) rows.append(row);
    }
    sqlite3_finalize(read);
    return rows;
}

void BM_ReplaceInNotes(benchmark::State& state) {
    QTemporaryDir folder;
    OpenBenchDatabase(folder);
    SeedNotes(state.range(0));
    ResetNotes();
    qint64 counted = 0;
    qint64 bareCounted = 0;
    for (auto _ : state) {
        const Timing timing = Alternate(
            ResetNotes,
            [&] {
                // Both tables are read in full before either is written.
                const QVector<ChangedNotes> relatives =
                    BareReplaced("SELECT Id, Short_Note, Research_Notes FROM Relatives");
                const QVector<ChangedNotes> links =
                    BareReplaced("SELECT Id, MRCA_Note FROM RelativeToProfile");
                bareCounted = relatives.size() + links.size();
                BareUpdate(
                    "UPDATE Relatives SET Short_Note = ?, Research_Notes = ? WHERE Id = ?",
                    [&relatives](sqlite3_stmt* update, int row) {
                        BindText(update, 1, relatives.at(row).notes.at(0));
                        BindText(update, 2, relatives.at(row).notes.at(1));
                        sqlite3_bind_int64(update, 3, relatives.at(row).id);
                    },
                    int(relatives.size()));
                BareUpdate(
                    "UPDATE RelativeToProfile SET MRCA_Note = ? WHERE Id = ?",
                    [&links](sqlite3_stmt* update, int row) {
                        BindText(update, 1, links.at(row).notes.at(0));
                        sqlite3_bind_int64(update, 2, links.at(row).id);
                    },
                    int(links.size()));
            },
            [&counted] {
                // A call without a result counts as -1, which no bare count can equal, so the
                // check below reports it.
                counted = NotesReplacement::ReplaceInNotes("smith", "Smyth").value_or(-1);
            });
        state.SetIterationTime(timing.seconds);
        // Compares the row counts of the last round, not the texts. With 10,000 relatives the bare
        // side changes 1,000 relatives and 1,000 links, so 2,000 is expected.
        if (counted != bareCounted) state.SkipWithError("the bare replacement changed other rows");
        state.counters["changed"] = double(counted);
        state.counters["replace ms"] = timing.seconds * 1000;
        state.counters["bare ms"] = timing.bare * 1000;
        state.counters["replace/bare"] = timing.ratio;
        state.counters["x smallest"] = TimesSmallest("replace", state.range(0), timing.seconds);
        state.counters["bare x smallest"] =
            TimesSmallest("replace bare", state.range(0), timing.bare);
    }
    CloseBenchDatabase();
}

}  // namespace

// The size must stay above 10,000: the first 10,000 segments are the known ones, and only later
// ones are open to assignment.
BENCHMARK(BM_AssignMRCAGroups)->Apply(OnceAtThreeSizes<100000>);
BENCHMARK(BM_ReplaceInNotes)->Apply(OnceAtThreeSizes<10000>);
BENCHMARK_MAIN();
