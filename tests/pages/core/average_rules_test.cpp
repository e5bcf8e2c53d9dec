// The average value page's rules: the sampling time by time base and the
// number of samples it allows, never below one sample.
#include <gtest/gtest.h>

#include "pages/core/AverageRules.h"

using namespace pagerules;

TEST(AverageRules, SamplesLimitBySamplingTime) {
  struct Case {
    int base, time, limit;
  } cases[] = {
      {AVG_DAYS, 365, 32767},   {AVG_HOURS, 1, 32767},    {AVG_MINUTES, 1, 6000},  {AVG_MINUTES, 2, 12000},
      {AVG_MINUTES, 5, 30000},  {AVG_MINUTES, 6, 32767},  {AVG_SECONDS, 3, 300},   {AVG_SECONDS, 59, 5900},
      {AVG_SECONDS, 0, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AverageSamplesLimit(c.base, c.time), c.limit) << "base " << c.base << ", time " << c.time;
}

// A change of base holds the sampling time to the base's range first, then
// the samples to that time's limit; a count of 0 becomes 1.
TEST(AverageRules, HoldingSamplingTimeThenSamples) {
  struct Case {
    int base, time, samples;
    BOOL holdTime;
    int heldTime, heldSamples, spinHigh;
  } cases[] = {
      {AVG_SECONDS, 365, 32767, TRUE, 59, 5900, 5900},
      {AVG_HOURS, 100, 5, TRUE, 23, 5, 32767},
      {AVG_DAYS, 365, 0, TRUE, 365, 1, 32767},
      {AVG_MINUTES, 2, 32767, TRUE, 2, 12000, 12000},
      {AVG_MINUTES, 3, 40000, TRUE, 3, 18000, 18000},
      {AVG_SECONDS, 0, 0, TRUE, 1, 1, 100},
      {AVG_SECONDS, 3, 500, FALSE, 3, 300, 300},
  };
  for (const Case& c : cases) {
    const AverageSampling s = HoldAverageSampling(c.base, c.time, c.samples, c.holdTime);
    const std::string what = "base " + std::to_string(c.base) + ", " + std::to_string(c.time) + ", " +
                             std::to_string(c.samples);
    EXPECT_EQ(s.nTime, c.heldTime) << what;
    EXPECT_EQ(s.nSamples, c.heldSamples) << what;
    EXPECT_EQ(s.nSamplesHigh, c.spinHigh) << what;
  }
  EXPECT_EQ(AverageSamplingChars(AVG_DAYS), 3);
  EXPECT_EQ(AverageSamplingChars(AVG_MINUTES), 2);
}
