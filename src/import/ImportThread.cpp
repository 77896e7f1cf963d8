/*
 * Runs one import at a time on its own thread and handles its signals on the user-interface
 * thread. Start builds the worker and the thread; progress, pause requests and the end come back
 * as queued signals. A set m_worker marks a run that has not been wound up. While the abort
 * question is open (m_asking), an end that arrives is kept in m_pendingEnd and handled after the
 * answer.
 */
#include "import/ImportThread.h"

#include <QLocale>
#include <QThread>

#include "app/App.h"
#include "app/Dialogs.h"
#include "app/MainLink.h"
#include "import/ImportLink.h"
#include "import/ImportLog.h"
#include "import/ImportWorker.h"

namespace {

// A count with thousands separators.
QString Count(qint64 value) {
    QLocale locale;
    // The default options bring back the group separators that a default locale may have been set
    // to omit.
    locale.setNumberOptions(QLocale::DefaultNumberOptions);
    return locale.toString(value);
}

QString ProgressText(const QString& updateType, qint64 progress, qint64 total, qint64 skipped) {
    const QString prefix = updateType.isEmpty() ? QString() : updateType + " ";
    QString text = prefix + "Processed " + Count(progress);
    // The total is left out only when it is 1 and something was skipped.
    if (skipped == 0 || total != 1) text += " of " + Count(total);
    if (skipped > 0) text += "   Skipped: " + Count(skipped) + "   -   ESC to Abort";
    return text;
}

}  // namespace

ImportThread::ImportThread(QObject* parent) : QObject(parent) {}

ImportThread::~ImportThread() {
    if (!m_thread) return;
    // Abort has to come before the wait, since it also wakes a worker held for a question, which
    // would otherwise never end.
    m_worker->Abort();
    m_thread->wait();
    App::ImportState = App::ImportThreadState::NotRunning;
}

bool ImportThread::isImportRunning() {
    try {
        if (App::ImportState == App::ImportThreadState::NotRunning) return false;
        Globals::ShowMsg("An import is already running, try again when it finishes");
        return true;
    } catch (...) {
        return false;
    }
}

void ImportThread::Start(ImportSnapshot snapshot, std::unique_ptr<ImportLoop> loop) {
    if (m_worker) return;  // one import at a time
    App::ImportState = App::ImportThreadState::Running;
    // The log and the progress read the snapshot before it is moved into the worker.
    ImportLog::BeginRun(snapshot.Options, snapshot.ProfileId);
    ProgressSetup(snapshot.Lines.size());
    m_worker = std::make_unique<ImportWorker>(std::move(snapshot), std::move(loop), m_minute);
    connect(m_worker.get(), &ImportWorker::Progressed, this, &ImportThread::OnProgressed,
            Qt::QueuedConnection);
    connect(m_worker.get(), &ImportWorker::PauseRequested, this, &ImportThread::OnPauseRequested,
            Qt::QueuedConnection);
    connect(m_worker.get(), &ImportWorker::Finished, this, &ImportThread::OnFinished,
            Qt::QueuedConnection);
    // The thread holds a bare pointer, so the worker must outlive it.
    m_thread.reset(QThread::create([worker = m_worker.get()] { worker->Run(); }));
    m_thread->start();
}

bool ImportThread::AbortOnEscape() {
    if (!m_worker) return false;
    // A further Escape is consumed without a second question.
    if (m_asking) return true;
    m_worker->RequestPause();
    AskToAbort(false);
    return true;
}

void ImportThread::ProgressSetup(qint64 lineCount) {
    m_progressMax = lineCount;
    m_pendingEnd.reset();
    ImportLink::Current().SetPagesEnabled(false);
}

void ImportThread::OnProgressed(qint64 progress, qint64 total, const QString& updateType) {
    MainLink::Current().SetStatus(
        ProgressText(updateType, progress, total, App::CheckForErrors()));
}

void ImportThread::OnPauseRequested() {
    // An open abort question answers for this one too.
    if (m_asking || !m_worker) return;
    AskToAbort(true);
}

void ImportThread::AskToAbort(bool restartInterval) {
    // Queued signals can still arrive while the question is open, and this flag holds them off.
    m_asking = true;
    const bool abort =
        Globals::YesNo("Abort Import?", "Stop data import?",
                       "If yes, then not all of the import records will be processed.");
    m_asking = false;
    // One of the two calls must follow, or a held worker sleeps on. The worker still exists even
    // if its run has ended, because OnFinished put off deleting it.
    if (abort)
        m_worker->Abort();
    else
        m_worker->Resume(restartInterval);
    if (m_pendingEnd) {
        // The copy keeps the words alive past the reset, as OnFinished takes them by reference.
        const PendingEnd end = *m_pendingEnd;
        m_pendingEnd.reset();
        OnFinished(end.endWord, end.updateType);
    }
}

void ImportThread::OnFinished(const QString& endWord, const QString& updateType) {
    if (m_asking) {
        m_pendingEnd = PendingEnd{endWord, updateType};
        return;
    }
    // Finished is emitted from inside Run, so the thread may still be returning from it; only
    // after the wait can the worker be deleted.
    m_thread->wait();
    m_thread.reset();
    m_worker.reset();
    App::ImportState = App::ImportThreadState::NotRunning;
    ProgressEnd(endWord, updateType);
    emit ImportEnded();
}

void ImportThread::ProgressEnd(const QString& endWord, const QString& updateType) {
    // The final counts stand on the status line while the summary is open.
    MainLink::Current().SetStatus("Processed " + Count(m_progressMax) + " of " +
                                  Count(m_progressMax));
    App::AddToLog({}, endWord, App::eLogFile::EndLog);
    ImportLink::Current().SetPagesEnabled(true);
    Globals::SetPointerCursor();
    // The worker sends this word only for a completed run, so an aborted one assigns no group
    // names.
    if (updateType.compare("Ahnentafel", Qt::CaseInsensitive) == 0)
        ImportLink::Current().AssignAhnentafelGroupNames();
}
