// Simulation steps and value display of the arithmetic blocks. Results are
// 16-bit words; real-valued functions saturate at -32767..32767 and are
// truncated toward zero; no step reports an error: the edges of each
// function's domain give fixed results.
#include <cmath>
#include <cstdlib>

#include "blocks/BlockArith.h"
#include "blocks/EvalValue.h"
#include "blocks/Hundredths.h"

using namespace valueblock;

namespace {

constexpr double kDegToRad = 0.017453292519943295;
constexpr double kLog2Of10 = 3.321928094931296;

// The divisor of MOD and REM. FALSE when the step ends at once: a referenced
// value of exactly 0.0.
BOOL ReadDivisor(CBlockObj* p, int* pDivisor) {
  double d = 0.0;
  if (ReadRefValue(p, 0, &d)) {
    if (d == 0.0) return FALSE;
    *pDivisor = ClampRefValue(d, -32767, 32767);
  } else {
    // The page keeps the divisor within -32767..32767; a file may carry any value.
    *pDivisor = ClampParam(p->m_nTime1High, -32767, 32767);
  }
  return TRUE;
}

// The digit count of FIX and ROUND: the constant or the referenced value,
// both held within 0..5 (a file may carry any constant).
int ReadDigits(CBlockObj* p) {
  double d = 0.0;
  if (ReadRefValue(p, 0, &d)) return ClampRefValue(d, 0, 5);
  return ClampParam(p->m_nTime1Base, 0, 5);
}

// The factor Amp as the device takes it: the hundredths its text shows.
double Amp(const CBlockObj* p) { return AsHundredths(p->m_dAmp); }

int PowerOfTen(int n) {
  int p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

// Starts a step of a one-input block whose operands are x and the factor Amp.
int BeginAmplified(CBlockObj* p, CSimContext* pView) {
  p->m_nValueTextState = -1;
  const int x = ReadWordInput(p, 0, pView);
  CompareOperands(p, x, 0, 0, Amp(p));
  return x;
}

// Angle tests on the integer degrees; negative angles behave like positive ones.
bool IsMultipleOf180(int x) { return x % 180 == 0; }
bool IsOddMultipleOf90(int x) { return x % 90 == 0 && x % 180 != 0; }

// POW2 and EXP beyond their input range: the sign of the factor.
double SignedLimit(double k) { return k > 0 ? 32767.0 : (k < 0 ? -32767.0 : 0.0); }

// Stores a real result saturated and truncated, as a 16-bit word.
BOOL StoreTruncated(CBlockObj* p, double d) {
  p->m_dValue = ToWord16(TruncSaturated(d));
  return p->m_nValueTextState;
}

// One step of MOD or REM: rem(x, b, x rem b) for x and b other than 0, else
// x. A divisor of 0 (constant, or referenced below 1 in magnitude) thus passes
// x unchanged; a referenced 0.0 ends the step with 0.
template <typename Rem>
BOOL StepDivision(CBlockObj* p, CSimContext* pView, Rem rem) {
  p->m_nValueTextState = -1;
  const int x = ReadWordInput(p, 0, pView);
  int b = 0;
  if (!ReadDivisor(p, &b)) {
    p->m_dValue = 0.0;
    return 0;
  }
  CompareOperands(p, x, b);
  // Both operands lie within 16 bits, so the remainder cannot trap.
  p->m_dValue = ToWord16(x != 0 && b != 0 ? rem(x, b, x % b) : x);
  return p->m_nValueTextState;
}

// One step of FIX or ROUND: with n digits (0..5) and p = 10^n, the magnitude
// m of x becomes magnitude(m, p) with the sign of x; n = 0 passes x. The
// magnitude is taken in 16 bits: -32768 stays negative, counts as smaller
// than p and yields 0. A result beyond 32767 keeps its low 16 bits.
template <typename Magnitude>
BOOL StepDigits(CBlockObj* p, CSimContext* pView, Magnitude magnitude) {
  p->m_nValueTextState = -1;
  const int x = ReadWordInput(p, 0, pView);
  const int n = ReadDigits(p);
  CompareOperands(p, x, 0, n);
  int r = x;
  if (n > 0) {
    const int m = ToWord16(x < 0 ? -x : x);
    const int nMag = magnitude(m, PowerOfTen(n));
    r = x < 0 ? -nMag : nMag;
  }
  p->m_dValue = ToWord16(r);
  return p->m_nValueTextState;
}

}  // namespace

// ---- parity ----------------------------------------------------------------

BOOL CBlockODD::Simulate(CSimContext* pView) {
  m_nValueTextState = -1;
  const int x = ReadWordInput(this, 0, pView);
  CompareOperands(this, x);
  SetOutput(this, x & 1);
  return m_nValueTextState;
}

BOOL CBlockEVEN::Simulate(CSimContext* pView) {
  m_nValueTextState = -1;
  const int x = ReadWordInput(this, 0, pView);
  CompareOperands(this, x);
  SetOutput(this, ~x & 1);
  return m_nValueTextState;
}

// ---- modulo and remainder ---------------------------------------------------

// MOD: the remainder with the sign of the divisor.
BOOL CBlockMOD::Simulate(CSimContext* pView) {
  return StepDivision(this, pView, [](int x, int b, int r) { return (x > 0) == (b > 0) ? r : (r != 0 ? b + r : 0); });
}

// REM: the remainder with the sign of the dividend.
BOOL CBlockREM::Simulate(CSimContext* pView) {
  return StepDivision(this, pView, [](int, int, int r) { return r; });
}

// ---- logarithm, root and absolute value -----------------------------------------

BOOL CBlockLOG::Simulate(CSimContext* pView) {
  m_nValueTextState = -1;
  const int x = ReadWordInput(this, 0, pView);
  double d = 0.0;
  // Base selector 0 (e), 1 (2) or 2 (10); one from a file is held within that range.
  const int s = ReadRefValue(this, 0, &d) ? ClampRefValue(d, 0, 2) : ClampParam(m_nTime1Base, 0, 2);
  const double k = Amp(this);
  CompareOperands(this, x, 0, s, k);
  if (x <= 0) return StoreTruncated(this, 0.0);
  switch (s) {
    case 0: return StoreTruncated(this, k * std::log(static_cast<double>(x)));
    case 1: return StoreTruncated(this, k * std::log10(static_cast<double>(x)) * kLog2Of10);
    default: return StoreTruncated(this, k * std::log10(static_cast<double>(x)));
  }
}

BOOL CBlockSQRT::Simulate(CSimContext* pView) {
  const int x = BeginAmplified(this, pView);
  if (x < 0) return StoreTruncated(this, -1.0);
  if (x == 0) return StoreTruncated(this, 0.0);
  return StoreTruncated(this, Amp(this) * std::sqrt(static_cast<double>(x)));
}

BOOL CBlockABS::Simulate(CSimContext* pView) {
  m_nValueTextState = -1;
  const int x = ReadWordInput(this, 0, pView);
  CompareOperands(this, x);
  m_dValue = ToWord16(x < 0 ? -x : x);
  return m_nValueTextState;
}

// ---- GCD and LCM -------------------------------------------------------------

BOOL CBlockGCD::Simulate(CSimContext* pView) {
  m_nValueTextState = -1;
  const int x1 = ReadWordInput(this, 0, pView);
  const int x2 = ReadWordInput(this, 1, pView);
  CompareOperands(this, x1, x2);
  m_dValue = (x1 > 0 && x2 > 0) ? Gcd(x1, x2) : 0;
  return m_nValueTextState;
}

BOOL CBlockLCM::Simulate(CSimContext* pView) {
  m_nValueTextState = -1;
  const int x1 = ReadWordInput(this, 0, pView);
  const int x2 = ReadWordInput(this, 1, pView);
  CompareOperands(this, x1, x2);
  int r = 0;
  if (x1 > 0 && x2 > 0) {
    const int nLcm = Lcm(x1, x2);
    r = nLcm > 32767 ? 32767 : nLcm;
  }
  m_dValue = r;
  return m_nValueTextState;
}

// ---- powers: the saturated result keeps its fraction ----------------------------

BOOL CBlockPOW2::Simulate(CSimContext* pView) {
  const int x = BeginAmplified(this, pView);
  if (x >= 15) m_dValue = SignedLimit(Amp(this));
  else if (x <= -15) m_dValue = 0.0;
  else m_dValue = SaturateWord(Amp(this) * std::ldexp(1.0, x));
  return m_nValueTextState;
}

BOOL CBlockEXP::Simulate(CSimContext* pView) {
  const int x = BeginAmplified(this, pView);
  if (x >= 11) m_dValue = SignedLimit(Amp(this));
  else if (x <= -11) m_dValue = 0.0;
  else m_dValue = SaturateWord(Amp(this) * std::exp(static_cast<double>(x)));
  return m_nValueTextState;
}

// ---- cutting and rounding decimal digits -------------------------------------------

// FIX: the last n digits cut toward zero.
BOOL CBlockFIX::Simulate(CSimContext* pView) {
  return StepDigits(this, pView, [](int m, int p) { return m < p ? 0 : m - m % p; });
}

// ROUND: halves go away from zero.
BOOL CBlockROUND::Simulate(CSimContext* pView) {
  return StepDigits(this, pView, [](int m, int p) {
    if (m >= p) return m - m % p + (m % p >= p / 2 ? p : 0);
    return m >= p / 2 ? p : 0;
  });
}

// ---- trigonometric functions of degrees -------------------------------------------

BOOL CBlockSIN::Simulate(CSimContext* pView) {
  const int x = BeginAmplified(this, pView);
  if (IsMultipleOf180(x)) return StoreTruncated(this, 0.0);
  return StoreTruncated(this, Amp(this) * std::sin(x * kDegToRad));
}

BOOL CBlockCOS::Simulate(CSimContext* pView) {
  const int x = BeginAmplified(this, pView);
  if (IsOddMultipleOf90(x)) return StoreTruncated(this, 0.0);
  return StoreTruncated(this, Amp(this) * std::cos(x * kDegToRad));
}

BOOL CBlockTAN::Simulate(CSimContext* pView) {
  const int x = BeginAmplified(this, pView);
  if (IsOddMultipleOf90(x)) return StoreTruncated(this, 32767.0);
  return StoreTruncated(this, Amp(this) * std::tan(x * kDegToRad));
}

BOOL CBlockCOT::Simulate(CSimContext* pView) {
  const int x = BeginAmplified(this, pView);
  if (IsMultipleOf180(x)) return StoreTruncated(this, 32767.0);
  return StoreTruncated(this, Amp(this) / std::tan(x * kDegToRad));
}

BOOL CBlockSEC::Simulate(CSimContext* pView) {
  const int x = BeginAmplified(this, pView);
  if (IsOddMultipleOf90(x)) return StoreTruncated(this, 32767.0);
  return StoreTruncated(this, Amp(this) / std::cos(x * kDegToRad));
}

BOOL CBlockCSC::Simulate(CSimContext* pView) {
  const int x = BeginAmplified(this, pView);
  if (IsMultipleOf180(x)) return StoreTruncated(this, 32767.0);
  return StoreTruncated(this, Amp(this) / std::sin(x * kDegToRad));
}

// ---- inverse of the quadratic function ----------------------------------------------

// A = 0 has no quadratic root (its page refuses it; a file may still carry
// it): the root is then 0, as for a negative discriminant.
double CBlockQUAD::SolveRoot(int nY) const {
  const long long a = m_nTime1High;
  const long long b = m_nTime2High;
  const long long c = m_nTime3High;
  if (a == 0) return 0.0;
  const double dDisc = static_cast<double>(b * b) - 4.0 * static_cast<double>(a * (c - nY));
  if (dDisc == 0.0) return static_cast<double>(b / (-2 * a));
  if (dDisc < 0.0) return 0.0;
  switch (m_nTime1Base) {
    case 0: return (-static_cast<double>(b) + std::sqrt(dDisc)) / (2.0 * a);
    case 1: return (-static_cast<double>(b) - std::sqrt(dDisc)) / (2.0 * a);
    default: return 0.0;
  }
}

BOOL CBlockQUAD::Simulate(CSimContext* pView) {
  ReadInputs(pView);
  m_bPinChanged[0] = 0;
  double x = 0.0;
  if (m_nPinValue[0] != 1) x = SolveRoot(ReadWordInput(this, 1, pView));
  m_dValue = TruncSaturated(x * Amp(this));
  return TRUE;
}

// ---- value display ----------------------------------------------------------------

FENRA_VALUE_BLOCK_DISPLAY(CBlockMOD)
FENRA_VALUE_BLOCK_DISPLAY(CBlockREM)
FENRA_VALUE_BLOCK_DISPLAY(CBlockLOG)
FENRA_VALUE_BLOCK_DISPLAY(CBlockSQRT)
FENRA_VALUE_BLOCK_DISPLAY(CBlockABS)
FENRA_VALUE_BLOCK_DISPLAY(CBlockGCD)
FENRA_VALUE_BLOCK_DISPLAY(CBlockLCM)
FENRA_VALUE_BLOCK_DISPLAY(CBlockPOW2)
FENRA_VALUE_BLOCK_DISPLAY(CBlockEXP)
FENRA_VALUE_BLOCK_DISPLAY(CBlockFIX)
FENRA_VALUE_BLOCK_DISPLAY(CBlockROUND)
FENRA_VALUE_BLOCK_DISPLAY(CBlockSIN)
FENRA_VALUE_BLOCK_DISPLAY(CBlockCOS)
FENRA_VALUE_BLOCK_DISPLAY(CBlockTAN)
FENRA_VALUE_BLOCK_DISPLAY(CBlockCOT)
FENRA_VALUE_BLOCK_DISPLAY(CBlockSEC)
FENRA_VALUE_BLOCK_DISPLAY(CBlockCSC)
FENRA_VALUE_BLOCK_DISPLAY(CBlockQUAD)
