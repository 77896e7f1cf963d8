#pragma once

#include <QPair>
#include <QString>
#include <QVector>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>

namespace Globals {

// How far work on the worker thread is, and whether the user cancelled it:
// shared by the work, which writes its steps, and the box, which shows each.
class WorkSteps {
  public:
    // The work has done this many of the total (total 0: no measure).
    void Set(qint64 done, qint64 total);
    // True once the user has cancelled: the work may stop at its next step,
    // and whatever it does is rolled back.
    bool Cancelled() const;

  private:
    friend bool InTransactionOnWorker(const QString&, const std::function<void(WorkSteps&)>&);
    enum class Phase { Working, AwaitingCommit, Committing, RollingBack, Finished };
    struct Seen {
        QVector<QPair<qint64, qint64>> steps;
        Phase phase;
    };
    // On the worker, once the work has ended: after a work that succeeded,
    // waits until the box has shown every step; false when the work is to be
    // rolled back, because it failed or the user cancelled it.
    bool AwaitCommit(bool succeeded);
    void Finish(std::exception_ptr failure);
    // On the user-interface thread: the steps not yet shown, and the phase.
    Seen Take();
    // Lets a work that awaits its commit go on, to its commit or, when
    // cancelled, to its rollback; a cancel in the work interrupts its statement.
    void Decide(bool cancel);

    mutable std::mutex m_mutex;
    std::condition_variable m_decided;
    QVector<QPair<qint64, qint64>> m_steps;
    QPair<qint64, qint64> m_last{0, 0};
    Phase m_phase = Phase::Working;
    bool m_cancelled = false;
    std::exception_ptr m_failure;
};

// Runs the work in one transaction on a worker thread over the one
// connection, as the import does, while this thread keeps the window painted
// behind a box that names the work and shows how far it is. The box offers
// Cancel, which interrupts the running statement and rolls the whole work
// back. True when the work was committed, false when it was
// cancelled; a failure inside the work is rolled back and thrown again here.
// The work must touch no widget and ask nothing.
bool InTransactionOnWorker(const QString& label, const std::function<void(WorkSteps&)>& work);

}  // namespace Globals
