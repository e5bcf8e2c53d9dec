// What the pages and device dialogs build beyond edits and buttons: the
// template's list views, static bitmaps and etched lines, combo boxes and
// buttons created at run time, and a z-order-only SetWindowPos.
#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QAbstractSpinBox>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionComboBox>
#include <QtWidgets/QToolTip>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unistd.h>

#include "platform/ui/Afx.h"
#include "platform/ui/CommonCtrls.h"
#include "support/table/Rows.h"

namespace {

class CPlainDlg : public CDialog {
 public:
  CPlainDlg() : CDialog(9901) {}
  std::vector<std::pair<int, int>> m_commands;   // (id, code)
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (lParam) m_commands.emplace_back(LOWORD(static_cast<DWORD>(wParam)), HIWORD(static_cast<DWORD>(wParam)));
    return CDialog::OnCommand(wParam, lParam);
  }
};

class DialogControls : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    AfxEnsureToolkit();
    // A 30 x 20 bitmap resource on disk.
    s_bmp = std::filesystem::temp_directory_path() / ("fenra-dlgctrl-" + std::to_string(::getpid()) + ".bmp");
    QImage img(30, 20, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(QString::fromStdString(s_bmp.string()), "BMP"));
    std::string script = "9902 BITMAP \"" + s_bmp.string() + R"("
      9901 DIALOGEX 0, 0, 200, 120 CAPTION "Controls" FONT 8, "MS Sans Serif"
      BEGIN
        CONTROL 9902, 2001, "Static", SS_BITMAP | SS_CENTERIMAGE, 5, 5, 40, 30
        CONTROL "", 2002, "Static", SS_ETCHEDVERT, 50, 5, 1, 30
        CONTROL "", 2003, "Static", SS_ETCHEDFRAME, 60, 5, 30, 30
        CONTROL "List1", 2004, "SysListView32", LVS_REPORT | LVS_SINGLESEL | WS_BORDER | WS_TABSTOP, 5, 40, 120, 60
        CONTROL "", 2005, "msctls_updown32", UDS_ARROWKEYS, 130, 40, 10, 14
        AUTOCHECKBOX "Select all documents to save", 2006, 5, 104, 98, 14
        AUTORADIOBUTTON "Show at Device Inversely", 2007, 150, 5, 40, 10
        AUTOCHECKBOX "On", 2008, 150, 20, 40, 10
        AUTOCHECKBOX "Low", 2009, 150, 35, 40, 6
        LTEXT "10 ms", 2010, 150, 50, 40, 8, NOT WS_VISIBLE
        CONTROL "Hidden", 2011, "Button", BS_AUTOCHECKBOX | NOT WS_VISIBLE | WS_TABSTOP, 150, 60, 40, 10
        PUSHBUTTON "Later", 2012, 150, 75, 40, 14, NOT WS_VISIBLE
      END)";
    ASSERT_TRUE(AfxGetResources().LoadScript(script));
  }
  static void TearDownTestSuite() { std::filesystem::remove(s_bmp); }
  void SetUp() override {
    ASSERT_TRUE(m_dlg.Create(9901));
    m_dlg.ShowWindow(SW_SHOW);
  }
  void TearDown() override { m_dlg.DestroyWindow(); }

  static inline std::filesystem::path s_bmp;
  CPlainDlg m_dlg;
};

TEST_F(DialogControls, TemplatesHoldBitmapsEtchedLinesListViewsAndSpins) {
  auto* bitmap = qobject_cast<QLabel*>(m_dlg.GetDlgItem(2001)->GetWidget());
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->pixmap().size(), QSize(30, 20));   // the resource named by number
  for (int id : {2002, 2003}) EXPECT_NE(qobject_cast<QFrame*>(m_dlg.GetDlgItem(id)->GetWidget()), nullptr) << id;
  auto* list = dynamic_cast<CListCtrl*>(m_dlg.GetDlgItem(2004));
  ASSERT_NE(list, nullptr);
  list->InsertColumn(0, u"Name", LVCFMT_LEFT, 80);
  EXPECT_EQ(list->InsertItem(0, u"I1"), 0);
  EXPECT_EQ(list->GetItemText(0, 0), CString(u"I1"));
  EXPECT_NE(dynamic_cast<CSpinButtonCtrl*>(m_dlg.GetDlgItem(2005)), nullptr);
}

TEST_F(DialogControls, CombosAndButtonsMadeAtRunTimeBehaveAsTemplateOnes) {
  CComboBox combo;
  ASSERT_TRUE(combo.Create(CBS_DROPDOWNLIST | CBS_SORT | WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(10, 10, 110, 200),
                           &m_dlg, 3001));
  EXPECT_EQ(m_dlg.GetDlgItem(3001), &combo);
  EXPECT_TRUE(combo.IsWindowVisible());
  CRect rc;
  combo.GetClientRect(&rc);
  EXPECT_LT(rc.Height(), 60);   // the rectangle's height is the open list's
  combo.AddString(u"b");
  combo.AddString(u"a");
  CString first;
  combo.GetLBText(0, first);
  EXPECT_EQ(first, CString(u"a"));   // sorted
  EXPECT_FALSE(qobject_cast<QComboBox*>(combo.GetWidget())->isEditable());

  CButton check, push, hidden;
  ASSERT_TRUE(check.Create(u"Enable", BS_AUTOCHECKBOX | WS_CHILD | WS_VISIBLE, CRect(10, 40, 110, 60), &m_dlg, 3002));
  ASSERT_TRUE(push.Create(u"Go", BS_PUSHBUTTON | WS_CHILD | WS_VISIBLE, CRect(10, 70, 110, 90), &m_dlg, 3003));
  ASSERT_TRUE(hidden.Create(u"Later", BS_PUSHBUTTON | WS_CHILD, CRect(10, 95, 110, 110), &m_dlg, 3004));
  EXPECT_FALSE(hidden.IsWindowVisible());
  EXPECT_EQ(check.GetWindowText(), CString(u"Enable"));
  EXPECT_EQ(check.GetButtonStyle() & BS_TYPEMASK, BS_AUTOCHECKBOX);
  check.SetCheck(BST_CHECKED);
  EXPECT_EQ(check.GetCheck(), BST_CHECKED);
  qobject_cast<QPushButton*>(push.GetWidget())->click();
  ASSERT_FALSE(m_dlg.m_commands.empty());
  EXPECT_EQ(m_dlg.m_commands.back(), std::make_pair(3003, static_cast<int>(BN_CLICKED)));

  // Z-order only: the hidden button raised above the others, then sent to the bottom.
  hidden.ShowWindow(SW_SHOW);
  QWidget* parent = m_dlg.GetWidget();
  auto indexOf = [&](CWnd& w) { return parent->children().indexOf(w.GetWidget()); };
  EXPECT_TRUE(push.SetWindowPos(&CWnd::wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
  EXPECT_LT(indexOf(push), indexOf(check));
  EXPECT_TRUE(push.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
  EXPECT_GT(indexOf(push), indexOf(hidden));
  CRect where;
  push.GetWindowRect(&where);
  m_dlg.ScreenToClient(&where);
  EXPECT_EQ(where.TopLeft(), CPoint(10, 70));   // not moved
}

// The tick box and its gap are wider than the template's sizes allow for: a
// caption that would be cut widens its button, never past the dialog's edge,
// and a caption that fits keeps the template's width.
TEST_F(DialogControls, CheckBoxAndRadioCaptionsAreNotCut) {
  const int nDialogWidth = m_dlg.GetWidget()->width();
  auto rectOf = [&](int id) {
    CRect rc;
    m_dlg.GetDlgItem(id)->GetWindowRect(&rc);
    m_dlg.ScreenToClient(&rc);
    return rc;
  };
  const CRect save = rectOf(2006);
  EXPECT_GE(save.Width(), m_dlg.GetDlgItem(2006)->GetWidget()->sizeHint().width());
  EXPECT_EQ(save.TopLeft(), m_dlg.MapDialogRect(RECT{5, 104, 103, 118}).TopLeft());
  const CRect inverse = rectOf(2007);
  EXPECT_LE(inverse.right, nDialogWidth);
  EXPECT_GT(inverse.Width(), m_dlg.MapDialogRect(RECT{0, 0, 40, 10}).Width());
  EXPECT_EQ(rectOf(2008).Width(), m_dlg.MapDialogRect(RECT{0, 0, 40, 10}).Width());
}

// A check box lower than the toolkit's tick box would show the box clipped to
// two lines: it grows to its own height about its template middle.
TEST_F(DialogControls, LowCheckBoxesShowTheirWholeTickBox) {
  CRect rc;
  m_dlg.GetDlgItem(2009)->GetWindowRect(&rc);
  m_dlg.ScreenToClient(&rc);
  const CRect templ = m_dlg.MapDialogRect(RECT{150, 35, 190, 41});
  EXPECT_GE(rc.Height(), m_dlg.GetDlgItem(2009)->GetWidget()->sizeHint().height());
  EXPECT_LE(std::abs((rc.top + rc.bottom) - (templ.top + templ.bottom)), 1);
  EXPECT_EQ(rc.left, templ.left);
}

// A template control with NOT WS_VISIBLE starts hidden, and says so in its
// style, until the program shows it; NOT clears that one bit only.
TEST_F(DialogControls, NotVisibleTemplateControlsStartHiddenUntilShown) {
  for (int id : {2010, 2011, 2012}) {
    CWnd* p = m_dlg.GetDlgItem(id);
    ASSERT_NE(p, nullptr) << id;
    EXPECT_FALSE(p->IsWindowVisible()) << id;
    EXPECT_EQ(p->GetStyle() & (WS_CHILD | WS_VISIBLE), WS_CHILD) << id;
  }
  for (int id : {2004, 2006, 2008}) {
    EXPECT_TRUE(m_dlg.GetDlgItem(id)->IsWindowVisible()) << id;
    EXPECT_EQ(m_dlg.GetDlgItem(id)->GetStyle() & (WS_CHILD | WS_VISIBLE), WS_CHILD | WS_VISIBLE) << id;
  }
  const DWORD check = m_dlg.GetDlgItem(2011)->GetStyle();
  EXPECT_EQ(check & BS_TYPEMASK, BS_AUTOCHECKBOX);
  EXPECT_EQ(check & WS_TABSTOP, WS_TABSTOP);
  m_dlg.GetDlgItem(2012)->ShowWindow(SW_SHOW);
  EXPECT_TRUE(m_dlg.GetDlgItem(2012)->IsWindowVisible());
}

// A combo box whose closed field would cut an entry takes the room it lacks
// from its row: to the right first, then to the left, never over a neighbour;
// an entry that fits leaves it as the template made it.
TEST(DialogCombos, ClosedFieldGrowsIntoTheFreeRoomOfItsRow) {
  AfxEnsureToolkit();
  ASSERT_TRUE(AfxGetResources().LoadScript(R"(
    9903 DIALOGEX 0, 0, 200, 60 CAPTION "Combos" FONT 8, "MS Sans Serif"
    BEGIN
      COMBOBOX 3101, 5, 5, 40, 60, CBS_DROPDOWNLIST
      PUSHBUTTON "Go", 3102, 150, 5, 40, 14
      LTEXT "Label", 3103, 5, 30, 30, 8
      COMBOBOX 3104, 40, 28, 40, 60, CBS_DROPDOWNLIST
      PUSHBUTTON "X", 3105, 82, 28, 20, 14
    END)"));
  CDialog dlg(9903);
  ASSERT_TRUE(dlg.Create(9903));
  auto* roomy = static_cast<CComboBox*>(dlg.GetDlgItem(3101));
  auto* tight = static_cast<CComboBox*>(dlg.GetDlgItem(3104));
  auto rect = [&](int id) { return dlg.GetDlgItem(id)->GetWidget()->geometry(); };
  const QRect roomyBefore = rect(3101), tightBefore = rect(3104);
  roomy->AddString(u"ab");
  EXPECT_EQ(rect(3101), roomyBefore);
  const char16_t* kLong = u"Seconds(s:1/100s) and then some";
  roomy->AddString(kLong);
  auto* q = qobject_cast<QComboBox*>(roomy->GetWidget());
  QStyleOptionComboBox opt;
  opt.initFrom(q);
  const QRect field = q->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, q);
  EXPECT_EQ(rect(3101).left(), roomyBefore.left());
  EXPECT_GE(field.width() - 2, QFontMetrics(q->font()).horizontalAdvance(QString::fromUtf16(kLong)));
  EXPECT_FALSE(rect(3101).intersects(rect(3102)));
  tight->AddString(kLong);
  EXPECT_GT(rect(3104).width(), tightBefore.width());
  EXPECT_LT(rect(3104).left(), tightBefore.left());   // the right side was full first
  EXPECT_FALSE(rect(3104).intersects(rect(3103)));
  EXPECT_FALSE(rect(3104).intersects(rect(3105)));
  dlg.DestroyWindow();
}

// Shown controls that reach under the closed field hold it on their side: a
// label running under its left end and a button under its right end keep
// what they show. A hidden control there (an alternate shown in its place)
// leaves it free to grow.
TEST(DialogCombos, ClosedFieldNeverGrowsFurtherOverAControlItReachesInto) {
  AfxEnsureToolkit();
  ASSERT_TRUE(AfxGetResources().LoadScript(R"(
    9904 DIALOGEX 0, 0, 200, 60 CAPTION "Combos" FONT 8, "MS Sans Serif"
    BEGIN
      LTEXT "Name:", 3201, 5, 7, 40, 8
      COMBOBOX 3202, 40, 5, 60, 60, CBS_DROPDOWNLIST
      PUSHBUTTON "Go", 3203, 98, 5, 40, 14
      COMBOBOX 3204, 40, 30, 60, 60, CBS_DROPDOWNLIST
      EDITTEXT 3205, 60, 30, 60, 12, NOT WS_VISIBLE
    END)"));
  CDialog dlg(9904);
  ASSERT_TRUE(dlg.Create(9904));
  auto rect = [&](int id) { return dlg.GetDlgItem(id)->GetWidget()->geometry(); };
  const QRect hemmedBefore = rect(3202), freeBefore = rect(3204);
  ASSERT_TRUE(hemmedBefore.intersects(rect(3201)));
  ASSERT_TRUE(hemmedBefore.intersects(rect(3203)));
  ASSERT_GT(rect(3205).right(), freeBefore.right());
  const char16_t* kLong = u"Seconds(s:1/100s) and then some";
  static_cast<CComboBox*>(dlg.GetDlgItem(3202))->AddString(kLong);
  static_cast<CComboBox*>(dlg.GetDlgItem(3204))->AddString(kLong);
  EXPECT_EQ(rect(3202), hemmedBefore);
  EXPECT_GT(rect(3204).width(), freeBefore.width());
  dlg.DestroyWindow();
}

// A control made at run time by AfxCreateDlgItem before its dialog is shown
// comes up with the dialog only when its style has WS_VISIBLE.
TEST(DialogItemsAtRunTime, OnlyVisibleStylesShowWithTheDialog) {
  AfxEnsureToolkit();
  ASSERT_TRUE(AfxGetResources().LoadScript(R"(
    9905 DIALOGEX 0, 0, 200, 60 CAPTION "Run time" FONT 8, "MS Sans Serif"
    BEGIN
    END)"));
  CDialog dlg(9905);
  ASSERT_TRUE(dlg.Create(9905));
  const struct {
    DWORD dwStyle;
    BOOL bShown;
  } cases[] = {{WS_CHILD | WS_VISIBLE, TRUE}, {WS_CHILD, FALSE}};
  std::vector<std::unique_ptr<CStatic>> labels;
  ForEachRow(cases, [&](const auto& c) {
    labels.push_back(std::make_unique<CStatic>());
    ASSERT_TRUE(AfxCreateDlgItem(labels.back().get(), u"STATIC", u"Label", c.dwStyle | SS_CENTER,
                                 CRect(10, 10, 90, 30), &dlg, 3301 + static_cast<UINT>(labels.size())));
  });
  dlg.ShowWindow(SW_SHOW);
  for (size_t i = 0; i < labels.size(); ++i) EXPECT_EQ(labels[i]->IsWindowVisible(), cases[i].bShown) << i;
  dlg.DestroyWindow();
}

// A dialog's window font is its template's font, as a control that paints
// its own text asks its dialog for it (GetFont of the parent); without it the
// text came out in the bold system font, taller than the template's line.
TEST(DialogFont, TheDialogAnswersWithItsTemplateFont) {
  AfxEnsureToolkit();
  ASSERT_TRUE(AfxGetResources().LoadScript(R"(
    9906 DIALOGEX 0, 0, 200, 60 CAPTION "Font" FONT 8, "Times New Roman"
    BEGIN
      LTEXT "", 3401, 10, 10, 140, 8
    END)"));
  for (bool modeless : {true, false}) {
    CDialog dlg(9906);
    ASSERT_TRUE(modeless ? dlg.Create(9906) : dlg.CreateFromTemplate(nullptr, true));
    CFont* pFont = dlg.GetFont();
    ASSERT_NE(pFont, nullptr) << modeless;
    LOGFONT lf{};
    ASSERT_GT(pFont->GetLogFont(&lf), 0);
    EXPECT_EQ(std::u16string(lf.lfFaceName), u"Times New Roman");
    EXPECT_EQ(lf.lfHeight, -11);   // 8 points at 96 dots per inch
    EXPECT_EQ(lf.lfWeight, FW_NORMAL);
    EXPECT_EQ(dlg.GetWidget()->font().family(), pFont->GetQFont().family());
    dlg.DestroyWindow();
  }
}

// A pop-up template without a caption is a frameless tool window that its
// code may size (the value popup laid over a cell range, the analog slider);
// a captioned dialog keeps its template size against the user (the window
// manager offers no resizing) and takes the size its code gives it.
TEST(DialogWindowKind, CaptionlessPopupsAreFramelessAndSizedByTheirCode) {
  AfxEnsureToolkit();
  ASSERT_TRUE(AfxGetResources().LoadScript(R"(
    9907 DIALOGEX 0, 0, 158, 16 STYLE WS_POPUP | WS_VISIBLE FONT 8, "MS Sans Serif"
    BEGIN
    END
    9908 DIALOGEX 0, 0, 158, 16 STYLE WS_POPUP | WS_CAPTION CAPTION "Titled" FONT 8, "MS Sans Serif"
    BEGIN
    END)"));
  for (const auto& [nId, bPopup] : {std::pair<UINT, bool>{9907, true}, std::pair<UINT, bool>{9908, false}}) {
    SCOPED_TRACE(nId);
    CDialog dlg(nId);
    ASSERT_TRUE(dlg.Create(nId));
    QWidget* w = dlg.GetWidget();
    EXPECT_EQ(w->windowFlags().testFlag(Qt::FramelessWindowHint), bPopup);
    // The user cannot resize a titled dialog without a size grip; the
    // program's own resize gives it the new size, which it then keeps.
    EXPECT_EQ(w->minimumSize() == w->maximumSize(), !bPopup);
    dlg.SetWindowPos(nullptr, 10, 10, 300, 40, SWP_NOZORDER);
    EXPECT_EQ(w->size(), QSize(300, 40));
    EXPECT_EQ(w->minimumSize() == w->maximumSize(), !bPopup);
    dlg.DestroyWindow();
  }
}

// Typing an address into the IP address control: '.' (or a space) ends a
// field, so does its third digit. Before, the dots were refused and
// "10.1.2.3" became 101.0.0.0.
TEST(DialogIpAddress, TypedDotsAndThirdDigitsMoveToTheNextField) {
  AfxEnsureToolkit();
  ASSERT_TRUE(AfxGetResources().LoadScript(R"(
    9907 DIALOGEX 0, 0, 200, 60 CAPTION "Address" FONT 8, "MS Sans Serif"
    BEGIN
      CONTROL "", 3501, "SysIPAddress32", WS_TABSTOP, 10, 10, 100, 13
    END)"));
  const struct {
    const char* typed;
    BYTE want[4];
  } cases[] = {
      {"10.1.2.3", {10, 1, 2, 3}},
      {"192168001020", {192, 168, 1, 20}},
      {"192.168.1.20", {192, 168, 1, 20}},   // a dot right after a third digit is not a second move
      {".7.8.9", {0, 7, 8, 9}},   // the shown 0 is kept
      {"255 0 0 1", {255, 0, 0, 1}},
  };
  ForEachRow(cases, [&](const auto& c) {
    CDialog dlg(9907);
    ASSERT_TRUE(dlg.Create(9907));
    CIPAddressCtrl ip;
    ASSERT_TRUE(ip.Attach(&dlg, 3501));
    ip.SetAddress(0, 0, 0, 0);
    dlg.ShowWindow(SW_SHOW);
    QApplication::setActiveWindow(dlg.GetWidget());
    QApplication::processEvents();
    QWidget* first = dlg.GetDlgItem(3501)->GetWidget()->findChild<QWidget*>(QStringLiteral("field0"));
    ASSERT_NE(first, nullptr);
    first->setFocus();
    static_cast<QAbstractSpinBox*>(first)->selectAll();
    ASSERT_EQ(QApplication::focusWidget(), first);
    for (const char* p = c.typed; *p; ++p) {
      QWidget* target = QApplication::focusWidget();
      ASSERT_NE(target, nullptr);
      const int key = *p == '.' ? Qt::Key_Period : *p == ' ' ? Qt::Key_Space : Qt::Key_0 + (*p - '0');
      QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(QChar(*p)));
      QApplication::sendEvent(target, &press);
      QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(QChar(*p)));
      QApplication::sendEvent(target, &release);
      QApplication::processEvents();
    }
    BYTE a[4] = {};
    ip.GetAddress(a[0], a[1], a[2], a[3]);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(a[i], c.want[i]) << c.typed << " field " << i;
    dlg.DestroyWindow();
  });
}

// Typing a whole time or date over the selected text of a picker sets what is
// typed, section by section, and a character no section takes is refused
// with a note under the picker; before, the first section kept its old value
// (23:10:05 with Ctrl+A and "22:58:50" typed became 23:58:50), and the Shift
// held for ':' made the colon skip the minutes (22:10:58).
TEST(DialogDateTime, TypingOverTheWholeTextSetsWhatIsTyped) {
  AfxEnsureToolkit();
  ASSERT_TRUE(AfxGetResources().LoadScript(R"(
    9908 DIALOGEX 0, 0, 200, 60 CAPTION "Clock" FONT 8, "MS Sans Serif"
    BEGIN
      LTEXT "", 3502, 10, 10, 80, 13
    END)"));
  const struct {
    BOOL bTime;
    const char* typed;
    WORD want[3];  // hour, minute, second or year, month, day
    bool refused = false;
  } cases[] = {
      {TRUE, "22:58:50", {22, 58, 50}},
      {TRUE, "01:02:03", {1, 2, 3}},
      {TRUE, "14:58:50", {14, 58, 50}},
      {FALSE, "2027-03-04", {2027, 3, 4}},
      {FALSE, "2019-11-30", {2019, 11, 30}},
      {TRUE, "22:58:50:", {22, 58, 50}, true},
      {TRUE, "22h", {22, 10, 5}, true},
      {TRUE, "22:58:50x", {22, 58, 50}, true},
      {FALSE, "2027-03-04-", {2027, 3, 4}, true},
      {TRUE, "22:58:501", {22, 58, 50}, true},
  };
  ForEachRow(cases, [&](const auto& c) {
    SCOPED_TRACE(c.typed);
    CDialog dlg(9908);
    ASSERT_TRUE(dlg.Create(9908));
    CDateTimeCtrl picker;
    ASSERT_TRUE(picker.CreateInPlaceOf(&dlg, 3502, nullptr, c.bTime));
    SYSTEMTIME before{};
    before.wYear = 2024, before.wMonth = 7, before.wDay = 21;
    before.wHour = 23, before.wMinute = 10, before.wSecond = 5;
    picker.SetTime(before);
    dlg.ShowWindow(SW_SHOW);
    QApplication::setActiveWindow(dlg.GetWidget());
    QApplication::processEvents();
    auto* edit = dlg.GetWidget()->findChild<QAbstractSpinBox*>(c.bTime ? QStringLiteral("timePicker")
                                                                         : QStringLiteral("datePicker"));
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    QKeyEvent selectAll(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
    QApplication::sendEvent(edit, &selectAll);
    QToolTip::hideText();
    // As a keyboard types them: ':' with Shift held, which is a key press
    // and release of its own around it.
    const auto send = [&](QEvent::Type type, int key, Qt::KeyboardModifiers mods, const QString& text) {
      QKeyEvent e(type, key, mods, text);
      QApplication::sendEvent(edit, &e);
    };
    for (const char* p = c.typed; *p; ++p) {
      const bool bShifted = *p == ':';
      const int key = *p == ':'   ? Qt::Key_Colon
                      : *p == '-' ? Qt::Key_Minus
                      : *p >= 'a' ? Qt::Key_A + (*p - 'a')
                                  : Qt::Key_0 + (*p - '0');
      const Qt::KeyboardModifiers mods = bShifted ? Qt::ShiftModifier : Qt::NoModifier;
      if (bShifted) send(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier, QString());
      send(QEvent::KeyPress, key, mods, QString(QChar(*p)));
      send(QEvent::KeyRelease, key, mods, QString(QChar(*p)));
      if (bShifted) send(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier, QString());
    }
    QApplication::processEvents();
    SYSTEMTIME got{};
    picker.GetTime(got);
    if (c.bTime) {
      EXPECT_EQ((std::vector<WORD>{got.wHour, got.wMinute, got.wSecond}),
                (std::vector<WORD>{c.want[0], c.want[1], c.want[2]}));
    } else {
      EXPECT_EQ((std::vector<WORD>{got.wYear, got.wMonth, got.wDay}),
                (std::vector<WORD>{c.want[0], c.want[1], c.want[2]}));
    }
    EXPECT_EQ(QToolTip::isVisible(), c.refused) << QToolTip::text().toStdString();
    QToolTip::hideText();
    dlg.DestroyWindow();
  });
}

}  // namespace

namespace {

// A group box or an etched frame is drawn around controls but takes no
// clicks: an edit inside it is reached by the mouse even when it sits below
// the frame in the stacking (a page re-chaining its tab order puts it there).
TEST(DialogFrames, ClicksInsideAFrameReachTheControlUnderIt) {
  AfxEnsureToolkit();
  ASSERT_TRUE(AfxGetResources().LoadScript(R"(
    9906 DIALOGEX 0, 0, 200, 120 CAPTION "Frames" FONT 8, "MS Sans Serif"
    BEGIN
      EDITTEXT 3401, 5, 5, 60, 14, WS_TABSTOP
      GROUPBOX "Time", 3402, 2, 30, 190, 40
      EDITTEXT 3403, 10, 45, 40, 14, ES_NUMBER | WS_TABSTOP
      CONTROL "", 3404, "Static", SS_ETCHEDFRAME, 2, 75, 190, 40
      EDITTEXT 3405, 10, 90, 40, 14, WS_TABSTOP
    END)"));
  CDialog dlg(9906);
  ASSERT_TRUE(dlg.Create(9906));
  dlg.ShowWindow(SW_SHOW);
  CWnd* pFirst = dlg.GetDlgItem(3401);
  for (int nEdit : {3403, 3405}) {
    CWnd* pEdit = dlg.GetDlgItem(nEdit);
    // Behind the first edit, which lies below both frames.
    ASSERT_TRUE(pEdit->SetWindowPos(pFirst, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE));
    QWidget* w = pEdit->GetWidget();
    QWidget* top = w->window();
    EXPECT_EQ(top->childAt(w->mapTo(top, w->rect().center())), w) << nEdit;
  }
  dlg.DestroyWindow();
}

}  // namespace
