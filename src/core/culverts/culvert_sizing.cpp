// Capacity and sizing of a culvert: the design check at one flow, a bisection on the flow
// for the capacity, and the standard sizes tried in order for the sizing.
#include "culverts/culvert_sizing.h"

#include <algorithm>
#include <string>

#include "culverts/curve_rules.h"
#include "culverts/design_report.h"
#include "culverts/performance_curve.h"
#include "foundation/errors.h"
#include "foundation/input_slots.h"
#include "foundation/log.h"
#include "foundation/text.h"
#include "foundation/units.h"

namespace zvr {

namespace {

std::string Unit(TUnitSystem units, std::string_view english) {
  return ConvertUnitLabel(english, IsMetric(units));
}

// "1,000,000.00 cfs", "31.50 m": at the culvert's decimals, with its unit.
std::string Quantity(const TStructure& culvert, double value, std::string_view englishUnit) {
  return FormatNumber(value, culvert.DecimalPlaces) + " " + Unit(culvert.Units, englishUnit);
}

// The rows of the culvert's series: the last is its largest flow (the increment is not
// negative).
int LastSeriesRow(const TCulvertInputs& in) { return std::max(CurveRowCount(in.increments), 1) - 1; }

std::size_t SlotIndex(TStructureKind kind, int pipeSlot) {
  return static_cast<std::size_t>(CulvertSlot(kind, pipeSlot));
}

// The first error note of a check without its "*** Error: ", else its first warning's.
std::string FirstProblem(const std::vector<std::string>& notes) {
  for (const std::string_view start : {"*** Error: ", "*** Warning: "})
    for (const std::string& note : notes)
      if (note.starts_with(start)) return note.substr(start.size());
  return "";
}

// Bisection of the capacity: the flows from 0 to the upper bound (1,000,000) halve to
// 1E-12 of the bracket's top, which is far below any shown decimal, in under 80 steps; the
// limit stops the loop whatever the numbers.
constexpr int kCapacitySteps = 200;
constexpr double kCapacityWidth = 1e-12;

constexpr double kMetresPerInch = 0.0254;  // exact, 0.3048 / 12

// A rise limit typed in metres meets the converted sizes within their rounding.
constexpr double kRiseTolerance = 1e-9;

// A standard size in nominal units (pipe: inches of diameter; box: feet of span and rise)
// and a barrel count; the order of the search compares whole numbers, never converted ones.
struct TNominal {
  int width = 0;  // pipe diameter in inches, box span in feet
  int rise = 0;   // pipe diameter in inches, box rise in feet
  int barrels = 1;
};

}  // namespace

double SeriesTailwater(const TStructure& culvert, TStructureKind kind, double flow) {
  const TCulvertInputs in = ReadCulvertInputs(culvert, kind);
  if (!(in.dq > 0)) return in.tw0 + LastSeriesRow(in) * in.dtw;
  return std::max(0.0, in.tw0 + (flow - in.q0) / in.dq * in.dtw);
}

TDesignPoint DesignPointOf(const TStructure& culvert, TStructureKind kind,
                           const TDesignInputs& inputs) {
  if (inputs.DesignFlow)
    return {*inputs.DesignFlow, SeriesTailwater(culvert, kind, *inputs.DesignFlow)};
  const TCulvertInputs in = ReadCulvertInputs(culvert, kind);
  const int last = LastSeriesRow(in);
  return {in.q0 + last * in.dq, in.tw0 + last * in.dtw};
}

TPointCheck CheckAtPoint(const TStructure& culvert, TStructureKind kind,
                         const TDesignInputs& inputs, const TStructure* channel,
                         const TDesignPoint& point) {
  // The culvert's series made one row: the point's flow and tailwater.
  TStructure one = culvert;
  one.Inputs[SlotIndex(kind, pipe::kStartFlow)].Value = point.Flow;
  one.Inputs[SlotIndex(kind, pipe::kFlowIncrement)].Value = 0;
  one.Inputs[SlotIndex(kind, pipe::kIncrements)].Value = 0;
  one.Inputs[SlotIndex(kind, pipe::kStartTailwater)].Value = point.Tailwater;
  one.Inputs[SlotIndex(kind, pipe::kTailwaterIncrement)].Value = 0;
  const std::vector<TDesignRow> rows = Culvert_DesignCheck(one, kind, inputs, channel);
  TPointCheck check;
  if (!rows.empty()) check.Row = rows.front();
  check.Notes = std::move(one.ComputationNotes);
  return check;
}

std::string_view CapacityLimitText(TCapacityLimit limit) {
  return limit == TCapacityLimit::RoadCrest ? "road crest" : "allowable headwater";
}

TCulvertCapacity CulvertCapacity(const TStructure& culvert, TStructureKind kind,
                                 const TDesignInputs& inputs, const TStructure* channel) {
  WriteLogLine("Culvert Capacity Computation (" + CurrentTimeText() + ")");
  const std::optional<double>& allowable = inputs.AllowableHeadwater;
  const std::optional<double>& crest = inputs.RoadCrestElevation;
  if (!allowable && !crest)
    throw ZvrError("neither an allowable headwater nor a road crest elevation is set");
  TCulvertCapacity capacity;
  if (allowable && (!crest || *allowable <= *crest)) {
    capacity.Limit = TCapacityLimit::AllowableHeadwater;
    capacity.LimitElevation = *allowable;
  } else {
    capacity.Limit = TCapacityLimit::RoadCrest;
    capacity.LimitElevation = *crest;
  }
  const double limit = capacity.LimitElevation;
  const std::string limitText(CapacityLimitText(capacity.Limit));
  const auto at = [&](double q) {
    TPointCheck check =
        CheckAtPoint(culvert, kind, inputs, channel, {q, SeriesTailwater(culvert, kind, q)});
    if (!check.Row.Computed) {
      std::string why = "the headwater cannot be computed at a flow of " + Quantity(culvert, q, "cfs");
      if (const std::string problem = FirstProblem(check.Notes); !problem.empty())
        why += ": " + problem;
      throw ZvrError(why);
    }
    return check;
  };

  double lo = 0;
  TPointCheck low = at(lo);
  if (low.Row.HeadwaterElevation > limit) {
    capacity.Unreached = "the headwater stands above the " + limitText + " without flow, at " +
                         Quantity(culvert, low.Row.HeadwaterElevation, "ft");
    capacity.Check = std::move(low);
    return capacity;
  }
  double hi = culvert.Inputs[SlotIndex(kind, pipe::kStartFlow)].Upper;
  TPointCheck high = at(hi);
  if (high.Row.HeadwaterElevation <= limit) {
    capacity.Unreached = "no flow up to " + Quantity(culvert, hi, "cfs") +
                         " brings the headwater to the " + limitText;
    capacity.Check = std::move(high);
    return capacity;
  }
  // The headwater does not fall as the flow rises: the bracket keeps lo within the limit
  // and hi above it.
  for (int step = 0; step < kCapacitySteps && hi - lo > kCapacityWidth * hi; ++step) {
    const double mid = 0.5 * (lo + hi);
    TPointCheck check = at(mid);
    if (check.Row.HeadwaterElevation <= limit) {
      lo = mid;
      low = std::move(check);
    } else {
      hi = mid;
    }
  }
  capacity.Flow = lo;
  capacity.Check = std::move(low);
  return capacity;
}

TPageTable CapacityTable(const TStructure& culvert, const TCulvertCapacity& capacity) {
  const int dp = culvert.DecimalPlaces;
  const std::string length = " (" + Unit(culvert.Units, "ft") + ")";
  TPageTable t;
  t.columns = {{"Capacity (" + Unit(culvert.Units, "cfs") + ")", dp},
               {"Limit", 0},
               {"Limit Elevation" + length, dp},
               {"HW Elevation" + length, dp},
               {"Control", 0}};
  const TDesignRow& row = capacity.Check.Row;
  t.rows.push_back({capacity.Flow.value_or(0), 0, capacity.LimitElevation, row.HeadwaterElevation, 0});
  const std::string none = capacity.Flow ? "" : "none";
  t.texts.push_back({none, std::string(CapacityLimitText(capacity.Limit)), "", none,
                     capacity.Flow ? std::string(DesignControlText(row.Control)) : none});
  if (!capacity.Flow) t.notes.push_back("*** Warning: " + capacity.Unreached);
  t.notes.insert(t.notes.end(), capacity.Check.Notes.begin(), capacity.Check.Notes.end());
  return t;
}

void ApplySize(TStructure& culvert, TStructureKind kind, TDesignInputs& inputs,
               const TSizeCandidate& size) {
  if (kind == TStructureKind::Box) {
    culvert.Inputs[box::kSpan].Value = size.Span;
    culvert.Inputs[box::kRise].Value = size.Rise;
  } else {
    culvert.Inputs[pipe::kDiameter].Value = size.Rise;
  }
  inputs.Barrels = size.Barrels;
}

TCulvertSizing SizeCulvert(const TStructure& culvert, TStructureKind kind,
                           const TDesignInputs& inputs, const TStructure* channel,
                           const TSizingLimits& limits) {
  WriteLogLine("Culvert Sizing Computation (" + CurrentTimeText() + ")");
  if (kind != TStructureKind::Pipe && kind != TStructureKind::Box)
    throw ZvrError("the sizing is made for a pipe or a box culvert");
  if (!inputs.AllowableHeadwater)
    throw ZvrError("no allowable headwater elevation is set for the sizing to meet");
  if (limits.MaxBarrels && (*limits.MaxBarrels < 1 || *limits.MaxBarrels > kMaxBarrels))
    throw ZvrError("the largest number of barrels must be 1 to " + std::to_string(kMaxBarrels));
  TCulvertSizing sizing;
  sizing.Design = DesignPointOf(culvert, kind, inputs);
  sizing.AllowableHeadwater = *inputs.AllowableHeadwater;
  if (!(sizing.Design.Flow > 0))
    throw ZvrError("the design flow must be above 0, not " +
                   Quantity(culvert, sizing.Design.Flow, "cfs"));

  const bool box = kind == TStructureKind::Box;
  const bool metric = IsMetric(culvert.Units);
  // A length of the culvert's unit system from nominal inches (pipe) or feet (box).
  const auto length = [&](int nominal) {
    if (box) return metric ? nominal * kMetresPerFoot : nominal;
    return metric ? nominal * kMetresPerInch : nominal / 12.0;
  };
  std::vector<TNominal> sizes;
  const auto add = [&](int width, int rise) {
    if (limits.MaxRise && length(rise) > *limits.MaxRise * (1 + kRiseTolerance)) return;
    const int fewest = limits.MaxBarrels ? 1 : inputs.Barrels;
    const int most = limits.MaxBarrels ? *limits.MaxBarrels : inputs.Barrels;
    for (int n = fewest; n <= most; ++n) sizes.push_back({width, rise, n});
  };
  if (box) {
    for (const double span : kBoxSpansFeet)
      for (const double rise : kBoxRisesFeet)
        if (rise <= span) add(static_cast<int>(span), static_cast<int>(rise));
  } else {
    for (const double d : kPipeDiametersInches) add(static_cast<int>(d), static_cast<int>(d));
  }
  if (sizes.empty())
    throw ZvrError("no standard size has a " + std::string(box ? "rise" : "diameter") +
                   " of at most " + Quantity(culvert, *limits.MaxRise, "ft"));
  std::stable_sort(sizes.begin(), sizes.end(), [](const TNominal& a, const TNominal& b) {
    if (a.barrels * a.width != b.barrels * b.width) return a.barrels * a.width < b.barrels * b.width;
    if (a.barrels != b.barrels) return a.barrels < b.barrels;
    return a.rise < b.rise;
  });

  std::vector<std::string> lastNotes, errors;
  bool anyComputed = false;
  for (const TNominal& size : sizes) {
    TSizeCandidate candidate;
    candidate.Span = box ? length(size.width) : 0;
    candidate.Rise = length(size.rise);
    candidate.Barrels = size.barrels;
    TStructure sized = culvert;
    TDesignInputs sizedInputs = inputs;
    ApplySize(sized, kind, sizedInputs, candidate);
    TPointCheck check = CheckAtPoint(sized, kind, sizedInputs, channel, sizing.Design);
    candidate.Row = check.Row;
    anyComputed = anyComputed || check.Row.Computed;
    candidate.Passes =
        check.Row.Computed && check.Row.HeadwaterElevation <= sizing.AllowableHeadwater;
    for (const std::string& note : check.Notes)
      if (note.starts_with("*** Error")) errors.push_back(note);  // each kept once below
    lastNotes = std::move(check.Notes);
    sizing.Candidates.push_back(candidate);
    if (candidate.Passes) {
      sizing.Chosen = sizing.Candidates.size() - 1;
      break;
    }
  }

  // No size computed: the inputs, not the sizes, stop the check.
  if (!anyComputed)
    throw ZvrError("the design check gives no headwater at " +
                   Quantity(culvert, sizing.Design.Flow, "cfs") + ": " + FirstProblem(lastNotes));

  TStructure notes;  // echoes the sizing's own warning to the log as every note is
  notes.ComputationNotes = std::move(lastNotes);
  for (const std::string& error : errors)
    if (std::find(notes.ComputationNotes.begin(), notes.ComputationNotes.end(), error) ==
        notes.ComputationNotes.end())
      notes.ComputationNotes.push_back(error);
  if (!sizing.Chosen)
    AddWarningNote(notes, "no standard size passes " + Quantity(culvert, sizing.Design.Flow, "cfs") +
                              " with a headwater at or below " +
                              Quantity(culvert, sizing.AllowableHeadwater, "ft"));
  sizing.Notes = std::move(notes.ComputationNotes);
  return sizing;
}

int SizeDecimals(TUnitSystem units, int dp) { return IsMetric(units) ? 4 : dp; }

TPageTable SizingTable(const TStructure& culvert, TStructureKind kind,
                       const TCulvertSizing& sizing) {
  const bool box = kind == TStructureKind::Box;
  const int dp = culvert.DecimalPlaces;
  const int sizeDecimals = SizeDecimals(culvert.Units, dp);
  const std::string length = " (" + Unit(culvert.Units, "ft") + ")";
  TPageTable t;
  if (box) {
    t.columns.push_back({"Span" + length, sizeDecimals});
    t.columns.push_back({"Rise" + length, sizeDecimals});
  } else {
    t.columns.push_back({"Diameter" + length, sizeDecimals});
  }
  t.columns.push_back({"Barrels", 0});
  t.columns.push_back({"Total Width" + length, sizeDecimals});
  const std::size_t headwaterColumn = t.columns.size();
  t.columns.push_back({"HW Elevation" + length, dp});
  t.columns.push_back({"Control", 0});
  t.columns.push_back({"Result", 0});
  for (std::size_t i = 0; i < sizing.Candidates.size(); ++i) {
    const TSizeCandidate& c = sizing.Candidates[i];
    std::vector<double> row;
    if (box) row.push_back(c.Span);
    row.push_back(c.Rise);
    row.push_back(c.Barrels);
    row.push_back(c.Barrels * (box ? c.Span : c.Rise));
    row.push_back(c.Row.HeadwaterElevation);
    row.push_back(0);
    row.push_back(0);
    std::vector<std::string> texts(t.columns.size());
    if (!c.Row.Computed) texts[headwaterColumn] = "none";
    texts[headwaterColumn + 1] = c.Row.Computed ? DesignControlText(c.Row.Control) : "none";
    texts[headwaterColumn + 2] = sizing.Chosen == i ? "Chosen"
                                 : c.Row.Computed   ? "Fails"
                                                    : "Not computed";
    t.rows.push_back(std::move(row));
    t.texts.push_back(std::move(texts));
  }
  t.notes = sizing.Notes;
  return t;
}

}  // namespace zvr
