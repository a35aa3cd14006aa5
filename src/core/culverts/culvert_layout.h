// The two culvert windows described once: the one page, every field (of the input
// slots, foundation/input_slots.h), the performance table and the Select buttons.
#pragma once

#include "foundation/structure_layout.h"

namespace zvr {

// The culvert page, the only one (the tab selector shows it alone).
inline constexpr int kCulvertPage = 0;

// Pipe or Box.
const TStructureLayout& CulvertLayout(TStructureKind kind);

}  // namespace zvr
