// The counters' page rules: the up/down and encoder counters' bounds and
// rows, the encoder's input pair seeding, the hours counter's ranges and its
// live restart of the counted minutes, and the threshold trigger's ranges
// and gate time label.
#pragma once

#include "blocks/PageRanges.h"
#include "platform/core/Core.h"

namespace pagerules {

// ---- up/down counter (800) and encoder (848) -------------------------------------------
constexpr int kMaxCounterValue = pageranges::kMaxCounterValue;
// The smallest threshold or start value: 0 for the up/down counter, -999999
// for the encoder.
int CounterLowerBound(int nType);
// The characters a value edit takes: the length of the bound written in
// decimal (6, or 7 with the encoder's sign).
int CounterTextLimit(int nType);
// Which optional rows the page shows: the start value in the newer series,
// the encoder's input pair only for the encoder in the newer series.
BOOL ShowsCounterStartValue(BOOL bNewerSeries);
BOOL ShowsCounterSource(int nType, BOOL bNewerSeries);

// The encoder's input pairs: source 0 reads inputs I0/I1 (blocks 100, 101)
// into pin 2, source 1 reads I2/I3 (blocks 102, 103) into pin 3.
struct EncoderSeed {
  int nPin;          // the pin to seed
  int nFirstInput;   // block numbers of the pair
  int nSecondInput;
};
// The seed a change of source needs; FALSE when the source stays or is no
// pair at all.
BOOL EncoderSeedOf(int nOldSource, int nNewSource, EncoderSeed* pSeed);

// ---- hours counter (801) ---------------------------------------------------------------
constexpr int kMaxMIHours = pageranges::kMaxMIHours;
constexpr int kMaxOTHours = pageranges::kMaxOTHours;
constexpr int kMaxCounterMinutes = pageranges::kMaxMinutePart;

// The parameters and running counts of an hours counter that a live Apply
// touches (all times of the counts in minutes).
struct HoursCounterRun {
  int nMIHours = 0, nMIMinutes = 0;  // the maintenance interval's constants
  int nStartHours = 0, nStartMinutes = 0;  // the operating time's start
  int nIntervalTaken = 0;  // the interval the block last took
  int nRemaining = 0;      // MN, remaining time to maintenance
  int nOperating = 0;      // OT, operating time
  int nOperatingMark = 0;  // OT when the running interval was marked
};
struct HoursCounterInputs {
  BOOL bSimulating = FALSE;
  BOOL bReferenced = FALSE;  // the interval comes from another block
  BOOL bResetOn = FALSE;     // input pin 0
  BOOL bResetAllOn = FALSE;  // input pin 2
};
// The block after an Apply of the page's values (a's four constants):
// during simulation the remaining time restarts from the new interval (from
// the interval taken last when it is referenced); with reset all on the
// operating time and its start hours are cleared; with reset on the
// operating time goes back to the start the block held and the new start
// hours are not taken. The start minutes are always taken.
HoursCounterRun ApplyHoursCounter(const HoursCounterRun& before, const HoursCounterRun& page,
                                  const HoursCounterInputs& in);

// ---- threshold trigger (802) -----------------------------------------------------------
constexpr int kMaxThreshold = pageranges::kMaxTriggerThreshold;
constexpr int kMaxGatePart = pageranges::kMaxGatePart;
constexpr int kNewGateSeconds = 1;
// The gate time group's unit label: "Milliseconds" (Chinese key 1212) for a
// referenced time, "Seconds (s:1/100s)" otherwise (the same in both
// interfaces: key 0).
void GateUnitLabel(BOOL bReferenced, WORD* pKey, const char16_t** ppszEnglish);

}  // namespace pagerules
