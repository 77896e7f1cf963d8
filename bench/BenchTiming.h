#pragma once

#include <algorithm>
#include <ctime>
#include <functional>
#include <limits>
#include <vector>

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
