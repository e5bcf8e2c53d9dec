// Repainting the reference program (about 1024 function blocks and their
// wires) the way the view paints: the whole diagram into the off-screen
// bitmap, clipped to the client area, then the blit to the window. The
// counters give one repaint as a per cent of the 25 ms simulation cycle.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include <QtGui/QImage>

#include "blocks/ConnectLine.h"
#include "editor/FenraView.h"
#include "platform/ui/Afx.h"
#include "support/simulation/ReferenceProgram.h"

namespace {

constexpr double kCycleSeconds = 0.025;
constexpr int kClientWidth = 1600;
constexpr int kClientHeight = 1000;

// Wires of the generated program come without routes: give each the
// three-segment route the wiring makes, from the output stub to the input stub.
void RouteWires(CFenraDoc& doc) {
  for (CObject* p : doc.m_lineList) {
    auto* w = static_cast<CConnectLineObj*>(p);
    if (w->m_route.GetSize() > 0 || !w->m_pSrcBlock || !w->m_pDstBlock) continue;
    const CBlockObj* s = w->m_pSrcBlock;
    const CBlockObj* d = w->m_pDstBlock;
    const POINT a{s->m_ptPos.x + s->m_nWidth + 5, s->GetPinY(w->m_nSrcPin)};
    const POINT b{d->m_ptPos.x - 5, d->GetPinY(w->m_nDstPin)};
    const int xMid = (a.x + b.x) / 2;
    for (const POINT& pt : {a, POINT{xMid, a.y}, POINT{xMid, b.y}, b}) w->m_route.Add(pt);
    w->m_ptStart = a;
    w->m_ptEnd = b;
  }
}

void RepaintReference(benchmark::State& state, float fZoom, const char* pszCounter) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  AfxEnsureToolkit();
  simtest::SimDoc sim;
  const simtest::ReferenceCounts counts = simtest::BuildReferenceFbd(sim, MAX_FUNCTION_BLOCKS);
  RouteWires(sim.doc);
  sim.doc.m_rcDiagram = {0, 0, 2200, 1400};
  sim.doc.m_fZoom = fZoom;

  CBitmap screenBitmap, memBitmap;
  CDC screen, mem;
  screen.CreateCompatibleDC(nullptr);
  screenBitmap.CreateCompatibleBitmap(&screen, kClientWidth, kClientHeight);
  screen.SelectObject(&screenBitmap);
  mem.CreateCompatibleDC(&screen);
  memBitmap.CreateCompatibleBitmap(&screen, kClientWidth, kClientHeight);
  mem.SelectObject(&memBitmap);
  sim.view.ApplyZoomMapping(&screen);
  sim.view.ApplyZoomMapping(&mem);

  double dSeconds = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    CRect box;
    screen.GetClipBox(&box);
    mem.SelectClipRgn(nullptr);
    mem.IntersectClipRect(&box);
    sim.view.OnDraw(&mem);
    screen.BitBlt(box.left, box.top, box.Width(), box.Height(), &mem, box.left, box.top, SRCCOPY);
    dSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  // FENRA_REPAINT_IMAGE=prefix saves the last repaint as prefix<counter>.png
  // (to compare the drawing before and after a change, pixel by pixel).
  if (const char* pszPrefix = std::getenv("FENRA_REPAINT_IMAGE"))
    memBitmap.GetImage()->save(QString::fromUtf8(pszPrefix) + QString::fromUtf8(pszCounter) + ".png");
  state.counters[pszCounter] = dSeconds / static_cast<double>(state.iterations()) / kCycleSeconds * 100.0;
  state.counters["function_blocks"] = counts.nFunctionBlocks;
  state.counters["wires"] = static_cast<double>(sim.doc.m_lineList.GetCount());
}

void BM_RepaintZoom100(benchmark::State& state) { RepaintReference(state, 1.0f, "repaint_pct_of_cycle_zoom100"); }
void BM_RepaintZoom25(benchmark::State& state) { RepaintReference(state, 0.25f, "repaint_pct_of_cycle_zoom25"); }

BENCHMARK(BM_RepaintZoom100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintZoom25)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
