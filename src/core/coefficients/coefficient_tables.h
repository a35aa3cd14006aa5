// The coefficient tables behind the windows' Select buttons: Manning's roughness
// coefficients, the FHWA chart and scale lists, and the entrance-loss coefficients.
// Every text is the one the dialog shows; indexes count from 0 in list order.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "foundation/structure_kind.h"

namespace zvr {

// Manning's n: four tables, each a list of types, each type a list of descriptions,
// each description three values as text with three decimals. In tables 0 to 2 they are
// the minimum, normal and maximum n; in table 3 ("Corrugated Metal Pipe") the n of an
// unpaved, a 20 % paved and a fully paved pipe.
inline constexpr std::string_view kNoManningValue = "0.000";  // the value does not exist

struct TManningDescription {
  std::string_view Name;
  std::array<std::string_view, 3> Values;  // "0.012", or kNoManningValue
};
struct TManningType {
  std::string_view Name;
  std::span<const TManningDescription> Descriptions;
};
struct TManningTable {
  std::string_view Name;
  std::span<const TManningType> Types;
};

std::span<const TManningTable> ManningTables();
// What follows each value on its button: " (Minimum)", " (Normal)", " (Maximum)" in
// tables 0 to 2; " (Unpaved)", " (20% Paved)", " (Fully Paved)" in table 3.
std::array<std::string_view, 3> ManningValueSuffixes(int table);

// FHWA charts of a culvert family: the pipe's charts 1 to 3, the box's 8 to 13. A kind
// other than Box gives the pipe's.
std::span<const std::string_view> ChartList(TStructureKind culvert);
// The number of the family's first chart (list index 0): 1 for pipes, 8 for boxes.
int FirstChart(TStructureKind culvert);
// The scales of a chart, scale number 1 first; empty for a chart not in the tables.
std::span<const std::string_view> ScaleList(int chart);

// Entrance-loss coefficients: structure types, each with its designs of entrance.
struct TEntranceDesign {
  std::string_view Name;
  std::string_view Coefficient;  // "0.50", as the dialog shows it
};
struct TEntranceStructure {
  std::string_view Name;
  std::span<const TEntranceDesign> Designs;
};
// A kind other than Box gives the pipe's table.
std::span<const TEntranceStructure> EntranceLossTable(TStructureKind culvert);

}  // namespace zvr
