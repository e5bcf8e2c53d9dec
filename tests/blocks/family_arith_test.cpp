/*
 * Builds the arithmetic and function blocks of types 860 to 879 and compares each with a row of
 * expected values. The rows go one at a time to CheckFamilyRow, which makes the block through the
 * row's lambda, compares its fields, deletes it, and then has the runtime class create a second
 * one to check the capability bits.
 */
#include "blocks/BlockArith.h"
#include "family_table.h"

namespace {

using B = CBlockObj;

template <class T>
CBlockObj* Make(int nType) { return new T(nType); }

// Fills the first three members of a FamilyRow in order: type, make and pClass. The lambda needs
// no capture because the type number is pasted in as a literal.
#define ROW(type, cls) type, [] { return Make<cls>(type); }, RUNTIME_CLASS(cls)

// Rows of the blocks with the factor Amp: word input and Par.
#define AMP_ROW(type, cls) \
  {ROW(type, cls), "23", "2", {{1, 55}, {2, 53}, {3, 53}}, 4, 12, 0x3F, -10000, 10000, {}, 1.0}

TEST(ArithFamily, TypedConstructionFollowsTheTypeTable) {
  // For 864 the kinds "23" give two inputs: index 0 expects SRC_UNCONNECTED, while the listed 55
  // overrides index 1. A row without a last number expects m_dAmp 0.0.
  const std::vector<FamilyRow> rows = {
      {ROW(860, CBlockODD), "2", "1", {{1, 53}, {2, 53}}, 3, 8, 0x04, 0, 9999, {}},
      {ROW(861, CBlockEVEN), "2", "1", {{1, 53}, {2, 53}}, 3, 8, 0x04, 0, 9999, {}},
      {ROW(862, CBlockMOD), "23", "2", {{1, 55}, {2, 53}}, 3, 8, 0x3F, -32767, 32767, {{&B::m_nTime1High, 10}}},
      {ROW(863, CBlockREM), "23", "2", {{1, 55}, {2, 53}}, 3, 8, 0x3F, -32767, 32767, {{&B::m_nTime1High, 10}}},
      {ROW(864, CBlockLOG), "23", "2", {{1, 55}, {2, 72}, {3, 53}}, 4, 12, 0x3F, -10000, 10000,
       {{&B::m_nTime1Base, 2}}, 1.0},
      AMP_ROW(865, CBlockSQRT),
      {ROW(866, CBlockABS), "2", "2", {{1, 53}, {2, 53}}, 3, 8, 0x3D, 0, 9999, {}},
      {ROW(867, CBlockGCD), "22", "2", {{2, 53}}, 3, 8, 0x3D, 0, 9999, {}},
      {ROW(868, CBlockLCM), "22", "2", {{2, 53}}, 3, 8, 0x3D, 0, 9999, {}},
      AMP_ROW(869, CBlockPOW2),
      AMP_ROW(870, CBlockEXP),
      {ROW(871, CBlockFIX), "23", "2", {{1, 55}, {2, 53}}, 3, 8, 0x3F, 0, 9999, {{&B::m_nTime1Base, 0}}},
      {ROW(872, CBlockROUND), "23", "2", {{1, 55}, {2, 53}}, 3, 8, 0x3F, 0, 9999, {{&B::m_nTime1Base, 0}}},
      AMP_ROW(873, CBlockSIN),
      AMP_ROW(874, CBlockCOS),
      AMP_ROW(875, CBlockTAN),
      AMP_ROW(876, CBlockCOT),
      AMP_ROW(877, CBlockSEC),
      AMP_ROW(878, CBlockCSC),
      {ROW(879, CBlockQUAD), "123", "2", {{2, 55}, {3, 61}, {4, 62}, {5, 63}, {6, 72}, {7, 53}}, 8, 20, 0x3F, -10000,
       10000, {{&B::m_nTime1High, 1}, {&B::m_nTime2High, 0}, {&B::m_nTime3High, 0}, {&B::m_nTime1Base, 0}}, 1.0},
  };
  for (const FamilyRow& row : rows) CheckFamilyRow(row);
}

}  // namespace
