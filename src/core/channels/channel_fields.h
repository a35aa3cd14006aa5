// Channel field sets (over the input slots' records, foundation/input_slots.h) and the
// output-slot unit labels of each page.
#pragma once

#include "foundation/structure.h"

namespace zvr {

// Pages of a channel window (its tab numbers), the page argument of the functions below.
inline constexpr int kCriticalPage = 0;
inline constexpr int kNormalPage = 1;
inline constexpr int kRatingPage = 2;
inline constexpr int kProfilePage = 3;

// Installs the whole input field set of the records (kinds, English labels, defaults,
// bounds) and, in S.I., converts the values into it. The circular set uses slots 1 to 12
// and leaves 13 and 14 alone.
void InitTrapFields(TStructure& s);
void InitCircFields(TStructure& s);

// Unit labels (English) of the output slots for page 0 to 3; other pages change
// nothing, and slots a page does not use keep their labels.
void SetTrapOutputLabels(TStructure& s, int page);
void SetCircOutputLabels(TStructure& s, int page);

}  // namespace zvr
