// The two channel windows described once: the four pages, every field (of the input
// slots, foundation/input_slots.h), the output panels, the rating and profile tables
// and the Select buttons.
#pragma once

#include "foundation/structure_layout.h"

namespace zvr {

// Trapezoidal or Circular.
const TStructureLayout& ChannelLayout(TStructureKind kind);

}  // namespace zvr
