// The rules of the block parameter pages that need no window: the block name
// filter, the time fields of the timer pages, the Boolean truth table, the
// input simulation page and the comment box measures. The page classes bind
// them to their controls.
#pragma once

#include <vector>

#include "blocks/PageRanges.h"
#include "platform/core/Core.h"

namespace pagerules {

// ---- block name -------------------------------------------------------------------
constexpr int kMaxNameChars = 8;
constexpr int kMaxNamedBlocks = 256;
// Removes every character of code 128 and above, together with every other
// occurrence of that same character. TRUE when the text changed.
BOOL FilterBlockName(CString& strName);
// The name edit is enabled below 256 named blocks or when the block has a name.
BOOL CanEditBlockName(int nNamedBlocks, const CString& strName);

// ---- time fields ------------------------------------------------------------------
// The ranges are the model's (blocks/PageRanges.h), which the doors ask too.
enum TimeBase {
  TIMEBASE_HOURS = pageranges::TIMEBASE_HOURS,
  TIMEBASE_MINUTES = pageranges::TIMEBASE_MINUTES,
  TIMEBASE_SECONDS = pageranges::TIMEBASE_SECONDS
};
enum RefUnit { REFUNIT_MINUTES = 0, REFUNIT_SECONDS = 1, REFUNIT_MILLISECONDS = 2 };
constexpr int kMaxTimePart = pageranges::kMaxTimePart;
// The largest minor part under a time base: 59 under hours and minutes (and
// with no base chosen, -1), 99 under seconds.
int MaxMinorPart(int nTimeBase);
// A minor part typed or kept under a time base: 60 and above become 59 under
// hours and minutes; anything else stays.
int ClampMinorPart(int nMinor, int nTimeBase);
// The time base shown for a stored one: -1 (left by a referenced time) and
// any value outside 0..2 show as seconds.
int ShownTimeBase(int nStored);
// Milliseconds of a constant time.
long long TimeToMs(int nMinor, int nMajor, int nTimeBase);

// ---- Boolean truth table ------------------------------------------------------------
// Input k (1..4) of truth-table row n: Input1 is bit 3 of n .. Input4 bit 0.
int TruthRowInput(int nRow, int nInput);
// Row n's output in the mask; the mask with row n's output set or cleared
// (bits above 15 are kept).
int TruthBit(int nMask, int nRow);
int SetTruthBit(int nMask, int nRow, BOOL bOn);

// ---- input simulation page -------------------------------------------------------------
enum SimInputKind { SIMKIND_SWITCH = 0, SIMKIND_MAKE = 1, SIMKIND_BREAK = 2, SIMKIND_FREQUENCY = 3 };
constexpr int kMaxDigitalSimValue = 9999;
constexpr int kMaxAnalogSimValue = 32767;
// An analog input's typed value held to -32767..32767.
int ClampAnalogSimValue(long long nValue);
// The current value and the automatic range box are enabled for Frequency only.
BOOL SimValueEnabled(int nKind);
// Minimum and maximum are enabled for Frequency without automatic range.
BOOL SimRangeEnabled(BOOL bAutoRange, int nKind);
// The bounds named by the current value's hint: the smaller and the larger
// of the minimum and the maximum.
void SimValueHintBounds(int nMinimum, int nMaximum, int* pLow, int* pHigh);

// ---- diagram comment ---------------------------------------------------------------
// The lines of a comment text split at CR LF, as many as the edit counts
// (an empty text is one empty line; a trailing CR LF adds an empty line).
std::vector<CString> CommentLines(const CString& strText);

}  // namespace pagerules
