// Pipe and box barrels: section geometry, normal and critical depth, full-flow head,
// backwater profile and their traces.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "culverts/box_barrel.h"
#include "culverts/culvert_math.h"
#include "culverts/pipe_barrel.h"
#include "culvert_fixture.h"

namespace zvr::test {
namespace {

constexpr double kPi = std::numbers::pi;

class BarrelTest : public CulvertTest {
 protected:
  TStructure s;
};

TEST_F(BarrelTest, PipeSectionGeometry) {
  const PipeSection half = PipeSectionProperties(2.0, 1.0);
  EXPECT_NEAR(half.A, kPi / 2, 1e-12);
  EXPECT_NEAR(half.P, kPi, 1e-12);
  EXPECT_NEAR(half.T, 2.0, 1e-12);
  EXPECT_NEAR(half.R, 0.5, 1e-12);
  for (double y : {2.0, 2.5}) {  // full at and above the crown
    EXPECT_DOUBLE_EQ(PipeArea(2.0, y), kPi);
    EXPECT_DOUBLE_EQ(PipeWettedPerimeter(2.0, y), 2 * kPi);
    EXPECT_EQ(PipeTopWidth(2.0, y), 0.0);
  }
  // A quarter of the diameter: segment area r²(θ - sin θ)/2 with θ = 2·acos(1/2).
  const double theta = 2 * std::acos(0.5);
  EXPECT_NEAR(PipeArea(2.0, 0.5), (theta - std::sin(theta)) / 2, 1e-12);
  EXPECT_NEAR(PipeVelocity(2.0, 1.0, 3.0), 3.0 / (kPi / 2), 1e-12);
}

TEST_F(BarrelTest, BoxSectionGeometry) {
  EXPECT_EQ(BoxArea(2.0, 3.0, 1.0), 3.0);
  EXPECT_EQ(BoxArea(2.0, 3.0, 2.5), 6.0);
  EXPECT_EQ(BoxWettedPerimeter(2.0, 3.0, 1.0), 5.0);
  EXPECT_EQ(BoxWettedPerimeter(2.0, 3.0, 2.0), 10.0);
  EXPECT_EQ(BoxHydraulicRadius(2.0, 3.0, 1.0), 0.6);
  EXPECT_EQ(BoxVelocity(2.0, 3.0, 1.0, 6.0), 2.0);
}

// References: exact roots of Manning's equation and of A³/T = Q²/g, computed
// independently (python, bisection to machine precision) for D = 3 ft, n = 0.024,
// S = 0.05, and for the 7 ft × 7 ft box with n = 0.012.
TEST_F(BarrelTest, DepthsAgainstIndependentRoots) {
  struct Case {
    double q, yn, dc;
  } pipe[] = {{1, 0.23415, 0.30897}, {31, 1.28926, 1.80515}, {81, 2.46637, 2.77949}};
  for (const Case& c : pipe) {
    EXPECT_NEAR(PipeNormalDepth(s, 3.0, 0.05, 0.024, c.q), c.yn, 0.001) << c.q;
    EXPECT_NEAR(PipeCriticalDepth(units, 3.0, 0.024, c.q).Depth, c.dc, 0.0001) << c.q;
  }
  struct BoxCase {
    double q, yn, dc;
  } box[] = {{1, 0.04263, 0.08592}, {51, 0.47216, 1.18161}, {101, 0.72953, 1.86341}};
  for (const BoxCase& c : box) {
    EXPECT_NEAR(BoxNormalDepth(s, 7.0, 7.0, 0.05, 0.012, c.q), c.yn, 0.001) << c.q;
    EXPECT_NEAR(BoxCriticalDepth(units, 7.0, 7.0, 0.012, c.q).Depth, c.dc, 1e-5) << c.q;
  }
  EXPECT_TRUE(s.ComputationNotes.empty());
}

TEST_F(BarrelTest, PipeTooSmallForUniformFlowHasNormalDepthD) {
  EXPECT_EQ(PipeNormalDepth(s, 3.0, 0.05, 0.024, 91.0), 3.0);
  EXPECT_EQ(PipeNormalDepth(s, 1.0, 0.001, 0.024, 50.0), 1.0);
  EXPECT_TRUE(s.ComputationNotes.empty());
}

TEST_F(BarrelTest, NormalDepthNotConvergedWarns) {
  // The step 0.469·D / 2^k stays above the 0.001 tolerance for 30 halvings only when
  // D > 2.29e6, beyond the diameter's field bound: the warning cannot arise from the window.
  const std::string log = StartLog();
  PipeNormalDepth(s, 3e6, 0.05, 0.024, 1234567.0);
  ASSERT_EQ(s.ComputationNotes.size(), 2u);
  EXPECT_EQ(s.ComputationNotes[0],
            "*** Warning: 30 iterations of normal depth computation is not enough");
  EXPECT_EQ(s.ComputationNotes[1], "    at Flow Rate = 1,234,567.00");
  CloseLogFile();
  const auto lines = ReadLines(log);
  ASSERT_EQ(lines.size(), kLogHeaderLines + 2u);
  EXPECT_EQ(lines[kLogHeaderLines], "  Warning: 30 iterations of normal depth computation is not enough");
  EXPECT_EQ(lines[kLogHeaderLines + 1], "    at Flow Rate = 1,234,567.00");
}

TEST_F(BarrelTest, BoxNormalDepthSpecialCases) {
  EXPECT_EQ(BoxNormalDepth(s, 7.0, 7.0, 0.0, 0.012, 50.0), 7.0);    // horizontal
  EXPECT_EQ(BoxNormalDepth(s, 7.0, 7.0, -0.01, 0.012, 50.0), 7.0);  // adverse
  EXPECT_EQ(BoxNormalDepth(s, 1.0, 1.0, 0.001, 0.024, 50.0), 1.0);  // Manning depth above the rise
  EXPECT_TRUE(s.ComputationNotes.empty());
}

TEST_F(BarrelTest, CriticalDepthNearTheCrown) {
  // First guess (1.01/D^0.26)·(Q²/g)^0.25 = 1.9 > D: bisection alone, dc just under D.
  const CriticalFlow c = PipeCriticalDepth(units, 1.0, 0.024, 20.0);
  EXPECT_GE(c.Depth, 0.98);
  EXPECT_LT(c.Depth, 1.0);
  EXPECT_EQ(c.VelocityHead, c.Depth / 2);
  // Away from the crown the velocity head is A/(2T).
  const CriticalFlow low = PipeCriticalDepth(units, 3.0, 0.024, 31.0);
  EXPECT_DOUBLE_EQ(low.VelocityHead,
                   PipeArea(3.0, low.Depth) / (2 * PipeTopWidth(3.0, low.Depth)));
  // Box: closed form, cut to the rise.
  const CriticalFlow box = BoxCriticalDepth(units, 1.0, 1.0, 0.012, 50.0);
  EXPECT_EQ(box.Depth, 1.0);
  EXPECT_EQ(box.VelocityHead, 0.5);
}

TEST_F(BarrelTest, FullFlowHead) {
  // Q 31 cfs, D 3 ft, n 0.024, ke 0.5, L 200 ft: Hv = 0.298887, by hand.
  EXPECT_NEAR(PipeFullFlowHead(units, false, 0.024, 0.5, 200, 3, 0, 31), 1.9210029, 1e-6);
  // A part-full barrel carries the velocity head of its full part to the inlet as well:
  // Hv + He + Hf over the full length L - SumOfLength, the same as a full barrel.
  EXPECT_NEAR(PipeFullFlowHead(units, true, 0.024, 0.5, 200, 3, 50, 31), 1.2539477 + 0.2988873, 1e-6);
  EXPECT_EQ(PipeFullFlowHead(units, true, 0.024, 0.5, 200, 3, 50, 31),
            PipeFullFlowHead(units, false, 0.024, 0.5, 200, 3, 50, 31));
  EXPECT_NEAR(PipeFullFlowHead(units, true, 0.024, 0.5, 200, 3, 200, 31), 1.5 * 0.2988873, 1e-6);  // Hv + He
  TDetailRow row;
  const double h = PipeFullFlowHead(units, true, 0.024, 0.5, 200, 3, 50, 31, &row);
  EXPECT_EQ(row.H[0], 31.0);
  EXPECT_NEAR(row.H[5], 0.2988873, 1e-6);
  EXPECT_EQ(row.H[8], row.H[5]);  // exit-loss column shows Hv
  EXPECT_EQ(row.H[9], h);
  EXPECT_EQ(row.FullFlag, 0.0);   // the part-full flag still reaches the table
  // Box: A = D·B, R = A/(2D + 2B); a 3 × 3 box has R = 0.75, as the 3 ft pipe.
  const double pipeHv = row.H[5];
  const double boxArea = 9.0, pipeArea = kPi * 9 / 4;
  EXPECT_NEAR(BoxFullFlowHead(units, true, 0.024, 0.5, 200, 3, 3, 200, 31),
              1.5 * pipeHv * std::pow(pipeArea / boxArea, 2), 1e-12);
  EXPECT_EQ(BoxFullFlowHead(units, true, 0.024, 0.5, 200, 3, 3, 50, 31),
            BoxFullFlowHead(units, false, 0.024, 0.5, 200, 3, 3, 50, 31));
}

TEST_F(BarrelTest, FullFlowTraceShowsThePartFullFlag) {
  const std::string path = StartTrace(0, {"FULLFLOW"});
  const double h = PipeFullFlowHead(units, true, 0.024, 0.5, 200, 3, 50, 31);
  const auto lines = TraceLines(path);
  ASSERT_EQ(lines.size(), 13u);
  EXPECT_EQ(lines[11], "  PFULL=TRUE");
  EXPECT_EQ(lines[12], "  HFULL=" + culvert_detail::TraceReal(h, 20, 5));
}

TEST_F(BarrelTest, BackwaterStoppingRules) {
  const double d = 3.0, n = 0.024, ke = 0.5, l = 200, q = 31, slope = 0.005;
  const double dc = PipeCriticalDepth(units, d, n, q).Depth;  // 1.805
  TStructure st;
  const double yn = PipeNormalDepth(st, d, slope, n, q);  // mild: yn > dc

  // Started at normal depth: the first step passes yn.
  const PipeBackwaterResult atNormal = PipeBackwater(units, 1, n, ke, d, l, slope, dc, yn, q, yn);
  EXPECT_EQ(atNormal.DepthAtInlet, yn);
  EXPECT_EQ(atNormal.SumOfLength, 0.0);
  EXPECT_FALSE(atNormal.PortionFull);

  // Case 1 on a steep barrel runs down to critical depth.
  const PipeBackwaterResult steep = PipeBackwater(units, 1, n, ke, d, 1000, 0.05, dc, 1.29, q, 2.5);
  EXPECT_EQ(steep.DepthAtInlet, dc);

  // Case 3 towards a normal depth at the crown: the upstream part flows full.
  TDetailRow row;
  const PipeBackwaterResult full = PipeBackwater(units, 3, n, ke, d, l, 0.001, dc, d, q, 2.9, &row);
  EXPECT_TRUE(full.PortionFull);
  EXPECT_EQ(full.DepthAtInlet, d);
  EXPECT_GT(full.SumOfLength, 0.0);
  EXPECT_EQ(full.HeadwaterFull, PipeFullFlowHead(units, true, n, ke, l, d, full.SumOfLength, q));
  EXPECT_EQ(row.FullFlag, 0.0);
  EXPECT_EQ(row.BackwaterFlag, 1.0);

  // The inlet inside the first step: depth interpolated within the step.
  const PipeBackwaterResult shortBarrel = PipeBackwater(units, 3, n, ke, d, 0.001, slope, dc, yn, q, 2.0);
  EXPECT_GT(shortBarrel.DepthAtInlet, 2.0);
  EXPECT_LT(shortBarrel.DepthAtInlet, 2.0 + BackwaterStepUpper(units));
  EXPECT_GE(shortBarrel.SumOfLength, 0.001);

  // A profile that needs more than 100 steps goes on: 13 ft of depth at 0.05 ft are 260
  // steps, and the 1,000,000 ft barrel is long enough for it to reach yn.
  const PipeBackwaterResult longBarrel =
      PipeBackwater(units, 3, n, ke, 20.0, 1e6, 0.001, 1.0, 15.0, 50, 2.0);
  EXPECT_EQ(longBarrel.DepthAtInlet, 15.0);
  EXPECT_FALSE(longBarrel.PortionFull);
  EXPECT_FALSE(longBarrel.StepLimitReached);
  // 1498 ft of depth would take 29960 steps: the profile stops at its step limit with the
  // depth reached, 2 ft + 2000 steps of 0.05 ft.
  const PipeBackwaterResult endless =
      PipeBackwater(units, 3, n, ke, 2000.0, 1e9, 0.0002, 1.0, 1500.0, 50, 2.0);
  EXPECT_TRUE(endless.StepLimitReached);
  EXPECT_NEAR(endless.DepthAtInlet, 2.0 + kBackwaterStepLimit * BackwaterStepUpper(units), 1e-6);
  EXPECT_LT(endless.SumOfLength, 1e9);

  // The box follows the same rules.
  EXPECT_EQ(BoxBackwater(units, 1, n, ke, 3, 3, l, slope, 0.5, 1.0, q, 1.0).DepthAtInlet, 1.0);
  EXPECT_TRUE(BoxBackwater(units, 3, n, ke, 3, 3, l, 0.001, 0.5, 3, q, 2.95).PortionFull);
}

TEST_F(BarrelTest, BackwaterStepLimits) {
  EXPECT_EQ(BackwaterStepLower(units), 0.01);
  EXPECT_EQ(BackwaterStepUpper(units), 0.05);
  UseMetric();
  EXPECT_EQ(BackwaterStepLower(units), 0.003048);
  EXPECT_EQ(BackwaterStepUpper(units), 0.01524);
  // The first step of a profile from 0.5 m towards 0.501 m is the lower limit:
  // the step passes yn at once.
  EXPECT_EQ(PipeBackwater(units, 3, 0.013, 0.5, 1.0, 30, 0.001, 0.1, 0.501, 0.2, 0.5).DepthAtInlet, 0.501);
}

TEST_F(BarrelTest, Traces) {
  const std::string path =
      StartTrace(0, {"PIPENORMALDEPTH", "PIPECRITICALDEPTH", "FULLFLOW", "BACKWATER"});
  PipeNormalDepth(s, 3.0, 0.05, 0.024, 91.0);
  PipeCriticalDepth(units, 3.0, 0.024, 31.0);
  PipeFullFlowHead(units, false, 0.024, 0.5, 200, 3, 0, 31);
  PipeBackwater(units, 1, 0.024, 0.5, 3, 200, 0.005, 1.8, 2.0, 31, 2.0);
  const auto lines = TraceLines(path);
  ASSERT_EQ(lines.size(), 8u + 4u + 13u + 6u);
  EXPECT_EQ(lines[0], "  --PCNDEP--");
  EXPECT_EQ(lines[1], "  FlowRate=            91.00000");
  EXPECT_EQ(lines[7], "  Iter=0");
  EXPECT_EQ(lines[8], "  --PipeCriticalDepth--");
  EXPECT_EQ(lines[11].substr(0, 17), "  Critical Depth=");
  EXPECT_EQ(lines[12], "  --FULL FLOW--");
  EXPECT_EQ(lines[15], "  2G=            64.35039");
  EXPECT_EQ(lines[23], "  PFULL=FALSE");
  EXPECT_EQ(lines[24], "  HFULL=             1.92100");
  EXPECT_EQ(lines[25], "  --BACKWATER--");
  EXPECT_EQ(lines[26], "  Case= 1 (- depths)");
  EXPECT_EQ(lines[27], "  Portion of Culvert is Full= False");
  EXPECT_EQ(lines[28], "  Depth At Inlet=             2.00000");
  EXPECT_EQ(lines[30], "  Number of Steps (Length)=             0.00000");
}

}  // namespace
}  // namespace zvr::test
