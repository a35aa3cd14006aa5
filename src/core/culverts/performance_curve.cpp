// Pipe and box performance-curve drivers.
#include "culverts/performance_curve.h"

#include <cmath>
#include <optional>
#include <string>

#include "culverts/box_barrel.h"
#include "culverts/culvert_layout.h"
#include "culverts/culvert_math.h"
#include "culverts/curve_rules.h"
#include "culverts/detail_table.h"
#include "culverts/inlet_control.h"
#include "culverts/outlet_control.h"
#include "culverts/pipe_barrel.h"
#include "foundation/errors.h"
#include "foundation/log.h"

namespace zvr {

namespace {

void StartCurve() {
  WriteLogLine("Culvert Performance Curve Computation (" + CurrentTimeText() + ")");
  ClearFloatingPointFaults();
}

void TraceStep(const char* text) {
  if (DebugModuleOn(-1, "*")) WriteDebugLine(text);
}

void ReportCurveFault(TStructure& s, const std::exception& error, const char* place) {
  ReportError(error, TMsgType::Warning, place, "Headwater Computation", false);
  AddErrorNote(s, error.what());
}

// The barrel slope, divided before the CheckFloatingPoint that follows it: the optimizer
// does not know that the check reads the floating-point flags and would otherwise move the
// division past it, so that a zero length faulted only inside the first row. The volatile
// store keeps the order.
double BarrelSlope(double eli, double elo, double l) {
  volatile double slope = (eli - elo) / l;
  return slope;
}

// The notes that speak for the whole table: each is added once, at the first row it
// concerns, so that a fault further down keeps it.
struct TCurveNotes {
  bool negativeFlow = false;
  bool belowInletForms = false;

  // The row of a negative flow is not computed and keeps its cleared values.
  void NegativeFlow(TStructure& s) {
    if (negativeFlow) return;
    negativeFlow = true;
    AddWarningNote(s, "negative flow rates are not computed");
  }

  // An inlet passes no flow with less than the critical specific energy hc = dc + Hvc
  // above its invert; where a form gives less, the flow lies below the forms' range.
  double InletHeadwater(TStructure& s, double formHeadwater, double hc) {
    if (formHeadwater < hc && !belowInletForms) {
      belowInletForms = true;
      AddWarningNote(s, "Flow rate below the range of the inlet control equations");
      AddNote(s, "    HW Inlet Ctrl taken as critical depth + critical velocity head");
    }
    return InletHeadwaterFloor(formHeadwater, hc);
  }
};

// The note of a row whose barrel profile stopped at its step limit short of the inlet.
void WarnProfileStepLimit(TStructure& s, int row) {
  AddWarningNote(s, "row " + std::to_string(row) +
                        ": the water surface in the barrel was not traced to the inlet in " +
                        std::to_string(kBackwaterStepLimit) +
                        " steps; the depth reached is taken at the inlet");
}

// Every value of a row is checked before it is stored.
void StoreResults(TStructure& s, int i, double hwi, double hwo, double yn, double dc,
                  double depthAtOutlet, double velocity) {
  CheckFloatingPoint();
  const double values[] = {hwi, hwo, yn, dc, depthAtOutlet, velocity};
  for (double v : values) CheckedValue(v);
  s.Table[kColHWInlet][i] = hwi;
  s.Table[kColHWOutlet][i] = hwo;
  s.Table[kColNormalDepth][i] = yn;
  s.Table[kColCriticalDepth][i] = dc;
  s.Table[kColDepthAtOutlet][i] = depthAtOutlet;
  s.Table[kColOutletVelocity][i] = velocity;
}

// The row of no flow: both headwaters at the still water (an elevation in debug mode), no
// depths but the outlet's, no velocity. Returns that headwater.
double StoreNoFlowRow(TStructure& s, int i, double elo, double eli, double tw, double d) {
  const double hw = NoFlowHeadwater(elo, eli, tw) + (DebugOn(0) ? eli : 0);
  StoreResults(s, i, hw, hw, 0, 0, NoFlowOutletDepth(tw, d), 0);
  return hw;
}
}  // namespace

void Pipe_HeadWater(TStructure& s) {
  StartCurve();
  try {
    const TCulvertInputs in = ReadCulvertInputs(s, TStructureKind::Pipe);
    const double d = in.d;
    const int chart = in.chart;
    const int scale = in.scale;
    const double n = in.n;
    const double ke = in.ke;
    const double l = in.l;
    const double elo = in.elo;
    const double eli = in.eli;
    const double q0 = in.q0;
    const double dq = in.dq;
    const int increments = in.increments;
    const double tw0 = in.tw0;
    const double dtw = in.dtw;
    const double slope = BarrelSlope(eli, elo, l);
    // The old results go before a fault of the slope (zero length) is reported.
    ClearResultTable(s);
    s.ComputationNotes.clear();
    CheckFloatingPoint();

    std::optional<TDetailFiles> files;
    if (DetailTableOn()) files.emplace();
    TDetailRow detail;
    TDetailRow* row = files ? &detail : nullptr;
    const double k = ManningK(s.Units);

    // The row's detail values; hwi and hwo as the table holds them.
    const auto writeDetail = [&](double q, double tw, double hwi, double hwo, double yn,
                                 double dc, bool inletControl) {
      detail.HW[0] = q;
      detail.HW[1] = hwi / d;
      detail.HW[2] = hwi;
      detail.HW[3] = 0;
      detail.HW[4] = hwi + eli;
      detail.HW[5] = tw;
      detail.HW[6] = dc;
      detail.HW[7] = (dc + d) / 2;
      detail.HW[8] = dc > (dc + d) / 2 ? dc : (dc + d) / 2;
      detail.HW[9] = ke;
      // HW[10], H: handed over by the outlet control
      detail.HW[11] = hwo + elo;
      detail.HW[12] = inletControl ? hwi : hwo;
      detail.HW[13] = inletControl
                          ? (k / n) * std::sqrt(slope) * POWER(PipeHydraulicRadius(d, yn), 2.0 / 3.0)
                          : q / PipeArea(d, d);
      files->WriteRow(detail, inletControl);
    };

    TCurveNotes notes;
    const int rows = CurveRowCount(increments);
    for (int i = 1; i <= rows; ++i) {
      detail.Reset();
      const double q = q0 + (i - 1) * dq;
      const double tw = tw0 + (i - 1) * dtw;
      s.Table[kColFlowRate][i] = q;
      s.Table[kColTailwater][i] = tw;
      const TFlow flow = FlowOf(q, q0, dq, i);
      if (flow == TFlow::Negative) {
        notes.NegativeFlow(s);
        if (files) {  // only the inputs of the row
          detail.HW[0] = q;
          detail.HW[5] = tw;
          files->WriteRow(detail, false);
        }
        continue;
      }
      if (flow == TFlow::None) {
        const double hw = StoreNoFlowRow(s, i, elo, eli, tw, d);
        if (files) writeDetail(q, tw, hw, hw, 0, 0, false);
        continue;
      }

      TraceStep("  Critical Depth");
      const CriticalFlow critical = PipeCriticalDepth(s.Units, d, n, q);
      const double dc = critical.Depth;
      double hwi = PipeICHeadWater(s.Units, chart, scale, critical.VelocityHead, dc, d, slope, q);
      hwi = notes.InletHeadwater(s, hwi, dc + critical.VelocityHead);
      TraceStep("  IC HeadWater");
      const OutletControlResult outlet =
          PipeOutletControl(s, elo, eli, slope, l, n, ke, d, tw, q, hwi, row);
      double hwo = outlet.Headwater;
      if (outlet.StepLimitReached) WarnProfileStepLimit(s, i);
      TraceStep("  OC HeadWater");
      if (DebugOn(0)) {  // debug mode shows elevations
        hwi = hwi + eli;
        hwo = hwo + eli;
      }
      const double yn = PipeNormalDepth(s, d, slope, n, q);
      TraceStep("  Normal Depth");
      const bool inletControl = hwi > hwo;
      const double depthAtOutlet = OutletDepth(inletControl, yn, dc, tw, d);
      const double velocity = PipeVelocity(d, depthAtOutlet, q);
      TraceStep("  Flow Velocity");
      StoreResults(s, i, hwi, hwo, yn, dc, depthAtOutlet, velocity);

      if (files) writeDetail(q, tw, hwi, hwo, yn, dc, inletControl);
    }
    if (files) files->WriteLegends();
  } catch (const std::exception& error) {
    ReportCurveFault(s, error, "Pipe_HeadWater");
  }
}

void Box_HeadWater(TStructure& s) {
  StartCurve();
  try {
    const TCulvertInputs in = ReadCulvertInputs(s, TStructureKind::Box);
    const double b = in.b;
    const double d = in.d;
    const int chart = in.chart;
    const int scale = in.scale;
    const double n = in.n;
    const double ke = in.ke;
    const double l = in.l;
    const double elo = in.elo;
    const double eli = in.eli;
    const double q0 = in.q0;
    const double dq = in.dq;
    const int increments = in.increments;
    const double tw0 = in.tw0;
    const double dtw = in.dtw;
    const double slope = BarrelSlope(eli, elo, l);
    ClearResultTable(s);
    s.ComputationNotes.clear();
    CheckFloatingPoint();

    if (DebugTraceOn(0)) WriteDebugLine("------------- HeadWater -------------");
    TCurveNotes notes;
    const int rows = CurveRowCount(increments);
    for (int i = 1; i <= rows; ++i) {
      const double q = q0 + (i - 1) * dq;
      const double tw = tw0 + (i - 1) * dtw;
      s.Table[kColFlowRate][i] = q;
      s.Table[kColTailwater][i] = tw;
      const TFlow flow = FlowOf(q, q0, dq, i);
      if (flow == TFlow::Negative) {
        notes.NegativeFlow(s);
        continue;
      }
      if (flow == TFlow::None) {
        StoreNoFlowRow(s, i, elo, eli, tw, d);
        continue;
      }

      const CriticalFlow critical = BoxCriticalDepth(s.Units, d, b, n, q);
      const double dc = critical.Depth;
      double hwi = BoxICHeadWater(s.Units, chart, scale, critical.VelocityHead, dc, d, b, slope, q);
      hwi = notes.InletHeadwater(s, hwi, BoxLeastEnergy(s.Units, d, b, q, critical));
      const OutletControlResult outlet =
          BoxOutletControl(s, elo, eli, slope, l, n, ke, d, b, tw, q, hwi);
      double hwo = outlet.Headwater;
      if (outlet.StepLimitReached) WarnProfileStepLimit(s, i);
      if (DebugOn(0)) {  // debug mode shows elevations
        hwi = hwi + eli;
        hwo = hwo + eli;
      }
      const double yn = BoxNormalDepth(s, d, b, slope, n, q);
      const double depthAtOutlet = OutletDepth(hwi > hwo, yn, dc, tw, d);
      const double velocity = q / BoxArea(d, b, depthAtOutlet);
      StoreResults(s, i, hwi, hwo, yn, dc, depthAtOutlet, velocity);
    }
    if (DebugTraceOn(0)) WriteDebugLine("---------------------------------------");
  } catch (const std::exception& error) {
    ReportCurveFault(s, error, "Box_HeadWater");
  }
}

bool CurveRowComputed(const TStructure& s, TStructureKind kind, int i) {
  const bool isPipe = kind == TStructureKind::Pipe;
  const double q0 = s.Inputs[isPipe ? pipe::kStartFlow : box::kStartFlow].Value;
  const double dq = s.Inputs[isPipe ? pipe::kFlowIncrement : box::kFlowIncrement].Value;
  return FlowOf(s.Table[kColFlowRate][static_cast<std::size_t>(i)], q0, dq, i) != TFlow::Negative;
}

}  // namespace zvr
