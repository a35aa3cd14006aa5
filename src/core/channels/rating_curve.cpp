// Rating curves of the trapezoidal and circular channels.
#include "channels/rating_curve.h"

#include <cmath>
#include <string>

#include "channels/circular.h"
#include "channels/computation_guard.h"
#include "channels/trapezoidal.h"
#include "foundation/input_slots.h"
#include "foundation/log.h"
#include "foundation/text.h"

namespace zvr {

using channel_detail::Checked;
using channel_detail::kTwoThirds;

void Trap_RatingCurve(TStructure& s) {
  WriteLogLine("Rating Curve Computation (" + CurrentTimeText() + ")");
  const double S = s.Inputs[trap::kBottomSlope].Value, n = s.Inputs[trap::kManningN].Value;
  const double zL = s.Inputs[trap::kLeftSlope].Value, zR = s.Inputs[trap::kRightSlope].Value;
  const double B = s.Inputs[trap::kBottomWidth].Value;
  const double y0 = s.Inputs[trap::kStartDepth].Value, dy = s.Inputs[trap::kDepthIncrement].Value;
  const int rows = channel_detail::TableRowCount(s.Inputs[trap::kIncrements].Value, 1);
  ClearResultTable(s);
  s.ComputationNotes.clear();
  int filled = 0;
  channel_detail::RunComputation(s, "Trap_RatingCurve", "Rating Curve Computation", nullptr, [&] {
    const double k = ManningK(s.Units);
    for (int r = 1; r <= rows; ++r) {
      auto cell = [&](int column) -> double& { return s.Table[column][r]; };
      const double y = y0 + (r - 1) * dy;
      cell(1) = y;
      const double A = TrapArea(y, B, zL, zR);
      const double R = TrapHydraulicRadius(y, B, zL, zR);
      const double Q = Checked(A * (k / n) * POWER(R, kTwoThirds) * std::sqrt(S));
      cell(2) = Q;
      cell(3) = Checked(TrapVelocity(y, Q, B, zL, zR));
      cell(4) = Checked(TrapFroude(s.Units, y, Q, B, zL, zR));
      cell(5) = Checked(TrapVelocityHead(s.Units, y, Q, B, zL, zR));
      cell(6) = Checked(TrapEnergyHead(s.Units, y, Q, B, zL, zR));
      cell(7) = Checked(TrapArea(y, B, zL, zR));
      cell(8) = Checked(TrapTopWidth(y, B, zL, zR));
      filled = r;
    }
  });
  s.FilledRows = filled;
}

void Circ_RatingCurve(TStructure& s) {
  WriteLogLine("Rating Curve Computation (" + CurrentTimeText() + ")");
  const double S = s.Inputs[circ::kBottomSlope].Value, n = s.Inputs[circ::kManningN].Value;
  const double D = s.Inputs[circ::kDiameter].Value;
  const double y0 = s.Inputs[circ::kStartDepth].Value, dy = s.Inputs[circ::kDepthIncrement].Value;
  const int rows = channel_detail::TableRowCount(s.Inputs[circ::kIncrements].Value, 1);
  ClearResultTable(s);
  s.ComputationNotes.clear();
  int filled = 0;  // the row that reaches the crown holds only its depth
  channel_detail::RunComputation(s, "Circ_RatingCurve", "Rating Curve Computation", nullptr, [&] {
    const double k = ManningK(s.Units);
    const int dp = s.DecimalPlaces;
    for (int r = 1; r <= rows; ++r) {
      auto cell = [&](int column) -> double& { return s.Table[column][r]; };
      const double y = y0 + (r - 1) * dy;
      cell(1) = y;
      if (y >= D) {
        // The log line carries "Error:" where the note has none.
        s.ComputationNotes.push_back("*** Rating Curve terminated at flow depth = " +
                                     FormatFixed(y, dp));
        const std::string second =
            "    Flow depth equals or exceeds channel diameter (" + FormatFixed(D, dp) + ")";
        s.ComputationNotes.push_back(second);
        WriteLogLine("  Error: Rating Curve terminated at flow depth = " + FormatFixed(y, dp));
        WriteLogLine(second);
        return;
      }
      const double A = CircArea(y, D);
      const double R = CircHydraulicRadius(y, D);
      const double Q = Checked(A * (k / n) * POWER(R, kTwoThirds) * std::sqrt(S));
      cell(2) = Q;
      cell(3) = Checked(CircVelocity(y, Q, D));
      cell(4) = Checked(CircFroude(s.Units, y, Q, D));
      cell(5) = Checked(CircVelocityHead(s.Units, y, Q, D));
      cell(6) = Checked(CircEnergyHead(s.Units, y, Q, D));
      cell(7) = Checked(CircArea(y, D));
      cell(8) = Checked(CircTopWidth(y, D));
      filled = r;
    }
  });
  s.FilledRows = filled;
}

}  // namespace zvr
