// A layout of blocks in rows and columns (an uploaded program's, a converted
// ladder's) larger than the largest sheet, folded onto it: its rows cut into
// bands placed side by side, a row wider than the sheet cut into pieces one
// below the other.
#pragma once

#include <span>
#include <vector>

#include "document/FenraDoc.h"

struct LayoutGrid {
  // What the drawings of each column cover across, the columns left to right.
  std::vector<long long> colLeft, colRight;
  // What the drawings of a row cover down, and the columns it holds blocks
  // in (first > last: none). The rows top to bottom.
  struct Row {
    long long top = 0, bottom = 0;
    int first = 0, last = -1;
  };
  std::vector<Row> rows;
  // A block in the row and column whose drawing reaches down to nBottom.
  void Take(int nRow, int nColumn, long long nBottom);
};

struct LayoutFold {
  // Whether a fold was found that the largest sheet holds.
  bool bFits = false;
  // Where the folded layout reaches right and down.
  long long right = 0, bottom = 0;
  // How far the block in a row and column moves.
  POINT Offset(int nRow, int nColumn) const;

  struct Piece {
    int row, first, last;  // the row and the columns of it that it moves
    long long dx, dy;
  };
  std::vector<Piece> pieces;  // row by row, each row's left to right
  // Where the pieces of each row start among them, and where the last row's
  // end (empty: their rows are looked up in them).
  std::vector<size_t> rowStarts;
  // The pieces of a row (none where it does not move).
  std::span<const Piece> Row(int nRow) const;
};

// The fewest bands of rows side by side whose sheet (on the document's pages,
// never fewer pages either way than the sheet has) is at most MAX_PAGES pages
// in all. The first band stands where the layout's leftmost column does, at
// the top of its first row; each further band gap.cx right of the one before.
// The rows of a band keep where they stand to each other (where that takes
// more bands, each row stands at the band's left); a row is cut only where no
// sheet is wide enough for it, its pieces gap.cy below each other at the
// band's left. bFits is false when no such fold exists (pages too small for
// the layout's rows).
LayoutFold FoldLayout(const CFenraDoc& doc, const LayoutGrid& grid, SIZE gap);

// The sheet grown to hold a layout whose drawings reach nRight across and
// nBottom down, as GrowSheetToHold grows it; a layout no sheet Page Layout
// takes holds is folded as above, the sheet grown to hold the fold (held to
// the largest where no fold exists). Answers how far each block moves: not
// at all where the layout stays as it is.
LayoutFold HoldLayoutOnSheet(CFenraDoc& doc, const LayoutGrid& grid, long long nRight, long long nBottom, SIZE gap);
