// The exit rules of the culvert windows: bounds that follow when some inputs change.
// Qt-free: the windows call these on the record and then show the result.
#pragma once

#include "foundation/structure_kind.h"
#include "foundation/structure.h"

namespace zvr {

// The chart number changed: the scale's upper bound follows the chart (ScaleUpperLimit)
// and a scale number above it is lowered to it. A chart the kind does not have changes
// nothing.
void CulvertChartRule(TStructure& s, TStructureKind kind);
// The downstream invert changed: the upstream invert's lower bound becomes the
// downstream invert + 10^-dp, and an upstream invert below it is raised to it.
void CulvertDownstreamInvertRule(TStructure& s, TStructureKind kind, int dp);

}  // namespace zvr
