/*
 * Replaces a stored year outside the offered range; the signed comparison catches negative years
 * as well.
 */
#include "pages/core/YearlyRules.h"

namespace pagerules {

UINT ShownYear(int nStored, UINT nDefault) {
  return nStored >= static_cast<int>(kFirstYear) && nStored <= static_cast<int>(kLastYear) ? static_cast<UINT>(nStored)
                                                                                         : nDefault;
}

}  // namespace pagerules
