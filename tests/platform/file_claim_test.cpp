// One file, one program: a file that one program claims is refused to every
// other program, by whatever name it is asked for, until that program gives
// it up, moves on to another file or dies; claims within one program do not
// conflict. The other program is this test program started again.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/FileClaim.h"
#include "platform/core/Folders.h"

extern char** environ;

namespace {
namespace fs = std::filesystem;

// Started with FENRA_CLAIM_PATH, this program is the other program: it
// claims that file, answers 'y' or 'n', and holds it until its input ends or
// it is killed; with FENRA_CLAIM_MOVE it then answers for a claim of that
// file in place of the first.
const bool g_bOtherProgram = [] {
  const char* path = std::getenv("FENRA_CLAIM_PATH");
  if (!path) return false;
  CFileClaim claim;
  char answer = claim.Claim(CString::FromUtf8(path)) ? 'y' : 'n';
  (void)!::write(1, &answer, 1);
  char c;
  if (const char* move = std::getenv("FENRA_CLAIM_MOVE"); move && ::read(0, &c, 1) == 1) {
    answer = claim.Claim(CString::FromUtf8(move)) ? 'y' : 'n';
    (void)!::write(1, &answer, 1);
  }
  while (::read(0, &c, 1) > 0) {
  }
  std::_Exit(0);
}();

class OtherProgram {
 public:
  explicit OtherProgram(const fs::path& file, const fs::path& moveTo = {}) {
    int in[2], out[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return;
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.push_back("FENRA_CLAIM_PATH=" + file.string());
    if (!moveTo.empty()) env.push_back("FENRA_CLAIM_MOVE=" + moveTo.string());
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    char self[] = "/proc/self/exe";
    char* argv[] = {self, nullptr};
    if (posix_spawn(&m_pid, self, &actions, nullptr, argv, envp.data()) != 0) m_pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    m_in = in[1];
    m_out = out[0];
    m_bClaimed = Answer();
  }
  ~OtherProgram() {
    Kill();
    if (m_in >= 0) ::close(m_in);
    if (m_out >= 0) ::close(m_out);
  }
  bool Claimed() const { return m_bClaimed; }
  // The claim moves on to the other file: its answer.
  bool Move() {
    (void)!::write(m_in, "m", 1);
    return Answer();
  }
  // Ends as a program killed or crashed does: nothing of its own is run.
  void Kill() {
    if (m_pid <= 0) return;
    ::kill(m_pid, SIGKILL);
    ::waitpid(m_pid, nullptr, 0);
    m_pid = -1;
  }

 private:
  bool Answer() {
    char answer = 0;
    return m_out >= 0 && ::read(m_out, &answer, 1) == 1 && answer == 'y';
  }
  pid_t m_pid = -1;
  int m_in = -1, m_out = -1;
  bool m_bClaimed = false;
};

class FileClaimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char dir[] = "/tmp/file_claim_test_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    m_dir = dir;
    fs::create_directory(m_dir / "sub");
    std::ofstream(m_dir / "a.qfb") << "a";
    std::ofstream(m_dir / "b.qfb") << "b";
    fs::create_symlink(m_dir / "a.qfb", m_dir / "sub" / "link.qfb");
    // A folder for locks of this test's own: other programs running at the
    // same time clear left-behind lock files from the shared one.
    if (const char* run = std::getenv("XDG_RUNTIME_DIR")) m_savedRun = run;
    fs::create_directory(m_dir / "own");
    fs::permissions(m_dir / "own", fs::perms::owner_all);
    setenv("XDG_RUNTIME_DIR", (m_dir / "own").c_str(), 1);
  }
  void TearDown() override {
    if (m_savedRun) setenv("XDG_RUNTIME_DIR", m_savedRun->c_str(), 1);
    else unsetenv("XDG_RUNTIME_DIR");
    fs::remove_all(m_dir);
  }
  CString PathOf(const std::string& name) const { return CString::FromUtf8((m_dir / name).string()); }
  // Whether a lock file in the folder of the locks names the file.
  static bool LockFileNaming(const fs::path& file) {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator((GetUserTempFolder() + u"locks").ToUtf8(), ec)) {
      std::ifstream in(e.path());
      std::string line;
      if (std::getline(in, line) && line == file.string()) return true;
    }
    return false;
  }
  static bool Free(const CString& path) {
    CFileClaim probe;
    return probe.Claim(path);
  }

  fs::path m_dir;
  std::optional<std::string> m_savedRun;
};

// Held by the other program: refused here by its own name, through a link,
// by a name with "..", by a relative name; another file is free, and so is
// one yet to be written in the same folder. Killed, it holds nothing.
TEST_F(FileClaimTest, AFileAnotherProgramHoldsIsRefusedByEveryNameUntilItDies) {
  OtherProgram other(m_dir / "a.qfb");
  ASSERT_TRUE(other.Claimed());
  struct InFolder {
    fs::path saved = fs::current_path();
    ~InFolder() { fs::current_path(saved); }
  } inFolder;
  fs::current_path(m_dir / "sub");
  for (const CString& name : {PathOf("a.qfb"), PathOf("sub/link.qfb"), PathOf("sub/../a.qfb"), CString(u"../a.qfb"),
                              CString(u"link.qfb")}) {
    SCOPED_TRACE(name.ToUtf8());
    CFileClaim claim;
    EXPECT_FALSE(claim.Claim(name));
    EXPECT_FALSE(claim.IsHeld());
  }
  EXPECT_TRUE(Free(PathOf("b.qfb")));
  EXPECT_TRUE(Free(PathOf("new.qfb")));
  other.Kill();
  // Its lock file is left behind, unlocked; the next program clears it away.
  ASSERT_TRUE(LockFileNaming(m_dir / "a.qfb"));
  EXPECT_TRUE(OtherProgram(m_dir / "b.qfb").Claimed());
  EXPECT_FALSE(LockFileNaming(m_dir / "a.qfb"));
  CFileClaim claim;
  EXPECT_TRUE(claim.Claim(PathOf("sub/link.qfb")));
  EXPECT_TRUE(claim.Holds(PathOf("a.qfb")));
  EXPECT_FALSE(claim.Holds(PathOf("b.qfb")));
}

// A file yet to be written (Save As onto a new name) is claimed by that name,
// and its claim is the file's once written.
TEST_F(FileClaimTest, AFileYetToBeWrittenIsClaimedAsTheFileItBecomes) {
  CFileClaim claim;
  ASSERT_TRUE(claim.Claim(PathOf("sub/../later.qfb")));
  std::ofstream(m_dir / "later.qfb") << "written";
  EXPECT_TRUE(claim.Holds(PathOf("later.qfb")));
  OtherProgram other(m_dir / "later.qfb");
  EXPECT_FALSE(other.Claimed());
}

// The other program's claim moves on to another file (Save As): the first
// file is free at once, the second is its own; a program claiming a file it
// holds already in another window is not refused, and the file stays held
// until the last of its claims lets go.
TEST_F(FileClaimTest, AClaimMovesWithSaveAsAndClaimsWithinOneProgramShareTheFile) {
  {
    OtherProgram other(m_dir / "a.qfb", m_dir / "b.qfb");
    ASSERT_TRUE(other.Claimed());
    EXPECT_FALSE(Free(PathOf("a.qfb")));
    ASSERT_TRUE(other.Move());
    EXPECT_TRUE(Free(PathOf("a.qfb")));
    EXPECT_FALSE(Free(PathOf("b.qfb")));
  }
  CFileClaim first, second;
  ASSERT_TRUE(first.Claim(PathOf("a.qfb")));
  ASSERT_TRUE(second.Claim(PathOf("sub/link.qfb")));
  first.Release();
  EXPECT_FALSE(OtherProgram(m_dir / "a.qfb").Claimed()) << "one window let go, the other still holds it";
  CFileClaim moved(std::move(second));
  EXPECT_FALSE(second.IsHeld());
  EXPECT_FALSE(OtherProgram(m_dir / "a.qfb").Claimed());
  moved.Release();
  EXPECT_TRUE(OtherProgram(m_dir / "a.qfb").Claimed());
}

// Where no lock can be kept (the folder for them cannot be made), nobody is
// stopped from opening a file.
TEST_F(FileClaimTest, WithoutAPlaceForLocksNoFileIsRefused) {
  const char* run = std::getenv("XDG_RUNTIME_DIR");
  const std::string saved = run ? run : "";
  // A private folder whose "locks" is a file.
  fs::create_directory(m_dir / "run");
  fs::permissions(m_dir / "run", fs::perms::owner_all);
  fs::create_directory(m_dir / "run" / "fenra");
  fs::permissions(m_dir / "run" / "fenra", fs::perms::owner_all);
  std::ofstream(m_dir / "run" / "fenra" / "locks") << "no folder";
  setenv("XDG_RUNTIME_DIR", (m_dir / "run").c_str(), 1);
  {
    CFileClaim claim;
    EXPECT_TRUE(claim.Claim(PathOf("a.qfb")));
    EXPECT_FALSE(claim.IsHeld());
  }
  if (run) setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
  else unsetenv("XDG_RUNTIME_DIR");
}

}  // namespace
