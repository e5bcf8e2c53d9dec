#include "pages/core/AnalogMathRules.h"

namespace pagerules {

CString MathValueCaption(int nType, int i) {
  if (nType == 816) return CString::Formatted(u"V%d(S1=%d;S2=%d)", i + 1, (i >> 1) & 1, i & 1);
  return CString::Formatted(u"V%d", i + 1);
}

void ChangeMathPriority(int (&priorities)[kMathOperators], int n, int nNew) {
  if (n < 0 || n >= kMathOperators) return;
  const int nOld = priorities[n];
  priorities[n] = nNew;
  for (int j = 0; j < kMathOperators; ++j)
    if (j != n && priorities[j] == nNew) {
      priorities[j] = nOld;
      return;
    }
}

void ShownMathPriorities(int (&priorities)[kMathOperators]) {
  int nSeen = 0;
  for (int p : priorities)
    if (p >= PRIORITY_L && p <= PRIORITY_H) nSeen |= 1 << p;
  if (nSeen == 7) return;
  priorities[0] = PRIORITY_H;
  priorities[1] = PRIORITY_M;
  priorities[2] = PRIORITY_L;
}

}  // namespace pagerules
