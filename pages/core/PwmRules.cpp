/*
 * Converts the pulse width modulator's two period fields to milliseconds, depending on time base
 * and high-speed output.
 */
#include "pages/core/PwmRules.h"

#include "pages/core/PageRules.h"

namespace pagerules {

BOOL PwmFastBase(int nHighSpeedOut) { return nHighSpeedOut >= 0 && nHighSpeedOut < kPwmOutputDisabled; }

int PwmMinorHigh(int nTimeBase) {
  return nTimeBase == TIMEBASE_HOURS || nTimeBase == TIMEBASE_MINUTES ? 59 : kPwmPeriodPartHigh;
}

long long PwmPeriodMs(int nMajor, int nMinor, int nTimeBase, int nHighSpeedOut) {
  // Fields 5 and 20 mean 520 ms here, but 5200 ms when the output is disabled.
  if (nTimeBase == TIMEBASE_SECONDS && PwmFastBase(nHighSpeedOut)) return nMajor * 100LL + nMinor;
  return TimeToMs(nMinor, nMajor, nTimeBase);
}

}  // namespace pagerules
