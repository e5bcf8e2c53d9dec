// Inputs of a ladder diagram where several wires meet.
#include "blocks/LadderJoins.h"

void CLadderJoins::Build(const CObList& lines) {
  m_joins.clear();
  for (CObject* p : lines) {
    const WireEnds e = GetWireEnds(*static_cast<CConnectLineObj*>(p));
    // A wire from a block other than the recorded source proves a second feeder. Further wires to
    // the same input leave its one entry as it is.
    if (JoinsOutputToInput(e) && e.pOut->m_nId != e.pIn->m_nSrcId[e.nInPin]) m_joins.try_emplace(Key(e.pIn, e.nInPin));
  }
  if (m_joins.empty()) return;
  for (CObject* p : lines) {
    const WireEnds e = GetWireEnds(*static_cast<CConnectLineObj*>(p));
    if (!JoinsOutputToInput(e)) continue;
    const auto it = m_joins.find(Key(e.pIn, e.nInPin));
    // The wire the entry names is gathered too, so the OR covers every source.
    if (it != m_joins.end()) it->second.push_back(e.pOut);
  }
}

BOOL CLadderJoins::Collect(const CObList& lines, const CBlockObj* pBlock, int nPin, std::vector<CBlockObj*>* pOut) {
  pOut->clear();
  BOOL bJoin = FALSE;
  for (CObject* p : lines) {
    const WireEnds e = GetWireEnds(*static_cast<CConnectLineObj*>(p));
    if (!JoinsOutputToInput(e) || e.pIn != pBlock || e.nInPin != nPin) continue;
    pOut->push_back(e.pOut);
    if (e.pOut->m_nId != pBlock->m_nSrcId[nPin]) bJoin = TRUE;
  }
  // With a single wire *pOut still holds its block, so callers must go by the result.
  return bJoin;
}
