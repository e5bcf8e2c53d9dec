// One file, one program: a file that one program claims is refused to every
// other program, by whatever name it is asked for (a hard link too), however
// that program was started, until that program gives it up, moves on to
// another file or dies; claims within one program do not conflict; a save
// that puts a new file in the old one's place keeps it claimed. The other
// program is this test program started again.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/FileClaim.h"
#include "platform/core/Folders.h"
#include "support/process/Environment.h"
#include "support/process/SelfProgram.h"

namespace {
namespace fs = std::filesystem;
using environment::ScopedEnv;

// Started with FENRA_CLAIM_PATH, this program is the other program: it
// claims that file, answers 'y' or 'n', and holds it until its input ends or
// it is killed; with FENRA_CLAIM_MOVE it then answers for a claim of that
// file in place of the first.
const bool g_bOtherProgram = [] {
  const char* path = std::getenv("FENRA_CLAIM_PATH");
  if (!path) return false;
  using selfprogram::SelfProgram;
  CFileClaim claim;
  SelfProgram::Say(claim.Claim(CString::FromUtf8(path)) ? 'y' : 'n');
  if (const char* move = std::getenv("FENRA_CLAIM_MOVE"); move && SelfProgram::WaitToGo())
    SelfProgram::Say(claim.Claim(CString::FromUtf8(move)) ? 'y' : 'n');
  SelfProgram::WaitForTheEnd();
}();

class OtherProgram {
 public:
  // `without`: names of the environment it is started without.
  explicit OtherProgram(const fs::path& file, const fs::path& moveTo = {}, const std::vector<std::string>& without = {})
      : m_program(Environment(file, moveTo), without), m_bClaimed(m_program.Answer() == 'y') {}
  bool Claimed() const { return m_bClaimed; }
  // The claim moves on to the other file: its answer.
  bool Move() {
    m_program.Go();
    return m_program.Answer() == 'y';
  }
  void Kill() { m_program.Kill(); }

 private:
  static std::vector<std::string> Environment(const fs::path& file, const fs::path& moveTo) {
    std::vector<std::string> env{"FENRA_CLAIM_PATH=" + file.string()};
    if (!moveTo.empty()) env.push_back("FENRA_CLAIM_MOVE=" + moveTo.string());
    return env;
  }
  selfprogram::SelfProgram m_program;
  bool m_bClaimed;
};

class FileClaimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string dir = environment::MakeTestFolder("file_claim_test");
    m_dir = dir;
    fs::create_directory(m_dir / "sub");
    std::ofstream(m_dir / "a.qfb") << "a";
    std::ofstream(m_dir / "b.qfb") << "b";
    fs::create_symlink(m_dir / "a.qfb", m_dir / "sub" / "link.qfb");
    fs::create_hard_link(m_dir / "a.qfb", m_dir / "sub" / "hard.qfb");
    // A folder for locks of this test's own: other programs running at the
    // same time clear left-behind lock files from the shared one.
    fs::create_directory(m_dir / "own");
    fs::permissions(m_dir / "own", fs::perms::owner_all);
    setenv("FENRA_LOCKS", (m_dir / "own" / "locks").c_str(), 1);
  }
  void TearDown() override {
    unsetenv("FENRA_LOCKS");
    fs::remove_all(m_dir);
  }
  CString PathOf(const std::string& name) const { return CString::FromUtf8((m_dir / name).string()); }
  // Whether a lock file in the folder of the locks names the file.
  static bool LockFileNaming(const fs::path& file) {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(GetUserLockFolder().ToUtf8(), ec)) {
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
                              CString(u"link.qfb"), PathOf("sub/hard.qfb"), CString(u"hard.qfb")}) {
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

// A save writes the file anew: Save As onto a name yet to be written, a safe
// save that renames a new file over the old one. Claimed again after it (as a
// document does), the file as written is refused to the other program by its
// name and through a hard link made afterwards; the file the old name had,
// still named by an older hard link, is another file now and free.
TEST_F(FileClaimTest, AFileWrittenAnewStaysClaimedByEveryName) {
  auto safeSave = [&](const std::string& name, const std::string& text) {
    std::ofstream(m_dir / "writing.tmp") << text;
    fs::rename(m_dir / "writing.tmp", m_dir / name);
  };
  CFileClaim claim;
  for (const std::string& saved : {"later.qfb", "a.qfb"}) {
    SCOPED_TRACE(saved);
    ASSERT_TRUE(claim.Claim(PathOf(saved)));
    safeSave(saved, "saved");
    ASSERT_TRUE(claim.Claim(PathOf(saved)));
    fs::create_hard_link(m_dir / saved, m_dir / ("after-" + saved));
    EXPECT_FALSE(OtherProgram(m_dir / saved).Claimed());
    EXPECT_FALSE(OtherProgram(m_dir / ("after-" + saved)).Claimed());
  }
  EXPECT_TRUE(OtherProgram(m_dir / "sub" / "hard.qfb").Claimed()) << "the file a.qfb was before its save";
  EXPECT_TRUE(OtherProgram(m_dir / "later.qfb").Claimed()) << "the claim moved on to a.qfb";
}

// A file replaced behind the back of the program that holds it (written anew
// and renamed over, as sync tools and checkouts do) stays refused by its name;
// the file it was is no longer that program's: under another name (a hard
// link kept it) it is free, and so is a new file that the system gives its
// inode number. While the holder's file still is that inode, a hard link to
// it is refused.
TEST_F(FileClaimTest, ARefusalByInodeHoldsOnlyWhileTheHoldersFileIsThatInode) {
  OtherProgram other(m_dir / "a.qfb");
  ASSERT_TRUE(other.Claimed());
  EXPECT_FALSE(Free(PathOf("sub/hard.qfb")));
  const fs::path old = m_dir / "sub" / "hard.qfb";
  struct stat st {};
  ASSERT_EQ(::stat(old.c_str(), &st), 0);
  const ino_t inode = st.st_ino;
  std::ofstream(m_dir / "writing.tmp") << "replaced";
  fs::rename(m_dir / "writing.tmp", m_dir / "a.qfb");
  for (const char* held : {"a.qfb", "sub/link.qfb"}) EXPECT_FALSE(Free(PathOf(held))) << held;
  EXPECT_TRUE(Free(PathOf("sub/hard.qfb")));

  // The old file goes; new files take inode numbers, most file systems soon
  // the one it freed.
  fs::remove(old);
  std::optional<fs::path> reused;
  for (int i = 0; i < 200 && !reused; ++i) {
    const fs::path file = m_dir / ("new-" + std::to_string(i) + ".qfb");
    std::ofstream(file) << "unrelated";
    if (::stat(file.c_str(), &st) == 0 && st.st_ino == inode) reused = file;
  }
  if (!reused) GTEST_SKIP() << "the file system gave no new file the freed inode number";
  EXPECT_TRUE(Free(CString::FromUtf8(reused->string())));
  EXPECT_FALSE(Free(PathOf("a.qfb")));
}

// The locks of one user are in one place whatever the start's environment:
// a program started without XDG_RUNTIME_DIR and TMPDIR (over ssh, by a
// script) holds a file against one started with them, and the other way
// round; with and without a private runtime folder kept by the system. Both
// programs find the place by the rule alone: no folder of locks is named to
// them, only the folder that stands for "/" where the rule looks.
TEST_F(FileClaimTest, ProgramsStartedWithAndWithoutARuntimeFolderShareTheirLocks) {
  fs::create_directory(m_dir / "run");
  fs::permissions(m_dir / "run", fs::perms::owner_all);
  const std::string uid = std::to_string(::getuid());
  ScopedEnv locks("FENRA_LOCKS", std::nullopt);
  for (const bool systemRun : {true, false}) {
    SCOPED_TRACE(systemRun ? "with the system's runtime folder" : "without it");
    const fs::path root = m_dir / (systemRun ? "with" : "without");
    fs::create_directories(root / "tmp");
    fs::permissions(root / "tmp", fs::perms::all | fs::perms::sticky_bit);
    if (systemRun) {
      fs::create_directories(root / "run" / "user" / uid);
      fs::permissions(root / "run" / "user" / uid, fs::perms::owner_all);
    }
    ScopedEnv rootEnv("FENRA_RUNTIME_ROOT", root.string());
    ScopedEnv run("XDG_RUNTIME_DIR", (m_dir / "run").string());
    ScopedEnv tmp("TMPDIR", m_dir.string());
    {
      OtherProgram without(m_dir / "a.qfb", {}, {"XDG_RUNTIME_DIR", "TMPDIR"});
      ASSERT_TRUE(without.Claimed());
      EXPECT_FALSE(Free(PathOf("a.qfb")));
    }
    {
      CFileClaim claim;
      ASSERT_TRUE(claim.Claim(PathOf("b.qfb")));
      EXPECT_FALSE(OtherProgram(m_dir / "b.qfb", {}, {"XDG_RUNTIME_DIR", "TMPDIR"}).Claimed());
    }
    const fs::path expected = systemRun ? root / "run" / "user" / uid / "fenra" : root / "tmp" / ("fenra-" + uid);
    EXPECT_EQ(GetUserLockFolder().ToUtf8(), (expected / "locks/").string());
  }
  EXPECT_TRUE(fs::is_empty(m_dir / "run")) << "a lock went to the start's runtime folder";
}

// The system makes the user's runtime folder at the first login and removes
// it at the last logout, while the programs started before run on: a file
// held by a program started before the change is refused to one started
// after it, and the other way round, whether the folder appeared or went in
// between. Once its holder lets it go, the file is free again.
TEST_F(FileClaimTest, ProgramsStartedBeforeAndAfterTheRuntimeFolderAppearsOrGoesShareTheirLocks) {
  const std::string uid = std::to_string(::getuid());
  ScopedEnv locks("FENRA_LOCKS", std::nullopt);
  int n = 0;
  for (const bool appears : {true, false})
    for (const bool otherFirst : {true, false}) {
      SCOPED_TRACE(std::string(appears ? "the folder appears" : "the folder goes") +
                   (otherFirst ? ", the other program first" : ", this program first"));
      // A root of its own for each case: a program may keep what it once
      // found in a root.
      const fs::path root = m_dir / ("root" + std::to_string(n++));
      fs::create_directories(root / "tmp");
      fs::permissions(root / "tmp", fs::perms::all | fs::perms::sticky_bit);
      const fs::path run = root / "run" / "user" / uid;
      auto makeRun = [&] {
        fs::create_directories(run);
        fs::permissions(run, fs::perms::owner_all);
      };
      if (!appears) makeRun();
      auto change = [&] {
        if (appears) makeRun();
        else fs::remove_all(root / "run");
      };
      ScopedEnv rootEnv("FENRA_RUNTIME_ROOT", root.string());
      if (otherFirst) {
        OtherProgram other(m_dir / "a.qfb");
        ASSERT_TRUE(other.Claimed());
        change();
        EXPECT_FALSE(Free(PathOf("a.qfb"))) << "a program started after the change took the file";
        other.Kill();
        EXPECT_TRUE(Free(PathOf("a.qfb")));
      } else {
        CFileClaim claim;
        ASSERT_TRUE(claim.Claim(PathOf("a.qfb")));
        change();
        EXPECT_FALSE(OtherProgram(m_dir / "a.qfb").Claimed()) << "a program started after the change took the file";
        claim.Release();
        EXPECT_TRUE(OtherProgram(m_dir / "a.qfb").Claimed());
      }
    }
}

// A program that held a file in a runtime folder since removed and made anew
// (the user logged out and in again) lets it go without taking away the lock
// another program has taken there since on the same file: that file stays
// refused. Here the runtime folder is the only place (another user holds the
// name in the shared temporary folder).
TEST_F(FileClaimTest, LettingGoOfALockInARuntimeFolderMadeAnewLeavesTheLocksTakenThereSince) {
  const std::string uid = std::to_string(::getuid());
  const fs::path root = m_dir / "root";
  fs::create_directories(root / "tmp");
  fs::permissions(root / "tmp", fs::perms::all | fs::perms::sticky_bit);
  std::ofstream(root / "tmp" / ("fenra-" + uid)) << "taken";
  const fs::path run = root / "run" / "user" / uid;
  auto makeRun = [&] {
    fs::create_directories(run);
    fs::permissions(run, fs::perms::owner_all);
  };
  makeRun();
  ScopedEnv locks("FENRA_LOCKS", std::nullopt);
  ScopedEnv rootEnv("FENRA_RUNTIME_ROOT", root.string());
  CFileClaim claim;
  ASSERT_TRUE(claim.Claim(PathOf("a.qfb")));
  ASSERT_TRUE(claim.IsHeld());
  fs::remove_all(root / "run");
  makeRun();
  OtherProgram other(m_dir / "a.qfb");
  ASSERT_TRUE(other.Claimed());
  claim.Release();
  EXPECT_FALSE(Free(PathOf("a.qfb"))) << "letting go removed the other program's lock";
}

// Where no lock can be kept (the folder for them, or the one holding it, is a
// file or a link, another user's, or others may write into it), nobody is
// stopped from opening a file, and the user is told once, with the folder's
// name; a program started anew tells again. Nothing is made in a folder that
// is not the user's own.
TEST_F(FileClaimTest, WithoutAPlaceForLocksNoFileIsRefusedAndTheUserIsToldOnce) {
  std::ofstream(m_dir / "plain") << "no folder";
  fs::create_directory(m_dir / "elsewhere");
  fs::create_directory(m_dir / "linked");
  fs::create_directory_symlink(m_dir / "elsewhere", m_dir / "linked" / "locks");
  fs::create_directory(m_dir / "open");
  fs::permissions(m_dir / "open", fs::perms::all);
  std::vector<fs::path> folders{m_dir / "plain", m_dir / "plain" / "locks", m_dir / "linked" / "locks",
                                m_dir / "open" / "locks"};
  if (environment::CanActAsAnotherUser()) {
    fs::create_directory(m_dir / "others");
    ASSERT_TRUE(environment::GiveToAnotherUser((m_dir / "others").string(), 0777));
    folders.push_back(m_dir / "others" / "locks");
  }
  for (const fs::path& folder : folders) {
    SCOPED_TRACE(folder.string());
    ScopedEnv locks("FENRA_LOCKS", folder.string());
    std::vector<std::string> told;
    CFileClaim::SetUnavailableNotice([&](const CString& named) { told.push_back(named.ToUtf8()); });
    for (const char* name : {"a.qfb", "b.qfb", "a.qfb"}) {
      CFileClaim claim;
      EXPECT_TRUE(claim.Claim(PathOf(name)));
      EXPECT_FALSE(claim.IsHeld());
    }
    CFileClaim::SetUnavailableNotice(nullptr);
    EXPECT_EQ(told, std::vector<std::string>{folder.string()});
    EXPECT_TRUE(OtherProgram(m_dir / "a.qfb").Claimed());
  }
  for (const char* untouched : {"elsewhere", "open", "others"})
    if (fs::exists(m_dir / untouched)) {
      EXPECT_TRUE(fs::is_empty(m_dir / untouched)) << untouched;
    }
}

}  // namespace
