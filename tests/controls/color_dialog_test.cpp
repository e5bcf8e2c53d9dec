// The colour chooser with its own caption and Help button, and the font
// chooser the comment page uses: run as the commands run them, answered by
// the test (and once through the chooser's own OK button).
#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QPushButton>

#include "controls/HColorDialog.h"
#include "support/input/SyntheticInput.h"

namespace {

// Runs the colour and font choosers modally and checks what DoModal returns, which colour or font
// the dialog holds afterwards and, for fonts, what reaches the caller's LOGFONT. With test answers
// enabled, a callback given to CTestAnswers::PushDialog receives the running dialog and its return
// value becomes the result of DoModal, so it has to be pushed before the DoModal it answers. One
// test switches the answers off and has a timer click a real button instead. The answers are
// static state shared between tests, which is why the fixture resets them on the way in and out.
class ChooserDialogs : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { AfxEnsureToolkit(); }
  void SetUp() override {
    CTestAnswers::Enable(true);
    CTestAnswers::Reset();
  }
  void TearDown() override {
    CTestAnswers::Reset();
    CTestAnswers::Enable(false);
  }
  // Presses a standard button of the modal chooser once it runs.
  static void PressLater(QDialogButtonBox::StandardButton which) {
    // DoModal blocks, so the press is queued before it: the zero timer fires once the chooser's
    // own event loop runs, when there is an active modal widget to find.
    QTimer::singleShot(0, [which] {
      QWidget* modal = QApplication::activeModalWidget();
      ASSERT_NE(modal, nullptr);
      auto* box = modal->findChild<QDialogButtonBox*>();
      ASSERT_NE(box, nullptr);
      box->button(which)->click();
    });
  }
};

TEST_F(ChooserDialogs, TheCaptionTheHelpButtonAndTheChosenColour) {
  struct Case {
    const char16_t* caption;
    int press;
  } cases[] = {{u"Set the linked line color", IDOK}, {u"Frame window background color", IDCANCEL}};
  for (const Case& c : cases) {
    CHColorDialog dlg(c.caption, RGB(10, 20, 30), 0, nullptr);
    // The flags argument is 0, so CC_SHOWHELP must have been added by the constructor.
    EXPECT_TRUE(dlg.m_cc.Flags & CC_SHOWHELP);
    CTestAnswers::PushDialog([&](CDialog& d) {
      auto& chooser = static_cast<CHColorDialog&>(d);
      EXPECT_EQ(chooser.GetWindowText(), CString(c.caption));
      EXPECT_TRUE(chooser.HasHelpButton());
      EXPECT_EQ(chooser.GetCurrentColor(), RGB(10, 20, 30));   // starts from the colour it edits
      chooser.SetCurrentColor(RGB(200, 100, 0));
      return c.press;
    });
    EXPECT_EQ(dlg.DoModal(), c.press);
    // Cancel changes nothing.
    EXPECT_EQ(dlg.GetColor(), c.press == IDOK ? RGB(200, 100, 0) : RGB(10, 20, 30));
  }
  // The cancelled run is recorded as well, hence two entries, in the order the dialogs ran.
  ASSERT_EQ(CTestAnswers::Shown(CModalRecord::Dialog).size(), 2u);
  EXPECT_EQ(CTestAnswers::Shown(CModalRecord::Dialog)[0].text, CString(u"Set the linked line color"));
}

TEST_F(ChooserDialogs, ANullOrEmptyCaptionKeepsTheChoosersOwnTitle) {
  CString own;
  // The default title is read from a running plain chooser, so the loop below compares with that
  // title rather than with fixed wording.
  CColorDialog plain(RGB(1, 2, 3));
  CTestAnswers::PushDialog([&](CDialog& d) {
    own = d.GetWindowText();
    EXPECT_FALSE(static_cast<CColorDialog&>(d).HasHelpButton());
    return IDCANCEL;
  });
  plain.DoModal();
  EXPECT_FALSE(own.IsEmpty());
  // The cast gives both list elements the type const char16_t*; a bare nullptr beside a string
  // literal would not deduce one.
  for (const char16_t* caption : {static_cast<const char16_t*>(nullptr), u""}) {
    CHColorDialog dlg(caption, RGB(1, 2, 3));
    EXPECT_TRUE(dlg.GetCaption().IsEmpty());
    CTestAnswers::PushDialog([&](CDialog& d) {
      EXPECT_EQ(d.GetWindowText(), own);
      EXPECT_TRUE(static_cast<CHColorDialog&>(d).HasHelpButton());
      return IDCANCEL;
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  }
}

TEST_F(ChooserDialogs, TheChoosersOwnButtonsEndTheRun) {
  // A real modal loop is needed here, because PressLater looks for an active modal widget.
  CTestAnswers::Enable(false);
  CHColorDialog dlg(u"Set the logic view background color", RGB(180, 180, 180));
  PressLater(QDialogButtonBox::Ok);
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.GetColor(), RGB(180, 180, 180));
  CHColorDialog again(u"x", RGB(1, 1, 1));
  PressLater(QDialogButtonBox::Cancel);
  EXPECT_EQ(again.DoModal(), IDCANCEL);

  LOGFONT lf;
  CFont f;
  // Sizes are in tenths of a point, so 120 is 12 points, the same unit that GetSize returns below.
  f.CreatePointFont(120, u"Arial");
  f.GetLogFont(&lf);
  CFontDialog font(&lf);
  PressLater(QDialogButtonBox::Ok);
  EXPECT_EQ(font.DoModal(), IDOK);
  EXPECT_EQ(font.GetSize(), 120);
  EXPECT_EQ(font.GetFaceName(), CString(u"Arial"));   // unchanged face keeps its name
}

TEST_F(ChooserDialogs, TheFontChooserWritesTheCallersFontAndColourOnlyOnOk) {
  LOGFONT original;
  CFont f;
  f.CreatePointFont(100, u"Arial");
  f.GetLogFont(&original);

  // The chooser gets a pointer to this copy, so what it writes on OK shows in lf, while original
  // stays as the yardstick and the start of the later dialogs.
  LOGFONT lf = original;
  CFontDialog dlg(&lf, CF_SCREENFONTS | CF_EFFECTS);
  // Set before DoModal, as this is the colour the chooser starts from.
  dlg.m_cf.rgbColors = RGB(0, 0, 255);
  CTestAnswers::PushDialog([&](CDialog& d) {
    auto& chooser = static_cast<CFontDialog&>(d);
    LOGFONT shown;
    chooser.GetCurrentFont(&shown);
    EXPECT_EQ(CString(shown.lfFaceName), CString(u"Arial"));
    EXPECT_EQ(shown.lfHeight, original.lfHeight);
    EXPECT_EQ(chooser.GetCurrentColor(), RGB(0, 0, 255));
    EXPECT_NE(chooser.GetDlgItem(0x473), nullptr);   // the colour button of CF_EFFECTS
    LOGFONT bold = shown;
    bold.lfWeight = FW_BOLD;
    bold.lfItalic = TRUE;
    bold.lfUnderline = TRUE;
    bold.lfHeight = -24;   // 18 points
    chooser.SetCurrentFont(bold);
    chooser.SetCurrentColor(RGB(255, 0, 0));
    return IDOK;
  });
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(lf.lfWeight, FW_BOLD);
  EXPECT_TRUE(lf.lfItalic);
  EXPECT_TRUE(lf.lfUnderline);
  EXPECT_EQ(lf.lfHeight, -24);
  EXPECT_EQ(CString(lf.lfFaceName), CString(u"Arial"));
  // A height of -24 is 24 pixels; at 96 dpi that is 24 x 72 / 96 = 18 points, or 180 tenths.
  EXPECT_EQ(dlg.GetSize(), 180);
  EXPECT_TRUE(dlg.IsBold());
  EXPECT_EQ(dlg.GetColor(), RGB(255, 0, 0));

  // Cancel leaves the caller's font and colour as they were.
  LOGFONT kept = original;
  CFontDialog cancelled(&kept, CF_SCREENFONTS | CF_EFFECTS);
  cancelled.m_cf.rgbColors = RGB(0, 0, 255);
  // The font and colour are really changed inside the dialog, so values found unchanged afterwards
  // are due to IDCANCEL.
  CTestAnswers::PushDialog([&](CDialog& d) {
    LOGFONT other = original;
    other.lfWeight = FW_BOLD;
    static_cast<CFontDialog&>(d).SetCurrentFont(other);
    static_cast<CFontDialog&>(d).SetCurrentColor(RGB(255, 0, 0));
    return IDCANCEL;
  });
  EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
  EXPECT_EQ(kept.lfWeight, original.lfWeight);
  EXPECT_EQ(cancelled.GetColor(), RGB(0, 0, 255));

  // Without CF_EFFECTS no colour is offered and underline is not taken.
  LOGFONT plain = original;
  CFontDialog noEffects(&plain, CF_SCREENFONTS);
  CTestAnswers::PushDialog([&](CDialog& d) {
    EXPECT_EQ(d.GetDlgItem(0x473), nullptr);
    LOGFONT u = original;
    u.lfUnderline = TRUE;
    static_cast<CFontDialog&>(d).SetCurrentFont(u);
    // The answer is OK, so a missing underline comes from the absent CF_EFFECTS and not from a
    // cancelled dialog.
    return IDOK;
  });
  EXPECT_EQ(noEffects.DoModal(), IDOK);
  EXPECT_FALSE(plain.lfUnderline);
}

}  // namespace
