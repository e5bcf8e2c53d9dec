/*
 * Finds wires and their segments under a point, and tells which ends a wire joins. All hit tests
 * go through FindSegment, which checks a point against the rectangle that SegmentHitRect lays
 * around each segment. Single-point queries walk the document's whole line list.
 * CountLinesAtPoints turns the search around: it indexes the points by row and column, collects
 * candidates near each segment and lets the same hit test decide, so both ways agree on what
 * counts as a hit.
 */
#include "blocks/ConnectLine.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "blocks/BlockDocument.h"

IMPLEMENT_SERIAL(CConnectLineObj, CObject, 0)

CConnectLineObj::CConnectLineObj() {
  // Marks every slot as unused, since a zero point would be a valid position.
  m_junctions.vec().assign(LINE_JUNCTION_SLOTS, POINT{ROUTE_POINT_UNUSED, ROUTE_POINT_UNUSED});
}

CConnectLineObj::~CConnectLineObj() = default;

// Returns the output end only if the connector sits at the input end alone. In every other case,
// including a connector at neither end or at both, the input end is returned.
WireEnd FarEndFromConnector(const CConnectLineObj& w, const CBlockObj* pConnector) {
  const WireEnds e = GetWireEnds(w);
  if (e.pIn == pConnector && e.pOut != pConnector) return {e.pOut, e.nOutPin, e.ptOut};
  return {e.pIn, e.nInPin, e.ptIn};
}

BOOL JoinsOutputToInput(const WireEnds& e) {
  // Only pins 0..9 pass; pin 10 is already the first output.
  return e.bOutputToInput && e.pOut && e.pIn && e.nInPin >= 0 && e.nInPin < BLOCK_MAX_INPUTS;
}

// Draw and DrawSelected: DrawLines.cpp.

BOOL CConnectLineObj::SegmentHitRect(int i, int t, RECT* pRect) const {
  const int nCount = m_route.GetSize();
  // Segment i runs from point i - 1 to point i, so i starts at 1. The first segment begins at
  // m_ptStart, not at the stored route point 0.
  const POINT a = (i == 1) ? m_ptStart : m_route[i - 1];
  const POINT b = m_route[i];
  // A vertical segment is widened sideways but not lengthened. A segment of zero length also lands
  // here and gets a rectangle without height, which no point can hit.
  if (a.x == b.x) {
    *pRect = {a.x - t, std::min(a.y, b.y), a.x + t, std::max(a.y, b.y)};
    return TRUE;
  }
  // Slanted segments have no rectangle and cannot be hit.
  if (a.y != b.y) return FALSE;
  int left = std::min(a.x, b.x), right = std::max(a.x, b.x);
  // These horizontal segments also reach t beyond both ends. For x 10..30 and t = 3 the rectangle
  // spans 7..33; other segments keep 10..30.
  if (nCount == 2 || i == 1 || i == 3 || i == nCount - 1) {
    left -= t;
    right += t;
  }
  *pRect = {left, a.y - t, right, a.y + t};
  return TRUE;
}

// Returns the lowest-numbered segment that holds the point. On a miss the output arguments stay
// untouched, and each of them may be null.
BOOL CConnectLineObj::FindSegment(int x, int y, int t, int* pSegment, int* pOrientation,
                                  const int* pFilter) const {
  const int nCount = m_route.GetSize();
  // This filter applies to six-point routes only and leaves segment 3 as the sole candidate.
  const bool bOnlySegment3 = pFilter && nCount == 6 && pFilter[0] == 0 && pFilter[1] != 0;
  for (int i = 1; i < nCount; ++i) {
    RECT rc;
    if (!SegmentHitRect(i, t, &rc)) continue;
    const POINT a = (i == 1) ? m_ptStart : m_route[i - 1];
    const POINT b = m_route[i];
    int orientation = a.x == b.x ? 0 : 1;
    // Orientation is 0 for vertical and 1 for horizontal, but -1 for the first segment and any
    // segment that ends at m_ptEnd. The end is recognized by its coordinates, not by its index.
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

// When wires overlap, the first one in list order wins.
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
    // With tolerance 1 a vertical wire at x = 100 is hit at 99 and 100 but not at 101, as the
    // right edge is excluded. A wire adds one however many of its segments pass the point.
    if (pLine && pLine->HitTestWithin(x, y, &nSeg, &nOrient, 1)) ++n;
  }
  return n;
}

namespace {

// Points on lines (rows by y, or columns by x), each line's points sorted
// along it. A line is found by its key in a table when the keys lie close
// together (as a diagram's do), else by a binary search.
class CPointLines {
 public:
  // nIndex is the point's place in the caller's list, which survives the sorting.
  struct Entry {
    int nKey, nAlong, nIndex;
  };
  explicit CPointLines(std::vector<Entry> entries) : m_entries(std::move(entries)) {
    std::sort(m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) {
      return a.nKey != b.nKey ? a.nKey < b.nKey : (a.nAlong != b.nAlong ? a.nAlong < b.nAlong : a.nIndex < b.nIndex);
    });
    if (m_entries.empty()) return;
    m_nLow = m_entries.front().nKey;
    const long long nSpan = static_cast<long long>(m_entries.back().nKey) - m_nLow + 1;
    // Widely scattered keys would make the table huge: 100 points allow 4496 keys. Beyond the
    // limit m_starts stays empty, which tells ForEach to search instead.
    if (nSpan > 4 * static_cast<long long>(m_entries.size()) + 4096) return;
    m_starts.assign(static_cast<size_t>(nSpan) + 1, 0);
    // Counts each key one place further on, so that the running sum gives start offsets. Keys 5,
    // 5, 7 count as 0, 2, 0, 1 and sum to 0, 2, 2, 3: key 6 gets the empty range 2..2.
    for (const Entry& e : m_entries) ++m_starts[static_cast<size_t>(e.nKey - m_nLow) + 1];
    for (size_t k = 1; k < m_starts.size(); ++k) m_starts[k] += m_starts[k - 1];
  }
  // The points of the line with the key whose places along it lie in
  // [lo, hi], in order.
  template <class Visit>
  void ForEach(long long nKey, long long lo, long long hi, Visit visit) const {
    // Keys come as long long because a tolerance can push them past the int range; this check
    // makes the narrowing below lossless.
    if (m_entries.empty() || nKey < m_nLow || nKey > m_entries.back().nKey) return;
    const Entry *first, *last;
    if (!m_starts.empty()) {
      first = m_entries.data() + m_starts[static_cast<size_t>(nKey - m_nLow)];
      last = m_entries.data() + m_starts[static_cast<size_t>(nKey - m_nLow) + 1];
    } else {
      auto [b, e] = std::equal_range(m_entries.begin(), m_entries.end(), Entry{static_cast<int>(nKey), 0, 0},
                                     [](const Entry& a, const Entry& b) { return a.nKey < b.nKey; });
      first = m_entries.data() + (b - m_entries.begin());
      last = m_entries.data() + (e - m_entries.begin());
    }
    const Entry* it = std::lower_bound(first, last, lo, [](const Entry& a, long long v) { return a.nAlong < v; });
    for (; it != last && it->nAlong <= hi; ++it) visit(it->nIndex);
  }

 private:
  std::vector<Entry> m_entries;
  int m_nLow = 0;
  std::vector<int> m_starts;  // per key from m_nLow: where its entries start
};

}  // namespace

std::vector<int> CountLinesAtPoints(CBlockDocument* pDoc, const std::vector<POINT>& points, int nTolerance) {
  std::vector<int> counts(points.size(), 0);
  if (!pDoc || points.empty()) return counts;
  const int t = std::max(nTolerance, 0);
  // The points by row (y: x and index) and by column (x: y and index), each
  // sorted along its line.
  std::vector<CPointLines::Entry> byRow, byColumn;
  byRow.reserve(points.size());
  byColumn.reserve(points.size());
  for (int i = 0; i < static_cast<int>(points.size()); ++i) {
    byRow.push_back({points[i].y, points[i].x, i});
    byColumn.push_back({points[i].x, points[i].y, i});
  }
  const CPointLines rows(std::move(byRow)), columns(std::move(byColumn));
  // The last wire that tested each point: a wire counts once per point.
  std::vector<const CConnectLineObj*> tested(points.size(), nullptr);
  CConnectLineObj* pLine = nullptr;
  auto test = [&](int i) {
    // A point can turn up for several rows and segments of one wire. One test suffices, hit or
    // miss, because HitTestWithin looks at the entire wire.
    if (tested[i] == pLine) return;
    tested[i] = pLine;
    int nSeg = 0, nOrient = 0;
    if (pLine->HitTestWithin(points[i].x, points[i].y, &nSeg, &nOrient, t)) ++counts[i];
  };
  for (CObject* p : pDoc->GetLineList()) {
    pLine = static_cast<CConnectLineObj*>(p);
    if (!pLine) continue;
    // Segments as the hit test takes them: the first from the start point;
    // a point within the tolerance of a segment's line and span.
    for (int i = 1; i < pLine->m_route.GetSize(); ++i) {
      const POINT a = i == 1 ? pLine->m_ptStart : pLine->m_route[i - 1];
      const POINT b = pLine->m_route[i];
      if (a.y == b.y) {
        const long long lo = static_cast<long long>(std::min(a.x, b.x)) - t, hi = static_cast<long long>(std::max(a.x, b.x)) + t;
        // Takes a closed range that may be slightly wider than the hit rectangle; the test rejects
        // the surplus. For y = 50, x 10..30 and t = 1 it visits rows 49..51 with x 9..31.
        for (long long y = static_cast<long long>(a.y) - t; y <= static_cast<long long>(a.y) + t; ++y) rows.ForEach(y, lo, hi, test);
      }
      if (a.x == b.x) {
        const long long lo = static_cast<long long>(std::min(a.y, b.y)) - t, hi = static_cast<long long>(std::max(a.y, b.y)) + t;
        for (long long x = static_cast<long long>(a.x) - t; x <= static_cast<long long>(a.x) + t; ++x)
          columns.ForEach(x, lo, hi, test);
      }
    }
  }
  return counts;
}

// Both wires refer to the same blocks afterwards, since only the pointers are copied. m_junctions
// is not among the copied members, so the target keeps its own.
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
