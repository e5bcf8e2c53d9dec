/*
 * Builds the gates, the two relays and the shift register with the pin layout and record size that
 * belong to their type. The CBlockObj constructor runs first and marks the inputs as unconnected;
 * the bodies here then overwrite the parameter pin and the slot after the inputs with slot codes.
 * The shift register also looks through the active document to pick a register of its own.
 */
#include "blocks/BlockLogic.h"

#include "blocks/BlockDocument.h"
#include "blocks/BlockIO.h"

IMPLEMENT_SERIAL(CBlockLogic, CBlockObj, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CBlockLR, CBlockObj, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CBlockPR, CBlockObj, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CBlockSREG, CBlockObj, VERSIONABLE_SCHEMA | 1)

namespace {

// Types other than NOT and XOR get four inputs, and the memory size and reserved slot follow from
// this count.
int LogicInputs(int nType) {
  if (nType == BLOCK_TYPE_NOT) return 1;
  if (nType == BLOCK_TYPE_XOR) return 2;
  return 4;
}

constexpr BYTE CAPS_LOGIC = 0;
constexpr BYTE CAPS_LR = 0;
constexpr BYTE CAPS_PR = 4;
constexpr BYTE CAPS_SREG = 4;

}  // namespace

// ---- gates ------------------------------------------------------------------

CBlockLogic::CBlockLogic() { m_byCaps = CAPS_LOGIC; }

CBlockLogic::CBlockLogic(int nType) : CBlockObj(nType, LogicInputs(nType)) {
  // NOT has one input and takes 4, XOR has two and takes 8, the four-input gates take 12.
  m_wMemSize = static_cast<WORD>(m_nInputs == 1 ? 4 : (m_nInputs == 2 ? 8 : 12));
  m_nSlotCount = 0;
  // The reserved code goes right behind the last input: index 2 for XOR, index 4 for AND. NOT gets
  // none.
  if (nType != BLOCK_TYPE_NOT) m_nSrcId[m_nInputs] = SLOT_RESERVED;
  // These gates are marked as inverted at the output pin, which sets NAND apart from AND.
  if (nType == BLOCK_TYPE_NAND || nType == BLOCK_TYPE_NAND_EDGE || nType == BLOCK_TYPE_NOR ||
      nType == BLOCK_TYPE_NOT)
    m_bPinInvert[BLOCK_FIRST_OUTPUT] = 1;
  m_byCaps = CAPS_LOGIC;
}


// ---- relays -----------------------------------------------------------------

CBlockLR::CBlockLR() { m_byCaps = CAPS_LR; }

CBlockLR::CBlockLR(int nType) : CBlockObj(nType, 3) {
  m_wMemSize = 8;
  // Pin 2 is counted as an input but holds the parameter, so this must come after the base
  // constructor has marked it unconnected.
  m_nSrcId[2] = SLOT_PARAM;
  m_nSlotCount = 3;
  m_byCaps = CAPS_LR;
  m_nOptB = 1;
}

CBlockPR::CBlockPR() { m_byCaps = CAPS_PR; }

CBlockPR::CBlockPR(int nType) : CBlockObj(nType, 4) {
  m_wMemSize = 12;
  m_nSrcId[3] = SLOT_PARAM;
  m_nSrcId[4] = SLOT_RESERVED;
  m_nSlotCount = 5;
  m_byCaps = CAPS_PR;
  m_nOptB = 1;
}

// ---- shift register ---------------------------------------------------------

CBlockSREG::CBlockSREG() { m_byCaps = CAPS_SREG; }

CBlockSREG::CBlockSREG(int nType) : CBlockObj(nType, 4) {
  m_wMemSize = 12;
  m_nSrcId[3] = SLOT_PARAM;
  m_nSrcId[4] = SLOT_RESERVED;
  m_nSlotCount = 5;
  m_byCaps = CAPS_SREG;
  m_nOptB = 1;

  // The newer series has four registers: take the first one no other shift
  // register of the document uses (all taken: register 0).
  CBlockDocument* pDoc = GetActiveBlockDocument();
  // On an older series, or with no active document, m_nOptN keeps its initial value.
  if (!pDoc || GetDocumentSeries(pDoc) < SERIES_NEWER) return;
  bool used[SHIFT_REGISTER_COUNT] = {false, false, false, false};
  const CObList& list = pDoc->GetBlockList();
  for (POSITION pos = list.GetHeadPosition(); pos;) {
    const CBlockObj* pBlock = static_cast<const CBlockObj*>(list.GetNext(pos));
    // The range test guards the index into used, since a block may hold a register number outside
    // 0..3.
    if (pBlock && pBlock != this && pBlock->m_nType == BLOCK_TYPE_SREG && pBlock->m_nOptN >= 0 &&
        pBlock->m_nOptN < SHIFT_REGISTER_COUNT)
      used[pBlock->m_nOptN] = true;
  }
  // With registers 0 and 2 in use, the new block gets 1.
  for (int i = 0; i < SHIFT_REGISTER_COUNT; ++i) {
    if (!used[i]) {
      m_nOptN = i;
      return;
    }
  }
}
