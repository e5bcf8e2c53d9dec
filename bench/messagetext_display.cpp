// One refresh of the simulation's message text display: four messages on, one
// page each, with eight value elements between them (two a page, in value
// form), every page's grid repainted as its 53 ms timer does, into an
// off-screen bitmap.
//  - msgtext_display_pct_of_cycle: one refresh as a per cent of the 25 ms
//    simulation cycle.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "blocks/BlockAnalog.h"
#include "blocks/BlockComm.h"
#include "messagetext/MsgTextDisplay.h"
#include "res/ResourceScripts.h"
#include "support/simulation/SimTestDoc.h"

namespace {

constexpr double kCycleSeconds = 0.025;

void BM_MessageDisplayRefresh(benchmark::State& state) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  AfxEnsureToolkit();
  for (const char* const* p = FenraResourceScripts(); *p; ++p) AfxGetResources().LoadScript(*p, nullptr);
  simtest::SimDoc sim;
  const int params[2] = {28, 26};  // the amplifier's input value and gain
  for (int m = 0; m < 4; ++m) {
    auto* msg = static_cast<CBlockMSGTEXT*>(sim.Add(BLOCK_TYPE_MSGTEXT));
    msg->m_nPulseCount = m;
    const char16_t* text = u"Tank level: ";
    for (int c = 1; c <= 12; ++c) msg->m_strCell[2][c] = CString(std::u16string(1, text[c - 1]).c_str());
    for (int k = 0; k < 2; ++k) {
      auto* amp = static_cast<CBlockAnalog*>(sim.Add(805));
      amp->m_nAx = 1234 + m * 10 + k;
      auto* w = new CWidget(0, 0, 0, 0, RGB(190, 220, 255));
      w->m_nLine = 1 + 2 * k;
      w->m_nColumn = 3;
      w->m_nWidth = 6;
      w->m_pBlock = amp;
      w->m_nBlockId = amp->m_nId;
      w->m_nParamId = params[k];
      msg->m_aWidgets[w->m_nLine - 1].Add(w);
    }
  }
  sim.Enter();
  auto* sheet = new CAllDisplayMsgTxts(u"Message texts", &sim.view);
  if (!sheet->CreateSheetWindow(&sim.view)) {
    state.SkipWithError("no display window");
    delete sheet;
    return;
  }
  for (int i = 0; i < sheet->GetPageCount(); ++i) sheet->SetActivePage(i);  // every page's window
  g_bDisplayDesign = FALSE;
  CRect rc;
  sheet->GetDisplayPage(0)->m_Grid.GetClientRect(&rc);
  CBitmap bitmap;
  CDC mem;
  mem.CreateCompatibleDC(nullptr);
  bitmap.CreateCompatibleBitmap(&mem, rc.Width(), rc.Height());
  mem.SelectObject(&bitmap);
  double seconds = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < sheet->GetPageCount(); ++i) sheet->GetDisplayPage(i)->m_Grid.OnDraw(&mem);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  state.counters["msgtext_display_pct_of_cycle"] =
      seconds / static_cast<double>(state.iterations()) / kCycleSeconds * 100.0;
  sheet->DestroyWindow();  // the sheet deletes itself
}

}  // namespace

BENCHMARK(BM_MessageDisplayRefresh);
