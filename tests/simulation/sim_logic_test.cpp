// Gates, relays, shift registers and the I/O blocks stepped pass by pass in a
// document in simulation mode.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "blocks/BlockIO.h"
#include "blocks/BlockLogic.h"
#include "simulation/SimClock.h"
#include "simulation/SimControlState.h"
#include "simulation/SimHost.h"
#include "support/simulation/SimTestDoc.h"

using simtest::MakeTime;
using simtest::SimDoc;

namespace {

// Digital inputs I1..In feeding one block; inputs are switched as the
// Inputs panel does.
struct GateRig {
  SimDoc sim;
  std::vector<CBlockObj*> in;
  CBlockObj* gate = nullptr;
  GateRig(int nType, int nWired) {
    gate = sim.Add(nType);
    for (int i = 0; i < nWired; ++i) {
      in.push_back(sim.Add(BLOCK_TYPE_IN));
      sim.Wire(in.back(), BLOCK_FIRST_OUTPUT, gate, i);
    }
    sim.Enter();
  }
  void Set(std::initializer_list<int> values) {
    int i = 0;
    for (int v : values) {
      in[i]->m_nOutput = v;
      ++i;
    }
  }
  int Step(std::initializer_list<int> values) {
    Set(values);
    sim.Pass();
    return gate->m_nOutput;
  }
};

TEST(Gates, TruthTablesWithOpenInputs) {
  struct Case {
    int nType;
    int nWired;
    std::vector<int> inputs;
    int expected;
  } cases[] = {
      {BLOCK_TYPE_AND, 2, {1, 1}, 1},  // open inputs 2, 3 read 1
      {BLOCK_TYPE_AND, 2, {1, 0}, 0},
      {BLOCK_TYPE_AND, 0, {}, 1},
      {BLOCK_TYPE_NAND, 2, {1, 1}, 0},
      {BLOCK_TYPE_NAND, 4, {1, 1, 0, 1}, 1},
      {BLOCK_TYPE_OR, 1, {0}, 0},  // open inputs read 0
      {BLOCK_TYPE_OR, 3, {0, 0, 1}, 1},
      {BLOCK_TYPE_NOR, 2, {0, 0}, 1},
      {BLOCK_TYPE_NOR, 2, {0, 1}, 0},
      {BLOCK_TYPE_XOR, 2, {1, 1}, 0},
      {BLOCK_TYPE_XOR, 2, {0, 1}, 1},
      {BLOCK_TYPE_XOR, 0, {}, 0},
      {BLOCK_TYPE_NOT, 1, {1}, 0},
      {BLOCK_TYPE_NOT, 1, {0}, 1},
      {BLOCK_TYPE_NOT, 0, {}, 0},  // an open NOT input reads 1
  };
  for (const Case& c : cases) {
    GateRig rig(c.nType, c.nWired);
    for (size_t i = 0; i < c.inputs.size(); ++i) rig.in[i]->m_nOutput = c.inputs[i];
    rig.sim.Pass();
    EXPECT_EQ(rig.gate->m_nOutput, c.expected) << "type " << c.nType << " wired " << c.nWired;
  }
}

TEST(Gates, InputInversionAppliesToWiredAndOpenInputs) {
  GateRig rig(BLOCK_TYPE_AND, 1);
  rig.gate->m_bPinInvert[1] = 1;  // open input: 1 inverted to 0
  EXPECT_EQ(rig.Step({1}), 0);
  rig.gate->m_bPinInvert[1] = 0;
  rig.gate->m_bPinInvert[0] = 1;
  EXPECT_EQ(rig.Step({0}), 1);
  EXPECT_EQ(rig.Step({1}), 0);
}

TEST(Gates, EdgeFormsGiveOnePassPulses) {
  struct Case {
    int nType;
    std::vector<std::vector<int>> steps;
    std::vector<int> outputs;
  } cases[] = {
      // AND(Edge): the pass in which the AND becomes 1.
      {BLOCK_TYPE_AND_EDGE, {{1, 1, 1, 0}, {1, 1, 1, 1}, {1, 1, 1, 1}, {0, 1, 1, 1}, {1, 1, 1, 1}}, {0, 1, 0, 0, 1}},
      // NAND(Edge): the pass in which the AND falls to 0.
      {BLOCK_TYPE_NAND_EDGE, {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 0, 1, 1}, {1, 0, 1, 1}, {0, 0, 1, 1}}, {0, 0, 1, 0, 0}},
  };
  for (const Case& c : cases) {
    GateRig rig(c.nType, 4);
    for (size_t s = 0; s < c.steps.size(); ++s) {
      for (int i = 0; i < 4; ++i) rig.in[i]->m_nOutput = c.steps[s][i];
      rig.sim.Pass();
      EXPECT_EQ(rig.gate->m_nOutput, c.outputs[s]) << "type " << c.nType << " step " << s;
    }
  }
}

TEST(Relays, LatchingRelayResetWins) {
  GateRig rig(BLOCK_TYPE_LR, 2);  // set, reset
  const int script[][3] = {{1, 0, 1}, {0, 0, 1}, {0, 1, 0}, {1, 1, 0}, {1, 0, 1}};
  for (const auto& s : script) EXPECT_EQ(rig.Step({s[0], s[1]}), s[2]) << s[0] << s[1];
}

TEST(Relays, PulseRelayTogglesOnTriggerEdgesAndHonoursPriority) {
  GateRig rig(BLOCK_TYPE_PR, 3);  // trigger, set, reset
  EXPECT_EQ(rig.Step({1, 0, 0}), 1);
  EXPECT_EQ(rig.Step({1, 0, 0}), 1);  // no edge
  EXPECT_EQ(rig.Step({0, 0, 0}), 1);
  EXPECT_EQ(rig.Step({1, 0, 0}), 0);
  EXPECT_EQ(rig.Step({0, 1, 1}), 0);  // reset priority
  rig.gate->m_nOptO = 1;
  EXPECT_EQ(rig.Step({0, 1, 1}), 1);  // set priority
  EXPECT_EQ(rig.Step({1, 1, 0}), 1);  // an edge while set is 1 does not toggle
}

TEST(ShiftRegister, ShiftsOnTriggerEdgesIntoTheSharedRegister) {
  GateRig rig(BLOCK_TYPE_SREG, 3);  // data, trigger, direction
  rig.gate->m_nOptN = 1;
  rig.gate->m_nOptM = 3;
  CBlockObj* bit17 = rig.sim.Put(BLOCK_TYPE_SHIFT, 1017);  // register 1, bit 1
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(rig.Step({1, 1, 0}), i == 3 ? 1 : 0);
    rig.Step({1, 0, 0});
  }
  EXPECT_EQ(g_awShiftRegister[1], 0x000F);
  EXPECT_EQ(bit17->m_nOutput, 1);
  rig.Step({0, 1, 1});  // right: a zero enters at bit 15 from the data input
  EXPECT_EQ(g_awShiftRegister[1], 0x0007);
  EXPECT_EQ(rig.gate->m_nOutput, 0);
}

TEST(BooleanFunction, TruthTableIndexedByTheInputs) {
  GateRig rig(BLOCK_TYPE_BOOLEAN, 4);
  rig.gate->m_nOptN = 0x8000;
  EXPECT_EQ(rig.Step({1, 1, 1, 1}), 1);
  EXPECT_EQ(rig.Step({1, 1, 1, 0}), 0);
  rig.gate->m_nOptN = 0x0002;  // index 1: only input 3 on
  EXPECT_EQ(rig.Step({0, 0, 0, 1}), 1);
}

TEST(TriggerDateTime, CapturesTheSimulatedTimeOnATriggerEdge) {
  GateRig rig(BLOCK_TYPE_TDT, 2);
  const SYSTEMTIME t = MakeTime(2019, 5, 7, 8, 9, 10);
  rig.sim.clock()->SetSimTime(&t);
  EXPECT_EQ(rig.Step({1, 0}), 1);
  EXPECT_EQ(std::u16string(rig.gate->m_strValueText.GetString()), u"190507080910");
  EXPECT_EQ(rig.Step({0, 1}), 0);
  EXPECT_TRUE(rig.gate->m_strValueText.IsEmpty());
}

TEST(IoBlocks, OutputsFlagsAndConstants) {
  SimDoc sim;
  CBlockObj* notGate = sim.Add(BLOCK_TYPE_NOT);  // open input: output 0
  CBlockObj* q1 = sim.Add(BLOCK_TYPE_OUT);
  sim.Wire(notGate, BLOCK_FIRST_OUTPUT, q1, 0);
  CBlockObj* high = sim.Add(BLOCK_TYPE_HIGH);
  CBlockObj* q2 = sim.Add(BLOCK_TYPE_OUT);
  sim.Wire(high, BLOCK_FIRST_OUTPUT, q2, 0);
  q2->m_bPinInvert[0] = 1;  // not applied by an output
  CBlockObj* flag = sim.Add(BLOCK_TYPE_FLAG);  // open input
  CBlockObj* q3 = sim.Add(BLOCK_TYPE_OUT);
  q3->m_nSrcId[0] = 9876;  // names no block
  sim.Enter();
  sim.Pass();
  EXPECT_EQ(q1->m_nOutput, 0);
  EXPECT_EQ(q2->m_nOutput, 1);
  EXPECT_EQ(flag->m_nOutput, 0);
  EXPECT_EQ(q3->m_nOutput, 0);
}

// A window host that counts the panel updates the blocks ask for.
class PanelCounter : public CSimulationHost {
 public:
  CSimClock* GetSimClock() override { return &m_clock; }
  CSimControlState* GetSimControlState() override { return &m_control; }
  void OnSimulationEntered(CFenraView*) override {}
  void OnSimulationLeft(CFenraView*) override {}
  void UpdateInputControl(CBlockObj* b) override { ++m_nInputs[b]; }
  void UpdateOutputControl(CBlockObj* b) override { ++m_nOutputs[b]; }
  CSimClock m_clock;
  CSimControlState m_control;
  std::map<CBlockObj*, int> m_nInputs, m_nOutputs;
};

// The Outputs panel hears of an output the pass it changes, and only then;
// the Inputs panel control follows a switched input or a new value.
TEST(IoBlocks, PanelsFollowInTheStepOfTheChange) {
  SimDoc sim;
  PanelCounter host;
  sim.view.SetSimulationHost(&host);
  CBlockObj* in = sim.Add(BLOCK_TYPE_IN);
  CBlockObj* number = sim.Add(BLOCK_TYPE_IN);
  number->m_nOptP = 3;  // shows its value
  CBlockObj* q = sim.Add(BLOCK_TYPE_OUT);
  sim.Wire(in, BLOCK_FIRST_OUTPUT, q, 0);
  CBlockObj* ai = sim.Add(BLOCK_TYPE_ANALOGIN);
  CBlockObj* aq = sim.Add(BLOCK_TYPE_ANALOGOUT);
  CBlockObj* am = sim.Add(BLOCK_TYPE_ANALOGFLAG);
  sim.Wire(ai, BLOCK_FIRST_OUTPUT, aq, 0);
  sim.Wire(ai, BLOCK_FIRST_OUTPUT, am, 0);
  sim.Enter();
  sim.Pass(2);
  host.m_nInputs.clear();
  host.m_nOutputs.clear();

  in->m_nOutput = 1;  // the Inputs panel switches I1 on
  in->m_bPinChanged[BLOCK_FIRST_OUTPUT] = 1;
  number->m_nSimValue = 12;
  ai->m_nAnalogValue = 500;
  ai->m_nSimValue = 50;
  sim.Pass();
  EXPECT_EQ(q->m_nOutput, 1);
  EXPECT_EQ(host.m_nOutputs[q], 1);
  EXPECT_EQ(host.m_nInputs[in], 1);
  EXPECT_EQ(in->m_bPinChanged[BLOCK_FIRST_OUTPUT], 0);
  EXPECT_EQ(host.m_nInputs[number], 1);
  EXPECT_EQ(static_cast<CBlockIn*>(number)->m_nShownValue, 12);
  EXPECT_EQ(host.m_nInputs[ai], 1);
  EXPECT_EQ(aq->m_nAnalogValue, 500);
  EXPECT_EQ(host.m_nOutputs[aq], 1);
  EXPECT_EQ(aq->m_bPinChanged[0], 0);
  EXPECT_EQ(am->m_nAnalogValue, 500);
  EXPECT_EQ(am->m_bPinChanged[0], 1);  // a flag has no panel: its changed flag stays

  sim.Pass(3);
  EXPECT_EQ(host.m_nOutputs[q], 1);
  EXPECT_EQ(host.m_nOutputs[aq], 1);
  EXPECT_EQ(host.m_nInputs[in] + host.m_nInputs[number] + host.m_nInputs[ai], 3);
  sim.Leave();
  sim.view.SetSimulationHost(nullptr);
}

TEST(IoBlocks, AnalogOutputFollowsAnAnalogInput) {
  SimDoc sim;
  CBlockObj* ai = sim.Add(BLOCK_TYPE_ANALOGIN);
  CBlockObj* aq = sim.Add(BLOCK_TYPE_ANALOGOUT);
  sim.Wire(ai, BLOCK_FIRST_OUTPUT, aq, 0);
  sim.Enter();
  ai->m_nAnalogValue = 500;
  sim.Pass();
  EXPECT_EQ(aq->m_nAnalogValue, 500);
  EXPECT_EQ(aq->m_nOutput, 0);
}

}  // namespace
