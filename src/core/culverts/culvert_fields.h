// Field sets of the pipe and box culverts (over the input slots' records,
// foundation/input_slots.h), the unit labels of their output slots, and the scale
// number's bound on each chart.
#pragma once

#include <optional>

#include "foundation/structure_kind.h"
#include "foundation/structure.h"

namespace zvr {

// The scale number's upper bound on a chart (chart: the whole part of the chart number):
// the highest scale with coefficients of its own on that chart. Pipe charts 1 and 2 give 3,
// chart 3 gives 2; box chart 9 gives 2, chart 11 gives 4, charts 8, 10, 12 and 13 give 3.
// Nothing for a chart the kind does not have, or a channel: the bound then stays. The
// scale's record names it as its upper bound, so the chart exit rule of the culvert
// windows and every derivation of the dependent bounds take it from here.
std::optional<int> ScaleUpperLimit(TStructureKind kind, int chart);

// The slots the kind does not use cleared, the output labels, the field set of the
// records, then the conversion to S.I. when MetricUnits is set.
void InitPipeFields(TStructure& s);
void InitBoxFields(TStructure& s);

}  // namespace zvr
