// The older message page's grid on a resize: it grows with the page unless
// it has been squeezed small, then it follows the page's edge.
#include <gtest/gtest.h>

#include "pages/core/MessageTextRules.h"

namespace {

TEST(MessageTextRules, OlderGridGrowsOrFollowsTheEdge) {
  const struct {
    CRect grid;
    int dx, dy;
    CRect expected;
  } cases[] = {
      {{210, 40, 455, 200}, 30, 20, {210, 40, 485, 220}},   // grows
      {{210, 40, 455, 200}, -30, -20, {210, 40, 425, 180}}, // shrinks
      {{210, 40, 455, 58}, 30, -5, {240, 35, 485, 53}},     // 18 high, page lower: follows
      {{210, 40, 455, 58}, 30, 5, {210, 40, 485, 63}},      // 18 high but the page grows: grows
      {{210, 3, 455, 20}, 30, 5, {240, 8, 485, 25}},        // at the top and low: follows
      {{2, 40, 20, 200}, 30, 20, {32, 60, 50, 220}},        // at the left and narrow: follows
      {{210, 40, 230, 200}, -10, 20, {200, 60, 220, 220}},  // narrow, page narrower: follows
  };
  for (const auto& c : cases) {
    const CRect rc = pagerules::ResizedOlderGrid(c.grid, c.dx, c.dy);
    EXPECT_EQ(rc, c.expected) << c.grid.left << "," << c.grid.top << " " << c.dx << "," << c.dy;
  }
}

}  // namespace
