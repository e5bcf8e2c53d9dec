// The dynamic layout engine and the dialogs and bars built on it: controls
// follow the growth of the client area by their percentages, never below
// their initial layout; a bar sizes itself from its dialog, routes commands
// to it and lays the dialog's controls out anew when it is resized.
#include <gtest/gtest.h>

#include <QtWidgets/QApplication>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QWidget>

#include "controls/DynamicDialog.h"

namespace {

// Checks how registered controls move and grow with their parent's client area: first the
// rectangle arithmetic alone, then a live dialog, then a docked bar that hosts one. The windows
// share one dialog template, loaded by LoadTemplate. The DynamicDialog fixture measures the
// controls before registering the edit and the button, and the tests compare later geometry with
// those first rectangles plus the growth. The static text stays unregistered to show that the
// engine leaves such controls alone. Resizes are followed by a run of the event loop, so that the
// geometry has settled before it is read.
constexpr UINT kTemplate = 9901, kEdit = 9902, kButton = 9903, kStatic = 9904, kCommand = 9905;

// Called by the fixture for each test and by the bar test, but loads the script once. The flag is
// set before the load, so a failed load is reported once and not tried again.
void LoadTemplate() {
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  AfxEnsureToolkit();
  ASSERT_TRUE(AfxGetResources().LoadScript(R"(
9901 DIALOGEX 0, 0, 120, 80
STYLE DS_SETFONT | WS_CHILD
FONT 8, "MS Sans Serif"
BEGIN
    EDITTEXT        9902, 5, 5, 80, 40
    PUSHBUTTON      "Go", 9903, 90, 60, 25, 14
    LTEXT           "Fixed", 9904, 5, 60, 30, 8
END
)"));
}

// The right and bottom edges are built from width and height because QRect::right() is left +
// width - 1 while a CRect's right edge is exclusive: left 10 and width 50 give 60 here, where
// QRect would say 59.
CRect Geometry(CWnd& dlg, UINT id) {
  QWidget* w = dlg.GetDlgItem(static_cast<int>(id))->GetWidget();
  QRect g = w->geometry();
  return CRect(g.left(), g.top(), g.left() + g.width(), g.top() + g.height());
}

TEST(CalcLayoutRect, EdgesFollowTheirShareOfTheGrowthAndNeverShrinkBelowTheInitialLayout) {
  struct Case {
    int8_t pl, pt, pr, pb;
    int minW, minH;
    CSize growth;
    CRect expect;
  };
  const CRect start(10, 20, 60, 50);
  // An edge moves by growth x percent / 100, cut to whole pixels. In the last case the width would
  // be 50 + 10 = 60, less than the minimum of 80, so the control is put left of the client area:
  // right edge at -10, left edge at -10 - 80 = -90, while the height still follows the growth.
  for (const Case& c : {
           Case{0, 100, 0, 100, 0, 0, CSize(40, 30), CRect(10, 50, 60, 80)},      // moves down
           Case{0, 0, 100, 0, 0, 0, CSize(40, 30), CRect(10, 20, 100, 50)},       // grows in width
           Case{50, 0, 50, 0, 0, 0, CSize(3, 0), CRect(11, 20, 61, 50)},          // 3 x 50 / 100 = 1
           Case{100, 100, 100, 100, 0, 0, CSize(-20, -5), CRect(10, 20, 60, 50)},  // smaller: as recorded
           Case{0, 0, 100, 100, 80, 0, CSize(10, 10), CRect(-90, 20, -10, 60)},   // below its minimum width
       }) {
    cdxControlLayout l;
    cdxCDynamicLayoutEngine::MakeControlLayout(l, start, c.pl, c.pt, c.pr, c.pb, CSize(c.minW, c.minH));
    EXPECT_EQ(CalcLayoutRect(l, c.growth), c.expect) << int(c.pl) << " " << int(c.pr) << " " << c.growth.cx;
  }
  // A rectangle without width is put out of view in the same way even at no growth: both side
  // edges land on -10, and top and bottom stay.
  cdxControlLayout empty;
  cdxCDynamicLayoutEngine::MakeControlLayout(empty, CRect(5, 5, 5, 20), 0, 0, 0, 0, CSize(0, 0));
  EXPECT_EQ(CalcLayoutRect(empty, CSize(0, 0)), CRect(-10, 5, -10, 20));
}

TEST(LayoutModeToPercents, ModesGiveTheEdgePairs) {
  struct Case {
    int mode;
    int first, second;
  };
  // Mode 1 holds the first edge and moves the second, so the control stretches; mode 2 moves both
  // fully and mode 3 both by half. Mode 7 shows that an unknown mode falls back to a fixed
  // control.
  for (const Case& c : {Case{0, 0, 0}, Case{1, 0, 100}, Case{2, 100, 100}, Case{3, 50, 50}, Case{7, 0, 0}}) {
    // Starting from -1, which no case expects, reveals a mode that leaves its outputs unwritten.
    int8_t a = -1, b = -1;
    cdxCDynamicLayoutEngine::LayoutModeToPercents(c.mode, a, b);
    EXPECT_EQ(a, c.first) << c.mode;
    EXPECT_EQ(b, c.second) << c.mode;
  }
}

class DynamicDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadTemplate();
    m_dlg = std::make_unique<cdxCDynamicDialog>(kTemplate);
    ASSERT_TRUE(m_dlg->Create(kTemplate, nullptr));
    m_dlg->ShowWindow(SW_SHOW);
    // The rectangles are measured after the pending show and layout events, since they are the
    // base for the later comparisons.
    QApplication::processEvents();
    m_edit = Geometry(*m_dlg, kEdit);
    m_button = Geometry(*m_dlg, kButton);
    m_static = Geometry(*m_dlg, kStatic);
    // The edit keeps its top left corner and its other two edges follow the growth in full; the
    // button below has 100 for all four edges and so moves without changing size.
    ASSERT_TRUE(m_dlg->AddControl(m_dlg->GetDlgItem(kEdit)->m_hWnd, 0, 0, 100, 100, CSize(0, 0), FALSE));
    ASSERT_TRUE(m_dlg->AddControl(m_dlg->GetDlgItem(kButton)->m_hWnd, 100, 100, 100, 100, CSize(0, 0), FALSE));
    m_size = m_dlg->m_szInitial;
  }
  void TearDown() override {
    if (m_dlg && m_dlg->m_hWnd) m_dlg->DestroyWindow();
    m_dlg.reset();
    QApplication::processEvents();
  }
  void Resize(int cx, int cy) {
    m_dlg->GetWidget()->resize(cx, cy);
    QApplication::processEvents();
  }
  std::unique_ptr<cdxCDynamicDialog> m_dlg;
  CRect m_edit, m_button, m_static;
  CSize m_size;
};

TEST_F(DynamicDialog, ControlsFollowTheSizeAtSeveralSizes) {
  ASSERT_GT(m_size.cx, 100);
  // Growth is counted from the initial size, not from the previous step. Going from 40 x 30 back
  // to 7 x 0 therefore also shows that no error builds up between passes.
  for (CSize grow : {CSize(40, 30), CSize(7, 0), CSize(200, 150)}) {
    Resize(m_size.cx + grow.cx, m_size.cy + grow.cy);
    CRect edit = m_edit, button = m_button;
    edit.right += grow.cx;
    edit.bottom += grow.cy;
    button.OffsetRect(grow.cx, grow.cy);
    EXPECT_EQ(Geometry(*m_dlg, kEdit), edit) << grow.cx;
    EXPECT_EQ(Geometry(*m_dlg, kButton), button) << grow.cx;
    EXPECT_EQ(Geometry(*m_dlg, kStatic), m_static) << "never registered";
  }
  // Smaller than at the start: every control at its recorded rectangle.
  m_dlg->GetWidget()->setMinimumSize(0, 0);
  // The widget's own minimum is lifted first, because Qt would otherwise hold resize() at it and
  // the negative growth would not be reached.
  Resize(m_size.cx - 30, m_size.cy - 20);
  EXPECT_EQ(Geometry(*m_dlg, kEdit), m_edit);
  EXPECT_EQ(Geometry(*m_dlg, kButton), m_button);
}

TEST_F(DynamicDialog, MinimumTrackingSizeIsTheInitialClientSize) {
  MINMAXINFO mmi{};
  m_dlg->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
  CRect window, client;
  m_dlg->GetWindowRect(&window);
  m_dlg->GetClientRect(&client);
  // The tracking size is that of the whole window, so the frame, window size less client size, is
  // added to the initial client size.
  EXPECT_EQ(mmi.ptMinTrackSize.x, m_size.cx + window.Width() - client.Width());
  EXPECT_EQ(mmi.ptMinTrackSize.y, m_size.cy + window.Height() - client.Height());
}

TEST_F(DynamicDialog, DestroyedChildLeavesTheMapAndAStoppedEngineMovesNothing) {
  EXPECT_EQ(m_dlg->GetControlCount(), 2);
  // Destroying the child's window is enough to drop its entry; the test makes no separate call to
  // unregister it.
  m_dlg->GetDlgItem(kButton)->DestroyWindow();
  EXPECT_EQ(m_dlg->GetControlCount(), 1);
  // Minimised: no pass.
  Resize(m_size.cx + 50, m_size.cy);
  CRect now = Geometry(*m_dlg, kEdit);
  m_dlg->SendMessage(WM_SIZE, SIZE_MINIMIZED, 0);
  // Puts the edit where no layout pass would, so the next message shows whether one ran:
  // SIZE_MINIMIZED must leave it there and SIZE_RESTORED must bring it back to the rectangle for
  // the unchanged client size.
  m_dlg->GetDlgItem(kEdit)->GetWidget()->setGeometry(0, 0, 5, 5);
  m_dlg->SendMessage(WM_SIZE, SIZE_MINIMIZED, 0);
  EXPECT_EQ(Geometry(*m_dlg, kEdit), CRect(0, 0, 5, 5));
  m_dlg->SendMessage(WM_SIZE, SIZE_RESTORED, 0);
  EXPECT_EQ(Geometry(*m_dlg, kEdit), now);
  m_dlg->StopLayout();
  m_dlg->StopLayout();   // twice does no harm
  // StopLayout has emptied the map, so this growth leaves the edit at its last rectangle and the
  // count is 0.
  Resize(m_size.cx + 120, m_size.cy + 90);
  EXPECT_EQ(Geometry(*m_dlg, kEdit), now);
  EXPECT_EQ(m_dlg->GetControlCount(), 0);
}

TEST_F(DynamicDialog, SizingSwapsTheRedrawStylesUntilTheSizingTimerFires) {
  // Two redraw bits that sizing must take away and CS_DBLCLKS, which must survive both the switch
  // and the return.
  m_dlg->m_dwClassStyle = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
  m_dlg->StartLayout(m_dlg.get());
  m_dlg->SendMessage(WM_SIZING, WMSZ_BOTTOMRIGHT, 0);
  EXPECT_TRUE(m_dlg->m_bClassStyleSwitched);
  EXPECT_EQ(m_dlg->m_dwClassStyle, CS_DBLCLKS);
  m_dlg->SendMessage(WM_TIMER, 1234, 0);   // another timer: left to the dialog
  EXPECT_TRUE(m_dlg->m_bClassStyleSwitched);
  // The timer message is sent by hand, so the test does not depend on real time passing.
  m_dlg->SendMessage(WM_TIMER, IDT_LAYOUT_SIZING, 0);
  EXPECT_FALSE(m_dlg->m_bClassStyleSwitched);
  EXPECT_EQ(m_dlg->m_dwClassStyle, CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS);
}

// A panel: a bar hosting a dialog, docked in a frame.
class Panel : public cdxCDynamicBarDlg {
 public:
  Panel() : cdxCDynamicBarDlg(kTemplate) {}
  int m_nCommands = 0;
  BOOL OnInitDialog() override {
    BOOL r = cdxCDynamicBarDlg::OnInitDialog();
    // Registered after the base class has initialised the dialog. With its right and bottom edges
    // following in full, a wider bar shows as an equally wider edit.
    AddControl(GetDlgItem(kEdit)->m_hWnd, 0, 0, 100, 100, CSize(0, 0), FALSE);
    return r;
  }

 protected:
  DECLARE_MESSAGE_MAP()
  void OnPanelCommand() { ++m_nCommands; }
};
BEGIN_MESSAGE_MAP(Panel, cdxCDynamicBarDlg)
  ON_COMMAND(kCommand, &Panel::OnPanelCommand)
END_MESSAGE_MAP()

class PanelBar : public cdxCDynamicBar {
 public:
  // The bar reaches its dialog through m_pDlg, which is therefore set before Create. The panel is
  // a member, so it lives as long as the bar that points to it.
  PanelBar() { m_pDlg = &m_panel; }
  Panel m_panel;
};

TEST(DynamicBar, SizesItselfFromItsDialogRoutesCommandsAndLaysTheDialogOutWhenResized) {
  LoadTemplate();
  auto* frame = new CFrameWnd;
  ASSERT_TRUE(frame->CreateEx(0, nullptr, u"Frame", WS_OVERLAPPEDWINDOW, RECT{0, 0, 900, 700}, nullptr, 0));
  frame->GetWidget()->resize(900, 700);
  frame->GetMainWindow()->setCentralWidget(new QWidget);
  frame->ShowWindow(SW_SHOW);
  auto bar = std::make_unique<PanelBar>();
  ASSERT_TRUE(bar->Create(u"Panel", frame, 5001));
  CSize d = bar->m_panel.m_szInitial;
  ASSERT_GT(d.cx, 0);
  // The bar's sizes are the dialog's initial size plus fixed margins. A dialog of 200 x 130 would
  // give 206 x 150 floating, 222 x 140 docked horizontally and 210 x 152 docked vertically.
  EXPECT_EQ(bar->m_szFloat, CSize(d.cx + 6, d.cy + 20));
  EXPECT_EQ(bar->m_szHorz, CSize(d.cx + 22, d.cy + 10));
  EXPECT_EQ(bar->m_szVert, CSize(d.cx + 10, d.cy + 22));
  EXPECT_EQ(bar->m_szMinVert, bar->m_szVert);
  EXPECT_TRUE(bar->m_panel.m_dwOptions & cdxCDynamicLayoutEngine::flKeepPixels);

  // Commands reach the panel first; Enter, Escape and a close request leave it open.
  bar->SendMessage(WM_COMMAND, kCommand, 0);
  EXPECT_EQ(bar->m_panel.m_nCommands, 1);
  bar->m_panel.SendMessage(WM_COMMAND, IDOK, 0);
  bar->m_panel.SendMessage(WM_COMMAND, IDCANCEL, 0);
  bar->m_panel.SendMessage(WM_CLOSE, 0, 0);
  bar->SendMessage(WM_CLOSE, 0, 0);
  // In Qt isVisible() is false while a parent is hidden, so it is asked for only if the bar itself
  // is visible; isHidden() below tells whether the panel was hidden in its own right.
  EXPECT_TRUE(bar->m_panel.GetWidget()->isVisible() || !bar->GetWidget()->isVisible());
  EXPECT_FALSE(bar->m_panel.GetWidget()->isHidden());

  // Docked at the left and made wider: the dialog fills the bar, its edit grows.
  frame->EnableDocking(CBRS_ALIGN_ANY);
  bar->EnableDocking(CBRS_ALIGN_ANY);
  frame->DockControlBar(bar.get(), AFX_IDW_DOCKBAR_LEFT);
  QApplication::processEvents();
  CRect edit0 = Geometry(bar->m_panel, kEdit);
  // A bar docked at the left takes its width from m_szVert. The edit was measured after docking,
  // so the difference of exactly 60 comes from this change and the RecalcLayout that applies it.
  bar->m_szVert.cx += 60;
  frame->RecalcLayout();
  QApplication::processEvents();
  CRect client;
  bar->GetClientRect(&client);
  QRect dlg = bar->m_panel.GetWidget()->geometry();
  EXPECT_EQ(dlg, QRect(0, 0, client.Width(), client.Height()));
  CRect edit1 = Geometry(bar->m_panel, kEdit);
  EXPECT_EQ(edit1.left, edit0.left);
  EXPECT_EQ(edit1.Width(), edit0.Width() + 60);

  // Once the panel's window is gone, commands go to the bar alone.
  bar->m_panel.DestroyWindow();
  EXPECT_FALSE(bar->IsDialogStarted());
  bar->SendMessage(WM_COMMAND, kCommand, 0);
  EXPECT_EQ(bar->m_panel.m_nCommands, 1);
  // The bar goes before the frame, so the frame is not torn down with a child whose object has
  // already been freed.
  bar->DestroyWindow();
  bar.reset();
  frame->DestroyWindow();
  QApplication::processEvents();
}

}  // namespace
