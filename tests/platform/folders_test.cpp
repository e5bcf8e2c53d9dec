// The folders a program writes into are its user's own: no link, closed to
// others, and never one that another user of the machine made first under
// the name the program would take. The temporary folder (undo steps, the
// print picture) takes a fresh name where its own is taken, and is none where
// no private folder can be had; the folder all of a user's programs share
// (file claims, the hand-over endpoint) is one place whatever the start's
// environment, and none where it is not the user's own.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Folders.h"
#include "support/process/Environment.h"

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
    char dir[] = "/tmp/folders_test_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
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
  enum What { OtherUsersFolder, LinkToAFolder, PlainFile };
  struct Case {
    const char* name;
    What first, withNumber;
  };
  const bool asRoot = environment::CanActAsAnotherUser();
  std::vector<Case> cases{{"links", LinkToAFolder, LinkToAFolder}, {"a file and a link", PlainFile, LinkToAFolder}};
  if (asRoot) cases.push_back({"another user's folders", OtherUsersFolder, OtherUsersFolder});
  for (const Case& c : cases) {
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
    EXPECT_TRUE(fs::is_symlink(numbered) || fs::is_empty(numbered));
    fs::remove_all(folder);
  }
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
  // A private runtime folder of the user's own is taken before any of them.
  const fs::path run = OwnFolder("run");
  ScopedEnv runtime("XDG_RUNTIME_DIR", run.string());
  ScopedEnv tmpdir("TMPDIR", (m_dir / "plain").string());
  EXPECT_EQ(WithoutSlash(GetUserTempFolder()), run / "fenra");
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
  enum What { OtherUsersFolder, LinkToAFolder, PlainFile };
  std::vector<What> cases{LinkToAFolder, PlainFile};
  if (environment::CanActAsAnotherUser()) cases.push_back(OtherUsersFolder);
  for (const What what : cases) {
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
    }
    ScopedEnv rootEnv("FENRA_RUNTIME_ROOT", root.string());
    ScopedEnv locks("FENRA_LOCKS", std::nullopt);
    CString unusable;
    EXPECT_TRUE(GetUserRuntimeFolder(&unusable).IsEmpty());
    EXPECT_EQ(unusable.ToUtf8(), taken.string());
    EXPECT_EQ(GetUserLockFolder().ToUtf8(), (taken / "locks/").string());
    if (what == OtherUsersFolder) {
      EXPECT_TRUE(fs::is_empty(taken));
    }
  }
  EXPECT_TRUE(fs::is_empty(target)) << "something was made through the link";
}

}  // namespace
