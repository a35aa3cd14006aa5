// The published cases and the document that shows them.
#include "tools/verification_cases.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "channels/circular.h"
#include "channels/trapezoidal.h"
#include "culverts/box_barrel.h"
#include "culverts/design_check.h"
#include "culverts/inlet_control.h"
#include "culverts/outlet_control.h"
#include "culverts/performance_curve.h"
#include "culverts/pipe_barrel.h"
#include "foundation/input_slots.h"
#include "foundation/structure.h"
#include "inputs/activation.h"
#include "foundation/units.h"

namespace zvr {

namespace {

constexpr std::string_view kHds5 =
    "FHWA, *Hydraulic Design of Highway Culverts*, HDS-5, 3rd ed. (FHWA-HIF-12-026, 2012), "
    "Appendix D, Design Guide 1";
constexpr std::string_view kChow =
    "V. T. Chow, *Open-Channel Hydraulics*, 1st ed. (McGraw-Hill, 1959), chapter 6, Example 6-2";
constexpr std::string_view kRivrNormal =
    "M. Koohafkan, R package *rivr* 1.2-3 (CRAN, 2021), reference manual, `normal_depth`, "
    "Examples";
constexpr std::string_view kRivrCritical =
    "M. Koohafkan, R package *rivr* 1.2-3 (CRAN, 2021), reference manual, `critical_depth`, "
    "Examples";
constexpr std::string_view kIemisc =
    "I. Embry, R package *iemisc* (CRAN), reference manual, `Manningtrap`, Examples";

constexpr std::string_view kIemiscCircle =
    "I. Embry, vignette *Manning… Examples using iemiscdata* of the R package *iemisc* "
    "(CRAN, 2024), p. 1, `Manningcirc` after R. L. Mott, *Applied Fluid Mechanics*, "
    "Practice Problem 14.12 (p. 392)";

constexpr std::string_view kHds5Overtopping =
    "FHWA, *Hydraulic Design of Highway Culverts*, HDS-5, 2nd ed. (FHWA-NHI-01-020, 2001), "
    "Chapter III, Example Problem #4";
constexpr std::string_view kMethodCheck =
    "Check of the method (no published value): where a steep barrel's control passes from "
    "outlet to inlet, the two meet";
constexpr std::string_view kHds5TwoBarrels =
    "FHWA, *Hydraulic Design of Highway Culverts*, HDS-5, 2nd ed. (FHWA-NHI-01-020, 2001), "
    "Chapter V, Example Problem, Figure V-19";

constexpr TTolerance kDepth{TTolerance::TKind::Absolute, 0.001};
constexpr TTolerance kNomograph{TTolerance::TKind::Relative, 0.05};
constexpr TTolerance kEquation{TTolerance::TKind::Relative, 0.02};
// Companions published to three or four figures by a program with g = 32.2 and k = 1.486.
constexpr TTolerance kCompanion{TTolerance::TKind::Relative, 0.005};

// Chow's depth is published to 0.01 ft (found by trial with k = 1.49): half its last digit.
constexpr TTolerance kDepthTo2Decimals{TTolerance::TKind::Absolute, 0.005};

constexpr std::string_view kWhyDepth = "channel depth: 0.001 ft or m";
constexpr std::string_view kWhyDepthTo2Decimals = "depth published to 0.01 ft: 0.005 ft";
constexpr std::string_view kWhyNomograph = "read from a nomograph: 5 %";
constexpr std::string_view kWhyEquation = "computed with an equation: 2 %";
constexpr std::string_view kWhyCompanion = "companion value to its published figures: 0.5 %";
constexpr std::string_view kWhyCurve = "coefficient read from a figure: 5 %";
constexpr TTolerance kTableDigit{TTolerance::TKind::Absolute, 0.01};
constexpr std::string_view kWhyTableDigit = "the last digit of a table at 2 decimals: 0.01 ft";


TVerificationCase Case(std::string_view source, std::string inputs, std::string quantity,
                       std::string unit, double published, double computed, TTolerance tol,
                       std::string_view why) {
  TVerificationCase c;
  c.Source = std::string(source);
  c.Inputs = std::move(inputs);
  c.Quantity = std::move(quantity);
  c.Unit = std::move(unit);
  c.Published = published;
  c.Computed = computed;
  c.Tolerance = tol;
  c.Why = std::string(why);
  return c;
}

// A pipe culvert of Design Guide 1: inlet control and the full-flow head.
struct TPipe {
  const char* name;
  double d, n, ke;
  int chart, scale;
};

void AddCulvertCases(std::vector<TVerificationCase>& out) {
  constexpr TUnitSystem units = TUnitSystem::English;
  // Site 1: Q 200 cfs, S 0.01, L 200 ft, TW 3.5 ft; inverts 100 ft upstream, 98 ft downstream.
  constexpr double q1 = 200, s1 = 0.01, l1 = 200, tw1 = 3.5;
  const std::string site1 = "Q 200 cfs, S 0.01, L 200 ft, TW 3.5 ft";
  auto pipeInputs = [&](const TPipe& p) {
    char text[160];
    std::snprintf(text, sizeof text, "%s; %s, chart %d scale %d, n %.3f, ke %.1f", site1.c_str(),
                  p.name, p.chart, p.scale, p.n, p.ke);
    return std::string(text);
  };
  auto inlet = [&](const TPipe& p) {
    const CriticalFlow cf = PipeCriticalDepth(units, p.d, p.n, q1);
    return PipeICHeadWater(units, p.chart, p.scale, cf.VelocityHead, cf.Depth, p.d, s1, q1);
  };
  const TPipe concrete60{"60-in concrete pipe, groove end", 5.0, 0.012, 0.2, 1, 2};
  const TPipe concrete54{"54-in concrete pipe, groove end", 4.5, 0.012, 0.2, 1, 2};
  const TPipe cmp60{"60-in corrugated pipe, 45° bevel", 5.0, 0.024, 0.2, 3, 1};
  out.push_back(Case(kHds5, pipeInputs(concrete60), "inlet-control headwater", "ft", 6.8,
                     inlet(concrete60), kNomograph, kWhyNomograph));
  out.push_back(Case(kHds5, pipeInputs(concrete60), "full-flow head loss H", "ft", 2.9,
                     PipeFullFlowHead(units, false, concrete60.n, concrete60.ke, l1, concrete60.d, 0, q1),
                     kNomograph, kWhyNomograph));
  out.push_back(Case(kHds5, pipeInputs(concrete54), "inlet-control headwater", "ft", 7.95,
                     inlet(concrete54), kNomograph, kWhyNomograph));
  out.push_back(Case(kHds5, pipeInputs(concrete54), "full-flow head loss H", "ft", 4.7,
                     PipeFullFlowHead(units, false, concrete54.n, concrete54.ke, l1, concrete54.d, 0, q1),
                     kNomograph, kWhyNomograph));
  out.push_back(Case(kHds5, pipeInputs(cmp60), "inlet-control headwater", "ft", 7.1, inlet(cmp60),
                     kNomograph, kWhyNomograph));
  TStructure st;
  out.push_back(Case(kHds5, pipeInputs(cmp60) + "; inverts 100 and 98 ft",
                     "outlet-control headwater", "ft", 8.45,
                     PipeOCHeadWater(st, 98, 100, s1, l1, cmp60.n, cmp60.ke, cmp60.d, tw1, q1),
                     kEquation, kWhyEquation));

  // Site 2: Q 300 cfs, S 0.02, L 250 ft, TW 4 ft, n 0.012, ke 0.5, chart 8 scale 2.
  constexpr double q2 = 300, s2 = 0.02, l2 = 250, n2 = 0.012, ke2 = 0.5;
  auto box = [&](double span, double rise, double hwi, double h) {
    char text[160];
    std::snprintf(text, sizeof text,
                  "Q 300 cfs, S 0.02, L 250 ft, TW 4 ft; %g × %g ft concrete box (span × rise), "
                  "square edge, chart 8 scale 2, n 0.012, ke 0.5",
                  span, rise);
    const CriticalFlow cf = BoxCriticalDepth(units, rise, span, n2, q2);
    out.push_back(Case(kHds5, text, "inlet-control headwater", "ft", hwi,
                       BoxICHeadWater(units, 8, 2, cf.VelocityHead, cf.Depth, rise, span, s2, q2),
                       kNomograph, kWhyNomograph));
    out.push_back(Case(kHds5, text, "full-flow head loss H", "ft", h,
                       BoxFullFlowHead(units, false, n2, ke2, l2, rise, span, 0, q2), kNomograph,
                       kWhyNomograph));
  };
  box(6, 5, 7.9, 3.55);
  box(5, 5, 9.6, 5.2);
}

// A culvert of the kind with its inputs set by (pipe slot, value), in units; the box's
// span and rise are set by the caller.
TStructure DesignCulvert(TStructureKind kind, TUnitSystem units,
                         std::initializer_list<std::pair<int, double>> inputs) {
  TStructure s;
  s.Units = units;
  InitStructureFields(s, kind);
  for (const auto& [pipeSlot, value] : inputs) s.Inputs[CulvertSlot(kind, pipeSlot)].Value = value;
  return s;
}

void AddDesignCases(std::vector<TVerificationCase>& out) {
  // Overtopping: a 7 × 7 ft box (inlet invert 100 ft, 5 %, 200 ft) under a gravel road
  // whose crest, 116 ft, acts as a broad-crested weir 200 ft long.
  {
    constexpr TUnitSystem units = TUnitSystem::English;
    TStructure box = DesignCulvert(
        TStructureKind::Box, units,
        {{pipe::kChart, 8}, {pipe::kScale, 2}, {pipe::kManningN, 0.012},
         {pipe::kEntranceLoss, 0.5}, {pipe::kLength, 200}, {pipe::kDownstreamInvert, 90},
         {pipe::kUpstreamInvert, 100}, {pipe::kStartFlow, 991}, {pipe::kFlowIncrement, 932},
         {pipe::kIncrements, 1}, {pipe::kStartTailwater, 3.8}, {pipe::kTailwaterIncrement, 0.3}});
    box.Inputs[box::kSpan].Value = 7;
    box.Inputs[box::kRise].Value = 7;
    TDesignInputs design;
    design.RoadCrestElevation = 116;
    design.RoadCrestLength = 200;
    design.RoadSurface = TRoadSurface::Gravel;
    const std::vector<TDesignRow> rows = Culvert_DesignCheck(box, TStructureKind::Box, design);
    const std::string site =
        "7 × 7 ft concrete box, square edges (chart 8 scale 2), n 0.012, ke 0.5, L 200 ft, "
        "S 0.05, inlet invert 100 ft; gravel road, crest 116 ft, weir 200 ft";
    out.push_back(Case(kHds5Overtopping, site + "; total Q 991 cfs (published: 800 culvert, "
                                                "191 road)",
                       "headwater above the inlet invert", "ft", 16.5, rows[0].Headwater,
                       kNomograph, kWhyNomograph));
    out.push_back(Case(kHds5Overtopping, site + "; total Q 1923 cfs (published: 850 through "
                                                "the culvert, the rest over the road)",
                       "headwater above the inlet invert", "ft", 17.5, rows[1].Headwater,
                       kNomograph, kWhyNomograph));
    const TRoadway road{116, 200, TRoadSurface::Gravel, 0};
    out.push_back(Case(kHds5Overtopping, "gravel road, weir 200 ft, HWr 0.5 ft (Cd 2.70)",
                       "road overtopping flow", "cfs", 191, RoadwayFlow(units, road, 116.5, 0),
                       kNomograph, kWhyCurve));
  }
  {
    // The same site in S.I. units: crest 35.357 m, weir 60.96 m.
    constexpr TUnitSystem units = TUnitSystem::Metric;
    const TRoadway road{35.357, 60.96, TRoadSurface::Gravel, 0};
    out.push_back(Case(kHds5Overtopping, "S.I.: gravel road, weir 60.96 m, Ho 0.16 m (Cd 2.70 × 0.552)",
                       "road overtopping flow", "m³/s", 5.8,
                       RoadwayFlow(units, road, 35.357 + 0.16, 0), kNomograph, kWhyCurve));
    out.push_back(Case(kHds5Overtopping, "S.I.: gravel road, weir 60.96 m, Ho 0.45 m (Cd 2.92 × 0.552)",
                       "road overtopping flow", "m³/s", 29.7,
                       RoadwayFlow(units, road, 35.357 + 0.45, 0), kNomograph, kWhyCurve));
  }
  {
    // Two barrels: 2 × 36-in corrugated pipes side by side sharing the flow.
    TStructure pipes = DesignCulvert(
        TStructureKind::Pipe, TUnitSystem::English,
        {{pipe::kDiameter, 3}, {pipe::kChart, 2}, {pipe::kScale, 1}, {pipe::kManningN, 0.024},
         {pipe::kEntranceLoss, 0.5}, {pipe::kLength, 200}, {pipe::kDownstreamInvert, 868},
         {pipe::kUpstreamInvert, 878}, {pipe::kStartFlow, 102}, {pipe::kFlowIncrement, 42},
         {pipe::kIncrements, 1}, {pipe::kStartTailwater, 0.95}, {pipe::kTailwaterIncrement, 0.25}});
    TDesignInputs design;
    design.Barrels = 2;
    const std::vector<TDesignRow> rows = Culvert_DesignCheck(pipes, TStructureKind::Pipe, design);
    const std::string site =
        "2 × 36-in corrugated pipes, square edge in headwall (chart 2 scale 1), n 0.024, ke 0.5, "
        "L 200 ft, S 0.05";
    out.push_back(Case(kHds5TwoBarrels, site + "; total Q 102 cfs (51 per barrel), TW 0.95 ft",
                       "inlet-control headwater (published HW/D 1.33)", "ft", 4.0,
                       rows[0].Headwater, kNomograph, kWhyNomograph));
    out.push_back(Case(kHds5TwoBarrels, site + "; total Q 144 cfs (72 per barrel), TW 1.2 ft",
                       "inlet-control headwater (published HW/D 2.0)", "ft", 6.0,
                       rows[1].Headwater, kNomograph, kWhyNomograph));
  }
  {
    // The tailwater from the downstream channel: its normal depth at each total flow,
    // checked with published normal depths of two channels.
    const auto channelTailwater = [](TUnitSystem units, double q, double slope, double n,
                                     double width, double sideSlope) {
      TStructure channel;
      channel.Units = units;
      InitStructureFields(channel, TStructureKind::Trapezoidal);
      channel.Inputs[trap::kBottomSlope].Value = slope;
      channel.Inputs[trap::kManningN].Value = n;
      channel.Inputs[trap::kBottomWidth].Value = width;
      channel.Inputs[trap::kLeftSlope].Value = sideSlope;
      channel.Inputs[trap::kRightSlope].Value = sideSlope;
      TStructure culvert = DesignCulvert(TStructureKind::Pipe, units,
                                         {{pipe::kStartFlow, q}, {pipe::kIncrements, 0}});
      TDesignInputs design;
      design.TailwaterSource = TTailwaterSource::Channel;
      return Culvert_DesignCheck(culvert, TStructureKind::Pipe, design, &channel)[0].TailwaterDepth;
    };
    out.push_back(Case(kChow, "downstream channel: trapezoid, B 20 ft, side slopes 2:1, n 0.025, "
                              "S 0.0016; total Q 400 cfs",
                       "tailwater depth (the channel's normal depth)", "ft", 3.36,
                       channelTailwater(TUnitSystem::English, 400, 0.0016, 0.025, 20, 2),
                       kDepthTo2Decimals, kWhyDepthTo2Decimals));
    out.push_back(Case(kRivrNormal, "downstream channel: trapezoid, B 6.1 m, side slopes 1.5:1, "
                                    "n 0.013, S 0.0008; total Q 126 m³/s",
                       "tailwater depth (the channel's normal depth)", "m", 3.2864,
                       channelTailwater(TUnitSystem::Metric, 126, 0.0008, 0.013, 6.1, 1.5),
                       kDepth, kWhyDepth));
  }
}

// A steep box under a tailwater above critical depth, flows in steps of 1 cfs: at the last
// flow whose backwater from the tailwater reaches the inlet, the outlet-control headwater
// meets the inlet-control one, which governs from the next flow on.
void AddMethodCases(std::vector<TVerificationCase>& out) {
  TStructure box = DesignCulvert(TStructureKind::Box, TUnitSystem::English,
                                 {{pipe::kManningN, 0.012},
                                  {pipe::kEntranceLoss, 0.5},
                                  {pipe::kLength, 50},
                                  {pipe::kDownstreamInvert, 0},
                                  {pipe::kUpstreamInvert, 0.25},
                                  {pipe::kStartFlow, 70},
                                  {pipe::kFlowIncrement, 1},
                                  {pipe::kIncrements, 10},
                                  {pipe::kStartTailwater, 2},
                                  {pipe::kTailwaterIncrement, 0}});
  box.Inputs[box::kSpan].Value = 7;
  box.Inputs[box::kRise].Value = 7;
  Box_HeadWater(box);
  int last = 1;
  while (last < 11 && box.Table[kColHWOutlet][last + 1] > 0) ++last;
  char text[200];
  std::snprintf(text, sizeof text,
                "7 × 7 ft concrete box, chart 8 scale 1, n 0.012, ke 0.5, L 50 ft, S 0.005; TW 2 "
                "ft; Q 70 to 80 cfs by 1 cfs, the backwater reaching the inlet up to %g cfs",
                box.Table[kColFlowRate][last]);
  out.push_back(Case(kMethodCheck, text,
                     "outlet-control headwater at that flow (published: the inlet-control one)",
                     "ft", box.Table[kColHWInlet][last], box.Table[kColHWOutlet][last],
                     kTableDigit, kWhyTableDigit));
}

void AddChannelCases(std::vector<TVerificationCase>& out) {
  {
    constexpr TUnitSystem units = TUnitSystem::English;
    double sc = 0;
    out.push_back(Case(kChow, "trapezoid, B 20 ft, side slopes 2:1, n 0.025, S 0.0016, Q 400 cfs",
                       "normal depth", "ft", 3.36,
                       TrapSolveNormalDepth(units, 400, 0.0016, 0.025, 20, 2, 2), kDepthTo2Decimals,
                       kWhyDepthTo2Decimals));
    const std::string rect = "rectangle, B 100 ft, n 0.045, S 0.001, Q 250 cfs";
    out.push_back(Case(kRivrNormal, rect + " (k 1.486)", "normal depth", "ft", 1.711301,
                       TrapSolveNormalDepth(units, 250, 0.001, 0.045, 100, 0, 0), kDepth, kWhyDepth));
    out.push_back(Case(kRivrCritical, rect + " (g 32.2 ft/s²)", "critical depth", "ft", 0.5789949,
                       TrapSolveCriticalDepth(units, 250, 0.045, 100, 0, 0, sc), kDepth, kWhyDepth));
    const std::string trap = "trapezoid, B 4 ft, side slopes 3:1, n 0.055, S 0.02, Q 44.001 cfs";
    const double yn = TrapSolveNormalDepth(units, 44.001, 0.02, 0.055, 4, 3, 3);
    const double yc = TrapSolveCriticalDepth(units, 44.001, 0.055, 4, 3, 3, sc);
    out.push_back(Case(kIemisc, trap, "normal depth", "ft", 1.454, yn, kDepth, kWhyDepth));
    out.push_back(Case(kIemisc, trap, "critical depth", "ft", 1.163, yc, kDepth, kWhyDepth));
    out.push_back(Case(kIemisc, trap, "critical slope", "ft/ft", 0.04979, sc, kCompanion,
                       kWhyCompanion));
    out.push_back(Case(kIemisc, trap, "Froude number at normal depth", "", 0.652,
                       TrapFroude(units, yn, 44.001, 4, 3, 3), kCompanion, kWhyCompanion));
    // The published flow of a 6 ft pipe half full: its normal depth must be 3 ft.
    TStructure st;
    const std::string pipe = "circular channel, D 6 ft, n 0.024, S 1/500, Q 51.29267 cfs";
    const double ync = CircSolveNormalDepth(st, 51.29267, 1.0 / 500, 0.024, 6);
    out.push_back(Case(kIemiscCircle, pipe, "normal depth (published: half full)", "ft", 3.0, ync,
                       kDepth, kWhyDepth));
    out.push_back(Case(kIemiscCircle, pipe, "Froude number at normal depth", "", 0.416711,
                       CircFroude(units, ync, 51.29267, 6), kCompanion, kWhyCompanion));
  }
  {
    constexpr TUnitSystem units = TUnitSystem::Metric;
    double sc = 0;
    const std::string trap = "trapezoid, B 6.1 m, side slopes 1.5:1, n 0.013, S 0.0008, Q 126 m³/s";
    out.push_back(Case(kRivrNormal, trap + " (k 1)", "normal depth", "m", 3.2864,
                       TrapSolveNormalDepth(units, 126, 0.0008, 0.013, 6.1, 1.5, 1.5), kDepth, kWhyDepth));
    out.push_back(Case(kRivrCritical, trap + " (g 9.81 m/s²)", "critical depth", "m", 2.783155,
                       TrapSolveCriticalDepth(units, 126, 0.013, 6.1, 1.5, 1.5, sc), kDepth, kWhyDepth));
  }
}

std::string Number(double x, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, x);
  return text;
}

std::string DifferenceText(const TVerificationCase& c) {
  const double d = Difference(c);
  if (c.Tolerance.Kind == TTolerance::TKind::Relative) return Number(100 * d, 2) + " %";
  return Number(d, 4) + (c.Unit.empty() ? "" : " " + c.Unit);
}

}  // namespace

std::vector<TVerificationCase> VerificationCases() {
  std::vector<TVerificationCase> cases;
  AddChannelCases(cases);
  AddCulvertCases(cases);
  AddDesignCases(cases);
  AddMethodCases(cases);
  return cases;
}

double Difference(const TVerificationCase& c) {
  const double d = c.Computed - c.Published;
  return c.Tolerance.Kind == TTolerance::TKind::Relative ? d / c.Published : d;
}

bool WithinTolerance(const TVerificationCase& c) {
  return std::fabs(Difference(c)) <= c.Tolerance.Amount;
}

std::string VerificationDocument(const std::vector<TVerificationCase>& cases) {
  std::string doc;
  doc +=
      "# Verification: zvr against published examples\n\n"
      "Generated by `make verification` from the program's own computation library; do not "
      "edit by hand. The test suite (`zvr_verification_tests`) computes the same cases and "
      "fails when a difference exceeds its tolerance.\n\n"
      "Tolerances: 0.001 ft or m for channel depths; 5 % for culvert values read from the "
      "FHWA nomographs (the design examples read the inlet-control headwater and the "
      "full-flow head H from charts); 2 % for culvert results computed with an equation; "
      "0.5 % for channel companions (critical slope, Froude number) published to three or four "
      "figures.\n\n"
      "Constants of the program: g = 32.175197 ft/s² in English units and "
      "32.175197 × 0.3048 = 9.807000 m/s² in S.I.; Manning's k = 1.485918577 (English) and 1 "
      "(S.I.). The published critical depths of *rivr* use g = 32.2 ft/s² and 9.81 m/s²; "
      "the difference in g moves those depths by less than 0.0003 ft or m.\n\n";
  doc += "| # | Source | Inputs | Quantity | Published | Computed | Difference | Tolerance | Result |\n";
  doc += "|---|---|---|---|---|---|---|---|---|\n";
  int row = 0;
  for (const TVerificationCase& c : cases) {
    const std::string unit = c.Unit.empty() ? "" : " " + c.Unit;
    const int decimals = c.Tolerance.Kind == TTolerance::TKind::Absolute ? 4 : 3;
    const int pubDecimals = [&] {
      // As many decimals as the source gives.
      std::string text = Number(c.Published, 7);
      while (!text.empty() && text.back() == '0') text.pop_back();
      const auto dot = text.find('.');
      return dot == std::string::npos ? 0 : static_cast<int>(text.size() - dot - 1);
    }();
    const bool ok = WithinTolerance(c);
    const std::string result = ok ? "pass" : "**FAIL**";
    doc += "| " + std::to_string(++row) + " | " + c.Source + " | " + c.Inputs + " | " + c.Quantity +
           " | " + Number(c.Published, pubDecimals) + unit + " | " +
           Number(c.Computed, std::max(decimals, pubDecimals)) + unit + " | " + DifferenceText(c) +
           " | " + c.Why + " | " + result + " |\n";
  }
  doc +=
      "\n## Notes on the cases\n\n"
      "- Chow solves Example 6-2 by trial with k = 1.49 and gives the depth to 0.01 ft; the "
      "exact depth is 3.3560 ft with k = 1.49 and 3.3611 ft with the program's k, so the case "
      "is checked to half the published last digit. The program's normal-depth iteration stops "
      "when a step changes the depth by less than 0.001, so its depths lie within about "
      "0.001 ft or m of the exact root (rivr's rectangle: exact 1.711358 ft with the program's k).\n"
      "- The half-full pipe after Mott: the program's bisection starts at D/2 and stops there "
      "when the section's flow lies within 0.1 % of the published 51.29267 cfs, so the row "
      "checks Manning's flow of the circular section at that depth.\n"
      "- Culvert site 1 places the upstream invert at 100 ft and the downstream invert at 98 ft "
      "(S 0.01 over 200 ft); the tailwater is a depth above the downstream invert.\n"
      "- The 54-in pipe's published inlet-control headwater is given as 7.9 to 8.0 ft; the "
      "table compares with the middle, 7.95 ft.\n"
      "- The corrugated pipe's published ratio HW/D is about 1.4; the design example carries "
      "7.1 ft.\n"
      "- The published box full-flow heads H lie 4 % and 2 % above the program's values: "
      "the program evaluates H = (1 + ke + 29 n² L / R^1.33) V²/2g (English units), which "
      "gives 3.41 ft for the 6 × 5 box (A 30 ft², R 1.364 ft, V 10 ft/s) and 5.10 ft for the 5 × 5 box; the "
      "design example reads H from the box outlet-control nomograph. No unit or coefficient "
      "(n 0.012, ke 0.5) closer to the published figures was found.\n"
      "- The design check (barrels, roadway, tailwater channel). Overtopping: the example's "
      "performance table gives the headwater elevations 116.5 ft at 991 cfs and 117.5 ft at "
      "1923 cfs with the flows through the box and over the road; the check splits the total "
      "flow itself and finds the common headwater, with the culvert's inlet-control headwater "
      "from the program's chart 8 scale 2 coefficients and the road's from the FHWA weir "
      "coefficients of a gravel road (the figure's panel for HWr/Lr <= 0.15; the road is 40 ft, "
      "12.19 m, wide). The rows take the example's tailwaters at 800 and 1000 cfs (its S.I. "
      "table: 1.158 and 1.250 m, 3.8 and 4.1 ft); the 5 % barrel is under inlet control, where "
      "the tailwater does not matter. The example reads Cd 2.70 "
      "at HWr 0.5 ft and 2.92 at 1.5 ft; the program's digitised curve gives 2.70 and 2.90, and "
      "converts to S.I. by the square root of 0.3048 (0.552).\n"
      "- Two barrels: the example's culvert design form for 2 × 36-in pipes (inverts 878 and "
      "868 ft) gives the inlet-control headwaters 4.0 ft (HW/D 1.33) at 102 cfs and 6.0 ft "
      "(HW/D 2.0) at 144 cfs, each barrel carrying half the flow; the check divides the total "
      "flow among identical barrels the same way.\n"
      "- Tailwater from the channel: HDS-5 takes the tailwater as the normal depth in the "
      "downstream channel; the check computes it with the trapezoidal channel's normal depth "
      "at each row's total flow, here for the published channels of Chow's Example 6-2 and "
      "rivr's metric trapezoid.\n"
      "- The steep box under a tailwater checks the method, not a publication: slope 0.005 "
      "lies above the critical slope, and the 2 ft tailwater above critical depth. Up to "
      "74 cfs the backwater from the tailwater reaches the inlet above critical depth and "
      "outlet control takes HWo = depth at inlet + (1 + k)·V²/2g; at 75 cfs the profile "
      "reaches critical depth inside the barrel, the flow jumps there and the inlet governs. "
      "Both controls then estimate the same state, critical flow at the entrance, so they "
      "must meet. With k = ke throughout, outlet control gave 2.59 ft at 73 cfs and 2.63 ft at "
      "74 cfs against 2.38 ft under inlet control at 75 cfs: the governing headwater fell by "
      "0.25 ft as the flow rose. Near critical depth k is now no larger than the entrance "
      "loss the inlet-control equation implies there, returning to ke towards a full inlet: "
      "outlet control gives 2.33 ft at 73 cfs and 2.36 ft at 74 cfs, the governing headwater "
      "2.34, 2.36 and 2.38 ft at 73, 74 and 75 cfs.\n";
  doc +=
      "\n## Where the program's inlet coefficients differ from HDS-5 Table A.1\n\n"
      "The program keeps its own coefficient table (the chart and scale numbers of the culvert "
      "windows select a row of it). In three places it differs from HDS-5 (3rd ed.) Table A.1:\n\n"
      "| Chart, scale | Entrance | Program | HDS-5 Table A.1 | Effect on the headwater |\n"
      "|---|---|---|---|---|\n"
      "| chart 1 scale 2 | concrete pipe, groove end with headwall | K 0.0078 | K 0.0018 | "
      "K enters the unsubmerged form only (Q/AD^0.5 ≤ 3.5, and the transition up to 4.0). "
      "There the program's headwater is higher by D·0.006·(Q/AD^0.5)²: up to 0.074·D at the "
      "limit 3.5 (0.37 ft for a 5 ft pipe), on the safe side. Submerged inlets are not "
      "affected. |\n"
      "| chart 8 scale 1 | box, 30° to 75° wingwall flares | c 0.0385 | c 0.0347 | c enters the "
      "submerged form only (Q/AD^0.5 ≥ 4.0, and the transition from 3.5). The program's headwater "
      "is higher by D·0.0038·(Q/AD^0.5)²: 0.061·D at 4.0 (0.30 ft for a 5 ft rise), more at "
      "higher flows; on the safe side. |\n"
      "| chart 11 scales 1 and 3 | box, ¾-in chamfers, 45° and 15° skewed headwall | Y 0.68 "
      "(scale 1), 0.73 (scale 3) | Y 0.73 (45°), 0.68 (15°) | The submerged constants Y of the "
      "two skews are exchanged. A submerged 45° skewed inlet gets a headwater 0.05·D lower than "
      "HDS-5 (0.25 ft for a 5 ft rise, on the unsafe side); a 15° skewed inlet 0.05·D higher. |\n";
  return doc;
}

}  // namespace zvr
