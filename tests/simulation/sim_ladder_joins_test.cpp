// Ladder diagrams: an input where several wires meet (parallel branches)
// reads the OR of the blocks wired to it, pass by pass, whichever wire was
// drawn last and whichever way the wires were drawn; connector pairs are
// seen through. Function block diagrams keep reading the pin's entry alone.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "blocks/BlockTypes.h"
#include "support/simulation/ReferenceProgram.h"
#include "support/simulation/SimTestDoc.h"

using simtest::SimDoc;

namespace {

constexpr int kFirstInput = 100;  // I1
constexpr int kQ1 = 600;
constexpr int kM1 = 1316;

// A ladder program of make and break contacts on inputs, relay coils and
// connector pairs, numbered so that the contacts of a rung come in rung order.
class LadderRig {
 public:
  LadderRig() : bus(sim.PowerBus()) {}

  CBlockObj* Input(int n) {  // In, n from 1
    for (CBlockObj* b : inputs)
      if (b->m_nId == kFirstInput + n - 1) return b;
    inputs.push_back(sim.Put(BLOCK_TYPE_IN, kFirstInput + n - 1));
    return inputs.back();
  }
  CBlockObj* Make(int nInput) { return sim.Put(BLOCK_TYPE_MAKE, nMake++, Input(nInput)->m_nId); }
  // Make contacts of I1..Ik.
  std::vector<CBlockObj*> Makes(int k) {
    std::vector<CBlockObj*> v;
    for (int i = 1; i <= k; ++i) v.push_back(Make(i));
    return v;
  }
  CBlockObj* Break(int nInput) { return sim.Put(BLOCK_TYPE_BREAK, nBreak++, Input(nInput)->m_nId); }
  // A make contact of a coil.
  CBlockObj* MakeOf(CBlockObj* coil) { return sim.Put(BLOCK_TYPE_MAKE, nMake++, coil->m_nId); }
  CBlockObj* Coil(int nLink) { return sim.Put(BLOCK_TYPE_RELAYCOIL, nCoil++, nLink); }

  // A wire from an output to input pin 0, drawn from the output.
  void Wire(CBlockObj* from, CBlockObj* to) { sim.Wire(from, BLOCK_FIRST_OUTPUT, to, 0); }
  // The same wire drawn the other way: begun at the input, ended on the output.
  void WireBack(CBlockObj* from, CBlockObj* to) {
    auto* pLine = new CConnectLineObj;
    pLine->m_pSrcBlock = to;
    pLine->m_pDstBlock = from;
    pLine->m_nSrcId = to->m_nId;
    pLine->m_nDstId = from->m_nId;
    pLine->m_nSrcPin = 0;
    pLine->m_nDstPin = BLOCK_FIRST_OUTPUT;
    to->m_nSrcId[0] = from->m_nId;
    from->m_nSrcId[BLOCK_FIRST_OUTPUT] = to->m_nId;
    sim.doc.AddLine(pLine);
  }

  // Contacts each fed from the power bus, joining at input 0 of pJoin.
  void Parallel(std::initializer_list<CBlockObj*> contacts, CBlockObj* pJoin) {
    for (CBlockObj* c : contacts) {
      Wire(bus, c);
      Wire(c, pJoin);
    }
  }

  // Switches input n as the Inputs panel does: its contacts follow at once.
  void Set(int n, int nValue) {
    CBlockObj* in = Input(n);
    in->m_nOutput = nValue;
    in->UpdateContacts();
  }
  // Inputs 1..k from the bits of a pattern (bit 0 is I1).
  void SetAll(int k, unsigned nBits) {
    for (int i = 0; i < k; ++i) Set(i + 1, static_cast<int>((nBits >> i) & 1));
  }

  SimDoc sim{LANGUAGE_LAD};
  CBlockObj* bus;
  std::vector<CBlockObj*> inputs;
  int nMake = 12000;
  int nBreak = 15000;
  int nCoil = 21000;
};

// Input patterns walked up and down again, so that every combination is
// reached from several others (one input or many changing at once).
std::vector<unsigned> UpAndDown(int k) {
  std::vector<unsigned> v;
  for (unsigned b = 0; b < (1u << k); ++b) v.push_back(b);
  for (unsigned b = (1u << k); b-- > 0;) v.push_back(b);
  v.push_back((1u << k) - 1);
  v.push_back(0);
  return v;
}

}  // namespace

TEST(LadderJoins, ParallelContactsIntoACoilTakeTheOr) {
  for (int k : {2, 4}) {
    for (bool bBackwards : {false, true}) {
      SCOPED_TRACE(::testing::Message() << k << " contacts" << (bBackwards ? ", wires drawn from the coil" : ""));
      LadderRig rig;
      CBlockObj* q1 = rig.Coil(kQ1);
      for (int i = 1; i <= k; ++i) {
        CBlockObj* make = rig.Make(i);
        rig.Wire(rig.bus, make);
        if (bBackwards) rig.WireBack(make, q1);
        else rig.Wire(make, q1);
      }
      rig.sim.Enter();
      rig.sim.Pass();
      EXPECT_EQ(q1->m_nOutput, 0);
      for (unsigned bits : UpAndDown(k)) {
        rig.SetAll(k, bits);
        rig.sim.Pass();
        EXPECT_EQ(q1->m_nOutput, bits != 0 ? 1 : 0) << "inputs " << bits;
      }
    }
  }
}

// (I1 make || M1 make) -- I2 break -- coil M1, with the branch wires into the
// break contact drawn in either order.
TEST(LadderJoins, SelfHoldingLatchInBothWireOrders) {
  for (bool bHoldWireLast : {false, true}) {
    SCOPED_TRACE(bHoldWireLast ? "hold wire drawn last" : "set wire drawn last");
    LadderRig rig;
    CBlockObj* m1 = rig.Coil(kM1);
    CBlockObj* set = rig.Make(1);
    CBlockObj* hold = rig.MakeOf(m1);
    CBlockObj* reset = rig.Break(2);
    rig.Wire(rig.bus, set);
    rig.Wire(rig.bus, hold);
    if (bHoldWireLast) {
      rig.Wire(set, reset);
      rig.Wire(hold, reset);
    } else {
      rig.Wire(hold, reset);
      rig.Wire(set, reset);
    }
    rig.Wire(reset, m1);
    rig.sim.Enter();

    struct Step {
      const char* what;
      int i1, i2;
      int m1;
    } steps[] = {
        {"idle", 0, 0, 0},           {"set", 1, 0, 1},
        {"hold", 0, 0, 1},           {"still held", 0, 0, 1},
        {"reset", 0, 1, 0},          {"reset released", 0, 0, 0},
        {"set again", 1, 0, 1},      {"reset while set held", 1, 1, 0},
        {"reset released, set held", 1, 0, 1}, {"set released", 0, 0, 1},
        {"reset at last", 0, 1, 0},  {"stays off", 0, 0, 0},
    };
    for (const Step& s : steps) {
      rig.Set(1, s.i1);
      rig.Set(2, s.i2);
      rig.sim.Pass();
      EXPECT_EQ(m1->m_nOutput, s.m1) << s.what;
      rig.sim.Pass();  // and it stays so
      EXPECT_EQ(m1->m_nOutput, s.m1) << s.what << ", next pass";
    }
  }
}

// I1 -- (I2 || I3) -- I4 -- Q1: the join sits in front of a contact.
TEST(LadderJoins, JoinInFrontOfAContactInTheMiddleOfARung) {
  LadderRig rig;
  CBlockObj* q1 = rig.Coil(kQ1);
  const std::vector<CBlockObj*> c = rig.Makes(4);
  rig.Wire(rig.bus, c[0]);
  rig.Wire(c[0], c[1]);
  rig.Wire(c[0], c[2]);
  rig.Wire(c[2], c[3]);
  rig.Wire(c[1], c[3]);
  rig.Wire(c[3], q1);
  rig.sim.Enter();
  for (unsigned bits : UpAndDown(4)) {
    rig.SetAll(4, bits);
    rig.sim.Pass();
    const bool i1 = bits & 1, i2 = bits & 2, i3 = bits & 4, i4 = bits & 8;
    EXPECT_EQ(c[3]->m_nPinValue[0], i1 && (i2 || i3) ? 1 : 0) << "inputs " << bits;
    EXPECT_EQ(q1->m_nOutput, i1 && (i2 || i3) && i4 ? 1 : 0) << "inputs " << bits;
  }
}

// Connector pairs are seen through: branches joining at the sending
// connector, and a branch through a pair joining another at the coil. The
// pairs come after the coils in a pass, so a coil behind one follows a pass
// later.
TEST(LadderJoins, JoinsThroughAConnectorPair) {
  LadderRig rig;
  CBlockObj* q1 = rig.Coil(kQ1);      // (I1 || I2) -> pair 1 -> Q1
  CBlockObj* q2 = rig.Coil(kQ1 + 1);  // I3 -> Q2, and I4 -> pair 2 -> Q2
  const std::vector<CBlockObj*> c = rig.Makes(4);
  CBlockObj* send1 = rig.sim.Put(BLOCK_TYPE_MALE, 5000);
  CBlockObj* recv1 = rig.sim.Put(BLOCK_TYPE_FEMALE, 7000);
  CBlockObj* send2 = rig.sim.Put(BLOCK_TYPE_MALE, 5001);
  CBlockObj* recv2 = rig.sim.Put(BLOCK_TYPE_FEMALE, 7001);
  rig.Parallel({c[0], c[1]}, send1);
  rig.Wire(recv1, q1);
  rig.Wire(rig.bus, c[3]);
  rig.Wire(c[3], send2);
  rig.Wire(recv2, q2);
  rig.Wire(rig.bus, c[2]);
  rig.Wire(c[2], q2);
  rig.sim.Enter();
  for (unsigned bits : UpAndDown(4)) {
    rig.SetAll(4, bits);
    rig.sim.Pass(2);
    const bool i1 = bits & 1, i2 = bits & 2, i3 = bits & 4, i4 = bits & 8;
    EXPECT_EQ(send1->m_nPinValue[0], i1 || i2 ? 1 : 0) << "inputs " << bits;
    EXPECT_EQ(recv1->m_nOutput, i1 || i2 ? 1 : 0) << "inputs " << bits;
    EXPECT_EQ(q1->m_nOutput, i1 || i2 ? 1 : 0) << "inputs " << bits;
    EXPECT_EQ(q2->m_nOutput, i3 || i4 ? 1 : 0) << "inputs " << bits;
  }
  // Pass by pass: the receiving connector follows in the pass, its coil in the next.
  rig.SetAll(4, 0);
  rig.sim.Pass(2);
  rig.Set(2, 1);
  rig.sim.Pass();
  EXPECT_EQ(recv1->m_nOutput, 1);
  EXPECT_EQ(q1->m_nOutput, 0);
  rig.sim.Pass();
  EXPECT_EQ(q1->m_nOutput, 1);
}

// (I1 make || I2 break) -- Q1.
TEST(LadderJoins, BreakContactInOneBranch) {
  LadderRig rig;
  CBlockObj* q1 = rig.Coil(kQ1);
  rig.Parallel({rig.Make(1), rig.Break(2)}, q1);
  rig.sim.Enter();
  rig.sim.Pass();
  EXPECT_EQ(q1->m_nOutput, 1);  // I2 open: its break contact conducts
  for (unsigned bits : UpAndDown(2)) {
    rig.SetAll(2, bits);
    rig.sim.Pass();
    const bool i1 = bits & 1, i2 = bits & 2;
    EXPECT_EQ(q1->m_nOutput, i1 || !i2 ? 1 : 0) << "inputs " << bits;
  }
}

// The inversion of the input applies to the OR; outside a pass (no view) the
// same value is found by a walk over the wires.
TEST(LadderJoins, InversionAppliesToTheOrAndStepsWithoutAViewAgree) {
  LadderRig rig;
  CBlockObj* q1 = rig.Coil(kQ1);
  rig.Parallel({rig.Make(1), rig.Make(2)}, q1);
  q1->m_bPinInvert[0] = TRUE;
  rig.sim.Enter();
  rig.sim.Pass();
  EXPECT_EQ(q1->m_nOutput, 1);
  rig.Set(1, 1);
  rig.sim.Pass();
  EXPECT_EQ(q1->m_nOutput, 0);
  rig.Set(1, 0);
  rig.Set(2, 1);
  rig.sim.Pass();
  EXPECT_EQ(q1->m_nOutput, 0);
  rig.Set(2, 0);
  q1->ReadInputs(nullptr);
  EXPECT_EQ(q1->m_nPinValue[0], 1);
  rig.Set(1, 1);
  q1->ReadInputs(nullptr);
  EXPECT_EQ(q1->m_nPinValue[0], 0);
}

// A function block diagram is unchanged: an input that a damaged file gives
// two wires reads the block its entry names.
TEST(LadderJoins, FunctionBlockDiagramsReadTheEntryAlone) {
  SimDoc sim;
  CBlockObj* i1 = sim.Put(BLOCK_TYPE_IN, 100);
  CBlockObj* i2 = sim.Put(BLOCK_TYPE_IN, 101);
  CBlockObj* gate = sim.Put(BLOCK_TYPE_OR, 9000);
  sim.Wire(i1, BLOCK_FIRST_OUTPUT, gate, 0);
  sim.Wire(i2, BLOCK_FIRST_OUTPUT, gate, 0);  // the entry names I2
  sim.Enter();
  i1->m_nOutput = 1;
  sim.Pass();
  EXPECT_EQ(gate->m_nPinValue[0], 0);
  i2->m_nOutput = 1;
  sim.Pass();
  EXPECT_EQ(gate->m_nPinValue[0], 1);
}

// The benchmark's program of parallel branches: driven by the reference
// input pattern, coils are set, and some hold through their own contact while
// both of their input contacts are open.
TEST(LadderJoins, ParallelReferenceProgramLatches) {
  SimDoc sim(LANGUAGE_LAD);
  const int n = simtest::BuildReferenceLadderParallel(sim, 1000);
  EXPECT_EQ(n, 996);
  EXPECT_EQ(sim.doc.m_lineList.GetCount(), 166 * 8);
  sim.Enter();
  int nHeld = 0;
  int nSet = 0;
  for (int nPass = 0; nPass < 200; ++nPass) {
    simtest::DriveReferenceInputs(sim, nPass);
    sim.Tick();
    for (int r = 0; r < 166; ++r) {
      CBlockObj* coil = sim.doc.FindBlockByNumber(21000 + r);
      CBlockObj* series = sim.doc.FindBlockByNumber(18000 + r);
      CBlockObj* b = sim.doc.FindBlockByNumber(12001 + 3 * r);
      ASSERT_NE(coil, nullptr);
      if (!coil->m_nOutput) continue;
      ++nSet;
      if (!series->m_nOutput && !b->m_nOutput) ++nHeld;
    }
  }
  EXPECT_GT(nSet, 0);
  EXPECT_GT(nHeld, 0);
}
