// Arithmetic blocks in simulation: each function with its edges, saturation
// at -32767..32767, truncation toward zero, parameter sources and limits,
// the change state, parity outputs and the inverse quadratic function.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "blocks/BlockLadder.h"
#include "eval_fixture.h"

using evaltest::EvalDoc;

namespace {

// Pointers to members let a row name the block field that receives its parameter, so one loop can
// set a divisor in one row and a base or digit count in the next.
constexpr int CBlockObj::*kMain = &CBlockObj::m_nTime1High;   // MOD/REM divisor
constexpr int CBlockObj::*kDigits = &CBlockObj::m_nTime1Base;  // LOG base, FIX/ROUND digits

// One step of a one- or two-input arithmetic block.
struct ArithCase {
  const char* note;
  int nType;
  int x;
  // Written to the block even when a row leaves it out. A row with a referenced divisor therefore
  // has 0 in the block's own field, where x would pass; 7 MOD -3.7 giving -2 proves that the
  // reference was used.
  int nParam = 0;
  int CBlockObj::*pParam = kMain;
  // Multiplies the result before truncation: log10 of 50 is 1.69 and gives 1, but with factor 10
  // it is 16.9 and gives 16. The factor counts with two decimals: the root of 1600 times 0.12 is
  // 4.8, hence 4, where 0.125 would give 5.
  double dAmp = 1.0;
  // Value of a referenced block that replaces the block's own parameter. Empty means no reference
  // is attached, which differs from a reference that holds 0.
  std::optional<double> ref = {};
  // Empty leaves pin 1 unfed, for the functions with one input.
  std::optional<int> x2 = {};
  // A double because POW2 and EXP keep their fraction, while the other functions in the table end
  // on whole numbers.
  double expected = 0;
};

// The other builders start from this one, so whatever a row does not name keeps its default:
// factor 1, no reference and no second input.
ArithCase C(const char* note, int nType, int x, double expected) {
  ArithCase c{note, nType, x};
  c.expected = expected;
  return c;
}
ArithCase P(const char* note, int nType, int x, int nParam, int CBlockObj::*pParam, double expected) {
  ArithCase c = C(note, nType, x, expected);
  c.nParam = nParam;
  c.pParam = pParam;
  return c;
}
ArithCase A(const char* note, int nType, int x, double dAmp, double expected) {
  ArithCase c = C(note, nType, x, expected);
  c.dAmp = dAmp;
  return c;
}
ArithCase R(const char* note, int nType, int x, double ref, double expected) {
  ArithCase c = C(note, nType, x, expected);
  c.ref = ref;
  return c;
}
ArithCase T(const char* note, int nType, int x1, int x2, double expected) {
  ArithCase c = C(note, nType, x1, expected);
  c.x2 = x2;
  return c;
}

// Worked rows: -7 MOD 3 has remainder -1, and adding the divisor gives 2; with 100000 held to
// 32767 the same step gives 32760. LOG selectors 0, 1 and 2 mean natural, binary and decimal
// logarithm. FIX and ROUND work with p = 10 to the digit count, which is held to 0..5; at 5 digits
// p is 100000, so 32767 lies below half of p and both give 0. ROUND does not saturate: 32767 to
// one digit is 32770, which wraps to -32766. SIN of 30 and TAN of 45 land just under 50 and 100 in
// floating point, so truncation gives 49 and 99.
const ArithCase kArithCases[] = {
    P("MOD same signs", BLOCK_TYPE_MOD, 7, 3, kMain, 1),
    P("MOD negative dividend takes the divisor's sign", BLOCK_TYPE_MOD, -7, 3, kMain, 2),
    P("MOD negative divisor", BLOCK_TYPE_MOD, 7, -3, kMain, -2),
    P("MOD exact multiple", BLOCK_TYPE_MOD, -6, 3, kMain, 0),
    P("MOD divisor 0 passes x", BLOCK_TYPE_MOD, 5, 0, kMain, 5),
    P("MOD of 0", BLOCK_TYPE_MOD, 0, 3, kMain, 0),
    P("MOD -32768 by -1", BLOCK_TYPE_MOD, -32768, -1, kMain, 0),
    P("MOD divisor from a file held to 32767", BLOCK_TYPE_MOD, -7, 100000, kMain, 32760),
    R("MOD referenced divisor 0.5 counts 0", BLOCK_TYPE_MOD, -9, 0.5, -9),
    R("MOD referenced divisor held to 32767", BLOCK_TYPE_MOD, 32767, 1e6, 0),
    R("MOD referenced divisor -3.7", BLOCK_TYPE_MOD, 7, -3.7, -2),
    P("REM takes the dividend's sign", BLOCK_TYPE_REM, -7, 3, kMain, -1),
    P("REM negative divisor", BLOCK_TYPE_REM, 7, -3, kMain, 1),
    P("REM of 0", BLOCK_TYPE_REM, 0, 3, kMain, 0),
    P("REM divisor 0 passes x", BLOCK_TYPE_REM, -5, 0, kMain, -5),
    P("REM -32768 by -1", BLOCK_TYPE_REM, -32768, -1, kMain, 0),
    P("LOG10 of 50", BLOCK_TYPE_LOG, 50, 2, kDigits, 1),
    [] { ArithCase c = P("LOG10 of 50 times 10", BLOCK_TYPE_LOG, 50, 2, kDigits, 16); c.dAmp = 10; return c; }(),
    P("LOG of 1", BLOCK_TYPE_LOG, 1, 2, kDigits, 0),
    P("LOG of 0", BLOCK_TYPE_LOG, 0, 2, kDigits, 0),
    P("LOG of a negative input", BLOCK_TYPE_LOG, -5, 0, kDigits, 0),
    P("LN of 10", BLOCK_TYPE_LOG, 10, 0, kDigits, 2),
    P("LOG2 of 10", BLOCK_TYPE_LOG, 10, 1, kDigits, 3),
    [] { ArithCase c = P("LOG saturates", BLOCK_TYPE_LOG, 32767, 2, kDigits, 32767); c.dAmp = 10000; return c; }(),
    [] { ArithCase c = P("LOG saturates low", BLOCK_TYPE_LOG, 32767, 2, kDigits, -32767); c.dAmp = -10000; return c; }(),
    P("LOG base selector 9 from a file counts 2", BLOCK_TYPE_LOG, 50, 9, kDigits, 1),
    P("LOG base selector -1 from a file counts 0", BLOCK_TYPE_LOG, 10, -1, kDigits, 2),
    R("LOG referenced base selector 0.9 counts 0", BLOCK_TYPE_LOG, 10, 0.9, 2),
    R("LOG referenced base selector 5 counts 2", BLOCK_TYPE_LOG, 50, 5.0, 1),
    A("SQRT of 16 times 2.5", BLOCK_TYPE_SQRT, 16, 2.5, 10),
    A("SQRT of 2 truncated", BLOCK_TYPE_SQRT, 2, 100, 141),
    A("SQRT of a negative input", BLOCK_TYPE_SQRT, -1, 5, -1),
    A("SQRT of 0", BLOCK_TYPE_SQRT, 0, 5, 0),
    A("SQRT saturates", BLOCK_TYPE_SQRT, 32767, 10000, 32767),
    A("SQRT saturates at -32767", BLOCK_TYPE_SQRT, 32767, -10000, -32767),
    C("ABS of a negative", BLOCK_TYPE_ABS, -5, 5),
    C("ABS of -32768 stays", BLOCK_TYPE_ABS, -32768, -32768),
    T("GCD", BLOCK_TYPE_GCD, 12, 18, 6),
    T("GCD with 0", BLOCK_TYPE_GCD, 0, 5, 0),
    T("GCD with a negative", BLOCK_TYPE_GCD, -4, 6, 0),
    T("LCM", BLOCK_TYPE_LCM, 300, 700, 2100),
    T("LCM held to 32767", BLOCK_TYPE_LCM, 30000, 29999, 32767),
    T("LCM with a negative", BLOCK_TYPE_LCM, 4, -6, 0),
    C("POW2 of 3", BLOCK_TYPE_POW2, 3, 8),
    C("POW2 keeps its fraction", BLOCK_TYPE_POW2, -1, 0.5),
    A("POW2 at 15 takes the factor's sign", BLOCK_TYPE_POW2, 15, -0.5, -32767),
    A("POW2 at 15 with factor 0", BLOCK_TYPE_POW2, 15, 0, 0),
    C("POW2 at -15", BLOCK_TYPE_POW2, -15, 0),
    A("POW2 saturates", BLOCK_TYPE_POW2, 14, 10, 32767),
    C("EXP of 1", BLOCK_TYPE_EXP, 1, std::exp(1.0)),
    C("EXP at -11", BLOCK_TYPE_EXP, -11, 0),
    A("EXP at 11", BLOCK_TYPE_EXP, 11, 0.01, 32767),
    A("EXP at 11 negative factor", BLOCK_TYPE_EXP, 11, -2, -32767),
    C("EXP of -1", BLOCK_TYPE_EXP, -1, std::exp(-1.0)),
    P("FIX 2 digits", BLOCK_TYPE_FIX, 1234, 2, kDigits, 1200),
    P("FIX 2 digits negative", BLOCK_TYPE_FIX, -1234, 2, kDigits, -1200),
    P("FIX below p", BLOCK_TYPE_FIX, 99, 2, kDigits, 0),
    P("FIX 0 digits", BLOCK_TYPE_FIX, -1234, 0, kDigits, -1234),
    P("FIX of -32768", BLOCK_TYPE_FIX, -32768, 1, kDigits, 0),
    P("FIX 9 digits from a file counts 5", BLOCK_TYPE_FIX, 32767, 9, kDigits, 0),
    P("FIX digits -1 from a file counts 0", BLOCK_TYPE_FIX, 1234, -1, kDigits, 1234),
    R("FIX referenced digits 2.9 count 2", BLOCK_TYPE_FIX, 1299, 2.9, 1200),
    R("FIX referenced digits 40 count 5", BLOCK_TYPE_FIX, 32767, 40.0, 0),
    P("ROUND half up", BLOCK_TYPE_ROUND, 1250, 2, kDigits, 1300),
    P("ROUND below half", BLOCK_TYPE_ROUND, -1249, 2, kDigits, -1200),
    P("ROUND half of p", BLOCK_TYPE_ROUND, 50, 2, kDigits, 100),
    P("ROUND below half of p", BLOCK_TYPE_ROUND, 49, 2, kDigits, 0),
    P("ROUND negative half away from zero", BLOCK_TYPE_ROUND, -50, 2, kDigits, -100),
    P("ROUND 0 digits", BLOCK_TYPE_ROUND, 1251, 0, kDigits, 1251),
    P("ROUND of -32768", BLOCK_TYPE_ROUND, -32768, 1, kDigits, 0),
    P("ROUND beyond 16 bits wraps", BLOCK_TYPE_ROUND, 32767, 1, kDigits, 32770 - 65536),
    P("ROUND 7 digits from a file counts 5", BLOCK_TYPE_ROUND, 32767, 7, kDigits, 0),
    A("SIN of 90", BLOCK_TYPE_SIN, 90, 100, 100),
    A("SIN of -90", BLOCK_TYPE_SIN, -90, 100, -100),
    A("SIN of 180", BLOCK_TYPE_SIN, 180, 100, 0),
    A("SIN of -360", BLOCK_TYPE_SIN, -360, 100, 0),
    A("SIN truncates a hair below 50", BLOCK_TYPE_SIN, 30, 100, 49),
    A("SIN takes the factor as shown: 1.999 is 2.00", BLOCK_TYPE_SIN, 90, 1.999, 2),
    A("SQRT takes the factor as shown: 0.125 is 0.12", BLOCK_TYPE_SQRT, 1600, 0.125, 4),
    A("COS of 0", BLOCK_TYPE_COS, 0, 100, 100),
    A("COS of 180", BLOCK_TYPE_COS, 180, 100, -100),
    A("COS of 90", BLOCK_TYPE_COS, 90, 100, 0),
    A("COS of -270", BLOCK_TYPE_COS, -270, 100, 0),
    A("TAN of 90", BLOCK_TYPE_TAN, 90, 1, 32767),
    A("TAN of -90 with a negative factor", BLOCK_TYPE_TAN, -90, -1, 32767),
    A("TAN of 45 truncated", BLOCK_TYPE_TAN, 45, 100, 99),
    A("TAN of 89 saturates", BLOCK_TYPE_TAN, 89, 10000, 32767),
    A("TAN of 180", BLOCK_TYPE_TAN, 180, 100, 0),
    A("COT of 0", BLOCK_TYPE_COT, 0, 1, 32767),
    A("COT of 180", BLOCK_TYPE_COT, 180, -1, 32767),
    A("COT of 1 saturates low", BLOCK_TYPE_COT, 1, -10000, -32767),
    A("SEC of 270", BLOCK_TYPE_SEC, 270, 1, 32767),
    A("SEC of 0", BLOCK_TYPE_SEC, 0, 100, 100),
    A("CSC of 0", BLOCK_TYPE_CSC, 0, 1, 32767),
    A("CSC of 180", BLOCK_TYPE_CSC, 180, 1, 32767),
    A("CSC of 90", BLOCK_TYPE_CSC, 90, 100, 100),
};

}  // namespace

TEST(EvalArith, FunctionsFollowTheirTable) {
  for (const ArithCase& c : kArithCases) {
    SCOPED_TRACE(c.note);
    // A new document for each row, so the change state starts fresh and the first step has to
    // report 1.
    EvalDoc d;
    CBlockObj* p = d.Add(c.nType);
    d.Feed(p, 0, c.x);
    if (c.x2) d.Feed(p, 1, *c.x2);
    p->*c.pParam = c.nParam;
    p->m_dAmp = c.dAmp;
    if (c.ref) d.Refer(p, 0, *c.ref);
    EXPECT_EQ(d.Step(p), 1) << "the first step counts as a change";
    // Compares within a few units in the last place, which the EXP rows need because their results
    // are not whole numbers.
    EXPECT_DOUBLE_EQ(p->m_dValue, c.expected);
    EXPECT_EQ(d.Step(p), 0) << "same operands";
    EXPECT_DOUBLE_EQ(p->m_dValue, c.expected) << "computed again every step";
  }
}

// A referenced divisor of exactly 0 is handled apart from the two zero cases in the table. A
// divisor of 0 in the block's own field, or a reference of 0.5 that truncates to 0, passes x; here
// the step stops with value 0 and returns 0, so the zero check has to look at the reference before
// truncation.
TEST(EvalArith, ReferencedDivisorOfZeroEndsTheStep) {
  for (int nType : {BLOCK_TYPE_MOD, BLOCK_TYPE_REM}) {
    SCOPED_TRACE(nType);
    EvalDoc d;
    CBlockObj* p = d.Add(nType);
    d.Feed(p, 0, 7);
    CBlockObj* ref = d.Refer(p, 0, 3.0);
    EXPECT_EQ(d.Step(p), 1);
    EXPECT_EQ(p->m_dValue, 1);
    ref->m_dValue = 0.0;
    EXPECT_EQ(d.Step(p), 0);
    EXPECT_EQ(p->m_dValue, 0);
    EXPECT_EQ(p->m_nValueTextState, -1);
    EXPECT_EQ(p->m_nCacheHigh, 3) << "the memory is untouched";
    ref->m_dValue = 3.0;
    // The remembered operands are still 7 and 3, so nothing counts as changed, yet the value is
    // computed again as 1. Had the zero divisor been stored, this step would return 1.
    EXPECT_EQ(d.Step(p), 0) << "operands equal the memory again";
    EXPECT_EQ(p->m_dValue, 1);
  }
}

// The first result relies on the settings a new block starts with, since neither base nor factor
// is set: log10 of 100 is 2. The input stays at 100 throughout, so each later 1 comes from the
// factor or the base alone.
TEST(EvalArith, ChangeStateCoversTheFactorAndTheParameter) {
  EvalDoc d;
  CBlockObj* p = d.Add(BLOCK_TYPE_LOG);
  d.Feed(p, 0, 100);
  EXPECT_EQ(d.Step(p), 1);
  EXPECT_EQ(p->m_dValue, 2);
  EXPECT_EQ(d.Step(p), 0);
  p->m_dAmp = 3;
  EXPECT_EQ(d.Step(p), 1);
  EXPECT_EQ(p->m_dValue, 6);
  p->m_nTime1Base = 0;
  EXPECT_EQ(d.Step(p), 1);
  EXPECT_EQ(p->m_dValue, 13);  // 3 ln 100 = 13.8
}

TEST(EvalArith, ReferencesReadTheFractionWordInputsDoNot) {
  EvalDoc d;
  CBlockObj* pow2 = d.Add(BLOCK_TYPE_POW2);
  d.Feed(pow2, 0, -1);
  d.Step(pow2);
  // An assertion, because both readers below depend on the source really holding 0.5.
  ASSERT_EQ(pow2->m_dValue, 0.5);
  EXPECT_EQ(evaltest::BoxText(pow2), u"0");

  // As a divisor the reference reads 0.5, which truncates to 0: x passes.
  CBlockObj* mod = d.Add(BLOCK_TYPE_MOD);
  d.Feed(mod, 0, 17);
  // 0.5 is not zero, so the step is not cut short as it is for a referenced divisor of exactly 0.
  mod->m_pRefBlock[0] = pow2;
  d.Step(mod);
  EXPECT_EQ(mod->m_dValue, 17);

  // As a word input it reads 0.
  CBlockObj* abs = d.Add(BLOCK_TYPE_ABS);
  abs->m_nSrcId[0] = pow2->m_nId;
  // A leftover value that the step must overwrite, so the 0 below cannot be the starting value.
  abs->m_dValue = 9;
  d.Step(abs);
  EXPECT_EQ(abs->m_dValue, 0);
}

// Negative odd inputs matter here: in C++ -3 % 2 is -1, so a parity test that compares the
// remainder with 1 would miss them.
TEST(EvalArith, ParityOutputs) {
  struct Case {
    int x;
    int odd;
  };
  const Case kCases[] = {{-3, 1}, {0, 0}, {7, 1}, {-32768, 0}, {32767, 1}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.x);
    EvalDoc d;
    CBlockObj* odd = d.Add(BLOCK_TYPE_ODD);
    CBlockObj* even = d.Add(BLOCK_TYPE_EVEN);
    CBlockObj* src = d.Feed(odd, 0, c.x);
    // Both blocks read the same source, so their outputs must be opposites for each input.
    EvalDoc::Wire(even, 0, src);
    // Parity is reported through m_nOutput only; 42 would show a stray write to the value.
    odd->m_dValue = even->m_dValue = 42;
    d.Step(odd);
    d.Step(even);
    EXPECT_EQ(odd->m_nOutput, c.odd);
    EXPECT_EQ(even->m_nOutput, 1 - c.odd);
    EXPECT_EQ(odd->m_dValue, 42) << "the value is left alone";
  }
}

TEST(EvalArith, ParityOutputDrivesLinkedContactsInALadder) {
  EvalDoc d(LANGUAGE_LAD);
  CBlockObj* odd = d.Add(BLOCK_TYPE_ODD);
  CBlockObj* src = d.Feed(odd, 0, 3);
  auto* contact = new CBlockMake(BLOCK_TYPE_MAKE);
  contact->m_nId = 21000;
  // The link goes by block number: the contact follows the block whose m_nId it carries.
  contact->m_nLinkId = odd->m_nId;
  contact->m_nPinValue[0] = 1;  // powered
  contact->m_pDoc = &d.doc;
  d.doc.m_blockList.AddTail(contact);
  // The contact was put into the list by hand, so the number index is invalidated before the step
  // that has to reach it.
  d.doc.InvalidateNumberIndex();

  // Only the parity block is stepped. The contact's state and output must therefore be set from
  // within that step, both when 3 turns it on and when 4 turns it off.
  d.Step(odd);
  EXPECT_EQ(odd->m_nOutput, 1);
  EXPECT_EQ(contact->m_nContactState, 1);
  EXPECT_EQ(contact->m_nOutput, 1);
  src->m_dValue = 4;
  d.Step(odd);
  EXPECT_EQ(contact->m_nContactState, 0);
  EXPECT_EQ(contact->m_nOutput, 0);
}

namespace {

struct QuadCase {
  const char* note;
  // Coefficients of a*x*x + b*x + c = y, solved for x. dir 0 takes the plus sign before the square
  // root and dir 1 the minus sign.
  int a, b, c, dir;
  // Reset input; 1 forces the result to 0 even where a root exists.
  int r;
  int y;
  double dAmp;
  double expected;
};

// The sign belongs to the formula and does not pick the larger root: for -1, 0, 100 and y 36 the
// discriminant is 256, and 16 / -2 gives -8, not 8. With the largest coefficients 4*a*(c - y) is
// about 8.6e9, beyond 32 bits; the discriminant must still come out negative and give 0. With A 0,
// B 5 and y 10 the result is 0, not the linear solution 2.
const QuadCase kQuadCases[] = {
    {"positive root", 1, 0, 0, 0, 0, 16, 1.0, 4},
    {"negative root", 1, 0, 0, 1, 0, 16, 1.0, -4},
    {"no root below the vertex", 1, 0, 0, 0, 0, -1, 1.0, 0},
    {"reset input gives 0", 1, 0, 0, 0, 1, 16, 1.0, 0},
    {"double root", 1, 2, 1, 0, 0, 0, 1.0, -1},
    {"root 0", 2, 1, 0, 0, 0, 0, 1.0, 0},
    {"root -0.5 truncated", 2, 1, 0, 1, 0, 0, 1.0, 0},
    {"scaled by Amp and truncated", 1, 0, 0, 0, 0, 2, 100.0, 141},
    {"saturated", 1, 0, 0, 0, 0, 30000, 10000.0, 32767},
    {"saturated low", 1, 0, 0, 1, 0, 30000, 10000.0, -32767},
    {"unknown Dir gives 0", 1, 0, 0, 2, 0, 16, 1.0, 0},
    {"downward parabola", -1, 0, 100, 0, 0, 36, 1.0, -8},
    {"largest coefficients", 32767, 32767, 32767, 0, 0, -32768, 1.0, 0},
    // A from a file: its page refuses 0, so it has no quadratic root.
    {"A 0 and B 0 (0 / 0)", 0, 0, 0, 0, 0, 0, 1.0, 0},
    {"A 0 with B", 0, 5, 0, 1, 0, 10, 1.0, 0},
};

}  // namespace

TEST(EvalArith, InverseQuadraticFunction) {
  for (const QuadCase& c : kQuadCases) {
    SCOPED_TRACE(c.note);
    EvalDoc d;
    CBlockObj* p = d.Add(BLOCK_TYPE_QUAD);
    EvalDoc::Wire(p, 0, d.Digital(c.r));
    d.Feed(p, 1, c.y);
    // The block keeps A, B and C in its three high time fields and Dir in the first time base.
    p->m_nTime1High = c.a;
    p->m_nTime2High = c.b;
    p->m_nTime3High = c.c;
    p->m_nTime1Base = c.dir;
    p->m_dAmp = c.dAmp;
    // Many rows expect 0, so a value that no row expects shows that the step really wrote its
    // result.
    p->m_dValue = 999;
    // The first step reports a change in every row, including those with reset on or without a
    // root.
    EXPECT_EQ(d.Step(p), 1);
    EXPECT_EQ(p->m_dValue, c.expected);
    EXPECT_EQ(p->m_bPinChanged[0], 0);
  }
}
