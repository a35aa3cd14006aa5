#include "results/graph_view.h"

#include <gtest/gtest.h>

#include <cmath>

#include "culverts/culvert_fields.h"
#include "culverts/culvert_layout.h"
#include "culverts/performance_curve.h"
#include "support/fixture.h"

namespace zvr::test {
namespace {

class GraphViewTest : public CoreTest {};

struct ScaleCase {
  const char* source;
  double min, max;
  int divisions, maxDecimals;
  double fitMin, fitMax, fitStep;
  int fitDecimals;
};

// The worked examples of the axis scaling, and a hand-worked case of each branch.
const ScaleCase kScaleCases[] = {
    {"0.1 to 1.0: min kept, step 0.198 rounded to 0.2", 0.1, 1.0, 5, 2, 0.1, 1.1, 0.2, 2},
    {"0 to 1000: step 1.1^56 = 208.0 rounded to 208", 0, 1000, 5, 3, 0, 1040, 208, 0},
    {"-2.3 to 7.9: min -3, step 2 raised to 3", -2.3, 7.9, 5, 3, -3, 12, 3, 0},
    {"all values 5: N steps of 0.001", 5, 5, 5, 3, 5, 5.005, 0.001, 3},
    {"pipe at 2 places: decimals capped at 2", 0, 0.0004, 5, 2, 0, 0.05, 0.01, 2},
    {"hand: 10 to 20 by 4, step 1.1^10 = 2.59 rounded to 3", 10, 20, 4, 3, 10, 22, 3, 0},
    {"hand: -0.344 to -0.05, min -0.34 lowered to -0.35, step 0.063 to 0.06", -0.344, -0.05, 5,
     3, -0.35, -0.05, 0.06, 2},
};

TEST_F(GraphViewTest, ScaleAxisFitsTheWorkedExamples) {
  for (const ScaleCase& c : kScaleCases) {
    SCOPED_TRACE(c.source);
    const TAxisFit fit = ScaleAxis({c.min, c.max, 1, 0}, c.divisions, true, true, c.maxDecimals);
    EXPECT_NEAR(fit.Min, c.fitMin, 1e-9);
    EXPECT_NEAR(fit.Step, c.fitStep, 1e-9);
    EXPECT_NEAR(fit.Max, c.fitMax, 1e-9);
    EXPECT_EQ(fit.Decimals, c.fitDecimals);
    EXPECT_LE(fit.Decimals, std::max(c.maxDecimals, 1));
    EXPECT_GE(fit.Max, c.max - 1e-9);  // the data always fit
    EXPECT_LE(fit.Min, c.min + 1e-9);
  }
}

TEST_F(GraphViewTest, AStepThatAlreadyFitsIsKept) {
  // 5 × 2 + 0 = 10: the adjust-step flag goes off, the given step stays.
  const TAxisFit fit = ScaleAxis({0, 10, 2, 0}, 5, true, true, 3);
  EXPECT_DOUBLE_EQ(fit.Step, 2);
  EXPECT_DOUBLE_EQ(fit.Max, 10);
}

TGraphData Rating(std::initializer_list<std::pair<double, double>> rows) {
  TGraphData data;
  data.MaxDecimals = 3;
  for (const auto& [x, y] : rows) {
    ++data.RowCount;
    data.Table[1][static_cast<std::size_t>(data.RowCount)] = x;
    data.Table[2][static_cast<std::size_t>(data.RowCount)] = y;
  }
  return data;
}

TEST_F(GraphViewTest, FindDataExtentsScansTheRowsAndFitsBothAxes) {
  TGraphView view;
  FindDataExtents(view, Rating({{0.1, 0}, {1.0, 1000}, {0.5, 400}}), 0, 1, 5, 5);
  EXPECT_DOUBLE_EQ(view.FullXMin, 0.1);
  EXPECT_DOUBLE_EQ(view.FullXMax, 1.0);
  EXPECT_DOUBLE_EQ(view.FullYMin, 0);
  EXPECT_DOUBLE_EQ(view.FullYMax, 1000);
  EXPECT_NEAR(view.X.Max, 1.1, 1e-9);
  EXPECT_NEAR(view.Y.Max, 1040, 1e-9);
  // Rows past RowCount are not looked at.
  TGraphData data = Rating({{2, 2}, {3, 3}});
  data.Table[1][3] = 99;
  FindDataExtents(view, data, 0, 1, 5, 5);
  EXPECT_DOUBLE_EQ(view.FullXMax, 3);
}

TEST_F(GraphViewTest, DataBeyondAMillionKeepTheScanStart) {
  TGraphView view;
  FindDataExtents(view, Rating({{2e6, -3e6}, {3e6, -2e6}}), 0, 1, 5, 5);
  EXPECT_DOUBLE_EQ(view.FullXMin, 1e6);
  EXPECT_DOUBLE_EQ(view.FullXMax, 3e6);
  EXPECT_DOUBLE_EQ(view.FullYMin, -3e6);
  EXPECT_DOUBLE_EQ(view.FullYMax, -1e6);
}

TEST_F(GraphViewTest, TransformsGoBothWays) {
  TGraphView view;
  view.Plot = {50, 20, 550, 420};
  view.X = {0, 1040, 208, 0};
  view.Y = {-3, 12, 3, 0};
  view.XScale = 500 / 1040.0;
  view.YScale = 400 / 15.0;
  struct {
    double x, y;
    int px, py;
  } const cases[] = {{0, -3, 50, 420}, {1040, 12, 550, 20}, {520, 4.5, 300, 220}, {1, -2.99, 50, 420}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(DataToPixelX(view, c.x), c.px);
    EXPECT_EQ(DataToPixelY(view, c.y), c.py);
  }
  EXPECT_DOUBLE_EQ(PixelToDataX(view, 300), 520);
  EXPECT_DOUBLE_EQ(PixelToDataY(view, 220), 4.5);
  EXPECT_THROW(DataToPixelX(view, 1e12), ZvrError);
  EXPECT_THROW(DataToPixelY(view, -1e12), ZvrError);
}

TEST_F(GraphViewTest, ClipSegmentCutsAtTheAxes) {
  TGraphView view;
  view.X = {0, 10, 2, 0};
  view.Y = {0, 10, 2, 0};
  struct {
    const char* name;
    TDataPoint a, b;
    bool visible;
    TDataPoint ca, cb;
  } const cases[] = {
      {"inside", {1, 1}, {9, 9}, true, {1, 1}, {9, 9}},
      {"both left", {-2, 1}, {-1, 9}, false, {}, {}},
      {"both above", {1, 11}, {9, 12}, false, {}, {}},
      {"crosses the left edge", {-5, 0}, {5, 10}, true, {0, 5}, {5, 10}},
      {"leaves through the top", {5, 5}, {15, 15}, true, {5, 5}, {10, 10}},
      {"vertical, clipped in y", {3, -5}, {3, 20}, true, {3, 0}, {3, 10}},
      {"misses the corner", {-5, 8}, {2, 15}, false, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto clipped = ClipSegment(view, c.a, c.b);
    ASSERT_EQ(clipped.has_value(), c.visible);
    if (!clipped) continue;
    EXPECT_NEAR(clipped->A.X, c.ca.X, 1e-9);
    EXPECT_NEAR(clipped->A.Y, c.ca.Y, 1e-9);
    EXPECT_NEAR(clipped->B.X, c.cb.X, 1e-9);
    EXPECT_NEAR(clipped->B.Y, c.cb.Y, 1e-9);
  }
}

TEST_F(GraphViewTest, CurveRowsSpanWhatShowsOfTheView) {
  TGraphData data = Rating({{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}});
  TGraphView view;
  view.X = {0, 10, 2, 0};
  view.Y = {0, 10, 2, 0};
  EXPECT_EQ(CurveRows(view, data, 0, 1).First, 1);
  EXPECT_EQ(CurveRows(view, data, 0, 1).Last, 5);
  view.X = {2.5, 3.5, 0.2, 1};
  view.Y = {2.5, 3.5, 0.2, 1};
  const TCurveRows zoomed = CurveRows(view, data, 0, 1);
  EXPECT_EQ(zoomed.First, 3);  // first row at or past the minimum
  EXPECT_EQ(zoomed.Last, 4);   // last row within the maximum, plus one
}

TEST_F(GraphViewTest, TickLabelsDropTrailingZeros) {
  struct {
    double value;
    int decimals;
    const char* text;
  } const cases[] = {{0.2, 2, "0.2"},  {1.1, 2, "1.1"}, {208, 0, "208"},   {-3, 0, "-3"},
                     {5.005, 3, "5.005"}, {0, 3, "0"},  {0.125, 2, "0.13"}, {-0.0001, 2, "0"},
                     {12345.6, 1, "12345.6"}, {0.5, 0, "1"}};
  for (const auto& c : cases) EXPECT_EQ(FormatTickLabel(c.value, c.decimals), c.text) << c.value;
}

TEST_F(GraphViewTest, EachWindowHandsItsRowsDecimalsAndColumns) {
  TStructure s;
  s.Inputs[trap::kIncrements].Value = 10.7;  // trapezoidal increments
  s.Inputs[trap::kSections].Value = 25;     // trapezoidal sections
  s.Inputs[circ::kIncrements].Value = 20;    // circular increments; box increments
  s.Inputs[circ::kSections].Value = 8;      // circular sections
  s.Inputs[pipe::kIncrements].Value = 30;    // pipe increments
  s.TableHeaders[1] = "Flow Depth (ft)";
  s.TableHeaders[2] = "Flow Rate (cfs)";
  struct {
    TStructureKind kind;
    int page, rows, decimals, x, y;
  } const cases[] = {
      {TStructureKind::Trapezoidal, 2, 11, 3, 0, 1}, {TStructureKind::Trapezoidal, 3, 25, 6, 0, 1},
      {TStructureKind::Circular, 2, 21, 3, 0, 1},    {TStructureKind::Circular, 3, 8, 6, 0, 1},
      {TStructureKind::Pipe, 0, 31, 2, 0, 2},        {TStructureKind::Box, 0, 21, 3, 0, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.kind)) + " page " + std::to_string(c.page));
    const auto data = GraphDataFor(s, c.kind, c.page);
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(data->RowCount, c.rows);
    EXPECT_EQ(data->MaxDecimals, c.decimals);
    EXPECT_EQ(data->XAxisColumn, c.x);
    EXPECT_EQ(data->YAxisColumn, c.y);
  }
  EXPECT_FALSE(GraphDataFor(s, TStructureKind::Trapezoidal, 0).has_value());
  EXPECT_FALSE(GraphDataFor(s, TStructureKind::Circular, 1).has_value());
  EXPECT_FALSE(GraphDataFor(s, TStructureKind::Pipe, 1).has_value());
  s.DecimalPlaces = 3;
  EXPECT_EQ(GraphDataFor(s, TStructureKind::Trapezoidal, 3)->MaxDecimals, 7);
  EXPECT_EQ(GraphDataFor(s, TStructureKind::Pipe, 0)->MaxDecimals, 3);
  EXPECT_EQ(GraphDataFor(s, TStructureKind::Box, 0)->MaxDecimals, 4);
  EXPECT_EQ(GraphDataFor(s, TStructureKind::Box, 0)->StructureName, "Box Culvert");
  EXPECT_EQ(GraphDataFor(s, TStructureKind::Box, 0)->PageName, "Culvert Performance Curve");
  EXPECT_EQ(GraphDataFor(s, TStructureKind::Circular, 3)->PageName, "Water Surface Profile");
}

TEST_F(GraphViewTest, ACulvertCurveLeavesOutTheRowsOfNegativeFlows) {
  // A pipe series -20, -10, 0, 10, 20 cfs: the negative rows are not computed and show 0 in
  // the table; the graph plots the three computed rows only, no flow among them.
  for (const double dq : {10.0, -10.0}) {
    SCOPED_TRACE(dq);
    TStructure s;
    InitPipeFields(s);
    s.Inputs[pipe::kStartFlow].Value = dq > 0 ? -20 : 20;
    s.Inputs[pipe::kFlowIncrement].Value = dq;
    s.Inputs[pipe::kIncrements].Value = 4;
    Pipe_HeadWater(s);
    const auto data = GraphDataFor(s, TStructureKind::Pipe, kCulvertPage);
    ASSERT_TRUE(data.has_value());
    ASSERT_EQ(data->RowCount, 3);
    for (int i = 1; i <= 3; ++i) {
      const double q = dq > 0 ? 10.0 * (i - 1) : 10.0 * (3 - i);
      EXPECT_EQ(data->Table[kColFlowRate][static_cast<std::size_t>(i)], q) << i;
    }
    // The computed rows as the table holds them.
    const int first = dq > 0 ? 3 : 1;
    for (std::size_t c = 1; c <= kTableColumns; ++c)
      for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(data->Table[c][static_cast<std::size_t>(i)],
                  s.Table[c][static_cast<std::size_t>(first + i - 1)])
            << c << " " << i;
  }
}

TEST_F(GraphViewTest, TheGraphKeepsItsOwnCopyOfTheTable) {
  TStructure s;
  s.Inputs[trap::kIncrements].Value = 1;
  s.Table[1][1] = 0.5;
  s.TableHeaders[1] = "Flow Depth (ft)";
  const auto data = GraphDataFor(s, TStructureKind::Trapezoidal, 2);
  s.Table[1][1] = 7;
  s.TableHeaders[1] = "Station (ft)";
  EXPECT_DOUBLE_EQ(data->Table[1][1], 0.5);
  EXPECT_EQ(data->Legends[0], "Flow Depth (ft)");
  EXPECT_EQ(data->StructureName, "Trapezoidal Channel");
}

}  // namespace
}  // namespace zvr::test
