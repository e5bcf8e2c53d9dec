#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/core/CoreText.h"

// Each text of the model has a number of its own: two texts under one
// number would show the first one's words where the second is meant, and a
// translation would take the place of both.
TEST(CoreText, EveryTextHasANumberOfItsOwn) {
  std::vector<UINT> ids = CoreTextIds();
  std::sort(ids.begin(), ids.end());
  const auto twice = std::adjacent_find(ids.begin(), ids.end());
  EXPECT_EQ(twice, ids.end()) << "number " << *twice << " names two texts";
}
