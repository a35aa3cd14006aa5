// The design check of a pipe or box culvert: for each flow of the culvert's series, N
// identical barrels and the roadway share the flow at one headwater, checked against an
// allowable headwater elevation.
#pragma once

#include <optional>
#include <vector>

#include "culverts/inlet_control.h"
#include "culverts/roadway.h"
#include "foundation/structure.h"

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
// m, in the culvert's unit system.
struct TDesignInputs {
  int Barrels = 1;                           // identical barrels side by side, 1 to 20
  std::optional<double> AllowableHeadwater;  // elevation; none: no check
  std::optional<double> RoadCrestElevation;  // none: the road is never overtopped
  double RoadCrestLength = 0;                // along the road
  TRoadSurface RoadSurface = TRoadSurface::Paved;
  double WeirCoefficient = 0;  // Cr, ft^0.5/s or m^0.5/s; 0: from the surface and the depth
  TTailwaterSource TailwaterSource = TTailwaterSource::Series;
  TInletCoefficientSource InletCoefficients = TInletCoefficientSource::Program;
};

enum class TDesignControl { Inlet, Outlet, Roadway };

// One row of the check, for one total flow of the series.
struct TDesignRow {
  bool Computed = false;          // false: a negative flow, a channel that cannot carry it, or
                                  // a row after an error; only TotalFlow is set then
  double TotalFlow = 0;           // cfs or cu m/s
  double BarrelFlow = 0;          // through all the barrels together
  double RoadFlow = 0;            // over the road
  double HeadwaterElevation = 0;  // upstream invert + Headwater
  double Headwater = 0;           // depth above the upstream invert
  TDesignControl Control = TDesignControl::Outlet;
  double HWD = 0;              // Headwater / D (diameter or rise)
  double TailwaterDepth = 0;   // above the downstream invert
  double OutletVelocity = 0;   // in one barrel, ft/s or m/s
  double AllowableExcess = 0;  // headwater elevation above the allowable one; 0 when within
                               // it or without an allowable headwater
};

// The check of the pipe (kind Pipe, the input slots of InitPipeFields) or the box (kind Box)
// in culvert, for the flows of its series. channel: a trapezoidal channel record (input
// slots of the trapezoidal window; its flow slot is replaced by each row's total flow),
// used when the tailwater comes from the channel; it must be in the culvert's unit system.
// Units and decimals are the culvert's (its Units and DecimalPlaces). Clears and fills the
// computation notes of culvert; an error (a floating-point fault, an input out of range)
// ends the check with an "*** Error: " note, the rows before it kept.
std::vector<TDesignRow> Culvert_DesignCheck(TStructure& culvert, TStructureKind kind,
                                            const TDesignInputs& inputs,
                                            const TStructure* channel = nullptr);

// The inlet-control headwater (ft or m above the upstream invert) of the FHWA forms with
// the given coefficients: form 2 for box charts 9 to 13 (form2), form 1 otherwise; hc the
// critical energy dc + Hvc, d the diameter or rise, area the full barrel area, s the
// slope, q the barrel's flow. Equal to PipeICHeadWater and BoxICHeadWater with their
// table's coefficients. All in units.
double InletFormsHeadwater(TUnitSystem units, const InletCoefficients& k, bool form2, double hc,
                           double d, double area, double s, double q);

}  // namespace zvr
