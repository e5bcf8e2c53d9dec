// Simulation steps and value strips of the counting blocks: the up/down
// counter, the hours counter and the threshold trigger.
#include <algorithm>
#include <climits>

#include "blocks/BlockCounter.h"
#include "blocks/BlockDocument.h"
#include "blocks/BlockIO.h"
#include "blocks/EvalValue.h"
#include "blocks/Evaluation.h"
#include "blocks/SimContext.h"
#include "comm/time/TimeUtils.h"

using valueblock::ClampRefValue;
using valueblock::ReadRefValue;
using valueblock::SetOutput;

namespace {

constexpr COLORREF kColourOn = RGB(255, 0, 0);
constexpr COLORREF kColourOff = RGB(0, 0, 255);

constexpr int kCounterLimit = 999999;
constexpr int kMsPerMinute = 60000;
constexpr int kMiLimit = 599999;     // 9999 h 59 min
constexpr int kOtStartLimit = 5999999;  // 99999 h 59 min
constexpr int kOtLimit = 6000000;    // 100000 h: OT is held below it ...
constexpr int kOtCapped = 5999940;   // ... at 99999 h

BOOL IsRising(const CBlockObj* b, int nPin) { return b->m_bPinChanged[nPin] && b->m_nPinValue[nPin] == 1; }
BOOL IsFalling(const CBlockObj* b, int nPin) { return b->m_bPinChanged[nPin] && b->m_nPinValue[nPin] == 0; }

// d toward zero as an int; beyond the int range it is held at its ends.
int ToInt(double d) {
  const long long n = valueblock::TruncToInt64(d);
  return static_cast<int>(std::clamp<long long>(n, INT_MIN, INT_MAX));
}

// The frame's simulated time, read afresh (stamps and "now" of a step).
void ReadSimTime(CSimContext* pView, SYSTEMTIME* pst) {
  if (pView)
    pView->GetSimTime(pst);
  else
    GetActiveSimTime(pst);
}

// The simulated time of the running pass in ms.
long long PassNowMs(CSimContext* pView) {
  if (pView) return pView->GetSimNowMs();
  SYSTEMTIME st;
  GetActiveSimTime(&st);
  return SystemTimeToMs(&st);
}

// The counting blocks measure time while the run goes on without stepping,
// or while a step of any unit (cycles too) is under way.
BOOL IsCountingTime(CSimContext* pView) {
  if (!pView) return TRUE;
  return pView->IsRunningOrStepping();
}

// The value strip of a block: from (x, y + h + 2), nLines lines of 12 units,
// nHalfWidths / 2 of the block's width wide.
CRect StripRect(const CBlockObj* b, int nHalfWidths, int nLines) {
  const int x = b->m_ptPos.x;
  const int y = b->m_ptPos.y + b->m_nHeight + 2;
  return CRect(x, y, x + b->m_nWidth * nHalfWidths / 2, y + 12 * nLines);
}

}  // namespace

int CountThresholdOutput(double dValue, int nOn, int nOff, int nOutput) {
  if (nOn >= nOff) {
    if (dValue >= nOn) return 1;
    if (dValue < nOff) return 0;
    return nOutput;
  }
  return nOn <= dValue && dValue < nOff ? 1 : 0;
}

void SimulateAndDrawCountValue(CBlockObj* pBlock, CSimContext* pView, CDC* pDC) {
  pBlock->Simulate(pView);
  if (pDC) pBlock->Draw(pView, pDC, TRUE, pBlock->m_nOutput == 1 ? kColourOn : kColourOff);
  pBlock->DrawValue(pDC, pView);
  if (pView) pView->ShowCurrentValue(pBlock);
}

// ---- up/down counter ------------------------------------------------------------------

BOOL CBlockCOUNTER::Simulate(CSimContext* pView) {
  ReadInputs(pView);
  double d = 0.0;
  const int nOn = ReadRefValue(this, 0, &d) ? ClampRefValue(d, 0, kCounterLimit) : m_nTime1High;
  const int nOff = ReadRefValue(this, 1, &d) ? ClampRefValue(d, 0, kCounterLimit) : m_nTime2High;

  if (m_bPinChanged[0]) m_nValueTextState = -2;
  if (m_nPinValue[0] == 1) {  // reset
    SetOutput(this, 0);
    m_dValue = m_nStartValue;
    return TRUE;
  }
  if (IsRising(this, 1)) {
    if (m_nPinValue[2] == 0) {
      if (m_nMaxValue > m_dValue) m_dValue += 1;
    } else if (m_dValue > 0) {  // counting down never goes below 0
      m_dValue -= 1;
    }
    m_nValueTextState = -3;
  } else if (IsFalling(this, 1)) {
    m_nValueTextState = -2;
  }
  SetOutput(this, CountThresholdOutput(m_dValue, nOn, nOff, m_nOutput));
  m_bPinChanged[1] = 0;
  return TRUE;
}

void CBlockCOUNTER::FormatValueText(CString& strText) const { strText.Format(u"%6ld", static_cast<long>(ToInt(m_dValue))); }

void CBlockCOUNTER::SimulateAndDraw(CSimContext* pView, CDC* pDC) {
  Simulate(pView);
  if (pDC) Draw(pView, pDC, TRUE, m_nOutput == 1 ? kColourOn : kColourOff);
  if (m_strValueText.IsEmpty() || m_nValueTextState < -1 || m_nValueTextState > 3) {
    FormatValueText(m_strValueText);
    m_nValueTextState = -1;
  }
  DrawValue(pDC, pView);
  if (pView) pView->ShowCurrentValue(this);
}

void CBlockCOUNTER::DrawValue(CDC* pDC, CSimContext* pView) {
  DrawValueStrip(pDC, StripRect(this, 3, 1), &m_strValueText, nullptr);
}

// ---- hours counter ---------------------------------------------------------------------

namespace {

// Hours and minutes as minutes, worked out in 64 bits and held in 0..nMax.
int HeldMinutes(int nHours, int nMinutes, int nMax) {
  return static_cast<int>(std::clamp(60LL * nHours + nMinutes, 0LL, static_cast<long long>(nMax)));
}

}  // namespace

// The older series counts whole hours: the minutes a block may hold are
// neither drawn nor sent, so they do not count here either.
int CBlockHCOUNTER::MinutesCounted(int nMinutes) const {
  return m_pDoc && GetDocumentSeries(m_pDoc) < SERIES_NEWER ? 0 : nMinutes;
}

int CBlockHCOUNTER::IntervalMinutes() const {
  return HeldMinutes(m_nTime1High, MinutesCounted(m_nTime1Low), kMiLimit);
}

int CBlockHCOUNTER::OtStartMinutes() const {
  return HeldMinutes(m_nTime2High, MinutesCounted(m_nTime2Low), kOtStartLimit);
}

// Pins: 0 R, 1 En, 2 reset-all. Times are whole minutes.
BOOL CBlockHCOUNTER::Simulate(CSimContext* pView) {
  ReadInputs(pView);

  double d = 0.0;
  int nMi;
  if (ReadRefValue(this, 0, &d))
    nMi = d > 9999 ? kMiLimit : (d < 0 ? 0 : ToInt(d * 60));
  else
    nMi = IntervalMinutes();
  const int nOtStart = OtStartMinutes();
  const int nTarget = nMi == 0 ? 0 : nMi - nOtStart % nMi;
  if (nTarget != m_nMiTarget) m_nMn = m_nMiTarget = nTarget;

  const int nR = m_nPinValue[0];
  const int nEn = m_nPinValue[1];
  if (m_nPinValue[2] == 1) {  // reset-all
    if (m_bPinChanged[2]) {
      SetOutput(this, 0);
      m_nOtMark = m_nOt = 0;
      m_nTime2Low = m_nTime2High = 0;  // the OT start parameter too
    }
  } else if (m_bPinChanged[2]) {
    if (nEn == 1 && nR == 0) ReadSimTime(pView, &m_stEnable);
    m_bRestampStart = 1;
  } else if (nR == 1) {
    if (m_bPinChanged[0]) {
      SetOutput(this, 0);
      m_nOtMark = m_nOt;
    }
  } else if (m_bPinChanged[0]) {
    if (nEn == 1) ReadSimTime(pView, &m_stEnable);
    m_bRestampStart = 1;
  } else if (nEn == 0) {
    if (m_nOptL == 0) SetOutput(this, 0);
  } else {
    SYSTEMTIME now;
    ReadSimTime(pView, &now);
    if (m_bPinChanged[1]) {
      m_stEnable = now;
      m_nOtMark = m_nOt;
    }
    if (IsPauseStampClear(m_stPause) && IsCountingTime(pView)) {
      m_dValue = static_cast<double>(SystemTimeToMs(&now) - SystemTimeToMs(&m_stEnable)) -
                 (static_cast<double>(m_nOt) - m_nOtMark) * kMsPerMinute;
    }
    if (m_dValue >= kMsPerMinute) {
      // A jump of the clock may bring any number of minutes at once.
      const int k = ToInt(std::min(m_dValue / kMsPerMinute, static_cast<double>(kOtLimit)));
      m_nOt += k;
      m_nMn = std::max(m_nMn - k, 0);
      // What is left of the period, so that the same minutes are not taken
      // again while the clock stands (a suspended run, between steps).
      m_dValue -= static_cast<double>(k) * kMsPerMinute;
      if (m_nOt >= kOtLimit) m_nOt = m_nOtMark = kOtCapped;
    }
    SetOutput(this, m_nMn == 0 ? 1 : 0);
  }

  for (int i = 0; i < BLOCK_MAX_INPUTS && m_nSrcId[i] != SLOT_PARAM; ++i) m_bPinChanged[i] = 0;
  return TRUE;
}

void CBlockHCOUNTER::FormatValueLines(CString lines[3]) const {
  if (const CBlockObj* pRef = m_pRefBlock[0]) {
    // "MI=", the letter B right-aligned so that the number ends the eighth
    // character, the block's number and "h".
    CString strNumber;
    strNumber.Format(u"%d", pRef->m_nId - 9000);
    const int nWidth = std::max(8 - strNumber.GetLength(), 1);
    CString strB(u"B");
    while (strB.GetLength() < nWidth) strB = CString(u" ") + strB;
    lines[0] = CString(u"MI=") + strB + strNumber + CString(u"h");
  } else {
    lines[0].Format(u"MI=%5ldh%2ldm", static_cast<long>(m_nTime1High), static_cast<long>(m_nTime1Low));
  }
  lines[1].Format(u"MN=%5ldh%2ldm", static_cast<long>(m_nMn / 60), static_cast<long>(m_nMn % 60));
  lines[2].Format(u"OT=%5ldh%2ldm", static_cast<long>(m_nOt / 60), static_cast<long>(m_nOt % 60));
}

void CBlockHCOUNTER::FormatCurrentValue(CString& strText) const {
  CString lines[3];
  FormatValueLines(lines);
  strText.Format(u"MI=%4ldh%2ldm", static_cast<long>(m_nTime1High), static_cast<long>(m_nTime1Low));
  strText += u"/" + lines[1] + u"/" + lines[2];
}

void CBlockHCOUNTER::SimulateAndDraw(CSimContext* pView, CDC* pDC) { SimulateAndDrawCountValue(this, pView, pDC); }

void CBlockHCOUNTER::DrawValue(CDC* pDC, CSimContext* pView) {
  if (!pDC) return;
  CString lines[3];
  FormatValueLines(lines);
  const CRect box = StripRect(this, 6, 3);
  DrawValueStrip(pDC, box, &lines[0], &lines[1]);
  DrawValueStrip(pDC, CRect(box.left, box.top + 24, box.right, box.bottom), &lines[2], nullptr);
}

// ---- threshold trigger -------------------------------------------------------------------

double CBlockTHTRG::GetGateMs() {
  double d = 0.0;
  if (ReadRefValue(this, 0, &d)) return d > 0 ? std::min(d, static_cast<double>(INT_MAX)) : 0.0;
  return 10.0 * (100.0 * m_nTime2High + m_nTime2Low);
}

BOOL CBlockTHTRG::UpdateTimeParam(CSimContext* pView, int) {
  if (!IsPauseStampClear(m_stPause)) return FALSE;
  if (IsCountingTime(pView)) m_dValue = static_cast<double>(PassNowMs(pView) - SystemTimeToMs(&m_stStart));
  const double dLimit = GetGateMs();
  if (dLimit <= m_dValue) {
    m_dValue = ToInt(dLimit);
    return TRUE;
  }
  return FALSE;
}

// Pins: 0 pulse input. On and Off are the frequency thresholds.
BOOL CBlockTHTRG::Simulate(CSimContext* pView) {
  ReadInputs(pView);
  if (IsRising(this, 0) && m_nPulses < INT_MAX) ++m_nPulses;
  if (!m_bGateRunning || UpdateTimeParam(pView, 0)) {
    // A frequency input of the Inputs panel gives its pulses per second.
    CBlockDocument* pDoc = GetDocument();
    const CBlockObj* pSrc = pDoc && m_nSrcId[0] != SRC_UNCONNECTED ? pDoc->FindBlockByNumber(m_nSrcId[0]) : nullptr;
    if (m_bGateRunning && pSrc && pSrc->IsKindOf(RUNTIME_CLASS(CBlockIn)) && pSrc->m_nOptP == 3)
      m_nPulses = ToInt(pSrc->m_nSimValue * GetGateMs() * 0.001);

    m_nFrequency = m_nPulses;
    const int nOn = m_nTime1High;
    const int nOff = m_nTime1Low;
    if (nOn >= nOff) {
      if (m_nFrequency > nOn) SetOutput(this, 1);
      else if (m_nFrequency <= nOff) SetOutput(this, 0);
    } else {
      SetOutput(this, nOn <= m_nFrequency && m_nFrequency < nOff ? 1 : 0);
    }
    m_nPulses = 0;
    ReadSimTime(pView, &m_stStart);
    m_bRestampStart = 1;
    m_bGateRunning = 1;
  }
  m_bPinChanged[0] = 0;
  return TRUE;
}

void CBlockTHTRG::FormatValueLines(CString lines[2]) const {
  lines[0].Format(u"%6ld", static_cast<long>(m_nFrequency));
  const int t = ToInt(m_dValue * 0.1);  // hundredths of a second
  lines[1].Format(u"%02d:%02d%s", t / 100, t % 100, u"s");
}

void CBlockTHTRG::FormatCurrentValue(CString& strText) const {
  CString lines[2];
  FormatValueLines(lines);
  strText = lines[0] + u"/" + lines[1];
}

void CBlockTHTRG::SimulateAndDraw(CSimContext* pView, CDC* pDC) { SimulateAndDrawCountValue(this, pView, pDC); }

void CBlockTHTRG::DrawValue(CDC* pDC, CSimContext* pView) {
  if (!pDC) return;
  CString lines[2];
  FormatValueLines(lines);
  const int x = m_ptPos.x;
  const int y = m_ptPos.y + m_nHeight + 2;
  DrawValueStrip(pDC, CRect(x, y, x + static_cast<int>(1.5 * m_nWidth), y + 24), &lines[0], &lines[1]);
}
