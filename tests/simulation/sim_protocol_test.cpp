// The block side of the evaluation protocol: which inputs a step reads, where
// the basic logic stops, the values analog inputs and parameter references
// take from their source blocks.
#include <gtest/gtest.h>

#include "blocks/BlockAnalog.h"
#include "blocks/BlockCounter.h"
#include "blocks/BlockIO.h"
#include "blocks/BlockLadder.h"
#include "blocks/BlockTime.h"
#include "blocks/Evaluation.h"
#include "support/simulation/SimTestDoc.h"

using simtest::SimDoc;

namespace {

// Digital inputs are read up to the first pin of another kind.
TEST(Protocol, ReadInputsStopsAtTheFirstPinThatIsNotDigital) {
  SimDoc sim;
  CBlockObj* high = sim.Add(BLOCK_TYPE_HIGH);
  CBlockObj* gate = sim.Add(BLOCK_TYPE_AND);
  for (int pin : {0, 1, 2}) SimDoc::Feed(high, gate, pin);
  gate->m_nPinKind[1] = PIN_ANALOG;
  gate->ReadInputs(&sim.view);
  EXPECT_EQ(gate->m_nPinValue[0], 1);
  EXPECT_EQ(gate->m_bPinChanged[0], 1);
  EXPECT_EQ(gate->m_nPinValue[1], 0);
  EXPECT_EQ(gate->m_nPinValue[2], 0);
  EXPECT_EQ(gate->m_bPinChanged[2], 0);

  // A source number that names no block reads as an open input.
  gate->m_nPinKind[1] = PIN_DIGITAL;
  gate->m_nSrcId[1] = 9876;
  gate->m_bPinInvert[2] = 1;
  gate->ReadInputs(&sim.view);
  EXPECT_EQ(gate->m_nPinValue[1], 1);  // open AND input
  EXPECT_EQ(gate->m_nPinValue[2], 0);  // inverted
}

// The logic stops at the parameter pseudo-input; the output inversion
// applies to the result, not to the accumulator.
TEST(Protocol, EvaluateLogicStopsAtTheParameterPin) {
  SimDoc sim;
  CBlockObj* gate = sim.Add(BLOCK_TYPE_AND);
  gate->m_nPinValue[0] = gate->m_nPinValue[1] = 1;
  gate->m_nPinValue[2] = 0;
  gate->m_nSrcId[2] = SLOT_PARAM;
  int acc = 1;
  EXPECT_EQ(gate->EvaluateLogic(&acc, 1), 1);
  gate->m_bPinInvert[BLOCK_FIRST_OUTPUT] = 1;
  acc = 1;
  EXPECT_EQ(gate->EvaluateLogic(&acc, 1), 0);
  EXPECT_EQ(acc, 1);
  acc = 0;
  EXPECT_EQ(gate->EvaluateLogic(&acc, 4), 1);  // 1 XOR 1 = 0, inverted
}

// What an analog or word input reads from each kind of source: 16 bits.
TEST(Protocol, InputValueByKindOfSource) {
  SimDoc sim(LANGUAGE_LAD);
  CBlockObj* reader = sim.Put(BLOCK_TYPE_AOUTLAD, 22001);
  auto* amp = static_cast<CBlockAnalog*>(sim.Put(BLOCK_TYPE_AAMP, 9000));
  amp->m_nAQ = 70000;  // low 16 bits: 4464
  CBlockObj* ai = sim.Put(BLOCK_TYPE_ANALOGIN, 4000);
  ai->m_nAnalogValue = -5;
  CBlockObj* aqLad = sim.Put(BLOCK_TYPE_AOUTLAD, 22000);
  aqLad->m_nAnalogValue = 77;
  CBlockObj* counter = sim.Put(BLOCK_TYPE_COUNTER, 9001);
  counter->m_dValue = 9.7;
  CBlockObj* word = sim.Put(BLOCK_TYPE_MOD, 9002);
  word->m_dValue = 65537.9;
  CBlockObj* negative = sim.Put(BLOCK_TYPE_MOD, 9003);
  negative->m_dValue = -3.9;
  auto contact = [&](int nId, int nLink, int nOwn) {
    CBlockObj* c = sim.Put(BLOCK_TYPE_ACONTACT, nId, nLink);
    c->m_nAnalogValue = nOwn;
    return c;
  };
  const struct Case {
    const char* pszName;
    int nSource;
    short nExpected;
  } cases[] = {
      {"analog family", amp->m_nId, 4464},
      {"analog input", ai->m_nId, -5},
      {"contact on an analog input: its own value", contact(18000, 4000, 321)->m_nId, 321},
      {"contact on an analog output element", contact(18001, 22000, 1)->m_nId, 77},
      {"contact on an analog family block", contact(18002, 9000, 1)->m_nId, 4464},
      {"contact on a counter: its value truncated", contact(18003, 9001, 1)->m_nId, 9},
      {"contact on nothing", contact(18004, 9999, 1)->m_nId, 0},
      {"any other block: its value truncated, low 16 bits", word->m_nId, 1},
      {"truncated toward zero", negative->m_nId, -3},
      {"no such block", 9998, 0},
      {"open", SRC_UNCONNECTED, 0},
  };
  for (const Case& c : cases) {
    reader->m_nSrcId[0] = c.nSource;
    short v = 99;
    reader->GetInputValue(&v, 0);
    EXPECT_EQ(v, c.nExpected) << c.pszName;
  }
}

// A block used as another's parameter gives its value by family; a timer
// its elapsed time in units of the running parameter's base.
TEST(Protocol, ReferenceValueByFamily) {
  SimDoc sim;
  auto* onOff = static_cast<CBlockTime*>(sim.Add(BLOCK_TYPE_MPLR));
  onOff->m_nTime1Base = TIME_BASE_M;
  onOff->m_nTime2Base = TIME_BASE_S;
  onOff->m_dValue = 3000;
  CBlockObj* counter = sim.Add(BLOCK_TYPE_COUNTER);
  counter->m_dValue = 42;
  auto* threshold = static_cast<CBlockTHTRG*>(sim.Add(BLOCK_TYPE_THTRG));
  threshold->m_nFrequency = 17;
  CBlockObj* word = sim.Add(BLOCK_TYPE_MOD);
  word->m_dValue = -8;
  auto* amp = static_cast<CBlockAnalog*>(sim.Add(BLOCK_TYPE_AAMP));
  amp->m_nAQ = 250;
  CBlockObj* gate = sim.Add(BLOCK_TYPE_AND);
  gate->m_dValue = 5;

  auto ref = [&](CBlockObj* src) {
    double d = -1;
    gate->GetRefValue(src, &d);
    return d;
  };
  onOff->m_nPinValue[0] = 1;  // trigger on: the on-delay runs, in seconds
  EXPECT_DOUBLE_EQ(ref(onOff), 3);
  onOff->m_nPinValue[0] = 0;  // the off-delay, in hundredths
  EXPECT_DOUBLE_EQ(ref(onOff), 300);
  EXPECT_DOUBLE_EQ(ref(counter), 42);
  EXPECT_DOUBLE_EQ(ref(threshold), 17);
  EXPECT_DOUBLE_EQ(ref(word), -8);
  EXPECT_DOUBLE_EQ(ref(amp), 250);
  EXPECT_DOUBLE_EQ(ref(gate), -1);  // no reference value: unchanged
  EXPECT_DOUBLE_EQ(ref(nullptr), -1);
}

}  // namespace
