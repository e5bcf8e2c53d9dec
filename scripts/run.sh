#!/usr/bin/env bash
# Installs what is missing, builds the application (only what it needs; the
# tests are built by scripts/test.sh) and starts it. Arguments go to the
# program: a program file named there opens at start.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
BUILD=${BUILD_DIR:-build}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
if ! cmake --build "$BUILD" -j "$(nproc)" --target fenra; then
  echo "The application could not be built; see the errors above." >&2
  exit 1
fi
exec "$BUILD/shell/fenra" "$@"
