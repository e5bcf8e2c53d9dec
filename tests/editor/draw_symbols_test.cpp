// Family symbols inside the blocks: gate signs, I/O prefixes, timer
// pictograms and clock faces, the analog family, word and arithmetic texts
// of the newer series, ladder elements; the clip of a pass leaves the look
// unchanged.
#include "draw_fixture.h"

#include <vector>

#include "blocks/BlockFactory.h"

using namespace drawtest;

namespace {

std::vector<int> AllPlacedTypes() {
  std::vector<int> types;
  for (int t = 300; t <= 911; ++t)
    if (GetBlockClassOfType(t) && t != BLOCK_TYPE_MALE && t != BLOCK_TYPE_FEMALE) types.push_back(t);
  return types;
}

// Every block type on a sheet, 12 to a row.
void PlaceAll(Scene& s, const std::vector<int>& types) {
  int i = 0;
  for (int t : types)
    if (CBlockObj* b = s.Add(t, 30 + 70 * (i % 12), 40 + 80 * (i / 12))) ++i, b->m_strName.Empty();
}

TEST(DrawSymbols, EveryTypeDrawsInsideItsOwnArea) {
  Scene s;
  s.doc.m_rcDiagram = {0, 0, 900, 1000};
  PlaceAll(s, AllPlacedTypes());
  Image img(s.view, 900, 1000, "gallery");
  // Every block keeps its fill at the top-left corner of its body.
  for (CObject* p : s.doc.m_blockList) {
    const auto* b = static_cast<CBlockObj*>(p);
    EXPECT_EQ(img.At(b->m_ptPos.x + 1, b->m_ptPos.y + 1), kBody) << b->m_nType;
  }
}

TEST(DrawSymbols, GateSignsAndOverlines) {
  Scene s;
  CBlockObj* pAnd = s.Add(BLOCK_TYPE_AND, 100, 100);
  CBlockObj* pNand = s.Add(BLOCK_TYPE_NAND, 200, 100);
  CBlockObj* pSoft = s.Add(BLOCK_TYPE_SOFTKEY, 300, 100);
  Image img(s.view, 400, 200, "gates");
  const auto inside = [&](const CBlockObj* b) {
    return img.Any(b->m_ptPos.x + 3, b->m_ptPos.y + 3, b->m_ptPos.x + b->m_nWidth - 2, b->m_ptPos.y + b->m_nHeight - 2,
                   IsDark);
  };
  EXPECT_TRUE(inside(pAnd));
  EXPECT_TRUE(inside(pNand));
  EXPECT_FALSE(inside(pSoft));  // the soft key has no symbol
  // NAND's overline lies one unit above the sign: a dark run across the sign's width.
  int nDarkRows = 0, nDarkRowsAnd = 0;
  for (int y = 103; y < 137; ++y) {
    nDarkRows += img.Count(205, y, 220, y + 1, kBlack) >= 6;
    nDarkRowsAnd += img.Count(105, y, 120, y + 1, kBlack) >= 6;
  }
  EXPECT_GT(nDarkRows, nDarkRowsAnd);
}

TEST(DrawSymbols, ClockFacesUseTheirOwnFill) {
  Scene s;
  CBlockObj* pWeek = s.Add(BLOCK_TYPE_WT, 100, 100);
  CBlockObj* pAstro = s.Add(BLOCK_TYPE_AC, 200, 100);
  Image img(s.view, 300, 200, "clocks");
  const COLORREF face = RGB(255, 223, 140);
  EXPECT_GT(img.Count(pWeek->m_ptPos.x, pWeek->m_ptPos.y, pWeek->m_ptPos.x + 25, pWeek->m_ptPos.y + 20, face), 10);
  // The astronomical clock's face in the box (11, 4)-(24, 17), hands from (17, 10).
  EXPECT_EQ(img.At(200 + 13, 100 + 12), face);
  EXPECT_EQ(img.At(200 + 17, 100 + 6), kBlack);
  EXPECT_EQ(img.At(200 + 21, 100 + 10), kBlack);
}

TEST(DrawSymbols, WordArithmeticAndDataLogSymbolsOnlyInTheNewerSeries) {
  for (WORD wModel : {WORD(0x5188), WORD(0x4188)}) {
    Scene s(LANGUAGE_FBD, wModel);
    CBlockObj* pRol = s.Add(BLOCK_TYPE_ROL, 100, 100);
    CBlockObj* pSqrt = s.Add(BLOCK_TYPE_SQRT, 200, 100);
    CBlockObj* pLog = s.Add(BLOCK_TYPE_DATALOG, 300, 100);
    Image img(s.view, 400, 200, wModel == 0x5188 ? "word_newer" : "word_older");
    const bool bNewer = s.doc.IsNewerSeries();
    for (const CBlockObj* b : {pRol, pSqrt, pLog}) {
      if (!b) continue;
      EXPECT_EQ(img.Any(b->m_ptPos.x + 2, b->m_ptPos.y + 12, b->m_ptPos.x + b->m_nWidth - 1, b->m_ptPos.y + 25, IsDark),
                bNewer)
          << b->m_nType << " model " << wModel;
    }
  }
}

TEST(DrawSymbols, LadderContactsAndCoils) {
  Scene s(LANGUAGE_LAD);
  CBlockObj* pMake = s.Add(BLOCK_TYPE_MAKE, 100, 100);
  CBlockObj* pBreak = s.Add(BLOCK_TYPE_BREAK, 200, 100);
  CBlockObj* pCoil = s.Add(BLOCK_TYPE_RELAYCOIL, 300, 100);
  pMake->m_nLinkId = 100;
  pBreak->m_nLinkId = 101;
  pCoil->m_nLinkId = 600;
  Image img(s.view, 400, 200, "ladder");
  // Rung line at 18, plates at 8 and 16; the break contact's diagonal from (14, 0) to (10, H).
  EXPECT_EQ(img.At(104, 118), kBlack);
  EXPECT_EQ(img.At(120, 118), kBlack);
  EXPECT_EQ(img.At(108, 105), kBlack);
  EXPECT_EQ(img.At(116, 105), kBlack);
  EXPECT_EQ(img.At(112, 105), kBody);
  EXPECT_TRUE(IsDark(img.At(212, 118)) || IsDark(img.At(212, 117)));  // on the diagonal, halfway
  EXPECT_EQ(img.At(303, 118), kBlack);
}

// Painting clipped to a strip gives the same pixels in the strip as painting
// everything: nothing reaching into the clip is skipped.
TEST(DrawSymbols, APassClippedToAStripKeepsTheLook) {
  Scene s;
  s.doc.m_rcDiagram = {0, 0, 900, 1000};
  PlaceAll(s, AllPlacedTypes());
  auto* b = static_cast<CBlockObj*>(s.doc.m_blockList.GetHead());
  b->m_strComment = u"a comment of some length\r\nsecond line";
  for (CObject* p : s.doc.m_blockList) static_cast<CBlockObj*>(p)->m_strName = u"NAME";
  Image full(s.view, 900, 1000);
  for (const RECT& strip : {RECT{0, 0, 900, 20}, RECT{0, 90, 900, 125}, RECT{400, 0, 460, 1000}}) {
    Image part(s.view, 900, 1000);
    part.dc.SelectClipRgn(nullptr);
    part.dc.IntersectClipRect(&strip);
    part.Redraw(s.view);
    int nDiffer = 0;
    for (int y = strip.top; y < strip.bottom; ++y)
      for (int x = strip.left; x < strip.right; ++x) nDiffer += part.At(x, y) != full.At(x, y);
    EXPECT_EQ(nDiffer, 0) << strip.left << "," << strip.top;
  }
}

}  // namespace
