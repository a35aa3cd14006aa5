// Culvert report and headwater detail table: golden files, cell formats, failures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "culverts/culvert_layout.h"
#include "culverts/culvert_page.h"
#include "culverts/culvert_report.h"
#include "culverts/detail_table.h"
#include "culverts/performance_curve.h"
#include "culvert_fixture.h"
#include "foundation/files.h"
#include "foundation/input_slots.h"

namespace zvr::test {
namespace {

// Set ZVR_UPDATE_GOLDEN=1 to rewrite the golden files from the present output.
const std::string kGoldenDir = ZVR_CULVERT_GOLDEN_DIR;

class CulvertReportTest : public CulvertTest {
 protected:
  void SetUp() override {
    CulvertTest::SetUp();
    setenv("SOURCE_DATE_EPOCH", "1797897600", 1);  // December 22, 2026
  }
  void TearDown() override {
    unsetenv("SOURCE_DATE_EPOCH");
    RemoveTempFolder();
    CulvertTest::TearDown();
  }

  // Compares the whole file with the golden file, line count first, then each line.
  void ExpectGolden(const std::string& path, const std::string& golden) {
    const std::string goldenPath = kGoldenDir + "/" + golden;
    const char* update = std::getenv("ZVR_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") std::filesystem::copy_file(
        path, goldenPath, std::filesystem::copy_options::overwrite_existing);
    const std::string text = ReadAll(path);
    EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1) << "lines end with CR LF";
    const auto actual = ReadLines(path);
    const auto expected = ReadLines(goldenPath);
    ASSERT_FALSE(expected.empty()) << goldenPath;
    EXPECT_EQ(actual.size(), expected.size()) << golden << ": line count";
    for (std::size_t i = 0; i < std::min(actual.size(), expected.size()); ++i)
      EXPECT_EQ(actual[i], expected[i]) << golden << ": line " << i + 1;
    EXPECT_EQ(ReadAll(path), ReadAll(goldenPath)) << golden << ": bytes";
  }

  std::vector<std::string> Lines(TStructure& s, TStructureKind kind) {
    UpdateCulvertPage(s, kind);
    std::vector<std::string> lines;
    CulvertReportLines(s, kind, lines);
    return lines;
  }
};

TEST_F(CulvertReportTest, GoldenReports) {
  struct Case {
    const char* golden;
    TStructureKind kind;
    bool metric;
    int decimals;
  } cases[] = {
      {"pipe_english.txt", TStructureKind::Pipe, false, 2},
      {"pipe_metric.txt", TStructureKind::Pipe, true, 2},
      {"box_english.txt", TStructureKind::Box, false, 2},
      {"box_metric.txt", TStructureKind::Box, true, 3},
  };
  for (const Case& c : cases) {
    units = UnitSystem(c.metric);
    dp = c.decimals;
    TStructure s = c.kind == TStructureKind::Pipe ? Pipe() : Box();
    s.RecomputeNeeded = true;
    const std::string path = Path(c.golden);
    UpdateHWReportFile(s, c.kind, path);
    EXPECT_FALSE(s.RecomputeNeeded);
    ExpectGolden(path, c.golden);
  }
  EXPECT_TRUE(shown.empty());
}

TEST_F(CulvertReportTest, GoldenReportWithNotes) {
  // A 1 ft × 1 ft box at about 1,000,000 cfs: the normal-depth iteration does not settle
  // (two note lines per normal-depth search) and the large values are written in scientific form.
  TStructure s = Box();
  s.Inputs[box::kSpan].Value = 1;
  s.Inputs[box::kRise].Value = 1;
  s.Inputs[box::kStartFlow].Value = 999000;
  s.Inputs[box::kFlowIncrement].Value = 1000;
  s.Inputs[box::kIncrements].Value = 2;
  const std::string path = Path("box_notes.txt");
  s.RecomputeNeeded = true;
  UpdateHWReportFile(s, TStructureKind::Box, path);
  ASSERT_EQ(s.ComputationNotes.size(), 8u);  // row 1 warns twice: outlet control needs yn too
  ExpectGolden(path, "box_notes.txt");
}

TEST_F(CulvertReportTest, GoldenDetailTable) {
  const std::string target = Path("headwater.txt");
  DetailTableSetup().Args = {"zvr", "/chwtab:" + target};
  OpenDetailTableFiles();
  TStructure s = Pipe();
  Pipe_HeadWater(s);
  Pipe_HeadWater(s);  // each curve rewrites the two files
  ASSERT_TRUE(JoinDetailTableFiles());
  ExpectGolden(target, "pipe_detail_table.txt");
}

TEST_F(CulvertReportTest, DetailTableOfRowsWithoutFlow) {
  // Flows -10, 0 and 10 cfs under tailwaters 11, 12 and 13 ft (upstream invert 10 ft): the
  // negative flow's row holds its flow rate and tailwater alone, the no-flow row its
  // headwater of 2 ft (12 - 10), inverts and zeros, the third row is computed.
  const std::string target = Path("headwater.txt");
  DetailTableSetup().Args = {"zvr", "/chwtab:" + target};
  OpenDetailTableFiles();
  TStructure s = Pipe();
  s.Inputs[pipe::kStartFlow].Value = -10;
  s.Inputs[pipe::kIncrements].Value = 2;
  s.Inputs[pipe::kStartTailwater].Value = 11;
  Pipe_HeadWater(s);
  ASSERT_TRUE(JoinDetailTableFiles());
  const auto lines = ReadLines(target);
  ASSERT_GT(lines.size(), 6u);
  EXPECT_EQ(lines[3], "PIPE    -10.0 -999.9 -999.9 -999.9 -999.9  11.0  -999.9 -999.9 -999.9 "
                      "-999.9 -999.9 -999.9 -999.9 -999.9 Outlet ");
  EXPECT_EQ(lines[4].substr(0, 7 * 8), "PIPE     0.0   0.667   2.0    0.0   12.0   12.0    0.0  ");
  EXPECT_EQ(lines[4].substr(7 * 13, 7 * 3), "  2.0    0.0  Outlet ");
  EXPECT_EQ(lines[5].substr(0, 14), "PIPE    10.0  ");
  for (const std::string& line : lines) EXPECT_EQ(line.find("nan"), std::string::npos) << line;
}

TEST_F(CulvertReportTest, DetailTableRows) {
  TDetailRow row;
  EXPECT_EQ(DetailNumber(-999.9), "-999.9");
  EXPECT_EQ(DetailNumber(2.0), "2.0");
  EXPECT_EQ(DetailNumber(0.12345), "0.123");
  EXPECT_EQ(DetailNumber(1234.5), "1234.5");
  // A row that made no full-flow computation: markers, "Full" for the unset flag, "No".
  std::string unset;
  for (int i = 0; i < 10; ++i) unset += "-999.9 ";
  EXPECT_EQ(DetailHRow(row), unset + "Full" + "  No   ");
  row.FullFlag = 0.0;
  row.BackwaterFlag = 1.0;
  EXPECT_EQ(DetailHRow(row).substr(70), "PartFul  Yes  ");
  EXPECT_EQ(DetailHWRow(row, true).substr(0, 7), "PIPE   ");
  EXPECT_EQ(DetailHWRow(row, false).substr(105), "Outlet ");
}

TEST_F(CulvertReportTest, NoDetailTableWithoutTheSwitch) {
  TStructure s = Pipe();
  Pipe_HeadWater(s);
  EXPECT_TRUE(DetailTableSetup().HWFile.empty());
  EXPECT_FALSE(JoinDetailTableFiles());
  DetailTableSetup().Args = {"zvr", "/CHWTAB"};  // no file name: the files are written, not joined
  Pipe_HeadWater(s);
  EXPECT_TRUE(IsPlainExistingFile(DetailTableSetup().HWFile));
  EXPECT_FALSE(JoinDetailTableFiles());
}

TEST_F(CulvertReportTest, TableCells) {
  struct Case {
    double value;
    int decimals;
    const char* text;
  } cases[] = {
      {1234567, 2, "  1.2E+006"},
      {-1234567, 3, "-1.23E+006"},
      {1.2e10, 2, "  1.2E+010"},  // the exponent keeps its zeros
      {999999.99, 2, "999,999.99"},
      {123456.5, 2, "123,456.5 "},
      {0.5, 2, "      0.5 "},
      {2.0, 3, "     2.0  "},
      {-5.078997, 2, "     -5.08"},
  };
  for (const Case& c : cases) EXPECT_EQ(CulvertTableCell(c.value, c.decimals), c.text) << c.value;
}

TEST_F(CulvertReportTest, OneRowAndNoNotes) {
  TStructure s = Box();
  s.Inputs[box::kStartFlow].Value = 200;  // within the range of the inlet-control forms
  s.Inputs[box::kIncrements].Value = 0;
  const auto lines = Lines(s, TStructureKind::Box);
  auto find = [&](const std::string& start) {
    for (const auto& line : lines)
      if (line.starts_with(start)) return line;
    return std::string();
  };
  EXPECT_EQ(find("Ending Flow Rate").substr(60), find("Starting Flow Rate").substr(60));
  // Dash rule, one row, then the trailer at once.
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[lines.size() - 5], std::string(80, '-'));
  EXPECT_EQ(lines[lines.size() - 3], "");
  EXPECT_EQ(lines[lines.size() - 2], std::string(80, '='));
}

TEST_F(CulvertReportTest, FileThatCannotBeCreated) {
  ExpectBoxes();
  TStructure s = Pipe();
  EXPECT_THROW(UpdateHWReportFile(s, TStructureKind::Pipe, Path("missing/report.txt")), ZvrError);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].first, TMsgType::Error);
}

TEST_F(CulvertReportTest, ZeroLengthStopsAtTheSlope) {
  const std::string log = StartLog();
  TStructure s = Pipe();
  s.Inputs[pipe::kLength].Value = 0;
  const std::string path = Path("report.txt");
  EXPECT_THROW(UpdateHWReportFile(s, TStructureKind::Pipe, path), ZvrError);  // cut short
  const auto lines = ReadLines(path);
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(lines.back().starts_with("Invert Elevation at Upstream end of Culvert"));
  CloseLogFile();
  EXPECT_NE(ReadAll(log).find("ReportUpdate:Floating point division by zero"), std::string::npos);
  EXPECT_TRUE(shown.empty());
}

}  // namespace
}  // namespace zvr::test
