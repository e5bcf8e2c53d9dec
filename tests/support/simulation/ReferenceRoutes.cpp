/*
 * Gives unrouted wires a four-point path computed from their pin positions, skipping wires that
 * lack a block or pin point.
 */
#include "support/simulation/ReferenceRoutes.h"

#include "blocks/ConnectLine.h"
#include "document/WireDoors.h"

namespace simtest {

void RouteWires(CFenraDoc& doc) {
  for (CObject* p : doc.m_lineList) {
    auto* w = static_cast<CConnectLineObj*>(p);
    if (w->m_route.GetSize() > 0 || !w->m_pSrcBlock || !w->m_pDstBlock) continue;
    POINT a{}, b{};
    // The input pin is looked up first because its y is passed to the output pin's lookup.
    if (!WirePinPoint(doc, w->m_pDstBlock, w->m_nDstPin, 0, &b) ||
        !WirePinPoint(doc, w->m_pSrcBlock, w->m_nSrcPin, b.y, &a))
      continue;
    const int xMid = (a.x + b.x) / 2;
    for (const POINT& pt : {a, POINT{xMid, a.y}, POINT{xMid, b.y}, b}) w->m_route.Add(pt);
    w->m_ptStart = a;
    w->m_ptEnd = b;
  }
}

}  // namespace simtest
