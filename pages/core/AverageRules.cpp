#include "pages/core/AverageRules.h"

#include <algorithm>

namespace pagerules {

int AverageSamplingTop(int nTimeBase) {
  switch (nTimeBase) {
    case AVG_DAYS: return 365;
    case AVG_HOURS: return 23;
    default: return 59;
  }
}

int AverageSamplingChars(int nTimeBase) { return nTimeBase == AVG_DAYS ? 3 : 2; }

int AverageSamplesLimit(int nTimeBase, int nSamplingTime) {
  long long nLimit = kMaxAverageSamples;
  if (nTimeBase == AVG_SECONDS) nLimit = 100LL * nSamplingTime;
  else if (nTimeBase == AVG_MINUTES && nSamplingTime <= 5) nLimit = 6000LL * nSamplingTime;
  return static_cast<int>(std::clamp<long long>(nLimit, 1, kMaxAverageSamples));
}

AverageSampling HoldAverageSampling(int nTimeBase, int nTime, int nSamples, BOOL bHoldTime) {
  AverageSampling s;
  s.nTime = bHoldTime ? std::clamp(nTime, 1, AverageSamplingTop(nTimeBase)) : nTime;
  s.nSamplesHigh = AverageSamplesLimit(nTimeBase, s.nTime);
  s.nSamples = std::clamp(nSamples, 1, s.nSamplesHigh);
  return s;
}

}  // namespace pagerules
