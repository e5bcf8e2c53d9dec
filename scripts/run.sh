#!/usr/bin/env bash
# Installs what is missing, builds and starts the application.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
BUILD=${BUILD_DIR:-build}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j "$(nproc)"
if [ -x "$BUILD/shell/fenra" ]; then
  exec "$BUILD/shell/fenra" "$@"
fi
echo "The application window is not built yet; the libraries and tests are."
echo "Run scripts/test.sh to run the tests."
