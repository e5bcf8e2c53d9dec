#include "simulation/SimClock.h"

#include <ctime>

#include "comm/time/TimeUtils.h"
#include "simulation/SimControlState.h"

const char16_t* const g_strDayNames[7] = {u"Sunday",   u"Monday", u"Tuesday", u"Wednesday",
                                          u"Thursday", u"Friday", u"Saturday"};
const char16_t* const g_strMonthNames[12] = {u"January", u"February", u"March",     u"April",
                                             u"May",     u"June",     u"July",      u"August",
                                             u"September", u"October", u"November", u"December"};

namespace {

const char16_t* DayName(WORD wDay) { return wDay < 7 ? g_strDayNames[wDay] : u""; }
const char16_t* MonthName(WORD wMonth) { return wMonth >= 1 && wMonth <= 12 ? g_strMonthNames[wMonth - 1] : u""; }

// 12-hour dial: PM hours above 12 lose 12, the others stay as they are.
int DialHour(WORD wHour) { return wHour > 12 && wHour <= 23 ? wHour - 12 : wHour; }
const char16_t* AmPm(WORD wHour) { return wHour < 12 || wHour > 23 ? u"AM" : u"PM"; }

const char16_t* const kChineseDayNames[7] = {u"星期日", u"星期一", u"星期二", u"星期三",
                                             u"星期四", u"星期五", u"星期六"};

}  // namespace

CString LongSimTimeText(const SYSTEMTIME& t, BOOL bChinese) {
  if (bChinese)
    return CString::Formatted(u"%d年%d月%d日 %s %s %d:%02d:%02d", t.wYear, t.wMonth, t.wDay,
                              t.wDayOfWeek < 7 ? kChineseDayNames[t.wDayOfWeek] : u"",
                              t.wHour < 12 || t.wHour > 23 ? u"上午" : u"下午", DialHour(t.wHour), t.wMinute,
                              t.wSecond);
  return CString::Formatted(u"%s, %s %d, %d %d:%02d:%02d %s", DayName(t.wDayOfWeek), MonthName(t.wMonth), t.wDay,
                            t.wYear, DialHour(t.wHour), t.wMinute, t.wSecond, AmPm(t.wHour));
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
  m_stPrevSimTime = m_stSimTime;
  m_stSimTime = *pTime;
  m_bSimTimeChanged = TRUE;
}

void CSimClock::FormatSimTime(CString& str, BOOL bShortMonth, int nMode) const {
  str.Empty();
  const SYSTEMTIME& t = m_stSimTime;
  switch (nMode) {
    case 0:
      str = LongSimTimeText(t, FALSE);
      break;
    case 1: {
      CString month(MonthName(t.wMonth));
      if (bShortMonth) month = month.Left(3);
      str.Format(u"%s %d, %d", month.GetString(), t.wDay, t.wYear);
      break;
    }
    case 2:
      str.Format(u"%d:%02d:%02d %s", DialHour(t.wHour), t.wMinute, t.wSecond, AmPm(t.wHour));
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
  const ULONGLONG nDue = (nNowMs - m_nStartMs) / SIM_CLOCK_PERIOD_MS;
  int nRun = 0;
  while (m_nPeriodsRun < nDue && m_bRunning) {
    ++m_nPeriodsRun;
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
  if (m_stSimTime.wMilliseconds >= 1000) {
    m_stSimTime.wSecond = static_cast<WORD>(m_stSimTime.wSecond + 1);
    std::tm tm{};
    SystemTimeToTm(&m_stSimTime, &tm);
    MakeUtcTime(&tm);
    TmToSystemTime(&tm, &m_stSimTime);  // milliseconds 0
  }
  if (m_pControl->IsSteppingByCycles()) {
    const long long nSince = SystemTimeToMs(&m_stSimTime) - SystemTimeToMs(&m_stLastCycleStep);
    if (nSince >= SIM_CLOCK_PERIOD_MS) {
      m_stLastCycleStep = m_stSimTime;
      return m_pControl->OnClockTick(m_pDoc, m_stSimTime);
    }
  }
  return FALSE;
}
