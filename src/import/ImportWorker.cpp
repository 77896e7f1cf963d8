#include "import/ImportWorker.h"

#include <sqlite3.h>

#include <algorithm>

#include "app/App.h"
#include "db/Database.h"
#include "db/DatabaseError.h"
#include "import/ImportLog.h"
#include "records/WriterSession.h"

namespace {

// Progress posts are spaced by time, never by waiting.
constexpr qint64 kPostSpacingMs = 100;
// A batch is committed when it is this old and at least this many times as
// old as the last commit took, so that commits stay a small share of a run
// however slow they get. Every commit writes each page that its batch changed,
// and every batch first saves each old page that it changes into the journal,
// so short batches write the scattered index pages of a large table many
// times over (a commit takes about a second at half a million segments).
constexpr qint64 kBatchAgeMs = 30000;
constexpr qint64 kCommitShare = 20;

using eLogFile = App::eLogFile;

}  // namespace

ImportWorker::ImportWorker(ImportSnapshot snapshot, std::unique_ptr<ImportLoop> loop,
                           Clock::duration minute)
    : m_snapshot(std::move(snapshot)),
      m_loop(std::move(loop)),
      m_minute(minute),
      m_intervalStart(Clock::now()),
      m_leastBatchAgeMs(kBatchAgeMs),
      m_batchAgeLimitMs(kBatchAgeMs) {
    m_progressTotal = m_snapshot.Lines.size();
}

void ImportWorker::Run() {
    bool failed = false;
    {
        // The pause interval counts from the start of the run on its thread.
        std::lock_guard lock(m_mutex);
        m_intervalStart = Clock::now();
    }
    {
        // The record writers reuse their statements for the whole run; the
        // totals of the relatives that a batch touched are recounted when it
        // is committed.
        WriterSession writers;
        BeginBatch();
        try {
            if (m_loop) m_loop->Run(*this);
        } catch (const BatchFailed&) {
            failed = true;
        } catch (const ImportStopped&) {
            App::AddToLog("Import Aborted", {}, eLogFile::AddEntry);
        } catch (const std::exception& error) {
            App::AddToLog("Import Aborted", QString::fromUtf8(error.what()), eLogFile::AddEntry);
            failed = true;
        } catch (...) {
            App::AddToLog("Import Aborted", {}, eLogFile::AddEntry);
            failed = true;
        }
        // What was processed is kept, after an abort or a failure as well.
        if (!CommitBatch()) failed = true;
    }
    ImportLog::Flush();
    m_snapshot.Lines.clear();
    const bool aborted = failed || m_abort;
    const bool ahnentafels = m_snapshot.ImportType == Globals::eImportType::Ahnentafels;
    emit Finished(aborted ? "Aborted" : "Completed",
                  !aborted && ahnentafels ? QString("Ahnentafel") : QString());
}

void ImportWorker::RequestPause() {
    m_pause = true;
}

void ImportWorker::Resume(bool restartInterval) {
    {
        std::lock_guard lock(m_mutex);
        if (restartInterval) m_intervalStart = Clock::now();
        m_pause = false;
    }
    m_wake.notify_all();
}

void ImportWorker::Abort() {
    {
        std::lock_guard lock(m_mutex);
        m_abort = true;
    }
    m_wake.notify_all();
}

void ImportWorker::ProgressUpdate(const QString& updateType) {
    StopIfAborted();
    const bool ask = PauseIntervalPassed();
    if (ask) m_pause = true;
    WaitWhilePaused(ask);
    ++m_progress;
    if (!m_sincePost.isValid() || m_sincePost.elapsed() >= kPostSpacingMs) {
        emit Progressed(m_progress, m_progressTotal, updateType);
        m_sincePost.start();
    }
    if (BatchLost() || ++m_batchRecords >= m_batchLimit ||
        m_batchAge.elapsed() >= m_batchAgeLimitMs) {
        if (!CommitBatch()) throw BatchFailed();
        BeginBatch();
    }
}

void ImportWorker::ProgressRestart(qint64 total) {
    m_progress = 0;
    m_progressTotal = total;
    m_sincePost.invalidate();
}

void ImportWorker::StopIfAborted() const {
    if (m_abort) throw ImportStopped();
}

bool ImportWorker::PauseIntervalPassed() {
    const qint64 interval = m_snapshot.Options.PauseImport;
    if (interval <= 0) return false;
    std::lock_guard lock(m_mutex);
    const Clock::time_point now = Clock::now();
    if ((now - m_intervalStart) / m_minute < interval) return false;
    m_intervalStart = now;
    return true;
}

void ImportWorker::WaitWhilePaused(bool ask) {
    if (!m_pause) return;
    // Nothing may hold the database while the user is asked.
    if (!CommitBatch()) throw BatchFailed();
    App::ImportState = App::ImportThreadState::Waiting;
    if (ask) emit PauseRequested();
    {
        std::unique_lock lock(m_mutex);
        m_wake.wait(lock, [this] { return !m_pause || m_abort; });
    }
    App::ImportState = App::ImportThreadState::Running;
    StopIfAborted();
    BeginBatch();
}

void ImportWorker::BeginBatch() {
    m_batchRecords = 0;
    m_batchAge.start();
    ImportLog::StartBatch();
    if (!App::isConnected || !App::db || !App::db->IsOpen()) return;
    try {
        m_batch.emplace(*App::db);
    } catch (const DatabaseError& error) {
        App::AddToLog("Database Error: " + error.Message(), {}, eLogFile::AddEntry);
    }
}

bool ImportWorker::BatchLost() const {
    // The engine rolls a transaction back by itself after some failures; the
    // batch holds the connection's lock, so this thread may read its state.
    return m_batch && sqlite3_get_autocommit(App::db->Handle()) != 0;
}

bool ImportWorker::CommitBatch() {
    if (!m_batch) return true;
    try {
        QElapsedTimer took;
        took.start();
        if (WriterSession* writers = WriterSession::Current()) writers->Finish();
        m_batch->Commit();
        m_batch.reset();
        m_batchAgeLimitMs = std::max(m_leastBatchAgeMs, kCommitShare * took.elapsed());
    } catch (const DatabaseError& error) {
        m_batch.reset();
        // None of the batch's records were stored, so none of its outcomes stand.
        ImportLog::TakeBackBatch();
        App::AddToLog("Import Aborted", "Database Error: " + error.Message(), eLogFile::AddEntry);
        ImportLog::Flush();
        return false;
    }
    ImportLog::Flush();
    return true;
}
