#pragma once

#include <QPair>
#include <QString>
#include <QVector>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

struct sqlite3;
class WorkMeter;

namespace Globals {
class LongWork;
bool InTransactionOnWorker(const QString& label, const std::function<void(WorkMeter&)>& work);
}  // namespace Globals

// What long work on a worker thread tells its box: the phase it is in and how
// far it is, in bytes, rows or bare steps. The worker writes it; the
// user-interface thread shows every step in its order and passes on a Cancel.
class WorkMeter {
  public:
    // Bytes and rows are told on the box's line; steps only on its bar.
    enum class Unit { Bytes, Rows, Steps };

    explicit WorkMeter(const QString& label);

    // A new phase, without a measure until one is given: its line tells the
    // time it has taken so far.
    void Phase(const QString& text);
    void Measure(qint64 done, qint64 total, Unit unit = Unit::Bytes);

    // The box's line: the label until a phase is named, then "Copying
    // Big.sqlite: 140 of 330 MB", or with no measure "Defragmenting Big.sqlite: 12 s".
    QString Line() const;

    // Cancel stops the statement that the connection runs at that moment;
    // the work sees Cancelled and undoes what it did.
    void InterruptOnCancel(sqlite3* connection);
    bool Cancelled() const;

    // Tests cancel at a point they choose: asked on the work's thread at
    // every measure, true cancels there as the box's Cancel would.
    static inline std::function<bool(qint64 done, qint64 total)> cancelAt;

  private:
    friend class Globals::LongWork;
    friend bool Globals::InTransactionOnWorker(const QString&,
                                               const std::function<void(WorkMeter&)>&);
    enum class State { Working, AwaitingCommit, Committing, RollingBack, Finished };
    struct Seen {
        QVector<QPair<qint64, qint64>> steps;
        State state;
    };
    // On the worker, once the work has ended: after a work that succeeded,
    // waits until the box has shown every step; false when the work is to be
    // rolled back, because it failed or the user cancelled it.
    bool AwaitCommit(bool succeeded);
    void Finish();
    // Called on the worker whenever the work waits for the box or has ended,
    // so that the box's loop need not wait for its next tick.
    void WakeOn(std::function<void()> wake);
    void Wake() const;
    // On the user-interface thread: the steps not yet shown, and the state.
    Seen Take();
    // Lets a work that awaits its commit go on, to its commit or, when
    // cancelled, to its rollback; a cancel in the work interrupts its statement.
    void Decide(bool cancel);

    mutable std::mutex m_mutex;
    std::condition_variable m_decided;
    QString m_phase;
    bool m_named = false;
    std::chrono::steady_clock::time_point m_phaseStart;
    QVector<QPair<qint64, qint64>> m_steps;
    QPair<qint64, qint64> m_last{0, 0};
    Unit m_unit = Unit::Bytes;
    State m_state = State::Working;
    bool m_cancelled = false;
    sqlite3* m_connection = nullptr;
    std::function<void()> m_wake;
};
