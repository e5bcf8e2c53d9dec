// Simulation steps of the calendar blocks: the weekly timer switches by its
// three cams and the day and time of the simulated clock, the yearly timer by
// two dates of the simulated year (or two days of every month). The
// astronomical clock computes nothing on the PC (the default step).
#include <algorithm>

#include "blocks/BlockDocument.h"
#include "blocks/BlockTime.h"
#include "blocks/EvalValue.h"
#include "blocks/Evaluation.h"
#include "blocks/SimContext.h"
#include "comm/time/TimeUtils.h"

namespace {

constexpr int kMinutesPerDay = 24 * 60;

// The simulated time of the step: the frame's clock, else the active window's.
void ReadSimTime(CSimContext* pView, SYSTEMTIME* pst) {
  if (pView)
    pView->GetSimTime(pst);
  else
    GetActiveSimTime(pst);
}

// Day of the week of a simulated time, 0 = Sunday. A day-of-week field out of
// range is worked out from the date (1 January 1970 was a Thursday).
int DayOfWeek(const SYSTEMTIME& st) {
  if (st.wDayOfWeek < 7) return st.wDayOfWeek;
  const long long ms = SystemTimeToMs(&st);
  if (ms < 0) return 0;
  return static_cast<int>((ms / 86400000 + 4) % 7);
}

// One cam of the weekly timer, its times as minutes of the day. Hours and
// minutes that a file may carry out of range are held to a time of day.
struct Cam {
  BOOL bDay[WT_DAYS_PER_WEEK];
  BOOL bOn;
  BOOL bOff;
  int nOn;
  int nOff;

  Cam(const CBlockTime& b, int c) {
    BOOL bAnyDay = FALSE;
    for (int d = 0; d < WT_DAYS_PER_WEEK; ++d) {
      bDay[d] = b.m_nCamDays[c][d] != 0;
      bAnyDay = bAnyDay || bDay[d];
    }
    bOn = !b.m_bCamOnDisabled[c] && bAnyDay;
    bOff = !b.m_bCamOffDisabled[c] && bAnyDay;
    nOn = MinuteOf(b.m_nCamOn[c]);
    nOff = MinuteOf(b.m_nCamOff[c]);
  }
  static int MinuteOf(const int hm[2]) { return std::clamp(hm[0], 0, 23) * 60 + std::clamp(hm[1], 0, 59); }

  BOOL TakesPart() const { return bOn || bOff; }
  BOOL Both() const { return bOn && bOff; }
  // The last event of an active day: its state and minute.
  void LastEvent(int* pState, int* pMinute) const {
    const BOOL bOnLast = Both() ? nOff < nOn : bOn;
    *pState = bOnLast ? 1 : 0;
    *pMinute = bOnLast ? nOn : nOff;
  }
  // The latest event of today at or before minute nNow; FALSE when none.
  BOOL EventUpTo(int nNow, int* pState, int* pMinute) const {
    if (Both() && nOff < nOn) {
      if (nNow < nOff) return FALSE;
      *pState = nNow >= nOn ? 1 : 0;
    } else if (Both()) {
      if (nNow < nOn) return FALSE;
      *pState = nNow < nOff ? 1 : 0;
    } else if (bOn) {
      if (nNow < nOn) return FALSE;
      *pState = 1;
    } else {
      if (nNow < nOff) return FALSE;
      *pState = 0;
    }
    *pMinute = *pState ? nOn : nOff;
    return TRUE;
  }
  // The state that runs into minute nNow from an event later today; FALSE
  // when the day holds no event after nNow.
  BOOL StateBefore(int nNow, int* pState, int* pMinute) const {
    if (Both() && nOff < nOn) {
      if (nNow >= nOff) return FALSE;
      *pState = 1;
    } else if (Both()) {
      if (nNow >= nOn) return FALSE;
      *pState = 0;
    } else if (bOn) {
      if (nNow >= nOn) return FALSE;
      *pState = 1;
    } else {
      if (nNow >= nOff) return FALSE;
      *pState = 0;
    }
    *pMinute = *pState ? nOn : nOff;
    return TRUE;
  }
};

}  // namespace

// ---- weekly timer -------------------------------------------------------------------

// The state of the latest event over all cams at or before now in the week
// Sunday 00:00 .. Saturday 23:59; before the first event of the week, the
// state of the week's last event, as if the week ran on from its end.
int CBlockWT::StateAt(int nDay, int nMinute) const {
  const int t = std::clamp(nDay, 0, WT_DAYS_PER_WEEK - 1);
  const int now = std::clamp(nMinute, 0, kMinutesPerDay - 1);
  const Cam cams[WT_CAM_COUNT] = {Cam(*this, 0), Cam(*this, 1), Cam(*this, 2)};
  if (std::none_of(std::begin(cams), std::end(cams), [](const Cam& c) { return c.TakesPart(); })) return 0;

  // Look back from now to Sunday 00:00; on the same day a later cam wins a tie.
  int nBestDay = 0, nBestMinute = 0, nState = 0;
  BOOL bFound = FALSE;
  for (const Cam& cam : cams) {
    if (!cam.TakesPart()) continue;
    for (int d = t; d >= 0; --d) {
      if (!cam.bDay[d]) continue;
      if (d < nBestDay) break;
      int s = 0, m = 0;
      if (d == t) {
        if (!cam.EventUpTo(now, &s, &m)) continue;
      } else {
        cam.LastEvent(&s, &m);
      }
      if (d > nBestDay || m >= nBestMinute) {
        nState = s;
        nBestMinute = m;
      }
      nBestDay = d;
      bFound = TRUE;
      break;
    }
  }
  if (bFound) return nState;

  // Nothing up to now this week: the state that the last event of the week
  // leaves. A cam's walk ends at its first active day before the last day
  // that the cams before it reached.
  nState = 0;
  int nLastMinute = 0, nLastDay = t;
  for (const Cam& cam : cams) {
    if (!cam.TakesPart()) continue;
    for (int d = t; d < WT_DAYS_PER_WEEK; ++d) {
      if (!cam.bDay[d]) continue;
      if (d < nLastDay) break;
      int s = 0, m = 0;
      if (d == t) {
        if (cam.StateBefore(now, &s, &m) && m >= nLastMinute) {
          nState = s;
          nLastMinute = m;
        }
      } else {
        cam.LastEvent(&s, &m);
        if (d != nLastDay || m >= nLastMinute) {
          nState = s;
          nLastMinute = m;
        }
      }
      nLastDay = d;
    }
  }
  return nState;
}

BOOL CBlockWT::Simulate(CSimContext* pView) {
  SYSTEMTIME now;
  ReadSimTime(pView, &now);
  valueblock::SetOutput(this, StateAt(DayOfWeek(now), now.wHour * 60 + now.wMinute));
  return TRUE;
}

// ---- yearly timer -------------------------------------------------------------------

// A date that does not exist in the year (29 February of a common year,
// 31 April) runs on into the next month, as the clock arithmetic counts it.
// Months and days outside 1..12 and 1..31, which only a file can carry, are
// held within those ranges.
int CBlockYT::StateAt(const SYSTEMTIME& st) const {
  if (m_nOptC) {  // monthly: only the day of the month counts
    const int nOnDay = std::clamp(m_nTime1Low, 1, 31);
    const int nOffDay = std::clamp(m_nTime2Low, 1, 31);
    const int d = st.wDay;
    if (nOnDay == nOffDay) return 0;
    if (nOnDay < nOffDay) return nOnDay <= d && d < nOffDay ? 1 : 0;
    return d >= nOnDay || d < nOffDay ? 1 : 0;
  }
  auto secondsOf = [&st](int nMonth, int nDay) {
    SYSTEMTIME moment = st;
    moment.wMonth = static_cast<WORD>(std::clamp(nMonth, 1, 12));
    moment.wDay = static_cast<WORD>(std::clamp(nDay, 1, 31));
    moment.wHour = moment.wMinute = moment.wSecond = moment.wMilliseconds = 0;
    return SystemTimeToMs(&moment) / 1000;
  };
  const long long n = SystemTimeToMs(&st) / 1000;
  const long long on = secondsOf(m_nTime1High, m_nTime1Low);
  const long long off = secondsOf(m_nTime2High, m_nTime2Low);
  if (on == off) return 0;
  if (on < off) return on <= n && n < off ? 1 : 0;
  return n >= on || n < off ? 1 : 0;  // the period runs over the new year
}

BOOL CBlockYT::Simulate(CSimContext* pView) {
  m_nValueTextState = -3;  // the date text follows the clock in every pass
  SYSTEMTIME now;
  ReadSimTime(pView, &now);
  valueblock::SetOutput(this, StateAt(now));
  return TRUE;
}

// ---- value strip of the timer family ----------------------------------------------

void CBlockTime::DrawValue(CDC* pDC, CSimContext* pView) {
  if (!pDC) return;
  const double dWidths = IsKindOf(RUNTIME_CLASS(CBlockYT)) ? 3.0 : 1.5;
  const int x = m_ptPos.x;
  const int y = m_ptPos.y + m_nHeight;
  const RECT box = {x, y + 2, x + static_cast<int>(m_nWidth * dWidths), y + 14};
  DrawValueStrip(pDC, box, &m_strValueText, nullptr);
}
