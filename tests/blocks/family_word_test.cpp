/*
 * Checks the word and logic blocks of types 830 to 847 as they stand after construction. The table
 * covers pins, slots, sizes, ranges and int fields through CheckFamilyRow; a second test covers
 * the mask text, which the table cannot hold.
 */
#include "blocks/BlockWord.h"
#include "family_table.h"

namespace {

using B = CBlockObj;

template <class T>
CBlockObj* Make(int nType) { return new T(nType); }

#define ROW(type, cls) type, [] { return Make<cls>(type); }, RUNTIME_CLASS(cls)

TEST(WordFamily, TypedConstructionFollowsTheTypeTable) {
  // In 840 the second kind, 0, still counts as an input, so m_nInputs is 2, but index 1 expects
  // the listed 53 in place of SRC_UNCONNECTED. The range of 833 ends at 0x9999, which is 39321,
  // not 9999.
  const std::vector<FamilyRow> rows = {
      {ROW(830, CBlockBoolean), "1111", "1", {{4, 55}, {5, 53}, {6, 53}}, 7, 16, 6, 0, 9999, {{&B::m_nOptN, 0}}},
      {ROW(831, CBlockTDT), "11", "1", {{2, 53}}, 3, 8, 0, 0, 9999, {}},
      {ROW(832, CBlockBCD), "2", "2", {{1, 53}, {2, 53}}, 3, 8, 0x39, 0, 9999, {}},
      {ROW(833, CBlockBIN), "2", "2", {{1, 53}, {2, 53}}, 3, 8, 0x39, 0, 0x9999, {}},
      {ROW(834, CBlockROL), "23", "2", {{1, 55}, {2, 53}}, 3, 8, 0x3F, 1, 15, {{&B::m_nTime1High, 1}}},
      {ROW(835, CBlockROR), "23", "2", {{1, 55}, {2, 53}}, 3, 8, 0x3F, 1, 15, {{&B::m_nTime1High, 1}}},
      {ROW(836, CBlockSHL), "23", "2", {{1, 55}, {2, 53}}, 3, 8, 0x3F, 1, 15, {{&B::m_nTime1High, 1}}},
      {ROW(837, CBlockSHR), "23", "2", {{1, 55}, {2, 53}}, 3, 8, 0x3F, 1, 15, {{&B::m_nTime1High, 1}}},
      {ROW(838, CBlockANDM), "23", "2", {{1, 55}, {2, 53}}, 3, 8, 0x3F, -32768, 32767, {{&B::m_nTime1High, 0}}},
      {ROW(839, CBlockORM), "23", "2", {{1, 55}, {2, 53}}, 3, 8, 0x3F, -32768, 32767, {{&B::m_nTime1High, 0}}},
      {ROW(840, CBlockNOTM), "20", "2", {{1, 53}, {2, 53}}, 3, 8, 0x3D, 0, 9999, {}},
      {ROW(841, CBlockNANDM), "23", "2", {{1, 55}, {2, 53}}, 3, 8, 0x3F, -32768, 32767, {{&B::m_nTime1High, 0}}},
      {ROW(842, CBlockNORM), "23", "2", {{1, 55}, {2, 53}}, 3, 8, 0x3F, -32768, 32767, {{&B::m_nTime1High, 0}}},
      {ROW(843, CBlockXORM), "23", "2", {{1, 55}, {2, 53}}, 3, 8, 0x3F, -32768, 32767, {{&B::m_nTime1High, 0}}},
      {ROW(844, CBlockARRMXIV), "3", "2", {{0, 55}, {1, 85}, {2, 83}, {3, 53}, {4, 53}}, 5, 12, 0x3F, 1, 32,
       {{&B::m_nTime1High, 0}, {&B::m_nTime1Low, 0}, {&B::m_nTime2Low, 0}, {&B::m_nTime2High, 1}}},
      {ROW(845, CBlockACMXIV), "223", "2", {{2, 55}, {3, 53}, {4, 53}}, 5, 12, 0x3F, 0, 2, {{&B::m_nTime1High, 0}}},
      {ROW(846, CBlockRAND), "3", "2", {{0, 55}, {1, 53}, {2, 53}}, 3, 8, 0x3F, 1, 32767, {{&B::m_nTime1High, 1}}},
      {ROW(847, CBlockMEM), "13", "2", {{1, 55}, {2, 84}, {3, 83}, {4, 53}, {5, 53}}, 6, 12, 0x21, 0, 9999, {}},
  };
  // The trace in CheckFamilyRow names the type and class, which ties a failure to its row.
  for (const FamilyRow& row : rows) CheckFamilyRow(row);
}

// m_strParam is not an int, so it cannot stand among a row's defaults. The rows of ANDM and XORM
// expect the same values, and this text is what tells the two apart after construction.
TEST(WordFamily, OnlyTheAndMaskStartsWithAMaskText) {
  CBlockANDM andm(BLOCK_TYPE_ANDM);
  CBlockXORM xorm(BLOCK_TYPE_XORM);
  EXPECT_EQ(andm.m_strParam, CString(_T("0000")));
  EXPECT_TRUE(xorm.m_strParam.IsEmpty());
}

}  // namespace
