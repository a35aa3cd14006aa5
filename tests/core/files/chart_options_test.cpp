#include "files/chart_options.h"

#include <gtest/gtest.h>

#include "foundation/ini.h"
#include "foundation/log.h"
#include "support/fixture.h"

namespace zvr::test {
namespace {

class ChartOptionsTest : public CoreTest {
 protected:
  TGraph Graph() {
    TGraphData data;
    data.RowCount = 2;
    data.MaxDecimals = 3;
    data.Table[1][1] = 0.1;
    data.Table[1][2] = 1.0;
    data.Table[2][1] = 0;
    data.Table[2][2] = 1000;
    for (int i = 0; i < kTableColumns; ++i) data.Legends[static_cast<std::size_t>(i)] = "Column " + std::to_string(i + 1);
    data.StructureName = "Trapezoidal Channel";
    data.PageName = "Rating Curve";
    return NewGraph(data, font);
  }
  std::string Project(const std::string& graphs) {
    const std::string path = Path("project.zvr");
    Write(path, "[Trapezoidal]\r\nInput.ManningN=0.04\r\n" + graphs);
    return path;
  }
  TFontDesc font{"Arial", 9};
};

TEST_F(ChartOptionsTest, ANewGraphHasTheDefaults) {
  const TGraph g = Graph();
  const TChartOptions& o = g.Options;
  EXPECT_EQ(o.MainTitle, "Trapezoidal Channel - Rating Curve");
  EXPECT_EQ(o.XAxisTitle, "Column 1");
  EXPECT_EQ(o.YAxisTitle, "Column 2");
  EXPECT_EQ(o.LabelFont, font);
  EXPECT_EQ(o.XMajorDivision, 5);
  EXPECT_EQ(o.XMinorDivision, 2);
  EXPECT_TRUE(o.ShowMajorGrid);
  EXPECT_EQ(o.MinorGridStyle, 2);
  EXPECT_EQ(o.Legends[3].LineColor, 3);
  EXPECT_EQ(o.Legends[3].LineWidth, 1);
  EXPECT_EQ(o.Borders[kPlotFrame].Width, 2);
  EXPECT_NEAR(g.View.X.Max, 1.1, 1e-9);  // the data were scanned
  EXPECT_NEAR(g.View.Y.Max, 1040, 1e-9);
}

TEST_F(ChartOptionsTest, WithoutASectionTheDefaultsStayAndClosingWritesTheWholeSection) {
  TGraph g = Graph();
  const std::string path = Project("");
  EXPECT_TRUE(ReadChartOptions(path, g));
  EXPECT_EQ(g.Options.XMinorDivision, 1);  // a missing X minor count gives 1
  EXPECT_EQ(g.Options.YMinorDivision, 2);  // the Y one keeps its default
  EXPECT_EQ(g.Options.XMajorDivision, 5);
  g.Options.PageMarginTop = 1.256;
  g.Options.PageMarginLeft = 0.5;
  ASSERT_TRUE(WriteChartOptions(path, g.Options));
  const TIniFile ini = LoadIniFile(path);
  std::vector<std::string> keys;
  for (const auto& [key, value] : ReadIniSection(ini, "Graphs")) keys.push_back(key);
  std::vector<std::string> expected = {
      "PageMargins.Top", "PageMargins.Bottom", "PageMargins.Left", "PageMargins.Right",
      "Labels.MainTitle", "Labels.XAxisTitle", "Labels.YAxisTitle", "Labels.Font",
      "Labels.AutoAdjust", "TicksGrids.XMajorDivision", "TicksGrids.XMinorDivision",
      "TicksGrids.YMajorDivision", "TicksGrids.YMinorDivision", "TicksGrids.ShowMajorGrid",
      "TicksGrids.MajorGridsStyle", "TicksGrids.ShowMinorGrid", "TicksGrids.MinorGridsStyle",
      "Data.XAxis", "Data.YAxis"};
  for (int i = 0; i < 8; ++i)
    for (const char* what : {".LineStyle", ".LineWidth", ".LineColor", ".LineMarker"})
      expected.push_back("Legend" + std::to_string(i) + what);
  expected.push_back("Printer.Orientation");
  for (const char* key : {"Border0.Width", "Border0.Color", "Border1.Width", "Border1.Color", "Printer.Preview"})
    expected.push_back(key);
  EXPECT_EQ(keys, expected);
  EXPECT_EQ(ReadIniString(ini, "Graphs", "PageMargins.Top", ""), "1.26");
  EXPECT_EQ(ReadIniString(ini, "Graphs", "PageMargins.Left", ""), "0.5");
  EXPECT_EQ(ReadIniString(ini, "Graphs", "PageMargins.Right", ""), "0");
  EXPECT_EQ(ReadIniString(ini, "Graphs", "Labels.Font", ""), FontToText(font));
  EXPECT_EQ(ReadIniString(ini, "Trapezoidal", "Input.ManningN", ""), "0.04");  // the rest kept
}

TEST_F(ChartOptionsTest, ARoundTripGivesTheSameOptions) {
  TGraph g = Graph();
  TChartOptions& o = g.Options;
  o.PageMarginBottom = 0.75;
  o.LabelFont = {"DejaVu Serif", 12, true};
  o.AutoAdjustFont = false;
  o.XMajorDivision = 8;
  o.YMinorDivision = 4;
  o.ShowMinorGrid = true;
  o.MajorGridStyle = 3;
  o.YAxisColumn = 5;
  o.Legends[0] = {"", 1, 12, 5, 7};
  o.Legends[6] = {"", 42, -1, 99, 1234};  // not offered: kept whatever it holds
  o.Borders[kPageBorder] = {9, 4};
  o.Orientation = TOrientation::Landscape;
  const std::string path = Project("");
  ASSERT_TRUE(WriteChartOptions(path, o));
  TGraph back = Graph();
  ASSERT_TRUE(ReadChartOptions(path, back));
  const TChartOptions& b = back.Options;
  EXPECT_DOUBLE_EQ(b.PageMarginBottom, 0.75);
  EXPECT_EQ(b.LabelFont, o.LabelFont);
  EXPECT_FALSE(b.AutoAdjustFont);
  EXPECT_EQ(b.XMajorDivision, 8);
  EXPECT_EQ(b.YMinorDivision, 4);
  EXPECT_TRUE(b.ShowMinorGrid);
  EXPECT_EQ(b.MajorGridStyle, 3);
  EXPECT_EQ(b.YAxisColumn, 5);
  EXPECT_EQ(b.YAxisTitle, "Column 6");  // titles come from the legends, not the file
  EXPECT_EQ(b.Legends[0].LineColor, 12);
  EXPECT_EQ(b.Legends[0].LineMarker, 7);
  EXPECT_EQ(b.Legends[6].LineStyle, 42);
  EXPECT_EQ(b.Legends[6].LineMarker, 1234);
  EXPECT_EQ(b.Borders[kPageBorder].Color, 9);
  EXPECT_EQ(b.Orientation, TOrientation::Landscape);
  EXPECT_EQ(b.MainTitle, "Trapezoidal Channel - Rating Curve");
  EXPECT_TRUE(shown.empty());
}

TEST_F(ChartOptionsTest, StoredValuesAreBroughtIntoTheDialogsRanges) {
  TGraph g = Graph();
  const std::string path = Project(
      "[Graphs]\r\n"
      "TicksGrids.XMajorDivision=7\r\n"
      "TicksGrids.YMajorDivision=0\r\n"
      "TicksGrids.XMinorDivision=2000000000\r\n"
      "TicksGrids.MajorGridsStyle=9\r\n"
      "PageMargins.Left=-2\r\n"
      "PageMargins.Right=1e9\r\n"
      "Labels.Font=\"Arial\", 90000, [], [clBlack]\r\n"
      "Data.XAxis=12\r\n"
      "Data.YAxis=-1\r\n"
      "Legend0.LineColor=16\r\n"
      "Legend0.LineMarker=8\r\n"
      "Legend0.LineWidth=-3\r\n"
      "Border1.Color=255\r\n"
      "Printer.Orientation=7\r\n");
  ASSERT_TRUE(ReadChartOptions(path, g));
  const TChartOptions& o = g.Options;
  EXPECT_EQ(o.XMajorDivision, 7);
  EXPECT_EQ(o.YMajorDivision, 5);  // 0 gives 5
  EXPECT_EQ(o.XMinorDivision, kMaxDivisions);
  EXPECT_EQ(o.MajorGridStyle, 0);  // drawn solid anyway
  EXPECT_DOUBLE_EQ(o.PageMarginLeft, 0);
  EXPECT_DOUBLE_EQ(o.PageMarginRight, kMaxPageMargin);
  EXPECT_EQ(o.LabelFont.Size, kMaxFontSize);
  EXPECT_EQ(o.XAxisColumn, 0);  // outside the table: the present column stays
  EXPECT_EQ(o.YAxisColumn, 1);
  EXPECT_EQ(o.Legends[0].LineColor, 0);
  EXPECT_EQ(o.Legends[0].LineMarker, 0);
  EXPECT_EQ(o.Legends[0].LineWidth, 0);
  EXPECT_EQ(o.Borders[kPlotFrame].Color, 0);
  EXPECT_EQ(o.Orientation, TOrientation::Portrait);
  EXPECT_EQ(g.View.X.Max, 7 * g.View.X.Step + g.View.X.Min);  // scanned with 7 divisions
}

TEST_F(ChartOptionsTest, AMarginThatIsNoNumberStopsTheReadingThere) {
  ExpectBoxes();
  TGraph g = Graph();
  const std::string path = Project(
      "[Graphs]\r\nPageMargins.Top=1.5\r\nPageMargins.Bottom=abc\r\nPageMargins.Left=2\r\n"
      "TicksGrids.XMajorDivision=9\r\n");
  EXPECT_FALSE(ReadChartOptions(path, g));
  EXPECT_DOUBLE_EQ(g.Options.PageMarginTop, 1.5);
  EXPECT_DOUBLE_EQ(g.Options.PageMarginLeft, 0);
  EXPECT_EQ(g.Options.XMajorDivision, 5);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].second.find("abc"), std::string::npos);
}

TEST_F(ChartOptionsTest, PreviewIsReadOnlyInDebugMode) {
  const std::string path = Project("[Graphs]\r\nPrinter.Preview=1\r\n");
  TGraph g = Graph();
  ReadChartOptions(path, g);
  EXPECT_FALSE(g.Options.PrintPreview);
  LogSettings().DebugEnabled = true;
  ReadChartOptions(path, g);
  EXPECT_TRUE(g.Options.PrintPreview);
}

TEST_F(ChartOptionsTest, ResetKeepsTitleColumnsAndOrientation) {
  TGraph g = Graph();
  g.Options.YAxisColumn = 3;
  g.Options.XMajorDivision = 9;
  g.Options.Orientation = TOrientation::Landscape;
  g.Options.YAxisTitle = "typed";
  ResetChartOptions(g, font);
  EXPECT_EQ(g.Options.YAxisColumn, 3);
  EXPECT_EQ(g.Options.YAxisTitle, "Column 4");
  EXPECT_EQ(g.Options.XMajorDivision, 5);
  EXPECT_EQ(g.Options.Orientation, TOrientation::Landscape);
  EXPECT_EQ(g.Options.MainTitle, "Trapezoidal Channel - Rating Curve");
}

TEST_F(ChartOptionsTest, NoFileNoWrite) {
  TGraph g = Graph();
  EXPECT_TRUE(WriteChartOptions(Path("missing.zvr"), g.Options));
  EXPECT_FALSE(std::filesystem::exists(Path("missing.zvr")));
}

}  // namespace
}  // namespace zvr::test
