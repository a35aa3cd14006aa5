// Roadway overtopping: the FHWA coefficient curves as tables and the weir equation.
#include "culverts/roadway.h"

#include <cmath>
#include <span>

#include "foundation/units.h"

namespace zvr {

namespace {

struct CurvePoint {
  double x;
  double y;
};

// Approximate points of the curves of FHWA HDS-5, "Discharge coefficients for roadway
// overtopping" (1985 edition Figure III-11, after HDS-1, Bradley 1978; the same curves in
// the 2012 edition), panels B and C. Only the figure's scales (Cr 2.5 to 3.1 over HWr 0 to
// 4 ft; kt 0.5 to 1.0 over ht/HWr 0.6 to 1.0) and kt = 1 below ht/HWr = 0.8 on a paved
// road (TxDOT Hydraulic Design Manual) were checked against published text; the points
// between are estimates, not a digitization of the figure. Panel A (HWr/Lr > 0.15, Cr 3.0
// to 3.1) needs the road's width, which the design inputs do not hold; for the roads this
// check is made for HWr/Lr stays below 0.15.

// Panel B: Cr (ft^0.5/s) against the depth over the crest HWr (ft), HWr/Lr <= 0.15.
constexpr CurvePoint kPavedCr[] = {{0.0, 2.85}, {0.1, 2.92}, {0.2, 2.97}, {0.3, 3.00}, {0.4, 3.01},
                                   {0.5, 3.02}, {0.6, 3.03}, {0.8, 3.04}, {1.0, 3.05}};
constexpr CurvePoint kGravelCr[] = {{0.0, 2.50}, {0.1, 2.55}, {0.2, 2.64}, {0.4, 2.77},
                                    {0.6, 2.85}, {0.8, 2.90}, {1.0, 2.93}, {1.5, 2.97},
                                    {2.0, 2.99}, {3.0, 3.00}};

// Panel C: kt against ht/HWr. The curves end at kt = 0.5; the last point, kt = 0 where the
// tailwater reaches the headwater (no fall over the road, no flow), lies beyond them and
// closes the table so that the road's flow falls to 0 continuously.
constexpr CurvePoint kPavedKt[] = {{0.80, 1.00}, {0.85, 0.98}, {0.90, 0.93},  {0.93, 0.86},
                                   {0.95, 0.79}, {0.97, 0.68}, {0.985, 0.50}, {1.0, 0.0}};
constexpr CurvePoint kGravelKt[] = {{0.75, 1.00}, {0.80, 0.98}, {0.85, 0.95},
                                    {0.90, 0.88}, {0.93, 0.80}, {0.95, 0.72},
                                    {0.97, 0.60}, {0.98, 0.50}, {1.0, 0.0}};

// Linear between the points, the end values beyond them. A NaN x gives the first value.
double Interpolate(std::span<const CurvePoint> curve, double x) {
  if (!(x > curve.front().x)) return curve.front().y;
  for (std::size_t i = 1; i < curve.size(); ++i) {
    const CurvePoint& a = curve[i - 1];
    const CurvePoint& b = curve[i];
    if (x <= b.x) return a.y + (x - a.x) * (b.y - a.y) / (b.x - a.x);
  }
  return curve.back().y;
}

constexpr double kFoot = 0.3048;  // m
}  // namespace

double RoadwayCrEnglish(TRoadSurface surface, double hwr) {
  return Interpolate(surface == TRoadSurface::Paved ? std::span<const CurvePoint>(kPavedCr)
                                                    : std::span<const CurvePoint>(kGravelCr),
                     hwr);
}

double RoadwaySubmergenceFactor(TRoadSurface surface, double ratio) {
  return Interpolate(surface == TRoadSurface::Paved ? std::span<const CurvePoint>(kPavedKt)
                                                    : std::span<const CurvePoint>(kGravelKt),
                     ratio);
}

double RoadwayFlow(TUnitSystem units, const TRoadway& road, double headwaterElevation,
                   double tailwaterElevation) {
  const double hwr = headwaterElevation - road.CrestElevation;
  if (!(hwr > 0)) return 0;
  double cr = road.WeirCoefficient;
  if (cr == 0) {
    // The curves are in English units: the depth goes in in feet, and Cr (ft^0.5/s)
    // comes out in m^0.5/s by the square root of the foot (3.0 becomes 1.66).
    cr = IsMetric(units) ? RoadwayCrEnglish(road.Surface, hwr / kFoot) * std::sqrt(kFoot)
                    : RoadwayCrEnglish(road.Surface, hwr);
  }
  const double ht = tailwaterElevation - road.CrestElevation;
  const double kt = ht > 0 ? RoadwaySubmergenceFactor(road.Surface, ht / hwr) : 1.0;
  return kt * cr * road.CrestLength * hwr * std::sqrt(hwr);
}

}  // namespace zvr
