// The compute driver of a channel page: what the channel window, the report writers
// and the command-line tool all run to bring the record up to date for one page.
#pragma once

#include <array>
#include <string_view>

#include "channels/channel_fields.h"
#include "foundation/structure_kind.h"
#include "foundation/structure.h"

namespace zvr {

// Base headings (no unit) of the result-table columns 1 to 8 of the rating page (2)
// and the profile page (3); empty for the other pages.
std::array<std::string_view, kTableColumns> ChannelTableHeadings(int page);

// Output-slot unit labels of the page and, for the table pages, TableHeaders[1..8]:
// each base heading with " (" + its column's unit in the current system + ")"; a
// heading without unit (Froude number) stays bare.
void UpdateChannelOutputLabels(TStructure& s, TStructureKind kind, int page);

// Clears the output-slot notes (1 to 8 trapezoidal, 1 to 10 circular), runs the page's
// computation (0 critical depth, 1 normal depth, 2 rating curve, 3 profile), then
// UpdateChannelOutputLabels. RecomputeNeeded is cleared, also when something throws.
// kind is Trapezoidal or Circular; another kind or page changes nothing.
void UpdateChannelPage(TStructure& s, TStructureKind kind, int page);

// UpdateOutputData(page, force): UpdateChannelPage when force or RecomputeNeeded is
// set; true when it computed.
bool UpdateChannelOutputData(TStructure& s, TStructureKind kind, int page, bool force);

}  // namespace zvr
