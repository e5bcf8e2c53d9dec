// The program's own hand-over between starts, with the program itself
// started beside the one under test: a later start that names a file gives it
// to the running program and ends, whether the file can be opened or not; a
// start never takes the endpoint from a program that still answers there;
// the endpoint of a program that was killed goes to the next start.
#include <QtCore/QDir>
#include <QtCore/QProcess>
#include <QtNetwork/QLocalSocket>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "blocks/BlockFactory.h"
#include "blocks/BlockTypes.h"
#include "platform/ui/ShellOpen.h"
#include "shell_fixture.h"
#include "support/input/SyntheticInput.h"

namespace {
using shelltest::Shell;
namespace fs = std::filesystem;

// A start of the program takes a while on a busy machine.
constexpr int kStartMs = 30000;

class HandOver : public Shell {
 protected:
  void SetUp() override {
    Shell::SetUp();
    // A short name, kept in the toolkit's temporary folder: the path of a
    // local socket has a small limit.
    m_name = "fenra-hand-over-" + std::to_string(::getpid());
    m_socket = fs::path(QDir::tempPath().toStdString()) / m_name;
    fs::remove(m_socket);
    setenv("FENRA_INSTANCE", m_name.c_str(), 1);
  }
  void TearDown() override {
    for (auto& p : m_starts)
      if (p->state() != QProcess::NotRunning) {
        p->kill();
        p->waitForFinished(5000);
      }
    m_starts.clear();
    Shell::TearDown();
    unsetenv("FENRA_INSTANCE");
    fs::remove(m_socket);
  }
  // The program started from `folder` as a user starts it, on the same
  // endpoint and with the same settings as the program under test.
  QProcess* StartProgram(const QStringList& args) {
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("FENRA_INSTANCE", QString::fromStdString(m_name));
    env.insert("XDG_CONFIG_HOME", QString::fromStdString(m_dir.string()));
    p->setProcessEnvironment(env);
    p->setWorkingDirectory(QString::fromStdString(m_dir.string()));
    p->setProgram(FENRA_PROGRAM);
    p->setArguments(args);
    p->setStandardOutputFile(QProcess::nullDevice());
    p->start();
    m_starts.push_back(std::move(p));
    return m_starts.back().get();
  }
  static bool Ends(QProcess* p) {
    return input::WaitFor([&] { return p->state() == QProcess::NotRunning; }, kStartMs);
  }
  // A program answers at the endpoint.
  bool Answers() {
    QLocalSocket probe;
    probe.connectToServer(QString::fromStdString(m_name));
    const bool ok = probe.waitForConnected(200);
    probe.abort();
    return ok;
  }
  CString PathOf(const std::string& name) { return CString::FromUtf8((m_dir / name).string()); }
  // A saved program with one input, not open.
  void SaveProgram(const std::string& name) {
    Command(ID_FILE_NEW);
    CBlockObj* b = CreateBlockByType(BLOCK_TYPE_IN);
    ASSERT_TRUE(GetActiveDocument()->AddBlock(b));
    SetNewBlockSize(b);
    CTestAnswers::PushFileDialog({PathOf(name)});
    Command(ID_FILE_SAVE_AS);
    Command(ID_FILE_CLOSE);
    ASSERT_EQ(Children(), 0);
  }

  std::string m_name;
  fs::path m_socket;
  std::vector<std::unique_ptr<QProcess>> m_starts;
};

// The first program is killed and leaves its endpoint behind; the next start
// becomes the running program. Later starts hand over a missing file (by its
// absolute and by a relative name), which the running program refuses with
// its message for a file that cannot be opened, and then a good file, which
// opens in it; each later start ends at once.
TEST_F(HandOver, LaterStartsHandOverMissingAndGoodFilesToTheRunningProgram) {
  QProcess* killed = StartProgram({});
  ASSERT_TRUE(input::WaitFor([&] { return Answers(); }, kStartMs)) << "the first program never listened";
  killed->kill();
  ASSERT_TRUE(Ends(killed));
  ASSERT_TRUE(fs::exists(m_socket)) << "a killed program leaves its endpoint";
  ASSERT_FALSE(Answers());

  Start();
  ASSERT_TRUE(Answers()) << "the next start takes over the endpoint of the killed program";
  SaveProgram("good.qfb");

  for (const CString& name : {PathOf("missing.qfb"), CString(u"missing.qfb")}) {
    SCOPED_TRACE(name.ToUtf8());
    CTestAnswers::Reset();
    CTestAnswers::PushMessageBox(IDOK);
    QProcess* later = StartProgram({QString::fromStdU16String(name.GetString())});
    ASSERT_TRUE(Ends(later)) << "the later start runs on beside the first";
    ASSERT_TRUE(input::WaitFor([] { return !CTestAnswers::Shown(CModalRecord::MessageBox).empty(); }, kStartMs));
    Pump();
    const auto boxes = CTestAnswers::Shown(CModalRecord::MessageBox);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.Find(u"missing.qfb"), -1) << boxes[0].text.ToUtf8();
    EXPECT_EQ(Children(), 0);
    EXPECT_TRUE(Answers());
  }

  CTestAnswers::Reset();
  QProcess* later = StartProgram({"good.qfb"});
  ASSERT_TRUE(Ends(later));
  ASSERT_TRUE(input::WaitFor([&] { return Children() == 1; }, kStartMs)) << "the good file did not arrive";
  EXPECT_EQ(GetActiveDocument()->GetPathName(), PathOf("good.qfb"));
  EXPECT_TRUE(CTestAnswers::Shown(CModalRecord::MessageBox).empty());
}

// A start beside a running program (no file named) leaves it the endpoint:
// the files of later starts still go to the first program, not to it.
TEST_F(HandOver, AStartBesideARunningProgramLeavesItTheEndpoint) {
  QProcess* first = StartProgram({});
  ASSERT_TRUE(input::WaitFor([&] { return Answers(); }, kStartMs)) << "the first program never listened";
  Start();
  SaveProgram("good.qfb");
  std::atomic<bool> done = false;
  BOOL taken = FALSE;
  std::thread later([&] {
    taken = HandOverToRunningInstance({PathOf("good.qfb")}, kStartMs);
    done = true;
  });
  input::WaitFor([&] { return done.load(); }, kStartMs);
  later.join();
  Pump();
  m_app->RunIdle();
  EXPECT_TRUE(taken) << "the first program took the file";
  EXPECT_EQ(Children(), 0) << "the file went to the second program";
  EXPECT_EQ(first->state(), QProcess::Running);
}

}  // namespace
