// Simulation steps and value display of the word and bit blocks: BCD and
// binary conversion, rotation and shift, the mask operations, max/min/average
// of two values or of a range of analog registers, the random number and the
// memory block.
#include <array>

#include "blocks/BlockDocument.h"
#include "blocks/BlockIO.h"
#include "blocks/BlockWord.h"
#include "blocks/EvalValue.h"
#include "platform/core/Random.h"

using namespace valueblock;

namespace {

// The number of bit positions of a rotation or shift: the constant NbR, or
// the referenced value held within 0..15. A file may carry any constant, so
// it is held within 0..15 as well.
int ReadBitCount(CBlockObj* p) {
  double d = 0.0;
  if (ReadRefValue(p, 0, &d)) return ClampRefValue(d, 0, 15);
  return ClampParam(p->m_nTime1High, 0, 15);
}

// The 32-bit mask operand: the constant Mask, or the referenced value
// truncated toward zero; only its low 16 bits take part.
int ReadMask(CBlockObj* p) {
  double d = 0.0;
  if (ReadRefValue(p, 0, &d)) return static_cast<int>(static_cast<unsigned long long>(TruncToInt64(d)));
  return p->m_nTime1High;
}

// Mode of the max/min/average blocks: the constant, or the referenced value held within 0..2.
int ReadMode(CBlockObj* p) {
  double d = 0.0;
  if (ReadRefValue(p, 0, &d)) return ClampRefValue(d, 0, 2);
  return p->m_nTime1High;
}

// One step of a one-input word operation with an optional parameter operand:
// reads x, keeps the change state and stores op(x) as a 16-bit result.
template <typename Op>
BOOL StepWord(CBlockObj* p, CSimContext* pView, int nParam, Op op) {
  p->m_nValueTextState = -1;
  const int x = ReadWordInput(p, 0, pView);
  CompareOperands(p, x, nParam);
  p->m_dValue = ToWord16(op(x));
  return p->m_nValueTextState;
}

unsigned U16(int x) { return static_cast<unsigned>(x) & 0xFFFFu; }

}  // namespace

// ---- BCD and BIN: recomputed only when the input changed -------------------

BOOL CBlockBCD::Simulate(CSimContext* pView) {
  m_nValueTextState = -1;
  const int x = ReadWordInput(this, 0, pView);
  if (CompareOperands(this, x)) {
    const int v = x > 9999 ? x % 10000 : (x < 0 ? 0 : x);
    m_dValue = BinToBcd(v);
  }
  return m_nValueTextState;
}

BOOL CBlockBIN::Simulate(CSimContext* pView) {
  m_nValueTextState = -1;
  const int x = ReadWordInput(this, 0, pView);
  if (CompareOperands(this, x)) m_dValue = x < 0 ? 0 : BcdToBin(x);
  return m_nValueTextState;
}

// ---- rotation and shift ----------------------------------------------------

BOOL CBlockROL::Simulate(CSimContext* pView) {
  const int n = ReadBitCount(this);
  return StepWord(this, pView, n, [n](int x) { return static_cast<long long>((U16(x) << n) | (U16(x) >> (16 - n))); });
}

BOOL CBlockROR::Simulate(CSimContext* pView) {
  const int n = ReadBitCount(this);
  return StepWord(this, pView, n, [n](int x) { return static_cast<long long>((U16(x) >> n) | (U16(x) << (16 - n))); });
}

BOOL CBlockSHL::Simulate(CSimContext* pView) {
  const int n = ReadBitCount(this);
  return StepWord(this, pView, n, [n](int x) { return static_cast<long long>(U16(x) << n); });
}

// Arithmetic shift: the sign bit of the 16-bit word is copied in from the left.
BOOL CBlockSHR::Simulate(CSimContext* pView) {
  const int n = ReadBitCount(this);
  return StepWord(this, pView, n, [n](int x) { return static_cast<long long>(x >> n); });
}

// ---- masks -------------------------------------------------------------------

BOOL CBlockANDM::Simulate(CSimContext* pView) {
  const int m = ReadMask(this);
  return StepWord(this, pView, m, [m](int x) { return static_cast<long long>(x & m); });
}

BOOL CBlockORM::Simulate(CSimContext* pView) {
  const int m = ReadMask(this);
  return StepWord(this, pView, m, [m](int x) { return static_cast<long long>(x | m); });
}

BOOL CBlockNOTM::Simulate(CSimContext* pView) {
  return StepWord(this, pView, 0, [](int x) { return static_cast<long long>(~x); });
}

BOOL CBlockNANDM::Simulate(CSimContext* pView) {
  const int m = ReadMask(this);
  return StepWord(this, pView, m, [m](int x) { return static_cast<long long>(~(x & m)); });
}

BOOL CBlockNORM::Simulate(CSimContext* pView) {
  const int m = ReadMask(this);
  return StepWord(this, pView, m, [m](int x) { return static_cast<long long>(~(x | m)); });
}

BOOL CBlockXORM::Simulate(CSimContext* pView) {
  const int m = ReadMask(this);
  return StepWord(this, pView, m, [m](int x) { return static_cast<long long>(x ^ m); });
}

// ---- max/min/average -----------------------------------------------------------

BOOL CBlockACMXIV::Simulate(CSimContext* pView) {
  m_nValueTextState = -1;
  const int nMode = ReadMode(this);
  const int ax = ReadWordInput(this, 0, pView);
  const int ay = ReadWordInput(this, 1, pView);
  CompareOperands(this, ax, nMode, ay);
  int r = 0;
  switch (nMode) {
    case 0: r = ax > ay ? ax : ay; break;
    case 1: r = ax < ay ? ax : ay; break;
    case 2: r = (ax + ay) / 2; break;
    default: break;
  }
  m_dValue = ToWord16(r);
  return m_nValueTextState;
}

BOOL CBlockARRMXIV::Simulate(CSimContext* pView) {
  constexpr int kMaxCount = 32;
  double d = 0.0;
  const int nMode = ReadMode(this);
  // The page keeps Count within 1..32; a file may carry any value.
  int nCount = ReadRefValue(this, 1, &d) ? ClampRefValue(d, 1, kMaxCount) : ClampParam(m_nTime2High, 1, kMaxCount);

  const CRuntimeClass* pClass = nullptr;
  int nBase = 0, nSize = 0;
  switch (m_nTime1Low) {
    case 0: pClass = RUNTIME_CLASS(CBlockAnalogFlag), nBase = 4288, nSize = 512; break;
    case 1: pClass = RUNTIME_CLASS(CBlockAnalogOut), nBase = 4230, nSize = 32; break;
    case 2: pClass = RUNTIME_CLASS(CBlockAnalogIn), nBase = 4000, nSize = 64; break;
    default: break;
  }
  // Wide enough for any start a file may carry.
  const long long nStart = m_nTime2Low;
  const long long nFirst = nBase + nStart;
  const long long nLast = nFirst + nCount - 1;
  if (nStart + nCount > nSize) nCount = static_cast<int>(nStart >= nSize ? 0 : nSize - nStart);
  // A start at or beyond the end of the area (or an unknown area) leaves no
  // register to evaluate: the result is 0.
  if (!pClass || nCount <= 0) {
    m_dValue = 0.0;
    return TRUE;
  }

  std::array<int, kMaxCount> entries{};
  int nFilled = 0;
  if (CBlockDocument* pDoc = GetDocument()) {
    const CObList& list = pDoc->GetBlockList();
    for (POSITION pos = list.GetHeadPosition(); pos && nFilled < nCount;) {
      CBlockObj* pBlock = static_cast<CBlockObj*>(list.GetNext(pos));
      if (pBlock && pBlock->m_nId >= nFirst && pBlock->m_nId <= nLast && pBlock->IsKindOf(pClass))
        entries[nFilled++] = pBlock->m_nAnalogValue;
    }
  }

  int r = ToWord16(entries[0]);
  switch (nMode) {
    case 0:
      for (int i = 1; i < nCount; ++i)
        if (entries[i] >= r) r = entries[i];
      break;
    case 1:
      for (int i = 1; i < nCount; ++i)
        if (entries[i] <= r) r = entries[i];
      break;
    case 2: {
      WORD wSum = 0;
      for (int i = 0; i < nCount; ++i) wSum = static_cast<WORD>(wSum + entries[i]);
      r = static_cast<SHORT>(wSum) / nCount;
      break;
    }
    default: break;
  }
  m_dValue = ToWord16(r);
  return TRUE;
}

// ---- random number and memory ----------------------------------------------------

BOOL CBlockRAND::Simulate(CSimContext* pView) {
  CrtSrand(static_cast<UINT>(CrtRand()));
  double d = 0.0;
  // A bound below 1 from a file would divide by zero: it is held within 1..32767.
  const int b = ReadRefValue(this, 0, &d) ? ClampRefValue(d, 1, 32767) : ClampParam(m_nTime1High, 1, 32767);
  m_dValue = CrtRand() % b;
  return TRUE;
}

BOOL CBlockMEM::Simulate(CSimContext* pView) {
  ReadInputs(pView);
  if (m_bPinChanged[0]) {
    if (m_nPinValue[0] == 1) {
      m_dValue = 0.0;
      m_dElapsedOffset = 0.0;
    }
    m_bPinChanged[0] = 0;
  }
  return TRUE;
}

// ---- value display ------------------------------------------------------------

FENRA_VALUE_BLOCK_DISPLAY(CBlockBCD)
FENRA_VALUE_BLOCK_DISPLAY(CBlockBIN)
FENRA_VALUE_BLOCK_DISPLAY(CBlockROL)
FENRA_VALUE_BLOCK_DISPLAY(CBlockROR)
FENRA_VALUE_BLOCK_DISPLAY(CBlockSHL)
FENRA_VALUE_BLOCK_DISPLAY(CBlockSHR)
FENRA_VALUE_BLOCK_DISPLAY(CBlockANDM)
FENRA_VALUE_BLOCK_DISPLAY(CBlockORM)
FENRA_VALUE_BLOCK_DISPLAY(CBlockNOTM)
FENRA_VALUE_BLOCK_DISPLAY(CBlockNANDM)
FENRA_VALUE_BLOCK_DISPLAY(CBlockNORM)
FENRA_VALUE_BLOCK_DISPLAY(CBlockXORM)
FENRA_VALUE_BLOCK_DISPLAY(CBlockARRMXIV)
FENRA_VALUE_BLOCK_DISPLAY(CBlockACMXIV)
FENRA_VALUE_BLOCK_DISPLAY(CBlockRAND)
