// The application started offscreen in a test: a private settings folder,
// scripted answers for every prompt, commands sent to the main frame.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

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
#include "document/FenraDoc.h"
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
  int Children() { return static_cast<int>(Frame()->GetMdiArea()->subWindowList().size()); }

  fs::path m_dir;
  std::unique_ptr<CFenraApp> m_app;
};

}  // namespace shelltest
