/*
 * Keeps a simulated date and time that advances in fixed periods, and formats it as text. Start
 * sets it to the local time and notes the caller's millisecond count; Poll then works out how many
 * periods are due and runs each through OnPeriod. That moves the time on and, while stepping by
 * cycles, hands the tick to the attached control state. With no control state attached, periods
 * are still counted but the time stands still.
 */
#include "simulation/SimClock.h"

#include <ctime>

#include "comm/time/TimeUtils.h"
#include "platform/core/CoreText.h"
#include "simulation/SimControlState.h"

namespace {

using namespace coretext;

// A word of the model's text table: the interface language's, or the English one.
CString Word(UINT nId, BOOL bInterfaceLanguage) {
  return bInterfaceLanguage ? CoreText(nId) : CString(CoreTextEnglish(nId));
}
// Day 0 is Sunday and the text ids run consecutively from there; a day above 6 gives an empty
// string.
CString DayName(WORD wDay, BOOL bInterfaceLanguage) {
  return wDay < 7 ? Word(SIMTIME_SUNDAY + wDay, bInterfaceLanguage) : CString();
}
CString MonthName(WORD wMonth, BOOL bInterfaceLanguage) {
  return wMonth >= 1 && wMonth <= 12 ? Word(SIMTIME_JANUARY + wMonth - 1, bInterfaceLanguage) : CString();
}

// 12-hour dial: PM hours above 12 lose 12, the others stay as they are.
int DialHour(WORD wHour) { return wHour > 12 && wHour <= 23 ? wHour - 12 : wHour; }
CString AmPm(WORD wHour, BOOL bInterfaceLanguage) {
  return Word(wHour < 12 || wHour > 23 ? SIMTIME_AM : SIMTIME_PM, bInterfaceLanguage);
}

}  // namespace

CString LongSimTimeText(const SYSTEMTIME& t, BOOL bInterfaceLanguage) {
  CString line = Word(SIMTIME_LONG_LINE, bInterfaceLanguage);
  const std::pair<const char16_t*, CString> fields[] = {
      {u"{weekday}", DayName(t.wDayOfWeek, bInterfaceLanguage)},
      {u"{month}", MonthName(t.wMonth, bInterfaceLanguage)},
      {u"{day}", CString::Formatted(u"%d", t.wDay)},
      {u"{year}", CString::Formatted(u"%d", t.wYear)},
      {u"{hour}", CString::Formatted(u"%d", DialHour(t.wHour))},
      {u"{minute}", CString::Formatted(u"%02d", t.wMinute)},
      {u"{second}", CString::Formatted(u"%02d", t.wSecond)},
      {u"{ampm}", AmPm(t.wHour, bInterfaceLanguage)},
  };
  // The table's line decides where each field stands, so word order can differ between languages.
  for (const auto& [field, text] : fields) line.Replace(field, text.GetString());
  return line;
}

CSimClock::CSimClock() {
  GetLocalTime(&m_stSimTime);
  m_stPrevSimTime = m_stSimTime;
}

SYSTEMTIME* CSimClock::GetSimTime(SYSTEMTIME* pTime) const {
  if (pTime) *pTime = m_stSimTime;
  return pTime;
}

SYSTEMTIME* CSimClock::GetPrevSimTime(SYSTEMTIME* pTime) const {
  if (pTime) *pTime = m_stPrevSimTime;
  return pTime;
}

void CSimClock::SetSimTime(const SYSTEMTIME* pTime) {
  if (!pTime) return;
  // The replaced time becomes the previous time; OnPeriod leaves that one alone, so ordinary ticks
  // do not alter it.
  m_stPrevSimTime = m_stSimTime;
  m_stSimTime = *pTime;
  m_bSimTimeChanged = TRUE;
}

// Names are the English ones in every mode, and an unknown mode leaves str empty. Mode 2 turns
// 14:05:09 into 2:05:09 plus the PM word; mode 3 writes twelve digits, with year 2024 as 24.
void CSimClock::FormatSimTime(CString& str, BOOL bShortMonth, int nMode) const {
  str.Empty();
  const SYSTEMTIME& t = m_stSimTime;
  switch (nMode) {
    case 0:
      str = LongSimTimeText(t, FALSE);
      break;
    case 1: {
      CString month(MonthName(t.wMonth, FALSE));
      if (bShortMonth) month = month.Left(3);
      str.Format(u"%s %d, %d", month.GetString(), t.wDay, t.wYear);
      break;
    }
    case 2:
      str.Format(u"%d:%02d:%02d %s", DialHour(t.wHour), t.wMinute, t.wSecond, AmPm(t.wHour, FALSE).GetString());
      break;
    case 3:
      str.Format(u"%02d%02d%02d%02d%02d%02d", t.wYear % 100, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond);
      break;
    default:
      break;
  }
}

void CSimClock::Start(ULONGLONG nNowMs) {
  m_bRunning = TRUE;
  m_nStartMs = nNowMs;
  m_nPeriodsRun = 0;
  GetLocalTime(&m_stSimTime);
  m_stPrevSimTime = m_stSimTime;
}

int CSimClock::Poll(ULONGLONG nNowMs, const std::function<void(BOOL bOwnPass)>& afterPeriod) {
  if (!m_bRunning || nNowMs < m_nStartMs) return 0;
  // Counted from Start rather than from the last call, so fractions of a period are not lost. With
  // 25 ms periods, a call at 60 ms brings the total to 2 and one at 80 ms runs a third.
  const ULONGLONG nDue = (nNowMs - m_nStartMs) / SIM_CLOCK_PERIOD_MS;
  int nRun = 0;
  // m_bRunning is tested each round so that stopping the clock from the callback ends the
  // catch-up.
  while (m_nPeriodsRun < nDue && m_bRunning) {
    ++m_nPeriodsRun;
    // Read before OnPeriod and the callback, so it reflects the step state in which the period
    // began.
    const BOOL bTimeStep =
        m_pControl && m_pControl->m_nStepMode == STEP_ACTIVE && m_pControl->m_nStepUnit != STEP_UNIT_CYCLES;
    const BOOL bCounted = OnPeriod();
    ++nRun;
    if (afterPeriod) afterPeriod(bTimeStep || bCounted);
  }
  return nRun;
}

BOOL CSimClock::OnPeriod() {
  if (!m_pControl) return FALSE;
  m_stSimTime.wMilliseconds = static_cast<WORD>(m_stSimTime.wMilliseconds + SIM_CLOCK_PERIOD_MS);
  // 975 + 25 reaches 1000 and adds a second; the trip through tm carries second 60 into the minute
  // and beyond.
  if (m_stSimTime.wMilliseconds >= 1000) {
    m_stSimTime.wSecond = static_cast<WORD>(m_stSimTime.wSecond + 1);
    std::tm tm{};
    SystemTimeToTm(&m_stSimTime, &tm);
    MakeUtcTime(&tm);
    TmToSystemTime(&tm, &m_stSimTime);  // milliseconds 0
  }
  if (m_pControl->IsSteppingByCycles()) {
    // A tick counts only when the simulated time is at least one period past the last counted one.
    const long long nSince = SystemTimeToMs(&m_stSimTime) - SystemTimeToMs(&m_stLastCycleStep);
    if (nSince >= SIM_CLOCK_PERIOD_MS) {
      m_stLastCycleStep = m_stSimTime;
      return m_pControl->OnClockTick(m_pDoc, m_stSimTime);
    }
  }
  return FALSE;
}
