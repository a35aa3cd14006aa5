// Outlet control: the headwater when the barrel and the tailwater, not the entrance,
// limit the flow. Full flow or backwater through the barrel, then the entrance and
// velocity heads at the inlet.
#pragma once

#include <limits>

#include "culverts/detail_table.h"
#include "foundation/structure.h"

namespace zvr {

// What outlet control finds for one flow rate and tailwater.
struct OutletControlResult {
  double Headwater = 0;     // HWo above the upstream invert; 0 where outlet control cannot
                            // govern (the flow enters the barrel at critical depth)
  double DepthAtInlet = 0;  // water depth at the upstream end of the barrel (D when full there)
  bool StepLimitReached = false;  // the barrel profile stopped at its step limit short of the inlet
  double EntranceLoss = 0;  // the entrance loss coefficient in Headwater: ke, or less where the
                            // profile of a steep barrel reaches the inlet part full
};

// An inlet-control headwater that bounds no entrance loss: outlet control on its own.
inline constexpr double kNoInletEquation = std::numeric_limits<double>::infinity();

// Outlet control of a pipe. elo, eli: downstream and upstream inverts; s: slope; l: length;
// n: Manning's n; ke: entrance loss coefficient; d: diameter; tw: tailwater depth above the
// downstream invert; q: flow rate. Lengths in ft or m. inletHeadwater: the inlet-control
// headwater above the upstream invert at q; where the backwater from the tailwater reaches
// the inlet of a steep barrel part full, the entrance loss near critical depth is no larger
// than that equation implies there, so that the two controls meet. st receives the
// normal-depth warnings; detail, when given, the row's detail values.
OutletControlResult PipeOutletControl(TStructure& st, double elo, double eli, double s, double l,
                                      double n, double ke, double d, double tw, double q,
                                      double inletHeadwater = kNoInletEquation,
                                      TDetailRow* detail = nullptr);

// The same for a box barrel of the given rise and span.
OutletControlResult BoxOutletControl(TStructure& st, double elo, double eli, double s, double l,
                                     double n, double ke, double rise, double span, double tw,
                                     double q, double inletHeadwater = kNoInletEquation);

// The headwaters of outlet control on its own.
double PipeOCHeadWater(TStructure& st, double elo, double eli, double s, double l, double n,
                       double ke, double d, double tw, double q, TDetailRow* detail = nullptr);
double BoxOCHeadWater(TStructure& st, double elo, double eli, double s, double l, double n,
                      double ke, double rise, double span, double tw, double q);

}  // namespace zvr
