// The language file as the program writes it (UTF-16LE) and as a user may
// have edited it (UTF-8).
#include <gtest/gtest.h>

#include <string>

#include "shell/core/AppGlobals.h"
#include "shell/core/LanguageSetting.h"

namespace {

// Checks that LanguageFromSettingsBytes reads the same language from UTF-16LE and UTF-8 bytes,
// with or without a byte-order mark, and answers English when the bytes are empty, too short or
// cut before the name. Utf16 makes the two-byte form by adding a zero byte after each character,
// which is right for ASCII only.
std::string Utf16(const std::string& ascii, bool bom = false) {
  std::string out = bom ? std::string("\xFF\xFE", 2) : std::string();
  for (char c : ascii) {
    out += c;
    out += '\0';
  }
  return out;
}

TEST(LanguageSetting, ReadsTheWrittenFormAndAUsersUtf8Edit) {
  // The UTF-8 row with a NUL gives its length, since a plain literal would end there: 9 bytes of
  // "language=", the NUL and 5 of "zh_CN" make 15.
  struct Case {
    const char* what;
    std::string bytes;
    int language;
  } cases[] = {
      {"UTF-16LE as written", Utf16("language=zh_CN\n"), UI_LANGUAGE_CHINESE},
      {"UTF-16LE English", Utf16("language=en_US\n"), UI_LANGUAGE_ENGLISH},
      {"UTF-16LE with a byte-order mark", Utf16("language=zh_CN\r\n", true), UI_LANGUAGE_CHINESE},
      {"UTF-8", "language=zh_CN\n", UI_LANGUAGE_CHINESE},
      {"UTF-8 without a line end", "language=zh_CN", UI_LANGUAGE_CHINESE},
      {"UTF-8 with a byte-order mark and CRLF", "\xEF\xBB\xBFlanguage=zh_CN\r\n", UI_LANGUAGE_CHINESE},
      {"UTF-8 English", "language=en_US\n", UI_LANGUAGE_ENGLISH},
      {"UTF-8 cut by a NUL before the name", std::string("language=\0zh_CN", 15), UI_LANGUAGE_ENGLISH},
      {"UTF-16LE cut by a NUL unit", Utf16("language=") + std::string(2, '\0') + Utf16("zh_CN"), UI_LANGUAGE_ENGLISH},
      {"empty", "", UI_LANGUAGE_ENGLISH},
      {"one byte", "z", UI_LANGUAGE_ENGLISH},
  };
  for (const Case& c : cases) EXPECT_EQ(LanguageFromSettingsBytes(c.bytes), c.language) << c.what;
}

}  // namespace
