// Up/down counter, hours counter and threshold trigger steps driven pass by
// pass on a scripted simulated clock: count scripts with thresholds, limits
// and resets, maintenance and operating time, pulses per gate time,
// referenced parameters and the value strip texts.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "blocks/BlockCounter.h"
#include "sim_rig.h"

using simrig::At;
using simrig::SimRig;

namespace {

constexpr int kMinuteMs = 60000;

// ---- up/down counter ---------------------------------------------------------------------

// One row of a count script: R and Dir are held while nPulses rising edges
// reach the count input (one pass with Cnt 1, one with Cnt 0 each; one pass
// with Cnt 0 when nPulses is 0); then the count and the output are checked.
struct CountRow {
  int nR, nDir, nPulses;
  double dValue;
  int nOutput;
};

struct CountCase {
  const char* pszName;
  int nOn, nOff, nStart;
  std::vector<CountRow> rows;
};

const std::vector<CountCase>& CountCases() {
  static const std::vector<CountCase> cases = {
      // On >= Off: on at 5, off below 3, kept in between.
      {"On5Off3", 5, 3, 0,
       {{0, 0, 4, 4, 0}, {0, 0, 1, 5, 1}, {0, 1, 1, 4, 1}, {0, 1, 1, 3, 1}, {0, 1, 1, 2, 0}, {0, 0, 1, 3, 0},
        {0, 0, 1, 4, 0}, {0, 0, 1, 5, 1}}},
      // On < Off: on exactly for 3 and 4.
      {"On3Off5", 3, 5, 0,
       {{0, 0, 2, 2, 0}, {0, 0, 1, 3, 1}, {0, 0, 1, 4, 1}, {0, 0, 1, 5, 0}, {0, 0, 3, 8, 0}, {0, 1, 4, 4, 1},
        {0, 1, 2, 2, 0}}},
      {"DownStopsAtZero", 1, 1, 0, {{0, 1, 3, 0, 0}, {0, 0, 1, 1, 1}, {0, 1, 2, 0, 0}}},
      // The reset loads the start value; counting up stops at 999999.
      {"UpStopsAt999999", 5, 3, 999998, {{0, 0, 0, 999998, 1}, {0, 0, 3, 999999, 1}, {0, 1, 1, 999998, 1}}},
      // While R is 1 the count is the start value and the output 0; after the
      // release the thresholds decide again.
      {"ResetHoldsTheStartValue", 5, 3, 7,
       {{0, 0, 2, 9, 1}, {1, 0, 0, 7, 0}, {1, 0, 3, 7, 0}, {1, 1, 3, 7, 0}, {0, 0, 0, 7, 1}, {0, 1, 5, 2, 0}}},
      // The reset may set any start value, also one counting never reaches;
      // counting down does not take it further below 0.
      {"NegativeStartValue", 0, 0, -3, {{0, 0, 0, -3, 0}, {0, 0, 2, -1, 0}, {0, 1, 1, -1, 0}, {0, 0, 1, 0, 1}}},
  };
  return cases;
}

// A counter wired to I1 (R), I2 (Cnt), I3 (Dir).
struct CounterRig {
  explicit CounterRig(int nLanguage = LANGUAGE_FBD) : rig(At(2026, 3, 2, 8, 0), nLanguage) {
    for (int i = 0; i < 3; ++i) in[i] = rig.Input(i);
    counter = rig.Add(BLOCK_TYPE_COUNTER);
    for (int i = 0; i < 3; ++i) SimRig::Wire(counter, i, in[i]);
  }
  void Row(const CountRow& r) {
    in[0]->m_nOutput = r.nR;
    in[2]->m_nOutput = r.nDir;
    if (r.nPulses == 0) {
      in[1]->m_nOutput = 0;
      rig.Pass();
    }
    for (int k = 0; k < r.nPulses; ++k) {
      in[1]->m_nOutput = 1;
      rig.Pass();
      in[1]->m_nOutput = 0;
      rig.Pass();
    }
  }
  SimRig rig;
  CBlockObj* in[3] = {};
  CBlockObj* counter = nullptr;
};

TEST(UpDownCounterTest, CountScripts) {
  for (const CountCase& c : CountCases()) {
    CounterRig r;
    r.counter->m_nTime1High = c.nOn;
    r.counter->m_nTime2High = c.nOff;
    r.counter->m_nStartValue = c.nStart;
    // The run starts at the start value, and a first reset loads it too.
    r.Row({1, 0, 0, static_cast<double>(c.nStart), 0});
    for (size_t i = 0; i < c.rows.size(); ++i) {
      r.Row(c.rows[i]);
      EXPECT_EQ(r.counter->m_dValue, c.rows[i].dValue) << c.pszName << " row " << i;
      EXPECT_EQ(r.counter->m_nOutput, c.rows[i].nOutput) << c.pszName << " row " << i;
    }
  }
}

// The strip shows the count "%6ld"; it is formatted again after each count
// and after a reset edge.
TEST(UpDownCounterTest, ValueText) {
  CounterRig r;
  r.counter->m_nStartValue = -4;
  r.rig.Pass();
  EXPECT_EQ(r.counter->m_strValueText, CString(u"    -4"));
  r.Row({0, 0, 3, -1, 0});
  EXPECT_EQ(r.counter->m_strValueText, CString(u"    -1"));
  EXPECT_EQ(r.counter->m_nValueTextState, -1);
  r.counter->m_nStartValue = 123456;
  r.Row({1, 0, 0, 123456, 0});
  EXPECT_EQ(r.counter->m_strValueText, CString(u"123456"));
  EXPECT_GT(r.rig.Host().m_nShown, 0);  // the open sheet is told each pass
}

// On and Off taken from other blocks: a second counter's count and a
// threshold trigger's frequency.
TEST(UpDownCounterTest, ThresholdsFromReferencedBlocks) {
  CounterRig r;
  CBlockObj* pOnSource = r.rig.Add(BLOCK_TYPE_COUNTER);
  pOnSource->m_nStartValue = 3;
  auto* pOffSource = static_cast<CBlockTHTRG*>(r.rig.Add(BLOCK_TYPE_THTRG));
  r.counter->m_pRefBlock[0] = pOnSource;
  r.counter->m_pRefBlock[1] = pOffSource;
  r.counter->m_nTime1High = 100;  // not used while referenced
  r.Row({0, 0, 2, 2, 0});
  pOffSource->m_nFrequency = 1;  // On 3 >= Off 1
  r.Row({0, 0, 1, 3, 1});
  pOffSource->m_nFrequency = 5;  // On 3 < Off 5: on for 3 and 4
  r.Row({0, 0, 2, 5, 0});
}

// A referenced value is truncated and held within 0..999999.
TEST(UpDownCounterTest, ReferencedValuesAreTruncatedAndHeld) {
  struct Case {
    double dOn, dOff, dCount;
    int nExpected;
  };
  const Case cases[] = {
      {4.9, 0, 4, 1},       // On 4
      {4.9, 0, 3, 0},
      {-7, 0, 0, 1},        // On 0, Off 0: on from 0
      {2e9, 0, 999998, 0},  // On 999999
      {2e9, 0, 999999, 1},
      {3, 5.99, 5, 0},      // Off 5
      {3, 5.99, 4, 1},
  };
  for (const Case& c : cases) {
    SimRig rig(At(2026, 3, 2, 8, 0));
    CBlockObj* pCounter = rig.Add(BLOCK_TYPE_COUNTER);
    CBlockObj* pOn = rig.Add(BLOCK_TYPE_ABS);
    CBlockObj* pOff = rig.Add(BLOCK_TYPE_ABS);
    pOn->m_dValue = c.dOn;
    pOff->m_dValue = c.dOff;
    pCounter->m_pRefBlock[0] = pOn;
    pCounter->m_pRefBlock[1] = pOff;
    pCounter->m_dValue = c.dCount;
    pCounter->Simulate(rig.View());
    EXPECT_EQ(pCounter->m_nOutput, c.nExpected) << c.dOn << " " << c.dOff << " " << c.dCount;
  }
}

TEST(UpDownCounterTest, LadderContactsFollowTheOutput) {
  CounterRig r(LANGUAGE_LAD);
  r.counter->m_nTime1High = 1;
  CBlockObj* pContact = r.rig.Put(BLOCK_TYPE_MAKE, 12000);
  pContact->m_nLinkId = r.counter->m_nId;
  r.rig.Start();
  r.Row({0, 0, 1, 1, 1});
  EXPECT_EQ(pContact->m_nContactState, 1);
}

// ---- hours counter --------------------------------------------------------------------------

// An hours counter wired to I1 (R), I2 (En), I3 (reset-all).
struct HoursRig {
  HoursRig(int nMiHours, int nMiMinutes, int nOtHours, int nOtMinutes) : rig(At(2026, 3, 2, 8, 0)) {
    for (int i = 0; i < 3; ++i) in[i] = rig.Input(i);
    hc = static_cast<CBlockHCOUNTER*>(rig.Add(BLOCK_TYPE_HCOUNTER));
    for (int i = 0; i < 3; ++i) SimRig::Wire(hc, i, in[i]);
    hc->m_nTime1High = nMiHours;
    hc->m_nTime1Low = nMiMinutes;
    hc->m_nTime2High = nOtHours;
    hc->m_nTime2Low = nOtMinutes;
  }
  void Set(int nR, int nEn, int nRal) {
    in[0]->m_nOutput = nR;
    in[1]->m_nOutput = nEn;
    in[2]->m_nOutput = nRal;
  }
  SimRig rig;
  CBlockObj* in[3] = {};
  CBlockHCOUNTER* hc = nullptr;
};

TEST(HoursCounterTest, MaintenanceTargets) {
  struct Case {
    int nMiH, nMiM, nOtH, nOtM, nMn;
  };
  // MN before the run: 7. Entering simulation sets MN to the whole interval,
  // then the first step takes off what the OT start has used of it.
  const Case cases[] = {
      {1, 0, 0, 30, 30},
      {10, 0, 25, 0, 300},  // 600 - 1500 mod 600
      {0, 45, 0, 0, 45},
      {0, 0, 3, 0, 0},          // no interval: no division, target 0
      {100000, 0, 0, 0, 599999},  // a damaged file: the interval is held at 9999 h 59 min
      {2, 0, 200000, 0, 1},       // and OT start at 99999 h 59 min: 120 - 5999999 mod 120
      {9999, 59, 99999, 59, 599990},  // the sheet's maxima: 599999 - 5999999 mod 599999
  };
  for (const Case& c : cases) {
    HoursRig r(c.nMiH, c.nMiM, c.nOtH, c.nOtM);
    r.hc->m_nMn = 7;
    r.rig.Pass();
    EXPECT_EQ(r.hc->m_nMn, c.nMn) << c.nMiH << "h" << c.nMiM << " OT " << c.nOtH << "h" << c.nOtM;
  }
}

TEST(HoursCounterTest, CountsOperatingMinutesWhileEnabled) {
  HoursRig r(1, 0, 0, 30);
  r.rig.Pass();
  EXPECT_EQ(r.hc->m_nMn, 30);
  EXPECT_EQ(r.hc->m_nOt, 30);
  r.Set(0, 1, 0);
  r.rig.Pass();
  r.rig.Skip(kMinuteMs - 25);
  EXPECT_EQ(r.hc->m_nOt, 30);  // not a whole minute yet
  r.rig.Run(25);
  EXPECT_EQ(r.hc->m_nOt, 31);
  EXPECT_EQ(r.hc->m_nMn, 29);
  EXPECT_EQ(r.hc->m_nOutput, 0);
  r.rig.Skip(29 * kMinuteMs);
  EXPECT_EQ(r.hc->m_nOt, 60);
  EXPECT_EQ(r.hc->m_nMn, 0);
  EXPECT_EQ(r.hc->m_nOutput, 1);
  CString lines[3];
  r.hc->FormatValueLines(lines);
  EXPECT_EQ(lines[0], CString(u"MI=    1h 0m"));
  EXPECT_EQ(lines[1], CString(u"MN=    0h 0m"));
  EXPECT_EQ(lines[2], CString(u"OT=    1h 0m"));
  // En falls: the output goes to 0, or stays with "Output is not 0,If En=0".
  r.Set(0, 0, 0);
  r.rig.Pass();
  EXPECT_EQ(r.hc->m_nOutput, 0);
  r.Set(0, 1, 0);
  r.rig.Pass();
  r.hc->m_nOptL = 1;
  r.Set(0, 0, 0);
  r.rig.Pass();
  EXPECT_EQ(r.hc->m_nOutput, 1);
}

// Reset-all clears OT, the OT start parameter and the output.
TEST(HoursCounterTest, ResetAll) {
  HoursRig r(0, 10, 2, 5);
  r.rig.Start();  // the start of the run clears every output
  r.Set(0, 1, 0);
  r.rig.Pass();
  r.rig.Skip(20 * kMinuteMs);
  ASSERT_EQ(r.hc->m_nOutput, 1);
  ASSERT_EQ(r.hc->m_nOt, 145);
  r.Set(0, 1, 1);
  r.rig.Pass();
  EXPECT_EQ(r.hc->m_nOt, 0);
  EXPECT_EQ(r.hc->m_nTime2High, 0);
  EXPECT_EQ(r.hc->m_nTime2Low, 0);
  EXPECT_EQ(r.hc->m_nOutput, 0);
  // Released with En at 1: a new period starts, nothing counted while it was held.
  r.rig.Skip(5 * kMinuteMs);
  r.Set(0, 1, 0);
  r.rig.Pass();
  r.rig.Skip(2 * kMinuteMs);
  EXPECT_EQ(r.hc->m_nOt, 2);
}

// R sets the output to 0 and marks OT; the minutes of the period run on after
// its release.
TEST(HoursCounterTest, ResetMarksOperatingTime) {
  HoursRig r(2, 0, 0, 0);
  r.rig.Start();  // the start of the run clears every output
  r.Set(0, 1, 0);
  r.rig.Pass();
  r.rig.Skip(3 * kMinuteMs);
  ASSERT_EQ(r.hc->m_nOt, 3);
  r.Set(1, 1, 0);
  r.rig.Pass();
  EXPECT_EQ(r.hc->m_nOtMark, 3);
  EXPECT_EQ(r.hc->m_nOutput, 0);
  r.rig.Skip(10 * kMinuteMs);
  EXPECT_EQ(r.hc->m_nOt, 3);
  r.Set(0, 1, 0);
  r.rig.Pass();
  r.rig.Skip(kMinuteMs);
  EXPECT_EQ(r.hc->m_nOt, 4);
}

// The interval from another block, in hours: a counter's count.
TEST(HoursCounterTest, ReferencedInterval) {
  struct Case {
    int nRefValue, nMn;
    const char* pszLine;
  };
  const Case cases[] = {{2, 120, "MI=      B1h"}, {10000, 599999, "MI=      B1h"}, {-3, 0, "MI=      B1h"}};
  for (const Case& c : cases) {
    HoursRig r(1, 0, 0, 0);  // the constant 1 h is not used
    CBlockObj* pRef = r.rig.Add(BLOCK_TYPE_COUNTER);  // number 9001: "B1"
    pRef->m_nStartValue = c.nRefValue;
    r.hc->m_pRefBlock[0] = pRef;
    r.rig.Pass();
    EXPECT_EQ(r.hc->m_nMn, c.nMn) << c.nRefValue;
    CString lines[3];
    r.hc->FormatValueLines(lines);
    EXPECT_EQ(lines[0], CString(c.pszLine));
  }
}

// A suspended run takes no minute twice; a clock set centuries ahead leaves
// OT at its cap.
TEST(HoursCounterTest, SuspendAndClockJumps) {
  HoursRig r(100, 0, 0, 1);
  r.rig.Start();  // the start of the run clears every output
  r.Set(0, 1, 0);
  r.rig.Pass();
  r.rig.Skip(90 * 1000);
  ASSERT_EQ(r.hc->m_nOt, 2);
  ASSERT_EQ(r.hc->m_nMn, 5998);
  r.rig.Control()->m_nRunState = RUN_SUSPENDED;
  for (int i = 0; i < 5; ++i) r.rig.Pass();
  EXPECT_EQ(r.hc->m_nOt, 2);
  r.rig.Control()->m_nRunState = RUN_RUNNING;
  r.rig.SetTime(At(2250, 1, 1));
  r.rig.Pass();
  EXPECT_EQ(r.hc->m_nOt, 5999940);
  EXPECT_EQ(r.hc->m_nMn, 0);
  EXPECT_EQ(r.hc->m_nOutput, 1);
  r.rig.Skip(5 * kMinuteMs);
  EXPECT_EQ(r.hc->m_nOt, 5999940);
}

// ---- threshold trigger ---------------------------------------------------------------------

// A threshold trigger wired to I1.
struct TriggerRig {
  TriggerRig(int nOn, int nOff, int nGateS, int nGateHundredths) : rig(At(2026, 3, 2, 8, 0)) {
    in = rig.Input(0);
    th = static_cast<CBlockTHTRG*>(rig.Add(BLOCK_TYPE_THTRG));
    SimRig::Wire(th, 0, in);
    th->m_nTime1High = nOn;
    th->m_nTime1Low = nOff;
    th->m_nTime2High = nGateS;
    th->m_nTime2Low = nGateHundredths;
  }
  // n rising edges, two passes each.
  void Pulses(int n) {
    for (int k = 0; k < n; ++k) {
      in->m_nOutput = 1;
      rig.Run(25);
      in->m_nOutput = 0;
      rig.Run(25);
    }
  }
  SimRig rig;
  CBlockObj* in = nullptr;
  CBlockTHTRG* th = nullptr;
};

// Pulses per gate: the frequency and the output after each gate, with the
// thresholds On/Off.
TEST(ThresholdTriggerTest, FrequencyPerGate) {
  struct Case {
    const char* pszName;
    int nOn, nOff;
    std::vector<int> pulses;  // per 1 s gate
    std::vector<int> outputs;
  };
  const Case cases[] = {
      // On >= Off: on above 4, off at 2 or below.
      {"On4Off2", 4, 2, {5, 3, 4, 2, 3}, {1, 1, 1, 0, 0}},
      // On < Off: on for 3, 4, 5.
      {"On3Off6", 3, 6, {2, 3, 5, 6, 4}, {0, 1, 1, 0, 1}},
  };
  for (const Case& c : cases) {
    TriggerRig r(c.nOn, c.nOff, 1, 0);
    r.rig.Pass();  // the first step starts the gate
    for (size_t g = 0; g < c.pulses.size(); ++g) {
      r.Pulses(c.pulses[g]);
      r.rig.Run(1000 - 50 * c.pulses[g]);
      EXPECT_EQ(r.th->m_nFrequency, c.pulses[g]) << c.pszName << " gate " << g;
      EXPECT_EQ(r.th->m_nOutput, c.outputs[g]) << c.pszName << " gate " << g;
    }
  }
}

TEST(ThresholdTriggerTest, GateEndsAtItsTime) {
  TriggerRig r(4, 2, 1, 0);
  r.rig.Pass();
  r.Pulses(5);
  r.rig.Run(1000 - 250 - 25);
  EXPECT_EQ(r.th->m_nFrequency, 0);  // 975 ms: the gate still runs
  CString lines[2];
  r.th->FormatValueLines(lines);
  EXPECT_EQ(lines[1], CString(u"00:97s"));
  r.rig.Run(25);
  EXPECT_EQ(r.th->m_nFrequency, 5);
  EXPECT_EQ(r.th->m_nOutput, 1);
  r.th->FormatValueLines(lines);
  EXPECT_EQ(lines[0], CString(u"     5"));
  EXPECT_EQ(lines[1], CString(u"01:00s"));
}

// A frequency input of the Inputs panel gives pulses per second x gate time.
TEST(ThresholdTriggerTest, FrequencyInput) {
  TriggerRig r(4, 2, 2, 0);
  r.in->m_nOptP = 3;
  r.rig.Pass();
  r.in->m_nSimValue = 50;
  r.rig.Run(2000);
  EXPECT_EQ(r.th->m_nFrequency, 100);
  EXPECT_EQ(r.th->m_nOutput, 1);
  // Values far out of range give no overflow.
  r.in->m_nSimValue = INT_MAX;
  r.rig.Run(2000);
  EXPECT_EQ(r.th->m_nFrequency, INT_MAX);
}

// A gate time of 0 evaluates every step; a referenced gate time is in ms,
// negative counts as 0.
TEST(ThresholdTriggerTest, GateTimes) {
  {
    TriggerRig r(0, 0, 0, 0);
    r.rig.Pass();
    r.in->m_nOutput = 1;
    r.rig.Run(25);
    EXPECT_EQ(r.th->m_nFrequency, 1);
    EXPECT_EQ(r.th->m_nOutput, 1);
    r.in->m_nOutput = 0;
    r.rig.Run(25);
    EXPECT_EQ(r.th->m_nFrequency, 0);
    EXPECT_EQ(r.th->m_nOutput, 0);
  }
  {
    TriggerRig r(0, 0, 1, 0);
    CBlockObj* pRef = r.rig.Add(BLOCK_TYPE_COUNTER);
    pRef->m_nStartValue = 500;
    r.th->m_pRefBlock[0] = pRef;
    r.rig.Pass();
    r.Pulses(2);
    r.rig.Run(400);
    EXPECT_EQ(r.th->m_nFrequency, 2);
    pRef->m_dValue = -100;
    r.in->m_nOutput = 1;
    r.rig.Run(25);
    EXPECT_EQ(r.th->m_nFrequency, 1);
  }
  {
    // A damaged file's gate time far beyond range: the gate just never ends.
    TriggerRig r(0, 0, INT_MAX, INT_MAX);
    r.rig.Pass();
    r.Pulses(3);
    EXPECT_EQ(r.th->m_nFrequency, 0);
    EXPECT_EQ(r.th->m_nPulses, 3);
  }
}

// A suspended run does not end the gate.
TEST(ThresholdTriggerTest, SuspendedGateDoesNotEnd) {
  TriggerRig r(0, 0, 0, 50);
  r.rig.Pass();
  r.Pulses(2);
  r.rig.Control()->m_nRunState = RUN_SUSPENDED;
  r.rig.Run(2000);
  EXPECT_EQ(r.th->m_nPulses, 2);
  r.rig.Control()->m_nRunState = RUN_RUNNING;
  r.rig.Run(400);
  EXPECT_EQ(r.th->m_nFrequency, 2);
}

}  // namespace
