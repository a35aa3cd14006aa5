// Inlet control: the FHWA chart and scale coefficients and the inlet-control
// headwater of pipe and box culverts.
#pragma once

#include "foundation/units.h"

namespace zvr {

// Coefficients of one FHWA chart and scale.
struct InletCoefficients {
  double K = 0;   // constant of the unsubmerged form
  double M = 0;   // exponent of the unsubmerged form
  double c = 0;   // constant of the submerged form
  double Y = 0;   // constant of the submerged form
  double Ks = 0;  // slope coefficient: both forms subtract Ks·S
};

// Pipe charts 1 to 3, box charts 8 to 13; all five 0 for a pair not in the table.
InletCoefficients PipeInletCoefficients(int chart, int scale);
InletCoefficients BoxInletCoefficients(int chart, int scale);

// Inlet-control headwater above the upstream invert, ft or m. hvc: critical velocity
// head, dc: critical depth, d: diameter, rise and span: box barrel, s: slope (ft/ft),
// q: flow rate (cfs or cu m/s), all in units.
double PipeICHeadWater(TUnitSystem units, int chart, int scale, double hvc, double dc, double d, double s,
                       double q);
double BoxICHeadWater(TUnitSystem units, int chart, int scale, double hvc, double dc, double rise, double span,
                      double s, double q);

// The inlet-control headwater (ft or m above the upstream invert) of the forms with the
// given coefficients for a pipe or a box (box) of the given chart: form 2 for box charts 9
// to 13, form 1 otherwise; hc the critical energy dc + Hvc, d the diameter or rise, b the
// box's span (unused for a pipe), s the slope, q the barrel's flow, all in units.
// PipeICHeadWater and BoxICHeadWater are these forms with their table's coefficients.
double InletFormsHeadwater(TUnitSystem units, const InletCoefficients& k, bool box, int chart,
                           double hc, double d, double b, double s, double q);

}  // namespace zvr
