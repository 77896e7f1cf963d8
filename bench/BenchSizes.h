#pragma once

#include <benchmark/benchmark.h>

// Runs a benchmark once at each of three sizes, the smallest and 3 and 10 times
// it, timed by the benchmark itself in milliseconds: the sizes whose growth
// TimesSmallest prints.
template <int smallest>
void OnceAtThreeSizes(benchmark::internal::Benchmark* bench) {
    bench->Arg(smallest)
        ->Arg(3 * smallest)
        ->Arg(10 * smallest)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
}
