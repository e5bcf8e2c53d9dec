#include "blocks/BlockMotion.h"

#include "blocks/BlockMisc.h"

IMPLEMENT_SERIAL(CBlockENCODER, CBlockObj, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CBlockSMC, CBlockObj, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CBlockSMCE, CBlockObj, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CBlockPTO, CBlockObj, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CBlockPTOE, CBlockObj, 1 | VERSIONABLE_SCHEMA)

namespace {

constexpr BYTE kPulseBlockCaps = 14;
constexpr int kPulseMaxValue = 99999999;

}  // namespace

// Encoder: R, Par (On, Off, start value, source pair). Keeps the default capabilities.
CBlockENCODER::CBlockENCODER() = default;
CBlockENCODER::CBlockENCODER(int) : CBlockObj(BLOCK_TYPE_ENCODER, 2) {
  SetBlockSlotCodes(this,
                    {{1, SLOT_PARAM}, {2, 70}, {3, 71}, {4, 58}, {5, SLOT_RESERVED}, {6, SLOT_RESERVED},
                     {7, SLOT_RESERVED}},
                    8);
  m_wMemSize = 24;
  m_nMinValue = -999999;
  m_nMaxValue = 999999;
}

// Stepping motor control: En, Dir, Par (mode, output group, speed).
CBlockSMC::CBlockSMC() { m_byCaps = kPulseBlockCaps; }
CBlockSMC::CBlockSMC(int) : CBlockObj(BLOCK_TYPE_SMC, 3) {
  SetBlockSlotCodes(this, {{2, SLOT_PARAM}, {3, 95}, {4, 78}, {5, SLOT_RESERVED}}, 6);
  m_wMemSize = 16;
  m_byCaps = kPulseBlockCaps;
  m_nMinValue = 0;
  m_nMaxValue = kPulseMaxValue;
  m_nTime2High = 250;
}

// Stepping motor control started by an edge: Trg, R, Dir, Par (as SMC, plus steps).
CBlockSMCE::CBlockSMCE() { m_byCaps = kPulseBlockCaps; }
CBlockSMCE::CBlockSMCE(int) : CBlockObj(BLOCK_TYPE_SMCE, 4) {
  SetBlockSlotCodes(this, {{3, SLOT_PARAM}, {4, 95}, {5, 78}, {6, 77}, {7, SLOT_RESERVED}}, 8);
  m_wMemSize = 22;
  m_byCaps = kPulseBlockCaps;
  m_nMinValue = 0;
  m_nMaxValue = kPulseMaxValue;
  m_nTime2High = 250;
  m_nTime3High = 0;
}

// Pulse train output: En, Par (output number, pulse width).
CBlockPTO::CBlockPTO() { m_byCaps = kPulseBlockCaps; }
CBlockPTO::CBlockPTO(int) : CBlockObj(BLOCK_TYPE_PTO, 2) {
  SetBlockSlotCodes(this, {{1, SLOT_PARAM}, {2, 78}, {3, SLOT_RESERVED}}, 4);
  m_wMemSize = 12;
  m_byCaps = kPulseBlockCaps;
  m_nMinValue = 0;
  m_nMaxValue = kPulseMaxValue;
  m_nTime2High = 0;
}

// Pulse train output started by an edge: Trg, R, Par (as PTO, plus the number of pulses).
CBlockPTOE::CBlockPTOE() { m_byCaps = kPulseBlockCaps; }
CBlockPTOE::CBlockPTOE(int) : CBlockObj(BLOCK_TYPE_PTOE, 3) {
  SetBlockSlotCodes(this, {{2, SLOT_PARAM}, {3, 78}, {4, 77}, {5, SLOT_RESERVED}}, 6);
  m_wMemSize = 18;
  m_byCaps = kPulseBlockCaps;
  m_nMinValue = 0;
  m_nMaxValue = kPulseMaxValue;
  m_nTime2High = 0;
  m_nTime3High = 0;
}
