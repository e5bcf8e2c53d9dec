// Cutting every wire that crosses a block into a connector pair in one pass
// gives the document that cutting those wires one at a time by hand gives:
// the same connectors in the same free spots with the same numbers, the same
// wires, routes, junction dots and pin entries, byte for byte in the file.
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "draw_fixture.h"
#include "editor/ConnectorSpots.h"

using namespace drawtest;

namespace {

// Blocks on a grid of the conversion's columns and rows, some cells left
// empty, wired at random by clicks: outputs that feed many inputs (junction
// dots where their wires part), wires across blocks, crowded spots for the
// connectors, and now and then a wire drawn from its input end.
void BuildDiagram(Scene& s, unsigned seed) {
  s.doc.m_rcDiagram = {0, 0, 1600, 1200};
  s.view.UpdateScrollSizes();
  std::mt19937 rng(seed);
  const int types[] = {BLOCK_TYPE_IN, BLOCK_TYPE_AND, BLOCK_TYPE_OR, BLOCK_TYPE_NOT};
  std::vector<CBlockObj*> blocks;
  std::set<std::pair<int, int>> taken;
  while (blocks.size() < 45) {
    const int col = static_cast<int>(rng() % 12), row = static_cast<int>(rng() % 18);
    if (!taken.insert({col, row}).second) continue;
    CBlockObj* b = s.Add(types[rng() % 4], 75 + 75 * col, 55 + 55 * row);
    ASSERT_NE(b, nullptr);
    blocks.push_back(b);
  }
  for (int k = 0; k < 90; ++k) {
    CBlockObj* a = blocks[rng() % blocks.size()];
    CBlockObj* b = blocks[rng() % blocks.size()];
    const int nIn = b->m_nInputs ? static_cast<int>(rng() % static_cast<unsigned>(b->m_nInputs)) : -1;
    if (a == b || nIn < 0 || b->m_nSrcId[nIn] != SRC_UNCONNECTED) continue;
    if (k % 9 == 8) s.ConnectByClicks(b, nIn, a, BLOCK_FIRST_OUTPUT);
    else s.ConnectByClicks(a, BLOCK_FIRST_OUTPUT, b, nIn);
  }
}

// The wires that crossed a block when the cutting began, cut one at a time
// as the Seperate command cuts a wire, the wires it makes not examined again.
int CutOneAtATime(Scene& s) {
  using namespace connector_spots;
  std::vector<CConnectLineObj*> lines;
  for (CObject* o : s.doc.m_lineList) lines.push_back(static_cast<CConnectLineObj*>(o));
  s.view.UpdateScrollSizes();
  s.view.m_bSeparatingAll = TRUE;
  int nCut = 0;
  for (CConnectLineObj* w : lines) {
    if (!s.doc.m_lineList.Find(w)) continue;
    bool bCrosses = false;
    for (int i = 1; i < w->m_route.GetSize() && !bCrosses; ++i)
      for (CObject* o : s.doc.m_blockList) {
        CRect common;
        if (common.IntersectRect(SegmentRect(w->m_route[i - 1], w->m_route[i]), CrossingArea(static_cast<CBlockObj*>(o))))
          bCrosses = true;
      }
    if (!bCrosses) continue;
    s.view.ClearSelection(SELECTION_ALL);
    s.view.m_pCurLine = w;
    s.view.SelectObject(w);
    s.view.SeparateConnection();
    ++nCut;
  }
  s.view.m_bSeparatingAll = FALSE;
  s.view.m_pCurLine = nullptr;
  s.view.ClearSelection(SELECTION_ALL);
  if (nCut) s.view.SaveUndoSnapshot();
  return nCut;
}

TEST(CrossingCuts, OnePassGivesTheDocumentOfCuttingOneWireAtATime) {
  for (unsigned seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    Scene pass, byHand;
    BuildDiagram(pass, seed);
    BuildDiagram(byHand, seed);
    ASSERT_EQ(pass.Saved(), byHand.Saved());
    const int nCut = pass.view.SeparateCrossingLines();
    EXPECT_GT(nCut, 3);
    EXPECT_EQ(nCut, CutOneAtATime(byHand));
    EXPECT_EQ(pass.Saved(), byHand.Saved());
    EXPECT_EQ(pass.doc.m_undo.GetCurrentIndex(), byHand.doc.m_undo.GetCurrentIndex());
    EXPECT_EQ(pass.view.m_pCurLine, nullptr);
    EXPECT_EQ(pass.view.m_pCurBlock, nullptr);
    EXPECT_TRUE(pass.view.m_selLines.IsEmpty());
  }
}

}  // namespace
