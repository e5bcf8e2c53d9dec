// One simulation step of the ladder elements and of the connector pair.
#include <algorithm>

#include "blocks/BlockDocument.h"
#include "blocks/BlockLadder.h"
#include "blocks/ConnectLine.h"
#include "blocks/Evaluation.h"
#include "blocks/LadderJoins.h"
#include "blocks/SimContext.h"

BOOL CBlockMake::Simulate(CSimContext* pView) {
  ReadInputs(pView);
  // Without a change on pin 0 the output keeps its last value and FALSE is returned.
  if (!m_bPinChanged[0]) return FALSE;
  m_nOutput = m_nContactState ? m_nPinValue[0] : 0;
  m_bPinChanged[0] = 0;
  return TRUE;
}

BOOL CBlockAContact::Simulate(CSimContext* pView) {
  if (m_nSrcId[0] != SRC_UNCONNECTED) ReadInputs(pView);
  return FALSE;
}

BOOL CBlockRelayCoil::Simulate(CSimContext* pView) {
  ReadInputs(pView);
  // Link numbers 4800 to 4927 leave here, so the output, the contacts and the change flag of pin 0
  // stay untouched.
  if (m_nLinkId >= 4800 && m_nLinkId <= 4927) return TRUE;  // open connector X
  // An unchanged input ends the step only while the state is within -1..3. A state outside that
  // range forces one full update, and the -1 stored below ends the forcing.
  if (!m_bPinChanged[0] && m_nValueTextState >= -1 && m_nValueTextState <= 3) return TRUE;
  m_nValueTextState = -1;
  // The inverted coil uses only bit 0, so inputs 0 and 1 give 1 and 0. Other coils pass the whole
  // value on.
  m_nOutput = IsKindOf(RUNTIME_CLASS(CBlockInvOut)) ? 1 - (m_nPinValue[0] & 1) : m_nPinValue[0];
  UpdateContacts();
  m_bPinChanged[0] = 0;
  return TRUE;
}

BOOL CBlockAOutLAD::Simulate(CSimContext* pView) {
  TakeAnalogInput(this, pView);
  return TRUE;
}

BOOL CBlockMale::Simulate(CSimContext* pView) {
  CBlockDocument* pDoc = EvalDocument(this, pView);
  const int n = std::clamp(m_nInputs, 0, BLOCK_MAX_INPUTS);
  const BOOL bLadder = pDoc && pDoc->IsLadder();
  for (int i = 0; i < n; ++i) {
    // Where wires meet at a ladder pin, their joined value replaces the single source in m_nSrcId.
    if (const auto* pJoined = bLadder ? FindJoinedSources(pView, pDoc, this, i) : nullptr) {
      m_nPinValue[i] = JoinedValue(*pJoined);
      continue;
    }
    const CBlockObj* pSrc =
        m_nSrcId[i] == SRC_UNCONNECTED || !pDoc ? nullptr : pDoc->FindBlockByNumber(m_nSrcId[i]);
    // A missing document or source gives 0, so the pin does not hold an old value.
    m_nPinValue[i] = pSrc ? pSrc->m_nOutput : 0;
  }
  return TRUE;
}

void CBlockMale::SimulateAndDraw(CSimContext* pView, CDC* pDC) {
  Simulate(pView);
  if (pDC) CBlockObj::Draw(pView, pDC, TRUE, m_nPinValue[0] == 1 ? RGB(255, 0, 0) : RGB(0, 0, 255));
}

BOOL CBlockFemale::Simulate(CSimContext* pView) {
  CBlockDocument* pDoc = EvalDocument(this, pView);
  // The clamp keeps the last index below BLOCK_PIN_COUNT, whatever m_nOutputs holds.
  const int nEnd = BLOCK_FIRST_OUTPUT + std::clamp(m_nOutputs, 0, BLOCK_PIN_COUNT - BLOCK_FIRST_OUTPUT);
  // Every output pin shows the wire into the partner connector: it is looked
  // up once per pass, not once per pin. In a ladder diagram where several
  // wires meet at the partner, the OR of their blocks.
  int nWired = 0;
  if (pDoc) {
    CBlockObj* pMale = pDoc->FindConnectorPartner(this);
    const std::vector<CBlockObj*>* pJoined =
        pMale && pDoc->IsLadder() ? FindJoinedSources(pView, pDoc, pMale, 0) : nullptr;
    if (pJoined) {
      nWired = JoinedValue(*pJoined);
    } else {
      const CConnectLineObj* pLine = nullptr;
      if (pMale) pLine = pView ? pView->FindConnectorLine(pMale) : pDoc->FindConnectorLine(pMale);
      const CBlockObj* pFrom = pLine ? FarEndFromConnector(*pLine, pMale).pBlock : nullptr;
      if (pFrom) nWired = pFrom->m_nOutput;
    }
  }
  // nWired is still 0 when there is no document, partner or wire, so the pins then fall to 0. Pins
  // of kind PIN_NONE get 0 in any case.
  for (int i = BLOCK_FIRST_OUTPUT; i < nEnd; ++i) m_nPinValue[i] = m_nPinKind[i] != PIN_NONE ? nWired : 0;
  return TRUE;
}
