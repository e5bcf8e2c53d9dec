#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them all. Each figure an issue
# names is printed as one line "name: value". The soak figure
# soak_rss_growth_pct comes from a bounded run of 30 000 passes here;
# scripts/soak.sh runs the full 200 000 and the leak check.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
BUILD=${BENCH_BUILD_DIR:-build-bench}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DFENRA_BUILD_BENCH=ON >/dev/null
cmake --build "$BUILD" -j "$(nproc)"
export QT_QPA_PLATFORM=offscreen
shopt -s nullglob
status=0
for exe in "$BUILD"/bench/bench_*; do
  [ -x "$exe" ] || continue
  echo "== $(basename "$exe")"
  out=$(mktemp)
  if ! "$exe" --benchmark_format=json --benchmark_out="$out" --benchmark_out_format=json >/dev/null; then
    echo "$(basename "$exe") failed" >&2
    status=1
  fi
  # Counters named like figures (letters, digits, underscores, with at least one
  # underscore) are printed as "name: value".
  python3 - "$out" <<'PY'
import json, sys
data = json.load(open(sys.argv[1]))
skip = {"iterations", "real_time", "cpu_time", "repetitions", "repetition_index", "threads",
        "family_index", "per_family_instance_index", "bytes_per_second", "items_per_second"}
seen = {}
for b in data.get("benchmarks", []):
    for k, v in b.items():
        if k in skip or not isinstance(v, (int, float)) or "_" not in k:
            continue
        seen[k] = v
for k, v in seen.items():
    print(f"{k}: {v:.4g}")
PY
  rm -f "$out"
done

# model_build_s: a clean Release build of the model layer's libraries alone
# (see README "Layers") on 2 cores, without the compiler cache.
MODEL_BUILD=${MODEL_BUILD_DIR:-build-model-time}
rm -rf "$MODEL_BUILD"
CCACHE_DISABLE=1 cmake -S . -B "$MODEL_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DFENRA_BUILD_BENCH=OFF >/dev/null
start=$(date +%s.%N)
if CCACHE_DISABLE=1 cmake --build "$MODEL_BUILD" -j 2 --target platform_core comm_time comm shell_core pages_core messagetext_core blocks document image >/dev/null; then
  end=$(date +%s.%N)
  python3 -c "print(f'model_build_s: {$end - $start:.4g}')"
else
  echo "model layer build failed" >&2
  status=1
fi
rm -rf "$MODEL_BUILD"
exit $status
