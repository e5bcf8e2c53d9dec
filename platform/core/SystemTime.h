// SYSTEMTIME and the local clock. Tests can replace the clock.
#pragma once

#include <functional>

#include "platform/core/Types.h"

struct SYSTEMTIME {
  WORD wYear;
  WORD wMonth;      // 1-12
  WORD wDayOfWeek;  // 0-6, Sunday 0
  WORD wDay;
  WORD wHour;
  WORD wMinute;
  WORD wSecond;
  WORD wMilliseconds;
};

inline bool operator==(const SYSTEMTIME& a, const SYSTEMTIME& b) {
  return a.wYear == b.wYear && a.wMonth == b.wMonth && a.wDayOfWeek == b.wDayOfWeek && a.wDay == b.wDay &&
         a.wHour == b.wHour && a.wMinute == b.wMinute && a.wSecond == b.wSecond &&
         a.wMilliseconds == b.wMilliseconds;
}
inline bool operator!=(const SYSTEMTIME& a, const SYSTEMTIME& b) { return !(a == b); }

// The computer's local date and time (no offset is applied afterwards).
void GetLocalTime(SYSTEMTIME* st);

// Replaces the source of GetLocalTime (tests, reproducible images); an empty
// function restores the real clock.
void SetLocalTimeSource(std::function<void(SYSTEMTIME*)> source);

// Milliseconds on a monotonic clock, for time-outs and elapsed times.
ULONGLONG GetTickCount64();
DWORD GetTickCount();

// Sleeps the calling thread (never busy-waits).
void Sleep(DWORD ms);
