// The analog scaling group that several analog pages share: value = input x
// gain + offset, where the input runs 0..1000 over the sensor's signal span.
// The user describes the scaling either by its measurement range (the values
// at the two ends of the signal) or by gain and offset; AnalogScaling keeps
// the two descriptions in step the way the page's edits do, without a window:
// each field holds what its edit shows (already held to the edit's range),
// and the pending members remember a computation that an edit's range cut
// short, until Sync settles it.
#pragma once

#include "blocks/PageRanges.h"
#include "platform/core/Core.h"

namespace pagerules {

// The entries of the sensor list.
using pageranges::SensorKind, pageranges::SENSOR_0_10V, pageranges::SENSOR_0_20MA, pageranges::SENSOR_4_20MA,
    pageranges::SENSOR_PT100, pageranges::SENSOR_NONE;

constexpr int kScaleRangeLow = pageranges::kScaleRangeLow, kScaleRangeHigh = pageranges::kScaleRangeHigh;
constexpr int kScaleOffsetLow = pageranges::kScaleOffsetLow, kScaleOffsetHigh = pageranges::kScaleOffsetHigh;
constexpr double kScaleGainHigh = pageranges::kScaleGainHigh;

using pageranges::TruncToInt, pageranges::RoundToTens, pageranges::RoundedMaxOf, pageranges::ScaleRange, pageranges::RangeOfGainAndOffset;

struct HundredthsGain {
  double dGain;  // the gain in hundredths
  int nRest;     // the thousandths digit dropped (0 when exact)
  int nTens;     // the gain x 1000 rounded to tens (gain x 100 = nTens / 10)
};
// A gain rounded to hundredths: thousandths truncated, then rounded to tens.
HundredthsGain GainToHundredths(double x);

// The hidden gain x 100 that the gain spin steps: the nearest hundredth, so
// that a gain of 0.29 is position 29 (not 28 from 28.999...).
int GainSpinPosition(double dGain);

class AnalogScaling {
 public:
  // dGainLow: the gain edit's lower bound (-10, or 0 on the analog ramp).
  explicit AnalogScaling(double dGainLow = -10.0) : m_dGainLow(dGainLow) {}

  // What the edits show.
  int nSensor = SENSOR_0_10V;
  int nMin = 0;
  int nMax = 1000;
  double dGain = 1.0;
  int nGain100 = 100;
  int nOffset = 0;
  int nUnit = 0;
  int nResolution = 1;

  // Pending: the last range computed from gain and offset, the last gain
  // computed from the range with its dropped digit, and the last offset
  // computed from the range, before the edits held them (0: nothing).
  int nCalcMax = 0, nCalcMin = 0;
  double dCalcGain = 0.0;
  int nGainRest = 0;
  int nCalcOffset = 0;

  double GainLow() const { return m_dGainLow; }
  void ClearPending();

  // Writes as into the edits: each value held to its edit's range. A gain
  // beyond its range becomes the bound and sets the spin position too.
  void SetMin(int n);
  void SetMax(int n);
  void SetOffset(int n);
  void SetGain(double d);

  // Gain or offset typed: the range follows (0...10 V, 0...20 mA, no sensor:
  // Minimum = offset; 4...20 mA: the Minimum at 200). FALSE when the sensor
  // has no range that follows (PT100).
  BOOL GainOrOffsetTyped(BOOL bGain);
  // One step of the gain spin to a position in hundredths: the gain and the
  // range follow as when the gain is typed.
  void GainSpun(int nPosition);
  // Minimum (bMin) or Maximum typed: gain (and offset) follow. FALSE for
  // PT100 and no sensor.
  BOOL RangeTyped(BOOL bMin);
  // A new sensor chosen: the values converted so that the scaling carries
  // over. FALSE when the sensor is the one chosen already.
  BOOL SensorChanged(int nNew);
  // PT100: the defaults of the unit and resolution.
  void SetSensorDefaults();
  // Makes range, gain and offset agree after an edit held a computed value
  // or a gain was rounded (OK and Apply).
  void Sync();

 private:
  BOOL HoldsGain(double d) const { return d >= m_dGainLow && d <= kScaleGainHigh; }
  void SyncRangeFromClampedRange();
  void SyncRangeFromGain();
  double m_dGainLow;
};

}  // namespace pagerules
