// The window-free rules of the sizing bars: how a dock row shares its length,
// the client inset at each side, and the draggable edge rectangles.
#include <gtest/gtest.h>

#include "controls/SizingControlBar.h"

namespace {

SizingRowBar Sizing(int length, int minLength, int thickness = 100, bool keep = false) {
  return SizingRowBar{true, length, minLength, thickness, keep};
}
SizingRowBar Fixed(int length) { return SizingRowBar{false, length, 0, 0, false}; }

TEST(DistributeRowLength, ASingleSizingBarTakesTheWholeRowLeftByOtherBars) {
  std::vector<SizingRowBar> row{Fixed(102), Sizing(125, 33)};
  RowDistribution r = DistributeRowLength(row, 1, 500);
  EXPECT_TRUE(r.aligned);
  // available 500 - (102 - 2); actual 125 - 2 -> the bar grows by 277 - 0.
  EXPECT_EQ(row[1].length, 125 + (500 - 100) - 123);
  EXPECT_EQ(row[0].length, 102);
}

TEST(DistributeRowLength, SeveralBarsTakeOnePixelEachInTurnAndShareTheThickestThickness) {
  std::vector<SizingRowBar> row{Sizing(100, 33, 80), Sizing(100, 33, 120), Sizing(100, 33, 90)};
  // actual 3 x 98 = 294; available 300 -> six pixels, two each, in row order.
  DistributeRowLength(row, 0, 300);
  EXPECT_EQ(row[0].length, 102);
  EXPECT_EQ(row[1].length, 102);
  EXPECT_EQ(row[2].length, 102);
  for (const SizingRowBar& b : row) EXPECT_EQ(b.thickness, 120);
  // Seven pixels: the first bar of the row gets the odd one.
  std::vector<SizingRowBar> odd{Sizing(100, 33), Sizing(100, 33)};
  DistributeRowLength(odd, 0, 203);
  EXPECT_EQ(odd[0].length, 104);
  EXPECT_EQ(odd[1].length, 103);
}

TEST(DistributeRowLength, AShrinkingRowStopsEachBarAtItsMinimumAndAKeptBarGivesOnlyTheRest) {
  std::vector<SizingRowBar> row{Sizing(200, 150), Sizing(200, 50, 100, true)};
  // actual 396, available 300: -96. The first bar may give 50, the kept one
  // gives nothing until the others cannot absorb the rest.
  DistributeRowLength(row, 0, 300);
  EXPECT_EQ(row[0].length, 150);
  EXPECT_EQ(row[1].length, 154);
  EXPECT_FALSE(row[1].keepSize);
}

TEST(DistributeRowLength, MinimumLengthsThatDoNotFitBreakTheRow) {
  struct Case {
    int self;
    bool aligned;
    int breakAt;
    int selfLength;
  };
  // Minimum lengths 100 each: needed 2 + 98 + 98 + 98 = 296 > 250 at the third bar.
  // Asked by a bar after it: the asking bar goes to a new row; by that bar: it
  // takes its minimum and the bars after it start a new row; by a bar before
  // it: the row ends before it.
  for (const Case& c : {Case{3, false, 3, 120}, Case{2, true, 3, 100}, Case{1, true, 2, 127}}) {
    std::vector<SizingRowBar> row{Sizing(120, 100), Sizing(120, 100), Sizing(120, 100), Sizing(120, 100)};
    RowDistribution r = DistributeRowLength(row, c.self, 250);
    EXPECT_EQ(r.aligned, c.aligned) << c.self;
    EXPECT_EQ(r.breakAt, c.breakAt) << c.self;
    if (c.selfLength >= 0) EXPECT_EQ(row[static_cast<size_t>(c.self)].length, c.selfLength);
  }
  // The asking bar itself does not fit: it takes its minimum length.
  std::vector<SizingRowBar> row{Fixed(200), Sizing(150, 100)};
  RowDistribution r = DistributeRowLength(row, 1, 250);
  EXPECT_TRUE(r.aligned);
  EXPECT_EQ(row[1].length, 100);
  EXPECT_EQ(r.breakAt, -1);  // no bar after it
  // The first bar of the row is longer than the row by itself (the row asks
  // its first bar only): the others start a new row.
  std::vector<SizingRowBar> wide{Sizing(890, 890), Sizing(288, 446), Sizing(100, 374)};
  r = DistributeRowLength(wide, 0, 858);
  EXPECT_EQ(wide[0].length, 890);
  EXPECT_EQ(r.breakAt, 1);
}

TEST(SizingBarInset, EachSideInsetsItsBordersAndOffersTheEdgeFacingTheMiddle) {
  struct Case {
    UINT id;
    RECT client;
    DWORD edge;
  };
  for (const Case& c : {Case{AFX_IDW_DOCKBAR_FLOAT, {3, 5, 97, 97}, 0},
                        Case{AFX_IDW_DOCKBAR_TOP, {5, 5, 95, 95}, SZBS_EDGEBOTTOM},
                        Case{AFX_IDW_DOCKBAR_LEFT, {5, 5, 95, 95}, SZBS_EDGERIGHT},
                        Case{AFX_IDW_DOCKBAR_RIGHT, {5, 5, 95, 95}, SZBS_EDGELEFT},
                        Case{AFX_IDW_DOCKBAR_BOTTOM, {5, 5, 95, 95}, SZBS_EDGETOP}}) {
    RECT rc{0, 0, 100, 100};
    EXPECT_EQ(SizingBarInset(rc, c.id), c.edge) << c.id;
    EXPECT_EQ(CRect(rc), CRect(c.client)) << c.id;
  }
}

TEST(SizingEdgeRect, OnlyDraggableEdgesHaveRectanglesAlongTheRightSides) {
  RECT window{100, 200, 300, 260};
  RECT rc{};
  EXPECT_FALSE(SizingEdgeRect(window, HTTOP, SZBS_EDGEBOTTOM, TRUE, 5, rc));
  ASSERT_TRUE(SizingEdgeRect(window, HTTOP, SZBS_EDGETOP, TRUE, 5, rc));
  EXPECT_EQ(CRect(rc), CRect(100, 200, 300, 205));
  // A vertical dock keeps the top edge off the corners; drawn edges lose a pixel each side.
  ASSERT_TRUE(SizingEdgeRect(window, HTTOP, SZBS_EDGETOP | SZBS_DRAWEDGES, FALSE, 5, rc));
  EXPECT_EQ(CRect(rc), CRect(106, 201, 294, 206));
  ASSERT_TRUE(SizingEdgeRect(window, HTRIGHT, SZBS_EDGERIGHT, TRUE, 5, rc));
  EXPECT_EQ(CRect(rc), CRect(295, 205, 300, 255));
  ASSERT_TRUE(SizingEdgeRect(window, HTLEFT, SZBS_EDGELEFT, FALSE, 5, rc));
  EXPECT_EQ(CRect(rc), CRect(100, 200, 105, 260));
  EXPECT_FALSE(SizingEdgeRect(window, HTCLIENT, SZBS_EDGEALL, FALSE, 5, rc));
}

}  // namespace
