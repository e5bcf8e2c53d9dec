// Simulation steps of the encoder, stepping motor control and pulse train
// output blocks. On the PC the encoder counts while both of its source inputs
// are on together, the level-started blocks follow their enable input, and
// the edge-started blocks stay on for the time their pulse train takes.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "blocks/BlockCounter.h"
#include "blocks/BlockDocument.h"
#include "blocks/BlockMotion.h"
#include "blocks/EvalValue.h"
#include "blocks/Evaluation.h"
#include "blocks/SimContext.h"
#include "comm/time/TimeUtils.h"

using valueblock::ClampRefValue;
using valueblock::ReadRefValue;
using valueblock::SetOutput;

namespace {

constexpr int kEncoderLimit = 999999;
constexpr double kPulseLimit = 99999999.0;

// Input block numbers of the encoder's two source pairs.
constexpr int kEncoderPairFirst[2] = {100, 102};

// Pins of the edge-started blocks.
constexpr int kPinTrigger = 0;
constexpr int kPinReset = 1;

// A pulse parameter: the referenced value, else the constant, held within
// 0..99999999 (a referenced value is not truncated).
double PulseParam(CBlockObj* b, int nRef, int nConstant) {
  double d = 0.0;
  if (!ReadRefValue(b, nRef, &d)) d = nConstant;
  if (!(d >= 0.0)) return 0.0;  // also NaN
  return std::min(d, kPulseLimit);
}

// The level-started step: the output follows En (pin 0).
void StepLevelStarted(CBlockObj* b, CSimContext* pView) {
  b->ReadInputs(pView);
  if (b->m_bPinChanged[0]) {
    SetOutput(b, b->m_nPinValue[0]);
    b->m_bPinChanged[0] = 0;
  }
}

// The edge-started step: a Trg edge starts the pulse train, R stops it, and
// the output falls when the train has taken its time.
template <class TBlock>
void StepEdgeStarted(TBlock* b, CSimContext* pView) {
  b->ReadInputs(pView);
  if (b->m_bPinChanged[kPinReset]) {
    if (b->m_nPinValue[kPinReset] == 1 && b->m_nOutput == 1) SetOutput(b, 0);
    b->m_bPinChanged[kPinReset] = 0;
    return;
  }
  if (b->m_nPinValue[kPinReset] == 1) return;
  if (b->m_bPinChanged[kPinTrigger]) {
    if (b->m_nPinValue[kPinTrigger] == 1 && b->m_nOutput == 0) {
      if (pView)
        pView->GetSimTime(&b->m_stStart);
      else
        GetActiveSimTime(&b->m_stStart);
      SetOutput(b, 1);
    }
    b->m_bPinChanged[kPinTrigger] = 0;
    return;
  }
  if (b->m_nOutput == 1 && b->IsPulseTrainOver(pView)) SetOutput(b, 0);
}

// Whether the running train has taken dTrainMs; m_dValue follows the
// simulated time while the clock counts.
BOOL TrainOver(CBlockObj* b, CSimContext* pView, double dTrainMs) {
  if (!IsPauseStampClear(b->m_stPause)) return FALSE;
  if (!pView || pView->IsClockCounting()) {
    long long nNow;
    if (pView) {
      nNow = pView->GetSimNowMs();
    } else {
      SYSTEMTIME st;
      GetActiveSimTime(&st);
      nNow = SystemTimeToMs(&st);
    }
    b->m_dValue = static_cast<double>(nNow - SystemTimeToMs(&b->m_stStart));
  }
  if (dTrainMs > b->m_dValue) return FALSE;
  b->m_dValue = std::trunc(dTrainMs);
  return TRUE;
}

}  // namespace

// ---- encoder -----------------------------------------------------------------------

// Pins: 0 R. The edge memories of the two source pairs are the values of
// pins 2 and 3, which are no inputs.
BOOL CBlockENCODER::Simulate(CSimContext* pView) {
  ReadInputs(pView);
  double d = 0.0;
  const int nOn = ReadRefValue(this, 0, &d) ? ClampRefValue(d, -kEncoderLimit, kEncoderLimit) : m_nTime1High;
  const int nOff = ReadRefValue(this, 1, &d) ? ClampRefValue(d, -kEncoderLimit, kEncoderLimit) : m_nTime2High;

  if (m_nPinValue[0] == 1) {
    SetOutput(this, 0);
    m_dValue = m_nStartValue;
    return TRUE;
  }

  const int nPair = m_nTime3High == 0 ? 0 : 1;
  int& nMemory = m_nPinValue[2 + nPair];
  CBlockDocument* pDoc = GetDocument();
  const CBlockObj* pA = pDoc ? pDoc->FindBlockByNumber(kEncoderPairFirst[nPair]) : nullptr;
  const CBlockObj* pB = pDoc ? pDoc->FindBlockByNumber(kEncoderPairFirst[nPair] + 1) : nullptr;
  if (pA && pB && pA->m_nOutput && pB->m_nOutput) {
    if (nMemory == 0) {
      if (m_nMaxValue > m_dValue) m_dValue += 1;
      nMemory = 1;
    }
  } else {
    nMemory = 0;
  }
  SetOutput(this, CountThresholdOutput(m_dValue, nOn, nOff, m_nOutput));
  return TRUE;
}

void CBlockENCODER::FormatValueText(CString& strText) const {
  const long long n = valueblock::TruncToInt64(m_dValue);
  strText.Format(u"%-7ld", static_cast<long>(std::clamp<long long>(n, INT32_MIN, INT32_MAX)));
}

void CBlockENCODER::SimulateAndDraw(CSimContext* pView, CDC* pDC) { SimulateAndDrawCountValue(this, pView, pDC); }

void CBlockENCODER::DrawValue(CDC* pDC, CSimContext* pView) {
  if (!pDC) return;
  CString strText;
  FormatValueText(strText);
  const int x = m_ptPos.x;
  const int y = m_ptPos.y + m_nHeight + 2;
  DrawValueStrip(pDC, CRect(x, y, x + 2 * m_nWidth, y + 12), &strText, nullptr);
}

// ---- stepping motor control and pulse train output -------------------------------------

BOOL CBlockSMC::Simulate(CSimContext* pView) {
  StepLevelStarted(this, pView);
  return TRUE;
}

BOOL CBlockPTO::Simulate(CSimContext* pView) {
  StepLevelStarted(this, pView);
  return TRUE;
}

BOOL CBlockSMCE::Simulate(CSimContext* pView) {
  StepEdgeStarted(this, pView);
  return TRUE;
}

BOOL CBlockPTOE::Simulate(CSimContext* pView) {
  StepEdgeStarted(this, pView);
  return TRUE;
}

// Steps at the speed: 5 ms per step and unit of speed in half-step mode, else 10 ms.
double CBlockSMCE::GetTrainMs() {
  const double q = PulseParam(this, 1, m_nTime2High);
  const double n = PulseParam(this, 0, m_nTime3High);
  return m_nTime1High == 0 ? (0.005 * n) * q : (0.01 * n) * q;
}

// Pulses of the pulse width: 0.02 ms per pulse and unit of width.
double CBlockPTOE::GetTrainMs() {
  const double q = PulseParam(this, 1, m_nTime2High);
  const double n = PulseParam(this, 0, m_nTime3High);
  return (n * q) * 0.02;
}

BOOL CBlockSMCE::IsPulseTrainOver(CSimContext* pView) { return TrainOver(this, pView, GetTrainMs()); }

BOOL CBlockPTOE::IsPulseTrainOver(CSimContext* pView) { return TrainOver(this, pView, GetTrainMs()); }
