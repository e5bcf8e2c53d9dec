// What the block sheet benchmarks share: the program's resources and sheets
// installed, the reference program of about 1024 function blocks, and the
// time one block's sheet takes to open (pages filled from the block, the
// window and the pages' set-up) as a per cent of a 16.7 ms frame.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include "pages/AllPropertySheet.h"
#include "pages/BlockSheetFactory.h"
#include "pages/PageExchange.h"
#include "platform/ui/Afx.h"
#include "platform/ui/Resource.h"
#include "res/ResourceScripts.h"
#include "support/simulation/ReferenceProgram.h"
#include "support/simulation/ReferenceRoutes.h"

namespace sheetbench {

constexpr double kFrameSeconds = 0.0167;

inline void EnsureToolkit() {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  AfxEnsureToolkit();
  if (AfxLoadString(450).IsEmpty())
    for (const char* const* p = FenraResourceScripts(); *p; ++p) AfxGetResources().LoadScript(*p, nullptr);
  InstallBlockSheets();
  CTestAnswers::Enable(true);
}

// The reference program of the newer series, its wires routed.
inline void BuildReference(simtest::SimDoc& sim) {
  EnsureToolkit();
  simtest::BuildReferenceFbd(sim, MAX_FUNCTION_BLOCKS - 1);
  simtest::RouteWires(sim.doc);
  sim.doc.m_rcDiagram = {0, 0, 2200, 3000};
  sim.doc.m_hardware.SetModel(0x5188);
}

// Opens and cancels the block's modal sheet once per iteration; the mean
// time as a per cent of a frame.
inline double SheetOpenPctOfFrame(benchmark::State& state, simtest::SimDoc& sim, CBlockObj* pBlock,
                                  const char16_t* pszCaption) {
  double dSeconds = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    CAllPropertySheet sheet(pBlock->m_nType, pszCaption, &sim.view, 0);
    CopyBlockToSheet(&sim.view, pBlock, sheet);
    CTestAnswers::PushDialog([](CDialog&) { return IDCANCEL; });
    sheet.DoModal();
    dSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  CTestAnswers::Reset();
  return dSeconds / static_cast<double>(state.iterations()) / kFrameSeconds * 100.0;
}

}  // namespace sheetbench
