// Drawing of wires, comment boxes and the ladder power bus.
#include <algorithm>
#include <unordered_set>
#include <vector>

#include "blocks/BlockComment.h"
#include "blocks/ConnectLine.h"
#include "drawing/DrawTools.h"
#include "blocks/PowerBus.h"

using namespace drawtools;

namespace {

int PinKindAt(const CBlockObj* pBlock, int nPin) {
  if (!pBlock || nPin < 0 || nPin >= BLOCK_PIN_COUNT) return PIN_NONE;
  return pBlock->m_nPinKind[nPin];
}

// An 8 x 8 handle: a filled square from (x - 3, y - 3) inside a black square
// from (x - 4, y - 4) to (x + 4, y + 4).
void DrawRouteHandle(CDC* pDC, POINT pt, COLORREF fill) {
  pDC->FillSolidRect(pt.x - 3, pt.y - 3, 8, 8, fill);
  pDC->MoveTo(pt.x - 4, pt.y - 4);
  pDC->LineTo(pt.x + 4, pt.y - 4);
  pDC->LineTo(pt.x + 4, pt.y + 4);
  pDC->LineTo(pt.x - 4, pt.y + 4);
  pDC->LineTo(pt.x - 4, pt.y - 4);
}

// Whether the handle on a route point paints over every pixel that a
// junction dot on that point paints: without zoom and at half size (larger
// handles leave a ring between their frame and their fill, smaller ones
// and those between pixels miss the dot's edge).
bool HandlesCoverDots(const CDC* pDC) {
  if (pDC->GetMapMode() == MM_TEXT) return true;
  const CSize w = pDC->GetWindowExt(), v = pDC->GetViewportExt();
  return w.cx > 0 && w.cx == w.cy && v.cx == v.cy && (v.cx == w.cx || 2 * v.cx == w.cx);
}

// The wire's route and, with bDots, its junction dots.
void DrawRoute(CConnectLineObj& w, CDC* pDC, COLORREF color, bool bDots) {
  const CPointArray& route = w.m_route;
  const int nCount = static_cast<int>(route.GetSize());
  if (nCount > 0) {
    CRect bounds(route[0].x, route[0].y, route[0].x, route[0].y);
    for (int i = 1; i < nCount; ++i) {
      bounds.left = std::min(bounds.left, route[i].x);
      bounds.right = std::max(bounds.right, route[i].x);
      bounds.top = std::min(bounds.top, route[i].y);
      bounds.bottom = std::max(bounds.bottom, route[i].y);
    }
    bounds.InflateRect(6, 6);
    if (OutsidePassClip(pDC, bounds)) return;
  }
  // A partial repaint draws the runs of segments that reach its areas: a
  // segment that reaches none, with six units around it, paints nothing
  // there, and no more does the joint at either of its ends.
  const bool bPartial = PassHasAreas(pDC);
  auto reaches = [&](int i) {
    const POINT a = route[i - 1], b = route[i];
    CRect rc(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
    rc.InflateRect(6, 6);
    return !OutsidePassClip(pDC, rc);
  };
  CSelectionGuard guard(pDC);
  const int nWidth = WirePenWidth(w);
  pDC->SelectObject(SolidPen(nWidth, nWidth != PIN_ANALOG ? color : kBlack));
  if (nCount > 1 && !bPartial) pDC->Polyline(route.GetData(), nCount);
  for (int i = 1; bPartial && i < nCount;) {
    if (!reaches(i)) {
      ++i;
      continue;
    }
    const int nFirst = i - 1;
    while (i < nCount && reaches(i)) ++i;
    pDC->Polyline(route.GetData() + nFirst, i - nFirst);
  }
  const int nMarkers = bDots ? std::min(nCount, static_cast<int>(w.m_junctions.GetSize())) : 0;
  for (int j = 0; j < nMarkers; ++j) {
    if (!w.IsJunctionSet(j)) continue;
    const POINT pt = route[j];
    if (!OutsidePassClip(pDC, CRect(pt.x - 5, pt.y - 5, pt.x + 5, pt.y + 5))) DrawDot(pDC, pt.x, pt.y, 8, kBlack);
  }
}

}  // namespace

int WirePenWidth(const CConnectLineObj& w) {
  return std::max({PinKindAt(w.m_pSrcBlock, w.m_nSrcPin), PinKindAt(w.m_pDstBlock, w.m_nDstPin), 1});
}

bool WireTakesColour(const CConnectLineObj& w) { return WirePenWidth(w) != PIN_ANALOG; }

void CConnectLineObj::Draw(CDC* pDC, COLORREF color) {
  if (pDC) DrawRoute(*this, pDC, color, true);
}

std::vector<char> FindHiddenRouteHandles(const CObList& lines) {
  std::vector<POINT> points;
  for (CObject* p : lines) {
    const auto* w = static_cast<const CConnectLineObj*>(p);
    if (w->m_bSelected) points.insert(points.end(), w->m_route.vec().begin(), w->m_route.vec().end());
  }
  std::vector<char> hidden(points.size(), 0);
  std::unordered_set<unsigned long long> later;
  later.reserve(points.size());
  for (size_t k = points.size(); k-- > 0;) {
    const unsigned long long key = static_cast<unsigned long long>(static_cast<unsigned>(points[k].x)) << 32 |
                                   static_cast<unsigned>(points[k].y);
    hidden[k] = !later.insert(key).second;
  }
  return hidden;
}

void CConnectLineObj::DrawSelected(CDC* pDC, COLORREF color, const char* pHidden) {
  if (!pDC) return;
  // Each dot lies on a route point, under the handle drawn there next (or
  // under a later one on the same point).
  DrawRoute(*this, pDC, color, !HandlesCoverDots(pDC));
  CSelectionGuard guard(pDC);
  pDC->SelectObject(SolidPen(1, kBlack));
  const int nCount = static_cast<int>(m_route.GetSize());
  for (int i = 0; i < nCount; ++i) {
    // A handle paints from 4 units before its point to 5 after it.
    const POINT pt = m_route[i];
    if ((pHidden && pHidden[i]) || OutsidePassClip(pDC, CRect(pt.x - 6, pt.y - 6, pt.x + 6, pt.y + 6))) continue;
    DrawRouteHandle(pDC, pt, i == 0 || i == nCount - 1 ? kBlue : kRed);
  }
}

void CBlockComment::Draw(CDC* pDC) {
  if (!pDC) return;
  CFont* pOld = pDC->SelectObject(FontIndirect(ToLogFont(m_lf)));
  pDC->SetTextColor(m_clrText);
  if (m_nLines != 0) {
    const int x = m_ptPos.x;
    const int y = m_ptPos.y;
    int nStart = 0;
    int k = 0;
    for (int nEnd; (nEnd = m_strText.Find(u"\r\n", nStart)) >= 0; nStart = nEnd + 2, ++k)
      pDC->TextOut(x, y + m_size.cy * k / m_nLines, m_strText.Mid(nStart, nEnd - nStart));
    if (nStart < m_strText.GetLength())
      pDC->TextOut(x, y + m_size.cy * k / m_nLines, m_strText.Mid(nStart));
  }
  pDC->SelectObject(pOld);
  pDC->SetTextColor(kBlack);
}

void CBlockComment::DrawSelected(CDC* pDC) {
  if (!pDC) return;
  Draw(pDC);
  CSelectionGuard guard(pDC);
  pDC->SelectObject(SolidPen(1, kBlack));
  pDC->SelectObject(Brush(kRed));
  const POINT corners[4] = {{m_ptPos.x, m_ptPos.y},
                            {m_ptPos.x, m_ptPos.y + m_size.cy},
                            {m_ptPos.x + m_size.cx, m_ptPos.y + m_size.cy},
                            {m_ptPos.x + m_size.cx, m_ptPos.y}};
  for (const POINT& c : corners) {
    const POINT pts[4] = {{c.x - 4, c.y - 4}, {c.x - 4, c.y + 4}, {c.x + 4, c.y + 4}, {c.x + 4, c.y - 4}};
    pDC->Polygon(pts, 4);
  }
}

void CPowerBusObj::Draw(CSimContext* pView, CDC* pDC, BOOL bScreen, COLORREF color) {
  if (!pDC) return;
  CSelectionGuard guard(pDC);
  pDC->SelectObject(SolidPen(4, color));
  pDC->MoveTo(m_ptPos.x, m_ptPos.y);
  pDC->LineTo(m_ptPos.x, m_nHeight);
}
