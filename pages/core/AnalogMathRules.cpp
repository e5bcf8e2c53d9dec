/*
 * Builds the value group captions and keeps operator priorities distinct by swapping them.
 */
#include "pages/core/AnalogMathRules.h"

namespace pagerules {

CString MathValueCaption(int nType, int i) {
  if (nType == 816) return CString::Formatted(u"V%d(S1=%d;S2=%d)", i + 1, (i >> 1) & 1, i & 1);
  return CString::Formatted(u"V%d", i + 1);
}

void ChangeMathPriority(int (&priorities)[kMathOperators], int n, int nNew) {
  if (n < 0 || n >= kMathOperators) return;
  // Read before the overwrite, as the swap needs it: with H, M, L, choosing L for n = 0 gives L,
  // M, H.
  const int nOld = priorities[n];
  priorities[n] = nNew;
  for (int j = 0; j < kMathOperators; ++j)
    if (j != n && priorities[j] == nNew) {
      priorities[j] = nOld;
      return;
    }
}

}  // namespace pagerules
