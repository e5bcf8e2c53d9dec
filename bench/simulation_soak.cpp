// A long simulation of the 1024-block program that holds every block family,
// its inputs switching every few passes: whether memory stays flat.
//  - soak_rss_growth_pct: resident memory after the last pass against that
//    after the first 10 000 passes, in per cent.
// FENRA_SOAK_PASSES sets the number of passes (default 30 000, the bounded
// form scripts/bench.sh runs; scripts/soak.sh runs 200 000, and the same
// under the address sanitizer for leaks).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "support/simulation/ReferenceProgram.h"

namespace {

constexpr int kSettlePasses = 10000;
constexpr int kPassesPerInputChange = 4;

// Resident memory of this process in bytes.
double ResidentBytes() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

void BM_SimulationSoak(benchmark::State& state) {
  const char* env = std::getenv("FENRA_SOAK_PASSES");
  const int nPasses = env ? std::atoi(env) : 30000;
  if (nPasses <= kSettlePasses) {
    state.SkipWithError("FENRA_SOAK_PASSES must be above 10000");
    return;
  }
  double dFirst = 0, dLast = 0;
  int nBlocks = 0;
  for (auto _ : state) {
    simtest::SimDoc sim;
    simtest::BuildAllFamiliesFbd(sim, 1024);
    nBlocks = sim.doc.m_blockList.GetCount();
    sim.Enter();
    for (int n = 0; n < nPasses; ++n) {
      if (n % kPassesPerInputChange == 0) {
        simtest::DriveReferenceInputs(sim, n / kPassesPerInputChange);
        simtest::DriveReferenceAnalogInputs(sim, n / kPassesPerInputChange);
      }
      sim.Tick();
      if (n + 1 == kSettlePasses) dFirst = ResidentBytes();
    }
    dLast = ResidentBytes();
    if (!sim.view.IsSimulating()) {
      state.SkipWithError("the simulation stopped");
      return;
    }
    sim.Leave();
  }
  state.counters["soak_rss_growth_pct"] = dFirst > 0 ? (dLast - dFirst) / dFirst * 100.0 : 0.0;
  state.counters["soak_passes"] = nPasses;
  state.counters["soak_rss_first_mib"] = dFirst / (1024.0 * 1024.0);
  state.counters["soak_blocks"] = nBlocks;
}
BENCHMARK(BM_SimulationSoak)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
