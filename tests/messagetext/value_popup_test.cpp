// The value popup through the real grid of a message text on display: a
// double click on an element opens it over the element, typing and Enter
// write the block, Esc discards, a press on another element applies.
#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>
#include <memory>

#include "blocks/BlockFactory.h"
#include "blocks/BlockObj.h"
#include "blocks/BlockTime.h"
#include "grid_fixture.h"
#include "grid_host.h"
#include "image/ImageBlockFields.h"
#include "messagetext/GridCtrl.h"
#include "messagetext/ValuePopup.h"
#include "res/ResourceScripts.h"

namespace {

using namespace gridtest;
using namespace imagefields;

// Puts blocks on a real grid in display mode and drives it with mouse and key events. The open
// popup is read through the grid's m_pValuePopup, which is null when there is none. The fixture
// owns the blocks and keeps them longer than the host, so the elements on the grid hold valid
// block pointers until TearDown() drops it.
class ValuePopupWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    AfxEnsureToolkit();
    if (!AfxGetResources().FindDialog(IDD_VALUE_POPUP))
      for (const char* const* p = FenraResourceScripts(); *p; ++p) AfxGetResources().LoadScript(*p, nullptr);
  }
  void SetUp() override {
    // A refused entry brings up a message box, which would otherwise wait for a user. The tests
    // queue the answer beforehand and read the record afterwards, so both have to start out empty.
    CTestAnswers::Enable(true);
    CTestAnswers::Reset();
    host = std::make_unique<Host>();
    host->grid->m_nOwnerKind = GRID_OWNER_DISPLAY;
    host->grid->m_bDisplayMode = TRUE;
  }
  void TearDown() override {
    // The host goes first, and the events its windows leave behind are run while the blocks and
    // the application object still exist.
    host.reset();
    QApplication::processEvents();
    CTestAnswers::Reset();
  }
  // Blocks made earlier stay alive, so several can be on the grid at once. The vector holds
  // pointers, so its growth doesn't move the blocks themselves.
  CBlockObj* Block(int nType) {
    blocks.emplace_back(CreateBlockByType(nType));
    return blocks.back().get();
  }
  CWidget* AddWidget(int nLine, int nColumn, int nWidth, CBlockObj* pBlock, int nParam, int nKind = 0) {
    return AddGridWidget(*host->grid, nLine, nColumn, nWidth, nKind, pBlock, nParam);
  }
  static QPoint Inside(const CWidget* w) { return QPoint(w->m_rect.left + 3, w->m_rect.top + 3); }
  void Press(const CWidget* w) {
    host->Mouse(QEvent::MouseButtonPress, Inside(w), Qt::LeftButton);
    host->Mouse(QEvent::MouseButtonRelease, Inside(w), Qt::NoButton);
  }
  // Sends press, release, double click and release, the order in which a window system reports it.
  // Pending events are run afterwards, so the popup has settled before a test looks at it.
  void DoubleClick(const CWidget* w) {
    Press(w);
    host->Mouse(QEvent::MouseButtonDblClick, Inside(w), Qt::LeftButton);
    host->Mouse(QEvent::MouseButtonRelease, Inside(w), Qt::NoButton);
    QApplication::processEvents();
  }
  // A key typed into a control of the popup, as the window system delivers it.
  void Key(CWnd* pCtl, int qtKey, const QString& text = QString()) {
    ASSERT_TRUE(pCtl && pCtl->GetWidget());
    // The key may close the popup: the control's window outlives its object
    // until the event loop runs.
    QPointer<QWidget> target = pCtl->GetWidget();
    QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
    press.setTimestamp(++stamp);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, Qt::NoModifier, text);
    release.setTimestamp(++stamp);
    // The pointer is null if the press has already destroyed the window, and the release is then
    // left out.
    if (target) QApplication::sendEvent(target, &release);
  }
  void Type(CWnd* pCtl, const QString& digits) {
    // The key codes fit digits: '2' becomes Key_0 + 2. Another character would go out with the
    // code of 0 and its own text.
    for (QChar ch : digits) Key(pCtl, Qt::Key_0 + (ch.isDigit() ? ch.digitValue() : 0), QString(ch));
  }
  // Ends when the edit is empty, so the edit has to be enabled and accept Backspace, or the loop
  // doesn't stop.
  void Clear(CEdit* pEdit) {
    while (pEdit->GetWindowTextLength() > 0) Key(pEdit, Qt::Key_Backspace, QString(QChar(8)));
  }
  CMsgTxtDetail* Popup() const { return host->grid->m_pValuePopup; }

  CWinApp app{u"value popup test"};
  std::unique_ptr<Host> host;
  std::vector<std::unique_ptr<CBlockObj>> blocks;
  ulong stamp = 1000;
};

TEST_F(ValuePopupWindow, DoubleClickOpensItOverTheElementAndEnterWritesTheBlock) {
  CBlockObj* b = Block(400);
  Par1(*b) = 1, Par1Sub(*b) = 2, TimeBase1(*b) = 2;
  CWidget* w = AddWidget(2, 3, 7, b, 4, 1);
  DoubleClick(w);
  CMsgTxtDetail* p = Popup();
  ASSERT_NE(p, nullptr);
  // Laid exactly over the element.
  const QRect geometry = p->GetWidget()->geometry();
  // The popup is placed in screen coordinates, so the element's corner has to be mapped from the
  // grid before comparing.
  EXPECT_EQ(geometry.topLeft(), host->grid->GetWidget()->mapToGlobal(QPoint(w->m_rect.left, w->m_rect.top)));
  EXPECT_EQ(geometry.width(), w->m_rect.right - w->m_rect.left);
  EXPECT_EQ(geometry.height(), w->m_rect.bottom - w->m_rect.top);
  EXPECT_TRUE(p->GetWidget()->isVisible());
  // Its controls preset from the block, on the element's cells.
  ASSERT_TRUE(p->m_pEditValue && p->m_pEditMinor && p->m_pCombo && p->m_pSpinValue && p->m_pSpinMinor);
  EXPECT_EQ(p->m_pEditValue->GetWindowText(), CString(u"1"));
  EXPECT_EQ(p->m_pEditMinor->GetWindowText(), CString(u"2"));
  EXPECT_EQ(p->m_pCombo->GetCurSel(), 2);
  const int cw = (w->m_rect.right - w->m_rect.left) / 7, h = w->m_rect.bottom - w->m_rect.top;
  // Its cell, 7 pixels lower and down to 4 above the bottom, or lower where its font needs it.
  const QRect edit = p->m_pEditValue->GetWidget()->geometry();
  EXPECT_EQ(edit.topLeft(), QPoint(0, 7));
  EXPECT_EQ(edit.width(), cw);
  EXPECT_GE(edit.height(), h - 11);
  // The up-downs sit between the fields, so the second edit begins at cell 2 and the list at cell
  // 4.
  EXPECT_EQ(p->m_pEditMinor->GetWidget()->x(), 2 * cw);
  EXPECT_EQ(p->m_pCombo->GetWidget()->x(), 4 * cw);
  EXPECT_EQ(CWnd::GetFocus(), p->m_pEditValue);
  // A second double click keeps the one popup.
  DoubleClick(w);
  EXPECT_EQ(Popup(), p);

  Clear(p->m_pEditValue);
  Type(p->m_pEditValue, "25");
  Clear(p->m_pEditMinor);
  Type(p->m_pEditMinor, "61");  // seconds: 61 is taken
  EXPECT_EQ(p->m_pEditValue->GetWindowText(), CString(u"25"));
  // Cleared just before Enter, so the -2 below comes from the closing step.
  b->m_nValueTextState = 0;
  Key(p->m_pEditMinor, Qt::Key_Return, "\r");
  EXPECT_EQ(Popup(), nullptr);
  EXPECT_EQ(Par1(*b), 25);
  EXPECT_EQ(Par1Sub(*b), 61);
  EXPECT_EQ(b->m_nValueTextState, -2);
  EXPECT_TRUE(CTestAnswers::Shown(CModalRecord::MessageBox).empty());
}

TEST_F(ValuePopupWindow, EscDiscardsAndARefusedEnterClosesAllTheSame) {
  CBlockObj* b = Block(401);
  Par1(*b) = 3, Par1Sub(*b) = 4, TimeBase1(*b) = 1;
  CWidget* w = AddWidget(1, 1, 7, b, 5, 1);
  DoubleClick(w);
  ASSERT_NE(Popup(), nullptr);
  Clear(Popup()->m_pEditValue);
  Type(Popup()->m_pEditValue, "9");
  Key(Popup()->m_pEditValue, Qt::Key_Escape, QString(QChar(27)));
  EXPECT_EQ(Popup(), nullptr);
  EXPECT_EQ(Par1(*b), 3);

  DoubleClick(w);
  ASSERT_NE(Popup(), nullptr);
  Clear(Popup()->m_pEditMinor);
  Type(Popup()->m_pEditMinor, "60");  // minutes:seconds: 60 refused
  // The answer has to be queued before Enter, since the message box comes up while that key is
  // being handled.
  CTestAnswers::PushMessageBox(IDOK);
  Key(Popup()->m_pEditMinor, Qt::Key_Return, "\r");
  EXPECT_EQ(Popup(), nullptr);
  const auto shown = CTestAnswers::Shown(CModalRecord::MessageBox);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, CString(u"Please enter an integer between 0 and 59"));
  EXPECT_EQ(shown[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
  EXPECT_EQ(Par1Sub(*b), 4);
}

TEST_F(ValuePopupWindow, APressOnAnotherElementAppliesTheEntry) {
  CBlockObj* counter = Block(800);
  counter->m_dValue = 5;
  CBlockObj* timer = Block(403);
  CWidget* wc = AddWidget(1, 2, 6, counter, 16);
  CWidget* wt = AddWidget(3, 2, 7, timer, 4, 1);
  DoubleClick(wc);
  ASSERT_NE(Popup(), nullptr);
  Clear(Popup()->m_pEditValue);
  Type(Popup()->m_pEditValue, "42");
  Press(wc);  // the same element: the popup stays
  ASSERT_NE(Popup(), nullptr);
  // The press on its own element doesn't write either: the block still has 5 while 42 has been
  // typed.
  EXPECT_DOUBLE_EQ(counter->m_dValue, 5.0);
  Press(wt);
  EXPECT_EQ(Popup(), nullptr);
  EXPECT_DOUBLE_EQ(counter->m_dValue, 42.0);
  // An element whose value comes from another block opens none.
  CBlockObj* source = Block(403);
  timer->m_pRefBlock[0] = source;
  DoubleClick(wt);
  EXPECT_EQ(Popup(), nullptr);
  // Put back to null, or the next double click would open no popup.
  timer->m_pRefBlock[0] = nullptr;
  // The grid going closes its popup without taking the entry.
  DoubleClick(wt);
  ASSERT_NE(Popup(), nullptr);
  Clear(Popup()->m_pEditValue);
  Type(Popup()->m_pEditValue, "7");
  // Popup() reads through host->grid, so it can't be called from here on.
  host->grid.reset();
  QApplication::processEvents();
  // Par1 was not preset, so the check is just that the typed 7 did not arrive.
  EXPECT_NE(Par1(*timer), 7);
}

TEST_F(ValuePopupWindow, DecimalUpDownStopsAtTheBlocksRange) {
  CBlockObj* b = Block(865);
  // The keys step by 0.01, so from 99.98 this upper bound is reached in two: 99.99, then 100. The
  // third Up stays there, and one Down goes back to 99.99, which Enter stores.
  b->m_nMinValue = -100, b->m_nMaxValue = 100;
  ParValue(*b) = 99.98;
  CWidget* w = AddWidget(1, 1, 9, b, 123, 1);
  DoubleClick(w);
  ASSERT_NE(Popup(), nullptr);
  CEdit* pEdit = Popup()->m_pEditValue;
  ASSERT_NE(pEdit, nullptr);
  EXPECT_EQ(pEdit->GetWindowText(), CString(u"99.98"));
  Key(pEdit, Qt::Key_Up);
  EXPECT_EQ(pEdit->GetWindowText(), CString(u"99.99"));
  Key(pEdit, Qt::Key_Up);
  EXPECT_EQ(pEdit->GetWindowText(), CString(u"100"));
  Key(pEdit, Qt::Key_Up);  // past the range: nothing changes
  EXPECT_EQ(pEdit->GetWindowText(), CString(u"100"));
  Key(pEdit, Qt::Key_Down);
  EXPECT_EQ(pEdit->GetWindowText(), CString(u"99.99"));
  Key(pEdit, Qt::Key_Return, "\r");
  EXPECT_EQ(Popup(), nullptr);
  EXPECT_DOUBLE_EQ(ParValue(*b), 99.99);
}

TEST_F(ValuePopupWindow, WeeklyTimerDisableBoxTogglesWithSpaceAndFreesTheTime) {
  auto* t = dynamic_cast<CBlockTime*>(Block(410));
  ASSERT_NE(t, nullptr);
  t->m_bCamOnDisabled[0] = 1;
  t->m_nCamOn[0][0] = 8;
  CWidget* w = AddWidget(2, 1, 5, t, 42, 1);
  DoubleClick(w);
  CMsgTxtDetail* p = Popup();
  ASSERT_NE(p, nullptr);
  ASSERT_NE(p->m_pCheck[0], nullptr);
  EXPECT_EQ(p->m_pCheck[0]->GetCheck(), BST_CHECKED);
  EXPECT_FALSE(p->m_pEditValue->IsWindowEnabled());
  EXPECT_FALSE(p->m_pSpinMinor->IsWindowEnabled());
  // The time fields are disabled at this point, so the box has the focus and not the hour edit.
  EXPECT_EQ(CWnd::GetFocus(), p->m_pCheck[0]);
  Key(p->m_pCheck[0], Qt::Key_Space, " ");
  EXPECT_EQ(p->m_pCheck[0]->GetCheck(), BST_UNCHECKED);  // toggled once
  EXPECT_TRUE(p->m_pEditValue->IsWindowEnabled());
  EXPECT_TRUE(p->m_pEditMinor->IsWindowEnabled());
  // A click while the box has the focus toggles it, wherever it lands.
  {
    // The click goes to the minute edit, yet the box is what changes, and that disables the time
    // fields again.
    QWidget* target = p->m_pEditMinor->GetWidget();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), target->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), target->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
  }
  EXPECT_EQ(p->m_pCheck[0]->GetCheck(), BST_CHECKED);
  EXPECT_FALSE(p->m_pEditValue->IsWindowEnabled());
  // The hour edit has to be enabled again before Clear() and Type() can work on it.
  Key(p->m_pCheck[0], Qt::Key_Space, " ");
  EXPECT_EQ(p->m_pCheck[0]->GetCheck(), BST_UNCHECKED);
  Clear(p->m_pEditValue);
  Type(p->m_pEditValue, "24");
  CTestAnswers::PushMessageBox(IDOK);
  Key(p->m_pEditValue, Qt::Key_Return, "\r");
  EXPECT_EQ(Popup(), nullptr);
  EXPECT_EQ(t->m_bCamOnDisabled[0], 1);  // hour 24 refused: nothing written
  ASSERT_EQ(CTestAnswers::Shown(CModalRecord::MessageBox).size(), 1u);

  DoubleClick(w);
  p = Popup();
  ASSERT_NE(p, nullptr);
  // The refusal left the stored flag at 1, so the popup opens with the box set again and one Space
  // clears it.
  Key(p->m_pCheck[0], Qt::Key_Space, " ");
  Clear(p->m_pEditValue);
  Type(p->m_pEditValue, "23");
  Key(p->m_pEditValue, Qt::Key_Return, "\r");
  EXPECT_EQ(t->m_bCamOnDisabled[0], 0);
  EXPECT_EQ(t->m_nCamOn[0][0], 23);
}

TEST_F(ValuePopupWindow, WordMaskTakesCapitalsAndHexadecimal) {
  CBlockObj* b = Block(841);
  Par1(*b) = 0;
  CWidget* w = AddWidget(4, 5, 7, b, 120, 1);
  DoubleClick(w);
  ASSERT_NE(Popup(), nullptr);
  CEdit* pEdit = Popup()->m_pEditValue;
  Clear(pEdit);
  Key(pEdit, Qt::Key_1, "1");
  // A small f is typed and a capital appears in the edit. Enter then reads 1F as hexadecimal, 1 *
  // 16 + 15 = 31.
  Key(pEdit, Qt::Key_F, "f");
  EXPECT_EQ(pEdit->GetWindowText(), CString(u"1F"));
  Key(pEdit, Qt::Key_Return, "\r");
  EXPECT_EQ(Par1(*b), 31);
}

}  // namespace

namespace {

TEST_F(ValuePopupWindow, RealignFollowsTheElementWhileTheGridShowsIt) {
  CBlockObj* b = Block(802);
  CWidget* w = AddWidget(3, 4, 4, b, 37);
  DoubleClick(w);
  CMsgTxtDetail* p = Popup();
  ASSERT_NE(p, nullptr);
  host->parent.MoveWindow(40, 30, 700, 260);
  QApplication::processEvents();
  p->Realign();
  // Taken after the move, so it is the element's new place on the screen. The value is kept for
  // the last check, which can't use the element any more.
  const QPoint over = host->grid->GetWidget()->mapToGlobal(QPoint(w->m_rect.left, w->m_rect.top));
  EXPECT_EQ(p->GetWidget()->geometry().topLeft(), over);
  // Elements replaced under the popup: it stays where it is.
  host->grid->DeleteAllWidgets();
  host->parent.MoveWindow(0, 0, 700, 260);
  QApplication::processEvents();
  // The parent is back at 0, 0, so following the grid would shift the popup. With no element left
  // to follow, Realign() has to leave the position alone.
  p->Realign();
  EXPECT_EQ(p->GetWidget()->geometry().topLeft(), over);
}

}  // namespace
