// How a block reads its inputs, evaluates basic logic, measures simulated
// time and takes values from other blocks during a simulation pass.
#include "blocks/Evaluation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "blocks/BlockAnalog.h"
#include "blocks/BlockDocument.h"
#include "blocks/BlockCounter.h"
#include "blocks/BlockFields.h"
#include "blocks/ConnectLine.h"
#include "blocks/BlockIO.h"
#include "blocks/BlockLadder.h"
#include "blocks/BlockTime.h"
#include "blocks/LadderJoins.h"
#include "comm/time/TimeUtils.h"
#include "blocks/SimContext.h"

// The rows are in the order of TimeBaseIndex, which indexes this table, so the two must change
// together. One high unit is nMsPerLow * nLowPerHigh: 60000 * 60 = 3600000 ms in the first row.
const TimeBase TimeBaseTable[TIME_BASE_COUNT] = {
    {60000, 60, 1, u'h'},
    {1000, 60, 1, u'm'},
    {10, 100, 10, u's'},
};

// Without a document of its own and without a view, the block's GetDocument() decides; callers
// still test the result for null.
CBlockDocument* EvalDocument(const CBlockObj* pBlock, CSimContext* pView) {
  if (pBlock->m_pDoc) return pBlock->m_pDoc;
  return pView ? pView->GetDocument() : pBlock->GetDocument();
}

namespace {

// A missing document and an open input both give null here, so callers need a single test.
CBlockObj* FindSource(CBlockDocument* pDoc, int nSrcId) {
  if (!pDoc || nSrcId == SRC_UNCONNECTED) return nullptr;
  return pDoc->FindBlockByNumber(nSrcId);
}

}  // namespace

CBlockObj* FindInputSource(CSimContext* pView, CBlockDocument* pDoc, int nSrcId) {
  CBlockObj* pSrc = FindSource(pDoc, nSrcId);
  if (!pSrc || pDoc->IsLadder()) return pSrc;
  // A chain of pairs is no longer than the document has blocks. The female
  // connector has no subclass: its class is compared, not walked up to.
  for (INT_PTR nStep = 0; pSrc && pSrc->GetRuntimeClass() == RUNTIME_CLASS(CBlockFemale); ++nStep) {
    // Each step passes one receiving connector, so more steps than the document has blocks means
    // the pairs form a ring.
    if (nStep > pDoc->GetBlockList().GetCount()) return nullptr;
    CBlockObj* pMale = pDoc->FindConnectorPartner(pSrc);
    const CConnectLineObj* pLine =
        !pMale ? nullptr : (pView ? pView->FindConnectorLine(pMale) : pDoc->FindConnectorLine(pMale));
    // Without a partner or a wire, pSrc becomes null, which ends the loop and reads as an open
    // input.
    pSrc = pLine ? FarEndFromConnector(*pLine, pMale).pBlock : nullptr;
  }
  return pSrc;
}

namespace {

// A double truncated toward zero and cut to its low 16 bits, as a signed word.
short LowWord(double d) {
  if (!(d == d)) return 0;  // NaN
  const double t = std::trunc(d);
  // Converting a double beyond the 64-bit range is undefined, so such values are replaced by the
  // limits first. Within the range only the low word remains: 70000.9 becomes 70000, then 70000 -
  // 65536 = 4464.
  const long long n = t >= 9.2e18 ? INT64_MAX : (t <= -9.2e18 ? INT64_MIN : static_cast<long long>(t));
  return static_cast<short>(static_cast<uint16_t>(static_cast<uint64_t>(n) & 0xFFFF));
}

// 40000 comes out as 40000 - 65536 = -25536.
short LowWord(int n) { return static_cast<short>(static_cast<uint16_t>(static_cast<unsigned>(n) & 0xFFFF)); }

// Dereferences pView, so the caller must have tested it.
int MsBetween(CSimContext* pView, const SYSTEMTIME& from) {
  return static_cast<int>(pView->GetSimNowMs() - SystemTimeToMs(&from));
}

BOOL ClockCounts(CSimContext* pView) { return pView && pView->IsClockCounting(); }

// Marks of a graph walk kept in CBlockObj::m_bVisited; the previous values
// are put back afterwards, so the editor's own marks are not disturbed.
class CWalkMarks {
 public:
  // A block whose m_bVisited already holds this value counts as visited, so two walks must not be
  // open over the same blocks at once.
  static constexpr int MARK = 0x5EA2C4;
  // Restoring in the destructor covers the early returns out of a walk as well.
  ~CWalkMarks() {
    for (auto& e : m_saved) e.first->m_bVisited = e.second;
  }
  // TRUE when the block was not marked yet (and marks it).
  BOOL Mark(CBlockObj* p) {
    // The test comes before the save, so a block is saved once and with its value from before the
    // walk, not with MARK.
    if (p->m_bVisited == MARK) return FALSE;
    m_saved.emplace_back(p, p->m_bVisited);
    p->m_bVisited = MARK;
    return TRUE;
  }

 private:
  std::vector<std::pair<CBlockObj*, int>> m_saved;
};

// Index of the running parameter's base (1 or 2) of a timer, for value texts.
int TimerTextParam(const CBlockObj* b) {
  // The cast is unchecked: the caller must have made sure that b is a CBlockTime, as FormatTime
  // does.
  const auto* t = static_cast<const CBlockTime*>(b);
  switch (b->m_nType) {
    case BLOCK_TYPE_MPLR:
      return t->m_bTiming ? 1 : (t->m_bDone ? 2 : 1);
    case BLOCK_TYPE_RPR:
      return t->m_nPhase ? 2 : 1;
    case BLOCK_TYPE_APG:
      // While timing, the phase picks the parameter; once stopped, m_bStoppedInPulse picks it
      // instead.
      if (t->m_bTiming) return t->m_nPhase ? 2 : 1;
      return static_cast<const CBlockAPG*>(b)->m_bStoppedInPulse ? 1 : 2;
    case BLOCK_TYPE_SLS:
      return 2;
    case BLOCK_TYPE_MFS: {
      const int s = static_cast<const CBlockMFS*>(b)->m_nState;
      return s == 1 || s == 3 ? 1 : 2;
    }
    default:
      return 1;
  }
}

// A parameter taken from a referenced block is shown in the base stored for the reference,
// otherwise in its own. nParam counts from 1 but m_pRefBlock from 0, and an nParam other than 2 is
// treated as 1.
int ParamBase(const CBlockObj* b, int nParam) {
  if (nParam == 2) return b->m_pRefBlock[1] ? b->m_nRef2Base : b->m_nTime2Base;
  return b->m_pRefBlock[0] ? b->m_nRef1Base : b->m_nTime1Base;
}

}  // namespace

const std::vector<CBlockObj*>* FindJoinedSources(CSimContext* pView, CBlockDocument* pDoc, CBlockObj* pBlock, int nPin) {
  if (pView) return pView->FindJoinedSources(pBlock, nPin);
  if (!pDoc) return nullptr;
  // Without a view the result points into this per-thread list, so it holds only until the next
  // such call on the same thread.
  thread_local std::vector<CBlockObj*> scratch;
  return CLadderJoins::Collect(pDoc->GetLineList(), pBlock, nPin, &scratch) ? &scratch : nullptr;
}

int FindFirstLinkedInput(const CBlockObj* pBlock) {
  // The stored input count is held within the size of the source array before it is used as a loop
  // bound.
  const int n = std::clamp(pBlock->m_nInputs, 0, BLOCK_MAX_INPUTS);
  for (int i = 0; i < n; ++i)
    if (IsLinkedSource(pBlock->m_nSrcId[i])) return i;
  return -1;
}

// ---- inputs and logic ---------------------------------------------------------------

void CBlockObj::SetInput(int nPin, int nValue) {
  if (nPin < 0 || nPin >= BLOCK_PIN_COUNT) return;
  if (nValue == SRC_UNCONNECTED) {
    // An open input of the AND family and of NOT counts as 1, so that it does not force an AND to
    // 0; elsewhere it counts as 0. The pin's inversion still applies afterwards: an inverted open
    // AND input reads 1 ^ 1 = 0.
    const BOOL bAndLike = m_nType == BLOCK_TYPE_AND || m_nType == BLOCK_TYPE_AND_EDGE || m_nType == BLOCK_TYPE_NAND ||
                          m_nType == BLOCK_TYPE_NAND_EDGE || m_nType == BLOCK_TYPE_NOT;
    nValue = bAndLike ? 1 : 0;
  }
  m_nPinValue[nPin] = nValue ^ m_bPinInvert[nPin];
}

void CBlockObj::ReadInputs(CSimContext* pView) {
  CBlockDocument* pDoc = EvalDocument(this, pView);
  // In a ladder diagram several wires may meet at an input (parallel
  // branches): it reads the OR of their blocks.
  const BOOL bLadder = pDoc && pDoc->IsLadder();
  const int n = std::clamp(m_nInputs, 0, BLOCK_MAX_INPUTS);
  for (int i = 0; i < n; ++i) {
    // The first pin that is not digital ends the reading; it and the pins after it keep their
    // value and changed flag.
    if (m_nPinKind[i] != PIN_DIGITAL) break;
    const int nOld = m_nPinValue[i];
    // Null here means that no wires meet at the pin, and its single source entry is read instead.
    const std::vector<CBlockObj*>* pJoined = bLadder ? FindJoinedSources(pView, pDoc, this, i) : nullptr;
    if (pJoined) {
      m_nPinValue[i] = JoinedValue(*pJoined) ^ m_bPinInvert[i];
    } else {
      const CBlockObj* pSrc = FindInputSource(pView, pDoc, m_nSrcId[i]);
      if (!pSrc) SetInput(i, SRC_UNCONNECTED);
      else m_nPinValue[i] = pSrc->m_nOutput ^ m_bPinInvert[i];  // a source's value is never "open"
    }
    // The flag compares the values after inversion with those of the previous call. A second call
    // with unchanged sources clears it, so changes must be looked at before reading again.
    m_bPinChanged[i] = m_nPinValue[i] != nOld ? 1 : 0;
  }
}

// Folds the input values into *pAcc, which the caller must set to a starting value: an AND begun
// at 0 stays 0. The pin values already include their inversion, so ReadInputs has to run first.
int CBlockObj::EvaluateLogic(int* pAcc, int nOp) {
  if (!pAcc) return 0;
  const int n = std::clamp(m_nInputs, 0, BLOCK_MAX_INPUTS);
  for (int i = 0; i < n; ++i) {
    if (m_nSrcId[i] == SLOT_PARAM) break;
    const int v = m_nPinValue[i];
    switch (nOp) {
      case 1: *pAcc &= v; break;
      case 2: *pAcc |= v; break;
      case 4: *pAcc ^= v; break;
      default: break;
    }
  }
  // Only the returned value is inverted, *pAcc is not. With nOp 1, a start of 1 and inputs 1 and
  // 0, *pAcc ends as 0 and the method returns 1.
  if (m_bPinInvert[BLOCK_FIRST_OUTPUT]) return *pAcc ? 0 : 1;
  return *pAcc;
}

void CBlockObj::GetInputValue(short* pValue, int nPin, CSimContext* pView) {
  if (!pValue) return;
  *pValue = 0;
  // From here on, an input that cannot be resolved leaves the 0 stored above.
  if (nPin < 0 || nPin >= BLOCK_MAX_INPUTS) return;
  CBlockDocument* pDoc = EvalDocument(this, nullptr);
  CBlockObj* pSrc = FindInputSource(pView, pDoc, m_nSrcId[nPin]);
  if (!pSrc) return;
  if (pSrc->IsKindOf(RUNTIME_CLASS(CBlockAnalog))) {
    *pValue = LowWord(static_cast<CBlockAnalog*>(pSrc)->m_nAQ);
  } else if (pSrc->IsKindOf(RUNTIME_CLASS(CBlockAnalogIn)) || pSrc->IsKindOf(RUNTIME_CLASS(CBlockAnalogOut)) ||
             pSrc->IsKindOf(RUNTIME_CLASS(CBlockAnalogFlag))) {
    *pValue = LowWord(pSrc->m_nAnalogValue);
  } else if (pSrc->IsKindOf(RUNTIME_CLASS(CBlockAContact))) {
    // A contact linked to a number in 4000..4127 carries the value itself. With any other number
    // the value comes from the block so numbered, read according to its class, or stays 0 if there
    // is none.
    if (pSrc->m_nLinkId >= 4000 && pSrc->m_nLinkId <= 4127) {
      *pValue = LowWord(pSrc->m_nAnalogValue);
      return;
    }
    CBlockObj* pLinked = pDoc ? pDoc->FindBlockByNumber(pSrc->m_nLinkId) : nullptr;
    if (!pLinked) return;
    if (pLinked->IsKindOf(RUNTIME_CLASS(CBlockAOutLAD))) *pValue = LowWord(pLinked->m_nAnalogValue);
    else if (pLinked->IsKindOf(RUNTIME_CLASS(CBlockAnalog))) *pValue = LowWord(static_cast<CBlockAnalog*>(pLinked)->m_nAQ);
    else *pValue = LowWord(pLinked->m_dValue);
  } else {
    *pValue = LowWord(pSrc->m_dValue);
  }
}

// ---- simulated time -----------------------------------------------------------------

BOOL CBlockObj::IsTimeElapsed(CSimContext* pView, double dMs) {
  // While a pause stamp is set, or without a view, m_dValue is not refreshed, so the comparison
  // below uses the last measured time.
  if (pView && IsPauseStampClear(m_stPause)) {
    if (ClockCounts(pView)) m_bRestampStart = 0;
    m_dValue = static_cast<double>(pView->GetSimNowMs() - SystemTimeToMs(&m_stStart));
  }
  // The limit itself counts as elapsed: with dMs 500, 499 gives FALSE and 500 gives TRUE.
  return m_dValue >= dMs ? TRUE : FALSE;
}

// TRUE as long as the time since m_stStart2 is at most nMs: with nMs 500, 500 ms gives TRUE and
// 501 ms gives FALSE.
BOOL CBlockObj::IsIntervalElapsed(CSimContext* pView, int nMs) {
  // Without a view or during a pause the elapsed time is taken as 0, which leaves the test 0 <=
  // nMs.
  if (!pView || !IsPauseStampClear(m_stPause)) return nMs >= 0 ? TRUE : FALSE;
  m_bRestampStart2 = 0;
  // Only the low 32 bits of the difference count.
  return MsBetween(pView, m_stStart2) <= nMs ? TRUE : FALSE;
}

// Splits milliseconds into the two units of a base: 125000 ms in minutes and seconds is 125 low
// units, so 2 high and 5 low. Either result pointer may be null.
void CBlockObj::SplitTime(double dMs, int nBase, int* pHigh, int* pLow, BOOL bRoundUp) {
  const TimeBase& tb = GetTimeBase(nBase);
  // Negative times and NaN give 0, and the cap below keeps the conversion to int within its range.
  double dUnits = dMs >= 0 ? std::floor(dMs / tb.nMsPerLow) : 0.0;
  if (dUnits > 2147483647.0) dUnits = 2147483647.0;
  const int nUnits = static_cast<int>(dUnits);
  int nHigh = nUnits / tb.nLowPerHigh;
  int nLow = nUnits % tb.nLowPerHigh;
  // Adds one low unit to a time of 1 ms or more and carries it: 59000 ms in minutes and seconds is
  // 0:59 and becomes 1:00.
  if (bRoundUp && dMs >= 1) {
    if (++nLow >= tb.nLowPerHigh) {
      ++nHigh;
      nLow = 0;
    }
  }
  if (pHigh) *pHigh = nHigh;
  if (pLow) *pLow = nLow;
}

void CBlockObj::FormatTime(CSimContext* pView, CString& strText) {
  // These two types take their text from the view; without one, strText stays as it was.
  if (m_nType == BLOCK_TYPE_WT || m_nType == BLOCK_TYPE_YT) {
    if (pView) pView->FormatSimTime(strText, m_nType == BLOCK_TYPE_YT, m_nType == BLOCK_TYPE_WT ? 0 : 1);
    return;
  }
  int nBase;
  // Type range and class are both tested because TimerTextParam casts without a check.
  if (m_nType >= BLOCK_TYPE_DPR && m_nType <= BLOCK_TYPE_MFS && IsKindOf(RUNTIME_CLASS(CBlockTime))) {
    nBase = m_nType == BLOCK_TYPE_RG ? m_nTime1Base : ParamBase(this, TimerTextParam(this));
  } else if (m_nType == BLOCK_TYPE_HCOUNTER) {
    nBase = m_nTime1Base;
  } else {
    return;
  }
  int nHigh = 0, nLow = 0;
  // The display drops the unfinished unit: 65990 ms in minutes and seconds shows as 01:05m.
  if (m_dValue != 0) SplitTime(m_dValue, nBase, &nHigh, &nLow, FALSE);
  const char16_t letter[2] = {GetTimeBase(nBase).chLetter, 0};
  strText.Format(u"%02d:%02d%s", nHigh, nLow, letter);
}

// ---- references and loops -------------------------------------------------------------

void CBlockObj::GetRefValue(CBlockObj* pSrc, double* pValue) {
  // *pValue is left untouched here and for source types that no branch below handles, so the
  // caller must set it beforehand.
  if (!pSrc || !pValue) return;
  const int t = pSrc->m_nType;
  if (t >= BLOCK_TYPE_DPR && t <= BLOCK_TYPE_MFS && pSrc->IsKindOf(RUNTIME_CLASS(CBlockTime))) {
    const auto* pTimer = static_cast<const CBlockTime*>(pSrc);
    // Tells which of the timer's two parameters is in force, as each may have its own base. The
    // value is then given in low units of that base: 5000 ms reads 500 in seconds and 5 in
    // minutes.
    BOOL bSecond = FALSE;
    switch (t) {
      case BLOCK_TYPE_MPLR: bSecond = pSrc->m_nPinValue[0] == 0; break;
      case BLOCK_TYPE_APG: bSecond = pSrc->m_nOutput == pSrc->m_nPinValue[1]; break;
      case BLOCK_TYPE_RPR: bSecond = pSrc->m_nOutput == 0 && pTimer->m_bTiming; break;
      case BLOCK_TYPE_SLS: bSecond = TRUE; break;
      default: break;
    }
    *pValue = pSrc->m_dValue / GetTimeBase(ParamBase(pSrc, bSecond ? 2 : 1)).nMsPerLow;
  } else if (pSrc->IsKindOf(RUNTIME_CLASS(CBlockAnalog))) {
    *pValue = static_cast<CBlockAnalog*>(pSrc)->m_nAQ;
  } else if (t == BLOCK_TYPE_COUNTER) {
    *pValue = pSrc->m_dValue;
  } else if (pSrc->IsKindOf(RUNTIME_CLASS(CBlockTHTRG))) {
    *pValue = static_cast<CBlockTHTRG*>(pSrc)->m_nFrequency;
  } else if ((t >= 832 && t <= 848) || (t >= 862 && t <= 879)) {
    *pValue = pSrc->m_dValue;
  }
}

void CBlockObj::FindFeedbackLoop(CSimContext* pView, CBlockObj* pFrom, int nPin, int* pDepth) {
  // A loop once found stays found: later calls return at once until m_bLoopFound is cleared
  // elsewhere.
  if (m_bLoopFound || !pFrom || pFrom->m_nFirstLinkedInput < 0) return;
  CBlockDocument* pDoc = EvalDocument(this, pView);
  if (!pDoc) return;
  int nDummy = 0;
  if (!pDepth) pDepth = &nDummy;
  // The walk looks for this block, so m_pWorkBlock must be set before the call.
  const CBlockObj* pStart = m_pWorkBlock;

  // The block feeding input nPin of b; a receiving connector stands for its
  // sending partner.
  auto sourceOf = [&](const CBlockObj* b, int pin) -> CBlockObj* {
    if (pin < 0 || pin >= BLOCK_MAX_INPUTS || !IsLinkedSource(b->m_nSrcId[pin])) return nullptr;
    CBlockObj* s = pDoc->FindBlockByNumber(b->m_nSrcId[pin]);
    if (s && s->IsKindOf(RUNTIME_CLASS(CBlockFemale))) {
      // *pDepth is added to, not reset: one for each receiving connector met and one for each
      // block expanded. It measures the work of the walk, not the length of a path.
      ++*pDepth;
      s = pDoc->FindConnectorPartner(s);
    }
    return s;
  };

  // Depth-first over the sources; every block is expanded once, so the walk
  // is complete and ends on any wiring.
  CWalkMarks marks;
  // An explicit stack instead of recursion keeps long chains from using up the call stack.
  std::vector<CBlockObj*> stack;
  if (CBlockObj* s = sourceOf(pFrom, nPin)) stack.push_back(s);
  while (!stack.empty()) {
    CBlockObj* s = stack.back();
    stack.pop_back();
    // Tested before marking, so reaching the start block is reported rather than expanded.
    if (s == pStart) {
      m_bLoopFound = 1;
      return;
    }
    if (!marks.Mark(s)) continue;
    ++*pDepth;
    const int nFirst = s->m_nFirstLinkedInput;
    if (nFirst < 0) continue;
    const int nInputs = std::clamp(s->m_nInputs, 0, BLOCK_MAX_INPUTS);
    // Pushed from the last input down, so that the lowest input is popped and followed first.
    for (int i = nInputs - 1; i >= nFirst; --i) {
      if (i != nFirst && !IsLinkedSource(s->m_nSrcId[i])) continue;
      if (CBlockObj* next = sourceOf(s, i)) stack.push_back(next);
    }
  }
  m_bLoopFound = 0;
}

// Follows input 0 alone, from block to block, back to the nearest CBlockAnalog; side inputs are
// not searched.
CBlockObj* CBlockObj::FindLoopSource(CSimContext* pView) {
  CBlockDocument* pDoc = EvalDocument(this, pView);
  if (!pDoc) return nullptr;
  CWalkMarks marks;
  CBlockObj* b = FindSource(pDoc, m_nSrcId[0]);
  while (b) {
    if (b->IsKindOf(RUNTIME_CLASS(CBlockFemale))) {
      CBlockObj* pMale = pDoc->FindConnectorPartner(b);
      // Marking the receiving connector ends a ring made of connector pairs only.
      if (!pMale || !marks.Mark(b)) return nullptr;
      b = FindSource(pDoc, pMale->m_nSrcId[0]);
      continue;
    }
    if (b->IsKindOf(RUNTIME_CLASS(CBlockAnalog))) return b;
    if (!marks.Mark(b)) return nullptr;  // a circle without an analog block
    b = b->m_nInputs > 0 ? FindSource(pDoc, b->m_nSrcId[0]) : nullptr;
  }
  return nullptr;
}

// ---- word helpers ----------------------------------------------------------------

int CBlockObj::BinToBcd(int nValue) {
  // Keeps the last four decimal digits and drops the sign: -12345 gives 2345, then 0x2345. The
  // remainder is taken first because std::abs cannot represent the result for the smallest int.
  const int v = std::abs(nValue % 10000);
  return (v / 1000) << 12 | (v / 100 % 10) << 8 | (v / 10 % 10) << 4 | (v % 10);
}

int CBlockObj::BcdToBin(int nValue) {
  // Values above 0x9999 are read as 9999 and negative ones as 0.
  const int v = std::clamp(nValue, 0, 0x9999);
  int result = 0;
  for (int shift = 12; shift >= 0; shift -= 4) {
    const int digit = (v >> shift) & 0xF;
    // One digit above 9 voids the whole word: 0x1234 gives 1234, but 0x12A4 gives 0.
    if (digit > 9) return 0;
    result = result * 10 + digit;
  }
  return result;
}

// Euclid's algorithm: for 12 and 18 the remainders run 12, 6, 0 and the result is 6. With negative
// operands the result may be negative: 4 and -6 give -2.
int CBlockObj::Gcd(int a, int b) {
  if (b == 0) return a;
  if (b == 1 || b == -1) return b;  // also keeps INT_MIN % -1 away
  int r = a % b;
  while (r != 0) {
    a = b;
    b = r;
    r = a % b;
  }
  return b;
}

int CBlockObj::Lcm(int a, int b) {
  const int g = Gcd(a, b);
  // Gcd gives 0 only when both operands are 0, which would otherwise divide by zero below.
  if (g == 0) return 0;
  return static_cast<int>(static_cast<long long>(a / g) * b);
}

// ---- formula text ------------------------------------------------------------------

void CBlockObj::FormatFormulaText(CString& strText, CStringArray& tokens) {
  if (m_nType != BLOCK_TYPE_AMATH || !IsKindOf(RUNTIME_CLASS(CBlockAnalog))) return;
  const auto* pMath = static_cast<const CBlockAnalog*>(this);
  const CBlockDocument* pDoc = GetDocument();
  const BOOL bLive = pDoc && pDoc->IsSimulating();
  // Out of a run a value taken from a block shows 0, as its page keeps it:
  // the constant beside a reference is not what the block computes with.
  const int constants[4] = {m_nTime1High, m_nTime2High, m_nTime3High, m_nTime4High};
  int values[4];
  for (int i = 0; i < 4; ++i) {
    const bool bReferenced = blockfields::RefFlag(*this, i) && m_pRefBlock[i];
    // During a run the operands the block holds are shown, referenced or not.
    values[i] = bLive ? pMath->m_nOperand[i] : bReferenced ? 0 : constants[i];
  }
  static const char16_t kOps[] = u"+-*/";
  const int opIndex[3] = {m_nTime1Low, m_nTime2Low, m_nTime3Low};
  // Priority of each operator: 2 is bracketed first and 1 second. Without a 2 there are no
  // brackets at all.
  const int prio[3] = {m_nTime1Base, m_nTime2Base, m_nTime4Low};

  // Brackets before and after each of the seven tokens V1 op1 V2 op2 V3 op3 V4.
  int open[7] = {}, close[7] = {};
  // first and last are token indices, so a value sits at an even index: wrap(0, 2) encloses V1 op1
  // V2.
  auto wrap = [&](int first, int last) {
    ++open[first];
    ++close[last];
  };
  // Priorities 2, 1, 0 wrap tokens 0..2 and then 0..4; with values 1 to 4 and operators + * - the
  // text is ((1+2)*3)-4. Priorities 2, 0, 1 give (1+2)*(3-4) instead.
  if (prio[0] == 2) {
    wrap(0, 2);
    if (prio[1] == 1) wrap(0, 4);
    else if (prio[2] == 1) wrap(4, 6);
  } else if (prio[1] == 2) {
    wrap(2, 4);
    if (prio[2] == 1) wrap(2, 6);
    else if (prio[0] == 1) wrap(0, 4);
  } else if (prio[2] == 2) {
    wrap(4, 6);
    if (prio[0] == 1) wrap(0, 2);
    else if (prio[1] == 1) wrap(2, 6);
  }

  tokens.RemoveAll();
  for (int t = 0; t < 7; ++t) {
    for (int k = 0; k < open[t]; ++k) tokens.Add(CString(u"("));
    if (t % 2 == 0) {
      tokens.Add(CString::Formatted(u"%d", values[t / 2]));
    } else {
      const int op = opIndex[t / 2];
      // An operator index outside 0..3 is shown as "+".
      tokens.Add(CString(kOps[op >= 0 && op < 4 ? op : 0]));
    }
    for (int k = 0; k < close[t]; ++k) tokens.Add(CString(u")"));
  }
  for (int i = 0; i < tokens.GetSize(); ++i) {
    if (tokens[i].IsEmpty()) break;
    // The formula is appended, so text already in strText stays in front of it.
    strText += tokens[i];
  }
  // At most 11 entries are filled, seven tokens and two pairs of brackets, so this only adds empty
  // ones.
  tokens.SetSize(20);
}
