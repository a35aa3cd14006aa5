// Channel reports: whole report files against golden files, and the writers' failures.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "channel_records.h"
#include "channels/channel_page.h"
#include "channels/channel_reports.h"
#include "foundation/input_slots.h"
#include "foundation/text.h"
#include "support/fixture.h"

namespace zvr::test {
namespace {

constexpr const char* kGoldenDir = ZVR_CHANNELS_GOLDEN_DIR;
constexpr const char* kReportDay = "1766361600";  // 2025-12-22 00:00 UTC

class ReportTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    const char* previous = std::getenv("SOURCE_DATE_EPOCH");
    savedEpoch = previous ? previous : "";
    hadEpoch = previous != nullptr;
    setenv("SOURCE_DATE_EPOCH", kReportDay, 1);
  }
  void TearDown() override {
    if (hadEpoch)
      setenv("SOURCE_DATE_EPOCH", savedEpoch.c_str(), 1);
    else
      unsetenv("SOURCE_DATE_EPOCH");
    CoreTest::TearDown();
  }
  std::string savedEpoch;
  bool hadEpoch = false;
};

using Writer = void (*)(TStructure&, TStructureKind, const std::string&);

struct GoldenCase {
  const char* name;  // golden file: name + ".txt"
  TStructureKind kind;
  Writer writer;
  bool metric;
  int decimals;
  std::function<void(TStructure&)> edit;  // inputs changed from the defaults
};

// Splits a report into its lines; every line must end in CR LF.
std::vector<std::string> CrLfLines(const std::string& text, std::string& problem) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const auto end = text.find("\r\n", start);
    if (end == std::string::npos) {
      problem = "text after the last CR LF";
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  for (std::size_t i = 0; i < lines.size() && problem.empty(); ++i)
    if (lines[i].find_first_of("\r\n") != std::string::npos)
      problem = "a bare CR or LF in line " + std::to_string(i + 1);
  return lines;
}

const GoldenCase kGoldenCases[] = {
    {"trap_crit_en2", TStructureKind::Trapezoidal, UpdateCritReportFile, false, 2, {}},
    {"trap_norm_en2", TStructureKind::Trapezoidal, UpdateNormReportFile, false, 2, {}},
    {"trap_rate_en2", TStructureKind::Trapezoidal, UpdateRateReportFile, false, 2, {}},
    {"trap_prof_en2", TStructureKind::Trapezoidal, UpdateProfReportFile, false, 2, {}},
    {"circ_crit_si3", TStructureKind::Circular, UpdateCritReportFile, true, 3, {}},
    {"circ_norm_si3", TStructureKind::Circular, UpdateNormReportFile, true, 3, {}},
    {"circ_rate_si3", TStructureKind::Circular, UpdateRateReportFile, true, 3, {}},
    {"circ_prof_si3", TStructureKind::Circular, UpdateProfReportFile, true, 3, {}},
    {"trap_norm_si2", TStructureKind::Trapezoidal, UpdateNormReportFile, true, 2, {}},
    // 1 cfs in a 3 ft pipe: the critical depth is approximated.
    {"circ_crit_approx_en2", TStructureKind::Circular, UpdateCritReportFile, false, 2,
     [](TStructure& s) {
       s.Inputs[circ::kFlowRate].Value = 1;
       s.Inputs[circ::kDiameter].Value = 3;
     }},
    // Rating table ended at the crown: the 12 rows below it, two notes.
    {"circ_rate_crown_en2", TStructureKind::Circular, UpdateRateReportFile, false, 2,
     [](TStructure& s) {
       s.Inputs[circ::kStartDepth].Value = 0.25;
       s.Inputs[circ::kDepthIncrement].Value = 0.5;
       s.Inputs[circ::kIncrements].Value = 20;
     }},
    // Stations from 999,700 ft on: the cells of a million or more in scientific form.
    {"trap_prof_sci_en2", TStructureKind::Trapezoidal, UpdateProfReportFile, false, 2,
     [](TStructure& s) { s.Inputs[trap::kStartStation].Value = 999700; }},
    // Steep slope: no row under the table's headings, the three supercritical notes.
    {"trap_prof_steep_en3", TStructureKind::Trapezoidal, UpdateProfReportFile, false, 3,
     [](TStructure& s) { s.Inputs[trap::kBottomSlope].Value = 0.05; }},
    // Capacity exceeded: the error note and zero companions.
    {"circ_norm_full_en2", TStructureKind::Circular, UpdateNormReportFile, false, 2,
     [](TStructure& s) { s.Inputs[circ::kFlowRate].Value = 500; }},
};

TEST_F(ReportTest, ReportsMatchTheirGoldenFiles) {
  const bool update = std::getenv("ZVR_UPDATE_GOLDEN") != nullptr;
  for (const GoldenCase& c : kGoldenCases) {
    SCOPED_TRACE(c.name);
    const TUnitSystem units = UnitSystem(c.metric);
    TStructure s = c.kind == TStructureKind::Trapezoidal ? TrapRecord(units, c.decimals)
                                                         : CircRecord(units, c.decimals);
    if (c.edit) c.edit(s);
    const std::string report = Path(std::string(c.name) + ".txt");
    c.writer(s, c.kind, report);
    std::string problem;
    const auto lines = CrLfLines(ReadAll(report), problem);
    EXPECT_EQ(problem, "");
    const std::string golden = std::string(kGoldenDir) + "/" + c.name + ".txt";
    if (update) {
      std::ofstream out(golden, std::ios::binary);
      for (const auto& line : lines) out << line << '\n';
      continue;
    }
    const auto expected = ReadLines(golden);
    ASSERT_FALSE(expected.empty()) << "missing golden file " << golden;
    EXPECT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < std::min(lines.size(), expected.size()); ++i)
      EXPECT_EQ(lines[i], expected[i]) << "line " << i + 1;
    EXPECT_TRUE(shown.empty());
  }
}

TEST_F(ReportTest, WriterRecomputesItsPage) {
  TStructure s = TrapRecord();
  UpdateChannelPage(s, TStructureKind::Trapezoidal, kNormalPage);
  s.Inputs[trap::kFlowRate].Value = 100;  // changed after the last computation
  UpdateNormReportFile(s, TStructureKind::Trapezoidal, Path("norm.txt"));
  const double yn = s.Table[1][1];
  UpdateChannelPage(s, TStructureKind::Trapezoidal, kNormalPage);
  EXPECT_EQ(s.Table[1][1], yn);
  const auto lines = ReadLines(Path("norm.txt"));
  ASSERT_GT(lines.size(), 9u);
  EXPECT_NE(lines[9].find("100.0"), std::string::npos) << lines[9];
}

TEST_F(ReportTest, ResultLineWithNoteAndMiddleDots) {
  // The approximated critical depth: description, unit and note separated by single
  // blanks and filled with U+00B7 (two bytes in UTF-8).
  TStructure s = CircRecord(TUnitSystem::Metric);
  s.Inputs[circ::kFlowRate].Value = 0.028316846;
  s.Inputs[circ::kDiameter].Value = 0.9144;
  UpdateCritReportFile(s, TStructureKind::Circular, Path("crit.txt"));
  const auto lines = ReadLines(Path("crit.txt"));
  std::string depthLine;
  for (const auto& line : lines)
    if (line.starts_with("Critical Depth")) depthLine = line;
  ASSERT_TRUE(depthLine.starts_with("Critical Depth (m) (Approximated)\xC2\xB7\xC2\xB7")) << depthLine;
  EXPECT_EQ(TextLength(depthLine), 81u);
}

TEST_F(ReportTest, UnwritableFileIsReported) {
  ExpectBoxes();
  const std::string log = StartLog();
  TStructure s = TrapRecord();
  EXPECT_THROW(UpdateRateReportFile(s, TStructureKind::Trapezoidal, Path("missing-folder/rate.txt")),
               ZvrError);  // the caller learns of it
  ASSERT_EQ(shown.size(), 1u);  // the open failure's own message box
  EXPECT_EQ(shown[0].first, TMsgType::Error);
  CloseLogFile();
  const auto lines = ReadLines(log);
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find(") ReportUpdate:"), std::string::npos) << lines.back();
  EXPECT_EQ(s.Table[1][1], 0);  // nothing computed
}

TEST_F(ReportTest, LinesAreTheFileContent) {
  // The viewer and the command-line tool take ChannelReportLines; the file holds the same.
  TStructure s = CircRecord();
  UpdateProfReportFile(s, TStructureKind::Circular, Path("prof.txt"));
  EXPECT_EQ(ChannelReportLines(s, TStructureKind::Circular, kProfilePage), ReadLines(Path("prof.txt")));
}

}  // namespace
}  // namespace zvr::test
