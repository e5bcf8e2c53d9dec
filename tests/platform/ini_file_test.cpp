// The profile file's text: what is read, what is written, and values that
// cannot be stored on a line.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/core/IniFile.h"
#include "support/process/Environment.h"
#include "support/files/NamesThatAreNoFile.h"
#include "support/table/Rows.h"

namespace {

TEST(IniFile, ReadsSectionsEntriesAndSkipsTheRest) {
  const IniData d = ParseIni("stray=1\n; note\n[A]\r\nx=1\r\r\nno equals\ny==2\n\n[B\nz=\n");
  const IniData expected = {{"A", {{"x", "1"}, {"y", "=2"}}}, {"B", {{"z", ""}}}};
  EXPECT_EQ(d, expected);
}

TEST(IniFile, WhatIsWrittenReadsBackAndLineBreaksAreNotStored) {
  IniData d = {{"Recent File List", {{"File1", "/a b/c.qfb"}, {"File2", "x\ry"}}}, {"Empty", {}}};
  EXPECT_EQ(ParseIni(FormatIni(d)), d);
  EXPECT_FALSE(IniTextFits("a\nb"));
  EXPECT_FALSE(IniTextFits("ab\r"));
  EXPECT_TRUE(IniTextFits("a\rb"));
  // A value that would break its line is left out, not spread over two lines.
  d[0].second.push_back({"File3", "/x\n[Injected]\nkey=1"});
  const IniData back = ParseIni(FormatIni(d));
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].second.size(), 2u);
}

// A profile that is a named pipe (or a folder, a device, a socket) reads as
// empty at once (reading a pipe waited for a writer for ever, at the
// program's start) and is not replaced by a write.
TEST(IniFile, ANameThatIsNoFileReadsAsEmptyAtOnceAndStays) {
  const std::string dir = environment::MakeTestFolder("ini_file_test");
  const std::vector<nofile::Name> names = nofile::Make(dir, ".ini");
  ASSERT_GE(names.size(), 3u);
  {
    nofile::PipeWatchdog watchdog(nofile::PipesOf(names), 5000);
    ForEachRow(names, [&](const nofile::Name& n) {
      SCOPED_TRACE(n.kind);
      EXPECT_TRUE(ReadIni(n.path.string()).empty());
      EXPECT_FALSE(WriteIni(n.path.string(), {{"A", {{"x", "1"}}}}));
      struct stat st;
      ASSERT_EQ(::lstat(n.path.c_str(), &st), 0);
      EXPECT_FALSE(S_ISREG(st.st_mode));
    });
    EXPECT_FALSE(watchdog.TimedOut()) << "reading waited on the named pipe";
  }
  std::filesystem::remove_all(dir);
}

// A profile nobody may write is kept as it is, bytes and mode, and the
// write says why; one that is replaced keeps its mode (a private profile
// came back readable by everyone), and nothing is left beside it.
TEST(IniFile, AReadOnlyProfileIsKeptAndAReplacedOneKeepsItsMode) {
  const std::string dir = environment::MakeTestFolder("ini_file_test");
  const std::filesystem::path folder = dir;
  const IniData data = {{"Recent File List", {{"File1", "/p/new.qfb"}}}};
  struct Case {
    const char* name;
    unsigned mode;
    bool written;
  } cases[] = {{"kept.ini", 0444, false}, {"private.ini", 0600, true}, {"shared.ini", 0664, true}};
  ForEachRow(cases, [&](const Case& c) {
    SCOPED_TRACE(c.name);
    const std::string path = (folder / c.name).string();
    std::ofstream(path) << "[Recent File List]\nFile1=/p/old.qfb\n";
    ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
    CString error;
    EXPECT_EQ(WriteIni(path, data, &error), c.written);
    EXPECT_EQ(error.ToUtf8(), c.written ? "" : "\"" + path + "\" cannot be written: it is read-only.");
    const IniData old = {{"Recent File List", {{"File1", "/p/old.qfb"}}}};
    EXPECT_EQ(ReadIni(path), c.written ? data : old);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.mode);
  });
  size_t files = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder)) ++files;
  EXPECT_EQ(files, std::size(cases));
  std::filesystem::remove_all(folder);
}

}  // namespace
