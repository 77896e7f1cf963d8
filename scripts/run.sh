#!/usr/bin/env bash
# Installs what is missing, builds and starts Tesselkin.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
TSK_BUILD_TESTS=OFF scripts/build.sh
exec build/tesselkin "$@"
