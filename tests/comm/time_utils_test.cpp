/*
 * Checks calendar arithmetic on SYSTEMTIME values, conversion to milliseconds since 1970, field
 * normalisation, null handling and delays. Most expectations are fixed calendar facts, built with
 * a small helper and compared field by field. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include "comm/time/TimeUtils.h"

namespace {

// Leaves wDayOfWeek at 0, so a correct weekday in a result has to be computed by the function
// under test.
SYSTEMTIME T(int y, int mo, int d, int h, int mi, int s, int ms) {
  SYSTEMTIME st{};
  st.wYear = static_cast<WORD>(y);
  st.wMonth = static_cast<WORD>(mo);
  st.wDay = static_cast<WORD>(d);
  st.wHour = static_cast<WORD>(h);
  st.wMinute = static_cast<WORD>(mi);
  st.wSecond = static_cast<WORD>(s);
  st.wMilliseconds = static_cast<WORD>(ms);
  return st;
}

struct AddCase {
  SYSTEMTIME from;
  int ms;
  SYSTEMTIME to;  // day of week checked separately when non-negative
  int dayOfWeek;
};

TEST(TimeUtils, AddMsCarriesAcrossCalendarBoundaries) {
  // One day is 86400000 ms: from 28 February it leads to the 29th in 2024, a leap year, but to 1
  // March in 2023. Weekdays count from Sunday as 0.
  const AddCase cases[] = {
      {T(1999, 12, 31, 23, 59, 59, 990), 20, T(2000, 1, 1, 0, 0, 0, 10), 6},
      {T(2024, 2, 28, 12, 0, 0, 0), 86400000, T(2024, 2, 29, 12, 0, 0, 0), 4},
      {T(2023, 2, 28, 12, 0, 0, 0), 86400000, T(2023, 3, 1, 12, 0, 0, 0), 3},
      {T(2024, 3, 1, 0, 0, 0, 0), -1, T(2024, 2, 29, 23, 59, 59, 999), 4},
      {T(2025, 3, 1, 0, 0, 0, 0), -1, T(2025, 2, 28, 23, 59, 59, 999), 5},
      {T(2024, 5, 1, 0, 0, 0, 0), -1, T(2024, 4, 30, 23, 59, 59, 999), 2},
      {T(2024, 1, 1, 0, 0, 0, 0), -1, T(2023, 12, 31, 23, 59, 59, 999), 0},
      {T(2024, 6, 15, 10, 30, 0, 0), -60000, T(2024, 6, 15, 10, 29, 0, 0), 6},
  };
  for (const auto& c : cases) {
    SYSTEMTIME out{};
    AddMsToSystemTime(&c.from, c.ms, &out);
    EXPECT_EQ(out.wYear, c.to.wYear);
    EXPECT_EQ(out.wMonth, c.to.wMonth);
    EXPECT_EQ(out.wDay, c.to.wDay);
    EXPECT_EQ(out.wHour, c.to.wHour);
    EXPECT_EQ(out.wMinute, c.to.wMinute);
    EXPECT_EQ(out.wSecond, c.to.wSecond);
    EXPECT_EQ(out.wMilliseconds, c.to.wMilliseconds);
    EXPECT_EQ(out.wDayOfWeek, c.dayOfWeek) << c.to.wYear << "-" << c.to.wMonth << "-" << c.to.wDay;
  }
}

TEST(TimeUtils, SystemTimeToMs) {
  SYSTEMTIME a = T(1970, 1, 1, 0, 0, 0, 250);
  EXPECT_EQ(SystemTimeToMs(&a), 250);
  SYSTEMTIME b = T(1970, 1, 2, 0, 0, 0, 0);
  EXPECT_EQ(SystemTimeToMs(&b), 86400000);
  SYSTEMTIME before = T(1969, 12, 31, 0, 0, 0, 7);
  // A date before 1970 counts as -1 second instead of its true distance, and the milliseconds are
  // still added: -1000 + 7 = -993.
  EXPECT_EQ(SystemTimeToMs(&before), -1000 + 7);
  SYSTEMTIME y2k = T(2000, 1, 1, 0, 0, 0, 0);
  EXPECT_EQ(SystemTimeToMs(&y2k), 946684800000LL);
}

TEST(TimeUtils, NormalizeKeepsTotal) {
  const int cases[][3] = {{0, 125, 60}, {5, -1, 60}, {5, -61, 60}, {2, -120, 60}, {0, 59, 60}, {1, 1000, 1000}};
  for (const auto& c : cases) {
    int hi = c[0], f = c[1];
    NormalizeTimeField(&hi, &f, c[2]);
    EXPECT_GE(f, 0);
    EXPECT_LT(f, c[2]);
    // An unchanged total with f in [0, limit) allows just one answer: {5, -61, 60} totals 239,
    // hence 3 and 59.
    EXPECT_EQ(hi * c[2] + f, c[0] * c[2] + c[1]);
  }
}

TEST(TimeUtils, NullArgumentsAreRefused) {
  std::tm tm{};
  SYSTEMTIME st{};
  EXPECT_FALSE(SystemTimeToTm(nullptr, &tm));
  EXPECT_FALSE(TmToSystemTime(nullptr, &st));
}

TEST(TimeUtils, DelayWaitsOnTheMonotonicClock) {
  ULONGLONG start = GetTickCount64();
  DelayMs(0);
  DelayMs(30);
  EXPECT_GE(GetTickCount64() - start, 30u);
}

TEST(TimeUtils, HugeDayCountsEndQuickly) {
  std::tm tm{};
  tm.tm_year = 100;
  // Two billion days are about 1.7e14 seconds, far beyond a 32-bit count.
  tm.tm_mday = 2000000000;
  EXPECT_GT(MakeUtcTime(&tm), 0);
}

}  // namespace
