// The profile file's text: what is read, what is written, and values that
// cannot be stored on a line.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>

#include "platform/core/IniFile.h"
#include "support/files/NamesThatAreNoFile.h"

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
  char dir[] = "/tmp/ini_file_test_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::vector<nofile::Name> names = nofile::Make(dir, ".ini");
  ASSERT_GE(names.size(), 3u);
  {
    nofile::PipeWatchdog watchdog(nofile::PipesOf(names), 5000);
    for (const nofile::Name& n : names) {
      SCOPED_TRACE(n.kind);
      EXPECT_TRUE(ReadIni(n.path.string()).empty());
      EXPECT_FALSE(WriteIni(n.path.string(), {{"A", {{"x", "1"}}}}));
      struct stat st;
      ASSERT_EQ(::lstat(n.path.c_str(), &st), 0);
      EXPECT_FALSE(S_ISREG(st.st_mode));
    }
    EXPECT_FALSE(watchdog.TimedOut()) << "reading waited on the named pipe";
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
