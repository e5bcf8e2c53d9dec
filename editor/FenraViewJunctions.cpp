// Junction dots of pins with several wires: where the routes of two wires
// from one pin part, the wire whose segment ends there carries a dot.
#include <cstdlib>
#include <memory>
#include <vector>

#include "blocks/ConnectLine.h"
#include "editor/FenraView.h"

namespace {

const POINT kUnused{ROUTE_POINT_UNUSED, ROUTE_POINT_UNUSED};

void FitJunctions(CConnectLineObj* pLine) {
  auto& v = pLine->m_junctions.vec();
  v.resize(static_cast<size_t>(pLine->m_route.GetSize()), kUnused);
  v.shrink_to_fit();
}

// A wire's route running outwards from the pin: in order when the wire
// starts at the pin, reversed when it ends there, empty otherwise.
struct Outward {
  const CConnectLineObj* pLine;
  bool bReversed = false;
  int nCount = 0;

  Outward(const CConnectLineObj* p, int nPin) : pLine(p) {
    if (p->m_nSrcPin == nPin) nCount = p->m_route.GetSize();
    else if (p->m_nDstPin == nPin) nCount = p->m_route.GetSize(), bReversed = true;
  }
  int Index(int j) const { return bReversed ? nCount - 1 - j : j; }
  POINT At(int j) const { return pLine->m_route[Index(j)]; }
};

void SetMarker(CConnectLineObj* pLine, int nRouteIndex) {
  if (pLine->m_junctions.GetSize() < pLine->m_route.GetSize()) FitJunctions(pLine);
  pLine->m_junctions[nRouteIndex] = pLine->m_route[nRouteIndex];
}

}  // namespace

void CFenraView::UpdateJunctions(CConnectLineObj* pLine, CBlockObj* pBlock, BOOL bValidate, int nPin) {
  if (!pLine) return;
  FitJunctions(pLine);
  CObList lines;
  if (GetPinLines(&lines, pBlock, nPin) == 0) return;
  MarkJunctionsForList(lines, pLine, nPin);
  if (bValidate) ValidateJunctions(lines);
}

void CFenraView::MarkJunctionsForList(CObList& lines, CConnectLineObj* pLine, int nPin) {
  for (CObject* p : lines)
    if (p != pLine) MarkJunctions(static_cast<CConnectLineObj*>(p), pLine, nPin);
}

int CFenraView::MarkJunctions(CConnectLineObj* pOther, CConnectLineObj* pLine, int nPin) {
  if (!pOther || !pLine) return 0;
  const Outward P(pOther, nPin), S(pLine, nPin);
  int nSet = 0;
  for (int j = 0; j + 1 < P.nCount && j + 1 < S.nCount; ++j) {
    const POINT p0 = P.At(j), p1 = P.At(j + 1), s0 = S.At(j), s1 = S.At(j + 1);
    if (p0.x != s0.x || p0.y != s0.y) continue;
    // Two segments leaving the shared vertex along one line: a dot where
    // they part.
    auto part = [&](long long dP, long long dS) {
      if (dP * dS <= 0) {
        SetMarker(pOther, P.Index(j));
        ++nSet;
      } else if (std::llabs(dP) < std::llabs(dS)) {
        SetMarker(pOther, P.Index(j + 1));
        ++nSet;
      } else if (std::llabs(dS) < std::llabs(dP)) {
        SetMarker(pLine, S.Index(j + 1));
        ++nSet;
      }
    };
    if (p0.x == p1.x && p1.x == s1.x) part(p1.y - p0.y, s1.y - s0.y);
    if (p0.y == p1.y && p1.y == s1.y) part(p1.x - p0.x, s1.x - s0.x);
  }
  return nSet;
}

void CFenraView::ValidateJunctions(CObList& lines) {
  CFenraDoc* pDoc = GetDocument();
  // A dot stays where at least two wires pass its point; one count over the
  // wires serves every dot.
  std::vector<std::pair<CConnectLineObj*, int>> dots;
  std::vector<POINT> points;
  for (CObject* p : lines) {
    auto* pLine = static_cast<CConnectLineObj*>(p);
    for (int j = 0; j < pLine->m_junctions.GetSize(); ++j) {
      if (!pLine->IsJunctionSet(j)) continue;
      if (j >= pLine->m_route.GetSize()) {
        pLine->m_junctions[j] = kUnused;
        continue;
      }
      pLine->m_junctions[j] = pLine->m_route[j];
      dots.emplace_back(pLine, j);
      points.push_back(pLine->m_route[j]);
    }
  }
  const std::vector<int> counts =
      m_pWireLookup ? m_pWireLookup->CountLinesAt(points) : CountLinesAtPoints(pDoc, points, 1);
  for (size_t k = 0; k < dots.size(); ++k)
    if (counts[k] <= 1) dots[k].first->m_junctions[dots[k].second] = kUnused;
}
