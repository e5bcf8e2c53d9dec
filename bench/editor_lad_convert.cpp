// Converting a ladder program of 300 elements into a function block diagram,
// against loading the same program from memory: lad_convert_over_load_x is
// how many loads one conversion takes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <vector>

#include "blocks/ConnectLine.h"
#include "document/DocFile.h"
#include "editor/FenraView.h"
#include "platform/ui/Afx.h"
#include "support/simulation/SimTestDoc.h"

namespace {

using Clock = std::chrono::steady_clock;

// Rungs of series and parallel contacts (every fourth a break contact) in
// front of coils, up to 300 elements.
void BuildLadder(simtest::SimDoc& lad, int nElements) {
  // The fixed seed and plain remainders of the generator's output give the same ladder on every
  // run, so timings stay comparable.
  std::mt19937 rng(300);
  // A wire with a two-point route, as a file holds it.
  auto wire = [&](CBlockObj* a, CBlockObj* b) {
    CConnectLineObj* w = lad.Wire(a, BLOCK_FIRST_OUTPUT, b, 0);
    w->m_ptStart = {a->m_ptPos.x + 20, a->m_ptPos.y + 5};
    w->m_ptEnd = {b->m_ptPos.x, b->m_ptPos.y + 5};
    w->m_route.Add(w->m_ptStart);
    w->m_route.Add(w->m_ptEnd);
  };
  CBlockObj* bus = lad.PowerBus();
  int nNext = 0, nCoil = 0, nCount = 0;
  while (nCount < nElements) {
    // The blocks whose outputs feed the next step; each rung starts again from the bus.
    std::vector<CBlockObj*> ends = {bus};
    const int nSteps = 1 + static_cast<int>(rng() % 4);
    // One element is held back for the coil: at 299 the contacts stop and the coil makes 300. A
    // rung that starts at 299 gets no contacts, and its coil is wired straight to the bus.
    for (int s = 0; s < nSteps && nCount < nElements - 1; ++s) {
      const int nParallel = 1 + static_cast<int>(rng() % 3);
      std::vector<CBlockObj*> next;
      for (int p = 0; p < nParallel && nCount < nElements - 1; ++p) {
        const bool bBreak = (rng() & 3) == 0;
        // Both kinds of contact share one running number, so no two get the same id.
        CBlockObj* c = lad.Put(bBreak ? BLOCK_TYPE_BREAK : BLOCK_TYPE_MAKE, (bBreak ? 15000 : 12000) + nNext++,
                               100 + static_cast<int>(rng() % 24));
        c->m_ptPos = {40 + 60 * s, 40 + 50 * nCount};
        ++nCount;
        // Every block of the previous step feeds every contact of this one: three followed by two
        // make six wires.
        for (CBlockObj* e : ends) wire(e, c);
        next.push_back(c);
      }
      ends = next;
    }
    CBlockObj* coil = lad.Put(BLOCK_TYPE_RELAYCOIL, 21000 + nCoil, 600 + nCoil % 64);
    ++nCoil;
    ++nCount;
    // The fourth and last possible step sits at x = 40 + 60 * 3 = 220, so the coil is right of
    // every contact.
    coil->m_ptPos = {300, 40 + 50 * nCount};
    for (CBlockObj* e : ends) wire(e, coil);
  }
}

void BM_LadConvert(benchmark::State& state) {
  // Must come before the toolkit starts; a platform already set in the environment is kept.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  AfxEnsureToolkit();
  InitDocumentClasses();
  simtest::SimDoc lad(LANGUAGE_LAD);
  BuildLadder(lad, 300);
  CMemFile file;
  WriteDocument(lad.doc, file);
  const std::vector<BYTE> bytes = file.Detach();
  double dLoad = 0, dConvert = 0;
  int nBlocks = 0;
  for (auto _ : state) {
    CFenraDoc loaded;
    // The document lives on the stack, so it must not delete itself.
    loaded.m_bAutoDelete = FALSE;
    const auto t0 = Clock::now();
    CString error;
    if (!ReadDocumentBytes(loaded, bytes.data(), bytes.size(), &error)) {
      state.SkipWithError(error.ToUtf8().c_str());
      return;
    }
    const auto t1 = Clock::now();
    // Built between the two timed spans, so creating the target counts in neither.
    simtest::SimDoc fbd;
    const auto t2 = Clock::now();
    fbd.view.ConvertLadToFbd(&loaded);
    const auto t3 = Clock::now();
    dLoad += std::chrono::duration<double>(t1 - t0).count();
    dConvert += std::chrono::duration<double>(t3 - t2).count();
    nBlocks = fbd.doc.m_blockList.GetCount();
  }
  const double n = static_cast<double>(state.iterations());
  // Both sums cover the same passes, so the count cancels: 0.6 s over 0.2 s gives 3.
  state.counters["lad_convert_over_load_x"] = dConvert / dLoad;
  state.counters["lad_convert_ms"] = dConvert / n * 1000.0;
  state.counters["lad_load_ms"] = dLoad / n * 1000.0;
  state.counters["lad_elements"] = static_cast<double>(lad.doc.m_blockList.GetCount());
  state.counters["fbd_blocks"] = nBlocks;
}

}  // namespace

BENCHMARK(BM_LadConvert)->Unit(benchmark::kMillisecond);
