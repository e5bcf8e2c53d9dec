// The analog scaling group: measurement range and gain/offset kept in step
// for every sensor, both ways, with the rounding to tens and hundredths, the
// PT100 defaults and the settling of values that an edit's range cut short.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "pages/core/AnalogScalingRules.h"
#include "support/table/Rows.h"

using namespace pagerules;

namespace {

AnalogScaling Scaling(int nSensor, int nMin, int nMax, double dGain, int nOffset, double dGainLow = -10.0) {
  AnalogScaling s(dGainLow);
  s.nSensor = nSensor;
  s.nMin = nMin;
  s.nMax = nMax;
  s.dGain = dGain;
  s.nGain100 = GainSpinPosition(dGain);
  s.nOffset = nOffset;
  return s;
}

TEST(AnalogScalingRules, RoundingToTensAndHundredths) {
  struct Case {
    int t, tens;
  } tens[] = {{0, 0}, {14, 10}, {15, 20}, {19, 20}, {-14, -10}, {-15, -10}, {-19, -10}, {1234, 1230}, {1235, 1240}};
  for (const Case& c : tens) EXPECT_EQ(RoundToTens(c.t), c.tens) << c.t;

  struct GainCase {
    double x, gain;
    int rest, hundredths;
  } gains[] = {{1.234, 1.23, 4, 123}, {1.235, 1.24, 5, 124}, {2.0, 2.0, 0, 200}, {-0.312, -0.31, -2, -31}};
  for (const GainCase& c : gains) {
    const HundredthsGain g = GainToHundredths(c.x);
    EXPECT_DOUBLE_EQ(g.dGain, c.gain) << c.x;
    EXPECT_EQ(g.nRest, c.rest) << c.x;
    EXPECT_EQ(g.nTens / 10, c.hundredths) << c.x;
  }
  // The spin position is the nearest hundredth: 0.29 is 29, not 28.
  for (double d : {0.29, 0.57, 1.13, -0.29, 10.0, -10.0}) EXPECT_DOUBLE_EQ(GainSpinPosition(d) * 0.01, d) << d;
}

TEST(AnalogScalingRules, ValuesAreCutTowardZeroWithinTheIntRange) {
  struct Case {
    double x;
    int n;
  } cases[] = {{2.7, 2},
               {-2.7, -2},
               {0.5, 0},
               {-0.5, 0},
               {1234.99, 1234},
               {std::nan(""), 0},
               {1e12, std::numeric_limits<int>::max()},
               {-1e12, std::numeric_limits<int>::min()}};
  for (const Case& c : cases) EXPECT_EQ(TruncToInt(c.x), c.n) << c.x;
}

TEST(AnalogScalingRules, RangeTypedGivesGainAndOffset) {
  struct Case {
    const char* what;
    int sensor, min, max;  // the range after typing bMin ? min : max
    bool bMin;
    double gain;
    int gain100, offset, rest;
  } cases[] = {
      {"0...10 V, Maximum 2000", SENSOR_0_10V, 0, 2000, false, 2.0, 200, 0, 0},
      {"0...20 mA, Minimum 100", SENSOR_0_20MA, 100, 1000, true, 0.9, 90, 100, 0},
      {"0...10 V, Maximum 1234", SENSOR_0_10V, 0, 1234, false, 1.23, 123, 0, 4},
      {"0...10 V, range beyond gain 10", SENSOR_0_10V, -10000, 20000, false, 10.0, 1000, -10000, 0},
      {"4...20 mA, 0 to 1000", SENSOR_4_20MA, 0, 1000, false, 1.25, 125, -250, 0},
      {"4...20 mA, falling range", SENSOR_4_20MA, 1000, 0, true, -1.25, -125, 1250, 0},
  };
  ForEachRow(cases, [&](const Case& c) {
    AnalogScaling s = Scaling(c.sensor, 0, 1000, 1.0, 0);
    if (c.sensor == SENSOR_0_10V && c.min == -10000) s.SetOffset(-10000);
    s.nMin = c.min;
    s.nMax = c.max;
    ASSERT_TRUE(s.RangeTyped(c.bMin)) << c.what;
    EXPECT_DOUBLE_EQ(s.dGain, c.gain) << c.what;
    EXPECT_EQ(s.nGain100, c.gain100) << c.what;
    EXPECT_EQ(s.nOffset, c.offset) << c.what;
    EXPECT_EQ(s.nGainRest, c.rest) << c.what;
    EXPECT_EQ(s.nMin, c.min) << c.what << ": typing never moves the other end";
    EXPECT_EQ(s.nMax, c.max) << c.what;
  });
  AnalogScaling pt = Scaling(SENSOR_PT100, -50, 200, 0.25, -50);
  EXPECT_FALSE(pt.RangeTyped(FALSE));
  AnalogScaling none = Scaling(SENSOR_NONE, 0, 1000, 1.0, 0);
  EXPECT_FALSE(none.RangeTyped(FALSE));
}

TEST(AnalogScalingRules, GainOrOffsetTypedGivesTheRange) {
  struct Case {
    const char* what;
    int sensor;
    double gain;
    int offset, min, max;
  } cases[] = {
      {"0...10 V", SENSOR_0_10V, 2.5, 100, 100, 2600},
      {"no sensor", SENSOR_NONE, -1.5, 0, 0, -1500},
      {"0...10 V, range held at its bottom", SENSOR_0_10V, -10.0, -5000, -5000, -10000},
      {"4...20 mA", SENSOR_4_20MA, 1.25, -250, 0, 1000},
      {"4...20 mA, odd gain", SENSOR_4_20MA, 0.33, 10, 76, 340},
  };
  ForEachRow(cases, [&](const Case& c) {
    AnalogScaling s = Scaling(c.sensor, 0, 1000, c.gain, c.offset);
    ASSERT_TRUE(s.GainOrOffsetTyped(TRUE)) << c.what;
    EXPECT_EQ(s.nMin, c.min) << c.what;
    EXPECT_EQ(s.nMax, c.max) << c.what;
    EXPECT_EQ(s.nGain100, GainSpinPosition(c.gain)) << c.what;
  });
  AnalogScaling pt = Scaling(SENSOR_PT100, -50, 200, 0.25, -50);
  EXPECT_FALSE(pt.GainOrOffsetTyped(FALSE));
}

// OK settles what an edit's range or the rounding cut short: stored range,
// gain and offset always describe the same line.
TEST(AnalogScalingRules, SyncMakesRangeGainAndOffsetAgree) {
  // 1234 gave gain 1.23: the Maximum follows the gain.
  AnalogScaling a = Scaling(SENSOR_0_10V, 0, 1234, 1.0, 0);
  a.RangeTyped(FALSE);
  a.Sync();
  EXPECT_EQ(a.nMax, 1230);
  EXPECT_DOUBLE_EQ(a.dGain, 1.23);

  // Gain 30 held at 10: the Maximum is that of gain 10 from -10000.
  AnalogScaling b = Scaling(SENSOR_0_10V, 0, 1000, 1.0, -10000);
  b.nMin = -10000;
  b.nMax = 20000;
  b.RangeTyped(FALSE);
  b.Sync();
  EXPECT_EQ(b.nMax, 0);
  EXPECT_DOUBLE_EQ(b.dGain, 10.0);

  // A gain that takes the Maximum below -10000: the gain follows the held range.
  AnalogScaling c = Scaling(SENSOR_0_10V, 0, 1000, -10.0, -5000);
  c.GainOrOffsetTyped(TRUE);
  c.Sync();
  EXPECT_EQ(c.nMax, -10000);
  EXPECT_DOUBLE_EQ(c.dGain, -5.0);
  EXPECT_EQ(c.nGain100, -500);

  // 4...20 mA with a range wider than gain 10 allows.
  AnalogScaling d = Scaling(SENSOR_4_20MA, -10000, 20000, 1.0, 0);
  d.RangeTyped(FALSE);
  d.Sync();
  EXPECT_DOUBLE_EQ(d.dGain, 10.0);
  EXPECT_EQ(d.nOffset, -10000);
  EXPECT_EQ(d.nMax, 0);
  EXPECT_EQ(d.nMin, -8000);

  // Nothing pending: nothing changes.
  AnalogScaling e = Scaling(SENSOR_0_10V, 0, 1000, 1.0, 0);
  e.Sync();
  EXPECT_EQ(e.nMax, 1000);
  EXPECT_DOUBLE_EQ(e.dGain, 1.0);
}

// On the analog ramp the gain cannot go below 0: a Maximum typed below the
// Minimum holds the gain at 0, and OK brings the Maximum to the Minimum.
TEST(AnalogScalingRules, RampGainHeldAtZeroTakesTheRangeAlong) {
  AnalogScaling s = Scaling(SENSOR_0_10V, 500, 1000, 0.5, 500, 0.0);
  s.nMax = 200;
  s.RangeTyped(FALSE);
  EXPECT_DOUBLE_EQ(s.dGain, 0.0);
  EXPECT_EQ(s.nGain100, 0);
  s.Sync();
  EXPECT_EQ(s.nMax, 500);
  EXPECT_EQ(s.nMin, 500);
  EXPECT_DOUBLE_EQ(s.dGain, 0.0);
}

// A step of the gain spin moves the range as typing the gain does.
TEST(AnalogScalingRules, GainSpinMovesTheRange) {
  AnalogScaling s = Scaling(SENSOR_0_10V, 0, 290, 0.29, 0);
  s.GainSpun(s.nGain100 + 1);
  EXPECT_DOUBLE_EQ(s.dGain, 0.30);
  EXPECT_EQ(s.nMax, 300);
  s.GainSpun(5000);
  EXPECT_DOUBLE_EQ(s.dGain, 10.0) << "held to the gain's range";
  EXPECT_EQ(s.nGain100, 1000);
  AnalogScaling ramp = Scaling(SENSOR_0_10V, 0, 0, 0.0, 0, 0.0);
  ramp.GainSpun(-1);
  EXPECT_DOUBLE_EQ(ramp.dGain, 0.0);
}

TEST(AnalogScalingRules, SensorChangesConvertTheScaling) {
  struct Case {
    const char* what;
    int from;
    int min, max;
    double gain;
    int offset;
    int to;
    int newMin, newMax;
    double newGain;
    int newOffset;
  } cases[] = {
      {"0...10 V to 4...20 mA", SENSOR_0_10V, 0, 1000, 1.0, 0, SENSOR_4_20MA, 0, 1000, 1.25, -250},
      {"0...20 mA to 4...20 mA", SENSOR_0_20MA, 100, 600, 0.5, 100, SENSOR_4_20MA, 96, 600, 0.63, -30},
      {"4...20 mA to 0...10 V", SENSOR_4_20MA, 0, 1000, 1.25, -250, SENSOR_0_10V, 0, 1000, 1.0, 0},
      {"PT100 to 4...20 mA", SENSOR_PT100, -50, 200, 0.25, -50, SENSOR_4_20MA, -50, 198, 0.31, -112},
      {"no sensor to 0...10 V", SENSOR_NONE, 7, 1000, 1.0, 40, SENSOR_0_10V, 40, 1000, 1.0, 40},
      {"no sensor to 4...20 mA", SENSOR_NONE, 0, 1000, 1.0, 0, SENSOR_4_20MA, 200, 1000, 1.0, 0},
      {"0...10 V to no sensor", SENSOR_0_10V, 0, 1000, 1.0, 0, SENSOR_NONE, 0, 1000, 1.0, 0},
      {"0...10 V to 0...20 mA", SENSOR_0_10V, 0, 1000, 1.0, 0, SENSOR_0_20MA, 0, 1000, 1.0, 0},
  };
  ForEachRow(cases, [&](const Case& c) {
    AnalogScaling s = Scaling(c.from, c.min, c.max, c.gain, c.offset);
    ASSERT_TRUE(s.SensorChanged(c.to)) << c.what;
    EXPECT_EQ(s.nMin, c.newMin) << c.what;
    EXPECT_EQ(s.nMax, c.newMax) << c.what;
    EXPECT_DOUBLE_EQ(s.dGain, c.newGain) << c.what;
    EXPECT_EQ(s.nOffset, c.newOffset) << c.what;
    EXPECT_EQ(s.nGain100, GainSpinPosition(c.newGain)) << c.what;
  });
  AnalogScaling same = Scaling(SENSOR_4_20MA, 0, 1000, 1.25, -250);
  EXPECT_FALSE(same.SensorChanged(SENSOR_4_20MA));
  EXPECT_DOUBLE_EQ(same.dGain, 1.25);
}

TEST(AnalogScalingRules, Pt100DefaultsByUnitAndResolution) {
  struct Case {
    int unit, resolution, min, max;
    double gain;
    int gain100, offset;
  } cases[] = {{0, 0, -50, 200, 0.25, 25, -50},
               {0, 1, -500, 2000, 2.5, 250, -500},
               {1, 0, -58, 392, 0.45, 45, -58},
               {1, 1, -580, 3920, 4.5, 450, -580}};
  ForEachRow(cases, [&](const Case& c) {
    AnalogScaling s = Scaling(SENSOR_0_10V, 0, 1000, 1.0, 0);
    s.nUnit = c.unit;
    s.nResolution = c.resolution;
    ASSERT_TRUE(s.SensorChanged(SENSOR_PT100));
    EXPECT_EQ(s.nMin, c.min);
    EXPECT_EQ(s.nMax, c.max);
    EXPECT_DOUBLE_EQ(s.dGain, c.gain);
    EXPECT_EQ(s.nGain100, c.gain100);
    EXPECT_EQ(s.nOffset, c.offset);
    // A triggered settling changes nothing of a PT100 scaling.
    s.nGainRest = 3;
    s.nCalcMax = 50000;
    s.Sync();
    EXPECT_EQ(s.nMax, c.max);
    EXPECT_DOUBLE_EQ(s.dGain, c.gain);
  });
}

}  // namespace

namespace {

// A range held at its bottom gives a gain in thousandths: the stored gain is
// in hundredths (as the program image keeps it) and the range follows it.
TEST(AnalogScalingRules, SettledGainIsInHundredthsAndTheRangeFollows) {
  AnalogScaling s = Scaling(SENSOR_0_10V, -9995, -10005, -0.01, -9995);
  s.nCalcMax = -10005;
  s.nMax = -10000;
  s.Sync();
  EXPECT_DOUBLE_EQ(s.dGain, 0.0);
  EXPECT_EQ(s.nMin, -9995);
  EXPECT_EQ(s.nMax, -9995);
  EXPECT_EQ(s.nOffset, -9995);
  EXPECT_EQ(s.nGain100, 0);
}

}  // namespace
