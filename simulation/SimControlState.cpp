/*
 * Keeps the run, step and power state of a simulation and carries each change over to the blocks
 * of the document. Start, Stop, SuspendResume, Step and the two power operations set the modes and
 * then walk the block list, resetting, saving or re-stamping what the blocks hold. An active step
 * is counted down by OnClockTick for cycles and by UpdateStepCountdown for time units; both finish
 * in EndStep. PressPower and ReleasePower belong together, since the release restores what the
 * press saved. Without a document only the state itself changes.
 */
#include "simulation/SimControlState.h"

#include <algorithm>

#include "blocks/BlockAnalog.h"
#include "blocks/BlockComm.h"
#include "blocks/BlockCounter.h"
#include "blocks/BlockIO.h"
#include "blocks/BlockTime.h"
#include "simulation/SimClock.h"
#include "comm/time/TimeUtils.h"
#include "document/FenraDoc.h"

namespace {

constexpr long long CYCLE_MS = 25;
constexpr long long BLINK_MS = 300;

// Negative when the clock was set back in between; the threshold tests below are then not met.
long long MsBetween(const SYSTEMTIME& from, const SYSTEMTIME& to) { return SystemTimeToMs(&to) - SystemTimeToMs(&from); }

}  // namespace

// m_bStarted stays set, so the next Step carries the elapsed times on and does not begin the
// program anew.
void CSimControlState::EndStep() {
  m_nStepMode = STEP_READY;
  m_nBlinkPhase = 0;
  m_nRunState = RUN_SUSPENDED;
  m_bStepDisplayChanged = TRUE;
}

void CSimControlState::AdvanceBlink(const SYSTEMTIME& now) {
  if (MsBetween(m_stBlink, now) < BLINK_MS) return;
  // The phases run 0, 1, 2, 3, 4 and then 1 again; 0 occurs only before the first blink of a step.
  if (m_nBlinkPhase >= 4) m_nBlinkPhase = 0;
  ++m_nBlinkPhase;
  m_stBlink = now;
}

BOOL CSimControlState::OnClockTick(CFenraDoc* pDoc, const SYSTEMTIME& now) {
  if (!IsSteppingByCycles()) return FALSE;
  BOOL bCounted = FALSE;
  // m_nStepsLeft is tested as well, so a step of 0 cycles never counts below zero.
  if (MsBetween(m_stStepStart, now) >= CYCLE_MS && m_nStepsLeft > 0) {
    --m_nStepsLeft;
    m_stStepStart = now;
    m_bStepDisplayChanged = TRUE;
    bCounted = TRUE;
    if (pDoc) {
      for (CObject* pObj : pDoc->m_blockList) {
        if (!pObj->IsKindOf(RUNTIME_CLASS(CBlockTime))) continue;
        auto* pTimer = static_cast<CBlockTime*>(pObj);
        // For these two kinds a nonzero phase alone does not let time pass; they gain time only
        // while m_bTiming is set.
        const BOOL bSecondPhaseCounts =
            !pTimer->IsKindOf(RUNTIME_CLASS(CBlockRPR)) && !pTimer->IsKindOf(RUNTIME_CLASS(CBlockRG));
        if (pTimer->m_bTiming || (pTimer->m_nPhase && bSecondPhaseCounts))
          pTimer->m_dValue += CYCLE_STEP_TIMER_MS;
      }
    }
  }
  AdvanceBlink(now);
  // The last cycle ends the step in the same call that counts it. A step of 0 cycles ends at its
  // first tick and still returns TRUE, so it gets one pass.
  if (m_nStepsLeft <= 0) {
    m_nStepsLeft = 0;
    EndStep();
    bCounted = TRUE;
  }
  return bCounted;
}

void CSimControlState::UpdateStepCountdown(const SYSTEMTIME& now, BOOL bFirst) {
  if (m_nStepMode != STEP_ACTIVE || m_nStepUnit == STEP_UNIT_CYCLES) return;
  const long long d = MsBetween(m_stStepStart, now);
  switch (m_nStepUnit) {
    case STEP_UNIT_SECONDS:
      // Seconds are counted in hundredths, so 50 ms take off 5. An entry of 01:00 is 100
      // hundredths and needs 20 such decrements, which is 1000 ms. A remainder of 5 or less goes
      // straight to 0.
      if (d >= 50 && m_nStepsLeft > 0) {
        m_nStepsLeft = m_nStepsLeft > 5 ? m_nStepsLeft - 5 : 0;
        m_stStepStart = now;
        m_bStepDisplayChanged = TRUE;
      }
      break;
    case STEP_UNIT_MINUTES:
      // One step left is one second here, and one minute in the hours case below.
      if (!bFirst && d >= 1000 && m_nStepsLeft > 0) {
        --m_nStepsLeft;
        m_stStepStart = now;
        m_bStepDisplayChanged = TRUE;
      }
      break;
    default:  // hours
      if (!bFirst && d >= 60000 && m_nStepsLeft > 0) {
        --m_nStepsLeft;
        m_stStepStart = now;
        m_bStepDisplayChanged = TRUE;
      }
      break;
  }
  AdvanceBlink(now);
  // A time step of zero length ends here already during the call from Step.
  if (m_nStepsLeft <= 0) {
    m_nStepsLeft = 0;
    EndStep();
  }
}

// ---- the panel's buttons ------------------------------------------------------------

namespace {

// The cast is unchecked and relies on the block list holding nothing but CBlockObj objects.
inline CBlockObj* AsBlock(CObject* p) { return static_cast<CBlockObj*>(p); }
inline BOOL IsA(const CObject* p, const CRuntimeClass* cls) { return p && p->IsKindOf(cls); }

constexpr int SLOT_CODE_FIRST = 53, SLOT_CODE_LAST = 75;

// Inputs of the controller: they keep their state when the program stops.
BOOL IsControllerInput(const CBlockObj* b) {
  return IsA(b, RUNTIME_CLASS(CBlockIn)) || IsA(b, RUNTIME_CLASS(CBlockAnalogIn)) || IsA(b, RUNTIME_CLASS(CBlockLow)) ||
         IsA(b, RUNTIME_CLASS(CBlockShift));
}

// An hours counter counts while input 1 is on and inputs 0 and 2 are off.
BOOL IsHoursCounterCounting(const CBlockObj* b) {
  return IsA(b, RUNTIME_CLASS(CBlockHCOUNTER)) && b->m_nPinValue[1] == 1 && b->m_nPinValue[0] == 0 &&
         b->m_nPinValue[2] == 0;
}

// When the program (re)starts: a counting hours counter counts on from now,
// a frequency trigger measures afresh.
void RestartMeasuring(CBlockObj* b, const SYSTEMTIME& now) {
  if (IsHoursCounterCounting(b)) {
    auto* h = static_cast<CBlockHCOUNTER*>(b);
    h->m_stEnable = now;
    h->m_nOtMark = h->m_nOt;
  } else if (IsA(b, RUNTIME_CLASS(CBlockTHTRG))) {
    static_cast<CBlockTHTRG*>(b)->m_nFrequency = 0;
  }
}

// Pins that carry a value: inputs up to m_nInputs or the parameter slot,
// then the outputs.
template <class F>
void ForEachKindPin(CBlockObj* b, F f) {
  // The counts are clamped to the pin limits because f uses its argument as an index into the pin
  // arrays.
  const int nIn = std::clamp(b->m_nInputs, 0, BLOCK_MAX_INPUTS);
  for (int i = 0; i < nIn && b->m_nSrcId[i] != SLOT_PARAM; ++i) f(i);
  const int nOut = std::clamp(b->m_nOutputs, 0, BLOCK_PIN_COUNT - BLOCK_FIRST_OUTPUT);
  for (int i = 0; i < nOut; ++i) f(BLOCK_FIRST_OUTPUT + i);
}

// PressPower and ReleasePower must skip the same blocks; otherwise a release would write back
// values that no press had saved.
BOOL KeepsPinsAtPowerOff(const CBlockObj* b) {
  return IsA(b, RUNTIME_CLASS(CBlockAnalogIn)) || IsA(b, RUNTIME_CLASS(CBlockAnalogOut)) ||
         IsA(b, RUNTIME_CLASS(CBlockFlag));
}

}  // namespace

void CSimControlState::Start(CFenraDoc* pDoc, const SYSTEMTIME& now) {
  // Starting switches the power on too; PressPower relies on this to tell a power cut from a press
  // while stopped.
  m_bPowerOn = m_bStarted = TRUE;
  m_nRunState = RUN_RUNNING;
  m_nStepMode = STEP_NONE;
  m_nBlinkPhase = 0;
  m_bStepDisplayChanged = TRUE;
  m_stStepStart = now;
  if (!pDoc) return;
  for (CObject* p : pDoc->m_blockList) RestartMeasuring(AsBlock(p), now);
}

void CSimControlState::Stop(CFenraDoc* pDoc) {
  m_bPowerOn = m_bStarted = FALSE;
  m_nRunState = RUN_STOPPED;
  if (m_nStepMode == STEP_ACTIVE) m_nBlinkPhase = 0;
  // Stepping is possible from a stopped program; Step then does the start itself.
  m_nStepMode = STEP_READY;
  m_bStepDisplayChanged = TRUE;
  if (!pDoc) return;
  for (CObject* p : pDoc->m_blockList) {
    CBlockObj* b = AsBlock(p);
    if (IsControllerInput(b) || IsA(b, RUNTIME_CLASS(CBlockAnalogOut)) || IsA(b, RUNTIME_CLASS(CBlockAnalogFlag)))
      continue;
    ResetBlockRunState(pDoc, b);
  }
}

int CSimControlState::SuspendResume(CFenraDoc* pDoc, const SYSTEMTIME& now) {
  // Any state other than running becomes running.
  m_nRunState = m_nRunState == RUN_RUNNING ? RUN_SUSPENDED : RUN_RUNNING;
  m_nBlinkPhase = 0;
  m_bStepDisplayChanged = TRUE;
  if (m_nRunState == RUN_SUSPENDED) {
    m_nStepMode = STEP_READY;
    return m_nRunState;
  }
  m_nStepMode = STEP_NONE;
  // The clock moved on while the program was suspended, so the start stamps have to follow or that
  // time would count as elapsed.
  RebaseStamps(pDoc, now);
  return m_nRunState;
}

void CSimControlState::RebaseStamps(CFenraDoc* pDoc, const SYSTEMTIME& now) {
  if (!pDoc) return;
  const long long nNow = SystemTimeToMs(&now);
  for (CObject* p : pDoc->m_blockList) {
    CBlockObj* b = AsBlock(p);
    if (CFenraDoc::GetBlockCategory(b->m_nType) == 0) continue;
    // The elapsed times go on from where they stood.
    const int nElapsed = static_cast<int>(std::clamp(b->m_dValue, -2.0e9, 2.0e9));
    AddMsToSystemTime(&now, -nElapsed, &b->m_stStart);
    b->m_stStart2 = b->m_stStart;
    const BOOL bPaused = b->m_stPause.wYear && b->m_stPause.wMonth && b->m_stPause.wDay;
    // For an hours counter with a complete pause date the offset becomes the length of the pause
    // in milliseconds.
    if (IsA(b, RUNTIME_CLASS(CBlockHCOUNTER)) && bPaused)
      b->m_dElapsedOffset = static_cast<double>(nNow - SystemTimeToMs(&b->m_stPause));
    else
      b->m_dElapsedOffset = 0;
    // The pause stamp is used up, so the next rebase does not count the same pause again.
    b->m_stPause = SYSTEMTIME{};
  }
}

int CSimControlState::Step(CFenraDoc* pDoc, CSimClock* pClock, int nSteps, const SYSTEMTIME& now) {
  m_bStepDisplayChanged = TRUE;
  if (m_nStepMode != STEP_READY) {
    // A step ended by hand: the program stands suspended.
    m_nStepMode = STEP_READY;
    m_nBlinkPhase = 0;
    m_nRunState = RUN_SUSPENDED;
    return m_nStepMode;
  }
  m_nStepMode = STEP_ACTIVE;
  m_nRunState = RUN_RUNNING;
  m_nStepsLeft = std::max(nSteps, 0);
  // Countdown, blinking and the clock's own cycle timing all begin at this moment, so the first
  // cycle is due one full period later.
  m_stStepStart = m_stBlink = now;
  if (pClock) pClock->ResetCycleStepTime();
  if (!m_bStarted) {
    m_bPowerOn = m_bStarted = TRUE;
    if (pDoc) {
      for (CObject* p : pDoc->m_blockList) {
        CBlockObj* b = AsBlock(p);
        if (CFenraDoc::GetBlockCategory(b->m_nType) == 0) continue;
        b->m_stStart = b->m_stStart2 = now;
        // With m_nOptA set, the elapsed time that ResetBlockRunState put into the offset is taken
        // up again; other blocks begin at 0.
        if (b->m_nOptA) b->m_dValue = b->m_dElapsedOffset;
        else b->m_dValue = b->m_dElapsedOffset = 0;
      }
    }
  } else {
    // The program stood suspended, perhaps after a step by cycles, which
    // counts 10 ms per cycle and not the clock's 25: the elapsed times go
    // on from where they stand, as on Resume.
    RebaseStamps(pDoc, now);
  }
  // The mode may already be STEP_READY again when this returns, if the time entered was zero.
  UpdateStepCountdown(now, TRUE);
  return m_nStepMode;
}

void CSimControlState::PressPower(CFenraDoc* pDoc) {
  m_bPowerPressed = TRUE;
  if (m_bPowerOn) {
    // Power cut: the program stands still until the button comes up.
    m_nSavedRunState = m_nRunState;
    m_nSavedStepMode = m_nStepMode;
    m_nRunState = RUN_STOPPED;
    m_nStepMode = STEP_NONE;
    return;
  }
  // Copied before m_bStarted is overwritten: ReleasePower uses m_bPowerOn to choose between
  // restarting the program and undoing this press.
  m_bPowerOn = m_bStarted;
  m_bStarted = TRUE;
  m_nSavedStepMode = m_nStepMode;
  m_nStepMode = m_nStepMode == STEP_NONE ? STEP_READY : STEP_NONE;
  m_bStepDisplayChanged = TRUE;
  if (!pDoc) return;
  for (CObject* p : pDoc->m_blockList) {
    CBlockObj* b = AsBlock(p);
    if (KeepsPinsAtPowerOff(b)) continue;
    // Saved before the outputs are cleared below, since the release restores the pins from these
    // copies.
    ForEachKindPin(b, [b](int i) { b->m_dSavedPinValue[i] = b->m_nPinValue[i]; });
    for (int i = BLOCK_FIRST_OUTPUT; i < BLOCK_PIN_COUNT; ++i) b->m_nPinValue[i] = 0;
    const BOOL bClearInputs = IsA(b, RUNTIME_CLASS(CBlockOpenX)) || IsA(b, RUNTIME_CLASS(CBlockOut));
    const int nIn = std::clamp(b->m_nInputs, 0, BLOCK_MAX_INPUTS);
    for (int i = 0; i < nIn; ++i) {
      if (bClearInputs) b->m_nPinValue[i] = 0;
      // An unconnected input keeps its marker; the others are set to 0.
      b->SetInput(i, b->m_nSrcId[i] == SRC_UNCONNECTED ? SRC_UNCONNECTED : 0);
    }
  }
}

void CSimControlState::ReleasePower(CFenraDoc* pDoc, const SYSTEMTIME& now) {
  if (!m_bPowerPressed) return;
  m_bPowerPressed = FALSE;
  if (m_bPowerOn) {
    // The time for which the button was held does not count towards a step in progress.
    m_stStepStart = now;
    m_nRunState = m_nSavedRunState;
    m_nStepMode = m_nSavedStepMode;
    m_bStepDisplayChanged = TRUE;
    if (!pDoc) return;
    for (CObject* p : pDoc->m_blockList) {
      CBlockObj* b = AsBlock(p);
      if (IsControllerInput(b) || IsA(b, RUNTIME_CLASS(CBlockOpenX)) || IsA(b, RUNTIME_CLASS(CBlockAnalogOut)) ||
          IsA(b, RUNTIME_CLASS(CBlockAnalogFlag)) || IsA(b, RUNTIME_CLASS(CBlockAnalog)) ||
          IsA(b, RUNTIME_CLASS(CBlockMSGTEXT)))
        continue;
      if (IsA(b, RUNTIME_CLASS(CBlockOut)) || IsA(b, RUNTIME_CLASS(CBlockFlag))) {
        b->m_nOutput = 0;
        continue;
      }
      // Has to come before the reset, which may clear the input pins that tell whether an hours
      // counter is counting.
      RestartMeasuring(b, now);
      ResetBlockRunState(pDoc, b);
    }
    return;
  }
  // The press had marked the program as started only for as long as the button was down.
  m_bStarted = FALSE;
  m_nStepMode = m_nSavedStepMode;
  m_bStepDisplayChanged = TRUE;
  if (!pDoc) return;
  for (CObject* p : pDoc->m_blockList) {
    CBlockObj* b = AsBlock(p);
    if (KeepsPinsAtPowerOff(b)) continue;
    ForEachKindPin(b, [b](int i) {
      b->m_nPinValue[i] = static_cast<int>(b->m_dSavedPinValue[i]);
      b->m_dSavedPinValue[i] = 0;
    });
  }
}

int CSimControlState::ParseStepTime(int nUnit, const CString& strDigits) {
  long long v = 0;
  for (int i = 0; i < strDigits.GetLength(); ++i) {
    const char16_t c = strDigits[i];
    // Characters that are not digits are skipped. The limit on v keeps it below 1000000000, which
    // fits an int.
    if (c >= u'0' && c <= u'9' && v < 100000000) v = v * 10 + (c - u'0');
  }
  if (nUnit == STEP_UNIT_SECONDS) return static_cast<int>(v);
  // The last two digits are the smaller unit: 0130 gives 1 * 60 + 30 = 90, meaning seconds under
  // minutes and minutes under hours.
  return static_cast<int>((v / 100) * 60 + v % 100);
}

void CSimControlState::ResetBlockRunState(CFenraDoc* pDoc, CBlockObj* b) {
  if (!b || IsA(b, RUNTIME_CLASS(CBlockAnalog)) || IsA(b, RUNTIME_CLASS(CBlockMSGTEXT))) return;
  // Such a block keeps its elapsed time across the reset, and its pins and output stay untouched.
  if (b->m_nOptA) {
    b->m_dElapsedOffset = b->m_dValue;
    return;
  }
  b->m_dElapsedOffset = 0;
  b->m_dValue = 0;
  if (IsA(b, RUNTIME_CLASS(CBlockTime))) {
    auto* t = static_cast<CBlockTime*>(b);
    // Runs before the input pins are cleared below, because type 407 goes on timing as long as its
    // input 0 is not zero.
    switch (b->m_nType) {
      case 401: case 403: case 404: case 408: t->m_bTiming = 0; break;
      case 402: case 405: t->m_nPhase = 0; break;
      case 406: t->m_bTiming = t->m_nPhase = 0; break;
      case 407:
        if (b->m_nPinValue[0] == 0) t->m_bTiming = 0;
        break;
      case 409:
        if (IsA(b, RUNTIME_CLASS(CBlockMFS)) && static_cast<CBlockMFS*>(b)->m_nState == 2)
          static_cast<CBlockMFS*>(b)->m_nState = 0;
        t->m_bTiming = 0;
        break;
      default: break;
    }
  }
  // Stop passes over the shift blocks as controller inputs, so their outputs are cleared here, by
  // way of the block of this type.
  if (b->m_nType == 812 && pDoc) {
    for (CObject* p : pDoc->m_blockList)
      if (IsA(p, RUNTIME_CLASS(CBlockShift))) AsBlock(p)->m_nOutput = 0;
  }
  const int nIn = std::clamp(b->m_nInputs, 0, BLOCK_MAX_INPUTS);
  // Inputs whose source code lies within the slot range keep their value; the others go to 0.
  for (int i = 0; i < nIn; ++i)
    if (b->m_nSrcId[i] < SLOT_CODE_FIRST || b->m_nSrcId[i] > SLOT_CODE_LAST) b->m_nPinValue[i] = 0;
  b->m_nOutput = 0;
}
