/*
 * Converts between two time records and turns a broken-down time into seconds since 1970 by plain
 * calendar arithmetic. MakeUtcTime is the centre: it carries out-of-range fields upward, settles
 * the day against the month lengths and writes the record back. AddMsToSystemTime relies on that
 * write-back, SystemTimeToMs on the returned seconds.
 */
#include "comm/time/TimeUtils.h"

#include <climits>

namespace {

bool IsLeap(long long year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(long long year, int month0) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month0 == 1 && IsLeap(year) ? 29 : kDays[month0];
}

// Days of the twelve months from (year-1, month0) up to (year, month0).
int DaysOfYearBefore(long long year, int month0) {
  // The span contains 29 February when it passes the end of February of the
  // later year (month0 >= 2 and that year is leap) or of the earlier year.
  bool leap = month0 >= 2 ? IsLeap(year) : IsLeap(year - 1);
  return leap ? 366 : 365;
}

}  // namespace

// tm_yday is a placeholder until MakeUtcTime computes it; the milliseconds have no field in
// std::tm and are dropped.
BOOL SystemTimeToTm(const SYSTEMTIME* st, std::tm* tm) {
  if (!st || !tm) return FALSE;
  tm->tm_sec = st->wSecond;
  tm->tm_min = st->wMinute;
  tm->tm_hour = st->wHour;
  tm->tm_mday = st->wDay;
  tm->tm_wday = st->wDayOfWeek;
  tm->tm_mon = st->wMonth - 1;
  tm->tm_year = st->wYear - 1900;
  tm->tm_yday = 0;
  tm->tm_isdst = -1;
  return TRUE;
}

BOOL TmToSystemTime(const std::tm* tm, SYSTEMTIME* st) {
  if (!tm || !st) return FALSE;
  st->wYear = static_cast<WORD>(tm->tm_year + 1900);
  st->wMonth = static_cast<WORD>(tm->tm_mon + 1);
  st->wDayOfWeek = static_cast<WORD>(tm->tm_wday);
  st->wDay = static_cast<WORD>(tm->tm_mday);
  st->wHour = static_cast<WORD>(tm->tm_hour);
  st->wMinute = static_cast<WORD>(tm->tm_min);
  st->wSecond = static_cast<WORD>(tm->tm_sec);
  st->wMilliseconds = 0;
  return TRUE;
}

void NormalizeTimeField(int* higher, int* field, int range) {
  if (!higher || !field || range <= 0) return;
  if (*field >= range) {
    *higher += *field / range;
    *field %= range;
  } else if (*field < 0) {
    // Rounds up so the field ends at 0 or above: with range 60, -60 borrows 1 and becomes 0, -61
    // borrows 2 and becomes 59.
    int borrow = (-*field + range - 1) / range;
    *higher -= borrow;
    *field += borrow * range;
  }
}

long long MakeUtcTime(std::tm* tm) {
  if (!tm) return -1;
  // Smallest unit first, so a carry from the seconds can pass through minutes and hours into the
  // day.
  NormalizeTimeField(&tm->tm_min, &tm->tm_sec, 60);
  NormalizeTimeField(&tm->tm_hour, &tm->tm_min, 60);
  NormalizeTimeField(&tm->tm_mday, &tm->tm_hour, 24);
  NormalizeTimeField(&tm->tm_year, &tm->tm_mon, 12);
  long long year = tm->tm_year + 1900LL;
  int month = tm->tm_mon;
  long long day = tm->tm_mday;
  // Borrow whole years while the day is below 1; bounded by the day's size.
  while (day < 1) {
    // Day 0 of March 2024 becomes day 366 counted from March 2023; the month walk below then ends
    // on 29 February 2024.
    day += DaysOfYearBefore(year, month);
    --year;
    if (year < 1900) return -1;
  }
  if (day > 400LL * 366) {
    // Skip whole 400-year cycles first so that absurd values end quickly.
    long long cycles = day / 146097 - 1;
    if (cycles > 0) {
      day -= cycles * 146097;
      year += cycles * 400;
    }
  }
  while (day > DaysInMonth(year, month)) {
    day -= DaysInMonth(year, month);
    if (++month == 12) {
      month = 0;
      ++year;
    }
  }
  if (year - 1900 > INT_MAX) return -1;
  // Stored before the 1970 test, so AddMsToSystemTime gets a carried date for 1969 too, although
  // the result is -1.
  tm->tm_year = static_cast<int>(year - 1900);
  tm->tm_mon = month;
  tm->tm_mday = static_cast<int>(day);
  if (year < 1970) return -1;
  long long days = 365 * (year - 1970);
  for (long long y = 1970; y < year; ++y)
    if (IsLeap(y)) ++days;
  int yday = 0;
  for (int m = 0; m < month; ++m) yday += DaysInMonth(year, m);
  yday += static_cast<int>(day) - 1;
  days += yday;
  tm->tm_yday = yday;
  // Day 0, 1 January 1970, was a Thursday: 4 when Sunday is 0.
  tm->tm_wday = static_cast<int>((days + 4) % 7);
  long long secs = days * 86400 + tm->tm_hour * 3600LL + tm->tm_min * 60LL + tm->tm_sec;
  if (secs < 0 || days > (LLONG_MAX / 86400) - 1) return -1;
  return secs;
}

long long SystemTimeToMs(const SYSTEMTIME* st) {
  if (!st) return -1;
  std::tm tm{};
  SystemTimeToTm(st, &tm);
  return MakeUtcTime(&tm) * 1000 + st->wMilliseconds;
}

void AddMsToSystemTime(const SYSTEMTIME* from, int ms, SYSTEMTIME* to) {
  if (!from || !to) return;
  std::tm tm{};
  SystemTimeToTm(from, &tm);
  // 200 ms plus -500 gives -300, which becomes 700 with one second borrowed.
  int millis = from->wMilliseconds + ms;
  NormalizeTimeField(&tm.tm_sec, &millis, 1000);
  MakeUtcTime(&tm);
  TmToSystemTime(&tm, to);
  to->wMilliseconds = static_cast<WORD>(millis);
}

void DelayMs(int ms) {
  if (ms <= 0) return;
  ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(ms);
  // The clock is read again after each Sleep, so an early wake-up only leads to another, shorter
  // sleep.
  for (ULONGLONG now = GetTickCount64(); now < end; now = GetTickCount64()) Sleep(static_cast<DWORD>(end - now));
}
