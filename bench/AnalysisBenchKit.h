#pragma once

#include <benchmark/benchmark.h>

#include <QString>
#include <QVector>
#include <string>

#include "BenchGrowth.h"
#include "BenchTiming.h"

// The Ids 1 to count, the relatives as the analysis benchmarks seed them.
inline QVector<qint64> AllRelatives(qint64 count) {
    QVector<qint64> ids;
    ids.reserve(count);
    for (qint64 id = 1; id <= count; ++id) ids.append(id);
    return ids;
}

// The timing as counters: the work's and the bare work's milliseconds and their ratio.
inline void Report(benchmark::State& state, const QString& name, const Timing& timing) {
    state.counters[(name + " ms").toStdString()] = 1000 * timing.seconds;
    state.counters[(name + " bare ms").toStdString()] = 1000 * timing.bare;
    state.counters[(name + "/bare").toStdString()] = timing.ratio;
}

// The work's and the bare work's times over their times at the smallest size.
inline void Growth(benchmark::State& state, const std::string& name, qint64 size,
                   const Timing& timing) {
    state.counters[name + " x smallest"] = TimesSmallest(name, size, timing.seconds);
    state.counters[name + " bare x smallest"] = TimesSmallest(name + " bare", size, timing.bare);
}
