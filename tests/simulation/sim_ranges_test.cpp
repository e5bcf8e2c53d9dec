// Ranges and raw values of simulated analog inputs, and the time-base and
// word helpers of the evaluation.
#include <gtest/gtest.h>

#include "blocks/BlockAnalog.h"
#include "blocks/Evaluation.h"
#include "support/simulation/SimTestDoc.h"
#include "support/table/Rows.h"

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

// A consumer whose measuring range has no width: the raw value is its low
// end (0, or 200 for a 4-20 mA sensor), never a division by zero.
TEST(AnalogRanges, ConsumerRangeOfZeroWidth) {
  for (int nSensor : {0, 2}) {
    RangeRig rig;
    rig.comp->m_nRangeMin = rig.comp->m_nRangeMax = 150;
    rig.comp->m_nSensor = nSensor;
    rig.ai->m_nOptR = 1;
    rig.ai->m_nSimValue = 700;
    rig.sim.view.UpdateAnalogInputRange(rig.ai);
    EXPECT_EQ(rig.ai->m_nMinValue, 150);
    EXPECT_EQ(rig.ai->m_nMaxValue, 150);
    EXPECT_EQ(rig.ai->m_nSimValue, 150);
    EXPECT_EQ(rig.ai->m_nAnalogValue, nSensor == 2 ? 200 : 0);
  }
}

// The forward walk sees through a connector pair: the consumer behind the
// female counts for the input that feeds the male.
TEST(AnalogRanges, ConsumerBehindAConnectorPair) {
  SimDoc sim;
  CBlockObj* ai = sim.Add(BLOCK_TYPE_ANALOGIN);
  CBlockObj* male = sim.Put(BLOCK_TYPE_MALE, 5003);
  CBlockObj* female = sim.Put(BLOCK_TYPE_FEMALE, 7003);
  auto* comp = static_cast<CBlockAnalog*>(sim.Add(BLOCK_TYPE_ACOMP));
  comp->m_nRangeMin = 400;
  comp->m_nRangeMax = -100;  // either order
  sim.Wire(ai, BLOCK_FIRST_OUTPUT, male, 0);
  sim.Wire(female, BLOCK_FIRST_OUTPUT, comp, 0);
  sim.Enter();
  ai->m_nOptR = 1;
  sim.view.UpdateAnalogInputRange(ai);
  EXPECT_EQ(sim.view.m_rangeBlocks.GetCount(), 1);
  EXPECT_EQ(ai->m_nMinValue, -100);
  EXPECT_EQ(ai->m_nMaxValue, 400);
  int lo = 0, hi = 0;
  sim.view.GetAnalogRange(ai, &lo, &hi);
  EXPECT_EQ(lo, -100);
  EXPECT_EQ(hi, 400);
}

// In a ladder an analog output element whose own contact feeds it back
// loops; the walk ends and still finds the consumer further on.
TEST(AnalogRanges, LadderLoopThroughAnAnalogOutputElementEnds) {
  SimDoc sim(LANGUAGE_LAD);
  CBlockObj* aiContact = sim.Put(BLOCK_TYPE_ACONTACT, 18000, 4000);
  CBlockObj* aq1 = sim.Put(BLOCK_TYPE_AOUTLAD, 22000);
  CBlockObj* loopContact = sim.Put(BLOCK_TYPE_ACONTACT, 18001, 22001);
  CBlockObj* aq2 = sim.Put(BLOCK_TYPE_AOUTLAD, 22001);
  CBlockObj* fwdContact = sim.Put(BLOCK_TYPE_ACONTACT, 18002, 22000);
  auto* comp = static_cast<CBlockAnalog*>(sim.Put(BLOCK_TYPE_ACOMP, 9000));
  comp->m_nRangeMin = 10;
  comp->m_nRangeMax = 90;
  sim.Wire(aiContact, BLOCK_FIRST_OUTPUT, aq1, 0);
  sim.Wire(fwdContact, BLOCK_FIRST_OUTPUT, aq2, 0);
  sim.Wire(loopContact, BLOCK_FIRST_OUTPUT, aq2, 0);  // 22001 feeds itself
  sim.Wire(loopContact, BLOCK_FIRST_OUTPUT, comp, 0);
  sim.doc.m_ladInputSim.SetAt(4000, LadInputSimulation{1, 50, 0, 1000, 0});
  sim.Enter();
  sim.view.UpdateAnalogInputRange(aiContact);
  EXPECT_EQ(sim.view.m_rangeBlocks.GetCount(), 1);
  LadInputSimulation rec;
  ASSERT_TRUE(sim.doc.m_ladInputSim.Lookup(4000, rec));
  EXPECT_EQ(rec.nMin, 10);
  EXPECT_EQ(rec.nMax, 90);
  EXPECT_EQ(rec.nValue, 10);  // the start value is the minimum
  EXPECT_EQ(rec.nKind, 0);
}

// A changed analog block brings the inputs that feed it up to date, walking
// back through flags and connector pairs; loops end the walk.
TEST(AnalogRanges, ChangedConsumerUpdatesTheInputsThatFeedIt) {
  SimDoc sim;
  CBlockObj* ai1 = sim.Add(BLOCK_TYPE_ANALOGIN);
  CBlockObj* ai2 = sim.Add(BLOCK_TYPE_ANALOGIN);
  CBlockObj* flag = sim.Add(BLOCK_TYPE_ANALOGFLAG);
  CBlockObj* male = sim.Put(BLOCK_TYPE_MALE, 5002);
  CBlockObj* female = sim.Put(BLOCK_TYPE_FEMALE, 7002);
  auto* comp = static_cast<CBlockAnalog*>(sim.Add(BLOCK_TYPE_ACOMP));
  sim.Wire(ai1, BLOCK_FIRST_OUTPUT, flag, 0);
  sim.Wire(flag, BLOCK_FIRST_OUTPUT, comp, 0);
  sim.Wire(ai2, BLOCK_FIRST_OUTPUT, male, 0);
  sim.Wire(female, BLOCK_FIRST_OUTPUT, comp, 1);
  sim.Enter();
  ai1->m_nOptR = ai2->m_nOptR = 1;
  comp->m_nRangeMin = 20;
  comp->m_nRangeMax = 80;
  sim.view.UpdateSourceAnalogRanges(comp);
  for (CBlockObj* ai : {ai1, ai2}) {
    EXPECT_EQ(ai->m_nMinValue, 20);
    EXPECT_EQ(ai->m_nMaxValue, 80);
  }

  // Input 0 now comes from a circle of flags that no input feeds.
  CBlockObj* f2 = sim.Add(BLOCK_TYPE_ANALOGFLAG);
  CBlockObj* f3 = sim.Add(BLOCK_TYPE_ANALOGFLAG);
  SimDoc::Feed(f2, comp, 0);
  SimDoc::Feed(f3, f2, 0);
  SimDoc::Feed(f2, f3, 0);
  comp->m_nRangeMax = 60;
  sim.view.UpdateSourceAnalogRanges(comp);
  EXPECT_EQ(ai1->m_nMaxValue, 80);  // no longer reached
  EXPECT_EQ(ai2->m_nMaxValue, 60);
}

// A simulated frequency takes 0..9999 with the automatic range, else the
// user's range; a make contact keeps it in the document's record.
TEST(AnalogRanges, FrequencyInputs) {
  struct Case {
    BOOL bAuto;
    int nMin, nMax, nValue;
    int nExpected;
  } const cases[] = {
      {TRUE, 5, 20, 12000, 9999}, {TRUE, 5, 20, -3, 0}, {FALSE, 20, 5, 30, 20}, {FALSE, 5, 20, 1, 5},
  };
  ForEachRow(cases, [&](const Case& c) {
    SimDoc sim(LANGUAGE_LAD);
    CBlockObj* in = sim.Add(BLOCK_TYPE_IN);
    CBlockObj* make = sim.Put(BLOCK_TYPE_MAKE, 12000, 101);
    in->m_nOptR = c.bAuto;
    in->m_nMinValue = c.nMin;
    in->m_nMaxValue = c.nMax;
    in->m_nSimValue = c.nValue;
    sim.view.UpdateAnalogInputRange(in);
    EXPECT_EQ(in->m_nSimValue, c.nExpected) << c.nValue;
    make->m_nOptR = c.bAuto;
    make->m_nMinValue = c.nMin;
    make->m_nMaxValue = c.nMax;
    make->m_nSimValue = c.nValue;
    sim.view.UpdateAnalogInputRange(make);  // no record yet: one of kind 0
    LadInputSimulation rec;
    ASSERT_TRUE(sim.doc.m_ladInputSim.Lookup(101, rec));
    EXPECT_EQ(rec.nValue, c.nExpected) << c.nValue;
    EXPECT_EQ(rec.nKind, 0);
  });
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
