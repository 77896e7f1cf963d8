// The memory that the maintenance commands leave behind, by the engine's own
// count of the bytes it holds and by the process's resident pages.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>

#include "app/App.h"
#include "db/DatabaseFiles.h"
#include "db/DatabaseReport.h"
#include "db/Transaction.h"
#include "maintenance/CleanupRoutines.h"
#include "support/AppFixture.h"

namespace {

using Answer = Platform::Answer;

constexpr qint64 kMiB = 1024 * 1024;
// Far below what the commands read and write of the fixture's file (the test
// checks that the file is several times larger), far above the few pages of
// the schema that an open keeps.
constexpr qint64 kEngineBound = kMiB;

// Resident bytes of the process.
qint64 ResidentBytes() {
    QFile status("/proc/self/statm");
    if (!status.open(QIODevice::ReadOnly)) return 0;
    return status.readAll().split(' ').value(1).toLongLong() * sysconf(_SC_PAGESIZE);
}

class MaintenanceMemoryTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        OpenNewDatabase("Family.sqlite");
        App::db->Execute("INSERT INTO Profiles (Name) VALUES ('Ann')");
    }

    // Relatives with segments and triangulations, the file then opened again
    // as the program opens it, with an empty cache: the first open converts
    // the new rows, the second finds nothing to convert or check.
    void SeedAndReopen(qint64 segments) {
        {
            const QString series =
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ";
            Transaction seed(*App::db);
            App::db->Execute(series.arg(segments / 40) +
                             "INSERT INTO Relatives (Relative_Name) SELECT 'Relative ' || i FROM n");
            App::db->Execute(
                series.arg(segments) +
                "INSERT INTO Matches (ProfileId, RelativeId, Relative_Name, Match_Source, Grp, "
                "Chr, Start_Point, End_Point, cMs, SNPs, Notes) SELECT 1, 1 + i % " +
                QString::number(segments / 40) +
                ", 'Relative ' || i, 1, 'Group ' || (i % 40), 1 + i % 22, i * 1000, "
                "i * 1000 + 5000000, 7 + i % 60, 700, printf('%.60c', 'x') FROM n");
            App::db->Execute(series.arg(segments / 5) +
                             "INSERT INTO Triangulations (RelativeId1, RelativeId2, Chr, "
                             "Start_Point, End_Point, cMs) SELECT 1 + i % 100, 2 + i % 100, "
                             "1 + i % 22, i, i + 3, 5 FROM n");
            seed.Commit();
        }
        Reopen();
        Reopen();
    }

    void Reopen() {
        App::db->Close();
        App::isConnected = App::OpenDatabase();
        ASSERT_TRUE(App::isConnected);
    }

    qint64 FileSize() const { return QFileInfo(App::db->Path()).size(); }

    qint64 Segments() {
        return App::db->Query("SELECT count(*) FROM Matches").Value(0).toLongLong();
    }
};

struct Command {
    const char* name;
    std::deque<Answer> answers;
    std::function<void()> run;
    qint64 segmentsLeft;
};

const Command kCommands[] = {
    {"a defrag", {Answer::Action}, [] { Globals::Vacuum(); }, -1},
    {"removing all segment data with its defrag",
     {Answer::Action, Answer::Action},
     [] { CleanupRoutines::RemoveSegmentData(); },
     0},
    {"removing all segment data, the defrag declined",
     {Answer::Action, Answer::Alternate},
     [] { CleanupRoutines::RemoveSegmentData(); },
     0},
    {"a decrypted copy",
     {},
     [] { App::CopyDatabase("copied", {}, App::db->Path() + ".decrypted.db", true); },
     -1},
    // The open checks a file that it must change, or that ended uncleanly.
    {"the whole-file check of an open", {}, [] { EXPECT_EQ(Globals::DamageReason(*App::db), ""); },
     -1},
};

// A command that reads or writes the whole file leaves none of its pages in
// the connection's cache, which would otherwise keep up to a quarter of a
// gigabyte of them until the program quits.
TEST_F(MaintenanceMemoryTest, TheCommandsLeaveTheEngineHoldingWhatAFreshOpenHolds) {
    for (const Command& command : kCommands) {
        SCOPED_TRACE(command.name);
        if (Segments() == 0) {
            SeedAndReopen(60000);
        } else {
            Reopen();
        }
        const qint64 before = sqlite3_memory_used();
        ASSERT_GT(FileSize(), 8 * kEngineBound);
        platform.answers = command.answers;
        command.run();
        EXPECT_TRUE(platform.answers.empty());
        if (command.segmentsLeft >= 0) {
            EXPECT_EQ(Segments(), command.segmentsLeft);
        }
        EXPECT_LT(sqlite3_memory_used() - before, kEngineBound)
            << "engine bytes before " << before << ", after " << sqlite3_memory_used();
    }
}

// The heap gives the defrag's copy of the file, which the engine builds in
// memory on the worker, back to the system. It runs in a process of its own,
// whose heap no earlier test has shaped.
TEST_F(MaintenanceMemoryTest, TheHeapGivesTheDefragsCopyBackToTheSystem) {
#if !defined(__GLIBC__)
    GTEST_SKIP() << "the heap's own release is glibc's";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            SeedAndReopen(200000);
            const qint64 before = ResidentBytes();
            platform.answers = {Answer::Action};
            Globals::Vacuum();
            const qint64 grown = ResidentBytes() - before;
            std::fprintf(stderr, "grown by %lld bytes, the file %lld\n",
                         static_cast<long long>(grown), static_cast<long long>(FileSize()));
            std::_Exit(grown < FileSize() / 4 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
