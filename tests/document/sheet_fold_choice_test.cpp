// Where a layout folds: the fold tries sheets cheaply, giving up on each as
// soon as it cannot beat the best so far, and must choose as trying every
// sheet in full does, so that an uploaded or converted program lands as it
// did, block for block.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <tuple>
#include <vector>

#include "DocTestUtil.h"
#include "document/SheetFold.h"
#include "document/ViewLists.h"
#include "support/table/Rows.h"

using doctest::TestDoc;

namespace {

// The fold with every sheet packed in full, each row cut and placed anew.
struct Packing {
  int nBands = 0;
  int nCuts = 0;
  // Whether the sheet's width cut a row or ended a band that its height
  // held: where neither, a wider sheet of the same height packs the same.
  bool bWidthBound = false;
  long long right = 0, bottom = 0;
  std::vector<std::vector<LayoutFold::Piece>> rows;
};

// A whole row, or a piece of one cut apart where it is wider than a band
// at the left edge can be.
struct Line {
  int row, first, last;
  bool bWhole;
  long long y = 0;
};

// The rows folded into bands whose drawings reach at most nRight across and
// nBottom down; nBands 0 when they cannot be. With bAlign the whole rows of a
// band keep where they stand to each other across; else each stands at the
// band's left as a piece does. The pieces of each row are recorded with
// bRecord only; lines is room for the rows' lines, used again from call to call.
Packing Pack(const LayoutGrid& g, long long nRight, long long nBottom, SIZE gap, bool bAlign, bool bRecord,
             std::vector<Line>& lines) {
  Packing out;
  if (bRecord) out.rows.resize(g.rows.size());
  const auto height = [&](int r) { return g.rows[r].bottom - g.rows[r].top; };
  long long x0 = std::numeric_limits<long long>::max(), y0 = 0;
  bool bAny = false;
  for (const LayoutGrid::Row& row : g.rows) {
    if (row.first > row.last) continue;
    if (!bAny) y0 = row.top;
    bAny = true;
    x0 = std::min(x0, g.colLeft[row.first]);
  }
  if (!bAny) return out;

  lines.clear();
  for (int r = 0; r < static_cast<int>(g.rows.size()); ++r) {
    const LayoutGrid::Row& row = g.rows[r];
    if (row.first > row.last) continue;
    if (y0 + height(r) > nBottom) return out;
    if (x0 + g.colRight[row.last] - g.colLeft[row.first] <= nRight) {
      lines.push_back({r, row.first, row.last, true});
      continue;
    }
    int start = row.first;
    for (int c = row.first; c <= row.last; ++c) {
      if (x0 + g.colRight[c] - g.colLeft[start] <= nRight) continue;
      if (c == start) return out;  // one column wider than the sheet
      lines.push_back({r, start, c - 1, false});
      start = c;
      ++out.nCuts;
      out.bWidthBound = true;
    }
    lines.push_back({r, start, row.last, false});
  }

  // Bands filled top to bottom, left to right. The whole rows of a band move
  // together; a piece stands at the band's left.
  long long bandX = x0;
  size_t bandFirst = 0;
  long long wholeL = 0, wholeR = 0, pieceW = 0;
  const auto width = [&] { return std::max(wholeR > wholeL ? wholeR - wholeL : 0, pieceW); };
  const auto closeBand = [&](size_t end) {
    for (size_t i = bandFirst; i < end; ++i) {
      const Line& l = lines[i];
      if (bRecord) {
        const long long dx = bandX - (l.bWhole && bAlign ? wholeL : g.colLeft[l.first]);
        out.rows[l.row].push_back({l.row, l.first, l.last, dx, l.y - g.rows[l.row].top});
      }
      out.bottom = std::max(out.bottom, l.y + height(l.row));
    }
    out.right = std::max(out.right, bandX + width());
    ++out.nBands;
  };
  const auto startBand = [&](size_t i) {
    bandFirst = i;
    wholeL = std::numeric_limits<long long>::max(), wholeR = std::numeric_limits<long long>::min(), pieceW = 0;
  };
  const auto take = [&](const Line& l) {
    if (l.bWhole && bAlign)
      wholeL = std::min(wholeL, g.colLeft[l.first]), wholeR = std::max(wholeR, g.colRight[l.last]);
    else
      pieceW = std::max(pieceW, g.colRight[l.last] - g.colLeft[l.first]);
  };
  startBand(0);
  for (size_t i = 0; i < lines.size(); ++i) {
    Line& l = lines[i];
    if (i == bandFirst) {
      l.y = y0;
    } else {
      const Line& p = lines[i - 1];
      l.y = p.y + (p.row == l.row ? height(p.row) + gap.cy : g.rows[l.row].top - g.rows[p.row].top);
    }
    const auto saved = std::make_tuple(wholeL, wholeR, pieceW);
    take(l);
    const bool bHigh = l.y + height(l.row) <= nBottom;
    if (bHigh && bandX + width() <= nRight) continue;
    if (i == bandFirst) return Packing{};
    if (bHigh) out.bWidthBound = true;
    std::tie(wholeL, wholeR, pieceW) = saved;
    closeBand(i);
    bandX += width() + gap.cx;
    startBand(i);
    l.y = y0;
    take(l);
    if (bandX + width() > nRight) return Packing{};
  }
  closeBand(lines.size());
  return out;
}


LayoutFold FoldEverySheetInFull(const CFenraDoc& doc, const LayoutGrid& grid, SIZE gap) {
  LayoutFold best;
  const SIZE page = doc.m_sizePage;
  if (page.cx <= 0 || page.cy <= 0) return best;
  // The sheet never has fewer pages either way than it has now.
  const auto pagesNow = [](int nCount, long long nEdge, long long nPage) {
    return std::max<long long>({nCount, 1, (nEdge + nPage - 1) / nPage});
  };
  const long long nAcrossNow = pagesNow(doc.m_nPageLayout[0], doc.m_rcDiagram.right, page.cx);
  const long long nDownNow = pagesNow(doc.m_nPageLayout[1], doc.m_rcDiagram.bottom, page.cy);
  // Rows cut apart are the last resort; then the fewest bands, with the rows
  // of a band standing as they did where that takes no more, on the fewest
  // pages.
  // Each sheet is tried without recording where the rows go; the best one
  // is packed again to record it. A sheet that packs as a narrower one of
  // the same height did ranks as that one, and is not tried.
  std::tuple<int, int, bool, long long> bestRank;
  long long nBestRight = 0, nBestBottom = 0;
  bool bBestAlign = false;
  long long nSettledDown[2] = {-1, -1};  // by bAlign
  std::vector<Line> lines;
  for (long long nAcross = nAcrossNow; nAcross <= MAX_PAGES; ++nAcross) {
    const long long nDown = MAX_PAGES / nAcross;
    if (nDown < nDownNow) break;
    for (const bool bAlign : {true, false}) {
      if (nSettledDown[bAlign] == nDown) continue;
      // A reach on a sheet's right or bottom edge is off it.
      const long long nRight = nAcross * page.cx - 1, nBottom = nDown * page.cy - 1;
      const Packing p = Pack(grid, nRight, nBottom, gap, bAlign, false, lines);
      if (!p.nBands) continue;
      if (!p.bWidthBound) nSettledDown[bAlign] = nDown;
      const long long nPages =
          std::max(nAcrossNow, p.right / page.cx + 1) * std::max(nDownNow, p.bottom / page.cy + 1);
      const std::tuple<int, int, bool, long long> rank{p.nCuts, p.nBands, !bAlign, nPages};
      if (best.bFits && rank >= bestRank) continue;
      best.bFits = true;
      bestRank = rank;
      nBestRight = nRight, nBestBottom = nBottom, bBestAlign = bAlign;
    }
  }
  if (best.bFits) {
    Packing p = Pack(grid, nBestRight, nBestBottom, gap, bBestAlign, true, lines);
    best.right = p.right, best.bottom = p.bottom;
    for (const auto& row : p.rows) best.pieces.insert(best.pieces.end(), row.begin(), row.end());
  }
  return best;
}

// A layout of about nBlocks blocks: columns of varied widths left to right,
// rows of varied heights top to bottom, each holding a run of columns (some
// none, a few long, a few far right), as the upload and the ladder
// conversion build them.
LayoutGrid RandomGrid(std::mt19937& rng, int nColumns, int nBlocks, int nLongEvery) {
  const auto pick = [&](int lo, int hi) { return lo + static_cast<int>(rng() % static_cast<unsigned>(hi - lo + 1)); };
  LayoutGrid g;
  long long x = pick(0, 200);
  for (int c = 0; c < nColumns; ++c) {
    g.colLeft.push_back(x);
    g.colRight.push_back(x + pick(25, 160));
    x = g.colRight.back() + pick(10, 120);
  }
  long long y = pick(0, 100);
  for (int nLeft = nBlocks; nLeft > 0;) {
    LayoutGrid::Row row;
    row.top = y;
    row.bottom = y + pick(36, rng() % 10 == 0 ? 400 : 60);
    y = row.bottom + pick(5, 40);
    if (rng() % 8) {
      const int nRun = std::min({nLeft, nColumns, rng() % nLongEvery == 0 ? pick(1, nColumns) : pick(1, 4)});
      row.last = rng() % 2 ? nColumns - 1 - pick(0, std::min(3, nColumns - nRun)) : pick(nRun - 1, nColumns - 1);
      row.first = row.last - nRun + 1;
      nLeft -= nRun;
    }
    g.rows.push_back(row);
  }
  return g;
}

void ExpectSameFold(const LayoutFold& got, const LayoutFold& want) {
  ASSERT_EQ(got.bFits, want.bFits);
  EXPECT_EQ(got.right, want.right);
  EXPECT_EQ(got.bottom, want.bottom);
  ASSERT_EQ(got.pieces.size(), want.pieces.size());
  for (size_t i = 0; i < want.pieces.size(); ++i) {
    const LayoutFold::Piece &a = got.pieces[i], &b = want.pieces[i];
    EXPECT_EQ(std::tie(a.row, a.first, a.last, a.dx, a.dy), std::tie(b.row, b.first, b.last, b.dx, b.dy))
        << "piece " << i;
  }
}

}  // namespace

// Layouts of 1 to 3000 blocks, narrow and deep, wide and shallow, on pages
// of four sizes, on a sheet of one page or already of several, with the
// gaps of both callers: every fold is the one trying each sheet in full
// makes, to the last piece.
TEST(SheetFoldChoice, EveryLayoutFoldsAsTryingEachSheetInFull) {
  const SIZE kPages[] = {{1024, 768}, {800, 600}, {640, 480}, {300, 200}};
  const struct {
    int nAcross, nDown;
  } kSheets[] = {{1, 1}, {3, 2}, {1, 20}, {12, 1}};
  const SIZE kGaps[] = {{75, 19}, {110, 14}};
  const auto check = [&](const LayoutGrid& g, SIZE page, int nSheet, SIZE gap) {
    SCOPED_TRACE(testing::Message() << "page " << page.cx << "x" << page.cy << " sheet " << kSheets[nSheet].nAcross
                                    << "x" << kSheets[nSheet].nDown << " gap " << gap.cx);
    TestDoc t;
    t.doc.m_sizePage = page;
    ApplyPageLayout(t.doc, kSheets[nSheet].nAcross, kSheets[nSheet].nDown);
    const LayoutFold want = FoldEverySheetInFull(t.doc, g, gap);
    ExpectSameFold(FoldLayout(t.doc, g, gap), want);
    return want.bFits;
  };
  const struct {
    int nColumns, nBlocks, nLongEvery;
  } kShapes[] = {{1, 1, 1},        {3, 50, 4},     {15, 300, 20},  {15, 1024, 40}, {60, 1024, 8},
                 {400, 1024, 2},   {1100, 1600, 30}, {2, 1600, 50},  {30, 900, 1},   {200, 1600, 3},
                 {90, 600, 1},     {40, 2500, 1},  {25, 3000, 2}};
  unsigned seed = 0;
  int nFolds = 0;
  ForEachRow(kShapes, [&](const auto& shape) {
    for (int k = 0; k < 10; ++k) {
      std::mt19937 rng(++seed);
      SCOPED_TRACE(testing::Message() << "seed " << seed);
      const LayoutGrid g = RandomGrid(rng, shape.nColumns, shape.nBlocks, shape.nLongEvery);
      nFolds += check(g, kPages[rng() % 4], static_cast<int>(rng() % 4), kGaps[rng() % 2]);
    }
  });
  EXPECT_GT(nFolds, 0);
  // A row wider than the widest sheet, cut on every one, above 60 narrow
  // rows that take several bands beside its pieces: every page and sheet.
  LayoutGrid g;
  g.colLeft = {0, 60100, 120200};
  g.colRight = {60000, 120100, 120300};
  g.rows.push_back({0, 36, 0, 1});
  for (int r = 1; r <= 60; ++r) g.rows.push_back({55LL * r, 55LL * r + 36, 2, 2});
  for (const SIZE page : kPages)
    for (int nSheet = 0; nSheet < 4; ++nSheet)
      for (const SIZE gap : kGaps) check(g, page, nSheet, gap);
  // A row as deep as a sheet of 50 pages down to its last dot, beside one
  // that stands far right: the sheet two pages across holds both as they
  // stand; a dot deeper, both go to one page across, each at its left.
  for (const long long nDeep : {38398LL, 38399LL, 38400LL}) {
    SCOPED_TRACE(testing::Message() << "deep " << nDeep);
    LayoutGrid d;
    d.colLeft = {0, 1400};
    d.colRight = {25, 1425};
    d.rows = {{0, nDeep, 0, 0}, {100, 136, 1, 1}};
    EXPECT_TRUE(check(d, {1024, 768}, 0, kGaps[0]));
  }
}
