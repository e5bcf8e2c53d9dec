/*
 * Pins down the exact corners that wires get when an end moves, a stub is added, or a route is
 * simplified or rebuilt. The MoveLineEnd, AddPinStub and SimplifyLine tests build a wire with
 * MakeForward, change it in place and read it back with RouteOf, while IsRouteLoop and RerouteLine
 * run over tables of cases. Coordinates grow to the right and downward, so a smaller y is higher
 * up. Pin 10 is the output in these wires, and the input pins have lower numbers.
 */
#include <gtest/gtest.h>

#include <vector>

#include "DocTestUtil.h"
#include "document/WireRoutes.h"

using doctest::TestDoc;

namespace {

using Route = std::vector<std::pair<int, int>>;

// Turns the points into pairs, which compare with == and which gtest can print when a route
// differs.
Route RouteOf(const CConnectLineObj& w) {
  Route r;
  for (const POINT& p : w.m_route) r.emplace_back(p.x, p.y);
  return r;
}

// Takes both end fields from the filled route so that they agree with it; r must therefore hold at
// least one point.
void SetRoute(CConnectLineObj& w, const Route& r) {
  w.m_route.RemoveAll();
  for (auto [x, y] : r) w.m_route.Add(POINT{x, y});
  w.m_ptStart = w.m_route[0];
  w.m_ptEnd = w.m_route[w.m_route.GetSize() - 1];
}

// A wire from an output pin at its start to input pin nDstPin at its end.
void MakeForward(CConnectLineObj& w, const Route& r, int nDstPin = 0) {
  w.m_nSrcPin = 10;
  w.m_nDstPin = nDstPin;
  SetRoute(w, r);
}

}  // namespace

TEST(MoveLineEnd, StraightWireGetsAStepInTheMiddle) {
  TestDoc t;
  CConnectLineObj w;
  MakeForward(w, {{0, 0}, {100, 0}});
  // The start moves to y 20 while the far end stays at y 0, so the step goes to x 50, halfway
  // between 0 and 100.
  t.doc.MoveLineEnd(&w, 0, 20, TRUE, PIN_DIR_OUTPUT);
  EXPECT_EQ(RouteOf(w), (Route{{0, 20}, {50, 20}, {50, 0}, {100, 0}}));
  EXPECT_EQ(w.m_ptStart.y, 20);

  // A vertical two-point wire steps at half height; its input end, reached
  // from above, gets the stub from the left.
  CConnectLineObj v;
  MakeForward(v, {{0, 0}, {0, 100}});
  t.doc.MoveLineEnd(&v, 40, 100, FALSE, PIN_DIR_INPUT);
  EXPECT_EQ(RouteOf(v), (Route{{0, 0}, {0, 50}, {30, 50}, {30, 100}, {40, 100}}));
}

TEST(MoveLineEnd, InputEndLeftOfItsNeighbourGetsAStubFromTheLeft) {
  TestDoc t;
  CConnectLineObj far;  // ends 100 apart vertically: detour at the middle height
  MakeForward(far, {{0, 0}, {200, 0}});
  // The step at x -25 would reach the input from the right. The stub starts 10 to the left of the
  // end, at x -60, and the route crosses over to it at y 50, halfway between 0 and 100.
  t.doc.MoveLineEnd(&far, -50, 100, FALSE, PIN_DIR_INPUT);
  EXPECT_EQ(RouteOf(far), (Route{{0, 0}, {-25, 0}, {-25, 50}, {-60, 50}, {-60, 100}, {-50, 100}}));
  EXPECT_EQ(far.m_ptEnd.x, -50);

  // 40 apart: the detour 50 below the lower end, (-25, 90) to (-60, 90), makes
  // the route run down and back up, so it is rebuilt above both ends.
  CConnectLineObj near;
  MakeForward(near, {{0, 0}, {200, 0}});
  t.doc.MoveLineEnd(&near, -50, 40, FALSE, PIN_DIR_INPUT);
  EXPECT_EQ(RouteOf(near), (Route{{0, 0}, {10, 0}, {10, -30}, {-60, -30}, {-60, 40}, {-50, 40}}));
}

TEST(MoveLineEnd, LongRouteKeepsItsSegmentsOrthogonal) {
  TestDoc t;
  CConnectLineObj w;
  MakeForward(w, {{0, 0}, {50, 0}, {50, 40}, {100, 40}});
  t.doc.MoveLineEnd(&w, 100, 60, FALSE, PIN_DIR_INPUT);  // last segment horizontal: neighbour follows y
  EXPECT_EQ(RouteOf(w), (Route{{0, 0}, {50, 0}, {50, 60}, {100, 60}}));
  // There is no expectation here: the call passes by returning without a wire to work on.
  t.doc.MoveLineEnd(nullptr, 0, 0, TRUE, 1);
}

TEST(AddPinStub, OutputAlreadyLeavingToTheRightIsKept) {
  CConnectLineObj w;
  MakeForward(w, {{0, 0}, {6, 0}, {6, 40}, {100, 40}});
  AddPinStub(&w, TRUE, PIN_DIR_OUTPUT);
  EXPECT_EQ(w.m_route.GetSize(), 4);
  // The stub reaches x 10 and must come back to the old corner at x 5. The ends of that stretch, y
  // 0 and 40, are too close for a crossing between them, so it runs 50 below the lower one, at y
  // 90.
  MakeForward(w, {{0, 0}, {5, 0}, {5, 40}, {100, 40}});  // 5 is not far enough
  AddPinStub(&w, TRUE, PIN_DIR_OUTPUT);
  EXPECT_EQ(RouteOf(w), (Route{{0, 0}, {10, 0}, {10, 90}, {5, 90}, {5, 40}, {100, 40}}));
  AddPinStub(&w, TRUE, 0);  // no direction: nothing
  EXPECT_EQ(w.m_route.GetSize(), 6);
}

TEST(SimplifyLine, CollinearPointsAreDropped) {
  TestDoc t;
  CConnectLineObj w;
  MakeForward(w, {{0, 0}, {0, 10}, {0, 20}, {30, 20}, {45, 20}, {60, 20}});
  t.doc.SimplifyLine(&w);
  EXPECT_EQ(RouteOf(w), (Route{{0, 0}, {0, 20}, {60, 20}}));
  t.doc.SimplifyLine(nullptr);
}

TEST(SimplifyLine, LongRouteIsCutToSix) {
  TestDoc t;
  CConnectLineObj w;
  // No three neighbouring points lie on one line, so dropping collinear points cannot shorten this
  // staircase; the nine points come down to six with both ends kept.
  MakeForward(w, {{0, 0}, {10, 0}, {10, 10}, {20, 10}, {20, 20}, {30, 20}, {30, 30}, {40, 30}, {40, 40}});
  t.doc.SimplifyLine(&w);
  EXPECT_EQ(RouteOf(w), (Route{{0, 0}, {10, 0}, {10, 10}, {30, 10}, {40, 30}, {40, 40}}));
}

TEST(SimplifyLine, RouteRunningOutAndBackIsRebuilt) {
  TestDoc t;
  CConnectLineObj w;
  // The route goes right to x 60, back to 20 and right again to 100. The rebuilt one has a single
  // step at x 50, halfway between the ends.
  MakeForward(w, {{0, 0}, {60, 0}, {60, 40}, {20, 40}, {20, 80}, {100, 80}});
  t.doc.SimplifyLine(&w);
  EXPECT_EQ(RouteOf(w), (Route{{0, 0}, {50, 0}, {50, 80}, {100, 80}}));
}

TEST(IsRouteLoop, Windows) {
  struct Case {
    POINT w[4];
    bool loop;
  };
  // Both points lie far from every window below, so the shape alone decides the result.
  const POINT A = {-500, -500}, Z = {500, 500};
  const Case cases[] = {
      {{{0, 0}, {40, 0}, {40, 30}, {0, 30}}, true},    // four sides
      {{{0, 0}, {60, 0}, {60, 40}, {20, 40}}, true},   // U open to the left
      {{{0, 20}, {0, 0}, {10, 0}, {10, 30}}, true},    // up and down again
      {{{0, 0}, {10, 0}, {10, 10}, {20, 10}}, false},  // a staircase
      {{{0, 0}, {20, 0}, {20, 40}, {30, 40}}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsRouteLoop(c.w, Z, A) != 0, c.loop) << c.w[1].x << "," << c.w[1].y;

  // Three sides whose shorter side holds the wire's own end is no loop.
  const POINT u[4] = {{20, 40}, {60, 40}, {60, 0}, {0, 0}};
  EXPECT_TRUE(IsRouteLoop(u, Z, A));
  // The shorter side of u runs from (20, 40) to (60, 40), 40 long against 60. Either end of the
  // wire lying on it is enough, so each is tried in its own argument.
  EXPECT_FALSE(IsRouteLoop(u, {20, 40}, A));
  EXPECT_FALSE(IsRouteLoop(u, Z, {60, 40}));
}

TEST(RerouteLine, ForwardAndBackwardShapes) {
  struct Case {
    const char* what;
    POINT start, end;
    int srcPin, dstPin;
    Route want;
  };
  // Forward and backward are judged from the output to the input, whichever is the wire's start:
  // from (100, 40) to (0, 0) is forward when the start is the input. The rows 59 and 60 apart hold
  // the limit for backward wires: at 60 the crossing runs halfway, at y 30, and at 59 it goes 30
  // above the upper end, at y -30.
  const Case cases[] = {
      {"forward, wide, from output", {0, 0}, {100, 40}, 10, 0, {{0, 0}, {50, 0}, {50, 40}, {100, 40}}},
      {"forward, wide, from input", {100, 40}, {0, 0}, 0, 10, {{100, 40}, {50, 40}, {50, 0}, {0, 0}}},
      {"forward, narrow, below", {0, 0}, {20, 40}, 10, 2, {{0, 0}, {10, 0}, {10, 20}, {-2, 20}, {-2, 40}, {20, 40}}},
      {"forward, narrow, above", {0, 40}, {20, 0}, 10, 2, {{0, 40}, {10, 40}, {10, 10}, {-2, 10}, {-2, 0}, {20, 0}}},
      {"forward, narrow, from input", {20, 40}, {0, 0}, 2, 10,
       {{20, 40}, {-2, 40}, {-2, 20}, {12, 20}, {12, 0}, {0, 0}}},
      {"backward, 59 apart: above both", {100, 0}, {0, 59}, 10, 1,
       {{100, 0}, {110, 0}, {110, -30}, {-15, -30}, {-15, 59}, {0, 59}}},
      {"backward, 60 apart: between", {100, 0}, {0, 60}, 10, 1,
       {{100, 0}, {110, 0}, {110, 30}, {-10, 30}, {-10, 60}, {0, 60}}},
      {"backward, input above", {100, 0}, {0, -20}, 10, 1,
       {{100, 0}, {110, 0}, {110, -55}, {-15, -55}, {-15, -20}, {0, -20}}},
      {"backward, from input", {0, 60}, {100, 0}, 1, 10,
       {{0, 60}, {-10, 60}, {-10, 30}, {110, 30}, {110, 0}, {100, 0}}},
  };
  for (const Case& c : cases) {
    CConnectLineObj w;
    w.m_ptStart = c.start;
    w.m_ptEnd = c.end;
    w.m_nSrcPin = c.srcPin;
    w.m_nDstPin = c.dstPin;
    // The route begins as the bare two ends, matching the end fields, so every corner in the
    // result comes from RerouteLine.
    w.m_route.Add(c.start);
    w.m_route.Add(c.end);
    RerouteLine(&w);
    EXPECT_EQ(RouteOf(w), c.want) << c.what;
  }
}
