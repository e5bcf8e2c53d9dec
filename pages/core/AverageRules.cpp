/*
 * Holds the sampling time first, then takes the largest sample count from it and holds the samples
 * to that.
 */
#include "pages/core/AverageRules.h"

#include <algorithm>

namespace pagerules {

int AverageSamplingChars(int nTimeBase) { return nTimeBase == AVG_DAYS ? 3 : 2; }

AverageSampling HoldAverageSampling(int nTimeBase, int nTime, int nSamples, BOOL bHoldTime) {
  AverageSampling s;
  // A time that is not held still sets the sample limit below.
  s.nTime = bHoldTime ? std::clamp(nTime, 1, AverageSamplingTop(nTimeBase)) : nTime;
  s.nSamplesHigh = AverageSamplesLimit(nTimeBase, s.nTime);
  s.nSamples = std::clamp(nSamples, 1, s.nSamplesHigh);
  return s;
}

}  // namespace pagerules
