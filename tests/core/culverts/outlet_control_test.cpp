// Outlet control: the steps in order, for the pipe and the box, and the pipe's trace.
#include <gtest/gtest.h>

#include <algorithm>

#include "culverts/box_barrel.h"
#include "culverts/outlet_control.h"
#include "culverts/pipe_barrel.h"
#include "culvert_fixture.h"

namespace zvr::test {
namespace {

// A 3 ft pipe, n 0.024, ke 0.5, 200 ft long from invert 0; the upstream invert gives the slope.
constexpr double kD = 3.0, kN = 0.024, kKe = 0.5, kL = 200.0;

class OutletControlTest : public CulvertTest {
 protected:
  double Pipe(double slope, double tw, double q) {
    return PipeOCHeadWater(s, 0.0, slope * kL, slope, kL, kN, kKe, kD, tw, q);
  }
  double Box(double slope, double tw, double q, double rise = kD, double span = kD) {
    return BoxOCHeadWater(s, 0.0, slope * kL, slope, kL, kN, kKe, rise, span, tw, q);
  }
  // HWo of the final step without a full part.
  static double InletHeads(double depth, double area, double q) {
    const double v = q / area;
    return depth + (1 + kKe) * (v * v / TwoG(TUnitSystem::English));
  }
  TStructure s;
};

TEST_F(OutletControlTest, NoFlowGivesTailwaterAboveTheUpstreamInvert) {
  EXPECT_DOUBLE_EQ(Pipe(0.01, 4.5, 0.0), 2.5);  // TW elevation 4.5, upstream invert 2
  EXPECT_EQ(Pipe(0.01, 1.0, 0.0009), 0.0);       // below the invert: never negative
  EXPECT_DOUBLE_EQ(Box(0.01, 4.5, -0.0009), 2.5);
  EXPECT_EQ(Box(0.01, 1.0, 0.0), 0.0);
}

TEST_F(OutletControlTest, SubmergedOutletFlowsFullOverTheWholeLength) {
  // TW = D counts as submerged: friction over L and the exit loss. At slope 0.002 the
  // full-flow grade line (friction slope 0.0074 in the pipe, 0.0045 in the 3 ft box at
  // 31 cfs) rises faster than the crown and stays above it up to the inlet.
  const double h = PipeFullFlowHead(units, false, kN, kKe, kL, kD, 0, 31);
  EXPECT_DOUBLE_EQ(Pipe(0.002, kD, 31), kD + h - 0.4);
  EXPECT_DOUBLE_EQ(Box(0.002, kD + 1, 31), kD + 1 + BoxFullFlowHead(units, false, kN, kKe, kL, kD, kD, 0, 31) - 0.4);
  const OutletControlResult full = PipeOutletControl(s, 0.0, 0.4, 0.002, kL, kN, kKe, kD, kD, 31);
  EXPECT_EQ(full.DepthAtInlet, kD);
}

TEST_F(OutletControlTest, SubmergedOutletWhoseGradeLineMeetsTheCrownInTheBarrel) {
  // Slope 0.01, 31 cfs, TW 3.2 ft: the full-flow grade line rises at 0.00736 from 3.2 ft,
  // the crown at 0.01 from 3 ft; they meet x = 0.2 / 0.00264 = 75.8 ft from the outlet.
  // Upstream the barrel is mild (yn 2.14 > dc 1.81): profile case 1 from the crown depth
  // over the remaining 124.2 ft.
  const double slope = 0.01, q = 31, x = 0.2 / (slope - FullFlowFrictionSlope(units, kN, PipeArea(kD, kD), kD / 4, q));
  EXPECT_NEAR(x, 75.85, 0.01);
  const double yn = PipeNormalDepth(s, kD, slope, kN, q);
  const double dc = PipeCriticalDepth(units, kD, kN, q).Depth;
  const PipeBackwaterResult bw = PipeBackwater(units, 1, kN, kKe, kD, kL - x, slope, dc, yn, q, kD);
  const OutletControlResult oc = PipeOutletControl(s, 0.0, 2.0, slope, kL, kN, kKe, kD, 3.2, q);
  EXPECT_DOUBLE_EQ(oc.DepthAtInlet, bw.DepthAtInlet);
  EXPECT_DOUBLE_EQ(oc.Headwater, InletHeads(bw.DepthAtInlet, PipeArea(kD, bw.DepthAtInlet), q));
  // A fine direct step (10^5 steps, python) gives 2.5025 ft at the inlet and 3.0670 ft of
  // headwater; the whole barrel taken as full gave TW + H - fall = 3.121 ft.
  EXPECT_NEAR(oc.DepthAtInlet, 2.5025, 0.002);
  EXPECT_NEAR(oc.Headwater, 3.0670, 0.002);
  // On the steep default slope 0.05 the profile from the crown runs down to critical
  // depth: the flow enters supercritical and outlet control does not govern.
  EXPECT_EQ(Pipe(0.05, 4.0, 41), 0.0);
  EXPECT_EQ(Box(0.05, 4.0, 41), 0.0);
}

TEST_F(OutletControlTest, SteepBarrelMeetsTheSameHeadwaterOnBothSidesOfASubmergingTailwater) {
  // A 4 × 4 ft box, n 0.014, ke 0.2, 62 ft falling 0.74 ft, 89.1 cfs: steep (yn 1.94 < dc
  // 2.49 ft). The barrel is so short that the profile from the crown (TW = D) or from just
  // below it (TW < D) reaches the inlet above critical depth: outlet control governs on
  // both sides of TW = D, and the two branches meet there.
  auto hw = [this](double tw) {
    return BoxOCHeadWater(s, 0.0, 0.74, 0.74 / 62, 62, 0.014, 0.2, 4, 4, tw, 89.1);
  };
  EXPECT_GT(hw(4.0), 4.0);
  EXPECT_NEAR(hw(4.0), hw(3.999), 0.002);
  EXPECT_GT(hw(4.0), hw(3.999));
  EXPECT_GT(hw(4.08), hw(4.0));
}

TEST_F(OutletControlTest, HorizontalBarrel) {
  // Pipe: profile case 3 from max(TW, dc) towards yn = D.
  const double dc = PipeCriticalDepth(units, kD, kN, 31).Depth;
  // In a 5 ft barrel the profile from dc (TW 0.5 lies below it) reaches the inlet first.
  const PipeBackwaterResult low = PipeBackwater(units, 3, kN, kKe, kD, 5, 0.0, dc, kD, 31, dc);
  ASSERT_FALSE(low.PortionFull);
  EXPECT_DOUBLE_EQ(PipeOCHeadWater(s, 0.0, 0.0, 0.0, 5, kN, kKe, kD, 0.5, 31),
                   InletHeads(low.DepthAtInlet, PipeArea(kD, low.DepthAtInlet), 31));
  // From TW 2.5 the profile reaches the crown: on a level barrel the crown is at D.
  const PipeBackwaterResult high = PipeBackwater(units, 3, kN, kKe, kD, kL, 0.0, dc, kD, 31, 2.5);
  ASSERT_TRUE(high.PortionFull);
  EXPECT_DOUBLE_EQ(Pipe(0.0, 2.5, 31), high.HeadwaterFull + kD - 0.0);
  // Box whose critical depth is cut to the rise: full flow from the outlet, whose grade
  // line lies at the crown, not at the lower tailwater.
  EXPECT_DOUBLE_EQ(Box(0.0, 0.5, 200, 1.0, 1.0),
                   1.0 + BoxFullFlowHead(units, false, kN, kKe, kL, 1.0, 1.0, 0, 200) - 0.0);
}

TEST_F(OutletControlTest, SlopeOf0Point0001IsNotHorizontal) {
  const std::string path = StartTrace(2, {"PIPEOCHEADWATER"});
  Pipe(0.0001, 2.5, 31);
  Pipe(0.0000999, 2.5, 31);
  const auto lines = TraceLines(path);
  auto count = [&](const std::string& text) { return std::count(lines.begin(), lines.end(), text); };
  EXPECT_EQ(count(" Step 3"), 1);
  EXPECT_EQ(count(" STEP 2"), 1);
}

TEST_F(OutletControlTest, MildBarrelCases) {
  const double slope = 0.01;  // yn 2.14 > dc 1.81
  const double yn = PipeNormalDepth(s, kD, slope, kN, 31);
  const double dc = PipeCriticalDepth(units, kD, kN, 31).Depth;
  ASSERT_LT(dc, yn);
  // Case 2: a tailwater within 0.001 of yn, the precision of normal depth, is uniform
  // flow at depth TW, at any number of decimals.
  for (int decimals : {2, 3}) {
    s.DecimalPlaces = decimals;
    const double uniform = yn - 0.0009;
    EXPECT_DOUBLE_EQ(Pipe(slope, uniform, 31), InletHeads(uniform, PipeArea(kD, uniform), 31));
  }
  s.DecimalPlaces = 2;
  // Case 3 with TW below dc starts the profile at dc.
  const PipeBackwaterResult fromDc = PipeBackwater(units, 3, kN, kKe, kD, kL, slope, dc, yn, 31, dc);
  EXPECT_DOUBLE_EQ(Pipe(slope, 0.5, 31),
                   InletHeads(fromDc.DepthAtInlet, PipeArea(kD, fromDc.DepthAtInlet), 31));
  // Case 1: TW above yn, depths falling towards yn; the inlet is reached first.
  const PipeBackwaterResult down = PipeBackwater(units, 1, kN, kKe, kD, kL, slope, dc, yn, 31, 2.9);
  EXPECT_DOUBLE_EQ(Pipe(slope, 2.9, 31),
                   InletHeads(down.DepthAtInlet, PipeArea(kD, down.DepthAtInlet), 31));
  // 0.009 below yn is case 3 at 2 decimals as at 3.
  const double tw = yn - 0.009;
  const PipeBackwaterResult up = PipeBackwater(units, 3, kN, kKe, kD, kL, slope, dc, yn, 31, tw);
  EXPECT_DOUBLE_EQ(Pipe(slope, tw, 31), InletHeads(up.DepthAtInlet, PipeArea(kD, up.DepthAtInlet), 31));
}

TEST_F(OutletControlTest, ProfileReachingTheCrown) {
  // 91 cfs exceed the pipe's uniform-flow capacity (yn = D): the profile from TW 2.9
  // reaches the crown; HWo = partial loss + crown elevation there - upstream invert.
  const double slope = 0.005, q = 91;
  const double dc = PipeCriticalDepth(units, kD, kN, q).Depth;
  const PipeBackwaterResult bw = PipeBackwater(units, 3, kN, kKe, kD, kL, slope, dc, kD, q, 2.9);
  ASSERT_TRUE(bw.PortionFull);
  const double crown = kD + 0.0 + (bw.SumOfLength / kL) * (1.0 - 0.0);
  TDetailRow row;
  EXPECT_DOUBLE_EQ(PipeOCHeadWater(s, 0.0, 1.0, slope, kL, kN, kKe, kD, 2.9, q, &row),
                   bw.HeadwaterFull + crown - 1.0);
  EXPECT_EQ(row.HW[10], bw.HeadwaterFull);  // H of the detail table
  EXPECT_EQ(row.FullFlag, 0.0);
  EXPECT_EQ(row.BackwaterFlag, 1.0);
}

TEST_F(OutletControlTest, SteepBarrelLeavesTheRowToInletControl) {
  const double slope = 0.05;
  const double dc = PipeCriticalDepth(units, kD, kN, 31).Depth;
  EXPECT_EQ(Pipe(slope, dc, 31), 0.0);        // TW at or below dc
  EXPECT_EQ(Pipe(slope, dc + 0.2, 31), 0.0);  // the profile runs down to dc
  EXPECT_EQ(Box(slope, 0.1, 31), 0.0);
  // In a 10 ft barrel the profile from TW 2.99 reaches the inlet above dc.
  const double yn = PipeNormalDepth(s, kD, slope, kN, 31);
  const PipeBackwaterResult bw = PipeBackwater(units, 1, kN, kKe, kD, 10, slope, dc, yn, 31, 2.99);
  ASSERT_GT(bw.DepthAtInlet, dc);
  EXPECT_DOUBLE_EQ(PipeOCHeadWater(s, 0.0, 0.5, slope, 10, kN, kKe, kD, 2.99, 31),
                   InletHeads(bw.DepthAtInlet, PipeArea(kD, bw.DepthAtInlet), 31));
}

TEST_F(OutletControlTest, PublishedCorrugatedPipe) {
  // FHWA HDS-5 (3rd ed.), Design Guide 1: a 5 ft corrugated pipe, n 0.024, ke 0.2, 200 ft
  // from invert 98 to 100 ft, tailwater 3.5 ft, 200 cfs. Its outlet-control equation
  // gives about 8.45 ft. The barrel cannot carry the flow at uniform depth (yn = D) and
  // fills from the outlet: the velocity head of the full part counts.
  EXPECT_NEAR(PipeOCHeadWater(s, 98, 100, 0.01, 200, 0.024, 0.2, 5, 3.5, 200), 8.45, 0.02 * 8.45);
}

TEST_F(OutletControlTest, BothBranchesOfTheFinalStepMeetWhereTheBarrelFillsAtTheInlet) {
  // A barrel full from the inlet on (SumOfLength = L, crown at D above the upstream
  // invert) and a profile reaching the inlet at depth D must give the same headwater:
  // D + (1 + ke)·Hv of the full section.
  const double q = 31;
  const double full = PipeFullFlowHead(units, true, kN, kKe, kL, kD, kL, q) + kD;
  EXPECT_DOUBLE_EQ(full, InletHeads(kD, PipeArea(kD, kD), q));
  const double box = BoxFullFlowHead(units, true, kN, kKe, kL, kD, 2.0, kL, q) + kD;
  EXPECT_DOUBLE_EQ(box, InletHeads(kD, BoxArea(kD, 2.0, kD), q));
}

TEST_F(OutletControlTest, BoxAboveItsUniformFlowCapacityFlowsFull) {
  // A 5 × 5 ft box, n 0.015, ke 0.5, 300 ft from invert 99.4 to 100 ft, tailwater 1 ft,
  // 320 cfs: normal depth is the rise and critical depth is cut to it. The barrel is mild
  // and fills from the outlet: HDS-5's outlet-control equation gives about 11.9 ft.
  const double hwo = BoxOCHeadWater(s, 99.4, 100, 0.6 / 300, 300, 0.015, 0.5, 5, 5, 1, 320);
  EXPECT_NEAR(hwo, 11.94, 0.005);
}

TEST_F(OutletControlTest, PipeTrace) {
  const std::string path = StartTrace(2, {"PIPEOCHEADWATER"});
  Pipe(0.005, 0.5, 31);
  const auto lines = TraceLines(path);
  ASSERT_GE(lines.size(), 12u);
  EXPECT_EQ(lines[0], " --PipeOCHeadWater-->");
  EXPECT_EQ(lines[1], " FLRate=        31.0000");
  EXPECT_EQ(lines[8], " DnStreamInvElev(Exterior)=         0.0000");
  EXPECT_EQ(lines[10], " -----------------------------------");
  EXPECT_EQ(lines[11], " Step 3");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "     ICase=3 -- BackWater"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "  -- Step 3"), lines.end());
  EXPECT_EQ(lines.back().substr(0, 10), "     OCHW=");
}

}  // namespace
}  // namespace zvr::test
