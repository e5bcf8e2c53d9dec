// A ladder rung with two contacts in parallel feeding one coil: the wires of
// both contacts lie on one another from where they join up to the coil, and
// that stretch shows red while either contact passes power, each contact's
// own stretch in its own colour; the passes that repaint only what changed
// show exactly what a full repaint shows while the contacts switch.
#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <cstdlib>
#include <string>

#include "blocks/BlockFactory.h"
#include "blocks/BlockTypes.h"
#include "editor/FenraView.h"
#include "paint_window.h"
#include "platform/ui/Afx.h"
#include "support/simulation/ReferenceRoutes.h"
#include "support/simulation/SimTestDoc.h"

namespace {

using drawtest::FirstDifference;

constexpr int kWidth = 520;
constexpr int kHeight = 300;
constexpr QRgb kRedPixel = 0xFFFF0000, kBluePixel = 0xFF0000FF;

// Bus -- make I0 --+-- coil Q0
//    \- make I1 --/
// The first contact's wire into the coil is drawn before the second's.
struct Rung {
  simtest::SimDoc sim{LANGUAGE_LAD};
  CBlockObj *in0 = nullptr, *in1 = nullptr, *first = nullptr, *second = nullptr, *coil = nullptr;
  CConnectLineObj *firstWire = nullptr, *secondWire = nullptr;

  explicit Rung(float fZoom = 1.0f) {
    AfxEnsureToolkit();
    CPowerBusObj* bus = sim.PowerBus();
    in0 = sim.Put(BLOCK_TYPE_IN, 100);
    in1 = sim.Put(BLOCK_TYPE_IN, 101);
    in0->m_ptPos = {420, 200};
    in1->m_ptPos = {470, 200};
    first = sim.Put(BLOCK_TYPE_MAKE, 12000, 100);
    second = sim.Put(BLOCK_TYPE_MAKE, 12001, 101);
    coil = sim.Put(BLOCK_TYPE_RELAYCOIL, 21000, 600);
    first->m_ptPos = {100, 60};
    second->m_ptPos = {100, 140};
    coil->m_ptPos = {340, 60};
    for (CBlockObj* b : {in0, in1, first, second, coil})
      if (!b->m_nWidth) SetNewBlockSize(b);
    bus->m_nHeight = 260;
    for (CBlockObj* c : {first, second}) {
      CConnectLineObj* w = sim.Wire(bus, BLOCK_FIRST_OUTPUT, c, 0);
      const POINT a{bus->m_ptPos.x, c->GetPinY(0)}, b{c->m_ptPos.x - 5, c->GetPinY(0)};
      w->m_route.Add(a);
      w->m_route.Add(b);
      w->m_ptStart = a;
      w->m_ptEnd = b;
    }
    firstWire = sim.Wire(first, BLOCK_FIRST_OUTPUT, coil, 0);
    secondWire = sim.Wire(second, BLOCK_FIRST_OUTPUT, coil, 0);
    simtest::RouteWires(sim.doc);
    // The dot where the second contact's wire joins the first's.
    sim.view.UpdateJunctions(secondWire, coil, TRUE, 0);
    sim.doc.m_rcDiagram = {0, 0, 2048, 1536};
    sim.doc.m_fZoom = fZoom;
    sim.view.UpdateScrollSizes();
    sim.Enter();
  }
  // Switches the contacts as their inputs do.
  void Set(int nFirst, int nSecond) {
    in0->m_nOutput = nFirst;
    in0->UpdateContacts();
    in1->m_nOutput = nSecond;
    in1->UpdateContacts();
  }
  // Points of the wires in diagram units: on the stretch both wires share
  // (between the join and the coil, clear of the dot), on the first
  // contact's own stretch and on the second's own (its rise to the join).
  POINT Shared() const {
    const POINT join = secondWire->m_route[2], end = secondWire->m_route[3];
    return {(join.x + end.x) / 2, end.y};
  }
  POINT FirstOwn() const {
    const POINT a = firstWire->m_route[0], join = secondWire->m_route[2];
    return {(a.x + join.x) / 2, a.y};
  }
  POINT SecondOwn() const {
    const POINT b = secondWire->m_route[1], join = secondWire->m_route[2];
    return {b.x, (b.y + join.y) / 2};
  }
};

struct Window : drawtest::OffscreenWindow {
  explicit Window(CFenraView& view) : OffscreenWindow(view, kWidth, kHeight) {}
  void Paint(CFenraView& view) { view.PaintPending(&screen, &mem, CRect(0, 0, kWidth, kHeight)); }
  QRgb At(POINT pt) {
    CPoint p(pt);
    screen.LPtoDP(&p, 1);
    return Image().pixel(p.x, p.y);
  }
};

// One pass painted whole into the window.
void FullPass(Rung& rung, Window& window) {
  rung.sim.clock()->OnPeriod();
  rung.sim.view.InvalidateView();
  rung.sim.view.InvalidatePass();
  window.Paint(rung.sim.view);
}

TEST(LadderRung, EveryStretchThatCarriesPowerIsRed) {
  Rung rung;
  ASSERT_EQ(rung.secondWire->m_route[3].y, rung.firstWire->m_route[3].y) << "the wires share their last stretch";
  Window window(rung.sim.view);
  const struct {
    const char* what;
    int nFirst, nSecond;
    QRgb shared, firstOwn, secondOwn;
  } cases[] = {
      {"only the first closed", 1, 0, kRedPixel, kRedPixel, kBluePixel},
      {"only the second closed", 0, 1, kRedPixel, kBluePixel, kRedPixel},
      {"both closed", 1, 1, kRedPixel, kRedPixel, kRedPixel},
      {"both open", 0, 0, kBluePixel, kBluePixel, kBluePixel},
  };
  for (const auto& c : cases) {
    rung.Set(c.nFirst, c.nSecond);
    FullPass(rung, window);
    FullPass(rung, window);   // the coil takes the join's value
    EXPECT_EQ(rung.coil->m_nOutput, c.nFirst | c.nSecond) << c.what;
    EXPECT_EQ(window.At(rung.Shared()), c.shared) << c.what << ": from the join to the coil";
    EXPECT_EQ(window.At(rung.FirstOwn()), c.firstOwn) << c.what << ": the first contact's stretch";
    EXPECT_EQ(window.At(rung.SecondOwn()), c.secondOwn) << c.what << ": the second contact's stretch";
  }
}

class LadderRungPasses : public ::testing::TestWithParam<float> {};

// The contacts switch every few passes through every combination: each pass
// painted over the last one's picture shows what the pass drawn whole shows,
// and the stretch to the coil is red whenever the coil is on.
TEST_P(LadderRungPasses, PassesPaintedInPartShowWhatAFullRepaintShows) {
  Rung rung(GetParam());
  Window shown(rung.sim.view), whole(rung.sim.view);
  const int pattern[][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 0}, {0, 1}, {1, 0}, {0, 0}, {1, 1}, {1, 0}};
  int nPartial = 0, nRecoloured = 0;
  for (int nPass = 0; nPass < 40; ++nPass) {
    const auto& state = pattern[(nPass / 4) % 10];
    rung.Set(state[0], state[1]);
    rung.sim.clock()->OnPeriod();
    const BOOL bPicture = rung.sim.view.HasPassPicture();
    rung.sim.view.InvalidatePass();
    shown.Paint(rung.sim.view);
    rung.sim.view.RepaintPassRects(&whole.screen, &whole.mem, CRect(0, 0, kWidth, kHeight),
                                   {RECT{0, 0, kWidth, kHeight}});
    ASSERT_EQ(FirstDifference(shown.Image(), whole.Image()), "") << "pass " << nPass;
    if (bPicture) ++nPartial;
    nRecoloured += rung.sim.view.m_nPassChangedWires;
    if (nPass % 4 == 3 && GetParam() == 1.0f)
      EXPECT_EQ(shown.At(rung.Shared()), rung.coil->m_nOutput ? kRedPixel : kBluePixel) << "pass " << nPass;
  }
  EXPECT_GT(nPartial, 35);
  EXPECT_GT(nRecoloured, 10);
}

INSTANTIATE_TEST_SUITE_P(Zooms, LadderRungPasses, ::testing::Values(1.0f, 0.25f, 1.5f));

// Writes the rung to $FENRA_RUNG_PROGRAM (a ".qld"), to try it by hand.
TEST(LadderRungProgram, DISABLED_WriteRungProgram) {
  const char* path = std::getenv("FENRA_RUNG_PROGRAM");
  ASSERT_NE(path, nullptr);
  Rung rung;
  rung.sim.Leave();
  // The contacts name I0 and I1; the inputs themselves are no ladder elements.
  for (CBlockObj* in : {rung.in0, rung.in1}) {
    rung.sim.doc.m_blockList.RemoveAt(rung.sim.doc.m_blockList.Find(in));
    delete in;
  }
  ASSERT_TRUE(rung.sim.doc.OnSaveDocument(CString::FromUtf8(path)));
}

}  // namespace
