// Solving the normal-depth page for one of its inputs: bisection between the slot's
// bounds on the depth the page's own normal-depth computation gives.
#include "channels/solve_for.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include "channels/channel_page.h"
#include "channels/circular.h"
#include "channels/computation_guard.h"
#include "channels/trapezoidal.h"
#include "foundation/errors.h"
#include "foundation/input_slots.h"
#include "foundation/project_sections.h"
#include "foundation/text.h"
#include "foundation/units.h"
#include "inputs/input_range.h"

namespace zvr {

using channel_detail::Checked;

namespace {

constexpr int kTrapSolvable[] = {trap::kFlowRate, trap::kBottomSlope, trap::kManningN,
                                 trap::kBottomWidth};
constexpr int kCircSolvable[] = {circ::kFlowRate, circ::kBottomSlope, circ::kManningN,
                                 circ::kDiameter};

// Halvings of the bracket: from the widest bounds (10^-4 to 10^6) down to the spacing of
// doubles takes about 90; the search also ends when no double lies between its ends.
constexpr int kMaxHalvings = 200;
// The normal-depth computations find their depth to about this much (the trapezoidal
// stopping distance in ft or m, the pipe's tolerance on its conveyance), so a target is
// met within it, or within half the display step if that is wider.
constexpr double kPagePrecision = 0.001;

constexpr double kTooDeep = std::numeric_limits<double>::infinity();

// The seven-decimal values a project file keeps: the one at or just below x, and the
// next one above it.
double KeptBelow(double x) {
  double kept = x;
  TryStrToReal(ProjectValueText(std::floor(x * 1e7) / 1e7), kept);
  return kept;
}
double KeptAbove(double x) {
  double kept = x;
  TryStrToReal(ProjectValueText(std::floor(x * 1e7) / 1e7 + 1e-7), kept);
  return kept;
}

// The normal depth the page computes with x in slot, taken from the solvers the page
// runs. A pipe that cannot carry the flow below its crown counts as infinitely deep, so
// that the depth rises with the flow and n, and falls with the slope and the section.
double NormalDepthWith(const TStructure& s, TStructureKind kind, int slot, double x,
                       TStructure& scratch) {
  auto in = [&](int k) { return k == slot ? x : s.Inputs[static_cast<std::size_t>(k)].Value; };
  if (kind == TStructureKind::Trapezoidal)
    return Checked(TrapSolveNormalDepth(s.Units, in(trap::kFlowRate), in(trap::kBottomSlope),
                                        in(trap::kManningN), in(trap::kBottomWidth),
                                        in(trap::kLeftSlope), in(trap::kRightSlope)));
  scratch.ComputationNotes.clear();
  const double D = in(circ::kDiameter);
  const double y = Checked(CircSolveNormalDepth(scratch, in(circ::kFlowRate),
                                                in(circ::kBottomSlope), in(circ::kManningN), D));
  return y >= D ? kTooDeep : y;
}

// About six significant digits, without an exponent: 212.346, 0.000531234, 1,000,000.
std::string Significant(double x) {
  if (x == 0 || !std::isfinite(x)) return FormatNumber(x, 0);
  const int digits = static_cast<int>(std::floor(std::log10(std::fabs(x)))) + 1;
  return TrimZeros(FormatNumber(x, std::clamp(6 - digits, 0, 12)), 0);
}

// The page without results, and the reasons in its notes.
void NoSolution(TStructure& s, TStructureKind kind, const std::string& why,
                const std::string& detail) {
  UpdateChannelPage(s, kind, kNormalPage);
  ClearResultTable(s);
  s.FilledRows = 0;
  ClearOutputNotes(s, kOutputSlots);
  s.ComputationNotes.clear();
  AddErrorNote(s, why);
  if (!detail.empty()) AddNote(s, "    " + detail);
}

}  // namespace

std::span<const int> SolvableSlots(TStructureKind kind) {
  if (kind == TStructureKind::Circular) return kCircSolvable;
  if (kind == TStructureKind::Trapezoidal) return kTrapSolvable;
  return {};
}

int SolvableSlot(TStructureKind kind, std::string_view key) {
  for (const int slot : SolvableSlots(kind))
    if (InputSlot(kind, slot).key == key) return slot;
  return 0;
}

double TargetDepth(const TSolveFor& solve, TUnitSystem units) {
  if (solve.Units == units) return solve.Depth;
  return solve.Depth * UnitFactor(TUnitKind::Length, IsMetric(units));
}

std::optional<double> SolveNormalPage(TStructure& s, TStructureKind kind, const TSolveFor& solve) {
  const int slot = solve.Slot;
  const TDataField& input = s.Inputs[static_cast<std::size_t>(slot)];
  const bool metric = IsMetric(s);
  const int dp = s.DecimalPlaces;
  const double target = TargetDepth(solve, s.Units);
  const std::string caption = FieldCaption(InputSlot(kind, slot).caption);
  const std::string unit = ConvertUnitLabel(input.UnitLabel, metric);
  const std::string depthUnit = ConvertUnitLabel("ft", metric);
  const std::string depthText = WithUnit(FormatNumber(target, dp), depthUnit);
  // A depth the search reached; a pipe full to its crown has none.
  const auto depth = [&](double y) {
    return std::isfinite(y) ? WithUnit(FormatNumber(y, dp), depthUnit)
                            : std::string("at the crown");
  };

  if (kind == TStructureKind::Circular && slot != circ::kDiameter) {
    const double D = s.Inputs[circ::kDiameter].Value;
    if (target >= D) {
      NoSolution(s, kind,
                 "Target depth (" + FormatFixed(target, dp) + ") equals or exceeds channel diameter (" +
                     FormatFixed(D, dp) + ")",
                 "The pipe cannot carry the flow below its crown: no " + caption + " gives that depth.");
      return std::nullopt;
    }
  }
  const std::string none = "No " + caption + " from " + Significant(input.Lower) + " to " +
                           WithUnit(Significant(input.Upper), unit) +
                           " gives a normal depth of " + depthText;
  const double tolerance = std::max(DecimalStep(dp) / 2, kPagePrecision * std::max(1.0, target));
  TStructure scratch;
  scratch.Units = s.Units;
  scratch.DecimalPlaces = dp;
  double found = 0;
  double reached = 0;
  ClearFloatingPointFaults();
  try {
    auto miss = [&](double x) { return NormalDepthWith(s, kind, slot, x, scratch) - target; };
    double lo = input.Lower, hi = input.Upper;
    const double yLo = NormalDepthWith(s, kind, slot, lo, scratch);
    const double yHi = NormalDepthWith(s, kind, slot, hi, scratch);
    double fLo = yLo - target, fHi = yHi - target;
    const bool bracketed = fLo == 0 || fHi == 0 || (fLo < 0) != (fHi < 0);
    if (!(lo <= hi) || !bracketed) {
      // The depths themselves: back from the misses, a far target would round them away.
      NoSolution(s, kind, none,
                 "At those bounds the normal depth is " + depth(yLo) + " and " + depth(yHi) + ".");
      return std::nullopt;
    }
    for (int i = 0; i < kMaxHalvings && fLo != 0 && fHi != 0; ++i) {
      const double mid = lo + (hi - lo) / 2;
      if (!(mid > lo && mid < hi)) break;
      const double f = miss(mid);
      if ((f < 0) == (fLo < 0)) {
        lo = mid;
        fLo = f;
      } else {
        hi = mid;
        fHi = f;
      }
    }
    const bool low = std::fabs(fLo) <= std::fabs(fHi);
    found = low ? lo : hi;
    double fFound = low ? fLo : fHi;
    // A value the project file keeps as it is, so that a saved project computes the same:
    // the one of its seven-decimal neighbours within the bounds nearer to the target, when
    // it meets it. For the pipe's stepwise depth the search ends on a jump, which the
    // neighbour on the far side of it leaves behind.
    double kept = found, fKept = kTooDeep;
    for (const double x : {KeptBelow(found), KeptAbove(found)}) {
      if (!(x >= input.Lower && x <= input.Upper)) continue;
      const double f = miss(x);
      if (std::fabs(f) < std::fabs(fKept)) {
        kept = x;
        fKept = f;
      }
    }
    if (std::fabs(fKept) <= tolerance) {
      found = kept;
      fFound = fKept;
    }
    reached = fFound + target;
    CheckFloatingPoint();
  } catch (const std::exception& error) {
    ClearFloatingPointFaults();
    ReportError(error, TMsgType::Warning, "SolveNormalPage", "Solve For", false);
    NoSolution(s, kind, none, std::string("The computation failed: ") + error.what());
    return std::nullopt;
  }
  if (!(std::fabs(reached - target) <= tolerance)) {
    NoSolution(s, kind, none,
               "The nearest normal depth reached is " + depth(reached) + ".");
    return std::nullopt;
  }
  s.Inputs[static_cast<std::size_t>(slot)].Value = found;
  UpdateChannelPage(s, kind, kNormalPage);
  // The depth the page shows, which the pipe's stepwise depth may leave a step off the target.
  AddNote(s, "Solved for " + caption + ": " + WithUnit(Significant(found), unit) +
                 " gives the normal depth " + WithUnit(FormatNumber(s.Table[1][1], dp), depthUnit));
  return found;
}

}  // namespace zvr
