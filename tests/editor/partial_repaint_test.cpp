// Repainting only what an edit changes: after moving blocks (with their
// wires, by mouse steps or keys, at several zooms) the window shows exactly
// what a full repaint shows, and a block paints nothing outside the area the
// repaint gives it.
#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>
#include <algorithm>
#include <string>
#include <vector>

#include "drawing/DrawTools.h"
#include "editor/FenraView.h"
#include "editor/PaintAreas.h"
#include "paint_window.h"
#include "platform/ui/Afx.h"
#include "support/input/SyntheticInput.h"
#include "support/simulation/ReferenceProgram.h"
#include "support/simulation/ReferenceRoutes.h"

namespace {

constexpr int kWidth = 1000;
constexpr int kHeight = 700;

// A window's image and the view's off-screen bitmap, painted as the view
// paints in a window: only what it invalidated since the last paint.
struct Window : drawtest::OffscreenWindow {
  explicit Window(CFenraView& view) : OffscreenWindow(view, kWidth, kHeight) {}
  // The share of the window painted.
  double Paint(CFenraView& view) {
    CRgn rgn;
    view.TakePendingPaint(&rgn, CRect(0, 0, kWidth, kHeight));
    std::vector<RECT> rects;
    rgn.GetRects(&rects);
    double dArea = 0;
    for (const RECT& r : rects) dArea += static_cast<double>(r.right - r.left) * (r.bottom - r.top);
    view.PaintRegion(&screen, &mem, rgn);
    return dArea / (kWidth * kHeight);
  }
};

using drawtest::FirstDifference;

class PartialRepaint : public ::testing::TestWithParam<float> {
 protected:
  void SetUp() override {
    AfxEnsureToolkit();
    simtest::BuildAllFamiliesFbd(sim, 300);
    simtest::RouteWires(sim.doc);
    sim.doc.m_rcDiagram = {0, 0, 4096, 3072};
    sim.doc.m_fZoom = GetParam();
    sim.view.UpdateScrollSizes();
  }
  // Blocks of every kind across the window become the selection (with the
  // wires between them, as the rubber band takes them).
  void SelectSpread(int nEvery) {
    sim.view.ClearSelection(SELECTION_ALL);
    int n = 0;
    for (CObject* p : sim.doc.m_blockList)
      if (n++ % nEvery == 0) sim.view.SelectObject(static_cast<CBlockObj*>(p));
    for (CObject* p : sim.doc.m_blockList) sim.view.SelectLinesBetweenSelectedBlocks(static_cast<CBlockObj*>(p));
  }
  // After the edit, the window painted in part equals a fresh full paint.
  void ExpectSameAsFullRepaint(Window& window, const std::string& what) {
    const double dShare = window.Paint(sim.view);
    EXPECT_LT(dShare, 0.9) << what << ": the repaint is not partial";
    Window fresh(sim.view);
    fresh.Paint(sim.view);  // nothing pending: paints nothing
    sim.view.InvalidateView();
    fresh.Paint(sim.view);
    EXPECT_EQ(FirstDifference(window.Image(), fresh.Image()), "") << what;
  }
  simtest::SimDoc sim;
};

TEST_P(PartialRepaint, MovesPaintWhatAFullRepaintPaints) {
  Window window(sim.view);
  window.Paint(sim.view);  // everything, the first time
  SelectSpread(11);
  ASSERT_GT(sim.view.m_selLines.GetCount(), 0);
  struct Step {
    int dx, dy;
    UINT nKey;  // 0: a mouse step of the move mode
  };
  const Step steps[] = {{5, 0, 0}, {0, 5, 0}, {-5, -5, 0}, {1, 0, VK_RIGHT}, {0, 1, VK_DOWN}, {0, -1, VK_UP}};
  for (const Step& s : steps) {
    std::string what = "move by " + std::to_string(s.dx) + ", " + std::to_string(s.dy);
    if (s.nKey) {
      sim.view.m_nEditMode = EDIT_MODE_SELECT;
      sim.view.OnKeyDown(s.nKey, 1, 0);
      what += " (key)";
    } else {
      sim.view.m_nEditMode = EDIT_MODE_MOVE_BLOCKS;
      sim.view.MoveSelection(s.dx, s.dy, nullptr);
      sim.view.m_nEditMode = EDIT_MODE_SELECT;
    }
    ExpectSameAsFullRepaint(window, what);
  }
}

// Everything selected (Select All) and moved by the arrow keys: the window
// shows what a full repaint of the moved diagram shows, dots and handles
// included, and the keys move every block by one unit each.
TEST_P(PartialRepaint, MovingEverythingPaintsWhatAFullRepaintPaints) {
  Window window(sim.view);
  sim.view.OnEditSelectAll();
  window.Paint(sim.view);
  ASSERT_EQ(sim.view.m_selBlocks.GetCount(), sim.doc.m_blockList.GetCount());
  auto* pFirst = static_cast<CBlockObj*>(sim.doc.m_blockList.GetHead());
  const POINT ptStart = pFirst->m_ptPos;
  int nDots = 0;
  for (UINT nKey : {VK_RIGHT, VK_DOWN, VK_LEFT}) {
    sim.view.OnKeyDown(nKey, 1, 0);
    window.Paint(sim.view);
    Window fresh(sim.view);
    sim.view.InvalidateView();
    fresh.Paint(sim.view);
    EXPECT_EQ(FirstDifference(window.Image(), fresh.Image()), "") << "key " << nKey;
  }
  for (CObject* p : sim.doc.m_lineList)
    for (int j = 0; j < static_cast<CConnectLineObj*>(p)->m_junctions.GetSize(); ++j)
      nDots += static_cast<CConnectLineObj*>(p)->IsJunctionSet(j) ? 1 : 0;
  EXPECT_GT(nDots, 0);
  EXPECT_EQ(pFirst->m_ptPos.x, ptStart.x);
  EXPECT_EQ(pFirst->m_ptPos.y, ptStart.y + 1);
}

INSTANTIATE_TEST_SUITE_P(Zooms, PartialRepaint, ::testing::Values(1.0f, 0.25f, 1.5f));

// In a window: the view invalidates only what a move changes, and what the
// window shows afterwards is what a full repaint shows.
TEST(PartialRepaintWindow, MoveShowsWhatAFullRepaintShows) {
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
  QApplication::processEvents();
  int n = 0;
  for (CObject* p : sim.doc.m_blockList)
    if (n++ % 9 == 0) pView->SelectObject(static_cast<CBlockObj*>(p));
  pView->InvalidateView();
  QApplication::processEvents();
  pView->m_nEditMode = EDIT_MODE_MOVE_BLOCKS;
  pView->MoveSelection(5, 5, nullptr);
  pView->m_nEditMode = EDIT_MODE_SELECT;
  QApplication::processEvents();
  // What the window shows (its backing store), against a full repaint.
  QWidget* pClient = pView->GetClientWidget();
  const QImage shown = input::ShownImage(pClient), full = input::FreshImage(pClient);
  ASSERT_EQ(shown.size(), full.size());
  EXPECT_EQ(FirstDifference(shown, full), "");
  pView->DestroyWindow();
}

// Every function block kind of the program (with its parameters, comment
// and number), selected or not: nothing it paints lies outside its area.
TEST(PaintExtent, HoldsEverythingABlockPaints) {
  AfxEnsureToolkit();
  simtest::SimDoc sim;
  simtest::BuildAllFamiliesFbd(sim, 300);
  std::vector<CBlockObj*> blocks;
  for (CObject* p : sim.doc.m_blockList) blocks.push_back(static_cast<CBlockObj*>(p));
  for (CObject* p : sim.doc.m_lineList) delete p;
  sim.doc.m_lineList.RemoveAll();
  sim.doc.m_rcDiagram = {0, 0, 900, 700};
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(&dc, 900, 700);
  dc.SelectObject(&bitmap);
  sim.view.ApplyZoomMapping(&dc);
  std::vector<int> seenTypes;
  for (CBlockObj* b : blocks) {
    if (std::find(seenTypes.begin(), seenTypes.end(), b->m_nType) != seenTypes.end()) continue;
    seenTypes.push_back(b->m_nType);
    b->m_ptPos = {400, 300};
    b->m_strComment = u"Pump station\r\nlong second comment line";
    for (int nCase = 0; nCase < 4; ++nCase) {
      const int bSelected = nCase & 1;
      b->m_bShowComment = nCase >> 1;
      // Alone on the sheet: the list holds only this block.
      sim.doc.m_blockList.RemoveAll();
      sim.doc.m_blockList.AddTail(b);
      b->m_bSelected = bSelected;
      sim.view.OnDraw(&dc);
      const QImage withBlock = bitmap.GetImage()->copy();
      sim.doc.m_blockList.RemoveAll();
      sim.view.OnDraw(&dc);
      const QImage without = bitmap.GetImage()->copy();
      const CRect extent = BlockPaintExtent(b, &dc);
      // Rows above and below the area, and each row's parts left and right of it.
      for (int y = 0; y < 700; ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(withBlock.constScanLine(y));
        const auto* c = reinterpret_cast<const QRgb*>(without.constScanLine(y));
        const bool bInside = y >= extent.top && y < extent.bottom;
        for (int x = 0; x < 900; ++x) {
          if (bInside && x == std::max<int>(0, extent.left)) x = std::max<int>(x, extent.right);
          if (x < 900 && a[x] != c[x])
            FAIL() << "type " << b->m_nType << (bSelected ? " selected" : "") << (b->m_bShowComment ? " with comment" : "")
                   << " paints (" << x << ", " << y << ") outside its area " << extent.left << "," << extent.top << " - "
                   << extent.right << "," << extent.bottom;
        }
      }
    }
    b->m_bSelected = 0;
  }
  // Back to the document, which deletes them.
  sim.doc.m_blockList.RemoveAll();
  for (CBlockObj* b : blocks) sim.doc.m_blockList.AddTail(b);
  EXPECT_GT(seenTypes.size(), 40u);
}

// In simulation a block whose colour, pin values or contact state alone
// change (red and blue, a stopped program's black, every pin high or low)
// paints differently only within its look extent, at every zoom the view
// has: the pass repaints no more than that for it.
TEST(PaintExtent, LookChangeStaysInItsLookExtent) {
  AfxEnsureToolkit();
  simtest::SimDoc sim;
  simtest::BuildAllFamiliesFbd(sim, 300);
  sim.doc.m_rcDiagram = {0, 0, 900, 700};
  sim.Enter();
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(&dc, 900, 700);
  dc.SelectObject(&bitmap);
  struct Look {
    COLORREF color;
    int nPins, nContact;
  };
  const Look looks[] = {{RGB(255, 0, 0), 1, 1}, {RGB(0, 0, 255), 0, 0}, {RGB(0, 0, 0), 0, 1}, {RGB(0, 0, 255), 1, 0}};
  std::vector<int> seenTypes;
  int nLooked = 0;
  for (float fZoom : {1.0f, 0.25f, 1.5f}) {
    sim.doc.m_fZoom = fZoom;
    sim.view.ApplyZoomMapping(&dc);
    seenTypes.clear();
    for (CObject* p : sim.doc.m_blockList) {
      auto* b = static_cast<CBlockObj*>(p);
      if (std::find(seenTypes.begin(), seenTypes.end(), b->m_nType) != seenTypes.end()) continue;
      seenTypes.push_back(b->m_nType);
      if (BlockLookExtent(b).IsRectEmpty()) continue;
      ++nLooked;
      const POINT ptWas = b->m_ptPos;
      b->m_ptPos = {200, 150};
      const int nContactWas = b->m_nContactState;
      int pinsWas[BLOCK_PIN_COUNT];
      std::copy(std::begin(b->m_nPinValue), std::end(b->m_nPinValue), pinsWas);
      std::vector<QImage> images;
      for (const Look& look : looks) {
        const CRect rcAll(0, 0, 900 * 4, 700 * 4);
        dc.FillSolidRect(&rcAll, RGB(255, 255, 255));
        std::fill(std::begin(b->m_nPinValue), std::end(b->m_nPinValue), look.nPins);
        b->m_nContactState = look.nContact;
        GetBlockPainter()->DrawBlock(b, &sim.view, &dc, TRUE, look.color);
        images.push_back(bitmap.GetImage()->copy());
      }
      b->m_nContactState = nContactWas;
      std::copy(std::begin(pinsWas), std::end(pinsWas), b->m_nPinValue);
      CRect extent = BlockLookExtent(b);
      dc.LPtoDP(&extent);
      extent.NormalizeRect();
      extent.InflateRect(2, 2, 3, 3);
      for (size_t k = 1; k < images.size(); ++k)
        for (int y = 0; y < 700; ++y) {
          const auto* a = reinterpret_cast<const QRgb*>(images[0].constScanLine(y));
          const auto* c = reinterpret_cast<const QRgb*>(images[k].constScanLine(y));
          for (int x = 0; x < 900; ++x)
            if (a[x] != c[x] && !extent.PtInRect(CPoint(x, y)))
              FAIL() << "type " << b->m_nType << " at zoom " << fZoom << " changes (" << x << ", " << y
                     << ") outside its look extent " << extent.left << "," << extent.top << " - " << extent.right
                     << "," << extent.bottom << " (look " << k << ")";
        }
      b->m_ptPos = ptWas;
    }
  }
  EXPECT_GT(nLooked, 20);
  sim.Leave();
}

// The rectangles a simulation pass repaints, each pixel once: the blocks'
// own, and the wires' where the blocks' are not, with the pixels of every
// rectangle given (overlapping, touching, nested, empty, one list empty).
TEST(PaintExtent, PassRectanglesCoverEachPixelOnce) {
  constexpr int kSize = 120;
  unsigned seed = 7;
  auto next = [&](int n) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<LONG>((seed >> 16) % static_cast<unsigned>(n));
  };
  for (int nCase = 0; nCase < 60; ++nCase) {
    std::vector<RECT> lists[2];
    for (auto& list : lists) {
      const int n = nCase % 7 == 3 && &list == &lists[0] ? 0 : static_cast<int>(next(25));
      for (int i = 0; i < n; ++i) {
        const LONG x = next(kSize), y = next(kSize);
        list.push_back({x, y, x + next(kSize / 3), y + next(kSize / 3)});
      }
    }
    const std::vector<RECT> given[2] = {lists[0], lists[1]};
    SplitPassRects(lists[0], lists[1]);
    std::vector<int> wanted(kSize * 2 * kSize * 2, 0), got(wanted.size(), 0);
    auto paint = [&](std::vector<int>& pixels, const RECT& r, int nMark) {
      for (LONG y = r.top; y < r.bottom; ++y)
        for (LONG x = r.left; x < r.right; ++x) pixels[y * 2 * kSize + x] |= nMark;
    };
    for (const RECT& r : given[1]) paint(wanted, r, 2);
    for (const RECT& r : given[0]) paint(wanted, r, 1);
    for (int& p : wanted) p = p & 1 ? 1 : p;  // a block's pixel is the blocks' only
    for (int k = 0; k < 2; ++k)
      for (const RECT& r : lists[k]) {
        ASSERT_TRUE(r.left < r.right && r.top < r.bottom) << "case " << nCase;
        for (LONG y = r.top; y < r.bottom; ++y)
          for (LONG x = r.left; x < r.right; ++x) {
            int& p = got[y * 2 * kSize + x];
            ASSERT_EQ(p, 0) << "case " << nCase << ": (" << x << ", " << y << ") twice";
            p = k + 1;
          }
      }
    ASSERT_EQ(got, wanted) << "case " << nCase;
  }
}

// A wire's change repaints its moved ends and the dots that came or went,
// not the part of a long segment that stayed.
TEST(PaintExtent, WireChangeCoversMovedEndsOnly) {
  CConnectLineObj w;
  for (POINT p : {POINT{100, 100}, POINT{600, 100}, POINT{600, 300}, POINT{900, 300}}) w.m_route.Add(p);
  w.m_junctions.SetSize(4);
  for (int i = 0; i < 4; ++i) w.m_junctions[i] = {ROUTE_POINT_UNUSED, ROUTE_POINT_UNUSED};
  const CWireLook before(&w);
  w.m_route[3] = {905, 300};  // the last segment's end moves along its line
  w.m_junctions[1] = w.m_route[1];  // a dot comes
  std::vector<CRect> areas;
  AddChangedAreas(areas, before);
  ASSERT_EQ(areas.size(), 2u);
  EXPECT_EQ(areas[0], CRect(894, 294, 911, 306));
  EXPECT_EQ(areas[1], CRect(594, 94, 606, 106));
}

// Moving the pointer in a wiring mode repaints the view, so that the pin
// marker drawn under the pointer does not stay behind where it was.
TEST(PartialRepaintWindow, PointerMovesInWiringModesRepaint) {
  AfxEnsureToolkit();
  simtest::SimDoc sim(LANGUAGE_LAD);
  CBlockObj* pContact = sim.Add(BLOCK_TYPE_MAKE);
  ASSERT_NE(pContact, nullptr);
  pContact->m_ptPos = {100, 100};
  CRect rcPin;
  ASSERT_TRUE(pContact->GetPinRect(&rcPin, 0, PIN_MARKER_SIZE));
  const CRect rcClient(0, 0, kWidth, kHeight);
  for (int nMode : {EDIT_MODE_PLACE, EDIT_MODE_CONNECT, EDIT_MODE_DRAG_WIRE}) {
    sim.view.m_nEditMode = nMode;
    for (POINT pt : {rcPin.CenterPoint(), CPoint(400, 400)}) {
      CRgn before;
      sim.view.TakePendingPaint(&before, rcClient);
      sim.view.OnMouseMove(0, pt);
      CRgn pending;
      sim.view.TakePendingPaint(&pending, rcClient);
      EXPECT_TRUE(pending.PtInRegion(rcPin.CenterPoint().x, rcPin.CenterPoint().y)) << "mode " << nMode << " at " << pt.x << "," << pt.y;
    }
  }
}

// In the wiring modes a move repaints the pin markers it leaves or reaches,
// not the whole diagram: a move that changes no marker repaints nothing.
TEST(PartialRepaintWindow, PointerMovesRepaintOnlyTheMarkersTheyChange) {
  AfxEnsureToolkit();
  simtest::SimDoc sim(LANGUAGE_LAD);
  CBlockObj* pContact = sim.Add(BLOCK_TYPE_MAKE);
  ASSERT_NE(pContact, nullptr);
  pContact->m_ptPos = {100, 100};
  CRect rcPin;
  ASSERT_TRUE(pContact->GetPinRect(&rcPin, 0, PIN_MARKER_SIZE));
  const CPoint ptPin = rcPin.CenterPoint();
  const CPoint ptFar(800, 600);
  const CRect rcClient(0, 0, kWidth, kHeight);
  struct Move {
    CPoint from, to;
    bool bPinRepaints;
  };
  const Move kMoves[] = {
      {CPoint(400, 400), CPoint(420, 410), false},   // empty space to empty space
      {CPoint(400, 400), ptPin, true},               // onto the pin
      {ptPin, ptPin + CPoint(1, 1), false},          // about on the same pin
      {ptPin, CPoint(400, 400), true},               // off the pin
  };
  for (int nMode : {EDIT_MODE_CONNECT, EDIT_MODE_DRAG_WIRE}) {
    sim.view.m_nEditMode = nMode;
    for (const Move& m : kMoves) {
      sim.view.OnMouseMove(0, m.from);
      CRgn before;
      sim.view.TakePendingPaint(&before, rcClient);
      sim.view.OnMouseMove(0, m.to);
      CRgn pending;
      sim.view.TakePendingPaint(&pending, rcClient);
      EXPECT_FALSE(pending.PtInRegion(ptFar.x, ptFar.y)) << "mode " << nMode << " to " << m.to.x << "," << m.to.y;
      EXPECT_EQ(pending.PtInRegion(ptPin.x, ptPin.y) != FALSE, m.bPinRepaints)
          << "mode " << nMode << " from " << m.from.x << "," << m.from.y << " to " << m.to.x << "," << m.to.y;
    }
  }
}

}  // namespace
