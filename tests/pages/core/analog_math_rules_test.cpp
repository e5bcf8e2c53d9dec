// The analog math and multiplexer page's rules: the group captions by type
// and the priorities kept a permutation of L, M and H.
#include <gtest/gtest.h>

#include <array>

#include "pages/core/AnalogMathRules.h"

using namespace pagerules;

TEST(AnalogMathRules, GroupCaptionsNameTheSelectorBitsOfTheMultiplexer) {
  const char16_t* mux[] = {u"V1(S1=0;S2=0)", u"V2(S1=0;S2=1)", u"V3(S1=1;S2=0)", u"V4(S1=1;S2=1)"};
  const char16_t* math[] = {u"V1", u"V2", u"V3", u"V4"};
  for (int i = 0; i < kMathValues; ++i) {
    EXPECT_EQ(MathValueCaption(816, i), CString(mux[i]));
    EXPECT_EQ(MathValueCaption(815, i), CString(math[i]));
  }
}

// Choosing a priority that another operator holds swaps the two; the first
// other list (in order) that holds it gives way.
TEST(AnalogMathRules, ChoosingAHeldPrioritySwapsIt) {
  struct Case {
    int before[3];
    int list, chosen;
    int after[3];
  } cases[] = {
      {{PRIORITY_H, PRIORITY_M, PRIORITY_L}, 0, PRIORITY_M, {PRIORITY_M, PRIORITY_H, PRIORITY_L}},
      {{PRIORITY_H, PRIORITY_M, PRIORITY_L}, 0, PRIORITY_L, {PRIORITY_L, PRIORITY_M, PRIORITY_H}},
      {{PRIORITY_H, PRIORITY_M, PRIORITY_L}, 1, PRIORITY_H, {PRIORITY_M, PRIORITY_H, PRIORITY_L}},
      {{PRIORITY_H, PRIORITY_M, PRIORITY_L}, 2, PRIORITY_M, {PRIORITY_H, PRIORITY_L, PRIORITY_M}},
      {{PRIORITY_H, PRIORITY_M, PRIORITY_L}, 2, PRIORITY_L, {PRIORITY_H, PRIORITY_M, PRIORITY_L}},
  };
  for (const Case& c : cases) {
    int p[3] = {c.before[0], c.before[1], c.before[2]};
    ChangeMathPriority(p, c.list, c.chosen);
    const std::string what = "list " + std::to_string(c.list) + " to " + std::to_string(c.chosen);
    for (int j = 0; j < 3; ++j) EXPECT_EQ(p[j], c.after[j]) << what << ", priority " << j + 1;
  }
}

TEST(AnalogMathRules, StoredPrioritiesThatAreNoPermutationShowAsHml) {
  int ok[3] = {PRIORITY_L, PRIORITY_H, PRIORITY_M};
  ShownMathPriorities(ok);
  EXPECT_EQ(ok[0], PRIORITY_L);
  EXPECT_EQ(ok[1], PRIORITY_H);
  EXPECT_EQ(ok[2], PRIORITY_M);
  for (auto bad : {std::array<int, 3>{0, 1, 0}, std::array<int, 3>{2, 2, 2}, std::array<int, 3>{-1, 1, 2}}) {
    int p[3] = {bad[0], bad[1], bad[2]};
    ShownMathPriorities(p);
    EXPECT_EQ(p[0], PRIORITY_H);
    EXPECT_EQ(p[1], PRIORITY_M);
    EXPECT_EQ(p[2], PRIORITY_L);
  }
}
