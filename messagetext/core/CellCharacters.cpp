#include "messagetext/core/CellCharacters.h"

#include <string>

#include "platform/core/CodePage.h"
#include "shell/core/TextClass.h"

namespace {

constexpr struct {
  WCHAR ch;
  int nCode;
} kSpecialChars[] = {
    {0x20AC, 14}, {0x2109, 15}, {0x25BA, 16}, {0x25C4, 17}, {0x25BC, 18},
    {0x25B2, 19}, {0x00B1, 20}, {0x2103, 21}, {0x2551, 22}, {0x25A0, 23},
};

}  // namespace

int SpecialCharCode(WCHAR ch) {
  for (const auto& s : kSpecialChars)
    if (s.ch == ch) return s.nCode;
  return 0;
}

WCHAR SpecialCharOfCode(int nCode) {
  for (const auto& s : kSpecialChars)
    if (s.nCode == nCode) return s.ch;
  return 0;
}

namespace {

bool IsChineseSet(int nCharSet) { return nCharSet == 0 || nCharSet == 1; }

}  // namespace

bool MessageSetCarries(int nCharSet, char16_t ch) {
  if (ch < 0x20 || ch == 0x7F) return false;
  if (ch < 0x80 || SpecialCharCode(ch)) return true;
  // The page's grid takes the letters of the set's kind only.
  if (ClassifyTextChar(ch) != (IsChineseSet(nCharSet) ? TEXT_CLASS_CJK : TEXT_CLASS_LETTER)) return false;
  if (!IsChineseSet(nCharSet)) return true;
  const UINT nCodePage = nCharSet == 0 ? 936 : 950;
  const std::string bytes = WideToCodePage(nCodePage, std::u16string_view(&ch, 1));
  return bytes.size() == 2 && CodePageToWide(nCodePage, bytes) == CString(ch);
}

bool MessageSetTakesTwoCells(int nCharSet, char16_t ch) {
  return IsChineseSet(nCharSet) && ch >= 0x80 && !SpecialCharCode(ch) && MessageSetCarries(nCharSet, ch);
}

bool OnOffTextCarries(char16_t ch) { return ch > 0 && ch <= 0xFF; }
