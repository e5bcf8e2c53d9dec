// Routes for the wires of a generated program, as the wiring would make them.
#pragma once

#include "document/FenraDoc.h"

namespace simtest {

// Gives each wire without a route the three-segment route from the output
// stub to the input stub (across at the middle between them).
void RouteWires(CFenraDoc& doc);

}  // namespace simtest
