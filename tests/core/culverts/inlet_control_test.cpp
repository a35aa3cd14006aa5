// Inlet control: the choice between the FHWA forms, slope terms, unit factor, traces.
#include <gtest/gtest.h>

#include <cmath>

#include "culverts/inlet_control.h"
#include "culvert_fixture.h"

namespace zvr::test {
namespace {

class InletControlTest : public CulvertTest {};

// A unit box (rise = span = 1) makes r equal to Q in English units. Chart 8 scale 1:
// K 0.026, M 1, c 0.0385, Y 0.81, Ks 0.5; dc 0.5, Hvc 0.25, S 0.01 give
// HWu(x) = 0.75 + 0.026·x - 0.005 and HWs(x) = 0.0385·x² + 0.805, by hand.
TEST_F(InletControlTest, FormChoiceAtAndAroundTheLimits) {
  struct Case {
    const char* name;
    double q;
    double expected;
  } cases[] = {
      {"below 3.5: unsubmerged", 2.0, 0.797},
      {"at 3.5: unsubmerged", 3.5, 0.836},
      {"3.75: half-way between HWu(3.5) and HWs(4)", 3.75, (0.836 + 1.421) / 2},
      {"at 4.0: submerged", 4.0, 1.421},
      {"above 4.0: submerged", 5.0, 1.7675},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(BoxICHeadWater(units, 8, 1, 0.25, 0.5, 1.0, 1.0, 0.01, c.q), c.expected, 1e-12) << c.name;
}

TEST_F(InletControlTest, WorkedSubmergedBoxExamples) {
  // Worked FHWA examples in S.I. units (concrete box, 90° and 0° wingwall flares, the
  // coefficients of chart 8 scales 2 and 3, S = 0.0133), published to two decimals of
  // HW/D and recomputed by hand: span 1.5 m, rise 1.2 m, 4.8 m³/s gives r = 4.409 and
  // HW/D 1.5710 (1.57) and 1.6357 (1.64); span 2 m, rise 0.8 m, 4 m³/s gives r = 5.062
  // and HW/D 1.8186 (1.82) and 1.8976 (1.90).
  UseMetric();
  struct Case {
    double span, rise, q;
    int scale;
    double hwOverD;
  } cases[] = {{1.5, 1.2, 4.8, 2, 1.5710}, {1.5, 1.2, 4.8, 3, 1.6357},
               {2.0, 0.8, 4.0, 2, 1.8186}, {2.0, 0.8, 4.0, 3, 1.8976}};
  for (const Case& c : cases)
    EXPECT_NEAR(BoxICHeadWater(units, 8, c.scale, 0.3, 0.6, c.rise, c.span, 0.0133, c.q) / c.rise,
                c.hwOverD, 0.0001)
        << c.span << " x " << c.rise << " scale " << c.scale;
}

TEST_F(InletControlTest, SubmergedFormTakesItsSquareWithPower) {
  // The x² of the submerged form is POWER(x, 2) = exp(2·ln x), which differs from x·x
  // in the last bits; it shows where a printed value sits on a rounding edge. A 0.001 ft
  // box at 1,000,000 cfs (r = 3.16E+13), chart 8 scale 1 (c 0.0385, Y 0.81, Ks 0.5):
  const double d = 0.001, q = 1000000, s = 0.05;
  const double r = q / (d * d * std::sqrt(d));
  const double hw = BoxICHeadWater(units, 8, 1, 0.0005, 0.001, d, d, s, q);
  EXPECT_EQ(hw, d * (0.0385 * POWER(r, 2.0) + 0.81 - 0.5 * s));
  EXPECT_NE(hw, d * (0.0385 * (r * r) + 0.81 - 0.5 * s));  // the case tells the two apart
}

TEST_F(InletControlTest, PipeChart2Scale2AddsTheSlopeTerm) {
  // Mitered entrance (Ks = -0.7): a slope of 0.1 raises HW by 0.7·0.1·D in both forms;
  // scale 1 (Ks = 0.5) lowers it by 0.5·0.1·D.
  const double d = 2.0;
  for (double q : {5.0, 60.0}) {  // r = 1.13 (unsubmerged) and 13.5 (submerged)
    const double flat = PipeICHeadWater(units, 2, 2, 0.3, 0.8, d, 0.0, q);
    EXPECT_NEAR(PipeICHeadWater(units, 2, 2, 0.3, 0.8, d, 0.1, q) - flat, 0.07 * d, 1e-12) << q;
    const double flat1 = PipeICHeadWater(units, 2, 1, 0.3, 0.8, d, 0.0, q);
    EXPECT_NEAR(PipeICHeadWater(units, 2, 1, 0.3, 0.8, d, 0.1, q) - flat1, -0.05 * d, 1e-12) << q;
  }
}

TEST_F(InletControlTest, BoxCharts9To13UnsubmergedHasNoSlopeOrCriticalTerm) {
  for (int chart = 9; chart <= 13; ++chart) {
    const InletCoefficients k = BoxInletCoefficients(chart, 1);
    const double expected = 2.0 * k.K * std::pow(1.5, 0.667);  // unit span, rise 2: r = Q/(2√2)
    const double q = 1.5 * 2.0 * std::sqrt(2.0);
    EXPECT_NEAR(BoxICHeadWater(units, chart, 1, 0.2, 0.4, 2.0, 1.0, 0.02, q), expected, 1e-12) << chart;
    EXPECT_NEAR(BoxICHeadWater(units, chart, 1, 0.9, 1.7, 2.0, 1.0, 0.3, q), expected, 1e-12) << chart;
  }
}

TEST_F(InletControlTest, MetricFlowIsScaledByKu) {
  // In S.I. the limits apply to Ku·Q/(A√D) with Ku = 1/√0.3048: the same numbers in
  // S.I. give the English result of Q·Ku.
  const double ku = 1.811308890005546;
  const double english = BoxICHeadWater(units, 8, 2, 0.3, 0.6, 1.0, 1.0, 0.01, 2.0 * ku);
  const double englishPipe = PipeICHeadWater(units, 1, 1, 0.3, 0.6, 1.5, 0.01, 3.0 * ku);
  UseMetric();
  EXPECT_NEAR(BoxICHeadWater(units, 8, 2, 0.3, 0.6, 1.0, 1.0, 0.01, 2.0), english, 1e-12);
  EXPECT_NEAR(PipeICHeadWater(units, 1, 1, 0.3, 0.6, 1.5, 0.01, 3.0), englishPipe, 1e-12);
}

TEST_F(InletControlTest, CoefficientTables) {
  const InletCoefficients mitered = PipeInletCoefficients(2, 2);
  EXPECT_EQ(mitered.K, 0.0210);
  EXPECT_EQ(mitered.M, 1.33);
  EXPECT_EQ(mitered.Ks, -0.7);
  const InletCoefficients p33 = PipeInletCoefficients(3, 3), p32 = PipeInletCoefficients(3, 2);
  EXPECT_EQ(p33.c, p32.c);
  EXPECT_EQ(p33.Y, p32.Y);
  EXPECT_EQ(BoxInletCoefficients(11, 4).c, 0.0327);
  EXPECT_EQ(BoxInletCoefficients(13, 3).Y, 0.887);
  for (auto [chart, scale] : {std::pair{4, 1}, {1, 4}, {8, 1}, {0, 0}}) {
    const InletCoefficients none = PipeInletCoefficients(chart, scale);
    EXPECT_EQ(none.K + none.M + none.c + none.Y + none.Ks, 0.0) << chart << "/" << scale;
  }
  EXPECT_EQ(BoxInletCoefficients(2, 1).K, 0.0);
  EXPECT_EQ(BoxInletCoefficients(12, 4).Y, 0.0);
}

TEST_F(InletControlTest, PairOutsideTheTablesGivesCriticalHeadOrZero) {
  // Form 1 leaves Hc = dc + Hvc, the submerged form 0.
  EXPECT_DOUBLE_EQ(PipeICHeadWater(units, 7, 1, 0.25, 0.5, 1.0, 0.01, 1.0), 0.75);
  EXPECT_DOUBLE_EQ(PipeICHeadWater(units, 7, 1, 0.25, 0.5, 1.0, 0.01, 10.0), 0.0);
}

TEST_F(InletControlTest, NegativeFlowUsesPowerZeroAndWarnsInTheLog) {
  const std::string log = StartLog();
  EXPECT_DOUBLE_EQ(BoxICHeadWater(units, 8, 1, 0.25, 0.5, 1.0, 1.0, 0.01, -2.0), 0.75 - 0.005);
  CloseLogFile();
  EXPECT_NE(ReadAll(log).find("    Warning : Function POWER : Base -2 to the 1"), std::string::npos);
}

TEST_F(InletControlTest, Traces) {
  const std::string path = StartTrace(-1, {"PIPEICHEADWATER", "BOXICHEADWATER"});
  PipeICHeadWater(units, 2, 1, 0.3, 0.8, 1.0, 0.01, 3.75 * std::acos(-1.0) / 4);  // r = 3.75
  BoxICHeadWater(units, 8, 1, 0.25, 0.5, 1.0, 1.0, 0.01, 2.0);
  const auto lines = TraceLines(path);
  ASSERT_EQ(lines.size(), 1u + 15u + 3u + 1u);
  // HWu(3.5) = 1.1 + 0.0078·12.25 - 0.005 = 1.19055, HWs(4) = 0.0379·16 + 0.685 = 1.2914.
  EXPECT_EQ(lines[0], "rLo < Constant < rHi : (1.241 <--> 0.378)");
  EXPECT_EQ(lines[1], "  PipeICHeadWater-->");
  EXPECT_EQ(lines[2], "    Flowrate=         2.9452");
  EXPECT_EQ(lines[4], "    Constant=         3.7500");
  EXPECT_EQ(lines[13], "    UpperLimit=         1.2914");
  EXPECT_EQ(lines[14], "    LowerLimit=         1.1905");  // 1.19055 is stored a little below
  EXPECT_EQ(lines[15], "    ICHW=         1.2410");
  EXPECT_EQ(lines[16], "(0.500,0.250,1.000,0.026,2.000,1.000,2.000,0.500,0.010,0.810)");
  EXPECT_EQ(lines[17], "  UnsubmergedICHeadWater: 0.797");
  EXPECT_EQ(lines[18], "  SubmergedICHeadWater: 0.959");
  EXPECT_EQ(lines[19], "rLo >= Constant : (0.797 <--> 0.243)");
}

}  // namespace
}  // namespace zvr::test
