#!/usr/bin/env bash
# Soak run, outside the normal test run: the 1024-block program holding every
# block family simulated for 200 000 passes (FENRA_SOAK_PASSES) in a Release
# build, printing soak_rss_growth_pct (resident memory after the last pass
# against that after the first 10 000; it must stay within 1 %), then the same
# program under the address sanitizer (FENRA_SOAK_ASAN_PASSES, default 20 000,
# the sanitizer being slow) with leak detection: any leak fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
PASSES=${FENRA_SOAK_PASSES:-200000}
ASAN_PASSES=${FENRA_SOAK_ASAN_PASSES:-20000}
JOBS=${JOBS:-$(nproc)}
export QT_QPA_PLATFORM=offscreen
status=0

BUILD=${BENCH_BUILD_DIR:-build-bench}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DFENRA_BUILD_BENCH=ON >/dev/null
cmake --build "$BUILD" -j "$JOBS" --target bench_simulation
out=$(mktemp)
trap 'rm -f "$out"' EXIT
FENRA_SOAK_PASSES=$PASSES "$BUILD/bench/bench_simulation" --benchmark_filter=BM_SimulationSoak \
  --benchmark_format=json --benchmark_out="$out" --benchmark_out_format=json >/dev/null || status=1
python3 - "$out" <<'PY' || status=1
import json, sys
b = [x for x in json.load(open(sys.argv[1]))["benchmarks"] if "soak_rss_growth_pct" in x]
if not b:
    sys.exit("no soak figure")
g = b[0]["soak_rss_growth_pct"]
print(f"soak_passes: {b[0]['soak_passes']:.0f}")
print(f"soak_rss_growth_pct: {g:.4g}")
if abs(g) > 1.0:
    sys.exit("resident memory grew by more than 1 %")
PY

ASAN=${SOAK_ASAN_BUILD_DIR:-build-asan-soak}
cmake -S . -B "$ASAN" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFENRA_SANITIZE=ON -DFENRA_BUILD_BENCH=ON >/dev/null
cmake --build "$ASAN" -j "$JOBS" --target bench_simulation
LSAN_OPTIONS=${LSAN_OPTIONS:-}
if [ -f tests/lsan.supp ]; then
  export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
fi
log=$(mktemp)
ASAN_OPTIONS=detect_leaks=1:halt_on_error=1 FENRA_SOAK_PASSES=$ASAN_PASSES \
  "$ASAN/bench/bench_simulation" --benchmark_filter=BM_SimulationSoak 2>&1 | tee "$log" || status=1
if grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$log"; then
  echo "sanitizer report in the soak run" >&2
  status=1
fi
rm -f "$log"
exit "$status"
