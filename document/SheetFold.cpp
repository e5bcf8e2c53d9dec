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

std::span<const LayoutFold::Piece> LayoutFold::Row(int nRow) const {
  if (!rowStarts.empty()) {
    if (nRow < 0 || static_cast<size_t>(nRow) + 1 >= rowStarts.size()) return {};
    return {pieces.begin() + static_cast<std::ptrdiff_t>(rowStarts[static_cast<size_t>(nRow)]),
            pieces.begin() + static_cast<std::ptrdiff_t>(rowStarts[static_cast<size_t>(nRow) + 1])};
  }
  const auto [first, last] = std::equal_range(pieces.begin(), pieces.end(), Piece{nRow, 0, 0, 0, 0},
                                              [](const Piece& a, const Piece& b) { return a.row < b.row; });
  return {first, last};
}

POINT LayoutFold::Offset(int nRow, int nColumn) const {
  for (const Piece& p : Row(nRow))
    if (nColumn >= p.first && nColumn <= p.last) return {static_cast<LONG>(p.dx), static_cast<LONG>(p.dy)};
  return {0, 0};
}

namespace {

struct Packing {
  int nBands = 0;
  // Whether the sheet's width ended a band that its height held: where it
  // did not and no row was cut, a wider sheet of the same height packs the
  // same.
  bool bWidthBound = false;
  long long right = 0, bottom = 0;
  std::vector<LayoutFold::Piece> pieces;
};

// A whole row, or a piece of one cut apart where it is wider than a band
// at the left edge can be.
struct Line {
  int row, first, last;
  bool bWhole;
  long long y = 0;
};

// How far below the line p before it in a band line l starts: a piece the
// gap below the piece of its row before it, a row where it stands to the row
// before it.
long long Below(const LayoutGrid& g, const Line& p, const Line& l, SIZE gap) {
  return p.row == l.row ? g.rows[p.row].bottom - g.rows[p.row].top + gap.cy : g.rows[l.row].top - g.rows[p.row].top;
}

// Where the rows that hold blocks start (the leftmost column's left, the
// first row's top) and the height of the highest: the same on every sheet.
struct Start {
  bool bAny = false;
  long long x0 = std::numeric_limits<long long>::max(), y0 = 0, nHighest = 0;
};

Start StartOf(const LayoutGrid& g) {
  Start s;
  for (const LayoutGrid::Row& row : g.rows) {
    if (row.first > row.last) continue;
    if (!s.bAny) s.y0 = row.top;
    s.bAny = true;
    s.x0 = std::min(s.x0, g.colLeft[row.first]);
    s.nHighest = std::max(s.nHighest, row.bottom - row.top);
  }
  return s;
}

// The rows as lines reaching at most nRight across from the layout's left:
// each row whole where it fits, else cut into pieces.
struct Lines {
  std::vector<Line> all;
  int nCuts = -1;  // -1 where a single column is wider, or none cut yet
  long long bottom = 0;  // where they reach down in a single band
};

void CutRows(const LayoutGrid& g, const Start& s, long long nRight, SIZE gap, Lines& out) {
  out.all.clear();
  out.nCuts = 0;
  for (int r = 0; r < static_cast<int>(g.rows.size()); ++r) {
    const LayoutGrid::Row& row = g.rows[r];
    if (row.first > row.last) continue;
    if (s.x0 + g.colRight[row.last] - g.colLeft[row.first] <= nRight) {
      out.all.push_back({r, row.first, row.last, true});
      continue;
    }
    int start = row.first;
    for (int c = row.first; c <= row.last; ++c) {
      if (s.x0 + g.colRight[c] - g.colLeft[start] <= nRight) continue;
      if (c == start) {
        out.nCuts = -1;
        return;
      }
      out.all.push_back({r, start, c - 1, false});
      start = c;
      ++out.nCuts;
    }
    out.all.push_back({r, start, row.last, false});
  }
  long long y = s.y0;
  out.bottom = 0;
  for (size_t i = 0; i < out.all.size(); ++i) {
    const Line& l = out.all[i];
    if (i) y += Below(g, out.all[i - 1], l, gap);
    out.bottom = std::max(out.bottom, y + g.rows[l.row].bottom - g.rows[l.row].top);
  }
}

// The lines folded into bands whose drawings reach at most nRight across and
// nBottom down, starting at the layout's start; nBands 0 when they cannot be,
// or when that takes more than nMaxBands bands. With bAlign the whole rows of
// a band keep where they stand to each other across; else each stands at the
// band's left as a piece does. The pieces are recorded with bRecord only.
Packing Pack(const LayoutGrid& g, const Start& s, Lines& cut, long long nRight, long long nBottom, SIZE gap,
             bool bAlign, bool bRecord, int nMaxBands) {
  Packing out;
  if (nMaxBands < 1 || (nMaxBands == 1 && cut.bottom > nBottom)) return out;
  std::vector<Line>& lines = cut.all;
  if (bRecord) out.pieces.reserve(lines.size());
  const auto height = [&](int r) { return g.rows[r].bottom - g.rows[r].top; };

  // Bands filled top to bottom, left to right. The whole rows of a band move
  // together; a piece stands at the band's left.
  long long bandX = s.x0;
  size_t bandFirst = 0;
  long long wholeL = 0, wholeR = 0, pieceW = 0;
  const auto width = [&] { return std::max(wholeR > wholeL ? wholeR - wholeL : 0, pieceW); };
  const auto closeBand = [&](size_t end) {
    for (size_t i = bandFirst; i < end; ++i) {
      const Line& l = lines[i];
      if (bRecord) {
        const long long dx = bandX - (l.bWhole && bAlign ? wholeL : g.colLeft[l.first]);
        out.pieces.push_back({l.row, l.first, l.last, dx, l.y - g.rows[l.row].top});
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
    l.y = i == bandFirst ? s.y0 : lines[i - 1].y + Below(g, lines[i - 1], l, gap);
    const auto saved = std::make_tuple(wholeL, wholeR, pieceW);
    take(l);
    const bool bHigh = l.y + height(l.row) <= nBottom;
    if (bHigh && bandX + width() <= nRight) continue;
    if (i == bandFirst || out.nBands + 1 >= nMaxBands) return Packing{};
    if (bHigh) out.bWidthBound = true;
    std::tie(wholeL, wholeR, pieceW) = saved;
    closeBand(i);
    bandX += width() + gap.cx;
    startBand(i);
    l.y = s.y0;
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
  const Start start = StartOf(grid);
  if (page.cx <= 0 || page.cy <= 0 || !start.bAny) return best;
  // The sheet never has fewer pages either way than it has now.
  const auto pagesNow = [](int nCount, long long nEdge, long long nPage) {
    return std::max<long long>({nCount, 1, (nEdge + nPage - 1) / nPage});
  };
  const long long nAcrossNow = pagesNow(doc.m_nPageLayout[0], doc.m_rcDiagram.right, page.cx);
  const long long nDownNow = pagesNow(doc.m_nPageLayout[1], doc.m_rcDiagram.bottom, page.cy);
  // Rows cut apart are the last resort; then the fewest bands, with the rows
  // of a band standing as they did where that takes no more, on the fewest
  // pages.
  // Each sheet is tried without recording where the rows go, and given up
  // as soon as it takes more cuts or bands than the best so far; the best
  // one is packed again to record it. A sheet that packs as a narrower one
  // of the same height did ranks as that one, and is not tried. Rows that
  // no sheet cut stay whole on every wider one.
  std::tuple<int, int, bool, long long> bestRank;
  long long nBestRight = 0, nBestBottom = 0;
  bool bBestAlign = false;
  long long nSettledDown[2] = {-1, -1};  // by bAlign
  Lines lines;
  long long nLinesRight = 0;  // the width the lines were cut for
  for (long long nAcross = nAcrossNow; nAcross <= MAX_PAGES; ++nAcross) {
    const long long nDown = MAX_PAGES / nAcross;
    if (nDown < nDownNow) break;
    // A reach on a sheet's right or bottom edge is off it.
    const long long nRight = nAcross * page.cx - 1, nBottom = nDown * page.cy - 1;
    if (start.y0 + start.nHighest > nBottom) break;  // no lower sheet holds the highest row
    if (nSettledDown[0] == nDown && nSettledDown[1] == nDown) continue;
    if (lines.nCuts) CutRows(grid, start, nRight, gap, lines), nLinesRight = nRight;
    const int nCuts = lines.nCuts;
    if (nCuts < 0 || (best.bFits && nCuts > std::get<0>(bestRank))) continue;
    for (const bool bAlign : {true, false}) {
      if (nSettledDown[bAlign] == nDown) continue;
      int nMaxBands = std::numeric_limits<int>::max();
      if (best.bFits && nCuts == std::get<0>(bestRank))
        nMaxBands = std::get<1>(bestRank) - (!bAlign > std::get<2>(bestRank) ? 1 : 0);
      const Packing p = Pack(grid, start, lines, nRight, nBottom, gap, bAlign, false, nMaxBands);
      if (!p.nBands) continue;
      if (!p.bWidthBound && !nCuts) nSettledDown[bAlign] = nDown;
      const long long nPages =
          std::max(nAcrossNow, p.right / page.cx + 1) * std::max(nDownNow, p.bottom / page.cy + 1);
      const std::tuple<int, int, bool, long long> rank{nCuts, p.nBands, !bAlign, nPages};
      if (best.bFits && rank >= bestRank) continue;
      best.bFits = true;
      bestRank = rank;
      nBestRight = nRight, nBestBottom = nBottom, bBestAlign = bAlign;
    }
  }
  if (best.bFits) {
    // Lines with no row cut are the same on every wider sheet.
    if (lines.nCuts || nBestRight < nLinesRight) CutRows(grid, start, nBestRight, gap, lines);
    Packing p = Pack(grid, start, lines, nBestRight, nBestBottom, gap, bBestAlign, true,
                     std::numeric_limits<int>::max());
    best.right = p.right, best.bottom = p.bottom;
    best.pieces = std::move(p.pieces);
    // Each block asks for the pieces of its row: found by the row, not searched.
    best.rowStarts.assign(grid.rows.size() + 1, 0);
    for (const LayoutFold::Piece& piece : best.pieces) ++best.rowStarts[static_cast<size_t>(piece.row) + 1];
    for (size_t r = 1; r < best.rowStarts.size(); ++r) best.rowStarts[r] += best.rowStarts[r - 1];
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
