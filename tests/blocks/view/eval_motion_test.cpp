// Encoder, stepping motor control and pulse train output steps driven pass by
// pass on a scripted simulated clock: counting coincidences of the source
// inputs with thresholds, limits and resets; the level-started outputs; the
// length of an edge-started pulse train, its reset, pause and references.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "blocks/BlockMotion.h"
#include "sim_rig.h"

using simrig::At;
using simrig::SimRig;

namespace {

// ---- encoder ---------------------------------------------------------------------------

// An encoder with R wired to input I5 (number 104); its sources are the
// input blocks 100-103.
struct EncoderRig {
  EncoderRig() : rig(At(2026, 4, 1, 8, 0)) {
    for (int i = 0; i < 5; ++i) in[i] = rig.Input(i);
    enc = rig.Add(BLOCK_TYPE_ENCODER);
    SimRig::Wire(enc, 0, in[4]);
  }
  // One pass with R and the four source inputs as given.
  void Pass(int nR, int a, int b, int c, int d) {
    rig.Start();
    in[4]->m_nOutput = nR;
    const int v[4] = {a, b, c, d};
    for (int i = 0; i < 4; ++i) in[i]->m_nOutput = v[i];
    rig.Pass();
  }
  SimRig rig;
  CBlockObj* in[5] = {};
  CBlockObj* enc = nullptr;
};

struct EncoderRow {
  int nR, a, b, c, d;  // R, inputs 100, 101, 102, 103
  double dValue;
  int nOutput;
};

struct EncoderCase {
  const char* pszName;
  int nOn, nOff, nStart, nSource;
  std::vector<EncoderRow> rows;
};

const std::vector<EncoderCase>& EncoderCases() {
  static const std::vector<EncoderCase> cases = {
      // Both inputs on in three passes count once; off and on again once more.
      {"CountsEachCoincidenceOnce", 100, 50, 0, 0,
       {{0, 1, 1, 0, 0, 1, 0}, {0, 1, 1, 0, 0, 1, 0}, {0, 1, 1, 0, 0, 1, 0}, {0, 0, 1, 0, 0, 1, 0},
        {0, 1, 1, 0, 0, 2, 0}, {0, 1, 0, 1, 1, 2, 0}, {0, 1, 1, 1, 1, 3, 0}}},
      // The other pair counts with source 1; I0 & I1 do not.
      {"SecondPair", 100, 50, 0, 1,
       {{0, 1, 1, 0, 0, 0, 0}, {0, 0, 0, 1, 1, 1, 0}, {0, 1, 1, 1, 1, 1, 0}, {0, 0, 0, 0, 1, 1, 0},
        {0, 0, 0, 1, 1, 2, 0}}},
      // On 10, Off 5: on at 10, off only below 5 after a reset.
      {"On10Off5", 10, 5, 9, 0,
       {{0, 1, 1, 0, 0, 10, 1}, {0, 0, 0, 0, 0, 10, 1}, {0, 1, 1, 0, 0, 11, 1}, {1, 1, 1, 0, 0, 9, 0},
        {0, 0, 0, 0, 0, 9, 0}}},
      // On 5, Off 10: on for 5 to 9, off at 10.
      {"On5Off10", 5, 10, 8, 0,
       {{0, 0, 0, 0, 0, 8, 1}, {0, 1, 1, 0, 0, 9, 1}, {0, 0, 0, 0, 0, 9, 1}, {0, 1, 1, 0, 0, 10, 0}}},
      // R at 1: the start value and output 0, whatever the sources do.
      {"ResetHolds", 0, 0, 4, 0, {{0, 1, 1, 0, 0, 5, 1}, {1, 0, 0, 0, 0, 4, 0}, {1, 1, 1, 0, 0, 4, 0}}},
      // The count stops at 999999 and never falls.
      {"UpperLimit", 0, 0, 999998, 0,
       {{0, 1, 1, 0, 0, 999999, 1}, {0, 0, 0, 0, 0, 999999, 1}, {0, 1, 1, 0, 0, 999999, 1}}},
  };
  return cases;
}

TEST(EncoderTest, CountScripts) {
  for (const EncoderCase& c : EncoderCases()) {
    EncoderRig r;
    r.enc->m_nTime1High = c.nOn;
    r.enc->m_nTime2High = c.nOff;
    r.enc->m_nStartValue = c.nStart;
    r.enc->m_nTime3High = c.nSource;
    r.Pass(0, 0, 0, 0, 0);
    EXPECT_EQ(r.enc->m_dValue, c.nStart) << c.pszName;  // the run starts at the start value
    for (size_t i = 0; i < c.rows.size(); ++i) {
      const EncoderRow& row = c.rows[i];
      r.Pass(row.nR, row.a, row.b, row.c, row.d);
      EXPECT_EQ(r.enc->m_dValue, row.dValue) << c.pszName << " row " << i;
      EXPECT_EQ(r.enc->m_nOutput, row.nOutput) << c.pszName << " row " << i;
    }
  }
}

// A source input block the document lacks counts as off.
TEST(EncoderTest, MissingSourceDoesNotCount) {
  SimRig rig(At(2026, 4, 1, 8, 0));
  CBlockObj* pIn = rig.Input(0);  // 100 only, no 101
  CBlockObj* pEnc = rig.Add(BLOCK_TYPE_ENCODER);
  rig.Start();
  pIn->m_nOutput = 1;
  rig.Pass();
  EXPECT_EQ(pEnc->m_dValue, 0);
}

// On and Off from other blocks: a counter's count, held within +-999999.
TEST(EncoderTest, ReferencedThresholds) {
  struct Case {
    int nOnRef, nOffRef;
    double dCount;
    int nExpected;
  };
  const Case cases[] = {{3, 1, 3, 1}, {3, 1, 2, 0}, {2000000, -2000000, 999998, 0}, {2000000, -2000000, 999999, 1},
                        {-2000000, 5, -999999, 1}};
  for (const Case& c : cases) {
    SimRig rig(At(2026, 4, 1, 8, 0));
    CBlockObj* pEnc = rig.Add(BLOCK_TYPE_ENCODER);
    CBlockObj* pOn = rig.Add(BLOCK_TYPE_COUNTER);
    CBlockObj* pOff = rig.Add(BLOCK_TYPE_COUNTER);
    pEnc->m_pRefBlock[0] = pOn;
    pEnc->m_pRefBlock[1] = pOff;
    rig.Start();
    pOn->m_dValue = c.nOnRef;
    pOff->m_dValue = c.nOffRef;
    pEnc->m_dValue = c.dCount;
    pEnc->Simulate(rig.View());
    EXPECT_EQ(pEnc->m_nOutput, c.nExpected) << c.nOnRef << " " << c.nOffRef << " " << c.dCount;
  }
}

TEST(EncoderTest, ValueText) {
  EncoderRig r;
  r.enc->m_nStartValue = 41;
  r.Pass(0, 1, 1, 0, 0);
  CString s;
  static_cast<CBlockENCODER*>(r.enc)->FormatValueText(s);
  EXPECT_EQ(s, CString(u"42     "));
  r.enc->m_nStartValue = -999999;
  r.Pass(1, 0, 0, 0, 0);
  static_cast<CBlockENCODER*>(r.enc)->FormatValueText(s);
  EXPECT_EQ(s, CString(u"-999999"));
}

// ---- level-started blocks ---------------------------------------------------------------

TEST(PulseOutputTest, LevelStartedFollowEnable) {
  for (int nType : {BLOCK_TYPE_SMC, BLOCK_TYPE_PTO}) {
    SimRig rig(At(2026, 4, 1, 8, 0));
    CBlockObj* pEn = rig.Input(0);
    CBlockObj* p = rig.Add(nType);
    SimRig::Wire(p, 0, pEn);
    rig.Start();
    for (int nEn : {1, 1, 0, 1, 0, 0}) {
      pEn->m_nOutput = nEn;
      rig.Run(25);
      EXPECT_EQ(p->m_nOutput, nEn) << nType;
    }
  }
}

// ---- edge-started blocks ------------------------------------------------------------------

// An edge-started block with Trg on I1 and R on I2.
struct TrainRig {
  explicit TrainRig(int nType) : rig(At(2026, 4, 1, 8, 0)) {
    trg = rig.Input(0);
    reset = rig.Input(1);
    p = rig.Add(nType);
    SimRig::Wire(p, 0, trg);
    SimRig::Wire(p, 1, reset);
  }
  // Trg rises at the next pass and stays on; returns the ms from that pass
  // to the first pass with the output off again (-1 when it stays on up to
  // nLimit ms).
  int Trigger(int nLimit = 5000) {
    rig.Start();
    trg->m_nOutput = 1;
    rig.Run(25);
    EXPECT_EQ(p->m_nOutput, 1);
    for (int t = 25; t <= nLimit; t += 25) {
      rig.Run(25);
      if (p->m_nOutput == 0) return t;
    }
    return -1;
  }
  SimRig rig;
  CBlockObj* trg = nullptr;
  CBlockObj* reset = nullptr;
  CBlockObj* p = nullptr;
};

TEST(PulseOutputTest, TrainLength) {
  struct Case {
    const char* pszName;
    int nType, nMode, nCount, nSpeedOrWidth;
    int nOffAfter;     // ms from the Trg edge to the first pass with the output off
    double dTrainMs;   // the elapsed time then shown
  };
  const Case cases[] = {
      {"PTOE 10 pulses of width 50: 10 ms", BLOCK_TYPE_PTOE, 0, 10, 50, 25, 10},
      {"PTOE 1000 pulses of width 50: 1 s", BLOCK_TYPE_PTOE, 0, 1000, 50, 1000, 1000},
      {"SMCE half steps: 250 ms", BLOCK_TYPE_SMCE, 0, 200, 250, 250, 250},
      {"SMCE whole steps: 500 ms", BLOCK_TYPE_SMCE, 1, 200, 250, 500, 500},
      {"SMCE two steps: 500 ms", BLOCK_TYPE_SMCE, 2, 200, 250, 500, 500},
      {"SMCE 3 half steps at speed 5: 0.075 ms", BLOCK_TYPE_SMCE, 0, 3, 5, 25, 0},
      {"no pulses: off at the next step", BLOCK_TYPE_PTOE, 0, 0, 50, 25, 0},
      {"no steps: off at the next step", BLOCK_TYPE_SMCE, 0, 0, 250, 25, 0},
      {"negative count from a file counts as 0", BLOCK_TYPE_PTOE, 0, -10, 50, 25, 0},
  };
  for (const Case& c : cases) {
    TrainRig r(c.nType);
    r.p->m_nTime1High = c.nMode;
    r.p->m_nTime3High = c.nCount;
    r.p->m_nTime2High = c.nSpeedOrWidth;
    EXPECT_EQ(r.Trigger(), c.nOffAfter) << c.pszName;
    EXPECT_EQ(r.p->m_dValue, c.dTrainMs) << c.pszName;
  }
}

// R rising stops a running train at once; Trg edges while R is 1 and while
// the train runs are ignored.
TEST(PulseOutputTest, ResetAndRepeatedTriggers) {
  TrainRig r(BLOCK_TYPE_PTOE);
  r.p->m_nTime3High = 1000;
  r.p->m_nTime2High = 50;  // 1 s
  r.rig.Start();
  r.trg->m_nOutput = 1;
  r.rig.Run(500);
  r.trg->m_nOutput = 0;
  r.rig.Run(25);
  r.trg->m_nOutput = 1;  // a second edge does not restart the train
  r.rig.Run(500);
  EXPECT_EQ(r.p->m_nOutput, 0);  // off 1 s after the first edge
  r.trg->m_nOutput = 0;
  r.rig.Run(25);
  r.trg->m_nOutput = 1;
  r.rig.Run(100);
  ASSERT_EQ(r.p->m_nOutput, 1);
  r.reset->m_nOutput = 1;
  r.rig.Run(25);
  EXPECT_EQ(r.p->m_nOutput, 0);
  r.trg->m_nOutput = 0;
  r.rig.Run(25);
  r.trg->m_nOutput = 1;
  r.rig.Run(25);
  EXPECT_EQ(r.p->m_nOutput, 0);
  r.reset->m_nOutput = 0;
  r.rig.Run(25);
  EXPECT_EQ(r.p->m_nOutput, 0);  // Trg is held, no new edge
}

// Steps and speed from other blocks; references below 0 count as 0 and above
// 99999999 as 99999999.
TEST(PulseOutputTest, ReferencedCountAndSpeed) {
  struct Case {
    double dCount, dSpeed;
    int nOffAfter;
  };
  const Case cases[] = {{100, 500, 250}, {-5, 500, 25}, {4e8, 1, -1}};
  for (const Case& c : cases) {
    TrainRig r(BLOCK_TYPE_SMCE);
    CBlockObj* pN = r.rig.Add(BLOCK_TYPE_COUNTER);
    CBlockObj* pQ = r.rig.Add(BLOCK_TYPE_COUNTER);
    r.p->m_pRefBlock[0] = pN;
    r.p->m_pRefBlock[1] = pQ;
    r.rig.Start();
    pN->m_dValue = c.dCount;
    pQ->m_dValue = c.dSpeed;
    EXPECT_EQ(r.Trigger(1000), c.nOffAfter) << c.dCount << " x " << c.dSpeed;
    EXPECT_EQ(static_cast<CBlockSMCE*>(r.p)->GetTrainMs(), 0.005 * std::clamp(c.dCount, 0.0, 99999999.0) * c.dSpeed);
  }
}

// A suspended run does not end the train, nor count the pause.
TEST(PulseOutputTest, SuspendedTrainDoesNotEnd) {
  TrainRig r(BLOCK_TYPE_PTOE);
  r.p->m_nTime3High = 10;
  r.p->m_nTime2High = 1000;  // 200 ms
  r.rig.Start();
  r.trg->m_nOutput = 1;
  r.rig.Run(100);
  r.rig.Control()->m_nRunState = RUN_SUSPENDED;
  r.rig.Run(1000);
  EXPECT_EQ(r.p->m_nOutput, 1);
  r.rig.Control()->m_nRunState = RUN_RUNNING;
  r.rig.Run(75);
  EXPECT_EQ(r.p->m_nOutput, 1);
  r.rig.Run(100);
  EXPECT_EQ(r.p->m_nOutput, 0);
}

}  // namespace
