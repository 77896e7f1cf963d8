#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <limits>
#include <memory>
#include <utility>
#include <mutex>
#include <optional>

#include "db/Transaction.h"
#include "import/ImportLoop.h"

// The body of the import thread: runs one loop over its snapshot, writes in
// batches of transactions, posts its progress, pauses and stops on request.
// Its signals are emitted on the import thread and reach the user-interface
// thread queued.
class ImportWorker : public QObject, public ImportContext {
    Q_OBJECT

public:
    using Clock = std::chrono::steady_clock;

    ImportWorker(ImportSnapshot snapshot, std::unique_ptr<ImportLoop> loop, Clock::duration minute);

    // The thread body; emits Finished once, at its very end.
    void Run();

    // From the user-interface thread:
    // holds the import at its next record (the open batch is committed first)
    void RequestPause();
    // lets a held import go on; restartInterval starts a new pause interval
    void Resume(bool restartInterval);
    void Abort();
    // A test may commit in smaller or younger batches.
    void SetBatchRecords(qint64 records) { m_batchLimit = records; }
    void SetBatchAge(qint64 leastMs) { m_leastBatchAgeMs = m_batchAgeLimitMs = leastMs; }

    const ImportSnapshot& Snapshot() const override { return m_snapshot; }
    Utf8Lines TakeLines() override { return std::exchange(m_snapshot.Lines, {}); }
    void ProgressUpdate(const QString& updateType) override;
    void ProgressRestart(qint64 total) override;

  signals:
    void Progressed(qint64 progress, qint64 total, const QString& updateType);
    void PauseRequested();
    void Finished(const QString& endWord, const QString& updateType);

private:
    void StopIfAborted() const;
    bool PauseIntervalPassed();
    // Holds the import while a pause is requested; ask posts the pause question.
    void WaitWhilePaused(bool ask);
    void BeginBatch();
    bool BatchLost() const;
    // Recounts the relatives that the batch touched and commits it. A batch
    // that fails is rolled back, its outcomes are taken back and the run is
    // logged as aborted: false.
    bool CommitBatch();

    ImportSnapshot m_snapshot;
    std::unique_ptr<ImportLoop> m_loop;
    const Clock::duration m_minute;

    std::atomic<bool> m_abort{false};
    std::atomic<bool> m_pause{false};
    std::mutex m_mutex;  // m_intervalStart, and the wait of a pause
    std::condition_variable m_wake;
    Clock::time_point m_intervalStart;

    qint64 m_progress = 0;
    qint64 m_progressTotal = 0;  // the lines, or the records of a later pass
    QElapsedTimer m_sincePost;
    std::optional<Transaction> m_batch;
    qint64 m_batchRecords = 0;
    qint64 m_batchLimit = std::numeric_limits<qint64>::max();
    QElapsedTimer m_batchAge;
    qint64 m_leastBatchAgeMs;
    qint64 m_batchAgeLimitMs;  // the least age, or more after a slow commit
};
