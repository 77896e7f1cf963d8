#pragma once

// Widget tests only, as UiGapProbe.h.

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "app/Dialogs.h"

// Looks into long work from the work's own thread: as each work begins, it
// posts an event to the window thread and waits until the window has handled
// it. A window thread that does not serve its events while the work runs
// never handles it, and the work goes on only after a wait far longer than
// any load makes it: that work counts as not served. Nothing here is timed.
class WorkerProbe {
  public:
    WorkerProbe() : m_state(std::make_shared<State>()) {
        Globals::LongWork::workerHook = [state = m_state] { Look(state); };
    }
    ~WorkerProbe() { Globals::LongWork::workerHook = nullptr; }
    WorkerProbe(const WorkerProbe&) = delete;
    WorkerProbe& operator=(const WorkerProbe&) = delete;

    // The works begun off the window thread, and those whose posted event
    // the window handled while they waited.
    int Works() const { return m_state->works; }
    int Served() const { return m_state->served; }
    void Clear() {
        m_state->works = 0;
        m_state->served = 0;
    }

  private:
    struct State {
        std::atomic<int> works = 0;
        std::atomic<int> served = 0;
        std::mutex mutex;
        std::condition_variable handled;
    };

    static void Look(const std::shared_ptr<State>& state) {
        if (QThread::currentThread() == qApp->thread()) return;
        ++state->works;
        auto done = std::make_shared<bool>(false);
        QMetaObject::invokeMethod(
            qApp,
            [state, done] {
                const std::lock_guard lock(state->mutex);
                *done = true;
                state->handled.notify_all();
            },
            Qt::QueuedConnection);
        std::unique_lock lock(state->mutex);
        if (state->handled.wait_for(lock, std::chrono::minutes(2), [&] { return *done; }))
            ++state->served;
    }

    std::shared_ptr<State> m_state;
};
