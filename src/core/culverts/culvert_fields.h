// Field sets of the pipe and box culverts (over the input slots' records,
// foundation/input_slots.h) and the unit labels of their output slots.
#pragma once

#include "foundation/structure_kind.h"
#include "foundation/structure.h"

namespace zvr {

// The slots the kind does not use cleared, the output labels, the field set of the
// records, then the conversion to S.I. when MetricUnits is set.
void InitPipeFields(TStructure& s);
void InitBoxFields(TStructure& s);

}  // namespace zvr
