/*
 * Compares the constructed fields of the counter, hours counter and threshold trigger blocks with
 * a table, then checks that their run values start clear. CheckFamilyRow handles the table and
 * deletes the blocks it makes; the run values are read from local blocks of the concrete classes.
 */
#include "blocks/BlockCounter.h"
#include "family_table.h"

namespace {

using B = CBlockObj;

template <class T>
CBlockObj* Make(int nType) { return new T(nType); }

#define ROW(type, cls) type, [] { return Make<cls>(type); }, RUNTIME_CLASS(cls)

TEST(CounterBlocks, TypedConstructionFollowsTheTypeTable) {
  // For 801 the kinds "1113" make four inputs: indexes 0 to 2 expect SRC_UNCONNECTED and index 3
  // the code 55 listed for it.
  const std::vector<FamilyRow> rows = {
      {ROW(800, CBlockCOUNTER), "1113", "1", {{3, 55}, {4, 59}, {5, 53}}, 6, 24, 0x1F, 0, 999999,
       {{&B::m_nStartValue, 0}, {&B::m_nTime1High, 0}, {&B::m_nTime2High, 0}}},
      {ROW(801, CBlockHCOUNTER), "1113", "1", {{3, 55}, {4, 59}, {5, 58}, {6, 53}}, 7, 24, 0x1E, 0, 9999,
       {{&B::m_nOptA, 1}, {&B::m_nOptL, 0}, {&B::m_nTime1Base, 0}, {&B::m_nTime1High, 0}, {&B::m_nTime1Low, 0},
        {&B::m_nTime2High, 0}, {&B::m_nTime2Low, 0}}},
      {ROW(802, CBlockTHTRG), "13", "1", {{1, 55}, {2, 59}, {3, 58}, {4, 53}}, 5, 16, 0x1F, 0, 9999,
       {{&B::m_nTime2High, 1}, {&B::m_nTime2Low, 0}, {&B::m_nTime1High, 0}, {&B::m_nTime1Low, 0}}},
  };
  for (const FamilyRow& row : rows) CheckFamilyRow(row);
}

// The count starts at the start value; the run values of the hours counter and
// the threshold trigger start at zero with either constructor.
TEST(CounterBlocks, RunValuesStartClear) {
  CBlockCOUNTER counter(BLOCK_TYPE_COUNTER);
  EXPECT_DOUBLE_EQ(counter.m_dValue, counter.m_nStartValue);

  // hArchive goes through the default constructor, which CreateObject also uses, so both ways of
  // making a block are held to the same start values.
  CBlockHCOUNTER hTyped(BLOCK_TYPE_HCOUNTER), hArchive;
  for (const CBlockHCOUNTER* p : {&hTyped, &hArchive}) {
    EXPECT_EQ(p->m_nMiTarget, 0);
    EXPECT_EQ(p->m_nMn, 0);
    EXPECT_EQ(p->m_nOt, 0);
    EXPECT_EQ(p->m_nOtMark, 0);
    EXPECT_EQ(p->m_stEnable, SYSTEMTIME{});
  }
  CBlockTHTRG tTyped(BLOCK_TYPE_THTRG), tArchive;
  for (const CBlockTHTRG* p : {&tTyped, &tArchive}) {
    EXPECT_EQ(p->m_nFrequency, 0);
    EXPECT_EQ(p->m_nPulses, 0);
    EXPECT_EQ(p->m_bGateRunning, 0);
  }
}

}  // namespace
