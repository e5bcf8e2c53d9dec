// The styled image button as the panels use it: subclassing dialog buttons
// (a push-like check box, a default button, plain buttons), icons that change
// with the state, flat hover, colours, focus, tool tips, and creation as a
// child window. The pixels are read from the button's own painting.
#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtWidgets/QApplication>

#include "controls/StyledButton.h"
#include "support/input/SyntheticInput.h"

namespace {

constexpr UINT kIconRed = 9801, kIconGreen = 9802;

// A solid 16 x 16 icon of one colour with a transparent (white) corner.
void RegisterIcon(UINT id, COLORREF color) {
  CBitmap bmp;
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  bmp.CreateCompatibleBitmap(&dc, 16, 16);
  CBitmap* old = dc.SelectObject(&bmp);
  dc.FillSolidRect(0, 0, 16, 16, color);
  dc.FillSolidRect(0, 0, 2, 2, RGB(255, 255, 255));
  dc.SelectObject(old);
  AfxSetIconResource(id, bmp, RGB(255, 255, 255));
}

class CTestButton : public CStyledButton {
 public:
  void SetStateColor(int i, COLORREF c) { m_clrState[i] = c; }
};

class CPanelDlg : public CDialog {
 public:
  CPanelDlg() : CDialog(9801) {}
  CTestButton m_power, m_start, m_plain;
  int m_nClicks = 0;
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    m_power.SubclassDlgItem(1147, this);
    m_start.SubclassDlgItem(1148, this);
    m_plain.SubclassDlgItem(1149, this);
    return TRUE;
  }
  void OnPower() { ++m_nClicks; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPanelDlg, CDialog)
  ON_BN_CLICKED(1147, &CPanelDlg::OnPower)
END_MESSAGE_MAP()

class TestApp : public CWinApp {};

class StyledButton : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    AfxEnsureToolkit();
    if (!AfxGetApp()) s_app = new TestApp;
    RegisterIcon(kIconRed, RGB(200, 0, 0));
    RegisterIcon(kIconGreen, RGB(0, 160, 0));
    ASSERT_TRUE(AfxGetResources().LoadScript(R"(
      9801 DIALOGEX 0, 0, 200, 60 CAPTION "Panel" FONT 8, "MS Sans Serif"
      BEGIN
        CONTROL "", 1147, "Button", BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_TABSTOP, 10, 10, 30, 28
        CONTROL "", 1148, "Button", BS_DEFPUSHBUTTON | WS_TABSTOP, 50, 10, 30, 28
        PUSHBUTTON "Go", 1149, 90, 10, 40, 28
        EDITTEXT 1150, 140, 10, 40, 12
      END)"));
  }
  void SetUp() override {
    ASSERT_TRUE(m_dlg.Create(9801));
    m_dlg.ShowWindow(SW_SHOW);
    QApplication::setActiveWindow(m_dlg.GetWidget());
  }
  void TearDown() override { m_dlg.DestroyWindow(); }

  static QImage Shot(CWnd& w) { return w.GetWidget()->grab().toImage(); }
  static COLORREF Pixel(const QImage& img, int x, int y) {
    QRgb c = img.pixel(x, y);
    return RGB(qRed(c), qGreen(c), qBlue(c));
  }
  static COLORREF Centre(CWnd& w) {
    QImage img = Shot(w);
    return Pixel(img, img.width() / 2, img.height() / 2);
  }
  static QPoint Mid(CWnd& w) { return QPoint(w.GetWidget()->width() / 2, w.GetWidget()->height() / 2); }

  static inline TestApp* s_app = nullptr;
  CPanelDlg m_dlg;
};

TEST(StyledButtonColors, ShiftKeepsEveryPartInRangeAndTheHue) {
  struct Case {
    COLORREF from;
    short shade;
    DWORD code;
    COLORREF to;
  } cases[] = {
      {RGB(192, 192, 192), 30, 0, RGB(222, 222, 222)},
      {RGB(240, 240, 240), 30, 0, RGB(255, 255, 255)},
      {RGB(10, 200, 30), -30, 0, RGB(0, 190, 20)},
      {RGB(100, 50, 0), 0, 0, RGB(100, 50, 0)},
      {RGB(1, 2, 3), 255, 0, RGB(253, 254, 255)},
      {RGB(10, 20, 30), 256, 5, RGB(10, 20, 30)},
      {RGB(10, 20, 30), -256, 5, RGB(10, 20, 30)},
  };
  for (const Case& c : cases) {
    CTestButton b;
    b.SetStateColor(0, c.from);
    EXPECT_EQ(b.ShiftColor(0, c.shade, FALSE), c.code) << c.shade;
    EXPECT_EQ(b.GetStateColor(0), c.to) << c.shade;
  }
  CTestButton b;
  EXPECT_EQ(b.ShiftColor(6, 10, FALSE), 3u);
  // Construction: the backgrounds are the button face, the texts the button text.
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(b.GetStateColor(i), GetSysColor(i % 2 ? COLOR_BTNTEXT : COLOR_BTNFACE)) << i;
  EXPECT_EQ(b.SetAlign(4), 4u);
  EXPECT_EQ(b.GetAlign(), 0);
  EXPECT_EQ(b.SetAlign(1), 0u);
  EXPECT_EQ(b.GetAlign(), 1);
  // A button that is not a check box ignores SetCheck.
  b.SetCheck(1, FALSE);
  EXPECT_EQ(b.GetCheck(), 0);
}

TEST_F(StyledButton, SubclassingReadsTheKindAndMakesTheButtonOwnerDrawn) {
  EXPECT_TRUE(m_dlg.m_power.IsCheckBox());
  EXPECT_FALSE(m_dlg.m_power.IsDefaultButton());
  EXPECT_TRUE(m_dlg.m_start.IsDefaultButton());
  EXPECT_FALSE(m_dlg.m_start.IsCheckBox());
  for (CStyledButton* b : {&m_dlg.m_power, &m_dlg.m_start, &m_dlg.m_plain})
    EXPECT_EQ(b->GetStyle() & BS_TYPEMASK, BS_OWNERDRAW);
  EXPECT_EQ(m_dlg.m_start.SendMessage(WM_GETDLGCODE) & 0x30, DLGC_DEFPUSHBUTTON);
  EXPECT_EQ(m_dlg.m_plain.SendMessage(WM_GETDLGCODE) & 0x30, DLGC_UNDEFPUSHBUTTON);
  // BM_SETSTYLE keeps the owner drawing and follows the default state.
  m_dlg.m_plain.SetButtonStyle(BS_DEFPUSHBUTTON);
  EXPECT_TRUE(m_dlg.m_plain.IsDefaultButton());
  EXPECT_EQ(m_dlg.m_plain.GetStyle() & BS_TYPEMASK, BS_OWNERDRAW);
  EXPECT_EQ(m_dlg.m_plain.SendMessage(WM_GETDLGCODE) & 0x30, DLGC_DEFPUSHBUTTON);
}

TEST_F(StyledButton, APushLikeCheckBoxTogglesOnClickAndShowsItsIconsByState) {
  CTestButton& power = m_dlg.m_power;
  ASSERT_EQ(power.SetIcon(kIconRed, kIconGreen), 0u);
  ICONINFO info;
  ASSERT_TRUE(GetIconInfo(power.GetIcon(0), &info));
  EXPECT_EQ(info.xHotspot * 2, 16u);
  // At rest: the out-icon (green), drawn by the button itself.
  EXPECT_EQ(Centre(power), RGB(0, 160, 0));
  input::Click(power.GetWidget(), Mid(power));
  EXPECT_EQ(power.GetCheck(), 1);
  EXPECT_EQ(m_dlg.m_nClicks, 1);   // the parent hears the click too
  EXPECT_EQ(Centre(power), RGB(200, 0, 0));
  // Hovering does not change a check box's icon.
  input::Mouse(power.GetWidget(), QEvent::MouseMove, Mid(power));
  EXPECT_EQ(Centre(power), RGB(200, 0, 0));
  input::Click(power.GetWidget(), Mid(power));
  EXPECT_EQ(power.GetCheck(), 0);
  EXPECT_EQ(Centre(power), RGB(0, 160, 0));
  // BM_SETCHECK ticks for checked and indeterminate; BM_GETCHECK answers.
  for (auto [state, ticked] : {std::pair{BST_CHECKED, 1}, {BST_UNCHECKED, 0}, {BST_INDETERMINATE, 1}}) {
    power.SendMessage(BM_SETCHECK, state);
    EXPECT_EQ(power.SendMessage(BM_GETCHECK), ticked) << state;
  }
  // A double click acts as two clicks.
  power.SetCheck(0);
  int before = m_dlg.m_nClicks;
  QWidget* w = power.GetWidget();
  input::Mouse(w, QEvent::MouseButtonPress, Mid(power));
  input::Mouse(w, QEvent::MouseButtonRelease, Mid(power));
  input::Mouse(w, QEvent::MouseButtonDblClick, Mid(power));
  input::Mouse(w, QEvent::MouseButtonRelease, Mid(power));
  EXPECT_EQ(m_dlg.m_nClicks - before, 2);
  EXPECT_EQ(power.GetCheck(), 0);
}

TEST_F(StyledButton, OnlyAFlatButtonHoversWithColourZeroAndTheRaisedBorder) {
  for (CTestButton* b : {&m_dlg.m_plain, &m_dlg.m_start}) {
    b->SetStateColor(0, RGB(140, 140, 140));
    b->SetStateColor(2, RGB(240, 240, 240));
  }
  m_dlg.m_start.SetFlat(FALSE);
  CTestButton& flat = m_dlg.m_plain;
  QPoint face(4, flat.GetWidget()->height() / 2);   // beside the caption
  EXPECT_EQ(Pixel(Shot(flat), face.x(), face.y()), RGB(240, 240, 240));
  EXPECT_EQ(Pixel(Shot(flat), 0, 0), RGB(240, 240, 240));   // no border at rest
  input::Mouse(flat.GetWidget(), QEvent::MouseMove, Mid(flat));
  ASSERT_TRUE(flat.IsHover());
  QImage hovered = Shot(flat);
  EXPECT_EQ(Pixel(hovered, face.x(), face.y()), RGB(140, 140, 140));
  EXPECT_EQ(Pixel(hovered, 0, 0), GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(Pixel(hovered, hovered.width() - 1, hovered.height() - 1), GetSysColor(COLOR_BTNSHADOW));
  // Leaving ends the hover.
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(flat.GetWidget(), &leave);
  EXPECT_FALSE(flat.IsHover());
  EXPECT_EQ(Pixel(Shot(flat), face.x(), face.y()), RGB(240, 240, 240));

  // The three-dimensional button never hovers; it shows its raised edge.
  CTestButton& raised = m_dlg.m_start;
  input::Mouse(raised.GetWidget(), QEvent::MouseMove, Mid(raised));
  EXPECT_FALSE(raised.IsHover());
  QImage img = Shot(raised);
  // The default button has a black frame, then the highlight edge inside it.
  EXPECT_EQ(Pixel(img, 0, 0), RGB(0, 0, 0));
  EXPECT_EQ(Pixel(img, 1, 5), GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(Pixel(img, img.width() - 2, 5), GetSysColor(COLOR_3DDKSHADOW));
  EXPECT_EQ(Pixel(img, img.width() / 2, img.height() / 2), RGB(240, 240, 240));
}

TEST_F(StyledButton, APressedButtonShowsTheInIconShiftedAndDisablingMovesTheFocus) {
  CTestButton& start = m_dlg.m_start;
  start.SetFlat(FALSE);
  start.SetIcon(kIconRed, kIconGreen);
  QImage rest = Shot(start);
  QPoint c = Mid(start);
  int left = c.x() - 8;   // the icon's left column at rest
  EXPECT_EQ(Pixel(rest, left + 3, c.y()), RGB(0, 160, 0));
  input::Mouse(start.GetWidget(), QEvent::MouseButtonPress, c);
  QImage pressed = Shot(start);
  EXPECT_EQ(Pixel(pressed, left + 3, c.y()), RGB(200, 0, 0));
  EXPECT_NE(Pixel(pressed, left, c.y() - 8), RGB(200, 0, 0));       // moved right and down
  EXPECT_EQ(Pixel(pressed, left + 16, c.y() + 8), RGB(200, 0, 0));
  input::Mouse(start.GetWidget(), QEvent::MouseButtonRelease, c);

  // The focused button disabled: the focus goes to the next tab stop.
  start.SetFocus();
  ASSERT_TRUE(input::WaitFor([&] { return CWnd::GetFocus() == &start; }));
  start.EnableWindow(FALSE);
  EXPECT_EQ(CWnd::GetFocus(), &m_dlg.m_plain);
  // A disabled button draws its icon greyed.
  QImage grey = Shot(start);
  QRgb p = grey.pixel(c.x(), c.y());
  EXPECT_NE(RGB(qRed(p), qGreen(p), qBlue(p)), RGB(0, 160, 0));
}

TEST_F(StyledButton, ToolTipIconsAndAButtonMadeAsAChildWindow) {
  CTestButton& plain = m_dlg.m_plain;
  EXPECT_EQ(plain.GetToolTip(), nullptr);
  plain.SetTooltipText(nullptr);
  EXPECT_EQ(plain.GetToolTip(), nullptr);
  plain.SetTooltipText(u"Start Simulation", TRUE);
  ASSERT_NE(plain.GetToolTip(), nullptr);
  EXPECT_EQ(plain.GetToolTip()->GetToolCount(), 1);
  EXPECT_EQ(plain.GetWidget()->toolTip(), QString("Start Simulation"));
  plain.SetTooltipText(u"Stop Simulation", FALSE);
  EXPECT_EQ(plain.GetToolTip()->GetToolCount(), 1);
  EXPECT_TRUE(plain.GetWidget()->toolTip().isEmpty());

  // Icons: none for 0; an in-icon only is shown in every state.
  EXPECT_EQ(plain.SetIcon(0, kIconGreen), 0u);
  EXPECT_EQ(plain.GetIcon(0), nullptr);
  EXPECT_EQ(plain.GetIcon(1), nullptr);
  EXPECT_EQ(plain.SetIcon(kIconRed), 0u);
  EXPECT_EQ(plain.GetShownIcon(), 0);

  // Created as a child window: an owner-drawn lamp with a user value.
  CTestButton lamp;
  ASSERT_TRUE(lamp.Create(u"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, CRect(150, 40, 180, 70), &m_dlg, 605));
  lamp.SetUserValue(209);
  lamp.SetIcon(209);
  lamp.SetAlign(1);
  lamp.SetFlat(FALSE);
  EXPECT_EQ(lamp.GetUserValue(), 209u);
  EXPECT_EQ(lamp.GetStyle() & BS_TYPEMASK, BS_OWNERDRAW);
  EXPECT_EQ(m_dlg.GetDlgItem(605), &lamp);
  EXPECT_TRUE(lamp.IsWindowVisible());
  QImage img = Shot(lamp);
  EXPECT_EQ(img.size(), QSize(30, 30));
  lamp.DestroyWindow();
}

}  // namespace
