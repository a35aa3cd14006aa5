// Normal and critical depth of the trapezoidal and circular channels.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "channel_records.h"
#include "channels/circular.h"
#include "channels/trapezoidal.h"
#include "foundation/input_slots.h"
#include "foundation/log.h"
#include "support/fixture.h"

namespace zvr::test {
namespace {

using DepthTest = CoreTest;

// Manning's flow of a trapezoid, written independently of the section functions.
double ManningFlowTrap(double y, double S, double n, double B, double zL, double zR) {
  const double area = B * y + 0.5 * (zL + zR) * y * y;
  const double perimeter = B + y * (std::hypot(1.0, zL) + std::hypot(1.0, zR));
  return 1.485918577 / n * area * std::pow(area / perimeter, 2.0 / 3.0) * std::sqrt(S);
}

TEST_F(DepthTest, TrapezoidalDefaultsGiveTheStatedDepths) {
  TStructure s = TrapRecord();
  Trap_NormalDepth(s);
  EXPECT_NEAR(s.Table[1][1], 5.326, 0.0005);
  EXPECT_NEAR(s.Table[3][1], 0.1715, 0.00005);
  EXPECT_TRUE(s.ComputationNotes.empty());
  // The depth carries the design flow within the 0.001 stopping distance.
  const double q = ManningFlowTrap(s.Table[1][1], 0.0005, 0.04, 6, 3, 3);
  EXPECT_NEAR(q, 200, 200 * 0.001);
  // Companions: velocity, velocity head, energy head, area, top width at yn.
  const double yn = s.Table[1][1];
  const double area = 6 * yn + 3 * yn * yn;
  EXPECT_NEAR(s.Table[2][1], 200 / area, 1e-9);
  EXPECT_NEAR(s.Table[4][1], (200 / area) * (200 / area) / 64.350394, 1e-12);
  EXPECT_NEAR(s.Table[5][1], yn + s.Table[4][1], 1e-12);
  EXPECT_NEAR(s.Table[6][1], area, 1e-9);
  EXPECT_NEAR(s.Table[7][1], 6 + 6 * yn, 1e-9);
  EXPECT_EQ(s.Table[8][1], 0);

  Trap_CriticalDepth(s);
  EXPECT_NEAR(s.Table[1][1], 2.265, 0.0005);
  EXPECT_NEAR(s.Table[2][1], 0.0215, 0.00005);
  EXPECT_NEAR(s.Table[4][1], 1.0, 0.001);
  EXPECT_EQ(s.Outputs[1].Note, "");
  EXPECT_TRUE(s.ComputationNotes.empty());
}

TEST_F(DepthTest, RectangularCriticalDepthIsTheClosedForm) {
  // A very shallow critical depth (0.006 ft) stops within the absolute 0.001 ft of its
  // Newton step but misses Froude number 1: it is stored with "(Approximated)".
  struct Case { double q, b; bool approximated; };
  for (const Case c : {Case{200, 6, false}, Case{5, 0.5, false}, Case{10000, 40, false},
                       Case{0.01, 2, true}}) {
    SCOPED_TRACE("Q " + std::to_string(c.q) + " B " + std::to_string(c.b));
    TStructure s = TrapRecord();
    s.Inputs[trap::kFlowRate].Value = c.q;
    s.Inputs[trap::kLeftSlope].Value = 0;
    s.Inputs[trap::kRightSlope].Value = 0;
    s.Inputs[trap::kBottomWidth].Value = c.b;
    Trap_CriticalDepth(s);
    EXPECT_NEAR(s.Table[1][1], std::cbrt(c.q * c.q / (32.175197 * c.b * c.b)), 0.001);
    EXPECT_EQ(std::fabs(s.Table[4][1] - 1) > 0.001, c.approximated) << s.Table[4][1];
    EXPECT_EQ(s.Outputs[1].Note, c.approximated ? "(Approximated)" : "");
    EXPECT_GT(s.Table[2][1], 0);
  }
}

TEST_F(DepthTest, TrapezoidalCriticalDepthIsTheNewtonIterationAsWritten) {
  // f = A³/T − Q²/g and f′ = (A/T)²·(3·T² − A·(zL + zR)), each term evaluated as written,
  // 3·T² as 3·(T·T). A regrouped derivative ((3·T)·T) moves the last bit of the depth for
  // about one input in thirty, such as all but the first of these.
  struct Case { double q, b, zL, zR; };
  for (const Case c : {Case{200, 6, 3, 3}, Case{5.2, 17.66, 2.3, 1.5}, Case{28.81, 18.04, 0.5, 3.5},
                       Case{55.31, 2.03, 1.1, 2.6}, Case{228.85, 1.93, 5, 4.1},
                       Case{3919.81, 98.95, 2.3, 1.6}}) {
    SCOPED_TRACE("Q " + std::to_string(c.q) + " B " + std::to_string(c.b));
    const double g = 32.175197;
    double y = 1.0;
    for (int pass = 0; pass < 1000; ++pass) {
      const double yOld = y;
      const double T = (c.zL + c.zR) * yOld + c.b;
      const double A = yOld * (c.b + T) / 2;
      const double f = A * A * A / T - c.q * c.q / g;
      const double fPrime = (A / T) * (A / T) * (3 * (T * T) - A * (c.zL + c.zR));
      y = yOld - f / fPrime;
      if (std::fabs(y - yOld) < 0.001) break;
    }
    double Sc = 0;
    EXPECT_EQ(TrapSolveCriticalDepth(TUnitSystem::English, c.q, 0.04, c.b, c.zL, c.zR, Sc), y);
  }
}

TEST_F(DepthTest, ErrorDuringVelocityKeepsTheDepthAndMarksSlotTwo) {
  // No flow: the iteration ends at depth 0, where the velocity is 0/0.
  const std::string log = StartLog();
  TStructure s = TrapRecord();
  s.Inputs[trap::kFlowRate].Value = 0;
  Trap_NormalDepth(s);
  EXPECT_EQ(s.Table[1][1], 0);
  EXPECT_EQ(s.Outputs[2].Note, "(***Error***)");
  EXPECT_EQ(s.Outputs[1].Note, "");
  ASSERT_EQ(s.ComputationNotes.size(), 1u);
  EXPECT_EQ(s.ComputationNotes[0], "*** Error: Invalid floating point operation");
  for (int c = 3; c <= 7; ++c) EXPECT_EQ(s.Table[c][1], 0) << "column " << c;
  CloseLogFile();
  const auto lines = ReadLines(log);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_TRUE(lines[lines.size() - 3].starts_with("Normal Depth Computation ("));
  EXPECT_TRUE(lines[lines.size() - 2].ends_with(") Normal Depth Computation:Invalid floating point operation"));
  EXPECT_EQ(lines.back(), "  Error: Invalid floating point operation");
  EXPECT_TRUE(shown.empty());
}

TEST_F(DepthTest, NormalDepthThatCannotConvergeEndsAsAnError) {
  // A 0.0001 ft wide slot carrying 60000 cfs: the depth is so large that the 0.001 ft
  // stopping distance is below the spacing of doubles there.
  TStructure s = TrapRecord();
  s.Inputs[trap::kFlowRate].Value = 60000;
  s.Inputs[trap::kBottomSlope].Value = 0.0001;
  s.Inputs[trap::kManningN].Value = 1;
  s.Inputs[trap::kLeftSlope].Value = 0;
  s.Inputs[trap::kRightSlope].Value = 0;
  s.Inputs[trap::kBottomWidth].Value = 0.0001;
  Trap_NormalDepth(s);
  EXPECT_EQ(s.Outputs[1].Note, "(***Error***)");
  ASSERT_EQ(s.ComputationNotes.size(), 1u);
  EXPECT_EQ(s.ComputationNotes[0],
            "*** Error: Normal depth iteration did not converge in 1000 iterations");
  for (int c = 1; c <= 8; ++c) EXPECT_EQ(s.Table[c][1], 0);
}

TEST_F(DepthTest, CircularSectionAtCrownAndInvert) {
  const double d = 4, r = 2;
  EXPECT_DOUBLE_EQ(CircArea(d, d), std::numbers::pi * r * r);
  EXPECT_DOUBLE_EQ(CircWettedPerimeter(d, d), std::numbers::pi * d);
  EXPECT_EQ(CircTopWidth(d, d), 0.01);
  EXPECT_EQ(CircWettedPerimeter(0, d), 0);
  EXPECT_EQ(CircArea(0, d), 0);
  // Half full: half the circle.
  EXPECT_DOUBLE_EQ(CircArea(r, d), std::numbers::pi * r * r / 2);
  EXPECT_DOUBLE_EQ(CircTopWidth(r, d), d);
  // A segment one quarter of the diameter deep, from the textbook formula.
  const double theta = 2 * std::acos(1 - 1.0 / r);  // central angle at y = 1
  EXPECT_NEAR(CircArea(1, d), r * r / 2 * (theta - std::sin(theta)), 1e-12);
  EXPECT_NEAR(CircWettedPerimeter(1, d), r * theta, 1e-12);
}

TEST_F(DepthTest, CircularDefaultsGiveTheStatedDepths) {
  // Halving trace: passes 0 to 5 are written, one block of eight lines each.
  LogSettings().DebugEnabled = true;
  OpenDebugFile(Path("debug.txt"));
  TStructure s = CircRecord();
  Circ_NormalDepth(s);
  CloseDebugFile();
  EXPECT_NEAR(s.Table[1][1], 5.297, 0.0005);
  EXPECT_EQ(s.Table[1][1], 5.296875);  // 3 + 1.5 + 0.75 + 0.375 - 0.1875 - 0.09375 - 0.046875
  EXPECT_NEAR(s.Table[3][1], 0.255, 0.0005);
  EXPECT_TRUE(s.ComputationNotes.empty());
  const auto lines = ReadLines(Path("debug.txt"));
  std::vector<std::string> passes;
  for (const auto& line : lines)
    if (line.size() <= 3 && line.ends_with(")")) passes.push_back(line);
  EXPECT_EQ(passes, (std::vector<std::string>{"0)", "1)", "2)", "3)", "4)", "5)"}));
  auto at = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line); };
  const auto first = at("0)");
  ASSERT_NE(first, lines.end());
  ASSERT_GE(lines.end() - first, 8);
  EXPECT_EQ(first[1], "  DepthChange=3");
  EXPECT_EQ(first[2], "  FlowDepth=3");
  EXPECT_TRUE(first[3].starts_with("  Temp2="));
  EXPECT_EQ(first[4], "    FlowArea(cuft)=14.13717");  // half of π·9
  EXPECT_EQ(first[5], "    HydroRadius(ft)=1.5");
  EXPECT_EQ(first[6], "    Ln(Radius)=0.40547");
  EXPECT_EQ(first[7], "    Exp(Ln(Radius))=1.31037");  // 1.5^(2/3)

  Circ_CriticalDepth(s);
  EXPECT_NEAR(s.Table[1][1], 2.691, 0.0005);
  EXPECT_NEAR(s.Table[4][1], 1.0, 0.001);
  EXPECT_EQ(s.Outputs[1].Note, "");
}

TEST_F(DepthTest, CircularFlowBeyondCapacity) {
  const std::string log = StartLog();
  TStructure s = CircRecord();
  s.Inputs[circ::kFlowRate].Value = 500;
  Circ_NormalDepth(s);
  EXPECT_DOUBLE_EQ(s.Table[1][1], 6.6);
  ASSERT_EQ(s.ComputationNotes.size(), 1u);
  EXPECT_EQ(s.ComputationNotes[0],
            "*** Error: Normal depth (6.60) equals or exceeds channel diameter (6.00)");
  for (int c = 2; c <= 8; ++c) EXPECT_EQ(s.Table[c][1], 0);
  EXPECT_EQ(s.Outputs[1].Note, "");
  CloseLogFile();
  EXPECT_EQ(ReadLines(log).back(),
            "  Error: Normal depth (6.60) equals or exceeds channel diameter (6.00)");
}

TEST_F(DepthTest, CircularCriticalDepthIsTheSameInBothUnitSystems) {
  struct Case { double q, d; bool approximated; };
  // 1 cfs in a 3 ft pipe stops on the tolerance with a Froude number of about 1.004.
  for (const Case c : {Case{1, 3, true}, Case{100, 6, false}, Case{0.03 / 0.028316846, 0.3 / 0.3048, false}}) {
    SCOPED_TRACE("Q " + std::to_string(c.q) + " D " + std::to_string(c.d));
    TStructure english = CircRecord();
    english.Inputs[circ::kFlowRate].Value = c.q;
    english.Inputs[circ::kDiameter].Value = c.d;
    Circ_CriticalDepth(english);
    EXPECT_EQ(english.Outputs[1].Note, c.approximated ? "(Approximated)" : "");
    if (c.approximated) {
      EXPECT_NEAR(english.Table[4][1], 1.004, 0.0005);
    }

    TStructure metric = CircRecord(TUnitSystem::Metric);
    metric.Inputs[circ::kFlowRate].Value = c.q * 0.028316846;
    metric.Inputs[circ::kDiameter].Value = c.d * 0.3048;
    Circ_CriticalDepth(metric);
    EXPECT_NEAR(metric.Table[1][1] / 0.3048, english.Table[1][1], 1e-6);
    EXPECT_NEAR(metric.Table[4][1], english.Table[4][1], 1e-4);
    EXPECT_EQ(metric.Outputs[1].Note, english.Outputs[1].Note);
  }
}

TEST_F(DepthTest, CircularBisectionOutOfHalvingsWarns) {
  // 1000 cfs in a 100 ft pipe: A³/T is of the order of 10^5, far beyond reach of the
  // 1e-4 stopping tolerance, so all 30 halvings are used.
  const std::string log = StartLog();
  TStructure s = CircRecord();
  s.Inputs[circ::kFlowRate].Value = 1000;
  s.Inputs[circ::kDiameter].Value = 100;
  Circ_CriticalDepth(s);
  const std::vector<std::string> expected{
      "*** Warning: 30 iterations of critical depth computation is not enough",
      "    at Flow Rate = 1,000.00"};
  EXPECT_EQ(s.ComputationNotes, expected);
  EXPECT_GT(s.Table[1][1], 0);
  CloseLogFile();
  const auto lines = ReadLines(log);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2],
            "  Warning: 30 iterations of critical depth computation is not enough");
  EXPECT_EQ(lines.back(), "    at Flow Rate = 1,000.00");
}

TEST_F(DepthTest, ComputationsLogTheirStart) {
  const std::string log = StartLog();
  TStructure trap = TrapRecord();
  TStructure circ = CircRecord();
  Trap_NormalDepth(trap);
  Trap_CriticalDepth(trap);
  Circ_NormalDepth(circ);
  Circ_CriticalDepth(circ);
  CloseLogFile();
  std::vector<std::string> starts;
  for (const auto& line : ReadLines(log))
    if (line.ends_with(")") && line.find(" Computation (") != std::string::npos)
      starts.push_back(line.substr(0, line.find(" (")));
  EXPECT_EQ(starts, (std::vector<std::string>{"Normal Depth Computation", "Critical Depth Computation",
                                              "Normal Depth Computation", "Critical Depth Computation"}));
}

}  // namespace
}  // namespace zvr::test
