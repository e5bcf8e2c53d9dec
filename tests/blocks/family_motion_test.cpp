/*
 * Compares the constructed fields of the blocks of types 848 to 856 with a table of expected
 * values. The loop hands the rows to CheckFamilyRow, which builds a block through the row's
 * lambda, compares and deletes it, then checks the capability bits on one made by CreateObject.
 */
#include "blocks/BlockMisc.h"
#include "blocks/BlockMotion.h"
#include "family_table.h"

namespace {

using B = CBlockObj;

template <class T>
CBlockObj* Make(int nType) { return new T(nType); }

#define ROW(type, cls) type, [] { return Make<cls>(type); }, RUNTIME_CLASS(cls)

TEST(MotionAndWordDeviceBlocks, TypedConstructionFollowsTheTypeTable) {
  // Capability bits are written in decimal here: 46 is 0x2E and 60 is 0x3C. In 850 the three
  // inputs of kind 1 expect SRC_UNCONNECTED, while the fourth, of kind 3, takes the listed 55. The
  // pairs after the range name further fields, so 849 must start with m_nTime2High at 250 and 851
  // with 0.
  const std::vector<FamilyRow> rows = {
      {ROW(848, CBlockENCODER), "13", "1", {{1, 55}, {2, 70}, {3, 71}, {4, 58}, {5, 53}, {6, 53}, {7, 53}}, 8, 24, 15,
       -999999, 999999, {{&B::m_nStartValue, 0}}},
      {ROW(849, CBlockSMC), "113", "1", {{2, 55}, {3, 95}, {4, 78}, {5, 53}}, 6, 16, 14, 0, 99999999,
       {{&B::m_nTime2High, 250}}},
      {ROW(850, CBlockSMCE), "1113", "1", {{3, 55}, {4, 95}, {5, 78}, {6, 77}, {7, 53}}, 8, 22, 14, 0, 99999999,
       {{&B::m_nTime2High, 250}, {&B::m_nTime3High, 0}}},
      {ROW(851, CBlockPTO), "13", "1", {{1, 55}, {2, 78}, {3, 53}}, 4, 12, 14, 0, 99999999, {{&B::m_nTime2High, 0}}},
      {ROW(852, CBlockPTOE), "113", "1", {{2, 55}, {3, 78}, {4, 77}, {5, 53}}, 6, 18, 14, 0, 99999999,
       {{&B::m_nTime2High, 0}, {&B::m_nTime3High, 0}}},
      {ROW(853, CBlockSEG), "12", "2", {{2, 53}, {3, 53}}, 4, 10, 60, 0, 9999, {}},
      {ROW(854, CBlockWORD2BIT), "23", "1", {{1, 55}, {2, 53}, {3, 53}}, 4, 10, 14, 0, 15, {}},
      // The UDC block's slots run past its output pin, whose source stays 0.
      {ROW(855, CBlockUDC), "13", "1",
       {{1, 55}, {2, 57}, {3, 82}, {4, 83}, {5, 84}, {6, 85}, {7, 58}, {8, 86}, {9, 59}, {11, 64}, {12, 60}, {13, 61},
        {14, 62}, {15, 63}},
       15, 24, 8, 0, 9999,
       {{&B::m_nOptE, 0}, {&B::m_nOptF, 0}, {&B::m_nOptG, 0}, {&B::m_nOptL, 0}, {&B::m_nTime2Base, 0},
        {&B::m_nTime1Base, 1}, {&B::m_nTime4Low, 1}, {&B::m_nTime4High, 1}}},
      {ROW(856, CBlockCRC16), "13", "2", {{1, 55}, {2, 85}, {3, 83}, {4, 53}}, 5, 12, 46, 0, 9999,
       {{&B::m_nTime2High, 1}, {&B::m_nTime1Low, 0}, {&B::m_nTime2Low, 0}}},
  };
  for (const FamilyRow& row : rows) CheckFamilyRow(row);
}

}  // namespace
