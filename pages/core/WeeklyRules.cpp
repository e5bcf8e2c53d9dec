/*
 * Converts weekdays between page and block order and limits typed times.
 */
#include "pages/core/WeeklyRules.h"

namespace pagerules {

int BlockDayOfPageDay(int nPageDay) { return (nPageDay + 1) % kDaysPerWeek; }

// Adding 6 instead of subtracting 1 avoids a negative remainder: block day 0 gives page day 6.
int PageDayOfBlockDay(int nBlockDay) { return (nBlockDay + kDaysPerWeek - 1) % kDaysPerWeek; }

int HoldHour(int nHour) { return nHour > kMaxHour ? kMaxHour : nHour; }

int HoldMinute(int nMinute) { return nMinute > kMaxMinute ? kMaxMinute : nMinute; }

OffTimeEnabling OffTimeEnablingOf(BOOL bPulseOutput, BOOL bOffDisabled) {
  if (bPulseOutput) return {FALSE, FALSE};
  return {TRUE, !bOffDisabled};
}

}  // namespace pagerules
