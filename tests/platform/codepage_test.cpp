#include <gtest/gtest.h>

#include <string>

#include "platform/core/CodePage.h"

TEST(CodePage, ConvertsBothWaysInEachCodePage) {
  struct Case {
    UINT cp;
    const char16_t* text;
    std::string bytes;
  };
  const Case cases[] = {
      {936, u"\u4E2D\u6587", "\xD6\xD0\xCE\xC4"},
      {0, u"\u4E2D\u6587", "\xD6\xD0\xCE\xC4"},  // the default code page is 936
      {936, u"A1 \u20AC", "A1 \x80"},            // the Windows euro sign of 936
      {950, u"\u4E2D\u6587", "\xA4\xA4\xA4\xE5"},
      {1252, u"caf\u00E9 \u20AC", "caf\xE9 \x80"},
      {65001, u"\u4E2D\U0001F600", "\xE4\xB8\xAD\xF0\x9F\x98\x80"},
      {936, u"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WideToCodePage(c.cp, c.text), c.bytes) << c.cp;
    EXPECT_EQ(CodePageToWide(c.cp, c.bytes), CString(c.text)) << c.cp;
  }
}

TEST(CodePage, BadInputGivesReplacementCharacters) {
  struct Decode {
    UINT cp;
    std::string bytes;
    const char16_t* want;
  };
  const Decode decodes[] = {
      {936, "A\xD6", u"A\uFFFD"},              // lead byte at the end
      {936, "\x81\x20Z", u"\uFFFD Z"},          // bad trail byte: resynchronises
      {936, "\xFF\xD6\xD0", u"\uFFFD\u4E2D"},  // byte that is never valid
      {950, "\xA4", u"\uFFFD"},
      {65001, "a\xC0\xAF" "b", u"a\uFFFD\uFFFD" "b"},
  };
  for (const auto& d : decodes) EXPECT_EQ(CodePageToWide(d.cp, d.bytes), CString(d.want)) << d.bytes;

  BOOL used = FALSE;
  EXPECT_EQ(WideToCodePage(1252, u"a\u4E2Db", '?', &used), "a?b");
  EXPECT_TRUE(used);
  EXPECT_EQ(WideToCodePage(936, u"\U0001F600x", '#', &used), "#x");  // a surrogate pair is one character
  EXPECT_TRUE(used);
  EXPECT_EQ(WideToCodePage(936, std::u16string_view(u"\xD800z\xDC00", 3)), "?z?");  // lone surrogates
  EXPECT_EQ(WideToCodePage(950, u"\u4E2D", '?', &used), "\xA4\xA4");
  EXPECT_FALSE(used);
}

TEST(CodePage, Win32CallingRules) {
  // Length -1 converts up to and including the NUL; size 0 asks for the size.
  const char* gbk = "\xD6\xD0\xCE\xC4";
  EXPECT_EQ(MultiByteToWideChar(936, 0, gbk, -1, nullptr, 0), 3);
  char16_t wide[8] = {1, 1, 1, 1, 1, 1, 1, 1};
  EXPECT_EQ(MultiByteToWideChar(936, 0, gbk, -1, wide, 8), 3);
  EXPECT_EQ(std::u16string(wide), u"\u4E2D\u6587");
  EXPECT_EQ(MultiByteToWideChar(936, 0, gbk, 2, wide, 8), 1);
  EXPECT_EQ(MultiByteToWideChar(936, 0, gbk, -1, wide, 2), 0);  // too small
  EXPECT_EQ(MultiByteToWideChar(936, 0, gbk, 0, wide, 8), 0);
  EXPECT_EQ(MultiByteToWideChar(936, 0, nullptr, -1, wide, 8), 0);
  EXPECT_EQ(MultiByteToWideChar(437, 0, gbk, -1, wide, 8), 0);  // unsupported code page

  char bytes[8] = {};
  BOOL used = TRUE;
  EXPECT_EQ(WideCharToMultiByte(950, 0, u"\u4E2D\u6587", -1, nullptr, 0, nullptr, nullptr), 5);
  EXPECT_EQ(WideCharToMultiByte(950, 0, u"\u4E2D\u6587", -1, bytes, 8, nullptr, &used), 5);
  EXPECT_STREQ(bytes, "\xA4\xA4\xA4\xE5");
  EXPECT_FALSE(used);
  EXPECT_EQ(WideCharToMultiByte(936, 0, u"\u00E9", 1, bytes, 8, "*", &used), 2);  // GBK has e-acute
  EXPECT_EQ(WideCharToMultiByte(936, 0, u"\u0E01", 1, bytes, 8, "*", &used), 1);  // Thai: not in GBK
  EXPECT_EQ(bytes[0], '*');
  EXPECT_TRUE(used);
  EXPECT_EQ(WideCharToMultiByte(936, 0, u"\u4E2D", 1, bytes, 1, nullptr, nullptr), 0);  // too small
}
