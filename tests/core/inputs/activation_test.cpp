#include "inputs/activation.h"

#include <gtest/gtest.h>

#include <algorithm>


#include "channels/channel_fields.h"
#include "culverts/culvert_fields.h"
#include "culverts/culvert_layout.h"
#include "foundation/input_slots.h"
#include "foundation/text.h"
#include "inputs/channel_ranges.h"
#include "foundation/project_sections.h"
#include "support/fixture.h"

namespace zvr::test {
namespace {

class ActivationTest : public CoreTest {
 protected:
  // A record in the test's unit system and decimals, before its field set is installed.
  TStructure Record() const {
    TStructure s;
    s.Units = units;
    s.DecimalPlaces = decimals;
    return s;
  }
  TUnitSystem units = TUnitSystem::English;
  int decimals = 2;

  // A trapezoidal section in English units with some keys changed.
  std::string TrapProject(double flowLine, double waterSurface, double increments, int method) {
    TStructure s;  // English, 2 decimals
    InitTrapFields(s);
    s.Inputs[trap::kFlowLine].Value = flowLine;
    s.Inputs[trap::kWaterSurface].Value = waterSurface;
    s.Inputs[trap::kIncrements].Value = increments;
    const std::string path = Path("p.zvr");
    WriteProjectData(s, TStructureKind::Trapezoidal, method, path);
    return path;
  }
};

constexpr double kFoot = 0.3048;

TEST_F(ActivationTest, AnEnglishSectionReadInSIUnitsKeepsItsValues) {
  const std::string path = TrapProject(100, 105, 0, 2);
  units = TUnitSystem::Metric;
  TStructure s = Record();
  int page = 0;
  const TSectionRead read = ActivateStructure(s, TStructureKind::Trapezoidal, path, page);
  EXPECT_EQ(read.Outcome, TSectionOutcome::Read);
  EXPECT_EQ(page, 2);
  EXPECT_NEAR(s.Inputs[trap::kFlowLine].Value, 100 * kFoot, 1e-9);
  // Not the default flow line + 0.0001.
  EXPECT_NEAR(s.Inputs[trap::kWaterSurface].Value, 105 * kFoot, 1e-9);
  EXPECT_EQ(s.Inputs[trap::kIncrements].Value, 0);                    // a count of 0 stays 0
  EXPECT_NEAR(s.Inputs[trap::kFlowRate].Value, 200 * UnitFactor(TUnitKind::Volume, true), 1e-9);
  EXPECT_NEAR(s.Inputs[trap::kWaterSurface].Lower, 100 * kFoot + 0.01, 1e-9);
  // The rating page was computed: one row for no increments.
  EXPECT_FALSE(s.RecomputeNeeded);
  EXPECT_NEAR(s.Table[1][1], s.Inputs[trap::kStartDepth].Value, 1e-9);
  EXPECT_EQ(s.Table[1][2], 0);
}

TEST_F(ActivationTest, ReadValuesAboveTheirUpperBoundAreLowered) {
  const std::string path = TrapProject(600, 605, 150, 3);
  decimals = 3;  // no clamping from the range update
  TStructure s = Record();
  int page = 0;
  ActivateStructure(s, TStructureKind::Trapezoidal, path, page);
  EXPECT_EQ(page, 3);
  EXPECT_EQ(s.Inputs[trap::kIncrements].Value, 100);  // the count's upper bound
  EXPECT_EQ(s.Inputs[trap::kFlowLine].Value, 600);
  EXPECT_EQ(s.Inputs[trap::kWaterSurface].Value, 605);
  EXPECT_TRUE(shown.empty());

  // A flow line above its bound takes the water surface's bounds down with it (found by
  // fuzzing): the circular water surface ends below the lowered crown.
  TStructure c = Record();
  InitCircFields(c);
  c.Inputs[circ::kFlowLine].Value = 2000000;
  c.Inputs[circ::kWaterSurface].Value = 1999999;
  WriteProjectData(c, TStructureKind::Circular, 3, Path("c.zvr"));
  ActivateStructure(c, TStructureKind::Circular, Path("c.zvr"), page);
  EXPECT_EQ(c.Inputs[circ::kFlowLine].Value, 1000000);
  EXPECT_DOUBLE_EQ(c.Inputs[circ::kWaterSurface].Value, 1000000 + 6 - 0.001);
  EXPECT_DOUBLE_EQ(c.Inputs[circ::kWaterSurface].Upper, 1000000 + 6 - 0.001);
}

TEST_F(ActivationTest, MissingFileFailedReadAndMissingSection) {
  ExpectBoxes();
  TStructure s = Record();
  int page = 1;
  s.RecomputeNeeded = true;
  EXPECT_EQ(ActivateStructure(s, TStructureKind::Circular, Path("none.zvr"), page).Outcome,
            TSectionOutcome::NoFile);
  EXPECT_TRUE(s.RecomputeNeeded);  // nothing computed
  EXPECT_EQ(s.Inputs[circ::kDiameter].Value, 6);          // the defaults

  Write(Path("bad.zvr"), "[Circular]\r\nInput.ManningN=0.02\r\nInput.Diameter=abc\r\n"
                         "Computation.Method=3\r\n");
  const TSectionRead bad = ActivateStructure(s, TStructureKind::Circular, Path("bad.zvr"), page);
  EXPECT_EQ(bad.Outcome, TSectionOutcome::Failed);
  EXPECT_EQ(bad.FailedKey, "Input.Diameter");
  EXPECT_EQ(page, 1);
  EXPECT_EQ(s.Inputs[circ::kManningN].Value, 0.02);
  EXPECT_TRUE(s.RecomputeNeeded);
  EXPECT_EQ(shown.size(), 1u);

  Write(Path("other.zvr"), "[Trapezoidal]\r\nInput.ManningN=0.02\r\n");
  EXPECT_EQ(ActivateStructure(s, TStructureKind::Circular, Path("other.zvr"), page).Outcome,
            TSectionOutcome::Read);
  EXPECT_EQ(s.Inputs[circ::kManningN].Value, 0.013);  // defaults, page computed
  EXPECT_FALSE(s.RecomputeNeeded);
  EXPECT_GT(s.Table[1][1], 0);
}

TEST_F(ActivationTest, RangeUpdateBoundsAndClampingOnlyAtTwoPlaces) {
  for (int dp : {2, 3}) {
    decimals = dp;
    TStructure s = Record();
    InitCircFields(s);
    s.Inputs[circ::kFlowRate].Value = 0.0001;  // below 10^-dp
    s.Inputs[circ::kFlowLine].Value = 50;      // flow line
    s.Inputs[circ::kWaterSurface].Value = 70;      // above flow line + diameter
    UpdateInputRanges(s, TStructureKind::Circular);
    const double step = dp == 2 ? 0.01 : 0.001;
    EXPECT_DOUBLE_EQ(s.Inputs[circ::kFlowRate].Lower, step);
    EXPECT_DOUBLE_EQ(s.Inputs[circ::kDiameter].Lower, 2 * step);
    EXPECT_DOUBLE_EQ(s.Inputs[circ::kChannelLength].Lower, step);  // channel length
    EXPECT_DOUBLE_EQ(s.Inputs[circ::kWaterSurface].Lower, 50 + step);
    EXPECT_DOUBLE_EQ(s.Inputs[circ::kWaterSurface].Upper, 50 + 6 - step);
    EXPECT_EQ(s.Inputs[circ::kIncrements].Lower, 0);
    EXPECT_DOUBLE_EQ(s.Inputs[circ::kFlowRate].Value, dp == 2 ? step : 0.0001) << dp;
    EXPECT_DOUBLE_EQ(s.Inputs[circ::kWaterSurface].Value, dp == 2 ? 56 - step : 70) << dp;
  }
  TStructure t = Record();
  InitTrapFields(t);
  t.Inputs[trap::kLeftSlope].Value = t.Inputs[trap::kRightSlope].Value = 0;
  t.Inputs[trap::kBottomWidth].Value = 0;
  UpdateInputRanges(t, TStructureKind::Trapezoidal);
  EXPECT_DOUBLE_EQ(t.Inputs[trap::kBottomWidth].Lower, 0.001);  // dp is 3 from the loop
  EXPECT_EQ(t.Inputs[trap::kBottomWidth].Value, 0);
}

TEST_F(ActivationTest, UnitSwitchAndResetClampAgainstBoundsOfTheNewSystem) {
  TStructure s = Record();
  InitTrapFields(s);
  UpdateInputRanges(s, TStructureKind::Trapezoidal);
  EXPECT_DOUBLE_EQ(s.Inputs[trap::kWaterSurface].Lower, 600.01);
  s.Units = TUnitSystem::Metric;
  ChangeStructureUnits(s, TStructureKind::Trapezoidal);
  EXPECT_NEAR(s.Inputs[trap::kWaterSurface].Value, 605 * kFoot, 1e-9);
  EXPECT_NEAR(s.Inputs[trap::kWaterSurface].Lower, 600 * kFoot + 0.01, 1e-9);

  s.Inputs[trap::kFlowLine].Value = 900;  // a flow line far above the default
  UpdateInputRanges(s, TStructureKind::Trapezoidal);
  ResetStructureData(s, TStructureKind::Trapezoidal, 1);
  EXPECT_NEAR(s.Inputs[trap::kFlowLine].Value, 600 * kFoot, 1e-9);
  EXPECT_NEAR(s.Inputs[trap::kWaterSurface].Value, 605 * kFoot, 1e-9);
  EXPECT_FALSE(s.RecomputeNeeded);
  EXPECT_GT(s.Table[1][1], 0);  // the normal depth
}

TEST_F(ActivationTest, CulvertInvertsConvertAgainstTheConvertedDownstreamInvert) {
  TStructure written = Record();
  InitPipeFields(written);
  written.Inputs[pipe::kDownstreamInvert].Value = -50;  // downstream invert, ft
  written.Inputs[pipe::kUpstreamInvert].Value = -48;  // upstream invert, ft
  written.Inputs[pipe::kIncrements].Value = 150;  // more increments than the table holds
  WriteProjectData(written, TStructureKind::Pipe, 0, Path("pipe.zvr"));
  units = TUnitSystem::Metric;
  TStructure s = Record();
  int page = 0;
  ASSERT_EQ(ActivateStructure(s, TStructureKind::Pipe, Path("pipe.zvr"), page).Outcome,
            TSectionOutcome::Read);
  EXPECT_NEAR(s.Inputs[pipe::kDownstreamInvert].Value, -50 * kFoot, 1e-9);
  // Not the default invert's bound.
  EXPECT_NEAR(s.Inputs[pipe::kUpstreamInvert].Value, -48 * kFoot, 1e-9);
  EXPECT_NEAR(s.Inputs[pipe::kUpstreamInvert].Lower, -50 * kFoot + 0.01, 1e-9);
  EXPECT_EQ(s.Inputs[pipe::kIncrements].Value, 99);
  EXPECT_FALSE(s.RecomputeNeeded);
  EXPECT_EQ(s.TableHeaders[1], "Flow Rate (cu m/s)");
  // First flow rate of the curve.
  EXPECT_NEAR(s.Table[1][1], s.Inputs[pipe::kStartFlow].Value, 1e-9);
  EXPECT_TRUE(shown.empty());
}

TEST_F(ActivationTest, CulvertRangesSkipWholeNumbersAndFollowTheBoxInvert) {
  TStructure pipe = Record();
  InitPipeFields(pipe);
  pipe.Inputs[pipe::kDiameter].Value = 0.001;  // diameter below 10^-dp
  pipe.Inputs[pipe::kScale].Value = 0;      // scale number below its bound of 1
  UpdateInputRanges(pipe, TStructureKind::Pipe);
  EXPECT_DOUBLE_EQ(pipe.Inputs[pipe::kDiameter].Value, 0.01);
  EXPECT_EQ(pipe.Inputs[pipe::kScale].Value, 0);

  TStructure box = Record();
  InitBoxFields(box);
  box.Inputs[box::kDownstreamInvert].Value = 20;  // downstream invert
  box.Inputs[box::kUpstreamInvert].Value = 5;   // upstream invert below it
  UpdateDecimalPlaces(box, TStructureKind::Box, 0);
  EXPECT_DOUBLE_EQ(box.Inputs[box::kUpstreamInvert].Lower, 20.01);
  EXPECT_DOUBLE_EQ(box.Inputs[box::kUpstreamInvert].Value, 20.01);
  box.DecimalPlaces = 3;
  box.Inputs[box::kUpstreamInvert].Value = 5;
  UpdateDecimalPlaces(box, TStructureKind::Box, 0);
  EXPECT_DOUBLE_EQ(box.Inputs[box::kUpstreamInvert].Lower, 20.001);
  EXPECT_EQ(box.Inputs[box::kUpstreamInvert].Value, 5);  // no clamping with three places
}

TEST_F(ActivationTest, ReadingKeepsAScaleTheChartHasAndLowersOneItLacks) {
  // Through the reading path that zvr-cli and the windows share. The scale's upper bound
  // comes from the chart: pipe charts 1 and 2 have scales up to 3, chart 3 up to 2; box
  // chart 9 up to 2, chart 11 up to 4, the others up to 3.
  struct Case {
    TStructureKind kind;
    double chart, scale, read, upper;
  } cases[] = {
      {TStructureKind::Box, 11, 4, 4, 4},   {TStructureKind::Box, 9, 3, 2, 2},
      {TStructureKind::Box, 12, 4, 3, 3},   {TStructureKind::Box, 8, 3, 3, 3},
      {TStructureKind::Pipe, 1, 4, 3, 3},   {TStructureKind::Pipe, 2, 4, 3, 3},
      {TStructureKind::Pipe, 3, 3, 2, 2},   {TStructureKind::Pipe, 3, 2, 2, 2},
      {TStructureKind::Box, 20, 4, 3, 3},   // chart lowered to 13 first, then the scale
      {TStructureKind::Pipe, 0.5, 4, 3, 3},  // chart raised to 1, at 3 decimals too
      {TStructureKind::Pipe, 2, 0, 1, 3},    // no field accepts a scale of 0
  };
  for (const Case& c : cases) {
    const bool pipe = c.kind == TStructureKind::Pipe;
    const std::size_t chart = pipe ? pipe::kChart : box::kChart;
    const std::size_t scale = pipe ? pipe::kScale : box::kScale;
    TStructure written = Record();
    InitStructureFields(written, c.kind);
    written.Inputs[chart].Value = c.chart;
    written.Inputs[scale].Value = c.scale;
    WriteProjectData(written, c.kind, 0, Path("c.zvr"));
    for (int dp : {2, 3}) {
      decimals = dp;
      TStructure s = Record();
      int page = 0;
      ASSERT_EQ(ActivateStructure(s, c.kind, Path("c.zvr"), page).Outcome, TSectionOutcome::Read);
      EXPECT_EQ(s.Inputs[scale].Value, c.read) << c.chart << " " << c.scale << " dp " << dp;
      EXPECT_EQ(s.Inputs[scale].Upper, c.upper) << c.chart << " " << c.scale;
    }
  }
  // The unit switch and the range update derive the bound the same way.
  TStructure box = Record();
  InitBoxFields(box);
  box.Inputs[box::kChart].Value = 11;
  UpdateInputRanges(box, TStructureKind::Box);
  EXPECT_EQ(box.Inputs[box::kScale].Upper, 4);
  box.Inputs[box::kScale].Value = 4;
  box.Units = TUnitSystem::Metric;
  ChangeStructureUnits(box, TStructureKind::Box);
  EXPECT_EQ(box.Inputs[box::kScale].Value, 4);
  box.Inputs[box::kChart].Value = 9;
  ChangeStructureUnits(box, TStructureKind::Box);
  EXPECT_EQ(box.Inputs[box::kScale].Upper, 2);
  EXPECT_EQ(box.Inputs[box::kScale].Value, 2);
}

TEST_F(ActivationTest, ScaleUpperLimitOfEveryChart) {
  for (int chart = 1; chart <= 3; ++chart)
    EXPECT_EQ(ScaleUpperLimit(TStructureKind::Pipe, chart), chart == 3 ? 2 : 3) << chart;
  for (int chart = 8; chart <= 13; ++chart)
    EXPECT_EQ(ScaleUpperLimit(TStructureKind::Box, chart),
              chart == 9 ? 2 : chart == 11 ? 4 : 3) << chart;
  // Charts the kind does not have leave the bound alone.
  EXPECT_FALSE(ScaleUpperLimit(TStructureKind::Pipe, 8));
  EXPECT_FALSE(ScaleUpperLimit(TStructureKind::Box, 3));
  EXPECT_FALSE(ScaleUpperLimit(TStructureKind::Trapezoidal, 1));
}

TEST_F(ActivationTest, ReadingRaisesValuesBelowTheirLowerBoundAtEitherDecimals) {
  // One key of a default section given a value no field accepts, read at 3 and at 2
  // decimals. Lower bounds that come from another input are left to the computations (a
  // water surface below the flow line, an upstream invert below the downstream one, a
  // bottom width of 0 between vertical sides), down to the least bound the slot can have.
  struct Case {
    TStructureKind kind;
    std::size_t slot;
    const char* key;
    const char* text;
    double at3, at2;
  } cases[] = {
      {TStructureKind::Trapezoidal, trap::kChannelLength, "Input.ChannelLength", "-1e308", 0.001, 0.01},
      {TStructureKind::Trapezoidal, trap::kSections, "Input.NumberOfXSection", "0", 1, 1},
      {TStructureKind::Trapezoidal, trap::kWaterSurface, "Input.WaterSurfaceElevation", "590", 590, 600.01},
      {TStructureKind::Trapezoidal, trap::kWaterSurface, "Input.WaterSurfaceElevation", "-1e308",
       -1000000, 600.01},
      {TStructureKind::Trapezoidal, trap::kBottomWidth, "Input.BottomWidth", "-5", 0, 0},  // side slopes 3
      {TStructureKind::Circular, circ::kDiameter, "Input.Diameter", "-5", 0.002, 0.02},
      {TStructureKind::Circular, circ::kWaterSurface, "Input.WaterSurfaceElevation", "-3", -3, 200.01},
      {TStructureKind::Pipe, pipe::kIncrements, "Input.FlowRateNumberOfIncrements", "-1", 0, 0},
      {TStructureKind::Pipe, pipe::kScale, "Input.ScaleNumber", "0", 1, 1},
      {TStructureKind::Pipe, pipe::kDiameter, "Input.Diameter", "-2", 0.001, 0.01},
      {TStructureKind::Pipe, pipe::kUpstreamInvert, "Input.UpStreamElevation", "-4", -4, 0.01},
      {TStructureKind::Box, box::kTailwaterIncrement, "Input.IncrementalTailWater", "-50", 0, 0},
      {TStructureKind::Box, box::kStartFlow, "Input.StartingFlowRate", "-1", 0.001, 0.01},
      {TStructureKind::Box, box::kUpstreamInvert, "Input.UpStreamElevation", "-4", -4, 0.01},
      // A culvert of length 0 divided by zero: the table was zeros and an error note.
      {TStructureKind::Pipe, pipe::kLength, "Input.Length", "0", 0.001, 0.01},
      {TStructureKind::Box, box::kLength, "Input.Length", "-3", 0.001, 0.01},
  };
  for (const Case& c : cases) {
    TStructure written = Record();
    InitStructureFields(written, c.kind);
    std::filesystem::remove(Path("p.zvr"));
    WriteProjectData(written, c.kind, 0, Path("p.zvr"));
    std::string text = ReadAll(Path("p.zvr"));
    const std::size_t at = text.find(std::string(c.key) + "=");
    ASSERT_NE(at, std::string::npos) << c.key;
    const std::size_t from = at + std::string(c.key).size() + 1;
    text.replace(from, text.find("\r\n", from) - from, c.text);
    Write(Path("p.zvr"), text);
    for (int dp : {3, 2}) {
      decimals = dp;
      TStructure s = Record();
      int page = 0;
      const TSectionRead read = ActivateStructure(s, c.kind, Path("p.zvr"), page);
      ASSERT_EQ(read.Outcome, TSectionOutcome::Read);
      const double used = dp == 3 ? c.at3 : c.at2;
      EXPECT_DOUBLE_EQ(s.Inputs[c.slot].Value, used) << c.key << "=" << c.text << " at " << dp;
      // The change is listed with the text stored and the value used. Another key is
      // listed only where this one moved its bound: the circular water surface lies below
      // the crown of a diameter raised from -5 to 0.002 ft.
      double stored = 0;
      ASSERT_TRUE(TryStrToReal(c.text, stored));
      const auto listed = std::find_if(read.Changed.begin(), read.Changed.end(),
                                       [&](const TChangedValue& v) { return v.Key == c.key; });
      const std::size_t others = read.Changed.size() - (listed == read.Changed.end() ? 0 : 1);
      EXPECT_EQ(others, c.kind == TStructureKind::Circular && c.slot == circ::kDiameter ? 1u : 0u) << c.key;
      if (stored == used) {
        EXPECT_EQ(listed, read.Changed.end()) << c.key << "=" << c.text << " at " << dp;
        continue;
      }
      ASSERT_NE(listed, read.Changed.end()) << c.key << "=" << c.text << " at " << dp;
      EXPECT_EQ(listed->Stored, c.text);
      EXPECT_DOUBLE_EQ(listed->Used, used);
    }
  }
  EXPECT_TRUE(shown.empty());
}

TEST_F(ActivationTest, ChangedValuesAreListedInTheUnitsOfEachSide) {
  // The pipe's "Input.Diameter=-1.2" opened as 0.01 ft without a word, and gave a headwater
  // of 2,011,655,274 ft. An English section read in S.I. units: the stored value in ft,
  // the value used in m; an in-range value that only the conversion changed is no change.
  TStructure written = Record();
  InitPipeFields(written);
  written.Inputs[pipe::kDiameter].Value = -1.2;
  WriteProjectData(written, TStructureKind::Pipe, 0, Path("pipe.zvr"));
  for (bool metric : {false, true}) {
    units = UnitSystem(metric);
    TStructure s = Record();
    int page = 0;
    const TSectionRead read = ActivateStructure(s, TStructureKind::Pipe, Path("pipe.zvr"), page);
    EXPECT_EQ(ChangedValueLines("P", TStructureKind::Pipe, read),
              std::vector<std::string>{
                  std::string("project file \"P\", section [PipeCulvert], key \"Input.Diameter\": "
                              "stored value -1.2000000 ft, value used 0.01 ") +
                  (metric ? "m" : "ft")});
  }
  // A unitless value, and a scale that its chart lowers.
  TStructure box = Record();
  InitBoxFields(box);
  box.Inputs[box::kManningN].Value = 7;
  box.Inputs[box::kChart].Value = 9;
  box.Inputs[box::kScale].Value = 3;
  WriteProjectData(box, TStructureKind::Box, 0, Path("box.zvr"));
  TStructure s = Record();
  int page = 0;
  const TSectionRead read = ActivateStructure(s, TStructureKind::Box, Path("box.zvr"), page);
  EXPECT_EQ(ChangedValueLines("B", TStructureKind::Box, read),
            (std::vector<std::string>{
                "project file \"B\", section [BoxCulvert], key \"Input.ScaleNumber\": stored "
                "value 3.0000000, value used 2",
                "project file \"B\", section [BoxCulvert], key \"Input.ManningN\": stored value "
                "7.0000000, value used 1"}));
  EXPECT_TRUE(shown.empty());
}

TEST_F(ActivationTest, ATriangleStaysATriangleWhateverTheOrderOfEntry) {
  // The bottom width's lower bound comes from the side slopes wherever the dependent
  // bounds are derived: 0 while either side slope is not 0, else 10^-dp.
  constexpr std::size_t kLeft = 4, kRight = 5, kWidth = 6;
  auto expectTriangle = [](const TStructure& s, const char* step) {
    EXPECT_EQ(s.Inputs[kWidth].Value, 0) << step;
    EXPECT_EQ(s.Inputs[kWidth].Lower, 0) << step;
  };
  // Width first (the default side slopes are 3), then the side slopes.
  TStructure s = Record();
  InitTrapFields(s);
  UpdateInputRanges(s, TStructureKind::Trapezoidal);
  EXPECT_EQ(s.Inputs[kWidth].Lower, 0);
  s.Inputs[kWidth].Value = 0;
  s.Inputs[kLeft].Value = 2;
  TrapSideSlopeRule(s, 2);
  s.Inputs[kRight].Value = 1.5;
  TrapSideSlopeRule(s, 2);
  expectTriangle(s, "width first");
  UpdateInputRanges(s, TStructureKind::Trapezoidal);  // a page switch
  expectTriangle(s, "page switch");
  // Side slopes first from a rectangle with vertical sides, then the width.
  TStructure r = Record();
  InitTrapFields(r);
  r.Inputs[kLeft].Value = r.Inputs[kRight].Value = 0;
  TrapSideSlopeRule(r, 2);
  UpdateInputRanges(r, TStructureKind::Trapezoidal);
  EXPECT_DOUBLE_EQ(r.Inputs[kWidth].Lower, 0.01);
  r.Inputs[kRight].Value = 1;
  TrapSideSlopeRule(r, 2);
  r.Inputs[kWidth].Value = 0;
  UpdateInputRanges(r, TStructureKind::Trapezoidal);
  expectTriangle(r, "slopes first");
  // Through decimals, the unit switch and back, and a project file.
  UpdateDecimalPlaces(r, TStructureKind::Trapezoidal, 0);
  expectTriangle(r, "decimal places");
  r.Units = TUnitSystem::Metric;
  ChangeStructureUnits(r, TStructureKind::Trapezoidal);
  expectTriangle(r, "S.I.");
  r.Units = TUnitSystem::English;
  ChangeStructureUnits(r, TStructureKind::Trapezoidal);
  expectTriangle(r, "English");
  WriteProjectData(r, TStructureKind::Trapezoidal, 0, Path("t.zvr"));
  TStructure read = Record();
  int page = 0;
  ActivateStructure(read, TStructureKind::Trapezoidal, Path("t.zvr"), page);
  expectTriangle(read, "read");
  // Both side slopes back to 0: a channel with vertical sides needs a bottom width.
  read.Inputs[kLeft].Value = read.Inputs[kRight].Value = 0;
  UpdateInputRanges(read, TStructureKind::Trapezoidal);
  EXPECT_DOUBLE_EQ(read.Inputs[kWidth].Lower, 0.01);
  EXPECT_DOUBLE_EQ(read.Inputs[kWidth].Value, 0.01);
}

// Every input of every structure at each of its bounds, English to S.I. and back, by
// the unit switch and by reading a section written in the other system: the values come
// back within display rounding (half a step of dp + 2 decimals, the finest shown).
class UnitRoundTripTest : public ActivationTest {
 protected:
  // The record as a window holds it in English units with slot k at a bound: the
  // values that depend on it moved into their bounds, as the exit rules move them.
  TStructure AtBound(TStructureKind kind, std::size_t k, bool upper) {
    units = TUnitSystem::English;
    TStructure s = Record();
    InitStructureFields(s, kind);
    UpdateDecimalPlaces(s, kind, 0);
    s.Inputs[k].Value = upper ? s.Inputs[k].Upper : s.Inputs[k].Lower;
    for (int pass = 0; pass < 2; ++pass) {
      UpdateDecimalPlaces(s, kind, 0);
      for (std::size_t j = 1; j <= ProjectKeys(kind).size(); ++j)
        if (j != k)
          s.Inputs[j].Value = std::min(std::max(s.Inputs[j].Value, s.Inputs[j].Lower),
                                       s.Inputs[j].Upper);
    }
    return s;
  }
  void ExpectSame(const TStructure& before, const TStructure& after, TStructureKind kind,
                  const std::string& what) {
    const double tolerance = 0.5 * DecimalStep(decimals + 2);
    for (std::size_t j = 1; j <= ProjectKeys(kind).size(); ++j)
      EXPECT_NEAR(after.Inputs[j].Value, before.Inputs[j].Value, tolerance)
          << ProjectSectionName(kind) << " " << what << ", slot " << j;
  }
  void RoundTrips(TStructureKind kind) {
    for (int dp : {2, 3}) {
      decimals = dp;
      for (std::size_t k = 1; k <= ProjectKeys(kind).size(); ++k)
        for (bool upper : {false, true}) {
          const std::string what = "slot " + std::to_string(k) + (upper ? " upper" : " lower") +
                                   " dp " + std::to_string(dp);
          TStructure s = AtBound(kind, k, upper);
          const TStructure before = s;
          // A flow line at its upper bound leaves the water surface no valid value.
          bool valid = true;
          for (std::size_t j = 1; j <= ProjectKeys(kind).size(); ++j)
            valid = valid && s.Inputs[j].Lower <= s.Inputs[j].Upper;
          if (!valid) continue;
          s.Units = TUnitSystem::Metric;
          ChangeStructureUnits(s, kind);
          for (std::size_t j = 1; j <= ProjectKeys(kind).size(); ++j) {  // a field accepts it
            EXPECT_GE(s.Inputs[j].Value, s.Inputs[j].Lower) << what << ", S.I. slot " << j;
            EXPECT_LE(s.Inputs[j].Value, s.Inputs[j].Upper) << what << ", S.I. slot " << j;
          }
          s.Units = TUnitSystem::English;
          ChangeStructureUnits(s, kind);
          ExpectSame(before, s, kind, what + " (unit switch)");

          s = AtBound(kind, k, upper);
          WriteProjectData(s, kind, 0, Path("w.zvr"));
          int page = 0;
          s.Units = TUnitSystem::Metric;
          ActivateStructure(s, kind, Path("w.zvr"), page);
          WriteProjectData(s, kind, 0, Path("w.zvr"));
          s.Units = TUnitSystem::English;
          ActivateStructure(s, kind, Path("w.zvr"), page);
          ExpectSame(before, s, kind, what + " (project file)");
        }
    }
  }
};

TEST_F(UnitRoundTripTest, Trapezoidal) { RoundTrips(TStructureKind::Trapezoidal); }
TEST_F(UnitRoundTripTest, Circular) { RoundTrips(TStructureKind::Circular); }
TEST_F(UnitRoundTripTest, Pipe) { RoundTrips(TStructureKind::Pipe); }
TEST_F(UnitRoundTripTest, Box) { RoundTrips(TStructureKind::Box); }

TEST_F(UnitRoundTripTest, CircularWaterSurfaceBelowTheCrown) {
  // 202.99 ft, 0.01 ft below the crown of a 3 ft channel at 200 ft: above the bound in
  // metres (0.01 m below the crown), yet it comes back as it was.
  units = TUnitSystem::English;
  TStructure s = Record();
  InitCircFields(s);
  s.Inputs[circ::kDiameter].Value = 3;
  s.Inputs[circ::kFlowLine].Value = 200;
  s.Inputs[circ::kWaterSurface].Value = 202.99;
  UpdateInputRanges(s, TStructureKind::Circular);
  s.Units = TUnitSystem::Metric;
  ChangeStructureUnits(s, TStructureKind::Circular);
  // The S.I. value is one a field accepts.
  EXPECT_LE(s.Inputs[circ::kWaterSurface].Value, s.Inputs[circ::kWaterSurface].Upper);
  s.Units = TUnitSystem::English;
  ChangeStructureUnits(s, TStructureKind::Circular);
  EXPECT_DOUBLE_EQ(s.Inputs[circ::kWaterSurface].Value, 202.99);
}

}  // namespace
}  // namespace zvr::test
