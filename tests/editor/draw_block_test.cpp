// Blocks on the diagram: frames and fill, pin stubs, parameter pins,
// inversion dots, number labels and names, comment lines, selection handles,
// simulation colours, and the labels of I/O-like and ladder elements.
#include "draw_fixture.h"

#include "blocks/DrawTools.h"

using namespace drawtest;

namespace {

TEST(DrawBlock, FrameFillPinsAndLabelOfAGate) {
  Scene s;
  CBlockObj* pAnd = s.Add(BLOCK_TYPE_AND, 100, 100);  // 4 inputs: 25 x 40, pins every 8
  ASSERT_NE(pAnd, nullptr);
  ASSERT_EQ(pAnd->m_nHeight, 40);
  pAnd->m_strName = u"PUMP";
  Image img(s.view, 300, 250, "gate");
  // Fill inside, black frame on the edges (the symbol sits in the middle).
  EXPECT_EQ(img.At(103, 103), kBody);
  EXPECT_EQ(img.At(121, 136), kBody);
  EXPECT_EQ(img.At(100, 120), kBlack);
  EXPECT_EQ(img.At(112, 100), kBlack);
  // Input stubs 5 long at y = 108, 116, 124, 132; the output stub at y = 120.
  for (int y : {108, 116, 124, 132}) {
    EXPECT_EQ(img.At(96, y), kBlack) << y;
    EXPECT_EQ(img.At(96, y + 3), kSheet) << y;
  }
  EXPECT_EQ(img.At(128, 120), kBlack);
  EXPECT_EQ(img.At(128, 112), kSheet);
  // "B0 PUMP" above the block: 7 characters centred on 6-unit cells, top at y - 16.
  EXPECT_EQ(pAnd->GetNumberLabel(), CString::Formatted(u"B%d PUMP", pAnd->m_nId - 9000));
  const int nLeft = 100 + (25 - 6 * 7) / 2;
  EXPECT_TRUE(img.Any(nLeft, 84, nLeft + 42, 96, IsDark));
  EXPECT_FALSE(img.Any(nLeft - 8, 84, nLeft - 1, 96, IsDark));
  EXPECT_FALSE(img.Any(100, 70, 125, 83, IsDark));  // nothing above the label
  // The gate sign inside.
  EXPECT_TRUE(img.Any(105, 110, 120, 130, IsDark));
}
}  // namespace
