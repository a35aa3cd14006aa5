// Rectangular barrel: geometry, normal depth, critical depth, full-flow head and the
// backwater profile (the pipe's direct-step profile over the box section).
#include "culverts/box_barrel.h"

#include <cmath>

#include "culverts/culvert_math.h"
#include "foundation/errors.h"

namespace zvr {

namespace {
using culvert_detail::Sqr;

constexpr double kNormalTolerance = 0.001;  // ft or m
constexpr int kNormalIterations = 30;
}  // namespace

double BoxArea(double d, double b, double y) { return b * (y < d ? y : d); }

double BoxWettedPerimeter(double d, double b, double y) {
  if (y >= d) return 2 * (d + b);
  return b + 2 * y;
}

double BoxHydraulicRadius(double d, double b, double y) {
  return BoxArea(d, b, y) / BoxWettedPerimeter(d, b, y);
}

double BoxVelocity(double d, double b, double y, double q) { return q / BoxArea(d, b, y); }

BoxSection BoxSectionProperties(double d, double b, double y) {
  BoxSection section;
  section.A = BoxArea(d, b, y);
  section.P = BoxWettedPerimeter(d, b, y);
  section.R = section.A / section.P;
  return section;
}

double BoxNormalDepth(TStructure& st, double d, double b, double s, double n, double q) {
  if (s <= 0) return d;
  const double kq = q * n / (std::sqrt(s) * ManningK(st.Units) * b);
  double y = d / 2;
  double h = 0;
  int passes = 0;
  while (passes < kNormalIterations) {
    ++passes;
    h = kq / POWER(BoxHydraulicRadius(d, b, y), 2.0 / 3.0);
    y = std::sqrt(y * h);  // the geometric mean damps the iteration
    if (std::fabs(h - y) < kNormalTolerance) break;
  }
  if (passes == kNormalIterations) culvert_detail::WarnNormalDepthNotConverged(st, q);
  return h > d ? d : h;
}

CriticalFlow BoxCriticalDepth(TUnitSystem units, double d, double b, double n, double q) {
  CriticalFlow result;
  double dc = POWER(Sqr(q) / (Sqr(b) * Gravity(units)), 1.0 / 3.0);
  if (dc > d) dc = d;
  result.Depth = dc;
  const double a = BoxArea(d, b, dc);
  result.VelocityHead = a / (2 * b);
  const double r = BoxHydraulicRadius(d, b, dc);
  result.Slope = Sqr(q * n / (ManningK(units) * a * POWER(r, 2.0 / 3.0)));
  return result;
}

double BoxFullFlowHead(TUnitSystem units, [[maybe_unused]] bool partFull, double n, double ke, double l, double d, double b,
                       double sumOfLength, double q) {
  const double a = d * b;
  const double r = a / (2 * d + 2 * b);
  const double v = q / a;
  const double hv = Sqr(v) / TwoG(units);
  const double kConst = TwoG(units) / Sqr(ManningK(units));
  const double he = ke * hv;
  const double hf = hv * Sqr(n) * kConst * (l - sumOfLength) / POWER(r, 4.0 / 3.0);
  return hv + he + hf;  // as the pipe: the velocity head counts also when part full
}

PipeBackwaterResult BoxBackwater(TUnitSystem units, int profileCase, double n, double ke, double d, double b,
                                 double l, double s, double dc, double yn, double q,
                                 double startDepth) {
  PipeBackwaterResult result =
      DirectStepBackwater(units, profileCase, n, d, l, s, dc, yn, q, startDepth, [d, b](double depth) {
        const BoxSection section = BoxSectionProperties(d, b, depth);
        return BackwaterSection{section.A, section.R};
      });
  if (result.PortionFull)
    result.HeadwaterFull = BoxFullFlowHead(units, true, n, ke, l, d, b, result.SumOfLength, q);
  return result;
}

}  // namespace zvr
