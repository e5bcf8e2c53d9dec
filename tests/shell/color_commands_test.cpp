// The three colour commands of the Options menu: the frame background the
// toolbox pages paint, and the open program's wire and background colours.
// Each starts from the colour it edits, shows its own caption with a Help
// button, stores the choice on OK and changes nothing on Cancel.
#include <QtGui/QImage>

#include "controls/HColorDialog.h"
#include "editor/FenraView.h"
#include "editor/WorkspaceView.h"
#include "shell_fixture.h"

namespace {
using shelltest::Shell;

class ColorCommands : public Shell {
 protected:
  void SetUp() override {
    Shell::SetUp();
    Start();
    Window()->resize(1000, 700);
    Pump();
    m_app->RunIdle();
  }
  // Answers the next chooser: checks its caption and start colour, picks a colour.
  void Answer(const char16_t* caption, COLORREF start, COLORREF pick, int press) {
    CTestAnswers::PushDialog([=](CDialog& d) {
      auto& chooser = static_cast<CHColorDialog&>(d);
      EXPECT_EQ(chooser.GetWindowText(), CString(caption));
      EXPECT_TRUE(chooser.HasHelpButton());
      EXPECT_EQ(chooser.GetCurrentColor(), start);
      chooser.SetCurrentColor(pick);
      return press;
    });
  }
  // A pixel of the widget's painting (negative coordinates count from the far edge).
  static COLORREF PixelOf(QWidget* w, QPoint p) {
    QImage img = w->grab().toImage();
    if (p.x() < 0) p.rx() += img.width();
    if (p.y() < 0) p.ry() += img.height();
    QRgb c = img.pixel(p);
    return RGB(qRed(c), qGreen(c), qBlue(c));
  }
  CFenraView* View() {
    CMDIChildWnd* child = Frame()->MDIGetActive();
    return child ? dynamic_cast<CFenraView*>(child->GetActiveView()) : nullptr;
  }
};

TEST_F(ColorCommands, FrameBackgroundIsWhatTheToolboxPagesPaint) {
  CWnd* page = Frame()->m_wndWorkBox.GetView(0);
  ASSERT_NE(page, nullptr);
  QWidget* w = page->GetClientWidget();
  QPoint corner(-3, -3);   // below and beside the entries
  EXPECT_EQ(PixelOf(w, corner), RGB(255, 255, 255));

  Answer(u"Frame window background color", RGB(255, 255, 255), RGB(200, 220, 240), IDCANCEL);
  Command(32834);
  EXPECT_EQ(Frame()->m_crFrameBackground, RGB(255, 255, 255));
  EXPECT_EQ(PixelOf(w, corner), RGB(255, 255, 255));

  Answer(u"Frame window background color", RGB(255, 255, 255), RGB(200, 220, 240), IDOK);
  Command(32834);
  EXPECT_EQ(Frame()->m_crFrameBackground, RGB(200, 220, 240));
  EXPECT_EQ(PixelOf(w, corner), RGB(200, 220, 240));
  // The next run starts from the colour chosen.
  Answer(u"Frame window background color", RGB(200, 220, 240), RGB(200, 220, 240), IDCANCEL);
  Command(32834);
  EXPECT_EQ(CTestAnswers::Pending(), 0u);
}

TEST_F(ColorCommands, WireAndBackgroundColoursOfTheProgramView) {
  Command(ID_FILE_NEW);
  CFenraView* view = View();
  ASSERT_NE(view, nullptr);
  const COLORREF wire = view->m_crWire, background = view->m_crBackground;

  struct Case {
    UINT command;
    const char16_t* caption;
    COLORREF CFenraView::*field;
    COLORREF start;
  } cases[] = {{32795, u"Set the linked line color", &CFenraView::m_crWire, wire},
               {32818, u"Set the logic view background color", &CFenraView::m_crBackground, background}};
  for (const Case& c : cases) {
    Answer(c.caption, c.start, RGB(0, 128, 255), IDCANCEL);
    Command(c.command);
    EXPECT_EQ(view->*c.field, c.start) << c.command;
    Answer(c.caption, c.start, RGB(0, 128, 255), IDOK);
    Command(c.command);
    EXPECT_EQ(view->*c.field, RGB(0, 128, 255)) << c.command;
  }
  // The sheet is repainted in the new background.
  QWidget* sheet = view->GetClientWidget();
  EXPECT_EQ(PixelOf(sheet, QPoint(sheet->width() / 2, sheet->height() / 2)), RGB(0, 128, 255));
  EXPECT_EQ(CTestAnswers::Pending(), 0u);
}

}  // namespace
