// Cutting wires into connector pairs and joining them again without a
// window: the pair's place and numbers, its free-spot search, the join from
// either side, Go To Partner, the ladder power bus, and the separation of
// wires that cross blocks.
#include "blocks/BlockLadder.h"
#include "document/DocFile.h"
#include "draw_fixture.h"
#include "platform/ui/WinApp.h"

using namespace drawtest;

namespace {

struct Pairs : Scene {
  explicit Pairs(int nLanguage = LANGUAGE_FBD) : Scene(nLanguage) {
    doc.m_rcDiagram = {0, 0, 1600, 1200};
    view.UpdateScrollSizes();
  }
  POINT Pin(CBlockObj* b, int nPin) { return PinCentre(b, nPin); }
  CConnectLineObj* Connect(CBlockObj* a, int na, CBlockObj* b, int nb) { return ConnectByClicks(a, na, b, nb); }
  // A point on the wire's middle segment.
  static POINT OnWire(const CConnectLineObj* w) { return MiddleOfWire(w); }
  CBlockObj* OfType(int nType) {
    for (CObject* o : doc.m_blockList)
      if (static_cast<CBlockObj*>(o)->m_nType == nType) return static_cast<CBlockObj*>(o);
    return nullptr;
  }
};

// A direct wire between output 10 of a and input nPin of b (drawn either way).
void ExpectJoined(const CConnectLineObj* j, CBlockObj* a, CBlockObj* b, int nPin) {
  const bool bForward = j->m_pSrcBlock == a;
  EXPECT_EQ(bForward ? j->m_pDstBlock : j->m_pSrcBlock, b);
  EXPECT_EQ(bForward ? j->m_nSrcPin : j->m_nDstPin, 10);
  EXPECT_EQ(bForward ? j->m_nDstPin : j->m_nSrcPin, nPin);
  EXPECT_EQ(b->m_nSrcId[nPin], a->m_nId);
  EXPECT_EQ(a->m_nSrcId[10], b->m_nId);
}

TEST(ConnectorPairs, CuttingAWireMakesAPairWithTwoWiresInOneStep) {
  Pairs s;
  CBlockObj* a = s.Add(BLOCK_TYPE_AND, 150, 80);
  CBlockObj* o = s.Add(BLOCK_TYPE_OR, 400, 160);
  CConnectLineObj* w = s.Connect(a, 10, o, 0);
  ASSERT_EQ(s.doc.m_lineList.GetCount(), 1);
  const POINT out = w->m_ptStart, in = w->m_ptEnd;
  const int nUndo = s.doc.m_undo.GetCurrentIndex();
  s.view.OnCutJoinConnection();
  EXPECT_EQ(s.view.m_nEditMode, EDIT_MODE_CUT_JOIN);
  s.view.SeparateOrJoinAt(Pairs::OnWire(w));
  EXPECT_EQ(s.view.m_nEditMode, EDIT_MODE_CUT_JOIN);  // the mode stays
  CBlockObj* m = s.OfType(BLOCK_TYPE_MALE);
  CBlockObj* f = s.OfType(BLOCK_TYPE_FEMALE);
  ASSERT_NE(m, nullptr);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(m->m_nId, 5000);
  EXPECT_EQ(f->m_nId, 7000);
  EXPECT_EQ(m->m_ptPos.x, out.x + 20);
  EXPECT_EQ(m->m_ptPos.y, out.y - 5);
  EXPECT_EQ(f->m_ptPos.x, in.x - 35);
  EXPECT_EQ(f->m_ptPos.y, in.y - 5);
  ASSERT_EQ(s.doc.m_lineList.GetCount(), 2);
  CConnectLineObj* wm = s.doc.FindConnectorLine(m);
  CConnectLineObj* wf = s.doc.FindConnectorLine(f);
  ASSERT_NE(wm, nullptr);
  ASSERT_NE(wf, nullptr);
  EXPECT_EQ(wm->m_pSrcBlock, a);
  EXPECT_EQ(wf->m_pSrcBlock, o);
  EXPECT_EQ(o->m_nSrcId[0], f->m_nId);
  EXPECT_EQ(s.doc.m_undo.GetCurrentIndex(), nUndo + 1);

  // Joining from the female's wire gives back one direct wire.
  s.view.SeparateOrJoinAt(Pairs::OnWire(wf));
  EXPECT_EQ(s.OfType(BLOCK_TYPE_MALE), nullptr);
  EXPECT_EQ(s.OfType(BLOCK_TYPE_FEMALE), nullptr);
  ASSERT_EQ(s.doc.m_lineList.GetCount(), 1);
  ExpectJoined(static_cast<CConnectLineObj*>(s.doc.m_lineList.GetHead()), a, o, 0);
  s.view.OnCutJoinConnection();
  EXPECT_EQ(s.view.m_nEditMode, EDIT_MODE_SELECT);
}

TEST(ConnectorPairs, JoiningFromEitherConnectorGivesTheSameWire) {
  for (int nType : {BLOCK_TYPE_MALE, BLOCK_TYPE_FEMALE}) {
    Pairs s;
    CBlockObj* a = s.Add(BLOCK_TYPE_AND, 150, 80);
    CBlockObj* o = s.Add(BLOCK_TYPE_OR, 400, 160);
    CConnectLineObj* w = s.Connect(a, 10, o, 1);
    s.view.m_ptLastClick = Pairs::OnWire(w);
    s.view.OnSeparate();
    CBlockObj* c = s.OfType(nType);
    ASSERT_NE(c, nullptr);
    s.view.m_ptLastClick = {c->m_ptPos.x + 7, c->m_ptPos.y + 5};
    s.view.OnSeparate();
    EXPECT_EQ(s.doc.m_blockList.GetCount(), 2) << nType;
    ASSERT_EQ(s.doc.m_lineList.GetCount(), 1);
    ExpectJoined(static_cast<CConnectLineObj*>(s.doc.m_lineList.GetHead()), a, o, 1);
  }
}

// A join whose wire is refused (here it would close a loop that runs
// through the pair) leaves the pair and its wires as they were.
TEST(ConnectorPairs, ARefusedJoinKeepsThePair) {
  Pairs s;
  CBlockObj* a = s.Add(BLOCK_TYPE_AND, 150, 80);
  CBlockObj* o = s.Add(BLOCK_TYPE_OR, 400, 160);
  CConnectLineObj* w = s.Connect(a, 10, o, 0);
  s.view.m_ptLastClick = Pairs::OnWire(w);
  s.view.OnSeparate();
  // Back from the OR, as a file may hold it, across and down between the pins.
  const POINT from = s.Pin(o, 10), to = s.Pin(a, 0);
  s.Wire(o, 10, a, 0, {from, POINT{from.x + 10, from.y}, POINT{from.x + 10, to.y - 40}, POINT{to.x - 10, to.y - 40},
                       POINT{to.x - 10, to.y}, to});
  auto bytes = [&] {
    CMemFile f;
    WriteDocument(s.doc, f);
    return f.Detach();
  };
  const std::vector<BYTE> before = bytes();
  const int nUndo = s.doc.m_undo.GetCurrentIndex();
  // The refusal's box is answered here, and told.
  CTestAnswers::Enable(true);
  CTestAnswers::Reset();
  struct Off {
    ~Off() {
      CTestAnswers::Reset();
      CTestAnswers::Enable(false);
    }
  } off;
  for (int nType : {BLOCK_TYPE_MALE, BLOCK_TYPE_FEMALE}) {
    CBlockObj* c = s.OfType(nType);
    ASSERT_NE(c, nullptr);
    s.view.m_ptLastClick = {c->m_ptPos.x + 7, c->m_ptPos.y + 5};
    const size_t nBoxes = CTestAnswers::Shown(CModalRecord::MessageBox).size();
    s.view.OnSeparate();
    const std::vector<CModalRecord> boxes = CTestAnswers::Shown(CModalRecord::MessageBox);
    ASSERT_EQ(boxes.size(), nBoxes + 1) << nType;
    EXPECT_EQ(boxes.back().text.Find(u"Nothing was changed: "), 0) << boxes.back().text.ToUtf8();
    EXPECT_NE(s.OfType(BLOCK_TYPE_MALE), nullptr) << nType;
    EXPECT_NE(s.OfType(BLOCK_TYPE_FEMALE), nullptr) << nType;
    EXPECT_EQ(s.doc.m_lineList.GetCount(), 3);
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(s.doc.m_undo.GetCurrentIndex(), nUndo);
  }
}

TEST(ConnectorPairs, ATakenSpotMovesTheMaleUpThenDown) {
  Pairs s;
  CBlockObj* a = s.Add(BLOCK_TYPE_AND, 150, 200);
  CBlockObj* o = s.Add(BLOCK_TYPE_OR, 500, 200);
  CConnectLineObj* w = s.Connect(a, 10, o, 0);
  const POINT out = w->m_ptStart;
  // A block right where the male would go.
  s.Add(BLOCK_TYPE_NOT, out.x + 20, out.y - 15);
  std::unique_ptr<CBlockObj> probe(new CBlockMale(BLOCK_TYPE_MALE));
  probe->m_ptPos = {out.x + 20, out.y - 5};
  probe->m_nWidth = 15;
  probe->m_nHeight = 10;
  POINT offset{};
  ASSERT_TRUE(s.view.FindFreeSpotOffset(probe.get(), &offset, 1));
  EXPECT_EQ(offset.x, 0);
  EXPECT_EQ(offset.y, -1);
  ASSERT_TRUE(s.view.FindFreeSpotOffset(probe.get(), &offset, 3));
  EXPECT_EQ(offset.x, 1);
  EXPECT_EQ(offset.y, 0);
  EXPECT_TRUE(s.view.ConnectorSpotTaken(probe.get(), {0, 0}));
  s.view.m_ptLastClick = Pairs::OnWire(w);
  s.view.OnSeparate();
  CBlockObj* m = s.OfType(BLOCK_TYPE_MALE);
  ASSERT_NE(m, nullptr);
  EXPECT_NE(m->m_ptPos.y, out.y - 5);  // moved off the block
  EXPECT_EQ((m->m_ptPos.y - (out.y - 5)) % 20, 0);
  // A female looks to the left.
  std::unique_ptr<CBlockObj> female(new CBlockFemale(BLOCK_TYPE_FEMALE));
  ASSERT_TRUE(s.view.FindFreeSpotOffset(female.get(), &offset, 3));
  EXPECT_EQ(offset.x, -1);
}

TEST(ConnectorPairs, GoToPartnerSelectsThePartnerAlone) {
  Pairs s;
  CBlockObj* a = s.Add(BLOCK_TYPE_AND, 150, 80);
  CBlockObj* o = s.Add(BLOCK_TYPE_OR, 400, 160);
  s.view.m_ptLastClick = Pairs::OnWire(s.Connect(a, 10, o, 0));
  s.view.OnSeparate();
  CBlockObj* m = s.OfType(BLOCK_TYPE_MALE);
  CBlockObj* f = s.OfType(BLOCK_TYPE_FEMALE);
  s.view.ClearSelection(SELECTION_ALL);
  s.view.SelectObject(f);
  s.view.m_pCurBlock = f;
  s.view.OnGoToPartner();
  EXPECT_EQ(s.view.m_pCurBlock, m);
  EXPECT_TRUE(m->m_bSelected);
  EXPECT_FALSE(f->m_bSelected);
  EXPECT_EQ(s.view.m_selBlocks.GetCount(), 1);
}

TEST(ConnectorPairs, AWireAtThePowerBusIsNotCut) {
  Pairs s(LANGUAGE_LAD);
  auto* bus = new CPowerBusObj(BLOCK_TYPE_POWERBUS);
  bus->m_ptPos = {10, 0};
  bus->m_nWidth = 4;
  bus->m_nHeight = 700;
  bus->m_pDoc = &s.doc;
  s.doc.m_powerBusList.AddTail(bus);
  CBlockObj* c = s.Add(BLOCK_TYPE_MAKE, 200, 100);
  CConnectLineObj* w = s.Wire(bus, 10, c, 0, {{12, 110}, {193, 110}});
  w->m_bSelected = 1;
  s.view.m_ptLastClick = {100, 110};
  s.view.OnSeparate();
  EXPECT_EQ(s.doc.m_blockList.GetCount(), 1);
  EXPECT_EQ(s.doc.m_lineList.GetCount(), 1);
  EXPECT_FALSE(w->m_bSelected);
}

TEST(ConnectorPairs, OnlyWiresAcrossBlocksAreSeparated) {
  Pairs s;
  CBlockObj* a = s.Add(BLOCK_TYPE_AND, 100, 100);
  CBlockObj* o = s.Add(BLOCK_TYPE_OR, 400, 100);
  CBlockObj* n = s.Add(BLOCK_TYPE_NOT, 250, 300);
  s.Connect(a, 10, o, 0);  // a straight wire between its own ends
  // A wire whose horizontal segment runs 1 below the NOT gate's bottom.
  const int yBelow = n->m_ptPos.y + n->m_nHeight + 1;
  const POINT p = s.Pin(a, 10), q = s.Pin(o, 1);
  s.Wire(a, 10, o, 1, {p, {200, p.y}, {200, yBelow}, {350, yBelow}, {350, q.y}, q});
  EXPECT_EQ(s.view.SeparateCrossingLines(), 1);
  EXPECT_EQ(s.doc.m_blockList.GetCount(), 5);
  EXPECT_EQ(s.doc.m_lineList.GetCount(), 3);

  // Two units below does not count.
  Pairs t;
  CBlockObj* a2 = t.Add(BLOCK_TYPE_AND, 100, 100);
  CBlockObj* o2 = t.Add(BLOCK_TYPE_OR, 400, 100);
  CBlockObj* n2 = t.Add(BLOCK_TYPE_NOT, 250, 300);
  const int y2 = n2->m_ptPos.y + n2->m_nHeight + 2;
  const POINT p2 = t.Pin(a2, 10), q2 = t.Pin(o2, 1);
  t.Wire(a2, 10, o2, 1, {p2, {200, p2.y}, {200, y2}, {350, y2}, {350, q2.y}, q2});
  EXPECT_EQ(t.view.SeparateCrossingLines(), 0);
}

}  // namespace
