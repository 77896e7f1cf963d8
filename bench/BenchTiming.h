#pragma once

#include <QElapsedTimer>
#include <QStringList>
#include <QVector>
#include <algorithm>
#include <ctime>
#include <functional>
#include <limits>
#include <vector>

#include "app/App.h"
#include "db/Statement.h"

// The seconds it takes to step through the statements without reading a
// column: the floor that work running them is measured against.
inline double BareSeconds(const QStringList& statements) {
    QElapsedTimer clock;
    clock.start();
    for (const QString& sql : statements) {
        Statement statement(*App::db, sql);
        while (statement.Step()) {
        }
    }
    return clock.nsecsElapsed() / 1e9;
}

inline double Median(QVector<double> values) {
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// The processor time of the calling thread, in seconds.
inline double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + now.tv_nsec / 1e9;
}

struct Timing {
    // The fastest round's time of one run of the work.
    double seconds = 0;
    // The median over the rounds of the work's time over the bare work's.
    double ratio = 0;
    // The fastest round's time of the bare work.
    double bare = 0;
};

// Each round runs the bare work, then the work (which does runsPerRound runs
// of it), so that both meet the same load of a shared machine; times are the
// thread's processor time.
inline Timing Measure(const std::function<void()>& bareWork, const std::function<void()>& work,
                      int rounds, int runsPerRound = 1) {
    double fastest = std::numeric_limits<double>::max();
    double fastestBare = fastest;
    std::vector<double> ratios;
    for (int round = 0; round < rounds; ++round) {
        double start = ThreadSeconds();
        bareWork();
        const double bare = ThreadSeconds() - start;
        fastestBare = std::min(fastestBare, bare);
        start = ThreadSeconds();
        work();
        const double run = (ThreadSeconds() - start) / runsPerRound;
        fastest = std::min(fastest, run);
        ratios.push_back(run / bare);
    }
    std::nth_element(ratios.begin(), ratios.begin() + rounds / 2, ratios.end());
    return {fastest, ratios.at(rounds / 2), fastestBare};
}
