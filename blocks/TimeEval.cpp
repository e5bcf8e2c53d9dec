/*
 * Evaluates the timer blocks, one simulation pass at a time. A typical Simulate reads the inputs,
 * acts on their edges, then compares the simulated time since m_stStart with a limit taken from
 * the block's own fields or from a referenced block, and switches the output once the limit is
 * passed. m_nValueTextState links evaluation to display: -2 (an input changed), -3 (time is
 * running) and 4 (a setting changed) make UpdateValueText rebuild the text, which puts the state
 * back to -1. SimulateAndDraw runs the evaluation before the drawing, so the picture shows the new
 * output.
 */
#include "blocks/TimeEval.h"

#include <algorithm>
#include <cmath>

#include "blocks/BlockDocument.h"
#include "blocks/Evaluation.h"
#include "blocks/SimContext.h"
#include "comm/time/TimeUtils.h"
#include "platform/core/Random.h"

// Indexed by a time base that has passed ValidTimeBase. A row holds the largest value accepted
// from a reference and the milliseconds of one unit: 7000 in base 1 is cut to 5999 and becomes
// 5,999,000 ms.
const RefTimeLimit RefTimeTable[3] = {{5999, 60000}, {5999, 1000}, {99990, 1}};

// Negative values become 0 here, so a limit made from a reference is not below 0 ms. NaN must go
// before the clamp, which would hand it back unchanged; a NaN limit makes the comparison in
// UpdateTimeParam false, and the delay would not end.
double RefValueToMs(double dValue, int nBase) {
  if (std::isnan(dValue)) dValue = 0.0;  // a value that is no number counts as 0
  const RefTimeLimit& lim = RefTimeTable[ValidTimeBase(nBase)];
  return std::clamp(dValue, 0.0, static_cast<double>(lim.nLargest)) * lim.nMsPerUnit;
}

// Cuts at the top alone: -5 in base 1 stays negative and gives -5000 ms. GetWarningTimes and
// PickDelay use this form, so times below 0 can reach their arithmetic.
double RefValueToMsTopOnly(double dValue, int nBase) {
  if (std::isnan(dValue)) dValue = 0.0;
  const RefTimeLimit& lim = RefTimeTable[ValidTimeBase(nBase)];
  return std::min(dValue, static_cast<double>(lim.nLargest)) * lim.nMsPerUnit;
}

namespace {

// The fields are widened to double before the multiplication, so large values cannot overflow an
// int. With 60 low units per high unit and 1000 ms per low unit, low 30 and high 2 give (30 + 120)
// * 1000 = 150,000 ms.
double TimeValueMs(int nLow, int nHigh, int nBase) {
  const TimeBase& tb = GetTimeBase(nBase);
  return (static_cast<double>(nLow) + static_cast<double>(nHigh) * tb.nLowPerHigh) * tb.nMsPerLow;
}

}  // namespace

double TimeParamMs(const CBlockObj* pBlock, int nParam) {
  switch (nParam) {
    case 1:
      return TimeValueMs(pBlock->m_nTime1Low, pBlock->m_nTime1High, pBlock->m_nTime1Base);
    case 2:
      return TimeValueMs(pBlock->m_nTime2Low, pBlock->m_nTime2High, pBlock->m_nTime2Base);
    case 3:
      // Parameters 3 and 4 have no base of their own and are read in the base of parameter 2.
      return TimeValueMs(pBlock->m_nTime3Low, pBlock->m_nTime3High, pBlock->m_nTime2Base);
    case 4:
      return TimeValueMs(pBlock->m_nTime4Low, pBlock->m_nTime4High, pBlock->m_nTime2Base);
    default:
      return 0.0;
  }
}

// ---- what a step asks of the pass ---------------------------------------------

namespace {

constexpr COLORREF kColourOn = RGB(255, 0, 0);
constexpr COLORREF kColourOff = RGB(0, 0, 255);

long long MsOf(const SYSTEMTIME& st) { return SystemTimeToMs(&st); }

// Simulated time of the running pass, in ms: every time test of a pass
// compares with it.
long long PassNowMs(CSimContext* pView) {
  if (pView) return pView->GetSimNowMs();
  SYSTEMTIME st;
  GetActiveSimTime(&st);
  return MsOf(st);
}

// Simulated ms from a start stamp to the running pass.
double MsSince(CSimContext* pView, const SYSTEMTIME& stStart) {
  // Negative when the stamp is later than the time of the running pass.
  return static_cast<double>(PassNowMs(pView) - MsOf(stStart));
}

// The frame's simulated time, read afresh, for start stamps.
void GetFrameSimTime(CSimContext* pView, SYSTEMTIME* pst) {
  if (pView)
    pView->GetSimTime(pst);
  else
    GetActiveSimTime(pst);
}

// The run measures time: running without stepping, or stepping by a time unit.
BOOL IsSimClockCounting(CSimContext* pView) { return !pView || pView->IsClockCounting(); }

// The pre-warning stages of the stairway lighting and multiple function
// switches, once the off-delay has reached D = T - T! (at once when D < 0):
// stage 0 -> 1 switches the light off, stage 1 -> 2 (when bLightBack) on
// again. TRUE when the light is to toggle.
BOOL StepPrewarning(BYTE* pStage, double dD, double dValue, bool bLightBack) {
  // One call advances one stage at most, so switching off and on again takes at least two passes.
  // Stage 2 then holds until the caller clears it.
  if (dD >= 0.0 && dValue < dD) return FALSE;
  if (*pStage == 0) {
    *pStage = 1;
    return TRUE;
  }
  if (*pStage == 1 && bLightBack) {
    *pStage = 2;
    return TRUE;
  }
  return FALSE;
}

}  // namespace

// ---- CBlockTime ------------------------------------------------------------------

BOOL CBlockTime::IsPaused() const { return !IsPauseStampClear(m_stPause); }

double CBlockTime::RefParamValue(int nParam) {
  // Preset so that the value counts as 0 when GetRefValue writes nothing. Parameters are numbered
  // from 1, the reference slots from 0.
  double dValue = 0.0;
  GetRefValue(m_pRefBlock[nParam - 1], &dValue);
  return dValue;
}

double CBlockTime::ParamLimitMs(int nParam) {
  // Just parameters 1 and 2 have a reference base here; another number gives the limit 0. A
  // referenced block takes precedence over the constant fields.
  if (nParam != 1 && nParam != 2) return 0.0;
  if (m_pRefBlock[nParam - 1])
    return RefValueToMs(RefParamValue(nParam), nParam == 1 ? m_nRef1Base : m_nRef2Base);
  return TimeParamMs(this, nParam);
}

BOOL CBlockTime::ParamIsNonZero(int nParam) {
  if (m_pRefBlock[nParam - 1]) return RefParamValue(nParam) > 0.0;
  // The time base is left out: for fields that are not negative, a sum of 0 means no time in
  // whichever base.
  return nParam == 1 ? m_nTime1Low + m_nTime1High > 0 : m_nTime2Low + m_nTime2High > 0;
}

// Leaves m_dValue and m_dElapsedOffset alone. To count from zero, use Restart or clear them first,
// as StopTiming does.
void CBlockTime::StampStart(CSimContext* pView) {
  GetFrameSimTime(pView, &m_stStart);
  m_bRestampStart = 1;
}

void CBlockTime::StartTiming(CSimContext* pView) {
  m_bTiming = 1;
  StampStart(pView);
}

// Keeps m_dValue, which UpdateTimeParam has just set to the limit, so the finished time remains on
// display; StopTiming clears it.
void CBlockTime::EndTiming(int nOutput) {
  m_dElapsedOffset = 0.0;
  m_bTiming = 0;
  ChangeOutput(nOutput);
}

// Does not touch m_bTiming; a caller that opens a timed phase sets the flag itself.
void CBlockTime::Restart(CSimContext* pView) {
  StampStart(pView);
  m_dValue = 0.0;
  m_dElapsedOffset = 0.0;
}

void CBlockTime::StopTiming() {
  m_dElapsedOffset = 0.0;
  m_dValue = 0.0;
  m_bTiming = 0;
}

void CBlockTime::ChangeOutput(int nValue) {
  // Steps may call this in every pass: an unchanged output returns here, and the contacts of a
  // ladder diagram are updated on a real change alone.
  if (m_nOutput == nValue) return;
  m_nOutput = nValue;
  if (IsLadderDocument(GetDocument())) UpdateContacts();
}

BOOL CBlockTime::UpdateTimeParam(CSimContext* pView, int nWhich) {
  // A paused block reports no end and keeps its value and remaining time.
  if (IsPaused()) return FALSE;
  // While the clock is not counting, as in a step by cycles, the last value stands and is still
  // compared with the limit, which may have changed meanwhile.
  if (IsSimClockCounting(pView)) m_dValue = MsSince(pView, m_stStart) + m_dElapsedOffset;
  const double dLimit = ParamLimitMs(nWhich);
  BOOL bOver = FALSE;
  // The limit itself is not yet the end: with 1000 ms, an elapsed 1000 goes on and 1001 ends the
  // time. The value is then cut back to 1000, which leaves a remaining time of 0.
  if (dLimit < m_dValue) {
    m_dValue = dLimit;
    bOver = TRUE;
  }
  m_dRemaining = dLimit - m_dValue;
  return bOver;
}

// Keeps a finished timer's value in step with its setting. It returns 4 when the setting changed,
// which makes UpdateValueText rebuild the text; the unchanged codes 0 and 1 lie within -1..3 and
// leave the text alone.
int CBlockTime::ResolveTimeParam(int bFirst) {
  const int nUnchanged = bFirst ? 0 : 1;
  const int nParam = bFirst ? 1 : 2;
  if (!m_pRefBlock[nParam - 1]) {
    const int nBase = ValidTimeBase(bFirst ? m_nTime1Base : m_nTime2Base);
    const int nHigh = bFirst ? m_nTime1High : m_nTime2High;
    const int nLow = bFirst ? m_nTime1Low : m_nTime2Low;
    // One cache serves both parameters, so asking for the other one recomputes unless its fields
    // are equal. m_bCacheEmpty forces the first computation, when the cached fields mean nothing.
    if (!m_bCacheEmpty && nBase == m_nCacheBase && nHigh == m_nCacheHigh && nLow == m_nCacheLow) return nUnchanged;
    m_nCacheBase = nBase;
    m_nCacheHigh = nHigh;
    m_nCacheLow = nLow;
    m_dCacheMs = TimeValueMs(nLow, nHigh, nBase);
  } else {
    const int nBase = ValidTimeBase(bFirst ? m_nRef1Base : m_nRef2Base);
    const double dMs = RefValueToMs(RefParamValue(nParam), nBase);
    // A reference is compared by its limited milliseconds, so a change above the largest value
    // counts as none: 6000 and 7000 in base 1 both give 5,999,000.
    if (!m_bCacheEmpty && dMs == m_dCacheMs && nBase == m_nCacheBase) return nUnchanged;
    m_dCacheMs = dMs;
    m_nCacheBase = nBase;
    SplitTime(dMs, nBase, &m_nCacheHigh, &m_nCacheLow, FALSE);
  }
  m_bCacheEmpty = FALSE;
  // The time has already run out, so the new limit is shown as fully elapsed.
  m_dValue = m_dCacheMs;
  m_dRemaining = 0.0;
  return 4;
}

void CBlockTime::SimulateAndDraw(CSimContext* pView, CDC* pDC) {
  Simulate(pView);
  Draw(pView, pDC, TRUE, m_nOutput == 1 ? kColourOn : kColourOff);
  // CBlockWT blocks get no value text here.
  if (!IsKindOf(RUNTIME_CLASS(CBlockWT))) {
    UpdateValueText(pView);
    DrawValue(pDC, pView);
  }
  if (pView) pView->ShowCurrentValue(this);
}

void CBlockTime::UpdateValueText(CSimContext* pView) {
  // States -1 to 3 keep the existing text. Without this test the time would be formatted in every
  // pass, even for idle blocks.
  if (m_strValueText.IsEmpty() || m_nValueTextState < -1 || m_nValueTextState > 3) {
    FormatTime(pView, m_strValueText);
    m_nValueTextState = -1;
  }
}

// ---- on-delay ------------------------------------------------------------------

BOOL CBlockDPR::Simulate(CSimContext* pView) {
  // On-delay: the output follows a rise of the trigger after parameter 1 and drops at once when
  // the trigger falls, which also discards the time run so far.
  ReadInputs(pView);
  const int nTrigger = m_nPinValue[0];
  if (m_bPinChanged[0]) {
    if (nTrigger) {
      StartTiming(pView);
    } else {
      StopTiming();
      ChangeOutput(0);
    }
    m_nValueTextState = -2;
  }
  if (!nTrigger) return TRUE;
  // The output tells whether the delay is still running. Once it is 1, the display follows edits
  // of parameter 1 without timing again.
  if (m_nOutput == 0) {
    if (UpdateTimeParam(pView, 1)) EndTiming(1);
    m_nValueTextState = -3;
  } else {
    m_nValueTextState = ResolveTimeParam(1);
  }
  return TRUE;
}

// ---- off-delay -----------------------------------------------------------------

BOOL CBlockDDR::Simulate(CSimContext* pView) {
  ReadInputs(pView);
  const int nTrigger = m_nPinValue[0];
  const int nReset = m_nPinValue[1];
  // Reset wins over the trigger. Its edge clears the block once; while it is held, trigger edges
  // are not acted on.
  if (nReset) {
    if (m_bPinChanged[1]) {
      m_dValue = 0.0;
      m_bTiming = 0;
      ChangeOutput(0);
      m_nValueTextState = -2;
    }
    return TRUE;
  }
  if (m_bPinChanged[1]) {  // the reset was released
    // A trigger still held switches the output back on. With the trigger at 0 the output stays
    // off, and no off-delay starts from the release.
    ChangeOutput(nTrigger);
    m_nValueTextState = -2;
    return TRUE;
  }
  if (m_bPinChanged[0]) {
    if (!nTrigger) {
      // The output is still 1 from the time the trigger was held, so the timing below can run in
      // this same pass.
      StartTiming(pView);
    } else {
      StopTiming();
      ChangeOutput(1);
    }
    m_nValueTextState = -2;
  }
  if (!nTrigger && m_nOutput == 1) {
    if (UpdateTimeParam(pView, 1)) {
      StopTiming();
      ChangeOutput(0);
    }
    m_nValueTextState = -3;
  }
  return TRUE;
}

// ---- on-/off-delay ---------------------------------------------------------------

BOOL CBlockMPLR::Simulate(CSimContext* pView) {
  ReadInputs(pView);
  const int nTrigger = m_nPinValue[0];
  if (m_bPinChanged[0]) {
    if (nTrigger) {
      // Phase 0 is the on-delay and phase 1 the off-delay. m_bDone marks a completed off-delay,
      // after which the idle display shows parameter 2.
      m_bDone = 0;
      m_bTiming = 1;
      m_nPhase = 0;
      Restart(pView);
      ChangeOutput(0);  // a trigger during the off-delay switches off at once
    } else if (m_bTiming) {
      // The on-delay had not finished: no off-delay runs.
      StopTiming();
      m_nPhase = 0;
    } else {
      // m_bTiming is 0 here and stays 0 during the off-delay; what keeps that delay running is the
      // output being 1 while the trigger is 0.
      m_nPhase = 1;
      Restart(pView);
    }
    m_nValueTextState = -2;
  }
  if (nTrigger) {
    if (m_nOutput == 0) {
      if (UpdateTimeParam(pView, 1)) {
        ChangeOutput(1);
        m_bTiming = 0;
      }
      m_nValueTextState = -3;
    } else {
      m_nValueTextState = ResolveTimeParam(1);
    }
  } else if (m_nOutput == 1) {
    if (UpdateTimeParam(pView, 2)) {
      ChangeOutput(0);
      m_dElapsedOffset = 0.0;
      m_nPhase = 0;
      m_bDone = 1;
    }
    m_nValueTextState = -3;
  } else if (m_bDone) {
    m_nValueTextState = ResolveTimeParam(0);
  }
  return TRUE;
}

// ---- retentive on-delay ------------------------------------------------------------

BOOL CBlockPLR::Simulate(CSimContext* pView) {
  ReadInputs(pView);
  const int nTrigger = m_nPinValue[0];
  const BOOL bResetChanged = m_bPinChanged[1];
  // Reset is handled by level: as long as it is held, each pass restarts the time at zero and
  // keeps the output off.
  if (m_nPinValue[1]) {
    if (bResetChanged) m_nValueTextState = -2;
    m_bTiming = 0;
    Restart(pView);
    ChangeOutput(0);
    return TRUE;
  }
  // The level of the trigger starts the timing; its fall does not stop it.
  if (nTrigger && !m_bTiming && m_nOutput == 0) StartTiming(pView);
  // The test of the output above keeps a held trigger from starting a second delay after the first
  // is done; it takes a reset to begin again.
  if (m_bTiming) {
    if (UpdateTimeParam(pView, 1)) {
      ChangeOutput(1);
      m_bTiming = 0;
    }
    m_nValueTextState = -3;
  } else if (m_nOutput == 1) {
    m_nValueTextState = ResolveTimeParam(1);
  }
  // A released reset with nothing else to report must still refresh the text.
  if (bResetChanged && m_nValueTextState == -1) m_nValueTextState = -2;
  return TRUE;
}

// ---- wiping relay --------------------------------------------------------------------

BOOL CBlockCPG::Simulate(CSimContext* pView) {
  ReadInputs(pView);
  const int nTrigger = m_nPinValue[0];
  if (m_bPinChanged[0]) {
    // The output goes on with the trigger and off after parameter 1, or earlier if the trigger
    // falls. A trigger that stays on gives a single pulse, since timing starts on the edge.
    if (nTrigger) {
      StartTiming(pView);
      ChangeOutput(1);
    } else {
      StopTiming();
      ChangeOutput(0);
    }
    m_nValueTextState = -2;
  }
  if (!nTrigger) return TRUE;
  if (m_nOutput == 1) {
    if (UpdateTimeParam(pView, 1)) EndTiming(0);
    m_nValueTextState = -3;
  } else {
    m_nValueTextState = ResolveTimeParam(1);  // the pulse is over
  }
  return TRUE;
}

// ---- edge-triggered wiping relay ------------------------------------------------------

BOOL CBlockRPR::Simulate(CSimContext* pView) {
  ReadInputs(pView);
  const BOOL bResetChanged = m_bPinChanged[1];
  if (m_nPinValue[1]) {
    if (bResetChanged) m_nValueTextState = -2;
    ChangeOutput(0);
    m_dElapsedOffset = 0.0;
    m_dValue = 0.0;
    m_nPhase = 0;
    m_bTiming = 0;
    m_bDone = 0;
    return TRUE;
  }
  // Phase 1 is the interpulse time (parameter 2), phase 0 the pulse (parameter 1). A falling
  // trigger refreshes the text and leaves a running sequence alone.
  if (m_bPinChanged[0]) {
    if (m_nPinValue[0]) {
      // A sequence begins with the interpulse time.
      m_bTiming = 1;
      Restart(pView);
      ChangeOutput(0);
      m_nPhase = 1;
      m_nPulseIndex = -1;
      // Copied so that an edit of the count does not alter the sequence under way.
      m_nPulseTotal = m_nPulseCount;
      m_bDone = 1;
    }
    m_nValueTextState = -2;
  } else if (!m_bTiming) {
    // Idle, or just after a sequence: the output is forced to 0 here, which also ends a last pulse
    // left on because the interpulse time is zero.
    m_nPhase = 0;
    m_nPulseIndex = -1;
    ChangeOutput(0);
    if (m_bDone)
      m_nValueTextState = ResolveTimeParam(1);
    else
      StampStart(pView);
    return TRUE;
  } else {
    if (m_nPhase == 1) {
      if (UpdateTimeParam(pView, 2)) {
        // A zero pulse width leaves the output off, and a zero interpulse time below leaves it on
        // between pulses. The phases are still counted.
        if (ParamIsNonZero(1)) ChangeOutput(1);
        Restart(pView);
        m_nPhase = 0;
      }
    } else if (UpdateTimeParam(pView, 1)) {
      if (ParamIsNonZero(2)) ChangeOutput(0);
      StampStart(pView);
      m_nPhase = 1;
      m_dElapsedOffset = 0.0;
      // The index starts at -1 and is raised as each pulse ends. With a total of 2 it reads 0, 1
      // and 2 after the first three pulses, and the third ends the sequence.
      ++m_nPulseIndex;
      if (m_nPulseIndex < m_nPulseTotal)
        m_dValue = 0.0;
      else
        m_bTiming = 0;  // the sequence ends
    }
    m_nValueTextState = -3;
  }
  if (bResetChanged && m_nValueTextState == -1) m_nValueTextState = -2;
  return TRUE;
}

// ---- asynchronous pulse generator ------------------------------------------------------

BOOL CBlockAPG::Simulate(CSimContext* pView) {
  ReadInputs(pView);
  const int nEnable = m_nPinValue[0];
  const int nInvert = m_nPinValue[1];
  if (m_bPinChanged[0]) {
    if (nEnable) {
      m_bTiming = 1;
      Restart(pView);
      // Without a pulse width but with a pause, the pause comes first. These
      // are the constant fields, whatever the references.
      m_nPhase = (m_nTime1Low + m_nTime1High == 0 && m_nTime2Low + m_nTime2High > 0) ? 1 : 0;
    } else {
      // Must be noted before m_nPhase is cleared, or each stop would look like a stop within the
      // pulse.
      m_bStoppedInPulse = m_nPhase == 0 ? 1 : 0;
      StopTiming();
      m_nPhase = 0;
      ChangeOutput(0);
    }
    m_nValueTextState = -2;
  } else if (nEnable) {
    const double dW1 = m_pRefBlock[0] ? RefParamValue(1) : m_nTime1Low + m_nTime1High;
    const double dW2 = m_pRefBlock[1] ? RefParamValue(2) : m_nTime2Low + m_nTime2High;
    // With neither width set there is nothing to time, so the output holds its pulse level. The
    // text is refreshed once, when a remaining time is left over.
    if (dW1 + dW2 == 0.0) {
      Restart(pView);
      ChangeOutput(!nInvert);
      if (m_dRemaining != 0.0) {
        m_dRemaining = 0.0;
        m_nValueTextState = -3;
      }
    } else if (m_nPhase == 0) {
      if (UpdateTimeParam(pView, 1)) {
        // Without a pause the phase stays 0 and the pulse starts over, so the output does not
        // flicker.
        if (ParamIsNonZero(2)) {
          ChangeOutput(!m_nOutput);
          m_nPhase = 1;
        }
        Restart(pView);
      } else {
        // The level is set anew in each pass, so a change of the invert input takes effect in the
        // middle of a pulse or pause.
        ChangeOutput(!nInvert);
      }
      m_nValueTextState = -3;
    } else {
      if (UpdateTimeParam(pView, 2)) {
        ChangeOutput(!m_nOutput);
        Restart(pView);
        m_nPhase = 0;
      } else {
        ChangeOutput(nInvert ? 1 : 0);
      }
      m_nValueTextState = -3;
    }
  }
  m_bPinChanged[0] = 0;
  m_bPinChanged[1] = 0;
  return TRUE;
}

// ---- random generator ----------------------------------------------------------------

void CBlockRG::PickDelay(BOOL bOn) {
  CrtSrand(static_cast<UINT>(CrtRand()));
  const int nParam = bOn ? 1 : 2;
  double dLargest;
  if (m_pRefBlock[nParam - 1])
    dLargest = RefValueToMsTopOnly(RefParamValue(nParam), bOn ? m_nRef1Base : m_nRef2Base);
  else
    dLargest = TimeParamMs(this, nParam);
  // The draw lies from 0 up to, but not including, the largest time. The test for 0 is needed
  // because fmod by zero gives NaN, which must not reach the conversions to int.
  const double dDrawn = dLargest == 0.0 ? 0.0 : std::trunc(std::fmod(static_cast<double>(CrtRand()), dLargest));
  const int nSeconds = static_cast<int>(dDrawn * 0.001);
  // The delay is kept in whole hundredths of a second: 12345 ms is stored as 12 s and 34
  // hundredths, and UpdateTimeParam turns that into 12340 ms.
  const int nHundredths = static_cast<int>(dDrawn * 0.1) % 100;
  if (bOn) {
    m_nOnSeconds = nSeconds;
    m_nOnHundredths = nHundredths;
  } else {
    m_nOffSeconds = nSeconds;
    m_nOffHundredths = nHundredths;
  }
}

// Here a nonzero nWhich means the drawn on-delay and 0 the off-delay. Unlike CBlockTime's version
// it adds no elapsed offset, and reaching the limit is enough, so a drawn delay of 0 ends at once.
BOOL CBlockRG::UpdateTimeParam(CSimContext* pView, int nWhich) {
  if (IsPaused()) return FALSE;
  if (IsSimClockCounting(pView)) m_dValue = MsSince(pView, m_stStart);
  const double dLimit = nWhich ? 10.0 * (100.0 * m_nOnSeconds + m_nOnHundredths)
                               : 10.0 * (100.0 * m_nOffSeconds + m_nOffHundredths);
  BOOL bOver = FALSE;
  if (dLimit <= m_dValue) {
    m_dValue = static_cast<int>(dLimit);
    bOver = TRUE;
  }
  m_dRemaining = dLimit - m_dValue;
  return bOver;
}

BOOL CBlockRG::Simulate(CSimContext* pView) {
  ReadInputs(pView);
  if (m_bPinChanged[0]) {
    if (m_nPinValue[0]) {
      // A new delay is drawn on each edge, not while timing, so the limit stays fixed until the
      // trigger changes.
      PickDelay(TRUE);
      StartTiming(pView);
      m_dValue = 0.0;
      m_nPhase = 0;
      // A rise during the off-delay switches off at once and begins an on-delay.
      ChangeOutput(0);
    } else {
      PickDelay(FALSE);
      if (m_nOutput == 1) {
        m_dValue = 0.0;
        StartTiming(pView);
        m_nPhase = 1;
      } else {
        // The on-delay is cancelled; the output stays 0.
        m_dValue = 0.0;
        m_bTiming = 0;
      }
    }
    m_nValueTextState = -2;
  }
  if (m_bTiming) {
    BOOL bOver;
    if (m_nPhase == 0) {
      bOver = UpdateTimeParam(pView, 1);
      if (bOver) ChangeOutput(1);
    } else {
      bOver = UpdateTimeParam(pView, 0);
      if (bOver) {
        ChangeOutput(0);
        m_dValue = 0.0;
      }
    }
    if (bOver) m_bTiming = 0;
    m_nValueTextState = -3;
  }
  return TRUE;
}

// ---- stairway lighting switch -------------------------------------------------------------

void CBlockTime::GetWarningTimes(double* pT, double* pTW, double* pTWL) {
  // All three times are read in the base of parameter 2, taken from its reference if it has one. T
  // is the off-delay, TW the length of the warning and TWL the dark time within it.
  const int nBase = ValidTimeBase(m_pRefBlock[1] ? m_nRef2Base : m_nTime2Base);
  *pT = m_pRefBlock[1] ? RefValueToMsTopOnly(RefParamValue(2), nBase) : TimeParamMs(this, 2);
  *pTW = m_pRefBlock[2] ? RefValueToMsTopOnly(RefParamValue(3), nBase)
                        : TimeValueMs(m_nTime3Low, m_nTime3High, nBase);
  *pTWL = m_pRefBlock[3] ? RefValueToMsTopOnly(RefParamValue(4), nBase)
                         : TimeValueMs(m_nTime4Low, m_nTime4High, nBase);
}

BOOL CBlockSLS::CheckPrewarning(CSimContext* pView, int nTrigger) {
  if (nTrigger == 1 || !m_bTiming) return FALSE;
  double dT, dTW, dTWL;
  GetWarningTimes(&dT, &dTW, &dTWL);
  const double dD = dT - dTW;
  // The raw time is not cut at T, so a dark time that reaches beyond T can still be seen to end.
  const double dRaw = MsSince(pView, m_stStart);
  // With T = 60000, TW = 15000 and TWL = 1000, D is 45000: the light goes off at 45000 ms and
  // comes back at 46000. When D is negative the dark time counts from the start.
  const bool bLightBack = dD >= 0.0 ? (dD + dTWL <= m_dValue || dD + dTWL <= dRaw) : dRaw >= dTWL;
  return StepPrewarning(&m_byWarn, dD, m_dValue, bLightBack);
}

BOOL CBlockSLS::Simulate(CSimContext* pView) {
  ReadInputs(pView);
  const int nTrigger = m_nPinValue[0];
  if (m_bPinChanged[0]) {
    if (!nTrigger) {
      m_bTiming = 1;
      Restart(pView);
      m_byWarn = 0;
      m_nPhase = 1;
    } else {
      // A running off-delay is not stopped here; it runs out below while the held trigger keeps
      // the light on. The next fall starts a full new delay.
      ChangeOutput(1);
    }
    m_nValueTextState = -2;
  }
  if (m_bTiming) {
    // Tested before UpdateTimeParam, so it judges by the value of the previous pass. A toggle ends
    // the pass, and time is updated in the next.
    if (CheckPrewarning(pView, nTrigger)) {
      ChangeOutput(!m_nOutput);
      m_nValueTextState = -3;
      return TRUE;
    }
    if (UpdateTimeParam(pView, 2)) {
      if (m_byWarn == 1) {
        // The pre-warning period runs to its end before the light goes off.
        double dT, dTW, dTWL;
        GetWarningTimes(&dT, &dTW, &dTWL);
        const double dRaw = MsSince(pView, m_stStart);
        const double dD = dT - dTW;
        // Raw time must pass both T and the end of the dark time. With T = 10000, TW = 1000 and
        // TWL = 3000 the end waits until 12000.
        if (dD + dTWL > dRaw || dRaw < dT) return TRUE;
      }
      // A trigger held at the end keeps the light on.
      ChangeOutput(nTrigger);
      m_bTiming = 0;
      m_byWarn = 0;
    }
    m_nValueTextState = -3;
  } else if (m_nPhase) {
    m_nValueTextState = ResolveTimeParam(0);
  }
  return TRUE;
}

// ---- multiple function switch -------------------------------------------------------------

BOOL CBlockMFS::CheckPrewarning(int nTrigger) {
  if (nTrigger == 1) return FALSE;
  double dT, dTW, dTWL;
  GetWarningTimes(&dT, &dTW, &dTWL);
  const double dD = dT - dTW;
  // Works from m_dValue alone and runs after UpdateTimeParam has found the delay unfinished, so a
  // dark time reaching beyond T is cut short by the switch-off.
  const bool bLightBack = dD >= 0.0 ? dD + dTWL < m_dValue : m_dValue >= dTWL;
  return StepPrewarning(&m_byWarn, dD, m_dValue, bLightBack);
}

BOOL CBlockMFS::Simulate(CSimContext* pView) {
  ReadInputs(pView);
  const int nTrigger = m_nPinValue[0];
  const int nReset = m_nPinValue[1];
  const BOOL bResetChanged = m_bPinChanged[1];
  bool bDone = false;
  // States: 0 off, 1 on with the trigger held, 2 off-delay, 3 permanent light, 4 off after the
  // delay. A held reset returns to state 0 in each pass and skips the rest.
  if (nReset) {
    if (bResetChanged) m_nValueTextState = -2;
    Restart(pView);
    m_nState = 0;
    ChangeOutput(0);
    m_byWarn = 0;
    bDone = true;
  } else if (bResetChanged) {
    m_nValueTextState = -2;
    if (nTrigger) {
      // A trigger still held when the reset ends counts as a fresh press.
      m_nState = 1;
      StampStart(pView);
      ChangeOutput(1);
      bDone = true;
    }
  }
  if (!bDone) {
    if (m_bPinChanged[0]) {
      if (nTrigger) {
        // The output toggles before the switch, so the cases below see the new value. In state 3 a
        // press turns the light off and the state stays 3; the next press finds the output at 1
        // and enters state 1.
        ChangeOutput(!m_nOutput);
        switch (m_nState) {
          case 0:
          case 3:
          case 4:
            if (m_nOutput == 1) {
              m_nState = 1;
              Restart(pView);
            }
            break;
          case 2:
            if (m_byWarn == 1) {
              // A press inside the pre-warning restarts the off-delay; held
              // for more than 50 ms it switches off (below).
              GetFrameSimTime(pView, &m_stStart2);
              m_bRestampStart2 = 1;
              Restart(pView);
            } else {
              // Outside the dark stage a press during the off-delay switches off for good.
              m_nState = 0;
              m_byWarn = 0;
              ChangeOutput(0);
              Restart(pView);
            }
            break;
          default:
            break;
        }
      } else {
        switch (m_nState) {
          case 0:
          case 3:
          case 4:
            if (m_nOutput == 0) Restart(pView);
            break;
          case 1:
            m_nState = 2;  // the off-delay begins
            Restart(pView);
            break;
          case 2:
            if (m_nOutput == 1) {
              // The off-delay starts over in full from the release, with its warning still to
              // come.
              m_byWarn = 0;
              Restart(pView);
            }
            break;
          default:
            break;
        }
      }
      m_nValueTextState = -2;
    } else if (m_nState == 1) {
      // Holding the trigger for parameter 1 makes the light permanent; a release before that
      // begins the off-delay instead.
      if (UpdateTimeParam(pView, 1)) {
        m_byWarn = 0;
        m_nState = 3;  // permanent light
      }
      m_nValueTextState = -3;
    } else if (m_nState == 2) {
      if (UpdateTimeParam(pView, 2)) {
        ChangeOutput(0);
        m_byWarn = 0;
        m_nState = 4;
      } else if (CheckPrewarning(nTrigger)) {
        ChangeOutput(!m_nOutput);
      } else if (m_byWarn == 1 && nTrigger == 1 && m_nOutput == 1 && !IsIntervalElapsed(pView, 50)) {
        m_bTiming = 0;
        m_nState = 0;
        ChangeOutput(0);
        m_dValue = 0.0;
        m_byWarn = 0;
        StampStart(pView);
      }
      m_nValueTextState = -3;
    }
  }
  // In the two states reached when a time runs out, the display follows edits of that time:
  // parameter 1 for permanent light, parameter 2 after the off-delay. A pending refresh is left as
  // it is.
  if (m_nState == 3 && m_nValueTextState == -1) m_nValueTextState = ResolveTimeParam(1);
  if (m_nState == 4 && m_nValueTextState == -1) m_nValueTextState = ResolveTimeParam(0);
  for (int i = 0; i < BLOCK_MAX_INPUTS && m_nSrcId[i] != SLOT_PARAM; ++i) m_bPinChanged[i] = 0;
  // Derived from the state at the end of the pass, so it overrides what was set on the way.
  m_bTiming = (m_nState == 1 || m_nState == 2) ? 1 : 0;
  return TRUE;
}

// ---- stopwatch ---------------------------------------------------------------------------

// The stopwatch computes nothing on the PC: it reads its inputs only.
BOOL CBlockSW::Simulate(CSimContext* pView) {
  ReadInputs(pView);
  return TRUE;
}

// Simulate sets no text state of its own here, so the text is rebuilt when it is empty or the
// state was put outside -1..3 elsewhere.
void CBlockSW::SimulateAndDraw(CSimContext* pView, CDC* pDC) {
  Simulate(pView);
  Draw(pView, pDC, TRUE, 0);  // black, whatever the output
  UpdateValueText(pView);
  DrawValue(pDC, pView);
  if (pView) pView->ShowCurrentValue(this);
}
