// The block parameter catalogue: per-type lists for both series.
#include <gtest/gtest.h>

#include <vector>

#include "messagetext/core/ParamCatalogue.h"
#include "messagetext/core/Widget.h"

namespace {

// Holds the parameter catalogue to fixed lists per block type: one list for each series, plus
// those the value and graphic getters return. The getters' arrays are turned into vectors, so a
// comparison fails on a wrong order or length as well as on a wrong number. The second test reads
// single positions and widths, then walks the raw table behind the getters row by row.
std::vector<int> V(const CArray<int, int>& a) { return a.vec(); }

}  // namespace

TEST(ParamCatalogue, ListsBySeries) {
  struct Case {
    int nType;
    std::vector<int> older, newer, values, graphics;
  };
  const Case cases[] = {
      {400, {0, 4}, {0, 4, 50}, {0}, {}},
      {402, {0, 6, 7}, {0, 6, 7, 50}, {0}, {}},
      {410, {15, 42, 43, 44, 45, 46, 47, 48, 49}, {15, 42, 43, 44, 45, 46, 47, 48, 49}, {}, {}},
      {413, {80, 81, 82, 83}, {80, 81, 82, 83}, {81, 82, 83}, {81, 82, 83}},
      {801, {19, 20, 21}, {19, 20, 21, 65, 66, 67}, {20, 21, 66, 67}, {20, 21}},
      // 806: the newer list leaves out 31 and adds 68 and 69.
      {806, {31, 26, 27, 32, 28}, {26, 27, 32, 28, 68, 69}, {32, 28}, {32, 28}},
      {810, {34, 1, 2, 3}, {34, 1, 2, 3}, {}, {}},
      {832, {}, {89, 114}, {114}, {114}},
      {848, {}, {144, 140, 130, 141, 142}, {144, 140, 141, 142, 125}, {}},
      {879, {}, {123, 114}, {123, 114}, {114}},
      {608, {}, {131}, {}, {}},
      {610, {}, {137}, {}, {}},
      // No row: logic gates, 847, 0.
      {300, {}, {}, {}, {}},
      {847, {}, {}, {}, {}},
      {0, {}, {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nType);
    EXPECT_EQ(V(GetMessageTextParams(c.nType, FALSE)), c.older);
    EXPECT_EQ(V(GetMessageTextParams(c.nType, TRUE)), c.newer);
    EXPECT_EQ(V(GetValueParams(c.nType)), c.values);
    EXPECT_EQ(V(GetGraphicParams(c.nType)), c.graphics);
  }
}

TEST(ParamCatalogue, PositionsAndWidths) {
  // Position 3 counts from 0 within the series' own list: 26, 27, 32, 28 in the newer one, but 31,
  // 26, 27, 32 in the older.
  EXPECT_EQ(GetMessageTextParam(806, TRUE, 3), 28);
  EXPECT_EQ(GetMessageTextParam(806, FALSE, 3), 32);
  // The newer list of 806 has six entries, so 6 is the first position past its end.
  EXPECT_EQ(GetMessageTextParam(806, TRUE, 6), -1);
  EXPECT_EQ(GetMessageTextParam(806, TRUE, -1), -1);
  EXPECT_EQ(GetParameterWidth(0), 6);
  EXPECT_EQ(GetParameterWidth(34), 8);
  // Every type row lists only catalogue numbers; the two last rows are empty.
  for (int r = 0; r < PARAM_CATALOGUE_ROWS; ++r) {
    const ParamCatalogueRow& row = g_paramCatalogue[r];
    if (r >= 83) {
      EXPECT_EQ(row.nType, 0);
      continue;
    }
    // For 806 one entry more than the newer count is checked, as its two lists together name seven
    // numbers: 31 and the newer six.
    for (int i = 0; i < row.nNewerCount + (row.nType == 806); ++i) EXPECT_GT(GetParameterWidth(row.anEntries[i]), 0);
  }
}
