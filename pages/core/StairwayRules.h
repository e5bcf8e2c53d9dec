// The stairway lighting switch's and the multiple function switch's
// pre-warning rules: the standard pre-warning time T! and period T!L of each
// time index, the test that finds them in typed values, and the unit label
// of a pre-warning time.
#pragma once

#include "platform/core/Core.h"

namespace pagerules {

struct StandardWarning {
  int nWarnMinor;    // T! minor (major 0)
  int nPeriodMinor;  // T!L minor (major 0)
};
// The standard values of a T time index: 15 and 1 under hours and minutes
// (and with no index), 75 and 5 under seconds.
StandardWarning StandardWarningOf(int nIndex);
// TRUE when T! and T!L are the given standard values.
BOOL IsWarning(const StandardWarning& s, int nWarnMinor, int nWarnMajor, int nPeriodMinor, int nPeriodMajor);
// The multiple function switch's standard values: no pre-warning, whatever
// the time index.
inline StandardWarning NoWarning(int) { return {0, 0}; }
// TRUE when T! and T!L are the standard values of the index.
BOOL IsStandardWarning(int nIndex, int nWarnMinor, int nWarnMajor, int nPeriodMinor, int nPeriodMajor);
// The unit label of a pre-warning time at the T time index: the reference
// unit's text when the time is referenced, the time base's otherwise (key
// into the Chinese map and English text); FALSE for an index outside 0..2.
BOOL WarningUnitLabel(int nIndex, BOOL bReferenced, WORD* pKey, const char16_t** ppszEnglish);

}  // namespace pagerules
