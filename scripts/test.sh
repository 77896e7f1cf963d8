#!/usr/bin/env bash
# Installs what is missing, builds the program, its tests and its benchmarks,
# and runs every test headless, each benchmark once at its smallest size.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
TSK_BUILD_BENCH=ON scripts/build.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure --parallel "$(nproc)"
