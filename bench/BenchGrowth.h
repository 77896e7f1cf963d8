#pragma once

#include <QtGlobal>
#include <map>
#include <string>
#include <utility>

// A timed work's seconds over its fastest seconds at the smallest size run so
// far, each work named by its own key: the growth that a benchmark run at a few
// sizes prints as "x smallest". The fastest run keeps a cold first round at the
// smallest size from making the growth look smaller than it is.
inline double TimesSmallest(const std::string& work, qint64 size, double seconds) {
    static std::map<std::string, std::pair<qint64, double>> smallestRuns;
    auto& smallest = smallestRuns.try_emplace(work, size, seconds).first->second;
    if (size < smallest.first || (size == smallest.first && seconds < smallest.second))
        smallest = {size, seconds};
    return seconds / smallest.second;
}
