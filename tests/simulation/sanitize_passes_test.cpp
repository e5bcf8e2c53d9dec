// Long runs of the generated programs that hold every block family: 10 000
// passes on a scripted clock (25 ms each) with the inputs switching every few
// passes, the function block diagram's in two runs of 5 000 from two moments
// (so that no one test holds the sanitizer run for a minute). Nothing may crash, and the values the blocks show stay within their
// ranges. scripts/test-sanitize.sh runs these under the address and
// undefined-behaviour sanitizers.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "blocks/BlockAnalog.h"
#include "blocks/BlockTime.h"
#include "blocks/EvalValue.h"
#include "support/simulation/ReferenceProgram.h"

using simtest::SimDoc;

namespace {

constexpr int kPasses = 10000;
constexpr int kPassesPerInputChange = 4;

// The first value that is out of its range, as text (empty when all are in range).
std::string FirstValueOutOfRange(SimDoc& sim) {
  for (CObject* p : sim.doc.m_blockList) {
    auto* b = static_cast<CBlockObj*>(p);
    const std::string who = "block " + std::to_string(b->m_nId) + " type " + std::to_string(b->m_nType);
    if (b->m_nPinKind[BLOCK_FIRST_OUTPUT] == PIN_DIGITAL && b->m_nOutput != 0 && b->m_nOutput != 1)
      return who + ": digital output " + std::to_string(b->m_nOutput);
    for (int pin = 0; pin < BLOCK_FIRST_OUTPUT; ++pin) {
      if (b->m_nPinKind[pin] == PIN_DIGITAL && b->m_nPinValue[pin] != 0 && b->m_nPinValue[pin] != 1)
        return who + ": digital input " + std::to_string(pin) + " = " + std::to_string(b->m_nPinValue[pin]);
    }
    if (!std::isfinite(b->m_dValue)) return who + ": value not finite";
    // Arithmetic results are 16-bit words; elapsed times do not run backwards past 0.
    if (b->m_nType >= BLOCK_TYPE_ODD && b->m_nType <= BLOCK_TYPE_QUAD && (b->m_dValue < -32768 || b->m_dValue > 32767))
      return who + ": word " + std::to_string(b->m_dValue);
    if (b->m_nType >= BLOCK_TYPE_DPR && b->m_nType <= BLOCK_TYPE_MFS && b->m_dValue < 0)
      return who + ": time " + std::to_string(b->m_dValue);
    if (b->m_nAnalogValue < -32768 || b->m_nAnalogValue > 32767)
      return who + ": analog value " + std::to_string(b->m_nAnalogValue);
    if (const auto* a = dynamic_cast<const CBlockAnalog*>(b)) {
      if (a->m_nAQ < -32768 || a->m_nAQ > 32767) return who + ": AQ " + std::to_string(a->m_nAQ);
    }
  }
  return {};
}

// One value of each block as a pass leaves it: the digital output, the word
// or time value and the analog output.
struct Shown {
  int nOutput;
  double dValue;
  int nAQ;
  bool operator==(const Shown&) const = default;
};

Shown ShownOf(const CBlockObj* b) {
  const auto* a = dynamic_cast<const CBlockAnalog*>(b);
  return {b->m_nOutput, b->m_dValue, a ? a->m_nAQ : b->m_nAnalogValue};
}

// nPasses clock periods, each followed by a pass; the inputs change every
// few passes. Checks the ranges now and then; returns how many blocks changed
// a value during the run.
int RunLong(SimDoc& sim, const SYSTEMTIME& start = simtest::MakeTime(), int nPasses = kPasses) {
  std::vector<CBlockObj*> blocks;
  for (CObject* p : sim.doc.m_blockList) blocks.push_back(static_cast<CBlockObj*>(p));
  std::vector<Shown> first;
  std::vector<char> changed(blocks.size(), 0);
  sim.Enter(start);
  for (int n = 0; n < nPasses; ++n) {
    if (n % kPassesPerInputChange == 0) {
      simtest::DriveReferenceInputs(sim, n / kPassesPerInputChange);
      simtest::DriveReferenceAnalogInputs(sim, n / kPassesPerInputChange);
    }
    sim.Tick();
    if (first.empty()) {
      for (const CBlockObj* b : blocks) first.push_back(ShownOf(b));
    }
    for (size_t i = 0; i < blocks.size(); ++i) changed[i] |= !(ShownOf(blocks[i]) == first[i]);
    if (n % 500 == 499) {
      const std::string bad = FirstValueOutOfRange(sim);
      EXPECT_EQ(bad, "") << "after pass " << n + 1;
      if (!bad.empty()) break;
    }
  }
  EXPECT_TRUE(sim.view.IsSimulating());
  sim.Leave();
  EXPECT_FALSE(sim.view.IsSimulating());
  int nChanged = 0;
  for (char c : changed) nChanged += c;
  return nChanged;
}

TEST(AllFamiliesProgram, HoldsEveryTypeWithinTheLimits) {
  SimDoc sim;
  const simtest::AllFamiliesCounts c = simtest::BuildAllFamiliesFbd(sim, 1000);
  std::set<int> present;
  int nFunctionBlocks = 0;
  for (CObject* p : sim.doc.m_blockList) {
    auto* b = static_cast<CBlockObj*>(p);
    present.insert(b->m_nType);
    if (b->m_nId >= 9000 && b->m_nId < 9000 + MAX_FUNCTION_BLOCKS) ++nFunctionBlocks;
  }
  for (int nType : simtest::AllFunctionBlockTypes()) EXPECT_TRUE(present.count(nType)) << "type " << nType;
  for (int nType : {BLOCK_TYPE_IN, BLOCK_TYPE_ANALOGIN, BLOCK_TYPE_FKEY, BLOCK_TYPE_SHIFT, BLOCK_TYPE_LOW,
                    BLOCK_TYPE_HIGH, BLOCK_TYPE_OUT, BLOCK_TYPE_OPENX, BLOCK_TYPE_FLAG, BLOCK_TYPE_ANALOGOUT,
                    BLOCK_TYPE_ANALOGFLAG, BLOCK_TYPE_MALE, BLOCK_TYPE_FEMALE, BLOCK_TYPE_DATALOG})
    EXPECT_TRUE(present.count(nType)) << "type " << nType;
  EXPECT_EQ(c.nFunctionBlocks, 1000);
  EXPECT_EQ(nFunctionBlocks, 1000);
  EXPECT_GT(c.nConnectorPairs, 0);
  // Type limits of one program hold.
  int nShiftRegisters = 0, nTexts = 0, nFilters = 0;
  for (CObject* p : sim.doc.m_blockList) {
    const int t = static_cast<CBlockObj*>(p)->m_nType;
    nShiftRegisters += t == BLOCK_TYPE_SREG;
    nTexts += t == BLOCK_TYPE_MSGTEXT;
    nFilters += t == BLOCK_TYPE_AFILTER;
  }
  EXPECT_LE(nShiftRegisters, 4);
  EXPECT_LE(nTexts, 16);
  EXPECT_LE(nFilters, 8);
  // Every digital and analog input pin of a function block is wired.
  for (CObject* p : sim.doc.m_blockList) {
    auto* b = static_cast<CBlockObj*>(p);
    if (b->m_nId < 9000 || b->m_nId >= 9000 + MAX_FUNCTION_BLOCKS) continue;
    for (int pin = 0; pin < BLOCK_FIRST_OUTPUT; ++pin) {
      if (b->m_nPinKind[pin] == PIN_DIGITAL || b->m_nPinKind[pin] == PIN_ANALOG) {
        EXPECT_NE(b->m_nSrcId[pin], SRC_UNCONNECTED) << "block " << b->m_nId << " pin " << pin;
      }
    }
  }
  // The same counts give the same program.
  SimDoc again;
  simtest::BuildAllFamiliesFbd(again, 1000);
  ASSERT_EQ(again.doc.m_blockList.GetCount(), sim.doc.m_blockList.GetCount());
  auto it = again.doc.m_blockList.begin();
  for (CObject* p : sim.doc.m_blockList) {
    EXPECT_EQ(static_cast<CBlockObj*>(*it)->m_nType, static_cast<CBlockObj*>(p)->m_nType);
    ++it;
  }
}

// The runs are no standstill: more than half of the blocks change a value
// (calendar clocks, keys and controller-only blocks keep theirs).
// The first crosses midnight of New Year's Eve, the second the end of a week
// (Sunday 5 January 2025 into Monday), for the clocks.
TEST(SanitizePasses, AllFamiliesFunctionBlockDiagram5000PassesAcrossNewYear) {
  SimDoc sim;
  simtest::BuildAllFamiliesFbd(sim, 1000);
  EXPECT_GT(RunLong(sim, simtest::MakeTime(2024, 12, 31, 23, 58, 30), kPasses / 2), 550);
}

TEST(SanitizePasses, AllFamiliesFunctionBlockDiagram5000PassesAcrossAWeeksEnd) {
  SimDoc sim;
  simtest::BuildAllFamiliesFbd(sim, 1000);
  EXPECT_GT(RunLong(sim, simtest::MakeTime(2025, 1, 5, 23, 58, 30), kPasses / 2), 550);
}

TEST(SanitizePasses, AllFamiliesLadder10000Passes) {
  SimDoc sim(LANGUAGE_LAD);
  simtest::BuildAllFamiliesLadder(sim, 1000);
  EXPECT_GT(RunLong(sim), 500);
}

}  // namespace

// ---- parameters that no page allows ----------------------------------------------------

namespace {

// Every block type of the calendar, counter, analog, peripheral, motion,
// segment/CRC, word and arithmetic families.
std::vector<int> ValueFamilyTypes() {
  std::vector<int> v = {BLOCK_TYPE_WT, BLOCK_TYPE_YT, BLOCK_TYPE_AC, BLOCK_TYPE_SW, BLOCK_TYPE_MSGTEXT,
                        BLOCK_TYPE_MR, BLOCK_TYPE_MW};
  for (int t = BLOCK_TYPE_COUNTER; t <= BLOCK_TYPE_ADTRG; ++t) v.push_back(t);
  for (int t = BLOCK_TYPE_AMATH; t <= BLOCK_TYPE_AVGVAL; ++t) v.push_back(t);
  for (int t = BLOCK_TYPE_WIFIIN; t <= BLOCK_TYPE_WIFIAOUT; ++t) v.push_back(t);
  for (int t = BLOCK_TYPE_BCD; t <= BLOCK_TYPE_CRC16; ++t) v.push_back(t);
  for (int t = BLOCK_TYPE_ODD; t <= BLOCK_TYPE_QUAD; ++t) v.push_back(t);
  return v;
}

// Whole numbers a damaged or hand-made file may put into any parameter.
constexpr int kHostileInts[] = {INT_MIN, INT_MIN + 1, -1000000, -32769, -32768, -1, 0,
                                1,       15,          16,       31,     32768,  1000000, INT_MAX};
const double kHostileDoubles[] = {std::nan(""), HUGE_VAL, -HUGE_VAL, 1e300, -1e300, 0.0, -0.5, 1e-300, 2147483648.0};

struct Pick {
  unsigned s;
  unsigned Next(unsigned n) {
    s = s * 1103515245u + 12345u;
    return (s >> 16) % n;
  }
  int Int() { return kHostileInts[Next(sizeof(kHostileInts) / sizeof(kHostileInts[0]))]; }
  double Double() { return kHostileDoubles[Next(sizeof(kHostileDoubles) / sizeof(kHostileDoubles[0]))]; }
};

// Every parameter a step may read, from the hostile values: the first copy of
// a type takes the largest int everywhere, the second the smallest, the rest
// a pick per field.
void SetHostileParameters(CBlockObj* b, int nCopy, Pick& pick) {
  auto next = [&] { return nCopy == 0 ? INT_MAX : (nCopy == 1 ? INT_MIN : pick.Int()); };
  for (int CBlockObj::*f :
       {&CBlockObj::m_nTime1Low, &CBlockObj::m_nTime1High, &CBlockObj::m_nTime1Base, &CBlockObj::m_nTime2Low,
        &CBlockObj::m_nTime2High, &CBlockObj::m_nTime2Base, &CBlockObj::m_nTime3Low, &CBlockObj::m_nTime3High,
        &CBlockObj::m_nTime4Low, &CBlockObj::m_nTime4High, &CBlockObj::m_nStartValue, &CBlockObj::m_nMinValue,
        &CBlockObj::m_nMaxValue, &CBlockObj::m_nOptA, &CBlockObj::m_nOptC, &CBlockObj::m_nOptD, &CBlockObj::m_nOptE,
        &CBlockObj::m_nOptF, &CBlockObj::m_nOptG, &CBlockObj::m_nOptL, &CBlockObj::m_nOptO, &CBlockObj::m_nOptP})
    b->*f = next();
  b->m_dAmp = nCopy < 2 ? (nCopy == 0 ? 1e300 : -1e300) : pick.Double();
  if (auto* t = dynamic_cast<CBlockTime*>(b)) {
    for (int c = 0; c < WT_CAM_COUNT; ++c) {
      for (int d = 0; d < WT_DAYS_PER_WEEK; ++d) t->m_nCamDays[c][d] = next();
      for (int i = 0; i < 2; ++i) t->m_nCamOn[c][i] = next(), t->m_nCamOff[c][i] = next();
      t->m_bCamOnDisabled[c] = static_cast<int>(pick.Next(2));
      t->m_bCamOffDisabled[c] = static_cast<int>(pick.Next(2));
    }
  }
  if (auto* a = dynamic_cast<CBlockAnalog*>(b)) {
    for (int CBlockAnalog::*f :
         {&CBlockAnalog::m_nSensor, &CBlockAnalog::m_nOffset, &CBlockAnalog::m_nThreshold1, &CBlockAnalog::m_nThreshold2,
          &CBlockAnalog::m_nDecimals, &CBlockAnalog::m_nUnit, &CBlockAnalog::m_nResolution,
          &CBlockAnalog::m_nTiMinutes, &CBlockAnalog::m_nTiSeconds, &CBlockAnalog::m_nOption2})
      a->*f = next();
    a->m_dGain = nCopy < 2 ? (nCopy == 0 ? 1e300 : -1e300) : pick.Double();
  }
}

}  // namespace

// A step never fails, whatever a file put into a block's parameters: every
// type of the value families, ten times each with parameters out of every
// range (the largest and smallest ints, counts, indexes and bit numbers
// beyond their limits, gains and factors not a number or infinite), with
// references to blocks of extreme values, stepped over a year's end,
// suspended for a while and through clock jumps. Run under the sanitizers,
// any undefined operation (a shift or index out of range, a division by
// zero, an overflowing conversion) is reported.
TEST(SanitizePasses, ParametersNoPageAllowsNeverBreakAStep) {
  constexpr int kCopies = 10;
  SimDoc sim;
  std::vector<CBlockObj*> digital, analog, refs;
  constexpr size_t kDigitalInputs = 8, kAnalogInputs = 4;
  for (size_t i = 0; i < kDigitalInputs; ++i) digital.push_back(sim.Add(BLOCK_TYPE_IN));
  for (size_t i = 0; i < kAnalogInputs; ++i) {
    CBlockObj* ai = sim.Add(BLOCK_TYPE_ANALOGIN);
    ai->m_nMinValue = -32768;
    ai->m_nMaxValue = 32767;
    analog.push_back(ai);
  }
  // Reference sources: counters holding extreme start values, memory blocks
  // holding doubles no step makes, and analog blocks at the ends of a word.
  for (int nStart : {INT_MIN, INT_MAX, -1}) {
    CBlockObj* c = sim.Add(BLOCK_TYPE_COUNTER);
    c->m_nStartValue = nStart;
    refs.push_back(c);
  }
  for (double d : kHostileDoubles) {
    CBlockObj* m = sim.Add(BLOCK_TYPE_MEM);
    m->m_dValue = d;
    refs.push_back(m);
  }
  for (int n : {-32768, 32767}) {
    auto* pi = static_cast<CBlockAnalog*>(sim.Add(BLOCK_TYPE_PI));
    pi->m_nAQ = n;
    refs.push_back(pi);
    analog.push_back(pi);
  }

  Pick pick{97};
  std::vector<CBlockObj*> blocks;
  for (int nType : ValueFamilyTypes()) {
    for (int nCopy = 0; nCopy < kCopies; ++nCopy) {
      CBlockObj* b = sim.Add(nType);
      if (!b) break;  // the type's own limit in one program
      blocks.push_back(b);
      SetHostileParameters(b, nCopy, pick);
      for (int r = 0; r < 4; ++r)
        b->m_pRefBlock[r] = pick.Next(3) == 0 ? nullptr : refs[pick.Next(static_cast<unsigned>(refs.size()))];
      // Two pins in three from the inputs, the others from earlier blocks.
      auto source = [&](const std::vector<CBlockObj*>& from, size_t nInputs) {
        const size_t n = pick.Next(3) == 0 ? from.size() : nInputs;
        return from[pick.Next(static_cast<unsigned>(n))];
      };
      for (int pin = 0; pin < BLOCK_FIRST_OUTPUT; ++pin) {
        if (b->m_nPinKind[pin] == PIN_DIGITAL) SimDoc::Feed(source(digital, kDigitalInputs), b, pin);
        else if (b->m_nPinKind[pin] == PIN_ANALOG) SimDoc::Feed(source(analog, kAnalogInputs), b, pin);
      }
      if (b->m_nPinKind[BLOCK_FIRST_OUTPUT] == PIN_ANALOG) analog.push_back(b);
      else if (b->m_nPinKind[BLOCK_FIRST_OUTPUT] == PIN_DIGITAL) digital.push_back(b);
    }
  }
  ASSERT_GT(blocks.size(), 600u);

  // Over New Year's midnight of a leap year, then jumps forward and back.
  std::vector<Shown> first;
  std::vector<char> changed(blocks.size(), 0);
  sim.Enter(simtest::MakeTime(2024, 12, 31, 23, 59, 30));
  for (int n = 0; n < 4000; ++n) {
    if (n % 3 == 0) {
      simtest::DriveReferenceInputs(sim, n);
      simtest::DriveReferenceAnalogInputs(sim, n);
    }
    // A suspended stretch: the pause stamps hold the timed blocks.
    if (n == 1000) sim.control()->m_nRunState = RUN_SUSPENDED;
    if (n == 1200) sim.control()->m_nRunState = RUN_RUNNING;
    if (n == 2000) {
      const SYSTEMTIME later = simtest::MakeTime(2099, 2, 28, 23, 59, 50);
      sim.clock()->SetSimTime(&later);
    } else if (n == 3000) {
      const SYSTEMTIME earlier = simtest::MakeTime(1999, 12, 31, 23, 59, 55);
      sim.clock()->SetSimTime(&earlier);
    }
    sim.Tick();
    if (first.empty()) {
      for (const CBlockObj* b : blocks) first.push_back(ShownOf(b));
    }
    for (size_t i = 0; i < blocks.size(); ++i) changed[i] |= !(ShownOf(blocks[i]) == first[i]);
    if (n % 1000 == 999) {
      ASSERT_EQ(FirstValueOutOfRange(sim), "") << "after pass " << n + 1;
    }
  }
  // The blocks were stepped: many of them followed their inputs or the clock.
  int nChanged = 0;
  for (char c : changed) nChanged += c;
  EXPECT_GT(nChanged, static_cast<int>(blocks.size()) / 4);
  for (const CBlockObj* b : blocks) {
    CString strText;
    EXPECT_TRUE(b->m_nOutput == 0 || b->m_nOutput == 1) << "type " << b->m_nType;
    if (valueblock::GetValueBox(b, nullptr, strText)) {
      EXPECT_LE(strText.GetLength(), 11) << "type " << b->m_nType;
    }
  }
  sim.Leave();
}
