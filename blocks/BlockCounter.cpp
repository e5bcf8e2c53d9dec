#include "blocks/BlockCounter.h"

#include "blocks/BlockMisc.h"

IMPLEMENT_SERIAL(CBlockCOUNTER, CBlockObj, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CBlockHCOUNTER, CBlockObj, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CBlockTHTRG, CBlockObj, 1 | VERSIONABLE_SCHEMA)

namespace {

// Record slot codes of the further parameter words.
constexpr int kSlotWord58 = 58;
constexpr int kSlotWord59 = 59;

constexpr BYTE kCapsCounter = 0x1F;   // up/down counter, threshold trigger
constexpr BYTE kCapsHCounter = 0x1E;  // hours counter: its value is no parameter reference

}  // namespace

CBlockCOUNTER::CBlockCOUNTER() { m_byCaps = kCapsCounter; }
CBlockCOUNTER::CBlockCOUNTER(int) : CBlockObj(BLOCK_TYPE_COUNTER, 4) {
  SetBlockSlotCodes(this, {{3, SLOT_PARAM}, {4, kSlotWord59}, {5, SLOT_RESERVED}}, 6);
  m_wMemSize = 24;
  m_byCaps = kCapsCounter;
  m_nMaxValue = 999999;
  m_dValue = m_nStartValue;
}

CBlockHCOUNTER::CBlockHCOUNTER() { m_byCaps = kCapsHCounter; }
CBlockHCOUNTER::CBlockHCOUNTER(int) : CBlockObj(BLOCK_TYPE_HCOUNTER, 4) {
  SetBlockSlotCodes(this, {{3, SLOT_PARAM}, {4, kSlotWord59}, {5, kSlotWord58}, {6, SLOT_RESERVED}}, 7);
  m_wMemSize = 24;
  m_byCaps = kCapsHCounter;
  m_nMaxValue = 9999;
  m_nOptA = 1;       // retentive
  m_nOptL = 0;       // output 0 while En is 0
  m_nTime1Base = 0;  // maintenance interval in hours:minutes
}

CBlockTHTRG::CBlockTHTRG() { m_byCaps = kCapsCounter; }
CBlockTHTRG::CBlockTHTRG(int) : CBlockObj(BLOCK_TYPE_THTRG, 2) {
  SetBlockSlotCodes(this, {{1, SLOT_PARAM}, {2, kSlotWord59}, {3, kSlotWord58}, {4, SLOT_RESERVED}}, 5);
  m_wMemSize = 16;
  m_byCaps = kCapsCounter;
  m_nMaxValue = 9999;
  m_nTime2High = 1;  // gate time 1 s
}
