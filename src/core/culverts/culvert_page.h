// The culvert page on the record: what the culvert windows, the report and the
// command-line tool run to bring the performance table up to date.
#pragma once

#include <array>
#include <string_view>

#include "foundation/structure_kind.h"
#include "foundation/structure.h"

namespace zvr {

// Base headings of the performance table's columns 1 to 8 (the unit is added).
inline constexpr std::array<std::string_view, 8> kCulvertTableHeadings = {
    "Flow Rate",    "Tailwater Depth", "HW Inlet Ctrl",   "HW Outlet Ctrl",
    "Normal Depth", "Critical Depth",  "Depth at Outlet", "Outlet Vel."};

// Headings 1 to 8 of TableHeaders: base heading and output slot c's unit label in the
// current unit system, "Flow Rate (cfs)".
void UpdateCulvertTableHeaders(TStructure& s);

// When force is set or RecomputeNeeded: runs the performance curve of the kind
// (Pipe_HeadWater or Box_HeadWater), rebuilds the table headings and clears
// RecomputeNeeded. Otherwise, and for a channel kind, nothing happens.
void UpdateCulvertPage(TStructure& s, TStructureKind kind, bool force = true);

}  // namespace zvr
