#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>

#include "platform/core/Core.h"
#include "support/process/Environment.h"
#include "support/files/NamesThatAreNoFile.h"
#include "support/process/AnotherUser.h"
#include "support/table/Rows.h"

namespace fs = std::filesystem;

namespace {

class FileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string dir = environment::MakeTestFolder("file_test");
    m_dir = dir;
  }
  void TearDown() override { fs::remove_all(m_dir); }

  CString Path(const char* utf8Name) const { return CString::FromUtf8((m_dir / utf8Name).string()); }
  void WriteRaw(const char* name, const std::string& data) const {
    std::ofstream(m_dir / name, std::ios::binary) << data;
  }
  std::string ReadRaw(const char* name) const {
    std::ifstream in(m_dir / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(m_dir)) names.insert(e.path().filename().string());
    return names;
  }
  static int CauseOf(const std::function<void()>& f) {
    try {
      f();
    } catch (const CFileException& e) {
      EXPECT_FALSE(e.GetErrorMessage().IsEmpty());
      return e.m_cause;
    }
    return -1;
  }

  fs::path m_dir;
};

}  // namespace

TEST_F(FileTest, OpenModesReadWriteAndSeek) {
  CString path = Path("\xE4\xB8\xAD\xE6\x96\x87.qfb");  // a UTF-16 name becomes a UTF-8 file name
  {
    CFile f(path, CFile::modeCreate | CFile::modeWrite);
    f.Write("hello world", 11);
    EXPECT_EQ(f.GetLength(), 11u);
    EXPECT_EQ(f.GetFileName(), CString(u"\u4E2D\u6587.qfb"));
    f.Close();
    EXPECT_FALSE(f.IsOpen());
  }
  EXPECT_EQ(ReadRaw("\xE4\xB8\xAD\xE6\x96\x87.qfb"), "hello world");

  CFile f;
  ASSERT_TRUE(f.Open(path, CFile::modeReadWrite | CFile::modeCreate | CFile::modeNoTruncate));
  char buf[16] = {};
  EXPECT_EQ(f.Seek(6, CFile::begin), 6u);
  EXPECT_EQ(f.Read(buf, 16), 5u);  // fewer at the end
  EXPECT_STREQ(buf, "world");
  EXPECT_EQ(f.Read(buf, 16), 0u);
  EXPECT_EQ(f.Seek(-5, CFile::end), 6u);
  f.Write("WORLD", 5);
  f.SetLength(8);
  f.Close();
  EXPECT_EQ(ReadRaw("\xE4\xB8\xAD\xE6\x96\x87.qfb"), "hello WO");

  CFile t(path, CFile::modeCreate | CFile::modeWrite);  // without modeNoTruncate: emptied
  EXPECT_EQ(t.GetLength(), 0u);
}

TEST_F(FileTest, FailuresGiveTheirCause) {
  CFileException e;
  CFile f;
  EXPECT_FALSE(f.Open(Path("missing.qfb"), CFile::modeRead, &e));
  EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
  EXPECT_NE(e.GetErrorMessage().Find(u"missing.qfb"), -1);
  EXPECT_FALSE(f.Open(Path("no/such/folder.qfb"), CFile::modeCreate | CFile::modeWrite, &e));
  EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
  EXPECT_FALSE(f.Open(u"", CFile::modeRead, &e));
  EXPECT_EQ(e.m_cause, CFileException::badPath);
  EXPECT_FALSE(f.Open(CString::FromUtf8(m_dir.string()), CFile::modeRead, &e));  // a folder
  EXPECT_EQ(e.m_cause, CFileException::notAFile);

  EXPECT_EQ(CauseOf([&] { CFile g(Path("missing.qfb"), CFile::modeRead); }), CFileException::fileNotFound);
  EXPECT_EQ(CauseOf([&] { CFile::Remove(Path("missing.qfb")); }), CFileException::fileNotFound);
  EXPECT_EQ(CauseOf([&] {
              CFile g;
              g.Read(nullptr, 0);
              char c;
              g.Read(&c, 1);
            }),
            CFileException::invalidFile);
  EXPECT_EQ(CauseOf([&] {
              CFile g(Path("a"), CFile::modeCreate | CFile::modeWrite);
              g.Seek(-1, CFile::begin);
            }),
            CFileException::badSeek);
  EXPECT_EQ(CauseOf([&] {
              CFile g(Path("a"), CFile::modeRead);
              g.Write("x", 1);
            }),
            CFileException::invalidFile);

  // The exception shows through the installed reporter.
  CString shown;
  SetExceptionReporter([&](const CString& msg, UINT) {
    shown = msg;
    return 1;
  });
  CFileException(CFileException::diskFull, 28, u"x.qfb").ReportError();
  SetExceptionReporter(nullptr);
  EXPECT_NE(shown.Find(u"x.qfb"), -1);
  char16_t small[8];
  EXPECT_TRUE(CFileException(CFileException::diskFull).GetErrorMessage(small, 8));
  EXPECT_EQ(WideLength(small), 7);
}

TEST_F(FileTest, RenameRefusesToReplaceAndRemoveDeletes) {
  WriteRaw("old", "1");
  WriteRaw("taken", "2");
  EXPECT_EQ(CauseOf([&] { CFile::Rename(Path("old"), Path("taken")); }), CFileException::accessDenied);
  EXPECT_EQ(ReadRaw("taken"), "2");
  CFile::Rename(Path("old"), Path("new"));
  EXPECT_EQ(ReadRaw("new"), "1");
  CFile::Remove(Path("new"));
  EXPECT_EQ(Names(), (std::set<std::string>{"taken"}));
}

TEST_F(FileTest, MemFileGrowsSeeksAndRefusesToGrowFixedData) {
  CMemFile m(16);
  m.Write("abc", 3);
  m.Seek(6, CFile::begin);
  m.Write("z", 1);  // the gap is zero-filled
  EXPECT_EQ(m.GetData(), (std::vector<BYTE>{'a', 'b', 'c', 0, 0, 0, 'z'}));
  std::vector<BYTE> big(5000, 7);
  m.Write(big.data(), 5000);
  EXPECT_EQ(m.GetLength(), 5007u);
  m.SeekToBegin();
  char buf[4] = {};
  EXPECT_EQ(m.Read(buf, 3), 3u);
  EXPECT_STREQ(buf, "abc");
  EXPECT_EQ(CauseOf([&] { m.Seek(-4, CFile::current); }), CFileException::badSeek);
  m.SetLength(2);
  EXPECT_EQ(m.GetPosition(), 2u);
  std::vector<BYTE> out = m.Detach();
  EXPECT_EQ(out, (std::vector<BYTE>{'a', 'b'}));
  EXPECT_EQ(m.GetLength(), 0u);

  const BYTE fixed[] = {1, 2, 3};
  CMemFile f(fixed, 3);
  f.Seek(1, CFile::begin);
  f.Write("xy", 2);  // inside: fine
  EXPECT_EQ(f.GetData(), (std::vector<BYTE>{1, 'x', 'y'}));
  EXPECT_EQ(CauseOf([&] { f.Write("!", 1); }), CFileException::diskFull);
}

TEST_F(FileTest, SafeSaveReplacesOnlyWhenComplete) {
  WriteRaw("doc.qfb", "old contents");
  ::chmod((m_dir / "doc.qfb").c_str(), 0640);

  // A failure while writing leaves the old file and no temporary file.
  EXPECT_THROW(SafeSaveFile(Path("doc.qfb"),
                            [](CFile& f) {
                              f.Write("new", 3);
                              throw std::runtime_error("disk trouble");
                            }),
               std::runtime_error);
  EXPECT_EQ(ReadRaw("doc.qfb"), "old contents");
  EXPECT_EQ(Names(), (std::set<std::string>{"doc.qfb"}));

  // So does an archive exception, and an object dropped without Close.
  EXPECT_THROW(SafeSaveFile(Path("doc.qfb"),
                            [](CFile& f) {
                              CArchive ar(&f, CArchive::store);
                              ar << 1;
                              int x;
                              ar >> x;
                            }),
               CArchiveException);
  { CSafeSaveFile dropped(Path("doc.qfb")); dropped.Write("partial", 7); }
  EXPECT_EQ(ReadRaw("doc.qfb"), "old contents");
  EXPECT_EQ(Names(), (std::set<std::string>{"doc.qfb"}));

  // A complete save replaces the contents and keeps the file's permissions.
  SafeSaveFile(Path("doc.qfb"), [](CFile& f) {
    CArchive ar(&f, CArchive::store);
    ar << CString(u"new");
    ar.Close();
  });
  EXPECT_EQ(ReadRaw("doc.qfb"), std::string("\xFF\xFE\xFF\x03n\0e\0w\0", 10));
  struct stat st;
  ASSERT_EQ(::stat((m_dir / "doc.qfb").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(Names(), (std::set<std::string>{"doc.qfb"}));
}

TEST_F(FileTest, SafeSaveFailingAtTheEndLeavesNoTemporaryFile) {
  // The rename cannot replace a folder that appeared meanwhile.
  CSafeSaveFile file(Path("late.qfb"));
  file.Write("data", 4);
  fs::create_directory(m_dir / "late.qfb");
  WriteRaw("late.qfb/inside", "keep");
  EXPECT_NE(CauseOf([&] { file.Close(); }), -1);
  EXPECT_EQ(Names(), (std::set<std::string>{"late.qfb"}));
  EXPECT_EQ(ReadRaw("late.qfb/inside"), "keep");

  // Saving over a folder, or into a missing one, fails at once.
  EXPECT_EQ(CauseOf([&] { CSafeSaveFile f(Path("late.qfb")); }), CFileException::notAFile);
  EXPECT_EQ(CauseOf([&] { CSafeSaveFile f(Path("none/x.qfb")); }), CFileException::fileNotFound);
  EXPECT_EQ(Names(), (std::set<std::string>{"late.qfb"}));
}

// A folder, a named pipe, a device and a socket are refused by every way of
// opening and by a safe save, at once (opening a pipe waited for ever for a
// writer, saving over a device replaced it), with a message that says what
// the name is; each stays what it was and nothing is left beside it.
TEST_F(FileTest, NamesThatAreNoFileAreRefusedAtOnceAndStayAsTheyWere) {
  std::vector<nofile::Name> names = nofile::Make(m_dir);
  ASSERT_GE(names.size(), 3u) << "no pipe or socket could be made";
  fs::create_symlink(m_dir / "pipe.qfb", m_dir / "link.qfb");
  names.push_back({"pipe", m_dir / "link.qfb", u"a named pipe"});
  const std::set<std::string> before = Names();
  nofile::PipeWatchdog watchdog(nofile::PipesOf(names), 5000);
  for (const nofile::Name& n : names) {
    const CString path = CString::FromUtf8(n.path.string());
    for (UINT mode : {UINT(CFile::modeRead), UINT(CFile::modeCreate | CFile::modeWrite),
                      UINT(CFile::modeReadWrite | CFile::modeCreate | CFile::modeNoTruncate)}) {
      SCOPED_TRACE(n.path.filename().string() + " mode " + std::to_string(mode));
      CFile f;
      CFileException e;
      EXPECT_FALSE(f.Open(path, mode, &e));
      EXPECT_EQ(e.m_cause, CFileException::notAFile);
      const CString message = e.GetErrorMessage();
      EXPECT_NE(message.Find(path), -1) << message.ToUtf8();
      EXPECT_NE(message.Find(n.what), -1) << message.ToUtf8();
      EXPECT_EQ(e.GetWriteErrorMessage(), message);
    }
    SCOPED_TRACE(n.path.filename().string() + " saved over");
    EXPECT_EQ(CauseOf([&] { SafeSaveFile(path, [](CFile& f) { f.Write("data", 4); }); }), CFileException::notAFile);
  }
  EXPECT_FALSE(watchdog.TimedOut()) << "opening waited on the named pipe";
  EXPECT_EQ(Names(), before);
  struct stat st;
  ASSERT_EQ(::stat((m_dir / "pipe.qfb").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  if (::stat((m_dir / "device.qfb").c_str(), &st) == 0) EXPECT_TRUE(S_ISCHR(st.st_mode));
}

// A file that cannot be written says so, and why in the system's words: it
// said that the file "was not found" when its folder was missing. A folder
// that may not be written is named as the reason, not the file: "Permission
// denied" of a file that does not exist yet, or that anyone may write, sent
// the user to the wrong place.
TEST_F(FileTest, WriteFailuresSayTheFileCannotBeWrittenAndWhy) {
  WriteRaw("plain", "x");
  struct Case {
    std::string path;
    int err;              // 0: whatever the system says
    const char* folder;   // the folder named as the reason, if any
  } cases[] = {
      {(m_dir / "missing" / "x.qfb").string(), ENOENT, nullptr},
      {(m_dir / "plain" / "x.qfb").string(), ENOTDIR, nullptr},
      {"/proc/x.qfb", 0, nullptr},
      {"/sys/x.qfb", EACCES, "/sys"},
  };
  ForEachRow(cases, [&](const Case& c) {
    SCOPED_TRACE(c.path);
    const CString path = CString::FromUtf8(c.path);
    try {
      SafeSaveFile(path, [](CFile& f) { f.Write("data", 4); });
      ADD_FAILURE() << "written";
    } catch (const CFileException& e) {
      if (c.err) EXPECT_EQ(e.m_lOsError, c.err);
      ASSERT_GT(e.m_lOsError, 0);
      const CString message = e.GetWriteErrorMessage();
      if (c.folder) {
        EXPECT_EQ(message, u"\"" + path + u"\" cannot be written: the folder \"" + CString::FromUtf8(c.folder) +
                               u"\" may not be written.");
        EXPECT_EQ(e.GetErrorMessage(), message);
        return;
      }
      EXPECT_NE(message.Find(u"\"" + path + u"\" cannot be written: "), -1) << message.ToUtf8();
      EXPECT_NE(message.Find(CString::FromUtf8(std::strerror(static_cast<int>(e.m_lOsError)))), -1) << message.ToUtf8();
      EXPECT_EQ(message.Find(u"not found"), -1) << message.ToUtf8();
    }
  });
  EXPECT_FALSE(fs::exists(m_dir / "missing"));
}

// A file whose mode lets nobody write it is neither replaced by a safe save
// (the rename asks only the folder, so it was) nor opened for writing, also
// when the superuser runs the program, also through a link; it keeps its
// bytes and its mode. Reading it, and files that someone may write, are not
// refused.
TEST_F(FileTest, ReadOnlyFilesAreNeitherReplacedNorOpenedForWriting) {
  // The cases read a file of mode 0000 and write one that only its group may
  // write: the superuser may, its owner may not (that case is
  // FilesThisUserMayNotWriteAreRefusedAsReadOnly).
  if (!anotheruser::CanSwitch())
    GTEST_SKIP() << "not run as the superuser: a file of mode 0000, or one only its group may write, is closed to "
                    "its owner, so no file here is read-only for the mode alone";
  struct Case {
    const char* name;
    unsigned mode;
    bool readOnly;
  } cases[] = {
      {"r.qfb", 0444, true}, {"owner.qfb", 0400, true}, {"x.qfb", 0555, true},
      {"none.qfb", 0000, true}, {"w.qfb", 0644, false}, {"group.qfb", 0464, false},
  };
  ForEachRow(cases, [&](const Case& c) {
    SCOPED_TRACE(c.name);
    WriteRaw(c.name, "old contents");
    ASSERT_EQ(::chmod((m_dir / c.name).c_str(), c.mode), 0);
  });
  fs::create_symlink(m_dir / "r.qfb", m_dir / "link.qfb");
  auto modeOf = [&](const char* name) {
    struct stat st;
    return ::stat((m_dir / name).c_str(), &st) == 0 ? st.st_mode & 07777 : ~0u;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (UINT flags : {UINT(CFile::modeWrite), UINT(CFile::modeCreate | CFile::modeWrite),
                       UINT(CFile::modeReadWrite | CFile::modeCreate | CFile::modeNoTruncate)}) {
      CFile f;
      CFileException e;
      EXPECT_EQ(f.Open(Path(c.name), flags, &e), !c.readOnly) << flags;
      if (c.readOnly) EXPECT_EQ(e.m_cause, CFileException::readOnly) << flags;
    }
    CFile reader;
    EXPECT_TRUE(reader.Open(Path(c.name), CFile::modeRead));
    reader.Close();
    if (!c.readOnly) continue;
    EXPECT_EQ(ReadRaw(c.name), "old contents");
    for (const char* target : {c.name, "link.qfb"}) {
      try {
        SafeSaveFile(Path(target), [](CFile& f) { f.Write("new", 3); });
        ADD_FAILURE() << target << " replaced";
      } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::readOnly);
        if (target == c.name)
          EXPECT_EQ(e.GetWriteErrorMessage(), u"\"" + Path(c.name) + u"\" cannot be written: it is read-only.");
      }
    }
    EXPECT_EQ(ReadRaw(c.name), "old contents");
    EXPECT_EQ(modeOf(c.name), c.mode);
  }
  // A file someone may write is still replaced, and keeps its mode.
  SafeSaveFile(Path("group.qfb"), [](CFile& f) { f.Write("new", 3); });
  EXPECT_EQ(ReadRaw("group.qfb"), "new");
  EXPECT_EQ(modeOf("group.qfb"), 0464u);
  EXPECT_TRUE(fs::is_symlink(m_dir / "link.qfb"));
  EXPECT_EQ(Names().size(), std::size(cases) + 1);
}

namespace {

// What a save of the file gives: "saved", or the message of its refusal.
std::string SaveAnswer(const fs::path& file, const char* contents) {
  try {
    SafeSaveFile(CString::FromUtf8(file.string()),
                 [&](CFile& f) { f.Write(contents, static_cast<UINT>(std::strlen(contents))); });
    return "saved";
  } catch (const CFileException& e) {
    return e.GetWriteErrorMessage().ToUtf8();
  }
}

struct Owner {
  uid_t uid;
  gid_t gid;
  unsigned mode;
  friend bool operator==(const Owner&, const Owner&) = default;
  friend std::ostream& operator<<(std::ostream& os, const Owner& o) {
    return os << o.uid << ":" << o.gid << " " << std::oct << o.mode << std::dec;
  }
};
Owner OwnerOf(const fs::path& file) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return {~0u, ~0u, ~0u};
  return {st.st_uid, st.st_gid, st.st_mode & 07777};
}

}  // namespace

// A save by the superuser, or by a member of the file's group, of a file
// that belongs to another user: the new file was the saver's, so with mode
// 0600 its owner could no longer read it. It keeps its owner and group as it
// keeps its mode, each where the system allows: a group member cannot give
// the file away, but keeps its group.
TEST_F(FileTest, SafeSaveKeepsTheOwnerAndGroupOfTheFileItReplaces) {
  using namespace anotheruser;
  if (!CanSwitch()) GTEST_SKIP() << "not run as the superuser: no file of another user can be made here";
  fs::permissions(m_dir, fs::perms::all);   // the group member saves into it too
  struct Case {
    const char* name;
    unsigned mode;
    bool byMember;   // saved by a member of the owner's group, else by the superuser
    Owner after;
  } cases[] = {
      {"private.qfb", 0600, false, {kOwner, kOwnerGroup, 0600}},
      {"setgid.qfb", 02640, false, {kOwner, kOwnerGroup, 02640}},
      {"shared.qfb", 0660, true, {kMember, kOwnerGroup, 0660}},
  };
  ForEachRow(cases, [&](const Case& c) {
    SCOPED_TRACE(c.name);
    const fs::path file = m_dir / c.name;
    WriteRaw(c.name, "old");
    ASSERT_EQ(::chown(file.c_str(), kOwner, kOwnerGroup), 0);
    ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
    const std::string said = c.byMember ? RunAs(kMember, kMemberGroup, {kOwnerGroup}, [&] {
                                            return SaveAnswer(file, "new");
                                          }).said
                                        : SaveAnswer(file, "new");
    EXPECT_EQ(said, "saved");
    EXPECT_EQ(ReadRaw(c.name), "new");
    EXPECT_EQ(OwnerOf(file), c.after);
  });
  EXPECT_EQ(Names(), (std::set<std::string>{"private.qfb", "setgid.qfb", "shared.qfb"}));
}

// The read-only check's second half: a file whose mode lets someone write it
// but not this user (another user's file, or the owner's own file that only
// its group may write) is refused for writing and by a save, which would
// rename over it in a folder this user may write; a file this user may write
// beside it is saved. The superuser may write any file, so this runs as
// another user.
TEST_F(FileTest, FilesThisUserMayNotWriteAreRefusedAsReadOnly) {
  using namespace anotheruser;
  // Each line: the file, its owner and mode, and whether the user may write it.
  struct Case {
    const char* name;
    uid_t owner;
    unsigned mode;
    bool mayWrite;
  } cases[] = {
      {"theirs.qfb", 0, 0644, false},
      {"group-only.qfb", kOwner, 0464, false},
      {"own.qfb", kOwner, 0644, true},
  };
  auto answers = [&](const Case& c) {
    const fs::path file = m_dir / c.name;
    CFile f;
    CFileException e;
    std::string opened = f.Open(CString::FromUtf8(file.string()), CFile::modeWrite, &e) ? "opened"
                         : e.m_cause == CFileException::readOnly                      ? "read-only"
                                                                                        : "refused";
    return opened + " / " + SaveAnswer(file, "new");
  };
  auto expected = [&](const Case& c) {
    return c.mayWrite ? std::string("opened / saved")
                      : "read-only / \"" + (m_dir / c.name).string() + "\" cannot be written: it is read-only.";
  };
  if (!CanSwitch()) {
    // Not the superuser: only this user's own file that its group alone may write.
    WriteRaw("group-only.qfb", "old");
    ASSERT_EQ(::chmod((m_dir / "group-only.qfb").c_str(), 0464), 0);
    EXPECT_EQ(answers(cases[1]), expected(cases[1]));
    EXPECT_EQ(ReadRaw("group-only.qfb"), "old");
    GTEST_SKIP() << "not run as the superuser: another user's file was not checked";
  }
  fs::permissions(m_dir, fs::perms::all);   // the rename would be allowed
  ForEachRow(cases, [&](const Case& c) {
    WriteRaw(c.name, "old");
    ASSERT_EQ(::chown((m_dir / c.name).c_str(), c.owner, c.owner ? kOwnerGroup : 0), 0);
    ASSERT_EQ(::chmod((m_dir / c.name).c_str(), c.mode), 0);
  });
  ForEachRow(cases, [&](const Case& c) {
    SCOPED_TRACE(c.name);
    const Owner before = OwnerOf(m_dir / c.name);
    const Result r = RunAs(kOwner, kOwnerGroup, {}, [&] { return answers(c); });
    ASSERT_TRUE(r.ran);
    EXPECT_EQ(r.said, expected(c));
    EXPECT_EQ(ReadRaw(c.name), c.mayWrite ? "new" : "old");
    EXPECT_EQ(OwnerOf(m_dir / c.name), before);
  });
  EXPECT_EQ(Names().size(), std::size(cases));

  // A folder this user may not write: a new file, and one that anyone may
  // write, cannot be saved there, and the message names the folder.
  fs::create_directory(m_dir / "closed");
  fs::permissions(m_dir / "closed", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                        fs::perms::others_read | fs::perms::others_exec);
  std::ofstream(m_dir / "closed" / "open.qfb") << "old";
  fs::permissions(m_dir / "closed" / "open.qfb", fs::perms::all);
  for (const char* name : {"new.qfb", "open.qfb"}) {
    SCOPED_TRACE(name);
    const fs::path file = m_dir / "closed" / name;
    const Result r = RunAs(kOwner, kOwnerGroup, {}, [&] { return SaveAnswer(file, "new"); });
    EXPECT_EQ(r.said, "\"" + file.string() + "\" cannot be written: the folder \"" + (m_dir / "closed").string() +
                          "\" may not be written.");
  }
  EXPECT_EQ(ReadRaw("closed/open.qfb"), "old");
  EXPECT_FALSE(fs::exists(m_dir / "closed" / "new.qfb"));
}

// A shared folder that everybody may write into and where only a file's
// owner may replace or remove it (as /tmp): another user's file there that
// this user may write cannot be replaced by a save, and the message says
// why (the file is another user's), not that the folder may not be
// written; a new file and the user's own are saved there.
TEST_F(FileTest, ASaveOverAnotherUsersFileInASharedFolderNamesTheRealReason) {
  using namespace anotheruser;
  if (!CanSwitch()) GTEST_SKIP() << "not run as the superuser: no file of another user can be made here";
  fs::permissions(m_dir, fs::perms::all);
  const fs::path shared = m_dir / "shared";
  fs::create_directory(shared);
  fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
  struct Case {
    const char* name;
    uid_t owner;
    const char* said;   // empty: the message below
  } cases[] = {{"theirs.qfb", kMember, ""}, {"own.qfb", kOwner, "saved"}, {"new.qfb", 0, "saved"}};
  ForEachRow(cases, [&](const Case& c) {
    if (!c.owner) return;
    std::ofstream(shared / c.name) << "old";
    ASSERT_EQ(::chown((shared / c.name).c_str(), c.owner, kOwnerGroup), 0);
    ASSERT_EQ(::chmod((shared / c.name).c_str(), 0666), 0);
  });
  ForEachRow(cases, [&](const Case& c) {
    SCOPED_TRACE(c.name);
    const fs::path file = shared / c.name;
    const Result r = RunAs(kOwner, kOwnerGroup, {}, [&] { return SaveAnswer(file, "new"); });
    ASSERT_TRUE(r.ran);
    EXPECT_EQ(r.said, *c.said ? std::string(c.said)
                              : "\"" + file.string() + "\" cannot be written: it is another user's file, and in the folder \"" +
                                    shared.string() + "\" only a file's owner may replace it.");
    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), *c.said ? "new" : "old");
  });
  EXPECT_EQ(std::distance(fs::directory_iterator(shared), {}), 3) << "a temporary file was left";
}

// The program's short-lived files (undo steps, the print snapshot) are made
// anew: where anything is under the name already (a link to a file of the
// user's, a link to nowhere, a file or a hard link put there), nothing is
// written, through the name or into it; where nothing is, the file is made
// for its user alone.
TEST_F(FileTest, ANewFileIsNeverWrittenThroughALinkNorIntoAFileThere) {
  WriteRaw("private.txt", "kept");
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> plant;
  } cases[] = {
      {"a link to a file", [&](const fs::path& p) { fs::create_symlink(m_dir / "private.txt", p); }},
      {"a link to nowhere", [&](const fs::path& p) { fs::create_symlink(m_dir / "made-through-link", p); }},
      {"a file", [&](const fs::path& p) { std::ofstream(p) << "theirs"; }},
      {"a hard link", [&](const fs::path& p) { fs::create_hard_link(m_dir / "private.txt", p); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path planted = m_dir / "123.bmp";
    fs::remove(planted);
    c.plant(planted);
    const std::string before = ReadRaw("123.bmp");
    EXPECT_EQ(CauseOf([&] { CNewFile f(CString::FromUtf8(planted.string())); f.Write("new", 3); f.Close(); }),
              CFileException::ErrnoToCause(EEXIST));
    EXPECT_EQ(ReadRaw("private.txt"), "kept");
    EXPECT_EQ(ReadRaw("123.bmp"), before);
    EXPECT_FALSE(fs::exists(m_dir / "made-through-link"));
  }
  fs::remove(m_dir / "123.bmp");
  {
    CNewFile f(Path("123.bmp"));
    f.Write("new", 3);
    f.Close();
  }
  EXPECT_EQ(ReadRaw("123.bmp"), "new");
  EXPECT_EQ(fs::status(m_dir / "123.bmp").permissions(), fs::perms::owner_read | fs::perms::owner_write);
}
