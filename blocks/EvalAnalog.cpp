// Simulation of the analog family: one step for all thirteen classes, the
// input scaling, the switching by thresholds, the formula of the mathematical
// instruction, the sampling of the average value block, and the value strip
// and sheet texts. ARAMP, PI, PWM, AFILTER and MAXMIN run on the controller
// only: on the PC their step keeps the output value as it is.
#include <climits>
#include <cmath>

#include "blocks/BlockAnalog.h"
#include "blocks/BlockDocument.h"
#include "blocks/Evaluation.h"
#include "blocks/Hundredths.h"
#include "blocks/SimContext.h"
#include "comm/time/TimeUtils.h"
#include "pages/core/StringStack.h"

namespace {

constexpr int kAnalogMax = 32767;        // scaled values and thresholds: -32767..32767
constexpr int kFormulaMin = -32768;      // the formula result keeps the full 16-bit range
constexpr int kDivisionByZero = 32767;   // what a division by zero gives in this family
constexpr COLORREF kColourOn = RGB(255, 0, 0);
constexpr COLORREF kColourOff = RGB(0, 0, 255);
constexpr COLORREF kColourValue = RGB(0, 0, 0);

// Milliseconds of one sampling-time unit of the average value block:
// 0 days, 1 hours, 2 minutes, 3 seconds.
constexpr long long kSampleUnitMs[4] = {86400000LL, 3600000LL, 60000LL, 1000LL};

int Hold(long long v, int nLow, int nHigh) { return v < nLow ? nLow : (v > nHigh ? nHigh : static_cast<int>(v)); }

// A referenced value as an analog value: held within -32767..32767 and
// truncated toward zero (NaN, from a damaged source, counts as 0).
int HoldAnalog(double d) {
  if (std::isnan(d)) return 0;
  if (d > kAnalogMax) return kAnalogMax;
  if (d < -kAnalogMax) return -kAnalogMax;
  return static_cast<int>(d);
}

// Reads a whole number the way the controller tools' text-to-long routine
// does: leading blanks, an optional sign, then digits up to the first other
// character; a value beyond the 32-bit range is held at its bound.
long TextToLong(const CString& s) {
  const int n = s.GetLength();
  int i = 0;
  while (i < n && (s[i] == u' ' || (s[i] >= u'\t' && s[i] <= u'\r'))) ++i;
  bool bNegative = false;
  if (i < n && (s[i] == u'+' || s[i] == u'-')) bNegative = s[i++] == u'-';
  long long v = 0;
  for (; i < n && s[i] >= u'0' && s[i] <= u'9'; ++i) {
    v = v * 10 + (s[i] - u'0');
    if (v > static_cast<long long>(INT_MAX) + 1) break;
  }
  if (bNegative) v = -v;
  return static_cast<long>(Hold(v, INT_MIN, INT_MAX));
}

bool IsOperatorToken(const CString& s) {
  return s.GetLength() == 1 && (s[0] == u'+' || s[0] == u'-' || s[0] == u'*' || s[0] == u'/');
}

int OperatorPriority(const CString& s) {
  if (s == u"(") return 10;
  return s == u"*" || s == u"/" ? 2 : 1;
}

// "Now" of the running pass.
void PassNow(CSimContext* pView, SYSTEMTIME* pst) {
  if (pView) *pst = pView->GetSimNow();
  else GetActiveSimTime(pst);
}

}  // namespace

// ---- shared pieces -------------------------------------------------------------

int CBlockAnalog::Scale(int nValue) const {
  // The gain as the device takes it: the hundredths its text shows.
  const double dGain = std::isfinite(m_dGain) ? AsHundredths(m_dGain) : m_dGain;
  long double y = static_cast<long double>(nValue) * dGain + m_nOffset;
  if (std::isnan(y)) return 0;  // a gain that a damaged file made NaN
  // Beyond one unit outside the range the rounding below cannot bring a value
  // back in: holding it first keeps the conversions defined.
  if (y > kAnalogMax + 1) y = kAnalogMax + 1;
  if (y < -(kAnalogMax + 1)) y = -(kAnalogMax + 1);
  if (y != 0) {
    const int d = static_cast<int>(y * 10) % 10;  // first decimal, with the sign of y
    if (d >= 5 || d <= -5) y += y >= 0 ? 1 : -1;
  }
  if (y > kAnalogMax) y = kAnalogMax;
  if (y < -kAnalogMax) y = -kAnalogMax;
  return static_cast<int>(y);
}

namespace {

// Reference nRef (0..3) of a block, or the constant when it has none.
int RefOrConst(CBlockObj* pBlock, int nRef, int nConst) {
  CBlockObj* pSrc = pBlock->m_pRefBlock[nRef];
  if (!pSrc) return nConst;
  double d = 0.0;
  pBlock->GetRefValue(pSrc, &d);
  return HoldAnalog(d);
}

int ScaledInput(CBlockAnalog* pBlock, int nPin, CSimContext* pView) {
  short nValue = 0;
  pBlock->GetInputValue(&nValue, nPin, pView);
  return pBlock->Scale(nValue);
}

// The on/off output takes nValue; only a change is written, and in a ladder
// diagram the linked contacts follow it.
void SwitchOutput(CBlockObj* pBlock, int nValue) {
  if (pBlock->m_nOutput == nValue) return;
  pBlock->m_nOutput = nValue;
  UpdateContactsInLadder(pBlock);
}

// Switching by two thresholds (comparator, threshold trigger).
void SwitchByThresholds(CBlockObj* pBlock, int nOn, int nOff, int v) {
  if (nOn >= nOff) {
    if (v > nOn) SwitchOutput(pBlock, 1);
    else if (v <= nOff) SwitchOutput(pBlock, 0);
  } else {
    SwitchOutput(pBlock, nOn <= v && v < nOff ? 1 : 0);
  }
}

// The display cache: values the block shows, compared with the last shown
// ones; a difference stores them and asks for a new value text. A value the
// branch does not show is passed as it is in the cache.
void UpdateDisplayCache(CBlockAnalog* p, int nInA, int nInB, int nHigh, int nLow) {
  if (p->m_nCacheInA == nInA && p->m_nCacheInB == nInB && p->m_nCacheHigh == nHigh && p->m_nCacheLow == nLow) return;
  p->m_nCacheInA = nInA;
  p->m_nCacheInB = nInB;
  p->m_nCacheHigh = nHigh;
  p->m_nCacheLow = nLow;
  p->m_nValueTextState = 4;
}

}  // namespace

// ---- the step ---------------------------------------------------------------------

BOOL CBlockAnalog::Simulate(CSimContext* pView) {
  const CRuntimeClass* pClass = GetRuntimeClass();

  if (pClass == RUNTIME_CLASS(CBlockACOMP)) {
    m_nAx = ScaledInput(this, 0, pView);
    m_nAy = ScaledInput(this, 1, pView);
    m_nAQ = Hold(static_cast<long long>(m_nAx) - m_nAy, -kAnalogMax, kAnalogMax);
    const int nOn = RefOrConst(this, 0, m_nThreshold1);
    const int nOff = RefOrConst(this, 1, m_nThreshold2);
    UpdateDisplayCache(this, m_nAx, m_nAy, nOn, nOff);
    SwitchByThresholds(this, nOn, nOff, m_nAQ);

  } else if (pClass == RUNTIME_CLASS(CBlockATHTRG)) {
    m_nAQ = m_nAx = ScaledInput(this, 0, pView);
    const int nOn = RefOrConst(this, 0, m_nThreshold1);
    const int nOff = RefOrConst(this, 1, m_nThreshold2);
    UpdateDisplayCache(this, m_nAx, m_nCacheInB, nOn, nOff);
    SwitchByThresholds(this, nOn, nOff, m_nAQ);

  } else if (pClass == RUNTIME_CLASS(CBlockAAMP)) {
    m_nAQ = m_nAx = ScaledInput(this, 0, pView);
    m_bLoopFound = 0;
    m_pWorkBlock = this;
    int nDepth = 0;
    FindFeedbackLoop(pView, this, m_nFirstLinkedInput, &nDepth);
    if (m_bLoopFound) ReadLoopInput(pView);
    UpdateDisplayCache(this, m_nAx, m_nCacheInB, m_nCacheHigh, m_nCacheLow);

  } else if (pClass == RUNTIME_CLASS(CBlockAWDOG)) {
    m_nAQ = m_nAx = ScaledInput(this, 1, pView);
    ReadInputs(pView);
    const int nEnable = m_nPinValue[0];
    if (m_bPinChanged[0]) {
      m_nAnalogState = nEnable == 1 ? m_nAQ : 0;
      m_bPinChanged[0] = 0;
    }
    int nUpper = 0;
    int nLower = 0;
    if (nEnable == 1) {
      nUpper = RefOrConst(this, 0, WatchdogUpperThreshold(*this, GetDocumentSeries(GetDocument()) >= SERIES_NEWER));
      nLower = RefOrConst(this, 1, m_nThreshold2);
      // The bands may come from a file unchecked: 64-bit sums cannot wrap.
      const long long nAen = m_nAnalogState;
      SwitchOutput(this, m_nAQ < nAen - nLower || m_nAQ > nAen + nUpper ? 1 : 0);
    } else {
      SwitchOutput(this, 0);
    }
    UpdateDisplayCache(this, m_nAx, m_nAnalogState, nUpper, nLower);

  } else if (pClass == RUNTIME_CLASS(CBlockADTRG)) {
    m_nAQ = m_nAx = ScaledInput(this, 0, pView);
    const int nOn = m_nThreshold1;
    const int nDelta = m_nThreshold2;
    UpdateDisplayCache(this, m_nAx, m_nCacheInB, nOn, nDelta);
    const long long nEnd = static_cast<long long>(nOn) + nDelta;
    if (nDelta > 0) {
      SwitchOutput(this, nOn <= m_nAQ && m_nAQ < nEnd ? 1 : 0);
    } else if (m_nAQ > nOn) {
      SwitchOutput(this, 1);
    } else if (m_nAQ <= nEnd) {
      SwitchOutput(this, 0);
    }

  } else if (pClass == RUNTIME_CLASS(CBlockAMUX)) {
    ReadInputs(pView);
    if (m_nPinValue[0] != 1) {
      m_nAQ = 0;
    } else {
      const int nSel = (m_nPinValue[1] == 1 ? 2 : 0) + (m_nPinValue[2] == 1 ? 1 : 0);
      const int nConst[4] = {m_nTime1High, m_nTime2High, m_nTime3High, m_nTime4High};
      // A constant from a file may lie outside the block's 16-bit range.
      m_nAQ = RefOrConst(this, nSel, Hold(nConst[nSel], kFormulaMin, kAnalogMax));
    }
    UpdateDisplayCache(this, m_nCacheInA, m_nAQ, m_nCacheHigh, m_nCacheLow);

  } else if (pClass == RUNTIME_CLASS(CBlockAMATH)) {
    m_nOperand[0] = m_nTime1High;
    m_nOperand[1] = m_nTime2High;
    m_nOperand[2] = m_nTime3High;
    m_nOperand[3] = m_nTime4High;
    ReadInputs(pView);
    if (m_nPinValue[0] == 1) {
      for (int i = 0; i < 4; ++i) m_nOperand[i] = RefOrConst(this, i, m_nOperand[i]);
      EvaluateFormula(pView);
    } else if (m_nOptO == 0) {
      m_nAQ = 0;
    }
    UpdateDisplayCache(this, m_nCacheInA, m_nAQ, m_nCacheHigh, m_nCacheLow);

  } else if (pClass == RUNTIME_CLASS(CBlockAVGVAL)) {
    ReadInputs(pView);
    SYSTEMTIME now;
    PassNow(pView, &now);
    if (m_nPinValue[1] == 1 || m_nValueTextState == -2) {
      m_nAQ = 0;
      m_nAnalogState = 0;
      m_nAy = 0;
      m_nValueTextState = 4;
      m_stStart = now;
      m_dValue = 0.0;
      m_dElapsedOffset = 0.0;
      return TRUE;
    }
    const int nEnable = m_nPinValue[0];
    if (m_bPinChanged[0]) {
      if (nEnable == 0) {
        // Disabled: the time run so far in this interval is kept. It adds to
        // what earlier enabled stretches of the same interval ran.
        IsSampleDue(pView);
        m_dElapsedOffset += m_dValue;
      }
      m_stStart = now;
      m_dValue = 0.0;
    }
    if (nEnable == 1 && IsSampleDue(pView)) {
      short nSample = 0;
      GetInputValue(&nSample, 2, pView);
      m_nAx = nSample;
      const int n = m_nTime1Low;
      if (n < 1) {
        // Without a valid sample count (a damaged file) the average is the
        // family's division-by-zero result.
        m_nAnalogState = 1;
        m_nAy = 0;
        m_nAQ = kDivisionByZero;
      } else {
        // The first sample of a run or after a reset starts a new sum, whatever
        // an earlier run left in it.
        if (m_nAnalogState == 0) m_nAy = 0;
        m_nAy += nSample / n;
        if (++m_nAnalogState > n) m_nAnalogState = 1;  // this sample opens the next cycle
        if (m_nAnalogState == n) {
          m_nAQ = Hold(m_nAy, -kAnalogMax, kAnalogMax);
          m_nAy = 0;
        }
      }
      m_stStart = now;
      m_dValue = 0.0;
      m_dElapsedOffset = 0.0;
    }
    UpdateDisplayCache(this, m_nAnalogState, m_nAQ, m_nCacheHigh, m_nCacheLow);
  }
  // ARAMP, PI, PWM, AFILTER, MAXMIN: computed by the controller only.
  return TRUE;
}

int CBlockAnalog::ReadLoopInput(CSimContext* pView) {
  CBlockObj* pSrc = FindLoopSource(pView);
  const int nValue = pSrc && pSrc->IsKindOf(RUNTIME_CLASS(CBlockAnalog)) ? static_cast<CBlockAnalog*>(pSrc)->m_nAQ : 0;
  m_nAQ = Scale(nValue);
  return m_nAQ;
}

// ---- average value ------------------------------------------------------------------

int CBlockAnalog::GetSampleIntervalMs() const {
  const int nUnit = m_nTime1Base;
  if (nUnit < 0 || nUnit > 3) return 0;
  if (m_nTime1Low < 1) return INT_MAX;  // a division by zero held at the bound
  // Days are 86,400,000 ms each: the product needs 64 bits from 25 days on.
  const long long nMs = static_cast<long long>(m_nTime1High) * kSampleUnitMs[nUnit] / m_nTime1Low;
  return Hold(nMs, 0, INT_MAX);
}

BOOL CBlockAnalog::IsSampleDue(CSimContext* pView) {
  if (!IsPauseStampClear(m_stPause)) return FALSE;
  if (pView && pView->IsClockCounting())
    m_dValue = static_cast<double>(pView->GetSimNowMs() - SystemTimeToMs(&m_stStart));
  return m_dElapsedOffset + m_dValue >= GetSampleIntervalMs() ? TRUE : FALSE;
}

// ---- mathematical instruction ------------------------------------------------------

BOOL CBlockAnalog::EvaluateFormula(CSimContext* pView) {
  CString strText;
  CStringArray infix;
  CStringArray postfix;
  FormatFormulaText(strText, infix);
  CStringStack operators;
  CStringStack operands;
  if (!ToPostfix(infix, postfix, operators) || !EvaluatePostfix(postfix, operands)) {
    m_nAQ = 0;
    return FALSE;
  }
  return TRUE;
}

BOOL CBlockAnalog::ToPostfix(const CStringArray& infix, CStringArray& postfix, CStringStack& stack) {
  postfix.RemoveAll();
  for (int i = 0; i < infix.GetSize(); ++i) {
    const CString& tok = infix[i];
    if (tok.IsEmpty()) break;
    if (tok == u"(") {
      if (!stack.Push(tok)) return FALSE;
    } else if (tok == u")") {
      for (;;) {
        if (stack.IsEmpty()) return FALSE;  // no opening bracket
        CString top = stack.PopTop();
        if (top == u"(") break;
        postfix.Add(top);
      }
    } else if (IsOperatorToken(tok)) {
      const int nPriority = OperatorPriority(tok);
      while (!stack.IsEmpty()) {
        CString top = stack.Top();
        if (top == u"(" || OperatorPriority(top) < nPriority) break;
        postfix.Add(top);
        stack.Pop();
      }
      if (!stack.Push(tok)) return FALSE;
    } else {
      postfix.Add(tok);
    }
  }
  while (!stack.IsEmpty()) {
    CString top = stack.PopTop();
    if (top == u"(") return FALSE;  // an opening bracket never closed
    postfix.Add(top);
  }
  return TRUE;
}

BOOL CBlockAnalog::EvaluatePostfix(const CStringArray& postfix, CStringStack& stack) {
  for (int i = 0; i < postfix.GetSize(); ++i) {
    const CString& tok = postfix[i];
    if (tok.IsEmpty()) break;
    if (!IsOperatorToken(tok)) {
      if (!stack.Push(tok)) return FALSE;
      continue;
    }
    if (stack.IsEmpty()) return FALSE;
    const float a = static_cast<float>(TextToLong(stack.PopTop()));  // right operand
    if (stack.IsEmpty()) return FALSE;
    const float b = static_cast<float>(TextToLong(stack.PopTop()));  // left operand
    float r = 0.0f;
    switch (tok[0]) {
      case u'+': r = b + a; break;
      case u'-': r = b - a; break;
      case u'*': r = b * a; break;
      default:
        if (a == 0.0f) {
          m_nAQ = kDivisionByZero;
          return TRUE;
        }
        r = b / a;
        break;
    }
    // Read back as a whole number, each intermediate result is truncated
    // toward zero.
    if (!stack.Push(CString::Formatted(u"%f", r))) return FALSE;
  }
  if (stack.IsEmpty()) return FALSE;
  m_nAQ = Hold(TextToLong(stack.Top()), kFormulaMin, kAnalogMax);
  return TRUE;
}

// ---- drawing and texts ----------------------------------------------------------------

void CBlockAnalog::SimulateAndDraw(CSimContext* pView, CDC* pDC) {
  Simulate(pView);
  const CRuntimeClass* pClass = GetRuntimeClass();
  const bool bSwitching = pClass == RUNTIME_CLASS(CBlockACOMP) || pClass == RUNTIME_CLASS(CBlockATHTRG) ||
                          pClass == RUNTIME_CLASS(CBlockAWDOG) || pClass == RUNTIME_CLASS(CBlockADTRG);
  if (pDC) Draw(pView, pDC, TRUE, bSwitching ? (m_nOutput != 0 ? kColourOn : kColourOff) : kColourValue);
  if (m_strValueText.IsEmpty() || m_nValueTextState < -1 || m_nValueTextState > 3) {
    m_strValueText.Format(u"%-6ld", m_nAQ);
    m_nValueTextState = -1;
  }
  DrawValue(pDC, pView);
  if (pView) pView->ShowCurrentValue(this);
}

int CBlockAnalog::GetValueLines(CRect* pRect, CString* pLine1, CString* pLine2) const {
  const CRuntimeClass* pClass = GetRuntimeClass();
  const bool bTwoLines = pClass == RUNTIME_CLASS(CBlockADTRG) || pClass == RUNTIME_CLASS(CBlockAWDOG) ||
                         pClass == RUNTIME_CLASS(CBlockAVGVAL);
  if (pRect) {
    // Geometry read from a file is not checked: the sums are made in 64 bits.
    const long long x = m_ptPos.x;
    const long long y = static_cast<long long>(m_ptPos.y) + m_nHeight;
    const long long nRight = x + static_cast<long long>(1.5 * m_nWidth);
    pRect->SetRect(Hold(x, INT_MIN, INT_MAX), Hold(y + 2, INT_MIN, INT_MAX), Hold(nRight, INT_MIN, INT_MAX),
                   Hold(y + (bTwoLines ? 26 : 14), INT_MIN, INT_MAX));
  }
  CString strLine1;
  CString strLine2;
  if (pClass == RUNTIME_CLASS(CBlockADTRG)) {
    strLine1 = m_strValueText;
    strLine2.Format(u"%-6d", static_cast<long long>(m_nThreshold1) + m_nThreshold2);
  } else if (pClass == RUNTIME_CLASS(CBlockAWDOG)) {
    strLine1 = m_strValueText;
    strLine2.Format(u"%-6ld", m_nAnalogState);
  } else if (pClass == RUNTIME_CLASS(CBlockAVGVAL)) {
    strLine1.Format(u"%-6ld", m_nAnalogState);
    strLine2 = m_strValueText;
  } else {
    strLine1 = m_strValueText;
  }
  if (pLine1) *pLine1 = strLine1;
  if (pLine2) *pLine2 = strLine2;
  return bTwoLines ? 2 : 1;
}

void CBlockAnalog::DrawValue(CDC* pDC, CSimContext* pView) {
  if (!pDC) return;
  CRect rc;
  CString strLine1;
  CString strLine2;
  const int nLines = GetValueLines(&rc, &strLine1, &strLine2);
  DrawValueStrip(pDC, rc, &strLine1, nLines > 1 ? &strLine2 : nullptr);
}

void CBlockAnalog::FormatCurrentValue(CString& strText) const {
  switch (m_nType) {
    case BLOCK_TYPE_AWDOG:
      strText.Format(u"%6ld/%6ld", m_nAQ, m_nAnalogState);
      break;
    case BLOCK_TYPE_ADTRG:
      strText.Format(u"%6ld/%d", m_nAQ, static_cast<long long>(m_nThreshold1) + m_nThreshold2);
      break;
    case BLOCK_TYPE_ARAMP:
    case BLOCK_TYPE_PI:
    case BLOCK_TYPE_PWM:
    case BLOCK_TYPE_AFILTER:
    case BLOCK_TYPE_MAXMIN:
      strText.Format(u"%6ld", m_nAQ);
      break;
    case BLOCK_TYPE_AVGVAL:
      strText.Format(u"%6ld/%6ld", m_nAnalogState, m_nAQ);
      break;
    default:  // comparator, threshold trigger, amplifier, formula, MUX
      strText = m_strValueText;
      break;
  }
}
