#include "support/simulation/ReferenceRoutes.h"

#include "blocks/ConnectLine.h"

namespace simtest {

void RouteWires(CFenraDoc& doc) {
  for (CObject* p : doc.m_lineList) {
    auto* w = static_cast<CConnectLineObj*>(p);
    if (w->m_route.GetSize() > 0 || !w->m_pSrcBlock || !w->m_pDstBlock) continue;
    const CBlockObj* s = w->m_pSrcBlock;
    const CBlockObj* d = w->m_pDstBlock;
    const POINT a{s->m_ptPos.x + s->m_nWidth + 5, s->GetPinY(w->m_nSrcPin)};
    const POINT b{d->m_ptPos.x - 5, d->GetPinY(w->m_nDstPin)};
    const int xMid = (a.x + b.x) / 2;
    for (const POINT& pt : {a, POINT{xMid, a.y}, POINT{xMid, b.y}, b}) w->m_route.Add(pt);
    w->m_ptStart = a;
    w->m_ptEnd = b;
  }
}

}  // namespace simtest
