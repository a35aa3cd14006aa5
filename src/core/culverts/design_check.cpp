// The culvert design check: one barrel's governing headwater, the split of each total flow
// between the barrels and the road, and the notes of the check.
#include "culverts/design_check.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "channels/channel_layout.h"
#include "channels/trapezoidal.h"
#include "coefficients/hds5_coefficients.h"
#include "culverts/box_barrel.h"
#include "culverts/culvert_layout.h"
#include "culverts/culvert_math.h"
#include "culverts/curve_rules.h"
#include "culverts/outlet_control.h"
#include "culverts/performance_curve.h"
#include "culverts/pipe_barrel.h"
#include "foundation/errors.h"
#include "foundation/input_slots.h"
#include "foundation/log.h"
#include "foundation/text.h"
#include "foundation/units.h"

namespace zvr {

namespace {

// The culvert's inputs, its kind, unit system and barrel slope.
struct TCulvert {
  TCulvertInputs in;
  TUnitSystem units = TUnitSystem::English;
  bool box = false;
  double slope = 0;
};

TCulvert ReadCulvert(const TStructure& s, TStructureKind kind) {
  if (kind != TStructureKind::Pipe && kind != TStructureKind::Box)
    throw ZvrError("the design check is made for a pipe or a box culvert");
  TCulvert c;
  c.in = ReadCulvertInputs(s, kind);
  c.units = s.Units;
  c.box = kind == TStructureKind::Box;
  // Divided through a volatile store, so that a zero length faults here, before the rows
  // (the optimizer would otherwise move the division past the check of the flags).
  volatile double slope = (c.in.eli - c.in.elo) / c.in.l;
  c.slope = slope;
  CheckFloatingPoint();
  return c;
}

// One barrel at one flow and tailwater.
struct TBarrelState {
  double headwater = 0;  // governing headwater above the upstream invert
  double inlet = 0, outlet = 0;  // the inlet- and outlet-control headwaters
  bool inletControl = false;
  double velocity = 0;           // at the outlet
  double criticalDepth = 0, outletDepth = 0;
  bool belowInletForms = false;  // the inlet forms gave less than the least energy
  bool stepLimit = false;        // the barrel profile stopped at its step limit
};

// A notes condition met by some rows: said once, with the count and the first row's flow.
struct TRowNote {
  int rows = 0;
  double firstFlow = 0;
  double firstValue = 0;
  void Count(double flow, double value = 0) {
    if (rows++ == 0) {
      firstFlow = flow;
      firstValue = value;
    }
  }
};

std::string RowsText(int rows) { return std::to_string(rows) + (rows == 1 ? " row" : " rows"); }

std::string FlowText(double q, int dp) { return "Flow Rate = " + FormatNumber(q, dp); }

struct TDesignNotes {
  TRowNote crest, allowable, channel, submerged, unbalanced, stepLimit;
  std::string channelMessage;
  bool negativeFlow = false;
  bool belowInletForms = false;

  void Write(TStructure& s) const {
    const int dp = s.DecimalPlaces;
    if (negativeFlow) AddWarningNote(s, "negative flow rates are not computed");
    if (belowInletForms) {
      AddWarningNote(s, "Flow rate below the range of the inlet control equations");
      AddNote(s, "    HW Inlet Ctrl taken as critical depth + critical velocity head");
    }
    if (channel.rows > 0)
      AddWarningNote(s, "the tailwater channel cannot carry the flow in " + RowsText(channel.rows) +
                            ", first at " + FlowText(channel.firstFlow, dp) + " (" +
                            channelMessage + "); these rows are not computed");
    if (crest.rows > 0)
      AddWarningNote(s, "the headwater passes the road crest in " + RowsText(crest.rows) +
                            ", first at " + FlowText(crest.firstFlow, dp));
    if (allowable.rows > 0)
      AddWarningNote(s, "the allowable headwater elevation is exceeded in " +
                            RowsText(allowable.rows) + ", first at " +
                            FlowText(allowable.firstFlow, dp) + " by " +
                            FormatNumber(allowable.firstValue, dp));
    if (submerged.rows > 0)
      AddWarningNote(s, "a barrel flows under outlet control with a submerged outlet in " +
                            RowsText(submerged.rows) + ", first at " +
                            FlowText(submerged.firstFlow, dp));
    if (stepLimit.rows > 0)
      AddWarningNote(s, "the water surface in the barrel was not traced to the inlet in " +
                            std::to_string(kBackwaterStepLimit) + " steps in " +
                            RowsText(stepLimit.rows) + ", first at " +
                            FlowText(stepLimit.firstFlow, dp) +
                            "; the depth reached is taken at the inlet");
    if (unbalanced.rows > 0)
      AddWarningNote(
          s, "the barrels and the road do not carry the total flow at one headwater in " +
                 RowsText(unbalanced.rows) + ", first at " + FlowText(unbalanced.firstFlow, dp) +
                 ": the barrel's headwater jumps at the flow they share");
  }
};

// Everything a row needs besides its flow and tailwater.
struct TCheck {
  const TCulvert& c;
  const TDesignInputs& in;
  std::optional<InletCoefficients> hds5;  // set when the HDS-5 table has the chart and scale
  TStructure& scratch;                    // receives the notes of the barrel routines

  double InletHeadwater(double hvc, double dc, double q) const {
    const TCulvertInputs& k = c.in;
    if (!hds5) {
      return c.box ? BoxICHeadWater(c.units, k.chart, k.scale, hvc, dc, k.d, k.b, c.slope, q)
                   : PipeICHeadWater(c.units, k.chart, k.scale, hvc, dc, k.d, c.slope, q);
    }
    return InletFormsHeadwater(c.units, *hds5, c.box, k.chart, dc + hvc, k.d, k.b, c.slope, q);
  }

  // One barrel carrying q (> 0, or exactly 0 for still water) with the tailwater depth tw.
  // The rules of the performance curve, row for row, so that one barrel without a road
  // gives the curve's headwaters.
  TBarrelState Barrel(double q, double tw) {
    const TCulvertInputs& k = c.in;
    TBarrelState state;
    if (q == 0) {
      state.headwater = NoFlowHeadwater(k.elo, k.eli, tw);
      state.inlet = state.outlet = state.headwater;
      return state;
    }
    const CriticalFlow critical = c.box ? BoxCriticalDepth(c.units, k.d, k.b, k.n, q)
                                        : PipeCriticalDepth(c.units, k.d, k.n, q);
    const double dc = critical.Depth;
    const double formHeadwater = InletHeadwater(critical.VelocityHead, dc, q);
    const double least = c.box ? BoxLeastEnergy(c.units, k.d, k.b, q, critical)
                               : dc + critical.VelocityHead;
    state.belowInletForms = formHeadwater < least;
    const double hwi = InletHeadwaterFloor(formHeadwater, least);
    const OutletControlResult outlet =
        c.box ? BoxOutletControl(scratch, k.elo, k.eli, c.slope, k.l, k.n, k.ke, k.d, k.b, tw, q, hwi)
              : PipeOutletControl(scratch, k.elo, k.eli, c.slope, k.l, k.n, k.ke, k.d, tw, q, hwi);
    state.stepLimit = outlet.StepLimitReached;
    const double hwo = outlet.Headwater;
    const double yn = c.box ? BoxNormalDepth(scratch, k.d, k.b, c.slope, k.n, q)
                            : PipeNormalDepth(scratch, k.d, c.slope, k.n, q);
    state.inlet = hwi;
    state.outlet = hwo;
    state.inletControl = hwi > hwo;  // a tie is outlet control
    state.headwater = state.inletControl ? hwi : hwo;
    const double depth = OutletDepth(state.inletControl, yn, dc, tw, k.d);
    state.criticalDepth = dc;
    state.outletDepth = depth;
    state.velocity = c.box ? q / BoxArea(k.d, k.b, depth) : PipeVelocity(k.d, depth, q);
    CheckFloatingPoint();
    CheckedValue(state.headwater);
    CheckedValue(state.velocity);
    return state;
  }

  TRoadway Road() const {
    return {*in.RoadCrestElevation, in.RoadCrestLength, in.RoadSurface, in.WeirCoefficient};
  }
};

// The tailwater depth of row i from the channel: its normal depth at the row's total flow.
// The channel is in the culvert's unit system.
double ChannelTailwater(const TStructure& channel, double q) {
  const auto value = [&](int slot) { return channel.Inputs[static_cast<std::size_t>(slot)].Value; };
  return TrapSolveNormalDepth(channel.Units, q, value(trap::kBottomSlope), value(trap::kManningN),
                              value(trap::kBottomWidth), value(trap::kLeftSlope),
                              value(trap::kRightSlope));
}

void CheckInputs(const TDesignInputs& in) {
  if (in.Barrels < 1 || in.Barrels > kMaxBarrels)
    throw ZvrError("the number of barrels must be 1 to " + std::to_string(kMaxBarrels));
  if (in.RoadCrestElevation) {
    if (!(in.RoadCrestLength >= 0)) throw ZvrError("the road crest length must not be negative");
    if (!(in.WeirCoefficient >= 0)) throw ZvrError("the weir coefficient must not be negative");
  }
}

// Steps of the flow split: the bracket, the barrels' share of the total flow, closes from
// the total to below 1E-12 of it; the limit stops the loop whatever the numbers.
constexpr int kSplitSteps = 100;
constexpr double kSplitWidth = 1e-12;
constexpr double kSplitResidual = 1e-10;
// A split whose flows miss the total by more than this share of it is reported: a jump of
// the barrel's headwater curve at the shared flow leaves no balance there.
constexpr double kSplitBalance = 1e-6;

// The barrels' share x of one barrel's flow where n·x plus the road's flow at the barrel's
// headwater equals the total, with the tailwater depth tw. roadFlowAtQ: the road's flow at
// the headwater of q, the barrel's share of the total.
double SplitFlow(TCheck& check, const TRoadway& road, int n, double q, double total,
                 double roadFlowAtQ, double tw) {
  const TCulvert& c = check.c;
  const double twElevation = c.in.elo + tw;
  // At x = q the road adds flow; at x = 0 the water stands at the tailwater (or the invert)
  // and the road carries nothing over the submerged or dry crest, so the bracket holds a
  // root. The headwater curve need not rise with the flow on a steep barrel; a bracketing
  // search keeps a sign change inside the bracket whatever its shape.
  const auto excess = [&](double x, TBarrelState& at) {
    at = check.Barrel(x, tw);
    return CheckedValue(
        n * x + RoadwayFlow(c.units, road, c.in.eli + at.headwater, twElevation) - total);
  };
  // Regula falsi with the Anderson-Bjorck weighting: each step stays inside the
  // bracket, and a side kept twice in a row has its excess scaled down by how much
  // the moved side's fell (halved when it did not), so both sides close in: about
  // half the steps of bisection.
  TBarrelState at;
  double lo = 0;
  double hi = q;
  double fLo = excess(lo, at);
  double fHi = CheckedValue(n * q + roadFlowAtQ - total);
  int moved = 0;  // the side the last step moved: 1 high, -1 low
  double x = 0.5 * (lo + hi);
  for (int step = 0; step < kSplitSteps && hi - lo > kSplitWidth * q; ++step) {
    x = lo - fLo * (hi - lo) / (fHi - fLo);
    if (!(x > lo && x < hi)) x = 0.5 * (lo + hi);
    const double f = excess(x, at);
    if (std::fabs(f) <= kSplitResidual * total) break;
    if (f > 0) {
      if (moved == 1) {
        const double m = 1 - f / fHi;
        fLo *= m > 0 ? m : 0.5;
      }
      hi = x;
      fHi = f;
      moved = 1;
    } else {
      if (moved == -1) {
        const double m = 1 - f / fLo;
        fHi *= m > 0 ? m : 0.5;
      }
      lo = x;
      fLo = f;
      moved = -1;
    }
  }
  // Where the road's flow grows very steeply once it starts (a small barrel under a
  // long road), the weighted steps crawl along the flat side and stop short of the
  // balance; halving the bracket they leave still closes on it. A jump of the
  // barrel's headwater stays unbalanced.
  if (std::fabs(excess(x, at)) > kSplitBalance * total) {
    for (int step = 0; step < kSplitSteps && hi - lo > kSplitWidth * q; ++step) {
      x = 0.5 * (lo + hi);
      const double f = excess(x, at);
      if (std::fabs(f) <= kSplitResidual * total) break;
      (f > 0 ? hi : lo) = x;
    }
  }
  return x;
}

}  // namespace

TDesignCurves DesignCurves(const std::vector<TDesignRow>& rows, const TDesignInputs& inputs) {
  TDesignCurves curves;
  for (const TDesignRow& row : rows) {
    if (!row.Computed) continue;
    curves.TotalFlow.push_back(row.TotalFlow);
    curves.InletElevation.push_back(row.InletHeadwaterElevation);
    curves.OutletElevation.push_back(row.OutletHeadwaterElevation);
    curves.GoverningElevation.push_back(row.HeadwaterElevation);
  }
  curves.CrestElevation = inputs.RoadCrestElevation;
  curves.AllowableElevation = inputs.AllowableHeadwater;
  return curves;
}

std::vector<TDesignRow> Culvert_DesignCheck(TStructure& culvert, TStructureKind kind,
                                            const TDesignInputs& inputs,
                                            const TStructure* channel) {
  WriteLogLine("Culvert Design Check Computation (" + CurrentTimeText() + ")");
  ClearFloatingPointFaults();
  culvert.ComputationNotes.clear();
  std::vector<TDesignRow> rows;
  TDesignNotes notes;
  // The barrel routines' own notes (normal-depth warnings), each once.
  const auto takeNotes = [&](TStructure& from) {
    for (const std::string& note : from.ComputationNotes)
      if (std::find(culvert.ComputationNotes.begin(), culvert.ComputationNotes.end(), note) ==
          culvert.ComputationNotes.end())
        culvert.ComputationNotes.push_back(note);
    from.ComputationNotes.clear();
  };
  // In the culvert's units and decimals: the barrel routines compute and write notes in them.
  TStructure scratch;
  scratch.Units = culvert.Units;
  scratch.DecimalPlaces = culvert.DecimalPlaces;
  try {
    CheckInputs(inputs);
    const TCulvert c = ReadCulvert(culvert, kind);
    // Below the inlet the road would carry flow with the barrels dry.
    if (inputs.RoadCrestElevation && *inputs.RoadCrestElevation < c.in.eli)
      throw ZvrError("the road crest lies below the upstream invert");
    if (inputs.TailwaterSource == TTailwaterSource::Channel && channel == nullptr)
      throw ZvrError("the tailwater channel is missing");
    if (inputs.TailwaterSource == TTailwaterSource::Channel && channel->Units != culvert.Units)
      throw ZvrError("the tailwater channel is in another unit system than the culvert");
    TCheck check{c, inputs, std::nullopt, scratch};
    if (inputs.InletCoefficients == TInletCoefficientSource::Hds5Of2012) {
      check.hds5 = c.box ? Hds5BoxInletCoefficients(c.in.chart, c.in.scale)
                         : Hds5PipeInletCoefficients(c.in.chart, c.in.scale);
      if (!check.hds5)
        AddWarningNote(culvert, "HDS-5 (2012) gives no coefficients for chart " +
                                    std::to_string(c.in.chart) + " scale " + std::to_string(c.in.scale) +
                                    "; the program's coefficients are used");
    }
    const int n = inputs.Barrels;
    const int count = CurveRowCount(c.in.increments);
    rows.resize(static_cast<std::size_t>(count));
    for (int i = 1; i <= count; ++i)
      rows[static_cast<std::size_t>(i - 1)].TotalFlow = c.in.q0 + (i - 1) * c.in.dq;

    for (int i = 1; i <= count; ++i) {
      TDesignRow& row = rows[static_cast<std::size_t>(i - 1)];
      const double total = row.TotalFlow;
      const TFlow flow = FlowOf(total, c.in.q0, c.in.dq, i);
      if (flow == TFlow::Negative) {
        notes.negativeFlow = true;
        continue;
      }
      const double q = flow == TFlow::None ? 0 : total / n;  // one barrel's share

      double tw = c.in.tw0 + (i - 1) * c.in.dtw;
      if (inputs.TailwaterSource == TTailwaterSource::Channel) {
        tw = 0;  // no flow, no depth in the channel
        if (flow == TFlow::Flowing) {
          try {
            tw = CheckedValue(ChannelTailwater(*channel, total));
          } catch (const ZvrError& error) {
            ClearFloatingPointFaults();
            if (notes.channel.rows == 0) notes.channelMessage = error.what();
            notes.channel.Count(total);
            continue;
          }
        }
      }

      TBarrelState state = check.Barrel(q, tw);
      double barrelFlow = total;  // all of it, unless the road takes a share
      double roadFlow = 0;
      if (inputs.RoadCrestElevation) {
        const TRoadway road = check.Road();
        const double twElevation = c.in.elo + tw;
        roadFlow = RoadwayFlow(c.units, road, c.in.eli + state.headwater, twElevation);
        if (roadFlow > 0) {
          const double x = SplitFlow(check, road, n, q, total, roadFlow, tw);
          state = check.Barrel(x, tw);
          barrelFlow = n * x;
          roadFlow = RoadwayFlow(c.units, road, c.in.eli + state.headwater, twElevation);
          if (std::fabs(barrelFlow + roadFlow - total) > kSplitBalance * total)
            notes.unbalanced.Count(total);
        }
      }
      takeNotes(scratch);
      CheckFloatingPoint();

      row.BarrelFlow = CheckedValue(barrelFlow);
      row.RoadFlow = CheckedValue(roadFlow);
      row.Headwater = state.headwater;
      row.HeadwaterElevation = c.in.eli + state.headwater;
      row.HWD = CheckedValue(state.headwater / c.in.d);
      row.InletHeadwaterElevation = c.in.eli + state.inlet;
      row.OutletHeadwaterElevation = c.in.eli + state.outlet;
      row.TailwaterDepth = tw;
      row.OutletVelocity = state.velocity;
      row.CriticalDepth = state.criticalDepth;
      row.OutletDepth = state.outletDepth;
      row.Control = roadFlow > 0
                        ? TDesignControl::Roadway
                        : (state.inletControl ? TDesignControl::Inlet : TDesignControl::Outlet);
      row.Computed = true;
      if (inputs.RoadCrestElevation && row.HeadwaterElevation > *inputs.RoadCrestElevation)
        notes.crest.Count(total);
      if (inputs.AllowableHeadwater && row.HeadwaterElevation > *inputs.AllowableHeadwater) {
        row.AllowableExcess = row.HeadwaterElevation - *inputs.AllowableHeadwater;
        notes.allowable.Count(total, row.AllowableExcess);
      }
      if (q > 0 && !state.inletControl && tw >= c.in.d) notes.submerged.Count(total);
      if (state.belowInletForms) notes.belowInletForms = true;
      if (state.stepLimit) notes.stepLimit.Count(total);
    }
    notes.Write(culvert);
  } catch (const std::exception& error) {
    ClearFloatingPointFaults();
    takeNotes(scratch);
    notes.Write(culvert);  // what the rows before the error found
    ReportError(error, TMsgType::Warning, "Culvert_DesignCheck", "Design Check Computation", false);
    AddErrorNote(culvert, error.what());
  }
  return rows;
}

}  // namespace zvr
