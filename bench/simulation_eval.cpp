// One evaluation pass over the reference programs, as a share of the 25 ms
// clock period.
#include <benchmark/benchmark.h>

#include "support/simulation/ReferenceProgram.h"

namespace {

void RunPasses(benchmark::State& state, simtest::SimDoc& sim) {
  int nPass = 0;
  for (auto _ : state) {
    simtest::DriveReferenceInputs(sim, nPass++);
    sim.clock()->OnPeriod();
    sim.view.RunSimulationPass();
  }
  // Seconds per pass / 25 ms x 100: a rate counter of iterations / 4000, inverted.
  state.counters["eval_pass_pct_of_cycle"] = benchmark::Counter(
      static_cast<double>(state.iterations()) / 4000.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_EvalPassFbd(benchmark::State& state) {
  simtest::SimDoc sim;
  const simtest::ReferenceCounts c = simtest::BuildReferenceFbd(sim, 1000);
  sim.Enter();
  RunPasses(state, sim);
  state.counters["function_blocks"] = c.nFunctionBlocks;
}
BENCHMARK(BM_EvalPassFbd)->Unit(benchmark::kMicrosecond);

void BM_EvalPassLadder(benchmark::State& state) {
  simtest::SimDoc sim(LANGUAGE_LAD);
  const int n = simtest::BuildReferenceLadder(sim, 1000);
  sim.Enter();
  RunPasses(state, sim);
  state.counters["elements"] = n;
}
BENCHMARK(BM_EvalPassLadder)->Unit(benchmark::kMicrosecond);

// Every block family: timers, clocks, counters, the analog family with its
// formulas, motion, word, arithmetic, text, Modbus, WiFi and the data log.
void BM_EvalPassAllFamilies(benchmark::State& state) {
  simtest::SimDoc sim;
  const simtest::AllFamiliesCounts c = simtest::BuildAllFamiliesFbd(sim, 1000);
  sim.Enter();
  // The analog inputs move once a second: a new value walks the program for
  // the inputs' consumers, which is no part of a pass.
  int nPass = 0;
  for (auto _ : state) {
    simtest::DriveReferenceInputs(sim, nPass);
    if (nPass % 40 == 0) simtest::DriveReferenceAnalogInputs(sim, nPass / 40);
    ++nPass;
    sim.clock()->OnPeriod();
    sim.view.RunSimulationPass();
  }
  state.counters["eval_pass_all_families_pct_of_cycle"] = benchmark::Counter(
      static_cast<double>(state.iterations()) / 4000.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["function_blocks"] = c.nFunctionBlocks;
}
BENCHMARK(BM_EvalPassAllFamilies)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
