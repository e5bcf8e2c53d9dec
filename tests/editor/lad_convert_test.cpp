// LAD Convert to FBD: the converted diagram's blocks and, for a set of ladder
// programs, the same outputs as the ladder program in every cycle.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "blocks/BlockComm.h"
#include "blocks/BlockFactory.h"
#include "blocks/BlockLadder.h"
#include "blocks/ConnectLine.h"
#include "blocks/PowerBus.h"
#include "document/DocFile.h"
#include "platform/ui/Resource.h"
#include "platform/ui/WinApp.h"
#include "res/ResourceScripts.h"
#include "messagetext/core/Widget.h"
#include "support/sheet/HeldBySheet.h"
#include "support/simulation/SimTestDoc.h"

using simtest::SimDoc;

namespace {

// A ladder program written element by element.
class Ladder {
 public:
  Ladder() { sim.doc.m_nLanguage = LANGUAGE_LAD; }
  // A make (or break) contact on input I(n + 1).
  CBlockObj* Contact(int n, bool bBreak = false) {
    return sim.Put(bBreak ? BLOCK_TYPE_BREAK : BLOCK_TYPE_MAKE, (bBreak ? 15000 : 12000) + m_nNext++, 100 + n);
  }
  // A coil (or inverted output) on output Q(n + 1).
  CBlockObj* Coil(int n, bool bInverted = false) {
    return sim.Put(bInverted ? BLOCK_TYPE_INVOUT : BLOCK_TYPE_RELAYCOIL, 21000 + m_nNext++, 600 + n);
  }
  void Wire(CBlockObj* a, CBlockObj* b) { sim.Wire(a, BLOCK_FIRST_OUTPUT, b, 0); }
  void Bus(CBlockObj* b) { sim.Wire(sim.PowerBus(), BLOCK_FIRST_OUTPUT, b, 0); }
  // A chain bus - c1 - c2 ... - last.
  void Series(std::initializer_list<CBlockObj*> chain) {
    CBlockObj* prev = nullptr;
    for (CBlockObj* b : chain) {
      if (prev) Wire(prev, b);
      else Bus(b);
      prev = b;
    }
  }

  SimDoc sim{LANGUAGE_LAD};

 private:
  int m_nNext = 0;
};

// The block feeding input nPin, looked up through a connector pair.
int SourceThroughPair(const CFenraDoc& doc, const CBlockObj* b, int nPin) {
  const int n = b->m_nSrcId[nPin];
  const CBlockObj* s = doc.FindBlockByNumber(n);
  if (s && s->m_nType == BLOCK_TYPE_FEMALE) {
    const CBlockObj* m = doc.FindBlockByNumber(n - CONNECTOR_PARTNER_OFFSET);
    return m ? m->m_nSrcId[0] : 0;
  }
  return n;
}

int CountType(const CFenraDoc& doc, int nType) {
  int n = 0;
  for (CObject* o : doc.m_blockList)
    if (static_cast<CBlockObj*>(o)->m_nType == nType) ++n;
  return n;
}

// The ladder program and its conversion run with the same seeded input
// sequence (one simulation at a time, as in the program); in every step
// every coil's output must equal its output block's.
// Answers how many times an output of the ladder program was on.
int ExpectSameOutputsFor(Ladder& lad, const std::vector<std::vector<int>>& inputs, const std::string& label) {
  SimDoc fbd;
  fbd.view.ConvertLadToFbd(&lad.sim.doc);
  std::vector<CBlockObj*> coils;
  for (CObject* o : lad.sim.doc.m_blockList) {
    auto* b = static_cast<CBlockObj*>(o);
    if (b->m_nType == BLOCK_TYPE_RELAYCOIL || b->m_nType == BLOCK_TYPE_INVOUT) coils.push_back(b);
  }
  const int nCycles = static_cast<int>(inputs.size());
  const int nInputs = inputs.empty() ? 0 : static_cast<int>(inputs[0].size());

  // The ladder evaluates its elements in number order, so a change can take
  // one pass per element of a rung to reach the coil: every input step is
  // held for one cycle and as many further passes, then the outputs compared.
  const int nSettle = static_cast<int>(lad.sim.doc.m_blockList.GetCount());
  std::vector<std::vector<int>> expected;
  int nOn = 0;
  lad.sim.Enter();
  for (const auto& in : inputs) {
    for (CObject* o : lad.sim.doc.m_blockList) {
      auto* c = static_cast<CBlockObj*>(o);
      if (c->m_nType != BLOCK_TYPE_MAKE && c->m_nType != BLOCK_TYPE_BREAK) continue;
      if (c->m_nLinkId < 100 || c->m_nLinkId >= 100 + nInputs) continue;
      const int v = in[c->m_nLinkId - 100];
      const int closed = c->m_nType == BLOCK_TYPE_BREAK ? 1 - v : v;
      c->m_nContactState = closed;  // as a click on the input does
      if (c->m_nPinValue[0] != 0) c->m_nOutput = closed;
    }
    lad.sim.Tick();
    lad.sim.Pass(nSettle);
    std::vector<int> outs;
    for (CBlockObj* coil : coils) outs.push_back(coil->m_nOutput), nOn += coil->m_nOutput;
    expected.push_back(outs);
  }
  lad.sim.Leave();

  fbd.Enter();
  for (int cycle = 0; cycle < nCycles; ++cycle) {
    for (int n = 0; n < nInputs; ++n)
      if (CBlockObj* b = fbd.doc.FindBlockByNumber(100 + n)) b->m_nOutput = inputs[cycle][n];
    fbd.Tick();
    fbd.Pass(nSettle);
    for (size_t k = 0; k < coils.size(); ++k) {
      const CBlockObj* out = fbd.doc.FindBlockByNumber(coils[k]->m_nLinkId);
      if (!out) ADD_FAILURE() << "no block for output " << coils[k]->m_nLinkId;
      if (!out) return nOn;
      auto bits = [&](int c) {
        std::string t;
        for (int v : inputs[static_cast<size_t>(c)]) t += static_cast<char>('0' + v);
        return t;
      };
      if (out->m_nOutput != expected[cycle][k]) ADD_FAILURE()
          << label << " cycle " << cycle << " output " << coils[k]->m_nLinkId << " in " << bits(cycle)
          << " prev " << (cycle ? bits(cycle - 1) : std::string("-"));
      if (out->m_nOutput != expected[cycle][k]) return nOn;
    }
  }
  return nOn;
}

int ExpectSameOutputs(Ladder& lad, unsigned seed, int nInputs, int nCycles = 60) {
  std::mt19937 rng(seed);
  std::vector<std::vector<int>> inputs(nCycles, std::vector<int>(nInputs));
  for (auto& cycle : inputs)
    for (int& v : cycle) v = static_cast<int>(rng() & 1);
  return ExpectSameOutputsFor(lad, inputs, "seed " + std::to_string(seed));
}

// Every combination of n inputs, each one step after every combination.
std::vector<std::vector<int>> EveryCombination(int nInputs) {
  std::vector<std::vector<int>> steps;
  const int n = 1 << nInputs;
  auto bits = [nInputs](int v) {
    std::vector<int> in(static_cast<size_t>(nInputs));
    for (int i = 0; i < nInputs; ++i) in[static_cast<size_t>(i)] = (v >> i) & 1;
    return in;
  };
  for (int a = 0; a < n; ++a)
    for (int b = 0; b < n; ++b) steps.push_back(bits(a)), steps.push_back(bits(b));
  return steps;
}

}  // namespace

TEST(LadConvert, OneRungBecomesAnInputWiredToAnOutput) {
  Ladder lad;
  lad.Series({lad.Contact(0), lad.Coil(0)});
  SimDoc fbd;
  fbd.view.ConvertLadToFbd(&lad.sim.doc);
  EXPECT_EQ(fbd.doc.m_nLanguage, LANGUAGE_FBD);
  const CBlockObj* in = fbd.doc.FindBlockByNumber(100);
  const CBlockObj* out = fbd.doc.FindBlockByNumber(600);
  ASSERT_NE(in, nullptr);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(in->m_nType, BLOCK_TYPE_IN);
  EXPECT_EQ(in->m_nLinkId, 0);
  EXPECT_EQ(out->m_nType, BLOCK_TYPE_OUT);
  EXPECT_EQ(out->m_nSrcId[0], 100);
  EXPECT_EQ(fbd.doc.m_blockList.GetCount(), 2);
  ASSERT_EQ(fbd.doc.m_lineList.GetCount(), 1);
  auto* line = static_cast<CConnectLineObj*>(fbd.doc.m_lineList.GetHead());
  EXPECT_EQ(line->m_pSrcBlock, in);
  EXPECT_EQ(line->m_pDstBlock, out);
  EXPECT_LT(in->m_ptPos.x, out->m_ptPos.x);  // laid out in columns, sources to the left
  EXPECT_EQ(in->m_ptPos.y, out->m_ptPos.y);
  // The ladder program is unchanged.
  EXPECT_EQ(lad.sim.doc.m_blockList.GetCount(), 2);
  EXPECT_EQ(lad.sim.doc.m_lineList.GetCount(), 2);
  EXPECT_EQ(lad.sim.doc.m_nLanguage, LANGUAGE_LAD);
}

// The bytes of a document as it would be saved.
std::vector<BYTE> Saved(CFenraDoc& doc) {
  CMemFile f;
  WriteDocument(doc, f);
  return f.Detach();
}

// Two contacts in series need an AND gate: with no function-block number
// left the conversion is refused with its reason, the new diagram stays empty
// and the ladder program is as it was; with one number left it converts.
TEST(LadConvert, NoNumberLeftForAGateRefusesTheConversion) {
  CTestAnswers::Enable(true);
  if (AfxLoadString(336).IsEmpty())
    for (const char* const* p = FenraResourceScripts(); *p; ++p) AfxGetResources().LoadScript(*p, nullptr);
  for (const bool bOneLeft : {false, true}) {
    SCOPED_TRACE(bOneLeft ? "one number left" : "no number left");
    CTestAnswers::Reset();
    Ladder lad;
    for (int n = FIRST_FUNCTION_BLOCK_NUMBER; n <= LAST_FUNCTION_BLOCK_NUMBER - (bOneLeft ? 1 : 0); ++n)
      lad.sim.Put(BLOCK_TYPE_DPR, n);
    lad.Series({lad.Contact(0), lad.Contact(1), lad.Coil(0)});
    const std::vector<BYTE> before = Saved(lad.sim.doc);
    SimDoc fbd;
    CString why;
    const BOOL bConverted = fbd.view.ConvertLadToFbd(&lad.sim.doc, &why);
    EXPECT_EQ(Saved(lad.sim.doc), before);
    // The reason goes to the caller, which shows it: the conversion itself
    // opens no box (nobody may be there to answer it).
    EXPECT_TRUE(CTestAnswers::Shown(CModalRecord::MessageBox).empty());
    if (bOneLeft) {
      EXPECT_TRUE(bConverted);
      EXPECT_TRUE(why.IsEmpty()) << why.ToUtf8();
      EXPECT_EQ(CountType(fbd.doc, BLOCK_TYPE_AND), 1);
      const CBlockObj* out = fbd.doc.FindBlockByNumber(600);
      ASSERT_NE(out, nullptr);
      EXPECT_EQ(out->m_nSrcId[0], LAST_FUNCTION_BLOCK_NUMBER);
    } else {
      EXPECT_FALSE(bConverted);
      EXPECT_NE(why.Find(u"1024"), -1) << why.ToUtf8();
      EXPECT_TRUE(fbd.doc.m_blockList.IsEmpty());
      EXPECT_TRUE(fbd.doc.m_lineList.IsEmpty());
      EXPECT_FALSE(fbd.doc.IsModified());
    }
  }
  CTestAnswers::Reset();
  CTestAnswers::Enable(false);
}

// A contact on a coil the ladder no longer has (the coil was deleted) would
// become a constant where the contact is drawn: the conversion is refused
// with a reason naming the contact, and no diagram is made.
TEST(LadConvert, AContactOnACoilTheLadderNoLongerHasRefusesTheConversion) {
  CTestAnswers::Enable(true);
  CTestAnswers::Reset();
  if (AfxLoadString(336).IsEmpty())
    for (const char* const* p = FenraResourceScripts(); *p; ++p) AfxGetResources().LoadScript(*p, nullptr);
  Ladder lad;
  CBlockObj* onCoil = lad.Contact(0);
  lad.Series({onCoil, lad.Coil(0)});
  onCoil->m_nLinkId = 21005;   // a coil's number no element holds
  onCoil->m_ptPos = {40, 80};
  SimDoc fbd;
  CString why;
  EXPECT_FALSE(fbd.view.ConvertLadToFbd(&lad.sim.doc, &why));
  EXPECT_TRUE(CTestAnswers::Shown(CModalRecord::MessageBox).empty());
  // Named by the label the diagram draws on it.
  EXPECT_EQ(why.ToUtf8(), "I20905 [Make contact] reads an operand that no element of this program carries");
  EXPECT_TRUE(fbd.doc.m_blockList.IsEmpty());
  CTestAnswers::Reset();
  CTestAnswers::Enable(false);
}

// A layout taller than a page grows the sheet and its page counts together.
TEST(LadConvert, ATallLayoutGrowsThePageCountsWithTheSheet) {
  Ladder lad;
  for (int i = 0; i < 30; ++i) lad.Series({lad.Contact(i % 16), lad.Coil(i)});
  SimDoc fbd;
  fbd.doc.m_sizePage = {1024, 768};
  ASSERT_TRUE(fbd.view.ConvertLadToFbd(&lad.sim.doc));
  EXPECT_GT(fbd.doc.m_nPageLayout[1], 1);
  EXPECT_EQ(fbd.doc.m_rcDiagram.bottom, 768 * fbd.doc.m_nPageLayout[1]);
  EXPECT_EQ(fbd.doc.m_rcDiagram.right, 1024 * fbd.doc.m_nPageLayout[0]);
}

TEST(LadConvert, SeriesContactsShareOneAndGateAndInputsAreShared) {
  Ladder lad;
  lad.Series({lad.Contact(0), lad.Contact(1), lad.Contact(2), lad.Coil(0)});
  lad.Series({lad.Contact(0), lad.Coil(1)});  // a second contact on I1
  SimDoc fbd;
  fbd.view.ConvertLadToFbd(&lad.sim.doc);
  EXPECT_EQ(CountType(fbd.doc, BLOCK_TYPE_AND), 1);
  EXPECT_EQ(CountType(fbd.doc, BLOCK_TYPE_IN), 3);
  const CBlockObj* q1 = fbd.doc.FindBlockByNumber(600);
  ASSERT_NE(q1, nullptr);
  const CBlockObj* gate = fbd.doc.FindBlockByNumber(q1->m_nSrcId[0]);
  ASSERT_NE(gate, nullptr);
  EXPECT_EQ(gate->m_nType, BLOCK_TYPE_AND);
  EXPECT_EQ(gate->m_nSrcId[0], 100);
  EXPECT_EQ(gate->m_nSrcId[1], 101);
  EXPECT_EQ(gate->m_nSrcId[2], 102);
  // The wire from I1 to Q2 crosses the blocks between them: it has become
  // a connector pair.
  EXPECT_EQ(SourceThroughPair(fbd.doc, fbd.doc.FindBlockByNumber(601), 0), 100);
}

TEST(LadConvert, BreakContactsAndInvertedOutputs) {
  Ladder lad;
  lad.Series({lad.Contact(0, true), lad.Coil(0)});                    // NOT between I1 and Q1
  lad.Series({lad.Contact(1), lad.Contact(2, true), lad.Coil(1)});    // an inverted AND input
  CBlockObj* inv = lad.Coil(2, true);
  lad.Bus(inv);                                                       // High - NOT - Q3
  SimDoc fbd;
  fbd.view.ConvertLadToFbd(&lad.sim.doc);
  const CBlockObj* not1 = fbd.doc.FindBlockByNumber(fbd.doc.FindBlockByNumber(600)->m_nSrcId[0]);
  ASSERT_NE(not1, nullptr);
  EXPECT_EQ(not1->m_nType, BLOCK_TYPE_NOT);
  EXPECT_EQ(not1->m_nSrcId[0], 100);
  const CBlockObj* and2 = fbd.doc.FindBlockByNumber(fbd.doc.FindBlockByNumber(601)->m_nSrcId[0]);
  ASSERT_NE(and2, nullptr);
  EXPECT_EQ(and2->m_nType, BLOCK_TYPE_AND);
  EXPECT_FALSE(and2->m_bPinInvert[0]);
  EXPECT_TRUE(and2->m_bPinInvert[1]);
  const CBlockObj* not3 = fbd.doc.FindBlockByNumber(fbd.doc.FindBlockByNumber(602)->m_nSrcId[0]);
  ASSERT_NE(not3, nullptr);
  EXPECT_EQ(not3->m_nType, BLOCK_TYPE_NOT);
  EXPECT_EQ(fbd.doc.FindBlockByNumber(not3->m_nSrcId[0])->m_nType, BLOCK_TYPE_HIGH);
}

TEST(LadConvert, ParallelBranchesBecomeChainedOrGates) {
  Ladder lad;
  CBlockObj* q = lad.Coil(0);
  for (int n = 0; n < 9; ++n) {
    CBlockObj* c = lad.Contact(n);
    lad.Bus(c);
    lad.Wire(c, q);
  }
  SimDoc fbd;
  fbd.view.ConvertLadToFbd(&lad.sim.doc);
  EXPECT_EQ(CountType(fbd.doc, BLOCK_TYPE_OR), 3);
  const CBlockObj* last = fbd.doc.FindBlockByNumber(fbd.doc.FindBlockByNumber(600)->m_nSrcId[0]);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->m_nType, BLOCK_TYPE_OR);
  EXPECT_EQ(fbd.doc.FindBlockByNumber(last->m_nSrcId[0])->m_nType, BLOCK_TYPE_OR);  // the chain
}

// The segments of a wire's route, each with its ends in order (left to
// right, top to bottom).
std::vector<std::pair<POINT, POINT>> Segments(const CConnectLineObj* w) {
  std::vector<std::pair<POINT, POINT>> v;
  for (int i = 0; i + 1 < w->m_route.GetSize(); ++i) {
    POINT a = w->m_route[i], b = w->m_route[i + 1];
    if (a.x > b.x || (a.x == b.x && a.y > b.y)) std::swap(a, b);
    v.emplace_back(a, b);
  }
  return v;
}

// Two wires that run along one stretch of a line, or touch there, look joined.
bool RunTogether(const CConnectLineObj* a, const CConnectLineObj* b) {
  for (const auto& [a0, a1] : Segments(a))
    for (const auto& [b0, b1] : Segments(b)) {
      if (a0.x == a1.x && b0.x == b1.x && a0.x == b0.x && std::max(a0.y, b0.y) <= std::min(a1.y, b1.y)) return true;
      if (a0.y == a1.y && b0.y == b1.y && a0.y == b0.y && std::max(a0.x, b0.x) <= std::min(a1.x, b1.x)) return true;
    }
  return false;
}

// A vertical segment of one wire crossing a horizontal one of the other.
bool Cross(const CConnectLineObj* a, const CConnectLineObj* b) {
  auto cross = [](const std::pair<POINT, POINT>& v, const std::pair<POINT, POINT>& h) {
    return v.first.x == v.second.x && h.first.y == h.second.y && h.first.x <= v.first.x && v.first.x <= h.second.x &&
           v.first.y <= h.first.y && h.first.y <= v.second.y;
  };
  for (const auto& sa : Segments(a))
    for (const auto& sb : Segments(b))
      if (cross(sa, sb) || cross(sb, sa)) return true;
  return false;
}

// The pairs of wires from two blocks that end at two inputs of one block and
// run together in front of it (with bCrossing: or cross there), as
// "from>to:pin from>to:pin". Two wires from one output are one signal and
// may well share their way.
std::vector<std::string> JoinedLookingInputs(const CFenraDoc& doc, bool bCrossing) {
  std::map<const CBlockObj*, std::vector<const CConnectLineObj*>> into;
  for (CObject* o : doc.m_lineList) {
    auto* w = static_cast<const CConnectLineObj*>(o);
    into[w->m_pDstBlock].push_back(w);
  }
  std::vector<std::string> found;
  for (const auto& [b, wires] : into)
    for (size_t i = 0; i < wires.size(); ++i)
      for (size_t j = i + 1; j < wires.size(); ++j)
        if (wires[i]->m_pSrcBlock != wires[j]->m_pSrcBlock &&
            (RunTogether(wires[i], wires[j]) || (bCrossing && Cross(wires[i], wires[j]))))
          found.push_back(std::to_string(wires[i]->m_nSrcId) + ">" + std::to_string(wires[i]->m_nDstId) + ":" +
                          std::to_string(wires[i]->m_nDstPin) + " " + std::to_string(wires[j]->m_nSrcId) + ">" +
                          std::to_string(wires[j]->m_nDstId) + ":" + std::to_string(wires[j]->m_nDstPin));
  return found;
}

// Parallel branches whose contacts stand in one column: each input of the OR
// gates has a wire of its own in front of the gate, none running along or
// across another (they once shared one vertical line and looked joined).
TEST(LadConvert, TheInputsOfAnOrGateRunApart) {
  for (const int nBranches : {2, 3, 4, 9}) {
    SCOPED_TRACE(nBranches);
    Ladder lad;
    CBlockObj* q = lad.Coil(0);
    for (int n = 0; n < nBranches; ++n) {
      CBlockObj* c = lad.Contact(n);
      lad.Bus(c);
      lad.Wire(c, q);
    }
    SimDoc fbd;
    ASSERT_TRUE(fbd.view.ConvertLadToFbd(&lad.sim.doc));
    const std::vector<std::string> joined = JoinedLookingInputs(fbd.doc, true);
    EXPECT_TRUE(joined.empty()) << ::testing::PrintToString(joined);
    // Each wire into a gate still steps once, between its two ends.
    for (CObject* o : fbd.doc.m_lineList) {
      auto* w = static_cast<const CConnectLineObj*>(o);
      if (w->m_route.GetSize() != 4) continue;
      EXPECT_GT(w->m_route[1].x, w->m_route[0].x);
      EXPECT_LT(w->m_route[1].x, w->m_route[3].x);
    }
  }
}

TEST(LadConvert, ContactsWithoutInputOrConsumer) {
  Ladder lad;
  CBlockObj* dead = lad.Contact(0);
  lad.Wire(dead, lad.Coil(0));  // nothing at the contact's input: Q1 reads Low
  lad.Bus(lad.Contact(1));       // feeds nothing: still an input block
  SimDoc fbd;
  fbd.view.ConvertLadToFbd(&lad.sim.doc);
  EXPECT_EQ(fbd.doc.FindBlockByNumber(fbd.doc.FindBlockByNumber(600)->m_nSrcId[0])->m_nType, BLOCK_TYPE_LOW);
  ASSERT_NE(fbd.doc.FindBlockByNumber(101), nullptr);
}

// An element whose input has nothing: an analog output element's analog
// output or flag is left open, as the element is (no wire of the constant
// Low, which carries no analog value, nor a Low block for it); a coil's
// output reads the constant Low.
TEST(LadConvert, AnElementWithNothingAtItsInput) {
  const struct Row {
    int nType, nLink;
    bool bReadsLow;
  } kRows[] = {{BLOCK_TYPE_AOUTLAD, 4230, false}, {BLOCK_TYPE_AOUTLAD, 4231, false},
               {BLOCK_TYPE_AOUTLAD, 4288, false}, {BLOCK_TYPE_RELAYCOIL, 600, true},
               {BLOCK_TYPE_RELAYCOIL, 1316, true}};
  for (const Row& r : kRows) {
    SCOPED_TRACE(testing::Message() << r.nType << " on " << r.nLink);
    Ladder lad;
    lad.sim.Put(r.nType, r.nType == BLOCK_TYPE_AOUTLAD ? 22000 : 21000, r.nLink);
    SimDoc fbd;
    ASSERT_TRUE(fbd.view.ConvertLadToFbd(&lad.sim.doc));
    const CBlockObj* out = fbd.doc.FindBlockByNumber(r.nLink);
    ASSERT_NE(out, nullptr);
    const CBlockObj* src = fbd.doc.FindBlockByNumber(out->m_nSrcId[0]);
    EXPECT_EQ(src && src->m_nType == BLOCK_TYPE_LOW, r.bReadsLow);
    EXPECT_EQ(CountType(fbd.doc, BLOCK_TYPE_LOW), r.bReadsLow ? 1 : 0);
    EXPECT_EQ(fbd.doc.m_lineList.GetCount(), r.bReadsLow ? 1 : 0);
    if (!r.bReadsLow) EXPECT_EQ(out->m_nSrcId[0], SRC_UNCONNECTED);
  }
}

// ---- equivalence ---------------------------------------------------------------

TEST(LadConvertEquivalence, SeriesBreakAndInvertedOutputs) {
  Ladder lad;
  lad.Series({lad.Contact(0), lad.Contact(1), lad.Coil(0)});
  lad.Series({lad.Contact(0, true), lad.Contact(2), lad.Contact(3, true), lad.Contact(1), lad.Contact(2),
              lad.Coil(1, true)});
  lad.Series({lad.Contact(3, true), lad.Coil(2)});
  lad.Bus(lad.Coil(3, true));
  for (unsigned seed : {1u, 2u, 3u}) EXPECT_GT(ExpectSameOutputs(lad, seed, 4), 0) << "no output ever on, seed " << seed;
}

TEST(LadConvertEquivalence, ParallelBranchesAndConnectorPairs) {
  Ladder lad;
  CBlockObj* q1 = lad.Coil(0);
  CBlockObj* a = lad.Contact(0);
  CBlockObj* b = lad.Contact(1, true);
  CBlockObj* c = lad.Contact(2);
  lad.Bus(a);
  lad.Bus(b);
  lad.Wire(a, c);
  lad.Wire(b, c);  // (I1 or not I2) and I3
  lad.Wire(c, q1);
  CBlockObj* d = lad.Contact(3);
  lad.Bus(d);
  lad.Wire(d, q1);  // ... or I4
  // A connector pair carries a rung across the sheet.
  CBlockObj* male = lad.sim.Put(BLOCK_TYPE_MALE, 5000);
  CBlockObj* female = lad.sim.Put(BLOCK_TYPE_FEMALE, 7000);
  CBlockObj* e = lad.Contact(4);
  lad.Bus(e);
  lad.Wire(e, male);
  CBlockObj* f = lad.Contact(0, true);
  lad.sim.Wire(female, BLOCK_FIRST_OUTPUT, f, 0);
  lad.Wire(f, lad.Coil(1, true));
  for (unsigned seed : {4u, 5u, 6u}) EXPECT_GT(ExpectSameOutputs(lad, seed, 5), 0) << "no output ever on, seed " << seed;
}

// Wires begun at their input end (an input to the bus, a coil's input to a
// contact's output) and a connector pair as cutting a wire leaves it, its
// female's wire begun at the coil: the conversion reads every wire from its
// output end, so the result is the same program.
TEST(LadConvertEquivalence, WiresDrawnFromTheirInputEnds) {
  Ladder lad;
  auto back = [&](CBlockObj* pIn, CBlockObj* pOut) { lad.sim.Wire(pIn, 0, pOut, BLOCK_FIRST_OUTPUT); };
  CBlockObj* a = lad.Contact(0);
  CBlockObj* b = lad.Contact(1, true);
  CBlockObj* q1 = lad.Coil(0);
  back(a, lad.sim.PowerBus());
  back(b, a);
  back(q1, b);  // I1 and not I2
  CBlockObj* c = lad.Contact(2, true);
  CBlockObj* male = lad.sim.Put(BLOCK_TYPE_MALE, 5000);
  CBlockObj* female = lad.sim.Put(BLOCK_TYPE_FEMALE, 7000);
  CBlockObj* q2 = lad.Coil(1, true);
  lad.Bus(c);
  lad.Wire(c, male);
  back(q2, female);  // not (not I3), across the pair
  for (unsigned seed : {8u, 9u}) EXPECT_GT(ExpectSameOutputs(lad, seed, 3), 0) << "no output ever on, seed " << seed;

  SimDoc fbd;
  fbd.view.ConvertLadToFbd(&lad.sim.doc);
  ASSERT_NE(fbd.doc.FindBlockByNumber(601), nullptr);
  EXPECT_EQ(CountType(fbd.doc, BLOCK_TYPE_LOW), 0) << "no contact or coil read as unfed";
}

// A ladder held in memory with a parallel branch in front of a coil and two
// wires that join no output to an input (the editor draws neither, a door
// refuses both): the conversion reads every wire as the simulation's joins
// do, so that for every combination of the inputs the converted program
// switches its outputs as the ladder did.
TEST(LadConvertEquivalence, TheConversionReadsWiresAsTheSimulationDoes) {
  Ladder lad;
  CBlockObj* a = lad.Contact(0);
  CBlockObj* b = lad.Contact(1);
  CBlockObj* c = lad.Contact(2, true);
  CBlockObj* q1 = lad.Coil(0);
  lad.Bus(a);
  lad.Bus(c);
  lad.Wire(a, q1);
  lad.Wire(c, q1);  // I1 or not I3
  lad.Bus(b);
  lad.sim.Wire(q1, 0, b, 0);                                    // input to input
  lad.sim.Wire(b, BLOCK_FIRST_OUTPUT, c, BLOCK_FIRST_OUTPUT);  // output to output
  EXPECT_GT(ExpectSameOutputsFor(lad, EveryCombination(3), "every combination"), 0);
}

namespace {

// A ladder of up to four rungs of random series and parallel groups of
// contacts on six inputs, in front of coils (every fourth contact a break
// contact, every fourth coil an inverted output).
void BuildRandomLadder(Ladder& lad, unsigned seed) {
  std::mt19937 rng(seed);
  const int nRungs = 1 + static_cast<int>(rng() % 4);
  for (int r = 0; r < nRungs; ++r) {
    // Ends of the rung so far (NULL: the bus).
    std::vector<CBlockObj*> ends = {nullptr};
    const int nSteps = 1 + static_cast<int>(rng() % 4);
    for (int s = 0; s < nSteps; ++s) {
      const int nParallel = 1 + static_cast<int>(rng() % 3);
      std::vector<CBlockObj*> next;
      for (int p = 0; p < nParallel; ++p) {
        CBlockObj* c = lad.Contact(static_cast<int>(rng() % 6), (rng() & 3) == 0);
        for (CBlockObj* e : ends) {
          if (e) lad.Wire(e, c);
          else lad.Bus(c);
        }
        next.push_back(c);
      }
      ends = next;
    }
    CBlockObj* coil = lad.Coil(r, (rng() & 3) == 0);
    for (CBlockObj* e : ends) lad.Wire(e, coil);
  }
}

}  // namespace

// Random ladders: rungs of random series and parallel groups of contacts.
TEST(LadConvertEquivalence, SeededRandomLadders) {
  for (unsigned seed = 10; seed < 30; ++seed) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    Ladder lad;
    BuildRandomLadder(lad, seed);
    EXPECT_GT(ExpectSameOutputs(lad, seed, 6, 40), 0) << "no output ever on, seed " << seed;
  }
}

// In the random ladders no two wires into one block run together in front
// of it, and every junction dot stands on a corner of its wire as the wire
// now runs.
TEST(LadConvert, WiresIntoOneBlockNeverRunTogether) {
  for (unsigned seed = 10; seed < 30; ++seed) {
    SCOPED_TRACE(seed);
    Ladder lad;
    BuildRandomLadder(lad, seed);
    SimDoc fbd;
    ASSERT_TRUE(fbd.view.ConvertLadToFbd(&lad.sim.doc));
    const std::vector<std::string> joined = JoinedLookingInputs(fbd.doc, false);
    EXPECT_TRUE(joined.empty()) << ::testing::PrintToString(joined);
    for (CObject* o : fbd.doc.m_lineList) {
      auto* w = static_cast<const CConnectLineObj*>(o);
      for (int j = 0; j < w->m_junctions.GetSize(); ++j)
        if (w->IsJunctionSet(j)) {
          ASSERT_LT(j, w->m_route.GetSize());
          EXPECT_TRUE(w->m_junctions[j].x == w->m_route[j].x && w->m_junctions[j].y == w->m_route[j].y)
              << w->m_nSrcId << ">" << w->m_nDstId << " dot " << j;
        }
    }
  }
}

namespace {

// A latching relay (set on input 0, reset on input 1) inside a ladder
// program: contacts set and reset it, a contact on it drives a coil.
void LatchingRung(Ladder& lad, int nSet, int nReset, int nCoil) {
  static int nNext = 0;
  CBlockObj* lr = lad.sim.Put(BLOCK_TYPE_LR, 9000 + nNext++);
  lr->m_nSrcId[0] = lr->m_nSrcId[1] = SRC_UNCONNECTED;
  CBlockObj* s = lad.Contact(nSet);
  CBlockObj* r = lad.Contact(nReset, true);
  lad.Bus(s);
  lad.sim.Wire(s, BLOCK_FIRST_OUTPUT, lr, 0);
  lad.Bus(r);
  lad.sim.Wire(r, BLOCK_FIRST_OUTPUT, lr, 1);
  CBlockObj* on = lad.sim.Put(BLOCK_TYPE_MAKE, 12500 + nNext, lr->m_nId);
  lad.Series({on, lad.Coil(nCoil)});
}

}  // namespace

TEST(LadConvertEquivalence, SetAndResetThroughALatchingRelay) {
  Ladder lad;
  LatchingRung(lad, 0, 1, 0);
  LatchingRung(lad, 2, 0, 1);
  lad.Series({lad.Contact(3), lad.Coil(2)});
  EXPECT_GT(ExpectSameOutputs(lad, 7, 4, 60), 20);
  // The relays' own outputs are on in some cycles too.
  int nLatched = 0;
  for (CObject* o : lad.sim.doc.m_blockList)
    if (static_cast<CBlockObj*>(o)->m_nType == BLOCK_TYPE_LR) ++nLatched;
  EXPECT_EQ(nLatched, 2);
}

TEST(LadConvert, AnalogContactsAndAnalogOutputElements) {
  Ladder lad;
  CBlockObj* ai = lad.sim.Put(BLOCK_TYPE_ACONTACT, 18000, 4000);  // AI1
  CBlockObj* aq = lad.sim.Put(BLOCK_TYPE_AOUTLAD, 22000, 4230);   // AQ1
  lad.Bus(ai);
  lad.Wire(ai, aq);
  CBlockObj* onAq = lad.sim.Put(BLOCK_TYPE_ACONTACT, 18001, 22000);  // reads AQ1
  CBlockObj* am = lad.sim.Put(BLOCK_TYPE_AOUTLAD, 22001, 4288);      // AM1
  lad.Wire(onAq, am);
  SimDoc fbd;
  fbd.view.ConvertLadToFbd(&lad.sim.doc);
  const CBlockObj* in = fbd.doc.FindBlockByNumber(4000);
  const CBlockObj* out = fbd.doc.FindBlockByNumber(4230);
  const CBlockObj* flag = fbd.doc.FindBlockByNumber(4288);
  ASSERT_NE(in, nullptr);
  ASSERT_NE(out, nullptr);
  ASSERT_NE(flag, nullptr);
  EXPECT_EQ(in->m_nType, BLOCK_TYPE_ANALOGIN);
  EXPECT_EQ(out->m_nType, BLOCK_TYPE_ANALOGOUT);
  EXPECT_EQ(flag->m_nType, BLOCK_TYPE_ANALOGFLAG);
  EXPECT_EQ(out->m_nLinkId, 0);
  EXPECT_EQ(SourceThroughPair(fbd.doc, out, 0), 4000);
  EXPECT_EQ(SourceThroughPair(fbd.doc, flag, 0), 4230);
  EXPECT_EQ(CountType(fbd.doc, BLOCK_TYPE_ACONTACT), 0);
  EXPECT_EQ(CountType(fbd.doc, BLOCK_TYPE_AOUTLAD), 0);
}

TEST(LadConvert, MessageWidgetsAndReferencesPointAtTheNewBlocks) {
  InitDocumentClasses();  // message texts copy their widgets
  Ladder lad;
  auto* text = static_cast<CBlockMSGTEXT*>(lad.sim.Put(BLOCK_TYPE_MSGTEXT, 9000));
  CBlockObj* counter = lad.sim.Put(BLOCK_TYPE_COUNTER, 9001);
  CBlockObj* timer = lad.sim.Put(BLOCK_TYPE_DPR, 9002);
  timer->m_nOptH = 1;
  timer->m_pRefBlock[0] = counter;
  auto widget = [&](int nBlock, int nKind) {
    auto* w = new CWidget(0, 0, 10, 8, 0);
    w->m_nBlockId = nBlock;
    w->m_pBlock = lad.sim.doc.FindBlockByNumber(nBlock);
    w->m_nKind = nKind;
    text->m_aWidgets[0].Add(w);
  };
  widget(9001, WIDGET_PARAM);
  widget(9005, WIDGET_PARAM);  // names no block of the program
  widget(-1, WIDGET_GRAPH);
  SimDoc fbd;
  fbd.doc.m_hardware.SetModel(0x5188);
  fbd.view.ConvertLadToFbd(&lad.sim.doc);
  auto* copy = dynamic_cast<CBlockMSGTEXT*>(fbd.doc.FindBlockByNumber(9000));
  ASSERT_NE(copy, nullptr);
  ASSERT_EQ(copy->m_aWidgets[0].GetSize(), 2);
  EXPECT_EQ(copy->m_aWidgets[0][0]->m_pBlock, fbd.doc.FindBlockByNumber(9001));
  EXPECT_NE(copy->m_aWidgets[0][0]->m_pBlock, nullptr);
  EXPECT_EQ(copy->m_aWidgets[0][1]->m_nKind, WIDGET_GRAPH);
  EXPECT_EQ(fbd.doc.FindBlockByNumber(9002)->m_pRefBlock[0], fbd.doc.FindBlockByNumber(9001));
}

// The converted blocks keep their record slot codes: a parameter pin's (the
// on-delay's time), those after the pins (its own index, a weekly timer's
// cams) and those past the output entry (a PI controller's); only the
// connections are made anew. A parameter pin then refuses a wire, as the
// block drawn in a function block diagram does.
TEST(LadConvert, FunctionBlocksKeepTheirParameterSlots) {
  Ladder lad;
  CBlockObj* timer = lad.sim.Put(BLOCK_TYPE_DPR, 9000);
  CBlockObj* weekly = lad.sim.Put(BLOCK_TYPE_WT, 9001);
  CBlockObj* pi = lad.sim.Put(BLOCK_TYPE_PI, 9002);
  CBlockObj* in = lad.Contact(0);
  lad.Bus(in);
  lad.sim.Wire(in, BLOCK_FIRST_OUTPUT, timer, 0);
  lad.sim.Wire(in, BLOCK_FIRST_OUTPUT, pi, 0);
  for (CBlockObj* b : {timer, weekly, pi}) lad.Series({lad.sim.Put(BLOCK_TYPE_MAKE, 12500 + b->m_nId - 9000, b->m_nId),
                                                       lad.Coil(b->m_nId - 9000)});
  SimDoc fbd;
  ASSERT_TRUE(fbd.view.ConvertLadToFbd(&lad.sim.doc));
  for (const CBlockObj* b : {timer, weekly, pi}) {
    const CBlockObj* c = fbd.doc.FindBlockByNumber(b->m_nId);
    ASSERT_NE(c, nullptr);
    std::unique_ptr<CBlockObj> typed(CreateBlockByType(b->m_nType));
    for (int j = 0; j < BLOCK_PIN_COUNT; ++j)
      if (typed->m_nSrcId[j] > SRC_UNCONNECTED && typed->m_nSrcId[j] <= 101 && j != BLOCK_FIRST_OUTPUT)
        EXPECT_EQ(c->m_nSrcId[j], typed->m_nSrcId[j]) << "type " << b->m_nType << " entry " << j;
  }
  CBlockObj* t = fbd.doc.FindBlockByNumber(9000);
  EXPECT_EQ(t->m_nSrcId[0], 100);  // the trigger is wired again
  EXPECT_EQ(fbd.doc.FindBlockByNumber(9002)->m_nSrcId[0], 100);
  // Wiring I1 to the time parameter is refused; to the trigger of a new timer it is not.
  auto click = [&](CBlockObj* b, int nPin) {
    RECT rc{};
    ASSERT_TRUE(fbd.doc.GetPinPoint(&rc, b, nPin));
    fbd.view.ConnectPins((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2, nullptr, -1, FALSE);
  };
  CBlockObj* i1 = fbd.doc.FindBlockByNumber(100);
  const int nLines = fbd.doc.m_lineList.GetCount();
  click(i1, BLOCK_FIRST_OUTPUT);
  click(t, 1);
  EXPECT_EQ(fbd.doc.m_lineList.GetCount(), nLines);
  EXPECT_EQ(t->m_nSrcId[1], SLOT_PARAM);
}

// A function block's input pin the ladder draws inverted inverts the signal
// its wires bring, in the converted diagram as in the ladder's simulation: a
// make contact's signal arrives inverted, a break contact's (inverted once
// already) plain.
TEST(LadConvert, AnInvertedInputPinOfAFunctionBlockInvertsItsSignal) {
  for (const bool bBreak : {false, true}) {
    SCOPED_TRACE(bBreak ? "break contact" : "make contact");
    Ladder lad;
    CBlockObj* timer = lad.sim.Put(BLOCK_TYPE_DPR, 9000);
    CBlockObj* in = lad.Contact(0, bBreak);
    lad.Bus(in);
    lad.sim.Wire(in, BLOCK_FIRST_OUTPUT, timer, 0);
    timer->m_bPinInvert[0] = TRUE;
    lad.Series({lad.sim.Put(BLOCK_TYPE_MAKE, 12500, 9000), lad.Coil(0)});
    SimDoc fbd;
    ASSERT_TRUE(fbd.view.ConvertLadToFbd(&lad.sim.doc));
    const CBlockObj* c = fbd.doc.FindBlockByNumber(9000);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->m_nSrcId[0], 100);
    EXPECT_EQ(c->m_bPinInvert[0] != 0, !bBreak);
  }
}

namespace {

// A ladder of nElements elements: rungs of series and parallel contacts
// (every fourth a break contact) in front of coils, as the conversion
// benchmark builds it.
void BuildLargeLadder(Ladder& lad, int nElements) {
  std::mt19937 rng(300);
  int nCount = 0, nCoil = 0;
  while (nCount < nElements) {
    std::vector<CBlockObj*> ends = {nullptr};
    const int nSteps = 1 + static_cast<int>(rng() % 4);
    for (int s = 0; s < nSteps && nCount < nElements - 1; ++s) {
      const int nParallel = 1 + static_cast<int>(rng() % 3);
      std::vector<CBlockObj*> next;
      for (int p = 0; p < nParallel && nCount < nElements - 1; ++p) {
        CBlockObj* c = lad.Contact(static_cast<int>(rng() % 24), (rng() & 3) == 0);
        c->m_ptPos = {40 + 60 * s, 40 + 50 * nCount};
        ++nCount;
        for (CBlockObj* e : ends) {
          if (e) lad.Wire(e, c);
          else lad.Bus(c);
        }
        next.push_back(c);
      }
      ends = next;
    }
    CBlockObj* coil = lad.Coil(nCoil++ % 64);
    ++nCount;
    coil->m_ptPos = {300, 40 + 50 * nCount};
    for (CBlockObj* e : ends) {
      if (e) lad.Wire(e, coil);
      else lad.Bus(coil);
    }
  }
}

// The files converted from large ladders and from the seeded random ones,
// each with its name.
std::vector<std::pair<std::string, std::vector<BYTE>>> ConvertedFiles() {
  std::vector<std::pair<std::string, std::vector<BYTE>>> files;
  auto convert = [&](const std::string& name, Ladder& lad) {
    SimDoc fbd;
    if (!fbd.view.ConvertLadToFbd(&lad.sim.doc)) ADD_FAILURE() << name << " not converted";
    CMemFile file;
    WriteDocument(fbd.doc, file);
    files.emplace_back(name, file.Detach());
  };
  for (const int nElements : {300, 1000}) {
    Ladder lad;
    BuildLargeLadder(lad, nElements);
    convert("ladder" + std::to_string(nElements), lad);
  }
  for (unsigned seed = 10; seed < 30; ++seed) {
    Ladder lad;
    BuildRandomLadder(lad, seed);
    convert("random" + std::to_string(seed), lad);
  }
  return files;
}

// 64-bit FNV-1a.
unsigned long long Digest(const std::vector<BYTE>& bytes) {
  unsigned long long h = 14695981039346656037ull;
  for (BYTE b : bytes) h = (h ^ b) * 1099511628211ull;
  return h;
}

std::string Hex(unsigned long long v) {
  char text[20];
  std::snprintf(text, sizeof text, "%016llx", v);
  return text;
}

}  // namespace

// The converted files are byte for byte those of the conversion that cut
// its crossing wires one wiring step at a time, with the steps of the wires
// into one block on lines of their own (digests of the files it wrote, each
// input's and output's text written as its number, as every save writes it).
TEST(LadConvertEquivalence, ConvertedFilesKeepTheirBytes) {
  const std::map<std::string, std::string> expected = {
      {"ladder300", "aae9329a31e3d478"},
      {"ladder1000", "14154ce7a709f4da"},
      {"random10", "79efdace5e9aca9c"},
      {"random11", "a7c4d544c0c04c6e"},
      {"random12", "d1377afc6ae440ad"},
      {"random13", "7c55cf4d8358f782"},
      {"random14", "acba732d26540dd9"},
      {"random15", "19d0fd1b8b23ce7e"},
      {"random16", "8a2e7151649dab40"},
      {"random17", "e68d5b43e47ff15e"},
      {"random18", "0ef63fed4a9eabc5"},
      {"random19", "1ca4b88fdf70e676"},
      {"random20", "511059a147d9ea21"},
      {"random21", "4b4afeb15f7c7ffd"},
      {"random22", "f8acb43932f4854c"},
      {"random23", "e74d1749e0c88e8f"},
      {"random24", "ec5ffaf81a561490"},
      {"random25", "4787be307d510254"},
      {"random26", "383e6dc3b58d9b54"},
      {"random27", "f39469908391b2bd"},
      {"random28", "1a31c57242d088af"},
      {"random29", "3a6624d7c248d9be"},
  };
  for (const auto& [name, bytes] : ConvertedFiles()) {
    const auto it = expected.find(name);
    ASSERT_NE(it, expected.end()) << name;
    EXPECT_EQ(Hex(Digest(bytes)), it->second) << name;
  }
}

// Writes the converted files back to back to FENRA_LAD_CONVERTED (default
// /tmp/lad_converted.bin): the bytes to compare before and after a change
// of the conversion.
TEST(LadConvertEquivalence, DISABLED_WriteConverted) {
  std::vector<BYTE> all;
  for (const auto& [name, bytes] : ConvertedFiles()) all.insert(all.end(), bytes.begin(), bytes.end());
  const char* pszPath = std::getenv("FENRA_LAD_CONVERTED");
  FILE* f = std::fopen(pszPath ? pszPath : "/tmp/lad_converted.bin", "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(all.data(), 1, all.size(), f);
  std::fclose(f);
}

// A ladder held by 74 pages (740 rungs of two contacts and a coil each on an
// output, flag or open output of its own, 38 apart, and a rung of 40 contacts
// in series) converts to a layout 110 pages large: it is folded onto the
// largest sheet, every block and wire on it, and the program saved opens again.
TEST(LadConvert, ALayoutPastTheLargestSheetIsFoldedOntoIt) {
  Ladder lad;
  int nContact = 0;
  const auto contact = [&](int nInput, int x, int y) {
    CBlockObj* c = lad.sim.Put(BLOCK_TYPE_MAKE, 12000 + nContact++, 100 + nInput);
    c->m_ptPos = {x, y};
    return c;
  };
  const int nRungs = 740;
  for (int k = 0; k < nRungs; ++k) {
    const int y = 40 + 38 * k;
    CBlockObj* c = lad.sim.Put(BLOCK_TYPE_RELAYCOIL, 21000 + k,
                               k < 128 ? 600 + k : k < 640 ? 1316 + k - 128 : 4800 + k - 640);
    c->m_ptPos = {100, y};
    lad.Series({contact(k % 24, 40, y), contact((k + 1 + k / 24) % 24, 70, y), c});
  }
  const int y = 40 + 38 * nRungs;
  CBlockObj* prev = nullptr;
  for (int j = 0; j <= 40; ++j) {
    CBlockObj* e = j < 40 ? contact(j % 24, 40 + 28 * j, y) : lad.sim.Put(BLOCK_TYPE_RELAYCOIL, 21000 + nRungs, 4920);
    e->m_ptPos = {40 + 28 * j, y};
    if (prev) lad.Wire(prev, e);
    else lad.Bus(e);
    prev = e;
  }
  lad.sim.doc.m_sizePage = {1024, 768};
  ASSERT_TRUE(HoldDiagramOnSheet(lad.sim.doc).IsEmpty());
  ASSERT_LE(lad.sim.doc.m_nPageLayout[0] * lad.sim.doc.m_nPageLayout[1], 100);

  SimDoc fbd;
  fbd.doc.m_sizePage = {1024, 768};
  ASSERT_TRUE(fbd.view.ConvertLadToFbd(&lad.sim.doc));
  for (int k = 0; k <= nRungs; ++k)
    ASSERT_NE(fbd.doc.FindBlockByNumber(lad.sim.doc.FindBlockByNumber(21000 + k)->m_nLinkId), nullptr) << k;
  heldbysheet::ExpectHeldBySheetAndKept(fbd.doc);
}
