// Simulation passes repaint only what their evaluation changed over the
// picture of the last pass: after every pass the window shows exactly what a
// full repaint of the same pass shows, at several zooms, with timers running,
// analog values changing and a block marked as the current one; and what
// changes the picture (colours, page layout, zoom, scrolling) makes the next
// pass paint everything.
#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "blocks/BlockComment.h"
#include "blocks/BlockTime.h"
#include "editor/FenraView.h"
#include "paint_window.h"
#include "platform/ui/Afx.h"
#include "support/input/SyntheticInput.h"
#include "support/simulation/ReferenceProgram.h"
#include "support/simulation/ReferenceRoutes.h"

namespace {

using drawtest::FirstDifference;

constexpr int kWidth = 1000;
constexpr int kHeight = 700;

// A comment of the size and text given centred on the longest segment of a
// route of two points or more.
void AddCommentAcross(CFenraDoc& doc, const CPointArray& r, SIZE size, const char16_t* pszText, int nLines) {
  auto length = [&](int k) { return std::abs(r[k].x - r[k - 1].x) + std::abs(r[k].y - r[k - 1].y); };
  int nLongest = 1;
  for (int k = 2; k < r.GetSize(); ++k)
    if (length(k) > length(nLongest)) nLongest = k;
  const POINT a = r[nLongest - 1], b = r[nLongest];
  auto* pComment = new CBlockComment;
  pComment->m_ptPos = {(a.x + b.x - size.cx) / 2, (a.y + b.y - size.cy) / 2};
  pComment->m_size = size;
  pComment->m_strText = pszText;
  pComment->m_nLines = nLines;
  doc.AddComment(pComment);
}

// A window's image and the view's off-screen bitmap, painted as the view
// paints in a window.
struct Window : drawtest::OffscreenWindow {
  explicit Window(CFenraView& view) : OffscreenWindow(view, kWidth, kHeight) {}
  void Paint(CFenraView& view) { view.PaintPending(&screen, &mem, CRect(0, 0, kWidth, kHeight)); }
};

// A program of every block family in simulation, with junction dots where
// wires of one output part; the on-delay timer nearest the top left corner
// (in view at every zoom) is the current block, a wire from an input is
// selected and another lies under a comment.
struct SimRun {
  simtest::SimDoc sim;
  CBlockObj* pTimer = nullptr;
  CConnectLineObj* pSelected = nullptr;

  explicit SimRun(float fZoom) {
    simtest::BuildAllFamiliesFbd(sim, 300);
    simtest::RouteWires(sim.doc);
    // Junction dots where wires from one output part.
    for (CObject* p : sim.doc.m_lineList) {
      auto* w = static_cast<CConnectLineObj*>(p);
      sim.view.UpdateJunctions(w, w->m_pSrcBlock, TRUE, w->m_nSrcPin);
    }
    // Of the wires from inputs (which change colour as the inputs switch)
    // with bends and without dots, the two nearest the top left corner: one
    // selected, one under a comment.
    std::vector<CConnectLineObj*> fromInputs;
    for (CObject* p : sim.doc.m_lineList) {
      auto* w = static_cast<CConnectLineObj*>(p);
      bool bDots = false;
      for (int j = 0; j < w->m_junctions.GetSize(); ++j) bDots = bDots || w->IsJunctionSet(j);
      if (w->m_pSrcBlock && w->m_pSrcBlock->m_nType == BLOCK_TYPE_IN && w->m_route.GetSize() >= 4 && !bDots)
        fromInputs.push_back(w);
    }
    auto corner = [](const CConnectLineObj* w) { return w->m_route[1].x + w->m_route[1].y; };
    std::sort(fromInputs.begin(), fromInputs.end(),
              [&](const CConnectLineObj* a, const CConnectLineObj* b) { return corner(a) < corner(b); });
    EXPECT_GE(fromInputs.size(), 2u);
    if (fromInputs.size() >= 2) {
      pSelected = fromInputs[0];
      // (Over the middle of its longest segment, away from the blocks.)
      AddCommentAcross(sim.doc, fromInputs[1]->m_route, {60, 16}, u"Pump", 1);
    }
    sim.doc.m_rcDiagram = {0, 0, 4096, 3072};
    sim.doc.m_fZoom = fZoom;
    sim.view.UpdateScrollSizes();
    sim.Enter();
    for (CObject* p : sim.doc.m_blockList) {
      auto* b = static_cast<CBlockObj*>(p);
      if (b->m_nType == BLOCK_TYPE_DPR &&
          (!pTimer || b->m_ptPos.x + b->m_ptPos.y < pTimer->m_ptPos.x + pTimer->m_ptPos.y))
        pTimer = b;
    }
    sim.view.m_pCurBlock = pTimer;
    // (Entering simulation ends any selection.)
    if (pSelected) pSelected->m_bSelected = 1;
  }
  ~SimRun() { sim.Leave(); }
  // The inputs of pass nPass, then 25 ms of the clock.
  void Step(int nPass) {
    simtest::DriveReferenceInputs(sim, nPass);
    simtest::DriveReferenceAnalogInputs(sim, nPass);
    sim.clock()->OnPeriod();
  }
  // The last pass drawn whole again (it evaluates nothing) into the window.
  void DrawLastPassWhole(Window& window) {
    sim.view.RepaintPassRects(&window.screen, &window.mem, CRect(0, 0, kWidth, kHeight), {RECT{0, 0, kWidth, kHeight}});
  }
};

class SimPassRepaint : public ::testing::TestWithParam<float> {
 protected:
  void SetUp() override { AfxEnsureToolkit(); }
};

// Every fourth pass the view is told to repaint everything (the pass then
// draws each block as its step runs); the others paint over the picture.
// After each, the window equals the pass drawn whole from what its steps
// noted: so the passes painted in part equal full repaints, and the whole
// drawing from the notes equals the drawing the steps make.
TEST_P(SimPassRepaint, EveryPassShowsWhatAFullRepaintShows) {
  SimRun run(GetParam());
  ASSERT_NE(run.pTimer, nullptr);
  Window shown(run.sim.view), whole(run.sim.view);
  const int nBlocks = run.sim.doc.m_blockList.GetCount();
  int nPartialPasses = 0, nPassesWithChanges = 0;
  bool bTimerText = false;
  for (int nPass = 0; nPass < 24; ++nPass) {
    const std::string what = "pass " + std::to_string(nPass);
    // Colours and page layout changed without a word to the view: its
    // picture no longer holds.
    if (nPass == 9) run.sim.view.m_crBackground = RGB(200, 220, 200);
    if (nPass == 15) run.sim.doc.m_nPageLayout[0] = 2;
    const bool bFull = nPass % 4 == 0;
    run.Step(nPass);
    const BOOL bPicture = run.sim.view.HasPassPicture();
    if (bFull) run.sim.view.InvalidateView();
    run.sim.view.InvalidatePass();
    shown.Paint(run.sim.view);
    run.DrawLastPassWhole(whole);
    ASSERT_EQ(FirstDifference(shown.Image(), whole.Image()), "") << what << (bFull ? " (full)" : "");
    if (!bFull && bPicture && nPass != 9 && nPass != 15) {
      ++nPartialPasses;
      EXPECT_LT(run.sim.view.m_nPassChangedBlocks, nBlocks / 2) << what;
      if (run.sim.view.m_nPassChangedBlocks > 0) ++nPassesWithChanges;
    }
    bTimerText = bTimerText || !run.pTimer->m_strValueText.IsEmpty();
  }
  // Every pass but the full ones and those after an unannounced change
  // painted over the last one's picture, and most of them changed something.
  EXPECT_EQ(nPartialPasses, 16);
  EXPECT_GT(nPassesWithChanges, 12);
  EXPECT_TRUE(bTimerText);
  // Some wires have junction dots.
  int nDots = 0;
  for (CObject* p : run.sim.doc.m_lineList)
    for (int j = 0; j < static_cast<CConnectLineObj*>(p)->m_junctions.GetSize(); ++j)
      nDots += static_cast<CConnectLineObj*>(p)->IsJunctionSet(j) ? 1 : 0;
  EXPECT_GT(nDots, 10);
}

// A block whose colours go back and forth takes its look area from what the
// picture showed there before, while the looks of all else drawn there are
// as they were then: over many passes without a full repaint, each pass
// still equals the pass drawn whole, and many look areas came from before.
// The selected wire is let go and selected again on the way (the picture of
// which wire shows where follows).
TEST_P(SimPassRepaint, LookAreasPutInAgainShowWhatAFullRepaintShows) {
  SimRun run(GetParam());
  ASSERT_NE(run.pSelected, nullptr);
  Window shown(run.sim.view), whole(run.sim.view);
  int nPutIn = 0, nChanged = 0;
  for (int nPass = 0; nPass < 30; ++nPass) {
    if (nPass == 10 || nPass == 20) run.pSelected->m_bSelected = nPass == 20;
    run.Step(nPass);
    run.sim.view.InvalidatePass();
    shown.Paint(run.sim.view);
    run.DrawLastPassWhole(whole);
    ASSERT_EQ(FirstDifference(shown.Image(), whole.Image()), "") << "pass " << nPass;
    nPutIn += run.sim.view.m_nPassLookSprites;
    nChanged += run.sim.view.m_nPassChangedBlocks;
  }
  // (Fewer blocks show at 150 %.)
  EXPECT_GE(nPutIn, GetParam() > 1 ? 5 : 100) << nChanged;
}

INSTANTIATE_TEST_SUITE_P(Zooms, SimPassRepaint, ::testing::Values(1.0f, 0.25f, 1.5f));

// What lies over the wires stays over them when they change colour: comments
// across wires that change with the inputs. No wire is selected, so the
// wires' colours go into their own pixels wherever nothing lies over them.
class SimPassOverWires : public ::testing::TestWithParam<float> {
 protected:
  void SetUp() override { AfxEnsureToolkit(); }
};

TEST_P(SimPassOverWires, CommentsStayOverTheWires) {
  const float fZoom = GetParam();
  simtest::SimDoc sim;
  simtest::BuildAllFamiliesFbd(sim, 120);
  simtest::RouteWires(sim.doc);
  // A comment across the longest segment of every third wire.
  int nComments = 0, nWire = 0;
  for (CObject* p : sim.doc.m_lineList) {
    const CPointArray& r = static_cast<CConnectLineObj*>(p)->m_route;
    if (nWire++ % 3 != 0 || r.GetSize() < 2) continue;
    AddCommentAcross(sim.doc, r, {40, 14}, u"Ib\r\nlk", 2);
    ++nComments;
  }
  ASSERT_GT(nComments, 10);
  sim.doc.m_rcDiagram = {0, 0, 4096, 3072};
  sim.doc.m_fZoom = fZoom;
  sim.view.UpdateScrollSizes();
  sim.Enter();
  Window shown(sim.view), whole(sim.view);
  int nChangedWires = 0;
  for (int nPass = 0; nPass < 12; ++nPass) {
    simtest::DriveReferenceInputs(sim, nPass);
    sim.clock()->OnPeriod();
    sim.view.InvalidatePass();
    shown.Paint(sim.view);
    sim.view.RepaintPassRects(&whole.screen, &whole.mem, CRect(0, 0, kWidth, kHeight), {RECT{0, 0, kWidth, kHeight}});
    ASSERT_EQ(FirstDifference(shown.Image(), whole.Image()), "") << "pass " << nPass;
    if (nPass > 1) nChangedWires += sim.view.m_nPassChangedWires;
  }
  EXPECT_GT(nChangedWires, 20);
  sim.Leave();
}

INSTANTIATE_TEST_SUITE_P(Zooms, SimPassOverWires, ::testing::Values(1.0f, 0.25f, 1.5f));

// Zoom and scrolling end the picture: the next pass cannot paint over it
// and paints everything; so does a pass that drew nothing.
TEST(SimPassPicture, EndsWithZoomScrollingAndPassesWithoutDrawing) {
  AfxEnsureToolkit();
  SimRun run(1.0f);
  Window window(run.sim.view);
  const CRect client(0, 0, kWidth, kHeight);
  const std::vector<CRect> none;
  int nPass = 0;
  auto pass = [&] {
    run.Step(nPass++);
    run.sim.view.InvalidatePass();
    window.Paint(run.sim.view);
    return run.sim.view.HasPassPicture();
  };
  ASSERT_TRUE(pass());
  run.Step(nPass++);
  EXPECT_TRUE(run.sim.view.PaintSimulationPass(&window.screen, &window.mem, client, none));
  // Zoom: the mapping of the off-screen bitmap changes with it.
  run.sim.doc.m_fZoom = 0.5f;
  run.sim.view.ApplyZoomMapping(&window.mem);
  run.sim.view.ApplyZoomMapping(&window.screen);
  run.Step(nPass++);
  EXPECT_FALSE(run.sim.view.PaintSimulationPass(&window.screen, &window.mem, client, none));
  ASSERT_TRUE(pass());
  // Scrolling: the bitmap's origin moves.
  window.mem.SetViewportOrg(-40, -30);
  window.screen.SetViewportOrg(-40, -30);
  run.Step(nPass++);
  EXPECT_FALSE(run.sim.view.PaintSimulationPass(&window.screen, &window.mem, client, none));
  ASSERT_TRUE(pass());
  // A pass without drawing (a view without a window) leaves the picture behind.
  run.sim.view.RunSimulationPass();
  EXPECT_FALSE(run.sim.view.HasPassPicture());
}

// In a window: passes the clock asks for paint only what changed, and the
// window shows the whole picture of each pass.
TEST(SimPassRepaintWindow, ShowsWhatAFullRepaintShows) {
  AfxEnsureToolkit();
  simtest::SimDoc sim;
  simtest::BuildAllFamiliesFbd(sim, 200);
  simtest::RouteWires(sim.doc);
  sim.doc.m_rcDiagram = {0, 0, 4096, 3072};
  auto* pView = new CFenraView;  // deletes itself with its window
  pView->SetDocument(&sim.doc);
  ASSERT_TRUE(pView->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 900, 600}, nullptr, 1));
  pView->OnInitialUpdate();
  QWidget* pTop = pView->GetWidget()->window();
  pTop->show();
  pView->OnSimulation();
  QApplication::processEvents();
  ASSERT_TRUE(pView->HasPassPicture());
  int nPartial = 0;
  for (int nPass = 0; nPass < 8; ++nPass) {
    for (CObject* p : sim.doc.m_blockList) {
      auto* b = static_cast<CBlockObj*>(p);
      if (b->m_nType != BLOCK_TYPE_IN) continue;
      b->m_nOutput = (b->m_nId + nPass) % 3 == 0;
      b->m_bPinChanged[BLOCK_FIRST_OUTPUT] = 1;
    }
    pView->GetSimClock()->OnPeriod();
    pView->InvalidatePass();
    QApplication::processEvents();
    if (pView->m_nPassChangedBlocks > 0) ++nPartial;
    // The window keeps what the pass did not paint: all of it shows what
    // the pass drawn whole shows (drawn aside from the notes of its steps:
    // another paint of the view would run another pass).
    QWidget* pClient = pView->GetClientWidget();
    const QImage shown = input::ShownImage(pClient);
    CRect rcClient;
    pView->GetClientRect(&rcClient);
    ASSERT_EQ(shown.size(), QSize(rcClient.Width(), rcClient.Height()));
    drawtest::OffscreenWindow whole(*pView, rcClient.Width(), rcClient.Height());
    pView->RepaintPassRects(&whole.screen, &whole.mem, rcClient, {RECT(rcClient)});
    const QImage full = whole.Image().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(FirstDifference(shown, full), "") << "pass " << nPass;
  }
  EXPECT_GT(nPartial, 0);
  pView->OnSimulation();
  pView->DestroyWindow();
}

}  // namespace
