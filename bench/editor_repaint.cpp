// Repainting the reference program (about 1024 function blocks and their
// wires) the way the view paints: the whole diagram into the off-screen
// bitmap, clipped to the client area, then the blit to the window; once in
// editing and once in a running simulation, where the repaint evaluates the
// blocks too. The counters give one repaint as a per cent of the 25 ms
// simulation cycle.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include <QtGui/QImage>

#include "editor/FenraView.h"
#include "platform/ui/Afx.h"
#include "support/simulation/ReferenceProgram.h"
#include "support/simulation/ReferenceRoutes.h"

namespace {

constexpr double kCycleSeconds = 0.025;
constexpr int kClientWidth = 1600;
constexpr int kClientHeight = 1000;

// bSimulate: the view simulates a started run, so that every repaint also
// evaluates every block once and draws the live colours and values, as the
// 25 ms clock makes it do.
void RepaintReference(benchmark::State& state, float fZoom, const char* pszCounter, bool bSimulate = false) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  AfxEnsureToolkit();
  simtest::SimDoc sim;
  const simtest::ReferenceCounts counts = simtest::BuildReferenceFbd(sim, MAX_FUNCTION_BLOCKS);
  simtest::RouteWires(sim.doc);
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
  if (bSimulate) sim.Enter();

  double dSeconds = 0;
  int nPass = 0;
  for (auto _ : state) {
    if (bSimulate) {
      simtest::DriveReferenceInputs(sim, nPass++);
      sim.clock()->OnPeriod();
    }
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
void BM_RepaintSimulatingZoom100(benchmark::State& state) {
  RepaintReference(state, 1.0f, "repaint_sim_pct_of_cycle_zoom100", true);
}
void BM_RepaintSimulatingZoom25(benchmark::State& state) {
  RepaintReference(state, 0.25f, "repaint_sim_pct_of_cycle_zoom25", true);
}

BENCHMARK(BM_RepaintZoom100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintZoom25)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintSimulatingZoom100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintSimulatingZoom25)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
