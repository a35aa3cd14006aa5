// What the coefficient dialog chooses and remembers for its three requests (TSelectKind):
// each choice as list indexes with the calling window's defaults, the rules that keep it inside its
// lists, the keys that remember it in the working copy, and the value it hands back.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "coefficients/coefficient_tables.h"
#include "foundation/structure_kind.h"
#include "foundation/structure_layout.h"

namespace zvr {

// Manning's n. Coefficient: 0 minimum (unpaved), 1 normal (20 % paved), 2 maximum
// (fully paved).
struct TManningChoice {
  int Table = 0;
  int Type = 0;
  int Description = 0;
  int Coefficient = 1;
};

// Table 0 for the channels, 2 for the box culvert, 3 for the pipe culvert; the first type
// and description; the normal value.
TManningChoice DefaultManningChoice(TStructureKind caller);
// The four keys "ManningN.Table", ".Type", ".Description", ".Coefficient" of section
// "Trapezoidal" (for every calling window), each with the caller's default as fallback,
// fitted. Without the file, the fitted default.
TManningChoice ReadManningChoice(TStructureKind caller, const std::string& workingCopy);
// Writes the four keys when the file exists. Throws ZvrError naming the file.
void WriteManningChoice(const TManningChoice& choice, const std::string& workingCopy);
// Inside the lists: a table, type or description that does not exist becomes the first;
// a chosen value that does not exist becomes the first existing one in the order
// minimum, normal, maximum.
TManningChoice FitManningChoice(TManningChoice choice);
// The description a fitted choice stands on.
const TManningDescription& ChosenDescription(const TManningChoice& choice);
bool ManningValueExists(const TManningChoice& choice, int coefficient);
// A value button's caption: "0.021 (20% Paved)".
std::string ManningButtonCaption(const TManningChoice& choice, int coefficient);
// The number before the first blank of the chosen button's caption. A text that is no
// number is reported (place "GetNValueFromTable", action "Manning's N Table", no box)
// and gives nothing.
std::optional<double> SelectedManningN(std::string_view caption);

// FHWA chart and scale, as indexes of the caller's chart list and the chart's scales.
struct TChartChoice {
  int Chart = 0;
  int Scale = 0;
};

// The pipe window's chart 2, the box window's chart 8; scale 1.
TChartChoice DefaultChartChoice(TStructureKind caller);
// "FHWA.ChartNumber" and "FHWA.ScaleNumber" of section "PipeCulvert", fitted to the
// caller's lists, as ReadManningChoice does.
TChartChoice ReadChartChoice(TStructureKind caller, const std::string& workingCopy);
void WriteChartChoice(const TChartChoice& choice, const std::string& workingCopy);
// A chart or scale index outside its list becomes the first.
TChartChoice FitChartChoice(TStructureKind caller, TChartChoice choice);
// The chart number of the choice's chart in the caller's family.
int ChosenChart(TStructureKind caller, const TChartChoice& choice);
// base + the chart (scale) list index; the windows pass FirstChart of their family and 1.
double SelectedChart(const TChartChoice& choice, int base);
double SelectedScale(const TChartChoice& choice, int base);

// Entrance loss, as indexes of the caller's structure types and the type's designs.
struct TEntranceChoice {
  int Structure = 0;
  int Design = 0;
};

TEntranceChoice DefaultEntranceChoice(TStructureKind caller);
// "EntranceLoss.StructureType" and "EntranceLoss.EntranceDesign" of section
// "PipeCulvert", fitted, as ReadManningChoice does.
TEntranceChoice ReadEntranceChoice(TStructureKind caller, const std::string& workingCopy);
void WriteEntranceChoice(const TEntranceChoice& choice, const std::string& workingCopy);
// A structure or design index outside its list becomes the first.
TEntranceChoice FitEntranceChoice(TStructureKind caller, TEntranceChoice choice);
// The coefficient text of a fitted choice ("0.50").
std::string_view EntranceCoefficientText(TStructureKind caller, const TEntranceChoice& choice);
// The coefficient shown as a number. A text that is no number is reported (place
// "GetELossFromTable", action "Entrance Loss Table", no box) and gives nothing.
std::optional<double> SelectedEntranceLoss(std::string_view coefficient);

}  // namespace zvr
