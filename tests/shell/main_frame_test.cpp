// The main frame as a user meets it: idle updates of the tool bar, keys typed
// in a program window, the device objects it owns, the Language command in
// both languages and its failure, opening several files at once.
#include <fcntl.h>
#include <stdlib.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtGui/QScreen>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QToolButton>
#include <algorithm>
#include <functional>

#include "blocks/BlockFactory.h"
#include "blocks/BlockTypes.h"
#include "editor/FenraView.h"
#include "platform/core/SerialPort.h"
#include "shell/AIFilterDlg.h"
#include "shell/ChineseText.h"
#include "shell/core/Catalogue.h"
#include "shell_fixture.h"
#include "support/table/Rows.h"

namespace {
using shelltest::Shell;
namespace fs = std::filesystem;

// Lets the event loop wait, as it does between inputs, until the condition
// holds or ms milliseconds have passed; whether it holds.
bool WaitUntil(const std::function<bool()>& cond, int ms = 3000) {
  if (cond()) return true;
  QEventLoop loop;
  QElapsedTimer elapsed;
  elapsed.start();
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (cond() || elapsed.elapsed() >= ms) loop.quit();
  });
  poll.start(5);
  loop.exec();
  return cond();
}

class CountingApp : public CFenraApp {
 public:
  int m_nIdleRuns = 0;
  BOOL OnIdle(LONG lCount) override {
    if (lCount == 0) ++m_nIdleRuns;
    return CFenraApp::OnIdle(lCount);
  }
};

class MainFrame : public Shell {
 protected:
  CountingApp* StartCounting() {
    auto app = std::make_unique<CountingApp>();
    CountingApp* raw = app.get();
    m_app = std::move(app);
    EXPECT_TRUE(m_app->InitInstance());
    return raw;
  }
  QToolButton* Button(UINT id) {
    CToolBar& bar = Frame()->GetToolBar();
    return qobject_cast<QToolButton*>(bar.GetButtonWidget(bar.CommandToIndex(id)));
  }
  QWidget* ViewWidget() {
    CMDIChildWnd* child = Frame()->MDIGetActive();
    return child && child->GetActiveView() ? child->GetActiveView()->GetWidget() : nullptr;
  }
  // A key typed: press and release, each with its own time stamp as the
  // window system gives them.
  void Key(QWidget* target, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, mods);
    press.setTimestamp(++m_stamp);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods);
    release.setTimestamp(++m_stamp);
    QApplication::sendEvent(target, &release);
  }
  ulong m_stamp = 1000;
};

// The tool bar follows the update handlers once the event loop waits for
// input, without a test calling the idle work, and the idle work does not run
// again while nothing happens.
TEST_F(MainFrame, ToolBarFollowsUpdateHandlersAtIdleTimeWithoutPolling) {
  CountingApp* app = StartCounting();
  ASSERT_TRUE(WaitUntil([&] { return app->m_nIdleRuns >= 1; })) << "the idle work never ran";
  ASSERT_TRUE(Button(ID_FILE_SAVE));
  EXPECT_FALSE(Button(ID_FILE_SAVE)->isEnabled());   // no program: nothing handles Save
  EXPECT_TRUE(Button(ID_FILE_NEW)->isEnabled());
  EXPECT_EQ(Frame()->GetStatusBar().GetPaneText(1), CString(u"Zoom:100%"));

  Frame()->SendMessage(WM_COMMAND, ID_FILE_NEW, 0);
  EXPECT_TRUE(WaitUntil([&] { return Button(ID_FILE_SAVE)->isEnabled(); }));
  const int runs = app->m_nIdleRuns;
  EXPECT_GE(runs, 2);
  // Nothing happens now: the idle work must not start running over and over.
  EXPECT_FALSE(WaitUntil([&] { return app->m_nIdleRuns > runs + 1; }, 300)) << app->m_nIdleRuns - runs;
}

// Every tool bar button shows what its update handler says, enabled and
// checked, in each state of the program: nothing open (no handler: disabled,
// not pressed), a program, its simulation, and the program closed while it
// simulates. The idle work runs as the event loop waits, not on a test's call.
TEST_F(MainFrame, EveryToolButtonFollowsItsUpdateHandlerInEveryState) {
  StartCounting();
  // Whether every button agrees with its handler; with a state, each one
  // that does not is reported.
  auto follows = [&](const char* state) {
    bool all = true;
    CToolBar& bar = Frame()->GetToolBar();
    for (int i = 0; i < bar.GetCount(); ++i) {
      const UINT id = bar.GetItemID(i);
      auto* button = qobject_cast<QToolButton*>(bar.GetButtonWidget(i));
      if (id == ID_SEPARATOR || !button) continue;
      CCmdUI probe;
      probe.m_nID = id;
      probe.DoUpdate(Frame(), TRUE);
      const bool same = button->isEnabled() == (probe.m_bEnabled != FALSE) &&
                        button->isChecked() == (probe.m_nCheck != 0);
      if (state) {
        EXPECT_EQ(button->isEnabled(), probe.m_bEnabled != FALSE) << state << ": command " << id;
        EXPECT_EQ(button->isChecked(), probe.m_nCheck != 0) << state << ": command " << id;
      }
      all = all && same;
    }
    return all;
  };
  auto expectFollows = [&](const char* state) {
    WaitUntil([&] { return follows(nullptr); });
    follows(state);
  };
  expectFollows("nothing open");
  EXPECT_FALSE(Button(ID_EDIT_CUT)->isEnabled());
  EXPECT_FALSE(Button(32780)->isEnabled());   // Cut/Join Connection
  Frame()->SendMessage(WM_COMMAND, ID_FILE_NEW, 0);
  CFenraDoc* doc = GetActiveDocument();
  ASSERT_NE(doc, nullptr);
  ASSERT_TRUE(doc->AddBlock(CreateBlockByType(BLOCK_TYPE_IN)));
  expectFollows("a program");
  Frame()->SendMessage(WM_COMMAND, ID_SIMULATION, 0);
  expectFollows("simulation");
  EXPECT_TRUE(Button(ID_SIMULATION)->isChecked());
  doc->SetModifiedFlag(FALSE);
  Frame()->SendMessage(WM_COMMAND, ID_FILE_CLOSE, 0);
  Pump();
  ASSERT_EQ(Children(), 0);
  expectFollows("closed while simulating");
  EXPECT_FALSE(Button(ID_SIMULATION)->isChecked());
  EXPECT_FALSE(Button(ID_SIMULATION)->isEnabled());
}

// The message pane shows the prompt of the menu item or tool button under
// use, and "Ready" again once the menu closes or the button is let go.
TEST_F(MainFrame, PromptsInTheMessagePaneGiveWayToReady) {
  Start();
  CStatusBar& sb = Frame()->GetStatusBar();
  QMenu* file = Window()->menuBar()->actions().first()->menu();
  ASSERT_TRUE(file);
  emit file->aboutToShow();   // the menu is filled as it opens
  QAction* open = nullptr;
  for (QAction* a : file->actions())
    if (a->data().toUInt() == ID_FILE_OPEN) open = a;
  ASSERT_TRUE(open);
  open->hover();
  CString prompt = sb.GetPaneText(0);
  EXPECT_NE(prompt, CString(u"Ready"));
  EXPECT_FALSE(prompt.IsEmpty());
  emit file->aboutToHide();
  EXPECT_EQ(sb.GetPaneText(0), CString(u"Ready"));

  QToolButton* newButton = Button(ID_FILE_NEW);
  emit newButton->pressed();
  EXPECT_EQ(sb.GetPaneText(0), CString(u"Create a new function block diagram"));
  emit newButton->released();
  EXPECT_EQ(sb.GetPaneText(0), CString(u"Ready"));
}

// Keys typed in a program window pass the frame first: Ctrl+S reaches the
// accelerator table and saves (a new program asks for a name); F3 goes
// straight to the view, once (the accelerator table has F3 as well), and
// switches simulation on; F1 alone does nothing while a program window is
// active.
TEST_F(MainFrame, KeysInTheProgramWindowGoThroughTheFrameAndItsAccelerators) {
  Start();
  Command(ID_FILE_NEW);
  QWidget* view = ViewWidget();
  ASSERT_TRUE(view);
  CTestAnswers::PushFileDialog({});
  Key(view, Qt::Key_S, Qt::ControlModifier);
  Pump();
  auto files = CTestAnswers::Shown(CModalRecord::FileDialog);
  ASSERT_EQ(files.size(), 1u);
  EXPECT_NE(files[0].text.Find(u"*.qfb"), -1) << files[0].text.ToUtf8();

  CTestAnswers::Reset();
  auto* fenraView = dynamic_cast<CFenraView*>(Frame()->MDIGetActive()->GetActiveView());
  ASSERT_TRUE(fenraView);
  ASSERT_TRUE(GetActiveDocument()->AddBlock(CreateBlockByType(BLOCK_TYPE_IN)));   // something to simulate
  Key(view, Qt::Key_F3);
  Pump();
  EXPECT_TRUE(fenraView->IsSimulating());
  Key(view, Qt::Key_F3);
  Pump();
  EXPECT_FALSE(fenraView->IsSimulating());

  Key(view, Qt::Key_F1);
  Pump();
  EXPECT_TRUE(CTestAnswers::Log().empty());
  EXPECT_EQ(Children(), 1);
}

// A pseudo-terminal standing in for a serial port: COM<n> names it while the
// object lives.
class FakePort {
 public:
  explicit FakePort(int number) : m_number(number) {
    m_master = posix_openpt(O_RDWR | O_NOCTTY);
    if (m_master >= 0 && grantpt(m_master) == 0 && unlockpt(m_master) == 0)
      RegisterSerialPortPath(number, ptsname(m_master));
  }
  ~FakePort() {
    RegisterSerialPortPath(m_number, "");
    if (m_master >= 0) ::close(m_master);
  }
  bool Ok() const { return m_master >= 0; }

 private:
  int m_number;
  int m_master = -1;
};

// The serial link and the five device dialogs are the frame's: the dialog
// objects exist from its creation, and closing the main window closes an
// open COM port.
TEST_F(MainFrame, DeviceObjectsLiveWithTheFrameAndClosingItReleasesThePort) {
  Start();
  CMainFrame* f = Frame();
  ASSERT_TRUE(f->m_pProgressDlg && f->m_pSetClockDlg && f->m_pSummerWinterDlg && f->m_pWifiDlg && f->m_pRemoteWifiDlg);
  EXPECT_EQ(f->m_pProgressDlg->GetTemplateID(), 131u);
  EXPECT_EQ(f->m_pSetClockDlg->GetTemplateID(), 172u);
  EXPECT_EQ(f->m_pSummerWinterDlg->GetTemplateID(), 211u);
  EXPECT_EQ(f->m_pWifiDlg->GetTemplateID(), 543u);
  EXPECT_EQ(f->m_pRemoteWifiDlg->GetTemplateID(), 550u);
  EXPECT_EQ(f->m_pSetClockDlg->m_hWnd, nullptr);   // windows come with the operations
  EXPECT_EQ(&f->m_modbus, &f->m_link.m_modbus);

  FakePort port(57);
  ASSERT_TRUE(port.Ok());
  f->m_link.m_nComPort = 57;
  ASSERT_TRUE(f->m_link.ConnectDevice());
  // The port is taken while the link holds it.
  HANDLE other = CreateFileW(u"COM57", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_EQ(other, INVALID_HANDLE_VALUE);

  f->SendMessage(WM_CLOSE);
  Pump();
  other = CreateFileW(u"COM57", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_NE(other, INVALID_HANDLE_VALUE);
  if (other != INVALID_HANDLE_VALUE) CloseHandle(other);
  m_app->m_pMainWnd = nullptr;
}

// Options/COM Configuration lists the ports that can be opened now, keeps the
// chosen one on "Connect to Devices", leaves it on Cancel, and "Automatic
// Detection" on a port without a device asks the user to check the cable.
TEST_F(MainFrame, ComConfigurationListsFreePortsAndKeepsTheChoice) {
  FakePort three(3), twelve(12), busy(4);
  ASSERT_TRUE(three.Ok() && twelve.Ok() && busy.Ok());
  HANDLE held = CreateFileW(u"COM4", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  Start();
  auto click = [](CDialog& d, int id, UINT code = BN_CLICKED) {
    d.SendMessage(WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(d.GetDlgItem(id)->m_hWnd));
  };
  auto choose = [&](CDialog& d, const char16_t* entry) {
    auto* ports = static_cast<CComboBox*>(d.GetDlgItem(1231));
    ports->SetCurSel(ports->FindStringExact(-1, entry));
    click(d, 1231, CBN_SELCHANGE);
  };

  std::vector<CString> listed;
  CString selected;
  CTestAnswers::PushDialog([&](CDialog& d) {
    auto* ports = static_cast<CComboBox*>(d.GetDlgItem(1231));
    for (int i = 0; i < ports->GetCount(); ++i) {
      CString t;
      ports->GetLBText(i, t);
      listed.push_back(t);
    }
    ports->GetLBText(ports->GetCurSel(), selected);
    EXPECT_EQ(d.GetWindowText(), CString(u"Communication Configuration"));
    choose(d, u"COM12");
    click(d, 1224);   // Connect to Devices
    return IDOK;
  });
  Command(32773);
  EXPECT_NE(std::find(listed.begin(), listed.end(), CString(u"COM3")), listed.end());
  EXPECT_NE(std::find(listed.begin(), listed.end(), CString(u"COM12")), listed.end());
  EXPECT_EQ(std::find(listed.begin(), listed.end(), CString(u"COM4")), listed.end());   // in use
  EXPECT_EQ(selected, listed.front());   // no port chosen yet: the first entry
  EXPECT_EQ(Frame()->m_nComPort, 12);

  // The frame's port is preselected; Cancel keeps it.
  CTestAnswers::PushDialog([&](CDialog& d) {
    auto* ports = static_cast<CComboBox*>(d.GetDlgItem(1231));
    ports->GetLBText(ports->GetCurSel(), selected);
    choose(d, u"COM3");
    click(d, 1014);
    return IDCANCEL;
  });
  Command(32773);
  EXPECT_EQ(selected, CString(u"COM12"));
  EXPECT_EQ(Frame()->m_nComPort, 12);

  // No device answers on COM3: after the reply time-out the user is asked to
  // check the link; the button is back as it was and the choice unchanged.
  CString detectText;
  BOOL detectEnabled = FALSE;
  // What the button shows on the screen while the port is tested: it is
  // painted as "COM3", disabled, before the wait (it showed nothing of it).
  struct CPaintWatch : QObject {
    std::vector<std::pair<QString, bool>> painted;
    bool eventFilter(QObject* o, QEvent* e) override {
      if (e->type() == QEvent::Paint)
        if (auto* b = qobject_cast<QAbstractButton*>(o)) painted.emplace_back(b->text(), b->isEnabled());
      return false;
    }
  } watch;
  CTestAnswers::PushDialog([&](CDialog& d) {
    choose(d, u"COM3");
    CTestAnswers::PushMessageBox(IDOK);
    d.GetWidget()->show();
    QApplication::processEvents();
    d.GetDlgItem(1225)->GetWidget()->installEventFilter(&watch);
    click(d, 1225);
    d.GetDlgItem(1225)->GetWidget()->removeEventFilter(&watch);
    detectText = d.GetDlgItemText(1225);
    detectEnabled = d.GetDlgItem(1225)->IsWindowEnabled();
    return IDCANCEL;
  });
  Command(32773);
  auto boxes = CTestAnswers::Shown(CModalRecord::MessageBox);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text.Find(u"Please check if cable connects Device and PC"), 0) << boxes[0].text.ToUtf8();
  EXPECT_EQ(boxes[0].type & 0xF0, static_cast<UINT>(MB_ICONQUESTION));
  EXPECT_EQ(detectText, CString(u"Automatic Detection"));
  EXPECT_TRUE(detectEnabled);
  EXPECT_NE(std::find(watch.painted.begin(), watch.painted.end(), std::make_pair(QStringLiteral("COM3"), false)),
            watch.painted.end());
  EXPECT_EQ(Frame()->m_nComPort, 12);
  CloseHandle(held);
}

// Options/Language: what the dialog offers in each language, and what
// happens to the settings file for each answer.
TEST_F(MainFrame, LanguageDialogAnswersAndWhatTheSettingsFileGets) {
  struct Case {
    const char* name;
    const char16_t* settings;   // nullptr: no settings file
    int choice;                 // list index chosen, -1 Cancel
    const char16_t* title;      // window title and label of the dialog
    const char16_t* second;     // second list entry
    bool message;               // "applied at the next start" shown
    std::string file;           // settings bytes afterwards; "-" for no file
  };
  const std::string zh("l\0a\0n\0g\0u\0a\0g\0e\0=\0z\0h\0_\0C\0N\0\n\0", 30);
  const std::string en("l\0a\0n\0g\0u\0a\0g\0e\0=\0e\0n\0_\0U\0S\0\n\0", 30);
  const std::string oldZh("l\0a\0n\0g\0u\0a\0g\0e\0=\0z\0h\0_\0C\0N\0\n\0", 30);
  const Case cases[] = {
      {"english, same choice", nullptr, 0, u"Language", u"Simple Chinese", false, "-"},
      {"english, cancel", nullptr, -1, u"Language", u"Simple Chinese", false, "-"},
      {"english to chinese", nullptr, 1, u"Language", u"Simple Chinese", true, zh},
      {"chinese to english", u"language=zh_CN\n", 0, u"语言", u"简体中文", true, en},
      {"chinese, same choice", u"language=zh_CN\n", 1, u"语言", u"简体中文", false, oldZh},
  };
  ForEachRow(cases, [&](const Case& c) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    if (c.settings) WriteSettings(c.settings);
    Start();
    CString title, label, second;
    int count = 0;
    CTestAnswers::PushDialog([&](CDialog& d) {
      auto* list = static_cast<CComboBox*>(d.GetDlgItem(1395));
      count = list->GetCount();
      list->GetLBText(1, second);
      title = d.GetWindowText();
      label = d.GetDlgItemText(1424);
      EXPECT_EQ(list->GetCurSel(), Frame()->m_nLanguage);
      if (c.choice < 0) return IDCANCEL;
      list->SetCurSel(c.choice);
      return IDOK;
    });
    if (c.message) CTestAnswers::PushMessageBox(IDOK);
    const int before = Frame()->m_nLanguage;
    Command(ID_LANGUAGE);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(title, CString(c.title));
    EXPECT_EQ(label, CString(c.title));
    EXPECT_EQ(second, CString(c.second));
    auto boxes = CTestAnswers::Shown(CModalRecord::MessageBox);
    ASSERT_EQ(boxes.size(), c.message ? 1u : 0u);
    if (c.message) { EXPECT_EQ(boxes[0].type & 0xF0, static_cast<UINT>(MB_ICONINFORMATION)); }
    if (c.file == "-") {
      EXPECT_FALSE(fs::exists(m_dir / "TavroProperty" / "TavroEditor.ini"));
    } else {
      EXPECT_EQ(ReadSettingsBytes(), c.file);
    }
    EXPECT_EQ(Frame()->m_nLanguage, c.message ? c.choice : before);
    EXPECT_EQ(g_nUILanguage, c.settings ? 1 : 0);   // the running program keeps its language
    // No temporary file is left beside the settings file.
    if (fs::exists(m_dir / "TavroProperty")) {
      for (const auto& e : fs::directory_iterator(m_dir / "TavroProperty"))
        EXPECT_EQ(e.path().filename(), "TavroEditor.ini");
    }
  });
}

// A settings folder that cannot be written: the user sees the error, and
// only that (not that the choice applies at the next start), the file stays
// as it was and the frame keeps its language.
TEST_F(MainFrame, LanguageThatCannotBeWrittenIsReportedAndChangesNothing) {
  std::ofstream(m_dir / "TavroProperty") << "not a folder";
  Start();
  CTestAnswers::PushDialog([](CDialog& d) {
    static_cast<CComboBox*>(d.GetDlgItem(1395))->SetCurSel(1);
    return IDOK;
  });
  CTestAnswers::PushMessageBox(IDOK);   // the write error
  Command(ID_LANGUAGE);
  auto boxes = CTestAnswers::Shown(CModalRecord::MessageBox);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].text.Find(u"TavroEditor.ini"), -1) << boxes[0].text.ToUtf8();
  EXPECT_EQ(Frame()->m_nLanguage, 0);
  EXPECT_TRUE(fs::is_regular_file(m_dir / "TavroProperty"));
}

// A settings file that exists but cannot be read: the user is told at start
// and the program runs in English; a missing folder is simply English.
TEST_F(MainFrame, UnreadableSettingsFileIsReportedAtStartAndGivesEnglish) {
  fs::create_directories(m_dir / "TavroProperty" / "TavroEditor.ini");   // a folder in its place
  CTestAnswers::PushMessageBox(IDOK);
  Start();
  auto boxes = CTestAnswers::Shown(CModalRecord::MessageBox);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].text.Find(u"TavroEditor.ini"), -1) << boxes[0].text.ToUtf8();
  EXPECT_EQ(g_nUILanguage, 0);
  EXPECT_EQ(MenuTitles().first(), QString("&File"));

  fs::remove_all(m_dir / "TavroProperty");
  CString error;
  EXPECT_EQ(ReadLanguageSetting(&error), 0);
  EXPECT_TRUE(error.IsEmpty()) << error.ToUtf8();
}

// One Open of several files: the programs open, each in its maximised window,
// and a file of another kind between them is refused with the program's
// message while the others still open.
TEST_F(MainFrame, OpenOfSeveralFilesOpensEachProgramAndRefusesOtherKinds) {
  Start();
  const CString fbd = CString::FromUtf8((m_dir / "one.qfb").string());
  const CString lad = CString::FromUtf8((m_dir / "two.QLD").string());
  Command(ID_FILE_NEW);
  CTestAnswers::PushFileDialog({fbd});
  Command(ID_FILE_SAVE_AS);
  Command(ID_FILE_NEW_LADDER);
  CTestAnswers::PushFileDialog({lad});
  Command(ID_FILE_SAVE_AS);
  Command(ID_FILE_CLOSE);
  Command(ID_FILE_CLOSE);
  Pump();
  ASSERT_EQ(Children(), 0);
  std::ofstream(m_dir / "notes.txt") << "text";

  CTestAnswers::Reset();
  CTestAnswers::PushFileDialog({fbd, CString::FromUtf8((m_dir / "notes.txt").string()), lad});
  CTestAnswers::PushMessageBox(IDOK);
  Command(ID_FILE_OPEN);
  auto boxes = CTestAnswers::Shown(CModalRecord::MessageBox);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, CString(u"BrevantEditor Can't load this type of file .txt"));
  ASSERT_EQ(Children(), 2);
  ASSERT_NE(GetActiveDocument(), nullptr);
  EXPECT_EQ(GetActiveDocument()->m_nLanguage, LANGUAGE_LAD);
  EXPECT_TRUE(Frame()->MDIGetActive()->IsMaximized());
  EXPECT_TRUE(Window()->windowTitle().contains("two.QLD")) << Window()->windowTitle().toStdString();
  // The other program, brought to the front, is maximised too.
  Frame()->MDINext();
  Pump();
  m_app->RunIdle();
  EXPECT_EQ(GetActiveDocument()->m_nLanguage, LANGUAGE_FBD);
  EXPECT_TRUE(Frame()->MDIGetActive()->IsMaximized());
  EXPECT_TRUE(Window()->windowTitle().contains("one.qfb")) << Window()->windowTitle().toStdString();
}

// The zoom pane shows the active program's zoom, truncated, and 100 with
// none; File/New always starts from the default model.
TEST_F(MainFrame, ZoomPaneFollowsTheActiveProgramAndNewStartsFromTheDefaultModel) {
  CountingApp* app = StartCounting();
  CStatusBar& sb = Frame()->GetStatusBar();
  Command(ID_FILE_NEW);
  const int zoomPane = sb.CommandToIndex(ID_INDICATOR_ZOOM);   // after the series panes came
  CFenraDoc* first = GetActiveDocument();
  first->m_fZoom = 0.75f;
  first->m_hardware.m_wModel = 0x4180;
  first->SetModifiedFlag(FALSE);   // as if saved with that model: closing asks nothing
  g_wHardwareCode = 0x4180;
  app->RunIdle();
  EXPECT_EQ(sb.GetPaneText(zoomPane), CString(u"Zoom:75%"));
  Command(ID_FILE_NEW_LADDER);
  EXPECT_EQ(g_wHardwareCode, DEFAULT_HARDWARE_CODE);
  EXPECT_EQ(GetActiveDocument()->m_hardware.m_wModel, DEFAULT_HARDWARE_CODE);
  GetActiveDocument()->m_fZoom = 1.259f;
  app->RunIdle();
  EXPECT_EQ(sb.GetPaneText(zoomPane), CString(u"Zoom:125%"));
  Frame()->MDINext();   // back to the first program
  Pump();
  app->RunIdle();
  EXPECT_EQ(sb.GetPaneText(zoomPane), CString(u"Zoom:75%"));
  EXPECT_EQ(g_wHardwareCode, DEFAULT_HARDWARE_CODE);   // activating a window leaves the model
  Command(ID_FILE_CLOSE);
  Command(ID_FILE_CLOSE);
  // With the last program the series panes went.
  EXPECT_EQ(sb.CommandToIndex(ID_INDICATOR_ZOOM), zoomPane - 2);
  EXPECT_EQ(sb.GetPaneText(sb.CommandToIndex(ID_INDICATOR_ZOOM)), CString(u"Zoom:100%"));
}

// A toolbox choice is kept by the frame and passed on as a command; without
// a program window nothing takes it. The catalogue tables are there from the
// frame's construction.
TEST_F(MainFrame, ToolboxChoiceIsKeptAndTheCatalogueIsReady) {
  Start();
  EXPECT_EQ(Frame()->SendMessage(WM_TOOLBOX_SELECT, 1, 411), 0);
  EXPECT_EQ(Frame()->m_nToolboxBlockType, 411);
  EXPECT_EQ(Frame()->m_nToolboxMode, 1);
  Command(ID_FILE_NEW);
  Frame()->SendMessage(WM_TOOLBOX_SELECT, 0, 0);   // a tab change
  EXPECT_EQ(Frame()->m_nToolboxBlockType, 0);
  EXPECT_EQ(Frame()->m_nToolboxMode, 0);
  EXPECT_EQ(g_arrToolboxGates.GetSize(), 8);
  EXPECT_EQ(GetBlockSectionTitle(400), CString(u"[On Delay]"));
}

// In Chinese mode a program opened before any File/New (here from the
// command line) brings the document menu in Chinese.
TEST_F(MainFrame, ChineseDocumentMenuAlsoWhenTheFirstProgramIsOpenedFromAFile) {
  const CString path = CString::FromUtf8((m_dir / "first.qfb").string());
  Start();
  Command(ID_FILE_NEW);
  CTestAnswers::PushFileDialog({path});
  Command(ID_FILE_SAVE_AS);
  m_app->m_pMainWnd->SendMessage(WM_CLOSE);
  m_app->ExitInstance();
  m_app.reset();
  Pump();

  WriteSettings(u"language=zh_CN\n");
  CTestAnswers::Reset();
  Start({path});
  ASSERT_EQ(Children(), 1);
  EXPECT_EQ(MenuTitles().first(), QString("文件(&F)"));
  EXPECT_TRUE(MenuTitles().contains("窗口(&W)"));
  CString text;
  Frame()->GetMenu()->GetMenuString(57603, text, MF_BYCOMMAND);
  EXPECT_EQ(text, CString(u"保存(&S)\tCtrl+S"));
  EXPECT_TRUE(CTestAnswers::Log().empty());
}

// Closing the main window asks about the modified programs only; Cancel
// keeps the program running, No lets it end without saving.
TEST_F(MainFrame, ClosingTheMainWindowAsksAboutModifiedProgramsAndCancelKeepsItRunning) {
  Start();
  Command(ID_FILE_NEW);
  Command(ID_FILE_NEW_LADDER);
  GetActiveDocument()->SetModifiedFlag(TRUE);   // Diagram2, the ladder program
  // The Close All dialog lists it; ticked, it goes through the save prompt.
  auto tickAll = [](CDialog& d) {
    d.SendMessage(WM_COMMAND, MAKEWPARAM(1129, BN_CLICKED), 1);
    return IDOK;
  };
  CTestAnswers::PushDialog(tickAll);
  CTestAnswers::PushMessageBox(IDCANCEL);
  Frame()->SendMessage(WM_CLOSE);
  Pump();
  auto boxes = CTestAnswers::Shown(CModalRecord::MessageBox);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, CString(u"Save changes to Diagram2?"));
  ASSERT_NE(m_app->m_pMainWnd, nullptr);
  EXPECT_EQ(Children(), 2);
  EXPECT_TRUE(GetActiveDocument()->IsModified());

  CTestAnswers::Reset();
  CTestAnswers::PushDialog(tickAll);
  CTestAnswers::PushMessageBox(IDNO);
  Frame()->SendMessage(WM_CLOSE);
  Pump();
  EXPECT_EQ(CTestAnswers::Shown(CModalRecord::MessageBox).size(), 1u);
  EXPECT_EQ(m_app->m_pMainWnd, nullptr);
  EXPECT_EQ(GetActiveDocument(), nullptr);
}

// The main window fills the screen's work area when it is shown.
// Closing the program in front brings the next one forward maximised, as
// program windows always are, with the whole document menu.
TEST_F(MainFrame, ClosingTheFrontProgramLeavesTheNextOneMaximised) {
  Start();
  Command(ID_FILE_NEW);
  Command(ID_FILE_NEW_LADDER);
  Command(ID_FILE_NEW);
  ASSERT_EQ(Children(), 3);
  const QStringList menus = MenuTitles();
  ASSERT_EQ(menus.value(0), "&File");
  for (int nLeft : {2, 1}) {
    Command(ID_FILE_CLOSE);
    Pump();
    ASSERT_EQ(Children(), nLeft);
    ASSERT_NE(Frame()->MDIGetActive(), nullptr);
    EXPECT_TRUE(Frame()->MDIGetActive()->IsMaximized()) << nLeft;
    EXPECT_EQ(MenuTitles(), menus) << nLeft;
  }
}

TEST_F(MainFrame, MainWindowFillsTheScreen) {
  Start();
  QScreen* screen = Window()->screen();
  ASSERT_TRUE(screen);
  EXPECT_GE(Window()->frameGeometry().width(), screen->availableGeometry().width());
  EXPECT_GE(Window()->frameGeometry().height(), screen->availableGeometry().height());
}

}  // namespace
