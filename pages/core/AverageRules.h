// The average value page's rules: the sampling time's range and width by
// time base, and the number of samples that the sampling time allows.
#pragma once

#include "platform/core/Core.h"

namespace pagerules {

enum AverageTimeBase { AVG_DAYS = 0, AVG_HOURS = 1, AVG_MINUTES = 2, AVG_SECONDS = 3 };
constexpr int kMaxAverageSamples = 32767;

// The largest sampling time of a base: 365 days, 23 hours, 59 minutes or
// seconds; its edit takes 3 characters under "Days", else 2.
int AverageSamplingTop(int nTimeBase);
int AverageSamplingChars(int nTimeBase);
// The most samples a sampling time t allows: 100 per second; 6000 per minute
// up to 5 minutes; 32767 otherwise. Never below 1.
int AverageSamplesLimit(int nTimeBase, int nSamplingTime);

struct AverageSampling {
  int nTime = 1;
  int nSamples = 1;
  int nSamplesHigh = kMaxAverageSamples;  // the samples spin's upper bound
};
// The sampling time held to 1..top when bHoldTime, then the samples held to
// 1..the limit of that time.
AverageSampling HoldAverageSampling(int nTimeBase, int nTime, int nSamples, BOOL bHoldTime = TRUE);

}  // namespace pagerules
