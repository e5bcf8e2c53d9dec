/*
 * Looks up the PI controller's preset values by parameter set number.
 */
#include "pages/core/PiRules.h"

namespace pagerules {

PiPreset PiPresetOf(int nSet) {
  // The order is the set number, and the user defined entry must stay at kPiUserDefined, which
  // also answers numbers out of range.
  static const PiPreset kSets[kPiParamSets] = {
      {u"Temperature fast", 0.5, 0, 30}, {u"Temperature slow", 1.0, 2, 0}, {u"Pressure 1", 3.0, 0, 5},
      {u"Pressure 2", 1.2, 0, 12},       {u"Full level 1", 1.0, 99, 59},   {u"Full level 2", 0.7, 0, 20},
      {u"User defined", 0.0, 0, 0}};
  return nSet >= 0 && nSet < kPiParamSets ? kSets[nSet] : kSets[kPiUserDefined];
}

}  // namespace pagerules
