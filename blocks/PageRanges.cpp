/*
 * Holds the calculations behind the limits of the block pages: rounding and scaling, bounds that
 * depend on a block type or time base, and the operands open to a ladder contact. The functions
 * keep no state except one table of contact operands, built on first use. Index checks combine the
 * I/O numbering table with the narrower limits of the older series, and the contact checks build
 * on them.
 */
#include "blocks/PageRanges.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "blocks/IoNumbers.h"

namespace pageranges {

namespace {

bool In(int n, int lo, int hi) { return n >= lo && n <= hi; }

constexpr int kMake = 700, kBreak = 701, kAnalogContact = 702;
constexpr int kInputBase = 100, kFKeyBase = 1300, kShiftBase = 1000, kLow = 1870, kHigh = 2900, kAnalogInputBase = 4000;

}  // namespace

int TruncToInt(double x) {
  if (std::isnan(x)) return 0;
  // NaN has to be handled before this, as clamp would pass it through to a cast with no defined
  // result. Clamping comes before the cast for the same reason.
  return static_cast<int>(std::clamp(std::trunc(x), -2147483648.0, 2147483647.0));
}

int RoundToTens(int t) {
  const int r = t % 10;
  return r >= 5 ? t + (10 - r) : t - r;
}

// Works in tenths, so rounding to tens and dividing by 10 gives a whole number: 289.96 becomes
// 2899, then 2900, then 290.
int RoundedMaxOf(int nOff, double dG) { return RoundToTens(TruncToInt((nOff + dG * 1000.0) * 10.0)) / 10; }

ScaleRange RangeOfGainAndOffset(int nSensor, double dGain, int nOffset, int nUnit, int nResolution) {
  if (nSensor == SENSOR_PT100) {
    const Pt100Scaling p = Pt100ScalingOf(nUnit, nResolution);
    return {p.nMin, p.nMax};
  }
  const int nMax = RoundedMaxOf(nOffset, dGain);
  // The minimum lies 800 input steps below the maximum: gain 1 and offset 0 give 1000 - 800 = 200
  // to 1000.
  if (nSensor == SENSOR_4_20MA) return {TruncToInt(nMax - 800.0 * dGain), nMax};
  return {nOffset, nMax};
}

int CounterLowerBound(int nType) { return nType == 848 ? -kMaxCounterValue : 0; }

int ComparatorLowerBound(int nType) { return nType == 806 ? 0 : kComparatorLow; }

int AverageSamplesLimit(int nTimeBase, int nSamplingTime) {
  long long nLimit = kMaxAverageSamples;
  if (nTimeBase == AVG_SECONDS) nLimit = 100LL * nSamplingTime;
  else if (nTimeBase == AVG_MINUTES && nSamplingTime <= 5) nLimit = 6000LL * nSamplingTime;
  return static_cast<int>(std::clamp<long long>(nLimit, 1, kMaxAverageSamples));
}

void ShownMathPriorities(int (&priorities)[kMathOperators]) {
  int nSeen = 0;
  for (const int p : priorities)
    if (In(p, PRIORITY_L, PRIORITY_H)) nSeen |= 1 << p;
  // Each valid priority sets its own bit, so 7 means all three occur once. The set {2, 2, 0} gives
  // only 5 and is replaced.
  if (nSeen == 7) return;
  priorities[0] = PRIORITY_H;
  priorities[1] = PRIORITY_M;
  priorities[2] = PRIORITY_L;
}

BOOL ArrayCountRange(int nType, int* pLow, int* pHigh) {
  if (nType != 844 && nType != 856 && !In(nType, 849, 852)) return FALSE;
  *pLow = ArrayCountLow(nType);
  *pHigh = ArrayCountHigh(nType);
  return TRUE;
}

int MaxMinorPart(int nTimeBase) { return nTimeBase == TIMEBASE_SECONDS ? 99 : 59; }

int ClampMinorPart(int nMinor, int nTimeBase) {
  if ((nTimeBase == TIMEBASE_HOURS || nTimeBase == TIMEBASE_MINUTES) && nMinor >= 60) return 59;
  return nMinor;
}

int ShownTimeBase(int nStored) { return nStored >= TIMEBASE_HOURS && nStored <= TIMEBASE_SECONDS ? nStored : 2; }

BOOL IsIndexOffered(int nType, int nIndex, BOOL bNewer) {
  const ionumbers::IoNumbering* t = ionumbers::IoNumberingOf(nType);
  if (!t || !In(nIndex, 0, IndexCount(nType, bNewer) - 1)) return FALSE;
  if (bNewer || !t->nPerModule) return TRUE;
  // The older series limits the number within the module, not the index: input index 40 is number
  // 8 of Ext.1 and is offered, index 52 is number 20 and is not.
  const int nNumber = nIndex % t->nPerModule;
  if (nType == 600 || nType == 608) return nNumber <= 15;
  return nNumber <= 7;
}

int IndexCount(int nType, BOOL bNewer) {
  const ionumbers::IoNumbering* t = ionumbers::IoNumberingOf(nType);
  if (!t) return 0;
  return nType == 602 && !bNewer ? 16 : t->nCount;
}

std::vector<int> FixedContactOperands(int nElementType, BOOL bNewer) {
  std::vector<int> keys;
  if (nElementType == kMake || nElementType == kBreak) {
    for (int m = 0; m < 8; ++m)
      for (int n = 0; n < 16; ++n) keys.push_back(kInputBase + 32 * m + n);
    if (bNewer)
      for (int n = 0; n < 5; ++n) keys.push_back(kFKeyBase + n);
    keys.push_back(kHigh);
    keys.push_back(kLow);
    for (int i = 0; i < IndexCount(602, bNewer); ++i) keys.push_back(kShiftBase + i);
  } else if (nElementType == kAnalogContact) {
    for (int m = 0; m < 8; ++m)
      for (int n = 0; n < 8; ++n) keys.push_back(kAnalogInputBase + 8 * m + n);
  }
  return keys;
}

BOOL IsFixedContactOperand(int nElementType, int nLink, BOOL bNewer) {
  if (nElementType < kMake || nElementType > kAnalogContact) return FALSE;
  // Inputs are tested by index because the list stops at number 15 of each module. Link 120 is
  // input 20: accepted on the newer series, refused on the older.
  if (nElementType != kAnalogContact && In(nLink, kInputBase, kInputBase + 255))
    return IsIndexOffered(600, nLink - kInputBase, bNewer);
  // Six sorted lists, one per contact type and series, are built once at the first call. Sorting
  // is needed because the page order puts High (2900) before Low (1870), while binary_search
  // requires ascending values.
  static const auto kSorted = [] {
    std::array<std::vector<int>, 6> sorted;
    for (int nType = kMake; nType <= kAnalogContact; ++nType)
      for (const BOOL bSeries : {FALSE, TRUE}) {
        std::vector<int>& k = sorted[static_cast<size_t>((nType - kMake) * 2 + (bSeries ? 1 : 0))];
        k = FixedContactOperands(nType, bSeries);
        std::sort(k.begin(), k.end());
      }
    return sorted;
  }();
  const std::vector<int>& k = kSorted[static_cast<size_t>((nElementType - kMake) * 2 + (bNewer ? 1 : 0))];
  return std::binary_search(k.begin(), k.end(), nLink);
}

BOOL ContactReadsBlockOfKind(int nElementType, BOOL bFunctionBlock, BOOL bAnalogOut, BOOL bHasOutput) {
  if (!bFunctionBlock || !bHasOutput) return FALSE;
  if (nElementType == kMake || nElementType == kBreak) return !bAnalogOut;
  return nElementType == kAnalogContact && bAnalogOut;
}

}  // namespace pageranges
