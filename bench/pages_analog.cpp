// Opening the PI controller's sheet in the reference program (about 1024
// function blocks): the pages filled from the block, the window, the scaling
// group, the reference lists and the parameter set, as a per cent of a
// 16.7 ms frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include "blocks/BlockAnalog.h"
#include "pages/AllPropertySheet.h"
#include "pages/BlockSheetFactory.h"
#include "pages/PageExchange.h"
#include "platform/ui/Afx.h"
#include "platform/ui/Resource.h"
#include "res/ResourceScripts.h"
#include "support/simulation/ReferenceProgram.h"
#include "support/simulation/ReferenceRoutes.h"

namespace {

constexpr double kFrameSeconds = 0.0167;
using Clock = std::chrono::steady_clock;

void PiSheetOpen(benchmark::State& state) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  AfxEnsureToolkit();
  if (AfxLoadString(450).IsEmpty())
    for (const char* const* p = FenraResourceScripts(); *p; ++p) AfxGetResources().LoadScript(*p, nullptr);
  InstallBlockSheets();
  CTestAnswers::Enable(true);
  simtest::SimDoc sim;
  simtest::BuildReferenceFbd(sim, MAX_FUNCTION_BLOCKS - 1);
  simtest::RouteWires(sim.doc);
  sim.doc.m_rcDiagram = {0, 0, 2200, 3000};
  sim.doc.m_hardware.SetModel(0x5188);
  auto* pPi = dynamic_cast<CBlockAnalog*>(sim.Add(818));
  if (!pPi) {
    state.SkipWithError("no PI controller could be placed");
    return;
  }
  pPi->m_ptPos = {40, 40};
  pPi->m_nPiSet = 6;
  pPi->m_nSensor = 2;
  pPi->m_pRefBlock[0] = sim.doc.FindBlockByNumber(9001);
  double dSeconds = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    CAllPropertySheet sheet(pPi->m_nType, u"B1 [PI]", &sim.view, 0);
    CopyBlockToSheet(&sim.view, pPi, sheet);
    CTestAnswers::PushDialog([](CDialog&) { return IDCANCEL; });
    sheet.DoModal();
    dSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
  }
  CTestAnswers::Reset();
  state.counters["sheet_open_pi_pct_of_frame"] = dSeconds / static_cast<double>(state.iterations()) / kFrameSeconds * 100.0;
}
BENCHMARK(PiSheetOpen)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace
