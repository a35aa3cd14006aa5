// Field sets of the pipe and box culverts: unit kinds, unit labels, defaults and
// bounds of the input slots, and the unit labels of the output slots.
#pragma once

#include "foundation/structure.h"

namespace zvr {

// The five steps in order, then the conversion to S.I. when MetricUnits is set.
void InitPipeFields(TStructure& s);
void InitBoxFields(TStructure& s);

// The steps alone. The default-value step serves Reset Data; the lower-bound step runs
// again when the decimal places change (four bounds depend on them) and, for the pipe,
// when the downstream invert changes (the upstream invert must lie above it).
void InitPipeUnitKinds(TStructure& s);
void InitPipeUnitLabels(TStructure& s);
void InitPipeDefaults(TStructure& s);
void InitPipeLowerBounds(TStructure& s);
void InitPipeUpperBounds(TStructure& s);

void InitBoxUnitKinds(TStructure& s);
void InitBoxUnitLabels(TStructure& s);
void InitBoxDefaults(TStructure& s);
void InitBoxLowerBounds(TStructure& s);
void InitBoxUpperBounds(TStructure& s);

}  // namespace zvr
