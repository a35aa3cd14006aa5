// Units of measurement and constants.
#include "foundation/units.h"

#include <array>
#include <cmath>
#include <numbers>
#include <utility>

#include "foundation/text.h"

namespace zvr {

namespace {
constexpr double kCompareTolerance = 1e-7;

double tol(double b) { return kCompareTolerance * std::fabs(b); }
}  // namespace

double UnitFactor(TUnitKind kind, bool toMetric) {
  double factor = 1.0;
  switch (kind) {
    case TUnitKind::SmallLength: factor = 25.4; break;
    case TUnitKind::Length: factor = kMetresPerFoot; break;
    case TUnitKind::Volume: factor = 0.028316846; break;  // as written, not 0.3048³
    case TUnitKind::Area: factor = 0.09290304; break;
    default: break;
  }
  return toMetric ? factor : 1.0 / factor;
}

double ConvertValue(bool divide, double value, double factor) {
  return divide ? value / factor : value * factor;
}

std::string ConvertUnitLabel(std::string_view label, bool toMetric) {
  std::string cut = Utf8Left(label, 20);
  if (!toMetric) return cut;
  std::string lower = LowerCase(cut);
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kLabels{{
      {"in", "mm"}, {"ft", "m"}, {"ft/ft", "m/m"}, {"sq ft", "sq m"},
      {"cu ft", "cu m"}, {"fps", "m/s"}, {"cfs", "cu m/s"},
  }};
  for (const auto& [english, metric] : kLabels)
    if (lower == english) return std::string(metric);
  return lower;
}

double ArcCosine(double x) {
  if (x * x == 1.0) return x == 1.0 ? 0.0 : std::numbers::pi;
  return std::numbers::pi / 2 - std::atan(x / std::sqrt(1 - x * x));
}

bool ApproxEqual(double a, double b) { return std::fabs(a - b) <= tol(b); }
bool ApproxNotEqual(double a, double b) { return std::fabs(a - b) > tol(b); }
bool ApproxGE(double a, double b) { return a >= b - tol(b); }
bool ApproxGT(double a, double b) { return a > b + tol(b); }
bool ApproxLE(double a, double b) { return a <= b + tol(b); }
bool ApproxLT(double a, double b) { return a < b - tol(b); }
bool ApproxPositive(double x) { return x > kCompareTolerance; }
bool ApproxNegative(double x) { return x < -kCompareTolerance; }
bool ApproxNonZero(double x) { return std::fabs(x) > kCompareTolerance; }

}  // namespace zvr
