// Generated reference programs for the simulation tests and benchmarks: a
// function block diagram near the 1024-block limit and a ladder diagram of
// about 1000 elements. Deterministic: the same counts give the same program.
#pragma once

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
// an earlier rung) -> relay coil (an output or a flag): 4 elements per rung.
int BuildReferenceLadder(SimDoc& sim, int nElements = 1000);

// Switches the inputs of a reference program by a pattern of the pass number.
void DriveReferenceInputs(SimDoc& sim, int nPass);

}  // namespace simtest
