// The shift register's index list: the registers no other shift register
// uses, and its own.
#include <gtest/gtest.h>

#include "pages/core/MiscRules.h"

TEST(MiscRules, ShiftIndexListOffersFreeRegistersAndItsOwn) {
  struct Case {
    int own;
    std::vector<int> others, offered;
  } cases[] = {{1, {0}, {1, 2, 3}},      {0, {}, {0, 1, 2, 3}},    {3, {0, 1, 2}, {3}},
               {1, {1}, {0, 1, 2, 3}},      {2, {0, 1, 3, 7, -1}, {2}}, {9, {0}, {1, 2, 3}}};
  for (const Case& c : cases) EXPECT_EQ(pagerules::FreeShiftIndexes(c.own, c.others), c.offered) << c.own;
}
