// Which part of the captured sheet each printed page shows.
#include <gtest/gtest.h>

#include "editor/CapBitmap.h"

namespace {

struct TileCase {
  int nAcross, nDown;
  UINT nPage;
  RECT want;
};

// A 2048 x 2304 sheet: pages run left to right, then top to bottom; the
// last page of 2 x 2 is the bottom-right quarter, and 2 x 3 prints 6 pages.
TEST(PrintTiles, PagesRunLeftToRightThenDown) {
  const RECT area{0, 0, 2048, 2304};
  const TileCase cases[] = {
      {1, 1, 1, {0, 0, 2048, 2304}},
      {2, 1, 1, {0, 0, 1024, 2304}},      {2, 1, 2, {1024, 0, 2048, 2304}},
      {2, 2, 1, {0, 0, 1024, 1152}},      {2, 2, 2, {1024, 0, 2048, 1152}},
      {2, 2, 3, {0, 1152, 1024, 2304}},   {2, 2, 4, {1024, 1152, 2048, 2304}},
      {2, 3, 1, {0, 0, 1024, 768}},       {2, 3, 4, {1024, 768, 2048, 1536}},
      {2, 3, 5, {0, 1536, 1024, 2304}},   {2, 3, 6, {1024, 1536, 2048, 2304}},
      {1, 3, 2, {0, 768, 2048, 1536}},
  };
  for (const TileCase& c : cases) {
    CCapBitmap cap;
    cap.m_nPagesAcross = c.nAcross;
    cap.m_nPagesDown = c.nDown;
    const RECT got = cap.GetPageTile(area, c.nPage, static_cast<UINT>(c.nAcross * c.nDown));
    EXPECT_EQ(CRect(got), CRect(c.want)) << c.nAcross << "x" << c.nDown << " page " << c.nPage;
  }
}

// An area that does not start at the picture's corner: each tile lies within it.
TEST(PrintTiles, TilesLieWithinAnAreaAwayFromTheOrigin) {
  CCapBitmap cap;
  cap.m_nPagesAcross = 2;
  cap.m_nPagesDown = 2;
  const RECT area{40, 30, 240, 130};
  EXPECT_EQ(CRect(cap.GetPageTile(area, 1, 4)), CRect(40, 30, 140, 80));
  EXPECT_EQ(CRect(cap.GetPageTile(area, 2, 4)), CRect(140, 30, 240, 80));
  EXPECT_EQ(CRect(cap.GetPageTile(area, 3, 4)), CRect(40, 80, 140, 130));
  EXPECT_EQ(CRect(cap.GetPageTile(area, 4, 4)), CRect(140, 80, 240, 130));
}

}  // namespace
