// Routes for the wires of a generated program, as the wiring would make them.
#pragma once

#include "document/FenraDoc.h"

namespace simtest {

// Gives each wire without a route the route the wiring draws: from the point
// of its output pin to the point of its input pin, across, down and across at
// the middle between them.
void RouteWires(CFenraDoc& doc);

}  // namespace simtest
