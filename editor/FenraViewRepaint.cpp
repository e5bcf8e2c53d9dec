// Repainting only what an edit changes: where blocks and wires paint, what
// a wire's change reaches, the client area left to paint, and a paint of a
// region through the off-screen bitmap.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "drawing/DrawTools.h"
#include "editor/FenraView.h"
#include "editor/PaintAreas.h"

namespace {

float ZoomOf(const CFenraDoc* pDoc) { return pDoc && pDoc->m_fZoom > 0 ? pDoc->m_fZoom : 1.0f; }

// A wire paints each segment with its pen (up to three wide), junction dots
// (eight across) and route handles (nine across) at its points: six units
// around the segment hold all of it.
constexpr int kWireReach = 6;

// Its pen alone (up to three wide): two units.
constexpr int kPenReach = 2;

CRect SegmentArea(POINT a, POINT b, int nReach = kWireReach) {
  CRect rc(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
  rc.InflateRect(nReach, nReach);
  return rc;
}

CRect PointArea(POINT a) { return SegmentArea(a, a); }

bool Same(POINT a, POINT b) { return a.x == b.x && a.y == b.y; }

// Where a route paints: its single point, or each of its segments.
void AddRouteAreas(std::vector<CRect>& areas, const std::vector<POINT>& r, int nReach = kWireReach) {
  if (r.size() == 1) areas.push_back(SegmentArea(r[0], r[0], nReach));
  for (size_t i = 0; i + 1 < r.size(); ++i) areas.push_back(SegmentArea(r[i], r[i + 1], nReach));
}

}  // namespace

void AddPaintAreas(std::vector<CRect>& areas, const CConnectLineObj* pLine) {
  AddRouteAreas(areas, pLine->m_route.vec());
}

void AddPenAreas(std::vector<CRect>& areas, const CConnectLineObj* pLine) {
  AddRouteAreas(areas, pLine->m_route.vec(), kPenReach);
}

bool AddPenPixels(std::vector<RECT>& rects, const CConnectLineObj* pLine, const CDC* pDC, const RECT& rcClient) {
  if (!WireTakesColour(*pLine)) return true;
  if (WirePenWidth(*pLine) > 1) return false;
  const std::vector<POINT>& route = pLine->m_route.vec();
  for (size_t i = 0; i + 1 < route.size(); ++i) {
    POINT ends[2] = {route[i], route[i + 1]};
    pDC->LPtoDP(ends, 2);
    CRect rc(std::min(ends[0].x, ends[1].x) - 1, std::min(ends[0].y, ends[1].y) - 1,
             std::max(ends[0].x, ends[1].x) + 2, std::max(ends[0].y, ends[1].y) + 2);
    if (rc.IntersectRect(rc, CRect(rcClient))) rects.push_back(rc);
  }
  return true;
}

CWireLook::CWireLook(const CConnectLineObj* p)
    : pLine(p), route(p->m_route.vec().begin(), p->m_route.vec().end()),
      junctions(p->m_junctions.vec().begin(), p->m_junctions.vec().end()) {}

void AddChangedAreas(std::vector<CRect>& areas, const CWireLook& before) {
  const CConnectLineObj* w = before.pLine;
  const CPointArray& r = w->m_route;
  const int n = r.GetSize();
  const std::vector<POINT>& old = before.route;
  if (static_cast<int>(old.size()) != n) {
    AddRouteAreas(areas, old);
    AddRouteAreas(areas, r.vec());
  } else {
    for (int i = 0; i + 1 < n; ++i) {
      const POINT a0 = old[i], a1 = old[i + 1], b0 = r[i], b1 = r[i + 1];
      if (Same(a0, b0) && Same(a1, b1)) continue;
      // A segment that stays on its line changes only at its ends: a
      // straight pen paints the same pixels along the part both share.
      const bool bRow = a0.y == a1.y && b0.y == b1.y && a0.y == b0.y;
      const bool bColumn = a0.x == a1.x && b0.x == b1.x && a0.x == b0.x;
      if (bRow || bColumn) {
        if (!Same(a0, b0)) areas.push_back(SegmentArea(a0, b0));
        if (!Same(a1, b1)) areas.push_back(SegmentArea(a1, b1));
      } else {
        areas.push_back(SegmentArea(a0, a1));
        areas.push_back(SegmentArea(b0, b1));
      }
    }
    if (n == 1 && !Same(old[0], r[0])) {
      areas.push_back(PointArea(old[0]));
      areas.push_back(PointArea(r[0]));
    }
  }
  // Junction dots that came, went or moved.
  const CPointArray& j = w->m_junctions;
  const size_t nDots = std::max(before.junctions.size(), static_cast<size_t>(j.GetSize()));
  const POINT kNone{ROUTE_POINT_UNUSED, ROUTE_POINT_UNUSED};
  for (size_t k = 0; k < nDots; ++k) {
    const POINT a = k < before.junctions.size() ? before.junctions[k] : kNone;
    const POINT b = static_cast<int>(k) < j.GetSize() ? j[static_cast<int>(k)] : kNone;
    if (Same(a, b)) continue;
    // A dot is painted at its route point.
    if (a.x != ROUTE_POINT_UNUSED && k < old.size()) areas.push_back(PointArea(old[k]));
    if (b.x != ROUTE_POINT_UNUSED && static_cast<int>(k) < n) areas.push_back(PointArea(r[static_cast<int>(k)]));
  }
}

namespace {

using Span = std::pair<LONG, LONG>;  // columns [first, second)

// The spans of the rectangles listed, sorted and joined where they meet.
void JoinSpans(const std::vector<RECT>& rects, const std::vector<size_t>& active, std::vector<Span>& spans) {
  spans.clear();
  for (size_t i : active) spans.emplace_back(rects[i].left, rects[i].right);
  std::sort(spans.begin(), spans.end());
  size_t n = 0;
  for (const Span& s : spans) {
    if (n > 0 && s.first <= spans[n - 1].second) spans[n - 1].second = std::max(spans[n - 1].second, s.second);
    else spans[n++] = s;
  }
  spans.resize(n);
}

// spans without the columns of cut (both sorted and disjoint).
void CutSpans(std::vector<Span>& spans, const std::vector<Span>& cut) {
  static std::vector<Span> kept;
  kept.clear();
  size_t k = 0;
  for (Span s : spans) {
    while (k < cut.size() && cut[k].second <= s.first) ++k;
    for (size_t j = k; j < cut.size() && cut[j].first < s.second; ++j) {
      if (cut[j].first > s.first) kept.emplace_back(s.first, cut[j].first);
      s.first = std::max(s.first, cut[j].second);
    }
    if (s.first < s.second) kept.push_back(s);
  }
  spans.swap(kept);
}

// The rectangles of one list as bands: a band whose spans equal those of
// the band just above it lengthens that band's rectangles.
struct BandWriter {
  std::vector<RECT>& out;
  std::vector<Span> last;
  size_t nLastFirst = 0;  // where the last band's rectangles begin in out
  LONG nLastBottom = 0;
  void Add(LONG top, LONG bottom, const std::vector<Span>& spans) {
    if (!spans.empty() && spans == last && top == nLastBottom && nLastFirst < out.size()) {
      for (size_t i = nLastFirst; i < out.size(); ++i) out[i].bottom = bottom;
    } else if (!spans.empty()) {
      nLastFirst = out.size();
      for (const Span& s : spans) out.push_back({s.first, top, s.second, bottom});
      last = spans;
    } else {
      last.clear();
    }
    nLastBottom = bottom;
  }
};

}  // namespace

void SplitPassRects(std::vector<RECT>& under, std::vector<RECT>& over) {
  // The lists kept from call to call (a simulation pass makes one).
  static std::vector<RECT> in[2];
  static std::vector<size_t> order[2], active[2];
  static std::vector<LONG> edges;
  static std::vector<Span> spans[2], joined;  // joined: the spans of over, before the cut
  edges.clear();
  for (int k = 0; k < 2; ++k) {
    in[k].clear();
    for (const RECT& r : k == 0 ? under : over)
      if (r.left < r.right && r.top < r.bottom) in[k].push_back(r);
    order[k].resize(in[k].size());
    for (size_t i = 0; i < in[k].size(); ++i) order[k][i] = i;
    std::sort(order[k].begin(), order[k].end(), [k](size_t a, size_t b) { return in[k][a].top < in[k][b].top; });
    active[k].clear();
    for (const RECT& r : in[k]) {
      edges.push_back(r.top);
      edges.push_back(r.bottom);
    }
  }
  for (auto* p : {&spans[0], &spans[1], &joined}) p->clear();
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  under.clear();
  over.clear();
  BandWriter writers[2] = {{under}, {over}};
  size_t next[2] = {0, 0};
  for (size_t e = 0; e + 1 < edges.size(); ++e) {
    const LONG top = edges[e], bottom = edges[e + 1];
    bool bChanged = false;
    for (int k = 0; k < 2; ++k) {
      // The rectangles over this band (their spans again where they changed).
      auto& act = active[k];
      const size_t nBefore = act.size();
      act.erase(std::remove_if(act.begin(), act.end(), [&](size_t i) { return in[k][i].bottom <= top; }), act.end());
      bool bList = act.size() != nBefore;
      while (next[k] < order[k].size() && in[k][order[k][next[k]]].top <= top) {
        act.push_back(order[k][next[k]++]);
        bList = true;
      }
      if (bList) JoinSpans(in[k], act, k == 0 ? spans[0] : joined);
      bChanged = bChanged || bList;
    }
    if (bChanged) {
      spans[1] = joined;
      CutSpans(spans[1], spans[0]);
    }
    writers[0].Add(top, bottom, spans[0]);
    writers[1].Add(top, bottom, spans[1]);
  }
}

void CFenraView::PaintRegion(CDC* pTarget, CDC* pMem, const CRgn& rgn) {
  std::vector<RECT> rects;
  if (rgn.GetRects(&rects) == 0) return;
  // Each rectangle in diagram units, two units wider all round than its
  // pixels: whatever reaches one of its pixels is drawn whole. Pixels of the
  // clip box outside the areas may miss objects; they are never copied.
  std::vector<CRect> areas;
  CRect box;
  for (const RECT& r : rects) {
    CRect rc(r);
    pMem->DPtoLP(&rc);
    rc.NormalizeRect();
    rc.InflateRect(2, 2);
    areas.push_back(rc);
    box.UnionRect(box, rc);
  }
  pMem->SelectClipRgn(nullptr);
  pMem->IntersectClipRect(&box);
  m_pPaintAreas = &areas;
  OnDraw(pMem);
  m_pPaintAreas = nullptr;
  // The region's pixels, copied pixel for pixel.
  CopyRects(pTarget, pMem, rects);
}

void CFenraView::RepaintPointerPinMarkers(CPoint pt) {
  // A pin shows its marker while the pointer is on the marker's rectangle
  // (as the paint maps it to pixels: a unit of slack holds the rounding).
  CRect rcNow;
  if (const CFenraDoc* pDoc = GetDocument()) {
    for (CObject* p : pDoc->m_blockList) {
      const auto* b = static_cast<const CBlockObj*>(p);
      for (int nPin = 0; nPin < BLOCK_PIN_COUNT; ++nPin) {
        CRect rc;
        if (!b->GetPinRect(&rc, nPin, PIN_MARKER_SIZE)) continue;
        CRect rcHit = rc;
        rcHit.InflateRect(1, 1);
        if (rcHit.PtInRect(pt)) rcNow.UnionRect(rcNow, rc);
      }
    }
  }
  if (rcNow == m_rcPointerMarkers) return;
  std::vector<CRect> areas;
  for (const CRect& rc : {m_rcPointerMarkers, rcNow})
    if (!rc.IsRectEmpty()) areas.push_back(rc);
  m_rcPointerMarkers = rcNow;
  InvalidateDiagramAreas(areas);
}

void CFenraView::InvalidateDiagramAreas(const std::vector<CRect>& areas) {
  if (areas.empty()) return;
  // Diagram units to client pixels as the zoom mapping takes them, two
  // pixels wider all round.
  const double dScale = NearestInt(ZoomOf(GetDocument()) * 100.0f) / 100.0;
  const CPoint scroll = m_hWnd ? GetScrollPosition() : CPoint(0, 0);
  CRect client;
  if (m_hWnd) GetClientRect(&client);
  std::vector<RECT> rects;
  rects.reserve(areas.size());
  for (const CRect& a : areas) {
    CRect rc(static_cast<int>(std::floor(a.left * dScale)) - scroll.x - 2,
             static_cast<int>(std::floor(a.top * dScale)) - scroll.y - 2,
             static_cast<int>(std::ceil(a.right * dScale)) - scroll.x + 3,
             static_cast<int>(std::ceil(a.bottom * dScale)) - scroll.y + 3);
    CRect seen;
    if (m_hWnd && !seen.IntersectRect(rc, client)) continue;
    rects.push_back(rc);
  }
  if (!m_bPendingAll) m_pendingAreas.insert(m_pendingAreas.end(), rects.begin(), rects.end());
  if (!GetSafeHwnd() || rects.empty()) return;
  CRgn rgn;
  rgn.CreateFromRects(rects.data(), static_cast<int>(rects.size()));
  InvalidateRgn(&rgn, FALSE);
}

void CFenraView::TakePendingPaint(CRgn* pRgn, const CRect& rcClient) {
  if (m_bPendingAll) {
    pRgn->CreateRectRgn(rcClient.left, rcClient.top, rcClient.right, rcClient.bottom);
  } else {
    std::vector<RECT> rects;
    for (const CRect& rc : m_pendingAreas) {
      CRect seen;
      if (seen.IntersectRect(rc, rcClient)) rects.push_back(seen);
    }
    pRgn->CreateFromRects(rects.data(), static_cast<int>(rects.size()));
  }
  m_bPendingAll = FALSE;
  m_pendingAreas.clear();
}

CDC* CFenraView::MeasureDC() {
  if (CDC* pMem = m_pMemDC.get()) return pMem;
  if (!m_pMeasureDC) {
    m_pMeasureDC = std::make_unique<CDC>();
    m_pMeasureDC->CreateCompatibleDC(nullptr);
  }
  ApplyZoomMapping(m_pMeasureDC.get());
  return m_pMeasureDC.get();
}

void CFenraView::AddBlockPaintArea(std::vector<CRect>& areas, const CBlockObj* pBlock) {
  areas.push_back(BlockPaintExtent(pBlock, MeasureDC()));
}

