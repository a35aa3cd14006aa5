// A culvert's capacity (the total flow its governing headwater can take up to the allowable
// headwater or the road crest) and its sizing (the smallest standard size and barrel count
// that passes the design flow), both made of the design check at single flows.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "culverts/design_check.h"
#include "culverts/design_inputs.h"
#include "foundation/structure.h"
#include "results/table_text.h"

namespace zvr {

// Standard sizes, nominal, in English units; in S.I. the same sizes converted exactly
// (0.3048 m per ft). Pipes: the nominal diameters of reinforced concrete pipe (ASTM C76),
// 12 to 144 in. Boxes: the precast box sections of ASTM C1577, spans 3 to 12 ft in 1 ft
// steps, each with the rises from 2 ft up to its span in 1 ft steps.
inline constexpr double kPipeDiametersInches[] = {12, 15, 18, 21, 24, 27, 30, 33, 36,
                                                  42, 48, 54, 60, 66, 72, 78, 84, 90,
                                                  96, 102, 108, 114, 120, 132, 144};
inline constexpr double kBoxSpansFeet[] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
inline constexpr double kBoxRisesFeet[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

// The flow a check is made at: a total flow with its tailwater depth (ft or m above the
// downstream invert; a tailwater taken from the channel replaces it).
struct TDesignPoint {
  double Flow = 0;
  double Tailwater = 0;
};

// The design flow of the sizing: Design.DesignFlow with the series' tailwater at that flow,
// or, without it, the largest flow of the series with its row's tailwater. The series'
// tailwater at a flow between or beyond its rows lies on the straight line through them
// (not below 0); a series of one flow keeps its last row's tailwater.
TDesignPoint DesignPointOf(const TStructure& culvert, TStructureKind kind,
                           const TDesignInputs& inputs);
double SeriesTailwater(const TStructure& culvert, TStructureKind kind, double flow);

// The design check of culvert (kind Pipe or Box) at one point: one row, whose notes are the
// check's. channel as Culvert_DesignCheck takes it (nullptr when the tailwater does not come
// from it).
struct TPointCheck {
  TDesignRow Row;  // Row.Computed false: the notes say why
  std::vector<std::string> Notes;
};
TPointCheck CheckAtPoint(const TStructure& culvert, TStructureKind kind,
                         const TDesignInputs& inputs, const TStructure* channel,
                         const TDesignPoint& point);

enum class TCapacityLimit { AllowableHeadwater, RoadCrest };
std::string_view CapacityLimitText(TCapacityLimit limit);  // "allowable headwater", "road crest"

struct TCulvertCapacity {
  TCapacityLimit Limit = TCapacityLimit::AllowableHeadwater;  // the lower of the two set
  double LimitElevation = 0;                                  // ft or m
  // The largest total flow whose governing headwater stays at or below the limit, where the
  // headwater reaches it; none when no flow from 0 to the flow fields' upper bound brings
  // the headwater to the limit, or when the headwater stands above it without flow.
  std::optional<double> Flow;
  std::string Unreached;  // the sentence that says why there is no capacity
  TPointCheck Check;      // at Flow (none: at the flow that shows why)
};

// The capacity of culvert with its design inputs (the limit: the allowable headwater or
// the road crest, whichever is lower). Throws ZvrError when neither is set, or when the
// check cannot be made at some flow (its error note, or the reason its row was left out).
TCulvertCapacity CulvertCapacity(const TStructure& culvert, TStructureKind kind,
                                 const TDesignInputs& inputs, const TStructure* channel);

// Limits of the search: none gives every standard rise and only the design inputs' barrels.
struct TSizingLimits {
  std::optional<double> MaxRise;  // largest diameter or box rise, ft or m (cover)
  std::optional<int> MaxBarrels;  // 1 to this many barrels (1 to kMaxBarrels)
};

// One size tried: the box's span and rise (a pipe: no span, its diameter as the rise), in
// the culvert's unit system, and the check of that many barrels at the design point.
struct TSizeCandidate {
  double Span = 0;
  double Rise = 0;
  int Barrels = 1;
  TDesignRow Row;  // Row.Computed false: the check gave no headwater
  bool Passes = false;  // computed, with a headwater at or below the allowable one
};

struct TCulvertSizing {
  TDesignPoint Design;
  double AllowableHeadwater = 0;
  // In the order tried: the smallest total width of opening (barrels x span or diameter)
  // first, then the fewest barrels, then the lowest rise; the search ends at the first
  // that passes, which is Chosen.
  std::vector<TSizeCandidate> Candidates;
  std::optional<std::size_t> Chosen;
  // The chosen candidate's check notes (without one: the last candidate's), then every
  // other candidate's error notes, each once, and a warning when no size passes.
  std::vector<std::string> Notes;
};

// The capacity as a table of one row, in culvert's units and decimals: "Capacity (cfs)" (the
// text none without one), "Limit" (its text), "Limit Elevation (ft)", "HW Elevation (ft)"
// and "Control" at the capacity (none without one); the notes: a warning with the reason
// there is none, then the check's.
TPageTable CapacityTable(const TStructure& culvert, const TCulvertCapacity& capacity);

// The smallest standard size of the kind that passes the design flow within limits, for
// culvert with its other inputs as they are. Throws ZvrError without an allowable
// headwater, without a design flow above 0, when the limits leave no size, or when the
// check gives no size a headwater (its error note says why).
TCulvertSizing SizeCulvert(const TStructure& culvert, TStructureKind kind,
                           const TDesignInputs& inputs, const TStructure* channel,
                           const TSizingLimits& limits);

// A sizing with the limits it was made within: what the design report shows of it.
struct TSizingRun {
  TSizingLimits Limits;
  TCulvertSizing Sizing;
};

// The candidate's size and barrels put into culvert's size slots and inputs.Barrels.
void ApplySize(TStructure& culvert, TStructureKind kind, TDesignInputs& inputs,
               const TSizeCandidate& size);

// The candidates as a table, in culvert's units and decimals: "Span (ft)" and "Rise (ft)"
// (a pipe: "Diameter (ft)"), "Barrels", "Total Width (ft)", "HW Elevation (ft)", "Control"
// and "Result" (the texts Chosen, Fails or Not computed); the sizing's notes.
TPageTable SizingTable(const TStructure& culvert, TStructureKind kind,
                       const TCulvertSizing& sizing);
// Decimals of a standard size in units at dp: exact at dp in feet, 4 in metres.
int SizeDecimals(TUnitSystem units, int dp);

}  // namespace zvr
