#pragma once

#include <QString>
#include <atomic>
#include <chrono>
#include <mutex>

struct sqlite3;

// What long work on a worker thread tells its box: the phase it is in and how
// far that phase is, in bytes or rows. The worker writes it, the
// user-interface thread reads it and asks the work to stop.
class WorkMeter {
  public:
    enum class Unit { Bytes, Rows };

    explicit WorkMeter(const QString& phase);

    // A new phase, without a measure until one is given: its line tells the
    // time it has taken so far.
    void Phase(const QString& text);
    void Measure(qint64 done, qint64 total, Unit unit = Unit::Bytes);

    // The box's line: "Copying Big.sqlite: 140 of 330 MB", or with no measure
    // "Defragmenting Big.sqlite: 12 s".
    QString Line() const;
    qint64 Done() const;
    qint64 Total() const;

    // Cancel stops the statement that the connection runs at that moment;
    // the work sees Cancelled and undoes what it did.
    void InterruptOnCancel(sqlite3* connection);
    void Cancel();
    bool Cancelled() const { return m_cancelled; }

  private:
    mutable std::mutex m_mutex;
    QString m_phase;
    std::chrono::steady_clock::time_point m_phaseStart;
    qint64 m_done = 0;
    qint64 m_total = 0;
    Unit m_unit = Unit::Bytes;
    sqlite3* m_connection = nullptr;
    std::atomic<bool> m_cancelled{false};
};
