// Outlet-control headwater of pipe and box culverts. The steps are tried in order;
// the first that applies gives the result.
#include "culverts/outlet_control.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "culverts/box_barrel.h"
#include "culverts/culvert_math.h"
#include "culverts/pipe_barrel.h"
#include "foundation/log.h"

namespace zvr {

namespace {
using culvert_detail::Sqr;
using culvert_detail::TraceBool;

constexpr double kNoFlow = 0.001;      // cfs or cu m/s
constexpr double kHorizontal = 0.0001;  // ft/ft

// A tailwater this close to normal depth is uniform flow (case 2). Normal depth itself is
// found only to 0.001 (ft or m), so a closer tailwater cannot be told from it; the same
// value at every number of decimals shown.
constexpr double kUniformFlowTolerance = 0.001;

// A steep barrel carries the flow at uniform depth below critical depth. A normal depth
// of d means the barrel cannot carry it at uniform depth: it flows full, which is mild
// (case 3 from dc = d then fills the barrel at the outlet).
bool IsSteep(double dc, double yn, double d) { return dc >= yn && yn < d; }

// The length from the outlet over which a barrel with a submerged outlet (tw >= d) flows
// full: up to where the full-flow grade line, rising from the tailwater at the friction
// slope sf, meets the crown, rising from d at the barrel slope s. The whole length l when
// they meet at or beyond the inlet, or never (a level barrel, or sf >= s).
double FullLengthFromOutlet(double tw, double d, double s, double sf, double l) {
  if (std::fabs(s) < kHorizontal || sf >= s) return l;
  const double x = (tw - d) / (s - sf);
  return x < l ? x : l;
}

// The entrance loss coefficient on a steep barrel (rise d) whose backwater profile from
// the tailwater reaches the inlet part full at depthAtInlet, above critical depth. At
// critical depth the entrance works as under inlet control, whose equation already holds
// the entrance's losses: the coefficient there is no larger than that equation implies,
// its headwater inletHeadwater over the critical energy dc + Hvc in critical velocity
// heads, so the two controls meet where the profile reaches critical depth. It returns to
// ke with the square of the depth's share of the way from dc to the crown: slowly near dc,
// where the entrance still flows as at critical depth, and at the crown it is ke, so the
// part-full heads meet the full barrel's.
double SteepEntranceLoss(double ke, double inletHeadwater, const CriticalFlow& critical,
                         double d, double depthAtInlet) {
  const double dc = critical.Depth, hvc = critical.VelocityHead;
  if (!(hvc > 0) || !(d > dc)) return ke;
  const double atCritical = std::min(ke, std::max(0.0, (inletHeadwater - (dc + hvc)) / hvc));
  const double towardsFull = std::clamp((depthAtInlet - dc) / (d - dc), 0.0, 1.0);
  return atCritical + (ke - atCritical) * towardsFull * towardsFull;
}

// A steep barrel's profile from the tailwater that ends at critical depth dc, or steps past
// it in one step to the normal depth below, has reached dc inside the barrel: the flow
// jumps there and enters the barrel at dc.
bool ReachesCriticalDepth(double depthAtInlet, double dc) { return depthAtInlet <= dc; }

// The pipe's trace lines: label, then a real right-aligned in 15 with 4 decimals.
struct OCTrace {
  bool on = DebugModuleOn(2, "PIPEOCHEADWATER");
  void Line(const std::string& text) const {
    if (on) WriteDebugLine(text);
  }
  void Value(const std::string& label, double x) const {
    if (on) WriteDebugLine(label + culvert_detail::TraceReal(x, 15, 4));
  }
  void Text(const std::string& label, const std::string& text) const {
    if (on) WriteDebugLine(label + text);
  }
};
}  // namespace

OutletControlResult PipeOutletControl(TStructure& st, double elo, double eli, double s, double l,
                                      double n, double ke, double d, double tw, double q,
                                      double inletHeadwater, TDetailRow* detail) {
  const OCTrace trace;
  const double twe = tw + elo;
  PipeBackwaterResult bw;  // PortionFull false, SumOfLength 0
  OutletControlResult result;
  double& entranceLoss = result.EntranceLoss;  // of the heads at the inlet in the final step
  entranceLoss = ke;
  double& hwo = result.Headwater;
  trace.Line(" --PipeOCHeadWater-->");
  trace.Value(" FLRate=", q);
  trace.Value(" TailWaterDepth=", tw);
  trace.Value(" Slope=", s);
  trace.Value(" ManN=", n);
  trace.Value(" OutHgt=", d);
  trace.Value(" OutWid=", d);
  trace.Value(" TailWaterElev=", twe);
  trace.Value(" DnStreamInvElev(Exterior)=", elo);
  trace.Value(" UpStreamInvElev(Interior)=", eli);
  trace.Line(" -----------------------------------");

  // Step 0: no flow.
  if (std::fabs(q) < kNoFlow) {
    hwo = twe - eli;
    if (hwo < 0) hwo = 0;
    result.DepthAtInlet = hwo;
    trace.Line(" Step0 -- (OCHW=" + culvert_detail::TraceReal(hwo, 15, 4) + ")");
    return result;
  }

  // The barrel flows full over its whole length (steps 1 and 2), its grade line at the
  // outlet at outletHead above the downstream invert; marker names the step in the trace.
  auto fullBarrel = [&](const char* marker, double outletHead) {
    const double h = PipeFullFlowHead(st.Units, false, n, ke, l, d, 0, q, detail);
    const double outletElevation = outletHead + elo;
    hwo = outletElevation + h - eli;
    result.DepthAtInlet = d;
    if (detail) detail->HW[10] = h;
    trace.Line(marker);
    trace.Value("   HeadwaterFull=", h);
    trace.Value("   OCHW=", hwo);
    return result;
  };

  if (tw >= d) {
    // Step 1: submerged outlet. The barrel flows full from the outlet up to where its
    // grade line meets the crown; upstream of that point the flow is part full, a profile
    // from depth d there (profile case 1, depths falling towards yn).
    const double sf = FullFlowFrictionSlope(st.Units, n, PipeArea(d, d), d / 4, q);
    const double fullLength = FullLengthFromOutlet(tw, d, s, sf, l);
    if (fullLength >= l) return fullBarrel(" Step 1", tw);
    const double yn = PipeNormalDepth(st, d, s, n, q);
    const CriticalFlow critical = PipeCriticalDepth(st.Units, d, n, q);
    const double dc = critical.Depth;
    trace.Line(" Step 1");
    trace.Value("   NormalDepth=", yn);
    trace.Value("   CriticalDepth=", dc);
    trace.Value("   SumOfLength=", fullLength);
    bw = PipeBackwater(st.Units, 1, n, ke, d, l - fullLength, s, dc, yn, q, d, detail);
    if (detail) detail->FullFlag = 0.0;  // full only downstream of that point
    trace.Value("   DepthAtInlet=", bw.DepthAtInlet);
    if (IsSteep(dc, yn, d)) {
      if (ReachesCriticalDepth(bw.DepthAtInlet, dc)) {  // supercritical at the inlet
        result.DepthAtInlet = dc;
        trace.Value("   OCHW=", 0);
        return result;
      }
      entranceLoss = SteepEntranceLoss(ke, inletHeadwater, critical, d, bw.DepthAtInlet);
    }
  } else if (std::fabs(s) < kHorizontal) {
    // Step 2: horizontal barrel; normal depth is taken as the diameter.
    const double yn = d;
    const CriticalFlow critical = PipeCriticalDepth(st.Units, d, n, q);
    const double dc = critical.Depth;
    const double depthAtOutlet = tw > dc ? tw : dc;
    trace.Line(" STEP 2");
    trace.Value("   NormDepth=", yn);
    trace.Value("   CriticalDepth=", dc);
    trace.Value("   DepthAtOutlet=", depthAtOutlet);
    // Critical depth at the crown: the outlet flows full, its grade line at the crown.
    if (depthAtOutlet >= d) return fullBarrel("   --FullFlow", d);
    bw = PipeBackwater(st.Units, 3, n, ke, d, l, s, dc, yn, q, depthAtOutlet, detail);
    trace.Line("   --BackWater");
    trace.Value("   DepthAtInlet=", bw.DepthAtInlet);
    trace.Text("   PartFull=", TraceBool(bw.PortionFull));
    trace.Value("   SumOfLenth=", bw.SumOfLength);
  } else {
    // Step 3: sloping barrel.
    const double yn = PipeNormalDepth(st, d, s, n, q);
    const CriticalFlow critical = PipeCriticalDepth(st.Units, d, n, q);
    const double dc = critical.Depth;
    trace.Line(" Step 3");
    trace.Value("   NormalDepth=", yn);
    trace.Value("   CriticalDepth=", dc);
    trace.Value("   CriticalSlop=", critical.Slope);
    trace.Value("   CriticalVelHead=", critical.VelocityHead);
    if (IsSteep(dc, yn, d)) {
      trace.Line(" Step 3.1");
      if (tw > dc) {
        bw = PipeBackwater(st.Units, 1, n, ke, d, l, s, dc, yn, q, tw, detail);
        trace.Value("   DepthAtOutlet=", tw);
        trace.Value("   DepthAtInlet=", bw.DepthAtInlet);
        if (ReachesCriticalDepth(bw.DepthAtInlet, dc)) {  // inlet control decides
          result.DepthAtInlet = dc;
          trace.Value("   OCHW=", 0);
          return result;
        }
        entranceLoss = SteepEntranceLoss(ke, inletHeadwater, critical, d, bw.DepthAtInlet);
      } else {
        result.DepthAtInlet = dc;
        trace.Value("   DepthAtOutlet=", tw);
        trace.Value("   DepthAtInlet=", result.DepthAtInlet);
        trace.Value("   OCHW=", 0);
        return result;
      }
    } else {
      // Mild barrel. A normal depth at the crown is no uniform flow: the barrel cannot
      // carry the flow part full, and the profile from the tailwater fills it (case 3).
      trace.Line("   --SubCritical");
      int profileCase = 0;
      double depthAtOutlet = 0;
      if (tw > yn) {
        profileCase = 1;
        trace.Line("     ICase=1 -- BackWater");
        depthAtOutlet = tw;
        bw = PipeBackwater(st.Units, 1, n, ke, d, l, s, dc, yn, q, depthAtOutlet, detail);
      } else if (yn < d && std::fabs(yn - tw) <= kUniformFlowTolerance) {
        profileCase = 2;
        trace.Line("     ICase=2");
        depthAtOutlet = tw;
        bw.DepthAtInlet = tw;
      } else {
        profileCase = 3;
        trace.Line("     ICase=3 -- BackWater");
        depthAtOutlet = tw <= dc ? dc : tw;
        bw = PipeBackwater(st.Units, 3, n, ke, d, l, s, dc, yn, q, depthAtOutlet, detail);
      }
      trace.Text("     iCase=", std::to_string(profileCase));
      trace.Value("     DepthAtOutlet=", depthAtOutlet);
      trace.Value("     DepthAtInlet=", bw.DepthAtInlet);
    }
  }

  // Final step: a full upstream part, or the heads at the inlet.
  trace.Line("  -- Step 3");
  result.DepthAtInlet = bw.DepthAtInlet;
  result.StepLimitReached = bw.StepLimitReached;
  if (bw.PortionFull) {
    const double crown = d + elo + (bw.SumOfLength / l) * (eli - elo);
    hwo = bw.HeadwaterFull + crown - eli;
    if (detail) detail->HW[10] = bw.HeadwaterFull;
    trace.Text("     PartFull=", TraceBool(bw.PortionFull));
    trace.Value("     SumOfLength=", bw.SumOfLength);
    trace.Value("     HeadwaterFull=", bw.HeadwaterFull);
    trace.Value("     HeadWElevFull=", crown);
  } else {
    const double a = PipeArea(d, bw.DepthAtInlet);
    const double v = a > 0 ? q / a : 0;
    const double hv = Sqr(v) / TwoG(st.Units);
    hwo = bw.DepthAtInlet + (1 + entranceLoss) * hv;
    trace.Text("     PartFull=", TraceBool(bw.PortionFull));
    trace.Value("     DepthAtInlet=", bw.DepthAtInlet);
  }
  trace.Value("     OCHW=", hwo);
  return result;
}

OutletControlResult BoxOutletControl(TStructure& st, double elo, double eli, double s, double l,
                                     double n, double ke, double rise, double span, double tw,
                                     double q, double inletHeadwater) {
  const double d = rise;
  const double twe = tw + elo;
  PipeBackwaterResult bw;  // PortionFull false, SumOfLength 0
  OutletControlResult result;
  double& entranceLoss = result.EntranceLoss;  // of the heads at the inlet in the final step
  entranceLoss = ke;

  // Step 0: no flow.
  if (std::fabs(q) < kNoFlow) {
    const double hwo = twe - eli;
    result.Headwater = hwo < 0 ? 0 : hwo;
    result.DepthAtInlet = result.Headwater;
    return result;
  }

  // The whole barrel flows full, its grade line at the outlet at outletHead.
  auto fullBarrel = [&](double outletHead) {
    const double outletElevation = outletHead + elo;
    result.Headwater = outletElevation + BoxFullFlowHead(st.Units, false, n, ke, l, d, span, 0, q) - eli;
    result.DepthAtInlet = d;
    return result;
  };

  if (tw >= d) {
    // Step 1: submerged outlet, full up to where the grade line meets the crown (as the pipe).
    const double area = d * span;
    const double sf = FullFlowFrictionSlope(st.Units, n, area, area / (2 * d + 2 * span), q);
    const double fullLength = FullLengthFromOutlet(tw, d, s, sf, l);
    if (fullLength >= l) return fullBarrel(tw);
    const double yn = BoxNormalDepth(st, d, span, s, n, q);
    const CriticalFlow critical = BoxCriticalDepth(st.Units, d, span, n, q);
    const double dc = critical.Depth;
    bw = BoxBackwater(st.Units, 1, n, ke, d, span, l - fullLength, s, dc, yn, q, d);
    if (IsSteep(dc, yn, d)) {
      if (ReachesCriticalDepth(bw.DepthAtInlet, dc)) {  // supercritical at the inlet
        result.DepthAtInlet = dc;
        return result;
      }
      entranceLoss = SteepEntranceLoss(ke, inletHeadwater, critical, d, bw.DepthAtInlet);
    }
  } else if (std::fabs(s) < kHorizontal) {
    // Step 2: horizontal barrel; normal depth is taken as the rise.
    const double yn = d;
    const double dc = BoxCriticalDepth(st.Units, d, span, n, q).Depth;
    const double depthAtOutlet = tw > dc ? tw : dc;
    // Critical depth at the crown: the outlet flows full, its grade line at the crown.
    if (depthAtOutlet >= d) return fullBarrel(d);
    bw = BoxBackwater(st.Units, 3, n, ke, d, span, l, s, dc, yn, q, depthAtOutlet);
  } else {
    // Step 3: sloping barrel.
    const double yn = BoxNormalDepth(st, d, span, s, n, q);
    const CriticalFlow critical = BoxCriticalDepth(st.Units, d, span, n, q);
    const double dc = critical.Depth;
    if (IsSteep(dc, yn, d)) {
      result.DepthAtInlet = dc;
      if (tw <= dc) return result;
      bw = BoxBackwater(st.Units, 1, n, ke, d, span, l, s, dc, yn, q, tw);
      if (ReachesCriticalDepth(bw.DepthAtInlet, dc)) return result;
      entranceLoss = SteepEntranceLoss(ke, inletHeadwater, critical, d, bw.DepthAtInlet);
    } else if (tw > yn) {
      bw = BoxBackwater(st.Units, 1, n, ke, d, span, l, s, dc, yn, q, tw);  // mild, case 1
    } else if (yn < d && std::fabs(yn - tw) <= kUniformFlowTolerance) {
      bw.DepthAtInlet = tw;  // mild, case 2: uniform flow (a normal depth at the rise is none)
    } else {
      bw = BoxBackwater(st.Units, 3, n, ke, d, span, l, s, dc, yn, q, tw <= dc ? dc : tw);  // mild, case 3
    }
  }

  // Final step: a full upstream part, or the heads at the inlet (no guard for a zero area).
  result.DepthAtInlet = bw.DepthAtInlet;
  result.StepLimitReached = bw.StepLimitReached;
  if (bw.PortionFull) {
    const double crown = d + elo + (bw.SumOfLength / l) * (eli - elo);
    result.Headwater = bw.HeadwaterFull + crown - eli;
    return result;
  }
  const double v = q / BoxArea(d, span, bw.DepthAtInlet);
  const double hv = Sqr(v) / TwoG(st.Units);
  result.Headwater = bw.DepthAtInlet + (1 + entranceLoss) * hv;
  return result;
}

double PipeOCHeadWater(TStructure& st, double elo, double eli, double s, double l, double n,
                       double ke, double d, double tw, double q, TDetailRow* detail) {
  return PipeOutletControl(st, elo, eli, s, l, n, ke, d, tw, q, kNoInletEquation, detail).Headwater;
}

double BoxOCHeadWater(TStructure& st, double elo, double eli, double s, double l, double n,
                      double ke, double rise, double span, double tw, double q) {
  return BoxOutletControl(st, elo, eli, s, l, n, ke, rise, span, tw, q, kNoInletEquation).Headwater;
}

}  // namespace zvr
