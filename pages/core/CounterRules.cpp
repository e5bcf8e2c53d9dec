/*
 * Works out what the counter pages show and what an Apply leaves in the block. The row and limit
 * rules answer from block type and series alone. ApplyHoursCounter starts from the block's state,
 * lays the page's constants over it, and changes the running counts only during simulation.
 */
#include "pages/core/CounterRules.h"

namespace pagerules {

int CounterLowerBound(int nType) { return pageranges::CounterLowerBound(nType); }

int CounterTextLimit(int nType) { return nType == 848 ? 7 : 6; }

BOOL ShowsCounterStartValue(BOOL bNewerSeries) { return bNewerSeries; }

BOOL ShowsCounterSource(int nType, BOOL bNewerSeries) { return bNewerSeries && nType == 848; }

BOOL EncoderSeedOf(int nOldSource, int nNewSource, EncoderSeed* pSeed) {
  // *pSeed is written only when TRUE is returned.
  if (nOldSource == nNewSource) return FALSE;
  if (nNewSource == 0) *pSeed = {2, 100, 101};
  else if (nNewSource == 1) *pSeed = {3, 102, 103};
  else return FALSE;
  return TRUE;
}

HoursCounterRun ApplyHoursCounter(const HoursCounterRun& before, const HoursCounterRun& page,
                                  const HoursCounterInputs& in) {
  HoursCounterRun r = before;
  r.nMIHours = page.nMIHours;
  r.nMIMinutes = page.nMIMinutes;
  r.nStartMinutes = page.nStartMinutes;
  if (!in.bSimulating) {
    r.nStartHours = page.nStartHours;
    return r;
  }
  // An interval of 2 h 30 min gives 30 + 2 * 60 = 150 minutes.
  r.nRemaining = in.bReferenced ? before.nIntervalTaken : page.nMIMinutes + page.nMIHours * 60;
  if (in.bResetAllOn) {
    r.nStartHours = 0;
    r.nOperating = r.nOperatingMark = 0;
  } else if (in.bResetOn) {
    // Reads before, since r already holds the page's start minutes: 1 h 15 min held gives 75.
    r.nOperating = r.nOperatingMark = before.nStartMinutes + before.nStartHours * 60;
  } else {
    r.nStartHours = page.nStartHours;
  }
  return r;
}

void GateUnitLabel(BOOL bReferenced, WORD* pKey, const char16_t** ppszEnglish) {
  *pKey = bReferenced ? 1212 : 0;
  *ppszEnglish = bReferenced ? u"Milliseconds" : u"Seconds (s:1/100s)";
}

}  // namespace pagerules
