/*
 * Works out which of the four shift register indexes a block may choose.
 */
#include "pages/core/MiscRules.h"

namespace pagerules {

std::vector<int> FreeShiftIndexes(int nOwn, const std::vector<int>& others) {
  constexpr int kRegisters = 4;
  int slot[kRegisters] = {};
  for (int n : others)
    if (n >= 0 && n < kRegisters) slot[n] = 1;
  // Marked after the others, so the block's own index stays offered even when another block uses
  // it too.
  if (nOwn >= 0 && nOwn < kRegisters) slot[nOwn] = 2;
  std::vector<int> free;
  for (int n = 0; n < kRegisters; ++n)
    if (slot[n] != 1) free.push_back(n);
  return free;
}

}  // namespace pagerules
