// Culvert field sets and the culvert page driver.
#include <gtest/gtest.h>

#include "culverts/culvert_page.h"
#include "culverts/performance_curve.h"
#include "foundation/input_slots.h"
#include "culvert_fixture.h"

namespace zvr::test {
namespace {

class CulvertFieldsTest : public CulvertTest {};

TEST_F(CulvertFieldsTest, PipeFieldSet) {
  TStructure s = Pipe();
  EXPECT_EQ(s.Inputs[pipe::kDiameter].Value, 3.0);
  EXPECT_EQ(s.Inputs[pipe::kDiameter].Kind, TUnitKind::Length);
  EXPECT_EQ(s.Inputs[pipe::kStartFlow].UnitLabel, "cfs");
  EXPECT_EQ(s.Inputs[pipe::kStartFlow].Lower, -1000000);
  EXPECT_EQ(s.Inputs[pipe::kScale].Upper, 4);
  EXPECT_EQ(s.Inputs[pipe::kEntranceLoss].Upper, 100);
  EXPECT_EQ(s.Inputs[pipe::kUpstreamInvert].Lower, 0.01);  // above the downstream invert 0
  EXPECT_EQ(s.Inputs[pipe::kIncrements].Upper, 99);
  EXPECT_EQ(s.Inputs[kInputSlots].UnitLabel, "");  // the slot the pipe does not use
  EXPECT_EQ(s.Outputs[1].UnitLabel, "cfs");
  EXPECT_EQ(s.Outputs[7].UnitLabel, "ft");
  EXPECT_EQ(s.Outputs[8].UnitLabel, "fps");
}

TEST_F(CulvertFieldsTest, BoxFieldSet) {
  TStructure s = Box();
  EXPECT_EQ(s.Inputs[box::kSpan].Value, 7.0);
  EXPECT_EQ(s.Inputs[box::kChart].Value, 8);
  EXPECT_EQ(s.Inputs[box::kChart].Lower, 8);
  EXPECT_EQ(s.Inputs[box::kScale].Upper, 3);
  EXPECT_EQ(s.Inputs[box::kEntranceLoss].Upper, 1);
  // The box may be horizontal or adverse.
  EXPECT_EQ(s.Inputs[box::kUpstreamInvert].Lower, -1000000);
  EXPECT_EQ(s.Inputs[box::kStartFlow].Lower, 0.01);     // a positive starting flow
  EXPECT_EQ(s.Inputs[box::kTailwaterIncrement].Kind, TUnitKind::Length);
  EXPECT_EQ(s.Outputs[8].UnitLabel, "fps");
}

TEST_F(CulvertFieldsTest, LowerBoundsFollowDecimalPlacesAndTheDownstreamInvert) {
  dp = 3;
  TStructure s = Pipe();
  EXPECT_EQ(s.Inputs[pipe::kDiameter].Lower, 0.001);
  EXPECT_EQ(s.Inputs[pipe::kManningN].Lower, 0.0001);
  EXPECT_EQ(s.Inputs[pipe::kEntranceLoss].Lower, 0.001);
  EXPECT_EQ(s.Inputs[pipe::kLength].Lower, 0.001);  // a culvert of length 0 has no slope
  dp = 2;
  s.Inputs[pipe::kDownstreamInvert].Value = 5;
  s.Inputs[pipe::kDiameter].Value = 4.25;
  // Alone: values stay.
  SetFieldLowerBounds(s, TStructureKind::Pipe, dp, IsMetric(units));
  EXPECT_EQ(s.Inputs[pipe::kUpstreamInvert].Lower, 5.01);
  EXPECT_EQ(s.Inputs[pipe::kDiameter].Lower, 0.01);
  EXPECT_EQ(s.Inputs[pipe::kDiameter].Value, 4.25);
  TStructure b = Box();
  dp = 3;
  SetFieldLowerBounds(b, TStructureKind::Box, dp, IsMetric(units));
  EXPECT_EQ(b.Inputs[box::kRise].Lower, 0.001);
  EXPECT_EQ(b.Inputs[box::kManningN].Lower, 0.0001);
  EXPECT_EQ(b.Inputs[box::kStartFlow].Lower, 0.001);
  EXPECT_EQ(b.Inputs[box::kLength].Lower, 0.001);
}

TEST_F(CulvertFieldsTest, MetricDefaults) {
  UseMetric();
  TStructure s = Pipe();
  EXPECT_DOUBLE_EQ(s.Inputs[pipe::kDiameter].Value, 0.9144);
  EXPECT_DOUBLE_EQ(s.Inputs[pipe::kLength].Value, 60.96);
  EXPECT_DOUBLE_EQ(s.Inputs[pipe::kUpstreamInvert].Value, 3.048);
  EXPECT_DOUBLE_EQ(s.Inputs[pipe::kStartFlow].Value, 0.028316846);
  EXPECT_EQ(s.Inputs[pipe::kManningN].Value, 0.024);
  EXPECT_EQ(s.Inputs[pipe::kStartFlow].UnitLabel, "cfs");  // labels stay English
  TStructure b = Box();
  EXPECT_DOUBLE_EQ(b.Inputs[box::kRise].Value, 7 * 0.3048);
  EXPECT_DOUBLE_EQ(b.Inputs[box::kFlowIncrement].Value, 10 * 0.028316846);
}

TEST_F(CulvertFieldsTest, DefaultStepAloneRestoresValues) {
  TStructure s = Pipe();
  s.Inputs[pipe::kDiameter].Value = 9;
  s.Inputs[pipe::kDiameter].Lower = 2;
  SetDefaults(s, TStructureKind::Pipe);
  EXPECT_EQ(s.Inputs[pipe::kDiameter].Value, 3.0);
  EXPECT_EQ(s.Inputs[pipe::kDiameter].Lower, 2);
}

class CulvertPageTest : public CulvertTest {};

TEST_F(CulvertPageTest, HeadingsInBothUnitSystems) {
  TStructure s = Pipe();
  UpdateCulvertPage(s, TStructureKind::Pipe);
  EXPECT_EQ(s.TableHeaders[1], "Flow Rate (cfs)");
  EXPECT_EQ(s.TableHeaders[3], "HW Inlet Ctrl (ft)");
  EXPECT_EQ(s.TableHeaders[8], "Outlet Vel. (fps)");
  UseMetric();
  TStructure b = Box();
  UpdateCulvertPage(b, TStructureKind::Box);
  EXPECT_EQ(b.TableHeaders[1], "Flow Rate (cu m/s)");
  EXPECT_EQ(b.TableHeaders[7], "Depth at Outlet (m)");
  EXPECT_EQ(b.TableHeaders[8], "Outlet Vel. (m/s)");
}

TEST_F(CulvertPageTest, RecomputesOnlyWhenForcedOrNeeded) {
  TStructure s = Pipe();
  s.RecomputeNeeded = false;
  UpdateCulvertPage(s, TStructureKind::Pipe, false);
  EXPECT_EQ(s.Table[kColFlowRate][1], 0.0);
  EXPECT_EQ(s.TableHeaders[1], "");

  s.RecomputeNeeded = true;
  UpdateCulvertPage(s, TStructureKind::Pipe, false);
  EXPECT_EQ(s.Table[kColFlowRate][1], 1.0);
  EXPECT_FALSE(s.RecomputeNeeded);

  s.Inputs[pipe::kStartFlow].Value = 2;
  UpdateCulvertPage(s, TStructureKind::Pipe, true);
  EXPECT_EQ(s.Table[kColFlowRate][1], 2.0);

  // A failing computation still clears the flag; a channel kind is not a culvert page.
  s.Inputs[pipe::kLength].Value = 0;
  s.RecomputeNeeded = true;
  UpdateCulvertPage(s, TStructureKind::Pipe, false);
  EXPECT_FALSE(s.RecomputeNeeded);
  ASSERT_EQ(s.ComputationNotes.size(), 1u);
  s.RecomputeNeeded = true;
  UpdateCulvertPage(s, TStructureKind::Trapezoidal, true);
  EXPECT_TRUE(s.RecomputeNeeded);
}

TEST_F(CulvertPageTest, BoxPageRunsTheBoxCurve) {
  TStructure s = Box();
  TStructure direct = Box();
  UpdateCulvertPage(s, TStructureKind::Box);
  Box_HeadWater(direct);
  for (int col = 1; col <= 8; ++col) EXPECT_EQ(s.Table[col][5], direct.Table[col][5]);
}

}  // namespace
}  // namespace zvr::test
