// The rules of the one-parameter word blocks' page (max/min, rotations,
// shifts, random number, word to bit, modulo and remainder): the range, the
// digits and the group title of each type, the typed value held to the range,
// the zero a modulo refuses and the constant a referenced parameter keeps.
#pragma once

#include "platform/core/Core.h"

namespace pagerules {

struct MaxMinRange {
  int nLow;
  int nHigh;
  int nWholeDigits;
  BOOL bNegative;
  const char16_t* pszTitle;  // the parameter group's title (NULL: the template's "Mode")
  int nConstantAtRef;        // the parameter a referenced block stores
};
// The page's settings of a type; the random number's for a type the page
// does not serve.
MaxMinRange MaxMinRangeOf(int nType);
// A typed value held to the type's range.
int ClampMaxMinParam(int nType, int nValue);
// FALSE for a parameter OK and Apply refuse (a modulo's base 0).
BOOL MaxMinParamAccepted(int nType, int nValue);
// The bounds of the balloon hint and what follows them (" and <> 0" for the
// modulo).
const char16_t* MaxMinHintSuffix(int nType);
// Whether the type keeps the max/min mode texts, its reset option and its
// retentivity (the max/min block alone).
inline BOOL HasMaxMinOptions(int nType) { return nType == 821; }
// Whether the type stores the reset option and retentivity the page shows
// (every type but the random number, which has neither).
inline BOOL KeepsMaxMinOptions(int nType) { return nType != 846; }

}  // namespace pagerules
