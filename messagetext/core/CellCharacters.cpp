#include "messagetext/core/CellCharacters.h"

#include <algorithm>
#include <array>
#include <atomic>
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

// Below the lowest special character (past every plain one), none is searched for.
constexpr WCHAR kLowestSpecialChar = 0x00B1;
static_assert(kLowestSpecialChar >= 0x80);  // no plain character is a special one
static_assert(std::ranges::all_of(kSpecialChars, [](const auto& s) { return s.ch >= kLowestSpecialChar; }));

}  // namespace

int SpecialCharCode(WCHAR ch) {
  if (ch < kLowestSpecialChar) return 0;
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
  if (IsPlainCellCharacter(ch)) return true;
  if (ch < 0x80) return false;  // the other control characters and Delete
  if (SpecialCharCode(ch)) return true;
  // The page's grid takes the letters of the set's kind only.
  if (ClassifyTextChar(ch) != (IsChineseSet(nCharSet) ? TEXT_CLASS_CJK : TEXT_CLASS_LETTER)) return false;
  if (!IsChineseSet(nCharSet)) return true;
  // What each Chinese set's code page answers for a character, asked once:
  // 0 not asked yet, 1 carried, 2 not.
  static std::array<std::atomic<unsigned char>, 2 * 0x10000> s_answers{};
  std::atomic<unsigned char>& answer = s_answers[static_cast<size_t>(nCharSet) * 0x10000 + ch];
  unsigned char n = answer.load(std::memory_order_relaxed);
  if (n == 0) {
    const UINT nCodePage = nCharSet == 0 ? 936 : 950;
    const std::string bytes = WideToCodePage(nCodePage, std::u16string_view(&ch, 1));
    n = bytes.size() == 2 && CodePageToWide(nCodePage, bytes) == CString(ch) ? 1 : 2;
    answer.store(n, std::memory_order_relaxed);
  }
  return n == 1;
}

bool MessageSetTakesTwoCells(int nCharSet, char16_t ch) {
  return IsChineseSet(nCharSet) && ch >= 0x80 && !SpecialCharCode(ch) && MessageSetCarries(nCharSet, ch);
}

