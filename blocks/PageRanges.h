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
