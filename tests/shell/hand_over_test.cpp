// The program's own hand-over between starts, with the program itself
// started beside the one under test: a later start that names a file gives it
// to the running program and ends, whether the file can be opened or not; a
// start never takes the endpoint from a program that still answers there;
// the endpoint of a program that was killed goes to the next start; a file is
// opened once, in one program, even when the running program answers too
// late, and never in two programs at once (a program that holds a file keeps
// it from every other); a name arrives whole, whatever characters it holds;
// a name that is no file is refused at once.
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QProcess>
#include <QtNetwork/QLocalSocket>

#include <atomic>
#include <cstring>
#include <functional>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "blocks/BlockFactory.h"
#include "blocks/BlockTypes.h"
#include "platform/core/FileClaim.h"
#include "platform/ui/LocalSocket.h"
#include "platform/ui/ShellOpen.h"
#include "hand_over_client.h"
#include "session_stand_in.h"
#include "shell_fixture.h"
#include "support/files/IconCaches.h"
#include "support/files/NamesThatAreNoFile.h"
#include "support/input/SyntheticInput.h"
#include "support/process/AnotherUser.h"
#include "support/process/Environment.h"
#include "support/table/Rows.h"
#include "x_server.h"

namespace {
using shelltest::Shell;
namespace fs = std::filesystem;

// A start of the program takes a while on a busy machine.
constexpr int kStartMs = 30000;

// The files of a folder that any program opens, as the system reports them.
class FileOpens {
 public:
  explicit FileOpens(const fs::path& folder) : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (m_fd >= 0) inotify_add_watch(m_fd, folder.c_str(), IN_OPEN);
  }
  ~FileOpens() {
    if (m_fd >= 0) ::close(m_fd);
  }
  bool Watching() const { return m_fd >= 0; }
  // The names opened so far, in order.
  const std::vector<std::string>& Names() {
    alignas(inotify_event) char buf[4096];
    for (ssize_t n; (n = ::read(m_fd, buf, sizeof buf)) > 0;)
      for (char* p = buf; p < buf + n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(p);
        if (e->len) m_names.emplace_back(e->name);
        p += sizeof(inotify_event) + e->len;
      }
    return m_names;
  }
  bool Opened(const std::string& name) {
    const auto& names = Names();
    return std::find(names.begin(), names.end(), name) != names.end();
  }

 private:
  int m_fd;
  std::vector<std::string> m_names;
};

// The state letter of a process ('T' while it is stopped).
char ProcessState(qint64 pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(in, line);
  const size_t paren = line.rfind(')');
  return paren != std::string::npos && paren + 2 < line.size() ? line[paren + 2] : '?';
}

// The number of local sockets the process listens on (the program's are the
// hand-over's), wherever they lie. The system lists the name a socket was
// made with, which the toolkit renames.
int ListeningSockets(qint64 pid) {
  std::set<std::string> sockets;
  std::error_code ec;
  for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
    const std::string target = fs::read_symlink(fd.path(), ec).string();
    if (target.rfind("socket:[", 0) == 0) sockets.insert(target.substr(8, target.size() - 9));
  }
  std::ifstream in("/proc/net/unix");
  int listening = 0;
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    std::string num, refs, protocol, flags, type, state, inode;
    constexpr char kListening[] = "00010000";
    if (fields >> num >> refs >> protocol >> flags >> type >> state >> inode && sockets.count(inode) && flags == kListening)
      ++listening;
  }
  return listening;
}
bool ListensForHandOver(qint64 pid) { return ListeningSockets(pid) > 0; }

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
    // Locks and undo steps in folders of this test's own, for the programs it
    // starts too: other programs running at the same time clear what they
    // find left behind in the shared ones, and the programs killed here leave
    // theirs behind.
    fs::create_directory(m_dir / "run");
    fs::permissions(m_dir / "run", fs::perms::owner_all);
    setenv("XDG_RUNTIME_DIR", (m_dir / "run").c_str(), 1);
    setenv("FENRA_LOCKS", (m_dir / "run" / "locks").c_str(), 1);
  }
  void TearDown() override {
    for (auto& p : m_starts)
      if (p->state() != QProcess::NotRunning) {
        p->kill();
        p->waitForFinished(5000);
      }
    m_starts.clear();
    for (const fs::path& root : m_roots) RemoveAll(root);
    Shell::TearDown();
    unsetenv("FENRA_INSTANCE");
    unsetenv("XDG_RUNTIME_DIR");
    unsetenv("FENRA_LOCKS");
    // The endpoints of the killed programs, that of a program of its own too.
    fs::remove(m_socket);
    fs::remove(m_socket.string() + "-own");
  }
  // The program started from `folder` as a user starts it, on the same
  // endpoint and with the same settings as the program under test.
  // With `instance`, on an endpoint of its own: a program that opens its file
  // itself, as a start does that the running program did not answer.
  // `adjust` changes its environment last.
  QProcess* StartProgram(const QStringList& args, const std::string& instance = std::string(),
                         const std::function<void(QProcessEnvironment&)>& adjust = nullptr) {
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("FENRA_INSTANCE", QString::fromStdString(instance.empty() ? m_name : instance));
    env.insert("XDG_CONFIG_HOME", QString::fromStdString(m_dir.string()));
    if (adjust) adjust(env);
    p->setProcessEnvironment(env);
    p->setWorkingDirectory(QString::fromStdString(m_dir.string()));
    p->setProgram(FENRA_PROGRAM);
    p->setArguments(args);
    p->setStandardOutputFile(QProcess::nullDevice());
    // A program started from a desktop ends on these signals; one started
    // in the background of a shell finds SIGINT ignored and keeps ignoring
    // it, as it should. The tests start it as from a desktop, however they
    // themselves were started.
    p->setChildProcessModifier([] {
      for (const int nSignal : {SIGINT, SIGTERM, SIGHUP}) ::signal(nSignal, SIG_DFL);
    });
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
  // A folder that stands for "/" where the rule of the shared folders looks,
  // holding the shared temporary folder; removed at the end. It lies in the
  // test program's temporary folder, under a short name: a socket's path is
  // short. Empty when it could not be made.
  std::string MakeRoot() {
    std::string root = (fs::temp_directory_path() / "fenra-root-XXXXXX").string();
    if (!mkdtemp(root.data())) return std::string();
    m_roots.emplace_back(root);
    fs::create_directory(m_roots.back() / "tmp");
    fs::permissions(m_roots.back() / "tmp", fs::perms::all | fs::perms::sticky_bit);
    return root;
  }
  // A program's environment without the test's own endpoint and locks: it
  // finds them by the rule alone, in the root.
  static void ByTheRule(QProcessEnvironment& env, const std::string& root) {
    env.remove("FENRA_INSTANCE");
    env.remove("FENRA_LOCKS");
    env.insert("FENRA_RUNTIME_ROOT", QString::fromStdString(root));
  }
  // A later start of "good.qfb" (`adjust` changes its environment) hands it
  // over to the first program and ends, and the file opens there; both are
  // ended afterwards.
  void LaterStartHandsOverTo(QProcess* first, const std::function<void(QProcessEnvironment&)>& adjust) {
    FileOpens opens(m_dir);
    ASSERT_TRUE(opens.Watching());
    QProcess* later = StartProgram({"good.qfb"}, {}, adjust);
    EXPECT_TRUE(Ends(later)) << "the later start opened a program window of its own";
    EXPECT_TRUE(input::WaitFor([&] { return opens.Opened("good.qfb"); }, kStartMs)) << "the file never opened";
    EXPECT_EQ(first->state(), QProcess::Running);
    first->kill();
    ASSERT_TRUE(Ends(first));
    later->kill();
  }
  // Removes a folder as the system does, whatever a program that runs on puts
  // into it meanwhile (its endpoint, a claim): once it is gone it stays gone.
  static void RemoveAll(const fs::path& folder) {
    EXPECT_TRUE(input::WaitFor(
        [&] {
          std::error_code ec;
          fs::remove_all(folder, ec);
          return !fs::exists(folder, ec);
        },
        kStartMs))
        << folder << " could not be removed";
  }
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

  // Whether another program holds the file.
  bool HeldElsewhere(const std::string& name) {
    CFileClaim probe;
    return !probe.Claim(PathOf(name));
  }
  std::string Bytes(const std::string& name) {
    std::ifstream in(m_dir / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The one message shown names the file and says another program has it;
  // saving under another name is a way on for a save only.
  static void ExpectHeldMessage(const std::string& name, bool saving = false) {
    const auto boxes = CTestAnswers::Shown(CModalRecord::MessageBox);
    ASSERT_EQ(boxes.size(), 1u);
    const CString& text = boxes[0].text;
    EXPECT_NE(text.Find(u"/" + CString::FromUtf8(name) + u"\" is open in another program window: close it there first"),
              -1) << text.ToUtf8();
    const CString saveTail = u", or save this program under another name.";
    if (saving) EXPECT_EQ(text.Right(saveTail.GetLength()), saveTail) << text.ToUtf8();
    else EXPECT_EQ(text.Right(7), CString(u" first.")) << text.ToUtf8();
  }

  std::string m_name;
  fs::path m_socket;
  std::vector<std::unique_ptr<QProcess>> m_starts;
  std::vector<fs::path> m_roots;
};

// The first program is killed and leaves its endpoint behind; the next start
// becomes the running program. Later starts hand over a missing file (by its
// absolute and by a relative name) and a damaged one, which the running
// program refuses with its message for a file that cannot be opened, and
// then a good file, which opens in it. Each later start ends once the
// running program has answered: with a failure status when its file did not
// open there (it ended with 0, as if its file had opened), with 0 when it did.
TEST_F(HandOver, LaterStartsHandOverMissingDamagedAndGoodFilesToTheRunningProgram) {
  QProcess* killed = StartProgram({});
  ASSERT_TRUE(input::WaitFor([&] { return Answers(); }, kStartMs)) << "the first program never listened";
  killed->kill();
  ASSERT_TRUE(Ends(killed));
  ASSERT_TRUE(fs::exists(m_socket)) << "a killed program leaves its endpoint";
  ASSERT_FALSE(Answers());

  Start();
  ASSERT_TRUE(Answers()) << "the next start takes over the endpoint of the killed program";
  SaveProgram("good.qfb");
  std::ofstream(m_dir / "damaged.qfb", std::ios::binary) << Bytes("good.qfb").substr(0, 300);

  struct Case {
    CString name;
    const char16_t* named;   // in the running program's message
  };
  const Case cases[] = {{PathOf("missing.qfb"), u"missing.qfb"}, {u"missing.qfb", u"missing.qfb"},
                        {u"damaged.qfb", u"damaged.qfb"}};
  ForEachRow(cases, [&](const Case& c) {
    SCOPED_TRACE(c.name.ToUtf8());
    CTestAnswers::Reset();
    CTestAnswers::PushMessageBox(IDOK);
    QProcess* later = StartProgram({QString::fromStdU16String(c.name.GetString())});
    EXPECT_TRUE(Ends(later)) << "the later start runs on beside the first";
    EXPECT_EQ(later->exitStatus(), QProcess::NormalExit);
    EXPECT_NE(later->exitCode(), 0) << "the running program refused the file: its start succeeded";
    EXPECT_TRUE(input::WaitFor([] { return !CTestAnswers::Shown(CModalRecord::MessageBox).empty(); }, kStartMs));
    Pump();
    const auto boxes = CTestAnswers::Shown(CModalRecord::MessageBox);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.Find(c.named), -1) << boxes[0].text.ToUtf8();
    EXPECT_EQ(Children(), 0);
    EXPECT_TRUE(Answers());
  });

  CTestAnswers::Reset();
  QProcess* later = StartProgram({"good.qfb"});
  ASSERT_TRUE(Ends(later));
  EXPECT_TRUE(later->exitStatus() == QProcess::NormalExit && later->exitCode() == 0) << "a start that handed its file over failed";
  ASSERT_TRUE(input::WaitFor([&] { return Children() == 1; }, kStartMs)) << "the good file did not arrive";
  EXPECT_EQ(GetActiveDocument()->GetPathName(), PathOf("good.qfb"));
  EXPECT_TRUE(CTestAnswers::Shown(CModalRecord::MessageBox).empty());
}

// A program started without XDG_RUNTIME_DIR (over ssh, by a script) and one
// started with it, each with a temporary folder ($TMPDIR) of its own, on one
// display, find each other whichever starts first: the later start hands its
// file over and ends, and the file opens in the running program; no second
// program window opens. Neither is told where to meet: both go by the rule
// alone, in a folder that stands for "/" where the rule looks. (Each keeps to
// the test's folders: the toolkit puts a runtime folder of its own in $TMPDIR
// when XDG_RUNTIME_DIR is not set.)
TEST_F(HandOver, ProgramsStartedWithAndWithoutARuntimeFolderFindEachOther) {
  Start();
  SaveProgram("good.qfb");
  TearDownApp();
  const std::string root = MakeRoot();
  ASSERT_FALSE(root.empty());
  auto byTheRule = [&](bool withRuntime) {
    return [&, withRuntime](QProcessEnvironment& env) {
      ByTheRule(env, root);
      const fs::path tmp = m_dir / (withRuntime ? "tmp-with" : "tmp-without");
      fs::create_directory(tmp);
      fs::permissions(tmp, fs::perms::all | fs::perms::sticky_bit);
      env.insert("TMPDIR", QString::fromStdString(tmp.string()));
      if (withRuntime) env.insert("XDG_RUNTIME_DIR", QString::fromStdString((m_dir / "run").string()));
      else env.remove("XDG_RUNTIME_DIR");
    };
  };
  for (const bool firstWithRuntime : {false, true}) {
    SCOPED_TRACE(firstWithRuntime ? "the first with it" : "the first without it");
    QProcess* first = StartProgram({}, {}, byTheRule(firstWithRuntime));
    ASSERT_TRUE(input::WaitFor([&] { return ListensForHandOver(first->processId()); }, kStartMs))
        << "the first program never listened";
    LaterStartHandsOverTo(first, byTheRule(!firstWithRuntime));
    RemoveAll(fs::path(root) / "tmp" / ("fenra-" + std::to_string(::getuid())));
  }
}

// A logout, a `kill` or Ctrl+C in its terminal (SIGTERM, SIGHUP, SIGINT)
// ended the program on the spot: its undo steps stayed in the user's
// temporary folder, or the folder of a fresh name it had made (the user's
// named one being taken) stayed whole, its hand-over socket stayed behind in
// the shared places, and its file stayed claimed until the next claim looked.
// It now ends as a close does, without a question, and leaves none of them;
// the user's temporary folder, shared with the user's other programs, stays.
TEST_F(HandOver, AProgramEndedBySignalLeavesNothingBehind) {
  Start();
  SaveProgram("good.qfb");
  TearDownApp();
  const std::string uid = std::to_string(::getuid());
  // What of the program's is in a folder: the names that begin so.
  auto named = [](const fs::path& folder, const std::string& start) {
    std::vector<fs::path> found;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
      if (e.path().filename().string().rfind(start, 0) == 0) found.push_back(e.path());
    return found;
  };
  struct Row {
    int nSignal;
    bool bTaken;   // the user's temporary folder taken: one of a fresh name is made
  };
  std::vector<Row> rows;
  for (const int nSignal : {SIGTERM, SIGHUP, SIGINT})
    for (const bool bTaken : {false, true}) rows.push_back({nSignal, bTaken});
  ForEachRow(rows, [&](const Row& row) {
    const int nSignal = row.nSignal;
    const bool bTaken = row.bTaken;
    SCOPED_TRACE(std::string(::strsignal(nSignal)) +
                 (bTaken ? ", the user's temporary folder taken" : ", the user's usual temporary folder"));
    const std::string root = MakeRoot();
    ASSERT_FALSE(root.empty());
    // As on the system, the usual temporary folder is the shared one.
    const fs::path tmp = bTaken ? m_dir / ("tmp-" + std::to_string(nSignal)) : fs::path(root) / "tmp";
    const fs::path usual = tmp / ("fenra-" + uid), shared = fs::path(root) / "tmp" / ("fenra-" + uid);
    fs::create_directory(tmp);
    fs::permissions(tmp, fs::perms::all | fs::perms::sticky_bit);
    if (bTaken) std::ofstream(usual) << "taken";
    QProcess* program = StartProgram({"good.qfb"}, {}, [&](QProcessEnvironment& env) {
      ByTheRule(env, root);
      env.insert("TMPDIR", QString::fromStdString(tmp.string()));
    });
    // Where its undo steps are: its usual folder, or the one of a fresh name.
    auto undoFolder = [&]() -> fs::path {
      if (!bTaken) return usual;
      const auto fresh = named(tmp, "fenra-" + uid + "-");
      return fresh.size() == 1 ? fresh[0] : fs::path();
    };
    auto undoSteps = [&] { return undoFolder().empty() ? std::vector<fs::path>() : named(undoFolder(), "ZuzudovTemp."); };
    auto claims = [&] { return named(shared / "locks", ""); };
    ASSERT_TRUE(input::WaitFor([&] { return ListensForHandOver(program->processId()) && !undoSteps().empty(); },
                               kStartMs))
        << "the program never listened and kept its first undo step";
    ASSERT_EQ(named(shared, "instance").size(), 1u);
    auto held = [&] {
      environment::ScopedEnv locks("FENRA_LOCKS", std::nullopt);
      environment::ScopedEnv rootEnv("FENRA_RUNTIME_ROOT", root);
      return HeldElsewhere("good.qfb");
    };
    ASSERT_TRUE(held());
    ASSERT_FALSE(claims().empty()) << "no claim file to see go";

    ASSERT_EQ(::kill(static_cast<pid_t>(program->processId()), nSignal), 0);
    ASSERT_TRUE(Ends(program));
    EXPECT_EQ(program->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program->exitCode(), 128 + nSignal);
    if (bTaken) {
      EXPECT_TRUE(named(tmp, "fenra-" + uid + "-").empty()) << "its temporary folder stayed";
      EXPECT_TRUE(fs::exists(usual)) << "what another left there is left";
    } else {
      EXPECT_TRUE(named(usual, "ZuzudovTemp.").empty()) << "its undo steps stayed";
      EXPECT_TRUE(fs::is_directory(usual)) << "the user's temporary folder went";
    }
    EXPECT_TRUE(named(shared, "instance").empty()) << "its socket stayed";
    EXPECT_TRUE(claims().empty()) << "its claim files stayed: " << testing::PrintToString(claims());
    EXPECT_FALSE(held());
  });
}

// The system makes the user's runtime folder at the first login and removes
// it at the last logout, while the programs started before run on: a start
// after the change hands its file over to the program started before it and
// ends, whether the folder appeared or went in between, and the file opens
// there. The program listens in every place it can use.
TEST_F(HandOver, AStartAfterTheRuntimeFolderAppearsOrGoesHandsOverToTheProgramStartedBefore) {
  Start();
  SaveProgram("good.qfb");
  TearDownApp();
  const std::string root = MakeRoot();
  ASSERT_FALSE(root.empty());
  const fs::path run = fs::path(root) / "run" / "user" / std::to_string(::getuid());
  auto makeRun = [&] {
    fs::create_directories(run);
    fs::permissions(run, fs::perms::owner_all);
  };
  auto byTheRule = [&](QProcessEnvironment& env) { ByTheRule(env, root); };
  for (const bool appears : {true, false}) {
    SCOPED_TRACE(appears ? "the folder appears" : "the folder goes");
    if (!appears) makeRun();
    QProcess* first = StartProgram({}, {}, byTheRule);
    ASSERT_TRUE(input::WaitFor([&] { return ListeningSockets(first->processId()) == (appears ? 1 : 2); }, kStartMs))
        << "the first program does not listen in every place: " << ListeningSockets(first->processId());
    if (appears) makeRun();
    else RemoveAll(fs::path(root) / "run");
    LaterStartHandsOverTo(first, byTheRule);
    RemoveAll(fs::path(root) / "run");
    RemoveAll(fs::path(root) / "tmp" / ("fenra-" + std::to_string(::getuid())));
  }
}

// A start beside a running program (no file named) leaves it the endpoint:
// the files of later starts still go to the first program, not to it.
TEST_F(HandOver, AStartBesideARunningProgramLeavesItTheEndpoint) {
  QProcess* first = StartProgram({});
  ASSERT_TRUE(input::WaitFor([&] { return Answers(); }, kStartMs)) << "the first program never listened";
  Start();
  SaveProgram("good.qfb");
  handoverclient::HandingOver later({PathOf("good.qfb")}, kStartMs);
  later.Finish(kStartMs);
  Pump();
  m_app->RunIdle();
  EXPECT_TRUE(later.Taken()) << "the first program took the file";
  EXPECT_EQ(Children(), 0) << "the file went to the second program";
  EXPECT_EQ(first->state(), QProcess::Running);
}

// A running program busy past a later start's wait (here stopped) leaves the
// file to that start, which opens it in a program of its own. The running
// program goes on afterwards and takes the files of later starts again, but
// never opens the file that start gave up on: it did, and the user had two
// windows on one file. Nor does it when a further start hands it that file:
// it did, and the two programs saved over each other's work.
TEST_F(HandOver, AFileALaterStartGaveUpOnIsNotOpenedByTheRunningProgramWhenItGoesOn) {
  Start();
  SaveProgram("late.qfb");
  SaveProgram("after.qfb");
  SaveProgram("next.qfb");
  TearDownApp();
  QProcess* first = StartProgram({});
  ASSERT_TRUE(input::WaitFor([&] { return Answers(); }, kStartMs)) << "the first program never listened";
  const qint64 pid = first->processId();
  ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGSTOP), 0);
  ASSERT_TRUE(input::WaitFor([&] { return ProcessState(pid) == 'T'; }, kStartMs));

  // The later start waits for its answer in vain, opens the file itself and
  // leaves the endpoint to the program that holds it.
  Start({PathOf("late.qfb")});
  ASSERT_EQ(Children(), 1);
  EXPECT_EQ(GetActiveDocument()->GetPathName(), PathOf("late.qfb"));

  FileOpens opens(m_dir);
  ASSERT_TRUE(opens.Watching());
  ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGCONT), 0);
  // The first program handles what waits for it in turn: once the file of a
  // start after it has opened there, the file given up on would have too.
  handoverclient::HandingOver after({PathOf("after.qfb")}, kStartMs);
  const bool afterOpened = after.Finish(kStartMs, [&] { return opens.Opened("after.qfb"); });
  EXPECT_TRUE(after.Taken());
  EXPECT_TRUE(afterOpened) << "the first program did not take the next file";
  EXPECT_FALSE(opens.Opened("late.qfb")) << "the first program opened the file a second time";
  Pump();
  EXPECT_EQ(Children(), 1);
  EXPECT_EQ(first->state(), QProcess::Running);

  // A further start of the same file hands it to the first program, which
  // must not open it either: this program has it (the first one tells its
  // user so, and the start that it did not open, as soon as it knows). The
  // start after that is still taken.
  QProcess* again = StartProgram({"late.qfb"});
  ASSERT_TRUE(input::WaitFor([&] { return again->state() == QProcess::Running; }, kStartMs));
  handoverclient::HandingOver next({PathOf("next.qfb")}, kStartMs);
  const bool nextOpened = next.Finish(kStartMs, [&] { return opens.Opened("next.qfb"); });
  EXPECT_TRUE(nextOpened) << "the first program did not take the file after";
  EXPECT_FALSE(opens.Opened("late.qfb")) << "two programs have one file open";
  EXPECT_TRUE(input::WaitFor([&] { return again->state() == QProcess::NotRunning; }, kStartMs))
      << "the start was never told that its file did not open";
  EXPECT_EQ(again->exitCode(), 1) << "the start ended as one whose file opened";
  EXPECT_EQ(first->state(), QProcess::Running);
}

// `fenra pipe.qfb` beside the running program: the running program waited for
// ever on opening the named pipe, and killing it lost the changes of every
// window. A later start's name that is no file (a named pipe, a folder, a
// device, a socket) is refused at once with the running program's message
// saying what it is, and the program goes on taking files.
TEST_F(HandOver, ANameThatIsNoFileFromALaterStartIsRefusedAtOnce) {
  Start();
  SaveProgram("good.qfb");
  const std::vector<nofile::Name> names = nofile::Make(m_dir);
  nofile::PipeWatchdog watchdog(nofile::PipesOf(names), 10000);
  ForEachRow(names, [&](const nofile::Name& n) {
    SCOPED_TRACE(n.kind);
    CTestAnswers::Reset();
    CTestAnswers::PushMessageBox(IDOK);
    QProcess* later = StartProgram({QString::fromStdString(n.path.filename().string())});
    ASSERT_TRUE(Ends(later));
    EXPECT_NE(later->exitCode(), 0) << "a start whose name was refused succeeded";
    ASSERT_TRUE(input::WaitFor([] { return !CTestAnswers::Shown(CModalRecord::MessageBox).empty(); }, kStartMs));
    Pump();
    const auto boxes = CTestAnswers::Shown(CModalRecord::MessageBox);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.Find(CString::FromUtf8(n.path.string())), -1) << boxes[0].text.ToUtf8();
    EXPECT_NE(boxes[0].text.Find(n.what), -1) << boxes[0].text.ToUtf8();
    EXPECT_EQ(Children(), 0);
  });
  EXPECT_FALSE(watchdog.TimedOut()) << "the running program waited on the named pipe";
  CTestAnswers::Reset();
  QProcess* good = StartProgram({"good.qfb"});
  ASSERT_TRUE(Ends(good));
  EXPECT_EQ(good->exitCode(), 0);
  ASSERT_TRUE(input::WaitFor([&] { return Children() == 1; }, kStartMs)) << "the good file did not arrive";
  EXPECT_TRUE(CTestAnswers::Shown(CModalRecord::MessageBox).empty());
  if (const std::string unmade = nofile::Unmade(names); !unmade.empty())
    GTEST_SKIP() << "not tried, since not made here (a device needs the superuser): " << unmade;
}

// A program of its own has a file open (as a start does that the running
// program did not answer): this program refuses that file by every path, a
// later start's hand-over, File/Open, the recent-file list (which keeps it)
// and Save As (also through a link), each time with one message naming the
// file and saying another program window has it; the file keeps its bytes.
// Once that program is killed, the file opens here.
TEST_F(HandOver, AFileAnotherProgramHasOpenIsRefusedByEveryPathUntilThatProgramDies) {
  Start();
  SaveProgram("b.qfb");
  fs::create_symlink(m_dir / "b.qfb", m_dir / "link.qfb");
  // Watched, not probed: a probe's claim, however short, could meet the
  // other program's own.
  FileOpens opens(m_dir);
  ASSERT_TRUE(opens.Watching());
  QProcess* other = StartProgram({"b.qfb"}, m_name + "-own");
  ASSERT_TRUE(input::WaitFor([&] { return opens.Opened("b.qfb"); }, kStartMs)) << "the other program never opened the file";
  ASSERT_TRUE(HeldElsewhere("b.qfb"));
  const std::string bytes = Bytes("b.qfb");

  CTestAnswers::Reset();
  CTestAnswers::PushMessageBox(IDOK);
  QProcess* later = StartProgram({"b.qfb"});
  ASSERT_TRUE(Ends(later));
  EXPECT_NE(later->exitCode(), 0) << "a start whose file was refused succeeded";
  ASSERT_TRUE(input::WaitFor([] { return !CTestAnswers::Shown(CModalRecord::MessageBox).empty(); }, kStartMs));
  Pump();
  SCOPED_TRACE("hand-over");
  ExpectHeldMessage("b.qfb");
  EXPECT_EQ(Children(), 0);

  CTestAnswers::Reset();
  CTestAnswers::PushFileDialog({PathOf("b.qfb")});
  CTestAnswers::PushMessageBox(IDOK);
  Command(ID_FILE_OPEN);
  SCOPED_TRACE("File/Open");
  ExpectHeldMessage("b.qfb");
  EXPECT_EQ(Children(), 0);

  CTestAnswers::Reset();
  m_app->AddToRecentFileList(PathOf("b.qfb"));
  CTestAnswers::PushMessageBox(IDOK);
  Command(ID_FILE_MRU_FILE1);
  SCOPED_TRACE("recent file");
  ExpectHeldMessage("b.qfb");
  EXPECT_EQ(Children(), 0);
  ASSERT_GE(m_app->m_pRecentFileList->GetSize(), 1);
  EXPECT_EQ((*m_app->m_pRecentFileList)[0], PathOf("b.qfb")) << "a busy file left the list";

  Command(ID_FILE_NEW);
  CFenraDoc* doc = GetActiveDocument();
  for (const std::string target : {"b.qfb", "link.qfb"}) {
    SCOPED_TRACE("Save As " + target);
    CTestAnswers::Reset();
    CTestAnswers::PushFileDialog({PathOf(target)});
    CTestAnswers::PushMessageBox(IDOK);
    Command(ID_FILE_SAVE_AS);
    ExpectHeldMessage(target, true);
    EXPECT_TRUE(doc->GetPathName().IsEmpty());
    EXPECT_EQ(Bytes("b.qfb"), bytes);
  }
  Command(ID_FILE_CLOSE);
  ASSERT_EQ(Children(), 0);
  EXPECT_EQ(other->state(), QProcess::Running);

  other->kill();
  ASSERT_TRUE(Ends(other));
  CTestAnswers::Reset();
  CTestAnswers::PushFileDialog({PathOf("b.qfb")});
  Command(ID_FILE_OPEN);
  EXPECT_TRUE(CTestAnswers::Shown(CModalRecord::MessageBox).empty());
  ASSERT_EQ(Children(), 1);
  EXPECT_EQ(GetActiveDocument()->GetPathName(), PathOf("b.qfb"));
}

// This program has a file open: a program of its own started on it does not
// open it (it did, and each program's save overwrote the other's work); it
// tells its user, and takes no files of later starts meanwhile: it ends once
// its message is read. The next start opens its file in a program of its own,
// which runs on and takes the files of the starts after it. Once this
// program has saved its program under another name, the first file is free
// and opens there.
TEST_F(HandOver, AProgramOfItsOwnDoesNotOpenAFileThisProgramHasOpenUntilItMovesOn) {
  Start();
  SaveProgram("a.qfb");
  SaveProgram("next.qfb");
  CTestAnswers::PushFileDialog({PathOf("a.qfb")});
  Command(ID_FILE_OPEN);
  ASSERT_EQ(Children(), 1);
  FileOpens opens(m_dir);
  ASSERT_TRUE(opens.Watching());
  FileOpens locks(m_dir / "run" / "locks");
  ASSERT_TRUE(locks.Watching());
  const std::string own = m_name + "-own";
  QProcess* refused = StartProgram({"a.qfb"}, own);
  ASSERT_TRUE(input::WaitFor([&] { return !locks.Names().empty(); }, kStartMs)) << "the other start never asked for the file";
  QProcess* other = StartProgram({"next.qfb"}, own);
  ASSERT_TRUE(input::WaitFor([&] { return opens.Opened("next.qfb") && ListensForHandOver(other->processId()); }, kStartMs))
      << "the next start did not become the program that takes files";
  EXPECT_FALSE(opens.Opened("a.qfb")) << "two programs have one file open";
  EXPECT_EQ(refused->state(), QProcess::Running) << "its message is up";
  EXPECT_FALSE(ListensForHandOver(refused->processId())) << "a start whose file was refused takes hand-overs";
  EXPECT_EQ(other->state(), QProcess::Running);

  CTestAnswers::PushFileDialog({PathOf("moved.qfb")});
  Command(ID_FILE_SAVE_AS);
  ASSERT_EQ(GetActiveDocument()->GetPathName(), PathOf("moved.qfb"));
  ASSERT_TRUE(Ends(StartProgram({"a.qfb"}, own)));
  EXPECT_TRUE(input::WaitFor([&] { return opens.Opened("a.qfb"); }, kStartMs)) << "the file stayed held";
  EXPECT_TRUE(HeldElsewhere("a.qfb"));

  // The new name is this program's, asked for by the other program: by that
  // name, and, after a save that puts a new file in its place, through a
  // hard link made afterwards. The start after them is taken.
  CFenraDoc* doc = GetActiveDocument();
  doc->SetModifiedFlag(TRUE);
  Command(ID_FILE_SAVE);
  ASSERT_FALSE(doc->IsModified());
  fs::create_hard_link(m_dir / "moved.qfb", m_dir / "hard.qfb");
  fs::copy_file(m_dir / "a.qfb", m_dir / "last.qfb");
  FileOpens later(m_dir);
  ASSERT_TRUE(later.Watching());
  // The starts of the held names wait while the other program's message is
  // up; the last one ends.
  for (const char* name : {"moved.qfb", "hard.qfb"}) StartProgram({name}, own);
  ASSERT_TRUE(Ends(StartProgram({"last.qfb"}, own)));
  ASSERT_TRUE(input::WaitFor([&] { return later.Opened("last.qfb"); }, kStartMs)) << "the other program took no file";
  EXPECT_FALSE(later.Opened("moved.qfb")) << "the name Save As gave is not held against other programs";
  EXPECT_FALSE(later.Opened("hard.qfb")) << "the file as saved is not held by every name";
}

// `fenra held.qfb` while a program with an endpoint of its own holds the
// file: the start's message is up, and it ends once the message is read. It
// took the hand-over of `fenra b.qfb` meanwhile: that start ended at once,
// b.qfb opened behind the message and was lost with the first start. Now the
// refused start takes none: the later start opens b.qfb in a program of its
// own, which runs on and takes the files of the starts after it.
TEST_F(HandOver, AStartWhoseFileIsRefusedTakesNoHandOverWhileItsMessageIsUp) {
  Start();
  SaveProgram("held.qfb");
  SaveProgram("b.qfb");
  SaveProgram("c.qfb");
  TearDownApp();
  CFileClaim holder;   // the other program's
  ASSERT_TRUE(holder.Claim(PathOf("held.qfb")));
  FileOpens locks(m_dir / "run" / "locks");
  ASSERT_TRUE(locks.Watching());
  FileOpens opens(m_dir);
  QProcess* first = StartProgram({"held.qfb"});
  ASSERT_TRUE(input::WaitFor([&] { return !locks.Names().empty(); }, kStartMs)) << "the first start never asked for the file";
  QProcess* later = StartProgram({"b.qfb"});
  ASSERT_TRUE(input::WaitFor([&] { return opens.Opened("b.qfb") && ListensForHandOver(later->processId()); }, kStartMs))
      << "b.qfb did not open in a program of its own";
  EXPECT_EQ(later->state(), QProcess::Running) << "the later start ended";
  EXPECT_EQ(first->state(), QProcess::Running) << "its message is up";
  EXPECT_FALSE(ListensForHandOver(first->processId())) << "a start whose file was refused takes hand-overs";
  QProcess* after = StartProgram({"c.qfb"});
  EXPECT_TRUE(Ends(after));
  EXPECT_TRUE(input::WaitFor([&] { return opens.Opened("c.qfb"); }, kStartMs)) << "the program of b.qfb took no file";
  EXPECT_EQ(later->state(), QProcess::Running);
}

// A start whose file cannot be opened (not found, damaged, held by another
// program) ends after its message with a status that is not 0, as the
// desktop and scripts read it (it ended with 0), and took no hand-over on
// its way: it never listened.
TEST_F(HandOver, AStartWhoseFileCannotBeOpenedEndsWithAFailureStatus) {
  Start();
  SaveProgram("good.qfb");
  SaveProgram("held.qfb");
  TearDownApp();
  std::ofstream(m_dir / "damaged.qfb", std::ios::binary) << Bytes("good.qfb").substr(0, 300);
  FileOpens opens(m_dir);
  ASSERT_TRUE(opens.Watching());
  StartProgram({"held.qfb"}, m_name + "-own");
  ASSERT_TRUE(input::WaitFor([&] { return opens.Opened("held.qfb"); }, kStartMs)) << "the other program never opened the file";
  ASSERT_TRUE(HeldElsewhere("held.qfb"));
  for (const char* name : {"missing.qfb", "damaged.qfb", "held.qfb"}) {
    SCOPED_TRACE(name);
    CTestAnswers::Reset();
    CTestAnswers::PushMessageBox(IDOK);
    m_app = std::make_unique<CFenraApp>();
    m_app->m_args = {PathOf(name)};
    EXPECT_FALSE(m_app->InitInstance());
    EXPECT_FALSE(CTestAnswers::Shown(CModalRecord::MessageBox).empty()) << "nothing said why";
    EXPECT_FALSE(Answers()) << "the start listened for hand-overs";
    if (m_app->m_pMainWnd) m_app->m_pMainWnd->DestroyWindow();
    EXPECT_NE(m_app->ExitInstance(), 0);
    m_app.reset();
    Pump();
  }
  // A start that opens its file runs on, and listens.
  Start({PathOf("good.qfb")});
  EXPECT_EQ(Children(), 1);
  EXPECT_TRUE(Answers());
}

// A later start whose file the running program refuses is told so as soon
// as the program knows, while its message is still up: the user may leave
// it up for minutes, and the start (and whatever script or launcher waits
// for its status) waited as long.
TEST_F(HandOver, AStartIsToldItsFileWasRefusedWhileTheMessageIsUp) {
  Start();
  CTestAnswers::Reset();
  std::unique_ptr<handoverclient::HandingOver> later;
  bool bToldWhileUp = false;
  CTestAnswers::PushMessageBox(IDOK, [&] { bToldWhileUp = input::WaitFor([&] { return later->Done(); }, kStartMs); });
  later = std::make_unique<handoverclient::HandingOver>(std::vector<CString>{PathOf("missing.qfb")}, kStartMs);
  ASSERT_TRUE(input::WaitFor([] { return !CTestAnswers::Shown(CModalRecord::MessageBox).empty(); }, kStartMs))
      << "the running program said nothing";
  EXPECT_TRUE(bToldWhileUp) << "the start waited until the message was read";
  ASSERT_TRUE(later->Finish(kStartMs));
  EXPECT_TRUE(later->Taken());
  EXPECT_FALSE(later->Opened());
  const auto boxes = CTestAnswers::Shown(CModalRecord::MessageBox);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].text.Find(u"missing.qfb"), -1) << boxes[0].text.ToUtf8();
}

// A running program that took a start's file and never says whether it
// opened (stopped, or asking a question the user leaves) keeps the start no
// longer than its limit: the start ends, as one whose file did not open (a
// failure status), and does not open the file itself (it is the running
// program's).
TEST_F(HandOver, AStartTheRunningProgramNeverAnswersEndsWithinItsLimit) {
  Start();
  // Its open ends only once the start has.
  std::atomic<bool> startEnded = false, opening = false;
  ASSERT_TRUE(ListenForHandOver([&](const std::vector<CString>&) {
    opening = true;
    input::WaitFor([&] { return startEnded.load(); }, kStartMs);
    return true;
  }));
  constexpr int kLimitMs = 1000;
  BOOL taken = FALSE, opened = TRUE;
  QElapsedTimer waited;
  waited.start();
  handoverclient::Beside later([&] {
    taken = HandOverToRunningInstance({PathOf("slow.qfb")}, kStartMs, &opened, kLimitMs);
    startEnded = true;
  });
  EXPECT_TRUE(later.Finish(kStartMs)) << "the start waited on";
  EXPECT_TRUE(startEnded.load()) << "the start waited until the program went on";
  EXPECT_TRUE(opening.load()) << "the program never began to open the file";
  EXPECT_GE(waited.elapsed(), kLimitMs);
  EXPECT_TRUE(taken) << "the start would open the running program's file itself";
  EXPECT_FALSE(opened) << "a file not known to be open passed as opened";
  Pump();
}

// Every file named on the command line is opened, or refused by a message
// naming it, whatever its place among the names; the start runs on with
// those that opened, takes hand-overs only then, and its status says
// whether all opened. A later start hands all its names over, and is told
// whether all opened in the running program.
TEST_F(HandOver, EveryFileNamedIsOpenedOrRefusedByName) {
  Start();
  SaveProgram("a.qfb");
  SaveProgram("b.qfb");
  SaveProgram("c.qfb");
  TearDownApp();
  const struct {
    std::vector<std::string> names;
    std::vector<std::string> refused;   // in order
  } cases[] = {
      {{"a.qfb", "missing.qfb"}, {"missing.qfb"}},
      {{"missing.qfb", "a.qfb"}, {"missing.qfb"}},
      {{"a.qfb", "b.qfb"}, {}},
      {{"missing.qfb", "a.qfb", "gone.qfb"}, {"missing.qfb", "gone.qfb"}},
      {{"missing.qfb", "gone.qfb"}, {"missing.qfb", "gone.qfb"}},
  };
  ForEachRow(cases, [&](const auto& c) {
    SCOPED_TRACE(::testing::PrintToString(c.names));
    CTestAnswers::Reset();
    for (size_t i = 0; i < c.refused.size(); ++i) CTestAnswers::PushMessageBox(IDOK);
    m_app = std::make_unique<CFenraApp>();
    for (const std::string& name : c.names) m_app->m_args.push_back(PathOf(name));
    const size_t nOpened = c.names.size() - c.refused.size();
    EXPECT_EQ(m_app->InitInstance() != FALSE, nOpened > 0) << "a start with a file open ended, or one with none ran on";
    const auto boxes = CTestAnswers::Shown(CModalRecord::MessageBox);
    ASSERT_EQ(boxes.size(), c.refused.size());
    for (size_t i = 0; i < boxes.size(); ++i)
      EXPECT_NE(boxes[i].text.Find(CString::FromUtf8(c.refused[i])), -1) << boxes[i].text.ToUtf8();
    if (nOpened > 0) EXPECT_EQ(m_app->m_pFbdTemplate->GetDocuments().size(), nOpened);
    EXPECT_EQ(Answers(), nOpened > 0);
    if (CWnd* w = m_app->m_pMainWnd) {
      for (CDocument* d : std::vector<CDocument*>(m_app->m_pFbdTemplate->GetDocuments())) d->SetModifiedFlag(FALSE);
      w->SendMessage(WM_CLOSE);
    }
    EXPECT_EQ(m_app->ExitInstance() == 0, c.refused.empty()) << "the status does not say whether all opened";
    m_app.reset();
    Pump();
  });

  Start();
  const struct {
    std::vector<std::string> names;
    bool allOpened;
  } later[] = {{{"a.qfb", "missing.qfb"}, false}, {{"b.qfb", "c.qfb"}, true}};
  ForEachRow(later, [&](const auto& c) {
    SCOPED_TRACE(::testing::PrintToString(c.names));
    CTestAnswers::Reset();
    if (!c.allOpened) CTestAnswers::PushMessageBox(IDOK);
    std::vector<CString> paths;
    for (const std::string& name : c.names) paths.push_back(PathOf(name));
    handoverclient::HandingOver start(paths, kStartMs);
    ASSERT_TRUE(start.Finish(kStartMs));
    Pump();
    EXPECT_TRUE(start.Taken());
    EXPECT_EQ(start.Opened() != FALSE, c.allOpened);
    const auto boxes = CTestAnswers::Shown(CModalRecord::MessageBox);
    ASSERT_EQ(boxes.size(), c.allOpened ? 0u : 1u);
    if (!c.allOpened) EXPECT_NE(boxes[0].text.Find(u"missing.qfb"), -1) << boxes[0].text.ToUtf8();
  });
  std::vector<CString> open;
  for (CDocument* d : m_app->m_pFbdTemplate->GetDocuments()) open.push_back(d->GetPathName());
  EXPECT_EQ(open, (std::vector<CString>{PathOf("a.qfb"), PathOf("b.qfb"), PathOf("c.qfb")}));
}

#ifdef FENRA_TEST_XCB
// The top-level windows of the process that the X server shows.
std::vector<xcb_window_t> ShownWindows(xcb_connection_t* c, qint64 pid) {
  std::vector<xcb_window_t> shown;
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  xcb_intern_atom_reply_t* pidAtom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 11, "_NET_WM_PID"), nullptr);
  xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, screen->root), nullptr);
  if (pidAtom && tree) {
    const xcb_window_t* children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
      xcb_get_window_attributes_reply_t* a =
          xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, children[i]), nullptr);
      xcb_get_property_reply_t* p =
          xcb_get_property_reply(c, xcb_get_property(c, 0, children[i], pidAtom->atom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
      if (a && p && a->map_state == XCB_MAP_STATE_VIEWABLE && xcb_get_property_value_length(p) == 4 &&
          *static_cast<const uint32_t*>(xcb_get_property_value(p)) == static_cast<uint32_t>(pid))
        shown.push_back(children[i]);
      free(a);
      free(p);
    }
  }
  free(tree);
  free(pidAtom);
  return shown;
}

// A connection to the X server of the display, closed at the end.
struct XConnection {
  explicit XConnection(const QString& display) : c(xcb_connect(display.toLatin1().constData(), nullptr)) {}
  ~XConnection() { xcb_disconnect(c); }
  XConnection(const XConnection&) = delete;
  XConnection& operator=(const XConnection&) = delete;
  xcb_connection_t* c;
};
#endif

// The program itself started on a file it cannot open, with no program
// running (missing, damaged, held by another program): once its message has
// been read and closed, it ends with a status that is not 0, which the
// desktop and scripts read. On an X server of the test's own, where the
// message is closed as a user closes it.
TEST_F(HandOver, TheProgramStartedOnAFileItCannotOpenEndsWithAFailureStatus) {
#ifndef FENRA_TEST_XCB
  GTEST_SKIP() << "built without the X client library (xcb)";
#else
  xserver::XServer x;
  if (x.Display().isEmpty()) GTEST_SKIP() << "no X server: Xvfb is not installed or did not start";
  Start();
  SaveProgram("good.qfb");
  SaveProgram("held.qfb");
  TearDownApp();
  std::ofstream(m_dir / "damaged.qfb", std::ios::binary) << Bytes("good.qfb").substr(0, 300);
  CFileClaim holder;   // the other program's
  ASSERT_TRUE(holder.Claim(PathOf("held.qfb")));
  const XConnection connection(x.Display());
  xcb_connection_t* c = connection.c;
  ASSERT_FALSE(xcb_connection_has_error(c));
  ForEachRow(std::vector<const char*>{"missing.qfb", "damaged.qfb", "held.qfb"}, [&](const char* name) {
    SCOPED_TRACE(name);
    QProcess* start = StartProgram({name}, {}, [&](QProcessEnvironment& env) {
      env.insert("QT_QPA_PLATFORM", "xcb");
      env.insert("DISPLAY", x.Display());
    });
    std::vector<xcb_window_t> shown;
    EXPECT_TRUE(input::WaitFor([&] { return !(shown = ShownWindows(c, start->processId())).empty(); }, kStartMs))
        << "no message was shown";
    EXPECT_EQ(start->state(), QProcess::Running) << "it ended before its message was read";
    for (xcb_window_t w : shown) xserver::CloseWindow(c, w);
    EXPECT_TRUE(Ends(start)) << "the message stayed";
    EXPECT_EQ(start->exitStatus(), QProcess::NormalExit);
    EXPECT_NE(start->exitCode(), 0) << "a start whose file did not open succeeded";
  });
#endif
}

// A damaged icon cache in a theme the toolkit searches (the user's own
// hicolor or Tango): its own reader followed a chain of names that loops
// without end, or waited on a named pipe for ever, at the first picture of a
// box: the start handed a missing file showed nothing, and a running program
// handed one by a later start hung at its message; SIGTERM went unread. Now
// each box shows and SIGTERM ends the program while it is up, as a close
// does (the running program ends with 128 + the signal).
TEST_F(HandOver, ADamagedIconCacheHangsNoBox) {
#ifndef FENRA_TEST_XCB
  GTEST_SKIP() << "built without the X client library (xcb)";
#else
  xserver::XServer x;
  if (x.Display().isEmpty()) GTEST_SKIP() << "no X server: Xvfb is not installed or did not start";
  const XConnection connection(x.Display());
  xcb_connection_t* c = connection.c;
  ASSERT_FALSE(xcb_connection_has_error(c));
  struct Row {
    const char* theme;
    bool pipe;   // else a chain of names that loops
  };
  const std::vector<Row> rows = {{"hicolor", false}, {"Tango", false}, {"hicolor", true}};
  int n = 0;
  ForEachRow(rows, [&](const Row& row) {
    SCOPED_TRACE(std::string(row.theme) + (row.pipe ? ", a named pipe" : ", a chain that loops"));
    const fs::path home = m_dir / ("home-" + std::to_string(++n)), theme = home / ".local/share/icons" / row.theme;
    fs::create_directories(theme / "16x16/actions");
    if (row.pipe) ASSERT_EQ(::mkfifo((theme / "icon-theme.cache").c_str(), 0600), 0);
    else std::ofstream(theme / "icon-theme.cache", std::ios::binary) << iconcaches::Looping();
    nofile::PipeWatchdog watchdog({theme / "icon-theme.cache"}, kStartMs);
    const auto onX = [&](QProcessEnvironment& env) {
      env.insert("QT_QPA_PLATFORM", "xcb");
      env.insert("DISPLAY", x.Display());
      env.insert("HOME", QString::fromStdString(home.string()));
      env.remove("XDG_DATA_HOME");
      env.remove("XDG_DATA_DIRS");
    };
    // A start handed a missing file, no program running: its message.
    QProcess* start = StartProgram({"missing.qfb"}, m_name + "-alone", onX);
    EXPECT_TRUE(input::WaitFor([&] { return !ShownWindows(c, start->processId()).empty(); }, kStartMs))
        << "no message was shown";
    ASSERT_EQ(::kill(static_cast<pid_t>(start->processId()), SIGTERM), 0);
    EXPECT_TRUE(Ends(start)) << "SIGTERM did not end it while its message was up";
    EXPECT_NE(start->exitCode(), 0);
    // A running program handed a missing file by a later start: its message.
    QProcess* running = StartProgram({}, {}, onX);
    const auto windows = [&](QProcess* p) { return ShownWindows(c, p->processId()).size(); };
    ASSERT_TRUE(input::WaitFor([&] { return ListensForHandOver(running->processId()) && windows(running) == 1; }, kStartMs))
        << "the program never showed its window";
    QProcess* later = StartProgram({"missing.qfb"}, {}, onX);
    EXPECT_TRUE(Ends(later));
    EXPECT_TRUE(input::WaitFor([&] { return windows(running) == 2; }, kStartMs))
        << "the running program showed no message";
    EXPECT_EQ(running->state(), QProcess::Running);
    ASSERT_EQ(::kill(static_cast<pid_t>(running->processId()), SIGTERM), 0);
    EXPECT_TRUE(Ends(running)) << "SIGTERM did not end it while its message was up";
    EXPECT_EQ(running->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(running->exitCode(), 128 + SIGTERM);
    EXPECT_FALSE(watchdog.TimedOut()) << "something waited on the named pipe";
  });
#endif
}

// A file handed over while the program is closing (the Close All question
// up, by the main window's close, File/Exit or the session's end) opened
// behind the question, and OK closed it with the rest, unseen. A closing
// program takes none: the later start opens it in a program of its own. A
// close given up takes the files of later starts again.
TEST_F(HandOver, AFileHandedOverWhileTheCloseIsAskedIsNotClosedUnseen) {
  struct Way {
    const char* what;
    std::function<void(CFenraApp&)> close;
  };
  const Way ways[] = {
      {"main window closed", [](CFenraApp& app) { app.m_pMainWnd->SendMessage(WM_CLOSE); }},
      {"File/Exit", [](CFenraApp& app) { app.m_pMainWnd->SendMessage(WM_COMMAND, ID_APP_EXIT, 0); }},
      {"session's end", [](CFenraApp&) {
         shelltest::SessionStandIn session;
         AfxQueryEndSession(session);
       }},
  };
  Start();
  SaveProgram("other.qfb");
  SaveProgram("next.qfb");
  TearDownApp();
  for (const Way& way : ways)
    for (const int press : {IDOK, IDCANCEL}) {
      SCOPED_TRACE(std::string(way.what) + (press == IDOK ? ", OK" : ", Cancel"));
      Start();
      Command(ID_FILE_NEW);
      GetActiveDocument()->SetModifiedFlag(TRUE);
      ASSERT_TRUE(Answers());
      FileOpens opens(m_dir);
      ASSERT_TRUE(opens.Watching());
      CTestAnswers::Reset();
      BOOL taken = TRUE;
      int childrenAtAnswer = -1;
      // The user reads the question while the later start comes and goes.
      CTestAnswers::PushDialog([&](CDialog&) {
        handoverclient::HandingOver later({PathOf("other.qfb")}, 3000);
        later.Finish(kStartMs);
        taken = later.Taken();
        // Whatever it would open has opened once the program is done with
        // the request (opened it, or dropped it).
        EXPECT_TRUE(input::WaitFor([] { return !IsHandOverUnderWay(); }, kStartMs)) << "the request stayed under way";
        childrenAtAnswer = Children();
        return press;
      });
      way.close(*m_app);
      Pump();
      ASSERT_EQ(CTestAnswers::Shown(CModalRecord::Dialog).size(), 1u) << "the question was not asked";
      EXPECT_FALSE(taken) << "the closing program took the file";
      EXPECT_EQ(childrenAtAnswer, 1) << "a file opened behind the question";
      EXPECT_FALSE(opens.Opened("other.qfb"));
      if (press == IDCANCEL) {
        ASSERT_NE(m_app->m_pMainWnd, nullptr);
        EXPECT_TRUE(Answers()) << "the program takes no files after the close was given up";
        handoverclient::HandingOver next({PathOf("next.qfb")}, kStartMs);
        EXPECT_TRUE(next.Finish(kStartMs, [&] { return Children() == 2; })) << "next.qfb did not arrive";
        EXPECT_TRUE(next.Taken());
      }
      TearDownApp();
    }
}

// A later start whose request the program offered to take ("ok") confirms
// only after the main window's close was asked (a loaded machine): the close,
// held back for it, opened the file and then closed it with the rest, unseen,
// and the start ended believing it taken. The file now goes back to its start
// ("bk"), which opens it in a program of its own; it never opens here. The
// close goes on at once, its question without the file; a close given up
// takes files again, on as many endpoints as before (those it closed are
// freed, not kept until the end).
TEST_F(HandOver, AHandOverConfirmedAfterTheCloseWasAskedGoesBackToItsStart) {
  Start();
  SaveProgram("other.qfb");
  SaveProgram("next.qfb");
  TearDownApp();
  const size_t endpoints = ShellInstanceNames().size();
  ForEachRow(std::vector<int>{IDOK, IDCANCEL}, [&](int press) {
    SCOPED_TRACE(press == IDOK ? "the close goes on" : "the close is given up");
    TearDownApp();   // that of a row that stopped early
    Start();
    Command(ID_FILE_NEW);
    GetActiveDocument()->SetModifiedFlag(TRUE);
    FileOpens opens(m_dir);
    ASSERT_TRUE(opens.Watching());
    // The start: its request, the offer, then its confirmation once told.
    std::atomic<bool> offered = false, confirm = false;
    QByteArray result;
    handoverclient::Beside later([&] {
      QLocalSocket socket;
      socket.connectToServer(QString::fromStdString(m_name));
      if (socket.waitForConnected(kStartMs)) {
        socket.write(handoverclient::Request(PathOf("other.qfb").ToUtf8()));
        socket.waitForBytesWritten(kStartMs);
        offered = handoverclient::Reply(socket, kStartMs) == "ok\n";
        while (offered && !confirm) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        socket.write("go\n");
        socket.waitForBytesWritten(kStartMs);
        result = handoverclient::Reply(socket, kStartMs);
      }
    }, [&] { confirm = true; });
    ASSERT_TRUE(input::WaitFor([&] { return offered.load(); }, kStartMs)) << "no offer was made";
    CTestAnswers::Reset();
    int childrenAtQuestion = -1;
    CTestAnswers::PushDialog([&](CDialog&) {
      // The start confirms while the question is up.
      confirm = true;
      input::WaitFor([&] { return later.Done(); }, kStartMs);
      // Whatever it would open has opened once the program is done with the
      // request (given back, or opened).
      EXPECT_TRUE(input::WaitFor([] { return !IsHandOverUnderWay(); }, kStartMs)) << "the request stayed under way";
      childrenAtQuestion = Children();
      return press;
    });
    m_app->m_pMainWnd->SendMessage(WM_CLOSE);
    Pump();
    ASSERT_TRUE(later.Finish(kStartMs));
    Pump();
    EXPECT_EQ(CTestAnswers::Shown(CModalRecord::Dialog).size(), 1u) << "the question was not asked at once";
    EXPECT_EQ(result, QByteArray("bk\n")) << "the file was not given back to its start";
    EXPECT_EQ(childrenAtQuestion, 1) << "the file opened behind the question";
    EXPECT_FALSE(opens.Opened("other.qfb")) << "the closing program opened the file";
    if (press == IDCANCEL) {
      ASSERT_NE(m_app->m_pMainWnd, nullptr);
      EXPECT_EQ(Children(), 1);
      EXPECT_EQ(static_cast<size_t>(qApp->findChildren<CLocalListener*>().size()), endpoints)
          << "the endpoints the close closed are kept";
      handoverclient::HandingOver next({PathOf("next.qfb")}, kStartMs);
      EXPECT_TRUE(next.Finish(kStartMs));
      EXPECT_TRUE(next.Taken() && next.Opened()) << "the program takes no files after the close was given up";
      EXPECT_EQ(Children(), 2);
    } else {
      EXPECT_EQ(m_app->m_pMainWnd, nullptr) << "the close did not go on";
    }
    TearDownApp();
  });
}

// A file name may hold line breaks (and any other character): it arrives
// whole, and no other file (one named by a piece of it, in the running
// program's folder) opens in its place.
TEST_F(HandOver, ANameHoldingLineBreaksArrivesWhole) {
  Start();
  SaveProgram("q.qfb");
  // The running program's folder holds the file a piece of each name names.
  struct InFolder {
    fs::path saved = fs::current_path();
    ~InFolder() { fs::current_path(saved); }
  } inFolder;
  fs::current_path(m_dir);
  for (const std::string name : {"zz\nq.qfb", "two\n\nq.qfb", "\n", "cr\r\n\tq ü程.qfb"}) {
    SCOPED_TRACE(testing::PrintToString(name));
    fs::copy_file(m_dir / "q.qfb", m_dir / name);
    CTestAnswers::Reset();
    for (int i = 0; i < 4; ++i) CTestAnswers::PushMessageBox(IDOK);
    QProcess* later = StartProgram({QString::fromStdString(name)});
    ASSERT_TRUE(Ends(later));
    ASSERT_TRUE(input::WaitFor([&] { return Children() > 0 || !CTestAnswers::Shown(CModalRecord::MessageBox).empty(); }, kStartMs));
    Pump();
    EXPECT_TRUE(CTestAnswers::Shown(CModalRecord::MessageBox).empty()) << CTestAnswers::Shown(CModalRecord::MessageBox)[0].text.ToUtf8();
    ASSERT_EQ(Children(), 1);
    EXPECT_EQ(GetActiveDocument()->GetPathName().ToUtf8(), PathOf(name).ToUtf8());
    Command(ID_FILE_CLOSE);
  }
}

// A socket of another user's at the endpoint (left in a folder others could
// write into) is no program of this user's: a start that names a file hands
// it no name, opens the file itself and listens in its place.
TEST_F(HandOver, AnotherUsersSocketAtTheEndpointIsHandedNothing) {
  using namespace anotheruser;
  if (!CanSwitch()) GTEST_SKIP() << "not run as the superuser: no socket of another user can be made here";
  Start();
  SaveProgram("q.qfb");
  TearDownApp();
  fs::remove(m_socket);
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  // The other user's listener: it reads what its first two callers send,
  // answers any of them that sent something, and says how many bytes came.
  Result listener;
  handoverclient::Beside other([&] {
    listener = RunAs(kOwner, kOwnerGroup, {}, [&]() -> std::string {
      const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      sockaddr_un addr{};
      addr.sun_family = AF_UNIX;
      std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", m_socket.c_str());
      const bool made = s >= 0 && ::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && ::listen(s, 4) == 0;
      (void)!::write(ready[1], made ? "r" : "-", 1);
      if (!made) return "no socket";
      size_t received = 0;
      for (int caller = 0; caller < 2; ++caller) {
        pollfd p{s, POLLIN, 0};
        if (::poll(&p, 1, kStartMs) != 1) break;
        const int c = ::accept(s, nullptr, nullptr);
        char buf[4096];
        for (pollfd q{c, POLLIN, 0}; ::poll(&q, 1, 1000) == 1;) {
          const ssize_t n = ::read(c, buf, sizeof buf);
          if (n <= 0) break;
          if (received == 0) (void)!::write(c, "ok\n", 3);
          received += static_cast<size_t>(n);
        }
        ::close(c);
      }
      return std::to_string(received);
    });
  });
  char r = 0;
  const bool listening = ::read(ready[0], &r, 1) == 1 && r == 'r';
  ::close(ready[0]);
  ::close(ready[1]);
  ASSERT_TRUE(listening) << "the other user's socket was not made";

  Start({PathOf("q.qfb")});
  ASSERT_NE(m_app->m_pMainWnd, nullptr) << "the start handed its file over and ended";
  ASSERT_EQ(Children(), 1);
  EXPECT_EQ(GetActiveDocument()->GetPathName(), PathOf("q.qfb"));
  EXPECT_TRUE(Answers()) << "the start left the endpoint to the other user's socket";
  other.Join();
  EXPECT_TRUE(listener.ran);
  EXPECT_EQ(listener.said, "0") << "bytes reached the other user's socket";
}

// The hand-over between starts needs none of the toolkit's network library:
// loading it, and the libraries it pulls, made every start slower.
TEST(HandOverStart, TheProgramLoadsNoNetworkLibrary) {
  QProcess loader;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("LD_TRACE_LOADED_OBJECTS", "1");   // the loader lists what it would load, and ends
  loader.setProcessEnvironment(env);
  loader.start(FENRA_PROGRAM, {});
  ASSERT_TRUE(loader.waitForFinished(10000));
  const QByteArray libraries = loader.readAllStandardOutput();
  ASSERT_TRUE(libraries.contains("libQt6Core")) << "the loader listed no libraries:\n" << libraries.toStdString();
  EXPECT_FALSE(libraries.contains("libQt6Network")) << libraries.toStdString();
}

}  // namespace
