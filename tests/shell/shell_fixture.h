// The application started offscreen in a test: a private settings folder,
// scripted answers for every prompt, commands sent to the main frame.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenuBar>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <memory>
#include <vector>

#include "document/ActiveDocument.h"
#include "document/DocFile.h"
#include "document/FenraDoc.h"
#include "editor/FenraView.h"
#include "shell/ChineseText.h"
#include "shell/FenraApp.h"
#include "shell/MainFrm.h"

namespace shelltest {
namespace fs = std::filesystem;

class Shell : public ::testing::Test {
 protected:
  void SetUp() override {
    // A parameterised test's name holds a slash: one folder per test, all of
    // it removed at the end.
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '_');
    m_dir = fs::temp_directory_path() / ("fenra-shell-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(m_dir);
    fs::create_directories(m_dir);
    setenv("XDG_CONFIG_HOME", m_dir.c_str(), 1);
    AfxEnsureToolkit();
    CTestAnswers::Enable(true);
    CTestAnswers::Reset();
    // The Chinese tables are filled once per process in Chinese mode; each
    // test starts as a fresh program, with them empty.
    g_mapChineseMenuText.RemoveAll();
    g_mapChineseText.RemoveAll();
    // File/New opens the program properties when this is set; the tests that
    // want the sheet turn it on.
    g_bShowPropertiesAtNewFile = FALSE;
  }
  void TearDown() override {
    TearDownApp();
    fs::remove_all(m_dir);
  }
  // Ends the running program as a user closing it would, so that a test can
  // start another one.
  void TearDownApp() {
    if (m_app) {
      if (CWnd* w = m_app->m_pMainWnd) {
        for (CDocTemplate* t : m_app->GetDocTemplates())
          for (CDocument* d : std::vector<CDocument*>(t->GetDocuments())) d->SetModifiedFlag(FALSE);
        w->SendMessage(WM_CLOSE);
      }
      m_app->ExitInstance();
      m_app.reset();
    }
    QApplication::processEvents();
  }
  // A file of the test's own folder, by its name.
  CString PathOf(const std::string& name) const { return CString::FromUtf8((m_dir / name).string()); }
  void WriteSettings(const std::u16string& text) {
    fs::create_directories(m_dir / "TavroProperty");
    std::ofstream out(m_dir / "TavroProperty" / "TavroEditor.ini", std::ios::binary);
    for (char16_t c : text) out.put(static_cast<char>(c & 0xFF)).put(static_cast<char>(c >> 8));
  }
  std::string ReadSettingsBytes() {
    std::ifstream in(m_dir / "TavroProperty" / "TavroEditor.ini", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  void Start(std::vector<CString> args = {}) {
    m_app = std::make_unique<CFenraApp>();
    m_app->m_args = std::move(args);
    ASSERT_TRUE(m_app->InitInstance());
    m_app->RunIdle();
  }
  CMainFrame* Frame() { return dynamic_cast<CMainFrame*>(m_app->m_pMainWnd); }
  QMainWindow* Window() { return qobject_cast<QMainWindow*>(Frame()->GetWidget()); }
  QStringList MenuTitles() {
    QStringList t;
    for (QAction* a : Window()->menuBar()->actions()) t << a->text();
    return t;
  }
  void Command(UINT id) {
    Frame()->SendMessage(WM_COMMAND, id, 0);
    Pump();
    m_app->RunIdle();
  }
  // Runs what is queued, including the deletion of closed windows.
  static void Pump() {
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // Runs the message loop until `done` holds or nMs have passed (a loaded
  // machine may be slow to deliver a timer); whether it holds.
  template <class F>
  static bool PumpUntil(F done, int nMs) {
    const ULONGLONG start = GetTickCount64();
    while (!done() && GetTickCount64() - start < static_cast<ULONGLONG>(nMs))
      QApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
  }
  int Children() { return static_cast<int>(Frame()->GetMdiArea()->subWindowList().size()); }

  // The program window in front: its diagram view, or NULL.
  CFenraView* ActiveView() {
    CMDIChildWnd* child = Frame()->MDIGetActive();
    return child ? dynamic_cast<CFenraView*>(child->GetActiveView()) : nullptr;
  }
  // A key pressed and let go on the diagram of the program window in front.
  void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(ActiveView()->GetWidget(), &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods);
    QApplication::sendEvent(ActiveView()->GetWidget(), &release);
    Pump();
    m_app->RunIdle();
  }
  bool ViewCommandEnabled(UINT id) {
    CCmdUI ui;
    ui.m_nID = id;
    ui.DoUpdate(ActiveView(), TRUE);
    return ui.m_bEnabled != FALSE;
  }
  // What a save of the program in front would write.
  std::string ProgramBytes() {
    const fs::path p = m_dir / "program-now.bytes";
    CString error;
    EXPECT_TRUE(WriteDocumentFile(*ActiveView()->GetDocument(), CString::FromUtf8(p.string()), &error));
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // The program in front was just opened (or rebuilt into its window): Undo
  // is grey and Ctrl+Z changes nothing; after an edit (everything deleted)
  // one Ctrl+Z gives the program back as it was shown, and Undo is grey
  // again. The program is left as it was shown.
  void ExpectUndoStopsAtTheProgramAsShown() {
    ASSERT_NE(ActiveView(), nullptr);
    CFenraDoc* doc = ActiveView()->GetDocument();
    const std::string shown = ProgramBytes();
    const BOOL bChanged = doc->IsModified();
    ASSERT_GT(doc->m_blockList.GetCount(), 0);
    EXPECT_FALSE(ViewCommandEnabled(ID_EDIT_UNDO)) << "nothing to undo yet";
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ProgramBytes(), shown) << "Ctrl+Z changes nothing";
    EXPECT_EQ(doc->IsModified(), bChanged);

    Command(ID_EDIT_SELECT_ALL);
    Command(ID_EDIT_CLEAR);
    ASSERT_EQ(doc->m_blockList.GetCount(), 0);
    EXPECT_TRUE(ViewCommandEnabled(ID_EDIT_UNDO));
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ProgramBytes(), shown) << "one undo gives the program back";
    EXPECT_FALSE(ViewCommandEnabled(ID_EDIT_UNDO)) << "and goes no further";
    EXPECT_TRUE(ViewCommandEnabled(ID_EDIT_REDO));
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ProgramBytes(), shown);
    EXPECT_EQ(doc->IsModified(), bChanged);
  }

  fs::path m_dir;
  std::unique_ptr<CFenraApp> m_app;
};

}  // namespace shelltest
