// The date selection rules: month lengths with and without 29 February,
// the day buttons that take a click, and the chosen button's mark.
#include <gtest/gtest.h>

#include "shell/core/DateRules.h"

using namespace daterules;

TEST(DateRules, MonthsAndTheirDays) {
  struct Case {
    int month;
    BOOL allow29;
    int days;
  } cases[] = {{1, TRUE, 31}, {2, TRUE, 29}, {2, FALSE, 28}, {4, FALSE, 30}, {6, TRUE, 30},
               {7, TRUE, 31}, {8, TRUE, 31}, {9, TRUE, 30}, {11, TRUE, 30}, {12, FALSE, 31}};
  for (const Case& c : cases) {
    EXPECT_EQ(MonthDays(c.month, c.allow29), c.days) << c.month;
    EXPECT_TRUE(IsDayOfMonth(c.month, c.days, c.allow29)) << c.month;
    EXPECT_FALSE(IsDayOfMonth(c.month, c.days + 1, c.allow29)) << c.month;
    EXPECT_FALSE(IsDayOfMonth(c.month, 0, c.allow29)) << c.month;
  }
  EXPECT_FALSE(IsDayOfMonth(13, 1, TRUE));
}

// 31 April and 30 February are refused but their own button stays
// reachable; the other impossible days are greyed.
TEST(DateRules, ChosenImpossibleDayStaysReachable) {
  EXPECT_TRUE(DayButtonEnabled(4, 31, 31, TRUE));
  EXPECT_TRUE(DayButtonEnabled(4, 31, 30, TRUE));
  EXPECT_FALSE(DayButtonEnabled(4, 1, 31, TRUE));
  EXPECT_TRUE(DayButtonEnabled(2, 30, 30, TRUE));
  EXPECT_FALSE(DayButtonEnabled(2, 30, 31, TRUE));
  EXPECT_TRUE(DayButtonEnabled(2, 1, 29, TRUE));
  EXPECT_FALSE(DayButtonEnabled(2, 1, 29, FALSE));
  EXPECT_EQ(DateButtonText(15, TRUE), CString(u"15*"));
  EXPECT_EQ(DateButtonText(15, FALSE), CString(u"15"));
}
