// Generated reference programs for the simulation tests and benchmarks: a
// function block diagram near the 1024-block limit and a ladder diagram of
// about 1000 elements. Deterministic: the same counts give the same program.
#pragma once

#include <vector>

#include "support/simulation/SimTestDoc.h"

namespace simtest {

struct ReferenceCounts {
  int nInputs = 0;
  int nFunctionBlocks = 0;
  int nOutputs = 0;
  int nFlags = 0;
  int nWires = 0;
};

// Inputs, function blocks (gates, relays, shift registers, Boolean
// functions, on-delays) each fed by earlier blocks, outputs and flags, every
// connection a wire. nFunctionBlocks at most 1024.
ReferenceCounts BuildReferenceFbd(SimDoc& sim, int nFunctionBlocks = 1000);

// Rungs of power bus -> make contact (an input) -> break contact (a coil of
// an earlier rung) -> relay coil (an output or a flag): 3 elements per rung.
int BuildReferenceLadder(SimDoc& sim, int nElements = 1000);

// Rungs with parallel branches, every connection a wire: three branches (two
// make contacts of inputs in series, a make contact of an input, a make
// contact of the rung's own coil: a self-holding latch) joining at a break
// contact of another rung's coil, then the relay coil: 6 elements and 8
// wires per rung, 24 inputs.
int BuildReferenceLadderParallel(SimDoc& sim, int nElements = 1000);

// Switches the inputs of a reference program by a pattern of the pass number.
void DriveReferenceInputs(SimDoc& sim, int nPass);

// What BuildAllFamiliesFbd placed, beyond the common counts.
struct AllFamiliesCounts : ReferenceCounts {
  int nAnalogInputs = 0;
  int nAnalogOutputs = 0;
  int nAnalogFlags = 0;
  int nConnectorPairs = 0;
  int nOtherBlocks = 0;  // keys, shift keys, LOW/HIGH, open outputs, the data log
};

// Every type code of the toolbox that a function block diagram holds: each
// function block type at least once (the rest picked at random, within each
// type's own limit) with realistic parameters, every digital and analog input
// pin wired from an earlier source of its kind; inputs, analog inputs, keys,
// shift keys, LOW/HIGH, outputs, open outputs, flags, analog outputs and
// flags, connector pairs and the data log around them. nFunctionBlocks at
// most 1024 and at least the number of function block types.
AllFamiliesCounts BuildAllFamiliesFbd(SimDoc& sim, int nFunctionBlocks = 1000);

// Rungs of the ladder-only elements: make and break contacts of inputs and
// coils, analog contacts of analog inputs, relay and inverted coils, analog
// output coils. 3 elements per rung, contacts of 24 inputs and 8 analog
// inputs; returns the number of elements.
int BuildAllFamiliesLadder(SimDoc& sim, int nElements = 1000);

// The function block type codes that BuildAllFamiliesFbd places.
const std::vector<int>& AllFunctionBlockTypes();

// Sets the analog inputs of a program by a pattern of the pass number, within
// their ranges (the digital inputs are set by DriveReferenceInputs).
void DriveReferenceAnalogInputs(SimDoc& sim, int nPass);

}  // namespace simtest
