// Ranges and raw values of simulated analog inputs, and the time-base and
// word helpers of the evaluation.
#include <gtest/gtest.h>

#include "blocks/BlockAnalog.h"
#include "blocks/Evaluation.h"
#include "support/simulation/SimTestDoc.h"

using simtest::SimDoc;

namespace {

struct RangeRig {
  SimDoc sim;
  CBlockObj* ai;
  CBlockAnalog* comp;
  RangeRig() {
    ai = sim.Add(BLOCK_TYPE_ANALOGIN);
    comp = static_cast<CBlockAnalog*>(sim.Add(BLOCK_TYPE_ACOMP));
    sim.Wire(ai, BLOCK_FIRST_OUTPUT, comp, 0);
    comp->m_nRangeMin = 0;
    comp->m_nRangeMax = 200;
    sim.Enter();
  }
};

TEST(AnalogRanges, FromTheConsumerAndTheUserRange) {
  struct Case {
    BOOL bAuto;
    int userMin, userMax, sensor, value;
    int expMin, expMax, expRaw;
  } cases[] = {
      {TRUE, 0, 1000, 0, 50, 0, 200, 250},
      {TRUE, 0, 1000, 2, 50, 0, 200, 400},
      {FALSE, 100, 300, 0, 150, 100, 200, 750},
      {FALSE, 300, 400, 0, 50, 0, 200, 250},  // no overlap: the consumer's range
      {FALSE, 200, 400, 0, 50, 200, 200, 1000},  // touching: the common value
  };
  for (const Case& c : cases) {
    RangeRig rig;
    rig.comp->m_nSensor = c.sensor;
    rig.ai->m_nOptR = c.bAuto;
    rig.ai->m_nMinValue = c.userMin;
    rig.ai->m_nMaxValue = c.userMax;
    rig.ai->m_nSimValue = c.value;
    rig.sim.view.UpdateAnalogInputRange(rig.ai);
    EXPECT_EQ(rig.ai->m_nMinValue, c.expMin) << c.userMin << "-" << c.userMax;
    EXPECT_EQ(rig.ai->m_nMaxValue, c.expMax);
    EXPECT_EQ(rig.ai->m_nAnalogValue, c.expRaw);
  }
}

TEST(AnalogRanges, BothComparatorInputsCountOnceAndDisagreeingConsumersGiveTheDefault) {
  RangeRig rig;
  rig.sim.Wire(rig.ai, BLOCK_FIRST_OUTPUT, rig.comp, 1);
  rig.ai->m_nOptR = 1;
  rig.sim.view.UpdateAnalogInputRange(rig.ai);
  EXPECT_EQ(rig.sim.view.m_rangeBlocks.GetCount(), 1);
  EXPECT_EQ(rig.ai->m_nMaxValue, 200);
  auto* other = static_cast<CBlockAnalog*>(rig.sim.Add(BLOCK_TYPE_ACOMP));
  other->m_nRangeMax = 500;
  rig.sim.Wire(rig.ai, BLOCK_FIRST_OUTPUT, other, 0);
  rig.sim.view.UpdateAnalogInputRange(rig.ai);
  EXPECT_EQ(rig.ai->m_nMinValue, 0);
  EXPECT_EQ(rig.ai->m_nMaxValue, 1000);
  int lo = 1, hi = 2;
  rig.sim.view.GetAnalogRange(rig.ai, &lo, &hi);
  EXPECT_EQ(lo, -32767);
  EXPECT_EQ(hi, 32767);
}

TEST(AnalogRanges, ZeroWidthRangeAndLoopsThroughFlagsEnd) {
  SimDoc sim;
  CBlockObj* ai = sim.Add(BLOCK_TYPE_ANALOGIN);
  CBlockObj* f1 = sim.Add(BLOCK_TYPE_ANALOGFLAG);
  CBlockObj* f2 = sim.Add(BLOCK_TYPE_ANALOGFLAG);
  sim.Wire(ai, BLOCK_FIRST_OUTPUT, f1, 0);
  sim.Wire(f1, BLOCK_FIRST_OUTPUT, f2, 0);
  sim.Wire(f2, BLOCK_FIRST_OUTPUT, f1, 0);  // f1 <-> f2: the walk must end
  sim.Enter();
  ai->m_nOptR = 0;
  ai->m_nMinValue = ai->m_nMaxValue = 300;
  ai->m_nSimValue = 300;
  sim.view.UpdateAnalogInputRange(ai);
  EXPECT_EQ(sim.view.m_rangeBlocks.GetCount(), 0);
  EXPECT_EQ(ai->m_nMinValue, 300);
  EXPECT_EQ(ai->m_nAnalogValue, 0);  // a zero-width range gives its low end
  ai->m_nOptR = 1;
  ai->m_nSimValue = 640;
  sim.view.UpdateAnalogInputRange(ai);
  EXPECT_EQ(ai->m_nAnalogValue, 640);
}

TEST(TimeBases, AnInvalidIndexCountsAsSecondsAndHundredths) {
  struct Case {
    double ms;
    int base;
    BOOL bRound;
    int high, low;
  } cases[] = {
      {59990, TIME_BASE_M, FALSE, 0, 59}, {59990, TIME_BASE_M, TRUE, 1, 0}, {2000, TIME_BASE_M, TRUE, 0, 3},
      {0.5, TIME_BASE_M, TRUE, 0, 0},     {1230, TIME_BASE_S, FALSE, 1, 23}, {1230, 7, FALSE, 1, 23},
      {1230, -1, FALSE, 1, 23},           {7200000, TIME_BASE_H, FALSE, 2, 0},
  };
  for (const Case& c : cases) {
    int h = -1, l = -1;
    CBlockObj::SplitTime(c.ms, c.base, &h, &l, c.bRound);
    EXPECT_EQ(h, c.high) << c.ms << " base " << c.base;
    EXPECT_EQ(l, c.low) << c.ms << " base " << c.base;
  }
  SimDoc sim;
  CBlockObj* timer = sim.Add(BLOCK_TYPE_DPR);
  timer->m_nTime1Base = 9;  // read from a damaged file
  timer->m_dValue = 1230;
  CString text;
  timer->FormatTime(&sim.view, text);
  EXPECT_EQ(std::u16string(text.GetString()), u"01:23s");
  double ref = -1;
  timer->GetRefValue(timer, &ref);
  EXPECT_DOUBLE_EQ(ref, 123);
}

TEST(WordHelpers, BcdAndDivisors) {
  EXPECT_EQ(CBlockObj::BcdToBin(0x1A34), 0);
  EXPECT_EQ(CBlockObj::BcdToBin(0x1234), 1234);
  EXPECT_EQ(CBlockObj::BinToBcd(1234), 0x1234);
  EXPECT_EQ(CBlockObj::Gcd(12, 18), 6);
  EXPECT_EQ(CBlockObj::Lcm(4, 6), 12);
  EXPECT_EQ(CBlockObj::Gcd(5, 0), 5);  // no division by zero
}

}  // namespace
