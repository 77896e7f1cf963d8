/*
 * The tests run imports on the real ImportThread, with small fake loops in place of the ones that
 * read records. A test hands Start a snapshot and a loop, then RunToEnd serves the event loop,
 * through which progress, questions and the end reach the user-interface thread. A pause or an
 * abort takes hold where the loop calls ProgressUpdate, and the stop leaves that call as an
 * exception. The fixture checks after each test that no platform or window call came from another
 * thread. It also shortens the import's minute to milliseconds, so that pause questions come
 * quickly.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QLocale>
#include <QTimer>
#include <atomic>
#include <functional>
#include <stdexcept>

#include "app/App.h"
#include "import/ImportLog.h"
#include "import/ImportRecorders.h"
#include "import/ImportThread.h"
#include "support/AppFixture.h"

namespace {

using Answer = Platform::Answer;

// A loop like the real ones: one progress report per line, then its work.
class FakeLoop : public ImportLoop {
public:
    // Without work the loop does nothing but report progress. The work runs on the import thread,
    // so what it captures by reference has to live until RunToEnd returns.
    explicit FakeLoop(std::function<void(const QString&)> work = {}, QString kind = "DNA Segments")
        : m_work(std::move(work)), m_kind(std::move(kind)) {}

    void Run(ImportContext& context) override {
        for (const QString& line : context.Snapshot().Lines) {
            // Comes before the work, so a stop falls between two records: a record whose work has
            // begun is finished, and the one just reported is left undone.
            context.ProgressUpdate(m_kind);
            if (m_work) m_work(line);
        }
    }

private:
    std::function<void(const QString&)> m_work;
    QString m_kind;
};

// Counts every platform call that does not come from the user-interface thread.
class ThreadCheckedPlatform : public ScriptedPlatform {
public:
    void ShowMessage(const QString& message, const QString& explanation) override {
        Check();
        ScriptedPlatform::ShowMessage(message, explanation);
    }
    Answer Ask(const Question& question) override {
        Check();
        // Runs while the question counts as open, before the answer is given, so a test can look
        // at the import's state at that moment.
        if (onAsk) onAsk();
        return ScriptedPlatform::Ask(question);
    }
    void SetCursor(Cursor cursor) override {
        Check();
        ScriptedPlatform::SetCursor(cursor);
    }

    std::function<void()> onAsk;
    int offThread = 0;

private:
    void Check() {
        if (QThread::currentThread() != QCoreApplication::instance()->thread()) ++offThread;
    }
};

class ImportThreadTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // The expected texts group digits with commas, as in "1,000", which depends on the default
        // locale.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QDir().mkpath(DataFolder());
        connect();
        // PauseImport counts in minutes, so a value of 1 now asks after about 5 milliseconds.
        thread.SetMinuteLength(std::chrono::milliseconds(5));
        App::AddToLog({}, "Test: Template", App::eLogFile::StartLog);
    }
    void TearDown() override {
        // Checked here so that each test covers it without a line of its own.
        EXPECT_EQ(windows.offThread, 0);
        EXPECT_EQ(probe.offThread, 0);
        AppFixture::TearDown();
    }
    void connect() {
        // Connected in SetUp, ahead of the quit in RunToEnd. Qt calls slots in the order of their
        // connection, so the count is already up when the event loop stops.
        QObject::connect(&thread, &ImportThread::ImportEnded, [this] { ++ends; });
    }

    static QStringList Lines(int count) {
        QStringList lines;
        for (int i = 0; i < count; ++i) lines.append(QString("line %1~x").arg(i));
        return lines;
    }
    ImportSnapshot Snapshot(int lineCount) const {
        ImportSnapshot snapshot;
        snapshot.ImportType = Globals::eImportType::Segments;
        snapshot.Lines = Lines(lineCount);
        // Takes the options as they are at this call, so a test has to set PauseImport before it
        // asks for a snapshot.
        snapshot.Options = App::Options;
        return snapshot;
    }
    // Runs the event loop until the run has ended, then a little longer to
    // catch a second end.
    void RunToEnd() {
        QEventLoop loop;
        QObject::connect(&thread, &ImportThread::ImportEnded, &loop, &QEventLoop::quit);
        // A limit of 30 seconds: an import that hangs then fails the check of ends below instead
        // of blocking the test run.
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        // If the end has already come, its quit is past and exec would wait for the full time
        // limit.
        if (ends == 0) loop.exec();
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 50) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Counts from the fixture's start, so a test with several runs must set ends to 0 and
        // clear pagesEnabled before each of them.
        ASSERT_EQ(ends, 1);
        EXPECT_EQ(App::ImportState, App::ImportThreadState::NotRunning);
        EXPECT_EQ(windows.pagesEnabled, QList<bool>({false, true}));
    }
    static qint64 Rows() {
        return App::db->Query("SELECT count(*) AS n FROM Profiles").Integer("n");
    }
    // The counter goes up after the insert, and a stop can't fall between the two, so it equals
    // the number of rows after an abort. The sleep makes the run long enough to be interrupted.
    // The caller's counter is held by reference.
    static std::function<void(const QString&)> InsertRow(std::atomic<int>& written) {
        return [&written](const QString& line) {
            App::db->Execute("INSERT INTO Profiles (Name) VALUES (?)", {line});
            ++written;
            QThread::msleep(1);
        };
    }
    // Compares the word exactly, letter case included, and gives 0 when it has no counter.
    static qint64 Counted(const QString& word) {
        for (const ErrorMessage& counter : App::ErrorMessages) {
            if (counter.Desc == word) return counter.Qty;
        }
        return 0;
    }

    // Members are destroyed in reverse order, so the thread goes first, while the platform and the
    // windows it reports to still exist.
    ThreadCheckedPlatform probe;
    ImportRecorders windows;
    ImportThread thread;
    int ends = 0;
};

TEST_F(ImportThreadTest, ACompletedRunEndsOnceAndGivesThePagesBack) {
    QString statusUnderSummary;
    // Copies the status as the summary opens; after the run it would be too late to tell which
    // came first.
    windows.onSummary = [&] { statusUnderSummary = windows.statuses.last(); };
    thread.Start(Snapshot(3), std::make_unique<FakeLoop>([](const QString& line) {
                     App::AddToLog("Added", line, App::eLogFile::AddEntry);
                 }));
    // While it runs, every guard call tells the user.
    EXPECT_TRUE(ImportThread::isImportRunning());
    EXPECT_TRUE(ImportThread::isImportRunning());
    EXPECT_EQ(probe.messages,
              QStringList(2, "An import is already running, try again when it finishes"));

    RunToEnd();
    EXPECT_TRUE(probe.questions.isEmpty());  // no pause interval set
    EXPECT_EQ(windows.statuses.last(), "Processed 3 of 3");
    EXPECT_EQ(windows.summaries, 1);
    // The summary opens over the final counts, not the last progress line.
    EXPECT_EQ(statusUnderSummary, "Processed 3 of 3");
    EXPECT_EQ(App::RecordsAdded, 3);
    EXPECT_EQ(windows.groupNameRuns, 0);
    probe.messages.clear();
    EXPECT_FALSE(ImportThread::isImportRunning());
    EXPECT_TRUE(probe.messages.isEmpty());
}

TEST_F(ImportThreadTest, ARunWithNothingCountedSaysImportComplete) {
    // With no lines and no loop, the run must still go through its normal end. Nothing was
    // counted, so a message takes the place of the summary.
    thread.Start(Snapshot(0), nullptr);
    RunToEnd();
    EXPECT_EQ(probe.messages, QStringList({"Import complete"}));
    EXPECT_EQ(windows.statuses.last(), "Processed 0 of 0");
    EXPECT_EQ(windows.beeps, 1);
}

TEST_F(ImportThreadTest, AFailureInsideTheLoopIsLoggedAndEndsTheImport) {
    OpenNewDatabase();
    std::atomic<int> written = 0;
    ImportSnapshot snapshot = Snapshot(10);
    snapshot.ImportType = Globals::eImportType::Ahnentafels;
    auto insert = InsertRow(written);
    thread.Start(std::move(snapshot), std::make_unique<FakeLoop>([&](const QString& line) {
                     // Thrown at the fifth line, after four rows were written; those four must
                     // stay.
                     if (written == 4) throw std::runtime_error("unexpected value");
                     insert(line);
                 }));
    RunToEnd();
    EXPECT_EQ(Rows(), 4);
    EXPECT_EQ(Counted("Import Aborted"), 1);
    EXPECT_EQ(windows.summaries, 1);
    // An aborted ahnentafel import assigns no group names.
    EXPECT_EQ(windows.groupNameRuns, 0);
    // SQLite gives 0 here while a transaction is open, so this shows that the failure left none
    // behind.
    EXPECT_NE(sqlite3_get_autocommit(App::db->Handle()), 0);
}

TEST_F(ImportThreadTest, AnAhnentafelImportEndsWithTheGroupNames) {
    ImportSnapshot snapshot = Snapshot(2);
    snapshot.ImportType = Globals::eImportType::Ahnentafels;
    // The loop does no work: the import type and a normal end are enough for the group names to be
    // assigned.
    thread.Start(std::move(snapshot), std::make_unique<FakeLoop>());
    RunToEnd();
    EXPECT_EQ(windows.groupNameRuns, 1);
}

TEST_F(ImportThreadTest, YesToThePauseQuestionAbortsAndKeepsWhatWasWritten) {
    OpenNewDatabase();
    App::Options.PauseImport = 1;
    // Long enough to write a row on a busy machine, far too short for them all.
    thread.SetMinuteLength(std::chrono::milliseconds(100));
    std::atomic<int> written = 0;
    bool heldForTheQuestion = false;
    probe.onAsk = [&] {
        // The import waits, with its batch committed and the database free.
        heldForTheQuestion = App::ImportState == App::ImportThreadState::Waiting &&
                             sqlite3_get_autocommit(App::db->Handle()) != 0 &&
                             App::db->Mutex().try_lock();
        // True means that the lock was taken just above, so it is given back here; otherwise the
        // import could not go on.
        if (heldForTheQuestion) App::db->Mutex().unlock();
        EXPECT_TRUE(ImportThread::isImportRunning());
    };
    // Action is the yes to the question.
    probe.answers = {Answer::Action};
    thread.Start(Snapshot(100000), std::make_unique<FakeLoop>(InsertRow(written)));
    RunToEnd();
    ASSERT_EQ(probe.questions.size(), 1);
    EXPECT_EQ(probe.questions[0].title, "Abort Import?");
    EXPECT_EQ(probe.questions[0].message, "Stop data import?");
    EXPECT_EQ(probe.questions[0].explanation,
              "If yes, then not all of the import records will be processed.");
    EXPECT_TRUE(heldForTheQuestion);
    EXPECT_GT(written, 0);
    EXPECT_LT(written, 100000);
    // Nothing is rolled back on an abort: what the loop wrote before the stop is in the table.
    EXPECT_EQ(Rows(), written);
    EXPECT_EQ(Counted("Import Aborted"), 1);
}

TEST_F(ImportThreadTest, NoToThePauseQuestionGoesOnToTheEnd) {
    OpenNewDatabase();
    App::Options.PauseImport = 1;
    std::atomic<int> written = 0;
    // No answer is scripted, and the reply given in that case lets the import go on. 200 rows take
    // at least 200 milliseconds against a minute of 5, so a question is sure to come, but how many
    // depends on the machine.
    thread.Start(Snapshot(200), std::make_unique<FakeLoop>(InsertRow(written)));
    RunToEnd();
    EXPECT_GE(probe.questions.size(), 1);
    EXPECT_EQ(Rows(), 200);
    EXPECT_EQ(probe.messages, QStringList({"Import complete"}));
}

TEST_F(ImportThreadTest, EscapeAsksAndYesAbortsOnce) {
    // Action says yes and Alternate says no, so the first round aborts and the second runs through
    // all 1000 lines.
    for (const Answer answer : {Answer::Action, Answer::Alternate}) {
        ends = 0;
        windows.pagesEnabled.clear();
        probe.questions.clear();
        probe.answers = {answer};
        std::atomic<int> done = 0;
        thread.Start(Snapshot(1000), std::make_unique<FakeLoop>([&done](const QString&) {
                         ++done;
                         QThread::msleep(1);
                     }));
        // The loop sleeps at least 1000 milliseconds in total, so the import is still under way
        // after 20. The true result says that the import has taken the key.
        QTimer::singleShot(20, &thread, [this] { EXPECT_TRUE(thread.AbortOnEscape()); });
        RunToEnd();
        EXPECT_EQ(probe.questions.size(), 1);
        // The total stands on the status line, also after an abort.
        EXPECT_EQ(windows.statuses.last(), "Processed 1,000 of 1,000");
        if (answer == Answer::Action) {
            EXPECT_LT(done, 1000);
            EXPECT_EQ(Counted("Import Aborted"), 1);
        } else {
            EXPECT_EQ(done, 1000);
        }
    }
    // With no import, Escape is not the import's.
    EXPECT_FALSE(thread.AbortOnEscape());
    EXPECT_EQ(probe.questions.size(), 1);
}

TEST_F(ImportThreadTest, ARunThatEndsWhileEscapeIsAskedEndsAfterTheAnswer) {
    // Stays -1 if the question was never asked, which the check for 0 would then catch.
    int endsWhileAsked = -1;
    probe.onAsk = [&] {
        // A real question serves the event loop while it is open.
        QElapsedTimer open;
        // Open for 300 milliseconds, while the record's work takes 100 and Escape comes at 20: the
        // run finishes under the open question. Its end must wait for the answer, and the yes then
        // comes too late to abort anything.
        open.start();
        while (open.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        endsWhileAsked = ends;
    };
    probe.answers = {Answer::Action};
    // The last record's work is under way when Escape comes, so the run completes.
    thread.Start(Snapshot(1),
                 std::make_unique<FakeLoop>([](const QString&) { QThread::msleep(100); }));
    QTimer::singleShot(20, &thread, [this] { thread.AbortOnEscape(); });
    RunToEnd();
    EXPECT_EQ(endsWhileAsked, 0);
    EXPECT_EQ(probe.messages, QStringList({"Import complete"}));
}

TEST_F(ImportThreadTest, ALoopThatEndsItselfOnTheStopIsLoggedOnce) {
    class CatchingLoop : public ImportLoop {
        void Run(ImportContext& context) override {
            try {
                for (int i = 0; i < context.Snapshot().Lines.size(); ++i) {
                    context.ProgressUpdate("Relatives");
                    QThread::msleep(1);
                }
            } catch (...) {
                // The loop swallows the stop and logs the abort itself, so the thread must not add
                // a second entry.
                App::AddToLog("Import Aborted", {}, App::eLogFile::AddEntry);
            }
        }
    };
    probe.answers = {Answer::Action};
    // 3000 lines with a sleep at each take 3 seconds or more, far beyond the Escape at 20
    // milliseconds.
    thread.Start(Snapshot(3000), std::make_unique<CatchingLoop>());
    QTimer::singleShot(20, &thread, [this] { thread.AbortOnEscape(); });
    RunToEnd();
    EXPECT_EQ(Counted("Import Aborted"), 1);
}

TEST_F(ImportThreadTest, TheProgressTextShowsWhatWasSkipped) {
    struct Case {
        int lines;
        bool skip;
        QString text;
    };
    // A single line leaves out "of 1", and the part about Escape appears together with the skipped
    // count.
    for (const Case& c :
         {Case{1, true, "Relatives Processed 1   Skipped: 1   -   ESC to Abort"},
          Case{2, true, "Relatives Processed 1 of 2   Skipped: 1   -   ESC to Abort"},
          Case{2, false, "Relatives Processed 1 of 2"}}) {
        ends = 0;
        windows.statuses.clear();
        windows.pagesEnabled.clear();
        // Clears the skipped lines of the case before, which would otherwise show up in the next
        // text, above all in the last case, where nothing is skipped.
        ImportLog::TakeCounters();
        class SkippingLoop : public ImportLoop {
        public:
            explicit SkippingLoop(bool skip) : m_skip(skip) {}
            void Run(ImportContext& context) override {
                // Logged before the progress report, so that the report already includes it.
                if (m_skip) App::AddToLog("Too few columns", "x", App::eLogFile::AddEntry);
                context.ProgressUpdate("Relatives");
            }
            bool m_skip;
        };
        thread.Start(Snapshot(c.lines), std::make_unique<SkippingLoop>(c.skip));
        RunToEnd();
        ASSERT_EQ(windows.statuses.size(), 2);
        EXPECT_EQ(windows.statuses[0], c.text);
        // Shows the number of lines in the snapshot, even though the loop reported one record.
        EXPECT_EQ(windows.statuses[1], QString("Processed %1 of %1").arg(c.lines));
    }
}

// A post for every record would be 300,000; spaced in time, they are a few
// hundred at most even where the records go slowly.
TEST_F(ImportThreadTest, ProgressIsPostedByTimeNotPerRecord) {
    thread.Start(Snapshot(300000), std::make_unique<FakeLoop>());
    RunToEnd();
    // Leaves out the closing "Processed" line, which isn't a progress post.
    const qint64 posts = windows.statuses.size() - 1;
    EXPECT_GE(posts, 1);
    EXPECT_LT(posts, 1000);
    // The first report goes out at once; the spacing in time applies to those after it.
    EXPECT_EQ(windows.statuses.first(), "DNA Segments Processed 1 of 300,000");
    EXPECT_EQ(windows.statuses.last(), "Processed 300,000 of 300,000");
}

}  // namespace
