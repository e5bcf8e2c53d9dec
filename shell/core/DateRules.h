// The rules of the date selection dialog: the days of a month, which day
// buttons take a click, whether a date may be taken, and the mark of the
// chosen month and day.
#pragma once

#include "platform/core/Core.h"

namespace daterules {

// The days of month 1..12: February has 29 when bAllowDay29, else 28.
int MonthDays(int nMonth, BOOL bAllowDay29);
// TRUE when the day is a day of the month.
BOOL IsDayOfMonth(int nMonth, int nDay, BOOL bAllowDay29);
// Day button nButton (1..31) takes a click when it is a day of the month or
// the chosen day (which stays reachable while OK is refused).
BOOL DayButtonEnabled(int nMonth, int nChosenDay, int nButton, BOOL bAllowDay29);
// A month or day button's text: "%d", chosen "%d*".
CString DateButtonText(int n, BOOL bChosen);

}  // namespace daterules
