// Drawing from the toolbox as a user does: File/New with OK on the program
// properties, a click on a tab of the "WorkBox", a click on a box of its page
// and a click on the sheet, every event handed to the top-level window, which
// passes it to the widget under the pointer.
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QWheelEvent>
#include <QtGui/QWindow>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QTabBar>

#include "blocks/BlockObj.h"
#include "controls/TabCtrlBar.h"
#include "editor/FenraView.h"
#include "editor/WorkspaceView.h"
#include "shell_fixture.h"
#include "support/input/SyntheticInput.h"

using namespace shelltest;

namespace {

class ToolboxClicks : public Shell {
 protected:
  // File/New shows the program properties; OK takes them.
  void NewProgramWithProperties() {
    Start();
    g_bShowPropertiesAtNewFile = TRUE;
    bool shown = false;
    CTestAnswers::PushDialog([&](CDialog&) {
      shown = true;
      return IDOK;
    });
    Command(ID_FILE_NEW);
    ASSERT_TRUE(shown);
    ASSERT_NE(View(), nullptr);
    Window()->show();
    Settle();
  }
  void Settle() {
    Pump();
    m_app->RunIdle();
  }
  CFenraView* View() {
    CMDIChildWnd* child = Frame()->MDIGetActive();
    return child ? dynamic_cast<CFenraView*>(child->GetActiveView()) : nullptr;
  }
  CFenraDoc* Doc() { return View()->GetDocument(); }
  QWidget* Sheet() { return qobject_cast<QAbstractScrollArea*>(View()->GetWidget())->viewport(); }
  CCJTabCtrlBar& WorkBox() { return Frame()->m_wndWorkBox; }
  CWorkspaceView* Page(int nTab) { return dynamic_cast<CWorkspaceView*>(WorkBox().GetView(nTab)); }
  std::vector<int> Types() {
    std::vector<int> v;
    for (CObject* p : Doc()->m_blockList) v.push_back(static_cast<CBlockObj*>(p)->m_nType);
    return v;
  }

  // One event to the top-level window at a point of the target widget.
  static void Send(QWidget* target, QEvent::Type type, QPoint p, Qt::MouseButtons buttons) {
    QWindow* top = target->window()->windowHandle();
    ASSERT_NE(top, nullptr);
    const QPointF at(target->mapTo(target->window(), p));
    QMouseEvent e(type, at, top->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                  Qt::NoModifier);
    QApplication::sendEvent(top, &e);
  }
  void ClickAt(QWidget* target, QPoint p) {
    ASSERT_TRUE(target->rect().contains(p)) << p.x() << "," << p.y();
    Send(target, QEvent::MouseMove, p, Qt::NoButton);
    Send(target, QEvent::MouseButtonPress, p, Qt::LeftButton);
    Send(target, QEvent::MouseButtonRelease, p, Qt::NoButton);
    Settle();
  }
  void ClickTab(int nTab) {
    QTabBar* tabs = WorkBox().GetTabCtrl().GetTabBar();
    ClickAt(tabs, tabs->tabRect(nTab).center());
    ASSERT_EQ(WorkBox().GetShownTab(), nTab);
  }
  // The middle of entry i's box on the shown page, at the page's scroll position.
  void ClickEntry(int nTab, int i) {
    CWorkspaceView* page = Page(nTab);
    const CPoint c = CWorkspaceView::GetEntryRect(i).CenterPoint();
    const CPoint scroll = page->GetScrollPosition();
    ClickAt(page->GetClientWidget(), {c.x - scroll.x, c.y - scroll.y});
  }
  // Whether the page, as the window shows it, frames entry i in red.
  bool ShowsFramed(int nTab, int i) {
    Pump();  // the repaints asked for at idle
    CWorkspaceView* page = Page(nTab);
    const QImage shown = input::ShownImage(page->GetClientWidget());
    const CRect rc = CWorkspaceView::GetEntryRect(i);
    const CPoint scroll = page->GetScrollPosition();
    const QPoint left(rc.left - 4 - scroll.x, rc.CenterPoint().y - scroll.y);
    return shown.valid(left) && (shown.pixel(left) & 0xFFFFFF) == 0xC80000;
  }
  void Escape() {
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
      QKeyEvent e(type, Qt::Key_Escape, Qt::NoModifier);
      QApplication::sendEvent(View()->GetWidget(), &e);
    }
    Settle();
  }
};

// An AND from "BSC", an On-Delay from "TMR" and an input from "I/O", each
// picked by a click on its box and placed by the next click on the sheet.
TEST_F(ToolboxClicks, PickedBoxesArePlacedOnTheSheet) {
  NewProgramWithProperties();
  ClickEntry(0, 0);
  EXPECT_EQ(Page(0)->m_nSelectedType, static_cast<int>(g_arrToolboxGates[0]));
  ClickAt(Sheet(), {200, 150});
  ClickTab(1);
  ClickEntry(1, 0);
  EXPECT_EQ(Page(1)->m_nSelectedType, static_cast<int>(g_arrToolboxTimers[0]));
  ClickAt(Sheet(), {320, 150});
  ClickTab(2);
  ClickEntry(2, 0);
  ClickAt(Sheet(), {80, 150});
  EXPECT_EQ(Types(), (std::vector<int>{static_cast<int>(g_arrToolboxGates[0]), static_cast<int>(g_arrToolboxTimers[0]),
                                       static_cast<int>(g_arrToolboxIoKeys[0])}));
  EXPECT_EQ(Types().front(), BLOCK_TYPE_AND);
  EXPECT_EQ(Types().back(), BLOCK_TYPE_IN);
}

// A page scrolled down by the wheel: the click picks the box drawn under the
// pointer, not the one at the same place of the unscrolled page.
TEST_F(ToolboxClicks, ScrolledPagePicksTheBoxUnderThePointer) {
  NewProgramWithProperties();
  ClickTab(3);
  CWorkspaceView* page = Page(3);
  QWidget* client = page->GetClientWidget();
  const QPoint inside(20, 20);
  for (int i = 0; i < 3; ++i) {
    QWindow* top = client->window()->windowHandle();
    const QPointF at(client->mapTo(client->window(), inside));
    QWheelEvent e(at, top->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                  false);
    QApplication::sendEvent(top, &e);
    Settle();
  }
  const int y = page->GetScrollPosition().y;
  ASSERT_GT(y, 46) << "the wheel did not scroll the page";
  // The first box wholly in view.
  int i = 0;
  while (CWorkspaceView::GetEntryRect(i).top < y) ++i;
  int nLanguage;
  BYTE bySeries;
  CWorkspaceView::GetActiveProgram(&nLanguage, &bySeries);
  const std::vector<int> types = CWorkspaceView::GetEntryTypes(3, nLanguage, bySeries);
  ASSERT_LT(static_cast<size_t>(i), types.size());
  ClickEntry(3, i);
  EXPECT_EQ(page->m_nSelectedType, types[static_cast<size_t>(i)]);
  ClickAt(Sheet(), {200, 200});
  EXPECT_EQ(Types(), std::vector<int>{types[static_cast<size_t>(i)]});
}

// A WorkBox choice and what a click on the sheet does agree: the choice
// shows framed while the sheet places it; Escape, the Selection tool and
// another program coming forward leave placing, and the frame goes with it;
// the program still placing it, back in front, frames it again.
TEST_F(ToolboxClicks, TheFramedChoiceIsWhatAClickOnTheSheetPlaces) {
  NewProgramWithProperties();
  CFenraView* first = View();
  const int nAnd = static_cast<int>(g_arrToolboxGates[0]);
  const std::vector<int> none;
  enum Leave { ESCAPE, SELECTION_TOOL, ANOTHER_PROGRAM };
  for (Leave leave : {ESCAPE, SELECTION_TOOL, ANOTHER_PROGRAM}) {
    SCOPED_TRACE(leave == ESCAPE ? "Escape" : leave == SELECTION_TOOL ? "Selection tool" : "another program");
    ClickEntry(0, 0);
    ASSERT_EQ(View()->m_nEditMode, EDIT_MODE_PLACE);
    EXPECT_TRUE(ShowsFramed(0, 0)) << "the choice shows";
    if (leave == ESCAPE) Escape();
    else if (leave == SELECTION_TOOL) Command(ID_SELECTION_MODE);
    else Command(ID_FILE_NEW);
    ASSERT_NE(View(), nullptr);
    EXPECT_NE(View()->m_nEditMode, EDIT_MODE_PLACE);
    EXPECT_EQ(Page(0)->m_nSelectedType, 0);
    EXPECT_FALSE(ShowsFramed(0, 0)) << "the choice still shows";
    const std::vector<int> before = Types();
    ClickAt(Sheet(), {300, 260});
    EXPECT_EQ(Types(), before) << "a click on the sheet placed a block";
  }
  // The first program, still placing the AND, comes forward again.
  ASSERT_NE(View(), first);
  ASSERT_EQ(first->m_nEditMode, EDIT_MODE_PLACE);
  Frame()->MDIActivate(first->GetParentFrame());
  Settle();
  ASSERT_EQ(View(), first);
  EXPECT_EQ(Page(0)->m_nSelectedType, nAnd);
  EXPECT_TRUE(ShowsFramed(0, 0)) << "the choice the sheet places does not show";
  const size_t nBefore = Types().size();
  ClickAt(Sheet(), {200, 300});
  ASSERT_EQ(Types().size(), nBefore + 1);
  EXPECT_EQ(Types().back(), nAnd);
}

}  // namespace
