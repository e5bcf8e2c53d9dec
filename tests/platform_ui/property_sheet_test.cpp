// Property sheets (modal and modeless), their pages' notifications, the
// Apply button, sibling queries, and edit limits set by data exchange.
#include <gtest/gtest.h>

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>

#include "platform/ui/Afx.h"
#include "support/input/SyntheticInput.h"
#include "support/table/Rows.h"

namespace {

constexpr UINT IDD_PAGE_A = 9601, IDD_PAGE_B = 9602, IDD_NAME = 9603;

// Page A: a number 1..10 in edit 1000. Page B: a name of at most 8 characters in 1000.
class CPageA : public CPropertyPage {
 public:
  CPageA() : CPropertyPage(IDD_PAGE_A) {}
  int m_nValue = 5;
  int m_nInits = 0, m_nApplies = 0, m_nResets = 0, m_nSetActive = 0;
  LRESULT m_lastQuery = -1;
  bool m_bLoaded = false;
  BOOL OnInitDialog() override {
    ++m_nInits;
    BOOL r = CPropertyPage::OnInitDialog();
    m_bLoaded = true;   // the user's changes count from here
    return r;
  }
  BOOL OnSetActive() override {
    ++m_nSetActive;
    return CPropertyPage::OnSetActive();
  }
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Text(pDX, 1000, m_nValue);
    DDV_MinMaxInt(pDX, m_nValue, 1, 10);
  }
  void OnOK() override { ++m_nApplies; }
  void OnCancel() override { ++m_nResets; }
  void OnChange() {
    if (m_bLoaded) SetModified(TRUE);
  }
  LRESULT OnQuerySiblings(WPARAM w, LPARAM) {
    m_lastQuery = static_cast<LRESULT>(w);
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CPageA, CPropertyPage)
  ON_EN_CHANGE(1000, &CPageA::OnChange)
  ON_MESSAGE(PSM_QUERYSIBLINGS, &CPageA::OnQuerySiblings)
END_MESSAGE_MAP()

class CPageB : public CPropertyPage {
 public:
  CPageB() : CPropertyPage(IDD_PAGE_B) {}
  CString m_strName = u"Main";
  int m_nInits = 0;
  LRESULT m_answer = 0;
  BOOL OnInitDialog() override {
    ++m_nInits;
    return CPropertyPage::OnInitDialog();
  }
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Text(pDX, 1000, m_strName);
    DDV_MaxChars(pDX, m_strName, 8);
  }
  LRESULT OnQuerySiblings(WPARAM, LPARAM) { return m_answer; }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CPageB, CPropertyPage)
  ON_MESSAGE(PSM_QUERYSIBLINGS, &CPageB::OnQuerySiblings)
END_MESSAGE_MAP()

class Sheets : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    AfxEnsureToolkit();
    ASSERT_TRUE(AfxGetResources().LoadScript(R"(
      9601 DIALOGEX 0, 0, 180, 90 STYLE 0x40000000 CAPTION "Numbers" FONT 8, "MS Sans Serif"
      BEGIN EDITTEXT 1000, 10, 10, 60, 12 END
      9602 DIALOGEX 0, 0, 150, 100 STYLE 0x40000000 CAPTION "Name" FONT 8, "MS Sans Serif"
      BEGIN EDITTEXT 1000, 10, 10, 60, 12 END
      9603 DIALOGEX 0, 0, 120, 40 CAPTION "Name" FONT 8, "MS Sans Serif"
      BEGIN EDITTEXT 1000, 5, 5, 60, 12  DEFPUSHBUTTON "OK", 1, 70, 5, 40, 14 END
      9604 DIALOGEX 0, 0, 120, 40 CAPTION "Spin" FONT 8, "MS Sans Serif"
      BEGIN EDITTEXT 1000, 5, 5, 60, 12
        CONTROL "", 1001, "msctls_updown32", UDS_SETBUDDYINT | UDS_AUTOBUDDY | UDS_ALIGNRIGHT | UDS_ARROWKEYS, 0, 0, 10, 12
        CONTROL "", 1002, "msctls_updown32", UDS_ALIGNRIGHT, 0, 0, 10, 12
        CONTROL "", -1, "Static", SS_ETCHEDHORZ, 5, 30, 100, 1 END)"));
  }
  void SetUp() override {
    CTestAnswers::Enable(true);
    CTestAnswers::Reset();
  }
  void TearDown() override { CTestAnswers::Reset(); }

  // Opens the sheet modeless (then destroys it) or modal (then cancels it)
  // and runs check on it while it is open.
  template <class Check>
  static void ShowAndCheck(CPropertySheet& sheet, bool bModeless, Check check) {
    if (bModeless) {
      ASSERT_TRUE(sheet.Create(nullptr));
      check(sheet);
      sheet.DestroyWindow();
    } else {
      CTestAnswers::PushDialog([&](CDialog& d) {
        check(d);
        return IDCANCEL;
      });
      sheet.DoModal();
    }
  }

  static BOOL ApplyEnabled(CWnd& sheet) {
    CWnd* apply = sheet.GetDlgItem(ID_APPLY_NOW);
    return apply && apply->IsWindowEnabled();
  }
};

TEST_F(Sheets, ModalSheetCreatesOnlyTheShownPagesAndAppliesThemOnOk) {
  CPropertySheet sheet(u"Settings");
  CPageA a;
  CPageB b;
  sheet.AddPage(&a);
  sheet.AddPage(&b);
  bool tabsOk = false;
  CTestAnswers::PushDialog([&](CDialog& d) {
    auto& s = static_cast<CPropertySheet&>(d);
    auto* tabs = static_cast<QTabWidget*>(s.GetTabControl()->GetWidget());
    tabsOk = tabs->count() == 2 && tabs->tabText(0) == "Numbers" && tabs->tabText(1) == "Name";
    EXPECT_EQ(a.m_nInits, 1);
    EXPECT_EQ(b.m_nInits, 0);   // not yet shown
    EXPECT_EQ(a.GetParent(), &s);
    a.SetDlgItemText(1000, u"7");
    return IDOK;
  });
  EXPECT_EQ(sheet.DoModal(), IDOK);
  EXPECT_TRUE(tabsOk);
  EXPECT_EQ(a.m_nValue, 7);
  EXPECT_EQ(a.m_nApplies, 1);
  EXPECT_EQ(b.m_nInits, 0);
  EXPECT_EQ(b.m_strName, CString(u"Main"));
  ASSERT_EQ(CTestAnswers::Shown(CModalRecord::Dialog).size(), 1u);
  EXPECT_EQ(CTestAnswers::Shown(CModalRecord::Dialog)[0].caption, CString(u"Settings"));
}

TEST_F(Sheets, AnInvalidActivePageKeepsTheSheetOpenAndTheTab) {
  CPropertySheet sheet(u"Settings");
  CPageA a;
  CPageB b;
  sheet.AddPage(&a);
  sheet.AddPage(&b);
  bool stayed = false, tabKept = false;
  CTestAnswers::PushDialog([&](CDialog& d) {
    auto& s = static_cast<CPropertySheet&>(d);
    a.SetDlgItemText(1000, u"11");
    CTestAnswers::PushMessageBox(IDOK);
    EXPECT_FALSE(s.SetActivePage(1));
    tabKept = s.GetActiveIndex() == 0 && b.m_nInits == 0;
    CTestAnswers::PushMessageBox(IDOK);
    s.SendMessage(WM_COMMAND, IDOK, 0);
    stayed = s.m_hWnd && s.GetModalResult() == -1;
    return IDCANCEL;
  });
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  EXPECT_TRUE(stayed);
  EXPECT_TRUE(tabKept);
  auto boxes = CTestAnswers::Shown(CModalRecord::MessageBox);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, CString(u"Please enter an integer between 1 and 10."));
  // Cancel applied nothing and reset the created page.
  EXPECT_EQ(a.m_nApplies, 0);
  EXPECT_EQ(a.m_nResets, 1);
}

TEST_F(Sheets, ApplyFollowsChangesValidatesTheActivePageAndKeepsTheSheetOpen) {
  CPropertySheet sheet(u"Live");
  CPageA a;
  CPageB b;
  sheet.AddPage(&a);
  sheet.AddPage(&b);
  ASSERT_TRUE(sheet.Create(nullptr));
  ASSERT_TRUE(sheet.IsModeless());
  EXPECT_FALSE(ApplyEnabled(sheet));
  input::Type(a.GetDlgItem(1000), "0");   // "50": a change, but out of range
  EXPECT_TRUE(ApplyEnabled(sheet));
  CTestAnswers::PushMessageBox(IDOK);
  sheet.SendMessage(WM_COMMAND, MAKEWPARAM(ID_APPLY_NOW, BN_CLICKED), 1);
  EXPECT_EQ(CTestAnswers::Shown(CModalRecord::MessageBox).size(), 1u);
  EXPECT_EQ(a.m_nApplies, 0);
  EXPECT_TRUE(ApplyEnabled(sheet));
  a.SetDlgItemText(1000, u"9");
  sheet.SendMessage(WM_COMMAND, MAKEWPARAM(ID_APPLY_NOW, BN_CLICKED), 1);
  EXPECT_EQ(a.m_nValue, 9);
  EXPECT_EQ(a.m_nApplies, 1);
  EXPECT_FALSE(ApplyEnabled(sheet));
  EXPECT_TRUE(sheet.m_hWnd != nullptr);
  // Showing the second page creates it; later activations reload the controls.
  EXPECT_TRUE(sheet.SetActivePage(1));
  EXPECT_EQ(b.m_nInits, 1);
  EXPECT_EQ(b.GetDlgItemText(1000), CString(u"Main"));
  EXPECT_TRUE(sheet.SetActivePage(0));
  EXPECT_EQ(a.m_nInits, 1);
  EXPECT_EQ(a.m_nSetActive, 3);   // first show, after Apply, again now
  // Sibling queries reach every created page until one answers.
  b.m_answer = 42;
  EXPECT_EQ(a.QuerySiblings(1, 0), 42);
  EXPECT_EQ(a.m_lastQuery, 1);
  // Cancel closes a modeless sheet.
  sheet.SendMessage(WM_COMMAND, IDCANCEL, 0);
  EXPECT_EQ(sheet.m_hWnd, nullptr);
  EXPECT_EQ(a.m_hWnd, nullptr);
}

TEST_F(Sheets, ButtonsFollowTheHeaderFlags) {
  struct {
    DWORD flags;
    bool modeless;
    bool apply, help, ok;
  } cases[] = {
      {0, false, true, false, true},
      {PSH_NOAPPLYNOW | PSH_HASHELP, false, false, true, true},
      {PSH_HASHELP, true, false, false, false},   // a modeless sheet hides its buttons
  };
  ForEachRow(cases, [&](auto& c) {
    CPropertySheet sheet(u"Flags");
    CPageA a;
    sheet.AddPage(&a);
    sheet.m_psh.dwFlags = c.flags;
    auto check = [&](CWnd& s) {
      auto visible = [&](UINT id) { return s.GetDlgItem(static_cast<int>(id))->GetWidget()->isVisibleTo(s.GetWidget()); };
      EXPECT_EQ(visible(ID_APPLY_NOW), c.apply) << c.flags;
      EXPECT_EQ(visible(IDHELP), c.help) << c.flags;
      EXPECT_EQ(visible(IDOK), c.ok) << c.flags;
      if (c.flags & PSH_HASHELP) EXPECT_TRUE(s.GetDlgItem(IDHELP)->IsWindowEnabled());
    };
    ShowAndCheck(sheet, c.modeless, check);
  });
}

// A sheet tells the window manager that it keeps its size, as a dialog
// without a size grip does (minimum and maximum size alike), so that no
// resize handle or maximize button is drawn about it; a resize the program
// makes itself keeps it fixed, at the new size.
TEST_F(Sheets, ASheetKeepsItsSizeAndTheSizeTheProgramGivesIt) {
  const auto fixedAt = [](QWidget* w, QSize size) {
    EXPECT_EQ(w->size(), size);
    EXPECT_EQ(w->minimumSize(), size);
    EXPECT_EQ(w->maximumSize(), size);
  };
  const auto check = [&](CWnd& s) {
    QWidget* w = s.GetWidget();
    ASSERT_TRUE(w->isWindow());
    const QSize size = w->size();
    EXPECT_GT(size.height(), 0);
    fixedAt(w, size);
    s.SetWindowPos(nullptr, 0, 0, size.width(), size.height() + 40, SWP_NOMOVE | SWP_NOZORDER);
    fixedAt(w, size + QSize(0, 40));
    s.MoveWindow(10, 10, size.width() + 8, size.height());
    fixedAt(w, size + QSize(8, 0));
  };
  for (const bool bModeless : {false, true}) {
    SCOPED_TRACE(bModeless ? "modeless" : "modal");
    CPropertySheet sheet(u"Settings");
    CPageA a;
    CPageB b;
    sheet.AddPage(&a);
    sheet.AddPage(&b);
    ShowAndCheck(sheet, bModeless, check);
  }
}

class CNameDlg : public CDialog {
 public:
  CNameDlg() : CDialog(IDD_NAME) {}
  CString m_strName = u"Start";
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Text(pDX, 1000, m_strName);
    DDV_MaxChars(pDX, m_strName, 8);
  }
};

TEST_F(Sheets, MaxCharsLimitsTypingAndPastingFromTheMomentTheDialogLoads) {
  CNameDlg dlg;
  ASSERT_TRUE(dlg.Create(IDD_NAME));
  CWnd* edit = dlg.GetDlgItem(1000);
  static_cast<CEdit*>(edit)->SetSel(5, 5);
  input::Type(edit, "abcdef");
  EXPECT_EQ(edit->GetWindowText(), CString(u"Startabc"));
  // Replacing a selection makes room; a paste is cut to the room left.
  static_cast<CEdit*>(edit)->SetSel(0, 2);
  QGuiApplication::clipboard()->setText("XYZW");
  input::Key(edit->GetWidget(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(edit->GetWindowText(), CString(u"XYartabc"));
  // The program's own text is not cut; the exchange then refuses it.
  edit->SetWindowText(u"Ninechars");
  EXPECT_EQ(edit->GetWindowText(), CString(u"Ninechars"));
  CTestAnswers::PushMessageBox(IDOK);
  EXPECT_FALSE(dlg.UpdateData(TRUE));
  EXPECT_EQ(CTestAnswers::Shown(CModalRecord::MessageBox).size(), 1u);
  dlg.DestroyWindow();
}

class CSpinDlg : public CDialog {
 public:
  CSpinDlg() : CDialog(9604) {}
  std::vector<std::pair<UINT, int>> m_scrolls;
  std::vector<int> m_deltas;
  bool m_refuse = false;
  void OnVScroll(UINT code, UINT pos, CScrollBar*) override { m_scrolls.emplace_back(code, static_cast<int>(pos)); }
  void OnDelta(NMHDR* hdr, LRESULT* result) {
    m_deltas.push_back(reinterpret_cast<NMUPDOWN*>(hdr)->iDelta);
    *result = m_refuse;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CSpinDlg, CDialog)
  ON_WM_VSCROLL()
  ON_NOTIFY(UDN_DELTAPOS, 1001, &CSpinDlg::OnDelta)
END_MESSAGE_MAP()

TEST_F(Sheets, SpinStepsItsBuddyWithinTheRangeAndTellsTheDialog) {
  CSpinDlg dlg;
  ASSERT_TRUE(dlg.Create(9604));
  auto* spin = static_cast<CSpinButtonCtrl*>(dlg.GetDlgItem(1001));
  ASSERT_TRUE(spin->IsKindOf(RUNTIME_CLASS(CSpinButtonCtrl)));
  EXPECT_EQ(spin->GetBuddy(), dlg.GetDlgItem(1000));
  spin->SetRange32(0, 3);
  spin->SetPos32(2);
  EXPECT_EQ(dlg.GetDlgItemText(1000), CString(u"2"));
  // The arrows are buttons of the control: press "up" twice; the range stops it at 3.
  QList<QToolButton*> arrows = spin->GetWidget()->findChildren<QToolButton*>();
  ASSERT_EQ(arrows.size(), 2);
  arrows[0]->click();
  arrows[0]->click();
  EXPECT_EQ(dlg.GetDlgItemText(1000), CString(u"3"));
  EXPECT_EQ(spin->GetPos32(), 3);
  ASSERT_GE(dlg.m_scrolls.size(), 2u);
  EXPECT_EQ(dlg.m_scrolls[0], std::make_pair(static_cast<UINT>(SB_THUMBPOSITION), 3));
  EXPECT_EQ(dlg.m_deltas, (std::vector<int>{1, 1}));
  // A typed value is where the next step starts; the owner can refuse a step.
  dlg.SetDlgItemText(1000, u"1");
  arrows[1]->click();
  EXPECT_EQ(dlg.GetDlgItemText(1000), CString(u"0"));
  dlg.m_refuse = true;
  arrows[0]->click();
  EXPECT_EQ(dlg.GetDlgItemText(1000), CString(u"0"));
  // Up and Down typed in the buddy step the control (UDS_ARROWKEYS), within the range.
  dlg.m_refuse = false;
  QWidget* buddy = dlg.GetDlgItem(1000)->GetWidget();
  struct KeyCase {
    Qt::Key key;
    const char16_t* text;
  } keys[] = {{Qt::Key_Up, u"1"}, {Qt::Key_Up, u"2"}, {Qt::Key_Down, u"1"}, {Qt::Key_Down, u"0"}, {Qt::Key_Down, u"0"}};
  size_t deltasBefore = dlg.m_deltas.size();
  for (const KeyCase& k : keys) {
    QKeyEvent press(QEvent::KeyPress, k.key, Qt::NoModifier);
    QApplication::sendEvent(buddy, &press);
    EXPECT_EQ(dlg.GetDlgItemText(1000), CString(k.text)) << k.key;
  }
  EXPECT_EQ(dlg.m_deltas.size() - deltasBefore, 5u);   // each key asked the dialog
  // A spin without an integer buddy only moves its position.
  auto* plain = static_cast<CSpinButtonCtrl*>(dlg.GetDlgItem(1002));
  plain->SetRange(-5, 5);
  plain->SetPos(5);
  plain->Step(TRUE);
  EXPECT_EQ(plain->GetPos32(), 5);
  EXPECT_EQ(static_cast<short>(LOWORD(plain->GetPos())), 5);
  dlg.DestroyWindow();
}

}  // namespace
