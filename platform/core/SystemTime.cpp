/*
 * Supplies local time, a monotonic millisecond counter and a sleep from the standard library.
 * GetLocalTime asks the replacement source first, if one is set, and otherwise splits the system
 * clock with localtime_r; g_sourceMutex guards the source against being replaced meanwhile.
 */
#include "platform/core/SystemTime.h"

#include <chrono>
#include <ctime>
#include <mutex>
#include <thread>

namespace {
std::mutex g_sourceMutex;
std::function<void(SYSTEMTIME*)>& Source() {
  static std::function<void(SYSTEMTIME*)> f;
  return f;
}
}  // namespace

void GetLocalTime(SYSTEMTIME* st) {
  if (!st) return;
  {
    // The lock is held while the source runs, so a source must not call GetLocalTime or
    // SetLocalTimeSource itself.
    std::lock_guard<std::mutex> lock(g_sourceMutex);
    if (Source()) {
      Source()(st);
      return;
    }
  }
  auto now = std::chrono::system_clock::now();
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  std::time_t t = static_cast<std::time_t>(ms / 1000);
  std::tm tm{};
  localtime_r(&t, &tm);
  st->wYear = static_cast<WORD>(tm.tm_year + 1900);
  st->wMonth = static_cast<WORD>(tm.tm_mon + 1);
  st->wDayOfWeek = static_cast<WORD>(tm.tm_wday);
  st->wDay = static_cast<WORD>(tm.tm_mday);
  st->wHour = static_cast<WORD>(tm.tm_hour);
  st->wMinute = static_cast<WORD>(tm.tm_min);
  // tm_sec may be 60 in a leap second, which becomes 0.
  st->wSecond = static_cast<WORD>(tm.tm_sec % 60);
  st->wMilliseconds = static_cast<WORD>(ms % 1000);
}

void SetLocalTimeSource(std::function<void(SYSTEMTIME*)> source) {
  std::lock_guard<std::mutex> lock(g_sourceMutex);
  Source() = std::move(source);
}

ULONGLONG GetTickCount64() {
  return static_cast<ULONGLONG>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                    std::chrono::steady_clock::now().time_since_epoch())
                                    .count());
}

// Keeps the low 32 bits, so it wraps after about 49.7 days; an unsigned difference survives one
// wrap: 5 - 4294967290 gives 11.
DWORD GetTickCount() { return static_cast<DWORD>(GetTickCount64()); }

void Sleep(DWORD ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
