/*
 * Reads the last four characters of a text as a hexadecimal word, and writes numbers as upper-case
 * hexadecimal.
 */
#include "pages/core/HexRules.h"

namespace pagerules {

WORD HexValue(const CString& strText) {
  unsigned nValue = 0;
  const int n = strText.GetLength();
  for (int i = 0; i < n && i < 4; ++i) {
    const char16_t c = strText[n - 1 - i];
    // A character that is no hex digit counts as 0 in its place.
    unsigned d = 0;
    if (c >= u'0' && c <= u'9') d = static_cast<unsigned>(c - u'0');
    else if (c >= u'A' && c <= u'F') d = static_cast<unsigned>(c - u'A' + 10);
    else if (c >= u'a' && c <= u'f') d = static_cast<unsigned>(c - u'a' + 10);
    // "1F" gives 15, then 15 | 1 << 4 = 31.
    nValue |= d << (4 * i);
  }
  return static_cast<WORD>(nValue);
}

CString HexText(unsigned nValue, int nDigits) {
  return nDigits > 0 ? CString::Formatted(u"%0*X", nDigits, nValue) : CString::Formatted(u"%X", nValue);
}

}  // namespace pagerules
