// The profile file's text: what is read, what is written, and values that
// cannot be stored on a line.
#include <gtest/gtest.h>

#include "platform/core/IniFile.h"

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

}  // namespace
