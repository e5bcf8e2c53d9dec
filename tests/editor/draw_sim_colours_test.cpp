// The colours of the simulation pass: blocks and wires by their state while
// the run is started, black (or blue while the Power button is held before a
// start) while it is stopped.
#include "blocks/BlockIO.h"
#include "blocks/BlockPainter.h"
#include "drawing/DiagramPainter.h"
#include "draw_fixture.h"
#include "simulation/SimControlState.h"

namespace {
using namespace drawtest;

// An output block that remembers the colour of its last drawing.
class RecordingOut : public CBlockOut {
 public:
  RecordingOut() : CBlockOut(BLOCK_TYPE_OUT) {}
  COLORREF m_crLast = RGB(1, 2, 3);
};

// The diagram's painter, noting the colour each recording block is drawn in.
class RecordingPainter : public CBlockPainter {
 public:
  void DrawBlock(CBlockObj* pBlock, CSimContext* pView, CDC* pDC, BOOL bScreen, COLORREF color) override {
    if (auto* p = dynamic_cast<RecordingOut*>(pBlock)) p->m_crLast = color;
    DiagramPainter()->DrawBlock(pBlock, pView, pDC, bScreen, color);
  }
  void DrawValueStrip(CDC* pDC, const RECT& box, const CString* pLine1, const CString* pLine2) override {
    DiagramPainter()->DrawValueStrip(pDC, box, pLine1, pLine2);
  }
};

struct SimColours : ::testing::Test {
  Scene scene;
  CBlockObj* in = nullptr;
  RecordingOut* out = new RecordingOut;
  RecordingPainter painter;
  CBitmap bitmap;
  CDC dc;

  void SetUp() override {
    in = scene.Add(BLOCK_TYPE_IN, 20, 30);
    ASSERT_TRUE(scene.doc.AddBlock(out));
    out->m_ptPos = {200, 30};
    SetNewBlockSize(out);
    // A straight wire along y = 100, well clear of both blocks.
    scene.Wire(in, BLOCK_FIRST_OUTPUT, out, 0, {{60, 100}, {160, 100}});
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateCompatibleBitmap(&dc, 300, 160);
    dc.SelectObject(&bitmap);
    scene.view.ApplyZoomMapping(&dc);
    SetBlockPainter(&painter);
    scene.view.OnSimulation();
    ASSERT_TRUE(scene.view.IsSimulating());
  }
  void TearDown() override {
    scene.view.OnSimulation();
    SetBlockPainter(DiagramPainter());
  }

  CSimControlState* Control() { return scene.view.GetSimControl(); }
  // One pass drawn on a white sheet; answers the wire's colour.
  COLORREF Pass() {
    dc.FillSolidRect(0, 0, 300, 160, RGB(255, 255, 255));
    scene.view.DrawDiagram(&dc, TRUE);
    return dc.GetPixel(110, 100);
  }
};

TEST_F(SimColours, StartedRunColoursByStateStoppedRunInBlackOrPowerBlue) {
  struct Case {
    const char* pszName;
    int nRunState;
    BOOL bPowerOn, bPowerPressed;
    int nInput;
    COLORREF crExpected;
  } const cases[] = {
      {"running, on", RUN_RUNNING, TRUE, FALSE, 1, kRed},
      {"running, off", RUN_RUNNING, TRUE, FALSE, 0, kBlue},
      {"suspended, on", RUN_SUSPENDED, TRUE, FALSE, 1, kRed},
      {"stopped", RUN_STOPPED, TRUE, FALSE, 1, kBlack},
      {"stopped, powered, Power held", RUN_STOPPED, TRUE, TRUE, 1, kBlack},
      {"stopped, switched off, Power held", RUN_STOPPED, FALSE, TRUE, 1, kBlue},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszName);
    // Let the output follow the input with a running pass first.
    Control()->m_nRunState = RUN_RUNNING;
    Control()->m_bPowerOn = TRUE;
    Control()->m_bPowerPressed = FALSE;
    in->m_nOutput = c.nInput;
    Pass();
    Control()->m_nRunState = c.nRunState;
    Control()->m_bPowerOn = c.bPowerOn;
    Control()->m_bPowerPressed = c.bPowerPressed;
    EXPECT_EQ(Pass(), c.crExpected);
    EXPECT_EQ(out->m_crLast, c.crExpected);
  }
}

// Power pressed on a stopped program: the press starts the program (started
// flag set) but the controller stays switched off, and the diagram is blue
// until the button comes up.
TEST_F(SimColours, PowerPressedOnAStoppedProgramShowsBlue) {
  in->m_nOutput = 1;
  Pass();
  Control()->Stop(nullptr);
  Control()->PressPower(nullptr);
  ASSERT_TRUE(Control()->m_bStarted);
  ASSERT_FALSE(Control()->m_bPowerOn);
  EXPECT_EQ(Pass(), kBlue);
  Control()->ReleasePower(nullptr, SYSTEMTIME{});
  EXPECT_EQ(Pass(), kBlack);
}

}  // namespace
