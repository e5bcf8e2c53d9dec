// One evaluation pass over the reference programs, as a share of the 25 ms
// clock period.
#include <benchmark/benchmark.h>

#include <chrono>

#include "support/simulation/ReferenceProgram.h"

namespace {

using Clock = std::chrono::steady_clock;

// Time of one pass as a share of the 25 ms clock period, in per cent: a plain
// number (a rate counter would print it as seconds).
double PctOfCycle(Clock::time_point start, const benchmark::State& state) {
  const double dSeconds = std::chrono::duration<double>(Clock::now() - start).count();
  return state.iterations() ? dSeconds / static_cast<double>(state.iterations()) / 0.025 * 100.0 : 0.0;
}

void RunPasses(benchmark::State& state, simtest::SimDoc& sim) {
  int nPass = 0;
  const Clock::time_point start = Clock::now();
  for (auto _ : state) {
    simtest::DriveReferenceInputs(sim, nPass++);
    sim.clock()->OnPeriod();
    sim.view.RunSimulationPass();
  }
  state.counters["eval_pass_pct_of_cycle"] = PctOfCycle(start, state);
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
  const Clock::time_point start = Clock::now();
  for (auto _ : state) {
    simtest::DriveReferenceInputs(sim, nPass);
    if (nPass % 40 == 0) simtest::DriveReferenceAnalogInputs(sim, nPass / 40);
    ++nPass;
    sim.clock()->OnPeriod();
    sim.view.RunSimulationPass();
  }
  state.counters["eval_pass_all_families_pct_of_cycle"] = PctOfCycle(start, state);
  state.counters["function_blocks"] = c.nFunctionBlocks;
}
BENCHMARK(BM_EvalPassAllFamilies)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
