// Rating curves and standard-step profiles of both channel kinds.
#include <cmath>
#include <string>
#include <vector>

#include "channel_records.h"
#include "channels/circular.h"
#include "channels/rating_curve.h"
#include "channels/standard_step.h"
#include "channels/trapezoidal.h"
#include "foundation/input_slots.h"
#include "foundation/text.h"
#include "support/fixture.h"

namespace zvr::test {
namespace {

using TableTest = CoreTest;

int FilledRows(const TStructure& s) {
  int rows = 0;
  for (int r = 1; r <= kTableRows; ++r)
    for (int c = 1; c <= kTableColumns; ++c)
      if (s.Table[c][r] != 0) rows = r;
  return rows;
}

TEST_F(TableTest, RatingRowCountIsTheTruncatedIncrementsPlusOne) {
  struct Case { double increments; int rows; };
  for (const Case c : {Case{0, 1}, Case{10, 11}, Case{10.9, 11}, Case{100, 101}}) {
    SCOPED_TRACE("increments " + std::to_string(c.increments));
    TStructure trap = TrapRecord();
    trap.Inputs[trap::kIncrements].Value = c.increments;
    Trap_RatingCurve(trap);
    EXPECT_EQ(FilledRows(trap), c.rows);
    TStructure circ = CircRecord();
    circ.Inputs[circ::kDepthIncrement].Value = 0.05;  // 101 rows stay below the 6 ft crown
    circ.Inputs[circ::kIncrements].Value = c.increments;
    Circ_RatingCurve(circ);
    EXPECT_EQ(FilledRows(circ), c.rows);
    EXPECT_TRUE(trap.ComputationNotes.empty());
    EXPECT_TRUE(circ.ComputationNotes.empty());
  }
}

TEST_F(TableTest, RatingRowsFollowManningsEquation) {
  TStructure s = TrapRecord();
  s.Inputs[trap::kStartDepth].Value = 0.5;
  s.Inputs[trap::kDepthIncrement].Value = 0.3;
  s.Inputs[trap::kIncrements].Value = 20;
  Trap_RatingCurve(s);
  for (int r = 1; r <= 21; ++r) {
    SCOPED_TRACE("row " + std::to_string(r));
    const double y = 0.5 + (r - 1) * 0.3;  // not repeated addition
    EXPECT_EQ(s.Table[1][r], y);
    const double area = 6 * y + 3 * y * y;
    const double radius = area / (6 + 2 * y * std::sqrt(10.0));
    const double q = 1.485918577 / 0.04 * area * std::pow(radius, 2.0 / 3.0) * std::sqrt(0.0005);
    EXPECT_NEAR(s.Table[2][r], q, q * 1e-12);
    const double v = q / area;
    EXPECT_NEAR(s.Table[3][r], v, v * 1e-12);
    EXPECT_NEAR(s.Table[4][r], v / std::sqrt(32.175197 * area / (6 + 6 * y)), 1e-12);
    EXPECT_NEAR(s.Table[5][r], v * v / 64.350394, 1e-12);
    EXPECT_NEAR(s.Table[6][r], y + v * v / 64.350394, 1e-12);
    EXPECT_NEAR(s.Table[7][r], area, 1e-9);
    EXPECT_NEAR(s.Table[8][r], 6 + 6 * y, 1e-12);
  }
}

TEST_F(TableTest, CircularRatingEndsAtTheCrown) {
  struct Case { double start, increment, increments; int fullRows; double lastDepth; };
  for (const Case c : {Case{0.25, 0.5, 20, 12, 6.25}, Case{6, 0.1, 10, 0, 6}}) {
    SCOPED_TRACE("start " + std::to_string(c.start));
    const std::string log = StartLog();
    TStructure s = CircRecord();
    s.Inputs[circ::kStartDepth].Value = c.start;
    s.Inputs[circ::kDepthIncrement].Value = c.increment;
    s.Inputs[circ::kIncrements].Value = c.increments;
    Circ_RatingCurve(s);
    for (int r = 1; r <= c.fullRows; ++r) {
      EXPECT_EQ(s.Table[1][r], c.start + (r - 1) * c.increment);
      EXPECT_GT(s.Table[2][r], 0) << "row " << r;
    }
    const int last = c.fullRows + 1;
    EXPECT_EQ(s.Table[1][last], c.lastDepth);
    for (int col = 2; col <= 8; ++col) EXPECT_EQ(s.Table[col][last], 0);
    EXPECT_EQ(FilledRows(s), last);
    const std::string depth = FormatFixed(c.lastDepth, 2);
    EXPECT_EQ(s.ComputationNotes,
              (std::vector<std::string>{"*** Rating Curve terminated at flow depth = " + depth,
                                        "    Flow depth equals or exceeds channel diameter (6.00)"}));
    CloseLogFile();
    const auto lines = ReadLines(log);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "  Error: Rating Curve terminated at flow depth = " + depth);
    EXPECT_EQ(lines.back(), "    Flow depth equals or exceeds channel diameter (6.00)");
  }
}

TEST_F(TableTest, TrapezoidalDefaultProfileRisesTowardNormalDepth) {
  TStructure s = TrapRecord();
  Trap_StandardStep(s);
  EXPECT_TRUE(s.ComputationNotes.empty());
  EXPECT_NEAR(s.Outputs[9].Value, 5.326, 0.0005);
  EXPECT_NEAR(s.Outputs[10].Value, 2.265, 0.0005);
  EXPECT_EQ(FilledRows(s), 10);
  EXPECT_EQ(s.Table[4][1], 5.0);
  const double g = 32.175197;
  for (int r = 1; r <= 10; ++r) {
    SCOPED_TRACE("row " + std::to_string(r));
    const double y = s.Table[4][r];
    EXPECT_EQ(s.Table[1][r], 100.0 * (r - 1));
    EXPECT_NEAR(s.Table[2][r], 600 + 0.05 * (r - 1), 1e-9);
    EXPECT_DOUBLE_EQ(s.Table[3][r], s.Table[2][r] + y);
    EXPECT_NEAR(s.Table[5][r], 6 * y + 3 * y * y, 1e-9);
    EXPECT_NEAR(s.Table[6][r], 200 / s.Table[5][r], 1e-9);
    EXPECT_NEAR(s.Table[7][r], s.Table[6][r] * s.Table[6][r] / (2 * g), 1e-9);
    EXPECT_LT(y, s.Outputs[9].Value);
    if (r == 1) continue;
    EXPECT_GT(y, s.Table[4][r - 1]);
    // Energy balance between the sections with the average friction slope: the
    // friction slopes of columns 8 are taken one balance pass before the depths.
    const double head = s.Table[3][r] + s.Table[7][r];
    const double previous = s.Table[3][r - 1] + s.Table[7][r - 1];
    EXPECT_NEAR(head - previous, 100 * (s.Table[8][r - 1] + s.Table[8][r]) / 2, 2e-4);
  }
}

TEST_F(TableTest, ProfileSectionCounts) {
  for (const double sections : {1.0, 1.9, 2.0}) {
    TStructure s = TrapRecord();
    s.Inputs[trap::kSections].Value = sections;
    Trap_StandardStep(s);
    EXPECT_EQ(FilledRows(s), static_cast<int>(sections)) << sections;
  }
}

TEST_F(TableTest, SteepChannelIsRejected) {
  struct Case { bool circular; const char* noteWording; };
  for (const Case c : {Case{false, "sub-critical"}, Case{true, "Sub-Critical"}}) {
    SCOPED_TRACE(c.noteWording);
    const std::string log = StartLog();
    TStructure s = c.circular ? CircRecord() : TrapRecord();
    s.Inputs[trap::kBottomSlope].Value = 0.05;
    c.circular ? Circ_StandardStep(s) : Trap_StandardStep(s);
    EXPECT_EQ(FilledRows(s), 0);
    EXPECT_GT(s.Outputs[9].Value, 0);
    EXPECT_GT(s.Outputs[10].Value, s.Outputs[9].Value);
    EXPECT_EQ(s.ComputationNotes,
              (std::vector<std::string>{
                  "*** Error: Channel slope is Super-Critical.",
                  std::string("    Sorry - this program is designed to analyze ") + c.noteWording +
                      " flow conditions only.",
                  "    Please see the program manual. Computation terminated."}));
    CloseLogFile();
    const auto lines = ReadLines(log);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()),
              (std::vector<std::string>{
                  "  Error: Channel slope is Super-Critical.",
                  "    Sorry - this program is designed to analyze Sub-Critical flow conditions only.",
                  "    Please see the program manual. Computation terminated."}));
  }
}

TEST_F(TableTest, StartBelowCriticalDepthIsRaisedToIt) {
  TStructure s = TrapRecord();
  s.Inputs[trap::kWaterSurface].Value = 601;  // 1 ft of water, critical depth 2.265 ft
  Trap_StandardStep(s);
  EXPECT_EQ(s.ComputationNotes,
            (std::vector<std::string>{
                "*** Warning:Critical Depth exceeds the specified starting depth of flow.",
                "    Water Surface Elev. at Starting Station assumed to equal Critical Depth."}));
  EXPECT_NEAR(s.Table[4][1], s.Outputs[10].Value, 1e-12);
  EXPECT_EQ(s.Inputs[trap::kWaterSurface].Value, 601);  // the input itself stays as entered
  EXPECT_EQ(FilledRows(s), 10);
}

TEST_F(TableTest, CircularProfileEndsBeforeTheSectionThatReachesTheCrown) {
  // 60 cfs is more than the 3 ft pipe carries at normal depth; the backwater from a
  // 2.6 ft start reaches the crown at the fourth section, 36 ft upstream.
  const std::string log = StartLog();
  TStructure s = CircRecord();
  s.Inputs[circ::kFlowRate].Value = 60;
  s.Inputs[circ::kDiameter].Value = 3;
  s.Inputs[circ::kChannelLength].Value = 12;
  s.Inputs[circ::kFlowLine].Value = 100;
  s.Inputs[circ::kWaterSurface].Value = 102.6;
  Circ_StandardStep(s);
  EXPECT_DOUBLE_EQ(s.Outputs[9].Value, 3.3);
  EXPECT_EQ(FilledRows(s), 3);
  EXPECT_EQ(s.Table[4][1], 102.6 - 100.0);
  ASSERT_EQ(s.ComputationNotes.size(), 3u);
  EXPECT_EQ(s.ComputationNotes[0],
            "*** Error: Normal depth (3.30) equals or exceeds channel diameter (3.00)");
  EXPECT_EQ(s.ComputationNotes[1], "*** Profile terminated at station = 36.00");
  EXPECT_TRUE(s.ComputationNotes[2].starts_with("    Water Surface ("));
  EXPECT_TRUE(s.ComputationNotes[2].ends_with(") equals or exceeds channel diameter (3.00)"));
  CloseLogFile();
  const auto lines = ReadLines(log);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "  Profile terminated at station = 36.00");
  EXPECT_EQ(lines.back(), s.ComputationNotes[2]);
}

TEST_F(TableTest, FaultInABalanceEndsTheProfileBeforeTheCrownTest) {
  // 0.001 cfs in a 500,000 ft pipe: the area of so shallow a segment is lost to
  // cancellation and turns negative; in the third section's balance POWER gives 0 for the
  // negative radius and the friction slope divides by zero. The fault ends the profile;
  // the infinite depth it leaves must not pass for a depth at the crown.
  TStructure s = CircRecord();
  s.Inputs[circ::kFlowRate].Value = 0.001;
  s.Inputs[circ::kDiameter].Value = 500000;
  s.Inputs[circ::kChannelLength].Value = 0.01;
  s.Inputs[circ::kSections].Value = 100;
  s.Inputs[circ::kFlowLine].Value = 0;
  s.Inputs[circ::kWaterSurface].Value = 0.001;
  Circ_StandardStep(s);
  EXPECT_EQ(s.ComputationNotes,
            (std::vector<std::string>{"*** Warning: 30 iterations of normal depth computation is not enough",
                                      "    at Flow Rate = 0.00",
                                      "*** Error: Floating point division by zero"}));
  EXPECT_EQ(FilledRows(s), 2);
  EXPECT_EQ(s.Table[1][2], 0.01);
}

TEST_F(TableTest, ErrorInARowKeepsTheRowsBefore) {
  // A negative depth increment reaches depth 0 at row 6: 0/0 there.
  const std::string log = StartLog();
  TStructure s = TrapRecord();
  s.Inputs[trap::kStartDepth].Value = 0.5;
  s.Inputs[trap::kDepthIncrement].Value = -0.1;
  Trap_RatingCurve(s);
  EXPECT_EQ(s.ComputationNotes,
            (std::vector<std::string>{"*** Error: Invalid floating point operation"}));
  for (int r = 1; r <= 5; ++r) EXPECT_GT(s.Table[2][r], 0) << r;
  EXPECT_EQ(s.Table[2][6], 0);
  for (int c = 1; c <= 8; ++c) EXPECT_EQ(s.Table[c][7], 0);
  for (int k = 1; k <= kOutputSlots; ++k) EXPECT_EQ(s.Outputs[k].Note, "");
  CloseLogFile();
  const auto lines = ReadLines(log);
  EXPECT_TRUE(lines[lines.size() - 2].ends_with(") Rating Curve Computation:Invalid floating point operation"));
}

}  // namespace
}  // namespace zvr::test
