// The ranges the block pages take, in the model: the pages offer and hold
// their fields to these, and every door a program comes in by and the
// download ask the same, so that what a page would not make no door takes.
#pragma once

#include <vector>

#include "platform/core/Core.h"

namespace pageranges {

// ---- a timer's time: major : minor under a base --------------------------------------
enum TimeBase { TIMEBASE_HOURS = 0, TIMEBASE_MINUTES = 1, TIMEBASE_SECONDS = 2 };
constexpr int kMaxTimePart = 99;
// The largest minor part under a time base: 59 under hours and minutes (and
// with no base chosen, -1), 99 under seconds.
int MaxMinorPart(int nTimeBase);
// A minor part typed or kept under a time base: 60 and above become 59 under
// hours and minutes; anything else stays.
int ClampMinorPart(int nMinor, int nTimeBase);
// The time base shown for a stored one: -1 (left by a referenced time) and
// any value outside 0..2 show as seconds.
int ShownTimeBase(int nStored);

// ---- the settings of the other families -----------------------------------------------
// The stopwatch's time base, the analog filter's samples, the logarithm's
// base and the fixed-point and round-off blocks' digits: the last entry of
// their page's list.
constexpr int kStopWatchBaseHigh = 3, kFilterSamplesHigh = 5, kLogBaseHigh = 2, kDigitsHigh = 5;
// Up/down counter (800, 848): its thresholds and start value.
constexpr int kMaxCounterValue = 999999;
// The smallest value a counter's page takes: -999999 for the up/down counter
// with a direction input (848), else 0.
int CounterLowerBound(int nType);
// Hours counter (801): the maintenance interval's and the operating time's hours, and their minutes.
constexpr int kMaxMIHours = 9999;
constexpr int kMaxOTHours = 99999;
constexpr int kMaxMinutePart = 59;
// Threshold trigger (802): its thresholds and the gate time's seconds and hundredths.
constexpr int kMaxTriggerThreshold = 9999;
constexpr int kMaxGatePart = 99;
// Analog comparator family (803-807): its two thresholds (the analog
// watchdog's, 806, from 0).
constexpr int kComparatorLow = -20000, kComparatorHigh = 20000;
int ComparatorLowerBound(int nType);
// The analog scaling's offset, its range (lowest and highest value) and its
// gain (from 0 on the analog ramp, 817).
constexpr int kScaleOffsetLow = -10000, kScaleOffsetHigh = 10000;
constexpr int kScaleRangeLow = -10000, kScaleRangeHigh = 20000;
constexpr double kScaleGainLow = -10.0, kRampGainLow = 0.0, kScaleGainHigh = 10.0;
// The entries of its sensor list.
enum SensorKind { SENSOR_0_10V = 0, SENSOR_0_20MA = 1, SENSOR_4_20MA = 2, SENSOR_PT100 = 3, SENSOR_NONE = 4 };
constexpr int kSensorHigh = SENSOR_NONE;
// Whether a block of nType has the scaling group: the analog comparators
// (803-807), the analog ramp, the PI controller and the pulse width modulator
// (817-819).
constexpr bool HasScaling(int nType) { return (nType >= 803 && nType <= 807) || (nType >= 817 && nType <= 819); }
// A PT100's unit (0 Celsius, 1 Fahrenheit) and resolution (0 "x 1", 1
// "x 0.1"), each a pair of radio buttons: the page shows any stored value but
// 0 as the second.
constexpr int ShownScaleChoice(int n) { return n != 0 ? 1 : 0; }
// The fixed scaling of a PT100 sensor, by unit and resolution: the page shows
// it whatever the block holds, and stores it.
struct Pt100Scaling {
  int nMin, nMax;
  int nGain100;  // the gain in hundredths
  int nOffset;
  double Gain() const { return nGain100 / 100.0; }
};
constexpr Pt100Scaling Pt100ScalingOf(int nUnit, int nResolution) {
  const bool bTenths = nResolution != 0;
  if (nUnit == 1) return bTenths ? Pt100Scaling{-580, 3920, 450, -580} : Pt100Scaling{-58, 392, 45, -58};
  return bTenths ? Pt100Scaling{-500, 2000, 250, -500} : Pt100Scaling{-50, 200, 25, -50};
}
// x cut toward zero, held to the int range (NaN gives 0).
int TruncToInt(double x);
// An integer rounded to a multiple of 10: halves up for positive values,
// negative values toward zero (-15 gives -10).
int RoundToTens(int t);
// The value at the signal's top end (input 1000) of an offset and a gain,
// rounded to tenths as the page rounds it.
int RoundedMaxOf(int nOffset, double dGain);
// The measurement range a gain and an offset stand for under a sensor, as
// the page makes it when they are typed: 0...10 V, 0...20 mA and no sensor
// from the offset at 0 to the value at 1000; 4...20 mA from the value at 200
// to that at 1000 (the Maximum rounded as the page rounds it); PT100 the
// fixed range of its unit and resolution.
struct ScaleRange {
  int nMin, nMax;
};
ScaleRange RangeOfGainAndOffset(int nSensor, double dGain, int nOffset, int nUnit, int nResolution);
// Analog math and multiplexer (815, 816): their four values.
constexpr int kMathValueLow = -32768, kMathValueHigh = 32767;
// Analog ramp (817): its levels and maximum output, its rate, its start/stop offset.
constexpr int kRampLevelLow = -10000, kRampLevelHigh = 20000;
constexpr int kRampRateLow = 1, kRampRateHigh = 10000;
constexpr int kRampOffsetLow = 0, kRampOffsetHigh = 20000;
// PI controller (818): its set value, its manual output, its integral time.
constexpr int kPiSetValueLow = -10000, kPiSetValueHigh = 20000;
constexpr int kPiManualLow = 0, kPiManualHigh = 1000;
constexpr int kPiTiMinutesHigh = 99, kPiTiSecondsHigh = 59;
// Its parameter set (0..5 the presets, 6 user defined; the page shows one
// outside as the nearest) and its amplification KC.
constexpr int kPiParamSetHigh = 6;
constexpr double kPiKcLow = 0.0, kPiKcHigh = 99.99;
// Pulse width modulator (819): its two thresholds and its period's major part.
constexpr int kPwmThresholdLow = -20000, kPwmThresholdHigh = 20000;
constexpr int kPwmPeriodPartHigh = 99;
// Its high-speed output: Q0..Q3, or 4 for none (the page shows one outside as
// the nearest).
constexpr int kPwmOutputHigh = 4;
// Analog math (815): its three operators (+, -, *, /); analog math and
// multiplexer: the decimals shown. The page shows one outside as the nearest.
constexpr int kMathOperatorHigh = 3;
constexpr int kAnalogDecimalsHigh = 3;
// Analog math's three priorities: one each of low, middle and high. The
// page shows any other three (as an older block may hold) as high, middle,
// low; ShownMathPriorities puts them so.
enum MathPriority { PRIORITY_L = 0, PRIORITY_M = 1, PRIORITY_H = 2 };
constexpr int kMathOperators = 3;
void ShownMathPriorities(int (&priorities)[kMathOperators]);
// Average value (822): its sampling time's base (days, hours, minutes,
// seconds; the page shows one outside as days), the sampling time from 1 to
// the top of its base and the samples from 1 to what that time allows (the
// page shows either outside as the nearest).
enum AverageTimeBase { AVG_DAYS = 0, AVG_HOURS = 1, AVG_MINUTES = 2, AVG_SECONDS = 3 };
constexpr int kMaxAverageSamples = 32767;
// The largest sampling time of a base: 365 days, 23 hours, 59 minutes or
// seconds.
constexpr int AverageSamplingTop(int nTimeBase) {
  return nTimeBase == AVG_DAYS ? 365 : nTimeBase == AVG_HOURS ? 23 : 59;
}
// The most samples a sampling time allows: 100 per second; 6000 per minute
// up to 5 minutes; 32767 otherwise. Never below 1.
int AverageSamplesLimit(int nTimeBase, int nSamplingTime);
// Weekly timer (410): a cam's hours and minutes; the page shows one past the
// top as the top.
constexpr int kMaxHour = 23;
constexpr int kMaxMinute = 59;
// Yearly timer (411): its months, days and years; the page shows a year
// outside its range as the first (on) or last (off) one.
constexpr int kFirstMonth = 1, kLastMonth = 12;
constexpr int kFirstDay = 1, kLastDay = 31;
constexpr int kFirstYear = 2000, kLastYear = 2099;
// Astronomical clock (412): the longitude's and latitude's degrees, and
// their minutes and seconds up to 59, none at the largest degree.
constexpr int kMaxLongitude = 180;
constexpr int kMaxLatitude = 90;
// Its time zone: GMT+0 .. GMT+12, then GMT-1 .. GMT-11.
constexpr int kLastTimeZone = 23;

// The word blocks of one parameter (max/min 821, rotations 834 835, shifts
// 836 837, random number 846, word to bit 854, modulo and remainder 862 863):
// their parameter.
struct WordParamRange {
  int nLow, nHigh;
};
constexpr WordParamRange WordParamRangeOf(int nType) {
  switch (nType) {
    case 821: return {0, 3};
    case 834: case 835: case 836: case 837: return {1, 15};
    case 854: return {0, 15};
    case 862: case 863: return {-32767, 32767};
    default: return {1, 32767};
  }
}
// The modulo (862) takes no base 0.
constexpr bool WordParamTakesZero(int nType) { return nType != 862; }
// The data statistics, stepping motor, pulse train and CRC blocks (844, 845,
// 849-852, 856): the entries of their mode and data area (or pin) lists
// (none: the page shows no list), the count's range (FALSE: the page shows
// no count), the top of a data address in each area (AM 511, AQ 31, AI 63)
// and the steps of a stepping motor or pulse train.
constexpr int kMaxArraySteps = 99999999;
constexpr int ArrayModeCount(int nType) {
  return nType == 844 || nType == 845 ? 3 : nType == 849 || nType == 850 ? 2 : nType == 856 ? 1 : 0;
}
constexpr int ArrayAreaCount(int nType) {
  return nType == 849 || nType == 850 ? 2 : nType == 851 || nType == 852 ? 4 : nType == 856 ? 1 : 3;
}
constexpr int ArrayCountLow(int nType) { return nType == 844 || nType == 856 ? 1 : 0; }
constexpr int ArrayCountHigh(int nType) { return nType == 844 ? 32 : nType == 856 ? 128 : kMaxArraySteps; }
BOOL ArrayCountRange(int nType, int* pLow, int* pHigh);
constexpr int ArrayAddressTop(int nArea) { return nArea == 1 ? 31 : nArea == 2 ? 63 : 511; }
// The user-defined serial communication block (855): the words of a frame
// (its port and cycle are those of a Modbus block, its data addresses those
// of an array block's areas, received into AM only).
constexpr int kMaxUdcCount = 127;
// Quadratic function (879): its coefficients A, B and C.
constexpr int kQuadCoefficientHigh = 32767;

// ---- the digital and analog elements of a series ------------------------------------
// Whether the I/O type nType (600, 602, 605-611) offers index nIndex on the
// series (bNewer): the older one has numbers 0..15 of each input module,
// 0..7 of each output module and 16 shift register bits.
BOOL IsIndexOffered(int nType, int nIndex, BOOL bNewer);
// The count of indexes the type has on the series.
int IndexCount(int nType, BOOL bNewer);

// ---- what a ladder contact reads -------------------------------------------------------
// The operands every program has that the operand page lists a contact of
// nElementType (700-702) on the series, in the page's order: a make or break
// contact the inputs 0..15 of each module, on the newer series the function
// keys, High, Low and the shift register bits of the series; an analog
// contact the analog inputs.
std::vector<int> FixedContactOperands(int nElementType, BOOL bNewer);
// Whether a contact of nElementType may read nLink among those operands; a
// make or break contact also every input the input block's page offers the
// series (a program reading inputs 16..31 of a newer module runs and is sent
// as drawn).
BOOL IsFixedContactOperand(int nElementType, int nLink, BOOL bNewer);
// Whether the page offers a contact of nElementType a function block with
// these outputs: a make or break contact one with an on/off output, an analog
// contact one with an analog output.
BOOL ContactReadsBlockOfKind(int nElementType, BOOL bFunctionBlock, BOOL bAnalogOut, BOOL bHasOutput);

}  // namespace pageranges
