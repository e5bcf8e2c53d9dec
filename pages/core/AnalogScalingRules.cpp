/*
 * Converts an analog scaling between its range and its gain and offset, and settles the two when
 * clamping or rounding made them disagree. The edit methods write derived fields through the
 * clamping setters and leave the unclamped results in the pending members. Sync checks those
 * against the limits, recomputes the side that no longer fits and clears them, so it has to run
 * before the two descriptions can be taken to agree. SensorChanged uses the same parts to carry a
 * scaling over to another signal span.
 */
#include "pages/core/AnalogScalingRules.h"

#include <algorithm>
#include <cmath>

namespace pagerules {

namespace {

BOOL IsLinear(int nSensor) { return nSensor == SENSOR_0_10V || nSensor == SENSOR_0_20MA || nSensor == SENSOR_NONE; }
BOOL InRange(int n, int lo, int hi) { return n >= lo && n <= hi; }

}  // namespace

HundredthsGain GainToHundredths(double x) {
  const int t = TruncToInt(x * 1000.0);
  const int tens = RoundToTens(t);
  return {tens * 0.001, t % 10, tens};
}

int GainSpinPosition(double dGain) { return TruncToInt(std::round(dGain * 100.0)); }

void AnalogScaling::ClearPending() {
  nCalcMax = nCalcMin = 0;
  dCalcGain = 0.0;
  nGainRest = 0;
  nCalcOffset = 0;
}

void AnalogScaling::SetMin(int n) { nMin = std::clamp(n, kScaleRangeLow, kScaleRangeHigh); }
void AnalogScaling::SetMax(int n) { nMax = std::clamp(n, kScaleRangeLow, kScaleRangeHigh); }
void AnalogScaling::SetOffset(int n) { nOffset = std::clamp(n, kScaleOffsetLow, kScaleOffsetHigh); }

void AnalogScaling::SetGain(double d) {
  // NaN fails both range tests below and would otherwise be stored as the gain.
  if (std::isnan(d)) d = 0.0;
  if (d > kScaleGainHigh) {
    dGain = kScaleGainHigh;
    nGain100 = GainSpinPosition(kScaleGainHigh);
  } else if (d < m_dGainLow) {
    dGain = m_dGainLow;
    nGain100 = GainSpinPosition(m_dGainLow);
  } else {
    dGain = d;
  }
}

BOOL AnalogScaling::GainOrOffsetTyped(BOOL bGain) {
  if (IsLinear(nSensor)) {
    SetMin(nOffset);
    const int max = RoundedMaxOf(nOffset, dGain);
    SetMax(max);
    nCalcMax = max;
    nCalcMin = nOffset;
  } else if (nSensor == SENSOR_4_20MA) {
    const int max = RoundedMaxOf(nOffset, dGain);
    SetMax(max);
    // The lower end of the signal sits at input 200, 800 below the top: offset 0 and gain 1 give a
    // Maximum of 1000 and a Minimum of 200.
    const int min = TruncToInt(max - 800.0 * dGain);
    SetMin(min);
    nCalcMax = max;
    nCalcMin = min;
  } else {
    return FALSE;
  }
  dCalcGain = 0.0;
  nGainRest = 0;
  nCalcOffset = 0;
  if (bGain) nGain100 = GainSpinPosition(dGain);
  return TRUE;
}

void AnalogScaling::GainSpun(int nPosition) {
  const int lo = GainSpinPosition(m_dGainLow), hi = GainSpinPosition(kScaleGainHigh);
  nGain100 = std::clamp(nPosition, lo, hi);
  SetGain(nGain100 * 0.01);
  GainOrOffsetTyped(TRUE);
}

BOOL AnalogScaling::RangeTyped(BOOL bMin) {
  int off = 0;
  double dSpanFactor = 0.001;
  if (IsLinear(nSensor) && nSensor != SENSOR_NONE) {
    off = bMin ? nMin : nOffset;
    if (bMin) SetOffset(off);
  } else if (nSensor == SENSOR_4_20MA) {
    dSpanFactor = 0.00125;
  } else {
    return FALSE;
  }
  // The span covers 1000 input steps, or 800 for 4...20 mA, hence the factors 1/1000 and 1/800; a
  // range of 200 to 1000 there gives gain 1 and offset 0.
  const int span = nSensor == SENSOR_4_20MA ? nMax - nMin : nMax - off;
  const HundredthsGain g = GainToHundredths(span * dSpanFactor);
  SetGain(g.dGain);
  // Outside the limits SetGain has already put the spin position on the bound, which must not be
  // overwritten.
  if (HoldsGain(g.dGain)) nGain100 = g.nTens / 10;
  dCalcGain = g.dGain;
  nGainRest = g.nRest;
  nCalcMax = nCalcMin = 0;
  if (nSensor == SENSOR_4_20MA) {
    off = TruncToInt(nMax - 1000.0 * g.dGain);
    SetOffset(off);
  }
  nCalcOffset = off;
  return TRUE;
}

void AnalogScaling::SetSensorDefaults() {
  const pageranges::Pt100Scaling d = pageranges::Pt100ScalingOf(nUnit, nResolution);
  nMin = d.nMin;
  nMax = d.nMax;
  dGain = d.Gain();
  nGain100 = d.nGain100;
  nOffset = d.nOffset;
}

BOOL AnalogScaling::SensorChanged(int nNew) {
  const int nOld = nSensor;
  nSensor = nNew;
  if (nNew == nOld) return FALSE;
  if (nNew == SENSOR_PT100) SetSensorDefaults();
  // nSensor already holds the new kind, so pending values settle by the new sensor's rules; the
  // copies below are taken afterwards so that the conversion starts from the settled values.
  if (nOld < SENSOR_NONE) Sync();
  const double gain = dGain;
  const int max = nMax, min = nMin, off = nOffset;
  if (nNew == SENSOR_0_10V || nNew == SENSOR_0_20MA) {
    if (nOld == SENSOR_4_20MA) {
      // The Maximum stays and the same span now covers 1000 steps instead of 800: gain 1 with
      // Maximum 1000 becomes gain 0.8, with offset and Minimum at 200.
      const HundredthsGain g = GainToHundredths(gain * 0.8);
      nGainRest = g.nRest;
      SetGain(g.dGain);
      const int o = TruncToInt(max - 1000.0 * g.dGain);
      SetMin(o);
      SetOffset(o);
      nCalcOffset = o;
      if (HoldsGain(g.dGain)) nGain100 = g.nTens / 10;
      Sync();
    } else if (nOld == SENSOR_NONE) {
      SetMin(off);
    }
  } else if (nNew == SENSOR_4_20MA) {
    if (nOld == SENSOR_0_10V || nOld == SENSOR_0_20MA) {
      double g = RoundToTens(TruncToInt(gain * 1.25 * 1000.0)) * 0.001;
      SetMin(TruncToInt(max - 800.0 * g));
      SetOffset(TruncToInt(max - 1000.0 * g));
      // Kept before the clamp, so that Sync notices a gain beyond the limits and recomputes the
      // range from the held one.
      dCalcGain = g;
      nCalcMax = 0;
      g = std::clamp(g, m_dGainLow, kScaleGainHigh);
      nGain100 = GainSpinPosition(g);
      SetGain(g);
      Sync();
    } else if (nOld == SENSOR_PT100) {
      // From PT100 the Minimum is the fixed point: the offset lies 200 input steps below it and
      // the Maximum 800 above.
      const HundredthsGain g = GainToHundredths(std::clamp(gain * 1.25, m_dGainLow, kScaleGainHigh));
      SetGain(g.dGain);
      SetOffset(TruncToInt(min - 200.0 * g.dGain));
      SetMax(TruncToInt(min + 800.0 * g.dGain));
      nGain100 = g.nTens / 10;
    } else if (nOld == SENSOR_NONE) {
      SetMin(TruncToInt(max - 800.0 * gain));
    }
  }
  return TRUE;
}

void AnalogScaling::SyncRangeFromClampedRange() {
  if (InRange(nCalcMax, kScaleRangeLow, kScaleRangeHigh) && InRange(nCalcMin, kScaleRangeLow, kScaleRangeHigh)) return;
  nCalcMax = nCalcMin = 0;
  if (nSensor == SENSOR_PT100) return;
  // The gain of the held range, in hundredths as the program image keeps
  // it; a dropped digit leaves the range to follow that gain.
  const BOOL b420 = nSensor == SENSOR_4_20MA;
  const HundredthsGain g = GainToHundredths(b420 ? (nMax - nMin) * 0.00125 : (nMax - nOffset) * 0.001);
  SetGain(g.dGain);
  nGain100 = GainSpinPosition(dGain);
  if (b420) SetOffset(TruncToInt(nMax - dGain * 1000.0));
  // A nonzero rest makes SyncRangeFromGain, which runs next, recompute the range from the rounded
  // gain.
  nGainRest = g.nRest;
}

void AnalogScaling::SyncRangeFromGain() {
  if (HoldsGain(dCalcGain) && nGainRest == 0 && InRange(nCalcOffset, kScaleOffsetLow, kScaleOffsetHigh)) return;
  if (nSensor != SENSOR_PT100) {
    nGain100 = GainSpinPosition(dGain);
    const int max = RoundedMaxOf(nOffset, dGain);
    if (nSensor == SENSOR_4_20MA) {
      SetMax(max);
      const int min = TruncToInt(max - dGain * 800.0);
      SetMin(min);
      nCalcMin = min;
    } else {
      if (!InRange(nCalcOffset, kScaleOffsetLow, kScaleOffsetHigh)) SetMin(nOffset);
      SetMax(max);
      nCalcMin = 0;
    }
    nCalcMax = max;
  }
  dCalcGain = 0.0;
  nGainRest = 0;
  nCalcOffset = 0;
}

void AnalogScaling::Sync() {
  // A range recomputed from the gain may be held by its edits once more; the
  // gain then follows the held range again, each time nearer to zero, until
  // range, gain and offset agree.
  for (int i = 0; i < 4; ++i) {
    SyncRangeFromClampedRange();
    SyncRangeFromGain();
  }
  ClearPending();
}

}  // namespace pagerules
