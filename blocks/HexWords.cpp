/*
 * Converts between numbers and hexadecimal text; both readers judge characters through the same
 * digit lookup, but HexValue passes over what is no digit while IsHexWordText rejects the text.
 */
#include "blocks/HexWords.h"

namespace hexwords {

namespace {

// The value of a hexadecimal digit in either case; -1 for any other character.
int DigitOf(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

}  // namespace

WORD HexValue(const CString& strText) {
  unsigned nValue = 0;
  const int n = strText.GetLength();
  for (int i = 0; i < n && i < 4; ++i) {
    const int d = DigitOf(strText[n - 1 - i]);
    // A character that is no digit still takes up its position: "1G2" gives 0x102.
    if (d > 0) nValue |= static_cast<unsigned>(d) << (4 * i);
  }
  return static_cast<WORD>(nValue);
}

BOOL IsHexWordText(const CString& strText, int nDigits) {
  const int n = strText.GetLength();
  if (n > nDigits) return FALSE;
  for (int i = 0; i < n; ++i)
    if (DigitOf(strText[i]) < 0) return FALSE;
  return TRUE;
}

CString HexText(unsigned nValue, int nDigits) {
  // nDigits is a minimum width, not a limit: 0x12345 with 4 digits gives "12345".
  return nDigits > 0 ? CString::Formatted(u"%0*X", nDigits, nValue) : CString::Formatted(u"%X", nValue);
}

}  // namespace hexwords
