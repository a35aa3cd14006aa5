// The design table and the design report of a culvert.
#include "culverts/design_report.h"

#include <algorithm>

#include "culverts/culvert_report.h"
#include "foundation/files.h"
#include "foundation/log.h"
#include "foundation/text.h"
#include "foundation/units.h"

namespace zvr {

namespace {
constexpr std::size_t kWidth = 80;
constexpr std::size_t kCell = 10;

std::string Centred(std::string_view text) { return CenterText(text, ' ', kWidth); }
std::string Cell(std::string_view text) { return PadLeft(text, ' ', kCell); }

std::string Unit(TUnitSystem units, std::string_view english) {
  return ConvertUnitLabel(english, IsMetric(units));
}

// A line of the input block: the description (and unit) dotted to its width, the value
// right-aligned with trailing blanks that line up the decimal points.
// The sizing's block is one column narrower, inside the report's 80.
std::string InputLine(std::string description, std::string_view unit, const std::string& value,
                      int trailingBlanks, std::size_t descriptionWidth = kDescriptionWidth) {
  if (!unit.empty()) description += " (" + std::string(unit) + ")";
  return PadRight(description, '.', descriptionWidth) + " " +
         PadLeft(value + std::string(static_cast<std::size_t>(trailingBlanks), ' '), ' ',
                 kValueWidth);
}

void DesignInputBlock(const TStructure& culvert, const TDesignInputs& inputs,
                      std::vector<std::string>& lines) {
  const int dp = culvert.DecimalPlaces;
  for (const TDesignInputRecord& record : kDesignInputs) {
    const std::optional<double> value = DesignValue(inputs, record.input);
    const std::string unit = DesignUnitLabel(record, culvert.Units);
    if (!value) {
      lines.push_back(InputLine(std::string(record.reportLabel), unit, "none", 2));
    } else if (!record.choices.empty()) {
      lines.push_back(InputLine(std::string(record.reportLabel), "",
                                DesignInputText(inputs, record.input, dp), 2));
    } else {
      const int decimals = DesignInputDecimals(record, dp);
      const std::string number = FormatNumber(*value, decimals);
      // 4 blanks for a count, 2 at dp decimals, 1 at dp+1: the decimal points line up.
      const int blanks = decimals == 0 ? 4 : decimals == dp ? 2 : 1;
      lines.push_back(InputLine(std::string(record.reportLabel), unit,
                                PadRight(TrimZeros(number, 1), ' ', TextLength(number)), blanks));
    }
  }
  lines.push_back("");
}

// A note in lines of the report's width: broken at blanks, but not at those around "=",
// the lines after the first indented by four, as the notes of two lines are.
void AddNoteLines(const std::string& note, std::vector<std::string>& lines) {
  if (TextLength(note) <= kWidth) {
    lines.push_back(note);
    return;
  }
  std::vector<std::string> words;
  std::size_t start = 0;
  while (start <= note.size()) {
    std::size_t end = note.find(' ', start);
    if (end == std::string::npos) end = note.size();
    const std::string word = note.substr(start, end - start);
    if (!words.empty() && (word == "=" || words.back().ends_with(" =")))
      words.back() += ' ' + word;
    else
      words.push_back(word);
    start = end + 1;
  }
  const std::string indent = "    ";
  std::string line = words.front();
  for (std::size_t i = 1; i < words.size(); ++i) {
    if (TextLength(line) + 1 + TextLength(words[i]) > kWidth && TextLength(line) > indent.size()) {
      lines.push_back(line);
      line = indent + words[i];
    } else {
      line += ' ' + words[i];
    }
  }
  lines.push_back(line);
}

std::string CheckText(const TDesignRow& row) { return row.AllowableExcess > 0 ? "" : "OK"; }

// Lines of the sizing's block, 80 wide: a text, or a number at decimals whose decimal point
// lines up with those at the culvert's decimals dp (a count's last digit 4 blanks in).
std::string SizingLine(const std::string& description, std::string_view unit,
                       const std::string& text) {
  return InputLine(description, unit, text, 2, kDescriptionWidth - 1);
}
std::string SizingLine(const std::string& description, std::string_view unit, double value,
                       int decimals, int dp) {
  const int blanks = decimals == 0 ? 4 : std::max(0, 2 + dp - decimals);
  return InputLine(description, unit, FormatNumber(value, decimals), blanks, kDescriptionWidth - 1);
}

// The sizing's section: what it was made for, within which limits, the sizes tried and the
// one chosen.
void SizingLines(const TStructure& culvert, TStructureKind kind, const TSizingRun& run,
                 std::vector<std::string>& lines) {
  const TCulvertSizing& sizing = run.Sizing;
  const int dp = culvert.DecimalPlaces;
  const int sizeDecimals = SizeDecimals(culvert.Units, dp);
  const std::string flow = Unit(culvert.Units, "cfs");
  const std::string length = Unit(culvert.Units, "ft");
  const bool box = kind == TStructureKind::Box;
  lines.push_back("");
  lines.push_back(std::string(kWidth, '='));
  lines.push_back(Centred("CULVERT SIZING"));
  lines.push_back("");
  lines.push_back(SizingLine("Design Flow", flow, sizing.Design.Flow, dp, dp));
  // The tailwater the checks used: the channel's, when it gives it, is in every computed row.
  double tailwater = sizing.Design.Tailwater;
  for (const TSizeCandidate& c : sizing.Candidates)
    if (c.Row.Computed) {
      tailwater = c.Row.TailwaterDepth;
      break;
    }
  lines.push_back(SizingLine("Tailwater Depth", length, tailwater, dp, dp));
  lines.push_back(
      SizingLine("Allowable Headwater Elevation", length, sizing.AllowableHeadwater, dp, dp));
  // The largest rise at the sizes' decimals: a standard size given as the limit shows whole.
  const std::string rise = box ? "Largest Rise" : "Largest Diameter";
  lines.push_back(run.Limits.MaxRise
                      ? SizingLine(rise, length, *run.Limits.MaxRise, sizeDecimals, dp)
                      : SizingLine(rise, length, "none"));
  // Without a largest number, every size tried has the design inputs' barrels.
  const std::string barrels = run.Limits.MaxBarrels
                                  ? "1 to " + std::to_string(*run.Limits.MaxBarrels)
                                  : sizing.Candidates.empty()
                                      ? std::string("none")
                                      : std::to_string(sizing.Candidates.front().Barrels);
  lines.push_back(SizingLine("Barrels Tried", "", barrels));
  lines.push_back("");
  const TPageTable table = SizingTable(culvert, kind, sizing);
  for (std::string& line : PageTableLines(table)) lines.push_back(std::move(line));
  if (!table.notes.empty()) {
    lines.push_back("");
    for (const std::string& note : table.notes) AddNoteLines(note, lines);
  }
  lines.push_back("");
  if (!sizing.Chosen) {
    lines.push_back(SizingLine("Size Chosen", "", "none"));
    return;
  }
  const TSizeCandidate& chosen = sizing.Candidates[*sizing.Chosen];
  if (box) lines.push_back(SizingLine("Span Chosen", length, chosen.Span, sizeDecimals, dp));
  lines.push_back(SizingLine(box ? "Rise Chosen" : "Diameter Chosen", length, chosen.Rise,
                             sizeDecimals, dp));
  lines.push_back(SizingLine("Barrels Chosen", "", chosen.Barrels, 0, dp));
}
}  // namespace

std::string_view DesignControlText(TDesignControl control) {
  switch (control) {
    case TDesignControl::Inlet: return "Inlet";
    case TDesignControl::Outlet: return "Outlet";
    case TDesignControl::Roadway: return "Roadway";
  }
  return "";
}

TPageTable DesignPageTable(const TStructure& culvert, const std::vector<TDesignRow>& rows) {
  const int dp = culvert.DecimalPlaces;
  TPageTable t;
  for (const TDesignColumn& column : kDesignColumns) {
    std::string heading(column.heading);
    if (!column.unit.empty()) heading += " " + UnitInParentheses(culvert.Units, column.unit);
    t.columns.push_back({heading, dp});
  }
  for (const TDesignRow& row : rows) {
    if (!row.Computed) continue;
    t.rows.push_back({row.TotalFlow, row.BarrelFlow, row.RoadFlow, row.HeadwaterElevation,
                      row.Headwater, 0, row.HWD, row.TailwaterDepth, row.OutletVelocity,
                      row.AllowableExcess});
    std::vector<std::string> texts(kDesignColumns.size());
    texts[kDesignControlColumn] = DesignControlText(row.Control);
    texts[kDesignCheckColumn] = CheckText(row);
    t.texts.push_back(texts);
  }
  t.notes = culvert.ComputationNotes;
  return t;
}

std::optional<TCulvertWater> DesignRowWater(const TDesignRow& row) {
  if (!row.Computed) return std::nullopt;
  const double invert = row.HeadwaterElevation - row.Headwater;  // upstream
  return TCulvertWater{row.InletHeadwaterElevation - invert, row.OutletHeadwaterElevation - invert,
                       row.TailwaterDepth, row.CriticalDepth, row.OutletDepth};
}

TGraphData DesignGraphData(const TStructure& culvert, TStructureKind kind,
                           const TDesignInputs& inputs, const std::vector<TDesignRow>& rows) {
  const TDesignCurves curves = DesignCurves(rows, inputs);
  const std::string length = " " + UnitInParentheses(culvert.Units, "ft");
  const TNamedColumn table[] = {
      {"Total Flow " + UnitInParentheses(culvert.Units, "cfs"), curves.TotalFlow},
      {"Inlet Control" + length, curves.InletElevation},
      {"Outlet Control" + length, curves.OutletElevation},
      {"Governing" + length, curves.GoverningElevation},
  };
  TColumnGraph graph{"Total Flow", {"Inlet Control", "Outlet Control", "Governing"},
                     "Headwater Elevation", {}, {}, {},
                     // one decimal more for a box, as on the performance page's graph
                     kind == TStructureKind::Pipe ? culvert.DecimalPlaces : culvert.DecimalPlaces + 1};
  if (curves.CrestElevation) graph.References.push_back({*curves.CrestElevation, "Road Crest"});
  if (curves.AllowableElevation)
    graph.References.push_back({*curves.AllowableElevation, "Allowable Headwater"});
  return GraphDataOfColumns(table, graph);
}

std::vector<std::string> DesignReportLines(const TStructure& culvert, TStructureKind kind,
                                           const TDesignInputs& inputs,
                                           const std::vector<TDesignRow>& rows,
                                           const TSizingRun* sizing) {
  const int dp = culvert.DecimalPlaces;
  const TUnitSystem units = culvert.Units;
  std::vector<std::string> lines;
  lines.push_back(Centred(kind == TStructureKind::Pipe ? "PIPE CULVERT ANALYSIS"
                                                       : "BOX CULVERT ANALYSIS"));
  lines.push_back(Centred("CULVERT DESIGN CHECK"));
  lines.push_back("");
  lines.push_back(Centred(ReportDateText()));
  lines.push_back("");
  CulvertInputLines(culvert, kind, lines);
  DesignInputBlock(culvert, inputs, lines);

  const std::string flow = UnitInParentheses(units, "cfs");
  const std::string length = UnitInParentheses(units, "ft");
  const auto number = [&](double value) { return CulvertTableCell(value, dp); };
  lines.push_back(std::string(kWidth, '='));
  lines.push_back("");
  lines.push_back(Centred("COMPUTATION RESULTS"));
  lines.push_back("");
  lines.push_back(Cell("Total") + Cell("Barrel") + Cell("Road") + Cell("HW") +
                  Cell("Headwater") + Cell("Control") + Cell("HW/D") + Cell("Check"));
  lines.push_back(Cell("Flow") + Cell("Flow") + Cell("Flow") + Cell("Elevation") + Cell("") +
                  Cell("") + Cell("") + Cell(""));
  lines.push_back(Cell(flow) + Cell(flow) + Cell(flow) + Cell(length) + Cell(length) + Cell("") +
                  Cell("") + Cell(length));
  lines.push_back(std::string(kWidth, '-'));
  for (const TDesignRow& row : rows) {
    if (!row.Computed) continue;
    const std::string check = CheckText(row);
    lines.push_back(number(row.TotalFlow) + number(row.BarrelFlow) + number(row.RoadFlow) +
                    number(row.HeadwaterElevation) + number(row.Headwater) +
                    Cell(DesignControlText(row.Control)) + number(row.HWD) +
                    (check.empty() ? number(row.AllowableExcess) : Cell(check)));
  }
  lines.push_back("");
  lines.push_back(Cell("Total") + Cell("Tailwater") + Cell("Outlet") + Cell("HW Elev.") +
                  Cell("HW Elev."));
  lines.push_back(Cell("Flow") + Cell("Depth") + Cell("Velocity") + Cell("Inlet") +
                  Cell("Outlet"));
  lines.push_back(Cell(flow) + Cell(length) + Cell(UnitInParentheses(units, "fps")) +
                  Cell("Control") + Cell("Control"));
  lines.push_back(std::string(5 * kCell, '-'));
  for (const TDesignRow& row : rows) {
    if (!row.Computed) continue;
    lines.push_back(number(row.TotalFlow) + number(row.TailwaterDepth) +
                    number(row.OutletVelocity) + number(row.InletHeadwaterElevation) +
                    number(row.OutletHeadwaterElevation));
  }

  if (!culvert.ComputationNotes.empty()) {
    lines.push_back("");
    lines.push_back(std::string(kWidth, '='));
    lines.push_back(Centred("COMPUTATION NOTES"));
    lines.push_back("");
    for (const std::string& note : culvert.ComputationNotes) AddNoteLines(note, lines);
  }
  if (sizing != nullptr) SizingLines(culvert, kind, *sizing, lines);
  lines.push_back("");
  lines.push_back(std::string(kWidth, '='));
  lines.push_back(ProgramLine());
  return lines;
}

}  // namespace zvr
