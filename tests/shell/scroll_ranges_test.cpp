// The diagram view's scroll bars follow the sheet: after the sheet grows by
// a paste near its right edge at a small zoom, the bars' ranges, their
// values, the view's scroll position and the picture agree, a click on the
// track moves the view and a dragged thumb stays where it was let go.
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionSlider>

#include "blocks/BlockObj.h"
#include "document/ViewLists.h"
#include "editor/FenraView.h"
#include "shell_fixture.h"

using namespace shelltest;

namespace {

class ScrollRanges : public Shell {
 protected:
  CFenraView* View() {
    CMDIChildWnd* child = Frame()->MDIGetActive();
    return child ? dynamic_cast<CFenraView*>(child->GetActiveView()) : nullptr;
  }
  CFenraDoc* Doc() { return View()->GetDocument(); }
  QAbstractScrollArea* Area() { return qobject_cast<QAbstractScrollArea*>(View()->GetWidget()); }
  QWidget* Viewport() { return Area()->viewport(); }
  static void Send(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent e(type, QPointF(p), w->mapToGlobal(QPointF(p)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  }
  void Click(QPoint p) {
    Send(Viewport(), QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
    Send(Viewport(), QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
    Pump();
  }
  void Place(int nType, QPoint p) {
    Frame()->SendMessage(WM_TOOLBOX_SELECT, 1, nType);
    Click(p);
    Key(Qt::Key_Escape);
  }
  static QRect Handle(QScrollBar* bar) {
    QStyleOptionSlider opt;
    opt.initFrom(bar);
    opt.subControls = QStyle::SC_None;
    opt.activeSubControls = QStyle::SC_None;
    opt.orientation = bar->orientation();
    opt.minimum = bar->minimum();
    opt.maximum = bar->maximum();
    opt.sliderPosition = bar->sliderPosition();
    opt.sliderValue = bar->value();
    opt.singleStep = bar->singleStep();
    opt.pageStep = bar->pageStep();
    opt.upsideDown = bar->invertedAppearance();
    if (bar->orientation() == Qt::Horizontal) opt.state |= QStyle::State_Horizontal;
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, bar);
  }
};

TEST_F(ScrollRanges, PasteThatGrowsTheSheetAtQuarterZoomKeepsTheBarsWithTheView) {
  Start();
  Command(ID_FILE_NEW);
  ASSERT_NE(View(), nullptr);
  Place(BLOCK_TYPE_IN, {80, 100});
  Place(BLOCK_TYPE_AND, {220, 100});
  Key(Qt::Key_A, Qt::ControlModifier);
  Key(Qt::Key_C, Qt::ControlModifier);

  // A wide program, zoomed out to a quarter and scrolled to its right end.
  Command(ID_FILE_NEW);
  ApplyPageLayout(*Doc(), 6, 1);
  View()->UpdateScrollSizes();
  for (int i = 0; i < 3; ++i) Command(ID_VIEW_ZOOM_OUT);
  ASSERT_EQ(Doc()->m_fZoom, 0.25f);
  QScrollBar* hs = Area()->horizontalScrollBar();
  ASSERT_GT(hs->maximum(), 0);
  hs->setValue(hs->maximum());
  Pump();
  const int nOldWidth = View()->GetTotalSize().cx;
  const int nPos = View()->GetScrollPosition().x;
  ASSERT_EQ(nPos, nOldWidth - Viewport()->width());

  // A paste just inside the right edge grows the sheet by a page.
  Click({nOldWidth - nPos - 8, 40});
  Key(Qt::Key_V, Qt::ControlModifier);
  ASSERT_EQ(Doc()->m_nPageLayout[0], 7);
  const int nWidth = View()->GetTotalSize().cx;
  EXPECT_EQ(nWidth, CFenraView::NearestInt(Doc()->m_rcDiagram.right * 0.25f));
  EXPECT_GT(nWidth, nOldWidth);
  EXPECT_EQ(View()->m_sizeScroll.cx, nWidth);
  // The bar spans the grown sheet, its thumb where the view is: the view
  // stays where it was, now short of the right end.
  EXPECT_EQ(hs->maximum(), nWidth - Viewport()->width());
  EXPECT_EQ(hs->value(), nPos);
  EXPECT_EQ(View()->GetScrollPosition().x, nPos);
  const QRect handle = Handle(hs);
  EXPECT_LT(handle.right(), hs->width() - 2 * hs->height()) << "the thumb stays at the right end";
  // The pasted set starts in the window, where it was clicked.
  LONG nLeft = Doc()->m_rcDiagram.right;
  for (CObject* o : View()->m_selBlocks) nLeft = std::min(nLeft, static_cast<CBlockObj*>(o)->m_ptPos.x);
  const int x = CFenraView::NearestInt(nLeft * 0.25f) - nPos;
  EXPECT_GE(x, 0);
  EXPECT_LT(x, Viewport()->width());

  // A click on the track left of the thumb moves the view a window back.
  const QPoint track(handle.left() - 5, hs->height() / 2);
  Send(hs, QEvent::MouseButtonPress, track, Qt::LeftButton, Qt::LeftButton);
  Send(hs, QEvent::MouseButtonRelease, track, Qt::LeftButton, Qt::NoButton);
  Pump();
  m_app->RunIdle();
  const int nBack = std::max(0, nPos - hs->pageStep());
  EXPECT_EQ(hs->value(), nBack);
  EXPECT_EQ(View()->GetScrollPosition().x, nBack);

  // A dragged thumb stays where it is let go, and the view with it.
  const QPoint from = Handle(hs).center(), to = from + QPoint(60, 0);
  Send(hs, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
  Send(hs, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
  Send(hs, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
  Pump();
  m_app->RunIdle();
  const int nDropped = hs->value();
  EXPECT_GT(nDropped, nBack);
  EXPECT_EQ(View()->GetScrollPosition().x, nDropped);
  Pump();
  m_app->RunIdle();
  EXPECT_EQ(hs->value(), nDropped);
  EXPECT_EQ(Handle(hs).center().x(), to.x());
}

}  // namespace
