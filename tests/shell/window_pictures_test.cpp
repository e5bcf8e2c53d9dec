// Every document window shows its own program after a window command, also
// the windows that are not active: two programs handed over at once (the
// first never came forward to be drawn) and then tiled; a running program
// uncovered by the window that came over it.
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtWidgets/QApplication>
#include <algorithm>
#include <string>
#include <vector>

#include "blocks/BlockFactory.h"
#include "blocks/BlockTypes.h"
#include "editor/FenraView.h"
#include "shell_fixture.h"
#include "simulation/ChildFrm.h"
#include "support/input/SyntheticInput.h"
#include "support/simulation/SimTestDoc.h"

namespace {
using shelltest::Shell;

class WindowPictures : public Shell {
 protected:
  CFenraView* ActiveView() {
    CMDIChildWnd* child = Frame()->MDIGetActive();
    return child ? dynamic_cast<CFenraView*>(child->GetActiveView()) : nullptr;
  }
  // Runs the event loop until the view's clock has run n more passes (or
  // a guard of a few seconds has gone by); whether it has.
  static bool PumpUntilPasses(CFenraView* view, int n) {
    const long long nUntil = view->m_nSimPassCount + n;
    const ULONGLONG start = GetTickCount64();
    while (view->m_nSimPassCount < nUntil && GetTickCount64() - start < 5000)
      QApplication::processEvents(QEventLoop::AllEvents, 5);
    return view->m_nSimPassCount >= nUntil;
  }
  // The program bus - I1 - Q1 (a rung well down the sheet) opened and run in
  // its window, a few passes painted; its view.
  CFenraView* StartRunningLadder() {
    const CString path = PathOf("rung.qld");
    EXPECT_TRUE(simtest::SaveOneRungLadder(path, {120, 300}, {320, 300}));
    Start({path});
    Window()->show();
    CFenraView* view = ActiveView();
    if (!view || !view->GetDocument()->IsLadder()) return nullptr;
    Command(ID_SIMULATION);
    return view->IsSimulating() && PumpUntilPasses(view, 4) ? view : nullptr;
  }
  // The active program's clock ticks before what waits is painted (as when
  // its timer comes first).
  void TickThenPaint() {
    auto* child = dynamic_cast<CChildFrame*>(Frame()->MDIGetActive());
    ASSERT_NE(child, nullptr);
    child->OnSimulationTick(GetTickCount64() + 100);
    Pump();
  }
};

// How many pixels of two images of one size differ (all of them when the
// sizes differ).
int DifferingPixels(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return std::max(a.width() * a.height(), b.width() * b.height());
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
  return n;
}

// How many pixels of the image have the colour.
int CountColour(const QImage& img, QRgb rgb) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if ((img.pixel(x, y) & 0xFFFFFF) == (rgb & 0xFFFFFF)) ++n;
  return n;
}

TEST_F(WindowPictures, TiledWindowsThatWereNeverActiveShowTheirPrograms) {
  Start();
  // Two programs, each with one block, saved and closed.
  for (const char* name : {"first.qfb", "second.qfb"}) {
    Command(ID_FILE_NEW);
    CFenraDoc* doc = GetActiveDocument();
    ASSERT_NE(doc, nullptr);
    CBlockObj* b = CreateBlockByType(BLOCK_TYPE_AND);
    ASSERT_TRUE(doc->AddBlock(b));
    SetNewBlockSize(b);
    b->m_ptPos = {40, 40};
    CTestAnswers::PushFileDialog({PathOf(name)});
    Command(ID_FILE_SAVE_AS);
    Command(ID_FILE_CLOSE);
  }
  ASSERT_EQ(Children(), 0);
  // Both come at once: the first is covered before it is ever drawn.
  m_app->OpenHandedOverFiles({PathOf("first.qfb"), PathOf("second.qfb")});
  Pump();
  m_app->RunIdle();
  ASSERT_EQ(Children(), 2);
  Command(ID_WINDOW_TILE_HORZ);
  for (int i = 0; i < 20; ++i) Pump();
  const QRgb kSheet = qRgb(180, 180, 180), kBody = qRgb(255, 222, 140), kBlack = qRgb(0, 0, 0);
  for (CMDIChildWnd* child : Frame()->GetChildFrames()) {
    auto* view = dynamic_cast<CFenraView*>(child->GetActiveView());
    ASSERT_NE(view, nullptr);
    SCOPED_TRACE(view->GetDocument()->GetTitle().ToUtf8());
    QWidget* client = view->GetClientWidget();
    ASSERT_TRUE(client && client->isVisible());
    const QImage shown = input::ShownImage(client);
    const int area = shown.width() * shown.height();
    ASSERT_GT(area, 0);
    EXPECT_GT(CountColour(shown, kSheet), area / 2) << "the sheet does not show";
    EXPECT_GT(CountColour(shown, kBody), 100) << "the block does not show";
    EXPECT_LT(CountColour(shown, kBlack), area / 10) << "the window is black";
  }
}

// A ladder program running in its window, converted to a function block
// diagram: the new window comes over it and is closed again. The ladder
// window shows its own running program at once, not the closed diagram.
TEST_F(WindowPictures, ARunningLadderShowsItselfAgainWhenItsConvertedWindowCloses) {
  CFenraView* ladder = StartRunningLadder();
  ASSERT_NE(ladder, nullptr);
  QWidget* client = ladder->GetClientWidget();
  const QImage running = input::ShownImage(client);
  const QRgb kRed = qRgb(255, 0, 0);
  ASSERT_GT(CountColour(running, kRed), 100) << "the running ladder's power rail is red";

  Command(3015);  // LAD Convert to FBD
  CFenraView* converted = ActiveView();
  ASSERT_NE(converted, ladder);
  ASSERT_FALSE(converted->GetDocument()->IsLadder());
  for (int i = 0; i < 5; ++i) Pump();
  ASSERT_GT(DifferingPixels(input::ShownImage(client), running), 100)
      << "the converted diagram covers the ladder's window";

  // The window goes; the ladder's clock ticks before the window that is
  // uncovered gets painted.
  CTestAnswers::PushMessageBox(IDNO);  // not saved
  Frame()->SendMessage(WM_COMMAND, ID_FILE_CLOSE, 0);
  ASSERT_EQ(ActiveView(), ladder);
  TickThenPaint();
  ASSERT_TRUE(ladder->IsSimulating());
  ASSERT_TRUE(PumpUntilPasses(ladder, 4));
  EXPECT_EQ(DifferingPixels(input::ShownImage(client), running), 0) << "the ladder window shows the closed diagram";
}

// A running program's window moved within the main window is painted where
// it now lies, not left showing what was there before. (The window system
// may move a window's pixels with it or have it painted anew; this asks for
// the second, as X does here.)
TEST_F(WindowPictures, ARunningProgramMovedIsPaintedWhereItNowLies) {
  qputenv("QT_NO_FAST_MOVE", "1");
  CFenraView* view = StartRunningLadder();
  ASSERT_NE(view, nullptr);
  Command(ID_WINDOW_CASCADE);
  ASSERT_TRUE(PumpUntilPasses(view, 4));
  QWidget* window = view->GetParentFrame()->GetWidget();
  window->move(window->pos() + QPoint(150, 200));
  TickThenPaint();
  ASSERT_TRUE(PumpUntilPasses(view, 4));
  QWidget* client = view->GetClientWidget();
  const QImage shown = input::ShownImage(client);
  view->InvalidateView();  // painted whole
  Pump();
  EXPECT_EQ(DifferingPixels(shown, input::ShownImage(client)), 0) << "the window shows what lay there before";
}

}  // namespace
