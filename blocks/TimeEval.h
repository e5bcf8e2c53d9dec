// Evaluation of the timer family (400-409) and the stopwatch: the steps of
// the timers are members of their classes (BlockTime.h); this header holds
// the time-parameter helpers that other code may share.
#pragma once

#include "blocks/BlockTime.h"

// Limits of a value taken from a referenced block, per time base: the largest
// value and the milliseconds one unit of it stands for.
struct RefTimeLimit {
  int nLargest;
  int nMsPerUnit;
};
extern const RefTimeLimit RefTimeTable[3];

// A referenced value in ms: clamp(value, 0, largest) x ms per unit of the base.
double RefValueToMs(double dValue, int nBase);
// The same with the top limit only (the random generator, the pre-warning times).
double RefValueToMsTopOnly(double dValue, int nBase);

// Constant time parameter n (1-4) of a block in ms; parameters 3 and 4 use
// the base of parameter 2.
double TimeParamMs(const CBlockObj* pBlock, int nParam);
