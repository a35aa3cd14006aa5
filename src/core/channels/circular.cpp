// Circular channel geometry, bisection solvers and single-result computations.
#include "channels/circular.h"

#include <cmath>
#include <numbers>
#include <string>

#include "channels/computation_guard.h"
#include "foundation/errors.h"
#include "foundation/input_slots.h"
#include "foundation/log.h"
#include "foundation/text.h"
#include "foundation/units.h"

namespace zvr {

using channel_detail::Checked;
using channel_detail::kTwoThirds;
using channel_detail::Sign;

namespace {
constexpr double kPi = std::numbers::pi;
constexpr double kFullPipeTopWidth = 0.01;  // keeps A/T finite at the crown
constexpr double kCapacityDepthRatio = 0.9382;  // near the depth of greatest discharge

// Debug-trace numbers: 5 decimals, trailing zeros dropped.
std::string TraceNumber(double x) { return TrimZeros(FormatFixed(x, 5), 0); }

void AddIterationWarning(TStructure& s, const std::string& what, double Q) {
  AddWarningNote(s, "30 iterations of " + what + " computation is not enough");
  AddNote(s, "    at Flow Rate = " + FormatNumber(Q, s.DecimalPlaces));
}

// Above this fraction of the diameter the top width closes fast: a small change of the
// diameter moves the depth, the velocity and the top width a long way.
constexpr double kNearlyFullDepthRatio = 0.95;

// A depth found between 0.95·D and the crown is a result, but a fragile one.
void WarnIfNearlyFull(TStructure& s, const std::string& what, double y, double D) {
  if (!(y > kNearlyFullDepthRatio * D && y < D)) return;
  const int dp = s.DecimalPlaces;
  AddWarningNote(s, what + " (" + FormatFixed(y, dp) + ") is above 0.95 of channel diameter (" +
                        FormatFixed(D, dp) + ")");
  AddNote(s, "    The section is nearly full: the result is sensitive to the diameter.");
}
}  // namespace

double CircTopWidth(double y, double D) {
  const double r = D / 2;
  if (y >= D) return kFullPipeTopWidth;
  return 2 * std::sqrt(r * r - (y - r) * (y - r));
}

double CircWettedPerimeter(double y, double D) {
  const double r = D / 2;
  if (y >= D) return kPi * D;
  return D * (kPi - ArcCosine((y - r) / r));
}

double CircArea(double y, double D) {
  const double r = D / 2;
  if (y >= D) return kPi * (r * r);
  return r * r * ArcCosine((r - y) / r) + (y - r) * std::sqrt(r * r - (y - r) * (y - r));
}

double CircHydraulicRadius(double y, double D) {
  return CircArea(y, D) / CircWettedPerimeter(y, D);
}

double CircVelocity(double y, double Q, double D) { return Q / CircArea(y, D); }

double CircVelocityHead(TUnitSystem units, double y, double Q, double D) {
  const double V = CircVelocity(y, Q, D);
  return V * V / TwoG(units);
}

double CircEnergyHead(TUnitSystem units, double y, double Q, double D) {
  const double V = CircVelocity(y, Q, D);
  return y + V * V / TwoG(units);
}

double CircFroude(TUnitSystem units, double y, double Q, double D) {
  const double r = D / 2;
  const double V = CircVelocity(y, Q, D);
  const double A = CircArea(y, D);
  return V / std::sqrt(Gravity(units) * A / (2 * std::sqrt(r * r - (y - r) * (y - r))));
}

double CircSolveNormalDepth(TStructure& s, double Q, double S, double n, double D) {
  const double K = Q * n / (ManningK(s.Units) * std::sqrt(S));
  // A·R^(2/3) with R^(2/3) as exp(2/3·ln R): a non-positive R is a fault.
  auto conveyance = [D](double y) {
    return CircArea(y, D) * std::exp(kTwoThirds * std::log(CircHydraulicRadius(y, D)));
  };
  if (Checked(conveyance(kCapacityDepthRatio * D)) < K) return 1.1 * D;

  double y = D / 2;
  double step = D / 2;
  double t = Checked(K - conveyance(y));
  int i = 0;
  while (true) {
    if (0.001 * K > std::fabs(t)) break;
    if (i >= kCircHalvings) break;
    if (DebugTraceOn(0)) {
      const double A = CircArea(y, D);
      const double R = CircHydraulicRadius(y, D);
      const double lnR = std::log(R);
      WriteDebugLine(std::to_string(i) + ")");
      WriteDebugLine("  DepthChange=" + TraceNumber(step));
      WriteDebugLine("  FlowDepth=" + TraceNumber(y));
      WriteDebugLine("  Temp2=" + TraceNumber(t));
      WriteDebugLine("    FlowArea(cuft)=" + TraceNumber(A));
      WriteDebugLine("    HydroRadius(ft)=" + TraceNumber(R));
      WriteDebugLine("    Ln(Radius)=" + TraceNumber(lnR));
      WriteDebugLine("    Exp(Ln(Radius))=" + TraceNumber(std::exp(kTwoThirds * lnR)));
    }
    step = std::fabs(step / 2);
    y = y + Sign(t) * step;
    t = Checked(K - conveyance(y));
    i = i + 1;
  }
  if (i >= kCircHalvings) AddIterationWarning(s, "normal depth", Q);
  WarnIfNearlyFull(s, "Normal depth", y, D);
  return y;
}

double CircCriticalTolerance(TUnitSystem units) {
  constexpr double kFootTolerance = 1e-4;
  if (!IsMetric(units)) return kFootTolerance;
  const double foot = UnitFactor(TUnitKind::Length, true);
  return kFootTolerance * (foot * foot * foot * foot * foot);
}

double CircSolveCriticalDepth(TStructure& s, double Q, double D) {
  // A³/T with A³ as exp(3·ln A).
  auto sectionFactor = [D](double y) {
    return std::exp(3 * std::log(CircArea(y, D))) / CircTopWidth(y, D);
  };
  const double tolerance = CircCriticalTolerance(s.Units);
  double step = D / 2;
  double y = D / 2;
  const double target = Q * Q / Gravity(s.Units);
  double f = Checked(sectionFactor(y));
  int i = 0;
  while (true) {
    if (std::fabs(f - target) < tolerance) break;
    if (i >= kCircHalvings) break;
    step = step / 2;
    f = Checked(sectionFactor(y));
    y = y + Sign(target - f) * step;
    i = i + 1;
  }
  if (i >= kCircHalvings) AddIterationWarning(s, "critical depth", Q);
  WarnIfNearlyFull(s, "Critical depth", y, D);
  return y;
}

namespace {
struct CircInputs {
  double Q, S, n, D;
};

CircInputs ReadCircInputs(const TStructure& s) {
  return {s.Inputs[circ::kFlowRate].Value, s.Inputs[circ::kBottomSlope].Value,
          s.Inputs[circ::kManningN].Value, s.Inputs[circ::kDiameter].Value};
}
}  // namespace

void AddCrownError(TStructure& s, const std::string& what, double y, double D) {
  const int dp = s.DecimalPlaces;
  AddErrorNote(s, what + " (" + FormatFixed(y, dp) + ") equals or exceeds channel diameter (" +
                      FormatFixed(D, dp) + ")");
}

void Circ_NormalDepth(TStructure& s) {
  WriteLogLine("Normal Depth Computation (" + CurrentTimeText() + ")");
  const CircInputs in = ReadCircInputs(s);
  ClearResultTable(s);
  s.ComputationNotes.clear();
  int r = 1;
  channel_detail::RunComputation(s, "Circ_NormalDepth", "Normal Depth Computation", &r, [&] {
    auto& table = s.Table;
    const double yn = Checked(CircSolveNormalDepth(s, in.Q, in.S, in.n, in.D));
    table[1][1] = yn;
    if (yn >= in.D) {
      AddCrownError(s, "Normal depth", yn, in.D);
      s.FilledRows = 0;  // the capped depth is kept for the report, not a result
      return;
    }
    r = 2;
    table[2][1] = Checked(CircVelocity(yn, in.Q, in.D));
    r = 3;
    table[3][1] = Checked(CircFroude(s.Units, yn, in.Q, in.D));
    r = 4;
    table[4][1] = Checked(CircVelocityHead(s.Units, yn, in.Q, in.D));
    r = 5;
    table[5][1] = Checked(CircEnergyHead(s.Units, yn, in.Q, in.D));
    r = 6;
    table[6][1] = Checked(CircArea(yn, in.D));
    r = 7;
    table[7][1] = Checked(CircTopWidth(yn, in.D));
  });
}

void Circ_CriticalDepth(TStructure& s) {
  WriteLogLine("Critical Depth Computation (" + CurrentTimeText() + ")");
  const CircInputs in = ReadCircInputs(s);
  ClearResultTable(s);
  s.ComputationNotes.clear();
  int r = 1;
  channel_detail::RunComputation(s, "Circ_CriticalDepth", "Critical Depth Computation", &r, [&] {
    auto& table = s.Table;
    const double yc = Checked(CircSolveCriticalDepth(s, in.Q, in.D));
    if (yc >= in.D) {
      table[1][1] = yc;
      AddCrownError(s, "Critical depth", yc, in.D);
      s.FilledRows = 0;
      return;
    }
    const double froude = Checked(CircFroude(s.Units, yc, in.Q, in.D));
    if (std::fabs(froude - 1) > 0.001) s.Outputs[1].Note = "(Approximated)";
    table[1][1] = yc;
    r = 2;
    const double A = CircArea(yc, in.D);
    const double R = CircHydraulicRadius(yc, in.D);
    table[2][1] = Checked(channel_detail::FrictionSlope(s.Units, in.Q, in.n, A, R));
    r = 3;
    table[3][1] = Checked(CircVelocity(yc, in.Q, in.D));
    r = 4;
    table[4][1] = Checked(CircFroude(s.Units, yc, in.Q, in.D));
    r = 5;
    table[5][1] = Checked(CircVelocityHead(s.Units, yc, in.Q, in.D));
    r = 6;
    table[6][1] = Checked(CircEnergyHead(s.Units, yc, in.Q, in.D));
    r = 7;
    table[7][1] = Checked(CircArea(yc, in.D));
    r = 8;
    table[8][1] = Checked(CircTopWidth(yc, in.D));
  });
}

}  // namespace zvr
