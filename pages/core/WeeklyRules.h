// The weekly timer's page rules: the page shows the weekdays Monday first,
// the block keeps them Sunday first; the hour and minute held while typing;
// which off-time controls take input.
#pragma once

#include "blocks/PageRanges.h"
#include "platform/core/Core.h"

namespace pagerules {

constexpr int kDaysPerWeek = 7;
constexpr int kMaxHour = pageranges::kMaxHour;
constexpr int kMaxMinute = pageranges::kMaxMinute;

// The block's day index (0 = Sunday) of page day k (0 = Monday .. 6 =
// Sunday), and back.
int BlockDayOfPageDay(int nPageDay);
int PageDayOfBlockDay(int nBlockDay);
// A typed hour above 23 becomes 23, a minute above 59 becomes 59; nothing
// is raised.
int HoldHour(int nHour);
int HoldMinute(int nMinute);

// The off-time group: with Pulse Output on the whole group is greyed; off,
// its Disable box takes input and its edits follow that box.
struct OffTimeEnabling {
  BOOL bDisableBox;
  BOOL bEdits;
};
OffTimeEnabling OffTimeEnablingOf(BOOL bPulseOutput, BOOL bOffDisabled);

}  // namespace pagerules
