/*
 * Supplies the number handling and value display that the value blocks use in a simulation step.
 * Word inputs arrive as signed 16-bit numbers, referenced parameters as doubles that the caller
 * can clamp to its range. The block itself stores the last operands, and m_nValueTextState records
 * whether they changed. A changed output is passed on to the ladder contacts. For display, m_nType
 * selects the formats that turn m_dValue into the text of the box and of the parameter sheet. The
 * drawing helpers simulate first, so what they paint belongs to the current step.
 */
#include "blocks/EvalValue.h"

#include <climits>
#include <cmath>

#include "blocks/BlockAnalog.h"
#include "blocks/BlockCounter.h"
#include "blocks/BlockTypes.h"
#include "blocks/Evaluation.h"
#include "blocks/SimContext.h"

namespace valueblock {

namespace {

constexpr double kWordMax = 32767.0;
// A power of two is exact as a double and converts to long long without overflow, which the
// largest long long, rounded up to 2^63, would not.
constexpr double kInt64Bound = 4611686018427387904.0;  // 2^62

// m_dValue as the whole number the texts show.
int ValueAsInt(double d) {
  // Goes through 64 bits because converting a double beyond the int range directly is undefined. A
  // value of 3e9 is shown as INT_MAX.
  const long long v = TruncToInt64(d);
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

// How a type shows its value: the format of its value box and the box width
// factor (halves of the block width), the format of its sheet's live value,
// and the bits of the value that the hexadecimal formats keep.
struct ValueFormat {
  const char16_t* pszBox;    // NULL: no value box
  int nHalfWidths;           // 3 or 5
  const char16_t* pszSheet;  // NULL: no live value on the sheet
  int nMask;                 // 0: the whole value
};

// The entries are static, so the returned pointer stays valid. A type without an entry gives a
// null pointer, which callers must test before use.
const ValueFormat* FindValueFormat(int nType) {
  static const ValueFormat kBcd = {u"0x%04X", 3, u"0x%04X", 0xFFFF};
  static const ValueFormat kBin = {u"%-4d", 3, u"%4d", 0};
  static const ValueFormat kWord = {u"%-6d", 3, u"%-6d", 0};      // shifts, masks, MOD, REM
  static const ValueFormat kArray = {u"%d", 3, u"%d", 0};          // ARRMXIV, ACMXIV
  static const ValueFormat kRand = {u"%d", 5, u"%-6d", 0};
  static const ValueFormat kAbs = {u"%-6d", 3, u"%6d", 0};         // ABS, GCD, LCM
  static const ValueFormat kDigits = {u"%-d", 3, u"%d", 0};        // FIX, ROUND
  static const ValueFormat kReal = {u"%d", 5, u"%d", 0};           // LOG ... CSC, QUAD
  static const ValueFormat kSeg = {u"0x%02X", 5, u"0x%02X", 0xFF};
  static const ValueFormat kCrc = {u"0x%04X", 3, u"0x%04X", 0xFFFF};
  switch (nType) {
    case BLOCK_TYPE_BCD: return &kBcd;
    case BLOCK_TYPE_BIN: return &kBin;
    case BLOCK_TYPE_ROL:
    case BLOCK_TYPE_ROR:
    case BLOCK_TYPE_SHL:
    case BLOCK_TYPE_SHR:
    case BLOCK_TYPE_ANDM:
    case BLOCK_TYPE_ORM:
    case BLOCK_TYPE_NOTM:
    case BLOCK_TYPE_NANDM:
    case BLOCK_TYPE_NORM:
    case BLOCK_TYPE_XORM:
    case BLOCK_TYPE_MOD:
    case BLOCK_TYPE_REM: return &kWord;
    case BLOCK_TYPE_ARRMXIV:
    case BLOCK_TYPE_ACMXIV: return &kArray;
    case BLOCK_TYPE_RAND: return &kRand;
    case BLOCK_TYPE_ABS:
    case BLOCK_TYPE_GCD:
    case BLOCK_TYPE_LCM: return &kAbs;
    case BLOCK_TYPE_FIX:
    case BLOCK_TYPE_ROUND: return &kDigits;
    case BLOCK_TYPE_LOG:
    case BLOCK_TYPE_SQRT:
    case BLOCK_TYPE_POW2:
    case BLOCK_TYPE_EXP:
    case BLOCK_TYPE_SIN:
    case BLOCK_TYPE_COS:
    case BLOCK_TYPE_TAN:
    case BLOCK_TYPE_COT:
    case BLOCK_TYPE_SEC:
    case BLOCK_TYPE_CSC:
    case BLOCK_TYPE_QUAD: return &kReal;
    case BLOCK_TYPE_SEG: return &kSeg;
    case BLOCK_TYPE_CRC16: return &kCrc;
    default: return nullptr;
  }
}

void FormatValue(const CBlockObj* pBlock, const char16_t* pszFormat, int nMask, CString& strText) {
  int n = ValueAsInt(pBlock->m_dValue);
  // The mask cuts the sign extension of negative values: -1 with mask 0xFFFF prints as 0xFFFF, not
  // 0xFFFFFFFF.
  if (nMask) n &= nMask;
  strText.Format(pszFormat, n);
}

}  // namespace

// Values beyond 16 bits wrap around instead of saturating: 40000 becomes -25536.
int ToWord16(long long v) { return static_cast<int>(static_cast<SHORT>(static_cast<WORD>(v & 0xFFFF))); }

long long TruncToInt64(double d) {
  // NaN fails both range comparisons below and would reach the conversion, which is undefined for
  // it.
  if (std::isnan(d)) return 0;
  if (d >= kInt64Bound) return static_cast<long long>(kInt64Bound);
  if (d <= -kInt64Bound) return -static_cast<long long>(kInt64Bound);
  return static_cast<long long>(d);  // conversion truncates toward zero
}

double SaturateWord(double d) {
  if (std::isnan(d)) return 0.0;
  if (d > kWordMax) return kWordMax;
  // The range is symmetric, so -32768 also becomes -32767.
  if (d < -kWordMax) return -kWordMax;
  return d;
}

int TruncSaturated(double d) { return static_cast<int>(SaturateWord(d)); }

int ReadWordInput(CBlockObj* pBlock, int nPin, CSimContext* pView) {
  // The preset 0 remains if GetInputValue writes nothing. The short then widens with its sign, so
  // the bits 0xFFFF are returned as -1.
  short nValue = 0;
  pBlock->GetInputValue(&nValue, nPin, pView);
  return nValue;
}

BOOL ReadRefValue(CBlockObj* pBlock, int nRef, double* pValue) {
  CBlockObj* pSrc = pBlock->m_pRefBlock[nRef];
  // FALSE tells the caller to use its constant parameter instead.
  if (!pSrc) return FALSE;
  *pValue = 0.0;
  pBlock->GetRefValue(pSrc, pValue);
  return TRUE;
}

int ClampRefValue(double d, int nLow, int nHigh) {
  // NaN gives the lower limit. The limits are checked before the cast, so the cast sees only
  // values in range: with 0..15, 7.9 gives 7 and 15.9 gives 15.
  if (std::isnan(d)) return nLow;
  if (d > nHigh) return nHigh;
  if (d < nLow) return nLow;
  return static_cast<int>(d);
}

int ClampParam(int n, int nLow, int nHigh) { return n < nLow ? nLow : (n > nHigh ? nHigh : n); }

int CompareOperands(CBlockObj* pBlock, int nLow, int nHigh, int nBase, double dMs) {
  // The empty flag makes the first step count as different even if its operands equal the initial
  // contents of the memory. Operands 5 and 3 give 1 at first, 0 when repeated, and 1 again once
  // the second becomes 4.
  const bool bSame = !pBlock->m_bCacheEmpty && pBlock->m_nCacheLow == nLow && pBlock->m_nCacheHigh == nHigh &&
                     pBlock->m_nCacheBase == nBase && pBlock->m_dCacheMs == dMs;
  if (bSame) {
    pBlock->m_nValueTextState = 0;
  } else {
    pBlock->m_nCacheLow = nLow;
    pBlock->m_nCacheHigh = nHigh;
    pBlock->m_nCacheBase = nBase;
    pBlock->m_dCacheMs = dMs;
    pBlock->m_bCacheEmpty = FALSE;
    pBlock->m_nValueTextState = 1;
  }
  return pBlock->m_nValueTextState;
}

void SetOutput(CBlockObj* pBlock, int nValue) {
  // Returning early on an equal value limits contact updates to real changes. The new value is
  // stored before UpdateContacts, which receives no value as an argument.
  if (pBlock->m_nOutput == nValue) return;
  pBlock->m_nOutput = nValue;
  if (IsLadderDocument(pBlock->GetDocument())) pBlock->UpdateContacts();
}

BOOL GetValueBox(const CBlockObj* pBlock, CRect* pRect, CString& strText) {
  const ValueFormat* pFormat = FindValueFormat(pBlock->m_nType);
  // A type without a box leaves both the rectangle and the text untouched.
  if (!pFormat || !pFormat->pszBox) return FALSE;
  const int x = pBlock->m_ptPos.x;
  const int y = pBlock->m_ptPos.y;
  const int w = pBlock->m_nWidth;
  const int h = pBlock->m_nHeight;
  // pRect may be null when only the text is wanted. Multiplying before halving keeps the odd half:
  // width 41 with 3 halves gives 61, while halving first would give 60.
  if (pRect) pRect->SetRect(x, y + h + 2, x + w * pFormat->nHalfWidths / 2, y + h + 14);
  FormatValue(pBlock, pFormat->pszBox, pFormat->nMask, strText);
  return TRUE;
}

BOOL FormatCurrentValueText(const CBlockObj* pBlock, CString& strText) {
  switch (pBlock->m_nType) {
    case BLOCK_TYPE_HCOUNTER:
      // m_nType is only a number, so the cast confirms the class before its own formatter is
      // called. A mismatch returns FALSE and does not fall back to the table.
      if (auto* p = dynamic_cast<const CBlockHCOUNTER*>(pBlock)) {
        p->FormatCurrentValue(strText);
        return TRUE;
      }
      return FALSE;
    case BLOCK_TYPE_THTRG:
      if (auto* p = dynamic_cast<const CBlockTHTRG*>(pBlock)) {
        p->FormatCurrentValue(strText);
        return TRUE;
      }
      return FALSE;
    case BLOCK_TYPE_AWDOG:
    case BLOCK_TYPE_ADTRG:
    case BLOCK_TYPE_ARAMP:
    case BLOCK_TYPE_PI:
    case BLOCK_TYPE_PWM:
    case BLOCK_TYPE_AFILTER:
    case BLOCK_TYPE_MAXMIN:
    case BLOCK_TYPE_AVGVAL:
      if (auto* p = dynamic_cast<const CBlockAnalog*>(pBlock)) {
        p->FormatCurrentValue(strText);
        return TRUE;
      }
      return FALSE;
    // The remaining types take their sheet format from the table.
    default: break;
  }
  const ValueFormat* pFormat = FindValueFormat(pBlock->m_nType);
  if (!pFormat || !pFormat->pszSheet) return FALSE;
  FormatValue(pBlock, pFormat->pszSheet, pFormat->nMask, strText);
  return TRUE;
}

void DrawValueBox(const CBlockObj* pBlock, CDC* pDC) {
  CRect rc;
  CString strText;
  // The null test comes first, so no text is formatted without a device context.
  if (!pDC || !GetValueBox(pBlock, &rc, strText)) return;
  DrawValueStrip(pDC, rc, &strText, nullptr);
}

void SimulateAndDrawValue(CBlockObj* pBlock, CSimContext* pView, CDC* pDC) {
  // Simulate must come first, because the box and the sheet both read the value it leaves in the
  // block.
  pBlock->Simulate(pView);
  pBlock->Draw(pView, pDC, TRUE, 0);
  pBlock->DrawValue(pDC, pView);
  if (pView) pView->ShowCurrentValue(pBlock);
}

void SimulateAndDrawValueOnOff(CBlockObj* pBlock, CSimContext* pView, CDC* pDC) {
  pBlock->Simulate(pView);
  // The colour is chosen after Simulate, so it shows the new output. An output other than 1 is
  // drawn blue.
  pBlock->Draw(pView, pDC, TRUE, pBlock->m_nOutput == 1 ? RGB(255, 0, 0) : RGB(0, 0, 255));
  pBlock->DrawValue(pDC, pView);
  if (pView) pView->ShowCurrentValue(pBlock);
}

}  // namespace valueblock
