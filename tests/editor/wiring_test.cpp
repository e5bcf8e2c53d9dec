// Wiring without a window: drawing wires with two clicks and every rule that
// refuses one, connector compatibility, feedback loops (function block and
// ladder diagrams, through connector pairs), junction dots, moving a wire's
// end, and the route and number bookkeeping.
#include "draw_fixture.h"
#include "res/ResourceScripts.h"
#include "support/table/Rows.h"

using namespace drawtest;

namespace {

struct Wiring : Scene {
  explicit Wiring(int nLanguage = LANGUAGE_FBD) : Scene(nLanguage) {
    if (nLanguage == LANGUAGE_LAD) {
      bus = new CPowerBusObj(951);
      bus->m_nWidth = 4;
      bus->m_nHeight = 700;
      bus->m_pDoc = &doc;
      doc.m_powerBusList.AddTail(bus);
    }
  }
  POINT Pin(CBlockObj* b, int nPin) {
    RECT rc{};
    EXPECT_TRUE(doc.GetPinPoint(&rc, b, nPin)) << b->m_nType << " pin " << nPin;
    return {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
  }
  void Click(CBlockObj* b, int nPin, BOOL bForce = FALSE) {
    const POINT p = Pin(b, nPin);
    view.ConnectPins(p.x, p.y, nullptr, -1, bForce);
  }
  // Two clicks; the wire made, or NULL.
  CConnectLineObj* Connect(CBlockObj* a, int na, CBlockObj* b, int nb, BOOL bForce = FALSE) {
    const int n = doc.m_lineList.GetCount();
    Click(a, na, bForce);
    Click(b, nb, bForce);
    EXPECT_EQ(view.m_nWireClicks, 0);
    return doc.m_lineList.GetCount() > n ? static_cast<CConnectLineObj*>(doc.m_lineList.GetTail()) : nullptr;
  }
  int Lines() const { return doc.m_lineList.GetCount(); }
  CBlockObj* bus = nullptr;
};

TEST(Wiring, OutputToInputMakesARoutedWireAndLinksBothPins) {
  Wiring s;
  CBlockObj* b1 = s.Add(BLOCK_TYPE_AND, 100, 100);
  CBlockObj* b2 = s.Add(BLOCK_TYPE_AND, 300, 200);
  const int nUndoBefore = s.doc.m_undo.GetCurrentIndex();
  s.Click(b1, 10);
  EXPECT_EQ(s.view.m_nWireClicks, 1);
  EXPECT_EQ(s.Lines(), 0);
  s.Click(b2, 0);
  ASSERT_EQ(s.Lines(), 1);
  auto* w = static_cast<CConnectLineObj*>(s.doc.m_lineList.GetHead());
  EXPECT_EQ(w->m_pSrcBlock, b1);
  EXPECT_EQ(w->m_nSrcPin, 10);
  EXPECT_EQ(w->m_pDstBlock, b2);
  EXPECT_EQ(w->m_nDstPin, 0);
  EXPECT_EQ(b1->m_nId, 9000);
  EXPECT_EQ(b2->m_nSrcId[0], 9000);
  EXPECT_EQ(b1->m_nSrcId[10], 9001);
  EXPECT_EQ(w->m_route[0].x, s.Pin(b1, 10).x);
  EXPECT_EQ(w->m_route[w->m_route.GetSize() - 1].x, s.Pin(b2, 0).x);
  EXPECT_EQ(w->m_junctions.GetSize(), w->m_route.GetSize());
  for (int i = 1; i < w->m_route.GetSize(); ++i)  // orthogonal
    EXPECT_TRUE(w->m_route[i].x == w->m_route[i - 1].x || w->m_route[i].y == w->m_route[i - 1].y);
  EXPECT_EQ(s.doc.m_undo.GetCurrentIndex(), nUndoBefore + 1);
  EXPECT_TRUE(s.doc.IsModified());
}

TEST(Wiring, DrawingFromTheInputFirstGivesTheSameLink) {
  Wiring s;
  CBlockObj* b1 = s.Add(BLOCK_TYPE_AND, 100, 100);
  CBlockObj* b2 = s.Add(BLOCK_TYPE_OR, 300, 100);
  CConnectLineObj* w = s.Connect(b2, 1, b1, 10);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->m_pSrcBlock, b2);  // the direction of drawing is kept
  EXPECT_EQ(w->m_nSrcPin, 1);
  EXPECT_EQ(b2->m_nSrcId[1], b1->m_nId);
  EXPECT_EQ(b1->m_nSrcId[10], b2->m_nId);
}

TEST(Wiring, TheDecoderTurnsTheSnapshotOffThroughItsName) {
  Wiring s;
  CBlockObj* b1 = s.Add(BLOCK_TYPE_AND, 100, 100);
  CBlockObj* b2 = s.Add(BLOCK_TYPE_AND, 300, 100);
  s.view.m_bUndoOnConnect = FALSE;
  EXPECT_FALSE(s.view.m_bSnapshotAfterWire);
  const int n = s.doc.m_undo.GetCurrentIndex();
  ASSERT_NE(s.Connect(b1, 10, b2, 0), nullptr);
  EXPECT_EQ(s.doc.m_undo.GetCurrentIndex(), n);
  CPtrArray lines;
  EXPECT_EQ(s.view.GetBlockLines(&lines, b2), 1);
  EXPECT_EQ(lines.GetSize(), 1);
}

// Every refusal of a function block diagram leaves no wire and no wire in progress.
TEST(Wiring, FunctionBlockDiagramRefusals) {
  struct Case {
    const char* name;
    int aPin, bPin;
    bool bFeedB0;  // B's input 0 is already wired
    bool bMade;
  } cases[] = {
      {"output to output", 10, 10, false, false},
      {"input to input", 0, 1, false, false},
      {"into a fed input", 10, 0, true, false},
      {"into a free input", 10, 1, true, true},
  };
  ForEachRow(cases, [&](const Case& c) {
    Wiring s;
    CBlockObj* a = s.Add(BLOCK_TYPE_AND, 100, 100);
    CBlockObj* b = s.Add(BLOCK_TYPE_AND, 300, 100);
    CBlockObj* f = s.Add(BLOCK_TYPE_IN, 20, 300);
    if (c.bFeedB0) {
      ASSERT_NE(s.Connect(f, 10, b, 0), nullptr);
    }
    const int n = s.Lines();
    s.Connect(a, c.aPin, b, c.bPin);
    EXPECT_EQ(s.Lines() - n, c.bMade ? 1 : 0) << c.name;
    EXPECT_EQ(s.view.m_nWireTargetState, 0) << c.name;
  });
}

TEST(Wiring, AFedInputStartsAWireOnlyWhenForced) {
  Wiring s;
  CBlockObj* i1 = s.Add(BLOCK_TYPE_IN, 20, 100);
  CBlockObj* i2 = s.Add(BLOCK_TYPE_IN, 20, 200);
  CBlockObj* b = s.Add(BLOCK_TYPE_AND, 300, 100);
  ASSERT_NE(s.Connect(i1, 10, b, 0), nullptr);
  s.Click(b, 0);
  EXPECT_EQ(s.view.m_nWireClicks, 0);
  s.Click(b, 0, TRUE);
  EXPECT_EQ(s.view.m_nWireClicks, 1);
  s.Click(i2, 10, TRUE);
  EXPECT_EQ(s.Lines(), 2);
}

TEST(Wiring, ClicksOffAPinOrOnARefusedTargetAbandonTheWire) {
  Wiring s;
  CBlockObj* a = s.Add(BLOCK_TYPE_AND, 100, 100);
  s.view.ConnectPins(600, 600, nullptr, -1, FALSE);  // empty sheet
  EXPECT_EQ(s.view.m_nWireClicks, 0);
  s.Click(a, 10);
  s.view.ConnectPins(a->m_ptPos.x + 12, a->m_ptPos.y + 2, nullptr, -1, FALSE);  // body, no pin
  EXPECT_EQ(s.view.m_nWireClicks, 0);
  s.Click(a, 10);
  s.view.m_nWireTargetState = 1;  // the hover showed the target refused
  s.Click(a, 0);
  EXPECT_EQ(s.view.m_nWireClicks, 0);
  EXPECT_EQ(s.view.m_nWireTargetState, 0);
  EXPECT_EQ(s.Lines(), 0);
}

TEST(Wiring, PinHitAreasReachBeyondTheMarker) {
  Wiring s;
  CBlockObj* b = s.Add(BLOCK_TYPE_AND, 100, 100);
  CRect in, out;
  ASSERT_TRUE(b->GetPinRect(&in, 0, PIN_MARKER_SIZE));
  ASSERT_TRUE(b->GetPinRect(&out, 10, PIN_MARKER_SIZE));
  const int yi = (in.top + in.bottom) / 2, yo = (out.top + out.bottom) / 2;
  EXPECT_EQ(s.view.PinAtPoint(b, in.left - 2, yi), 0);
  EXPECT_EQ(s.view.PinAtPoint(b, in.left - 3, yi), -1);
  EXPECT_EQ(s.view.PinAtPoint(b, in.right, yi), 0);
  EXPECT_EQ(s.view.PinAtPoint(b, out.right + 1, yo), 10);
  EXPECT_EQ(s.view.PinAtPoint(b, out.right + 2, yo), -1);
  EXPECT_EQ(s.view.PinAtPoint(b, in.left, in.top - 1), 0);
  EXPECT_EQ(s.view.PinAtPoint(b, in.left, in.top - 2), -1);
  EXPECT_EQ(s.view.PinAtPoint(nullptr, 0, 0), -1);
}

// Compatibility: output-side block (and pin for the resolution) to an input.
TEST(Wiring, ConnectorCompatibilityTable) {
  struct Case {
    int nOut, nIn, nPin;
    bool bOk;
  } cases[] = {
      {608, 803, 0, true},  {608, 300, 0, false}, {600, 818, 0, true},  {600, 818, 2, false},
      {608, 818, 2, true},  {608, 806, 2, true},  {600, 806, 2, false}, {600, 806, 0, true},
      {805, 609, 0, true},  {300, 609, 0, false}, {803, 300, 0, true},  {803, 805, 0, false},
      {600, 900, 0, true},  {608, 900, 0, true},  {413, 860, 0, true},  {300, 413, 0, true},
      {608, 413, 0, false}, {702, 705, 0, true},  {700, 705, 0, false}, {860, 605, 0, true},
      // The constants Low and High are on/off values, whatever input they feed.
      {603, 300, 0, true},  {604, 605, 0, true},  {603, 818, 0, true},  {604, 806, 0, true},
      {603, 609, 0, false}, {604, 609, 0, false}, {603, 610, 0, false}, {603, 803, 0, false},
      {604, 805, 0, false}, {603, 818, 2, false}, {604, 806, 2, false}, {603, 705, 0, false},
  };
  Wiring s;
  ForEachRow(cases, [&](const Case& c) {
    CBlockObj* o = s.Add(c.nOut, 50, 50);
    CBlockObj* i = s.Add(c.nIn, 200, 50);
    ASSERT_TRUE(o && i) << c.nOut << " " << c.nIn;
    EXPECT_EQ(s.view.AreConnectorsCompatible(o, i, c.nPin), c.bOk ? TRUE : FALSE)
        << c.nOut << " -> " << c.nIn << " pin " << c.nPin;
  });
}

TEST(Wiring, AConnectorPairIsJudgedByTheBlockBehindIt) {
  Wiring s;
  CBlockObj* aq = s.Add(BLOCK_TYPE_ANALOGIN, 20, 100);
  CBlockObj* male = s.Add(BLOCK_TYPE_MALE, 120, 100);
  CBlockObj* female = s.Add(BLOCK_TYPE_FEMALE, 220, 100);
  CBlockObj* gate = s.Add(BLOCK_TYPE_AND, 320, 100);
  CBlockObj* cmp = s.Add(803, 320, 200);
  ASSERT_EQ(female->m_nId, male->m_nId + 2000);
  // Before the male is fed, the female accepts anything.
  EXPECT_TRUE(s.view.AreConnectorsCompatible(female, gate, 0));
  ASSERT_NE(s.Connect(aq, 10, male, 0), nullptr);
  EXPECT_FALSE(s.view.AreConnectorsCompatible(female, gate, 0));
  EXPECT_TRUE(s.view.AreConnectorsCompatible(female, cmp, 0));
  // The refusal keeps the wire from being drawn.
  EXPECT_EQ(s.Connect(female, 10, gate, 0), nullptr);
  EXPECT_NE(s.Connect(female, 10, cmp, 0), nullptr);
}

// Loops: the last wire of each case closes a loop; whether it is made.
TEST(Wiring, FunctionBlockLoops) {
  {
    Wiring s;  // AND1 -> AND2 -> AND1: refused
    CBlockObj* a1 = s.Add(BLOCK_TYPE_AND, 100, 100);
    CBlockObj* a2 = s.Add(BLOCK_TYPE_AND, 300, 100);
    ASSERT_NE(s.Connect(a1, 10, a2, 0), nullptr);
    EXPECT_EQ(s.Connect(a2, 10, a1, 0), nullptr);
    EXPECT_EQ(s.Connect(a1, 0, a2, 10), nullptr);  // drawn from the input: the same loop
  }
  {
    Wiring s;  // an output block in the return path cuts the loop
    CBlockObj* a1 = s.Add(BLOCK_TYPE_AND, 100, 100);
    CBlockObj* a2 = s.Add(BLOCK_TYPE_AND, 300, 100);
    CBlockObj* q = s.Add(BLOCK_TYPE_OUT, 450, 100);
    ASSERT_NE(s.Connect(a2, 10, q, 0), nullptr);
    ASSERT_NE(s.Connect(q, 10, a1, 0), nullptr);
    EXPECT_NE(s.Connect(a1, 10, a2, 0), nullptr);
  }
  {
    Wiring s;  // a flag in the return path cuts it too
    CBlockObj* a1 = s.Add(BLOCK_TYPE_OR, 100, 100);
    CBlockObj* a2 = s.Add(BLOCK_TYPE_DPR, 300, 100);
    CBlockObj* m = s.Add(BLOCK_TYPE_FLAG, 450, 100);
    ASSERT_NE(s.Connect(a2, 10, m, 0), nullptr);
    ASSERT_NE(s.Connect(m, 10, a1, 0), nullptr);
    EXPECT_NE(s.Connect(a1, 10, a2, 0), nullptr);
  }
  {
    Wiring s;  // a block to itself: allowed for an output, refused for a gate
    CBlockObj* q = s.Add(BLOCK_TYPE_OUT, 100, 100);
    CBlockObj* g = s.Add(BLOCK_TYPE_AND, 300, 100);
    EXPECT_NE(s.Connect(q, 10, q, 0), nullptr);
    EXPECT_EQ(s.Connect(g, 10, g, 1), nullptr);
  }
  {
    Wiring s;  // through a connector pair: AND1 -> male ... female -> AND2 -> AND1
    CBlockObj* a1 = s.Add(BLOCK_TYPE_AND, 100, 100);
    CBlockObj* male = s.Add(BLOCK_TYPE_MALE, 200, 100);
    CBlockObj* female = s.Add(BLOCK_TYPE_FEMALE, 300, 300);
    CBlockObj* a2 = s.Add(BLOCK_TYPE_AND, 400, 300);
    ASSERT_NE(s.Connect(a1, 10, male, 0), nullptr);
    ASSERT_NE(s.Connect(a2, 0, female, 10), nullptr);  // the female's wire starts at the destination
    EXPECT_EQ(s.Connect(a2, 10, a1, 1), nullptr);
    EXPECT_EQ(s.Connect(a1, 1, a2, 10), nullptr);
  }
  {
    Wiring s;  // a long chain: the last wire back to the head is refused
    std::vector<CBlockObj*> chain;
    for (int i = 0; i < 40; ++i) chain.push_back(s.Add(BLOCK_TYPE_OR, 100 + 60 * (i % 10), 60 + 60 * (i / 10)));
    for (int i = 0; i + 1 < 40; ++i) ASSERT_NE(s.Connect(chain[i], 10, chain[i + 1], 0), nullptr) << i;
    EXPECT_EQ(s.Connect(chain[39], 10, chain[0], 1), nullptr);
    EXPECT_NE(s.Connect(chain[39], 10, s.Add(BLOCK_TYPE_OUT, 800, 400), 0), nullptr);
  }
}

// While a wire is drawn from a block's output, pointing at the block's own
// input says what the click there does: a gate's input is refused with the
// loop's word (the click makes nothing), an output's is taken (its name).
TEST(Wiring, PointingAtItsOwnInputTheHintSaysWhatTheClickDoes) {
  if (AfxLoadString(7145).IsEmpty())
    for (const char* const* p = FenraResourceScripts(); *p; ++p) AfxGetResources().LoadScript(*p, nullptr);
  const struct Row {
    int nType;
    bool bTaken;
  } rows[] = {{BLOCK_TYPE_AND, false}, {BLOCK_TYPE_OR, false}, {BLOCK_TYPE_DPR, false}, {BLOCK_TYPE_OUT, true}};
  ForEachRow(rows, [](const Row& r) {
    Wiring s;
    CBlockObj* b = s.Add(r.nType, 200, 100);
    s.view.m_nEditMode = EDIT_MODE_CONNECT;
    s.Click(b, BLOCK_FIRST_OUTPUT);
    ASSERT_EQ(s.view.m_nWireClicks, 1);
    EXPECT_TRUE(s.view.CheckWireTargetText(s.Pin(b, BLOCK_FIRST_OUTPUT)).IsEmpty()) << "the start pin itself";
    const CString hint = s.view.CheckWireTargetText(s.Pin(b, 0));
    EXPECT_EQ(s.view.m_nWireTargetState == 0, r.bTaken);
    if (!r.bTaken) EXPECT_EQ(hint, CString(u"Recursions only allowed via outputs and flags!"));
    s.Click(b, 0);
    EXPECT_EQ(s.Lines() == 1, r.bTaken);
  });
}

// A diagram that already holds a loop (as a file may) still ends the search.
TEST(Wiring, LoopSearchEndsOnADiagramWithALoop) {
  Wiring s;
  CBlockObj* a1 = s.Add(BLOCK_TYPE_AND, 100, 100);
  CBlockObj* a2 = s.Add(BLOCK_TYPE_AND, 300, 100);
  CBlockObj* a3 = s.Add(BLOCK_TYPE_AND, 500, 100);
  s.Wire(a1, 10, a2, 0, {{125, 118}, {300, 118}});
  s.Wire(a2, 10, a1, 0, {{325, 118}, {100, 118}});
  EXPECT_NE(s.Connect(a3, 10, a1, 1), nullptr);
  EXPECT_EQ(s.Connect(a2, 10, a3, 0), nullptr);
}

TEST(Wiring, LadderBusWiresAreHorizontalAndOutputsCannotEndAtTheBus) {
  Wiring s(LANGUAGE_LAD);
  CBlockObj* k = s.Add(BLOCK_TYPE_MAKE, 100, 100);
  const POINT in = s.Pin(k, 0);
  s.view.ConnectPins(s.bus->m_ptPos.x + 2, 300, nullptr, -1, FALSE);
  EXPECT_EQ(s.view.m_nWireClicks, 1);
  s.Click(k, 0);
  ASSERT_EQ(s.Lines(), 1);
  auto* w = static_cast<CConnectLineObj*>(s.doc.m_lineList.GetHead());
  ASSERT_EQ(w->m_route.GetSize(), 2);
  EXPECT_EQ(w->m_route[0].y, in.y);
  EXPECT_EQ(w->m_route[1].y, in.y);
  EXPECT_EQ(w->m_route[0].x, s.bus->m_ptPos.x);
  EXPECT_EQ(w->m_pSrcBlock, s.bus);
  // From an output to the bus: refused.
  s.Click(k, 10);
  s.view.ConnectPins(s.bus->m_ptPos.x, 150, nullptr, -1, FALSE);
  EXPECT_EQ(s.Lines(), 1);
  // From an input to the bus: a horizontal wire at the input's height.
  CBlockObj* k2 = s.Add(BLOCK_TYPE_MAKE, 100, 200);
  s.Click(k2, 0);
  s.view.ConnectPins(s.bus->m_ptPos.x, 150, nullptr, -1, FALSE);
  ASSERT_EQ(s.Lines(), 2);
  w = static_cast<CConnectLineObj*>(s.doc.m_lineList.GetTail());
  EXPECT_EQ(w->m_ptEnd.y, s.Pin(k2, 0).y);
  EXPECT_EQ(w->m_pDstBlock, s.bus);
}

TEST(Wiring, LadderPinRules) {
  Wiring s(LANGUAGE_LAD);
  CBlockObj* k1 = s.Add(BLOCK_TYPE_MAKE, 100, 100);
  CBlockObj* k2 = s.Add(BLOCK_TYPE_MAKE, 100, 200);
  CBlockObj* coil = s.Add(BLOCK_TYPE_RELAYCOIL, 300, 100);
  ASSERT_NE(s.Connect(k1, 10, coil, 0), nullptr);
  EXPECT_NE(s.Connect(k2, 10, coil, 0), nullptr) << "a coil takes several wires";
  EXPECT_EQ(s.Connect(coil, 0, k1, 10), nullptr) << "the same two pins again, the other way";
  EXPECT_EQ(s.Connect(k1, 10, k1, 0), nullptr) << "a block to itself";
  // An analog watchdog's fed input 1 cannot start a wire.
  CBlockObj* wd = s.Add(806, 300, 300);
  CBlockObj* ai = s.Add(BLOCK_TYPE_ACONTACT, 100, 300);
  ASSERT_NE(s.Connect(ai, 10, wd, 1), nullptr);
  s.Click(wd, 1);
  EXPECT_EQ(s.view.m_nWireClicks, 0);
}

TEST(Wiring, LadderContactOfATimerOnItsOwnRungIsALoop) {
  Wiring s(LANGUAGE_LAD);
  CBlockObj* t = s.Add(BLOCK_TYPE_DPR, 300, 100);
  CBlockObj* k = s.Add(BLOCK_TYPE_MAKE, 100, 100);
  CBlockObj* other = s.Add(BLOCK_TYPE_MAKE, 100, 300);
  CBlockObj* coil = s.Add(BLOCK_TYPE_RELAYCOIL, 300, 300);
  k->m_nLinkId = t->m_nId;
  other->m_nLinkId = t->m_nId;
  s.view.ConnectPins(s.bus->m_ptPos.x, 110, nullptr, -1, FALSE);
  s.Click(k, 0);
  ASSERT_EQ(s.Lines(), 1);
  EXPECT_EQ(s.Connect(k, 10, t, 0), nullptr);
  // The same contact on an unrelated rung is no loop.
  EXPECT_NE(s.Connect(other, 10, coil, 0), nullptr);
}

TEST(Wiring, JunctionDotsWhereWiresFromOnePinPart) {
  Wiring s;
  CBlockObj* src = s.Add(BLOCK_TYPE_AND, 100, 100);
  CBlockObj* d1 = s.Add(BLOCK_TYPE_AND, 300, 100);
  CBlockObj* d2 = s.Add(BLOCK_TYPE_AND, 300, 300);
  CConnectLineObj* w1 = s.Connect(src, 10, d1, 0);
  CConnectLineObj* w2 = s.Connect(src, 10, d2, 0);
  ASSERT_TRUE(w1 && w2);
  auto dots = [](const CConnectLineObj* w) {
    int n = 0;
    for (int i = 0; i < w->m_junctions.GetSize(); ++i) n += w->IsJunctionSet(i);
    return n;
  };
  EXPECT_EQ(dots(w1) + dots(w2), 1);
  // Deleting one wire and validating leaves no dot.
  CObList rest;
  s.doc.RemoveLine(w2);
  delete w2;
  rest.AddTail(w1);
  s.view.ValidateJunctions(rest);
  EXPECT_EQ(dots(w1), 0);
}

TEST(Wiring, MarkJunctionsCases) {
  Wiring s;
  CBlockObj* b = s.Add(BLOCK_TYPE_AND, 0, 0);
  auto make = [&](std::initializer_list<POINT> r, bool bEndAtPin) {
    auto* w = s.Wire(b, bEndAtPin ? 0 : 10, b, bEndAtPin ? 10 : 0, r);
    w->m_junctions.vec().assign(w->m_route.GetSize(), POINT{ROUTE_POINT_UNUSED, ROUTE_POINT_UNUSED});
    return w;
  };
  {  // together for 40, then one turns down at the corner and the other goes on
    auto* x = make({{0, 0}, {40, 0}, {40, 50}}, false);
    auto* w = make({{0, 0}, {80, 0}, {80, 60}}, false);
    EXPECT_EQ(s.view.MarkJunctions(x, w, 10), 1);
    EXPECT_TRUE(x->IsJunctionSet(1));
    EXPECT_FALSE(w->IsJunctionSet(1));
  }
  {  // up and down at once from the first corner
    auto* x = make({{0, 0}, {40, 0}, {40, 50}}, false);
    auto* w = make({{0, 0}, {40, 0}, {40, -50}}, false);
    EXPECT_EQ(s.view.MarkJunctions(x, w, 10), 1);
    EXPECT_TRUE(x->IsJunctionSet(1));
  }
  {  // identical routes mark nothing
    auto* x = make({{0, 0}, {40, 0}, {40, 50}}, false);
    auto* w = make({{0, 0}, {40, 0}, {40, 50}}, false);
    EXPECT_EQ(s.view.MarkJunctions(x, w, 10), 0);
  }
  {  // a wire ending at the pin is compared from its end backwards
    auto* x = make({{40, 50}, {40, 0}, {0, 0}}, true);
    auto* w = make({{0, 0}, {80, 0}, {80, 60}}, false);
    EXPECT_EQ(s.view.MarkJunctions(x, w, 10), 1);
    EXPECT_TRUE(x->IsJunctionSet(1));
  }
}

TEST(Wiring, ReattachMovesTheDraggedEndAndFreesTheOldPin) {
  Wiring s;
  CBlockObj* a = s.Add(BLOCK_TYPE_AND, 100, 100);
  CBlockObj* b = s.Add(BLOCK_TYPE_AND, 300, 100);
  CBlockObj* c = s.Add(BLOCK_TYPE_OR, 300, 300);
  CConnectLineObj* w = s.Connect(a, 10, b, 0);
  ASSERT_NE(w, nullptr);
  s.view.m_pCurLine = w;
  w->m_bEndDrag = 1;
  w->m_nDragEnd = 1;
  // Refused: an output, the loop back into a.
  const POINT pc = s.Pin(c, 1);
  EXPECT_FALSE(s.view.ReattachLineEnd(pc.x, pc.y, c, 10));
  EXPECT_EQ(s.view.m_nWireTargetState, 1);
  s.view.m_nWireTargetState = 0;
  EXPECT_FALSE(s.view.ReattachLineEnd(0, 0, a, 0));
  EXPECT_EQ(s.view.m_nWireTargetState, 2);
  s.view.m_nWireTargetState = 0;
  EXPECT_EQ(w->m_pDstBlock, b);
  const int n = s.doc.m_undo.GetCurrentIndex();
  EXPECT_TRUE(s.view.ReattachLineEnd(pc.x, pc.y, c, 1));
  EXPECT_EQ(w->m_pDstBlock, c);
  EXPECT_EQ(w->m_nDstPin, 1);
  EXPECT_EQ(w->m_nDstId, c->m_nId);
  EXPECT_EQ(b->m_nSrcId[0], SRC_UNCONNECTED);
  EXPECT_EQ(c->m_nSrcId[1], a->m_nId);
  EXPECT_EQ(a->m_nSrcId[10], c->m_nId);
  EXPECT_EQ(w->m_route[w->m_route.GetSize() - 1].x, pc.x);
  EXPECT_EQ(s.doc.m_undo.GetCurrentIndex(), n + 1);
  // The start side moves too.
  CBlockObj* d = s.Add(BLOCK_TYPE_IN, 20, 400);
  w->m_nDragEnd = -1;
  const POINT pd = s.Pin(d, 10);
  EXPECT_TRUE(s.view.ReattachLineEnd(pd.x, pd.y, d, 10));
  EXPECT_EQ(w->m_pSrcBlock, d);
  EXPECT_EQ(a->m_nSrcId[10], 0);
  EXPECT_EQ(c->m_nSrcId[1], d->m_nId);
}

TEST(Wiring, NormalizeDraggedRoutes) {
  Wiring s;
  auto route = [](std::initializer_list<POINT> r) {
    auto w = std::make_unique<CConnectLineObj>();
    for (POINT p : r) w->m_route.Add(p);
    return w;
  };
  auto is = [](const CConnectLineObj& w, std::initializer_list<POINT> r) {
    if (w.m_route.GetSize() != static_cast<int>(r.size())) return false;
    int i = 0;
    for (POINT p : r) {
      if (w.m_route[i].x != p.x || w.m_route[i].y != p.y) return false;
      ++i;
    }
    return true;
  };
  auto w3 = route({{0, 0}, {10, 0}, {10, 10}});
  s.view.NormalizeDraggedRoute(w3.get());
  EXPECT_TRUE(is(*w3, {{0, 0}, {10, 10}}));
  auto w4 = route({{0, 0}, {150, 3}, {150, 7}, {100, 40}});  // the vertical passed the end
  s.view.NormalizeDraggedRoute(w4.get());
  EXPECT_TRUE(is(*w4, {{0, 0}, {95, 0}, {95, 40}, {100, 40}}));
  auto w4b = route({{100, 0}, {120, 0}, {120, 40}, {0, 40}});  // backwards, passed the start
  s.view.NormalizeDraggedRoute(w4b.get());
  EXPECT_TRUE(is(*w4b, {{100, 0}, {95, 0}, {95, 40}, {0, 40}}));
  auto w6 = route({{100, 0}, {102, 0}, {102, 20}, {50, 20}, {50, 40}, {0, 40}});
  s.view.NormalizeDraggedRoute(w6.get());
  EXPECT_TRUE(is(*w6, {{100, 0}, {105, 0}, {105, 20}, {50, 20}, {50, 40}, {0, 40}}));
}

TEST(Wiring, NumbersFollowARenumberedBlock) {
  Wiring s;
  CBlockObj* i1 = s.Add(BLOCK_TYPE_IN, 20, 100);
  CBlockObj* g = s.Add(BLOCK_TYPE_AND, 200, 100);
  CConnectLineObj* w = s.Connect(i1, 10, g, 0);
  ASSERT_NE(w, nullptr);
  const int nOld = i1->m_nId;
  s.doc.RenumberBlock(i1, nOld + 5);
  s.view.UpdateLinesAfterRenumber(nOld);
  EXPECT_EQ(w->m_nSrcId, nOld + 5);
  EXPECT_EQ(g->m_nSrcId[0], nOld + 5);
  s.doc.RenumberBlock(g, 9000);
  g->m_nId = 9007;
  s.doc.InvalidateNumberIndex();
  s.view.RefreshLineNumbers();
  EXPECT_EQ(w->m_nDstId, 9007);
  EXPECT_EQ(i1->m_nSrcId[10], 9007);
}

TEST(Wiring, CreateLineBetweenMakesNoChecksAndNoSnapshot) {
  Wiring s;
  CBlockObj* a = s.Add(BLOCK_TYPE_AND, 100, 100);
  const int n = s.doc.m_undo.GetCurrentIndex();
  CConnectLineObj* w = s.view.CreateLineBetween(s.Pin(a, 10), a, 10, s.Pin(a, 0), a, 0);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(s.Lines(), 1);
  EXPECT_EQ(a->m_nSrcId[0], a->m_nId);
  EXPECT_EQ(s.doc.m_undo.GetCurrentIndex(), n);
}

TEST(Wiring, LinesCrossingBlocksAreRerouted) {
  Wiring s;
  CBlockObj* a = s.Add(BLOCK_TYPE_AND, 100, 100);
  CBlockObj* b = s.Add(BLOCK_TYPE_AND, 400, 100);
  CBlockObj* m = s.Add(BLOCK_TYPE_OR, 250, 90);
  const POINT pa = s.Pin(a, 10), pb = s.Pin(b, 0);
  s.Wire(a, 10, b, 0, {pa, {260, pa.y}, {260, pb.y}, pb});
  s.Wire(a, 10, m, 0, {pa, {200, pa.y}, {200, s.Pin(m, 0).y}, s.Pin(m, 0)});
  EXPECT_EQ(s.view.MarkLinesCrossingBlocks(), 1);
  EXPECT_EQ(s.view.MarkLinesCrossingBlocks(), 1) << "a wire that cannot avoid the block stays marked";
}

// A wire is rerouted where any one of its segments crosses a block, and only
// there: a block inside the bend of its route that no segment meets leaves
// it as it is.
TEST(Wiring, AWireCrossingABlockWithAnyOfItsSegmentsIsRerouted) {
  const struct {
    const char* name;
    POINT at;  // of the block in the way, the route running (pa) -> (260, pa.y) -> (260, pb.y) -> (pb)
    int nMarked;
  } cases[] = {
      {"on the first segment", {180, 95}, 1},
      {"on the middle segment", {250, 190}, 1},
      {"on the last segment", {320, 295}, 1},
      {"inside the bend, on none", {150, 250}, 0},
      {"beside the middle segment", {262, 190}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Wiring s;
    CBlockObj* a = s.Add(BLOCK_TYPE_AND, 100, 100);
    CBlockObj* b = s.Add(BLOCK_TYPE_AND, 400, 300);
    s.Add(BLOCK_TYPE_OR, c.at.x, c.at.y);
    const POINT pa = s.Pin(a, 10), pb = s.Pin(b, 0);
    s.Wire(a, 10, b, 0, {pa, {260, pa.y}, {260, pb.y}, pb});
    EXPECT_EQ(s.view.MarkLinesCrossingBlocks(), c.nMarked);
  }
}

}  // namespace

namespace {

// F3 ends a wire in progress in connect mode and while a wire is dragged out
// of a pin in any mode; otherwise it leaves the wire alone.
TEST(Wiring, F3EndsAWireInProgress) {
  struct Case {
    int nMode;
    BOOL bDrag;
    bool bEnds;
  } cases[] = {
      {EDIT_MODE_CONNECT, FALSE, true},
      {EDIT_MODE_PLACE, TRUE, true},
      {EDIT_MODE_SELECT, TRUE, true},
      {EDIT_MODE_PLACE, FALSE, false},
  };
  for (const Case& c : cases) {
    Wiring s;
    CBlockObj* a = s.Add(BLOCK_TYPE_AND, 100, 100);
    s.view.m_nEditMode = c.nMode;
    s.Click(a, 10);
    s.view.m_bWireDrag = c.bDrag;
    s.view.OnKeyDown(VK_F3, 1, 0);
    EXPECT_EQ(s.view.m_nWireClicks == 0, c.bEnds) << c.nMode;
    EXPECT_EQ(s.view.m_wireDraft.m_pSrcBlock == nullptr, c.bEnds) << c.nMode;
  }
}

}  // namespace

// A wire's output end dropped on the power rail goes where a click of the
// connection tool there goes: to the rail, also at the height of a rung's
// first element standing against it (whose widened body reaches over the
// rail), for a contact's, a coil's and a function block's input, the wire
// drawn from either end.
TEST(Wiring, AnEndDroppedOnTheRailIsTakenWhereAClickThereIs) {
  struct Row {
    int nTarget;
    int nAgainstRail;  // the type of the element against the rail, 0 for none
    bool bFromInput;   // the wire was drawn from its input end
  };
  const Row kRows[] = {
      {BLOCK_TYPE_MAKE, 0, false},          {BLOCK_TYPE_MAKE, BLOCK_TYPE_MAKE, false},
      {BLOCK_TYPE_BREAK, BLOCK_TYPE_BREAK, true}, {BLOCK_TYPE_RELAYCOIL, 0, true},
      {BLOCK_TYPE_RELAYCOIL, BLOCK_TYPE_MAKE, false}, {BLOCK_TYPE_INVOUT, BLOCK_TYPE_BREAK, true},
      {BLOCK_TYPE_DPR, BLOCK_TYPE_MAKE, false},   {BLOCK_TYPE_DPR, BLOCK_TYPE_MAKE, true},
  };
  ForEachRow(kRows, [](const Row& r) {
    // The two programs alike: the target, perhaps an element against the
    // rail at the height the pointer meets the rail.
    const auto place = [&](Wiring& s) {
      CBlockObj* t = s.Add(r.nTarget, 300, 100);
      if (r.nAgainstRail) s.Add(r.nAgainstRail, s.bus->m_ptPos.x + s.bus->m_nWidth + 6, 180);
      return t;
    };
    Wiring direct(LANGUAGE_LAD);
    CBlockObj* t = place(direct);
    const POINT atRail{direct.bus->m_ptPos.x + 1, 195};
    direct.view.ConnectPins(atRail.x, atRail.y, nullptr, -1, FALSE);
    direct.Click(t, 0);
    ASSERT_EQ(direct.Lines(), 1) << "the click on the rail starts a wire from it";
    EXPECT_EQ(static_cast<CConnectLineObj*>(direct.doc.m_lineList.GetHead())->m_pSrcBlock, direct.bus);

    Wiring moved(LANGUAGE_LAD);
    t = place(moved);
    CBlockObj* k = moved.Add(BLOCK_TYPE_MAKE, 150, 300);
    CConnectLineObj* w = r.bFromInput ? moved.Connect(t, 0, k, BLOCK_FIRST_OUTPUT) : moved.Connect(k, BLOCK_FIRST_OUTPUT, t, 0);
    ASSERT_NE(w, nullptr);
    // The select click on the wire's end at k, the pointer to the rail, the release.
    moved.view.m_nEditMode = EDIT_MODE_DRAG_WIRE;
    moved.view.m_pCurLine = w;
    w->m_bEndDrag = 1;
    w->m_nDragEnd = w->m_pDstBlock == k ? 1 : -1;
    moved.view.CheckWireTargetText(atRail);
    EXPECT_EQ(moved.view.m_nWireTargetState, 0) << "the hint over the rail";
    moved.view.FinishEndDrag(atRail);
    const WireEnds e = GetWireEnds(*w);
    EXPECT_EQ(e.pOut, moved.bus) << "the end dropped on the rail";
    EXPECT_EQ(e.pIn, t);
    EXPECT_EQ(moved.Lines(), 1);
  });
}

// Writes programs to try the wiring by hand in the real program:
// FENRA_WRITE_DIR names the folder. A function block diagram with the
// constants Low and High beside an analog output, an amplifier and an
// output, nothing wired; a ladder whose first rung's contact stands against
// the rail and a second rung whose contact feeds a coil; a ladder's contact
// on the constant Low beside an analog output element.
TEST(Wiring, DISABLED_WriteHandFiles) {
  const char* dir = std::getenv("FENRA_WRITE_DIR");
  ASSERT_NE(dir, nullptr);
  const auto save = [&](Wiring& s, const char* name) {
    s.doc.m_rcDiagram = {0, 0, 1000, 700};
    CMemFile f;
    WriteDocument(s.doc, f);
    const std::vector<BYTE> bytes = f.Detach();
    FILE* out = std::fopen((std::string(dir) + "/" + name).c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
  };
  {
    Wiring s;
    s.Add(BLOCK_TYPE_LOW, 100, 100);
    s.Add(BLOCK_TYPE_HIGH, 100, 200);
    s.Add(BLOCK_TYPE_ANALOGOUT, 300, 100);
    s.Add(805, 300, 200);
    s.Add(BLOCK_TYPE_OUT, 300, 300);
    save(s, "constants-beside-analog-inputs.qfb");
  }
  {
    Wiring s(LANGUAGE_LAD);
    CBlockObj* first = s.Add(BLOCK_TYPE_MAKE, s.bus->m_ptPos.x + s.bus->m_nWidth + 6, 100);
    first->m_nLinkId = 100;
    CBlockObj* k = s.Add(BLOCK_TYPE_MAKE, 200, 250);
    k->m_nLinkId = 101;
    CBlockObj* c = s.Add(BLOCK_TYPE_RELAYCOIL, 400, 250);
    c->m_nLinkId = 600;
    s.view.ConnectPins(s.bus->m_ptPos.x + 1, 110, nullptr, -1, FALSE);
    s.Click(first, 0);
    ASSERT_NE(s.Connect(k, BLOCK_FIRST_OUTPUT, c, 0), nullptr);
    save(s, "rung-against-the-rail.qld");
  }
  {
    Wiring s(LANGUAGE_LAD);
    s.Add(BLOCK_TYPE_MAKE, 200, 100)->m_nLinkId = 1870;  // the constant Low
    s.Add(BLOCK_TYPE_AOUTLAD, 400, 100)->m_nLinkId = 4230;
    save(s, "low-contact-beside-an-analog-output.qld");
  }
}
