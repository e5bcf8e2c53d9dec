// The two-time timers' page rules: the captions of TH and TL by type, which
// types show the pulse cycles and the retentivity.
#pragma once

#include "platform/core/Core.h"

namespace pagerules {

struct Timer2Captions {
  WORD nKeyHigh, nKeyLow;  // Chinese map keys
  const char16_t* pszHigh;
  const char16_t* pszLow;
};
// The group captions of TH and TL for type 402, 405, 406 or 407 (the pulse
// texts for any other type).
Timer2Captions Timer2CaptionsOf(int nType);
// Only the edge triggered wiping relay counts pulse cycles.
inline BOOL HasPulseCycles(int nType) { return nType == 405; }
// The random generator has no retentivity.
inline BOOL HasRetentivity2(int nType) { return nType != 407; }

}  // namespace pagerules
