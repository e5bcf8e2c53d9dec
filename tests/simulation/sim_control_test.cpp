// The Simulation Control panel's operations on the window-free control
// state: Start, Stop, Suspend/Resume, Step, the Power button, the step-time
// field and the reset of a block's run state; the clock's own passes for a
// step; the Set Clock dialog's date check; the panels' choice of blocks.
#include <gtest/gtest.h>

#include "blocks/BlockCounter.h"
#include "blocks/BlockIO.h"
#include "blocks/BlockTime.h"
#include "comm/time/TimeUtils.h"
#include "simulation/SimClock.h"
#include "simulation/SimClockDlg.h"
#include "simulation/SimControlState.h"
#include "simulation/SimIODlg.h"
#include "support/simulation/SimTestDoc.h"

using simtest::MakeTime;

namespace {

// Calls the panel's operations straight on the control state and reads back the fields they set:
// the started and power flags, the run state and the step mode. Tests that involve blocks place
// them in a SimDoc, set their run fields by hand, call one operation and compare; the others pass
// a null document. A clock runs only where a step has to be played out through Poll. The rest are
// checks of plain functions: step-time digits to a count, date and time to a clock setting, and a
// document's blocks to the panel's sorted lists and labels.
TEST(StepTime, DigitsOfTheFieldByUnit) {
  struct Case {
    int nUnit;
    const char16_t* digits;
    // The digits are two pairs. For seconds the first pair weighs 100, giving hundredths; for
    // minutes and hours it weighs 60, so 0130 is 1 * 60 + 30 = 90. An empty field counts as 0.
    int nSteps;
  } const cases[] = {
      {STEP_UNIT_SECONDS, u"0050", 50},   // 00:50 s: half a second in hundredths
      {STEP_UNIT_SECONDS, u"0200", 200},  // 02:00 s
      {STEP_UNIT_MINUTES, u"0130", 90},   // 01:30 m: 90 seconds
      {STEP_UNIT_HOURS, u"0200", 120},    // 02:00 h: 120 minutes
      {STEP_UNIT_MINUTES, u"0099", 99},   // seconds above 59 are kept as they are
      {STEP_UNIT_SECONDS, u"", 0},
      {STEP_UNIT_HOURS, u"9999", 99 * 60 + 99},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CSimControlState::ParseStepTime(c.nUnit, CString(c.digits)), c.nSteps) << c.nUnit << " " << c.nSteps;
}

TEST(ControlButtons, StartStopSuspendResumeFollowTheStateTable) {
  CSimControlState s;
  const SYSTEMTIME t = MakeTime();
  EXPECT_TRUE(s.m_bStarted && s.m_bPowerOn);
  EXPECT_EQ(s.m_nRunState, RUN_RUNNING);
  EXPECT_EQ(s.m_nStepMode, STEP_NONE);
  // Stopping turns off both flags and makes a step possible, so the mode becomes STEP_READY; Start
  // must undo all of it.
  s.Stop(nullptr);
  EXPECT_FALSE(s.m_bStarted || s.m_bPowerOn);
  EXPECT_EQ(s.m_nRunState, RUN_STOPPED);
  EXPECT_EQ(s.m_nStepMode, STEP_READY);
  s.Start(nullptr, t);
  EXPECT_TRUE(s.m_bStarted && s.m_bPowerOn);
  EXPECT_EQ(s.m_nRunState, RUN_RUNNING);
  EXPECT_EQ(s.m_nStepMode, STEP_NONE);
  // One call toggles the run and returns the new run state. The step mode goes with it: ready
  // while suspended, none while running.
  EXPECT_EQ(s.SuspendResume(nullptr, t), RUN_SUSPENDED);
  EXPECT_EQ(s.m_nStepMode, STEP_READY);
  EXPECT_EQ(s.SuspendResume(nullptr, t), RUN_RUNNING);
  EXPECT_EQ(s.m_nStepMode, STEP_NONE);
}

TEST(ControlButtons, StepFromStoppedStartsTheProgramAndStepPressedAgainEndsIt) {
  simtest::SimDoc sim;
  auto* plr = static_cast<CBlockTime*>(sim.Add(BLOCK_TYPE_PLR));  // retentive on-delay
  auto* dpr = static_cast<CBlockTime*>(sim.Add(BLOCK_TYPE_DPR));
  plr->m_nOptA = 1;
  plr->m_dValue = 700;   // stopping keeps a retentive block's time
  CSimClock clock;
  CSimControlState s;
  s.Stop(&sim.doc);
  EXPECT_DOUBLE_EQ(plr->m_dElapsedOffset, 700);
  // Set after Stop, so that the restart inside Step has a leftover time to clear on the block that
  // is not retentive.
  dpr->m_dElapsedOffset = 300;
  dpr->m_dValue = 300;
  const SYSTEMTIME t = MakeTime();
  // From a stopped program Step also does the work of Start: it turns on both flags, stamps the
  // blocks' start time and resets their run state before the count begins.
  EXPECT_EQ(s.Step(&sim.doc, &clock, 10, t), STEP_ACTIVE);
  EXPECT_TRUE(s.m_bStarted && s.m_bPowerOn);
  EXPECT_EQ(s.m_nRunState, RUN_RUNNING);
  EXPECT_EQ(s.m_nStepsLeft, 10);
  EXPECT_EQ(plr->m_stStart, t);
  EXPECT_DOUBLE_EQ(plr->m_dValue, 700);  // retentive: takes up its kept time
  EXPECT_DOUBLE_EQ(dpr->m_dValue, 0);
  EXPECT_DOUBLE_EQ(dpr->m_dElapsedOffset, 0);
  // While a step is active the same call ends it and leaves the run suspended; the count passed in
  // starts no new step.
  EXPECT_EQ(s.Step(&sim.doc, &clock, 10, t), STEP_READY);
  EXPECT_EQ(s.m_nRunState, RUN_SUSPENDED);
  // A negative count steps nothing.
  EXPECT_EQ(s.Step(&sim.doc, &clock, -5, t), STEP_ACTIVE);
  EXPECT_EQ(s.m_nStepsLeft, 0);
}

// The clock asks for a pass of its own for each counted cycle, and for each
// period of a step by time; nothing else.
TEST(ControlButtons, ClockAsksForOnePassPerCountedCycle) {
  CSimClock clock;
  CSimControlState s;
  clock.Attach(&s, nullptr);
  clock.Start(0);
  const SYSTEMTIME t = MakeTime(2024, 3, 4, 13, 7, 9, 990);   // off the grid: one short period
  clock.SetSimTime(&t);
  // A fresh state is running with no step mode, so it is suspended first to make the step ready.
  s.SuspendResume(nullptr, t);
  s.Step(nullptr, &clock, 4, t);
  int nOwn = 0;
  // Tick 178 completes 7 periods, but only the 4 that count a cycle ask for their own pass; once
  // the step has ended the others ask for none.
  clock.Poll(25 * 7 + 3, [&](BOOL bOwn) { nOwn += bOwn; });
  EXPECT_EQ(nOwn, 4);
  EXPECT_EQ(s.m_nStepMode, STEP_READY);

  s.m_nStepUnit = STEP_UNIT_SECONDS;
  SYSTEMTIME now;
  // The first poll has moved the clock, so the second step must start from the time read now and
  // not from t.
  clock.GetSimTime(&now);
  s.Step(nullptr, &clock, 10, now);   // 00:10 s: a tenth of a second
  nOwn = 0;
  // Ticks go on from Start(0): 303 completes 12 periods, 7 of them already run, which leaves 5. In
  // a step by time each of these asks for a pass.
  int nRun = clock.Poll(25 * 12 + 3, [&](BOOL bOwn) { nOwn += bOwn; });
  EXPECT_EQ(nRun, 5);
  EXPECT_EQ(nOwn, 5);
}

TEST(PowerButton, HeldWhileRunningFreezesAndReleasingRestartsAsAfterPowerUp) {
  simtest::SimDoc sim;
  CBlockObj* in = sim.Add(BLOCK_TYPE_IN);
  CBlockObj* gate = sim.Add(BLOCK_TYPE_AND);
  CBlockObj* out = sim.Add(BLOCK_TYPE_OUT);
  auto* dpr = static_cast<CBlockTime*>(sim.Add(BLOCK_TYPE_DPR));
  sim.Wire(in, BLOCK_FIRST_OUTPUT, gate, 0);
  sim.Wire(gate, BLOCK_FIRST_OUTPUT, out, 0);
  CSimControlState s;
  // Everything is set on by hand, so the release shows which values survive the restart and which
  // are cleared.
  in->m_nOutput = gate->m_nOutput = out->m_nOutput = 1;
  dpr->m_dValue = 500;
  dpr->m_bTiming = 1;
  s.PressPower(&sim.doc);
  EXPECT_TRUE(s.m_bPowerPressed);
  EXPECT_EQ(s.m_nRunState, RUN_STOPPED);
  // Unlike Stop, holding the power button offers no step: the mode is none although the run state
  // is stopped.
  EXPECT_EQ(s.m_nStepMode, STEP_NONE);
  const SYSTEMTIME t = MakeTime();
  s.ReleasePower(&sim.doc, t);
  EXPECT_FALSE(s.m_bPowerPressed);
  EXPECT_EQ(s.m_nRunState, RUN_RUNNING);
  EXPECT_EQ(in->m_nOutput, 1);    // an input keeps its state
  EXPECT_EQ(out->m_nOutput, 0);   // outputs restart off
  EXPECT_EQ(gate->m_nOutput, 0);
  EXPECT_DOUBLE_EQ(dpr->m_dValue, 0);
  EXPECT_EQ(dpr->m_bTiming, 1);   // an on-delay keeps its timing flag
}

TEST(PowerButton, HeldWhileStoppedShowsTheControllerOffAndReleasingGivesThePinsBack) {
  simtest::SimDoc sim;
  CBlockObj* in = sim.Add(BLOCK_TYPE_IN);
  CBlockObj* gate = sim.Add(BLOCK_TYPE_AND);
  sim.Wire(in, BLOCK_FIRST_OUTPUT, gate, 0);
  CSimControlState s;
  s.Stop(&sim.doc);
  // These values are set after Stop and before the press, since they are what the release has to
  // bring back.
  in->m_nOutput = 1;
  gate->m_nPinValue[0] = 1;
  gate->m_nOutput = 1;
  s.PressPower(&sim.doc);
  // Started together with power off marks the button held over a stopped program; the release
  // returns to not started with a step ready.
  EXPECT_TRUE(s.m_bStarted);
  EXPECT_FALSE(s.m_bPowerOn);
  EXPECT_EQ(s.m_nStepMode, STEP_NONE);
  EXPECT_EQ(in->m_nOutput, 0);
  EXPECT_EQ(gate->m_nOutput, 0);
  EXPECT_EQ(gate->m_nPinValue[0], 0);
  EXPECT_EQ(gate->m_nPinValue[1], 1);   // unwired AND input reads 1
  s.ReleasePower(&sim.doc, MakeTime());
  EXPECT_FALSE(s.m_bStarted);
  EXPECT_EQ(s.m_nStepMode, STEP_READY);
  // The input and the gate get back their values from before the press; no pass runs here to work
  // them out again.
  EXPECT_EQ(in->m_nOutput, 1);
  EXPECT_EQ(gate->m_nOutput, 1);
  EXPECT_EQ(gate->m_nPinValue[0], 1);
}

TEST(ResetRunState, RetentiveBlocksKeepTheirTimeOthersStartFromZero) {
  simtest::SimDoc sim;
  auto* plr = static_cast<CBlockTime*>(sim.Add(BLOCK_TYPE_PLR));
  auto* ddr = static_cast<CBlockTime*>(sim.Add(BLOCK_TYPE_DDR));
  auto* mpl = static_cast<CBlockTime*>(sim.Add(BLOCK_TYPE_MPLR));
  plr->m_nOptA = 1;
  plr->m_dValue = 1234;
  plr->m_bTiming = 1;
  ddr->m_dValue = 50;
  ddr->m_bTiming = 1;
  ddr->m_nOutput = 1;
  mpl->m_nPhase = 1;
  // The casts give the list one element type, which the three block pointers need for the loop.
  for (CBlockObj* b : {static_cast<CBlockObj*>(plr), static_cast<CBlockObj*>(ddr), static_cast<CBlockObj*>(mpl)})
    CSimControlState::ResetBlockRunState(&sim.doc, b);
  // The retentive block's value moves into the offset, 1234 here, and its timing flag stays. The
  // others lose value, flag, output and phase.
  EXPECT_DOUBLE_EQ(plr->m_dElapsedOffset, 1234);
  EXPECT_EQ(plr->m_bTiming, 1);
  EXPECT_DOUBLE_EQ(ddr->m_dValue, 0);
  EXPECT_EQ(ddr->m_bTiming, 0);
  EXPECT_EQ(ddr->m_nOutput, 0);
  EXPECT_EQ(mpl->m_nPhase, 0);
}

TEST(ResumeKeepsElapsedTime, StartStampsMoveSoTheElapsedTimeGoesOn) {
  simtest::SimDoc sim;
  auto* dpr = static_cast<CBlockTime*>(sim.Add(BLOCK_TYPE_DPR));
  CSimControlState s;
  const SYSTEMTIME t = MakeTime();
  // The first call suspends, so the value and pause stamp written next are the ones the resume
  // finds.
  s.SuspendResume(&sim.doc, t);
  dpr->m_dValue = 1500;
  dpr->m_stPause = MakeTime(2024, 3, 4, 13, 7, 0);
  ASSERT_EQ(s.SuspendResume(&sim.doc, t), RUN_RUNNING);
  // The new start is the resume time less the elapsed 1500 ms, 13:07:07.500 for 13:07:09. The
  // pause stamp nine seconds back does not enter into it, and it is cleared afterwards.
  EXPECT_EQ(SystemTimeToMs(&t) - SystemTimeToMs(&dpr->m_stStart), 1500);
  EXPECT_EQ(dpr->m_stPause.wYear, 0);
}

TEST(SetClock, OnlyDatesThatExistCanBeSet) {
  struct Case {
    int y, mo, d, h, mi, s;
    BOOL bOk;
  } const cases[] = {
      {2024, 2, 29, 6, 59, 59, TRUE}, {2023, 2, 29, 6, 0, 0, FALSE}, {2024, 2, 30, 0, 0, 0, FALSE},
      {2024, 4, 31, 0, 0, 0, FALSE},  {1999, 12, 31, 0, 0, 0, FALSE}, {2100, 1, 1, 0, 0, 0, FALSE},
      {2024, 13, 1, 0, 0, 0, FALSE},  {2024, 3, 4, 24, 0, 0, FALSE},  {2099, 12, 31, 23, 59, 59, TRUE},
  };
  // The rows sit on the edges: 1999 and 2100 are refused while 2099 passes, hour 24 is refused,
  // and February 29 needs a leap year. The day is compared only on success.
  for (const Case& c : cases) {
    SYSTEMTIME date{}, time{}, out{};
    date.wYear = static_cast<WORD>(c.y), date.wMonth = static_cast<WORD>(c.mo), date.wDay = static_cast<WORD>(c.d);
    time.wHour = static_cast<WORD>(c.h), time.wMinute = static_cast<WORD>(c.mi), time.wSecond = static_cast<WORD>(c.s);
    EXPECT_EQ(CSimClockDlg::BuildClockTime(date, time, &out), c.bOk) << c.y << "-" << c.mo << "-" << c.d;
    if (c.bOk) EXPECT_EQ(out.wDay, c.d);
  }
  SYSTEMTIME date{}, time{}, out{};
  date.wYear = 2024, date.wMonth = 3, date.wDay = 4;
  time.wHour = 6, time.wMinute = 59, time.wSecond = 59;
  ASSERT_TRUE(CSimClockDlg::BuildClockTime(date, time, &out));
  // The weekday in date was left at 0, so the 1 must be worked out from the date itself.
  EXPECT_EQ(out.wDayOfWeek, 1);   // a Monday
}

TEST(PanelBlocks, InputsAnalogFirstThenKeysThenInputsByNumber) {
  simtest::SimDoc sim;
  CBlockObj* i3 = sim.Put(BLOCK_TYPE_IN, 103);
  CBlockObj* i0 = sim.Put(BLOCK_TYPE_IN, 100);
  CBlockObj* ext = sim.Put(BLOCK_TYPE_IN, 116);      // an extension module's input
  CBlockObj* ai1 = sim.Put(BLOCK_TYPE_ANALOGIN, 4001);
  CBlockObj* ai9 = sim.Put(BLOCK_TYPE_ANALOGIN, 4009);
  CBlockObj* f2 = sim.Put(BLOCK_TYPE_FKEY, 1302);
  CBlockObj* q1 = sim.Put(BLOCK_TYPE_OUT, 601);
  CBlockObj* aq0 = sim.Put(BLOCK_TYPE_ANALOGOUT, 4230);
  (void)ext, (void)ai9;
  std::vector<CBlockObj*> blocks;
  CollectSimInputBlocks(&sim.doc, blocks);
  // The blocks were placed out of order, so the sorting shows. Inputs 116 and 4009 are in the
  // document but must not be listed.
  EXPECT_EQ(blocks, (std::vector<CBlockObj*>{ai1, f2, i0, i3}));
  std::vector<CString> labels;
  for (CBlockObj* b : blocks) labels.push_back(SimPanelLabel(b));
  EXPECT_EQ(labels, (std::vector<CString>{u"AI1", u"F2", u"I0", u"I3"}));
  // The same vector is passed again, so the call must replace the inputs in it and not add to
  // them.
  CollectSimOutputBlocks(&sim.doc, blocks);
  EXPECT_EQ(blocks, (std::vector<CBlockObj*>{aq0, q1}));
  EXPECT_TRUE(ShowsValueBox(ai1));
  EXPECT_FALSE(ShowsValueBox(i0));
  // A digital input has no value box until this option is set, so the choice depends on the
  // block's options as well as its type.
  i0->m_nOptP = 3;   // frequency
  EXPECT_TRUE(ShowsValueBox(i0));
}

TEST(PanelBlocks, LadderContactsOncePerOperand) {
  simtest::SimDoc sim(LANGUAGE_LAD);
  CBlockObj* a = sim.Put(BLOCK_TYPE_MAKE, 9001, 102);
  CBlockObj* b = sim.Put(BLOCK_TYPE_BREAK, 9002, 102);
  CBlockObj* c = sim.Put(BLOCK_TYPE_MAKE, 9003, 100);
  (void)b;
  std::vector<CBlockObj*> blocks;
  CollectSimInputBlocks(&sim.doc, blocks);
  // The order follows the operand, so 100 comes before 102 although its contact was placed last.
  // Make and break contacts on 102 share one entry, held by the first.
  EXPECT_EQ(blocks, (std::vector<CBlockObj*>{c, a}));
  // The label is built from the operand 102 and not from the contact's own number 9001.
  EXPECT_EQ(SimPanelLabel(a), CString(u"I2"));
}

}  // namespace
