// The weekly timer's day mapping, the held hours and minutes, and the
// off-time group's enabling.
#include <gtest/gtest.h>

#include "pages/core/WeeklyRules.h"

using namespace pagerules;

// Both directions are checked for all seven days, so the two functions stay inverse to each other:
// page day 6, Sunday, goes to block day 0 and back to 6.
TEST(WeeklyRules, PageShowsMondayFirstAndTheBlockKeepsSundayFirst) {
  // page day: Monday .. Sunday; block day: Sunday = 0 .. Saturday = 6
  const int kBlockDays[7] = {1, 2, 3, 4, 5, 6, 0};
  for (int k = 0; k < 7; ++k) {
    EXPECT_EQ(BlockDayOfPageDay(k), kBlockDays[k]) << k;
    EXPECT_EQ(PageDayOfBlockDay(kBlockDays[k]), k) << k;
  }
}

// Only the top is held. 24 becomes hour 23 but stays minute 24, and -3 passes through both
// functions unchanged.
TEST(WeeklyRules, HoursAndMinutesAreHeldAtTheTop) {
  struct Case {
    int typed, hour, minute;
  } cases[] = {{0, 0, 0}, {23, 23, 23}, {24, 23, 24}, {59, 23, 59}, {60, 23, 59}, {75, 23, 59}, {-3, -3, -3}};
  for (const Case& c : cases) {
    EXPECT_EQ(HoldHour(c.typed), c.hour) << c.typed;
    EXPECT_EQ(HoldMinute(c.typed), c.minute) << c.typed;
  }
}

// The pulse output wins over the box: with it, the box and the edits are both off whatever the box
// says.
TEST(WeeklyRules, PulseOutputGreysTheWholeOffTimeAndOtherwiseTheBoxRules) {
  struct Case {
    BOOL pulse, disabled, box, edits;
  } cases[] = {{TRUE, FALSE, FALSE, FALSE}, {TRUE, TRUE, FALSE, FALSE}, {FALSE, FALSE, TRUE, TRUE}, {FALSE, TRUE, TRUE, FALSE}};
  for (const Case& c : cases) {
    const OffTimeEnabling e = OffTimeEnablingOf(c.pulse, c.disabled);
    EXPECT_EQ(e.bDisableBox, c.box) << c.pulse << c.disabled;
    EXPECT_EQ(e.bEdits, c.edits) << c.pulse << c.disabled;
  }
}
