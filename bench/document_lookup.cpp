// Lookups by block number in a full program: the cost per wire end, reference
// or widget resolved while loading and per evaluation pass.
#include <benchmark/benchmark.h>

#include "document/DocTestUtil.h"

namespace {

void BM_FindBlockByNumber(benchmark::State& state) {
  doctest::TestDoc t;
  for (int i = 0; i < 1024; ++i) t.Put(BLOCK_TYPE_AND, FIRST_FUNCTION_BLOCK_NUMBER + i);
  for (int i = 0; i < 128; ++i) t.Put(BLOCK_TYPE_IN, 100 + i);
  int n = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(t.doc.FindBlockByNumber(FIRST_FUNCTION_BLOCK_NUMBER + (n++ & 1023)));
  }
}
BENCHMARK(BM_FindBlockByNumber);

void BM_AddBlocksToFullProgram(benchmark::State& state) {
  for (auto _ : state) {
    doctest::TestDoc t;
    for (int i = 0; i < 1024; ++i) t.Add(BLOCK_TYPE_AND);
    benchmark::DoNotOptimize(t.doc.FindBlockByNumber(10023));
  }
}
BENCHMARK(BM_AddBlocksToFullProgram)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
