// Selection marks (Select All, clearing by kind, what the selected objects
// look like) and the hit tests of blocks, the power bus and wires.
#include "draw_fixture.h"

#include <vector>

#include "support/simulation/ReferenceProgram.h"
#include "support/simulation/ReferenceRoutes.h"

using namespace drawtest;

namespace {

BOOL UpdateEnabled(CFenraView& view, UINT nID) {
  CCmdUI ui;
  ui.m_nID = nID;
  EXPECT_TRUE(ui.DoUpdate(&view, TRUE)) << nID;
  return ui.m_bEnabled;
}

// A small diagram of every kind of object: two gates wired, a comment.
struct Selectable : Scene {
  Selectable() : Scene(LANGUAGE_LAD) {
    a = Add(BLOCK_TYPE_AND, 60, 60);
    b = Add(BLOCK_TYPE_OR, 200, 60);
    w = Wire(a, 10, b, 0, {{90, 80}, {140, 80}, {140, 68}, {195, 68}});
    c = Comment(60, 160, 80, 20, u"note");
  }
  CBlockObj* a;
  CBlockObj* b;
  CConnectLineObj* w;
  CBlockComment* c;
};

TEST(Selection, SelectAllMarksEveryObjectAndClearsTheCurrentOnes) {
  Selectable s;
  s.view.m_pCurBlock = s.a;
  s.view.m_pCurLine = s.w;
  s.view.m_pCurComment = s.c;
  ASSERT_TRUE(UpdateEnabled(s.view, ID_EDIT_SELECT_ALL));
  ASSERT_TRUE(s.view.OnCmdMsg(ID_EDIT_SELECT_ALL, CN_COMMAND, nullptr));
  EXPECT_EQ(s.view.m_pCurBlock, nullptr);
  EXPECT_EQ(s.view.m_pCurLine, nullptr);
  EXPECT_EQ(s.view.m_pCurComment, nullptr);
  EXPECT_EQ(s.view.m_selBlocks.GetCount(), 2);
  EXPECT_EQ(s.view.m_selLines.GetCount(), 1);
  EXPECT_EQ(s.view.m_selComments.GetCount(), 1);
  EXPECT_TRUE(s.a->m_bSelected && s.b->m_bSelected && s.w->m_bSelected && s.c->m_bSelected);

  Image img(s.view, 320, 220, "select_all");
  // The power bus is drawn but is not part of the selection.
  ASSERT_NE(s.doc.GetPowerBus(), nullptr);
  EXPECT_FALSE(s.doc.GetPowerBus()->m_bSelected);
  // Blocks: red handles on their corners.
  for (const CBlockObj* p : {s.a, s.b}) {
    EXPECT_EQ(img.At(p->m_ptPos.x - 2, p->m_ptPos.y - 2), kRed) << p->m_nType;
    EXPECT_EQ(img.At(p->m_ptPos.x + p->m_nWidth + 2, p->m_ptPos.y + p->m_nHeight + 2), kRed);
  }
  // The wire: blue squares at its ends, red ones at the inner route points,
  // each framed in black.
  EXPECT_EQ(img.At(91, 81), kBlue);
  EXPECT_EQ(img.At(196, 69), kBlue);
  EXPECT_EQ(img.At(141, 81), kRed);
  EXPECT_EQ(img.At(141, 69), kRed);
  EXPECT_EQ(img.At(136, 76), kBlack);
  // The comment: red squares on its four corners.
  for (const POINT& p : {POINT{60, 160}, POINT{60, 180}, POINT{140, 180}, POINT{140, 160}})
    EXPECT_EQ(img.At(p.x + 2, p.y - 2), kRed) << p.x << "," << p.y;
}

TEST(Selection, ClearSelectionByKind) {
  const struct {
    int nKind;
    bool bBlocks, bWires, bComments;  // still selected afterwards
  } cases[] = {
      {SELECTION_ALL, false, false, false},
      {SELECTION_WIRES, true, false, true},
      {SELECTION_BLOCKS, false, true, true},
      {SELECTION_COMMENTS, true, true, false},
  };
  for (const auto& c : cases) {
    Selectable s;
    s.view.OnEditSelectAll();
    s.view.ClearSelection(c.nKind);
    EXPECT_EQ(!!s.a->m_bSelected, c.bBlocks) << c.nKind;
    EXPECT_EQ(!!s.b->m_bSelected, c.bBlocks) << c.nKind;
    EXPECT_EQ(s.view.m_selBlocks.GetCount(), c.bBlocks ? 2 : 0) << c.nKind;
    EXPECT_EQ(!!s.w->m_bSelected, c.bWires) << c.nKind;
    EXPECT_EQ(s.view.m_selLines.GetCount(), c.bWires ? 1 : 0) << c.nKind;
    EXPECT_EQ(!!s.c->m_bSelected, c.bComments) << c.nKind;
    EXPECT_EQ(s.view.m_selComments.GetCount(), c.bComments ? 1 : 0) << c.nKind;
  }
  // A flag set on a block of the document outside the list is cleared too.
  Selectable s;
  s.b->m_bSelected = 1;
  s.view.ClearSelection(SELECTION_BLOCKS);
  EXPECT_FALSE(s.b->m_bSelected);
  Image img(s.view, 320, 220);
  EXPECT_NE(img.At(198, 58), kRed);
}

TEST(Selection, SelectAllNeedsABlockBesidesConnectorsOrAComment) {
  Scene s;
  EXPECT_FALSE(UpdateEnabled(s.view, ID_EDIT_SELECT_ALL));  // empty
  CBlockObj* pMale = s.Add(BLOCK_TYPE_MALE, 100, 100);
  CBlockObj* pFemale = s.Add(BLOCK_TYPE_FEMALE, 200, 100);
  ASSERT_NE(pMale, nullptr);
  ASSERT_NE(pFemale, nullptr);
  EXPECT_FALSE(UpdateEnabled(s.view, ID_EDIT_SELECT_ALL));  // connectors only
  CBlockComment* c = s.Comment(10, 10, 50, 20, u"x");
  EXPECT_TRUE(UpdateEnabled(s.view, ID_EDIT_SELECT_ALL));
  s.view.OnEditSelectAll();
  EXPECT_TRUE(pMale->m_bSelected && pFemale->m_bSelected && c->m_bSelected);
  s.view.ClearSelection(SELECTION_ALL);
  s.doc.m_commentList.RemoveAll();
  delete c;
  s.Add(BLOCK_TYPE_AND, 300, 100);
  EXPECT_TRUE(UpdateEnabled(s.view, ID_EDIT_SELECT_ALL));
  s.doc.m_bSimulating = TRUE;
  EXPECT_FALSE(UpdateEnabled(s.view, ID_EDIT_SELECT_ALL));
  s.doc.m_bSimulating = FALSE;
}

// Entering simulation leaves nothing selected, so nothing is drawn with handles.
TEST(Selection, SimulationStartsWithAnEmptySelection) {
  Selectable s;
  s.view.OnEditSelectAll();
  s.view.OnSimulation();
  ASSERT_TRUE(s.view.IsSimulating());
  EXPECT_TRUE(s.view.m_selBlocks.IsEmpty() && s.view.m_selLines.IsEmpty() && s.view.m_selComments.IsEmpty());
  EXPECT_FALSE(s.a->m_bSelected || s.w->m_bSelected || s.c->m_bSelected);
  s.view.OnSimulation();
}

// The current block is drawn once more as selected, even when it is not in
// the selection.
TEST(Selection, CurrentBlockIsDrawnWithHandles) {
  Scene s;
  CBlockObj* b = s.Add(BLOCK_TYPE_AND, 100, 100);
  s.view.m_pCurBlock = b;
  Image img(s.view, 300, 200);
  EXPECT_EQ(img.At(98, 98), kRed);
  s.view.m_pCurBlock = nullptr;
  EXPECT_EQ(Image(s.view, 300, 200).At(98, 98), kSheet);
}

TEST(HitTest, BlocksPinsAndThePowerBus) {
  Scene fbd;
  CBlockObj* b = fbd.Add(BLOCK_TYPE_AND, 100, 100);  // 25 x 40, inputs at 108 .. 132, output at 120
  const struct {
    POINT pt;
    int nHit;
  } cases[] = {
      {{100, 100}, BLOCK_HIT_BODY}, {{124, 139}, BLOCK_HIT_BODY}, {{125, 110}, -1},  // right edge: no body, no pin
      {{112, 140}, -1},                                                              // bottom edge
      {{91, 108}, 0},               {{99, 131}, 3},               {{90, 108}, -1},
      {{131, 120}, 10},             {{125, 120}, 10},              {{132, 120}, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(b->HitTest(CPoint(c.pt)), c.nHit) << c.pt.x << "," << c.pt.y;
  // A pin of no kind is not hit, though its rectangle exists.
  b->m_nPinKind[1] = PIN_NONE;
  CRect rc;
  EXPECT_TRUE(b->GetPinRect(&rc, 1, PIN_MARKER_SIZE));
  EXPECT_EQ(b->HitTest(CPoint(93, 116)), -1);

  // In a ladder diagram a function block's outputs have no kind: not hit.
  Scene s(LANGUAGE_LAD);
  CBlockObj* pLad = s.Add(BLOCK_TYPE_AND, 100, 100);
  EXPECT_EQ(pLad->HitTest(CPoint(131, 120)), -1);
  EXPECT_EQ(pLad->HitTest(CPoint(91, 108)), 0);

  // The power bus rail: its rectangle widened by 5 on both sides.
  Image img(s.view, 200, 200);  // the repaint makes the bus
  CBlockObj* pBus = s.doc.GetPowerBus();
  ASSERT_NE(pBus, nullptr);
  const int x = pBus->m_ptPos.x;
  EXPECT_EQ(pBus->HitTest(CPoint(x - 5, 50)), BLOCK_HIT_BODY);
  EXPECT_EQ(pBus->HitTest(CPoint(x - 6, 50)), -1);
  EXPECT_EQ(pBus->HitTest(CPoint(x + pBus->m_nWidth + 4, 50)), BLOCK_HIT_BODY);
  EXPECT_EQ(pBus->HitTest(CPoint(x + pBus->m_nWidth + 5, 50)), -1);
  // The rail is drawn 4 wide in black from its top down.
  EXPECT_EQ(img.At(x, 100), kBlack);
  EXPECT_EQ(img.At(x - 4, 100), kSheet);
}

TEST(HitTest, WireSegmentsTolerancesAndCounts) {
  Scene s;
  // Six route points: start, out, down, across, down, in.
  CConnectLineObj* w =
      s.Wire(nullptr, 10, nullptr, 0, {{100, 100}, {120, 100}, {120, 150}, {200, 150}, {200, 180}, {240, 180}});
  const struct {
    POINT pt;
    BOOL bHit;
    int nSegment, nOrientation;
  } cases[] = {
      {{110, 103}, TRUE, 1, -1},   // first segment: from the wire's start
      {{97, 100}, TRUE, 1, -1},    // widened at its ends (segment 1)
      {{123, 130}, TRUE, 2, 0},    // vertical: 3 beside
      {{124, 130}, FALSE, 0, 0},   // 4 beside is outside
      {{160, 147}, TRUE, 3, 1},    // horizontal middle segment
      {{203, 165}, TRUE, 4, 0},
      {{243, 180}, TRUE, 5, -1},   // the last one ends at the wire's end
      {{160, 160}, FALSE, 0, 0},
  };
  for (const auto& c : cases) {
    int nSeg = 0, nOrient = 99;
    EXPECT_EQ(w->HitTest(c.pt.x, c.pt.y, &nSeg, &nOrient, nullptr), c.bHit) << c.pt.x << "," << c.pt.y;
    if (!c.bHit) continue;
    EXPECT_EQ(nSeg, c.nSegment) << c.pt.x << "," << c.pt.y;
    EXPECT_EQ(nOrient, c.nOrientation) << c.pt.x << "," << c.pt.y;
  }
  // A horizontal segment 2 of a four-point route is not widened at its ends.
  CConnectLineObj* w3 = s.Wire(nullptr, 10, nullptr, 0, {{300, 100}, {300, 120}, {350, 120}, {350, 140}});
  int nSeg = 0, nOrient = 0;
  EXPECT_TRUE(w3->HitTest(305, 120, &nSeg, &nOrient, nullptr));
  EXPECT_EQ(nSeg, 2);
  EXPECT_EQ(nOrient, 1);
  EXPECT_FALSE(w3->HitTest(298, 121, &nSeg, &nOrient, nullptr));
  EXPECT_TRUE(w->HitTest(203, 150, &nSeg, &nOrient, nullptr));  // segment 3 is
  // The filter (0, non-zero) on a six-point route accepts segment 3 only.
  const int filter[2] = {0, 1};
  EXPECT_FALSE(w->HitTest(123, 130, &nSeg, &nOrient, filter));
  EXPECT_TRUE(w->HitTest(160, 153, &nSeg, &nOrient, filter));
  EXPECT_EQ(nSeg, 3);

  // The document's look-ups: the first wire within 4, the count within 1.
  CConnectLineObj* w2 = s.Wire(nullptr, 10, nullptr, 0, {{160, 120}, {160, 160}});
  EXPECT_EQ(CConnectLineObj::FindAtPoint(&s.doc, POINT{160, 152}), w);
  EXPECT_EQ(CConnectLineObj::FindAtPoint(&s.doc, POINT{163, 125}), w2);
  EXPECT_EQ(CConnectLineObj::FindAtPoint(&s.doc, POINT{170, 130}), nullptr);
  EXPECT_EQ(CConnectLineObj::CountAtPoint(&s.doc, 160, 150), 2);
  EXPECT_EQ(CConnectLineObj::CountAtPoint(&s.doc, 160, 152), 1);
  EXPECT_EQ(CConnectLineObj::CountAtPoint(&s.doc, 162, 150), 1);
  EXPECT_EQ(CConnectLineObj::CountAtPoint(&s.doc, 170, 140), 0);
}

// Counting the wires at many points in one pass gives each point what
// CountAtPoint gives it: on and beside the route points of a routed program
// (tolerances 1 and 4), and with wires far apart, at the ends of the
// coordinate range.
TEST(HitTest, CountsAtManyPointsAreThoseOfEachPoint) {
  simtest::SimDoc sim;
  simtest::BuildReferenceFbd(sim, 120);
  simtest::RouteWires(sim.doc);
  std::vector<POINT> points;
  for (CObject* p : sim.doc.m_lineList) {
    const auto* w = static_cast<const CConnectLineObj*>(p);
    for (int i = 0; i < w->m_route.GetSize(); i += 2)
      for (int d : {-2, -1, 0, 1, 5})
        points.push_back({w->m_route[i].x + d, w->m_route[i].y + (d == 5 ? 0 : -d)});
  }
  ASSERT_GT(points.size(), 2000u);
  auto expectCounts = [&](CFenraDoc& doc, const std::vector<POINT>& pts, const char* what) {
    for (int t : {1, 4}) {
      const std::vector<int> counts = CountLinesAtPoints(&doc, pts, t);
      ASSERT_EQ(counts.size(), pts.size());
      int nDiffering = 0, nSeveral = 0;
      for (size_t k = 0; k < pts.size(); ++k) {
        int n = 0;
        for (CObject* p : doc.m_lineList) {
          int nSeg = 0, nOrient = 0;
          n += static_cast<CConnectLineObj*>(p)->HitTestWithin(pts[k].x, pts[k].y, &nSeg, &nOrient, t) ? 1 : 0;
        }
        if (t == 1) EXPECT_EQ(n, CConnectLineObj::CountAtPoint(&doc, pts[k].x, pts[k].y));
        nDiffering += counts[k] != n;
        nSeveral += n > 1;
      }
      EXPECT_EQ(nDiffering, 0) << what << ", tolerance " << t;
      EXPECT_GT(nSeveral, 0) << what << ", tolerance " << t;
    }
  };
  expectCounts(sim.doc, points, "routed program");

  Scene s;
  const int kFar = 2000000000;
  s.Wire(nullptr, 10, nullptr, 0, {{-kFar, 5}, {-kFar, 40}, {30, 40}});
  s.Wire(nullptr, 10, nullptr, 0, {{-kFar, 40}, {kFar, 40}, {kFar, -kFar}});
  s.Wire(nullptr, 10, nullptr, 0, {{kFar, -kFar}, {kFar, 40}});
  expectCounts(s.doc, {{-kFar, 40}, {-kFar + 1, 39}, {30, 40}, {31, 41}, {kFar, 40}, {kFar, -kFar}, {kFar - 1, 0}, {0, 0}},
               "far apart");
}

}  // namespace
