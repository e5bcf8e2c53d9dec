// Printing the reference program (about 1024 function blocks and their
// wires): drawing the whole sheet at zoom 1.0 and copying it into the print
// picture, against one screen repaint of the same program the way the view
// paints (the ratio of the two); the picture's snapshot file is written and
// timed apart, as the disk makes it vary from run to run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include "editor/FenraView.h"
#include "platform/ui/Afx.h"
#include "support/simulation/ReferenceProgram.h"
#include "support/simulation/ReferenceRoutes.h"

namespace {

constexpr int kClientWidth = 1600;
constexpr int kClientHeight = 1000;

using Clock = std::chrono::steady_clock;

void BM_PrintCaptureOverRepaint(benchmark::State& state) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  AfxEnsureToolkit();
  simtest::SimDoc sim;
  const simtest::ReferenceCounts counts = simtest::BuildReferenceFbd(sim, MAX_FUNCTION_BLOCKS);
  simtest::RouteWires(sim.doc);
  sim.doc.m_rcDiagram = {0, 0, 2200, 1400};
  sim.doc.m_fZoom = 1.0f;
  sim.view.UpdateScrollSizes();

  // The screen: the client area and the view's off-screen bitmap.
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

  double dCapture = 0, dFile = 0, dRepaint = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    sim.view.DrawCapture();
    dCapture += std::chrono::duration<double>(Clock::now() - t0).count();
    t0 = Clock::now();
    sim.view.m_capture.WriteSnapshot();
    dFile += std::chrono::duration<double>(Clock::now() - t0).count();

    t0 = Clock::now();
    // The whole client area, as a repaint of the window paints it.
    CRect box;
    screen.GetClipBox(&box);
    mem.SelectClipRgn(nullptr);
    mem.IntersectClipRect(&box);
    sim.view.OnDraw(&mem);
    screen.BitBlt(box.left, box.top, box.Width(), box.Height(), &mem, box.left, box.top, SRCCOPY);
    dRepaint += std::chrono::duration<double>(Clock::now() - t0).count();
  }
  state.counters["print_capture_over_repaint_x"] = dCapture / dRepaint;
  state.counters["print_capture_ms"] = dCapture / static_cast<double>(state.iterations()) * 1000.0;
  state.counters["print_file_ms"] = dFile / static_cast<double>(state.iterations()) * 1000.0;
  state.counters["function_blocks"] = counts.nFunctionBlocks;
}

BENCHMARK(BM_PrintCaptureOverRepaint)->Unit(benchmark::kMillisecond);

}  // namespace
