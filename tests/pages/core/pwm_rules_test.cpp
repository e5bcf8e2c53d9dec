// The pulse width modulator page's rules: the third time base by output,
// the second field's bound and the period in milliseconds.
#include <gtest/gtest.h>

#include "pages/core/PageRules.h"
#include "pages/core/PwmRules.h"

using namespace pagerules;

// The loop takes outputs from 0 up to kPwmOutputDisabled, so that constant has to stay one past
// the last real output.
TEST(PwmRules, ThirdBaseAndSecondFieldBound) {
  for (int out = 0; out < kPwmOutputDisabled; ++out) EXPECT_TRUE(PwmFastBase(out)) << out;
  EXPECT_FALSE(PwmFastBase(kPwmOutputDisabled));
  EXPECT_EQ(PwmMinorHigh(TIMEBASE_HOURS), 59);
  EXPECT_EQ(PwmMinorHigh(TIMEBASE_MINUTES), 59);
  EXPECT_EQ(PwmMinorHigh(TIMEBASE_SECONDS), 99);
}

// The base and the output together decide the weights: 1:50 in seconds is 1 * 1000 + 50 * 10 =
// 1500 ms with the output disabled, but 1 * 100 + 50 = 150 ms on output 2, where the minor field
// counts single milliseconds.
TEST(PwmRules, PeriodInMilliseconds) {
  struct Case {
    int major, minor, base, out;
    long long ms;
  } cases[] = {
      {1, 30, TIMEBASE_HOURS, kPwmOutputDisabled, 5400000},
      {2, 5, TIMEBASE_MINUTES, kPwmOutputDisabled, 125000},
      {1, 50, TIMEBASE_SECONDS, kPwmOutputDisabled, 1500},
      {1, 50, TIMEBASE_SECONDS, 2, 150},
      {99, 99, TIMEBASE_SECONDS, 0, 9999},
      {0, 7, TIMEBASE_SECONDS, 3, 7},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PwmPeriodMs(c.major, c.minor, c.base, c.out), c.ms)
        << c.major << ":" << c.minor << " base " << c.base << " out " << c.out;
}
