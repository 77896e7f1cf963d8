#pragma once

#include <QObject>
#include <QString>
#include <chrono>
#include <memory>
#include <optional>

#include "import/ImportLoop.h"

class QThread;
class ImportWorker;

// The one import thread, seen from the user-interface thread: starts a run
// from its snapshot, turns what the run posts into the progress text on the
// status line, the pause question and the end of the import, and offers the
// abort of the Escape key. Every run ends exactly once.
class ImportThread : public QObject {
    Q_OBJECT

public:
    explicit ImportThread(QObject* parent = nullptr);
    ~ImportThread() override;

    // The guard against a second import: true, after telling the user, while
    // an import runs (also while it is held for a question).
    static bool isImportRunning();

    // Sets up the progress (the pages are disabled) and starts the thread on
    // the loop; a null loop runs nothing. The caller has checked isImportRunning.
    void Start(ImportSnapshot snapshot, std::unique_ptr<ImportLoop> loop);

    // The Escape key: while an import runs, asks whether to abort it (the
    // import is held meanwhile). False when no import runs.
    bool AbortOnEscape();

    qint64 ProgressMax() const { return m_progressMax; }
    // The length of one minute of the pause interval; tests shorten it.
    void SetMinuteLength(std::chrono::milliseconds minute) { m_minute = minute; }

  signals:
    // After the end of a run has been handled.
    void ImportEnded();

private:
    void OnProgressed(qint64 progress, qint64 total, const QString& updateType);
    void OnPauseRequested();
    void OnFinished(const QString& endWord, const QString& updateType);
    void ProgressSetup(qint64 lineCount);
    void ProgressEnd(const QString& endWord, const QString& updateType);
    // The pause question; No lets the import go on, restartInterval starting
    // a new pause interval.
    void AskToAbort(bool restartInterval);

    struct PendingEnd {
        QString endWord;
        QString updateType;
    };

    std::unique_ptr<ImportWorker> m_worker;
    std::unique_ptr<QThread> m_thread;
    qint64 m_progressMax = 0;
    std::chrono::milliseconds m_minute{60000};
    bool m_asking = false;
    // A run that ended while a question was open ends when it has been answered.
    std::optional<PendingEnd> m_pendingEnd;
};
