// Culvert report writer.
#include "culverts/culvert_report.h"

#include <cmath>

#include "culverts/culvert_layout.h"
#include "culverts/culvert_math.h"
#include "culverts/culvert_page.h"
#include "culverts/performance_curve.h"
#include "foundation/errors.h"
#include "foundation/files.h"
#include "foundation/input_slots.h"
#include "foundation/log.h"
#include "foundation/text.h"
#include "foundation/units.h"

namespace zvr {

namespace {
constexpr std::size_t kWidth = 80;

std::string Centred(std::string_view text, std::size_t width = kWidth) {
  return CenterText(text, ' ', width);
}
std::string Cell(std::string_view text) { return PadLeft(text, ' ', 10); }

}  // namespace

// Built by appending: g++ 12 warns falsely on "(" + string.
std::string UnitInParentheses(TUnitSystem units, std::string_view english) {
  std::string text(1, '(');
  text += ConvertUnitLabel(english, IsMetric(units));
  text += ')';
  return text;
}

std::string CulvertTableCell(double value, int decimals) {
  std::string text;
  if (std::fabs(value) >= 1000000.0) {
    // Not through TrimZeros: that would take the zeros of an exponent such as E+010.
    text = FormatScientific(value, decimals);
  } else {
    const std::string number = FormatNumber(value, decimals);
    text = PadRight(TrimZeros(number, 1), ' ', TextLength(number));
  }
  return Cell(text);
}

void CulvertInputLines(const TStructure& s, TStructureKind kind, std::vector<std::string>& lines) {
  const int dp = s.DecimalPlaces;
  auto value = [&](int pipeSlot) { return s.Inputs[CulvertSlot(kind, pipeSlot)].Value; };
  auto valueLine = [&](std::string_view label, std::string_view unit, int b, int p, double v) {
    lines.push_back(ReportValueLine(s.Units, label, unit, kDescriptionWidth, b, p, kValueWidth, v));
  };
  // An input as its record describes it: the report's label, the English unit, the decimals.
  auto inputLine = [&](int slot, int trailingBlanks) {
    const TInputSlot& input = InputSlot(kind, slot);
    valueLine(input.reportLabel, input.unitLabel, trailingBlanks,
              DecimalsFor(input.decimals, dp), s.Inputs[input.slot].Value);
  };

  lines.push_back(std::string(kWidth, '='));
  lines.push_back(Centred("PROGRAM INPUT DATA"));
  lines.push_back(PadRight("DESCRIPTION", ' ', 61) + PadLeft("VALUE", ' ', 20));
  lines.push_back(std::string(kWidth, '-'));

  if (kind == TStructureKind::Pipe) {
    inputLine(pipe::kDiameter, 2);
  } else {
    inputLine(box::kSpan, 2);
    inputLine(box::kRise, 2);
  }
  inputLine(CulvertSlot(kind, pipe::kChart), 4);
  inputLine(CulvertSlot(kind, pipe::kScale), 4);
  inputLine(CulvertSlot(kind, pipe::kManningN), 0);
  inputLine(CulvertSlot(kind, pipe::kEntranceLoss), 2);
  inputLine(CulvertSlot(kind, pipe::kLength), 2);
  inputLine(CulvertSlot(kind, pipe::kDownstreamInvert), 2);
  inputLine(CulvertSlot(kind, pipe::kUpstreamInvert), 2);
  ClearFloatingPointFaults();
  const double slope = (value(pipe::kUpstreamInvert) - value(pipe::kDownstreamInvert)) /
                       value(pipe::kLength);
  CheckFloatingPoint();  // a zero length has no slope
  valueLine("Culvert Slope", "ft/ft", 0, dp + 2, slope);
  lines.push_back("");

  const int increments = culvert_detail::WholePart(value(pipe::kIncrements));
  inputLine(CulvertSlot(kind, pipe::kStartFlow), 2);
  inputLine(CulvertSlot(kind, pipe::kFlowIncrement), 2);
  valueLine("Ending Flow Rate", "cfs", 2, dp,
            value(pipe::kStartFlow) + increments * value(pipe::kFlowIncrement));
  lines.push_back("");
  inputLine(CulvertSlot(kind, pipe::kStartTailwater), 2);
  inputLine(CulvertSlot(kind, pipe::kTailwaterIncrement), 2);
  valueLine("Ending Tailwater Depth", "ft", 2, dp,
            value(pipe::kStartTailwater) + increments * value(pipe::kTailwaterIncrement));
  lines.push_back("");
}

void CulvertReportLines(const TStructure& s, TStructureKind kind, std::vector<std::string>& lines) {
  const bool isPipe = kind == TStructureKind::Pipe;
  const int dp = s.DecimalPlaces;
  auto value = [&](int pipeSlot) { return s.Inputs[CulvertSlot(kind, pipeSlot)].Value; };

  lines.push_back(Centred(isPipe ? "PIPE CULVERT ANALYSIS" : "BOX CULVERT ANALYSIS"));
  lines.push_back(Centred("COMPUTATION OF CULVERT PERFORMANCE CURVE"));
  lines.push_back("");
  lines.push_back(Centred(ReportDateText()));
  lines.push_back("");
  CulvertInputLines(s, kind, lines);
  const int increments = culvert_detail::WholePart(value(pipe::kIncrements));

  lines.push_back(std::string(kWidth, '='));
  lines.push_back("");
  lines.push_back(Centred("COMPUTATION RESULTS"));
  lines.push_back("");
  lines.push_back(Cell(isPipe ? "Flow " : "Flow") + Cell("Tailwater") +
                  Centred("Headwater " + UnitInParentheses(s.Units, "ft"), 20) + Cell("Normal") + Cell("Critical") +
                  Cell("Depth at") + Cell(isPipe ? "Outlet " : "Outlet"));
  lines.push_back(Cell("Rate") + Cell("Depth") + Cell("Inlet  ") + Cell("Outlet") + Cell("Depth") +
                  Cell("Depth") + Cell("Outlet") + Cell("Velocity"));
  lines.push_back(Cell(UnitInParentheses(s.Units, "cfs")) + Cell(UnitInParentheses(s.Units, "ft")) + Cell("Control") +
                  Cell("Control") + Cell(UnitInParentheses(s.Units, "ft")) + Cell(UnitInParentheses(s.Units, "ft")) +
                  Cell(UnitInParentheses(s.Units, "ft")) + Cell(UnitInParentheses(s.Units, "fps")));
  lines.push_back(std::string(kWidth, '-'));

  const int rows = CurveRowCount(increments);
  for (int i = 1; i <= rows; ++i) {
    std::string line;
    for (int c = 1; c <= kTableColumns; ++c) line += CulvertTableCell(s.Table[c][i], dp);
    lines.push_back(line);
  }

  if (!s.ComputationNotes.empty()) {
    lines.push_back("");
    lines.push_back(std::string(kWidth, '='));
    lines.push_back(Centred("COMPUTATION NOTES"));
    lines.push_back("");
    for (const std::string& note : s.ComputationNotes) lines.push_back(note);
  }

  lines.push_back("");
  lines.push_back(std::string(kWidth, '='));
  lines.push_back(ProgramLine());
}

void UpdateHWReportFile(TStructure& s, TStructureKind kind, const std::string& fileName) {
  UpdateCulvertPage(s, kind, false);
  WriteReportLines(
      fileName, [&](std::vector<std::string>& lines) { CulvertReportLines(s, kind, lines); },
      "UpdateHWReportFile");
}

}  // namespace zvr
