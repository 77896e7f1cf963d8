#include "app/WorkMeter.h"

#include <sqlite3.h>

#include <QLocale>

namespace {

QString Amount(qint64 value, WorkMeter::Unit unit) {
    QLocale locale;
    if (unit == WorkMeter::Unit::Rows) return locale.toString(value);
    return locale.toString(value / (1024 * 1024));
}

}  // namespace

WorkMeter::WorkMeter(const QString& phase)
    : m_phase(phase), m_phaseStart(std::chrono::steady_clock::now()) {}

void WorkMeter::Phase(const QString& text) {
    const std::lock_guard lock(m_mutex);
    m_phase = text;
    m_phaseStart = std::chrono::steady_clock::now();
    m_done = 0;
    m_total = 0;
}

void WorkMeter::Measure(qint64 done, qint64 total, Unit unit) {
    const std::lock_guard lock(m_mutex);
    m_done = done;
    m_total = total;
    m_unit = unit;
}

QString WorkMeter::Line() const {
    const std::lock_guard lock(m_mutex);
    if (m_total > 0) {
        const QString of = Amount(m_done, m_unit) + " of " + Amount(m_total, m_unit);
        return m_phase + ": " + of + (m_unit == Unit::Bytes ? " MB" : QString());
    }
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::steady_clock::now() - m_phaseStart);
    return m_phase + ": " + QString::number(seconds.count()) + " s";
}

qint64 WorkMeter::Done() const {
    const std::lock_guard lock(m_mutex);
    return m_done;
}

qint64 WorkMeter::Total() const {
    const std::lock_guard lock(m_mutex);
    return m_total;
}

void WorkMeter::InterruptOnCancel(sqlite3* connection) {
    const std::lock_guard lock(m_mutex);
    m_connection = connection;
    if (m_cancelled && m_connection) sqlite3_interrupt(m_connection);
}

void WorkMeter::Cancel() {
    const std::lock_guard lock(m_mutex);
    m_cancelled = true;
    if (m_connection) sqlite3_interrupt(m_connection);
}
