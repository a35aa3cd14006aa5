// Circular barrel: geometry, normal depth (bisection), critical depth (Newton with a
// bisection fallback), full-flow head and the direct-step backwater profile, whose
// step loop the box barrel shares.
#include "culverts/pipe_barrel.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <string>

#include "culverts/culvert_math.h"
#include "foundation/errors.h"
#include "foundation/log.h"
#include "foundation/units.h"

namespace zvr {

namespace {
using culvert_detail::Cube;
using culvert_detail::Sqr;
using culvert_detail::TraceBool;

constexpr double kPi = std::numbers::pi;

std::string T20(double x) { return culvert_detail::TraceReal(x, 20, 5); }

double Conveyance(double d, double y) {
  return PipeArea(d, y) * POWER(PipeHydraulicRadius(d, y), 2.0 / 3.0);
}

// Depth of greatest conveyance, as a fraction of the diameter.
constexpr double kMaxConveyanceDepth = 0.938;
constexpr double kNormalTolerance = 0.001;  // ft or m
constexpr int kNormalIterations = 30;
constexpr double kCriticalTolerance = 0.0001;  // ft or m
constexpr int kNewtonIterations = 9;
constexpr int kCriticalHalvings = 30;
}  // namespace

double PipeTopWidth(double d, double y) {
  const double r = d / 2;
  if (y >= d) return 0;
  return 2 * std::sqrt(Sqr(r) - Sqr(y - r));
}

double PipeWettedPerimeter(double d, double y) {
  const double r = d / 2;
  if (y >= d) return kPi * d;
  return d * (kPi - ArcCosine((y - r) / r));
}

double PipeArea(double d, double y) {
  const double r = d / 2;
  if (y >= d) return kPi * Sqr(r);
  return Sqr(r) * ArcCosine((r - y) / r) + (y - r) * std::sqrt(Sqr(r) - Sqr(y - r));
}

double PipeHydraulicRadius(double d, double y) { return PipeArea(d, y) / PipeWettedPerimeter(d, y); }

double PipeVelocity(double d, double y, double q) { return q / PipeArea(d, y); }

PipeSection PipeSectionProperties(double d, double y) {
  PipeSection section;
  section.A = PipeArea(d, y);
  section.P = PipeWettedPerimeter(d, y);
  section.R = section.A / section.P;
  section.T = PipeTopWidth(d, y);
  return section;
}

double PipeNormalDepth(TStructure& st, double d, double s, double n, double q) {
  const double k = ManningK(st.Units);
  const double target = q * n / (std::sqrt(s) * k);
  double y = kMaxConveyanceDepth * d;
  double diff = 0;
  double step = 0;
  int iterations = 0;
  if (Conveyance(d, y) < target) {
    y = d;  // the pipe cannot carry q at uniform depth
  } else {
    y = y / 2;
    step = y;
    while (std::fabs(step) >= kNormalTolerance && iterations < kNormalIterations) {
      diff = target - Conveyance(d, y);
      if (diff == 0)
        step = 0;
      else
        step = (diff > 0 ? 1.0 : -1.0) * std::fabs(step / 2);
      y = y + step;
      ++iterations;
    }
    if (iterations == kNormalIterations) culvert_detail::WarnNormalDepthNotConverged(st, q);
  }
  if (DebugModuleOn(0, "PIPENORMALDEPTH")) {
    WriteDebugLine("  --PCNDEP--");
    WriteDebugLine("  FlowRate=" + T20(q));
    WriteDebugLine("  nValue=" + T20(n));
    WriteDebugLine("  Slope=" + T20(s));
    WriteDebugLine("  Diam=" + T20(d));
    WriteDebugLine("  Temp2=" + T20(diff));
    WriteDebugLine("  DepChg=" + T20(step));
    WriteDebugLine("  Iter=" + std::to_string(iterations));
  }
  return y;
}

CriticalFlow PipeCriticalDepth(TUnitSystem units, double d, double n, double q) {
  const double c = Sqr(q) / Gravity(units);
  const double y0 = (1.01 / POWER(d, 0.26)) * POWER(c, 0.25);
  const double delta = 0.0001 * y0 / 100;
  double h = 1;
  double y = y0;
  if (y0 < d) {
    for (int i = 0; h >= kCriticalTolerance && i < kNewtonIterations && y >= 0; ++i) {
      const double a = PipeArea(d, y);
      const double t = PipeTopWidth(d, y);
      const double f = Cube(a) - t * c;
      const double slope = 3 * Sqr(a) * (PipeArea(d, y + delta) - a) / delta -
                           c * (PipeTopWidth(d, y + delta) - t) / delta;
      const double next = y - f / slope;
      h = std::fabs(next - y);
      y = next;
    }
  }
  if (h >= kCriticalTolerance) {
    auto g = [&](double depth) { return c - Cube(PipeArea(d, depth)) / PipeTopWidth(d, depth); };
    double step = d / 2;
    y = d / 2;
    double gy = g(y);
    for (int i = 0; step >= kCriticalTolerance && i < kCriticalHalvings; ++i) {
      step = step / 2;
      y = gy >= 0 ? y + step : y - step;
      gy = g(y);
    }
  }
  CriticalFlow result;
  result.Depth = y;
  const double a = PipeArea(d, y);
  const double r = PipeHydraulicRadius(d, y);
  result.Slope = Sqr(q * n / (a * ManningK(units) * POWER(r, 2.0 / 3.0)));
  if (y < 0.98 * d)
    result.VelocityHead = a / (2 * PipeTopWidth(d, y));
  else
    result.VelocityHead = y / 2;
  if (DebugModuleOn(0, "PIPECRITICALDEPTH")) {
    WriteDebugLine("  --PipeCriticalDepth--");
    WriteDebugLine("  Critical Slope=" + T20(result.Slope));
    WriteDebugLine("  Critical Velocity Head=" + T20(result.VelocityHead));
    WriteDebugLine("  Critical Depth=" + T20(result.Depth));
  }
  return result;
}

double PipeFullFlowHead(TUnitSystem units, bool partFull, double n, double ke, double l, double d,
                        double sumOfLength, double q, TDetailRow* detail) {
  const double r = d / 4;
  const double a = kPi * Sqr(d) / 4;
  const double v = q / a;
  const double hv = Sqr(v) / TwoG(units);
  const double kConst = TwoG(units) / Sqr(ManningK(units));
  const double he = ke * hv;
  const double hf = hv * Sqr(n) * kConst * (l - sumOfLength) / POWER(r, 4.0 / 3.0);
  // The velocity head counts also when only the upstream part flows full: it is the
  // kinetic energy of the full flow where the barrel fills, carried to the inlet.
  const double h = hv + he + hf;
  if (detail) {
    detail->H = {q, kConst, a, r, v, hv, he, hf, hv, h};
    detail->FullFlag = partFull ? 0.0 : 1.0;
  }
  if (DebugModuleOn(0, "FULLFLOW")) {
    WriteDebugLine("  --FULL FLOW--");
    WriteDebugLine("  FlowRate=" + T20(q));
    WriteDebugLine("  CConst=" + T20(kConst));
    WriteDebugLine("  2G=" + T20(TwoG(units)));
    WriteDebugLine("  Area=" + T20(a));
    WriteDebugLine("  RH=" + T20(r));
    WriteDebugLine("  fVel=" + T20(v));
    WriteDebugLine("  HVV=" + T20(hv));
    WriteDebugLine("  HEnt=" + T20(he));
    WriteDebugLine("  HFrict=" + T20(hf));
    WriteDebugLine("  HExit=" + T20(hv));
    WriteDebugLine("  PFULL=" + TraceBool(partFull));
    WriteDebugLine("  HFULL=" + T20(h));
  }
  return h;
}

double FullFlowFrictionSlope(TUnitSystem units, double n, double a, double r, double q) {
  const double v = q / a;
  return Sqr(n) * Sqr(v) / (Sqr(ManningK(units)) * POWER(r, 4.0 / 3.0));
}

double BackwaterStepLower(TUnitSystem units) { return IsMetric(units) ? 0.003048 : 0.01; }
double BackwaterStepUpper(TUnitSystem units) { return IsMetric(units) ? 0.01524 : 0.05; }

PipeBackwaterResult DirectStepBackwater(TUnitSystem units, int profileCase, double n, double d, double l, double s,
                                        double dc, double yn, double q, double startDepth,
                                        const std::function<BackwaterSection(double)>& sectionAt) {
  const double k = ManningK(units);
  const double lower = BackwaterStepLower(units);
  const double upper = BackwaterStepUpper(units);
  const double t = std::fabs(yn - startDepth) / 50;
  double step = t < lower ? lower : (t > upper ? upper : t);
  if (profileCase == 1) step = -step;

  PipeBackwaterResult result;
  result.SumOfLength = 0;
  double y = startDepth;
  auto energy = [&](double depth, double& sf) {
    const BackwaterSection section = sectionAt(depth);
    const double v = q / section.A;
    sf = Sqr(n) * Sqr(v) / (Sqr(k) * POWER(section.R, 4.0 / 3.0));
    return depth + Sqr(v) / TwoG(units);
  };
  double sf = 0;
  double e = energy(y, sf);
  for (int steps = 1;; ++steps) {
    const double yPrev = y;
    const double ePrev = e;
    const double sfPrev = sf;
    y = y + step;
    if (y >= d) {
      // The surface reaches the crown inside this step: the step up to the crown counts,
      // with the free-surface section just below it. Where the crown is nearly normal depth
      // that last step is long, and leaving it out moved the full part's start by it.
      e = energy(std::nextafter(d, 0.0), sf);
      const double dx = std::fabs((ePrev - e) / (s - (sf + sfPrev) / 2));
      if (result.SumOfLength + dx >= l) {  // the inlet lies before the crown
        result.DepthAtInlet = yPrev + (d - yPrev) * (l - result.SumOfLength) / dx;
        break;
      }
      result.SumOfLength += dx;
      result.DepthAtInlet = d;
      result.PortionFull = true;
      break;
    }
    if ((profileCase == 1 && y <= yn) || (profileCase == 3 && y >= yn)) {
      result.DepthAtInlet = yn;
      break;
    }
    if (y <= dc) {
      result.DepthAtInlet = dc;
      break;
    }
    e = energy(y, sf);
    const double dx = std::fabs((ePrev - e) / (s - (sf + sfPrev) / 2));
    result.SumOfLength += dx;
    if (result.SumOfLength >= l) {  // the inlet lies inside this step
      result.DepthAtInlet = yPrev + (y - yPrev) * (l + dx - result.SumOfLength) / dx;
      break;
    }
    if (steps >= kBackwaterStepLimit) {
      result.DepthAtInlet = y;
      result.StepLimitReached = true;
      break;
    }
  }
  return result;
}

PipeBackwaterResult PipeBackwater(TUnitSystem units, int profileCase, double n, double ke, double d, double l,
                                  double s, double dc, double yn, double q, double startDepth,
                                  TDetailRow* detail) {
  PipeBackwaterResult result =
      DirectStepBackwater(units, profileCase, n, d, l, s, dc, yn, q, startDepth, [d](double depth) {
        const PipeSection section = PipeSectionProperties(d, depth);
        return BackwaterSection{section.A, section.R};
      });
  if (result.PortionFull)
    result.HeadwaterFull = PipeFullFlowHead(units, true, n, ke, l, d, result.SumOfLength, q, detail);
  if (detail) {
    detail->FullFlag = result.PortionFull ? 0.0 : 1.0;
    detail->BackwaterFlag = 1.0;
  }
  if (DebugModuleOn(0, "BACKWATER")) {
    WriteDebugLine("  --BACKWATER--");
    WriteDebugLine("  Case= " + std::to_string(profileCase) +
                   (profileCase == 1 ? " (- depths)" : " (+ depths)"));
    WriteDebugLine(result.PortionFull ? "  Portion of Culvert is Full= True"
                                      : "  Portion of Culvert is Full= False");
    WriteDebugLine("  Depth At Inlet=" + T20(result.DepthAtInlet));
    WriteDebugLine("  Headwater Elevation if Culvert is Full=" + T20(result.HeadwaterFull));
    WriteDebugLine("  Number of Steps (Length)=" + T20(result.SumOfLength));
  }
  return result;
}

}  // namespace zvr
