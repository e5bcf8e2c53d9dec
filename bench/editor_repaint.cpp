// Repainting the reference program (about 1024 function blocks and their
// wires) the way the view paints: the whole diagram into the off-screen
// bitmap, clipped to the client area, then the blit to the window; once in
// editing and once in a running simulation, where each pass the clock asks
// for evaluates the blocks and repaints what it changed over the picture of
// the last pass. The counters give one repaint as a per cent of the 25 ms
// simulation cycle. In simulation the three simulation panels are open
// beside the view and updated as in a program window.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include <QtGui/QImage>
#include <QtWidgets/QWidget>

#include "editor/FenraView.h"
#include "platform/ui/Afx.h"
#include "platform/ui/Resource.h"
#include "res/ResourceScripts.h"
#include "simulation/SimControlDlg.h"
#include "simulation/SimHost.h"
#include "simulation/SimIODlg.h"
#include "support/simulation/ReferenceProgram.h"
#include "support/simulation/ReferenceRoutes.h"

namespace {

constexpr double kCycleSeconds = 0.025;
constexpr int kClientWidth = 1600;
constexpr int kClientHeight = 1000;

// The Simulation Control, Inputs and Outputs panels open in a window of their
// own, serving the view as a program window does: the blocks update the
// input and output controls during the pass, the control panel shows the
// clock and the step state after it.
class PanelHost : public CSimulationHost {
 public:
  explicit PanelHost(CFenraView* pView) {
    if (!AfxGetResources().FindDialog(IDD_SIM_CONTROL))
      for (const char* const* p = FenraResourceScripts(); *p; ++p) AfxGetResources().LoadScript(*p, nullptr);
    m_window.CreateEx(0, nullptr, u"panels", WS_VISIBLE, CRect(0, 0, 1800, 60), nullptr, 0);
    m_control.m_pView = m_inputs.m_pView = m_outputs.m_pView = pView;
    pView->SetSimulationHost(this);
    m_pView = pView;
  }
  ~PanelHost() override {
    if (m_pView->IsSimulating()) m_pView->OnSimulation();
    m_pView->SetSimulationHost(nullptr);
  }
  // The panels are made once the program is in simulation mode.
  void CreatePanels() {
    m_control.Create(&m_window);
    m_inputs.Create(&m_window);
    m_outputs.Create(&m_window);
  }
  CSimClock* GetSimClock() override { return &m_clock; }
  CSimControlState* GetSimControlState() override { return &m_control.m_state; }
  void OnSimulationEntered(CFenraView*) override {}
  void OnSimulationLeft(CFenraView*) override {}
  void UpdateInputControl(CBlockObj* pBlock) override { m_inputs.UpdateInputControl(pBlock); }
  void UpdateOutputControl(CBlockObj* pBlock) override { m_outputs.UpdateOutputControl(pBlock); }
  // What the clock's tick does for the panels after a period.
  void Refresh() { m_control.RefreshFromState(); }

  CFenraView* m_pView = nullptr;
  CSimClock m_clock;
  CWnd m_window;
  CSimControlDlg m_control{nullptr};
  CSimInputDlg m_inputs{nullptr};
  CSimOutputDlg m_outputs{nullptr};
};

// bSimulate: the view simulates a started run, so that every repaint also
// evaluates every block once and draws the live colours and values, as the
// 25 ms clock makes it do; the three panels are open and follow the run.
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
  std::unique_ptr<PanelHost> pPanels;
  if (bSimulate) {
    pPanels = std::make_unique<PanelHost>(&sim.view);
    sim.Enter();
    pPanels->CreatePanels();
  }

  double dSeconds = 0;
  int nPass = 0;
  long long nChangedBlocks = 0, nChangedWires = 0;
  const CRect client(0, 0, kClientWidth, kClientHeight);
  if (bSimulate) {
    // The first pass paints everything: the picture later passes paint
    // over; the second draws that picture without its wires once, which
    // later passes keep up to date (as after any full repaint).
    for (int n = 0; n < 2; ++n) {
      simtest::DriveReferenceInputs(sim, nPass++);
      sim.clock()->OnPeriod();
      sim.view.InvalidatePass();
      sim.view.PaintPending(&screen, &mem, client);
    }
  }
  for (auto _ : state) {
    if (bSimulate) {
      simtest::DriveReferenceInputs(sim, nPass++);
      sim.clock()->OnPeriod();
      // A pass as the clock asks for it: what it changed is painted.
      const auto t0 = std::chrono::steady_clock::now();
      sim.view.InvalidatePass();
      sim.view.PaintPending(&screen, &mem, client);
      pPanels->Refresh();
      dSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      nChangedBlocks += sim.view.m_nPassChangedBlocks;
      nChangedWires += sim.view.m_nPassChangedWires;
      continue;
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
  if (bSimulate) {
    // The activity: the share of all blocks (and of the wires) whose drawing
    // a pass changed, on average.
    const double n = static_cast<double>(state.iterations());
    const std::string strCounter(pszCounter);
    const std::string strZoom = strCounter.substr(strCounter.rfind('_'));
    state.counters["sim_changed_blocks_pct" + strZoom] =
        nChangedBlocks / n / static_cast<double>(sim.doc.m_blockList.GetCount()) * 100.0;
    state.counters["sim_changed_wires_pct" + strZoom] =
        nChangedWires / n / static_cast<double>(sim.doc.m_lineList.GetCount()) * 100.0;
  }
}

void BM_RepaintZoom100(benchmark::State& state) { RepaintReference(state, 1.0f, "repaint_pct_of_cycle_zoom100"); }
void BM_RepaintZoom25(benchmark::State& state) { RepaintReference(state, 0.25f, "repaint_pct_of_cycle_zoom25"); }
void BM_RepaintSimulatingZoom100(benchmark::State& state) {
  RepaintReference(state, 1.0f, "repaint_sim_pct_of_cycle_zoom100", true);
}
void BM_RepaintSimulatingZoom25(benchmark::State& state) {
  RepaintReference(state, 0.25f, "repaint_sim_pct_of_cycle_zoom25", true);
}

// One cycle's update of the Inputs and Outputs panels for the reference
// program, every input switching: each input and output block hands its new
// state to its control (as the blocks do in the pass when their state
// changed), then the two panels paint.
void BM_PanelsUpdate(benchmark::State& state) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  AfxEnsureToolkit();
  simtest::SimDoc sim;
  simtest::BuildReferenceFbd(sim, MAX_FUNCTION_BLOCKS);
  PanelHost panels(&sim.view);
  sim.Enter();
  panels.CreatePanels();
  QImage image(900, 60, QImage::Format_ARGB32_Premultiplied);
  double dSeconds = 0;
  int nCycle = 0;
  for (auto _ : state) {
    ++nCycle;
    for (CBlockObj* b : panels.m_inputs.GetBlocks()) b->m_nOutput = nCycle & 1;
    for (CBlockObj* b : panels.m_outputs.GetBlocks()) b->m_nOutput = nCycle & 1;
    const auto t0 = std::chrono::steady_clock::now();
    for (CBlockObj* b : panels.m_inputs.GetBlocks()) panels.UpdateInputControl(b);
    for (CBlockObj* b : panels.m_outputs.GetBlocks()) panels.UpdateOutputControl(b);
    panels.m_inputs.GetWidget()->render(&image);
    panels.m_outputs.GetWidget()->render(&image);
    dSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  state.counters["panels_update_pct_of_cycle"] =
      dSeconds / static_cast<double>(state.iterations()) / kCycleSeconds * 100.0;
  state.counters["panel_controls"] =
      static_cast<double>(panels.m_inputs.GetBlocks().size() + panels.m_outputs.GetBlocks().size());
}

BENCHMARK(BM_RepaintZoom100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PanelsUpdate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintZoom25)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintSimulatingZoom100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintSimulatingZoom25)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
