// The folders a program writes into are its user's own: no link, closed to
// others, and never one that another user of the machine made first under
// the name the program would take. The temporary folder (undo steps, the
// print picture) takes a fresh name where its own is taken, and is none where
// no private folder can be had; the folder all of a user's programs share
// (file claims, the hand-over endpoint) is one place whatever the start's
// environment, and none where it is not the user's own.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Folders.h"
#include "support/process/Environment.h"
#include "support/table/Rows.h"

namespace {
namespace fs = std::filesystem;
using environment::GiveToAnotherUser;
using environment::ScopedEnv;

const std::string kUid = std::to_string(::getuid());

// A folder of this user's own: no link, closed to others.
bool IsPrivateFolder(const fs::path& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

fs::path WithoutSlash(const CString& folder) {
  std::string s = folder.ToUtf8();
  if (!s.empty() && s.back() == '/') s.pop_back();
  return s;
}

class Folders : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string dir = environment::MakeTestFolder("folders_test");
    m_dir = dir;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(m_dir, ec);
  }
  // A folder everybody may write into and only owners remove from, as /tmp.
  fs::path SharedFolder(const std::string& name) {
    fs::create_directories(m_dir / name);
    fs::permissions(m_dir / name, fs::perms::all | fs::perms::sticky_bit);
    return m_dir / name;
  }
  fs::path OwnFolder(const std::string& name) {
    fs::create_directories(m_dir / name);
    fs::permissions(m_dir / name, fs::perms::owner_all);
    return m_dir / name;
  }

  fs::path m_dir;
  ScopedEnv m_run{"XDG_RUNTIME_DIR", std::nullopt};
};

// Another user made the temporary folder's name first (and the name the
// program took in its place, with the program's number), or put links or a
// file there: the program makes a folder of a fresh name for itself and
// keeps it; what the other user made is left as it is.
TEST_F(Folders, TheTemporaryFolderIsNeverOneAnotherUserMadeFirst) {
  enum What { OtherUsersFolder, LinkToAFolder, PlainFile, OwnFolderOpenToOthers };
  struct Case {
    const char* name;
    What first, withNumber;
  };
  const bool asRoot = environment::CanActAsAnotherUser();
  std::vector<Case> cases{{"links", LinkToAFolder, LinkToAFolder},
                          {"a file and a link", PlainFile, LinkToAFolder},
                          {"the user's own folders, open to others' writing", OwnFolderOpenToOthers,
                           OwnFolderOpenToOthers}};
  if (asRoot) cases.push_back({"another user's folders", OtherUsersFolder, OtherUsersFolder});
  ForEachRow(cases, [&](const Case& c) {
    SCOPED_TRACE(c.name);
    const fs::path tmp = SharedFolder(std::string("tmp-") + c.name);
    const fs::path target = OwnFolder(std::string("target-") + c.name);
    auto make = [&](What what, const fs::path& path) {
      switch (what) {
        case OtherUsersFolder:
          fs::create_directory(path);
          ASSERT_TRUE(GiveToAnotherUser(path, 0777));
          break;
        case LinkToAFolder: fs::create_directory_symlink(target, path); break;
        case PlainFile: std::ofstream(path) << "taken"; break;
        case OwnFolderOpenToOthers:
          fs::create_directory(path);
          fs::permissions(path, fs::perms::all);
          fs::create_symlink(target / "private.txt", path / "123.bmp");   // left there by another user
          break;
      }
    };
    const fs::path taken = tmp / ("fenra-" + kUid), numbered = tmp / ("fenra-" + kUid + "-" + std::to_string(::getpid()));
    make(c.first, taken);
    make(c.withNumber, numbered);
    ScopedEnv tmpdir("TMPDIR", tmp.string());

    const CString temp = GetUserTempFolder();
    ASSERT_FALSE(temp.IsEmpty());
    const fs::path folder = WithoutSlash(temp);
    EXPECT_EQ(temp.Right(1), CString(u"/"));
    EXPECT_EQ(folder.parent_path(), tmp);
    EXPECT_EQ(folder.filename().string().rfind("fenra-" + kUid + "-", 0), 0u) << folder;
    EXPECT_NE(folder, numbered);
    EXPECT_TRUE(IsPrivateFolder(folder)) << folder;
    EXPECT_EQ(GetUserTempFolder(), temp) << "made once for the program";
    EXPECT_TRUE(fs::is_empty(target)) << "something was made through a link";
    if (c.first == OwnFolderOpenToOthers) {
      EXPECT_EQ(fs::status(taken).permissions(), fs::perms::all) << "it was taken";
      EXPECT_EQ(std::distance(fs::directory_iterator(taken), {}), 1) << "something was made in it";
    } else {
      EXPECT_TRUE(fs::is_symlink(numbered) || fs::is_empty(numbered));
    }
    fs::remove_all(folder);
  });
}

// The user's own temporary folder that others could not write into is
// taken, and closed to their reading.
TEST_F(Folders, TheUsersOwnTemporaryFolderIsTakenAndClosed) {
  const fs::path tmp = SharedFolder("tmp");
  const fs::path named = tmp / ("fenra-" + kUid);
  fs::create_directory(named);
  fs::permissions(named, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
  ScopedEnv tmpdir("TMPDIR", tmp.string());
  EXPECT_EQ(WithoutSlash(GetUserTempFolder()), named);
  EXPECT_TRUE(IsPrivateFolder(named));
}

// A temporary folder of a fresh name goes, with all the program put in it,
// when the program ends; the user's named folder stays.
TEST_F(Folders, AFreshTemporaryFolderGoesWhenTheProgramEnds) {
  const fs::path tmp = SharedFolder("tmp");
  fs::create_directory_symlink(OwnFolder("target"), tmp / ("fenra-" + kUid));
  ScopedEnv tmpdir("TMPDIR", tmp.string());
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  std::fflush(nullptr);   // the child's end writes out its copy of what is buffered
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // The program: its folder, a file and a folder of files in it, and its end.
    ::close(out[0]);
    const fs::path folder = WithoutSlash(GetUserTempFolder());
    std::error_code ec;
    fs::create_directory(folder / "ZuzudovTemp.abcdef", ec);
    std::ofstream(folder / "ZuzudovTemp.abcdef" / "001.tmp") << "step";
    std::ofstream(folder / "123.bmp") << "picture";
    const std::string made = folder.string();
    (void)!::write(out[1], made.data(), made.size());
    std::exit(0);
  }
  ::close(out[1]);
  std::string made;
  char buf[512];
  for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) made.append(buf, static_cast<size_t>(n));
  ::close(out[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(fs::path(made).parent_path(), tmp);
  EXPECT_FALSE(fs::exists(made)) << made << " was left behind";
  EXPECT_TRUE(fs::is_symlink(tmp / ("fenra-" + kUid)));
  EXPECT_TRUE(fs::is_empty(m_dir / "target"));
}

// Where no folder of the user's own can be made (the temporary folder is a
// file, others may change it, it is another user's), there is none: nothing
// is made there, and the name that could not be used is told.
TEST_F(Folders, WhereNoPrivateTemporaryFolderCanBeHadThereIsNone) {
  std::ofstream(m_dir / "plain") << "no folder";
  const fs::path open = m_dir / "open";
  fs::create_directory(open);
  fs::permissions(open, fs::perms::all);  // writable by all, without the sticky bit
  std::vector<fs::path> tmps{m_dir / "plain", open};
  if (environment::CanActAsAnotherUser()) {
    fs::create_directory(m_dir / "others");
    ASSERT_TRUE(GiveToAnotherUser((m_dir / "others").string(), 0755));
    tmps.push_back(m_dir / "others");
  }
  for (const fs::path& tmp : tmps) {
    SCOPED_TRACE(tmp.string());
    ScopedEnv tmpdir("TMPDIR", tmp.string());
    CString unusable;
    EXPECT_TRUE(GetUserTempFolder(&unusable).IsEmpty());
    EXPECT_EQ(unusable.ToUtf8(), (tmp / ("fenra-" + kUid)).string());
    if (fs::is_directory(tmp)) {
      EXPECT_TRUE(fs::is_empty(tmp)) << "something was made in " << tmp;
    }
  }
  // Nor is the runtime folder one, private as it is: the system removes it at
  // the user's last logout while the program runs on, with what the program
  // kept there. With a temporary folder the runtime folder is not used.
  const fs::path run = OwnFolder("run");
  ScopedEnv runtime("XDG_RUNTIME_DIR", run.string());
  {
    ScopedEnv tmpdir("TMPDIR", (m_dir / "plain").string());
    EXPECT_TRUE(GetUserTempFolder().IsEmpty());
  }
  const fs::path tmp = SharedFolder("tmp");
  ScopedEnv tmpdir("TMPDIR", tmp.string());
  EXPECT_EQ(WithoutSlash(GetUserTempFolder()), tmp / ("fenra-" + kUid));
  EXPECT_TRUE(fs::is_empty(run));
}

// The shared folder: the system's private runtime folder of the user where
// there is one, else one in the shared temporary folder; the same with and
// without the environment's runtime and temporary folders. The folder of
// the claims lies in it.
TEST_F(Folders, TheSharedFolderIsOnePlaceWhateverTheEnvironment) {
  const fs::path run = OwnFolder("run");
  for (const bool systemRun : {true, false}) {
    SCOPED_TRACE(systemRun ? "with the system's runtime folder" : "without it");
    const fs::path root = m_dir / (systemRun ? "with" : "without");
    SharedFolder((systemRun ? "with" : "without") + std::string("/tmp"));
    if (systemRun) OwnFolder("with/run/user/" + kUid);
    const fs::path expected = systemRun ? root / "run/user" / kUid / "fenra" : root / "tmp" / ("fenra-" + kUid);
    ScopedEnv rootEnv("FENRA_RUNTIME_ROOT", root.string());
    ScopedEnv locks("FENRA_LOCKS", std::nullopt);
    {
      ScopedEnv runtime("XDG_RUNTIME_DIR", run.string());
      ScopedEnv tmpdir("TMPDIR", run.string());
      EXPECT_EQ(WithoutSlash(GetUserRuntimeFolder()), expected);
    }
    EXPECT_EQ(WithoutSlash(GetUserRuntimeFolder()), expected);
    EXPECT_TRUE(IsPrivateFolder(expected));
    EXPECT_EQ(GetUserLockFolder().ToUtf8(), (expected / "locks/").string());
  }
  EXPECT_TRUE(fs::is_empty(run));
}

// Another user made the shared folder's name first, or a link or a file is
// there: there is none, the name is told, and nothing is made in it.
TEST_F(Folders, TheSharedFolderIsNoneWhereAnotherUserMadeItsNameFirst) {
  const fs::path target = OwnFolder("target");
  enum What { OtherUsersFolder, LinkToAFolder, PlainFile, OwnFolderOpenToOthers };
  std::vector<What> cases{LinkToAFolder, PlainFile, OwnFolderOpenToOthers};
  if (environment::CanActAsAnotherUser()) cases.push_back(OtherUsersFolder);
  ForEachRow(cases, [&](const What what) {
    SCOPED_TRACE(what);
    const fs::path root = m_dir / ("root" + std::to_string(what));
    SharedFolder("root" + std::to_string(what) + "/tmp");
    const fs::path taken = root / "tmp" / ("fenra-" + kUid);
    switch (what) {
      case OtherUsersFolder:
        fs::create_directory(taken);
        ASSERT_TRUE(GiveToAnotherUser(taken.string(), 0777));
        break;
      case LinkToAFolder: fs::create_directory_symlink(target, taken); break;
      case PlainFile: std::ofstream(taken) << "taken"; break;
      case OwnFolderOpenToOthers:
        // The user's own, left open: another user may have put anything in it.
        fs::create_directory(taken);
        fs::permissions(taken, fs::perms::all);
        break;
    }
    ScopedEnv rootEnv("FENRA_RUNTIME_ROOT", root.string());
    ScopedEnv locks("FENRA_LOCKS", std::nullopt);
    CString unusable;
    EXPECT_TRUE(GetUserRuntimeFolder(&unusable).IsEmpty());
    EXPECT_EQ(unusable.ToUtf8(), taken.string());
    EXPECT_EQ(GetUserLockFolder().ToUtf8(), (taken / "locks/").string());
    if (what == OtherUsersFolder || what == OwnFolderOpenToOthers) {
      EXPECT_TRUE(fs::is_empty(taken));
    }
    if (what == OwnFolderOpenToOthers) {
      EXPECT_EQ(fs::status(taken).permissions(), fs::perms::all) << "it was taken";
    }
  });
  EXPECT_TRUE(fs::is_empty(target)) << "something was made through the link";
}

}  // namespace
