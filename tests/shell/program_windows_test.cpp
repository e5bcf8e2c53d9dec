// Several programs open at once: the Window menu's arrangements, moving
// between the program windows by key, their restored state, and the parts
// of the main window that follow the active program.
#include <QtCore/QRect>
#include <QtGui/QImage>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QTabBar>
#include <algorithm>
#include <vector>

#include "controls/TabCtrlBar.h"
#include "editor/WorkspaceView.h"
#include "shell/core/Catalogue.h"
#include "shell_fixture.h"
#include "support/input/SyntheticInput.h"

namespace {
using shelltest::Shell;

class ProgramWindows : public Shell {
 protected:
  // Opens n new programs; the last one is active.
  std::vector<CMDIChildWnd*> OpenPrograms(int n) {
    std::vector<CMDIChildWnd*> windows;
    for (int i = 0; i < n; ++i) {
      Command(ID_FILE_NEW);
      windows.push_back(Frame()->MDIGetActive());
    }
    return windows;
  }
  static QMdiSubWindow* Sub(CMDIChildWnd* w) { return qobject_cast<QMdiSubWindow*>(w->GetWidget()); }
  QSize AreaSize() { return Frame()->GetMdiArea()->viewport()->size(); }
  BOOL Enabled(UINT id) {
    CCmdUI ui;
    ui.m_nID = id;
    ui.DoUpdate(Frame(), TRUE);
    return ui.m_bEnabled;
  }
  // A key as the user presses it in the active program's view.
  void KeyInProgram(Qt::Key key, Qt::KeyboardModifiers mods) {
    CView* view = Frame()->MDIGetActive()->GetActiveView();
    ASSERT_NE(view, nullptr);
    input::Key(view->GetWidget(), key, mods);
    Pump();
  }
  // The window in front shows what a fresh paint of its program gives:
  // nothing left unpainted (black) or with another window's pixels.
  void ExpectPainted() {
    Pump();
    QMdiSubWindow* front = Frame()->GetMdiArea()->subWindowList(QMdiArea::StackingOrder).back();
    auto* child = dynamic_cast<CMDIChildWnd*>(CWnd::FromHandle(reinterpret_cast<HWND>(front)));
    ASSERT_TRUE(child && child->GetActiveView());
    QWidget* view = child->GetActiveView()->GetWidget();
    const QImage shown = input::ShownImage(view), fresh = input::FreshImage(view);
    ASSERT_EQ(shown.size(), fresh.size());
    EXPECT_TRUE(shown == fresh) << "window " << front->windowTitle().toStdString();
  }
  // Windows behind the active one keep their last image: none is blank.
  void ExpectNoneBlank(const std::vector<CMDIChildWnd*>& windows) {
    for (CMDIChildWnd* w : windows) {
      const QImage image = input::FreshImage(w->GetActiveView()->GetWidget());
      int black = 0;
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) black += (image.pixel(x, y) & 0xFFFFFF) == 0;
      EXPECT_LT(black, image.width() * image.height() / 10) << w->GetActiveDocument()->GetTitle().ToUtf8();
    }
  }
};

// Window/Cascade and Window/Tile work on the open programs and are greyed
// without one; the active program stays active and in front.
TEST_F(ProgramWindows, CascadeAndTileArrangeThePrograms) {
  Start();
  EXPECT_FALSE(Enabled(ID_WINDOW_CASCADE));
  EXPECT_FALSE(Enabled(ID_WINDOW_TILE_HORZ));
  std::vector<CMDIChildWnd*> windows = OpenPrograms(5);
  CMDIChildWnd* active = windows[2];
  Frame()->MDIActivate(active);
  EXPECT_TRUE(Enabled(ID_WINDOW_CASCADE));
  EXPECT_TRUE(Enabled(ID_WINDOW_TILE_HORZ));
  const QSize area = AreaSize();
  ASSERT_GT(area.width(), 300);
  ASSERT_GT(area.height(), 200);

  Command(ID_WINDOW_CASCADE);
  EXPECT_EQ(Frame()->MDIGetActive(), active);
  EXPECT_EQ(Frame()->GetMdiArea()->subWindowList(QMdiArea::StackingOrder).back(), Sub(active));
  std::vector<QRect> rects;
  for (CMDIChildWnd* w : windows) {
    QMdiSubWindow* sub = Sub(w);
    EXPECT_FALSE(sub->isMaximized());
    EXPECT_TRUE(sub->isVisible());
    EXPECT_GE(sub->width(), area.width() / 2);
    EXPECT_GE(sub->height(), area.height() / 2);
    EXPECT_TRUE(QRect(QPoint(0, 0), area).contains(sub->geometry())) << sub->x() << "," << sub->y();
    rects.push_back(sub->geometry());
  }
  ExpectNoneBlank(windows);
  for (size_t i = 0; i < rects.size(); ++i)
    for (size_t j = i + 1; j < rects.size(); ++j) EXPECT_NE(rects[i].topLeft(), rects[j].topLeft());
  ExpectPainted();

  Command(ID_WINDOW_TILE_HORZ);
  EXPECT_EQ(Frame()->MDIGetActive(), active);
  int covered = 0;
  for (size_t i = 0; i < windows.size(); ++i) {
    QRect r = Sub(windows[i])->geometry();
    EXPECT_FALSE(Sub(windows[i])->isMaximized());
    EXPECT_TRUE(QRect(QPoint(0, 0), area).contains(r));
    for (size_t j = i + 1; j < windows.size(); ++j)
      EXPECT_FALSE(r.intersects(Sub(windows[j])->geometry())) << i << " and " << j << " overlap";
    covered += r.width() * r.height();
  }
  EXPECT_EQ(covered, area.width() * area.height());
  ExpectPainted();

  // Closing the last programs greys the commands again.
  for (CMDIChildWnd* w : windows) {
    Frame()->MDIActivate(w);
    GetActiveDocument()->SetModifiedFlag(FALSE);
    Command(ID_FILE_CLOSE);
  }
  ASSERT_EQ(Children(), 0);
  EXPECT_FALSE(Enabled(ID_WINDOW_CASCADE));
}

// Ctrl+F6 and Ctrl+Tab move to the next program, with Shift back again,
// round the end of the list.
TEST_F(ProgramWindows, CtrlF6AndCtrlTabMoveBetweenThePrograms) {
  Start();
  std::vector<CMDIChildWnd*> windows = OpenPrograms(3);
  ASSERT_EQ(Frame()->MDIGetActive(), windows[2]);
  struct Step {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    int expected;
  } steps[] = {
      {Qt::Key_F6, Qt::ControlModifier, 0},
      {Qt::Key_F6, Qt::ControlModifier, 1},
      {Qt::Key_Tab, Qt::ControlModifier, 2},
      {Qt::Key_Tab, Qt::ControlModifier, 0},
      {Qt::Key_F6, Qt::ControlModifier | Qt::ShiftModifier, 2},
      {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 1},
  };
  for (const Step& s : steps) {
    KeyInProgram(s.key, s.mods);
    EXPECT_EQ(Frame()->MDIGetActive(), windows[static_cast<size_t>(s.expected)]) << s.expected;
    EXPECT_EQ(GetActiveDocument(), windows[static_cast<size_t>(s.expected)]->GetActiveDocument());
    EXPECT_TRUE(Frame()->MDIGetActive()->IsMaximized());
  }
}

// Restore, from the document window's system menu, gives every program a
// window of a sensible size, each one painted; Maximize brings the whole
// area back.
TEST_F(ProgramWindows, RestoredProgramsHaveUsableWindows) {
  Start();
  std::vector<CMDIChildWnd*> windows = OpenPrograms(3);
  EXPECT_TRUE(Enabled(SC_RESTORE));
  EXPECT_FALSE(Enabled(SC_MAXIMIZE));
  Command(SC_RESTORE);
  const QSize area = AreaSize();
  CMDIChildWnd* active = Frame()->MDIGetActive();
  ASSERT_EQ(active, windows[2]);
  EXPECT_FALSE(active->IsMaximized());
  EXPECT_TRUE(Enabled(SC_MAXIMIZE));
  EXPECT_FALSE(Enabled(SC_RESTORE));
  // The others come forward restored too, each at a place of its own.
  for (CMDIChildWnd* w : {windows[0], windows[1], windows[2]}) {
    Frame()->MDIActivate(w);
    Pump();
    QMdiSubWindow* sub = Sub(w);
    EXPECT_FALSE(sub->isMaximized());
    EXPECT_GE(sub->width(), area.width() / 2);
    EXPECT_GE(sub->height(), area.height() / 2);
    EXPECT_TRUE(QRect(QPoint(0, 0), area).contains(sub->geometry()));
    ExpectPainted();
  }
  EXPECT_NE(Sub(windows[0])->pos(), Sub(windows[1])->pos());
  // A window the user placed keeps its place through Maximize and Restore.
  Sub(windows[2])->setGeometry(30, 20, 400, 250);
  Command(SC_MAXIMIZE);
  EXPECT_TRUE(windows[2]->IsMaximized());
  Command(SC_RESTORE);
  EXPECT_EQ(Sub(windows[2])->geometry(), QRect(30, 20, 400, 250));
}

// The toolbox page on show follows the active program: moving from a
// program of the newer series to one of the older repaints it at once.
TEST_F(ProgramWindows, ShownToolboxPageFollowsTheActiveProgram) {
  Start();
  std::vector<CMDIChildWnd*> windows = OpenPrograms(2);
  auto* newer = dynamic_cast<CFenraDoc*>(windows[0]->GetActiveDocument());
  auto* older = dynamic_cast<CFenraDoc*>(windows[1]->GetActiveDocument());
  ASSERT_TRUE(newer && older);
  older->m_hardware.m_wModel = 0x1188;
  CCJTabCtrlBar& box = Frame()->m_wndWorkBox;
  for (int tab : {1, 3}) {   // "TMR", "Misc": their lists depend on the series
    box.GetTabCtrl().GetTabBar()->setCurrentIndex(tab);
    Pump();
    auto* page = dynamic_cast<CWorkspaceView*>(box.GetActiveView());
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page, box.GetView(tab));
    // The two programs' lists differ: the newer series lists more.
    const size_t nNewer = CWorkspaceView::GetEntryTypes(tab, LANGUAGE_FBD, SeriesByteOf(newer->m_hardware.m_wModel)).size();
    const size_t nOlder = CWorkspaceView::GetEntryTypes(tab, LANGUAGE_FBD, SeriesByteOf(older->m_hardware.m_wModel)).size();
    ASSERT_GT(nNewer, nOlder) << "tab " << tab;
    const CRect rcLast = CWorkspaceView::GetEntryRect(static_cast<int>(nNewer) - 1);
    const CPoint lastOfNewer = rcLast.CenterPoint();
    // The entries only the newer series lists in view.
    CRect rcPage;
    page->GetClientRect(&rcPage);
    const CPoint scrolled(0, std::max(0L, static_cast<long>(rcLast.bottom + 10 - rcPage.Height())));
    std::vector<QImage> pictures;
    page->ScrollToPosition(scrolled);
    Pump();
    QWidget* client = page->GetClientWidget();
    for (CMDIChildWnd* w : {windows[0], windows[1], windows[0]}) {
      Frame()->MDIActivate(w);
      Pump();
      const bool bNewer = w == windows[0];
      // The page holds the active program's list ...
      int nMode = 0, nType = 0;
      EXPECT_EQ(page->HitTest(lastOfNewer, &nMode, &nType), bNewer ? TRUE : FALSE)
          << "tab " << tab << ": the page's list is not the active program's";
      // ... and shows it: its window shows what a fresh paint shows, also
      // where the shorter list moved the scroll position.
      QImage shown = input::ShownImage(client), fresh = input::FreshImage(client);
      ASSERT_EQ(shown.size(), fresh.size());
      EXPECT_TRUE(shown == fresh) << "tab " << tab << ": the page still shows the other program's list";
      // A page scrolls as far as the active program's column reaches.
      page->ScrollToPosition(scrolled);
      Pump();
      shown = input::ShownImage(client);
      EXPECT_TRUE(shown == input::FreshImage(client)) << "tab " << tab << ": scrolled, the page shows another picture";
      pictures.push_back(shown);
    }
    EXPECT_TRUE(pictures[0] != pictures[1]) << "tab " << tab << ": both programs' pages look the same";
    EXPECT_TRUE(pictures[0] == pictures[2]) << "tab " << tab << ": back to the first program, its page changed";
  }
}

// Clicks on the toolbox's tabs never change the active program: the page
// that had the keyboard focus takes it along when it hides, instead of the
// toolkit passing it on to another program's window.
TEST_F(ProgramWindows, ToolboxTabClicksLeaveTheActiveProgram) {
  Start();
  std::vector<CMDIChildWnd*> windows = OpenPrograms(3);
  QApplication::setActiveWindow(Window());
  ASSERT_TRUE(input::WaitFor([&] { return Window()->isActiveWindow(); }));
  Command(AFX_IDM_FIRST_MDICHILD);
  Command(AFX_IDM_FIRST_MDICHILD + 2);   // Window/3 Diagram3
  ASSERT_EQ(Frame()->MDIGetActive(), windows[2]);
  QTabBar* tabs = Frame()->m_wndWorkBox.GetTabCtrl().GetTabBar();
  for (int tab : {1, 2, 3, 1, 0, 3, 2}) {
    input::Click(tabs, tabs->tabRect(tab).center());
    Pump();
    m_app->RunIdle();
    ASSERT_EQ(Frame()->m_wndWorkBox.GetShownTab(), tab);
    EXPECT_EQ(Frame()->MDIGetActive(), windows[2]) << "after tab " << tab;
  }
}

namespace {
QStringList g_messages;
void CatchMessage(QtMsgType, const QMessageLogContext&, const QString& text) { g_messages << text; }
}  // namespace

// Starting and opening programs gives the toolkit no negative sizes.
TEST_F(ProgramWindows, NoNegativeSizesAtStart) {
  g_messages.clear();
  QtMessageHandler previous = qInstallMessageHandler(CatchMessage);
  Start();
  OpenPrograms(2);
  Pump();
  qInstallMessageHandler(previous);
  for (const QString& m : g_messages) EXPECT_FALSE(m.contains("Negative sizes")) << m.toStdString();
}

}  // namespace
