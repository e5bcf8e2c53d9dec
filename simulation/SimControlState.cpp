#include "simulation/SimControlState.h"

#include "blocks/BlockTime.h"
#include "comm/time/TimeUtils.h"
#include "document/FenraDoc.h"

namespace {

constexpr long long CYCLE_MS = 25;
constexpr long long BLINK_MS = 300;

long long MsBetween(const SYSTEMTIME& from, const SYSTEMTIME& to) { return SystemTimeToMs(&to) - SystemTimeToMs(&from); }

}  // namespace

void CSimControlState::EndStep() {
  m_nStepMode = STEP_READY;
  m_nBlinkPhase = 0;
  m_nRunState = RUN_SUSPENDED;
  m_bStepDisplayChanged = TRUE;
}

void CSimControlState::AdvanceBlink(const SYSTEMTIME& now) {
  if (MsBetween(m_stBlink, now) < BLINK_MS) return;
  if (m_nBlinkPhase >= 4) m_nBlinkPhase = 0;
  ++m_nBlinkPhase;
  m_stBlink = now;
}

BOOL CSimControlState::OnClockTick(CFenraDoc* pDoc, const SYSTEMTIME& now) {
  if (!IsSteppingByCycles()) return FALSE;
  BOOL bCounted = FALSE;
  if (MsBetween(m_stStepStart, now) >= CYCLE_MS && m_nStepsLeft > 0) {
    --m_nStepsLeft;
    m_stStepStart = now;
    m_bStepDisplayChanged = TRUE;
    bCounted = TRUE;
    if (pDoc) {
      for (CObject* pObj : pDoc->m_blockList) {
        if (!pObj->IsKindOf(RUNTIME_CLASS(CBlockTime))) continue;
        auto* pTimer = static_cast<CBlockTime*>(pObj);
        const BOOL bSecondPhaseCounts =
            !pTimer->IsKindOf(RUNTIME_CLASS(CBlockRPR)) && !pTimer->IsKindOf(RUNTIME_CLASS(CBlockRG));
        if (pTimer->m_bTiming || (pTimer->m_nPhase && bSecondPhaseCounts))
          pTimer->m_dElapsedOffset += CYCLE_STEP_TIMER_MS;
      }
    }
  }
  AdvanceBlink(now);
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
      if (d >= 50 && m_nStepsLeft > 0) {
        m_nStepsLeft = m_nStepsLeft > 5 ? m_nStepsLeft - 5 : 0;
        m_stStepStart = now;
        m_bStepDisplayChanged = TRUE;
      }
      break;
    case STEP_UNIT_MINUTES:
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
  if (m_nStepsLeft <= 0) {
    m_nStepsLeft = 0;
    EndStep();
  }
}
