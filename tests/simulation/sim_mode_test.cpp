// Entering and leaving simulation mode, the evaluation order, the time stamps
// of the drawing pass, ladder contacts and connector pairs.
#include "blocks/BlockAnalog.h"
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "blocks/BlockComm.h"
#include "blocks/BlockCounter.h"
#include "blocks/BlockIO.h"
#include "blocks/BlockLadder.h"
#include "blocks/BlockTime.h"
#include "blocks/Evaluation.h"
#include "comm/time/TimeUtils.h"
#include "support/simulation/SimTestDoc.h"

using simtest::MakeTime;
using simtest::SimDoc;

namespace {

std::vector<int> ListIds(const CFenraDoc& doc) {
  std::vector<int> ids;
  for (CObject* p : doc.m_blockList) ids.push_back(static_cast<CBlockObj*>(p)->m_nId);
  return ids;
}

TEST(SimulationMode, EnteringOrdersTheBlocksAndKeepsBlocksOfNoGroup) {
  SimDoc sim;
  // Placed in a scrambled order; 601 (cursor key) has no group of its own.
  sim.Put(BLOCK_TYPE_DATALOG, 8950);
  sim.Put(BLOCK_TYPE_FEMALE, 7001);
  sim.Put(BLOCK_TYPE_OUT, 601);
  sim.Put(BLOCK_TYPE_AND, 9001);
  sim.Put(BLOCK_TYPE_MALE, 5001);
  sim.Put(BLOCK_TYPE_CURSOR_KEY, 1200);
  sim.Put(BLOCK_TYPE_ANALOGFLAG, 4300);
  sim.Put(BLOCK_TYPE_OPENX, 4800);
  sim.Put(BLOCK_TYPE_OR, 9000);
  sim.Put(BLOCK_TYPE_ANALOGOUT, 4230);
  sim.Put(BLOCK_TYPE_FLAG, 1316);
  sim.Put(BLOCK_TYPE_IN, 101);
  sim.Put(BLOCK_TYPE_HIGH, 2900);
  sim.Put(BLOCK_TYPE_IN, 100);
  const int nBefore = sim.doc.m_blockList.GetCount();
  sim.Enter();
  EXPECT_EQ(sim.doc.m_blockList.GetCount(), nBefore);
  EXPECT_EQ(ListIds(sim.doc),
            (std::vector<int>{100, 101, 2900, 9000, 9001, 601, 1316, 4230, 4300, 4800, 5001, 7001, 8950, 1200}));
  sim.Leave();
  EXPECT_EQ(sim.doc.m_blockList.GetCount(), nBefore);  // the order stays
  EXPECT_EQ(sim.doc.FindBlockByNumber(1200)->m_nType, BLOCK_TYPE_CURSOR_KEY);
}

TEST(SimulationMode, EnteringResetsTheRunTimeState) {
  SimDoc sim;
  CBlockObj* in = sim.Add(BLOCK_TYPE_IN);
  CBlockObj* gate = sim.Add(BLOCK_TYPE_AND);
  sim.Wire(in, BLOCK_FIRST_OUTPUT, gate, 1);
  CBlockObj* high = sim.Add(BLOCK_TYPE_HIGH);
  auto* timer = static_cast<CBlockTime*>(sim.Add(BLOCK_TYPE_MPLR));
  auto* rpr = static_cast<CBlockRPR*>(sim.Add(BLOCK_TYPE_RPR));
  CBlockObj* counter = sim.Add(BLOCK_TYPE_COUNTER);
  CBlockObj* pushBreak = sim.Add(BLOCK_TYPE_IN);
  pushBreak->m_nOptP = 2;
  counter->m_nStartValue = 7;
  gate->m_nOutput = 1;
  gate->m_nPinValue[0] = gate->m_bPinChanged[0] = 1;
  gate->m_strValueText = u"x";
  gate->m_bRestampStart = 1;
  timer->m_dValue = 500;
  timer->m_dElapsedOffset = 30;
  timer->m_bTiming = timer->m_nPhase = timer->m_bDone = 1;
  rpr->m_nPulseIndex = 3;
  rpr->m_nPulseTotal = 4;
  g_awShiftRegister[2] = 0xFFFF;

  SYSTEMTIME now;
  sim.view.GetSimClock()->GetSimTime(&now);
  sim.view.OnSimulation();
  EXPECT_EQ(sim.view.m_nEditMode, EDIT_MODE_SIMULATION);
  EXPECT_TRUE(sim.doc.m_bSimulating);
  EXPECT_EQ(g_pSimulatingView, &sim.view);
  EXPECT_EQ(gate->m_nOutput, 0);
  EXPECT_EQ(gate->m_nPinValue[0], 0);
  EXPECT_EQ(gate->m_bPinChanged[0], 0);
  EXPECT_TRUE(gate->m_strValueText.IsEmpty());
  EXPECT_EQ(gate->m_bRestampStart, 0);
  EXPECT_EQ(gate->m_nFirstLinkedInput, 1);
  EXPECT_EQ(in->m_nFirstLinkedInput, -1);
  EXPECT_EQ(high->m_nOutput, 1);
  EXPECT_DOUBLE_EQ(timer->m_dValue, 0);
  EXPECT_DOUBLE_EQ(timer->m_dElapsedOffset, 0);
  EXPECT_EQ(timer->m_bTiming + timer->m_nPhase + timer->m_bDone, 0);
  EXPECT_EQ(rpr->m_nPulseIndex, -1);
  EXPECT_EQ(rpr->m_nPulseTotal, 0);
  EXPECT_DOUBLE_EQ(counter->m_dValue, 7);
  EXPECT_EQ(pushBreak->m_nOutput, 1);
  EXPECT_EQ(g_awShiftRegister[2], 0);

  sim.Pass();
  sim.view.OnSimulation();
  EXPECT_EQ(sim.view.m_nEditMode, EDIT_MODE_SELECT);
  EXPECT_FALSE(sim.doc.m_bSimulating);
  EXPECT_EQ(g_pSimulatingView, nullptr);
  EXPECT_EQ(high->m_nOutput, 0);
  EXPECT_EQ(gate->m_nFirstLinkedInput, -1);
  EXPECT_EQ(gate->m_nPinValue[1], 0);
}

// The start states of the table, row by row, for the blocks of a function
// block diagram; leaving clears what a run left on the inputs.
TEST(SimulationMode, StartStatesOfTheFunctionBlockDiagram) {
  SimDoc sim;
  CBlockObj* freq = sim.Add(BLOCK_TYPE_IN);
  freq->m_nOptP = 3;  // simulated as a frequency
  freq->m_nMinValue = 40;
  freq->m_nSimValue = 900;
  CBlockObj* ai = sim.Add(BLOCK_TYPE_ANALOGIN);
  ai->m_nOptR = 0;
  ai->m_nMinValue = 30;
  ai->m_nMaxValue = 70;
  ai->m_nSimValue = 65;
  ai->m_nAnalogValue = 812;
  CBlockObj* aq = sim.Add(BLOCK_TYPE_ANALOGOUT);
  CBlockObj* am = sim.Add(BLOCK_TYPE_ANALOGFLAG);
  aq->m_nAnalogValue = am->m_nAnalogValue = 99;
  CBlockObj* gate = sim.Add(BLOCK_TYPE_AND);
  CBlockObj* ptoe = sim.Add(BLOCK_TYPE_PTOE);
  gate->m_dValue = ptoe->m_dValue = 5;
  auto* sls = static_cast<CBlockSLS*>(sim.Add(BLOCK_TYPE_SLS));
  sls->m_byWarn = 2;
  auto* mfs = static_cast<CBlockMFS*>(sim.Add(BLOCK_TYPE_MFS));
  mfs->m_nState = 3;
  mfs->m_byWarn = 1;
  mfs->m_nOutput = 1;
  auto* rg = static_cast<CBlockRG*>(sim.Add(BLOCK_TYPE_RG));
  rg->m_nOnSeconds = -4;
  rg->m_nOnHundredths = 7;
  rg->m_nOffSeconds = 3;
  rg->m_nOffHundredths = -1;
  auto* apg = static_cast<CBlockTime*>(sim.Add(BLOCK_TYPE_APG));
  apg->m_bDone = 1;
  auto* th = static_cast<CBlockTHTRG*>(sim.Add(BLOCK_TYPE_THTRG));
  th->m_nFrequency = th->m_nPulses = 12;
  CBlockObj* text = sim.Add(BLOCK_TYPE_MSGTEXT);
  CBlockObj* other = sim.Add(BLOCK_TYPE_OUT);
  other->m_dValue = 8;

  const SYSTEMTIME now = MakeTime(2025, 6, 1, 12, 0, 0);
  sim.clock()->SetSimTime(&now);
  sim.view.OnSimulation();
  EXPECT_EQ(freq->m_nSimValue, 40);
  EXPECT_EQ(static_cast<CBlockIn*>(freq)->m_nShownValue, 40);
  EXPECT_EQ(ai->m_nMinValue, 30);  // the user's range: it feeds nothing
  EXPECT_EQ(ai->m_nSimValue, 30);
  EXPECT_EQ(static_cast<CBlockAnalogIn*>(ai)->m_nShownValue, 30);
  EXPECT_EQ(ai->m_nAnalogValue, 0);
  EXPECT_EQ(aq->m_nAnalogValue, 0);
  EXPECT_EQ(am->m_nAnalogValue, 0);
  for (CBlockObj* b : {gate, ptoe}) {
    EXPECT_DOUBLE_EQ(b->m_dValue, 0);
    EXPECT_EQ(b->m_stStart, now);
  }
  EXPECT_EQ(sls->m_byWarn, 0);
  EXPECT_EQ(mfs->m_nState, 0);
  EXPECT_EQ(mfs->m_byWarn, 0);
  EXPECT_EQ(mfs->m_nOutput, 0);
  EXPECT_EQ(rg->m_nOnSeconds, 0);
  EXPECT_EQ(rg->m_nOnHundredths, 7);
  EXPECT_EQ(rg->m_nOffSeconds, 3);
  EXPECT_EQ(rg->m_nOffHundredths, 0);
  EXPECT_EQ(apg->m_bDone, 0);
  EXPECT_EQ(apg->m_stStart, now);
  EXPECT_EQ(th->m_nFrequency + th->m_nPulses, 0);
  EXPECT_EQ(th->m_stStart, now);
  EXPECT_DOUBLE_EQ(other->m_dValue, 0);

  text->m_nOptA = 1;  // the message text is shown
  ai->m_nSimValue = 50;
  ai->m_nAnalogValue = 500;
  sim.view.OnSimulation();
  EXPECT_EQ(text->m_nOptA, 0);
  EXPECT_EQ(ai->m_nSimValue, ai->m_nMinValue);
  EXPECT_EQ(ai->m_nAnalogValue, 0);
}

// Ladder elements start as the Part of the contacts says: break contacts
// closed, make contacts closed only on High, inverted outputs on from the
// first cycle, simulated frequencies and analog contacts at their minimum.
TEST(SimulationMode, StartStatesOfTheLadderElements) {
  SimDoc sim(LANGUAGE_LAD);
  CBlockObj* brkIn = sim.Put(BLOCK_TYPE_BREAK, 15000, 100);
  CBlockObj* brkHigh = sim.Put(BLOCK_TYPE_BREAK, 15001, 2900);
  CBlockObj* makeHigh = sim.Put(BLOCK_TYPE_MAKE, 12000, 2901);
  CBlockObj* makeFreq = sim.Put(BLOCK_TYPE_MAKE, 12001, 102);
  CBlockObj* makeSwitch = sim.Put(BLOCK_TYPE_MAKE, 12002, 103);
  CBlockObj* inv = sim.Put(BLOCK_TYPE_INVOUT, 21000, 600);
  CBlockObj* invX = sim.Put(BLOCK_TYPE_INVOUT, 21001, 4800);
  CBlockObj* aContact = sim.Put(BLOCK_TYPE_ACONTACT, 18000, 4000);
  sim.doc.m_ladInputSim.SetAt(102, LadInputSimulation{0, 77, 5, 90, 3});
  sim.doc.m_ladInputSim.SetAt(103, LadInputSimulation{0, 77, 5, 90, 0});
  sim.doc.m_ladInputSim.SetAt(4000, LadInputSimulation{0, 300, 120, 900, 0});
  aContact->m_nAnalogValue = 321;
  aContact->m_nMinValue = 120;
  sim.Enter();
  EXPECT_EQ(brkIn->m_nContactState, 1);
  EXPECT_EQ(brkHigh->m_nContactState, 0);
  EXPECT_EQ(makeHigh->m_nContactState, 1);
  EXPECT_EQ(makeFreq->m_nContactState, 0);
  LadInputSimulation rec;
  ASSERT_TRUE(sim.doc.m_ladInputSim.Lookup(102, rec));
  EXPECT_EQ(rec.nValue, 5);  // a frequency starts at its minimum
  ASSERT_TRUE(sim.doc.m_ladInputSim.Lookup(103, rec));
  EXPECT_EQ(rec.nValue, 77);  // a switch keeps its value
  EXPECT_EQ(inv->m_nValueTextState, -2);
  EXPECT_EQ(inv->m_nContactState, 1);
  EXPECT_EQ(inv->m_nOutput, 1);
  EXPECT_EQ(invX->m_nOutput, 0);
  EXPECT_EQ(aContact->m_nPinValue[0], 1);  // no source: the rung is live
  ASSERT_TRUE(sim.doc.m_ladInputSim.Lookup(4000, rec));
  EXPECT_EQ(rec.nValue, 120);
  EXPECT_EQ(aContact->m_nAnalogValue, 0);

  aContact->m_nAnalogValue = 55;
  aContact->m_nSimValue = 700;
  sim.Leave();
  EXPECT_EQ(aContact->m_nAnalogValue, 0);
  EXPECT_EQ(aContact->m_nSimValue, 120);
  for (CBlockObj* b : {brkIn, makeHigh, inv}) {
    EXPECT_EQ(b->m_nContactState, 0);
    EXPECT_EQ(b->m_nOutput, 0);
  }
  (void)makeSwitch;
}

// An average value block starts every run with an empty sum and no elapsed
// sampling time, whatever an earlier run left behind.
TEST(SimulationMode, AverageValueStartsAFreshSum) {
  SimDoc sim;
  sim.Add(BLOCK_TYPE_IN);
  auto* avg = static_cast<CBlockAnalog*>(sim.Add(BLOCK_TYPE_AVGVAL));
  avg->m_nAQ = 12;
  avg->m_nAnalogState = 3;
  avg->m_nAy = 500;
  avg->m_dElapsedOffset = 900.0;
  sim.view.OnSimulation();
  EXPECT_EQ(avg->m_nAQ, 0);
  EXPECT_EQ(avg->m_nAnalogState, 0);
  EXPECT_EQ(avg->m_nAy, 0);
  EXPECT_DOUBLE_EQ(avg->m_dElapsedOffset, 0.0);
  sim.view.OnSimulation();
}

// The hours counter's interval and OT start come from the file as hours and
// minutes; any values give minutes within what the counter can hold.
TEST(SimulationMode, HoursCounterStartTimesAreHeldInRange) {
  struct Case {
    int nMiH, nMiM, nOtH, nOtM;
    int nMiTarget, nOt;
  } const cases[] = {
      {10, 30, 25, 0, 630, 1500},
      {9999, 59, 99999, 0, 599999, 5999940},
      {9999, 59, 99999, 59, 599999, 5999999},  // the sheet's maxima: OT is capped only while counting
      {50000000, 0, 50000000, 0, 599999, 5999999},  // 60 x h leaves the int range
      {INT_MAX, INT_MAX, INT_MAX, INT_MAX, 599999, 5999999},
      {-40000000, 0, INT_MIN, 0, 0, 0},
      {0, -5, -1, 30, 0, 0},
  };
  for (const Case& c : cases) {
    SimDoc sim;
    auto* h = static_cast<CBlockHCOUNTER*>(sim.Add(BLOCK_TYPE_HCOUNTER));
    h->m_nTime1High = c.nMiH;
    h->m_nTime1Low = c.nMiM;
    h->m_nTime2High = c.nOtH;
    h->m_nTime2Low = c.nOtM;
    sim.Enter();
    EXPECT_EQ(h->m_nMiTarget, c.nMiTarget) << c.nMiH << "h" << c.nMiM;
    EXPECT_EQ(h->m_nOt, c.nOt) << c.nOtH << "h" << c.nOtM;
    EXPECT_EQ(h->m_nOtMark, c.nOt);
  }
}

// The older series counts whole hours: the minutes a block may hold (from a
// newer program, or a file) are neither drawn nor sent, and the simulation
// does not count them either; the newer series counts them.
TEST(SimulationMode, HoursCounterOfTheOlderSeriesCountsWholeHours) {
  for (const bool bOlder : {true, false}) {
    SimDoc sim;
    if (bOlder) sim.doc.m_hardware.SetModel(0x2188);
    auto* h = static_cast<CBlockHCOUNTER*>(sim.Add(BLOCK_TYPE_HCOUNTER));
    h->m_nTime1High = 10;
    h->m_nTime1Low = 30;
    h->m_nTime2High = 25;
    h->m_nTime2Low = 15;
    sim.Enter();
    EXPECT_EQ(h->m_nMiTarget, bOlder ? 600 : 630) << (bOlder ? "older" : "newer");
    EXPECT_EQ(h->m_nOt, bOlder ? 1500 : 1515) << (bOlder ? "older" : "newer");
  }
}

// A run starts with MN at the interval less what the OT start has used of
// it, also when the OT start is a whole number of intervals: the output stays
// off with En at 1 until the interval has run.
TEST(SimulationMode, HoursCounterRunStartsAFullIntervalFromMaintenance) {
  struct Case {
    int nOtH, nMnBefore, nMn;
  } const cases[] = {
      {0, 0, 120},   // a new block
      {4, 0, 120},   // OT start two intervals
      {4, 7, 120},   // MN left from an earlier run
      {3, 0, 60},    // half an interval already used
  };
  for (const Case& c : cases) {
    SimDoc sim;
    CBlockObj* high = sim.Add(BLOCK_TYPE_HIGH);
    auto* h = static_cast<CBlockHCOUNTER*>(sim.Add(BLOCK_TYPE_HCOUNTER));
    sim.Wire(high, BLOCK_FIRST_OUTPUT, h, 1);  // En
    h->m_nTime1High = 2;
    h->m_nTime2High = c.nOtH;
    h->m_nMn = c.nMnBefore;
    sim.Enter();
    sim.Pass();
    EXPECT_EQ(h->m_nMn, c.nMn) << "OT start " << c.nOtH << " h";
    EXPECT_EQ(h->m_nOutput, 0) << "OT start " << c.nOtH << " h";
  }
}

TEST(SimulationMode, OnlyOneViewSimulatesAndAnEmptyDiagramCannot) {
  SimDoc a, b, empty;
  a.Add(BLOCK_TYPE_AND);
  b.Add(BLOCK_TYPE_AND);
  EXPECT_FALSE(empty.view.CanToggleSimulation());
  a.Enter();
  EXPECT_FALSE(b.view.CanToggleSimulation());
  b.view.OnSimulation();
  EXPECT_FALSE(b.view.IsSimulating());
  a.Leave();
  EXPECT_TRUE(b.view.CanToggleSimulation());
}

// The function blocks' start stamps do not count a pause nor a clock jump.
TEST(PassStamps, PauseResumeAndClockJumps) {
  SimDoc sim;
  CBlockObj* gate = sim.Add(BLOCK_TYPE_AND);
  CBlockObj* in = sim.Add(BLOCK_TYPE_IN);
  sim.Enter(MakeTime(2024, 3, 4, 10, 0, 0));
  CSimControlState* c = sim.control();
  const long long t0 = SystemTimeToMs(&gate->m_stStart);
  auto elapsed = [&] {
    gate->IsTimeElapsed(&sim.view, 0);
    return gate->m_dValue;
  };
  sim.Tick(120);  // 3 s running
  EXPECT_DOUBLE_EQ(elapsed(), 3000);
  c->m_nRunState = RUN_SUSPENDED;
  sim.Tick(400);  // 10 s suspended: the pause stamp is taken once
  EXPECT_EQ(SystemTimeToMs(&gate->m_stPause), t0 + 3025);
  EXPECT_DOUBLE_EQ(elapsed(), 3000);  // frozen while paused
  c->m_nRunState = RUN_RUNNING;
  sim.Pass();
  EXPECT_TRUE(IsPauseStampClear(gate->m_stPause));
  EXPECT_NEAR(elapsed(), 3000, 25);
  // The user sets the clock an hour ahead: no jump in the elapsed time.
  SYSTEMTIME now;
  sim.clock()->GetSimTime(&now);
  SYSTEMTIME later;
  AddMsToSystemTime(&now, 3600 * 1000, &later);
  const double before = elapsed();
  sim.clock()->SetSimTime(&later);
  sim.Pass();
  EXPECT_FALSE(sim.clock()->m_bSimTimeChanged);
  EXPECT_DOUBLE_EQ(elapsed(), before);
  // Input blocks are not function blocks: their stamps are not moved.
  EXPECT_LT(SystemTimeToMs(&in->m_stStart), SystemTimeToMs(&later));
  // Stopped: the stamps follow the clock.
  c->m_nRunState = RUN_STOPPED;
  sim.Tick(10);
  EXPECT_DOUBLE_EQ(elapsed(), 0);
}

TEST(PassStamps, IntervalAndRestamps) {
  SimDoc sim;
  CBlockObj* gate = sim.Add(BLOCK_TYPE_AND);
  sim.Enter();
  SYSTEMTIME now;
  sim.clock()->GetSimTime(&now);
  gate->m_stStart2 = now;
  sim.view.m_stSimNow = now;
  EXPECT_TRUE(gate->IsIntervalElapsed(&sim.view, 50));
  sim.Tick(3);
  EXPECT_FALSE(gate->IsIntervalElapsed(&sim.view, 50));
  // A requested restamp takes the time at the end of the pass.
  gate->m_bRestampStart = 1;
  sim.Tick(1);
  sim.clock()->GetSimTime(&now);
  EXPECT_EQ(gate->m_stStart, now);
  EXPECT_EQ(gate->m_bRestampStart, 0);
}

TEST(Ladder, ContactsFollowTheirCoilsInTheSamePass) {
  SimDoc sim(LANGUAGE_LAD);
  CBlockObj* bus = sim.PowerBus();
  CBlockObj* i1 = sim.Put(BLOCK_TYPE_MAKE, 12000, 100);
  CBlockObj* coil = sim.Put(BLOCK_TYPE_RELAYCOIL, 21000, 600);
  CBlockObj* make = sim.Put(BLOCK_TYPE_MAKE, 12001, 21000);
  CBlockObj* brk = sim.Put(BLOCK_TYPE_BREAK, 15000, 21000);
  CBlockObj* inv = sim.Put(BLOCK_TYPE_INVOUT, 21001, 601);
  CBlockObj* invContact = sim.Put(BLOCK_TYPE_MAKE, 12002, 21001);
  CBlockObj* xCoil = sim.Put(BLOCK_TYPE_RELAYCOIL, 21002, 4800);
  CBlockObj* in = sim.Put(BLOCK_TYPE_IN, 100);
  i1->m_nSrcId[0] = bus->m_nId;
  coil->m_nSrcId[0] = i1->m_nId;
  make->m_nSrcId[0] = bus->m_nId;
  brk->m_nSrcId[0] = bus->m_nId;
  inv->m_nSrcId[0] = 9999;  // open rung
  invContact->m_nSrcId[0] = bus->m_nId;
  xCoil->m_nSrcId[0] = i1->m_nId;
  sim.Enter();
  EXPECT_EQ(inv->m_nOutput, 1);
  EXPECT_EQ(brk->m_nContactState, 1);
  sim.Pass();
  EXPECT_EQ(invContact->m_nOutput, 1);  // closed from the first cycle
  EXPECT_EQ(make->m_nOutput, 0);
  EXPECT_EQ(brk->m_nOutput, 1);

  in->m_nOutput = 1;
  in->UpdateContacts();  // the Inputs panel switches I1
  sim.Pass();
  EXPECT_EQ(coil->m_nOutput, 1);
  EXPECT_EQ(make->m_nContactState, 1);
  EXPECT_EQ(make->m_nOutput, 1);  // same pass
  EXPECT_EQ(brk->m_nOutput, 0);
  EXPECT_EQ(xCoil->m_nOutput, 0);  // a coil on X never changes

  in->m_nOutput = 0;
  in->UpdateContacts();
  sim.Pass();
  EXPECT_EQ(make->m_nOutput, 0);
  EXPECT_EQ(brk->m_nOutput, 1);

  sim.Leave();
  EXPECT_EQ(make->m_nContactState, 0);
  EXPECT_EQ(brk->m_nContactState, 0);
  EXPECT_EQ(bus->m_nOutput, 0);
}

// In a ladder the contacts of a function block follow it in the pass in
// which it switches, also the one-pass pulse of an edge gate and a relay.
TEST(Ladder, ContactsOfFunctionBlocksFollowInTheSamePass) {
  SimDoc sim(LANGUAGE_LAD);
  CBlockObj* bus = sim.PowerBus();
  CBlockObj* in = sim.Put(BLOCK_TYPE_IN, 100);
  CBlockObj* edge = sim.Put(BLOCK_TYPE_AND_EDGE, 9000);
  CBlockObj* relay = sim.Put(BLOCK_TYPE_LR, 9001);
  CBlockObj* onEdge = sim.Put(BLOCK_TYPE_MAKE, 12000, 9000);
  CBlockObj* onRelay = sim.Put(BLOCK_TYPE_MAKE, 12001, 9001);
  CBlockObj* offRelay = sim.Put(BLOCK_TYPE_BREAK, 15000, 9001);
  SimDoc::Feed(in, edge, 0);
  SimDoc::Feed(in, relay, 0);  // set
  for (CBlockObj* c : {onEdge, onRelay, offRelay}) SimDoc::Feed(bus, c, 0);
  sim.Enter();
  sim.Pass();
  EXPECT_EQ(onEdge->m_nOutput, 0);
  EXPECT_EQ(offRelay->m_nOutput, 1);
  in->m_nOutput = 1;
  sim.Pass();
  EXPECT_EQ(edge->m_nOutput, 1);
  EXPECT_EQ(onEdge->m_nOutput, 1);  // contacts come first in the order, yet follow at once
  EXPECT_EQ(relay->m_nOutput, 1);
  EXPECT_EQ(onRelay->m_nOutput, 1);
  EXPECT_EQ(offRelay->m_nOutput, 0);
  sim.Pass();
  EXPECT_EQ(edge->m_nOutput, 0);
  EXPECT_EQ(onEdge->m_nOutput, 0);
  EXPECT_EQ(onRelay->m_nOutput, 1);
}

// A coil whose input did not change pushes nothing: a contact state set by
// another path stays until the coil's input changes.
TEST(Ladder, CoilPushesOnlyWhenItsInputChanges) {
  SimDoc sim(LANGUAGE_LAD);
  CBlockObj* bus = sim.PowerBus();
  CBlockObj* in = sim.Put(BLOCK_TYPE_IN, 100);
  CBlockObj* i1 = sim.Put(BLOCK_TYPE_MAKE, 12000, 100);
  CBlockObj* coil = sim.Put(BLOCK_TYPE_RELAYCOIL, 21000, 600);
  CBlockObj* contact = sim.Put(BLOCK_TYPE_MAKE, 12001, 21000);
  SimDoc::Feed(bus, i1, 0);
  SimDoc::Feed(i1, coil, 0);
  SimDoc::Feed(bus, contact, 0);
  sim.Enter();
  sim.Pass(2);
  EXPECT_EQ(contact->m_nContactState, 0);
  contact->m_nContactState = 1;  // set by the parameter sheet
  sim.Pass(3);
  EXPECT_EQ(contact->m_nContactState, 1);
  in->m_nOutput = 1;
  in->UpdateContacts();
  sim.Pass();
  in->m_nOutput = 0;
  in->UpdateContacts();
  sim.Pass();
  EXPECT_EQ(coil->m_nOutput, 0);
  EXPECT_EQ(contact->m_nContactState, 0);
  EXPECT_EQ(contact->m_nOutput, 0);
}

// A shift register in a ladder moves the contacts on its register's bits at
// its trigger edge; a second register block on the same register shows the
// new bits only at its own edge.
TEST(Ladder, ShiftRegisterBitContactsFollowAtTheTriggerEdge) {
  SimDoc sim(LANGUAGE_LAD);
  CBlockObj* bus = sim.PowerBus();
  CBlockObj* data = sim.Put(BLOCK_TYPE_IN, 100);
  CBlockObj* trig = sim.Put(BLOCK_TYPE_IN, 101);
  CBlockObj* trig2 = sim.Put(BLOCK_TYPE_IN, 102);
  CBlockObj* sreg = sim.Put(BLOCK_TYPE_SREG, 9000);
  CBlockObj* sreg2 = sim.Put(BLOCK_TYPE_SREG, 9001);
  sreg->m_nOptN = sreg2->m_nOptN = 0;
  sreg->m_nOptM = 0;
  sreg2->m_nOptM = 1;
  SimDoc::Feed(data, sreg, 0);
  SimDoc::Feed(trig, sreg, 1);
  SimDoc::Feed(data, sreg2, 0);
  SimDoc::Feed(trig2, sreg2, 1);
  CBlockObj* bit0 = sim.Put(BLOCK_TYPE_MAKE, 12000, 1000);
  CBlockObj* notBit1 = sim.Put(BLOCK_TYPE_BREAK, 15000, 1001);
  CBlockObj* otherReg = sim.Put(BLOCK_TYPE_MAKE, 12001, 1016);  // register 1
  for (CBlockObj* c : {bit0, notBit1, otherReg}) SimDoc::Feed(bus, c, 0);
  sim.Enter();
  sim.Pass();
  EXPECT_EQ(bit0->m_nOutput, 0);
  EXPECT_EQ(notBit1->m_nOutput, 1);

  auto edge = [&](CBlockObj* t) {
    t->m_nOutput = 1;
    sim.Pass();
    t->m_nOutput = 0;
    sim.Pass();
  };
  data->m_nOutput = 1;
  edge(trig);  // register 0x0001
  EXPECT_EQ(bit0->m_nOutput, 1);
  EXPECT_EQ(bit0->m_nContactState, 1);
  EXPECT_EQ(notBit1->m_nOutput, 1);
  edge(trig);  // 0x0003
  EXPECT_EQ(g_awShiftRegister[0], 0x0003);
  EXPECT_EQ(notBit1->m_nOutput, 0);
  EXPECT_EQ(notBit1->m_nContactState, 0);
  EXPECT_EQ(otherReg->m_nOutput, 0);
  EXPECT_EQ(sreg2->m_nOutput, 0);  // bit 1 is set, but its own trigger has not come
  data->m_nOutput = 0;
  edge(trig2);  // 0x0006
  EXPECT_EQ(sreg2->m_nOutput, 1);
  EXPECT_EQ(sreg->m_nOutput, 1);  // not brought up to date either
  EXPECT_EQ(bit0->m_nOutput, 0);
}

TEST(ConnectorPairs, TheFemaleGivesOutWhatReachesItsMale) {
  SimDoc sim;
  CBlockObj* in = sim.Add(BLOCK_TYPE_IN);
  CBlockObj* male = sim.Put(BLOCK_TYPE_MALE, 5005);
  CBlockObj* female = sim.Put(BLOCK_TYPE_FEMALE, 7005);
  CBlockObj* lonely = sim.Put(BLOCK_TYPE_FEMALE, 7006);
  CBlockObj* q = sim.Add(BLOCK_TYPE_OUT);
  sim.Wire(in, BLOCK_FIRST_OUTPUT, male, 0);
  sim.Wire(female, BLOCK_FIRST_OUTPUT, q, 0);
  sim.Enter();
  in->m_nOutput = 1;
  sim.Pass();
  EXPECT_EQ(male->m_nPinValue[0], 1);
  EXPECT_EQ(female->m_nOutput, 1);
  EXPECT_EQ(lonely->m_nOutput, 0);
  // The output, stepped before the connectors, reads through the pair: the
  // same pass.
  EXPECT_EQ(q->m_nOutput, 1);
}

// The program sent to the device names the block at the far end of a
// connector pair in place of the pair: every block that reads a receiving
// connector takes that block's value in the same pass, as it would from a
// wire straight from it, digital and analog, through pairs chained, and a
// pair whose sending connector has no wire reads as an open input.
TEST(ConnectorPairs, EveryReaderTakesTheFarEndsValueInTheSamePassAsSent) {
  const struct {
    const char* name;
    int nSource;  // the type of the block feeding the pair, 0 for none
    int nReader;
    int nPairs;
  } kRows[] = {
      {"an OR gate", BLOCK_TYPE_HIGH, BLOCK_TYPE_OR, 1},
      {"an AND gate, two pairs chained", BLOCK_TYPE_HIGH, BLOCK_TYPE_AND, 2},
      {"an AND gate, no wire into the pair", 0, BLOCK_TYPE_AND, 1},
      {"an on-delay's trigger", BLOCK_TYPE_HIGH, BLOCK_TYPE_DPR, 1},
      {"an output", BLOCK_TYPE_HIGH, BLOCK_TYPE_OUT, 1},
      {"a flag", BLOCK_TYPE_HIGH, BLOCK_TYPE_FLAG, 1},
      {"an open connector", BLOCK_TYPE_HIGH, BLOCK_TYPE_OPENX, 1},
      {"an amplifier", BLOCK_TYPE_ANALOGIN, BLOCK_TYPE_AAMP, 1},
      {"an analog output", BLOCK_TYPE_ANALOGIN, BLOCK_TYPE_ANALOGOUT, 1},
  };
  // What the reader holds after each of the first passes.
  const auto run = [](int nSource, int nReader, int nPairs) {
    SimDoc sim;
    CBlockObj* src = nSource ? sim.Add(nSource) : nullptr;
    CBlockObj* reader = sim.Add(nReader);
    CBlockObj* from = src;
    for (int k = 0; k < nPairs; ++k) {
      CBlockObj* male = sim.Put(BLOCK_TYPE_MALE, 5000 + k);
      CBlockObj* female = sim.Put(BLOCK_TYPE_FEMALE, 5000 + k + CONNECTOR_PARTNER_OFFSET);
      if (from) sim.Wire(from, BLOCK_FIRST_OUTPUT, male, 0);
      from = female;
    }
    if (from) sim.Wire(from, BLOCK_FIRST_OUTPUT, reader, 0);
    if (nReader == BLOCK_TYPE_DPR) reader->m_nTime1High = 0, reader->m_nTime1Low = 0;
    sim.Enter();
    if (src && src->m_nType == BLOCK_TYPE_ANALOGIN) src->m_nAnalogValue = 321;
    std::vector<std::vector<double>> seen;
    for (int n = 0; n < 3; ++n) {
      sim.Tick();
      const auto* a = dynamic_cast<const CBlockAnalog*>(reader);
      seen.push_back({double(reader->m_nOutput), double(reader->m_nPinValue[0]), double(reader->m_nAnalogValue),
                      a ? double(a->m_nAQ) : 0.0});
    }
    return seen;
  };
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.name);
    const auto direct = run(row.nSource, row.nReader, 0);
    EXPECT_EQ(run(row.nSource, row.nReader, row.nPairs), direct);
    // The row shows something: the reader's input is on, or holds the value.
    EXPECT_NE(direct.front()[1] + direct.front()[2] + direct.front()[3], 0.0);
  }
}

// A program of many analog readers, each fed from an analog input through a
// pair (two pairs chained for every other one), simulates the values of the
// same program wired straight, pass by pass, as the inputs change and a wire
// into a sending connector is moved between passes.
TEST(ConnectorPairs, ManyAnalogReadersThroughPairsTakeTheValuesOfDirectWires) {
  const int kReaders[] = {BLOCK_TYPE_AAMP, BLOCK_TYPE_ACOMP,      BLOCK_TYPE_ATHTRG, BLOCK_TYPE_ANALOGOUT,
                          BLOCK_TYPE_ANALOGFLAG, BLOCK_TYPE_ODD, BLOCK_TYPE_ABS,    BLOCK_TYPE_BCD};
  constexpr int kCopies = 4;
  const auto run = [&](bool bPairs) {
    SimDoc sim;
    CBlockObj* ai[2] = {sim.Add(BLOCK_TYPE_ANALOGIN), sim.Add(BLOCK_TYPE_ANALOGIN)};
    std::vector<CBlockObj*> readers;
    CConnectLineObj* moved = nullptr;  // the first reader's wire from the first input
    int nPair = 0;
    for (const int nType : kReaders)
      for (int k = 0; k < kCopies; ++k) {
        CBlockObj* reader = sim.Add(nType);
        CBlockObj* from = ai[k % 2];
        CConnectLineObj* first = nullptr;
        for (int n = 0; bPairs && n < 1 + k % 2; ++n, ++nPair) {
          CBlockObj* male = sim.Put(BLOCK_TYPE_MALE, 5000 + nPair);
          CBlockObj* female = sim.Put(BLOCK_TYPE_FEMALE, 5000 + nPair + CONNECTOR_PARTNER_OFFSET);
          CConnectLineObj* w = sim.Wire(from, BLOCK_FIRST_OUTPUT, male, 0);
          if (!first) first = w;
          from = female;
        }
        CConnectLineObj* w = sim.Wire(from, BLOCK_FIRST_OUTPUT, reader, 0);
        if (!moved) moved = first ? first : w;
        readers.push_back(reader);
      }
    sim.Enter();
    std::vector<std::vector<double>> seen;
    for (int n = 0; n < 6; ++n) {
      ai[0]->m_nAnalogValue = 100 + 37 * n;
      ai[1]->m_nAnalogValue = 900 - 55 * n;
      if (n == 3) {  // the wire and the input's entry alike
        moved->m_pSrcBlock = ai[1];
        moved->m_nSrcId = ai[1]->m_nId;
        moved->m_pDstBlock->m_nSrcId[moved->m_nDstPin] = ai[1]->m_nId;
      }
      sim.Tick();
      for (const CBlockObj* r : readers) {
        const auto* a = dynamic_cast<const CBlockAnalog*>(r);
        seen.push_back({double(r->m_nOutput), double(r->m_nAnalogValue), r->m_dValue, a ? double(a->m_nAx) : 0.0,
                        a ? double(a->m_nAQ) : 0.0});
      }
    }
    return seen;
  };
  const auto direct = run(false);
  EXPECT_EQ(run(true), direct);
  // The readers show the inputs' values: not all of them 0.
  size_t nShown = 0;
  for (const auto& v : direct) nShown += v[1] != 0 || v[2] != 0 || v[3] != 0;
  EXPECT_GT(nShown, direct.size() / 2);
}

// The receiving connector reads the first wire into its partner, looked up
// afresh in each pass: a wire moved between passes counts at the next one.
TEST(ConnectorPairs, EachPassSeesTheWiresAsTheyAre) {
  SimDoc sim;
  CBlockObj* on = sim.Add(BLOCK_TYPE_HIGH);
  CBlockObj* off = sim.Add(BLOCK_TYPE_LOW);
  CBlockObj* male = sim.Put(BLOCK_TYPE_MALE, 5010);
  CBlockObj* female = sim.Put(BLOCK_TYPE_FEMALE, 7010);
  CConnectLineObj* first = sim.Wire(off, BLOCK_FIRST_OUTPUT, male, 0);
  sim.Wire(on, BLOCK_FIRST_OUTPUT, male, 0);  // a second wire (damaged file): not read
  sim.Enter();
  sim.Pass();
  EXPECT_EQ(female->m_nOutput, 0);
  first->m_pSrcBlock = on;
  sim.Pass();
  EXPECT_EQ(female->m_nOutput, 1);
  first->m_pDstBlock = nullptr;  // the first wire no longer ends at the male
  first->m_pSrcBlock = off;
  sim.Pass();
  EXPECT_EQ(female->m_nOutput, 1);
  // Outside a pass the document's own search answers the same.
  EXPECT_EQ(sim.view.FindConnectorLine(male), sim.doc.FindConnectorLine(male));
  EXPECT_EQ(sim.view.FindConnectorLine(female), nullptr);
}

TEST(FeedbackLoop, FoundThroughManyBlocksAndConnectors) {
  SimDoc sim;
  // start <- chain of 1500 OR gates with side branches <- ... <- start
  CBlockObj* start = sim.Put(BLOCK_TYPE_AAMP, 9000);
  std::vector<CBlockObj*> chain;
  for (int i = 0; i < 900; ++i) chain.push_back(sim.Put(BLOCK_TYPE_OR, 9001 + i));
  SimDoc::Feed(chain[0], start, 0);
  for (size_t i = 0; i + 1 < chain.size(); ++i) {
    SimDoc::Feed(chain[i + 1], chain[i], 0);
    SimDoc::Feed(chain[(i * 37) % chain.size()], chain[i], 1);  // side branches back into the chain
  }
  CBlockObj* male = sim.Put(BLOCK_TYPE_MALE, 5000);
  CBlockObj* female = sim.Put(BLOCK_TYPE_FEMALE, 7000);
  SimDoc::Feed(female, chain.back(), 0);
  SimDoc::Feed(start, male, 0);
  sim.Enter();
  int depth = 0;
  start->m_bLoopFound = 0;
  start->m_pWorkBlock = start;
  start->FindFeedbackLoop(&sim.view, start, start->m_nFirstLinkedInput, &depth);
  EXPECT_EQ(start->m_bLoopFound, 1);

  // Cut the connector: loops among the chain remain, but none through start.
  male->m_nSrcId[0] = SRC_UNCONNECTED;
  start->m_bLoopFound = 0;
  depth = 0;
  start->FindFeedbackLoop(&sim.view, start, start->m_nFirstLinkedInput, &depth);
  EXPECT_EQ(start->m_bLoopFound, 0);
  EXPECT_LE(depth, sim.doc.m_blockList.GetCount() + 1);
  for (CObject* p : sim.doc.m_blockList) EXPECT_EQ(static_cast<CBlockObj*>(p)->m_bVisited, 0);
}

TEST(FeedbackLoop, LoopSourceEndsOnACircleWithoutAnAnalogBlock) {
  SimDoc sim;
  CBlockObj* amp = sim.Put(BLOCK_TYPE_AAMP, 9000);
  CBlockObj* f1 = sim.Put(BLOCK_TYPE_ANALOGFLAG, 4288);
  CBlockObj* f2 = sim.Put(BLOCK_TYPE_ANALOGFLAG, 4289);
  SimDoc::Feed(f1, amp, 0);
  SimDoc::Feed(f2, f1, 0);
  SimDoc::Feed(f1, f2, 0);  // f1 <-> f2
  EXPECT_EQ(amp->FindLoopSource(&sim.view), nullptr);
  SimDoc::Feed(amp, f2, 0);
  EXPECT_EQ(amp->FindLoopSource(&sim.view), amp);
}

}  // namespace
