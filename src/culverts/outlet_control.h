// Outlet control: the headwater when the barrel and the tailwater, not the entrance,
// limit the flow. Full flow or backwater through the barrel, then the entrance and
// velocity heads at the inlet.
#pragma once

#include "culverts/detail_table.h"
#include "foundation/structure.h"

namespace zvr {

// Outlet-control headwater above the upstream invert, ft or m. elo, eli: downstream and
// upstream inverts; s: slope; l: length; n: Manning's n; ke: entrance loss coefficient;
// d: diameter; tw: tailwater depth above the downstream invert; q: flow rate.
// st receives the normal-depth warnings; detail, when given, the row's detail values.
double PipeOCHeadWater(TStructure& st, double elo, double eli, double s, double l, double n,
                       double ke, double d, double tw, double q, TDetailRow* detail = nullptr);

// The same for a box barrel of the given rise and span.
double BoxOCHeadWater(TStructure& st, double elo, double eli, double s, double l, double n,
                      double ke, double rise, double span, double tw, double q);

}  // namespace zvr
