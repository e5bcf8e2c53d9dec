// One simulation step of the inputs, outputs, flags, keys, constants and
// shift register bits.
#include <algorithm>

#include "blocks/BlockDocument.h"
#include "blocks/BlockIO.h"
#include "blocks/BlockPainter.h"
#include "blocks/Evaluation.h"
#include "blocks/SimContext.h"
#include "shell/core/AppGlobals.h"

namespace {

// The output of the block feeding input nPin (through connector pairs);
// 0 when the input is open or its source is missing. No inversion.
int SourceOutput(CBlockObj* b, CSimContext* pView, CBlockDocument* pDoc, int nPin) {
  const CBlockObj* pSrc = FindInputSource(pView, pDoc, b->m_nSrcId[nPin]);
  return pSrc ? pSrc->m_nOutput : 0;
}

// Inputs of an open connector or a flag (and the male connector): each takes
// its source's output.
void CopySourceOutputs(CBlockObj* b, CSimContext* pView) {
  CBlockDocument* pDoc = EvalDocument(b, pView);
  const int n = std::clamp(b->m_nInputs, 0, BLOCK_MAX_INPUTS);
  for (int i = 0; i < n; ++i) b->m_nPinValue[i] = SourceOutput(b, pView, pDoc, i);
}

// Input-like blocks set by the Inputs panel: the panel control follows.
void StepPanelInput(CBlockObj* b, int* pShown, CSimContext* pView) {
  if (b->m_nOptP == 3) {
    if (*pShown != b->m_nSimValue) {
      *pShown = b->m_nSimValue;
      if (pView) pView->UpdateInputControl(b);
    }
  } else if (b->m_bPinChanged[BLOCK_FIRST_OUTPUT]) {
    if (pView) pView->UpdateInputControl(b);
    b->m_bPinChanged[BLOCK_FIRST_OUTPUT] = 0;
  }
}

}  // namespace

// The value strip under a block: a light-yellow box with up to two lines of
// text in the 12 x 6 fixed-pitch font.
void DrawValueStrip(CDC* pDC, const RECT& box, const CString* pLine1, const CString* pLine2) {
  if (CBlockPainter* pPainter = GetBlockPainter()) pPainter->DrawValueStrip(pDC, box, pLine1, pLine2);
}

BOOL CBlockIn::Simulate(CSimContext* pView) {
  StepPanelInput(this, &m_nShownValue, pView);
  return TRUE;
}

BOOL CBlockFKey::Simulate(CSimContext* pView) {
  StepPanelInput(this, &m_nShownValue, pView);
  return TRUE;
}

BOOL CBlockShift::Simulate(CSimContext* pView) {
  const int nBit = m_nId - 1000;
  const int nRegister = nBit / 16;
  int nValue = 0;
  if (nBit >= 0 && nRegister < SHIFT_REGISTER_COUNT) nValue = IsBitSet(g_awShiftRegister[nRegister], nBit % 16) ? 1 : 0;
  if (m_nOutput != nValue) m_nOutput = nValue;
  return TRUE;
}

BOOL CBlockOut::Simulate(CSimContext* pView) {
  const int nValue = SourceOutput(this, pView, EvalDocument(this, pView), 0);
  m_nPinValue[0] = nValue;
  if (nValue != m_nOutput) {
    m_nOutput = nValue;
    m_bPinChanged[0] = 1;
    if (pView) pView->UpdateOutputControl(this);
    m_bPinChanged[0] = 0;
  }
  return TRUE;
}

BOOL CBlockOpenX::Simulate(CSimContext* pView) {
  CopySourceOutputs(this, pView);
  return TRUE;
}

BOOL CBlockFlag::Simulate(CSimContext* pView) {
  CopySourceOutputs(this, pView);
  int nValue = 0;
  const int n = std::clamp(m_nInputs, 0, BLOCK_MAX_INPUTS);
  for (int i = 0; i < n; ++i) nValue |= m_nPinValue[i];
  if (m_nOutput != nValue) m_nOutput = nValue;
  return TRUE;
}

BOOL CBlockAnalogIn::Simulate(CSimContext* pView) {
  if (m_nShownValue != m_nSimValue) {
    m_nShownValue = m_nSimValue;
    m_bPinChanged[BLOCK_FIRST_OUTPUT] = 1;
    if (pView) pView->UpdateInputControl(this);
    m_bPinChanged[BLOCK_FIRST_OUTPUT] = 0;
  }
  return TRUE;
}

void CBlockAnalogIn::SimulateAndDraw(CSimContext* pView, CDC* pDC) {
  CBlockObj::SimulateAndDraw(pView, pDC);
  DrawValue(pDC, pView);
}

void CBlockAnalogIn::DrawValue(CDC* pDC, CSimContext* pView) {
  if (!pDC) return;
  const int nTop = m_ptPos.y + m_nHeight + 2;
  const RECT box = {m_ptPos.x, nTop, m_ptPos.x + static_cast<int>(1.5 * m_nWidth),
                    m_ptPos.y + m_nHeight + (m_nAnalogValue < 0 ? 14 : 26)};
  const CString sim = CString::Formatted(u"%-6d", m_nSimValue);
  const CString raw = CString::Formatted(u"%-6d", m_nAnalogValue);
  DrawValueStrip(pDC, box, &sim, m_nAnalogValue >= 0 ? &raw : nullptr);
}

BOOL CBlockAnalogOut::Simulate(CSimContext* pView) {
  if (TakeAnalogInput(this, pView)) {
    if (pView) pView->UpdateOutputControl(this);
    m_bPinChanged[0] = 0;
  }
  return TRUE;
}

BOOL CBlockAnalogFlag::Simulate(CSimContext* pView) {
  TakeAnalogInput(this, pView);  // the changed flag stays set
  return TRUE;
}
