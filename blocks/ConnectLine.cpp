#include "blocks/ConnectLine.h"

#include <algorithm>
#include <climits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "blocks/BlockDocument.h"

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

BOOL CConnectLineObj::SegmentHitRect(int i, int t, RECT* pRect) const {
  const int nCount = m_route.GetSize();
  const POINT a = (i == 1) ? m_ptStart : m_route[i - 1];
  const POINT b = m_route[i];
  if (a.x == b.x) {
    *pRect = {a.x - t, std::min(a.y, b.y), a.x + t, std::max(a.y, b.y)};
    return TRUE;
  }
  if (a.y != b.y) return FALSE;
  int left = std::min(a.x, b.x), right = std::max(a.x, b.x);
  if (nCount == 2 || i == 1 || i == 3 || i == nCount - 1) {
    left -= t;
    right += t;
  }
  *pRect = {left, a.y - t, right, a.y + t};
  return TRUE;
}

BOOL CConnectLineObj::FindSegment(int x, int y, int t, int* pSegment, int* pOrientation,
                                  const int* pFilter) const {
  const int nCount = m_route.GetSize();
  const bool bOnlySegment3 = pFilter && nCount == 6 && pFilter[0] == 0 && pFilter[1] != 0;
  for (int i = 1; i < nCount; ++i) {
    RECT rc;
    if (!SegmentHitRect(i, t, &rc)) continue;
    const POINT a = (i == 1) ? m_ptStart : m_route[i - 1];
    const POINT b = m_route[i];
    int orientation = a.x == b.x ? 0 : 1;
    if (i == 1 || (b.x == m_ptEnd.x && b.y == m_ptEnd.y)) orientation = -1;
    // A rectangle holds its left and top edges, not its right and bottom ones.
    if (x < rc.left || x >= rc.right || y < rc.top || y >= rc.bottom) continue;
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

CConnectLineObj* CConnectLineObj::FindAtPoint(CBlockDocument* pDoc, POINT pt) {
  if (!pDoc) return nullptr;
  for (POSITION pos = pDoc->GetLineList().GetHeadPosition(); pos;) {
    CConnectLineObj* pLine = static_cast<CConnectLineObj*>(pDoc->GetLineList().GetNext(pos));
    int nSeg = 0, nOrient = 0;
    if (pLine && pLine->HitTest(pt.x, pt.y, &nSeg, &nOrient, nullptr)) return pLine;
  }
  return nullptr;
}

int CConnectLineObj::CountAtPoint(CBlockDocument* pDoc, int x, int y) {
  if (!pDoc) return 0;
  int n = 0;
  for (POSITION pos = pDoc->GetLineList().GetHeadPosition(); pos;) {
    CConnectLineObj* pLine = static_cast<CConnectLineObj*>(pDoc->GetLineList().GetNext(pos));
    int nSeg = 0, nOrient = 0;
    if (pLine && pLine->HitTestWithin(x, y, &nSeg, &nOrient, 1)) ++n;
  }
  return n;
}

std::vector<int> CountLinesAtPoints(CBlockDocument* pDoc, const std::vector<POINT>& points, int nTolerance) {
  std::vector<int> counts(points.size(), 0);
  if (!pDoc || points.empty()) return counts;
  const int t = std::max(nTolerance, 0);
  // The points by row (y: x and index) and by column (x: y and index), each
  // sorted along its line.
  using Line = std::vector<std::pair<int, int>>;
  std::unordered_map<int, Line> rows, columns;
  for (int i = 0; i < static_cast<int>(points.size()); ++i) {
    rows[points[i].y].emplace_back(points[i].x, i);
    columns[points[i].x].emplace_back(points[i].y, i);
  }
  for (auto& [key, line] : rows) std::sort(line.begin(), line.end());
  for (auto& [key, line] : columns) std::sort(line.begin(), line.end());
  // The last wire that tested each point: a wire counts once per point.
  std::vector<const CConnectLineObj*> tested(points.size(), nullptr);
  auto test = [&](CConnectLineObj* pLine, const Line& line, long long lo, long long hi) {
    auto it = std::lower_bound(line.begin(), line.end(), std::pair<int, int>(static_cast<int>(std::max<long long>(lo, INT_MIN)), INT_MIN));
    for (; it != line.end() && it->first <= hi; ++it) {
      const int i = it->second;
      if (tested[i] == pLine) continue;
      tested[i] = pLine;
      int nSeg = 0, nOrient = 0;
      if (pLine->HitTestWithin(points[i].x, points[i].y, &nSeg, &nOrient, t)) ++counts[i];
    }
  };
  for (CObject* p : pDoc->GetLineList()) {
    auto* pLine = static_cast<CConnectLineObj*>(p);
    if (!pLine) continue;
    // Segments as the hit test takes them: the first from the start point;
    // a point within the tolerance of a segment's line and span.
    for (int i = 1; i < pLine->m_route.GetSize(); ++i) {
      const POINT a = i == 1 ? pLine->m_ptStart : pLine->m_route[i - 1];
      const POINT b = pLine->m_route[i];
      if (a.y == b.y) {
        const long long lo = static_cast<long long>(std::min(a.x, b.x)) - t, hi = static_cast<long long>(std::max(a.x, b.x)) + t;
        for (long long y = static_cast<long long>(a.y) - t; y <= static_cast<long long>(a.y) + t; ++y)
          if (auto row = rows.find(static_cast<int>(y)); y >= INT_MIN && y <= INT_MAX && row != rows.end()) test(pLine, row->second, lo, hi);
      }
      if (a.x == b.x) {
        const long long lo = static_cast<long long>(std::min(a.y, b.y)) - t, hi = static_cast<long long>(std::max(a.y, b.y)) + t;
        for (long long x = static_cast<long long>(a.x) - t; x <= static_cast<long long>(a.x) + t; ++x)
          if (auto column = columns.find(static_cast<int>(x)); x >= INT_MIN && x <= INT_MAX && column != columns.end())
            test(pLine, column->second, lo, hi);
      }
    }
  }
  return counts;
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
