/*
 * Supplies the page of the one-parameter word blocks with the bounds, digit count, title and
 * fallback constant for a type code. The numeric bounds come from pageranges, and the switch adds
 * only what the page displays or stores.
 */
#include "pages/core/MaxMinRules.h"

#include <algorithm>

#include "blocks/PageRanges.h"

namespace pagerules {

MaxMinRange MaxMinRangeOf(int nType) {
  const pageranges::WordParamRange r = pageranges::WordParamRangeOf(nType);
  switch (nType) {
    case 821: return {r.nLow, r.nHigh, 1, FALSE, nullptr, 0};
    case 834:
    case 835: return {r.nLow, r.nHigh, 2, FALSE, u"Number of bit(s) of Rotation", 1};
    case 836:
    case 837: return {r.nLow, r.nHigh, 2, FALSE, u"Number of bit(s) of Shift", 1};
    case 854: return {r.nLow, r.nHigh, 2, FALSE, u"Bit Position:", 0};
    case 862:
    case 863: return {r.nLow, r.nHigh, 5, TRUE, u"Base", 10};
    // Also serves 846 and unlisted codes.
    default: return {r.nLow, r.nHigh, 5, FALSE, u"Base", 1};
  }
}

int ClampMaxMinParam(int nType, int nValue) {
  // std::clamp needs nLow no greater than nHigh. Clamping does not remove a zero lying inside the
  // range, so MaxMinParamAccepted has to be asked separately.
  const MaxMinRange r = MaxMinRangeOf(nType);
  return std::clamp(nValue, r.nLow, r.nHigh);
}

BOOL MaxMinParamAccepted(int nType, int nValue) { return pageranges::WordParamTakesZero(nType) || nValue != 0; }

const char16_t* MaxMinHintSuffix(int nType) { return nType == 862 ? u" and <> 0" : u""; }

}  // namespace pagerules
