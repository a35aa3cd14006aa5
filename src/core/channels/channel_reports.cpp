// Channel report lines and the four report writers.
#include "channels/channel_reports.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <exception>
#include <iterator>
#include <span>
#include <string_view>

#include "channels/channel_fields.h"
#include "channels/channel_layout.h"
#include "channels/channel_page.h"
#include "channels/computation_guard.h"
#include "foundation/errors.h"
#include "foundation/files.h"
#include "foundation/input_slots.h"
#include "foundation/log.h"
#include "foundation/text.h"
#include "foundation/units.h"

namespace zvr {

namespace {

// The k-th panel (1-based) of page in the description.
std::size_t PanelIndex(const TStructureLayout& layout, int page, std::size_t k) {
  for (std::size_t i = 0; i < layout.panels.size(); ++i)
    if (layout.panels[i].page == page && --k == 0) return i;
  return 0;
}

constexpr std::size_t kReportWidth = 80;
constexpr std::size_t kCellWidth = 10;
constexpr double kScientificFrom = 1000000;  // table cells of this magnitude or more

struct ResultLine {
  std::string_view description, label;
  int trailingBlanks;
};
constexpr ResultLine kCriticalResults[] = {
    {"Critical Depth", "ft", 2},     {"Critical Slope", "ft/ft", 0},
    {"Flow Velocity", "fps", 2},     {"Froude Number", "", 1},
    {"Velocity Head", "ft", 2},      {"Energy Head", "ft", 2},
    {"Cross-Sectional Area of Flow", "sq ft", 2}, {"Top Width of Flow", "ft", 2}};
constexpr ResultLine kNormalResults[] = {
    {"Normal Depth", "ft", 1},  {"Flow Velocity", "fps", 1},
    {"Froude Number", "", 0},   {"Velocity Head", "ft", 1},
    {"Energy Head", "ft", 1},   {"Cross-Sectional Area of Flow", "sq ft", 1},
    {"Top Width of Flow", "ft", 1}};

// The report's own two-line headings; decimals and rows are the window's table's.
struct TableColumn {
  std::string_view line1, line2, label;  // label empty: no unit cell
};
constexpr TableColumn kRatingColumns[] = {
    {"Flow ", "Depth", "ft"},   {"Flow", "Rate", "cfs"},     {"Flow", "Velocity", "fps"},
    {"Froude", "Number", ""},   {"Velocity", "Head", "ft"},  {"Energy", "Head", "ft"},
    {"Flow", "Area", "sq ft"},  {"Top", "Width", "ft"}};
constexpr TableColumn kProfileColumns[] = {
    {"Channel", "Station", "ft"},       {"Flow-Line", "Elevation", "ft"},
    {"WS", "Elevation", "ft"},          {"Channel", "Depth", "ft"},
    {"Flow", "Area", "sq ft"},          {"Flow", "Velocity", "fps"},
    {"Velocity", "Head", "ft"},         {"EGL", "Slope", "ft/ft"}};

const char* const kComputationTitles[] = {
    "CRITICAL DEPTH COMPUTATION", "NORMAL DEPTH COMPUTATION", "RATING CURVE COMPUTATION",
    "STANDARD STEP WATER SURFACE PROFILE COMPUTATION"};

std::string Centered(std::string_view text) { return CenterText(text, ' ', kReportWidth); }
std::string DoubleLine() { return std::string(kReportWidth, '='); }
std::string DashLine() { return std::string(kReportWidth, '-'); }
std::string ColumnHeading() {
  return PadRight("DESCRIPTION", ' ', kDescriptionWidth + 1) + PadLeft("VALUE", ' ', kValueWidth);
}

std::string TableCell(double value, int decimals) {
  std::string text;
  if (std::fabs(value) >= kScientificFrom) {
    text = Trim(FormatScientific(value, decimals));
  } else {
    const std::string number = Trim(FormatNumber(value, decimals));
    text = PadRight(TrimZeros(number, 1), ' ', TextLength(number));
  }
  return PadLeft(text, ' ', kCellWidth);
}

void AddTable(std::vector<std::string>& lines, const TStructure& s,
              std::span<const TableColumn> columns, const TTableLayout& table) {
  const int dp = s.DecimalPlaces;
  std::string line1, line2, line3;
  for (const TableColumn& column : columns) {
    line1 += PadLeft(column.line1, ' ', kCellWidth);
    line2 += PadLeft(column.line2, ' ', kCellWidth);
    std::string unit;  // "(label)", or nothing for the Froude number
    if (!column.label.empty()) {
      unit = ConvertUnitLabel(column.label, IsMetric(s));
      unit.insert(unit.begin(), '(');
      unit.push_back(')');
    }
    line3 += PadLeft(unit, ' ', kCellWidth);
  }
  lines.push_back(line1);
  lines.push_back(line2);
  lines.push_back(line3);
  lines.push_back(DashLine());
  const int rows = FilledTableRows(table, s);
  for (int r = 1; r <= rows; ++r) {
    std::string line;
    for (std::size_t c = 1; c <= columns.size(); ++c)
      line += TableCell(s.Table[c][static_cast<std::size_t>(r)],
                        DecimalsFor(table.decimals[c - 1], dp));
    lines.push_back(line);
  }
}

}  // namespace

std::vector<std::string> ChannelReportLines(const TStructure& s, TStructureKind kind, int page) {
  std::vector<std::string> lines;
  const bool trap = kind == TStructureKind::Trapezoidal;
  if (page < kCriticalPage || page > kProfilePage) return lines;
  if (!trap && kind != TStructureKind::Circular) return lines;
  const TStructureLayout& layout = ChannelLayout(kind);
  const int dp = s.DecimalPlaces;
  // The input named by its trapezoidal slot.
  auto in = [&](int trapSlot) {
    return s.Inputs[static_cast<std::size_t>(ChannelSlot(kind, trapSlot))].Value;
  };
  auto value = [&](std::string_view description, std::string_view label, int decimals,
                   int trailingBlanks, double v) {
    lines.push_back(ReportValueLine(s.Units, description, label, kDescriptionWidth, trailingBlanks,
                                    decimals, kValueWidth, v));
  };

  lines.push_back(Centered(trap ? "TRAPEZOIDAL CHANNEL ANALYSIS" : "CIRCULAR CHANNEL ANALYSIS"));
  lines.push_back(Centered(kComputationTitles[page]));
  lines.emplace_back();
  lines.push_back(Centered(ReportDateText()));
  lines.emplace_back();
  lines.push_back(DoubleLine());
  lines.push_back(Centered("PROGRAM INPUT DATA"));
  lines.push_back(ColumnHeading());
  lines.push_back(DashLine());

  // An input as its record describes it: the report's label, the English unit, the
  // decimals; a side slope is a ratio the report gives without a unit.
  auto input = [&](int trapSlot, int trailingBlanks, bool unit = true) {
    const TInputSlot& slot = InputSlot(kind, ChannelSlot(kind, trapSlot));
    value(slot.reportLabel, unit ? slot.unitLabel : "", DecimalsFor(slot.decimals, dp),
          trailingBlanks, s.Inputs[static_cast<std::size_t>(slot.slot)].Value);
  };
  if (page != kRatingPage) input(trap::kFlowRate, 2);
  input(trap::kBottomSlope, 0);
  input(trap::kManningN, 0);
  if (trap) {
    input(trap::kLeftSlope, 2, false);
    input(trap::kRightSlope, 2, false);
    input(trap::kBottomWidth, 2);
  } else {
    input(circ::kDiameter, 2);
  }
  if (page == kRatingPage) {
    lines.emplace_back();
    input(trap::kStartDepth, 2);
    value("Maximum Flow Depth", "ft", dp, 2,
          in(trap::kStartDepth) + in(trap::kIncrements) * in(trap::kDepthIncrement));
    input(trap::kDepthIncrement, 2);
  } else if (page == kProfilePage) {
    lines.emplace_back();
    input(trap::kFlowLine, 2);
    input(trap::kWaterSurface, 2);
    input(trap::kStartStation, 2);
    value("Ending Channel station", "ft", dp, 2,
          in(trap::kStartStation) + (in(trap::kSections) - 1) * in(trap::kChannelLength));
    input(trap::kChannelLength, 2);
  }

  lines.emplace_back();
  lines.push_back(DoubleLine());
  lines.push_back(Centered("COMPUTATION RESULTS"));

  if (page == kCriticalPage || page == kNormalPage) {
    lines.push_back(ColumnHeading());
    lines.push_back(DashLine());
    const std::span<const ResultLine> results =
        page == kCriticalPage ? std::span<const ResultLine>(kCriticalResults)
                              : std::span<const ResultLine>(kNormalResults);
    for (std::size_t k = 1; k <= results.size(); ++k) {
      const ResultLine& line = results[k - 1];
      const TPanelLayout& panel = layout.panels[PanelIndex(layout, page, k)];
      lines.push_back(ReportResultLine(s.Units, line.description, line.label, s.Outputs[k].Note,
                                       line.trailingBlanks, DecimalsFor(panel.decimals, dp),
                                       kValueWidth, s.Table[k][1], kDescriptionWidth));
    }
  } else if (page == kRatingPage) {
    std::array<TableColumn, kTableColumns> columns;
    std::copy(std::begin(kRatingColumns), std::end(kRatingColumns), columns.begin());
    if (!trap) columns[0].line1 = "Flow";  // the trapezoidal heading keeps its trailing blank
    AddTable(lines, s, columns, *layout.TableOf(kRatingPage));
  } else {
    lines.emplace_back();
    value("Normal Depth", "ft", dp, 2, s.Outputs[9].Value);
    value("Critical Depth", "ft", dp, 2, s.Outputs[10].Value);
    lines.emplace_back();
    AddTable(lines, s, kProfileColumns, *layout.TableOf(kProfilePage));
  }

  if (!s.ComputationNotes.empty()) {
    lines.emplace_back();
    lines.push_back(DoubleLine());
    lines.push_back(Centered("COMPUTATION NOTES"));
    lines.emplace_back();
    for (const std::string& note : s.ComputationNotes) lines.push_back(note);
  }
  lines.emplace_back();
  lines.push_back(DoubleLine());
  lines.push_back(ProgramLine());
  return lines;
}

namespace {
void WriteReport(TStructure& s, TStructureKind kind, int page, const std::string& path,
                 const char* place) {
  TTextFile file;
  try {
    OpenTextFile(file, path, TOpenMode::Write, true);
    UpdateChannelPage(s, kind, page);
    for (const std::string& line : ChannelReportLines(s, kind, page)) WriteLine(file, line);
    FinishTextFile(file);  // a full disk often shows only here
  } catch (const std::exception& error) {
    CloseTextFile(file);
    ReportError(error, TMsgType::Warning, place, "ReportUpdate", false);
    throw;
  }
}
}  // namespace

void UpdateCritReportFile(TStructure& s, TStructureKind kind, const std::string& path) {
  WriteReport(s, kind, kCriticalPage, path, "UpdateCritReportFile");
}
void UpdateNormReportFile(TStructure& s, TStructureKind kind, const std::string& path) {
  WriteReport(s, kind, kNormalPage, path, "UpdateNormReportFile");
}
void UpdateRateReportFile(TStructure& s, TStructureKind kind, const std::string& path) {
  WriteReport(s, kind, kRatingPage, path, "UpdateRateReportFile");
}
void UpdateProfReportFile(TStructure& s, TStructureKind kind, const std::string& path) {
  WriteReport(s, kind, kProfilePage, path, "UpdateProfReportFile");
}

}  // namespace zvr
