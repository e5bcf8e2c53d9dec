#!/usr/bin/env bash
# Installs what is missing, builds everything but the benchmarks and runs every test: first the
# sanitizer run of the long simulation tests and the image codec tests, then
# the whole suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
BUILD=${BUILD_DIR:-build}
JOBS=${JOBS:-$(nproc)}
bash scripts/test-sanitize.sh
# The benchmarks are not part of the test run: scripts/bench.sh builds them.
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFENRA_BUILD_BENCH=OFF >/dev/null
cmake --build "$BUILD" -j "$JOBS"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$BUILD" --output-on-failure -j "$JOBS" --timeout 300
