// The rules of the relay, shift register and word conversion page: the rows
// each type shows and the shift register indexes the list offers.
#pragma once

#include <vector>

#include "platform/core/Core.h"

namespace pagerules {

// Which rows a type shows: the R/S priority radios (pulse relay), the shift
// register bit (shift register), the retentivity (relays, shift register,
// trigger date time).
inline BOOL ShowsPriority(int nType) { return nType == 809; }
inline BOOL ShowsShiftBit(int nType) { return nType == 812; }
inline BOOL ShowsMiscRetentivity(int nType) { return nType == 808 || nType == 809 || nType == 812 || nType == 831; }
// Whether the page shows the current value box in simulation.
inline BOOL MiscHasValueBox(int nType) {
  return nType != 808 && nType != 809 && nType != 812 && nType != 860 && nType != 861;
}

// The shift register indexes the list of a shift register offers, in
// ascending order: those no other shift register of the program uses, and
// its own. nOwn is the edited block's index; others the other blocks' ones.
std::vector<int> FreeShiftIndexes(int nOwn, const std::vector<int>& others);

}  // namespace pagerules
