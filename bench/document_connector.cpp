// Opening a ladder whose one receiving connector feeds many contacts: the
// checks of the door should cost one pass over the wires. The counter
// connector_wires_growth_x is the time of opening four times the wires over
// that of the smaller program: about 4 where each check is one pass, 16
// where each wire at the connector looks through the whole wire list.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "blocks/ConnectLine.h"
#include "document/DocFile.h"
#include "document/DocTestUtil.h"
#include "document/docfile_util.h"

namespace {

using Clock = std::chrono::steady_clock;

// I000 on the rail -> a sending connector; its receiving partner -> n make
// contacts on I001. The sending connector's wire is the last of the list.
std::vector<BYTE> LadderAtOneConnector(int n) {
  InitDocumentClasses();
  doctest::TestDoc t(LANGUAGE_LAD);
  CPowerBusObj* bus = t.AddPowerBus();
  const auto place = [&](int nType, int nId, int nLink, int x, int y) {
    CBlockObj* b = t.Put(nType, nId, nLink);
    b->m_ptPos = b->m_ptReserved = {x, y};
    if (nType == BLOCK_TYPE_MALE || nType == BLOCK_TYPE_FEMALE) b->m_nWidth = 15, b->m_nHeight = 10;
    return b;
  };
  CBlockObj* first = place(BLOCK_TYPE_MAKE, 12000, 100, 60, 40);
  CBlockObj* male = place(BLOCK_TYPE_MALE, 5000, 0, 160, 40);
  CBlockObj* female = place(BLOCK_TYPE_FEMALE, 7000, 0, 20, 100);
  doctest::AddWire(t.doc, bus, BLOCK_FIRST_OUTPUT, first, 0);
  for (int i = 0; i < n; ++i) {
    // Make contacts first, then break contacts: both number ranges.
    const bool bMake = i < 2900;
    CBlockObj* c = place(bMake ? BLOCK_TYPE_MAKE : BLOCK_TYPE_BREAK, bMake ? 12001 + i : 15000 + i - 2900, 101,
                         100 + 60 * (i % 100), 100 + 40 * (i / 100));
    doctest::AddWire(t.doc, female, BLOCK_FIRST_OUTPUT, c, 0);
  }
  doctest::AddWire(t.doc, first, BLOCK_FIRST_OUTPUT, male, 0);
  return docfile::SaveBytes(t.doc);
}

// The fastest of a few opens, in seconds.
double FastestOpen(const std::vector<BYTE>& bytes, benchmark::State& state) {
  double best = 1e300;
  for (int i = 0; i < 3; ++i) {
    CFenraDoc doc;
    CActiveDocumentScope scope(&doc);
    const auto start = Clock::now();
    if (!ReadDocumentBytes(doc, bytes.data(), bytes.size(), nullptr)) state.SkipWithError("open failed");
    best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
  }
  return best;
}

void BM_OpenLadderAtOneConnector(benchmark::State& state) {
  const std::vector<BYTE> small = LadderAtOneConnector(1000), large = LadderAtOneConnector(4000);
  double dSmall = 0, dLarge = 0;
  for (auto _ : state) {
    dSmall = FastestOpen(small, state);
    dLarge = FastestOpen(large, state);
  }
  state.counters["connector_wires_growth_x"] = dLarge / dSmall;
  state.counters["connector_4000_wires_open_ms"] = dLarge * 1000.0;
}
BENCHMARK(BM_OpenLadderAtOneConnector)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
