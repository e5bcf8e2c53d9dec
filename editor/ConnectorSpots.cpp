// The rectangles of the connector commands and the index that finds them by
// place.
#include "editor/ConnectorSpots.h"

#include "blocks/BlockLadder.h"
#include "document/BlockKinds.h"

namespace connector_spots {

namespace {

// The attempt number of each offset around a connector's first place: rows
// are y offsets -8..8, columns x offsets 0..7, in steps of 20 units.
constexpr int kSpotOrder[17][8] = {
    {106, 108, 110, 112, 114, 116, 118, 134}, {79, 81, 83, 85, 87, 89, 103, 132},
    {56, 58, 60, 62, 64, 76, 101, 130},       {37, 39, 41, 43, 53, 74, 99, 128},
    {22, 24, 26, 34, 51, 72, 97, 126},        {11, 13, 19, 32, 49, 70, 95, 124},
    {4, 8, 17, 30, 47, 68, 93, 122},          {1, 6, 15, 28, 45, 66, 91, 120},
    {0, 3, 10, 21, 36, 55, 78, 105},          {2, 7, 16, 29, 46, 67, 92, 121},
    {5, 9, 18, 31, 48, 69, 94, 123},          {12, 14, 20, 33, 50, 71, 96, 125},
    {23, 25, 27, 35, 52, 73, 98, 127},        {38, 40, 42, 44, 54, 75, 100, 129},
    {57, 59, 61, 63, 65, 77, 102, 131},       {80, 82, 84, 86, 88, 90, 104, 133},
    {107, 109, 111, 113, 115, 117, 119, 135},
};
// The table's 17 x 8 = 136 places hold the numbers 0 to 135 once each; 0 is the connector's
// unmoved place.
constexpr int kLastSpotAttempt = 135;
constexpr int kSpotStep = 20;

}  // namespace

CRect SegmentRect(POINT a, POINT b) {
  CRect rc(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
  // A vertical wire at x = 100 gets the sides 98 and 102. Two equal points count as vertical too.
  if (a.x == b.x) rc.InflateRect(2, 0);
  else rc.InflateRect(0, 2);
  return rc;
}

CRect BlockRect(const CBlockObj* b) {
  return CRect(b->m_ptPos.x, b->m_ptPos.y, b->m_ptPos.x + b->m_nWidth, b->m_ptPos.y + b->m_nHeight);
}

CRect CrossingArea(const CBlockObj* b) {
  CRect r = BlockRect(b);
  r.left -= 2;
  r.right += 2;
  r.top -= 5;
  return r;
}

CRect SpotObstacle(const CBlockObj* b) {
  const int nSide = IsConnectorBlock(b) ? 2 : 5;
  CRect r = BlockRect(b);
  r.left -= nSide;
  r.right += nSide;
  r.top -= 5;
  return r;
}

bool SpotOverlaps(const CRect& rc, const CRect& r) {
  // The comparisons are strict, so a rectangle ending at x = 100 does not overlap one that starts
  // there.
  return rc.left < r.right && r.left < rc.right && rc.top < r.bottom && r.top < rc.bottom;
}

CRect SpotWindow(const CBlockObj* pConnector) {
  CRect rc = BlockRect(pConnector);
  rc.NormalizeRect();
  // The farthest attempts lie 7 steps sideways and 8 up or down, hence 141 and 161 units. Both
  // sides are widened because a female tries the left and the others the right.
  rc.InflateRect(kSpotStep * 7 + 1, kSpotStep * 8 + 1);
  return rc;
}

BOOL SpotOffset(const CBlockObj* pConnector, int nAttempt, POINT* pOffset) {
  // Only x is mirrored: attempt 3 is (1, 0), 20 units to the right, but (-1, 0) for a female.
  // Attempt 1 is (0, -1), 20 units up, for both.
  const bool bFemale = pConnector->IsKindOf(RUNTIME_CLASS(CBlockFemale));
  for (int y = 0; y < 17; ++y)
    for (int x = 0; x < 8; ++x)
      if (kSpotOrder[y][x] == nAttempt) {
        *pOffset = {bFemale ? -x : x, y - 8};
        return TRUE;
      }
  return FALSE;
}

BOOL SpotTaken(const CRect& rcConnector, POINT offset, SIZE sizeScroll, const std::vector<CRect>& obstacles) {
  CRect rc = rcConnector;
  rc.OffsetRect(kSpotStep * offset.x, kSpotStep * offset.y);
  // Touching the border of the scrolled area already counts as taken.
  if (rc.left <= 0 || rc.top <= 0 || rc.left >= sizeScroll.cx || rc.top >= sizeScroll.cy ||
      rc.right >= sizeScroll.cx || rc.bottom >= sizeScroll.cy)
    return TRUE;
  for (const CRect& r : obstacles)
    if (SpotOverlaps(rc, r)) return TRUE;
  return FALSE;
}

POINT FreeSpotOffset(const CBlockObj* pConnector, SIZE sizeScroll, const std::vector<CRect>& obstacles) {
  const CRect rc = BlockRect(pConnector);
  POINT offset = {0, 0};
  // The first test is of the unmoved place, which is attempt 0; the numbers 1 to 135 follow in
  // order. A result of (0, 0) therefore means either that this place is free or that none is, and
  // MoveToSpot leaves the position as it is in both cases.
  for (int n = 0; SpotTaken(rc, offset, sizeScroll, obstacles);) {
    if (++n > kLastSpotAttempt) return {0, 0};
    SpotOffset(pConnector, n, &offset);
  }
  return offset;
}

void MoveToSpot(CBlockObj* pConnector, POINT offset) {
  pConnector->m_ptPos.x += kSpotStep * offset.x;
  pConnector->m_ptPos.y += kSpotStep * offset.y;
  // The second point is set to the moved position, not shifted by itself, so the two are equal
  // afterwards.
  pConnector->m_ptReserved = pConnector->m_ptPos;
}

int CRectIndex::Add(const CRect& rc) {
  // The id is the index into m_rects and m_alive. Remove only clears the mark, so ids stay valid
  // and are not given out again.
  const int nId = static_cast<int>(m_rects.size());
  m_rects.push_back(rc);
  m_alive.push_back(1);
  const Cells c = CellsOf(rc);
  // A square from 0 to 2047 reaches 32 x 32 = 1024 cells and is still listed in them; one unit
  // more makes 33 x 33 = 1089, and it goes to m_large, which Visit tries first for every query.
  if (c.Count() > kMaxCells) {
    m_large.push_back(nId);
    return nId;
  }
  for (long long y = c.y0; y <= c.y1; ++y)
    for (long long x = c.x0; x <= c.x1; ++x) m_cells[Key(x, y)].push_back(nId);
  return nId;
}

}  // namespace connector_spots
