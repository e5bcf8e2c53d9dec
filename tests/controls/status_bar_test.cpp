// The control-hosting status bar and the embossed label: panes inserted and
// removed at run time keep the others as they were, controls stay over their
// panes, follow the pane's disabled style and go with it.
#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QWidget>

#include "controls/CtrlStatusBar.h"
#include "controls/EmbossStatic.h"

namespace {

const UINT kPanes[] = {ID_SEPARATOR, 7001, 7002};

class StatusBar : public ::testing::Test {
 protected:
  void SetUp() override {
    AfxEnsureToolkit();
    m_frame = new CFrameWnd;
    ASSERT_TRUE(m_frame->CreateEx(0, nullptr, u"Frame", WS_OVERLAPPEDWINDOW, RECT{0, 0, 800, 300}, nullptr, 0));
    m_frame->GetMainWindow()->setCentralWidget(new QWidget);
    m_bar = std::make_unique<CCtrlStatusBar>();
    ASSERT_TRUE(m_bar->Create(m_frame));
    ASSERT_TRUE(m_bar->SetIndicators(kPanes, 3));
    for (int i = 1; i < 3; ++i) {
      m_bar->SetPaneInfo(i, kPanes[i], SBPS_NORMAL, 40 + 10 * i);
      m_bar->SetPaneText(i, i == 1 ? u"one" : u"two");
    }
    m_frame->GetWidget()->resize(800, 300);
    m_frame->ShowWindow(SW_SHOW);
    Pump();
  }
  void TearDown() override {
    m_bar.reset();
    m_frame->DestroyWindow();
    Pump();
  }
  static void Pump() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  }
  CWnd* MakeControl(UINT id) {
    auto* w = new CWnd;
    w->m_bAutoDeleteWnd = FALSE;
    EXPECT_TRUE(w->Create(nullptr, u"", WS_CHILD | WS_VISIBLE, RECT{0, 0, 10, 10}, m_bar.get(), id));
    m_owned.emplace_back(w);
    return w;
  }
  CRect Geometry(CWnd* w) {
    QRect g = w->GetWidget()->geometry();
    return CRect(g.left(), g.top(), g.left() + g.width(), g.top() + g.height());
  }
  CFrameWnd* m_frame = nullptr;
  std::unique_ptr<CCtrlStatusBar> m_bar;
  std::vector<std::unique_ptr<CWnd>> m_owned;
};

TEST_F(StatusBar, AddedPaneTakesItsPlaceAndTheOthersKeepWidthStyleAndText) {
  ASSERT_TRUE(m_bar->AddPane(7003, 0));
  ASSERT_EQ(m_bar->GetCount(), 4);
  EXPECT_EQ(m_bar->GetItemID(0), 7003u);
  for (int i = 2; i < 4; ++i) {
    StatusPaneInfo info;
    ASSERT_TRUE(m_bar->GetPane(i, info));
    EXPECT_EQ(info.nID, kPanes[i - 1]);
    EXPECT_EQ(info.cxWidth, 40 + 10 * (i - 1));
    EXPECT_EQ(info.nStyle, SBPS_NORMAL);
    EXPECT_EQ(info.strText, CString(i == 2 ? u"one" : u"two"));
  }
  // Refused: an id that exists, an index beyond the count; nothing changes.
  EXPECT_FALSE(m_bar->AddPane(7001, 1));
  EXPECT_FALSE(m_bar->AddPane(7004, 5));
  EXPECT_FALSE(m_bar->AddPane(7004, -1));
  EXPECT_EQ(m_bar->GetCount(), 4);
  // Appending at the count is allowed.
  EXPECT_TRUE(m_bar->AddPane(7004, 4));
  EXPECT_EQ(m_bar->GetItemID(4), 7004u);
}

TEST_F(StatusBar, ControlsStayOverTheirPanesAndGoWithThem) {
  CWnd* label = MakeControl(115);
  CWnd* button = MakeControl(110);
  EXPECT_FALSE(m_bar->AddPaneControl(label->m_hWnd, 9999, TRUE));
  ASSERT_TRUE(m_bar->AddPaneControl(label->m_hWnd, 7001, TRUE));
  ASSERT_TRUE(m_bar->AddPaneControl(button->m_hWnd, 7002, FALSE));
  Pump();
  EXPECT_EQ(Geometry(label), m_bar->PaneControlRect(1));
  EXPECT_EQ(Geometry(button), m_bar->PaneControlRect(2));
  // The window grows: the controls follow their panes.
  m_frame->GetWidget()->resize(1000, 300);
  Pump();
  EXPECT_EQ(Geometry(label), m_bar->PaneControlRect(1));
  EXPECT_EQ(Geometry(button), m_bar->PaneControlRect(2));
  CRect last = m_bar->PaneControlRect(2);
  EXPECT_GT(last.Width(), 40);
  // A disabled pane disables its control; clearing the bit enables it again.
  StatusPaneInfo info;
  ASSERT_TRUE(m_bar->GetPane(1, info));
  info.nStyle |= SBPS_DISABLED;
  ASSERT_TRUE(m_bar->SetPane(1, info));
  EXPECT_FALSE(label->IsWindowEnabled());
  info.nStyle &= ~SBPS_DISABLED;
  ASSERT_TRUE(m_bar->SetPane(1, info));
  EXPECT_TRUE(label->IsWindowEnabled());
  // Removing panes: the control is hidden, and destroyed when it asked for that.
  ASSERT_TRUE(m_bar->RemovePane(7002));
  EXPECT_FALSE(button->GetWidget()->isVisible());
  EXPECT_NE(button->m_hWnd, nullptr);
  ASSERT_TRUE(m_bar->RemovePane(7001));
  EXPECT_EQ(label->m_hWnd, nullptr);
  EXPECT_TRUE(m_bar->GetPaneControls().empty());
  // The last pane stays.
  EXPECT_FALSE(m_bar->RemovePane(ID_SEPARATOR));
  EXPECT_FALSE(m_bar->RemovePane(7001));
  EXPECT_EQ(m_bar->GetCount(), 1);
}

// Panes move without the bar changing size (a pane's width set anew, the
// size grip coming or going): the controls move with them.
TEST_F(StatusBar, ControlsFollowPanesThatMoveWithinTheBar) {
  CWnd* label = MakeControl(115);
  CWnd* button = MakeControl(110);
  ASSERT_TRUE(m_bar->AddPaneControl(label->m_hWnd, 7001, TRUE));
  ASSERT_TRUE(m_bar->AddPaneControl(button->m_hWnd, 7002, FALSE));
  Pump();
  auto* sb = qobject_cast<QStatusBar*>(m_bar->GetWidget());
  ASSERT_NE(sb, nullptr);
  const QSize size = sb->size();  // its width stays
  for (bool grip : {false, true, false}) {
    const int before = m_bar->GetPaneWidget(2)->x();
    sb->setSizeGripEnabled(grip);
    Pump();
    ASSERT_EQ(sb->width(), size.width());
    EXPECT_NE(m_bar->GetPaneWidget(2)->x(), before) << grip;
    EXPECT_EQ(Geometry(label), m_bar->PaneControlRect(1)) << grip;
    EXPECT_EQ(Geometry(button), m_bar->PaneControlRect(2)) << grip;
  }
  // A pane that changes width (the zoom text) moves the panes left of it.
  for (int width : {200, 20}) {
    const int before = m_bar->GetPaneWidget(1)->x();
    m_bar->SetPaneInfo(2, 7002, SBPS_NORMAL, width);
    Pump();
    EXPECT_NE(m_bar->GetPaneWidget(1)->x(), before) << width;
    EXPECT_EQ(Geometry(label), m_bar->PaneControlRect(1)) << width;
    EXPECT_EQ(Geometry(button), m_bar->PaneControlRect(2)) << width;
  }
  // Every control lies within its pane's frame.
  for (int i = 1; i < 3; ++i) {
    CRect pane, control = Geometry(i == 1 ? label : button);
    m_bar->GetItemRect(i, &pane);
    CRect both;
    both.IntersectRect(pane, control);
    EXPECT_EQ(both, control) << i;
  }
}

TEST(EmbossStatic, FormatFollowsTheStaticStyle) {
  struct Case {
    DWORD style;
    const char16_t* text;
    UINT format;
  };
  const UINT tail = DT_VCENTER | DT_END_ELLIPSIS;
  for (const Case& c : {Case{SS_CENTER, u"a", DT_CENTER | DT_WORDBREAK | tail},
                        Case{SS_RIGHT, u"a", DT_RIGHT | DT_WORDBREAK | tail},
                        Case{SS_LEFTNOWORDWRAP, u"a", DT_LEFT | tail}, Case{SS_LEFT, u"a\tb", DT_WORDBREAK | DT_EXPANDTABS | tail},
                        Case{SS_LEFT | SS_CENTERIMAGE, u"a", DT_SINGLELINE | DT_CENTER | tail},
                        Case{SS_LEFT | SS_CENTERIMAGE, u"a\r\nb", DT_CENTER | tail}}) {
    EXPECT_EQ(CEmbossStatic::TextFormat(c.style, c.text), c.format) << c.style;
  }
}

TEST(EmbossStatic, PaintsTheFaceAndTheTextRaisedInBlue) {
  AfxEnsureToolkit();
  auto paint = [](const char16_t* text) {
    CEmbossStatic label;
    EXPECT_TRUE(label.CreateEx(0, nullptr, text, WS_CHILD | WS_VISIBLE | SS_CENTER, RECT{0, 0, 120, 24}, nullptr, 115));
    QImage img = label.GetWidget()->grab().toImage();
    label.DestroyWindow();
    return img;
  };
  const QColor face(GetRValue(GetSysColor(COLOR_BTNFACE)), GetGValue(GetSysColor(COLOR_BTNFACE)),
                    GetBValue(GetSysColor(COLOR_BTNFACE)));
  QImage empty = paint(u"");
  int other = 0;
  for (int y = 0; y < empty.height(); ++y)
    for (int x = 0; x < empty.width(); ++x) other += QColor(empty.pixel(x, y)) != face;
  EXPECT_EQ(other, 0);
  QImage text = paint(u"Series");
  int blue = 0;
  for (int y = 0; y < text.height(); ++y)
    for (int x = 0; x < text.width(); ++x) blue += QColor(text.pixel(x, y)) == QColor(0, 0, 255);
  EXPECT_GT(blue, 10);
}

}  // namespace
