#include "blocks/ConnectLine.h"

#include <algorithm>

#include "document/FenraDoc.h"

IMPLEMENT_SERIAL(CConnectLineObj, CObject, 0)

CConnectLineObj::CConnectLineObj() {
  m_junctions.vec().assign(LINE_JUNCTION_SLOTS, POINT{ROUTE_POINT_UNUSED, ROUTE_POINT_UNUSED});
}

CConnectLineObj::~CConnectLineObj() = default;

// Draw and DrawSelected: DrawLines.cpp.

BOOL CConnectLineObj::IsJunctionSet(int nIndex) const {
  if (nIndex < 0 || nIndex >= m_junctions.GetSize()) return FALSE;
  const POINT& p = m_junctions[nIndex];
  return !(p.x == ROUTE_POINT_UNUSED && p.y == ROUTE_POINT_UNUSED);
}

BOOL CConnectLineObj::FindSegment(int x, int y, int t, int* pSegment, int* pOrientation,
                                  const int* pFilter) const {
  const int nCount = m_route.GetSize();
  const bool bOnlySegment3 = pFilter && nCount == 6 && pFilter[0] == 0 && pFilter[1] != 0;
  for (int i = 1; i < nCount; ++i) {
    const POINT a = (i == 1) ? m_ptStart : m_route[i - 1];
    const POINT b = m_route[i];
    int left, right, top, bottom, orientation;
    if (a.x == b.x) {
      left = a.x - t;
      right = a.x + t;
      top = std::min(a.y, b.y);
      bottom = std::max(a.y, b.y);
      orientation = 0;
    } else if (a.y == b.y) {
      left = std::min(a.x, b.x);
      right = std::max(a.x, b.x);
      if (nCount == 2 || i == 1 || i == 3 || i == nCount - 1) {
        left -= t;
        right += t;
      }
      top = a.y - t;
      bottom = a.y + t;
      orientation = 1;
    } else {
      // Wiring never builds slanted segments; such a segment is not hit.
      continue;
    }
    if (i == 1 || (b.x == m_ptEnd.x && b.y == m_ptEnd.y)) orientation = -1;
    // A rectangle holds its left and top edges, not its right and bottom ones.
    if (x < left || x >= right || y < top || y >= bottom) continue;
    if (bOnlySegment3 && i != 3) continue;
    if (pSegment) *pSegment = i;
    if (pOrientation) *pOrientation = orientation;
    return TRUE;
  }
  return FALSE;
}

BOOL CConnectLineObj::HitTest(int x, int y, int* pSegment, int* pOrientation, const int* pFilter) {
  return FindSegment(x, y, LINE_HIT_TOLERANCE, pSegment, pOrientation, pFilter);
}

BOOL CConnectLineObj::HitTestWithin(int x, int y, int* pSegment, int* pOrientation, int nTolerance) {
  return FindSegment(x, y, nTolerance, pSegment, pOrientation, nullptr);
}

CConnectLineObj* CConnectLineObj::FindAtPoint(CFenraDoc* pDoc, POINT pt) {
  if (!pDoc) return nullptr;
  for (POSITION pos = pDoc->m_lineList.GetHeadPosition(); pos;) {
    CConnectLineObj* pLine = static_cast<CConnectLineObj*>(pDoc->m_lineList.GetNext(pos));
    int nSeg = 0, nOrient = 0;
    if (pLine && pLine->HitTest(pt.x, pt.y, &nSeg, &nOrient, nullptr)) return pLine;
  }
  return nullptr;
}

int CConnectLineObj::CountAtPoint(CFenraDoc* pDoc, int x, int y) {
  if (!pDoc) return 0;
  int n = 0;
  for (POSITION pos = pDoc->m_lineList.GetHeadPosition(); pos;) {
    CConnectLineObj* pLine = static_cast<CConnectLineObj*>(pDoc->m_lineList.GetNext(pos));
    int nSeg = 0, nOrient = 0;
    if (pLine && pLine->HitTestWithin(x, y, &nSeg, &nOrient, 1)) ++n;
  }
  return n;
}

CLineHitIndex::CLineHitIndex(CFenraDoc* pDoc, int nTolerance) : m_nTolerance(nTolerance) {
  if (!pDoc) return;
  for (CObject* p : pDoc->m_lineList) {
    auto* pLine = static_cast<CConnectLineObj*>(p);
    if (!pLine) continue;
    // Each segment (the first one from the start point, as the hit test
    // takes it) files the wire under the cells of its box widened by the
    // tolerance.
    for (int i = 1; i < pLine->m_route.GetSize(); ++i) {
      const POINT a = i == 1 ? pLine->m_ptStart : pLine->m_route[i - 1];
      const POINT b = pLine->m_route[i];
      const long long l = std::min<long long>(a.x, b.x) - nTolerance, r = std::max<long long>(a.x, b.x) + nTolerance;
      const long long t = std::min<long long>(a.y, b.y) - nTolerance, btm = std::max<long long>(a.y, b.y) + nTolerance;
      for (long long cy = t >> CELL_SHIFT; cy <= (btm >> CELL_SHIFT); ++cy)
        for (long long cx = l >> CELL_SHIFT; cx <= (r >> CELL_SHIFT); ++cx) {
          std::vector<CConnectLineObj*>& cell = m_cells[CellKey(cx, cy)];
          if (cell.empty() || cell.back() != pLine) cell.push_back(pLine);
        }
    }
  }
}

int CLineHitIndex::CountAt(int x, int y) const {
  auto it = m_cells.find(CellKey(static_cast<long long>(x) >> CELL_SHIFT, static_cast<long long>(y) >> CELL_SHIFT));
  if (it == m_cells.end()) return 0;
  int n = 0;
  for (CConnectLineObj* pLine : it->second) {
    int nSeg = 0, nOrient = 0;
    if (pLine->HitTestWithin(x, y, &nSeg, &nOrient, m_nTolerance)) ++n;
  }
  return n;
}

void CConnectLineObj::CopyFrom(const CConnectLineObj* pSrc) {
  if (!pSrc || pSrc == this) return;
  m_ptStart = pSrc->m_ptStart;
  m_ptEnd = pSrc->m_ptEnd;
  m_pSrcBlock = pSrc->m_pSrcBlock;
  m_pDstBlock = pSrc->m_pDstBlock;
  m_nSrcId = pSrc->m_nSrcId;
  m_nDstId = pSrc->m_nDstId;
  m_nSrcPin = pSrc->m_nSrcPin;
  m_nDstPin = pSrc->m_nDstPin;
  m_nFlag = pSrc->m_nFlag;
  m_route.Copy(pSrc->m_route);
}
