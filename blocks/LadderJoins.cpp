// Inputs of a ladder diagram where several wires meet.
#include "blocks/LadderJoins.h"

BOOL CLadderJoins::WireEnds(const CConnectLineObj* pLine, CBlockObj** ppOut, CBlockObj** ppIn, int* pInPin) {
  const BOOL bSrcIsOutput = pLine->m_nSrcPin >= BLOCK_FIRST_OUTPUT;
  const BOOL bDstIsOutput = pLine->m_nDstPin >= BLOCK_FIRST_OUTPUT;
  if (bSrcIsOutput == bDstIsOutput) return FALSE;
  *ppOut = bSrcIsOutput ? pLine->m_pSrcBlock : pLine->m_pDstBlock;
  *ppIn = bSrcIsOutput ? pLine->m_pDstBlock : pLine->m_pSrcBlock;
  *pInPin = bSrcIsOutput ? pLine->m_nDstPin : pLine->m_nSrcPin;
  return *ppOut && *ppIn && *pInPin >= 0 && *pInPin < BLOCK_MAX_INPUTS;
}

void CLadderJoins::Build(const CObList& lines) {
  m_joins.clear();
  CBlockObj* pOut = nullptr;
  CBlockObj* pIn = nullptr;
  int nPin = 0;
  for (CObject* p : lines) {
    if (WireEnds(static_cast<CConnectLineObj*>(p), &pOut, &pIn, &nPin) && pOut->m_nId != pIn->m_nSrcId[nPin])
      m_joins.try_emplace(Key(pIn, nPin));
  }
  if (m_joins.empty()) return;
  for (CObject* p : lines) {
    if (!WireEnds(static_cast<CConnectLineObj*>(p), &pOut, &pIn, &nPin)) continue;
    const auto it = m_joins.find(Key(pIn, nPin));
    if (it != m_joins.end()) it->second.push_back(pOut);
  }
}

BOOL CLadderJoins::Collect(const CObList& lines, const CBlockObj* pBlock, int nPin, std::vector<CBlockObj*>* pOut) {
  pOut->clear();
  BOOL bJoin = FALSE;
  CBlockObj* pFrom = nullptr;
  CBlockObj* pIn = nullptr;
  int nInPin = 0;
  for (CObject* p : lines) {
    if (!WireEnds(static_cast<CConnectLineObj*>(p), &pFrom, &pIn, &nInPin) || pIn != pBlock || nInPin != nPin)
      continue;
    pOut->push_back(pFrom);
    if (pFrom->m_nId != pBlock->m_nSrcId[nPin]) bJoin = TRUE;
  }
  return bJoin;
}
