// Word and bit blocks in simulation: results, parameter sources and their
// limits, the change state, the register range block, the random number and
// the memory block, and the value texts that all value blocks share.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "blocks/BlockWord.h"
#include "eval_fixture.h"
#include "platform/core/Random.h"
#include "support/table/Rows.h"

using evaltest::EvalDoc;

namespace {

// One step of a one-input word block: input x, the constant main parameter
// (NbR or Mask) or a referenced value in its place, and the result.
struct WordCase {
  // x feeds pin 0. The result is compared with m_dValue as a number, so sign matters in the
  // expected column: rotates, shifts and masks give signed words (0x8000 is -32768), while BCD
  // holds its word unsigned (0x9999 is 39321).
  const char* note;
  int nType;
  int x;
  int nParam;
  std::optional<double> ref;
  double expected;
};

// NbR is truncated and held to 0..15, never wrapped: ROR of 2 by 16 acts as 15 places right, the
// same as one place left, and gives 4, where a wrapped count would return 2. Masks have no such
// limit; they are truncated and cut to 16 bits, so 0x10001 acts as 1 and -2.5 as -2, which is
// 0xFFFE.
const WordCase kWordCases[] = {
    {"BCD packs four digits", BLOCK_TYPE_BCD, 1234, 0, {}, 0x1234},
    {"BCD keeps the last four digits", BLOCK_TYPE_BCD, 12345, 0, {}, 0x2345},
    {"BCD of a negative input", BLOCK_TYPE_BCD, -5, 0, {}, 0},
    {"BCD 9999 held unsigned", BLOCK_TYPE_BCD, 9999, 0, {}, 39321},
    {"BIN of 0x1234", BLOCK_TYPE_BIN, 0x1234, 0, {}, 1234},
    {"BIN of a nibble above 9", BLOCK_TYPE_BIN, 0x12A4, 0, {}, 0},
    {"BIN of a negative input", BLOCK_TYPE_BIN, -4660, 0, {}, 0},
    {"ROL carries the top bit round", BLOCK_TYPE_ROL, -32767 /*0x8001*/, 1, {}, 3},
    {"ROR carries bit 0 to the top", BLOCK_TYPE_ROR, 1, 1, {}, -32768},
    {"ROR by 4", BLOCK_TYPE_ROR, 0x1234, 4, {}, 0x4123},
    {"SHL into the sign bit", BLOCK_TYPE_SHL, 0x4000, 1, {}, -32768},
    {"SHL drops the top bits", BLOCK_TYPE_SHL, 0x7FFF, 4, {}, -16},
    {"SHR copies the sign bit", BLOCK_TYPE_SHR, -32768, 15, {}, -1},
    {"SHR of a positive word", BLOCK_TYPE_SHR, 16384, 2, {}, 4096},
    {"referenced NbR 0.7 counts 0", BLOCK_TYPE_ROL, 0x1234, 1, 0.7, 0x1234},
    {"referenced NbR -3 counts 0", BLOCK_TYPE_SHR, -100, 1, -3.0, -100},
    {"referenced NbR 40 counts 15", BLOCK_TYPE_ROL, 1, 1, 40.0, -32768},
    {"referenced NbR 3.9 counts 3", BLOCK_TYPE_SHL, 1, 1, 3.9, 8},
    {"NbR 99 from a file counts 15", BLOCK_TYPE_SHL, 1, 99, {}, -32768},
    {"NbR 16 from a file counts 15", BLOCK_TYPE_ROR, 2, 16, {}, 4},
    {"NbR -4 from a file counts 0", BLOCK_TYPE_SHR, 100, -4, {}, 100},
    {"NbR 0 passes the input", BLOCK_TYPE_ROL, -2, 0, {}, -2},
    {"AND mask", BLOCK_TYPE_ANDM, 0x0FF0, 0x00FF, {}, 0x00F0},
    {"OR mask", BLOCK_TYPE_ORM, 0x0F00, 0x00F0, {}, 0x0FF0},
    {"NOT of 0", BLOCK_TYPE_NOTM, 0, 0x00FF, {}, -1},
    {"NOT ignores the mask", BLOCK_TYPE_NOTM, 0x00FF, 0x7FFF, {}, -256},
    {"NAND mask", BLOCK_TYPE_NANDM, -1, 0x00FF, {}, -256},
    {"NOR mask", BLOCK_TYPE_NORM, 0, 0, {}, -1},
    {"XOR with 0xFFFF inverts", BLOCK_TYPE_XORM, 0x0F0F, -1, {}, -3856 /*0xF0F0*/},
    {"only the low 16 bits of the mask count", BLOCK_TYPE_ANDM, 3, 0x10001, {}, 1},
    {"referenced mask truncated without a clamp", BLOCK_TYPE_ANDM, 1234, 0, 65535.9, 1234},
    {"referenced negative mask", BLOCK_TYPE_ORM, 0, 0, -2.5, -2},
};

}  // namespace

TEST(EvalWord, OneInputBlocksFollowTheirTable) {
  for (const WordCase& c : kWordCases) {
    SCOPED_TRACE(c.note);
    EvalDoc d;
    CBlockObj* p = d.Add(c.nType);
    d.Feed(p, 0, c.x);
    // The same field holds NbR for the rotates and shifts and the mask for the logic blocks; the
    // BCD and BIN rows leave it at 0.
    p->m_nTime1High = c.nParam;
    // Each referenced row has a constant that would give another result, so a step that ignored
    // the reference fails: SHL of 1 by the constant 1 is 2, by the referenced 3.9 it is 8.
    if (c.ref) d.Refer(p, 0, *c.ref);
    EXPECT_EQ(d.Step(p), 1) << "the first step counts as a change";
    EXPECT_EQ(p->m_dValue, c.expected);
    // Word blocks deliver their result in m_dValue alone; the on/off output stays 0.
    EXPECT_EQ(p->m_nOutput, 0);
  }
}

// Step returns 1 when the input word or the parameter differs from the previous step, and
// m_nValueTextState holds the same state afterwards. Each pair of steps checks both sides: the
// first sees the change, the second, with nothing touched, sees none.
TEST(EvalWord, ChangeStateFollowsTheOperands) {
  EvalDoc d;
  CBlockObj* p = d.Add(BLOCK_TYPE_ROL);
  CBlockObj* src = d.Feed(p, 0, 0);  // an operand of 0 on the first step still counts as a change
  p->m_nTime1High = 0;
  EXPECT_EQ(d.Step(p), 1);
  EXPECT_EQ(p->m_nValueTextState, 1);
  EXPECT_EQ(d.Step(p), 0);
  EXPECT_EQ(p->m_nValueTextState, 0);
  src->m_dValue = 5;
  EXPECT_EQ(d.Step(p), 1);
  EXPECT_EQ(d.Step(p), 0);
  // Only the parameter changes here; the input is still 5, and 5 rotated left by 2 is 20.
  p->m_nTime1High = 2;
  EXPECT_EQ(d.Step(p), 1);
  EXPECT_EQ(p->m_dValue, 20);

  // A referenced mask is an operand too.
  CBlockObj* m = d.Add(BLOCK_TYPE_ANDM);
  d.Feed(m, 0, 0xFF);
  CBlockObj* ref = d.Refer(m, 0, 0x0F);
  EXPECT_EQ(d.Step(m), 1);
  EXPECT_EQ(d.Step(m), 0);
  // The link stays the same and only the value behind it changes, so the block has to compare the
  // value it reads: 0xFF masked with 0xF0 gives 0xF0.
  ref->m_dValue = 0xF0;
  EXPECT_EQ(d.Step(m), 1);
  EXPECT_EQ(m->m_dValue, 0xF0);
}

// The value overwritten by hand shows whether the conversion ran: with an unchanged input of 42 it
// must be left alone, and the next new input, 43, replaces it with 0x43.
TEST(EvalWord, ConversionsRecomputeOnlyWhenTheInputChanges) {
  EvalDoc d;
  CBlockObj* p = d.Add(BLOCK_TYPE_BCD);
  CBlockObj* src = d.Feed(p, 0, 42);
  d.Step(p);
  EXPECT_EQ(p->m_dValue, 0x42);
  p->m_dValue = 7;  // stays: the input did not change
  EXPECT_EQ(d.Step(p), 0);
  EXPECT_EQ(p->m_dValue, 7);
  src->m_dValue = 43;
  EXPECT_EQ(d.Step(p), 1);
  EXPECT_EQ(p->m_dValue, 0x43);
}

// A word value of 32768 or more is read as itself minus 65536, so 39321 arrives as -26215 and its
// absolute value is 26215. The block that holds 39321 keeps it unsigned and shows it as 0x9999.
TEST(EvalWord, DownstreamBlocksReadTheWordAsSigned) {
  // BCD of 9999 holds 39321; a block fed from it reads the word 0x9999 as -26215.
  EvalDoc d;
  CBlockObj* bcd = d.Add(BLOCK_TYPE_BCD);
  d.Feed(bcd, 0, 9999);
  CBlockObj* abs = d.Add(BLOCK_TYPE_ABS);
  EvalDoc::Wire(abs, 0, bcd);
  // The source goes first: a step computes its own block only, and the reader takes whatever value
  // the source has then.
  d.Step(bcd);
  d.Step(abs);
  EXPECT_EQ(bcd->m_dValue, 39321);
  EXPECT_EQ(evaltest::BoxText(bcd), u"0x9999");
  EXPECT_EQ(abs->m_dValue, 26215);

  // BIN of an input wired from a word block.
  CBlockObj* bin = d.Add(BLOCK_TYPE_BIN);
  CBlockObj* orm = d.Add(BLOCK_TYPE_ORM);
  // 0x1200 with the mask 0x0034 gives 0x1234, whose four decimal digits BIN turns into 1234.
  d.Feed(orm, 0, 0x1200);
  orm->m_nTime1High = 0x0034;
  EvalDoc::Wire(bin, 0, orm);
  d.Step(orm);
  d.Step(bin);
  EXPECT_EQ(bin->m_dValue, 1234);
}

namespace {

struct TwoValueCase {
  const char* note;
  int ax;
  int ay;
  // 0 is the maximum, 1 the minimum and 2 the average. A constant outside these gives the result
  // 0, but a referenced mode is first truncated and held to 0..2, so 5 as a constant yields 0
  // while 7.5 by reference yields the average.
  int nMode;
  std::optional<double> refMode;
  double expected;
};

// The average needs the wide sum: 32767 + 32767 is 65534 and halves to 32767, where a 16-bit sum
// would wrap to -2 and give -1. Halves are cut toward zero, so -65535 / 2 becomes -32767.
const TwoValueCase kTwoValueCases[] = {
    {"maximum", 3, -4, 0, {}, 3},
    {"minimum", 3, -4, 1, {}, -4},
    {"average truncates toward zero", 3, -4, 2, {}, 0},
    {"average sums in 32 bits", 32767, 32767, 2, {}, 32767},
    {"average of negatives", -32768, -32767, 2, {}, -32767},
    {"unknown mode gives 0", 3, -4, 5, {}, 0},
    {"referenced mode above 2 counts 2", 10, 20, 0, 7.5, 15},
    {"referenced mode below 0 counts 0", 10, 20, 1, -1.0, 20},
    {"referenced mode 1.9 counts 1", 10, 20, 0, 1.9, 10},
};

}  // namespace

TEST(EvalWord, TwoValueMaxMinAverage) {
  for (const TwoValueCase& c : kTwoValueCases) {
    SCOPED_TRACE(c.note);
    EvalDoc d;
    CBlockObj* p = d.Add(BLOCK_TYPE_ACMXIV);
    d.Feed(p, 0, c.ax);
    d.Feed(p, 1, c.ay);
    p->m_nTime1High = c.nMode;
    if (c.refMode) d.Refer(p, 0, *c.refMode);
    EXPECT_EQ(d.Step(p), 1);
    EXPECT_EQ(p->m_dValue, c.expected);
    // With both inputs and the mode unchanged the second step reports no change.
    EXPECT_EQ(d.Step(p), 0);
  }
}

namespace {

// The register range block over a data area: the registers that exist (by
// number and value), the parameters, and the result.
struct RangeCase {
  const char* note;
  int nArea;  // 0 AM, 1 AQ, 2 AI
  std::vector<std::pair<int, int>> registers;
  // Offset from the first register of the area, which is 4288 for AM, 4230 for AQ and 4000 for AI.
  int nStart;
  // Held to 1..32, whether constant or referenced, and then cut at the end of the area.
  int nCount;
  int nMode;
  std::optional<double> refCount;
  double expected;
};

// Registers that do not exist still take part as 0 and still count in the divisor: 5 over four
// registers averages to 1. Unlike the two-value block, the sum wraps at 16 bits: 60000 becomes
// -5536 and halves to -2768. In the rows for the limit of 32, register 4319 is the last one read,
// and the 100 in 4320 is there to be left out. AQ ends at 4261, so start 30 reads two registers,
// not eight.
const RangeCase kRangeCases[] = {
    {"missing registers count as 0 (min)", 0, {{4288, 5}}, 0, 4, 1, {}, 0},
    {"missing registers count as 0 (average)", 0, {{4288, 5}}, 0, 4, 2, {}, 1},
    {"maximum", 0, {{4288, 5}, {4289, -7}, {4290, 12}}, 0, 3, 0, {}, 12},
    {"minimum", 0, {{4288, 5}, {4289, -7}, {4290, 12}}, 0, 3, 1, {}, -7},
    {"start selects the registers", 0, {{4288, 50}, {4290, 3}, {4291, 4}}, 2, 2, 0, {}, 4},
    {"count cut at the end of AQ", 1, {{4260, 7}, {4261, 9}}, 30, 8, 2, {}, 8},
    {"AI area", 2, {{4000, 100}, {4001, 300}}, 0, 2, 2, {}, 200},
    {"average in a wrapping 16-bit sum", 0, {{4288, 30000}, {4289, 30000}}, 0, 2, 2, {}, -2768},
    {"referenced count held to 32", 0, {{4288, 1}, {4319, 9}, {4320, 100}}, 0, 4, 0, 99.0, 9},
    {"referenced count below 1 counts 1", 0, {{4288, 1}, {4289, 9}}, 0, 4, 0, 0.2, 1},
    // Values a file can carry: no entry to evaluate, or counts beyond the page's range.
    {"start at the end of the area gives 0", 1, {{4261, 9}}, 32, 4, 2, {}, 0},
    {"start far beyond the area gives 0", 0, {}, 100000, 4, 2, {}, 0},
    {"negative start reads no register", 0, {{4288, 5}}, -3, 2, 0, {}, 0},
    {"count 0 counts 1", 0, {{4288, 5}, {4289, 9}}, 0, 0, 0, {}, 5},
    {"count 1000 counts 32", 0, {{4288, 1}, {4319, 9}, {4320, 100}}, 0, 1000, 0, {}, 9},
    {"unknown area gives 0", 7, {{4288, 5}}, 0, 1, 0, {}, 0},
};

}  // namespace

TEST(EvalWord, RegisterRangeMaxMinAverage) {
  const int kTypes[] = {BLOCK_TYPE_ANALOGFLAG, BLOCK_TYPE_ANALOGOUT, BLOCK_TYPE_ANALOGIN};
  for (const RangeCase& c : kRangeCases) {
    SCOPED_TRACE(c.note);
    EvalDoc d;
    CBlockObj* p = d.Add(BLOCK_TYPE_ARRMXIV);
    // The unknown area 7 has no entry in kTypes, so its registers are made as analog flags; the
    // block must give 0 although they exist.
    for (const auto& [nId, nValue] : c.registers) d.Put(kTypes[c.nArea > 2 ? 0 : c.nArea], nId, nValue);
    p->m_nTime1Low = c.nArea;
    p->m_nTime2Low = c.nStart;
    p->m_nTime2High = c.nCount;
    p->m_nTime1High = c.nMode;
    // Reference 1 stands for the count; reference 0 is the mode.
    if (c.refCount) d.Refer(p, 1, *c.refCount);
    // Not the result of any row, so the rows that expect 0 prove that the block wrote it.
    p->m_dValue = 1234;
    EXPECT_EQ(d.Step(p), 1);
    EXPECT_EQ(p->m_dValue, c.expected);
  }
}

// A register must match in block type as well as number. Matching by number alone would give 99,
// and leaving out the missing register instead of counting it as 0 would give -5.
TEST(EvalWord, RegisterRangeReadsOnlyBlocksOfItsAreaClass) {
  EvalDoc d;
  CBlockObj* p = d.Add(BLOCK_TYPE_ARRMXIV);
  d.Put(BLOCK_TYPE_ANALOGOUT, 4288, 99);  // not an analog flag, though numbered as AM0
  d.Put(BLOCK_TYPE_ANALOGFLAG, 4289, -5);
  p->m_nTime2High = 2;
  d.Step(p);
  EXPECT_EQ(p->m_dValue, 0);  // maximum of -5 and the missing AM0
}

// The referenced mode is held to 0..2 as in the two-value block: 9 averages 4 and 10 to 7, and -1
// takes their maximum. The second step changes only the source's value, so the mode has to be read
// again.
TEST(EvalWord, RegisterRangeTakesItsModeFromAReference) {
  EvalDoc d;
  CBlockObj* p = d.Add(BLOCK_TYPE_ARRMXIV);
  d.Put(BLOCK_TYPE_ANALOGFLAG, 4288, 4);
  d.Put(BLOCK_TYPE_ANALOGFLAG, 4289, 10);
  p->m_nTime2High = 2;
  CBlockObj* ref = d.Refer(p, 0, 9.0);  // above 2: average
  d.Step(p);
  EXPECT_EQ(p->m_dValue, 7);
  ref->m_dValue = -1.0;  // below 0: maximum
  d.Step(p);
  EXPECT_EQ(p->m_dValue, 10);
}

TEST(EvalWord, RandomNumberStaysBelowItsBound) {
  EvalDoc d;
  CBlockObj* p = d.Add(BLOCK_TYPE_RAND);
  p->m_nTime1High = 10;
  // The range checks alone would pass for a generator stuck on one number; requiring more than
  // five different values in 300 draws rules that out.
  std::set<int> seen;
  for (int i = 0; i < 300; ++i) {
    // A draw always counts as a change, even when it repeats the previous number.
    EXPECT_EQ(d.Step(p), 1);
    const int v = static_cast<int>(p->m_dValue);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 10);
    seen.insert(v);
  }
  EXPECT_GT(seen.size(), 5u);

  // The generator is re-seeded with its own next value before the draw.
  CrtSrand(1234);
  const int nSeed = CrtRand();
  CrtSrand(static_cast<UINT>(nSeed));
  const int nExpected = CrtRand() % 10;
  CrtSrand(1234);
  d.Step(p);
  EXPECT_EQ(p->m_dValue, nExpected);
}

TEST(EvalWord, RandomNumberBoundLimits) {
  struct Case {
    const char* note;
    int nBase;
    std::optional<double> ref;
  };
  // Each gives a bound of 1, so the value is always 0.
  const Case kCases[] = {
      {"Base 1", 1, {}},
      {"Base 0 from a file", 0, {}},
      {"negative Base from a file", -5, {}},
      {"referenced bound below 1", 100, 0.4},
      {"referenced negative bound", 100, -300.0},
  };
  ForEachRow(kCases, [&](const Case& c) {
    SCOPED_TRACE(c.note);
    EvalDoc d;
    CBlockObj* p = d.Add(BLOCK_TYPE_RAND);
    p->m_nTime1High = c.nBase;
    if (c.ref) d.Refer(p, 0, *c.ref);
    // Repeated because a single draw could be 0 by chance under a larger bound.
    for (int i = 0; i < 50; ++i) {
      d.Step(p);
      ASSERT_EQ(p->m_dValue, 0);
    }
  });
  // A referenced bound above 32767 is held there.
  EvalDoc d;
  CBlockObj* p = d.Add(BLOCK_TYPE_RAND);
  // The remainder by the held bound of 32767 is at most 32766.
  d.Refer(p, 0, 1e9);
  for (int i = 0; i < 50; ++i) {
    d.Step(p);
    ASSERT_LT(p->m_dValue, 32767);
  }
}

// R is wired to pin 0. The step with R at 0 has to come first, so that the next one sees it go
// from 0 to 1; it also shows that a low R leaves the stored value alone.
TEST(EvalWord, MemoryClearsOnTheRisingEdgeOfR) {
  EvalDoc d;
  CBlockObj* p = d.Add(BLOCK_TYPE_MEM);
  CBlockObj* r = d.Digital(0);
  EvalDoc::Wire(p, 0, r);
  p->m_dValue = 55;
  p->m_dElapsedOffset = 3;
  EXPECT_EQ(d.Step(p), 1);
  EXPECT_EQ(p->m_dValue, 55);
  r->m_nOutput = 1;
  d.Step(p);
  EXPECT_EQ(p->m_dValue, 0);
  // The clear resets m_dElapsedOffset along with the value.
  EXPECT_EQ(p->m_dElapsedOffset, 0);
  EXPECT_EQ(p->m_bPinChanged[0], 0);
  p->m_dValue = 7;  // R staying 1 does nothing
  d.Step(p);
  EXPECT_EQ(p->m_dValue, 7);
  r->m_nOutput = 0;  // nor does R falling
  d.Step(p);
  EXPECT_EQ(p->m_dValue, 7);
}

namespace {

// The value box and the live sheet text of every value block.
struct TextCase {
  int nType;
  double dValue;
  const char16_t* box;    // NULL: no value box
  int nBoxWidth;          // of a block 25 wide
  const char16_t* sheet;  // NULL: no live value on the sheet
};

// Box and sheet can differ in padding for the same value: ABS fills up on the right in the box and
// on the left on the sheet, and RAND is padded on the sheet only. Hexadecimal texts show just the
// bits of their width, so SEG 0x171 reads 0x71 and BCD -1 reads 0xFFFF. Fractions are cut toward
// zero, and -0.5 shows as 0 without a sign.
const TextCase kTextCases[] = {
    {BLOCK_TYPE_BCD, 39321, u"0x9999", 37, u"0x9999"},
    {BLOCK_TYPE_BCD, -1, u"0xFFFF", 37, u"0xFFFF"},
    {BLOCK_TYPE_BIN, 7, u"7   ", 37, u"   7"},
    {BLOCK_TYPE_ROL, -5, u"-5    ", 37, u"-5    "},
    {BLOCK_TYPE_ROR, -32768, u"-32768", 37, u"-32768"},
    {BLOCK_TYPE_SHL, 8, u"8     ", 37, u"8     "},
    {BLOCK_TYPE_SHR, -1, u"-1    ", 37, u"-1    "},
    {BLOCK_TYPE_ANDM, 240, u"240   ", 37, u"240   "},
    {BLOCK_TYPE_ORM, 0, u"0     ", 37, u"0     "},
    {BLOCK_TYPE_XORM, 123, u"123   ", 37, u"123   "},
    {BLOCK_TYPE_NOTM, -1, u"-1    ", 37, u"-1    "},
    {BLOCK_TYPE_NANDM, -256, u"-256  ", 37, u"-256  "},
    {BLOCK_TYPE_NORM, 32767, u"32767 ", 37, u"32767 "},
    {BLOCK_TYPE_ARRMXIV, -3, u"-3", 37, u"-3"},
    {BLOCK_TYPE_ACMXIV, 42, u"42", 37, u"42"},
    {BLOCK_TYPE_RAND, 12, u"12", 62, u"12    "},
    {BLOCK_TYPE_MOD, -2, u"-2    ", 37, u"-2    "},
    {BLOCK_TYPE_REM, 1, u"1     ", 37, u"1     "},
    {BLOCK_TYPE_ABS, 42, u"42    ", 37, u"    42"},
    {BLOCK_TYPE_GCD, 6, u"6     ", 37, u"     6"},
    {BLOCK_TYPE_LCM, 2100, u"2100  ", 37, u"  2100"},
    {BLOCK_TYPE_FIX, -1200, u"-1200", 37, u"-1200"},
    {BLOCK_TYPE_ROUND, 100, u"100", 37, u"100"},
    {BLOCK_TYPE_POW2, 0.5, u"0", 62, u"0"},
    {BLOCK_TYPE_POW2, -0.5, u"0", 62, u"0"},
    {BLOCK_TYPE_EXP, 2.718281828, u"2", 62, u"2"},
    {BLOCK_TYPE_LOG, 16, u"16", 62, u"16"},
    {BLOCK_TYPE_SQRT, -1, u"-1", 62, u"-1"},
    {BLOCK_TYPE_SIN, 49, u"49", 62, u"49"},
    {BLOCK_TYPE_COS, -100, u"-100", 62, u"-100"},
    {BLOCK_TYPE_TAN, -32767, u"-32767", 62, u"-32767"},
    {BLOCK_TYPE_COT, 57, u"57", 62, u"57"},
    {BLOCK_TYPE_SEC, 1, u"1", 62, u"1"},
    {BLOCK_TYPE_CSC, 32767, u"32767", 62, u"32767"},
    {BLOCK_TYPE_QUAD, -4, u"-4", 62, u"-4"},
    {BLOCK_TYPE_SEG, 0x77, u"0x77", 62, u"0x77"},
    {BLOCK_TYPE_SEG, 0x171, u"0x71", 62, u"0x71"},
    {BLOCK_TYPE_CRC16, 0xABCD, u"0xABCD", 37, u"0xABCD"},
    {BLOCK_TYPE_MEM, 5, nullptr, 0, nullptr},
    {BLOCK_TYPE_ODD, 5, nullptr, 0, nullptr},
    {BLOCK_TYPE_EVEN, 5, nullptr, 0, nullptr},
    {BLOCK_TYPE_WORD2BIT, 5, nullptr, 0, nullptr},
    {BLOCK_TYPE_UDC, 5, nullptr, 0, nullptr},
};

}  // namespace

TEST(EvalWord, ValueBoxAndSheetTexts) {
  ForEachRow(kTextCases, [&](const TextCase& c) {
    SCOPED_TRACE("type " + std::to_string(c.nType) + " value " + std::to_string(c.dValue));
    // The block belongs to no document, so its texts have to come from the block itself.
    std::unique_ptr<CBlockObj> p(CreateBlockByType(c.nType));
    p->m_ptPos = {100, 200};
    p->m_nWidth = 25;
    p->m_nHeight = 36;
    p->m_dValue = c.dValue;
    CRect rc;
    CString strBox, strSheet;
    // Both text functions report through their return value whether there is a text, so a null
    // entry in the table means that FALSE is expected.
    ASSERT_EQ(valueblock::GetValueBox(p.get(), &rc, strBox), c.box != nullptr);
    if (c.box) {
      EXPECT_EQ(strBox, c.box);
      // The box starts at the block's left edge, 2 below its bottom (200 + 36 + 2 = 238), and is
      // 12 high.
      EXPECT_EQ(rc, CRect(100, 238, 100 + c.nBoxWidth, 250));
    }
    ASSERT_EQ(valueblock::FormatCurrentValueText(p.get(), strSheet), c.sheet != nullptr);
    if (c.sheet) {
      EXPECT_EQ(strSheet, c.sheet);
    }
  });
}

// The view and the second argument are both null here; the calculation must still run, and 3
// shifted left by 2 gives 12.
TEST(EvalWord, StepsWithoutAWindowDrawNothingAndKeepTheirValue) {
  EvalDoc d;
  CBlockObj* p = d.Add(BLOCK_TYPE_SHL);
  d.Feed(p, 0, 3);
  p->m_nTime1High = 2;
  p->SimulateAndDraw(d.view, nullptr);
  EXPECT_EQ(p->m_dValue, 12);
  EXPECT_EQ(p->m_nOutput, 0);
}
