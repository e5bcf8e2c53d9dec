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
  CString PathOf(const std::string& name) { return CString::FromUtf8((m_dir / name).string()); }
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
  // bus - I1 - Q1, a rung well down the sheet (the converted diagram lies
  // at its top).
  const CString path = PathOf("rung.qld");
  ASSERT_TRUE(simtest::SaveOneRungLadder(path, {120, 300}, {320, 300}));
  Start({path});
  Window()->show();
  CFenraView* ladder = ActiveView();
  ASSERT_NE(ladder, nullptr);
  ASSERT_TRUE(ladder->GetDocument()->IsLadder());
  Command(ID_SIMULATION);
  ASSERT_TRUE(ladder->IsSimulating());
  QWidget* client = ladder->GetClientWidget();
  // A few passes of the clock: the picture of the running ladder.
  ASSERT_TRUE(PumpUntilPasses(ladder, 4));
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
  auto* child = dynamic_cast<CChildFrame*>(Frame()->MDIGetActive());
  ASSERT_NE(child, nullptr);
  child->OnSimulationTick(GetTickCount64() + 100);
  Pump();
  ASSERT_TRUE(ladder->IsSimulating());
  ASSERT_TRUE(PumpUntilPasses(ladder, 4));
  EXPECT_EQ(DifferingPixels(input::ShownImage(client), running), 0) << "the ladder window shows the closed diagram";
}

}  // namespace
