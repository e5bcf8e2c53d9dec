// Long runs of the generated programs that hold every block family: 10 000
// passes on a scripted clock (25 ms each) with the inputs switching every few
// passes. Nothing may crash, and the values the blocks show stay within their
// ranges. scripts/test-sanitize.sh runs these under the address and
// undefined-behaviour sanitizers.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "blocks/BlockAnalog.h"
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

// kPasses clock periods, each followed by a pass; the inputs change every
// few passes. Checks the ranges now and then; returns how many blocks changed
// a value during the run.
int RunLong(SimDoc& sim, const SYSTEMTIME& start = simtest::MakeTime()) {
  std::vector<CBlockObj*> blocks;
  for (CObject* p : sim.doc.m_blockList) blocks.push_back(static_cast<CBlockObj*>(p));
  std::vector<Shown> first;
  std::vector<char> changed(blocks.size(), 0);
  sim.Enter(start);
  for (int n = 0; n < kPasses; ++n) {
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
      if (b->m_nPinKind[pin] == PIN_DIGITAL || b->m_nPinKind[pin] == PIN_ANALOG)
        EXPECT_NE(b->m_nSrcId[pin], SRC_UNCONNECTED) << "block " << b->m_nId << " pin " << pin;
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

TEST(SanitizePasses, AllFamiliesFunctionBlockDiagram10000Passes) {
  SimDoc sim;
  simtest::BuildAllFamiliesFbd(sim, 1000);
  // The run is no standstill: more than half of the blocks change a value
  // (calendar clocks, keys and controller-only blocks keep theirs).
  // The run crosses midnight of New Year's Eve, for the clocks.
  EXPECT_GT(RunLong(sim, simtest::MakeTime(2024, 12, 31, 23, 58, 30)), 550);
}

TEST(SanitizePasses, AllFamiliesLadder10000Passes) {
  SimDoc sim(LANGUAGE_LAD);
  simtest::BuildAllFamiliesLadder(sim, 1000);
  EXPECT_GT(RunLong(sim), 500);
}

}  // namespace
