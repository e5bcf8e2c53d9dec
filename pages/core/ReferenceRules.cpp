/*
 * Reads block numbers out of combo entries and finds an entry by its number.
 */
#include "pages/core/ReferenceRules.h"

namespace pagerules {

int ParseReferenceEntry(const CString& strEntry) {
  const int nLength = strEntry.GetLength();
  if (nLength < 2 || strEntry[0] != u'B' || strEntry[1] < u'0' || strEntry[1] > u'9') return -1;
  long long n = 0;
  // The bound on n ends the loop before a long digit run can overflow; such a number then yields
  // -1.
  for (int i = 1; i < nLength && strEntry[i] >= u'0' && strEntry[i] <= u'9' && n <= 0xFFFFFF; ++i)
    n = n * 10 + (strEntry[i] - u'0');
  return n > 0xFFFFFF ? -1 : static_cast<int>(n);
}

int FindReferenceEntry(const std::vector<CString>& entries, int nNumber) {
  // Without this, -1 would match the first entry that fails to parse.
  if (nNumber < 0) return -1;
  for (size_t i = 0; i < entries.size(); ++i)
    if (ParseReferenceEntry(entries[i]) == nNumber) return static_cast<int>(i);
  return -1;
}

}  // namespace pagerules
