#include <sqlite3.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "ImportLoopFixture.h"
#include "db/Database.h"
#include "import/SegmentImport.h"
#include "support/CrashInCommit.h"

namespace {

const QString kChromosomeBrowser =
    "2: Import Chromosome Browser data via the Chromosome Browser File";

// Segment imports for profile 1 that commit every three records.
class ImportBatchTest : public ImportLoopFixture {
  protected:
    static constexpr qint64 kBatchRecords = 3;

    void SetUp() override {
        ImportLoopFixture::SetUp();
        App::Options.LogSuccesses = true;
    }

    // Two segments for each of the relatives R1 to R4 (or more), one new
    // relative per two lines: the second batch of three holds R2's second
    // segment and both of R3.
    static QStringList Lines(int relatives = 4) {
        QStringList lines;
        for (int relative = 1; relative <= relatives; ++relative) {
            for (int segment = 1; segment <= 2; ++segment) {
                lines.append(QString("Me~R%1~%2~10000000~20000000~%3~900")
                                 .arg(relative)
                                 .arg(segment)
                                 .arg(10 * relative + segment));
            }
        }
        return lines;
    }

    ImportEnd Import(const QStringList& lines = Lines(),
                     const std::function<void(ImportWorker&)>& beforeRun =
                         [](ImportWorker& worker) { worker.SetBatchRecords(kBatchRecords); }) {
        ImportLog::BeginRun(App::Options, 1);
        return RunLoop(
            Globals::eImportType::Segments, lines,
            std::make_unique<SegmentImport::SegmentImportLoop>(
                ImportFields::FromTemplate(Template(kChromosomeBrowser), profile, App::Options)),
            "Batches", beforeRun);
    }

    // The end of the import on the user-interface thread: the log is closed
    // and the import-list row written.
    static void EndImport(const QString& endWord) {
        App::ImportState = App::ImportThreadState::NotRunning;
        App::AddToLog({}, endWord, App::eLogFile::EndLog);
    }

    static qint64 LoggedLines(const QString& word) { return LogText().count("\"" + word + "\","); }

    // Every relative's stored totals against the sums of its stored segments.
    static void ExpectTotalsOfStoredSegments() {
        RowSet rows = App::db->Query(
            "SELECT p.RelativeId, p.ProfileId, IFNULL(p.Segments, 0) AS Segments, "
            "IFNULL(p.DNA_Shared, 0) AS Shared, IFNULL(p.Largest_Segment, 0) AS Largest, "
            "(SELECT count(*) FROM Matches m WHERE m.RelativeId = p.RelativeId AND "
            "m.ProfileId = p.ProfileId) AS StoredSegments, "
            "(SELECT IFNULL(sum(cMs), 0) FROM Matches m WHERE m.RelativeId = p.RelativeId AND "
            "m.ProfileId = p.ProfileId) AS StoredShared, "
            "(SELECT IFNULL(max(cMs), 0) FROM Matches m WHERE m.RelativeId = p.RelativeId AND "
            "m.ProfileId = p.ProfileId) AS StoredLargest FROM RelativeToProfile p");
        for (; !rows.AfterLastRow(); rows.MoveToNextRow()) {
            SCOPED_TRACE(rows.Integer("RelativeId"));
            EXPECT_EQ(rows.Integer("Segments"), rows.Integer("StoredSegments"));
            EXPECT_DOUBLE_EQ(rows.Double("Shared"), rows.Double("StoredShared"));
            EXPECT_DOUBLE_EQ(rows.Double("Largest"), rows.Double("StoredLargest"));
        }
    }
};

TEST_F(ImportBatchTest, EveryCommittedBatchCarriesTheTotalsOfItsRelatives) {
    EXPECT_EQ(Import().endWord, "Completed");
    EXPECT_EQ(Count("Matches"), 8);
    EXPECT_EQ(Count("RelativeToProfile", "Segments = 2"), 4);
    ExpectTotalsOfStoredSegments();
}

void SleepMilliseconds(sqlite3_context*, int, sqlite3_value** values) {
    std::this_thread::sleep_for(std::chrono::milliseconds(sqlite3_value_int(values[0])));
}

int SlowCommit(void* commits) {
    ++*static_cast<int*>(commits);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    return 0;
}

TEST_F(ImportBatchTest, ASlowCommitMakesTheNextBatchesOlder) {
    sqlite3_create_function(App::db->Handle(), "sleep_ms", 1, SQLITE_UTF8, nullptr,
                            SleepMilliseconds, nullptr, nullptr);
    App::db->Execute(
        "CREATE TEMP TRIGGER SlowLines AFTER INSERT ON Matches BEGIN SELECT sleep_ms(5); END");
    int commits = 0;
    const ImportEnd end = Import(Lines(20), [&commits](ImportWorker& worker) {
        worker.SetBatchAge(20);
        sqlite3_commit_hook(App::db->Handle(), SlowCommit, &commits);
    });
    sqlite3_commit_hook(App::db->Handle(), nullptr, nullptr);

    EXPECT_EQ(end.endWord, "Completed");
    // The lines take 200 ms or more: batches 20 ms old would need ten commits
    // or more; after the first, each batch lasts twenty times its 60 ms commit.
    EXPECT_GE(commits, 2);
    EXPECT_LE(commits, 3);
    EXPECT_EQ(Count("Matches"), 40);
    ExpectTotalsOfStoredSegments();
}

// How a batch's work can fail to be stored.
struct FailingCommit {
    const char* name;
    const char* table;  // or nullptr
    const char* trigger;
};

class FailingCommitTest : public ImportBatchTest,
                          public ::testing::WithParamInterface<FailingCommit> {};

// The sixth stored segment lies in the second batch (records 4 to 6).
const FailingCommit kFailingCommits[] = {
    {"TheEngineRollsTheBatchBack", nullptr,
     "CREATE TRIGGER FailingBatch AFTER INSERT ON Matches "
     "WHEN (SELECT count(*) FROM Matches) > 5 "
     "BEGIN SELECT RAISE(ROLLBACK, 'disk refused the write'); END"},
    {"TheCommitIsRefused",
     "CREATE TABLE Pending (RelativeId INTEGER REFERENCES Relatives(Id) DEFERRABLE INITIALLY "
     "DEFERRED)",
     "CREATE TRIGGER FailingBatch AFTER INSERT ON Matches "
     "WHEN (SELECT count(*) FROM Matches) = 6 "
     "BEGIN INSERT INTO Pending VALUES (-99); END"},
};

INSTANTIATE_TEST_SUITE_P(Kinds, FailingCommitTest, ::testing::ValuesIn(kFailingCommits),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(FailingCommitTest, TheBatchIsTakenBackAndTheImportEndsWithEarlierBatchesKept) {
    if (GetParam().table) App::db->Execute(GetParam().table);
    App::db->Execute(GetParam().trigger);

    const ImportEnd end = Import();
    EndImport(end.endWord);

    EXPECT_EQ(end.endWord, "Aborted");
    // The first batch: R1's two segments and R2's first.
    EXPECT_EQ(Count("Matches"), 3);
    EXPECT_EQ(Count("Relatives"), 2);
    // One "Added" for each stored relative and each stored segment.
    const qint64 stored = Count("Relatives") + Count("Matches");
    const QMap<QString, qint64> words = Counted();
    EXPECT_EQ(words.value("Added"), stored);
    EXPECT_EQ(App::RecordsAdded, stored);
    EXPECT_EQ(words.value("Import Aborted"), 1);
    EXPECT_FALSE(words.contains("Triangulation/ICW Added"));
    EXPECT_EQ(LoggedLines("Added"), stored);
    EXPECT_EQ(LoggedLines("Import Aborted"), 1);
    EXPECT_TRUE(LogText().contains("Database Error: ")) << LogText().toStdString();
    EXPECT_FALSE(LogText().contains("Chromosomes Updated"));
    EXPECT_EQ(Read("SELECT Added FROM ImportList WHERE ProfileId = 1").toLongLong(), stored);
    ExpectTotalsOfStoredSegments();
    EXPECT_NE(sqlite3_get_autocommit(App::db->Handle()), 0);
}

// Kills the process from inside a statement, as a crash would end it.
void KillNow(sqlite3_context*, int, sqlite3_value**) { std::raise(SIGKILL); }

TEST_F(ImportBatchTest, AnImportKilledAfterItsFirstCommitLeavesConsistentTotals) {
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(
        {
            sqlite3_create_function(App::db->Handle(), "kill_now", 0, SQLITE_UTF8, nullptr, KillNow,
                                    nullptr, nullptr);
            // The fifth segment is R3's first, inside the second batch.
            App::db->Execute(
                "CREATE TEMP TRIGGER KillInSecondBatch AFTER INSERT ON Matches "
                "WHEN (SELECT count(*) FROM Matches) = 5 BEGIN SELECT kill_now(); END");
            Import();
            std::exit(0);
        },
        ::testing::KilledBySignal(SIGKILL), "");

    ASSERT_TRUE(App::OpenDatabase());
    EXPECT_EQ(Read("PRAGMA quick_check").toString(), "ok");
    EXPECT_EQ(Count("Matches"), 3);
    EXPECT_EQ(Count("RelativeToProfile"), 2);
    EXPECT_EQ(Count("RelativeToProfile", "Segments > 0"), 2);
    ExpectTotalsOfStoredSegments();
}

TEST_F(ImportBatchTest, AProcessDeathInsideABatchCommitStoresAllOfItOrNone) {
    Import(Lines(3));
    CrashInCommit::ExpectAllOrNothing([this] {
        // One batch of forty lines, committed at the end of the import.
        return Import(Lines(20), [](ImportWorker&) {}).endWord == "Completed";
    });
}

}  // namespace
