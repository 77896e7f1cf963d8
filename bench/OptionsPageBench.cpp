// Times the two actions of the options list that work on a whole database, in
// an encrypted database file:
// - the primary-key set-up over the keys of 100,000 relatives, against a bare
//   UPDATE that writes a mark into the same rows;
// - the automatic backup copy of a database of 1,000,000 segments onto an
//   earlier backup, against a plain copy of the same file and against that
//   copy with the byte compare of copy and source that the program makes too.
// Both are wall-clock times (the copy is file work), medians over the rounds.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstring>
#include <functional>

#include "BenchTiming.h"
#include "app/App.h"
#include "app/Platform.h"
#include "db/Transaction.h"
#include "options/PrimaryKeys.h"

namespace {

constexpr qint64 kRelatives = 100000;
constexpr qint64 kSegments = 1000000;
constexpr int kRounds = 5;

const QString kSeries =
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ";

// Answers nothing and keeps the messages, so that a failed copy shows.
class QuietPlatform : public Platform {
public:
    void ShowMessage(const QString& message, const QString&) override { messages.append(message); }
    Answer Ask(const Question&) override { return Answer::Alternate; }
    QString OpenFileName(const FileDialog&) override { return {}; }
    QString SaveFileName(const FileDialog&) override { return {}; }
    void SetCursor(Cursor) override {}
    void BeginWork(const QString&, bool) override {}
    bool WorkProgress(qint64, qint64) override { return true; }
    void WorkLabel(const QString&) override {}
    void EndWork() override {}
    void SetClipboard(const QString&, const QString&) override {}
    QString ClipboardText() override { return {}; }
    QString ClipboardHtml() override { return {}; }
    bool OpenUrl(const QString&) override { return false; }
    QColor ChooseColor(const QString&, const QColor& start) override { return start; }
    bool Quit() override { return true; }
    QStringList messages;
};

// A program state of its own: the data folder under a temporary home, and a
// new database file in it, opened as at start-up.
class BenchProgram {
public:
    BenchProgram() {
        Platform::Install(&platform);
        qputenv("HOME", home.path().toUtf8());
        QDir(home.path()).mkpath("Documents");
        App::InitializeApp();
        App::GetBackupFolder();
        App::CreateTSKDatabase(QDir(App::GetDefaultFolder()).filePath("Bench.sqlite"));
        App::isConnected = App::OpenDatabase();
    }
    ~BenchProgram() {
        App::db.reset();
        App::isConnected = false;
        Platform::Install(nullptr);
    }
    QString Backups() const { return App::GetBackupFolder(); }

    QTemporaryDir home;
    QuietPlatform platform;
};

void SeedRelatives(qint64 count) {
    Transaction work(*App::db);
    App::db->Execute(kSeries.arg(count) +
                     "INSERT INTO Relatives (Id, Relative_Name) SELECT i, 'Relative ' || i FROM n");
    // Every tenth key is a name with a blank.
    App::db->Execute(kSeries.arg(count) +
                     "INSERT INTO MatchKeys (MatchSource, MatchKey, RelativeId, IsNew, "
                     "MatchName) SELECT 1 + i % 6, CASE WHEN i % 10 = 0 THEN 'Relative ' || i "
                     "ELSE 'kit' || i END, i, 0, 'Relative ' || i FROM n");
    work.Commit();
}

void SeedSegments() {
    Transaction work(*App::db);
    App::db->Execute(kSeries.arg(kSegments) +
                     "INSERT INTO Matches (ProfileId, RelativeId, Relative_Name, Match_Source, "
                     "Side, Chr, Start_Point, End_Point, cMs, SNPs) SELECT 1, 1 + i % " +
                     QString::number(kRelatives) + ", 'Relative ' || (1 + i % " +
                     QString::number(kRelatives) +
                     "), 1 + i % 6, substr('MP?B', 1 + i % 4, 1), 1 + (i / 7) % 23, "
                     "(i * 37 % 2400) / 10.0, (i * 37 % 2400) / 10.0 + 2.5, 7 + i % 60, "
                     "500 + i % 3000 FROM n");
    work.Commit();
}

double WallSeconds(const std::function<void()>& work) {
    QElapsedTimer clock;
    clock.start();
    work();
    return clock.nsecsElapsed() / 1e9;
}

// Whether the two files hold the same bytes, by plain mapped reads.
bool SameBytes(const QString& one, const QString& other) {
    QFile a(one);
    QFile b(other);
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly) || a.size() != b.size())
        return false;
    const uchar* first = a.map(0, a.size());
    const uchar* second = b.map(0, b.size());
    return first && second && std::memcmp(first, second, size_t(a.size())) == 0;
}

void ClearMarks() { App::db->Execute("UPDATE MatchKeys SET isPrimaryKey = NULL"); }

void BM_PrimaryKeySetup(benchmark::State& state) {
    BenchProgram program;
    App::db->Execute("INSERT INTO Profiles (Name) VALUES ('Profile Person')");
    SeedRelatives(kRelatives);
    for (auto _ : state) {
        QVector<double> setups, bares;
        for (int round = 0; round < kRounds; ++round) {
            ClearMarks();
            bares.append(WallSeconds([] { App::db->Execute("UPDATE MatchKeys SET isPrimaryKey = 1"); }));
            ClearMarks();
            setups.append(WallSeconds([] { PrimaryKeys::MarkAll(); }));
        }
        const double setup = Median(setups);
        const double bare = Median(bares);
        state.SetIterationTime(setup);
        state.counters["setup ms"] = setup * 1000;
        state.counters["bare ms"] = bare * 1000;
        state.counters["setup/bare"] = setup / bare;
        state.counters["secondary keys"] = double(
            App::db->Query("SELECT count(*) FROM MatchKeys WHERE isPrimaryKey = 0").Value(0).toLongLong());
    }
}

void BM_AutomaticBackupCopy(benchmark::State& state) {
    BenchProgram program;
    App::db->Execute("INSERT INTO Profiles (Name) VALUES ('Profile Person')");
    SeedRelatives(kRelatives);
    SeedSegments();
    const QString backup = QDir(program.Backups()).filePath("Bench_auto.sqlite");
    const QString plain = QDir(program.Backups()).filePath("plain.sqlite");
    App::Options.BackupLocation = QDir::toNativeSeparators(backup);
    App::CopyDatabase({}, {}, {}, false);  // the earlier backup that each copy replaces
    for (auto _ : state) {
        QVector<double> copies, bares, compared;
        bool same = true;
        for (int round = 0; round < kRounds; ++round) {
            bares.append(WallSeconds([&] {
                QFile::remove(plain);
                QFile::copy(App::Options.dbFolder, plain);
            }));
            copies.append(WallSeconds([] { App::CopyDatabase({}, {}, {}, false); }));
            compared.append(WallSeconds([&] {
                QFile::remove(plain);
                QFile::copy(App::Options.dbFolder, plain);
                same = SameBytes(App::Options.dbFolder, plain) && same;
            }));
        }
        const double copy = Median(copies);
        const double bare = Median(bares);
        const double honest = Median(compared);
        state.SetIterationTime(copy);
        state.counters["copy ms"] = copy * 1000;
        state.counters["file copy ms"] = bare * 1000;
        state.counters["copy/file copy"] = copy / bare;
        state.counters["copy+compare ms"] = honest * 1000;
        state.counters["copy/copy+compare"] = copy / honest;
        state.counters["bare copies equal"] = same ? 1 : 0;
        state.counters["MB"] = QFileInfo(App::Options.dbFolder).size() / 1e6;
        state.counters["failures"] = double(program.platform.messages.size());
    }
}

}  // namespace

BENCHMARK(BM_PrimaryKeySetup)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AutomaticBackupCopy)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
