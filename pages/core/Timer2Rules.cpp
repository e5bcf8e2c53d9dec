/*
 * Pairs the Chinese map keys with the English captions of TH and TL for each timer type.
 */
#include "pages/core/Timer2Rules.h"

namespace pagerules {

Timer2Captions Timer2CaptionsOf(int nType) {
  switch (nType) {
    case 402: return {136, 137, u"On Time(TH)", u"Off Time(TL)"};
    case 407: return {134, 135, u"Max. On Delay(TH)", u"Max. Off Delay(TL)"};
    default: return {132, 133, u"Pulse Width(TH)", u"Interpulse Width(TL)"};
  }
}

}  // namespace pagerules
