// The PI controller page's rules: the preset parameter sets with their
// amplification KC and integration time TI, and the TI that switching the
// integration off stores.
#pragma once

#include "blocks/PageRanges.h"
#include "platform/core/Core.h"

namespace pagerules {

constexpr int kPiUserDefined = pageranges::kPiParamSetHigh;
constexpr int kPiParamSets = 7;
// The TI that stands for "integration off".
constexpr int kTiOffMinutes = 99, kTiOffSeconds = 59;
// The TI a block starts with, given again when the integration is switched
// on while the time held is the "off" time.
constexpr int kTiDefaultMinutes = 0, kTiDefaultSeconds = 30;
constexpr double kKcHigh = pageranges::kPiKcHigh;

struct PiPreset {
  const char16_t* pszName;
  double dKC;
  int nMinutes, nSeconds;
};
// The parameter set's name and values (0..5 presets, 6 "User defined", whose
// values are the user's).
PiPreset PiPresetOf(int nSet);
inline BOOL IsPiPreset(int nSet) { return nSet >= 0 && nSet < kPiUserDefined; }
inline BOOL IsTiOffTime(int nMinutes, int nSeconds) {
  return nMinutes == kTiOffMinutes && nSeconds == kTiOffSeconds;
}

}  // namespace pagerules
