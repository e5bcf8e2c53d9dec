// Renumbering one input of the reference program (about 1024 function
// blocks) during simulation, as the view applies an I/O sheet's record: the
// new number with every wire and pin entry that names the input, the
// message-text element showing it, the open sheet re-keyed and the Inputs
// panel rebuilt where a window hosts it (not here); as a per cent of a
// 16.7 ms frame. The input moves between I1 and a free number and back.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include "blocks/BlockComm.h"
#include "blocks/IoNumbers.h"
#include "editor/FenraView.h"
#include "messagetext/core/Widget.h"
#include "pages/AllPropertySheet.h"
#include "pages/BlockSheetFactory.h"
#include "pages/IoPage.h"
#include "platform/ui/Afx.h"
#include "platform/ui/Resource.h"
#include "res/ResourceScripts.h"
#include "support/simulation/ReferenceProgram.h"
#include "support/simulation/ReferenceRoutes.h"

namespace {

constexpr double kFrameSeconds = 0.0167;
using Clock = std::chrono::steady_clock;

void Renumber(benchmark::State& state) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  AfxEnsureToolkit();
  if (AfxLoadString(450).IsEmpty())
    for (const char* const* p = FenraResourceScripts(); *p; ++p) AfxGetResources().LoadScript(*p, nullptr);
  InstallBlockSheets();
  simtest::SimDoc sim;
  simtest::BuildReferenceFbd(sim, MAX_FUNCTION_BLOCKS - 2);
  simtest::RouteWires(sim.doc);
  sim.doc.m_rcDiagram = {0, 0, 2200, 3000};
  CBlockObj* pInput = sim.doc.FindBlockByNumber(101);
  auto* pMsg = dynamic_cast<CBlockMSGTEXT*>(sim.Add(810));
  if (!pInput || !pMsg) {
    state.SkipWithError("no input I1 or message text");
    return;
  }
  auto* w = new CWidget(0, 0, 0, 0, 0x808080);
  w->m_nLine = 1;
  w->m_nColumn = 2;
  w->m_nKind = WIDGET_ONOFF;
  w->m_pBlock = pInput;
  w->m_nBlockId = pInput->m_nId;
  pMsg->m_aWidgets[0].Add(w);
  // The first number no input uses.
  int nFree = -1;
  for (int i = 2; i < 256 && nFree < 0; ++i)
    if (!sim.doc.FindBlockByNumber(100 + i)) nFree = i;
  if (nFree < 0) {
    state.SkipWithError("no free input number");
    return;
  }
  sim.Enter();
  sim.view.m_pCurBlock = pInput;
  CString strCaption;
  sim.view.GetBlockSheetCaption(strCaption);
  if (!sim.view.CreateBlockSheet(strCaption) || !sim.view.ShowBlockSheet()) {
    state.SkipWithError("the sheet did not open");
    return;
  }
  const int nIndexes[2] = {nFree, 1};
  int nTurn = 0;
  double dSeconds = 0;
  for (auto _ : state) {
    const int nIndex = nIndexes[nTurn++ % 2];
    CIoRecord record;
    record.nType = 600;
    record.nBlockId = pInput->m_nId;
    record.strComment = pInput->m_strComment;
    record.strNumber = ionumbers::NumberText(600, nIndex);
    record.strModule = ionumbers::ModuleName(ionumbers::ModuleOfIndex(600, nIndex));
    const auto t0 = Clock::now();
    sim.view.OnApplyBlockParams(600, reinterpret_cast<LPARAM>(&record));
    dSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
    if (pInput->m_nId != 100 + nIndex || w->m_nBlockId != pInput->m_nId || !sim.view.FindBlockSheet(pInput->m_nId)) {
      state.SkipWithError("the input was not renumbered with its follow-ups");
      break;
    }
  }
  state.counters["renumber_pct_of_frame"] = dSeconds / static_cast<double>(state.iterations()) / kFrameSeconds * 100.0;
  sim.view.CloseModelessSheets();
}
BENCHMARK(Renumber)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
