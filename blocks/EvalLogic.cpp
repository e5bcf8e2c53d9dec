// One simulation step of the logic gates, the latching and pulse relays, the
// shift register, the Boolean function and the trigger date time block.
#include <algorithm>

#include "blocks/BlockDocument.h"
#include "blocks/BlockIO.h"
#include "blocks/BlockLadder.h"
#include "blocks/BlockLogic.h"
#include "blocks/BlockWord.h"
#include "blocks/Evaluation.h"
#include "blocks/SimContext.h"
#include "shell/core/AppGlobals.h"

namespace {

// Inputs that take part in the logic: up to the parameter pseudo-input.
int LogicInputCount(const CBlockObj* b) {
  const int n = std::clamp(b->m_nInputs, 0, BLOCK_MAX_INPUTS);
  // The first SLOT_PARAM source ends the count: with it at index 2, only pins 0 and 1 count, even
  // if m_nInputs is 3.
  for (int i = 0; i < n; ++i)
    if (b->m_nSrcId[i] == SLOT_PARAM) return i;
  return n;
}

// Writes the output when it changes; in a ladder diagram the linked
// contacts follow.
void SetOutput(CBlockObj* b, int nValue) {
  if (b->m_nOutput == nValue) return;
  b->m_nOutput = nValue;
  UpdateContactsInLadder(b);
}

constexpr int OP_AND = 1, OP_OR = 2, OP_XOR = 4;

}  // namespace

BOOL CBlockLogic::Simulate(CSimContext* pView) {
  ReadInputs(pView);
  const int nInputs = LogicInputCount(this);
  // The accumulator starts at the neutral value of the operation: 1 for AND, 0 for OR and XOR.
  int acc = 1;
  int nOut = m_nOutput;
  switch (m_nType) {
    case BLOCK_TYPE_OR:
    case BLOCK_TYPE_NOR:
      acc = 0;
      nOut = EvaluateLogic(&acc, OP_OR);
      break;
    case BLOCK_TYPE_XOR:
      acc = 0;
      nOut = EvaluateLogic(&acc, OP_XOR);
      break;
    case BLOCK_TYPE_AND_EDGE: {
      int nEdge = 0;
      for (int i = 0; i < nInputs; ++i) {
        // Collects whether at least one input changed and uses the flags up. With no new change in
        // the next pass nEdge is 0, which forces the output back to 0.
        nEdge |= m_bPinChanged[i];
        m_bPinChanged[i] = 0;
      }
      nOut = EvaluateLogic(&acc, OP_AND) & nEdge;
      break;
    }
    case BLOCK_TYPE_NAND_EDGE: {
      EvaluateLogic(&acc, OP_AND);
      const int nNowAnd = acc;
      int nPrevAnd = 1;
      for (int i = 0; i < nInputs; ++i) {
        const int v = m_nPinValue[i] ? 1 : 0;
        // A changed pin held the opposite value before, so the previous AND can be rebuilt without
        // storing it. Pins now at 1 and 0, the second one changed, give 1 & (1 - 0) = 1 before and
        // 0 now, which is the falling edge.
        nPrevAnd &= m_bPinChanged[i] ? 1 - v : v;
        m_bPinChanged[i] = 0;
      }
      const int nEdge = nPrevAnd == 1 && nNowAnd == 0 ? 1 : 0;
      // The first call has used the accumulator, so it must be set back to 1 before the second
      // evaluation.
      acc = 1;
      nOut = EvaluateLogic(&acc, OP_AND) & nEdge;
      break;
    }
    default:  // AND, NAND, NOT
      nOut = EvaluateLogic(&acc, OP_AND);
      break;
  }
  if (nOut != m_nOutput) {
    m_nOutput = nOut;
    // The output pin's change flag requests the contact update below. Here it is raised just for
    // the two edge types, and only in a ladder document.
    if ((m_nType == BLOCK_TYPE_AND_EDGE || m_nType == BLOCK_TYPE_NAND_EDGE) && IsLadderDocument(GetDocument()))
      m_bPinChanged[BLOCK_FIRST_OUTPUT] = 1;
  }
  if (m_bPinChanged[BLOCK_FIRST_OUTPUT]) {
    UpdateContacts();
    m_bPinChanged[BLOCK_FIRST_OUTPUT] = 0;
  }
  return TRUE;
}

BOOL CBlockLR::Simulate(CSimContext* pView) {
  ReadInputs(pView);
  // With both pins at 0 neither branch runs, and the output holds its state.
  if (m_nPinValue[1] == 1) SetOutput(this, 0);          // reset wins
  else if (m_nPinValue[0] == 1) SetOutput(this, 1);
  return TRUE;
}

BOOL CBlockPR::Simulate(CSimContext* pView) {
  ReadInputs(pView);
  const BOOL bSet = m_nPinValue[1] == 1;
  const BOOL bReset = m_nPinValue[2] == 1;
  if (bSet && bReset) {
    // When set and reset are on together, m_nOptO decides: 1 switches on, other values switch off.
    SetOutput(this, m_nOptO == 1 ? 1 : 0);
  } else if (bSet) {
    SetOutput(this, 1);
  } else if (bReset) {
    SetOutput(this, 0);
  } else {
    // Toggling needs a change to 1, so an input that stays at 1 toggles only once.
    if (m_bPinChanged[0] && m_nPinValue[0] == 1) SetOutput(this, m_nOutput == 1 ? 0 : 1);
    m_bPinChanged[0] = 0;
  }
  return TRUE;
}

BOOL CBlockSREG::Simulate(CSimContext* pView) {
  ReadInputs(pView);
  if (!(m_bPinChanged[1] && m_nPinValue[1] == 1)) return TRUE;
  // A register number out of range falls back to register 0, which keeps the array access within
  // bounds.
  const int nReg = m_nOptN >= 0 && m_nOptN < SHIFT_REGISTER_COUNT ? m_nOptN : 0;
  WORD& reg = g_awShiftRegister[nReg];
  const WORD data = m_nPinValue[0] ? 1 : 0;
  // Pin 2 selects the direction. With the register at 0x0001 and data 1, the left shift gives
  // 0x0003 and the right shift gives 0x8000.
  if (m_nPinValue[2] == 0) reg = static_cast<WORD>((reg << 1) | data);
  else reg = static_cast<WORD>((reg >> 1) | (data << 15));
  SetOutput(this, IsBitSet(reg, m_nOptM & 15) ? 1 : 0);

  CBlockDocument* pDoc = GetDocument();
  if (!IsLadderDocument(pDoc)) return TRUE;
  // Each register owns 16 link numbers, one per bit. Register 2 starts at 1032, so link number
  // 1035 follows its bit 3.
  const int nFirst = 1000 + 16 * nReg;
  for (CObject* pObj : pDoc->GetBlockList()) {
    auto* b = static_cast<CBlockObj*>(pObj);
    if (b->m_nLinkId < nFirst || b->m_nLinkId > nFirst + 15) continue;
    const int nBit = IsBitSet(reg, b->m_nLinkId - nFirst) ? 1 : 0;
    // A CBlockBreak holds the inverse of the bit, so equal values mean that it must be updated.
    // Elements already in step are skipped, which flips m_nContactState only together with the
    // output.
    if (b->IsKindOf(RUNTIME_CLASS(CBlockBreak))) {
      if (b->m_nOutput != nBit) continue;
      b->m_nOutput = 1 - nBit;
    } else {
      if (b->m_nOutput == nBit) continue;
      b->m_nOutput = nBit;
    }
    b->m_nContactState = b->m_nContactState ? 0 : 1;
  }
  return TRUE;
}

BOOL CBlockBoolean::Simulate(CSimContext* pView) {
  ReadInputs(pView);
  const int nInputs = std::min(LogicInputCount(this), 4);
  int nIndex = 0;
  // Input 0 has weight 8 and input 3 weight 1. Inputs 1, 0, 1, 0 give index 10, and the output is
  // then bit 10 of m_nOptN.
  for (int i = 0; i < nInputs; ++i)
    if (m_nPinValue[i] & 1) nIndex |= 1 << (3 - i);
  SetOutput(this, (m_nOptN & 0xFFFF) >> nIndex & 1);
  return TRUE;
}

BOOL CBlockTDT::Simulate(CSimContext* pView) {
  ReadInputs(pView);
  // The reset pin is handled before the trigger, and it clears the stored text together with the
  // output.
  if (m_bPinChanged[1]) {
    if (m_nPinValue[1] == 1) {
      m_strValueText.Empty();
      SetOutput(this, 0);
    }
    m_bPinChanged[1] = 0;
  }
  if (m_bPinChanged[0]) {
    // A trigger during reset has no effect and is not kept for later, because its flag is cleared
    // below either way. A trigger falling to 0 leaves text and output as they are.
    if (m_nPinValue[1] == 0 && m_nPinValue[0] == 1) {
      if (pView) pView->FormatSimTime(m_strValueText, FALSE, 3);
      SetOutput(this, 1);
    }
    m_bPinChanged[0] = 0;
  }
  return TRUE;
}

void CBlockTDT::SimulateAndDraw(CSimContext* pView, CDC* pDC) {
  CBlockObj::SimulateAndDraw(pView, pDC);
  DrawValue(pDC, pView);
  if (pView) pView->ShowCurrentValue(this);
}

void CBlockTDT::DrawValue(CDC* pDC, CSimContext* pView) {
  if (!pDC) return;
  const RECT box = {m_ptPos.x, m_ptPos.y + m_nHeight + 2, m_ptPos.x + 3 * m_nWidth, m_ptPos.y + m_nHeight + 14};
  // Before the first trigger and after a reset there is no text, and the strip gets a null pointer
  // instead of an empty string.
  DrawValueStrip(pDC, box, m_strValueText.IsEmpty() ? nullptr : &m_strValueText, nullptr);
}
