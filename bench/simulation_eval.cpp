// One evaluation pass over the reference programs, as a share of the 25 ms
// clock period.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "blocks/BlockTypes.h"
#include "blocks/ConnectLine.h"
#include "support/simulation/ReferenceProgram.h"

namespace {

using Clock = std::chrono::steady_clock;

// Time of one pass as a share of the 25 ms clock period, in per cent: a plain
// number (a rate counter would print it as seconds).
double PctOfCycle(Clock::time_point start, const benchmark::State& state) {
  const double dSeconds = std::chrono::duration<double>(Clock::now() - start).count();
  return state.iterations() ? dSeconds / static_cast<double>(state.iterations()) / 0.025 * 100.0 : 0.0;
}

// pszCounter: the figure's name; the reference program's own figure is
// eval_pass_pct_of_cycle, the other programs print theirs under their own names.
void RunPasses(benchmark::State& state, simtest::SimDoc& sim, const char* pszCounter) {
  int nPass = 0;
  const Clock::time_point start = Clock::now();
  for (auto _ : state) {
    simtest::DriveReferenceInputs(sim, nPass++);
    sim.clock()->OnPeriod();
    sim.view.RunSimulationPass();
  }
  state.counters[pszCounter] = PctOfCycle(start, state);
}

void BM_EvalPassFbd(benchmark::State& state) {
  simtest::SimDoc sim;
  const simtest::ReferenceCounts c = simtest::BuildReferenceFbd(sim, 1000);
  sim.Enter();
  RunPasses(state, sim, "eval_pass_pct_of_cycle");
  state.counters["function_blocks"] = c.nFunctionBlocks;
}
BENCHMARK(BM_EvalPassFbd)->Unit(benchmark::kMicrosecond);

void BM_EvalPassLadder(benchmark::State& state) {
  simtest::SimDoc sim(LANGUAGE_LAD);
  const int n = simtest::BuildReferenceLadder(sim, 1000);
  sim.Enter();
  RunPasses(state, sim, "eval_pass_ladder_pct_of_cycle");
  state.counters["elements"] = n;
}
BENCHMARK(BM_EvalPassLadder)->Unit(benchmark::kMicrosecond);

// A ladder program of parallel branches: every pass finds the inputs where
// several wires meet and reads the OR of their blocks.
void BM_EvalPassLadderParallel(benchmark::State& state) {
  simtest::SimDoc sim(LANGUAGE_LAD);
  const int n = simtest::BuildReferenceLadderParallel(sim, 1000);
  sim.Enter();
  RunPasses(state, sim, "eval_pass_ladder_parallel_pct_of_cycle");
  state.counters["elements"] = n;
  state.counters["wires"] = static_cast<double>(sim.doc.m_lineList.GetCount());
}
BENCHMARK(BM_EvalPassLadderParallel)->Unit(benchmark::kMicrosecond);

// The reference program with many of its wires cut into connector pairs:
// every female reads its value through the wire into its partner.
void BM_EvalPassConnectorPairs(benchmark::State& state) {
  simtest::SimDoc sim;
  const simtest::ReferenceCounts c = simtest::BuildReferenceFbd(sim, 1000);
  std::vector<CBlockObj*> sources;
  for (CObject* p : sim.doc.m_blockList) sources.push_back(static_cast<CBlockObj*>(p));
  const int nPairs = static_cast<int>(state.range(0));
  for (int i = 0; i < nPairs; ++i) {
    CBlockObj* male = sim.Put(BLOCK_TYPE_MALE, 5000 + i);
    CBlockObj* female = sim.Put(BLOCK_TYPE_FEMALE, 7000 + i);
    sim.Wire(sources[static_cast<size_t>(i * 7) % sources.size()], BLOCK_FIRST_OUTPUT, male, 0);
    sim.Wire(female, BLOCK_FIRST_OUTPUT, sim.Put(BLOCK_TYPE_FLAG, 1316 + 512 + i), 0);
  }
  sim.Enter();
  RunPasses(state, sim, "eval_pass_connector_pairs_pct_of_cycle");
  state.counters["wires"] = static_cast<double>(sim.doc.m_lineList.GetCount());
  state.counters["function_blocks"] = c.nFunctionBlocks;
}
BENCHMARK(BM_EvalPassConnectorPairs)->Arg(400)->Unit(benchmark::kMicrosecond);

// The program of every block family with its analog wires cut into
// connector pairs: every analog input behind a pair reads its value through
// the wire into the pair's sending connector.
void BM_EvalPassAnalogConnectorPairs(benchmark::State& state) {
  simtest::SimDoc sim;
  const simtest::AllFamiliesCounts c = simtest::BuildAllFamiliesFbd(sim, 1000);
  struct Cut {
    CConnectLineObj* w;
    CBlockObj* pOut;
    CBlockObj* pIn;
    int nInPin;
  };
  std::vector<Cut> cuts;
  for (CObject* p : sim.doc.m_lineList) {
    auto* w = static_cast<CConnectLineObj*>(p);
    const WireEnds e = GetWireEnds(*w);
    if (static_cast<int>(cuts.size()) < state.range(0) && e.bOutputToInput && e.pOut && e.pIn &&
        e.pIn->m_nPinKind[e.nInPin] == PIN_ANALOG)
      cuts.push_back({w, e.pOut, e.pIn, e.nInPin});
  }
  for (size_t i = 0; i < cuts.size(); ++i) {
    sim.doc.m_lineList.RemoveAt(sim.doc.m_lineList.Find(cuts[i].w));
    delete cuts[i].w;
    CBlockObj* male = sim.Put(BLOCK_TYPE_MALE, 5000 + static_cast<int>(i));
    CBlockObj* female = sim.Put(BLOCK_TYPE_FEMALE, 7000 + static_cast<int>(i));
    sim.Wire(cuts[i].pOut, BLOCK_FIRST_OUTPUT, male, 0);
    sim.Wire(female, BLOCK_FIRST_OUTPUT, cuts[i].pIn, cuts[i].nInPin);
  }
  sim.Enter();
  RunPasses(state, sim, "eval_pass_analog_connector_pairs_pct_of_cycle");
  state.counters["analog_pairs"] = static_cast<double>(cuts.size());
  state.counters["wires"] = static_cast<double>(sim.doc.m_lineList.GetCount());
  state.counters["function_blocks"] = c.nFunctionBlocks;
}
BENCHMARK(BM_EvalPassAnalogConnectorPairs)->Arg(400)->Unit(benchmark::kMicrosecond);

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
