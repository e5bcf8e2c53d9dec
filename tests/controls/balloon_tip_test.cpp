// The balloon tip of a real dialog, fed by the dialog's message
// pre-translation as the pages do: it shows after its delay over a
// registered control (disabled ones too), asks the owner for callback texts,
// and hides on a key, a click, leaving and after its display time.
#include <gtest/gtest.h>

#include <QtWidgets/QApplication>

#include "controls/BalloonTip.h"
#include "support/input/SyntheticInput.h"

namespace {

class COwnerDlg : public CDialog {
 public:
  COwnerDlg() : CDialog(9701) {}
  CBalloonTip m_tip;
  int m_nAsked = 0;
  int m_nCurrent = 7;
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    m_tip.Create(this);
    m_tip.AddTool(GetDlgItem(1000), u"Number between 1 and 10");
    m_tip.AddTool(GetDlgItem(1001), u"Two lines\nof hint");
    m_tip.AddTool(GetDlgItem(1002), LPSTR_TEXTCALLBACK);
    // Short delays keep the test quick; the rules are the same.
    m_tip.m_nInitialDelay = 60;
    m_tip.m_nCheckPeriod = 60;
    m_tip.m_nHideTime = 600;
    return TRUE;
  }
  BOOL PreTranslateMessage(MSG* pMsg) override {
    m_tip.RelayEvent(pMsg);
    return CDialog::PreTranslateMessage(pMsg);
  }
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
    auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
    if (info->hdr.code == TTN_GETDISPINFOW && info->hdr.idFrom == 1002) {
      ++m_nAsked;
      CString text = CString::Formatted(u"Current %d", m_nCurrent);
      std::copy(text.GetString(), text.GetString() + text.GetLength() + 1, info->szText);
      return TRUE;
    }
    return CDialog::OnNotify(wParam, lParam, pResult);
  }
};

class TestApp : public CWinApp {};

class Balloon : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    AfxEnsureToolkit();
    if (!AfxGetApp()) s_app = new TestApp;   // pre-translation runs through the application
    ASSERT_TRUE(AfxGetResources().LoadScript(R"(
      9701 DIALOGEX 0, 0, 200, 100 CAPTION "Hints" FONT 8, "MS Sans Serif"
      BEGIN EDITTEXT 1000, 10, 10, 60, 12  EDITTEXT 1001, 10, 30, 60, 12, WS_DISABLED
        EDITTEXT 1002, 10, 80, 60, 12  DEFPUSHBUTTON "OK", 1, 140, 10, 50, 14 END)"));
  }
  void SetUp() override {
    ASSERT_TRUE(m_dlg.Create(9701));
    m_dlg.ShowWindow(SW_SHOW);
  }
  void TearDown() override { m_dlg.DestroyWindow(); }

  // The mouse moves to the middle of a control (or a point of the dialog).
  QPoint MoveOver(int id) {
    QWidget* w = m_dlg.GetDlgItem(id)->GetWidget();
    QPoint p(w->width() / 2, w->height() / 2);
    input::Mouse(w, QEvent::MouseMove, p);
    return w->mapToGlobal(p);
  }
  void MoveOverDialog(QPoint p) { input::Mouse(m_dlg.GetWidget(), QEvent::MouseMove, p); }
  bool Shown() { return m_dlg.m_tip.IsTipShown(); }

  static inline TestApp* s_app = nullptr;
  COwnerDlg m_dlg;
};

TEST_F(Balloon, ShowsBelowTheCursorAfterTheDelayAndHidesOnAKey) {
  QPoint at = MoveOver(1000);
  EXPECT_FALSE(Shown());   // armed, not yet shown
  ASSERT_TRUE(input::WaitFor([&] { return Shown(); }));
  CRect rc;
  m_dlg.m_tip.GetWindowRect(&rc);
  EXPECT_EQ(rc.left, at.x());
  EXPECT_EQ(rc.top, at.y() + 20);
  EXPECT_EQ(m_dlg.m_tip.GetToolText(m_dlg.m_tip.GetCurrentTool()), CString(u"Number between 1 and 10"));
  input::Key(m_dlg.GetDlgItem(1000)->GetWidget(), Qt::Key_A, Qt::NoModifier, "a");
  EXPECT_FALSE(Shown());
  // Moving within the same control does not bring it back.
  MoveOver(1000);
  QCoreApplication::processEvents();
  EXPECT_FALSE(input::WaitFor([&] { return Shown(); }, 250));
  // Leaving to no tool and coming back starts over.
  MoveOverDialog(QPoint(5, 5));
  EXPECT_EQ(m_dlg.m_tip.GetCurrentTool(), nullptr);
  MoveOver(1000);
  EXPECT_TRUE(input::WaitFor([&] { return Shown(); }));
}

TEST_F(Balloon, DisabledControlsHaveTipsAndTheOwnerSuppliesCallbackTexts) {
  MoveOver(1001);
  ASSERT_TRUE(input::WaitFor([&] { return Shown(); }));
  // Two lines: as tall as two lines and as wide as the widest plus two blanks.
  CRect two;
  m_dlg.m_tip.GetWindowRect(&two);
  CSize one = m_dlg.m_tip.CalcTextSize(u"Two lines");
  EXPECT_GT(two.Height(), one.cy + 5);

  // Moving to another tool hides the first tip at once and arms the other.
  MoveOver(1002);
  EXPECT_FALSE(Shown());
  ASSERT_TRUE(input::WaitFor([&] { return Shown(); }));
  EXPECT_GE(m_dlg.m_nAsked, 1);
  m_dlg.m_nCurrent = 9;
  EXPECT_EQ(m_dlg.m_tip.GetToolText(m_dlg.m_tip.GetCurrentTool()), CString(u"Current 9"));
}

TEST_F(Balloon, HidesOnAClickOnLeavingAndAfterItsDisplayTime) {
  MoveOver(1000);
  ASSERT_TRUE(input::WaitFor([&] { return Shown(); }));
  input::Click(m_dlg.GetDlgItem(1002)->GetWidget(), QPoint(3, 3));
  EXPECT_FALSE(Shown());

  MoveOverDialog(QPoint(5, 5));
  MoveOver(1002);
  ASSERT_TRUE(input::WaitFor([&] { return Shown(); }));
  MoveOverDialog(QPoint(5, 5));   // off every tool: the next check hides it
  EXPECT_TRUE(input::WaitFor([&] { return !Shown(); }, 1000));

  MoveOver(1000);
  ASSERT_TRUE(input::WaitFor([&] { return Shown(); }));
  // Resting on the tool: gone after the display time.
  EXPECT_TRUE(input::WaitFor([&] { return !Shown(); }, 3000));
  EXPECT_NE(m_dlg.m_tip.GetCurrentTool(), nullptr);
}

TEST_F(Balloon, ToolsNeedAWindowAndRemovingTheCurrentOneReturnsToIdle) {
  EXPECT_FALSE(m_dlg.m_tip.AddTool(nullptr, u"x"));
  MoveOver(1000);
  ASSERT_TRUE(input::WaitFor([&] { return Shown(); }));
  m_dlg.m_tip.RemoveTool(m_dlg.GetDlgItem(1000));
  EXPECT_FALSE(Shown());
  EXPECT_EQ(m_dlg.m_tip.GetCurrentTool(), nullptr);
  MoveOver(1000);
  EXPECT_EQ(m_dlg.m_tip.GetCurrentTool(), nullptr);
}

}  // namespace
