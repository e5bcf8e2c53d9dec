// Wiring on the reference program (about 1024 function blocks and their
// wires): the target check that runs on every mouse move while a wire is
// drawn (compatibility and the loop test, for a free input at the head of
// the program with the wire coming from its last block, the longest search),
// one mouse move while a wire's end is dragged with the repaint it causes,
// and a wire drawn with two clicks, its undo snapshot included. The counters
// give a per cent of a 16.7 ms frame, and milliseconds.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include "blocks/ConnectLine.h"
#include "editor/FenraView.h"
#include "platform/ui/Afx.h"
#include "support/simulation/ReferenceProgram.h"
#include "support/simulation/ReferenceRoutes.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr int kClientWidth = 1600;
constexpr int kClientHeight = 1000;

struct Reference {
  Reference() {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    AfxEnsureToolkit();
    simtest::BuildReferenceFbd(sim, MAX_FUNCTION_BLOCKS);
    simtest::RouteWires(sim.doc);
    sim.doc.m_rcDiagram = {0, 0, 2200, 1400};
    for (CObject* p : sim.doc.m_blockList) {
      auto* b = static_cast<CBlockObj*>(p);
      if (CFenraDoc::GetBlockCategory(b->m_nType) != 2) continue;
      if (!first) first = b;
      last = b;
    }
    // The head's input 0 is freed, so that a wire may end there.
    for (CObject* p : sim.doc.m_lineList) {
      auto* w = static_cast<CConnectLineObj*>(p);
      if ((w->m_pDstBlock == first && w->m_nDstPin == 0) || (w->m_pSrcBlock == first && w->m_nSrcPin == 0)) {
        sim.doc.m_lineList.RemoveAt(sim.doc.m_lineList.Find(w));
        delete w;
        break;
      }
    }
    first->m_nSrcId[0] = SRC_UNCONNECTED;
  }
  POINT Pin(CBlockObj* b, int nPin) {
    RECT rc{};
    sim.doc.GetPinPoint(&rc, b, nPin);
    return {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
  }
  simtest::SimDoc sim;
  CBlockObj* first = nullptr;
  CBlockObj* last = nullptr;
};

double Seconds(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_ConnectTargetCheck(benchmark::State& state) {
  Reference r;
  CFenraView& v = r.sim.view;
  v.m_nEditMode = EDIT_MODE_CONNECT;
  const POINT from = r.Pin(r.last, BLOCK_FIRST_OUTPUT);
  v.ConnectPins(from.x, from.y, r.last, BLOCK_FIRST_OUTPUT, FALSE);
  const POINT to = r.Pin(r.first, 0);
  double dSeconds = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(v.CheckWireTargetText(to));
    dSeconds += Seconds(t0);
  }
  state.counters["connect_check_pct_of_frame"] = dSeconds / static_cast<double>(state.iterations()) / kFrameSeconds * 100.0;
  state.counters["target_state"] = v.m_nWireTargetState;
}

void BM_WireEndDrag(benchmark::State& state) {
  Reference r;
  CFenraView& v = r.sim.view;
  CBitmap bitmap;
  CDC mem;
  mem.CreateCompatibleDC(nullptr);
  bitmap.CreateCompatibleBitmap(&mem, kClientWidth, kClientHeight);
  mem.SelectObject(&bitmap);
  v.ApplyZoomMapping(&mem);
  auto* w = static_cast<CConnectLineObj*>(r.sim.doc.m_lineList.GetTail());
  v.m_nEditMode = EDIT_MODE_DRAG_WIRE;
  v.m_pCurLine = w;
  w->m_bSelected = 1;
  v.m_selLines.AddTail(w);
  w->m_bEndDrag = 1;
  w->m_nDragEnd = 1;
  const POINT a = r.Pin(r.first, 0);
  int n = 0;
  double dSeconds = 0;
  for (auto _ : state) {
    const CPoint pt(a.x + (n & 7), a.y + ((n >> 3) & 7));
    ++n;
    const auto t0 = std::chrono::steady_clock::now();
    v.OnMouseMove(MK_LBUTTON, pt);
    mem.SelectClipRgn(nullptr);
    mem.IntersectClipRect(0, 0, kClientWidth, kClientHeight);
    v.OnDraw(&mem);
    dSeconds += Seconds(t0);
  }
  state.counters["wire_drag_pct_of_frame"] = dSeconds / static_cast<double>(state.iterations()) / kFrameSeconds * 100.0;
}

void BM_ConnectWithSnapshot(benchmark::State& state) {
  Reference r;
  CFenraView& v = r.sim.view;
  v.m_nEditMode = EDIT_MODE_CONNECT;
  CBlockObj* gate = r.sim.Add(BLOCK_TYPE_OUT);
  gate->m_ptPos = {2100, 1300};
  const POINT from = r.Pin(r.last, BLOCK_FIRST_OUTPUT), to = r.Pin(gate, 0);
  double dSeconds = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    v.ConnectPins(from.x, from.y, nullptr, -1, FALSE);
    v.ConnectPins(to.x, to.y, nullptr, -1, FALSE);
    dSeconds += Seconds(t0);
    state.PauseTiming();
    if (r.sim.doc.m_lineList.GetTail() && static_cast<CConnectLineObj*>(r.sim.doc.m_lineList.GetTail())->m_pDstBlock == gate) {
      delete r.sim.doc.m_lineList.RemoveTail();
      gate->m_nSrcId[0] = SRC_UNCONNECTED;
    }
    state.ResumeTiming();
  }
  state.counters["connect_with_snapshot_ms"] = dSeconds / static_cast<double>(state.iterations()) * 1000.0;
}

}  // namespace

BENCHMARK(BM_ConnectTargetCheck)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WireEndDrag)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConnectWithSnapshot)->Unit(benchmark::kMillisecond)->Iterations(20);
