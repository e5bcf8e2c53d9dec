/*
 * Supplies the standard pre-warning values of a time index, tests typed values against them, and
 * picks the key and text that label a pre-warning time.
 */
#include "pages/core/StairwayRules.h"

namespace pagerules {

StandardWarning StandardWarningOf(int nIndex) { return nIndex == 2 ? StandardWarning{75, 5} : StandardWarning{15, 1}; }

BOOL IsStandardWarning(int nIndex, int nWarnMinor, int nWarnMajor, int nPeriodMinor, int nPeriodMajor) {
  return IsWarning(StandardWarningOf(nIndex), nWarnMinor, nWarnMajor, nPeriodMinor, nPeriodMajor);
}

BOOL IsWarning(const StandardWarning& s, int nWarnMinor, int nWarnMajor, int nPeriodMinor, int nPeriodMajor) {
  // The standards hold minor parts only, so a nonzero major part fails at once: 0:15 matches index
  // 0, 1:15 does not.
  return nWarnMajor == 0 && nPeriodMajor == 0 && nWarnMinor == s.nWarnMinor && nPeriodMinor == s.nPeriodMinor;
}

BOOL WarningUnitLabel(int nIndex, BOOL bReferenced, WORD* pKey, const char16_t** ppszEnglish) {
  static const WORD kBaseKeys[3] = {1245, 171, 172};
  static const char16_t* const kBases[3] = {u"Hours(h:m)", u"Minutes(m:s)", u"Seconds(s:1/100s)"};
  static const WORD kUnitKeys[3] = {173, 174, 1212};
  static const char16_t* const kUnits[3] = {u"Minutes", u"Seconds", u"MilliSeconds"};
  // Refused before the outputs are written, so the caller's variables keep their values.
  if (nIndex < 0 || nIndex > 2) return FALSE;
  *pKey = bReferenced ? kUnitKeys[nIndex] : kBaseKeys[nIndex];
  *ppszEnglish = bReferenced ? kUnits[nIndex] : kBases[nIndex];
  return TRUE;
}

}  // namespace pagerules
