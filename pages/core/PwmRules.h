// The pulse width modulator page's rules: the third period time base, which
// follows the high-speed output, the bound of the period's second field, and
// the period the two fields stand for.
#pragma once

#include "blocks/PageRanges.h"
#include "platform/core/Core.h"

namespace pagerules {

// The high-speed output list: Q0..Q3, then "Disable".
constexpr int kPwmOutputDisabled = pageranges::kPwmOutputHigh;
constexpr int kPwmPeriodPartHigh = pageranges::kPwmPeriodPartHigh;

// The third period time base: "100ms:ms" while a high-speed output drives
// the modulator, "Seconds(s:1/100s)" while it is disabled.
BOOL PwmFastBase(int nHighSpeedOut);
// The largest second field: 59 under "Hours(h:m)" and "Minutes(m:s)", 99
// under the third base.
int PwmMinorHigh(int nTimeBase);
// The period in milliseconds: hours and minutes, minutes and seconds;
// seconds and hundredths (x 10 ms); under "100ms:ms" the first field counts
// hundreds of milliseconds and the second milliseconds (first x 100 +
// second), the two fields making one count as in the other bases.
long long PwmPeriodMs(int nMajor, int nMinor, int nTimeBase, int nHighSpeedOut);

}  // namespace pagerules
