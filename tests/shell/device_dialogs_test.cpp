// The device dialogs as a user meets them: the clock's and the summer/winter
// dialog's spins (ranges, arrow keys, the calibration that only its spin
// changes), and the WiFi dialogs' balloon tips and Enter moving to the next
// field. The transactions behind the buttons are tested with the simulated
// controller (transfer_commands_test.cpp).
#include <QtGui/QClipboard>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QToolTip>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>

#include <functional>
#include <memory>
#include <set>

#include "pages/page_geometry.h"
#include "res/ResourceScripts.h"
#include "shell/DeviceDialogs.h"
#include "shell_fixture.h"
#include "support/input/SyntheticInput.h"
#include "support/table/Rows.h"

namespace {
using shelltest::Shell;

int CStringToInt(const CString& s) { return std::stoi(s.ToUtf8()); }

class DeviceDialogs : public Shell {
 protected:
  void SetUp() override {
    Shell::SetUp();
    Start();
  }
  static CSpinButtonCtrl* Spin(CDialog& dlg, int id) { return dynamic_cast<CSpinButtonCtrl*>(dlg.GetDlgItem(id)); }
  // Clicks a spin's up or down arrow n times.
  static void ClickArrow(CSpinButtonCtrl* spin, bool up, int n) {
    QList<QToolButton*> arrows = spin->GetWidget()->findChildren<QToolButton*>();
    ASSERT_EQ(arrows.size(), 2);
    for (int i = 0; i < n; ++i) arrows[up ? 0 : 1]->click();
  }
  static void PressKey(CDialog& dlg, int id, Qt::Key key) {
    QWidget* w = dlg.GetDlgItem(id)->GetWidget();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
  }
};

TEST_F(DeviceDialogs, ClockSpinsStepTheirFieldsWithinTheirRanges) {
  CSetClockDlg clock;
  ASSERT_TRUE(clock.Create(172));
  struct Case {
    int edit, spin, lower, upper;
  } cases[] = {{1321, 1075, 0, 23}, {1325, 1069, 0, 59}, {1332, 1070, 0, 59}, {1322, 1073, -30, 30}};
  ForEachRow(cases, [&](const Case& c) {
    SCOPED_TRACE(c.edit);
    CSpinButtonCtrl* spin = Spin(clock, c.spin);
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->GetBuddy(), clock.GetDlgItem(c.edit));
    int lower = 0, upper = 0;
    spin->GetRange32(lower, upper);
    EXPECT_EQ(std::make_pair(lower, upper), std::make_pair(c.lower, c.upper));
    // Past either end the field stays at the end.
    ClickArrow(spin, true, c.upper - c.lower + 3);
    EXPECT_EQ(clock.GetDlgItemText(c.edit), CString::Formatted(u"%d", c.upper));
    ClickArrow(spin, false, c.upper - c.lower + 3);
    EXPECT_EQ(clock.GetDlgItemText(c.edit), CString::Formatted(u"%d", c.lower));
    // Up and Down typed in the field step it too.
    PressKey(clock, c.edit, Qt::Key_Up);
    EXPECT_EQ(clock.GetDlgItemText(c.edit), CString::Formatted(u"%d", c.lower + 1));
  });
  // The calibration is not typed: its edit refuses keys, and Set sends what the spin shows.
  auto* calibration = static_cast<CEdit*>(clock.GetDlgItem(1322));
  input::Type(calibration, "5");
  EXPECT_EQ(clock.GetDlgItemText(1322), CString(u"-29"));
  ClickArrow(Spin(clock, 1073), true, 36);
  ASSERT_TRUE(clock.UpdateData(TRUE));
  EXPECT_EQ(clock.m_nCalibration, 7);
  // A typed hour is where the spin goes on from.
  clock.SetDlgItemText(1321, u"9");
  ClickArrow(Spin(clock, 1075), true, 1);
  EXPECT_EQ(clock.GetDlgItemText(1321), CString(u"10"));
  clock.DestroyWindow();
}

TEST_F(DeviceDialogs, SummerWinterSpinsFollowTheRuleAndTheMonthLengths) {
  CSummerWinterTimeDlg sw;
  sw.m_bActive = TRUE;
  sw.m_nRule = 6;   // freely adjustable
  sw.m_nStartMonth = 3;
  sw.m_nStartDay = 30;
  ASSERT_TRUE(sw.Create(211));
  CSpinButtonCtrl* month = Spin(sw, 1162);
  ASSERT_NE(month, nullptr);
  EXPECT_TRUE(month->IsWindowEnabled());
  EXPECT_EQ(sw.GetDlgItemText(1161), CString(u"3"));
  // One month down to February: the day follows the month's length.
  ClickArrow(month, false, 1);
  EXPECT_EQ(sw.GetDlgItemText(1161), CString(u"2"));
  EXPECT_EQ(sw.GetDlgItemText(1163), CString(u"28"));
  ClickArrow(Spin(sw, 1164), true, 5);
  EXPECT_EQ(sw.GetDlgItemText(1163), CString(u"28"));
  ClickArrow(Spin(sw, 1171), true, 200);
  EXPECT_EQ(sw.GetDlgItemText(1170), CString(u"180"));
  // Another rule disables the fields and their spins.
  auto* rule = static_cast<CComboBox*>(sw.GetDlgItem(1208));
  rule->SetCurSel(2);
  sw.SendMessage(WM_COMMAND, MAKEWPARAM(1208, CBN_SELCHANGE), reinterpret_cast<LPARAM>(rule->m_hWnd));
  for (int id : {1161, 1162, 1163, 1164, 1165, 1166, 1167, 1168, 1170, 1171})
    EXPECT_FALSE(sw.GetDlgItem(id)->IsWindowEnabled()) << id;
  sw.DestroyWindow();
}

// A time or date typed whole into the first field of its parts is what the
// fields show and what the dialog takes (Write sends these members): before,
// 22:58:50 typed into the clock's hour left 22 : 9 : 45, and pasted there
// it was dropped without a sign. What no field takes is refused with a note.
TEST_F(DeviceDialogs, ATimeOrDateTypedWholeIntoItsFirstFieldIsWhatIsSet) {
  struct Case {
    int dialog;
    std::vector<int> ids;
    const char* typed;
    std::vector<const char16_t*> shown;
    bool refused;
  } cases[] = {
      {172, {1321, 1325, 1332}, "22:58:50", {u"22", u"58", u"50"}, false},
      {172, {1321, 1325, 1332}, "225850", {u"22", u"58", u"50"}, false},
      {172, {1321, 1325, 1332}, "7:5:3", {u"7", u"5", u"3"}, false},
      {172, {1321, 1325, 1332}, "22:58:50:", {u"22", u"58", u"50"}, true},
      {172, {1321, 1325, 1332}, "22:58:501", {u"22", u"58", u"50"}, true},
      {172, {1321, 1325, 1332}, "22h", {u"22", u"9", u"45"}, true},
      {211, {1161, 1163}, "10.27", {u"10", u"27"}, false},
      {211, {1161, 1163}, "1027", {u"10", u"27"}, false},
      {211, {1165, 1167}, "3/5", {u"3", u"5"}, false},
      {211, {1165, 1167}, "3.5.", {u"3", u"5"}, true},
  };
  // Typed, or pasted (Ctrl+V) where the text holds a separator: a paste of
  // digits alone goes into the one field as an edit takes it.
  for (const bool paste : {false, true})
  ForEachRow(cases, [&](const Case& c) {
    SCOPED_TRACE(std::string(c.typed) + (paste ? " pasted" : " typed"));
    if (paste && std::string(c.typed).find_first_not_of("0123456789") == std::string::npos) return;
    CSetClockDlg clock;
    CSummerWinterTimeDlg sw;
    sw.m_bActive = TRUE;
    sw.m_nRule = 6;  // freely adjustable
    CDialog& dlg = c.dialog == 172 ? static_cast<CDialog&>(clock) : static_cast<CDialog&>(sw);
    ASSERT_TRUE(dlg.Create(static_cast<UINT>(c.dialog)));
    for (size_t i = 0; i < c.ids.size(); ++i) dlg.SetDlgItemText(c.ids[i], i == 0 ? u"9" : i == 1 ? u"9" : u"45");
    dlg.ShowWindow(SW_SHOW);
    QWidget* first = dlg.GetDlgItem(c.ids[0])->GetWidget();
    first->window()->activateWindow();
    ASSERT_TRUE(input::WaitFor([&] { return QApplication::activeWindow() == first->window(); }));
    first->setFocus();
    ASSERT_TRUE(input::WaitFor([&] { return QApplication::focusWidget() == first; }));
    QToolTip::hideText();
    static_cast<CEdit*>(dlg.GetDlgItem(c.ids[0]))->SetSel(0, -1);  // as Ctrl+A selects it
    if (paste) {
      QGuiApplication::clipboard()->setText(c.typed);
      input::Key(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier, QString(QChar(0x16)));
    } else {
      input::TypeAtFocus(c.typed);
    }
    std::vector<CString> shown, wanted;
    for (size_t i = 0; i < c.ids.size(); ++i) {
      shown.push_back(dlg.GetDlgItemText(c.ids[i]));
      wanted.push_back(CString(c.shown[i]));
    }
    EXPECT_EQ(shown, wanted);
    EXPECT_EQ(QToolTip::isVisible(), c.refused) << QToolTip::text().toStdString();
    ASSERT_TRUE(dlg.UpdateData(TRUE));
    if (c.dialog == 172) {
      EXPECT_EQ((std::vector<int>{clock.m_nHour, clock.m_nMinute, clock.m_nSecond}),
                (std::vector<int>{CStringToInt(wanted[0]), CStringToInt(wanted[1]), CStringToInt(wanted[2])}));
    } else {
      const bool start = c.ids[0] == 1161;
      EXPECT_EQ((std::vector<int>{start ? sw.m_nStartMonth : sw.m_nEndMonth, start ? sw.m_nStartDay : sw.m_nEndDay}),
                (std::vector<int>{CStringToInt(wanted[0]), CStringToInt(wanted[1])}));
    }
    QToolTip::hideText();
    dlg.DestroyWindow();
  });
}

// In the Chinese interface the note of a refused character reads Chinese.
class DeviceDialogsChinese : public Shell {
 protected:
  void SetUp() override {
    Shell::SetUp();
    WriteSettings(u"language=zh_CN\n");
    Start();
  }
};

TEST_F(DeviceDialogsChinese, ARefusedCharacterIsNotedInChinese) {
  ASSERT_EQ(g_nUILanguage, UI_LANGUAGE_CHINESE);
  CSetClockDlg clock;
  ASSERT_TRUE(clock.Create(172));
  clock.ShowWindow(SW_SHOW);
  QWidget* hour = clock.GetDlgItem(1321)->GetWidget();
  hour->window()->activateWindow();
  ASSERT_TRUE(input::WaitFor([&] { return QApplication::activeWindow() == hour->window(); }));
  hour->setFocus();
  ASSERT_TRUE(input::WaitFor([&] { return QApplication::focusWidget() == hour; }));
  const struct {
    const char* typed;
    const char* note;
  } cases[] = {{"22h", "此处只能输入数字: \"h\" 未被接受"}, {"22:58:50:", "此栏已满: \":\" 未被接受"}};
  ForEachRow(cases, [&](const auto& c) {
    hour->setFocus();
    static_cast<CEdit*>(clock.GetDlgItem(1321))->SetSel(0, -1);
    QToolTip::hideText();
    input::TypeAtFocus(c.typed);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text().toStdString(), c.note);
  });
  QToolTip::hideText();
  clock.DestroyWindow();
}

TEST_F(DeviceDialogs, WifiDialogsHintAtTheirEditsAndEnterMovesOn) {
  struct Hint {
    int id;
    const char16_t* text;
  };
  // Both dialogs open at the same place: one at a time.
  auto checkHints = [](CDialog& dlg, CBalloonTip& tip, std::initializer_list<Hint> hints) {
    tip.m_nInitialDelay = 30;
    tip.m_nCheckPeriod = 30;
    ForEachRow(hints, [&](const Hint& h) {
      SCOPED_TRACE(h.id);
      QWidget* w = dlg.GetDlgItem(h.id)->GetWidget();
      input::Mouse(w, QEvent::MouseMove, QPoint(w->width() / 2, w->height() / 2));
      ASSERT_TRUE(input::WaitFor([&] { return tip.IsTipShown(); }));
      EXPECT_EQ(tip.GetToolText(tip.GetCurrentTool()), CString(h.text));
      input::Key(w, Qt::Key_Shift);   // a key hides it
      EXPECT_FALSE(tip.IsTipShown());
    });
  };
  // Enter in a field goes to the next one instead of closing the dialog.
  auto enterMoves = [](CDialog& dlg, int from, int to) {
    dlg.GetDlgItem(from)->SetFocus();
    ASSERT_TRUE(input::WaitFor([&] { return CWnd::GetFocus() == dlg.GetDlgItem(from); }));
    input::Key(dlg.GetDlgItem(from)->GetWidget(), Qt::Key_Return, Qt::NoModifier, "\r");
    EXPECT_NE(dlg.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::GetFocus(), dlg.GetDlgItem(to));
  };
  CWifiSetupDlg wifi;
  wifi.m_nDeviceMode = 4;   // Slave: the ports are shown
  ASSERT_TRUE(wifi.Create(543));
  wifi.ShowWindow(SW_SHOW);
  checkHints(wifi, wifi.m_tip,
             {{1448, u"32 numerics or characters at most"},
              {1162, u"8 numerics or characters at least"},
              {1163, u"Server:0, Station/Groups:1~7, Remote/Slave:1~255"},
              {1164, u"Number between 1 and 65535"},
              {1166, u"Number between 1 and 65535"}});
  enterMoves(wifi, 1448, 1162);
  wifi.DestroyWindow();

  CRemoteWifiDlg remote;
  ASSERT_TRUE(remote.Create(550));
  remote.ShowWindow(SW_SHOW);
  checkHints(remote, remote.m_tip,
             {{1448, u"32 numerics or characters at most"},
              {1163, u"1 - 7"},
              {1164, u"10 - 9999"},
              {1166, u"10 - 9999"},
              {1167, u"6 numerics(1 - 6) at most"}});
  enterMoves(remote, 1164, 1166);
  remote.DestroyWindow();
}

// What of a dialog's title the window manager cannot show: the title in a
// bold face of the interface's font against the dialog's width less an icon
// and three buttons, each as wide as a title bar is high (0: all shows).
int TitleOverflow(QWidget* dlg) {
  QFont bold = QApplication::font();
  bold.setBold(true);
  const int nButton = dlg->style()->pixelMetric(QStyle::PM_TitleBarHeight);
  return std::max(0, QFontMetrics(bold).horizontalAdvance(dlg->windowTitle()) - (dlg->width() - 4 * nButton));
}

// Each device dialog as the program makes it (its own class: the texts it
// puts in at opening are there), made with its window.
class AnyDeviceDialog {
 public:
  explicit AnyDeviceDialog(UINT id) {
    switch (id) {
      case 131: m_dlg = std::make_unique<CTransferProgressDlg>(); break;
      case 170: m_dlg = std::make_unique<CPasswordDlg>(); break;
      case 172: m_dlg = std::make_unique<CSetClockDlg>(); break;
      case 211: m_dlg = std::make_unique<CSummerWinterTimeDlg>(); break;
      case 225: m_dlg = std::make_unique<CDateSelectDlg>(); break;
      case 543: {
        auto wifi = std::make_unique<CWifiSetupDlg>();
        wifi->m_nDeviceMode = 4;   // Slave: the address and port controls are shown
        m_dlg = std::move(wifi);
        break;
      }
      default: m_dlg = std::make_unique<CRemoteWifiDlg>(); break;
    }
    m_created = m_dlg->Create(id);
  }
  ~AnyDeviceDialog() {
    if (m_dlg->m_hWnd) m_dlg->DestroyWindow();
  }
  CDialog& operator*() const { return *m_dlg; }
  BOOL Created() const { return m_created; }

 private:
  std::unique_ptr<CDialog> m_dlg;
  BOOL m_created = FALSE;
};

const UINT kDeviceDialogs[] = {131u, 170u, 172u, 211u, 225u, 543u, 550u};

// The device dialogs show their titles and texts whole, in both languages:
// the password box's "Type your password, and then press ENTER" was cut
// after "pas".
TEST_F(DeviceDialogs, TitlesAndTextsShowWholeInBothLanguages) {
  for (const char16_t* settings : {u"language=en_US\n", u"language=zh_CN\n"}) {
    SCOPED_TRACE(CString(settings).ToUtf8());
    TearDownApp();
    WriteSettings(settings);
    Start();
    ForEachRow(kDeviceDialogs, [&](UINT id) {
      SCOPED_TRACE(::testing::Message() << "dialog " << id);
      AnyDeviceDialog dlg(id);
      ASSERT_TRUE(dlg.Created());
      QWidget* w = (*dlg).GetWidget();
      EXPECT_FALSE(w->windowTitle().isEmpty());
      EXPECT_EQ(TitleOverflow(w), 0) << "the title \"" << w->windowTitle().toStdString() << "\" is cut";
      for (QObject* o : w->children()) {
        auto* c = qobject_cast<QWidget*>(o);
        if (c && !c->isWindow() && c->isVisibleTo(w) && c->property("fenraCtrlId").isValid())
          EXPECT_EQ(sheettest::TextOverflow(c), 0) << "the text of control " << sheettest::ControlId(c) << " is cut";
      }
    });
  }
}

// A text a user reads that is English: it has a Latin letter and no Chinese,
// and is no name that reads the same in both languages.
bool ReadsEnglish(QString text) {
  static const std::set<QString> kNames = {"SSID", "DHCP", "IP", "...", "1 - 7", "10 - 9999"};
  text.remove('&');
  text = text.trimmed();
  if (kNames.count(text)) return false;
  bool latin = false;
  for (QChar c : text) {
    if (c.unicode() >= 0x3000) return false;
    latin = latin || (c.isLetter() && c.unicode() < 0x80);
  }
  return latin;
}

// In the Chinese interface nothing a user reads on a device dialog stays
// English: the title, the labels, group boxes, check boxes and buttons, the
// choices of the lists, the hints of the edits and the progress line. The
// clock dialog's "Date and Time", "Write", "Sec/Week" and the rest were
// English.
TEST_F(DeviceDialogsChinese, NoDeviceDialogTextStaysEnglish) {
  ASSERT_EQ(g_nUILanguage, UI_LANGUAGE_CHINESE);
  ForEachRow(kDeviceDialogs, [&](UINT id) {
    SCOPED_TRACE(::testing::Message() << "dialog " << id);
    AnyDeviceDialog dlg(id);
    ASSERT_TRUE(dlg.Created());
    QWidget* w = (*dlg).GetWidget();
    std::vector<std::string> left;
    auto check = [&](const QString& text) {
      if (ReadsEnglish(text)) left.push_back(text.toStdString());
    };
    check(w->windowTitle());
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
      if (b->isVisibleTo(w)) check(b->text());
    for (QLabel* l : w->findChildren<QLabel*>())
      if (l->isVisibleTo(w)) check(l->text());
    for (QGroupBox* g : w->findChildren<QGroupBox*>())
      if (g->isVisibleTo(w)) check(g->title());
    const CDlgTemplate* t = AfxGetResources().FindDialog(id);
    ASSERT_NE(t, nullptr);
    for (const CDlgItemTemplate& item : t->items) {
      CWnd* c = (*dlg).GetDlgItem(static_cast<int>(item.id));
      if (!c) continue;
      if (auto* combo = dynamic_cast<CComboBox*>(c)) {
        for (int i = 0; i < combo->GetCount(); ++i) {
          CString entry;
          combo->GetLBText(i, entry);
          check(QString::fromStdU16String(entry.GetString()));
        }
      }
      if (item.cls == u"STATIC" && c->GetWidget()->isVisibleTo(w))
        check(QString::fromStdU16String(c->GetWindowText().GetString()));
    }
    CBalloonTip* tip = id == 543 ? &static_cast<CWifiSetupDlg&>(*dlg).m_tip
                       : id == 550 ? &static_cast<CRemoteWifiDlg&>(*dlg).m_tip
                                   : nullptr;
    if (tip) {
      for (const CDlgItemTemplate& item : t->items) {
        CWnd* c = (*dlg).GetDlgItem(static_cast<int>(item.id));
        if (!c || item.cls != u"EDIT") continue;
        CRect rc;
        c->GetWindowRect(&rc);
        (*dlg).ScreenToClient(&rc);
        if (CBalloonTipTool* tool = tip->ToolFromPoint(rc.CenterPoint()))
          check(QString::fromStdU16String(tip->GetToolText(tool).GetString()));
      }
    }
    if (id == 131) {
      static_cast<CTransferProgressDlg&>(*dlg).SetRange(0, 100);
      for (int phase : {PHASE_DOWNLOAD, PHASE_UPLOAD, PHASE_OTHER, PHASE_FAILED}) {
        (*dlg).SendMessage(WM_TRANSFER_PROGRESS, 40, phase);
        check(w->windowTitle());
        for (int text : {1127, 1204}) check(QString::fromStdU16String((*dlg).GetDlgItemText(text).GetString()));
      }
    }
    EXPECT_TRUE(left.empty()) << ::testing::PrintToString(left);
  });
}

// The device dialogs' refusals and questions read Chinese too: an empty
// SSID, a short password, a device ID or port out of range, a character an
// edit does not take, and the factory reset's question.
TEST_F(DeviceDialogsChinese, DeviceDialogMessagesAreChinese) {
  ASSERT_EQ(g_nUILanguage, UI_LANGUAGE_CHINESE);
  struct Row {
    const char* what;
    UINT id;
    std::function<void(CDialog&)> act;
  };
  // Types a text into a field, then presses OK (with the SSID named first
  // where the field is not the SSID).
  auto typeThenOk = [](int nField, const char16_t* text) {
    return [=](CDialog& d) {
      if (nField != 1448) d.SetDlgItemText(1448, u"net");
      d.SetDlgItemText(nField, text);
      d.SendMessage(WM_COMMAND, IDOK);
    };
  };
  const Row rows[] = {
      {"empty SSID", 543, typeThenOk(1448, u"")},
      {"short password", 543,
       [&](CDialog& d) {
         static_cast<CButton*>(d.GetDlgItem(1232))->SetCheck(BST_CHECKED);
         typeThenOk(1162, u"abc")(d);
       }},
      {"device ID", 543,
       [&](CDialog& d) {
         static_cast<CComboBox*>(d.GetDlgItem(1317))->SetCurSel(1);
         typeThenOk(1163, u"9")(d);
       }},
      {"SSID character", 543, [](CDialog& d) { d.SetDlgItemText(1448, u"a-b"); }},
      {"remote empty SSID", 550, typeThenOk(1448, u"")},
      {"key character", 550, [](CDialog& d) { d.SetDlgItemText(1167, u"7"); }},
      {"factory reset", 550, [](CDialog& d) { d.SendMessage(WM_COMMAND, 10); }},
      {"password letter", 170, [](CDialog& d) { d.SetDlgItemText(1276, u"1"); }},
      // The values a device may report that no field takes.
      {"port range", 543, typeThenOk(1164, u"0")},
      {"on time range", 550, typeThenOk(1164, u"0")},
  };
  ForEachRow(rows, [&](const Row& r) {
    SCOPED_TRACE(r.what);
    CTestAnswers::Reset();
    CTestAnswers::PushMessageBox(IDNO);
    AnyDeviceDialog dlg(r.id);
    ASSERT_TRUE(dlg.Created());
    r.act(*dlg);
    const auto boxes = CTestAnswers::Shown(CModalRecord::MessageBox);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_FALSE(ReadsEnglish(QString::fromStdU16String(boxes[0].text.GetString()))) << boxes[0].text.ToUtf8();
  });
}

// The device dialogs end a small margin below their lowest control, as the
// rest do: the summer/winter time dialog had an empty band of a quarter of
// its height below "Time difference".
TEST(DeviceDialogTemplates, NoEmptyBandBelowTheLowestControl) {
  AfxEnsureToolkit();
  if (!AfxGetResources().FindDialog(211))
    for (const char* const* p = FenraResourceScripts(); *p; ++p) AfxGetResources().LoadScript(*p, nullptr);
  for (UINT id : {131u, 170u, 172u, 211u, 225u, 543u, 550u}) {
    const CDlgTemplate* t = AfxGetResources().FindDialog(id);
    ASSERT_NE(t, nullptr) << id;
    int lowest = 0;
    for (const CDlgItemTemplate& it : t->items)
      if (it.cls != u"COMBOBOX") lowest = std::max(lowest, it.y + it.cy);   // a combo's height holds its list
    EXPECT_LE(t->cy - lowest, 12) << "dialog " << id;
    EXPECT_GE(t->cy - lowest, 4) << "dialog " << id;
  }
}

}  // namespace
