// The rectangles the connector commands test: where a wire segment lies,
// what a wire must not cross, what a connector must not overlap and the
// search for a connector's free spot; and an index that finds rectangles by
// place, for the passes that test thousands of them.
#pragma once

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "blocks/BlockObj.h"

namespace connector_spots {

// The rectangle of a wire segment, widened by 2 across its direction.
CRect SegmentRect(POINT a, POINT b);
CRect BlockRect(const CBlockObj* b);
// What a wire segment must not reach for the wire to stay whole: a block
// widened by 2 to the left and right and by 5 upwards.
CRect CrossingArea(const CBlockObj* b);
// What a connector must not overlap of a block: the block widened by 2
// (connectors) or 5 (other blocks) to the sides and by 5 upwards.
CRect SpotObstacle(const CBlockObj* b);
// Whether two rectangles share inner points.
bool SpotOverlaps(const CRect& rc, const CRect& r);
// Every spot a connector may try lies within this window: obstacles outside
// it take none of them.
CRect SpotWindow(const CBlockObj* pConnector);
// The offset (in 20-unit steps) of the connector's attempt number nAttempt
// (a female looks to the left); FALSE for a number past the last attempt.
BOOL SpotOffset(const CBlockObj* pConnector, int nAttempt, POINT* pOffset);
// Whether the connector moved by the offset leaves the scrolled area or
// overlaps one of the obstacles.
BOOL SpotTaken(const CRect& rcConnector, POINT offset, SIZE sizeScroll, const std::vector<CRect>& obstacles);
// The offset of the connector's first free spot among its attempts, (0, 0)
// when every one is taken.
POINT FreeSpotOffset(const CBlockObj* pConnector, SIZE sizeScroll, const std::vector<CRect>& obstacles);
// Moves the connector (both of its points) by the offset in steps.
void MoveToSpot(CBlockObj* pConnector, POINT offset);

// Rectangles found by where they lie: each is listed in every cell of a grid
// that it reaches (one too large for that is tried always), so that a test
// against thousands of them looks at the few nearby. A removed rectangle is
// passed over.
class CRectIndex {
 public:
  int Add(const CRect& rc);
  void Remove(int nId) { m_alive[static_cast<size_t>(nId)] = 0; }
  const CRect& Rect(int nId) const { return m_rects[static_cast<size_t>(nId)]; }
  // Calls visit(id, rectangle) for each rectangle of the index that may meet
  // rc (edges included; a rectangle may come more than once) until visit
  // answers true; whether one did.
  template <class F>
  bool Visit(const CRect& rc, F visit) const {
    for (int nId : m_large)
      if (m_alive[static_cast<size_t>(nId)] && visit(nId, m_rects[static_cast<size_t>(nId)])) return true;
    const Cells c = CellsOf(rc);
    if (c.Count() > kMaxCells) {
      for (size_t i = 0; i < m_rects.size(); ++i)
        if (m_alive[i] && visit(static_cast<int>(i), m_rects[i])) return true;
      return false;
    }
    for (long long y = c.y0; y <= c.y1; ++y)
      for (long long x = c.x0; x <= c.x1; ++x) {
        const auto it = m_cells.find(Key(x, y));
        if (it == m_cells.end()) continue;
        for (int nId : it->second)
          if (m_alive[static_cast<size_t>(nId)] && visit(nId, m_rects[static_cast<size_t>(nId)])) return true;
      }
    return false;
  }

 private:
  static constexpr long long kCell = 64;
  static constexpr long long kMaxCells = 1024;
  struct Cells {
    long long x0, y0, x1, y1;
    long long Count() const { return (x1 - x0 + 1) * (y1 - y0 + 1); }
  };
  static long long Floor(long long v) { return v >= 0 ? v / kCell : -((-v + kCell - 1) / kCell); }
  // Every cell the rectangle touches, its edges included.
  static Cells CellsOf(const CRect& rc) {
    const long long l = std::min(rc.left, rc.right), r = std::max(rc.left, rc.right);
    const long long t = std::min(rc.top, rc.bottom), b = std::max(rc.top, rc.bottom);
    return {Floor(l), Floor(t), Floor(r), Floor(b)};
  }
  static long long Key(long long x, long long y) { return (y << 32) ^ (x & 0xFFFFFFFFLL); }
  std::vector<CRect> m_rects;
  std::vector<char> m_alive;
  std::vector<int> m_large;
  std::unordered_map<long long, std::vector<int>> m_cells;
};

}  // namespace connector_spots
