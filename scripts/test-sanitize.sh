#!/usr/bin/env bash
# Address and undefined-behaviour sanitizer run of the long simulation tests
# (the programs holding every block family, stepped 10 000 passes), of the
# image codec's tests (every record layout both ways, the refusals, damaged
# images, the round trips, the replayed fuzz cases of encoder and decoder),
# of the replayed document-loading fuzz cases and of the random editing walk
# (place, select, drag, delete, undo, redo), a bounded number of steps, and
# of every fuzz target's seeds and crash cases (the replay tests of test_image,
# test_document, test_editor, test_comm and test_shell_core). Builds the test
# executables in their own build directory and fails on any report.
# Conversions of out-of-range doubles to integers are checked as well: the
# blocks saturate their results before converting them.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${SANITIZE_BUILD_DIR:-build-asan}
JOBS=${JOBS:-$(nproc)}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g -fsanitize=float-cast-overflow" \
  -DFENRA_SANITIZE=ON -DFENRA_BUILD_BENCH=OFF >/dev/null
cmake --build "$BUILD" -j "$JOBS" --target test_simulation test_image test_document test_editor test_comm \
  test_shell_core

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:halt_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
LSAN_OPTIONS=${LSAN_OPTIONS:-}
if [ -f tests/lsan.supp ]; then
  export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
fi
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
"$BUILD/tests/test_simulation" --gtest_filter='SanitizePasses.*:AllFamiliesProgram.*' 2>&1 | tee "$log" || status=$?
"$BUILD/tests/test_image" 2>&1 | tee -a "$log" || status=$?
"$BUILD/tests/test_document" --gtest_filter='DocLoadFuzzReplay.*:DocFileFaultTest.*:DocFileCraftedTest.*' 2>&1 | tee -a "$log" || status=$?
FENRA_EDIT_WALK_SEEDS=3 FENRA_EDIT_WALK_STEPS=60 "$BUILD/tests/test_editor" --gtest_filter='EditWalk.*:PasteFuzzReplay.*' 2>&1 | tee -a "$log" || status=$?
"$BUILD/tests/test_comm" --gtest_filter='DeviceReplyFuzzReplay.*' 2>&1 | tee -a "$log" || status=$?
"$BUILD/tests/test_shell_core" --gtest_filter='*FuzzReplay.*' 2>&1 | tee -a "$log" || status=$?
# Every crash folder has a replay above: a new folder without one fails here.
for dir in tests/fuzz/*crashes; do
  name=$(basename "$dir")
  if ! grep -rqs "\"$name\"" tests --include='*_test.cpp'; then
    echo "crash folder $dir is replayed by no test" >&2
    status=1
  fi
done
# A report that did not stop the run still fails it.
if grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$log"; then
  echo "sanitizer report found" >&2
  status=1
fi
exit "$status"
