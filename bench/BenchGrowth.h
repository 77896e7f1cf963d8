#pragma once

#include <QtGlobal>
#include <map>
#include <string>
#include <utility>

// A timed work's seconds over its seconds at the smallest size run so far,
// each work named by its own key: the growth that a benchmark run at a few
// sizes prints as "x smallest".
inline double TimesSmallest(const std::string& work, qint64 size, double seconds) {
    static std::map<std::string, std::pair<qint64, double>> smallestRuns;
    auto smallest = smallestRuns.try_emplace(work, size, seconds);
    if (size < smallest.first->second.first) smallest.first->second = {size, seconds};
    return seconds / smallest.first->second.second;
}
