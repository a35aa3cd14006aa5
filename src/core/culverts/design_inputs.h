// The inputs of a culvert's design page, each described once (key, caption, unit, default,
// bounds, decimals, choices, help topic), with their text, parsing, unit conversion and
// project-file keys. Windows, files, the report, zvr-cli and tests read this one table.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "culverts/roadway.h"
#include "foundation/ini.h"
#include "foundation/input_slots.h"
#include "foundation/project_sections.h"
#include "foundation/structure_kind.h"
#include "foundation/units.h"

namespace zvr {

enum class TTailwaterSource {
  Series,   // the culvert's starting tailwater and increment
  Channel,  // the normal depth of a trapezoidal channel carrying the row's total flow
};

enum class TInletCoefficientSource {
  Program,     // the program's chart and scale table (PipeInletCoefficients, ...)
  Hds5Of2012,  // FHWA HDS-5 (2012) Table A.1 (Hds5PipeInletCoefficients, ...)
};

inline constexpr int kMaxBarrels = 20;

// What the design check adds to the culvert's own inputs. Lengths and elevations in ft or
// m, in the culvert's unit system. The defaults are the table's.
struct TDesignInputs {
  int Barrels = 1;                           // identical barrels side by side, 1 to 20
  std::optional<double> AllowableHeadwater;  // elevation; none: no check
  std::optional<double> RoadCrestElevation;  // none: the road is never overtopped
  double RoadCrestLength = 0;                // along the road
  TRoadSurface RoadSurface = TRoadSurface::Paved;
  double WeirCoefficient = 0;  // Cr, ft^0.5/s or m^0.5/s; 0: from the surface and the depth
  TTailwaterSource TailwaterSource = TTailwaterSource::Series;
  TInletCoefficientSource InletCoefficients = TInletCoefficientSource::Program;
  std::optional<double> DesignFlow;  // total flow the sizing passes; none: the series' largest

  bool operator==(const TDesignInputs&) const = default;
};

// The design inputs, in the order the page, the report and the project file list them.
enum class TDesignInput {
  Barrels,
  AllowableHeadwater,
  RoadCrestElevation,
  RoadCrestLength,
  RoadSurface,
  WeirCoefficient,
  TailwaterSource,
  InletCoefficients,
  DesignFlow,
};
inline constexpr int kDesignInputCount = 9;

// How a design input converts between the unit systems.
enum class TDesignUnit {
  None,             // counts and choices
  Length,           // ft / m (elevations, lengths)
  WeirCoefficient,  // ft^0.5/s / m^0.5/s (by the square root of 0.3048)
  Flow,             // cfs / cu m/s (as the culvert's flows)
};

struct TDesignInputRecord {
  TDesignInput input;
  std::string_view key;          // project-file key in the culvert's section
  std::string_view caption;      // the page's field caption
  std::string_view reportLabel;  // the report's description
  std::string_view hint;
  TDesignUnit unit = TDesignUnit::None;
  double value = 0;  // default in English units; a choice: the index of its choice
  // Bounds of a number, the same figures in both unit systems (as the culvert's fixed
  // bounds are); a choice: 0 and its last index.
  double lower = 0, upper = 0;
  TDecimals decimals = TDecimals::Dp;
  bool emptyAllowed = false;  // an empty field means none (no check, no road)
  bool emptyKeyWritten = true;  // none is written as an empty key (false: the key goes)
  std::span<const std::string_view> choices{};  // a choice input's texts; empty for a number
  int help = 0;                                  // help context
};

namespace design_texts {
inline constexpr std::string_view kSurfaces[] = {"Paved", "Gravel"};
inline constexpr std::string_view kTailwaterSources[] = {"Series", "Channel"};
inline constexpr std::string_view kCoefficientSources[] = {"Program", "HDS5-2012"};
}  // namespace design_texts

// Help contexts: the design page (its barrels, allowable headwater and tailwater source),
// the roadway, the inlet coefficients (the FHWA chart and scale topic), and the capacity and
// sizing with the design flow.
inline constexpr int kDesignPageHelp = 220;
inline constexpr int kRoadwayHelp = 223;
inline constexpr int kChartScaleHelp = 203;
inline constexpr int kSizingHelp = 230;

inline constexpr std::array<TDesignInputRecord, kDesignInputCount> kDesignInputs = {{
    {.input = TDesignInput::Barrels, .key = "Design.Barrels", .caption = "Number of Barrels:",
     .reportLabel = "Number of Identical Barrels",
     .hint = "Identical barrels side by side, sharing the flow equally", .value = 1, .lower = 1,
     .upper = kMaxBarrels, .decimals = TDecimals::Zero, .help = kDesignPageHelp},
    {.input = TDesignInput::AllowableHeadwater, .key = "Design.AllowableHeadwater",
     .caption = "Allowable HW Elev:", .reportLabel = "Allowable Headwater Elevation",
     .hint = "Highest headwater elevation the design allows (empty: no check)",
     .unit = TDesignUnit::Length, .lower = kFarBelow, .upper = kFarAbove, .emptyAllowed = true,
     .help = kDesignPageHelp},
    {.input = TDesignInput::RoadCrestElevation, .key = "Design.RoadCrestElevation",
     .caption = "Road Crest Elev:", .reportLabel = "Roadway Crest Elevation",
     .hint = "Elevation of the road crest over the culvert (empty: no overtopping)",
     .unit = TDesignUnit::Length, .lower = kFarBelow, .upper = kFarAbove, .emptyAllowed = true,
     .help = kRoadwayHelp},
    {.input = TDesignInput::RoadCrestLength, .key = "Design.RoadCrestLength",
     .caption = "Road Crest Length:", .reportLabel = "Roadway Crest Length",
     .hint = "Length of the overtopped crest along the road", .unit = TDesignUnit::Length,
     .lower = 0, .upper = kFarAbove, .help = kRoadwayHelp},
    {.input = TDesignInput::RoadSurface, .key = "Design.RoadSurface", .caption = "Road Surface:",
     .reportLabel = "Roadway Surface", .hint = "Paved or gravel road: its FHWA weir coefficients",
     .lower = 0, .upper = 1, .decimals = TDecimals::Zero, .choices = design_texts::kSurfaces,
     .help = kRoadwayHelp},
    {.input = TDesignInput::WeirCoefficient, .key = "Design.WeirCoefficient",
     .caption = "Weir Coefficient:", .reportLabel = "Roadway Weir Coefficient (0: FHWA curves)",
     .hint = "Discharge coefficient Cr of the road (0: from the surface and the depth)",
     .unit = TDesignUnit::WeirCoefficient, .lower = 0, .upper = 10,
     .decimals = TDecimals::DpPlus1, .help = kRoadwayHelp},
    {.input = TDesignInput::TailwaterSource, .key = "Design.TailwaterSource",
     .caption = "Tailwater From:", .reportLabel = "Tailwater Depths From",
     .hint = "The culvert's tailwater series, or the normal depth of the trapezoidal channel",
     .lower = 0, .upper = 1, .decimals = TDecimals::Zero,
     .choices = design_texts::kTailwaterSources, .help = kDesignPageHelp},
    {.input = TDesignInput::InletCoefficients, .key = "Design.InletCoefficients",
     .caption = "Inlet Coefficients:", .reportLabel = "Inlet Control Coefficients",
     .hint = "The program's chart and scale table, or FHWA HDS-5 (2012) Table A.1",
     .lower = 0, .upper = 1, .decimals = TDecimals::Zero,
     .choices = design_texts::kCoefficientSources, .help = kChartScaleHelp},
    {.input = TDesignInput::DesignFlow, .key = "Design.DesignFlow", .caption = "Design Flow:",
     .reportLabel = "Design Flow Rate (none: largest of the series)",
     .hint = "Total flow the sizing must pass (empty: the largest flow of the series)",
     .unit = TDesignUnit::Flow, .lower = 0.001, .upper = kFarAbove, .emptyAllowed = true,
     .emptyKeyWritten = false, .help = kSizingHelp},
}};

// The record of an input.
const TDesignInputRecord& DesignInputRecord(TDesignInput input);

// "ft" or "m", "ft^0.5/s" or "m^0.5/s", or "" for a count or a choice.
std::string DesignUnitLabel(const TDesignInputRecord& record, TUnitSystem units);
// Decimal places of the input's field at the decimal-places option dp.
int DesignInputDecimals(const TDesignInputRecord& record, int dp);

// The value of an input as a number in the inputs' units (a choice: the index of its
// choice); none for an empty elevation.
std::optional<double> DesignValue(const TDesignInputs& inputs, TDesignInput input);
// Stores a value that DesignValue would give; none only where the record allows it.
void SetDesignValue(TDesignInputs& inputs, TDesignInput input, std::optional<double> value);

// The text the page's field and the report show: dp-based decimals, the choice's text,
// or "" for none.
std::string DesignInputText(const TDesignInputs& inputs, TDesignInput input, int dp);

// Text typed into the input's field (or an inventory's cell): an empty text means none where
// the record allows it; a choice is one of its texts (any case); a number is parsed and
// checked against the bounds, then rounded to the field's decimals at dp. Stores it only
// when it is Stored.
TInputOutcome ParseDesignInput(TDesignInputs& inputs, TDesignInput input, std::string_view text,
                               int dp);

// The inputs' lengths and weir coefficient converted from one unit system to the other.
void ConvertDesignInputs(TDesignInputs& inputs, TUnitSystem from, TUnitSystem to);

// The design inputs read from a project, and each value that reading changed.
struct TDesignRead {
  TDesignInputs Inputs;
  std::vector<TChangedValue> Changed;  // in the records' order
};

// The design inputs of the kind's section (Design.* keys) in units. A number is read in the
// section's own unit system (SectionUnits) at the file's precision, converted, then
// clamped into its record's bounds as the culvert's inputs are on reading; a count is then
// cut to its whole part, as counts are where they are used. A value that does not convert
// (no number, none of the choices, empty where none is not allowed) takes its default. Each
// value that came out other than the file holds it is listed in Changed. An empty value
// where the record allows it is none; an absent key gives its default; unknown keys are
// ignored; none of these is a change.
TDesignRead ReadDesignKeys(const TIniFile& project, TStructureKind kind, TUnitSystem units);
// The Design.* keys of the kind's section: all of them while some input differs from its
// default, none (removed) otherwise, so that a project whose design page was never changed
// keeps its file as it was. inputs are in units, the section's system.
void WriteDesignKeys(TIniFile& project, TStructureKind kind, const TDesignInputs& inputs,
                     TUnitSystem units);

}  // namespace zvr
