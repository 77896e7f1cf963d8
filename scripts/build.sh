#!/usr/bin/env bash
# Configures and builds into build/ (tests included unless TSK_BUILD_TESTS=OFF,
# benchmarks when TSK_BUILD_BENCH=ON).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTSK_BUILD_TESTS="${TSK_BUILD_TESTS:-ON}" \
      -DTSK_BUILD_BENCH="${TSK_BUILD_BENCH:-OFF}"
cmake --build build --parallel "$(nproc)"
