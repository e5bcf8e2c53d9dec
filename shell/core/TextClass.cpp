/*
 * Sorts one UTF-16 code unit into a text class by scanning two tables of ranges, the CJK table
 * first; whatever neither table holds is TEXT_CLASS_OTHER.
 */
#include "shell/core/TextClass.h"

namespace {

struct Range {
  char16_t first, last;
};

constexpr Range kCjk[] = {{0x3105, 0x3129}, {0x32A3, 0x32A3}, {0x4E00, 0x9FA5}};
constexpr Range kLetters[] = {{0x00A0, 0x017F}, {0x01A0, 0x01CF}, {0x01F0, 0x01FF}, {0x0210, 0x021F},
                              {0x0370, 0x03CF}, {0x0400, 0x045F}, {0x0490, 0x04FF}, {0x0590, 0x05FF},
                              {0x0E00, 0x0E5F}, {0x1EA0, 0x1EFF}};

// Both ends count, so {0x32A3, 0x32A3} matches exactly one character.
template <size_t N>
bool InAny(char16_t ch, const Range (&ranges)[N]) {
  for (const Range& r : ranges)
    if (ch >= r.first && ch <= r.last) return true;
  return false;
}

}  // namespace

int ClassifyTextChar(char16_t ch) {
  if (InAny(ch, kCjk)) return TEXT_CLASS_CJK;
  if (InAny(ch, kLetters)) return TEXT_CLASS_LETTER;
  return TEXT_CLASS_OTHER;
}
