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
  const CPoint at = pAstro->m_ptPos;
  EXPECT_EQ(img.At(at.x + 13, at.y + 12), face);
  EXPECT_EQ(img.At(at.x + 17, at.y + 6), kBlack);
  EXPECT_EQ(img.At(at.x + 21, at.y + 10), kBlack);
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

// Pictograms at the places fixed in block units: the on-delay's pulse and
// shaft, the watchdog's wave, the WiFi block's dotted line; the soft key's
// empty body; a wide block keeps its word text near the left edge while a
// gate sign follows the middle.
TEST(DrawSymbols, PictogramsAtTheirFixedPlaces) {
  Scene s;
  CBlockObj* pDelay = s.Add(BLOCK_TYPE_DPR, 100, 100);
  CBlockObj* pDog = s.Add(BLOCK_TYPE_AWDOG, 200, 100);
  CBlockObj* pWifi = s.Add(BLOCK_TYPE_WIFIIN, 300, 100);
  CBlockObj* pKey = s.Add(BLOCK_TYPE_SOFTKEY, 400, 100);
  CBlockObj* pBcd = s.Add(BLOCK_TYPE_BCD, 100, 250);
  CBlockObj* pAnd = s.Add(BLOCK_TYPE_AND, 250, 250);
  for (CBlockObj* b : {pDelay, pDog, pWifi, pKey, pBcd, pAnd}) ASSERT_NE(b, nullptr);
  ASSERT_EQ(pDelay->m_nHeight, 36);
  pBcd->m_nWidth = 60;
  pAnd->m_nWidth = 60;
  Image img(s.view, 480, 330, "pictograms");
  // On-delay, 25 x 36: low level at 21 from 4 to 14, high level at 13 from
  // 14 to 24, the shaft at x 6 from 3 to 14.
  EXPECT_EQ(img.At(108, 121), kBlack);
  EXPECT_EQ(img.At(120, 113), kBlack);
  EXPECT_EQ(img.At(114, 117), kBlack);
  EXPECT_EQ(img.At(106, 108), kBlack);
  EXPECT_EQ(img.At(120, 121), kBody);
  EXPECT_EQ(img.At(108, 113), kBody);
  // Watchdog: a hump over the left half (top near y 6), a trough under the
  // right half (bottom near y 18), both around the level 12.
  EXPECT_TRUE(img.Any(206, 105, 210, 108, IsDark));
  EXPECT_TRUE(img.Any(215, 117, 220, 120, IsDark));
  EXPECT_FALSE(img.Any(215, 104, 220, 108, IsDark));
  // WiFi input: a dotted line at y 11 from x 3 to 23, broken, with a dot at x 10.
  const int nDots = img.Count(303, 111, 323, 112, kBlack);
  EXPECT_GT(nDots, 3);
  EXPECT_LT(nDots, 20);
  EXPECT_EQ(img.At(310, 111), kBlack);
  // Soft key: nothing inside the body.
  EXPECT_FALSE(img.Any(402, 102, 423, 134, IsDark));
  // Wide blocks: the word text stays within the first 26 units, the gate
  // sign sits around the middle of the 60 units.
  EXPECT_TRUE(img.Any(102, 262, 126, 276, IsDark));
  EXPECT_FALSE(img.Any(130, 252, 158, 284, IsDark));
  EXPECT_TRUE(img.Any(274, 260, 286, 280, IsDark));
  EXPECT_FALSE(img.Any(252, 252, 268, 288, IsDark));
}

}  // namespace
