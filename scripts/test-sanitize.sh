#!/usr/bin/env bash
# Address and undefined-behaviour sanitizer run of the long simulation tests
# (the programs holding every block family, stepped 10 000 passes), of the
# image codec's tests (every record layout both ways, the refusals, damaged
# images, the round trips, the replayed fuzz cases of encoder and decoder),
# of the damaged and crafted documents, of the random editing walk (place,
# select, drag, delete, undo, redo; a bounded number of steps) and the
# clipboard, of the I/O monitor, and of every fuzz target's seeds and crash
# cases (the readers of a start's desktop caches, font sizes and icon theme
# cache, among them). They are one test executable (test_sanitize), built in its own build
# directory with line tables only; the run fails on any report.
# Conversions of out-of-range doubles to integers are checked as well: the
# blocks saturate their results before converting them.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${SANITIZE_BUILD_DIR:-build-asan}
JOBS=${JOBS:-$(nproc)}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -fsanitize=float-cast-overflow" \
  -DFENRA_SANITIZE=ON -DFENRA_BUILD_BENCH=OFF >/dev/null
cmake --build "$BUILD" -j "$JOBS" --target test_sanitize

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:halt_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
LSAN_OPTIONS=${LSAN_OPTIONS:-}
if [ -f tests/lsan.supp ]; then
  export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
fi
# The tests run in parts (gtest's shards), JOBS parts at a time, so that the
# long simulation runs do not hold the rest back; every test is in exactly
# one part. Each part's output is printed whole once all have ended. A part
# that has not ended in 20 minutes (a box waiting for a click) is stopped and
# fails the run.
parts=$((JOBS * 4))
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
export BUILD parts logs FENRA_EDIT_WALK_SEEDS=3 FENRA_EDIT_WALK_STEPS=60
seq 0 $((parts - 1)) | xargs -P "$JOBS" -I{} bash -c \
  'GTEST_TOTAL_SHARDS=$parts GTEST_SHARD_INDEX={} timeout 1200 "$BUILD/tests/test_sanitize" > "$logs/{}.log" 2>&1; echo $? > "$logs/{}.status"'
status=0
log=$logs/all.log
for i in $(seq 0 $((parts - 1))); do
  cat "$logs/$i.log" | tee -a "$log"
  if [ "$(cat "$logs/$i.status" 2>/dev/null)" != 0 ]; then
    echo "part $((i + 1)) of $parts of the sanitizer run failed" >&2
    status=1
  fi
done
# Every crash folder has a replay above: a new folder without one fails here.
mapfile -t sources < "$BUILD/test_sanitize_sources.txt"
for dir in tests/fuzz/*crashes; do
  name=$(basename "$dir")
  if ! grep -qs "\"$name\"" "${sources[@]}"; then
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
