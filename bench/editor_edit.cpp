// Editing the reference program (about 1024 function blocks with their
// wires): moving a selection of 100 blocks by one grid step, deleting 100
// selected blocks, each with its undo snapshot and the repaint (and moving
// every block of the program with one arrow key), and painting
// a full toolbox page. The counters give each as a per cent of a 16.7 ms
// frame; so does copying and pasting 200 blocks with their wires.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <vector>

#include "blocks/ConnectLine.h"
#include "document/DocFile.h"
#include "editor/FenraView.h"
#include "editor/WorkspaceView.h"
#include "platform/ui/Afx.h"
#include "platform/ui/Resource.h"
#include "res/ResourceScripts.h"
#include "shell/core/Catalogue.h"
#include "support/simulation/ReferenceProgram.h"
#include "support/simulation/ReferenceRoutes.h"

namespace {

constexpr double kFrameSeconds = 0.0167;
constexpr int kClientWidth = 1600;
constexpr int kClientHeight = 1000;
constexpr int kSelected = 100;
constexpr int kGridStep = 5;

using Clock = std::chrono::steady_clock;

void EnsureToolkit() {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  AfxEnsureToolkit();
  if (AfxLoadString(450).IsEmpty())
    for (const char* const* p = FenraResourceScripts(); *p; ++p) AfxGetResources().LoadScript(*p, nullptr);
}

// The off-screen bitmap and window image the view paints through.
struct Screen {
  explicit Screen(CFenraView& view) {
    screen.CreateCompatibleDC(nullptr);
    screenBitmap.CreateCompatibleBitmap(&screen, kClientWidth, kClientHeight);
    screen.SelectObject(&screenBitmap);
    mem.CreateCompatibleDC(&screen);
    memBitmap.CreateCompatibleBitmap(&screen, kClientWidth, kClientHeight);
    mem.SelectObject(&memBitmap);
    view.ApplyZoomMapping(&screen);
    view.ApplyZoomMapping(&mem);
  }
  // What the view invalidated since the last repaint, painted as the view
  // paints it in a window.
  void Repaint(CFenraView& view) {
    CRgn rgn;
    view.TakePendingPaint(&rgn, CRect(0, 0, kClientWidth, kClientHeight));
    view.PaintRegion(&screen, &mem, rgn);
  }
  CBitmap screenBitmap, memBitmap;
  CDC screen, mem;
};

// The times of moves: the move itself, its undo snapshot, the repaint.
struct MoveTimes {
  template <class Move>
  void Step(CFenraView& view, Screen& screen, Move move) {
    const auto t0 = Clock::now();
    move();
    const auto t1 = Clock::now();
    view.SaveUndoSnapshot();
    const auto t2 = Clock::now();
    screen.Repaint(view);
    const auto t3 = Clock::now();
    dMove += std::chrono::duration<double>(t1 - t0).count();
    dSnapshot += std::chrono::duration<double>(t2 - t1).count();
    dRepaint += std::chrono::duration<double>(t3 - t2).count();
  }
  double Total() const { return dMove + dSnapshot + dRepaint; }
  double dMove = 0, dSnapshot = 0, dRepaint = 0;
};

void BuildReference(simtest::SimDoc& sim) {
  simtest::BuildReferenceFbd(sim, MAX_FUNCTION_BLOCKS);
  simtest::RouteWires(sim.doc);
  sim.doc.m_rcDiagram = {0, 0, 2200, 3000};
}

// Every tenth function block, up to kSelected, becomes the selection.
void SelectSpread(CFenraView& view) {
  view.ClearSelection(SELECTION_ALL);
  int n = 0, nSelected = 0;
  for (CObject* p : view.GetDocument()->m_blockList) {
    auto* b = static_cast<CBlockObj*>(p);
    if (CFenraDoc::GetBlockCategory(b->m_nType) != 2 || n++ % 10 || nSelected == kSelected) continue;
    view.SelectObject(b);
    ++nSelected;
  }
}

void BM_EditMove(benchmark::State& state) {
  EnsureToolkit();
  simtest::SimDoc sim;
  BuildReference(sim);
  Screen screen(sim.view);
  SelectSpread(sim.view);
  MoveTimes times;
  int nDirection = 1;
  for (auto _ : state) {
    times.Step(sim.view, screen, [&] { sim.view.MoveSelection(kGridStep * nDirection, 0, nullptr); });
    nDirection = -nDirection;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["edit_move_pct_of_frame"] = times.Total() / n / kFrameSeconds * 100.0;
  // Its parts: the move itself, the undo snapshot, the repaint.
  state.counters["move_only_ms"] = times.dMove / n * 1000.0;
  state.counters["snapshot_ms"] = times.dSnapshot / n * 1000.0;
  state.counters["repaint_ms"] = times.dRepaint / n * 1000.0;
  state.counters["selected_blocks"] = static_cast<double>(sim.view.m_selBlocks.GetCount());
  state.counters["wires"] = static_cast<double>(sim.doc.m_lineList.GetCount());
}

// Every block of the reference program selected (Select All), one arrow key
// moves them all: the move, its undo snapshot and the repaint of what it
// changed, as a per cent of a frame. The outputs and flags, which the
// reference program leaves on top of each other at (0, 0), stand in a column
// of their own right of the function blocks: a selection in the margins of
// the sheet would be stepped back at once.
void BM_EditMoveAll(benchmark::State& state) {
  EnsureToolkit();
  simtest::SimDoc sim;
  simtest::BuildReferenceFbd(sim, MAX_FUNCTION_BLOCKS);
  int nPlaced = 0;
  for (CObject* p : sim.doc.m_blockList) {
    auto* b = static_cast<CBlockObj*>(p);
    if (b->m_ptPos.x == 0 && b->m_ptPos.y == 0) b->m_ptPos = {2120, 20 + 45 * nPlaced++};
  }
  simtest::RouteWires(sim.doc);
  sim.doc.m_rcDiagram = {0, 0, 2200, 3000};
  sim.view.UpdateScrollSizes();
  Screen screen(sim.view);
  sim.view.OnEditSelectAll();
  screen.Repaint(sim.view);
  MoveTimes times;
  UINT nKey = VK_RIGHT;
  const POINT ptFirst = static_cast<const CBlockObj*>(sim.doc.m_blockList.GetHead())->m_ptPos;
  int nSteps = 0;
  for (auto _ : state) {
    times.Step(sim.view, screen, [&] { sim.view.OnKeyDown(nKey, 1, 0); });
    nSteps += nKey == VK_RIGHT ? 1 : -1;
    nKey = nKey == VK_RIGHT ? VK_LEFT : VK_RIGHT;
  }
  // A step taken back (or none) would time two moves (or none) per key.
  const CBlockObj* pFirst = static_cast<const CBlockObj*>(sim.doc.m_blockList.GetHead());
  if (pFirst->m_ptPos.x != ptFirst.x + nSteps) {
    state.SkipWithError("the arrow keys did not move the selection");
    return;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["edit_move_all_pct_of_frame"] = times.Total() / n / kFrameSeconds * 100.0;
  state.counters["move_all_only_ms"] = times.dMove / n * 1000.0;
  state.counters["move_all_snapshot_ms"] = times.dSnapshot / n * 1000.0;
  state.counters["move_all_repaint_ms"] = times.dRepaint / n * 1000.0;
  state.counters["move_all_selected_blocks"] = static_cast<double>(sim.view.m_selBlocks.GetCount());
}

void BM_EditDelete(benchmark::State& state) {
  EnsureToolkit();
  simtest::SimDoc sim;
  BuildReference(sim);
  CMemFile file;
  WriteDocument(sim.doc, file);
  const std::vector<BYTE> bytes = file.Detach();
  Screen screen(sim.view);
  double dSeconds = 0;
  int nBefore = 0, nSelected = 0;
  for (auto _ : state) {
    // A fresh copy of the program with its selection, untimed.
    ReadDocumentBytes(sim.doc, bytes.data(), bytes.size(), nullptr);
    sim.view.m_pCurBlock = nullptr;
    sim.view.m_pCurLine = nullptr;
    sim.view.m_pCurComment = nullptr;
    sim.view.m_selBlocks.RemoveAll();
    sim.view.m_selLines.RemoveAll();
    sim.view.m_selComments.RemoveAll();
    SelectSpread(sim.view);
    nBefore = sim.doc.m_blockList.GetCount();
    nSelected = sim.view.m_selBlocks.GetCount();
    const auto t0 = Clock::now();
    sim.view.OnEditClear();
    screen.Repaint(sim.view);
    dSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
  }
  // A delete that took nothing away would time nothing.
  if (nSelected == 0 || sim.doc.m_blockList.GetCount() != nBefore - nSelected) {
    state.SkipWithError("the selected blocks were not deleted");
    return;
  }
  state.counters["edit_delete_pct_of_frame"] =
      dSeconds / static_cast<double>(state.iterations()) / kFrameSeconds * 100.0;
  state.counters["blocks_left"] = static_cast<double>(sim.doc.m_blockList.GetCount());
}

// Copy and Paste of 200 function blocks with the wires among them in the
// reference program (824 function blocks before, 1024 after the paste):
// the records, the checks, the renumbering, the reconnection, the undo
// snapshot and the repaint.
void BM_CopyPaste(benchmark::State& state) {
  constexpr int kCopied = 200;
  EnsureToolkit();
  // A refusal would show a message box: it is logged instead.
  CTestAnswers::Enable(true);
  CTestAnswers::Reset();
  simtest::SimDoc sim;
  simtest::BuildReferenceFbd(sim, MAX_FUNCTION_BLOCKS - kCopied);
  simtest::RouteWires(sim.doc);
  sim.doc.m_rcDiagram = {0, 0, 2200, 3000};
  CMemFile file;
  WriteDocument(sim.doc, file);
  const std::vector<BYTE> bytes = file.Detach();
  Screen screen(sim.view);
  double dSeconds = 0;
  int nPasted = 0, nWires = 0, nCopiedLast = -1;
  for (auto _ : state) {
    ReadDocumentBytes(sim.doc, bytes.data(), bytes.size(), nullptr);
    sim.view.m_pCurBlock = nullptr;
    sim.view.m_pCurLine = nullptr;
    sim.view.m_pCurComment = nullptr;
    sim.view.m_selBlocks.RemoveAll();
    sim.view.m_selLines.RemoveAll();
    sim.view.m_selComments.RemoveAll();
    int n = 0;
    for (CObject* p : sim.doc.m_blockList) {
      auto* b = static_cast<CBlockObj*>(p);
      // Message texts, shift registers and analog filters have program-wide
      // limits that the reference program uses up.
      const bool bLimited = b->m_nType == BLOCK_TYPE_MSGTEXT || b->m_nType == BLOCK_TYPE_SREG ||
                            b->m_nType == BLOCK_TYPE_AFILTER;
      if (CFenraDoc::GetBlockCategory(b->m_nType) != 2 || bLimited || n == kCopied) continue;
      sim.view.SelectObject(b);
      ++n;
    }
    for (CObject* p : sim.doc.m_lineList) {
      auto* w = static_cast<CConnectLineObj*>(p);
      if (w->m_pSrcBlock && w->m_pSrcBlock->m_bSelected && w->m_pDstBlock && w->m_pDstBlock->m_bSelected)
        sim.view.SelectObject(w);
    }
    sim.view.m_ptLastClick = {1200, 2000};
    const int nBlocksBefore = sim.doc.m_blockList.GetCount();
    const int nLinesBefore = sim.doc.m_lineList.GetCount();
    const auto t0 = Clock::now();
    const std::vector<BYTE> records = sim.view.CopySelection();
    sim.view.PasteRecords(records.data(), records.size());
    screen.Repaint(sim.view);
    dSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
    nPasted = sim.doc.m_blockList.GetCount() - nBlocksBefore;
    nCopiedLast = n;
    nWires = sim.doc.m_lineList.GetCount() - nLinesBefore;
  }
  for (const CModalRecord& r : CTestAnswers::Log()) state.SetLabel(r.text.ToUtf8());
  const bool bRefused = !CTestAnswers::Log().empty();
  CTestAnswers::Enable(false);
  // A refused paste would time only the refusal.
  if (bRefused || nPasted != nCopiedLast) {
    state.SkipWithError("the paste did not add the copied blocks");
    return;
  }
  state.counters["paste_pct_of_frame"] = dSeconds / static_cast<double>(state.iterations()) / kFrameSeconds * 100.0;
  state.counters["pasted_blocks"] = nPasted;
  state.counters["pasted_wires"] = nWires;
  state.counters["function_blocks_after"] = sim.doc.CountNumberedBlocks();
}

void BM_ToolboxPaint(benchmark::State& state) {
  EnsureToolkit();
  InitToolboxCategories();
  const WORD wOld = g_wHardwareCode;
  g_wHardwareCode = 0x5201;  // the longest "Misc" page: 27 entries
  CWorkspaceView page;
  page.m_nCategory = 3;
  page.m_nSelectedType = 818;
  CDC target;
  target.CreateCompatibleDC(nullptr);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(&target, 200, 1300);
  target.SelectObject(&bitmap);
  double dSeconds = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    page.OnDraw(&target);
    dSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
  }
  g_wHardwareCode = wOld;
  state.counters["toolbox_paint_pct_of_frame"] =
      dSeconds / static_cast<double>(state.iterations()) / kFrameSeconds * 100.0;
}

}  // namespace

BENCHMARK(BM_EditMove)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditMoveAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditDelete)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyPaste)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToolboxPaint)->Unit(benchmark::kMillisecond);
