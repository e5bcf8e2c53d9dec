// Connector pairs: cutting a wire into a pair and joining it again, the
// partner of a connector, the separation of wires that cross blocks, and the
// test whether a copy takes a whole pair.
#include "blocks/BlockLadder.h"
#include "blocks/ConnectLine.h"
#include "editor/FenraView.h"

namespace {

CBlockObj* PartnerOf(const CFenraDoc* pDoc, const CBlockObj* c) {
  if (c->IsKindOf(RUNTIME_CLASS(CBlockFemale))) return pDoc->FindBlockByNumber(c->m_nId - CONNECTOR_PARTNER_OFFSET);
  if (c->IsKindOf(RUNTIME_CLASS(CBlockMale))) return pDoc->FindBlockByNumber(c->m_nId + CONNECTOR_PARTNER_OFFSET);
  return nullptr;
}

}  // namespace

BOOL CFenraView::IsConnectorPairCovered(CBlockObj* pConnector) const {
  const CFenraDoc* pDoc = GetDocument();
  if (!pDoc || !pConnector || m_selBlocks.IsEmpty()) return FALSE;
  CBlockObj* pPartner = PartnerOf(pDoc, pConnector);
  int nSelected = 0;
  for (CBlockObj* c : {pConnector, pPartner}) {
    CConnectLineObj* w = c ? pDoc->FindConnectorLine(c) : nullptr;
    if (w && w->m_pSrcBlock && w->m_pSrcBlock->m_bSelected) ++nSelected;
  }
  return nSelected == 2;
}
