#pragma once

#include <benchmark/benchmark.h>

#include <QString>
#include <QVector>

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
