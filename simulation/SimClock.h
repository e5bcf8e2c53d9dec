// The simulated clock of one program window: a local date and time that
// advances by exactly 25 ms per period while simulation mode is on, and that
// the user can set. Window-free: the child frame owns one and drives it from a
// window timer on the user-interface thread; tests drive it directly.
//
// The periods are measured on a monotonic clock: Poll(now) runs every whole
// 25 ms period that elapsed since the clock was started, however late the
// timer message arrives, so simulated time neither drifts nor tears (all of it
// runs on the one thread that also evaluates the blocks).
#pragma once

#include <functional>

#include "platform/core/Core.h"
#include "platform/core/SystemTime.h"

class CFenraDoc;
class CSimControlState;

constexpr int SIM_CLOCK_PERIOD_MS = 25;

// The long date and time line of the Set Clock dialog, minutes and seconds
// in two digits: "Monday, March 4, 2024 1:07:09 PM". With bInterfaceLanguage
// its pattern and words are the interface language's (the model's text
// table, CoreText); without, the English ones.
CString LongSimTimeText(const SYSTEMTIME& t, BOOL bInterfaceLanguage);

class CSimClock {
 public:
  // Both times start at the computer's local time.
  CSimClock();

  SYSTEMTIME* GetSimTime(SYSTEMTIME* pTime) const;
  SYSTEMTIME* GetPrevSimTime(SYSTEMTIME* pTime) const;
  // The user sets the clock: the previous time is kept and the next drawing
  // pass moves the function blocks' start stamps by the jump.
  void SetSimTime(const SYSTEMTIME* pTime);
  // A step by cycles begins now.
  void ResetCycleStepTime() { m_stLastCycleStep = m_stSimTime; }
  // Text forms: 0 long date and time, 1 date (short month names with
  // bShortMonth), 2 time of day, 3 twelve digits; any other mode: empty.
  void FormatSimTime(CString& str, BOOL bShortMonth, int nMode) const;

  // Starts counting periods at the monotonic time nNowMs and sets both times
  // to the computer's local time.
  void Start(ULONGLONG nNowMs);
  void Stop() { m_bRunning = FALSE; }
  BOOL IsRunning() const { return m_bRunning; }

  // Runs every whole period elapsed up to the monotonic time nNowMs (each one
  // as OnPeriod); returns how many ran. Nothing while stopped. After each
  // period, afterPeriod (when given) learns whether the period needs an
  // evaluation pass of its own: one that counted a cycle of a step by
  // cycles, or any period of a step by time. So a step runs exactly its
  // passes however late and bunched the timer messages come.
  int Poll(ULONGLONG nNowMs, const std::function<void(BOOL bOwnPass)>& afterPeriod = {});

  // One period: the clock moves on by 25 ms (a second that reaches 1000 ms
  // carries into the date; the excess milliseconds are dropped), then, while
  // the attached control state steps by cycles and at least 25 ms passed since
  // the last cycle step, one cycle step on the attached document. Nothing
  // without an attached control state (simulation mode off).
  // TRUE when the period counted a cycle of a step by cycles.
  BOOL OnPeriod();

  // What a period works on: the Simulation Control state and the document
  // (both NULL outside simulation mode).
  void Attach(CSimControlState* pControl, CFenraDoc* pDoc) {
    m_pControl = pControl;
    m_pDoc = pDoc;
  }
  CSimControlState* GetControlState() const { return m_pControl; }

  // Set by SetSimTime; the drawing pass reads and clears it.
  BOOL m_bSimTimeChanged = FALSE;

 private:
  SYSTEMTIME m_stSimTime;
  SYSTEMTIME m_stPrevSimTime;
  SYSTEMTIME m_stLastCycleStep = {};
  BOOL m_bRunning = FALSE;
  ULONGLONG m_nStartMs = 0;
  ULONGLONG m_nPeriodsRun = 0;
  CSimControlState* m_pControl = nullptr;
  CFenraDoc* m_pDoc = nullptr;
};
