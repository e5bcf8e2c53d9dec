// Keeps a wire's route orthogonal, leaving outputs to the right and entering
// inputs from the left, without redundant points or fold-backs.
#include "document/WireRoutes.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "document/FenraDoc.h"

namespace {

bool SameX(const POINT& a, const POINT& b) { return a.x == b.x; }
bool SameY(const POINT& a, const POINT& b) { return a.y == b.y; }
bool SamePoint(const POINT& a, const POINT& b) { return SameX(a, b) && SameY(a, b); }

void SetRoute(CPointArray& route, std::initializer_list<POINT> points) {
  route.vec().assign(points.begin(), points.end());  // at most one allocation
}

}  // namespace

void AddPinStub(CConnectLineObj* pLine, BOOL bAtStart, int nDirection) {
  if (!pLine || nDirection <= 0) return;
  CPointArray& route = pLine->m_route;
  const int n = route.GetSize();
  // With fewer than three points the neighbour is the other end, which must not move.
  if (n < 3) return;
  const int e = bAtStart ? 0 : n - 1;
  const int nb = bAtStart ? 1 : n - 2;
  const POINT E = route[e];
  const POINT N = route[nb];
  const POINT Q = route[bAtStart ? n - 1 : 0];

  // A damaged file's points may lie at the ends of int: the sums are taken
  // in 64 bits and the results held within int.
  auto toInt = [](long long v) {
    return static_cast<int>(std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  };
  const long long qy = Q.y, ey = E.y, ex = E.x, nx = N.x;
  const int nYd = toInt(std::llabs(qy - ey) >= 80 ? (qy + ey) / 2 : std::max(qy, ey) + 50);
  int nXs;
  if (nDirection == PIN_DIR_OUTPUT) {
    if (nx > ex + 5) return;  // already leaves to the right
    nXs = toInt(ex + 10);
  } else if (nDirection == PIN_DIR_INPUT) {
    if (nx < ex - 5) return;  // already enters from the left
    nXs = toInt(ex - 10);
  } else {
    return;
  }

  route[nb].y = nYd;
  route[e] = POINT{nXs, nYd};
  if (bAtStart) {
    route.InsertAt(0, POINT{nXs, E.y});
    route.InsertAt(0, E);
  } else {
    route.Add(POINT{nXs, E.y});
    route.Add(E);
  }
}

BOOL IsRouteLoop(const POINT W[4], POINT ptEnd, POINT ptStart) {
  // Index of the smallest x among the unused indexes, the earlier on a tie.
  bool used[4] = {false, false, false, false};
  auto leftmost = [&]() {
    int best = -1;
    for (int i = 0; i < 4; ++i)
      if (!used[i] && (best < 0 || W[i].x < W[best].x)) best = i;
    used[best] = true;
    return best;
  };
  const int l1 = leftmost();
  const int l2 = leftmost();
  const int lt = W[l1].y < W[l2].y ? l1 : l2;  // equal y: the second one
  const int lb = lt == l1 ? l2 : l1;
  int r1 = -1, r2 = -1;
  for (int i = 0; i < 4; ++i) {
    if (used[i]) continue;
    if (r1 < 0) r1 = i;
    else r2 = i;
  }
  const int rt = W[r1].y < W[r2].y ? r1 : r2;  // equal y: the later index
  const int rb = rt == r1 ? r2 : r1;

  const bool bTop = SameY(W[lt], W[rt]);
  const bool bBottom = SameY(W[lb], W[rb]);
  const bool bLeft = SameX(W[lt], W[lb]);
  const bool bRight = SameX(W[rt], W[rb]);

  if (bTop && bBottom) {
    if (bLeft && bRight) return TRUE;
    if (bLeft == bRight) return FALSE;
    // Three sides: the shorter horizontal side is the open end of the U,
    // unless it is where the wire itself begins or ends.
    const int nTopLen = std::abs(W[rt].x - W[lt].x);
    const int nBottomLen = std::abs(W[rb].x - W[lb].x);
    const int a = nTopLen > nBottomLen ? lb : lt;
    const int b = nTopLen > nBottomLen ? rb : rt;
    for (int c : {a, b})
      if (SamePoint(W[c], ptEnd) || SamePoint(W[c], ptStart)) return FALSE;
    return TRUE;
  }
  return (bLeft && bRight && (bTop || bBottom)) ? TRUE : FALSE;
}

void RerouteLine(CConnectLineObj* pLine) {
  if (!pLine) return;
  const bool bStartAtOutput = pLine->m_nSrcPin >= BLOCK_FIRST_OUTPUT;
  const POINT O = bStartAtOutput ? pLine->m_ptStart : pLine->m_ptEnd;
  const POINT I = bStartAtOutput ? pLine->m_ptEnd : pLine->m_ptStart;
  const int pi = bStartAtOutput ? pLine->m_nDstPin : pLine->m_nSrcPin;
  const int dx = I.x - O.x;
  const int dy = I.y - O.y;
  CPointArray& route = pLine->m_route;

  if (I.x >= O.x) {
    if (std::abs(dx) >= 30) {
      if (bStartAtOutput) SetRoute(route, {O, {O.x + dx / 2, O.y}, {O.x + dx / 2, I.y}, I});
      else SetRoute(route, {I, {I.x - dx / 2, I.y}, {I.x - dx / 2, O.y}, O});
      return;
    }
    const int X = I.x - 5 * pi - 12;
    if (bStartAtOutput) {
      const int Y = dy >= 0 ? O.y + std::abs(dy) / 2 : O.y - std::abs(dy) / 2 - 5 * pi;
      SetRoute(route, {O, {O.x + 10, O.y}, {O.x + 10, Y}, {X, Y}, {X, I.y}, I});
    } else {
      const int Y = dy >= 0 ? I.y - std::abs(dy) / 2 : I.y + std::abs(dy) / 2 + 5 * pi;
      SetRoute(route, {I, {X, I.y}, {X, Y}, {O.x + 12, Y}, {O.x + 12, O.y}, O});
    }
    return;
  }

  // Backwards: the wire has to run back to the left.
  if (std::abs(dy) >= 60) {  // room to pass between the two ends
    if (bStartAtOutput)
      SetRoute(route, {O, {O.x + 10, O.y}, {O.x + 10, O.y + dy / 2}, {I.x - 10, O.y + dy / 2}, {I.x - 10, I.y}, I});
    else
      SetRoute(route, {I, {I.x - 10, I.y}, {I.x - 10, I.y - dy / 2}, {O.x + 10, I.y - dy / 2}, {O.x + 10, O.y}, O});
    return;
  }
  // Above both ends.
  const int Y = dy >= 0 ? O.y - 30 : I.y - 5 * pi - 30;
  const int X = I.x - 5 * pi - 10;
  if (bStartAtOutput) SetRoute(route, {O, {O.x + 10, O.y}, {O.x + 10, Y}, {X, Y}, {X, I.y}, I});
  else SetRoute(route, {I, {X, I.y}, {X, Y}, {O.x + 10, Y}, {O.x + 10, O.y}, O});
}

void CFenraDoc::MoveLineEnd(CConnectLineObj* pLine, int x, int y, BOOL bAtStart, int nDirection) {
  if (!pLine) return;
  const POINT pt = {x, y};
  (bAtStart ? pLine->m_ptStart : pLine->m_ptEnd) = pt;

  CPointArray& route = pLine->m_route;
  if (route.GetSize() < 2) SetRoute(route, {pLine->m_ptStart, pLine->m_ptEnd});
  const int n = route.GetSize();
  if (n > 2) {
    const int e = bAtStart ? 0 : n - 1;
    const int nb = bAtStart ? 1 : n - 2;
    const bool bWasHorizontal = SameY(route[e], route[nb]);
    route[e] = pt;
    if (bWasHorizontal) route[nb].y = y;
    else route[nb].x = x;
  } else {
    // Two points: put a step in the middle.
    const POINT E = route[bAtStart ? 0 : 1];
    const POINT Q = route[bAtStart ? 1 : 0];
    POINT innerMoving, innerQ;
    if (SameY(E, Q)) {
      const int mx = (Q.x + x) / 2;
      innerMoving = {mx, y};
      innerQ = {mx, Q.y};
    } else {
      const int my = (y + Q.y) / 2;
      innerMoving = {x, my};
      innerQ = {Q.x, my};
    }
    if (bAtStart) SetRoute(route, {pt, innerMoving, innerQ, Q});
    else SetRoute(route, {Q, innerQ, innerMoving, pt});
  }
  AddPinStub(pLine, bAtStart, nDirection);
  SimplifyLine(pLine);
}

void CFenraDoc::SimplifyLine(CConnectLineObj* pLine) {
  if (!pLine) return;
  CPointArray& route = pLine->m_route;

  for (int i = 0; i <= route.GetSize() - 3;) {
    const POINT &a = route[i], &b = route[i + 1], &c = route[i + 2];
    if ((SameX(a, b) && SameX(b, c)) || (SameY(a, b) && SameY(b, c))) route.RemoveAt(i + 1);
    else ++i;
  }

  const int n = route.GetSize();
  if (n > 6) {
    const POINT joint = {route[n - 3].x, route[2].y};
    const POINT beforeEnd = route[n - 2];
    const POINT end = route[n - 1];
    route.SetSize(3);
    route.Add(joint);
    route.Add(beforeEnd);
    route.Add(end);
  }

  if (route.GetSize() >= 5) {
    const POINT first = route[0];
    const POINT last = route[route.GetSize() - 1];
    for (int s = 0; s + 3 < route.GetSize(); ++s) {
      if (IsRouteLoop(&route[s], last, first)) {
        RerouteLine(pLine);
        break;
      }
    }
  }
  route.FreeExtra();
}
