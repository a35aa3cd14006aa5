// Standard-step profiles of the trapezoidal and circular channels.
#include "channels/standard_step.h"

#include <cmath>
#include <string>

#include "channels/circular.h"
#include "channels/computation_guard.h"
#include "channels/trapezoidal.h"
#include "foundation/errors.h"
#include "foundation/input_slots.h"
#include "foundation/log.h"
#include "foundation/text.h"

namespace zvr {

using channel_detail::Checked;

namespace {

// Area, velocity, velocity head, energy head and (when asked for) friction slope at
// one depth, from one evaluation of the section geometry: the values the section
// functions give, at a fraction of the cost inside the balance passes.
struct SectionState {
  double A, V, hv, E, Sf;
};

SectionState StateAt(TUnitSystem units, double y, double Q, double n, double A, double P,
                     bool friction) {
  const double V = Q / A;
  const double Sf = friction ? channel_detail::FrictionSlope(units, Q, n, A, A / P) : 0;
  return {A, V, V * V / TwoG(units), y + V * V / TwoG(units), Sf};
}

struct TrapProfileSection {
  TUnitSystem units;
  double Q, n, B, zL, zR;
  SectionState At(double y, bool friction = true) const {
    return StateAt(units, y, Q, n, TrapArea(y, B, zL, zR),
                   friction ? TrapWettedPerimeter(y, B, zL, zR) : 0, friction);
  }
};

struct CircProfileSection {
  TUnitSystem units;
  double Q, n, D;
  SectionState At(double y, bool friction = true) const {
    return StateAt(units, y, Q, n, CircArea(y, D), friction ? CircWettedPerimeter(y, D) : 0, friction);
  }
};

struct ProfileStart {
  double x1, dx, sections, z0, wse;  // station, spacing, count, bed and water elevations
};

void StoreRow(TStructure& s, int r, const SectionState& at, double x, double z, double y,
              double Sf) {
  // Every value is computed by now: one fault check covers the row.
  CheckFloatingPoint();
  auto& table = s.Table;
  table[1][r] = CheckedValue(x);
  table[2][r] = CheckedValue(z);
  table[3][r] = CheckedValue(z + y);
  table[4][r] = CheckedValue(y);
  table[5][r] = CheckedValue(at.A);
  table[6][r] = CheckedValue(at.V);
  table[7][r] = CheckedValue(at.hv);
  table[8][r] = CheckedValue(Sf);
}

// The profile after the normal and critical depths; a circular one ends at the crown.
// filled: the last row stored whole.
template <typename Section>
void StepProfile(TStructure& s, const Section& section, const ProfileStart& start, double S0,
                 double yn, double yc, bool circular, double diameter, int& filled) {
  const int dp = s.DecimalPlaces;
  if (!(yn > yc)) {
    // The trapezoidal note reads "sub-critical"; the log line reads "Sub-Critical" for both.
    const std::string sorry = "    Sorry - this program is designed to analyze ";
    const std::string last = "    Please see the program manual. Computation terminated.";
    s.ComputationNotes.push_back("*** Error: Channel slope is Super-Critical.");
    s.ComputationNotes.push_back(sorry + (circular ? "Sub-Critical" : "sub-critical") +
                                 " flow conditions only.");
    s.ComputationNotes.push_back(last);
    WriteLogLine("  Error: Channel slope is Super-Critical.");
    WriteLogLine(sorry + "Sub-Critical flow conditions only.");
    WriteLogLine(last);
    return;
  }
  double wse = start.wse;
  if (wse - start.z0 < yc) {
    AddNote(s, "*** Warning:Critical Depth exceeds the specified starting depth of flow.");
    AddNote(s, "    Water Surface Elev. at Starting Station assumed to equal Critical Depth.");
    wse = start.z0 + yc;
  }
  double x = start.x1;
  double z = start.z0;
  double y = wse - z;
  const SectionState first = section.At(y);
  double H = first.E + z;
  double Sf = first.Sf;
  StoreRow(s, 1, first, x, z, y, Sf);
  filled = 1;

  const int N = channel_detail::TableRowCount(start.sections, 0);
  for (int r = 2; r <= N; ++r) {
    const double xPrev = x, zPrev = z, HPrev = H, SfPrev = Sf;
    x = xPrev + start.dx;
    z = zPrev + (x - xPrev) * S0;
    for (int pass = 1; pass <= kStandardStepPasses; ++pass) {
      const SectionState at = section.At(y);
      H = at.E + z;
      Sf = at.Sf;
      const double hf = (x - xPrev) * (SfPrev + Sf) / 2;
      const double HTarget = HPrev + hf;
      y = (H + HTarget) / 2 - at.hv - z;
      if (std::fabs(H - HTarget) < 1e-4) break;
    }
    // One fault check per section rather than per pass: a fault leaves the later passes
    // infinite or not-a-number with nothing logged, so it only has to be caught before
    // the crown test, which an infinite depth would otherwise pass.
    CheckFloatingPoint();
    CheckedValue(y);
    if (circular && y >= diameter) {
      AddNote(s, "*** Profile terminated at station = " + FormatFixed(x, dp));
      AddNote(s, "    Water Surface (" + FormatFixed(y, dp) + ") equals or exceeds channel diameter (" +
                     FormatFixed(diameter, dp) + ")");
      return;
    }
    StoreRow(s, r, section.At(y, false), x, z, y, Sf);
    filled = r;
  }
}

}  // namespace

void Trap_StandardStep(TStructure& s) {
  WriteLogLine("Standard Step Water Surface Profile Computation (" + CurrentTimeText() + ")");
  auto in = [&](int slot) { return s.Inputs[static_cast<std::size_t>(slot)].Value; };
  const double Q = in(trap::kFlowRate), S0 = in(trap::kBottomSlope), n = in(trap::kManningN);
  const double zL = in(trap::kLeftSlope), zR = in(trap::kRightSlope), B = in(trap::kBottomWidth);
  const ProfileStart start{in(trap::kStartStation), in(trap::kChannelLength), in(trap::kSections),
                           in(trap::kFlowLine), in(trap::kWaterSurface)};
  ClearResultTable(s);
  s.ComputationNotes.clear();
  s.Outputs[9].Value = 0;
  s.Outputs[10].Value = 0;
  int filled = 0;
  channel_detail::RunComputation(
      s, "Trap_StandardStep", "Standard Step Computation", nullptr, [&] {
        const double yn = Checked(TrapSolveNormalDepth(s.Units, Q, S0, n, B, zL, zR));
        s.Outputs[9].Value = yn;
        double Sc = 0;
        const double yc = Checked(TrapSolveCriticalDepth(s.Units, Q, n, B, zL, zR, Sc));
        s.Outputs[10].Value = yc;
        StepProfile(s, TrapProfileSection{s.Units, Q, n, B, zL, zR}, start, S0, yn, yc, false, 0,
                    filled);
      });
  s.FilledRows = filled;
}

void Circ_StandardStep(TStructure& s) {
  WriteLogLine("Standard Step Water Surface Profile Computation (" + CurrentTimeText() + ")");
  auto in = [&](int slot) { return s.Inputs[static_cast<std::size_t>(slot)].Value; };
  const double Q = in(circ::kFlowRate), S0 = in(circ::kBottomSlope), n = in(circ::kManningN);
  const double D = in(circ::kDiameter);
  const ProfileStart start{in(circ::kStartStation), in(circ::kChannelLength), in(circ::kSections),
                           in(circ::kFlowLine), in(circ::kWaterSurface)};
  ClearResultTable(s);
  s.ComputationNotes.clear();
  s.Outputs[9].Value = 0;
  s.Outputs[10].Value = 0;
  int filled = 0;
  channel_detail::RunComputation(
      s, "Circ_StandardStep", "Standard Step Computation", nullptr, [&] {
        const double yn = Checked(CircSolveNormalDepth(s, Q, S0, n, D));
        s.Outputs[9].Value = yn;
        // The capped depth of a flow the pipe cannot carry at normal depth; the profile
        // itself is still computed from the starting water surface.
        if (yn >= D) AddCrownError(s, "Normal depth", yn, D);
        const double yc = Checked(CircSolveCriticalDepth(s, Q, D));
        s.Outputs[10].Value = yc;
        StepProfile(s, CircProfileSection{s.Units, Q, n, D}, start, S0, yn, yc, true, D, filled);
      });
  s.FilledRows = filled;
}

}  // namespace zvr
