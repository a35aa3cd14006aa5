// FHWA inlet-control equations (unsubmerged forms 1 and 2, submerged form) and
// the coefficient tables of the pipe and box charts.
#include "culverts/inlet_control.h"

#include <cmath>
#include <initializer_list>
#include <numbers>
#include <string>

#include "culverts/culvert_math.h"
#include "foundation/errors.h"
#include "foundation/log.h"
#include "foundation/text.h"
#include "foundation/units.h"

namespace zvr {

namespace {
using culvert_detail::Sqr;
using culvert_detail::TraceReal;

struct CoefficientRow {
  int chart;
  int scale;
  InletCoefficients coefficients;
};

constexpr CoefficientRow kPipeRows[] = {
    {1, 1, {0.0098, 2.0, 0.0398, 0.67, 0.5}},  {1, 2, {0.0078, 2.0, 0.0292, 0.74, 0.5}},
    {1, 3, {0.0045, 2.0, 0.0317, 0.69, 0.5}},  {2, 1, {0.0078, 2.0, 0.0379, 0.69, 0.5}},
    {2, 2, {0.0210, 1.33, 0.0463, 0.75, -0.7}},  // mitered entrance: the slope term adds 0.7·S
    {2, 3, {0.0340, 1.5, 0.0553, 0.54, 0.5}},  {3, 1, {0.0018, 2.5, 0.0300, 0.74, 0.5}},
    {3, 2, {0.0018, 2.5, 0.0243, 0.83, 0.5}},  {3, 3, {0.0018, 2.5, 0.0243, 0.83, 0.5}},
};

constexpr CoefficientRow kBoxRows[] = {
    {8, 1, {0.026, 1.0, 0.0385, 0.81, 0.5}},     {8, 2, {0.061, 0.75, 0.0400, 0.80, 0.5}},
    {8, 3, {0.061, 0.75, 0.0423, 0.82, 0.5}},    {9, 1, {0.510, 0.667, 0.0309, 0.80, 0.5}},
    {9, 2, {0.486, 0.667, 0.0249, 0.83, 0.5}},   {10, 1, {0.515, 0.667, 0.0375, 0.79, 0.5}},
    {10, 2, {0.495, 0.667, 0.0314, 0.82, 0.5}},  {10, 3, {0.486, 0.667, 0.0252, 0.865, 0.5}},
    {11, 1, {0.545, 0.667, 0.04505, 0.68, 0.5}}, {11, 2, {0.533, 0.667, 0.0425, 0.705, 0.5}},
    {11, 3, {0.522, 0.667, 0.0402, 0.73, 0.5}},  {11, 4, {0.498, 0.667, 0.0327, 0.75, 0.5}},
    {12, 1, {0.497, 0.667, 0.0339, 0.803, 0.5}}, {12, 2, {0.493, 0.667, 0.0361, 0.806, 0.5}},
    {12, 3, {0.495, 0.667, 0.0386, 0.71, 0.5}},  {13, 1, {0.497, 0.667, 0.0302, 0.835, 0.5}},
    {13, 2, {0.495, 0.667, 0.0252, 0.881, 0.5}}, {13, 3, {0.493, 0.667, 0.0227, 0.887, 0.5}},
};

template <std::size_t N>
InletCoefficients Lookup(const CoefficientRow (&rows)[N], int chart, int scale) {
  for (const CoefficientRow& row : rows)
    if (row.chart == chart && row.scale == scale) return row.coefficients;
  return {};
}

// r and the form limits are in English-unit terms in both unit systems.
constexpr double kLowerLimit = 3.5;
constexpr double kUpperLimit = 4.0;

// The full area of a pipe barrel of diameter d.
double PipeFullArea(double d) { return std::numbers::pi * Sqr(d) / 4; }

// Box charts 9 to 13 take unsubmerged form 2, every other chart form 1.
bool BoxForm2(int chart) { return chart >= 9 && chart <= 13; }

// Both forms and their choice for one barrel. form2: box charts 9 to 13.
struct InletForms {
  InletCoefficients k;
  bool form2 = false;
  double hc = 0;  // dc + Hvc
  double d = 0;   // barrel height
  double s = 0;   // slope

  double Unsubmerged(double x) const {
    if (form2) return d * k.K * POWER(x, k.M);
    return hc + d * (k.K * POWER(x, k.M) - k.Ks * s);
  }
  double Submerged(double x) const { return d * (k.c * POWER(x, 2.0) + k.Y - k.Ks * s); }
};

// The discharge intensity r ("Constant" in the traces).
double Intensity(TUnitSystem units, double q, double a, double d) {
  const double ku = IsMetric(units) ? 1.0 / std::sqrt(0.3048) : 1.0;
  return ku * q / (a * std::sqrt(d));
}

struct InletResult {
  double hw = 0;
  double lowerLimit = 0;  // HWu(3.5), only inside the interpolation zone
  double upperLimit = 0;  // HWs(4.0), only inside the interpolation zone
};

// The form r falls in, or the interpolation between the limits.
InletResult ApplyForms(const InletForms& forms, double r) {
  InletResult result;
  if (r <= kLowerLimit) {
    result.hw = forms.Unsubmerged(r);
  } else if (r >= kUpperLimit) {
    result.hw = forms.Submerged(r);
  } else {
    result.lowerLimit = forms.Unsubmerged(kLowerLimit);
    result.upperLimit = forms.Submerged(kUpperLimit);
    result.hw = result.lowerLimit + (r - kLowerLimit) * (result.upperLimit - result.lowerLimit) /
                                        (kUpperLimit - kLowerLimit);
  }
  return result;
}

InletResult ChooseForm(TUnitSystem units, const InletForms& forms, double r, const char* module) {
  const InletResult result = ApplyForms(forms, r);
  if (DebugModuleOn(0, module)) {
    const std::string caseText = r <= kLowerLimit   ? "rLo >= Constant : ("
                                 : r >= kUpperLimit ? "Constant >= rHi : ("
                                                    : "rLo < Constant < rHi : (";
    const double other = ConvertValue(IsMetric(units), result.hw, 0.3048);
    WriteDebugLine(caseText + FormatFixed(result.hw, 3) + " <--> " + FormatFixed(other, 3) + ")");
  }
  return result;
}

std::string T3(double x) { return FormatFixed(x, 3); }
std::string T15(double x) { return TraceReal(x, 15, 4); }
}  // namespace

double InletFormsHeadwater(TUnitSystem units, const InletCoefficients& k, bool box, int chart,
                           double hc, double d, double b, double s, double q) {
  const double area = box ? b * d : PipeFullArea(d);
  return ApplyForms({k, box && BoxForm2(chart), hc, d, s}, Intensity(units, q, area, d)).hw;
}

InletCoefficients PipeInletCoefficients(int chart, int scale) {
  return Lookup(kPipeRows, chart, scale);
}

InletCoefficients BoxInletCoefficients(int chart, int scale) {
  return Lookup(kBoxRows, chart, scale);
}

double PipeICHeadWater(TUnitSystem units, int chart, int scale, double hvc, double dc, double d, double s,
                       double q) {
  const double r = Intensity(units, q, PipeFullArea(d), d);
  InletForms forms{PipeInletCoefficients(chart, scale), false, dc + hvc, d, s};
  const InletResult result = ChooseForm(units, forms, r, "PIPEICHEADWATER");
  if (DebugModuleOn(2, "PIPEICHEADWATER")) {
    WriteDebugLine("  PipeICHeadWater-->");
    WriteDebugLine("    Flowrate=" + T15(q));
    WriteDebugLine("    MetricAdj=" + T15(IsMetric(units) ? 1.0 / std::sqrt(0.3048) : 1.0));
    WriteDebugLine("    Constant=" + T15(r));
    WriteDebugLine("    Diameter=" + T15(d));
    WriteDebugLine("    ChartNum=" + T15(chart));
    WriteDebugLine("    ScaleNum=" + T15(scale));
    WriteDebugLine("    USICHW=" + T15(forms.Unsubmerged(r)));
    WriteDebugLine("    SICHW=" + T15(forms.Submerged(r)));
    WriteDebugLine("    CriticalDepth=" + T15(dc));
    WriteDebugLine("    CriticalVelHead=" + T15(hvc));
    WriteDebugLine("    CulvertSlope=" + T15(s));
    WriteDebugLine("    UpperLimit=" + T15(result.upperLimit));
    WriteDebugLine("    LowerLimit=" + T15(result.lowerLimit));
    WriteDebugLine("    ICHW=" + T15(result.hw));
  }
  return result.hw;
}

double BoxICHeadWater(TUnitSystem units, int chart, int scale, double hvc, double dc, double rise, double span,
                      double s, double q) {
  const double a = span * rise;
  const double r = Intensity(units, q, a, rise);
  InletForms forms{BoxInletCoefficients(chart, scale), BoxForm2(chart), dc + hvc, rise, s};
  if (DebugModuleOn(1, "boxicheadwater")) {
    const InletCoefficients& k = forms.k;
    // Built by appending: g++ 12 warns falsely on "(" + string in a Release build.
    std::string values(1, '(');
    values += T3(dc);
    for (double x : {hvc, rise, k.K, r, k.M, POWER(r, k.M), k.Ks, s, k.Y}) {
      values += ',';
      values += T3(x);
    }
    values += ')';
    WriteDebugLine(values);
    WriteDebugLine("  UnsubmergedICHeadWater: " + T3(forms.Unsubmerged(r)));
    WriteDebugLine("  SubmergedICHeadWater: " + T3(forms.Submerged(r)));
  }
  return ChooseForm(units, forms, r, "boxicheadwater").hw;
}

}  // namespace zvr
