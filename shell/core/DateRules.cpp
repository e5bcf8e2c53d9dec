/*
 * Answers date questions from month lengths alone, without a year; the caller decides whether
 * February 29 counts.
 */
#include "shell/core/DateRules.h"

namespace daterules {

// A month outside 1 to 12 also gives 31, so IsDayOfMonth checks the month itself.
int MonthDays(int nMonth, BOOL bAllowDay29) {
  switch (nMonth) {
    case 2: return bAllowDay29 ? 29 : 28;
    case 4: case 6: case 9: case 11: return 30;
    default: return 31;
  }
}

BOOL IsDayOfMonth(int nMonth, int nDay, BOOL bAllowDay29) {
  return nMonth >= 1 && nMonth <= 12 && nDay >= 1 && nDay <= MonthDays(nMonth, bAllowDay29);
}

BOOL DayButtonEnabled(int nMonth, int nChosenDay, int nButton, BOOL bAllowDay29) {
  return nButton == nChosenDay || IsDayOfMonth(nMonth, nButton, bAllowDay29);
}

CString DateButtonText(int n, BOOL bChosen) { return CString::Formatted(bChosen ? u"%d*" : u"%d", n); }

}  // namespace daterules
