// A damaged program, and names that are no file (a folder, a named pipe, a
// device, a socket), refused while three programs are open, opened with
// File/Open, the recent-file list and handed over by a later start through
// the running program's socket: one message, no new window, and the program
// the user was working on stays the active one, unchanged. The hand-over's message box runs its
// own event loop (as a real one does) while the later start hangs up: the
// program opens what it was given outside the socket's handler and lives on.
#include <QtCore/QEventLoop>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <malloc.h>
#include <sys/stat.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "blocks/BlockFactory.h"
#include "blocks/BlockTypes.h"
#include "hand_over_client.h"
#include "platform/ui/ShellOpen.h"
#include "shell_fixture.h"
#include "support/files/NamesThatAreNoFile.h"
#include "support/input/SyntheticInput.h"

namespace {
using shelltest::Shell;
namespace fs = std::filesystem;

class RefusedOpen : public Shell {
 protected:
  // Three saved programs with one, two and three blocks, all open; the
  // second one active and changed since it was saved; and a program file
  // cut to 300 bytes.
  void OpenThreeAndDamageOne() {
    Start();
    for (int n = 1; n <= 3; ++n) {
      Command(ID_FILE_NEW);
      CFenraDoc* doc = GetActiveDocument();
      ASSERT_NE(doc, nullptr);
      for (int k = 0; k < n; ++k) {
        CBlockObj* b = CreateBlockByType(BLOCK_TYPE_IN);
        ASSERT_TRUE(doc->AddBlock(b));
        SetNewBlockSize(b);
      }
      CTestAnswers::PushFileDialog({PathOf("p" + std::to_string(n) + ".qfb")});
      Command(ID_FILE_SAVE_AS);
      m_docs.push_back(doc);
    }
    ASSERT_EQ(Children(), 3);
    Command(AFX_IDM_FIRST_MDICHILD + 1);
    m_active = Frame()->MDIGetActive();
    ASSERT_EQ(GetActiveDocument(), m_docs[1]);
    CBlockObj* b = CreateBlockByType(BLOCK_TYPE_OUT);
    ASSERT_TRUE(m_docs[1]->AddBlock(b));
    SetNewBlockSize(b);
    std::string bytes;
    {
      std::ifstream in(m_dir / "p3.qfb", std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ASSERT_GT(bytes.size(), 300u);
    std::ofstream(m_dir / "damaged.qfb", std::ios::binary) << bytes.substr(0, 300);
    CTestAnswers::Reset();
  }

  // What a refused open must leave: one message naming the file (and
  // saying `why`), the three programs as they were, the second one still in
  // front.
  void ExpectNothingChanged(const CString& name = u"damaged.qfb", const CString& why = CString()) {
    const auto boxes = CTestAnswers::Shown(CModalRecord::MessageBox);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.Find(name), -1) << boxes[0].text.ToUtf8();
    EXPECT_NE(boxes[0].text.Find(why), -1) << boxes[0].text.ToUtf8();
    EXPECT_EQ(Children(), 3);
    EXPECT_EQ(m_app->m_pFbdTemplate->GetDocuments().size(), 3u);
    EXPECT_EQ(Frame()->m_nOpenDocuments, 3);
    EXPECT_EQ(Frame()->MDIGetActive(), m_active);
    EXPECT_EQ(GetActiveDocument(), m_docs[1]);
    EXPECT_TRUE(m_active->IsMaximized());
    EXPECT_TRUE(Window()->windowTitle().contains("p2.qfb")) << Window()->windowTitle().toStdString();
    for (int n = 0; n < 3; ++n) EXPECT_EQ(m_docs[static_cast<size_t>(n)]->m_blockList.GetCount(), n == 1 ? 3 : n + 1);
    EXPECT_TRUE(m_docs[1]->IsModified());
    // The next block lands in the program in front.
    Command(AFX_IDM_FIRST_MDICHILD + 1);
    EXPECT_EQ(GetActiveDocument(), m_docs[1]);
  }

  // A later start hands the file over, as the program listens outside tests.
  void HandOver(const CString& path) {
    setenv("FENRA_INSTANCE", ("fenra-refused-" + std::to_string(::getpid())).c_str(), 1);
    // Until the program has taken what it was handed: that comes after the
    // later start has its answer.
    bool bHandled = false;
    ASSERT_TRUE(ListenForHandOver([&](const std::vector<CString>& paths) {
      const bool opened = m_app->OpenHandedOverFiles(paths);
      bHandled = true;
      return opened;
    }));
    handoverclient::HandingOver later({path}, 3000);
    later.Finish(10000, [&] { return bHandled && CTestAnswers::Pending() == 0; });
    Pump();
    m_app->RunIdle();
    StopListeningForHandOver();
    unsetenv("FENRA_INSTANCE");
    EXPECT_TRUE(later.Taken());
  }

  std::vector<CFenraDoc*> m_docs;
  CMDIChildWnd* m_active = nullptr;
};

// Opening a named pipe waited for a writer for ever, and the whole program
// with it: killing it lost the changes of every open program. Each name that
// is no file is refused at once, whichever way it is asked for, with a
// message that names it and says what it is, and it stays what it was.
TEST_F(RefusedOpen, NamesThatAreNoFileAreRefusedAtOnceByEveryWayOfOpening) {
  OpenThreeAndDamageOne();
  const std::vector<nofile::Name> names = nofile::Make(m_dir);
  ASSERT_GE(names.size(), 3u);
  nofile::PipeWatchdog watchdog(nofile::PipesOf(names), 5000);
  const std::vector<std::pair<const char*, std::function<void(const CString&)>>> ways = {
      {"File/Open",
       [&](const CString& path) {
         CTestAnswers::PushFileDialog({path});
         CTestAnswers::PushMessageBox(IDOK);
         Command(ID_FILE_OPEN);
       }},
      {"recent file",
       [&](const CString& path) {
         m_app->AddToRecentFileList(path);
         CTestAnswers::PushMessageBox(IDOK);
         Command(ID_FILE_MRU_FILE1);
       }},
      {"hand-over",
       [&](const CString& path) {
         CTestAnswers::PushMessageBox(IDOK);
         HandOver(path);
       }},
  };
  for (const auto& [way, open] : ways)
    for (const nofile::Name& n : names) {
      SCOPED_TRACE(std::string(way) + ": " + n.path.filename().string());
      CTestAnswers::Reset();
      const CString path = CString::FromUtf8(n.path.string());
      open(path);
      ExpectNothingChanged(path, n.what);
    }
  EXPECT_FALSE(watchdog.TimedOut()) << "the program waited on the named pipe";
  struct stat st;
  ASSERT_EQ(::stat((m_dir / "pipe.qfb").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// `fenra somepipe` beside the running program: the refusal brought the
// main window forward maximised, whatever size the user had given it, and in
// front of the window the user was in. A refused hand-over (a pipe, a folder,
// a damaged program) leaves the windows as they were, maximised or not, the
// other window still the active one; a hand-over that opens a program still
// brings the main window forward.
TEST_F(RefusedOpen, ARefusedHandOverLeavesTheWindowsAsTheyWere) {
  OpenThreeAndDamageOne();
  // The window the user is in: another program's, as the toolkit sees it.
  QWidget other;
  other.setWindowTitle(QStringLiteral("another program"));
  other.resize(200, 100);
  other.show();
  std::vector<std::pair<CString, CString>> refused;   // path, what the message says
  for (const nofile::Name& n : nofile::Make(m_dir))
    if (n.kind == "pipe" || n.kind == "folder") refused.emplace_back(CString::FromUtf8(n.path.string()), n.what);
  ASSERT_EQ(refused.size(), 2u);
  refused.emplace_back(PathOf("damaged.qfb"), CString());
  nofile::PipeWatchdog watchdog({m_dir / "pipe.qfb"}, 5000);
  for (const bool maximized : {true, false}) {
    SCOPED_TRACE(maximized ? "maximised" : "restored");
    if (!maximized) {
      Window()->showNormal();
      Window()->setGeometry(60, 50, 800, 600);
      Pump();
    }
    ASSERT_EQ(Window()->isMaximized(), maximized);
    const QRect placed = Window()->geometry();
    for (const auto& [path, what] : refused) {
      SCOPED_TRACE(path.ToUtf8());
      other.activateWindow();
      ASSERT_TRUE(input::WaitFor([&] { return QApplication::activeWindow() == &other; }));
      CTestAnswers::Reset();
      CTestAnswers::PushMessageBox(IDOK);
      HandOver(path);
      EXPECT_EQ(QApplication::activeWindow(), &other) << "the main window came forward";
      ExpectNothingChanged(path, what);
      EXPECT_EQ(Window()->isMaximized(), maximized);
      EXPECT_FALSE(Window()->isMinimized());
      EXPECT_EQ(Window()->geometry(), placed);
    }
  }
  EXPECT_FALSE(watchdog.TimedOut());
  CTestAnswers::Reset();
  HandOver(PathOf("p1.qfb"));
  EXPECT_TRUE(CTestAnswers::Shown(CModalRecord::MessageBox).empty());
  EXPECT_EQ(GetActiveDocument(), m_docs[0]);
  EXPECT_TRUE(Window()->isMaximized());
  EXPECT_TRUE(input::WaitFor([&] { return QApplication::activeWindow() == Window(); }));
}

TEST_F(RefusedOpen, FileOpenOfADamagedProgramLeavesTheActiveProgramInFront) {
  OpenThreeAndDamageOne();
  CTestAnswers::PushFileDialog({PathOf("damaged.qfb")});
  CTestAnswers::PushMessageBox(IDOK);
  Command(ID_FILE_OPEN);
  ExpectNothingChanged();
}

TEST_F(RefusedOpen, ADamagedProgramHandedOverByALaterStartIsRefusedAndTheProgramLivesOn) {
  OpenThreeAndDamageOne();
  setenv("FENRA_INSTANCE", ("fenra-refused-" + std::to_string(::getpid())).c_str(), 1);
  // Freed memory is overwritten at once: a socket deleted while its own
  // handler still runs is found at once (the crash the user met).
  mallopt(M_PERTURB, 0x5a);
  // As the program listens outside tests; the message box the refusal shows
  // runs an event loop of its own until it is answered, and the later start
  // has hung up before that (it was ended right after its confirmation).
  std::atomic<bool> done = false;
  bool bInHandler = false;
  ASSERT_TRUE(ListenForHandOver([&](const std::vector<CString>& paths) {
    bInHandler = true;
    const bool opened = m_app->OpenHandedOverFiles(paths);
    QEventLoop box;
    QTimer::singleShot(0, &box, [&] {
      input::WaitFor([&] { return done.load(); }, 5000);
      QTimer::singleShot(50, &box, &QEventLoop::quit);
    });
    box.exec();
    bInHandler = false;
    return opened;
  }));
  std::atomic<bool> taken = false;
  std::thread later([&] {
    QLocalSocket socket;
    socket.connectToServer(QString::fromUtf8(std::getenv("FENRA_INSTANCE")));
    if (socket.waitForConnected(3000)) {
      socket.write(handoverclient::Request(PathOf("damaged.qfb").ToUtf8()));
      socket.waitForBytesWritten(3000);
      if (handoverclient::Reply(socket, 3000) == "ok\n") {
        socket.write("go\n");
        socket.waitForBytesWritten(3000);
        taken = true;
      }
      socket.abort();
    }
    done = true;
  });
  CTestAnswers::PushMessageBox(IDOK);
  input::WaitFor([&] { return done.load() && !bInHandler && CTestAnswers::Pending() == 0; }, 5000);
  later.join();
  Pump();
  m_app->RunIdle();
  StopListeningForHandOver();
  unsetenv("FENRA_INSTANCE");
  mallopt(M_PERTURB, 0);
  EXPECT_TRUE(taken);
  ExpectNothingChanged();
}

}  // namespace
