#include "app/WorkerTransaction.h"

#include <sqlite3.h>

#include <QEventLoop>
#include <QScopedValueRollback>
#include <QTimer>
#include <thread>

#include "app/App.h"
#include "app/Dialogs.h"
#include "db/Transaction.h"

namespace Globals {

namespace {

// How often the box shows the work's steps and looks for a Cancel.
constexpr int kTickMs = 40;

}  // namespace

void WorkSteps::Set(qint64 done, qint64 total) {
    const std::lock_guard lock(m_mutex);
    m_last = {done, total};
    m_steps.append(m_last);
}

bool WorkSteps::Cancelled() const {
    const std::lock_guard lock(m_mutex);
    return m_cancelled;
}

bool WorkSteps::AwaitCommit(bool succeeded) {
    std::unique_lock lock(m_mutex);
    if (!succeeded) {
        m_phase = Phase::RollingBack;
        return false;
    }
    m_phase = Phase::AwaitingCommit;
    m_decided.wait(lock, [this] { return m_phase != Phase::AwaitingCommit; });
    return m_phase == Phase::Committing;
}

void WorkSteps::Finish(std::exception_ptr failure) {
    const std::lock_guard lock(m_mutex);
    m_phase = Phase::Finished;
    // What a cancel interrupted fails, and is rolled back as asked.
    if (!m_cancelled) m_failure = failure;
}

WorkSteps::Seen WorkSteps::Take() {
    const std::lock_guard lock(m_mutex);
    Seen seen{std::exchange(m_steps, {}), m_phase};
    // The box is asked again where it stands, so that it sees a Cancel.
    if (seen.steps.isEmpty() && seen.phase == Phase::Working) seen.steps.append(m_last);
    return seen;
}

void WorkSteps::Decide(bool cancel) {
    const std::lock_guard lock(m_mutex);
    const bool undecided = m_phase == Phase::Working || m_phase == Phase::AwaitingCommit;
    if (cancel && undecided) m_cancelled = true;
    // An interrupt between two statements is lost, so it is made at every
    // tick until the work ends; none reaches the rollback or the commit.
    if (m_cancelled && m_phase == Phase::Working) sqlite3_interrupt(App::db->Handle());
    // The commit waits until the box has shown every step, so that a Cancel
    // seen at any of them still undoes the work.
    if (m_phase == Phase::AwaitingCommit && (m_cancelled || m_steps.isEmpty())) {
        m_phase = m_cancelled ? Phase::RollingBack : Phase::Committing;
        m_decided.notify_all();
    }
}

bool InTransactionOnWorker(const QString& label, const std::function<void(WorkSteps&)>& work) {
    WorkSteps steps;
    if (App::db->Mutex().HeldByThisThread()) {
        // Within this thread's own transaction the work has to stay here.
        Transaction transaction(*App::db);
        work(steps);
        transaction.Commit();
        return true;
    }
    LongWork box(label, true);
    std::vector<std::function<void()>> deferred;
    std::thread worker([&] {
        std::exception_ptr failure;
        try {
            Transaction transaction(*App::db);
            try {
                work(steps);
            } catch (...) {
                failure = std::current_exception();
            }
            deferred = transaction.TakeDeferredWork();
            if (steps.AwaitCommit(!failure)) transaction.Commit();
        } catch (...) {
            failure = std::current_exception();
        }
        steps.Finish(failure);
    });
    QEventLoop loop;
    QTimer tick;
    bool ticking = false;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        // The box's own event handling may bring the next tick inside this one.
        if (ticking) return;
        const QScopedValueRollback nested(ticking, true);
        const WorkSteps::Seen seen = steps.Take();
        bool cancel = false;
        for (const auto& [done, total] : seen.steps) {
            if (box.Step(done, total)) continue;
            cancel = true;
            break;
        }
        if (seen.phase == WorkSteps::Phase::Finished)
            loop.quit();
        else
            steps.Decide(cancel);
    });
    tick.start(kTickMs);
    loop.exec();
    worker.join();
    if (steps.m_cancelled) return false;
    // What the work's failures would say, once the connection is free.
    for (const std::function<void()>& message : deferred) message();
    if (steps.m_failure) std::rethrow_exception(steps.m_failure);
    return true;
}

}  // namespace Globals
