// Bounds of the channel inputs that depend on the decimal places or on other inputs,
// and the rules that run when some of those inputs change. Qt-free: the windows call
// these on the record and then show the result.
#pragma once

#include "foundation/settings.h"
#include "foundation/structure.h"

namespace zvr {

// 10^-dp: the smallest step of a value shown with dp decimals.
double DecimalStep(int dp);

// Sets the dependent lower (and the circular water surface's upper) bounds of every
// slot of the channel; with dp 2 then raises values below their lower bound into it
// (and lowers a circular water surface above its upper bound). With dp 3 nothing is
// clamped.
void UpdateChannelInputRanges(TStructure& s, TStructureKind kind, int dp);

// Lets go of the bounds that derive from other inputs (the water surface's, which follow
// the flow line), so that converting the values into the other unit system does not clamp
// them into bounds of the old one; UpdateChannelInputRanges sets them again afterwards.
void RelaxChannelDependentBounds(TStructure& s, TStructureKind kind);

// Trapezoidal, a side slope changed: with either side slope not 0 the bottom width may
// be 0; with both 0 its lower bound is 10^-dp and a smaller width is raised to it.
void TrapSideSlopeRule(TStructure& s, int dp);
// Trapezoidal, the flow-line elevation changed: the water surface stays 10^-dp above it.
void TrapFlowLineRule(TStructure& s, int dp);
// Circular, the flow-line elevation or the diameter changed: the water surface stays
// within 10^-dp of the channel's bottom and top.
void CircWaterSurfaceRule(TStructure& s, int dp);

}  // namespace zvr
