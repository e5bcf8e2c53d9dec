// The block property sheet in the reference program (about 1024 function
// blocks): opening the sheet of an on-delay timer (pages filled from the
// block, window, first page and its set-up), as a per cent of a 16.7 ms
// frame; and one Apply of an open modeless sheet during simulation (the
// record to the view and the undo snapshot), as a per cent of the 25 ms
// simulation cycle.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include "blocks/BlockComm.h"
#include "messagetext/core/Widget.h"
#include "blocks/BlockFields.h"
#include "editor/FenraView.h"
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
constexpr double kCycleSeconds = 0.025;
using Clock = std::chrono::steady_clock;

void EnsureToolkit() {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  AfxEnsureToolkit();
  if (AfxLoadString(450).IsEmpty())
    for (const char* const* p = FenraResourceScripts(); *p; ++p) AfxGetResources().LoadScript(*p, nullptr);
  InstallBlockSheets();
  CTestAnswers::Enable(true);
}

// The reference program with an on-delay timer among its blocks; NULL (the
// benchmark skipped) when the timer could not be placed.
CBlockObj* BuildWithTimer(simtest::SimDoc& sim, benchmark::State& state) {
  EnsureToolkit();
  simtest::BuildReferenceFbd(sim, MAX_FUNCTION_BLOCKS - 1);
  simtest::RouteWires(sim.doc);
  sim.doc.m_rcDiagram = {0, 0, 2200, 3000};
  CBlockObj* pTimer = sim.Add(400);
  if (!pTimer) {
    state.SkipWithError("no timer could be placed");
    return nullptr;
  }
  pTimer->m_ptPos = {40, 40};
  blockfields::Param5(*pTimer) = 5;
  return pTimer;
}

void SheetOpen(benchmark::State& state) {
  simtest::SimDoc sim;
  CBlockObj* pTimer = BuildWithTimer(sim, state);
  if (!pTimer) return;
  double dSeconds = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    CAllPropertySheet sheet(pTimer->m_nType, u"B1 [On-Delay]", &sim.view, 0);
    CopyBlockToSheet(&sim.view, pTimer, sheet);
    CTestAnswers::PushDialog([](CDialog&) { return IDCANCEL; });
    sheet.DoModal();
    dSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
  }
  CTestAnswers::Reset();
  state.counters["sheet_open_pct_of_frame"] = dSeconds / static_cast<double>(state.iterations()) / kFrameSeconds * 100.0;
  state.counters["function_blocks"] = sim.doc.CountNumberedBlocks();
}
BENCHMARK(SheetOpen)->Unit(benchmark::kMillisecond)->Iterations(50);

void LiveApply(benchmark::State& state) {
  simtest::SimDoc sim;
  CBlockObj* pTimer = BuildWithTimer(sim, state);
  if (!pTimer) return;
  sim.Enter();
  sim.view.m_pCurBlock = pTimer;
  CString strCaption;
  sim.view.GetBlockSheetCaption(strCaption);
  if (!sim.view.CreateBlockSheet(strCaption) || !sim.view.ShowBlockSheet()) {
    state.SkipWithError("the sheet did not open");
    return;
  }
  auto* pSheet = dynamic_cast<CAllPropertySheet*>(sim.view.FindBlockSheet(pTimer->m_nId));
  double dSeconds = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    pSheet->OnApplyNow();
    dSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
  }
  state.counters["live_apply_pct_of_cycle"] = dSeconds / static_cast<double>(state.iterations()) / kCycleSeconds * 100.0;
  sim.view.CloseModelessSheets();
}
BENCHMARK(LiveApply)->Unit(benchmark::kMillisecond)->Iterations(50);

// Opening the page of a message text block that holds text in both
// character sets and eight value elements, in the same program, as a per
// cent of a 16.7 ms frame.
void MessageTextPageOpen(benchmark::State& state) {
  EnsureToolkit();
  simtest::SimDoc sim;
  simtest::BuildReferenceFbd(sim, MAX_FUNCTION_BLOCKS - 1);
  simtest::RouteWires(sim.doc);
  sim.doc.m_rcDiagram = {0, 0, 2200, 3000};
  sim.doc.m_hardware.SetModel(0x5188);
  auto* pMsg = dynamic_cast<CBlockMSGTEXT*>(sim.Add(810));
  if (!pMsg) {
    state.SkipWithError("no message text could be placed");
    return;
  }
  pMsg->m_ptPos = {40, 40};
  pMsg->m_nSetting[2] = 1;
  for (int r = 1; r <= 4; ++r)
    for (int c = 1; c <= 6; ++c) {
      pMsg->m_strCell[r][c] = CString(static_cast<char16_t>(u'A' + c), 1);
      pMsg->m_strCell2[r][c] = CString(static_cast<char16_t>(u'a' + c), 1);
    }
  // Eight elements: a parameter of a block on each line of each set.
  CBlockObj* pTarget = sim.doc.FindBlockByNumber(9001);
  for (int nSet = 0; nSet < 2; ++nSet)
    for (int k = 0; k < 4; ++k) {
      auto* w = new CWidget(0, 0, 0, 0, 0x808080);
      w->m_nLine = k + 1;
      w->m_nColumn = 10;
      w->m_nWidth = 6;
      w->m_nKind = 0;
      w->m_pBlock = pTarget;
      w->m_nBlockId = pTarget ? pTarget->m_nId : 9001;
      (nSet == 0 ? pMsg->m_aWidgets : pMsg->m_aWidgets2)[k].Add(w);
    }
  double dSeconds = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    CAllPropertySheet sheet(pMsg->m_nType, u"B1 [Message texts]", &sim.view, 0);
    CopyBlockToSheet(&sim.view, pMsg, sheet);
    CTestAnswers::PushDialog([](CDialog&) { return IDCANCEL; });
    sheet.DoModal();
    dSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
  }
  CTestAnswers::Reset();
  state.counters["msgtext_page_open_pct_of_frame"] =
      dSeconds / static_cast<double>(state.iterations()) / kFrameSeconds * 100.0;
}
BENCHMARK(MessageTextPageOpen)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

BENCHMARK_MAIN();

// Opening the weekly timer's sheet in the same program, all five pages
// initialised (General, the three cams, the comment), as a per cent of a
// 16.7 ms frame.
void WeeklySheetOpen(benchmark::State& state) {
  EnsureToolkit();
  simtest::SimDoc sim;
  simtest::BuildReferenceFbd(sim, MAX_FUNCTION_BLOCKS - 1);
  simtest::RouteWires(sim.doc);
  sim.doc.m_rcDiagram = {0, 0, 2200, 3000};
  sim.doc.m_hardware.SetModel(0x5188);
  CBlockObj* pWeekly = sim.Add(410);
  if (!pWeekly) {
    state.SkipWithError("no weekly timer could be placed");
    return;
  }
  pWeekly->m_ptPos = {40, 40};
  double dSeconds = 0;
  int nPages = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    CAllPropertySheet sheet(pWeekly->m_nType, u"B1 [Weekly Timer]", &sim.view, 0);
    CopyBlockToSheet(&sim.view, pWeekly, sheet);
    CTestAnswers::PushDialog([&nPages](CDialog& d) {
      auto& s = dynamic_cast<CAllPropertySheet&>(d);
      nPages = s.GetPageCount();
      for (int i = 1; i < nPages; ++i) s.SetActivePage(i);
      return IDCANCEL;
    });
    sheet.DoModal();
    dSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
  }
  CTestAnswers::Reset();
  if (nPages != 5) state.SkipWithError("the weekly timer's sheet has not five pages");
  state.counters["sheet_open_weekly_pct_of_frame"] =
      dSeconds / static_cast<double>(state.iterations()) / kFrameSeconds * 100.0;
}
BENCHMARK(WeeklySheetOpen)->Unit(benchmark::kMillisecond)->Iterations(50);
