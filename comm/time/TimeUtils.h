// Conversions between SYSTEMTIME, broken-down times and milliseconds since
// 1970, calendar-correct addition of milliseconds, and waiting. No time zone
// or daylight-saving offset is ever applied.
#pragma once

#include <ctime>

#include "platform/core/SystemTime.h"
#include "platform/core/Types.h"

BOOL SystemTimeToTm(const SYSTEMTIME* st, std::tm* tm);
BOOL TmToSystemTime(const std::tm* tm, SYSTEMTIME* st);
// Carries an out-of-range field into the next larger one; the field ends in
// 0..range-1 and the total, counted in the field's unit, is unchanged.
void NormalizeTimeField(int* higher, int* field, int range);
// Normalises the record in place; seconds since 1970, or -1 (before 1970 or overflow).
long long MakeUtcTime(std::tm* tm);
// MakeUtcTime of the record x 1000 + milliseconds.
long long SystemTimeToMs(const SYSTEMTIME* st);
// to := from + ms (ms may be negative).
void AddMsToSystemTime(const SYSTEMTIME* from, int ms, SYSTEMTIME* to);
// Waits ms milliseconds on the monotonic clock; the thread sleeps meanwhile.
void DelayMs(int ms);
