#include "import/ImportWorker.h"

#include "app/App.h"
#include "db/DatabaseError.h"
#include "import/ImportLog.h"
#include "records/WriterSession.h"

namespace {

// Progress posts are spaced by time, never by waiting.
constexpr qint64 kPostSpacingMs = 100;
// A batch is committed after this many records or this age, whichever comes
// first. Every commit writes each page that its batch changed, and every batch
// first saves each old page that it changes into the journal, so short batches
// write the scattered index pages of a large table many times over.
constexpr qint64 kBatchRecords = 500000;
constexpr qint64 kBatchAgeMs = 30000;

using eLogFile = App::eLogFile;

}  // namespace

ImportWorker::ImportWorker(ImportSnapshot snapshot, std::unique_ptr<ImportLoop> loop,
                           Clock::duration minute)
    : m_snapshot(std::move(snapshot)),
      m_loop(std::move(loop)),
      m_minute(minute),
      m_intervalStart(Clock::now()) {}

void ImportWorker::Run() {
    bool failed = false;
    BeginBatch();
    try {
        // The record writers reuse their statements for the whole run and
        // recount the totals of the relatives they touched when it ends.
        WriterSession writers;
        if (m_loop) m_loop->Run(*this);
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
    CommitBatch();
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
        emit Progressed(m_progress, updateType);
        m_sincePost.start();
    }
    if (++m_batchRecords >= kBatchRecords || m_batchAge.elapsed() >= kBatchAgeMs) {
        CommitBatch();
        ImportLog::Flush();
        BeginBatch();
    }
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
    CommitBatch();
    ImportLog::Flush();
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
    if (!App::isConnected || !App::db || !App::db->IsOpen()) return;
    try {
        m_batch.emplace(*App::db);
    } catch (const DatabaseError& error) {
        App::AddToLog("Database Error: " + error.Message(), {}, eLogFile::AddEntry);
    }
}

void ImportWorker::CommitBatch() {
    if (!m_batch) return;
    try {
        m_batch->Commit();
    } catch (const DatabaseError& error) {
        App::AddToLog("Database Error: " + error.Message(), {}, eLogFile::AddEntry);
    }
    m_batch.reset();
}
