/*
 * Widens the bytes to code units and searches them for the Chinese locale name; a text without it,
 * even an empty one, means English.
 */
#include "shell/core/LanguageSetting.h"

#include "shell/core/AppGlobals.h"

int LanguageFromSettingsBytes(const std::string& bytes) {
  std::u16string text;
  // An ASCII letter has a zero high byte in UTF-16LE ("l" is 6C 00), which reveals the encoding
  // without a byte-order mark.
  const bool utf16 = bytes.size() >= 2 && ((static_cast<unsigned char>(bytes[0]) == 0xFF &&
                                            static_cast<unsigned char>(bytes[1]) == 0xFE) ||
                                           bytes[1] == '\0');
  if (utf16) {
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
      const char16_t c = static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                               (static_cast<unsigned char>(bytes[i + 1]) << 8));
      if (c == 0) break;
      text += c;
    }
  } else {
    // The name is ASCII: every other byte of UTF-8 stands for itself.
    for (char b : bytes) {
      if (b == '\0') break;
      text += static_cast<char16_t>(static_cast<unsigned char>(b));
    }
  }
  return text.find(u"zh_CN") != std::u16string::npos ? UI_LANGUAGE_CHINESE : UI_LANGUAGE_ENGLISH;
}
