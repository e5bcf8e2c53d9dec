// The average value page's rules: the sampling time's range and width by
// time base, and the number of samples that the sampling time allows.
#pragma once

#include "blocks/PageRanges.h"
#include "platform/core/Core.h"

namespace pagerules {

using pageranges::AverageTimeBase;
using pageranges::AVG_DAYS;
using pageranges::AVG_HOURS;
using pageranges::AVG_MINUTES;
using pageranges::AVG_SECONDS;
using pageranges::kMaxAverageSamples;

// The largest sampling time of a base (365 days, 23 hours, 59 minutes or
// seconds) and the most samples a sampling time allows, as every door holds
// them; the sampling edit takes 3 characters under "Days", else 2.
using pageranges::AverageSamplingTop;
using pageranges::AverageSamplesLimit;
int AverageSamplingChars(int nTimeBase);

struct AverageSampling {
  int nTime = 1;
  int nSamples = 1;
  int nSamplesHigh = kMaxAverageSamples;  // the samples spin's upper bound
};
// The sampling time held to 1..top when bHoldTime, then the samples held to
// 1..the limit of that time.
AverageSampling HoldAverageSampling(int nTimeBase, int nTime, int nSamples, BOOL bHoldTime = TRUE);

}  // namespace pagerules
