// The exit rules of the channel windows: bounds that follow when some inputs change.
// Qt-free: the windows call these on the record and then show the result.
#pragma once

#include "foundation/input_slots.h"
#include "foundation/structure_kind.h"
#include "foundation/structure.h"

namespace zvr {

// Each rule sets the bounds the slot's record derives (foundation/input_slots.h), for
// dp decimal places, and brings the value into them.
// Trapezoidal, a side slope changed: the bottom width's lower bound (0 with either side
// slope not 0, a triangle, else 10^-dp); with both side slopes 0 a smaller width is
// raised to it.
void TrapSideSlopeRule(TStructure& s, int dp);
// Trapezoidal, the flow-line elevation changed: the water surface stays 10^-dp above it.
void TrapFlowLineRule(TStructure& s, int dp);
// Circular, the flow-line elevation or the diameter changed: the water surface stays
// within 10^-dp of the channel's bottom and top.
void CircWaterSurfaceRule(TStructure& s, int dp);

}  // namespace zvr
