/*
 * Describes, per block type, which controls the shared page shows and what its selection holds.
 * StopWatchLayoutOf starts with everything hidden and each case switches on what its type needs.
 * SelectionAtReference then names an index into those same entries, so the two must change
 * together.
 */
#include "pages/core/StopWatchRules.h"

namespace pagerules {

namespace {

constexpr WORD kKeyTimeBase = 45821;
constexpr WORD kKeySamples = 45822;
constexpr WORD kKeyBase = 45823;
constexpr WORD kKeyTenMilliseconds = 45824;
constexpr WORD kKeyHours = 169;
constexpr WORD kKeyMinutes = 173;
constexpr WORD kKeySeconds = 174;

bool IsSingleValueMath(int nType) {
  // 864, 871 and 872 are absent because StopWatchLayoutOf gives them cases of their own.
  return nType == 865 || nType == 869 || nType == 870 || (nType >= 873 && nType <= 878);
}

}  // namespace

StopWatchLayout StopWatchLayoutOf(int nType) {
  StopWatchLayout l{FALSE, {0, u""}, {}, FALSE, FALSE, FALSE};
  switch (nType) {
    case 413:
      l.bSelection = TRUE;
      l.label = {kKeyTimeBase, u"Time Base"};
      l.entries = {{kKeyHours, u"Hours"},
                   {kKeyMinutes, u"Minutes"},
                   {kKeySeconds, u"Seconds"},
                   {kKeyTenMilliseconds, u"10 milliseconds"}};
      l.bRetentivity = TRUE;
      break;
    case 820:
      l.bSelection = TRUE;
      l.label = {kKeySamples, u"Number of samples"};
      // 8 shifted left by the index.
      l.entries = {{0, u"8"}, {0, u"16"}, {0, u"32"}, {0, u"64"}, {0, u"128"}, {0, u"256"}};
      break;
    case 864:
      l.bSelection = TRUE;
      l.label = {kKeyBase, u"Base"};
      l.entries = {{0, u"e"}, {0, u"2"}, {0, u"10"}};
      l.bAmplification = TRUE;
      l.bReference = TRUE;
      break;
    case 871:
    case 872:
      l.bSelection = TRUE;
      l.label = {kKeyBase, u"Base"};
      l.entries = {{0, u"0"}, {0, u"1"}, {0, u"2"}, {0, u"3"}, {0, u"4"}, {0, u"5"}};
      l.bReference = TRUE;
      break;
    default:
      // Types without a case end here: 873 shows the amplification, 866 none of the optional
      // controls.
      l.bAmplification = IsSingleValueMath(nType);
      break;
  }
  return l;
}

int SelectionAtReference(int nType, int nSelection) {
  // Index 2 is the third entry of the 864 list, "10"; reordering that list would change what is
  // stored.
  if (nType == 864) return 2;
  if (nType == 871 || nType == 872) return 0;
  return nSelection;
}

}  // namespace pagerules
