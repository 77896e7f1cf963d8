#!/usr/bin/env bash
# Runs a benchmark program once with each of its benchmarks at its first
# (smallest) size only, so that none hangs or stops working unseen. Fails when
# the program fails or reports a failed check or benchmark.
set -euo pipefail
program=$1
names=$("$program" --benchmark_list_tests)
first=$(printf '%s\n' "$names" | awk -F/ '!seen[$1]++')
filter=$(printf '%s\n' "$first" | sed 's/[][\\.^$*+?(){}|]/\\&/g' | paste -sd'|')
output=$(mktemp)
trap 'rm -f "$output"' EXIT
"$program" --benchmark_filter="^($filter)\$" --benchmark_min_time=0.01 2>&1 | tee "$output"
if grep -q -E '^.*: Failure$|ERROR OCCURRED' "$output"; then
    echo "the benchmark reported a failure" >&2
    exit 1
fi
