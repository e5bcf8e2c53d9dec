/*
 * Lays out the record slots of the display, word to bit, UDC and CRC blocks. Each typed
 * constructor lets CBlockObj set the defaults and mark the inputs unconnected, then writes its
 * slot codes over them and adjusts sizes, capabilities and limits. That order matters, because the
 * parameter slot lies among the inputs.
 */
#include "blocks/BlockMisc.h"

void SetBlockSlotCodes(CBlockObj* pBlock, std::initializer_list<BlockSlotCode> slots, int nSlotCount) {
  for (const BlockSlotCode& s : slots) {
    // Codes outside the pin array are skipped, while the slot count is stored as given.
    if (s.nPin >= 0 && s.nPin < BLOCK_PIN_COUNT) pBlock->m_nSrcId[s.nPin] = s.nCode;
  }
  pBlock->m_nSlotCount = nSlotCount;
}

IMPLEMENT_SERIAL(CBlockSEG, CBlockObj, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CBlockWORD2BIT, CBlockObj, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CBlockUDC, CBlockObj, 1 | VERSIONABLE_SCHEMA)
IMPLEMENT_SERIAL(CBlockCRC16, CBlockObj, 1 | VERSIONABLE_SCHEMA)

// Segment display: Trg, Ax.
CBlockSEG::CBlockSEG() { m_byCaps = 60; }
// The argument is ignored; the type is fixed by the class.
CBlockSEG::CBlockSEG(int) : CBlockObj(BLOCK_TYPE_SEG, 2) {
  // Slots 0 and 1 are the wired inputs, so with the two reserved ones the count is 4.
  SetBlockSlotCodes(this, {{2, SLOT_RESERVED}, {3, SLOT_RESERVED}}, 4);
  m_wMemSize = 10;
  m_byCaps = 60;
}

// Word to bit: Ax, Par (bit number 0..15).
CBlockWORD2BIT::CBlockWORD2BIT() { m_byCaps = 14; }
CBlockWORD2BIT::CBlockWORD2BIT(int) : CBlockObj(BLOCK_TYPE_WORD2BIT, 2) {
  SetBlockSlotCodes(this, {{1, SLOT_PARAM}, {2, SLOT_RESERVED}, {3, SLOT_RESERVED}}, 4);
  m_wMemSize = 10;
  m_byCaps = 14;
  m_nMinValue = 0;
  m_nMaxValue = 15;
}

// UDC communication: En, Par. Its slots run past the output pin (index 10).
CBlockUDC::CBlockUDC() { m_byCaps = 8; }
CBlockUDC::CBlockUDC(int) : CBlockObj(BLOCK_TYPE_UDC, 2) {
  // Slot 0 stays the En input and index 10 is left out because it is the output pin; the indexes
  // run to 14, hence a count of 15.
  SetBlockSlotCodes(this,
                    {{1, SLOT_PARAM}, {2, 57}, {3, 82}, {4, 83}, {5, 84}, {6, 85}, {7, 58}, {8, 86}, {9, 59},
                     {11, 64}, {12, 60}, {13, 61}, {14, 62}, {15, 63}},
                    15);
  m_wMemSize = 24;
  m_byCaps = 8;
  // Overrides the date-like defaults 1, 2099 and 2000 that CBlockObj puts in these three fields.
  m_nOptE = 0;
  m_nOptF = 0;
  m_nOptG = 0;
  m_nOptL = 0;
  m_nTime2Base = 0;
  m_nTime1Base = 1;
  m_nTime4Low = 1;
  m_nTime4High = 1;
}

// CRC16: En, Par (data area, start address, count).
CBlockCRC16::CBlockCRC16() { m_byCaps = 46; }
CBlockCRC16::CBlockCRC16(int) : CBlockObj(BLOCK_TYPE_CRC16, 2) {
  // En in slot 0 plus the four codes gives 5.
  SetBlockSlotCodes(this, {{1, SLOT_PARAM}, {2, 85}, {3, 83}, {4, SLOT_RESERVED}}, 5);
  m_wMemSize = 12;
  m_byCaps = 46;
  m_nTime2High = 1;
}
