// Trapezoidal channel geometry, solvers and single-result computations.
#include "channels/trapezoidal.h"

#include <cmath>
#include <string>

#include "channels/computation_guard.h"
#include "foundation/errors.h"
#include "foundation/input_slots.h"
#include "foundation/log.h"

namespace zvr {

using channel_detail::Checked;
using channel_detail::kTwoThirds;

double TrapTopWidth(double y, double B, double zL, double zR) { return (zL + zR) * y + B; }

double TrapArea(double y, double B, double zL, double zR) {
  const double T = TrapTopWidth(y, B, zL, zR);
  return y * (B + T) / 2;
}

double TrapWettedPerimeter(double y, double B, double zL, double zR) {
  return (std::sqrt(zL * zL + 1) + std::sqrt(zR * zR + 1)) * y + B;
}

double TrapHydraulicRadius(double y, double B, double zL, double zR) {
  return TrapArea(y, B, zL, zR) / TrapWettedPerimeter(y, B, zL, zR);
}

double TrapVelocity(double y, double Q, double B, double zL, double zR) {
  return Q / TrapArea(y, B, zL, zR);
}

double TrapVelocityHead(TUnitSystem units, double y, double Q, double B, double zL, double zR) {
  const double V = TrapVelocity(y, Q, B, zL, zR);
  return V * V / TwoG(units);
}

double TrapEnergyHead(TUnitSystem units, double y, double Q, double B, double zL, double zR) {
  const double V = TrapVelocity(y, Q, B, zL, zR);
  return y + V * V / TwoG(units);
}

double TrapFroude(TUnitSystem units, double y, double Q, double B, double zL, double zR) {
  const double V = TrapVelocity(y, Q, B, zL, zR);
  const double A = TrapArea(y, B, zL, zR);
  const double T = TrapTopWidth(y, B, zL, zR);
  return V / std::sqrt(Gravity(units) * A / T);
}

double TrapSolveNormalDepth(TUnitSystem units, double Q, double S, double n, double B, double zL, double zR) {
  const double K = Q * n / (ManningK(units) * std::sqrt(S));
  double y = 1.0;
  double yNew = 0;
  for (int pass = 1;; ++pass) {
    const double T = TrapTopWidth(y, B, zL, zR);
    const double R = TrapHydraulicRadius(y, B, zL, zR);
    yNew = 2 * K / ((T + B) * POWER(R, kTwoThirds));
    y = std::sqrt(y * yNew);
    Checked(y);
    if (std::fabs(yNew - y) < 0.001) break;
    if (pass >= kTrapIterationLimit)
      throw ZvrError("Normal depth iteration did not converge in " +
                     std::to_string(kTrapIterationLimit) + " iterations");
  }
  return yNew;
}

double TrapSolveCriticalDepth(TUnitSystem units, double Q, double n, double B, double zL, double zR, double& Sc) {
  const double g = Gravity(units);
  double y = 1.0;
  for (int pass = 1;; ++pass) {
    const double yOld = y;
    const double A = TrapArea(yOld, B, zL, zR);
    const double T = TrapTopWidth(yOld, B, zL, zR);
    const double f = A * A * A / T - Q * Q / g;
    const double ratio = A / T;
    const double fPrime = ratio * ratio * (3 * (T * T) - A * (zL + zR));
    y = yOld - f / fPrime;
    Checked(y);
    if (std::fabs(y - yOld) < 0.001) break;
    if (pass >= kTrapIterationLimit)
      throw ZvrError("Critical depth iteration did not converge in " +
                     std::to_string(kTrapIterationLimit) + " iterations");
  }
  const double A = TrapArea(y, B, zL, zR);
  const double R = TrapHydraulicRadius(y, B, zL, zR);
  Sc = channel_detail::FrictionSlope(units, Q, n, A, R);
  return y;
}

namespace {
struct TrapInputs {
  double Q, S, n, zL, zR, B;
};

TrapInputs ReadTrapInputs(const TStructure& s) {
  return {s.Inputs[trap::kFlowRate].Value,  s.Inputs[trap::kBottomSlope].Value,
          s.Inputs[trap::kManningN].Value,  s.Inputs[trap::kLeftSlope].Value,
          s.Inputs[trap::kRightSlope].Value, s.Inputs[trap::kBottomWidth].Value};
}
}  // namespace

void Trap_NormalDepth(TStructure& s) {
  WriteLogLine("Normal Depth Computation (" + CurrentTimeText() + ")");
  const TrapInputs in = ReadTrapInputs(s);
  ClearResultTable(s);
  s.ComputationNotes.clear();
  int r = 1;
  channel_detail::RunComputation(s, "Trap_NormalDepth", "Normal Depth Computation", &r, [&] {
    auto& table = s.Table;
    const double yn = Checked(TrapSolveNormalDepth(s.Units, in.Q, in.S, in.n, in.B, in.zL, in.zR));
    table[1][1] = yn;
    r = 2;
    table[2][1] = Checked(TrapVelocity(yn, in.Q, in.B, in.zL, in.zR));
    r = 3;
    table[3][1] = Checked(TrapFroude(s.Units, yn, in.Q, in.B, in.zL, in.zR));
    r = 4;
    table[4][1] = Checked(TrapVelocityHead(s.Units, yn, in.Q, in.B, in.zL, in.zR));
    r = 5;
    table[5][1] = Checked(TrapEnergyHead(s.Units, yn, in.Q, in.B, in.zL, in.zR));
    r = 6;
    table[6][1] = Checked(TrapArea(yn, in.B, in.zL, in.zR));
    r = 7;
    table[7][1] = Checked(TrapTopWidth(yn, in.B, in.zL, in.zR));
  });
}

void Trap_CriticalDepth(TStructure& s) {
  WriteLogLine("Critical Depth Computation (" + CurrentTimeText() + ")");
  const TrapInputs in = ReadTrapInputs(s);
  ClearResultTable(s);
  s.ComputationNotes.clear();
  int r = 1;
  channel_detail::RunComputation(s, "Trap_CriticalDepth", "Critical Depth Computation", &r, [&] {
    auto& table = s.Table;
    double Sc = 0;
    const double yc = Checked(TrapSolveCriticalDepth(s.Units, in.Q, in.n, in.B, in.zL, in.zR, Sc));
    Checked(Sc);
    const double froude = Checked(TrapFroude(s.Units, yc, in.Q, in.B, in.zL, in.zR));
    if (std::fabs(froude - 1) > 0.001) s.Outputs[1].Note = "(Approximated)";
    table[1][1] = yc;
    table[2][1] = Sc;
    r = 3;
    table[3][1] = Checked(TrapVelocity(yc, in.Q, in.B, in.zL, in.zR));
    r = 4;
    table[4][1] = Checked(TrapFroude(s.Units, yc, in.Q, in.B, in.zL, in.zR));
    r = 5;
    table[5][1] = Checked(TrapVelocityHead(s.Units, yc, in.Q, in.B, in.zL, in.zR));
    r = 6;
    table[6][1] = Checked(TrapEnergyHead(s.Units, yc, in.Q, in.B, in.zL, in.zR));
    r = 7;
    table[7][1] = Checked(TrapArea(yc, in.B, in.zL, in.zR));
    r = 8;
    table[8][1] = Checked(TrapTopWidth(yc, in.B, in.zL, in.zR));
  });
}

}  // namespace zvr
