// A layout of rows too large for the largest sheet, folded onto it: every
// block lands on a sheet Page Layout takes, no two blocks meet, and what is
// folded keeps its shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

#include "DocTestUtil.h"
#include "document/SheetFold.h"
#include "document/ViewLists.h"
#include "support/table/Rows.h"

using doctest::TestDoc;

namespace {

constexpr SIZE kGap = {75, 19};

// Blocks 25 x 36 on a pitch of 75 across and 55 down, as both layouts set them.
LayoutGrid Grid(int nColumns, const std::vector<std::pair<int, int>>& rowColumns) {
  LayoutGrid g;
  for (int c = 0; c < nColumns; ++c) {
    g.colLeft.push_back(75 * (c + 1));
    g.colRight.push_back(75 * (c + 1) + 25);
  }
  for (size_t r = 0; r < rowColumns.size(); ++r) {
    const long long top = 55 * static_cast<long long>(r + 1);
    g.rows.push_back({top, top + 36, rowColumns[r].first, rowColumns[r].second});
  }
  return g;
}

struct Cell {
  int row, column;
  long long left, top, right, bottom;
};

std::vector<Cell> FoldedCells(const LayoutGrid& g, const LayoutFold& f) {
  std::vector<Cell> cells;
  for (int r = 0; r < static_cast<int>(g.rows.size()); ++r)
    for (int c = g.rows[r].first; c <= g.rows[r].last; ++c) {
      const POINT d = f.Offset(r, c);
      cells.push_back({r, c, g.colLeft[c] + d.x, g.rows[r].top + d.y, g.colRight[c] + d.x, g.rows[r].bottom + d.y});
    }
  return cells;
}

// The folded blocks lie on the sheet the fold reaches, which the document's
// sheet grows to without passing MAX_PAGES pages, and no two of them meet.
void ExpectOnTheSheetAndApart(CFenraDoc& doc, const LayoutGrid& g, const LayoutFold& f) {
  ASSERT_TRUE(f.bFits);
  std::vector<Cell> cells = FoldedCells(g, f);
  long long right = 0, bottom = 0;
  for (const Cell& c : cells) {
    EXPECT_GE(c.left, 0);
    EXPECT_GE(c.top, 0);
    right = std::max(right, c.right), bottom = std::max(bottom, c.bottom);
  }
  EXPECT_EQ(right, f.right);
  EXPECT_EQ(bottom, f.bottom);
  const int nAcross = doc.m_nPageLayout[0], nDown = doc.m_nPageLayout[1];
  ASSERT_NE(GrowSheetToHold(doc, f.right, f.bottom), SheetGrowth::TooLarge);
  EXPECT_GE(doc.m_nPageLayout[0], nAcross);
  EXPECT_GE(doc.m_nPageLayout[1], nDown);
  EXPECT_LE(doc.m_nPageLayout[0] * doc.m_nPageLayout[1], MAX_PAGES);
  std::sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) { return a.left < b.left; });
  int nMet = 0;
  for (size_t i = 0; i < cells.size(); ++i)
    for (size_t j = i + 1; j < cells.size() && cells[j].left < cells[i].right; ++j)
      if (cells[j].top < cells[i].bottom && cells[i].top < cells[j].bottom && nMet++ < 3)
        ADD_FAILURE() << "row " << cells[i].row << " column " << cells[i].column << " meets row " << cells[j].row
                      << " column " << cells[j].column;
  EXPECT_EQ(nMet, 0);
}

// The blocks of one piece keep their places to each other.
void ExpectPiecesKeepTheirShape(const LayoutGrid& g, const LayoutFold& f) {
  for (int r = 0; r < static_cast<int>(g.rows.size()); ++r) {
    long long nPieces = 0;
    for (int c = g.rows[r].first; c <= g.rows[r].last; ++c) {
      if (c == g.rows[r].first || f.Offset(r, c).x != f.Offset(r, c - 1).x ||
          f.Offset(r, c).y != f.Offset(r, c - 1).y)
        ++nPieces;
    }
    EXPECT_EQ(nPieces, static_cast<long long>(f.Row(r).size()));
  }
}

}  // namespace

// A layout the sheet holds as it is stays where it is.
TEST(SheetFold, ALayoutThatFitsStaysAsItIs) {
  TestDoc t;
  t.doc.m_sizePage = {1024, 768};
  ResetSheet(t.doc);
  const LayoutGrid g = Grid(20, {{0, 19}, {19, 19}, {5, 18}, {19, 19}});
  const LayoutFold f = FoldLayout(t.doc, g, kGap);
  ASSERT_TRUE(f.bFits);
  for (const Cell& c : FoldedCells(g, f)) {
    EXPECT_EQ(c.left, g.colLeft[c.column]);
    EXPECT_EQ(c.top, g.rows[c.row].top);
  }
  EXPECT_EQ(f.right, 75 * 20 + 25);
  EXPECT_EQ(f.bottom, 55 * 4 + 36);
}

// A row three pages wide over 2000 rows of one column (144 pages down): the
// rows go into bands side by side, the deep row untouched at the top left,
// each band's rows as they stood to each other, no row cut.
TEST(SheetFold, TallRowsGoIntoBandsSideBySide) {
  TestDoc t;
  t.doc.m_sizePage = {1024, 768};
  ResetSheet(t.doc);
  std::vector<std::pair<int, int>> rows = {{0, 29}};
  for (int r = 1; r < 2000; ++r) rows.push_back({29, 29});
  const LayoutGrid g = Grid(30, rows);
  const LayoutFold f = FoldLayout(t.doc, g, kGap);
  ASSERT_NO_FATAL_FAILURE(ExpectOnTheSheetAndApart(t.doc, g, f));
  EXPECT_EQ(f.Offset(0, 0).x, 0);
  EXPECT_EQ(f.Offset(0, 0).y, 0);
  std::set<LONG> bands;
  LONG nLastX = 0;
  for (int r = 0; r < 2000; ++r) {
    ASSERT_EQ(f.Row(r).size(), 1u) << "row " << r;
    const POINT d = f.Offset(r, 29);
    EXPECT_GE(d.x, nLastX) << "row " << r;  // the bands left to right in row order
    nLastX = d.x;
    if (bands.insert(d.x).second && r > 0) {
      // A band starts at the top, the gap right of the one before.
      EXPECT_EQ(g.rows[r].top + d.y, g.rows[0].top) << "row " << r;
      EXPECT_EQ(g.colLeft[29] + d.x, g.colRight[29] + f.Offset(r - 1, 29).x + kGap.cx) << "row " << r;
    } else if (r > 0) {
      EXPECT_EQ(d.y, f.Offset(r - 1, 29).y) << "row " << r;
    }
  }
  // The fewest bands: the deep row needs three pages across, which leaves
  // 33 down; five bands of those rows fit beside it.
  EXPECT_EQ(bands.size(), 5u);
  EXPECT_EQ(t.doc.m_nPageLayout[0], 3);
  EXPECT_EQ(t.doc.m_nPageLayout[1], 33);
}

// A row wider than the widest sheet (a chain of 1000 on pages 640 wide) is cut
// into pieces one below the other at the band's left.
TEST(SheetFold, ARowWiderThanTheWidestSheetIsCutIntoPieces) {
  TestDoc t;
  t.doc.m_sizePage = {640, 480};
  ResetSheet(t.doc);
  const LayoutGrid g = Grid(1000, {{0, 999}, {999, 999}, {998, 999}});
  const LayoutFold f = FoldLayout(t.doc, g, kGap);
  ASSERT_NO_FATAL_FAILURE(ExpectOnTheSheetAndApart(t.doc, g, f));
  ExpectPiecesKeepTheirShape(g, f);
  ASSERT_EQ(f.Row(0).size(), 2u);
  const LayoutFold::Piece& a = f.Row(0)[0];
  const LayoutFold::Piece& b = f.Row(0)[1];
  EXPECT_EQ(a.first, 0);
  EXPECT_EQ(b.last, 999);
  EXPECT_EQ(b.first, a.last + 1);
  EXPECT_EQ(g.colLeft[a.first] + a.dx, g.colLeft[b.first] + b.dx);  // both at the left
  EXPECT_EQ(g.rows[0].top + b.dy, g.rows[0].bottom + a.dy + kGap.cy);
  EXPECT_EQ(f.Row(1).size(), 1u);
  EXPECT_EQ(f.Row(2).size(), 1u);
}

// Two rows far apart across, each narrow: a sheet of 34 pages across and 2
// down takes them in two bands as they stand, one of 35 across and 2 down in
// one. The fold keeps both where they stand on the wider sheet rather than
// moving the far row to the left of a band on any sheet.
TEST(SheetFold, RowsStayWhereTheyStandWhereAWiderSheetOfTheSameHeightHoldsThem) {
  TestDoc t;
  t.doc.m_sizePage = {1024, 768};
  ResetSheet(t.doc);
  LayoutGrid g;
  g.colLeft = {0, 34900};
  g.colRight = {100, 35000};
  g.rows.push_back({0, 700, 0, 0});
  g.rows.push_back({720, 1400, 1, 1});
  const LayoutFold f = FoldLayout(t.doc, g, kGap);
  ASSERT_NO_FATAL_FAILURE(ExpectOnTheSheetAndApart(t.doc, g, f));
  for (int r : {0, 1}) EXPECT_EQ(CPoint(f.Offset(r, r)), CPoint(0, 0)) << "row " << r;
  EXPECT_EQ(t.doc.m_nPageLayout[0], 35);
  EXPECT_EQ(t.doc.m_nPageLayout[1], 2);
}

// The sheet never has fewer pages either way than it had; with none to
// spare, or pages too small for the rows, there is no fold.
TEST(SheetFold, TheSheetKeepsItsPagesOrThereIsNoFold) {
  const struct {
    SIZE page;
    int nAcross, nDown;
    bool bFits;
  } kCases[] = {
      {{1024, 768}, 10, 1, true},
      {{1024, 768}, 1, 20, true},
      {{1024, 768}, 1, 100, false},  // one page across: the bands of the cut row stand side by side
      {{20, 20}, 1, 1, false},
  };
  std::vector<std::pair<int, int>> rows = {{0, 29}};
  for (int r = 1; r < 2000; ++r) rows.push_back({29, 29});
  const LayoutGrid g = Grid(30, rows);
  ForEachRow(kCases, [&](const auto& c) {
    TestDoc t;
    t.doc.m_sizePage = c.page;
    ApplyPageLayout(t.doc, c.nAcross, c.nDown);
    const LayoutFold f = FoldLayout(t.doc, g, kGap);
    EXPECT_EQ(f.bFits, c.bFits);
    if (c.bFits) ExpectOnTheSheetAndApart(t.doc, g, f);
  });
}

// Seeded layouts of as many blocks as a program holds (a chain up to 1100
// deep, rows branching off it anywhere, most short, some long) on pages of
// three sizes: each is folded onto a sheet Page Layout takes, its blocks
// apart, each piece in its shape.
TEST(SheetFold, SeededLayoutsFoldOntoTheSheetApart) {
  const SIZE kPages[] = {{1024, 768}, {800, 600}, {640, 480}};
  for (unsigned seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 rng(seed);
    const int nColumns = 1 + static_cast<int>(rng() % 1100);
    std::vector<std::pair<int, int>> rows = {{0, nColumns - 1}};
    for (int nBlocks = 1600 - nColumns; nBlocks > 0;) {
      const int last = rng() % 2 ? nColumns - 1 - static_cast<int>(rng() % std::min(nColumns, 4))
                                 : static_cast<int>(rng() % nColumns);
      const int nRun = std::min(nBlocks, rng() % 20 == 0 ? 1 + static_cast<int>(rng() % 200)
                                                         : 1 + static_cast<int>(rng() % 4));
      rows.push_back({std::max(0, last - nRun + 1), last});
      nBlocks -= nRun;
    }
    const LayoutGrid g = Grid(nColumns, rows);
    TestDoc t;
    t.doc.m_sizePage = kPages[seed % 3];
    ResetSheet(t.doc);
    const LayoutFold f = FoldLayout(t.doc, g, kGap);
    ASSERT_NO_FATAL_FAILURE(ExpectOnTheSheetAndApart(t.doc, g, f));
    ExpectPiecesKeepTheirShape(g, f);
  }
}
