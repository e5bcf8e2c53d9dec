// The view commands without a window: the Go To Block list and the scroll
// to a block, the Page Layout rules, Align, and the choice of the context
// menu's popup.
#include "blocks/BlockComment.h"
#include "document/ViewLists.h"
#include "draw_fixture.h"

using namespace drawtest;

namespace {

CString Title(int nType) {
  CString s;
  g_blockTypeTitles.Lookup(nType, s);
  return s;
}

std::vector<std::string> Texts(const CFenraDoc& doc) {
  std::vector<std::string> out;
  for (const GoToBlockEntry& e : BuildGoToBlockList(doc)) out.push_back(e.strText.ToUtf8());
  return out;
}

TEST(GoToBlock, FunctionBlocksAreOrderedByNumberAndIoBlocksNamedByOperand) {
  Scene s;
  auto put = [&](int nType, int nId) {
    CBlockObj* b = CreateBlockByType(nType);
    b->m_nId = nId;
    b->m_pDoc = &s.doc;
    s.doc.m_blockList.AddTail(b);
    return b;
  };
  put(BLOCK_TYPE_AND, 9001);
  put(BLOCK_TYPE_AND, 9010);
  put(BLOCK_TYPE_AND, 9002);
  put(BLOCK_TYPE_IN, 133);
  put(BLOCK_TYPE_IN, 100);
  put(BLOCK_TYPE_DATALOG, 8950);
  const std::string a = Title(BLOCK_TYPE_AND).ToUtf8(), in = Title(BLOCK_TYPE_IN).ToUtf8();
  EXPECT_EQ(Texts(s.doc),
            (std::vector<std::string>{"B1" + a, "B2" + a, "B10" + a, "I000" + in, "I101" + in}));
}

TEST(GoToBlock, LadderElementsAreNamedAfterTheirOperand) {
  Scene s(LANGUAGE_LAD);
  auto put = [&](int nType, int nId, int nLink) {
    CBlockObj* b = CreateBlockByType(nType);
    b->m_nId = nId;
    b->m_nLinkId = nLink;
    b->m_pDoc = &s.doc;
    s.doc.m_blockList.AddTail(b);
  };
  put(BLOCK_TYPE_MAKE, 12000, 105);
  put(BLOCK_TYPE_MAKE, 12001, 1320);
  put(BLOCK_TYPE_RELAYCOIL, 21000, 617);
  put(BLOCK_TYPE_MAKE, 12002, 21000);  // a contact on that coil: Q101
  const std::string mk = Title(BLOCK_TYPE_MAKE).ToUtf8(), coil = Title(BLOCK_TYPE_RELAYCOIL).ToUtf8();
  EXPECT_EQ(Texts(s.doc), (std::vector<std::string>{"I005" + mk, "M4" + mk, "Q101" + mk, "Q101" + coil}));
}

TEST(GoToBlock, ScrollToBlockSelectsItAlone) {
  Scene s;
  CBlockObj* a = s.Add(BLOCK_TYPE_AND, 100, 100);
  CBlockObj* b = s.Add(BLOCK_TYPE_OR, 300, 100);
  s.view.SelectObject(a);
  s.view.ScrollToBlock(b->m_nId);
  EXPECT_FALSE(a->m_bSelected);
  EXPECT_TRUE(b->m_bSelected);
  EXPECT_EQ(s.view.m_selBlocks.GetCount(), 1);
}

TEST(PageLayout, CountsProductAndShrinking) {
  EXPECT_EQ(ClampPageCount(0), 1);
  EXPECT_EQ(ClampPageCount(-5), 1);
  EXPECT_EQ(ClampPageCount(101), 100);
  EXPECT_TRUE(IsPageProductValid(10, 10));
  EXPECT_FALSE(IsPageProductValid(11, 10));
  EXPECT_FALSE(IsPageProductValid(-1, 1));  // compared unsigned

  Scene s;
  s.doc.m_sizePage = {1024, 768};
  ApplyPageLayout(s.doc, 3, 2);
  EXPECT_EQ(s.doc.m_rcDiagram.right, 3072);
  EXPECT_EQ(s.doc.m_rcDiagram.bottom, 1536);
  s.doc.m_fZoom = 0.5f;
  s.view.UpdateScrollSizes();
  EXPECT_EQ(s.view.m_sizeScroll.cx, 1536);
  EXPECT_EQ(s.view.m_sizeScroll.cy, 768);

  CBlockObj* b = s.Add(BLOCK_TYPE_AND, 1500, 100);
  EXPECT_EQ(CheckPageLayout(s.doc, 1, 2), PAGE_LAYOUT_CUTS_BLOCK);
  EXPECT_EQ(CheckPageLayout(s.doc, 2, 2), PAGE_LAYOUT_FITS);
  EXPECT_EQ(CheckPageLayout(s.doc, 5, 5), PAGE_LAYOUT_FITS);  // growing always fits
  b->m_ptPos = {100, 768 - b->m_nHeight};                     // bottom edge exactly on the new height
  EXPECT_EQ(CheckPageLayout(s.doc, 3, 1), PAGE_LAYOUT_CUTS_BLOCK);
  b->m_ptPos = {100, 100};
  s.Wire(b, 10, nullptr, 0, {{130, 110}, {130, 900}});
  EXPECT_EQ(CheckPageLayout(s.doc, 3, 1), PAGE_LAYOUT_CUTS_WIRE_DOWN);
  EXPECT_EQ(PageLayoutRefusalText(PAGE_LAYOUT_CUTS_WIRE_DOWN).ToUtf8(),
            "There are not enough pages to contain all Block(s),so size update fail!");
}

// Growing the sheet to a comment moves the page counts with it, so Page
// Layout cannot shrink the sheet under what lies on the grown pages; nor
// can it under a sheet of an older file that is larger than its counts.
TEST(PageLayout, TheCountsFollowTheSheetAndGuardWhatLiesOnIt) {
  Scene s;
  s.doc.m_sizePage = {1024, 768};
  ApplyPageLayout(s.doc, 1, 1);
  auto* c = new CBlockComment;
  c->m_ptPos = {900, 700};
  c->m_size = {300, 200};
  s.doc.AddComment(c);
  s.view.GrowDiagramToComment(c);
  EXPECT_EQ(s.doc.m_nPageLayout[0], 2);
  EXPECT_EQ(s.doc.m_nPageLayout[1], 2);
  EXPECT_EQ(s.doc.m_rcDiagram.right, 2048);
  EXPECT_EQ(s.doc.m_rcDiagram.bottom, 1536);
  s.Add(BLOCK_TYPE_AND, 1500, 1000);
  EXPECT_EQ(CheckPageLayout(s.doc, 1, 1), PAGE_LAYOUT_CUTS_BLOCK);
  EXPECT_EQ(CheckPageLayout(s.doc, 2, 2), PAGE_LAYOUT_FITS);

  Scene older;
  older.doc.m_sizePage = {1024, 768};
  older.doc.m_rcDiagram = {0, 0, 3072, 768};  // as saved, with counts of 1 x 1
  older.Add(BLOCK_TYPE_AND, 2500, 100);
  EXPECT_EQ(CheckPageLayout(older.doc, 1, 1), PAGE_LAYOUT_CUTS_BLOCK);
  EXPECT_EQ(CheckPageLayout(older.doc, 3, 1), PAGE_LAYOUT_FITS);
}

// The one rule of every growth of the sheet, on this screen's pages of
// 1024 x 768: nothing changes while the points lie on the sheet; past its
// right or bottom edge (the edge itself is off it) the sheet becomes whole
// pages holding them, never narrower or lower than it was, and never more
// pages in all than Page Layout takes.
TEST(Sheet, AGrowthHoldsThePointsAndNeverMakesTheSheetSmaller) {
  const struct {
    const char* name;
    RECT sheet;
    int nAcross, nDown;
    long long x, y;
    BOOL bHoldToLargest;
    SheetGrowth growth;
    RECT grown;
    int nAcrossGrown, nDownGrown;
  } cases[] = {
      {"on a sheet of 1.37 pages, past its first page", {0, 0, 1400, 1050}, 1, 1, 1300, 1000, FALSE,
       SheetGrowth::Unchanged, {0, 0, 1400, 1050}, 1, 1},
      {"below the first page of a sheet of 1.37 pages", {0, 0, 1400, 1050}, 1, 1, 300, 1100, FALSE,
       SheetGrowth::Grown, {0, 0, 2048, 1536}, 2, 2},
      {"on the right edge", {0, 0, 1400, 1050}, 1, 1, 1400, 100, FALSE, SheetGrowth::Grown, {0, 0, 2048, 1536}, 2, 2},
      {"three pages down on a wider sheet", {0, 0, 3500, 768}, 1, 1, 100, 2000, FALSE, SheetGrowth::Grown,
       {0, 0, 4096, 2304}, 4, 3},
      {"past a sheet smaller than a page", {0, 0, 800, 600}, 1, 1, 810, 100, FALSE, SheetGrowth::Grown,
       {0, 0, 1024, 768}, 1, 1},
      {"below a sheet of whole pages", {0, 0, 2048, 768}, 2, 1, 100, 800, FALSE, SheetGrowth::Grown,
       {0, 0, 2048, 1536}, 2, 2},
      {"past the largest sheet", {0, 0, 1024, 768}, 1, 1, 100LL * 1024, 10, FALSE, SheetGrowth::TooLarge,
       {0, 0, 1024, 768}, 1, 1},
      {"past the largest sheet, held to it", {0, 0, 1024, 768}, 1, 1, 100LL * 1024, 10, TRUE, SheetGrowth::Grown,
       {0, 0, 100 * 1024, 768}, 100, 1},
      {"past 100 pages in all", {0, 0, 1024, 768}, 1, 1, 20LL * 1024, 10LL * 768, FALSE, SheetGrowth::TooLarge,
       {0, 0, 1024, 768}, 1, 1},
      {"past 100 pages in all, held to them", {0, 0, 1024, 768}, 1, 1, 20LL * 1024, 10LL * 768, TRUE,
       SheetGrowth::Grown, {0, 0, 21 * 1024, 4 * 768}, 21, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Scene s;
    s.doc.m_sizePage = {1024, 768};
    s.doc.m_rcDiagram = c.sheet;
    s.doc.m_nPageLayout[0] = c.nAcross;
    s.doc.m_nPageLayout[1] = c.nDown;
    EXPECT_EQ(GrowSheetToHold(s.doc, c.x, c.y, c.bHoldToLargest), c.growth);
    EXPECT_EQ(CRect(s.doc.m_rcDiagram), CRect(c.grown));
    EXPECT_EQ(s.doc.m_nPageLayout[0], c.nAcrossGrown);
    EXPECT_EQ(s.doc.m_nPageLayout[1], c.nDownGrown);
  }
}

// A comment grown below the first page of a sheet made on a larger screen
// leaves the blocks at its right on the sheet.
TEST(Sheet, ACommentGrowingTheSheetKeepsItsWidth) {
  Scene s;
  s.doc.m_sizePage = {1024, 768};
  s.doc.m_rcDiagram = {0, 0, 1400, 1050};
  CBlockObj* b = s.Add(BLOCK_TYPE_AND, 1250, 100);
  auto* c = new CBlockComment;
  c->m_ptPos = {100, 900};
  c->m_size = {300, 200};
  s.doc.AddComment(c);
  s.view.GrowDiagramToComment(c);
  EXPECT_EQ(CRect(s.doc.m_rcDiagram), CRect(0, 0, 2048, 1536));
  EXPECT_EQ(s.view.m_sizeScroll.cx, 2048);
  EXPECT_EQ(s.view.m_sizeScroll.cy, 1536);
  EXPECT_LT(b->m_ptPos.x + b->m_nWidth, s.doc.m_rcDiagram.right);
}

TEST(Align, BlocksLineUpWithTheFirstInOneStep) {
  Scene s;
  CBlockObj* a = s.Add(BLOCK_TYPE_AND, 100, 100);
  CBlockObj* b = s.Add(BLOCK_TYPE_OR, 140, 200);
  CBlockObj* c = s.Add(BLOCK_TYPE_NOT, 60, 300);
  for (CBlockObj* x : {a, b, c}) s.view.SelectObject(x);
  const int nUndo = s.doc.m_undo.GetCurrentIndex();
  s.view.AlignSelection(0);
  EXPECT_EQ(b->m_ptPos.x, 100);
  EXPECT_EQ(c->m_ptPos.x, 100);
  EXPECT_EQ(b->m_ptPos.y, 200);
  EXPECT_EQ(s.doc.m_undo.GetCurrentIndex(), nUndo + 1);
  EXPECT_TRUE(a->m_bSelected && b->m_bSelected && c->m_bSelected);
  s.view.AlignSelection(0);  // nothing to move: no step
  EXPECT_EQ(s.doc.m_undo.GetCurrentIndex(), nUndo + 1);
  s.view.AlignSelection(1);
  EXPECT_EQ(b->m_ptPos.y, 100);
  EXPECT_EQ(c->m_ptPos.y, 100);
}

TEST(ContextMenu, PopupFollowsWhatTheRightPressFound) {
  Scene s;
  CBlockObj* a = s.Add(BLOCK_TYPE_AND, 100, 100);
  CBlockObj* m = s.Add(BLOCK_TYPE_MALE, 200, 100);
  auto press = [&](BOOL bBlock, BOOL bLine, BOOL bComment) {
    s.view.m_bCtxBlock = bBlock, s.view.m_bCtxLine = bLine, s.view.m_bCtxComment = bComment;
  };
  press(FALSE, FALSE, FALSE);
  EXPECT_EQ(s.view.ChooseContextPopup(), 2);  // Selection, Paste, Select All
  s.view.SelectObject(a);
  s.view.m_pCurBlock = a;
  press(TRUE, FALSE, FALSE);
  EXPECT_EQ(s.view.ChooseContextPopup(), 0);
  s.view.SelectObject(m);
  EXPECT_EQ(s.view.ChooseContextPopup(), 1);  // two selected
  s.view.ClearSelection(SELECTION_ALL);
  s.view.SelectObject(m);
  s.view.m_pCurBlock = m;
  EXPECT_EQ(s.view.ChooseContextPopup(), 5);  // Go To Partner
  s.view.m_pCurBlock = nullptr;
  EXPECT_EQ(s.view.ChooseContextPopup(), -1);
  // A wire that ends at a connector: Join, and no block stays selected.
  CConnectLineObj* w = s.Wire(a, 10, m, 0, {{130, 110}, {200, 105}});
  s.view.ClearSelection(SELECTION_ALL);
  s.view.SelectObject(w);
  s.view.m_pCurLine = w;
  press(FALSE, TRUE, FALSE);
  EXPECT_EQ(s.view.ChooseContextPopup(), 4);
  EXPECT_TRUE(s.view.m_selBlocks.IsEmpty());
  w->m_pDstBlock = a;
  EXPECT_EQ(s.view.ChooseContextPopup(), 3);  // Seperate
}

}  // namespace
