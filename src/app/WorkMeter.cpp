/*
 * Carries progress, a Cancel and the final decision between a worker and the user-interface
 * thread, with one mutex over the shared fields. The worker reports through Phase and Measure; the
 * other thread collects the steps with Take and answers with Decide. AwaitCommit blocks the worker
 * until Decide has chosen commit or rollback, so Take and Decide must go on being called until
 * then.
 */
#include "app/WorkMeter.h"

#include <sqlite3.h>

#include <QLocale>

namespace {

// Bytes become whole megabytes, rounded down: 1,572,864 bytes show as 1.
QString Amount(qint64 value, WorkMeter::Unit unit) {
    QLocale locale;
    if (unit == WorkMeter::Unit::Rows) return locale.toString(value);
    return locale.toString(value / (1024 * 1024));
}

}  // namespace

WorkMeter::WorkMeter(const QString& label)
    : m_phase(label), m_phaseStart(std::chrono::steady_clock::now()) {}

void WorkMeter::Phase(const QString& text) {
    const std::lock_guard lock(m_mutex);
    m_phase = text;
    m_named = true;
    m_phaseStart = std::chrono::steady_clock::now();
    // Keeps the previous phase's figures off the new phase's line; steps already queued stay to be
    // shown.
    m_last = {0, 0};
}

void WorkMeter::Measure(qint64 done, qint64 total, Unit unit) {
    // Asked before the lock is taken, since the mutex is not recursive and the function could not
    // otherwise call this meter's locking methods.
    const bool cancel = cancelAt && cancelAt(done, total);
    const std::lock_guard lock(m_mutex);
    m_last = {done, total};
    m_unit = unit;
    // Each measure is queued, not just the latest, because the commit waits until the queue has
    // been emptied.
    m_steps.append(m_last);
    if (cancel) m_cancelled = true;
}

QString WorkMeter::Line() const {
    const std::lock_guard lock(m_mutex);
    if (!m_named) return m_phase;
    const auto [done, total] = m_last;
    if (total > 0 && m_unit != Unit::Steps) {
        const QString of = Amount(done, m_unit) + " of " + Amount(total, m_unit);
        return m_phase + ": " + of + (m_unit == Unit::Bytes ? " MB" : QString());
    }
    // Bare steps come here too, even with a total, so their line shows elapsed whole seconds.
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::steady_clock::now() - m_phaseStart);
    return m_phase + ": " + QString::number(seconds.count()) + " s";
}

void WorkMeter::InterruptOnCancel(sqlite3* connection) {
    const std::lock_guard lock(m_mutex);
    m_connection = connection;
}

bool WorkMeter::Cancelled() const {
    const std::lock_guard lock(m_mutex);
    return m_cancelled;
}

bool WorkMeter::AwaitCommit(bool succeeded) {
    std::unique_lock lock(m_mutex);
    if (!succeeded) {
        m_state = State::RollingBack;
        return false;
    }
    m_state = State::AwaitingCommit;
    // Wake takes the same mutex, so it must be free here. A decision made before the wait begins
    // is not lost, because the wait tests the state first.
    lock.unlock();
    Wake();
    lock.lock();
    m_decided.wait(lock, [this] { return m_state != State::AwaitingCommit; });
    return m_state == State::Committing;
}

void WorkMeter::Finish() {
    {
        const std::lock_guard lock(m_mutex);
        m_state = State::Finished;
    }
    Wake();
}

void WorkMeter::WakeOn(std::function<void()> wake) {
    const std::lock_guard lock(m_mutex);
    m_wake = std::move(wake);
}

void WorkMeter::Wake() const {
    std::function<void()> wake;
    {
        const std::lock_guard lock(m_mutex);
        // The callback is copied and then called without the lock, so it may itself call the
        // meter.
        wake = m_wake;
    }
    if (wake) wake();
}

WorkMeter::Seen WorkMeter::Take() {
    const std::lock_guard lock(m_mutex);
    // Emptying the queue hands each step out once; the state is read under the same lock and so
    // fits these steps.
    Seen seen{std::exchange(m_steps, {}), m_state};
    // The box is asked again where it stands, so that it sees a Cancel.
    if (seen.steps.isEmpty() && seen.state == State::Working) seen.steps.append(m_last);
    return seen;
}

void WorkMeter::Decide(bool cancel) {
    const std::lock_guard lock(m_mutex);
    // Once commit or rollback has been chosen, a late Cancel no longer counts, and Cancelled keeps
    // telling what really happened.
    const bool undecided = m_state == State::Working || m_state == State::AwaitingCommit;
    if (cancel && undecided) m_cancelled = true;
    // An interrupt between two statements is lost, so it is made at every
    // tick until the work ends; none reaches the rollback or the commit.
    if (m_cancelled && m_state == State::Working && m_connection) sqlite3_interrupt(m_connection);
    // The commit waits until the box has shown every step, so that a Cancel
    // seen at any of them still undoes the work.
    if (m_state == State::AwaitingCommit && (m_cancelled || m_steps.isEmpty())) {
        m_state = m_cancelled ? State::RollingBack : State::Committing;
        m_decided.notify_all();
    }
}
