// What a channel page hands on after its computation ended early or failed: the rows and
// panels of the page table (window, Copy Table, Export Table, zvr-cli), the graph's data
// and the report's table; and the warning of a circular depth close to the crown.
#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "channel_records.h"
#include "channels/channel_layout.h"
#include "channels/channel_page.h"
#include "channels/channel_reports.h"
#include "culverts/culvert_fields.h"
#include "culverts/culvert_layout.h"
#include "culverts/performance_curve.h"
#include "foundation/input_slots.h"
#include "foundation/structure_layout.h"
#include "foundation/text.h"
#include "results/graph_view.h"
#include "results/table_text.h"
#include "support/fixture.h"

namespace zvr::test {
namespace {

using PageResultsTest = CoreTest;

std::vector<std::string> SplitLines(const std::string& text, const std::string& end) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (auto at = text.find(end); at != std::string::npos; at = text.find(end, start)) {
    lines.push_back(text.substr(start, at - start));
    start = at + end.size();
  }
  return lines;
}

// Data lines of the CSV: those between the heading line and the first empty line.
int CsvDataRows(const std::string& csv) {
  const auto lines = SplitLines(csv, "\r\n");
  int rows = 0;
  for (std::size_t i = 1; i < lines.size() && !lines[i].empty(); ++i) ++rows;
  return rows;
}

// Table lines of a rating or profile report: after the table's dash line (the last line
// of 80 '-'), up to the first empty line.
int ReportTableRows(const std::vector<std::string>& lines) {
  std::size_t dash = 0;
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i] == std::string(80, '-')) dash = i;
  int rows = 0;
  for (std::size_t i = dash + 1; i < lines.size() && !lines[i].empty(); ++i) ++rows;
  return rows;
}

struct EndedEarlyCase {
  const char* source;
  TStructureKind kind;
  int page;
  std::function<void(TStructure&)> edit;
  int asked;   // rows the table is asked for: the window's grid rows
  int filled;  // rows with results
};

const EndedEarlyCase kEndedEarlyCases[] = {
    // 60 cfs in a 3 ft pipe from a 2.6 ft start: the fourth section, 36 ft upstream,
    // reaches the crown (the profile test of the standard step).
    {"circular profile at the crown", TStructureKind::Circular, kProfilePage,
     [](TStructure& s) {
       s.Inputs[circ::kFlowRate].Value = 60;
       s.Inputs[circ::kDiameter].Value = 3;
       s.Inputs[circ::kChannelLength].Value = 12;
       s.Inputs[circ::kFlowLine].Value = 100;
       s.Inputs[circ::kWaterSurface].Value = 102.6;
     },
     10, 3},
    // Depths 0.25 + 0.5·(r − 1): row 13 is 6.25 ft, above the 6 ft crown.
    {"circular rating at the crown", TStructureKind::Circular, kRatingPage,
     [](TStructure& s) {
       s.Inputs[circ::kStartDepth].Value = 0.25;
       s.Inputs[circ::kDepthIncrement].Value = 0.5;
       s.Inputs[circ::kIncrements].Value = 20;
     },
     21, 12},
    {"circular rating starting at the crown", TStructureKind::Circular, kRatingPage,
     [](TStructure& s) { s.Inputs[circ::kStartDepth].Value = 6; },
     11, 0},
    // S = 0.05: normal depth below critical depth, no row.
    {"trapezoidal profile on a steep slope", TStructureKind::Trapezoidal, kProfilePage,
     [](TStructure& s) { s.Inputs[trap::kBottomSlope].Value = 0.05; },
     10, 0},
    // Depths 0.5 − 0.1·(r − 1) reach 0 at row 6: 0/0 there.
    {"trapezoidal rating ended by a fault", TStructureKind::Trapezoidal, kRatingPage,
     [](TStructure& s) {
       s.Inputs[trap::kStartDepth].Value = 0.5;
       s.Inputs[trap::kDepthIncrement].Value = -0.1;
     },
     11, 5},
    // The third section of 0.001 cfs in a 500,000 ft pipe divides by zero (standard-step
    // fault test).
    {"circular profile ended by a fault", TStructureKind::Circular, kProfilePage,
     [](TStructure& s) {
       s.Inputs[circ::kFlowRate].Value = 0.001;
       s.Inputs[circ::kDiameter].Value = 500000;
       s.Inputs[circ::kChannelLength].Value = 0.01;
       s.Inputs[circ::kSections].Value = 100;
       s.Inputs[circ::kFlowLine].Value = 0;
       s.Inputs[circ::kWaterSurface].Value = 0.001;
     },
     100, 2},
    {"trapezoidal defaults, rating", TStructureKind::Trapezoidal, kRatingPage, {}, 11, 11},
    {"circular defaults, profile", TStructureKind::Circular, kProfilePage, {}, 10, 10},
};

TEST_F(PageResultsTest, OnlyComputedRowsAreShownCopiedExportedReportedAndPlotted) {
  for (const EndedEarlyCase& c : kEndedEarlyCases) {
    SCOPED_TRACE(c.source);
    TStructure s = c.kind == TStructureKind::Trapezoidal ? TrapRecord() : CircRecord();
    if (c.edit) c.edit(s);
    UpdateChannelPage(s, c.kind, c.page);
    const TTableLayout& table = *ChannelLayout(c.kind).TableOf(c.page);
    EXPECT_EQ(TableRows(table, s), c.asked);
    EXPECT_EQ(FilledTableRows(table, s), c.filled);

    const TPageTable page = CollectPageTable(s, c.kind, c.page);
    ASSERT_EQ(page.rows.size(), static_cast<std::size_t>(c.filled));
    for (int r = 1; r <= c.filled; ++r)
      for (std::size_t col = 1; col <= kTableColumns; ++col)
        EXPECT_EQ(page.rows[static_cast<std::size_t>(r - 1)][col - 1],
                  s.Table[col][static_cast<std::size_t>(r)])
            << "row " << r << " column " << col;
    EXPECT_EQ(page.notes, s.ComputationNotes);
    EXPECT_EQ(CsvDataRows(PageTableCsv(page)), c.filled);
    EXPECT_EQ(SplitLines(PageTableTabbed(page), "\n").size(),
              static_cast<std::size_t>(c.filled) + 1);

    const auto graph = GraphDataFor(s, c.kind, c.page);
    ASSERT_TRUE(graph.has_value());
    EXPECT_EQ(graph->RowCount, c.filled);

    EXPECT_EQ(ReportTableRows(ChannelReportLines(s, c.kind, c.page)), c.filled);
  }
}

// Plotted rows span the computed data only: the crown profile's stations 0 to 24 ft and
// water surfaces from 102.6 ft up, not down to the zeros of the rows never reached.
TEST_F(PageResultsTest, GraphExtentIsThatOfTheComputedRows) {
  TStructure s = CircRecord();
  kEndedEarlyCases[0].edit(s);
  UpdateChannelPage(s, TStructureKind::Circular, kProfilePage);
  const auto graph = GraphDataFor(s, TStructureKind::Circular, kProfilePage);
  ASSERT_TRUE(graph.has_value());
  TGraphView view;
  FindDataExtents(view, *graph, 0, 2, 5, 5);
  EXPECT_EQ(view.FullXMin, 0);
  EXPECT_EQ(view.FullXMax, 24);
  EXPECT_NEAR(view.FullYMin, 102.6, 1e-9);
  EXPECT_GT(view.FullYMax, 102.9);

  // No computed row (a steep trapezoidal profile): empty axes that start from 0, as the
  // rows of zeros gave them, not from the scan's start of 1,000,000.
  TStructure steep = TrapRecord();
  steep.Inputs[trap::kBottomSlope].Value = 0.05;
  UpdateChannelPage(steep, TStructureKind::Trapezoidal, kProfilePage);
  const auto empty = GraphDataFor(steep, TStructureKind::Trapezoidal, kProfilePage);
  ASSERT_TRUE(empty.has_value());
  TGraphView emptyView;
  FindDataExtents(emptyView, *empty, 0, 1, 5, 5);
  EXPECT_EQ(emptyView.X.Min, 0);
  EXPECT_EQ(emptyView.Y.Min, 0);
  EXPECT_LT(emptyView.X.Max, 1);
  EXPECT_LT(emptyView.Y.Max, 1);
  const TCurveRows curve = CurveRows(emptyView, *empty, 0, 1);
  EXPECT_GT(curve.First, curve.Last);  // nothing drawn
}

const std::vector<std::string> kCriticalNearlyFull{
    "*** Warning: Critical depth (2.00) is above 0.95 of channel diameter (2.00)",
    "    The section is nearly full: the result is sensitive to the diameter."};

// 100 cfs in a 2 ft pipe. Near the crown A is close to π·r² = π sq ft, so the critical
// condition A³/T = Q²/g gives T = g·π³/Q² = 32.175·31.006/10,000 = 0.0998 ft, a depth of
// r + √(r² − T²/4) = 1.99875 ft and a velocity of Q/π = 31.83 fps (hand computation).
TEST_F(PageResultsTest, CriticalDepthNearTheCrownIsWarned) {
  const std::string log = StartLog();
  TStructure s = CircRecord();
  s.Inputs[circ::kFlowRate].Value = 100;
  s.Inputs[circ::kDiameter].Value = 2;
  UpdateChannelPage(s, TStructureKind::Circular, kCriticalPage);
  EXPECT_NEAR(s.Table[1][1], 1.99875, 0.0001);
  EXPECT_NEAR(s.Table[3][1], 100 / std::numbers::pi, 0.01);
  EXPECT_NEAR(s.Table[8][1], 0.0998, 0.0005);
  EXPECT_EQ(s.ComputationNotes, kCriticalNearlyFull);
  // A warning, not a failure: the panels keep their figures.
  const TPageTable page = CollectPageTable(s, TStructureKind::Circular, kCriticalPage);
  ASSERT_EQ(page.rows.size(), 1u);
  for (const auto& output : page.outputs) EXPECT_TRUE(output.value.has_value()) << output.caption;
  CloseLogFile();
  const auto lines = ReadLines(log);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2],
            "  Warning: Critical depth (2.00) is above 0.95 of channel diameter (2.00)");
  EXPECT_EQ(lines.back(), kCriticalNearlyFull[1]);

  // The profile page shows the same critical depth and gives the same warning, after the
  // note of its normal depth beyond the crown.
  TStructure profile = CircRecord();
  profile.Inputs[circ::kFlowRate].Value = 100;
  profile.Inputs[circ::kDiameter].Value = 2;
  profile.Inputs[circ::kWaterSurface].Value = 201.9;
  UpdateChannelPage(profile, TStructureKind::Circular, kProfilePage);
  ASSERT_GE(profile.ComputationNotes.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(profile.ComputationNotes.begin() + 1,
                                     profile.ComputationNotes.begin() + 3),
            kCriticalNearlyFull);
}

// Depths at or below 0.95·D, and depths at the crown (an error of their own), get no
// nearly-full warning.
TEST_F(PageResultsTest, DepthsAwayFromTheCrownAreNotWarned) {
  struct Case {
    const char* source;
    int page;
    double Q, D;
  };
  const Case cases[] = {
      {"circular defaults: yc 2.691 ft of 6 ft", kCriticalPage, 100, 6},
      {"circular defaults: yn 5.297 ft of 6 ft (0.883·D)", kNormalPage, 100, 6},
      {"at the top of the normal-depth search, 0.9375·D", kNormalPage, 101.863, 6},
      {"500 cfs: beyond the pipe's capacity", kNormalPage, 500, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    TStructure s = CircRecord();
    s.Inputs[circ::kFlowRate].Value = c.Q;
    s.Inputs[circ::kDiameter].Value = c.D;
    UpdateChannelPage(s, TStructureKind::Circular, c.page);
    EXPECT_FALSE(HasNoteStartingWith(s, "*** Warning: Normal depth ("));
    EXPECT_FALSE(HasNoteStartingWith(s, "*** Warning: Critical depth ("));
  }
}

// 500 cfs is beyond the capacity of the 6 ft pipe: the normal depth is capped at 1.1·D
// with its error note. The page shows no result beside the note; the report keeps the
// capped depth that the note explains.
TEST_F(PageResultsTest, FailedNormalDepthShowsNoResult) {
  TStructure s = CircRecord();
  s.Inputs[circ::kFlowRate].Value = 500;
  UpdateChannelPage(s, TStructureKind::Circular, kNormalPage);
  EXPECT_DOUBLE_EQ(s.Table[1][1], 6.6);
  EXPECT_EQ(s.ComputationNotes,
            (std::vector<std::string>{
                "*** Error: Normal depth (6.60) equals or exceeds channel diameter (6.00)"}));
  const TPageTable page = CollectPageTable(s, TStructureKind::Circular, kNormalPage);
  EXPECT_TRUE(page.rows.empty());
  ASSERT_EQ(page.outputs.size(), 7u);
  for (const auto& output : page.outputs) EXPECT_FALSE(output.value.has_value()) << output.caption;
  const auto csv = SplitLines(PageTableCsv(page), "\r\n");
  ASSERT_GE(csv.size(), 4u);
  EXPECT_EQ(csv[1], "");
  EXPECT_EQ(csv[3], "\"Normal Depth (ft)\",,\"\"");
  EXPECT_EQ(SplitLines(PageTableTabbed(page), "\n").size(), 1u);  // the headings alone
  bool reported = false;
  for (const std::string& line : ChannelReportLines(s, TStructureKind::Circular, kNormalPage))
    if (line.starts_with("Normal Depth (ft)")) reported = line.find(" 6.6 ") != std::string::npos;
  EXPECT_TRUE(reported);

  // The next computation that succeeds shows its results again.
  s.Inputs[circ::kFlowRate].Value = 100;
  UpdateChannelPage(s, TStructureKind::Circular, kNormalPage);
  const TPageTable again = CollectPageTable(s, TStructureKind::Circular, kNormalPage);
  ASSERT_EQ(again.rows.size(), 1u);
  EXPECT_TRUE(again.outputs[0].value.has_value());
}

// The profile page shows the normal depth of the same solver. A 2 ft pipe at 100 cfs
// (S = 0.0005, n = 0.013) carries at most 0.335·(1.486/0.013)·√0.0005 ·2^(8/3) = 5.4 cfs
// at normal depth (the circular section's greatest conveyance, at 0.938·D), so the
// solver gives its capped 1.1·D = 2.20 ft; 500 cfs in the 6 ft pipe gives 6.60 ft. The
// page says what the normal-depth page says of that depth, and the profile is computed
// as before.
TEST_F(PageResultsTest, ProfileSaysItsNormalDepthIsBeyondTheCrown) {
  struct Case {
    const char* source;
    double Q, D, wse;
    const char* note;
  };
  const Case cases[] = {
      {"100 cfs in a 2 ft pipe", 100, 2, 201.9,
       "*** Error: Normal depth (2.20) equals or exceeds channel diameter (2.00)"},
      {"500 cfs in the 6 ft pipe", 500, 6, 205,
       "*** Error: Normal depth (6.60) equals or exceeds channel diameter (6.00)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    TStructure s = CircRecord();
    s.Inputs[circ::kFlowRate].Value = c.Q;
    s.Inputs[circ::kDiameter].Value = c.D;
    s.Inputs[circ::kWaterSurface].Value = c.wse;
    TStructure alone = s;
    UpdateChannelPage(s, TStructureKind::Circular, kProfilePage);
    EXPECT_DOUBLE_EQ(s.Outputs[9].Value, 1.1 * c.D);
    ASSERT_FALSE(s.ComputationNotes.empty());
    EXPECT_EQ(s.ComputationNotes[0], c.note);
    EXPECT_EQ(std::count(s.ComputationNotes.begin(), s.ComputationNotes.end(), c.note), 1);
    EXPECT_GE(FilledTableRows(*ChannelLayout(TStructureKind::Circular).TableOf(kProfilePage), s), 1);
    // The normal-depth page of the same inputs gives the note once too.
    UpdateChannelPage(alone, TStructureKind::Circular, kNormalPage);
    EXPECT_EQ(alone.ComputationNotes, std::vector<std::string>{c.note});
  }

  // A normal depth the pipe carries gets no such note (the defaults: 5.297 ft of 6 ft).
  TStructure defaults = CircRecord();
  UpdateChannelPage(defaults, TStructureKind::Circular, kProfilePage);
  EXPECT_FALSE(HasNoteStartingWith(defaults, "*** Error: Normal depth ("));
}

// The record is shared by the four windows: a pipe culvert computed after a channel
// profile that ended with no row shows all its rows.
TEST_F(PageResultsTest, ACulvertAfterAnEndedProfileShowsEveryRow) {
  TStructure s = CircRecord();
  s.Inputs[circ::kBottomSlope].Value = 0.05;
  UpdateChannelPage(s, TStructureKind::Circular, kProfilePage);
  ASSERT_TRUE(CollectPageTable(s, TStructureKind::Circular, kProfilePage).rows.empty());
  InitPipeFields(s);
  Pipe_HeadWater(s);
  const TTableLayout& table = *CulvertLayout(TStructureKind::Pipe).TableOf(0);
  const TPageTable page = CollectPageTable(s, TStructureKind::Pipe, 0);
  EXPECT_GT(TableRows(table, s), 1);
  EXPECT_EQ(page.rows.size(), static_cast<std::size_t>(TableRows(table, s)));
  EXPECT_EQ(GraphDataFor(s, TStructureKind::Pipe, 0)->RowCount, TableRows(table, s));
}

}  // namespace
}  // namespace zvr::test
