// Timer steps driven pass by pass on a scripted simulated clock: each timer's
// switching pass, retentivity, the random generator with a fixed seed, the
// stairway lighting pre-warning, pause and resume, cycle stepping, referenced
// parameters and the value texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "blocks/BlockCounter.h"
#include "blocks/BlockTime.h"
#include "blocks/Evaluation.h"
#include "blocks/TimeEval.h"
#include "platform/core/Random.h"
#include "sim_rig.h"

namespace {

constexpr int kPassMs = 25;
constexpr int kFirstInput = 100;  // number of input I1

// An input change of the script: at time t (ms from the first pass) input
// pin nPin of the timer takes nValue.
struct InputEvent {
  int nAt;
  int nPin;
  int nValue;
};

// An output change seen after the pass at time t.
struct OutputChange {
  int nAt;
  int nValue;
  friend bool operator==(const OutputChange&, const OutputChange&) = default;
};

void PrintTo(const OutputChange& c, std::ostream* os) { *os << "{" << c.nAt << " ms: " << c.nValue << "}"; }

// The timer under test in a program window without a window, fed by the
// inputs I1, I2, I3 on its digital pins in order; simulation mode is on.
class TimerRig {
 public:
  explicit TimerRig(int nType, int nLanguage = LANGUAGE_FBD) : m_rig(simrig::At(2026, 1, 5, 8), nLanguage) {
    for (int i = 0; i < 3; ++i) m_pInputs[i] = m_rig.Input(i);
    m_pTimer = static_cast<CBlockTime*>(m_rig.Put(nType, 9000));
    for (int i = 0; i < 3 && i < m_pTimer->m_nInputs; ++i)
      if (m_pTimer->m_nSrcId[i] == SRC_UNCONNECTED) simrig::SimRig::Wire(m_pTimer, i, m_pInputs[i]);
    m_rig.Start();
  }

  CBlockObj* Put(int nType, int nId) { return m_rig.Put(nType, nId); }
  CBlockTime* Timer() { return m_pTimer; }
  CFenraView* View() { return m_rig.View(); }
  int SheetUpdates() { return m_rig.Host().m_nShown; }
  CSimControlState* Control() { return m_rig.Control(); }
  CSimClock* Clock() { return &m_rig.Host().m_clock; }
  void SetInput(int nPin, int nValue) { m_pInputs[nPin]->m_nOutput = nValue; }

  // One drawing pass at the clock's time.
  void Pass() { m_rig.Pass(); }
  // One period of the clock: 25 ms on (and a cycle of a step by cycles).
  void Tick() {
    Clock()->OnPeriod();
    m_nElapsed += kPassMs;
  }

  // Runs passes from the current time up to nUntil (inclusive), applying the
  // script's input changes at their times; returns the output changes.
  std::vector<OutputChange> Run(const std::vector<InputEvent>& script, int nUntil) {
    std::vector<OutputChange> changes;
    for (; m_nElapsed <= nUntil; Tick()) {
      for (const InputEvent& ev : script)
        if (ev.nAt == m_nElapsed) SetInput(ev.nPin, ev.nValue);
      const int nBefore = m_pTimer->m_nOutput;
      Pass();
      if (m_pTimer->m_nOutput != nBefore) changes.push_back({m_nElapsed, m_pTimer->m_nOutput});
    }
    return changes;
  }

 private:
  simrig::SimRig m_rig;
  CBlockIn* m_pInputs[3] = {};
  CBlockTime* m_pTimer = nullptr;
  int m_nElapsed = 0;
};

// Parameter values in base s (hundredths of a second): n hundredths is n x 10 ms.
void SetParam(CBlockObj* p, int nParam, int nHundredths) {
  switch (nParam) {
    case 1: p->m_nTime1Low = nHundredths, p->m_nTime1High = 0, p->m_nTime1Base = TIME_BASE_S; break;
    case 2: p->m_nTime2Low = nHundredths, p->m_nTime2High = 0, p->m_nTime2Base = TIME_BASE_S; break;
    case 3: p->m_nTime3Low = nHundredths, p->m_nTime3High = 0; break;
    case 4: p->m_nTime4Low = nHundredths, p->m_nTime4High = 0; break;
  }
}

struct PhaseCase {
  const char* pszName;
  int nType;
  std::function<void(CBlockObj*)> setup;
  std::vector<InputEvent> script;
  int nUntil;
  std::vector<OutputChange> expected;
};

// Pins: 0 trigger/enable, 1 reset/invert. Times in ms; every pass is 25 ms.
// A phase ends at the first pass whose elapsed time exceeds the parameter
// (equality does not end it), the random generator's at equality.
const std::vector<PhaseCase>& PhaseCases() {
  static const std::vector<PhaseCase> cases = {
      {"on-delay switches on after the delay and off with the trigger", BLOCK_TYPE_DPR,
       [](CBlockObj* p) { SetParam(p, 1, 10); }, {{100, 0, 1}, {400, 0, 0}}, 500, {{225, 1}, {400, 0}}},
      {"on-delay ignores a trigger shorter than the delay", BLOCK_TYPE_DPR, [](CBlockObj* p) { SetParam(p, 1, 10); },
       {{100, 0, 1}, {175, 0, 0}}, 400, {}},
      {"on-delay of 0 switches at the first later pass", BLOCK_TYPE_DPR, [](CBlockObj* p) { SetParam(p, 1, 0); },
       {{100, 0, 1}}, 200, {{125, 1}}},
      {"on-delay with a time base index 9 from a file runs in base s", BLOCK_TYPE_DPR,
       [](CBlockObj* p) {
         SetParam(p, 1, 10);
         p->m_nTime1Base = 9;
       },
       {{100, 0, 1}}, 400, {{225, 1}}},
      {"on-delay with a negative time base index runs in base s", BLOCK_TYPE_DPR,
       [](CBlockObj* p) {
         SetParam(p, 1, 10);
         p->m_nTime1Base = -1;
       },
       {{100, 0, 1}}, 400, {{225, 1}}},
      {"on-/off-delay with a time base index 3 for its off-delay runs it in base s", BLOCK_TYPE_MPLR,
       [](CBlockObj* p) {
         SetParam(p, 1, 10);
         SetParam(p, 2, 5);
         p->m_nTime2Base = 3;
       },
       {{100, 0, 1}, {300, 0, 0}}, 500, {{225, 1}, {375, 0}}},
      {"stairway with a time base index 7 for its off-delay runs it in base s", BLOCK_TYPE_SLS,
       [](CBlockObj* p) {
         SetParam(p, 2, 100);
         SetParam(p, 3, 30);
         SetParam(p, 4, 10);
         p->m_nTime2Base = 7;
       },
       {{100, 0, 1}, {200, 0, 0}}, 1500, {{100, 1}, {925, 0}, {1000, 1}, {1225, 0}}},
      {"on-delay of 00:01 in base m waits a second", BLOCK_TYPE_DPR,
       [](CBlockObj* p) {
         p->m_nTime1Low = 1;
         p->m_nTime1Base = TIME_BASE_M;
       },
       {{0, 0, 1}}, 1200, {{1025, 1}}},
      {"off-delay follows the trigger on and holds it after the fall", BLOCK_TYPE_DDR,
       [](CBlockObj* p) { SetParam(p, 1, 10); }, {{100, 0, 1}, {200, 0, 0}}, 500, {{100, 1}, {325, 0}}},
      {"off-delay: the reset switches off, its release copies the trigger", BLOCK_TYPE_DDR,
       [](CBlockObj* p) { SetParam(p, 1, 10); }, {{100, 0, 1}, {150, 1, 1}, {250, 1, 0}}, 400,
       {{100, 1}, {150, 0}, {250, 1}}},
      {"on-/off-delay: on after the on-delay, off after the off-delay", BLOCK_TYPE_MPLR,
       [](CBlockObj* p) {
         SetParam(p, 1, 10);
         SetParam(p, 2, 5);
       },
       {{100, 0, 1}, {300, 0, 0}}, 500, {{225, 1}, {375, 0}}},
      {"on-/off-delay: a pulse shorter than the on-delay leaves the output off", BLOCK_TYPE_MPLR,
       [](CBlockObj* p) {
         SetParam(p, 1, 10);
         SetParam(p, 2, 5);
       },
       {{100, 0, 1}, {150, 0, 0}}, 400, {}},
      {"on-/off-delay: a trigger during the off-delay switches off at once", BLOCK_TYPE_MPLR,
       [](CBlockObj* p) {
         SetParam(p, 1, 10);
         SetParam(p, 2, 10);
       },
       {{100, 0, 1}, {300, 0, 0}, {325, 0, 1}}, 500, {{225, 1}, {325, 0}, {450, 1}}},
      {"retentive on-delay: a short trigger still switches on; only the reset switches off", BLOCK_TYPE_PLR,
       [](CBlockObj* p) { SetParam(p, 1, 10); }, {{100, 0, 1}, {125, 0, 0}, {400, 1, 1}, {450, 1, 0}}, 600,
       {{225, 1}, {400, 0}}},
      {"wiping relay: a pulse of the set width", BLOCK_TYPE_CPG, [](CBlockObj* p) { SetParam(p, 1, 10); },
       {{100, 0, 1}, {300, 0, 0}}, 400, {{100, 1}, {225, 0}}},
      {"wiping relay: the trigger falling ends the pulse early", BLOCK_TYPE_CPG,
       [](CBlockObj* p) { SetParam(p, 1, 10); }, {{100, 0, 1}, {150, 0, 0}}, 400, {{100, 1}, {150, 0}}},
      {"edge-triggered wiping relay: interpulse first, then count + 1 pulses", BLOCK_TYPE_RPR,
       [](CBlockObj* p) {
         SetParam(p, 1, 5);
         SetParam(p, 2, 10);
         p->m_nPulseCount = 1;
       },
       {{100, 0, 1}, {150, 0, 0}}, 800, {{225, 1}, {300, 0}, {425, 1}, {500, 0}}},
      {"edge-triggered wiping relay: a count of 0 gives one pulse", BLOCK_TYPE_RPR,
       [](CBlockObj* p) {
         SetParam(p, 1, 5);
         SetParam(p, 2, 10);
       },
       {{100, 0, 1}}, 800, {{225, 1}, {300, 0}}},
      {"edge-triggered wiping relay: a pulse width of 0 never switches on", BLOCK_TYPE_RPR,
       [](CBlockObj* p) {
         SetParam(p, 1, 0);
         SetParam(p, 2, 10);
         p->m_nPulseCount = 2;
       },
       {{100, 0, 1}}, 1000, {}},
      {"edge-triggered wiping relay: an interpulse of 0 stays on to the end", BLOCK_TYPE_RPR,
       [](CBlockObj* p) {
         SetParam(p, 1, 5);
         SetParam(p, 2, 0);
         p->m_nPulseCount = 2;
       },
       {{100, 0, 1}}, 800, {{125, 1}, {425, 0}}},
      {"edge-triggered wiping relay: the reset ends the sequence", BLOCK_TYPE_RPR,
       [](CBlockObj* p) {
         SetParam(p, 1, 10);
         SetParam(p, 2, 10);
       },
       {{100, 0, 1}, {250, 1, 1}, {275, 1, 0}}, 600, {{225, 1}, {250, 0}}},
      {"pulse generator: pulse and pause alternate while enabled", BLOCK_TYPE_APG,
       [](CBlockObj* p) {
         SetParam(p, 1, 5);
         SetParam(p, 2, 10);
       },
       {{100, 0, 1}, {350, 0, 0}}, 500, {{125, 1}, {175, 0}, {300, 1}, {350, 0}}},
      {"pulse generator: the invert input swaps the levels", BLOCK_TYPE_APG,
       [](CBlockObj* p) {
         SetParam(p, 1, 5);
         SetParam(p, 2, 10);
       },
       {{0, 1, 1}, {100, 0, 1}, {350, 0, 0}}, 500, {{175, 1}, {300, 0}}},
      {"pulse generator: both widths 0 give NOT invert while enabled, 0 when disabled", BLOCK_TYPE_APG,
       [](CBlockObj* p) {
         SetParam(p, 1, 0);
         SetParam(p, 2, 0);
       },
       {{100, 0, 1}, {200, 1, 1}, {250, 1, 0}, {300, 0, 0}, {350, 1, 1}}, 400, {{125, 1}, {200, 0}, {250, 1}, {300, 0}}},
      {"random generator: a largest delay of 0 switches with the edge", BLOCK_TYPE_RG,
       [](CBlockObj* p) {
         SetParam(p, 1, 0);
         SetParam(p, 2, 0);
       },
       {{100, 0, 1}, {200, 0, 0}}, 300, {{100, 1}, {200, 0}}},
      {"random generator: the enable falling in the on-delay cancels it", BLOCK_TYPE_RG,
       [](CBlockObj* p) {
         SetParam(p, 1, 100);
         SetParam(p, 2, 100);
         CrtSrand(1);  // draws an on-delay of 170 ms
       },
       {{100, 0, 1}, {200, 0, 0}}, 1500, {}},
      {"stairway: off-delay with the pre-warning blink", BLOCK_TYPE_SLS,
       [](CBlockObj* p) {
         SetParam(p, 2, 100);  // T 1 s
         SetParam(p, 3, 30);   // T! 300 ms
         SetParam(p, 4, 10);   // T!L 100 ms
       },
       {{100, 0, 1}, {200, 0, 0}}, 1500, {{100, 1}, {925, 0}, {1000, 1}, {1225, 0}}},
      {"stairway: a press during the off-delay keeps the light on and restarts it", BLOCK_TYPE_SLS,
       [](CBlockObj* p) {
         SetParam(p, 2, 100);
         SetParam(p, 3, 30);
         SetParam(p, 4, 10);
       },
       {{100, 0, 1}, {200, 0, 0}, {700, 0, 1}, {750, 0, 0}}, 2000, {{100, 1}, {1475, 0}, {1550, 1}, {1775, 0}}},
      {"stairway: a pre-warning time beyond the off-delay blinks at once", BLOCK_TYPE_SLS,
       [](CBlockObj* p) {
         SetParam(p, 2, 10);   // T 100 ms
         SetParam(p, 3, 20);   // T! 200 ms: D < 0
         SetParam(p, 4, 10);   // T!L 100 ms
       },
       {{100, 0, 1}, {200, 0, 0}}, 600, {{100, 1}, {200, 0}, {300, 1}, {325, 0}}},
      {"multiple function switch: a short press lights for T with the pre-warning", BLOCK_TYPE_MFS,
       [](CBlockObj* p) {
         SetParam(p, 1, 20);  // TL 200 ms
         SetParam(p, 2, 50);  // T 500 ms
         SetParam(p, 3, 10);  // T! 100 ms
         SetParam(p, 4, 5);   // T!L 50 ms
       },
       {{100, 0, 1}, {150, 0, 0}}, 900, {{100, 1}, {550, 0}, {625, 1}, {675, 0}}},
      {"multiple function switch: a press held for TL gives permanent light, the next press ends it",
       BLOCK_TYPE_MFS,
       [](CBlockObj* p) {
         SetParam(p, 1, 20);
         SetParam(p, 2, 50);
         SetParam(p, 3, 10);
         SetParam(p, 4, 5);
       },
       {{100, 0, 1}, {400, 0, 0}, {1500, 0, 1}, {1550, 0, 0}}, 1800, {{100, 1}, {1500, 0}}},
      {"multiple function switch: a short press in the pre-warning restarts the off-delay", BLOCK_TYPE_MFS,
       [](CBlockObj* p) {
         SetParam(p, 1, 20);
         SetParam(p, 2, 50);
         SetParam(p, 3, 10);
         SetParam(p, 4, 5);
       },
       {{100, 0, 1}, {150, 0, 0}, {575, 0, 1}, {600, 0, 0}}, 1400,
       {{100, 1}, {550, 0}, {575, 1}, {1000, 0}, {1075, 1}, {1125, 0}}},
      {"multiple function switch: a press held over 50 ms in the pre-warning switches off", BLOCK_TYPE_MFS,
       [](CBlockObj* p) {
         SetParam(p, 1, 20);
         SetParam(p, 2, 50);
         SetParam(p, 3, 10);
         SetParam(p, 4, 5);
       },
       {{100, 0, 1}, {150, 0, 0}, {575, 0, 1}, {800, 0, 0}}, 1400, {{100, 1}, {550, 0}, {575, 1}, {650, 0}}},
      {"multiple function switch: the reset switches off; its release with the trigger on lights", BLOCK_TYPE_MFS,
       [](CBlockObj* p) {
         SetParam(p, 1, 20);
         SetParam(p, 2, 50);
       },
       {{100, 0, 1}, {150, 1, 1}, {200, 1, 0}}, 300, {{100, 1}, {150, 0}, {200, 1}}},
  };
  return cases;
}

TEST(TimerEval, EachTimerSwitchesAtItsPass) {
  for (const PhaseCase& c : PhaseCases()) {
    SCOPED_TRACE(c.pszName);
    TimerRig rig(c.nType);
    c.setup(rig.Timer());
    EXPECT_EQ(rig.Run(c.script, c.nUntil), c.expected);
  }
}

// ---- random generator ------------------------------------------------------------

// Seed 1 gives the draws 172 and 7716 after re-seeding: with largest delays of
// 1 s the on-delay is 170 ms and the off-delay 710 ms.
TEST(TimerEval, RandomGeneratorDrawsItsDelaysFromTheSharedGenerator) {
  TimerRig rig(BLOCK_TYPE_RG);
  SetParam(rig.Timer(), 1, 100);
  SetParam(rig.Timer(), 2, 100);
  CrtSrand(1);
  EXPECT_EQ(rig.Run({{100, 0, 1}, {400, 0, 0}}, 1300), (std::vector<OutputChange>{{275, 1}, {1125, 0}}));
  auto* pRg = static_cast<CBlockRG*>(rig.Timer());
  EXPECT_EQ(pRg->m_nOnSeconds, 0);
  EXPECT_EQ(pRg->m_nOnHundredths, 17);
  EXPECT_EQ(pRg->m_nOffSeconds, 0);
  EXPECT_EQ(pRg->m_nOffHundredths, 71);
}

// A referenced largest delay is limited at the top only: a negative value
// draws below its magnitude and never divides by zero.
TEST(TimerEval, RandomGeneratorDelaysStayBelowTheLargestDelay) {
  CBlockRG rg(BLOCK_TYPE_RG);
  rg.m_nTime1Base = TIME_BASE_S;
  rg.m_nTime1Low = 37;  // 370 ms
  CrtSrand(12345);
  for (int i = 0; i < 200; ++i) {
    rg.PickDelay(TRUE);
    const int nMs = 1000 * rg.m_nOnSeconds + 10 * rg.m_nOnHundredths;
    ASSERT_GE(nMs, 0);
    ASSERT_LT(nMs, 370);
  }
  rg.m_nTime1Low = 0;
  rg.PickDelay(TRUE);
  EXPECT_EQ(rg.m_nOnSeconds, 0);
  EXPECT_EQ(rg.m_nOnHundredths, 0);
  // A referenced largest delay below 0 or no number at all.
  CBlockCOUNTER source(BLOCK_TYPE_COUNTER);
  rg.m_pRefBlock[0] = &source;
  rg.m_nRef1Base = TIME_BASE_S;
  for (double dValue : {-300.0, std::nan("")}) {
    source.m_dValue = dValue;
    for (int i = 0; i < 50; ++i) {
      rg.PickDelay(TRUE);
      const int nMs = 1000 * rg.m_nOnSeconds + 10 * rg.m_nOnHundredths;
      ASSERT_GE(nMs, 0);
      ASSERT_LT(nMs, 300);
    }
  }
}

// ---- pause, resume and stepping --------------------------------------------------------

// While suspended no timer advances or switches; on resuming the pause does
// not count.
TEST(TimerEval, SuspendedRunFreezesTimersAndResumeSkipsThePause) {
  TimerRig rig(BLOCK_TYPE_DPR);
  SetParam(rig.Timer(), 1, 100);  // 1 s
  rig.Run({{0, 0, 1}}, 300);
  EXPECT_DOUBLE_EQ(rig.Timer()->m_dValue, 300.0);
  rig.Control()->m_nRunState = RUN_SUSPENDED;
  EXPECT_TRUE(rig.Run({}, 10300).empty());
  EXPECT_DOUBLE_EQ(rig.Timer()->m_dValue, 300.0);
  EXPECT_EQ(rig.Timer()->m_nOutput, 0);
  rig.Control()->m_nRunState = RUN_RUNNING;
  // The pause began with the first suspended pass (325) and ended with the
  // first running one (10325): 675 ms more of running time end the delay.
  EXPECT_EQ(rig.Run({}, 11200), (std::vector<OutputChange>{{11025, 1}}));
}

// Stepping by cycles: the run does not measure the clock, each counted cycle
// adds 10 ms to the elapsed time of a running timer at once, and resuming
// goes on from the time it shows.
TEST(TimerEval, CycleStepsAddTenMillisecondsToRunningTimers) {
  TimerRig rig(BLOCK_TYPE_DPR);
  CBlockTime* p = rig.Timer();
  SetParam(p, 1, 100);
  rig.Run({{0, 0, 1}}, 100);
  CSimControlState* pControl = rig.Control();
  pControl->m_nStepMode = STEP_ACTIVE;
  pControl->m_nStepUnit = STEP_UNIT_CYCLES;
  pControl->m_nStepsLeft = 3;
  rig.Clock()->GetSimTime(&pControl->m_stStepStart);
  rig.Clock()->ResetCycleStepTime();
  for (int i = 0; i < 3; ++i) {
    rig.Tick();
    rig.Pass();
    EXPECT_DOUBLE_EQ(p->m_dValue, 100.0 + 10.0 * (i + 1));
  }
  EXPECT_EQ(pControl->m_nRunState, RUN_SUSPENDED);  // the step has ended
  SYSTEMTIME now;
  rig.Clock()->GetSimTime(&now);
  pControl->SuspendResume(rig.View()->GetDocument(), now);
  ASSERT_EQ(pControl->m_nRunState, RUN_RUNNING);
  rig.Tick();
  rig.Pass();
  EXPECT_DOUBLE_EQ(p->m_dValue, 130.0 + 25.0);
}

// The user setting the simulated clock forwards or back between two passes
// does not change when a running delay ends, also for jumps of weeks or
// years (beyond what 32 bits of milliseconds hold).
TEST(TimerEval, ClockSetByTheUserIsNotCounted) {
  constexpr long long kDay = 24LL * 3600 * 1000;
  for (long long nJumpMs : {3600LL * 1000, -3600LL * 1000, 26 * 3600LL * 1000, 40 * kDay, -400 * kDay, 3 * 366 * kDay}) {
    SCOPED_TRACE(nJumpMs);
    TimerRig rig(BLOCK_TYPE_DPR);
    SetParam(rig.Timer(), 1, 100);  // 1 s
    EXPECT_TRUE(rig.Run({{0, 0, 1}}, 300).empty());
    SYSTEMTIME now, set;
    rig.Clock()->GetSimTime(&now);
    set = now;
    for (long long nLeft = nJumpMs; nLeft != 0;) {
      const long long nStep = std::clamp(nLeft, -20 * kDay, 20 * kDay);
      AddMsToSystemTime(&set, static_cast<int>(nStep), &set);
      nLeft -= nStep;
    }
    rig.Clock()->SetSimTime(&set);
    EXPECT_EQ(rig.Run({}, 1200), (std::vector<OutputChange>{{1025, 1}}));
    EXPECT_FALSE(rig.Clock()->m_bSimTimeChanged);
  }
}

// A clock set far ahead while the run is suspended is part of the pause.
TEST(TimerEval, ClockSetWhileSuspendedCountsAsPause) {
  TimerRig rig(BLOCK_TYPE_DPR);
  SetParam(rig.Timer(), 1, 100);  // 1 s
  EXPECT_TRUE(rig.Run({{0, 0, 1}}, 300).empty());
  rig.Control()->m_nRunState = RUN_SUSPENDED;
  EXPECT_TRUE(rig.Run({}, 400).empty());
  SYSTEMTIME set;
  rig.Clock()->GetSimTime(&set);
  for (int i = 0; i < 3; ++i) AddMsToSystemTime(&set, 20 * 24 * 3600 * 1000, &set);  // 60 days on
  rig.Clock()->SetSimTime(&set);
  EXPECT_TRUE(rig.Run({}, 500).empty());
  rig.Control()->m_nRunState = RUN_RUNNING;
  // Suspended from the pass at 325 to the one at 525: 675 ms of running time are left.
  EXPECT_EQ(rig.Run({}, 1400), (std::vector<OutputChange>{{1225, 1}}));
}

// Stepping by a time unit measures the clock: a delay runs on during the
// step. The step of 0.30 s from 125 ms counts down at the start of the pass
// at 425 ms and suspends that very pass, so the delay of 400 ms, which would
// end there, ends only at the first pass after the resume.
TEST(TimerEval, StepByTimeRunsTimersUntilTheStepEnds) {
  TimerRig rig(BLOCK_TYPE_DPR);
  SetParam(rig.Timer(), 1, 40);  // 400 ms
  EXPECT_TRUE(rig.Run({{0, 0, 1}}, 100).empty());
  CSimControlState* pControl = rig.Control();
  pControl->m_nStepMode = STEP_ACTIVE;
  pControl->m_nStepUnit = STEP_UNIT_SECONDS;
  pControl->m_nStepsLeft = 30;  // 0.30 s in hundredths
  rig.Clock()->GetSimTime(&pControl->m_stStepStart);
  pControl->UpdateStepCountdown(pControl->m_stStepStart, TRUE);
  EXPECT_TRUE(rig.Run({}, 600).empty());
  EXPECT_EQ(pControl->m_nStepMode, STEP_READY);
  EXPECT_EQ(pControl->m_nRunState, RUN_SUSPENDED);
  EXPECT_DOUBLE_EQ(rig.Timer()->m_dValue, 400.0);  // counted through the step, then frozen
  pControl->m_nRunState = RUN_RUNNING;
  pControl->m_nStepMode = STEP_NONE;
  EXPECT_EQ(rig.Run({}, 700), (std::vector<OutputChange>{{625, 1}}));
}

// A random generator or an edge-triggered wiping relay gains cycle time only
// while timing; the other timers also in their second phase.
TEST(TimerEval, CycleStepsCountTheSecondPhaseExceptForRprAndRg) {
  for (int nType : {BLOCK_TYPE_SLS, BLOCK_TYPE_RPR, BLOCK_TYPE_RG}) {
    TimerRig rig(nType);
    CBlockTime* p = rig.Timer();
    CSimControlState* pControl = rig.Control();
    pControl->m_nStepMode = STEP_ACTIVE;
    pControl->m_nStepUnit = STEP_UNIT_CYCLES;
    pControl->m_nStepsLeft = 5;
    rig.Pass();
    p->m_nPhase = 1;
    const double dBefore = p->m_dValue;
    rig.Tick();
    EXPECT_DOUBLE_EQ(p->m_dValue - dBefore, nType == BLOCK_TYPE_SLS ? 10.0 : 0.0) << nType;
  }
}

// ---- time parameter tests ----------------------------------------------------------------

// UpdateTimeParam: equality does not end a phase, the limit caps the value,
// the remaining time follows, any other parameter number tests against 0 ms.
TEST(TimerEval, UpdateTimeParamEndsStrictlyAfterTheLimit) {
  TimerRig rig(BLOCK_TYPE_DPR);
  CBlockTime* p = rig.Timer();
  SetParam(p, 1, 10);
  rig.Pass();  // the start stamp is the clock's time: the offset is all the elapsed time
  struct Row {
    double dOffset;
    int nWhich;
    BOOL bOver;
    double dValue;
    double dRemaining;
  };
  for (const Row& r : {Row{100, 1, FALSE, 100, 0}, Row{60, 1, FALSE, 60, 40}, Row{125, 1, TRUE, 100, 0},
                       Row{0, 3, FALSE, 0, 0}, Row{25, 0, TRUE, 0, 0}}) {
    SCOPED_TRACE(r.dOffset);
    p->m_dElapsedOffset = r.dOffset;
    EXPECT_EQ(p->UpdateTimeParam(rig.View(), r.nWhich), r.bOver);
    EXPECT_DOUBLE_EQ(p->m_dValue, r.dValue);
    EXPECT_DOUBLE_EQ(p->m_dRemaining, r.dRemaining);
  }
  // Paused: nothing changes and the time is not over.
  p->m_stPause = {2026, 1, 1, 5, 8, 0, 0, 0};
  p->m_dElapsedOffset = 500;
  p->m_dValue = 42;
  EXPECT_FALSE(p->UpdateTimeParam(rig.View(), 1));
  EXPECT_DOUBLE_EQ(p->m_dValue, 42.0);
}

// ---- referenced parameters ---------------------------------------------------------

// An on-delay whose delay is an up/down counter's value: the value is held
// within 0..largest of the reference's base and scaled by it; a base index
// out of range counts as base 2.
TEST(TimerEval, ReferencedDelayTakesTheSourceValueByTheReferenceBase) {
  struct Row {
    const char* pszName;
    double dSource;
    int nRefBase;
    std::vector<OutputChange> expected;
  };
  const std::vector<Row> rows = {
      {"base 2: one unit is 1 ms", 150, 2, {{275, 1}}},
      {"base 1: one unit is a second", 1, 1, {{1125, 1}}},
      {"a negative value counts as 0", -40, 2, {{125, 1}}},
      {"a value that is no number counts as 0", std::nan(""), 1, {{125, 1}}},
      {"a base index 3 from a file counts as base 2", 150, 3, {{275, 1}}},
      {"a base index -2 from a file counts as base 2", 150, -2, {{275, 1}}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.pszName);
    TimerRig rig(BLOCK_TYPE_DPR);
    auto* pCounter = rig.Put(BLOCK_TYPE_COUNTER, 9001);
    pCounter->m_dValue = r.dSource;
    CBlockTime* p = rig.Timer();
    SetParam(p, 1, 1);  // the constant is not used
    p->m_pRefBlock[0] = pCounter;
    p->m_nOptH = 1;
    p->m_nRef1Base = r.nRefBase;
    EXPECT_EQ(rig.Run({{100, 0, 1}}, 1300), r.expected);
  }
}

// A value above the base's largest is held at it (99990 units of 1 ms in base 2).
TEST(TimerEval, ReferencedDelayIsHeldAtTheLargestValue) {
  TimerRig rig(BLOCK_TYPE_DPR);
  auto* pCounter = rig.Put(BLOCK_TYPE_COUNTER, 9001);
  pCounter->m_dValue = 250000;
  CBlockTime* p = rig.Timer();
  p->m_pRefBlock[0] = pCounter;
  p->m_nRef1Base = TIME_BASE_S;
  rig.Run({{0, 0, 1}}, 100);
  EXPECT_DOUBLE_EQ(p->m_dRemaining, 99990.0 - 100.0);
}

// The pulse and pause widths of the pulse generator may come from references;
// a referenced pause of 0 keeps the output on.
TEST(TimerEval, PulseGeneratorWithReferencedWidths) {
  TimerRig rig(BLOCK_TYPE_APG);
  auto* pPulse = rig.Put(BLOCK_TYPE_COUNTER, 9001);
  auto* pPause = rig.Put(BLOCK_TYPE_COUNTER, 9002);
  pPulse->m_dValue = 50;
  pPause->m_dValue = 0;
  CBlockTime* p = rig.Timer();
  SetParam(p, 1, 5);
  SetParam(p, 2, 10);
  p->m_pRefBlock[0] = pPulse;
  p->m_pRefBlock[1] = pPause;
  p->m_nRef1Base = p->m_nRef2Base = TIME_BASE_S;
  EXPECT_EQ(rig.Run({{100, 0, 1}}, 600), (std::vector<OutputChange>{{125, 1}}));
}

// ---- value texts --------------------------------------------------------------------------

// The running time shows in the running parameter's base; once the phase
// has ended the text shows the parameter, and a parameter changed during the
// run shows at the next pass.
TEST(TimerEval, ValueTextFollowsTheRunningTimeAndTheParameter) {
  TimerRig rig(BLOCK_TYPE_DPR);
  CBlockTime* p = rig.Timer();
  SetParam(p, 1, 100);
  rig.Run({{0, 0, 1}}, 500);
  EXPECT_EQ(p->m_strValueText, CString(u"00:50s"));
  rig.Run({}, 1100);
  EXPECT_EQ(p->m_nOutput, 1);
  EXPECT_EQ(p->m_strValueText, CString(u"01:00s"));
  EXPECT_EQ(p->m_nValueTextState, 0);  // unchanged since
  SetParam(p, 1, 250);
  rig.Tick();
  rig.Pass();
  EXPECT_EQ(p->m_strValueText, CString(u"02:50s"));
  EXPECT_EQ(p->m_nValueTextState, -1);
}

// The on-/off-delay shows its off-delay in the units of parameter 1 and,
// once it has run, parameter 2 in its own units.
TEST(TimerEval, OnOffDelayValueTextBase) {
  TimerRig rig(BLOCK_TYPE_MPLR);
  CBlockTime* p = rig.Timer();
  p->m_nTime1Low = 1;  // 00:01 in base m
  p->m_nTime1Base = TIME_BASE_M;
  SetParam(p, 2, 150);  // 1.5 s in base s
  rig.Run({{0, 0, 1}, {1100, 0, 0}}, 1500);
  EXPECT_EQ(p->m_strValueText, CString(u"00:00m"));
  rig.Run({}, 3000);
  EXPECT_EQ(p->m_nOutput, 0);
  EXPECT_EQ(p->m_strValueText, CString(u"01:50s"));
}

// The value text shows the running time in the base of the parameter that
// is running: parameter 1 in base m (2 s), parameter 2 in base s.
TEST(TimerEval, ValueTextTakesTheBaseOfTheRunningPhase) {
  auto twoBases = [](CBlockObj* p) {
    p->m_nTime1Low = 2;
    p->m_nTime1High = 0;
    p->m_nTime1Base = TIME_BASE_M;
  };
  struct Case {
    const char* pszName;
    int nType;
    std::function<void(CBlockObj*)> setup;
    std::vector<InputEvent> script;
    int nAt;
    const char16_t* pszText;
  } const cases[] = {
      {"wiping relay: interpulse in parameter 2's base", BLOCK_TYPE_RPR,
       [&](CBlockObj* p) { twoBases(p), SetParam(p, 2, 50); }, {{0, 0, 1}}, 300, u"00:30s"},
      {"wiping relay: pulse in parameter 1's base", BLOCK_TYPE_RPR,
       [&](CBlockObj* p) { twoBases(p), SetParam(p, 2, 50); }, {{0, 0, 1}}, 2000, u"00:01m"},
      {"pulse generator: pulse in parameter 1's base", BLOCK_TYPE_APG,
       [&](CBlockObj* p) { twoBases(p), SetParam(p, 2, 50); }, {{0, 0, 1}}, 1000, u"00:01m"},
      {"pulse generator: pause in parameter 2's base", BLOCK_TYPE_APG,
       [&](CBlockObj* p) { twoBases(p), SetParam(p, 2, 50); }, {{0, 0, 1}}, 2300, u"00:27s"},
      {"pulse generator: stopped in the pause", BLOCK_TYPE_APG,
       [&](CBlockObj* p) { twoBases(p), SetParam(p, 2, 50); }, {{0, 0, 1}, {2400, 0, 0}}, 2400, u"00:00s"},
      {"pulse generator: stopped in the pulse", BLOCK_TYPE_APG,
       [&](CBlockObj* p) { twoBases(p), SetParam(p, 2, 50); }, {{0, 0, 1}, {1000, 0, 0}}, 1000, u"00:00m"},
      {"stairway: parameter 2's base", BLOCK_TYPE_SLS,
       [&](CBlockObj* p) { SetParam(p, 2, 300), SetParam(p, 3, 10), SetParam(p, 4, 5); },
       {{100, 0, 1}, {200, 0, 0}}, 1000, u"00:80s"},
      {"multiple function switch: held, parameter 1's base", BLOCK_TYPE_MFS,
       [&](CBlockObj* p) { twoBases(p), SetParam(p, 2, 300), SetParam(p, 3, 10), SetParam(p, 4, 5); },
       {{100, 0, 1}, {200, 0, 0}}, 150, u"00:00m"},
      {"multiple function switch: off-delay, parameter 2's base", BLOCK_TYPE_MFS,
       [&](CBlockObj* p) { twoBases(p), SetParam(p, 2, 300), SetParam(p, 3, 10), SetParam(p, 4, 5); },
       {{100, 0, 1}, {200, 0, 0}}, 1000, u"00:80s"},
      {"random generator: always parameter 1's own base", BLOCK_TYPE_RG,
       [&](CBlockObj* p) {
         p->m_nTime1Low = 1;
         p->m_nTime1Base = TIME_BASE_M;
         SetParam(p, 2, 100);
         CrtSrand(1);  // on-delay 170 ms, off-delay 710 ms
       },
       {{0, 0, 1}, {300, 0, 0}}, 700, u"00:00m"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszName);
    TimerRig rig(c.nType);
    c.setup(rig.Timer());
    rig.Run(c.script, c.nAt);
    EXPECT_EQ(std::u16string(rig.Timer()->m_strValueText.GetString()), std::u16string(c.pszText));
  }
}

// Every pass hands the value text to the block's open parameter sheet.
TEST(TimerEval, EveryPassPassesTheValueToTheOpenSheet) {
  TimerRig rig(BLOCK_TYPE_CPG);
  SetParam(rig.Timer(), 1, 10);
  rig.Run({{0, 0, 1}}, 200);
  EXPECT_EQ(rig.SheetUpdates(), 9);
}

// In a ladder diagram the contacts linked to a timer follow its output in the
// pass in which it switches.
TEST(TimerEval, LadderContactsFollowTheTimerInTheSamePass) {
  TimerRig rig(BLOCK_TYPE_DPR, LANGUAGE_LAD);
  SetParam(rig.Timer(), 1, 10);
  CBlockObj* pContact = rig.Put(BLOCK_TYPE_MAKE, 21000);
  pContact->m_nLinkId = 9000;
  rig.Run({{0, 0, 1}}, 100);
  EXPECT_EQ(pContact->m_nContactState, 0);
  rig.Run({}, 125);
  EXPECT_EQ(rig.Timer()->m_nOutput, 1);
  EXPECT_EQ(pContact->m_nContactState, 1);
}

// The stopwatch computes nothing: its output stays 0 and its text empty.
TEST(TimerEval, StopwatchReadsItsInputsOnly) {
  TimerRig rig(BLOCK_TYPE_SW);
  EXPECT_TRUE(rig.Run({{100, 0, 1}, {200, 2, 1}}, 400).empty());
  EXPECT_EQ(rig.Timer()->m_nPinValue[0], 1);
  EXPECT_TRUE(rig.Timer()->m_strValueText.IsEmpty());
}

}  // namespace
