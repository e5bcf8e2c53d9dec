#include "document/SheetFold.h"

#include <algorithm>
#include <limits>
#include <tuple>

#include "document/ViewLists.h"

void LayoutGrid::Take(int nRow, int nColumn, long long nBottom) {
  Row& row = rows[static_cast<size_t>(nRow)];
  row.bottom = std::max(row.bottom, nBottom);
  row.first = row.first > row.last ? nColumn : std::min(row.first, nColumn);
  row.last = std::max(row.last, nColumn);
}

POINT LayoutFold::Offset(int nRow, int nColumn) const {
  if (nRow < 0 || nRow >= static_cast<int>(rows.size())) return {0, 0};
  for (const Piece& p : rows[static_cast<size_t>(nRow)])
    if (nColumn >= p.first && nColumn <= p.last) return {static_cast<LONG>(p.dx), static_cast<LONG>(p.dy)};
  return {0, 0};
}

namespace {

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
        out.rows[l.row].push_back({l.first, l.last, dx, l.y - g.rows[l.row].top});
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

}  // namespace

LayoutFold FoldLayout(const CFenraDoc& doc, const LayoutGrid& grid, SIZE gap) {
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
    best.rows = std::move(p.rows);
  }
  return best;
}

LayoutFold HoldLayoutOnSheet(CFenraDoc& doc, const LayoutGrid& grid, long long nRight, long long nBottom, SIZE gap) {
  if (GrowSheetToHold(doc, nRight, nBottom) != SheetGrowth::TooLarge) return LayoutFold{true, nRight, nBottom, {}};
  LayoutFold fold = FoldLayout(doc, grid, gap);
  if (fold.bFits)
    GrowSheetToHold(doc, fold.right, fold.bottom, TRUE);
  else
    GrowSheetToHold(doc, nRight, nBottom, TRUE), fold = LayoutFold{};
  return fold;
}
