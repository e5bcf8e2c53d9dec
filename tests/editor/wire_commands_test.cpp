// The commands that make or change wires, each one step that keeps what the
// wires mean: cutting a wire into a connector pair leaves both halves wired
// whatever else its pins hold, joining a pair wires every output that fed it
// to every input it fed, and a command whose result a rule refuses leaves
// the document as it was and says why.
#include <set>
#include <string>
#include <tuple>

#include "blocks/BlockLadder.h"
#include "document/DocFile.h"
#include "draw_fixture.h"
#include "platform/ui/WinApp.h"
#include "support/table/Rows.h"

using namespace drawtest;

namespace {

// Output (block number, pin) feeding input (block number, pin).
using Link = std::tuple<int, int, int, int>;

struct Commands : Scene {
  explicit Commands(int nLanguage = LANGUAGE_FBD) : Scene(nLanguage) {
    doc.m_rcDiagram = {0, 0, 1600, 1200};
    view.UpdateScrollSizes();
    if (nLanguage == LANGUAGE_LAD) bus = view.SheetPowerBus();
    CTestAnswers::Enable(true);
    CTestAnswers::Reset();
  }
  ~Commands() {
    CTestAnswers::Reset();
    CTestAnswers::Enable(false);
  }
  void CutOrJoin(const CConnectLineObj* w) { view.SeparateOrJoinAt(MiddleOfWire(w)); }
  void CutOrJoin(const CBlockObj* connector) {
    view.SeparateOrJoinAt({connector->m_ptPos.x + 7, connector->m_ptPos.y + 5});
  }
  CConnectLineObj* RailTo(CBlockObj* b) {
    const POINT p = PinCentre(b, 0);
    view.ConnectPins(bus->m_ptPos.x + 1, p.y, nullptr, -1, FALSE);
    view.ConnectPins(p.x, p.y, nullptr, -1, FALSE);
    return static_cast<CConnectLineObj*>(doc.m_lineList.GetTail());
  }
  CBlockObj* OfType(int nType, int nSkip = 0) {
    for (CObject* o : doc.m_blockList)
      if (static_cast<CBlockObj*>(o)->m_nType == nType && nSkip-- == 0) return static_cast<CBlockObj*>(o);
    return nullptr;
  }
  // What the wires mean: each output feeding each input, looked through
  // connector pairs (the wire into a sending connector numbered n joins the
  // wires out of the receiving one numbered n + 2000).
  std::set<Link> Meaning() {
    std::set<Link> links;
    auto ends = [&](CBlockObj* pConnector, bool bOutputs) {
      std::vector<std::pair<int, int>> v;
      for (CObject* o : doc.m_lineList) {
        const auto* w = static_cast<CConnectLineObj*>(o);
        for (const auto& [b, n, other, nOther] :
             {std::tuple{w->m_pSrcBlock, w->m_nSrcPin, w->m_pDstBlock, w->m_nDstPin},
              {w->m_pDstBlock, w->m_nDstPin, w->m_pSrcBlock, w->m_nSrcPin}})
          if (b == pConnector && other && (nOther >= BLOCK_FIRST_OUTPUT) == bOutputs) v.emplace_back(other->m_nId, nOther);
      }
      return v;
    };
    for (CObject* o : doc.m_lineList) {
      const auto* w = static_cast<CConnectLineObj*>(o);
      const bool bForward = w->m_nSrcPin >= BLOCK_FIRST_OUTPUT;
      CBlockObj* out = bForward ? w->m_pSrcBlock : w->m_pDstBlock;
      CBlockObj* in = bForward ? w->m_pDstBlock : w->m_pSrcBlock;
      const int nOut = bForward ? w->m_nSrcPin : w->m_nDstPin, nIn = bForward ? w->m_nDstPin : w->m_nSrcPin;
      if (!out || !in || out->m_nType == BLOCK_TYPE_FEMALE) continue;
      if (in->m_nType != BLOCK_TYPE_MALE) {
        links.emplace(out->m_nId, nOut, in->m_nId, nIn);
        continue;
      }
      if (CBlockObj* f = doc.FindBlockByNumber(in->m_nId + 2000))
        for (const auto& [nId, nPin] : ends(f, false)) links.emplace(out->m_nId, nOut, nId, nPin);
    }
    return links;
  }
  int Connectors() {
    int n = 0;
    for (CObject* o : doc.m_blockList) {
      const int t = static_cast<CBlockObj*>(o)->m_nType;
      n += t == BLOCK_TYPE_MALE || t == BLOCK_TYPE_FEMALE ? 1 : 0;
    }
    return n;
  }
  std::vector<std::string> Boxes() {
    std::vector<std::string> out;
    for (const CModalRecord& r : CTestAnswers::Shown(CModalRecord::MessageBox)) out.push_back(r.text.ToUtf8());
    return out;
  }
  // The program saved opens again, as its Undo and Redo steps do.
  void ExpectOpens() {
    const std::vector<BYTE> bytes = Saved();
    CFenraDoc opened;
    CActiveDocumentScope scoped(&opened);
    CString error;
    EXPECT_TRUE(ReadDocumentBytes(opened, bytes.data(), bytes.size(), &error)) << error.ToUtf8();
  }

  CBlockObj* bus = nullptr;
};

Link L(const CBlockObj* out, const CBlockObj* in, int nPin) { return {out->m_nId, 10, in->m_nId, nPin}; }

}  // namespace

// A pair whose receiving connector feeds two inputs joins into two wires:
// every branch stays, in either language, from either connector.
TEST(WireCommands, AJoinKeepsEveryBranchOfThePair) {
  for (const int nLanguage : {LANGUAGE_FBD, LANGUAGE_LAD})
    for (const int nClicked : {BLOCK_TYPE_MALE, BLOCK_TYPE_FEMALE}) {
      SCOPED_TRACE(::testing::Message() << "language " << nLanguage << ", join at " << nClicked);
      Commands s(nLanguage);
      const bool bLadder = nLanguage == LANGUAGE_LAD;
      CBlockObj* in = s.Add(bLadder ? BLOCK_TYPE_MAKE : BLOCK_TYPE_IN, 100, 100);
      CBlockObj* q0 = s.Add(bLadder ? BLOCK_TYPE_RELAYCOIL : BLOCK_TYPE_OUT, 500, 100);
      CBlockObj* q1 = s.Add(bLadder ? BLOCK_TYPE_RELAYCOIL : BLOCK_TYPE_OUT, 500, 300);
      if (bLadder) s.RailTo(in);
      CConnectLineObj* w = s.ConnectByClicks(in, 10, q0, 0);
      ASSERT_NE(w, nullptr);
      s.CutOrJoin(w);
      CBlockObj* f = s.OfType(BLOCK_TYPE_FEMALE);
      ASSERT_NE(f, nullptr);
      const int nLines = s.doc.m_lineList.GetCount();
      s.ConnectByClicks(f, 10, q1, 0);
      ASSERT_EQ(s.doc.m_lineList.GetCount(), nLines + 1) << "the receiving connector feeds a second input";
      const std::set<Link> meant = s.Meaning();
      ASSERT_TRUE(meant.count(L(in, q0, 0)) && meant.count(L(in, q1, 0)));
      s.CutOrJoin(s.OfType(nClicked));
      EXPECT_EQ(s.Connectors(), 0);
      EXPECT_EQ(s.Meaning(), meant);
      EXPECT_TRUE(s.Boxes().empty());
      s.ExpectOpens();
    }
}

// In a ladder an input may take several wires: cutting one of them leaves
// the pair's halves wired and the other wires as they were, and the next
// cut, with no other tool chosen between, does the same.
TEST(WireCommands, CuttingOneWireOfAJoinKeepsBothHalvesWired) {
  for (const int nType : {int{BLOCK_TYPE_AOUTLAD}, int{BLOCK_TYPE_ACOMP}, 805 /* amplifier */, 806 /* watchdog */}) {
    SCOPED_TRACE(nType);
    Commands s(LANGUAGE_LAD);
    CBlockObj* a1 = s.Add(BLOCK_TYPE_ACONTACT, 100, 100);
    CBlockObj* a2 = s.Add(BLOCK_TYPE_ACONTACT, 100, 260);
    CBlockObj* target = s.Add(nType, 400, 160);
    const int nPin = nType == 806 ? 1 : 0;
    s.RailTo(a1);
    s.RailTo(a2);
    ASSERT_NE(s.ConnectByClicks(a1, 10, target, nPin), nullptr);
    const int nLines = s.doc.m_lineList.GetCount();
    CConnectLineObj* second = s.ConnectByClicks(a2, 10, target, nPin);
    ASSERT_EQ(s.doc.m_lineList.GetCount(), nLines + 1) << "a second analog contact joins the first";
    const std::set<Link> meant = s.Meaning();
    ASSERT_EQ(meant.size(), 4u);  // two rail wires, two into the target
    s.view.OnCutJoinConnection();
    s.CutOrJoin(second);
    EXPECT_EQ(s.Connectors(), 2);
    EXPECT_EQ(s.Meaning(), meant);
    EXPECT_EQ(s.view.m_nWireClicks, 0) << "no wire is left half drawn";
    // The next cut in a row: the first wire into the target.
    CConnectLineObj* first = nullptr;
    for (CObject* o : s.doc.m_lineList) {
      auto* w = static_cast<CConnectLineObj*>(o);
      if ((w->m_pSrcBlock == a1 && w->m_pDstBlock == target) || (w->m_pDstBlock == a1 && w->m_pSrcBlock == target))
        first = w;
    }
    ASSERT_NE(first, nullptr);
    s.CutOrJoin(first);
    EXPECT_EQ(s.Connectors(), 4);
    EXPECT_EQ(s.Meaning(), meant);
    EXPECT_EQ(s.view.m_nWireClicks, 0);
    EXPECT_TRUE(s.Boxes().empty());
    s.ExpectOpens();
  }
}

// The PWM's input 2 (Ax) takes an analog value: an analog contact wired to it
// cuts into a pair with both halves wired, and the program saves, opens and
// goes through Undo and Redo; an on/off contact is refused at the sending
// connector, whose pair stands for that input.
TEST(WireCommands, AnAnalogContactThroughAPairIntoThePwmStaysWired) {
  Commands s(LANGUAGE_LAD);
  CBlockObj* ac = s.Add(BLOCK_TYPE_ACONTACT, 100, 160);
  CBlockObj* make = s.Add(BLOCK_TYPE_MAKE, 100, 320);
  CBlockObj* pwm = s.Add(BLOCK_TYPE_PWM, 400, 140);
  s.RailTo(ac);
  s.RailTo(make);
  s.doc.m_undo.SaveSnapshot(&s.doc);
  const int nFirstStep = s.doc.m_undo.GetCurrentIndex();
  const int nRails = s.doc.m_lineList.GetCount();
  s.ConnectByClicks(ac, 10, pwm, 1);
  ASSERT_EQ(s.doc.m_lineList.GetCount(), nRails + 1) << "an analog contact into input 2 (Ax)";
  const std::set<Link> meant = s.Meaning();
  s.CutOrJoin(static_cast<CConnectLineObj*>(s.doc.m_lineList.GetTail()));
  ASSERT_EQ(s.Connectors(), 2);
  EXPECT_EQ(s.Meaning(), meant);
  CBlockObj* male = s.OfType(BLOCK_TYPE_MALE);
  const int nLines = s.doc.m_lineList.GetCount();
  s.ConnectByClicks(make, 10, male, 0);
  EXPECT_EQ(s.doc.m_lineList.GetCount(), nLines) << "an on/off value into input 2";
  s.view.ResetEditState();
  s.ExpectOpens();
  const int nLastStep = s.doc.m_undo.GetCurrentIndex();
  for (int i = nLastStep; i > nFirstStep; --i) s.view.StepHistory(TRUE);
  EXPECT_EQ(s.Connectors(), 0);
  for (int i = nFirstStep; i < nLastStep; ++i) s.view.StepHistory(FALSE);
  EXPECT_EQ(s.Connectors(), 2);
  EXPECT_EQ(s.Meaning(), meant);
  EXPECT_TRUE(s.Boxes().empty()) << s.Boxes().front();
}

// A cut or a join whose wires a rule refuses leaves the document byte for
// byte as it was, takes no Undo step and says why in a box.
TEST(WireCommands, ARefusedCommandLeavesTheProgramAsItWasAndSaysWhy) {
  struct Case {
    const char* name;
    int nOut;
    int nIn;
    const char16_t* word;
  };
  // A wire a file brought: an analog value into an on/off input, an AND
  // gate into itself.
  const Case cases[] = {
      {"an analog value into an on/off input", BLOCK_TYPE_ANALOGIN, BLOCK_TYPE_AND, u"another kind of value"},
      {"a gate into itself", BLOCK_TYPE_AND, 0, u"into itself"},
  };
  ForEachRow(cases, [&](const Case& c) {
    Commands s;
    CBlockObj* out = s.Add(c.nOut, 100, 100);
    CBlockObj* in = c.nIn ? s.Add(c.nIn, 400, 200) : out;
    const POINT a = s.PinCentre(out, 10), z = s.PinCentre(in, 0);
    CConnectLineObj* w = s.Wire(out, 10, in, 0, {a, POINT{a.x + 20, a.y}, POINT{a.x + 20, z.y + 60},
                                                 POINT{z.x - 20, z.y + 60}, POINT{z.x - 20, z.y}, z});
    s.doc.m_undo.SaveSnapshot(&s.doc);
    const std::vector<BYTE> before = s.Saved();
    const int nUndo = s.doc.m_undo.GetCurrentIndex();
    s.CutOrJoin(w);
    EXPECT_EQ(s.Saved(), before);
    EXPECT_EQ(s.doc.m_undo.GetCurrentIndex(), nUndo);
    ASSERT_EQ(s.Boxes().size(), 1u);
    EXPECT_NE(s.Boxes()[0].find("Nothing was changed"), std::string::npos) << s.Boxes()[0];
    EXPECT_NE(CString::FromUtf8(s.Boxes()[0].c_str()).Find(c.word), -1) << s.Boxes()[0];
  });
}
