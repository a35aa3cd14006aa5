// Pipe culvert barrel flow: circular section geometry, normal and critical depth,
// the head loss of a barrel flowing full, and the backwater (direct-step) profile.
// Lengths in ft or m, flows in cfs or cu m/s, in the current unit system.
#pragma once

#include <functional>

#include "culverts/detail_table.h"
#include "foundation/structure.h"

namespace zvr {

// Section of a circular barrel of diameter d at depth y (full when y >= d).
double PipeTopWidth(double d, double y);
double PipeWettedPerimeter(double d, double y);
double PipeArea(double d, double y);
double PipeHydraulicRadius(double d, double y);
double PipeVelocity(double d, double y, double q);

struct PipeSection {
  double A = 0;  // flow area
  double P = 0;  // wetted perimeter
  double R = 0;  // hydraulic radius
  double T = 0;  // top width
};
PipeSection PipeSectionProperties(double d, double y);

// Normal depth by Manning's equation (bisection, 30 iterations at most). A search that
// does not converge adds the two warning lines to the notes of s. d when the pipe
// cannot carry q at uniform depth. A slope s <= 0 is a floating-point fault.
double PipeNormalDepth(TStructure& st, double d, double s, double n, double q);

// Critical flow of a barrel (shared by pipe and box).
struct CriticalFlow {
  double Slope = 0;         // critical slope, ft/ft
  double VelocityHead = 0;  // Hvc
  double Depth = 0;         // dc
};
CriticalFlow PipeCriticalDepth(TUnitSystem units, double d, double n, double q);

// Head of the barrel flowing full over length l - sumOfLength: velocity head (the exit
// loss), entrance and friction loss, also when partFull (only the upstream part flows
// full: the velocity head of the full flow is carried to the inlet like the losses).
// partFull reaches only the trace and the detail table's flag. Hands its values to
// detail when given.
double PipeFullFlowHead(TUnitSystem units, bool partFull, double n, double ke, double l, double d,
                        double sumOfLength, double q, TDetailRow* detail = nullptr);

// Outputs of the backwater profile.
struct PipeBackwaterResult {
  double DepthAtInlet = 0;   // water depth at the upstream end of the barrel
  bool PortionFull = false;  // the surface reached the crown: the upstream part flows full
  double SumOfLength = 0;    // length of the computed steps, from the outlet
  double HeadwaterFull = 0;  // loss of the full part; set only when PortionFull
  bool StepLimitReached = false;  // stopped after kBackwaterStepLimit steps, short of the
                                  // inlet and of its limit depth: DepthAtInlet is the depth reached
};

// Steps of a profile. Within its first 100 steps a profile that reaches the inlet or its
// limit depth (normal depth, critical depth or the crown) ends as it always has; a longer
// barrel goes on at the same step. 2000 steps of at most 0.05 ft span 100 ft of depth,
// more than the rise of any culvert barrel built, so the limit stops only a profile
// through a barrel no culvert has.
inline constexpr int kBackwaterStepLimit = 2000;

// Friction slope of a barrel of full area a and hydraulic radius r flowing full with q.
double FullFlowFrictionSlope(TUnitSystem units, double n, double a, double r, double q);

// Direct-step profile from the outlet towards the inlet, starting at startDepth.
// profileCase 1: depths fall towards yn going upstream; 3: they rise towards yn.
PipeBackwaterResult PipeBackwater(TUnitSystem units, int profileCase, double n, double ke, double d, double l,
                                  double s, double dc, double yn, double q, double startDepth,
                                  TDetailRow* detail = nullptr);

// Backwater step limits of the current unit system (0.01 and 0.05 ft).
double BackwaterStepLower(TUnitSystem units);
double BackwaterStepUpper(TUnitSystem units);

// What the backwater profile needs of a barrel section at a depth.
struct BackwaterSection {
  double A = 0;  // flow area
  double R = 0;  // hydraulic radius
};

// The direct-step profile of PipeBackwater and BoxBackwater, for a barrel of rise d whose
// section at a depth is sectionAt(depth). At the crown it stops with PortionFull set and
// leaves HeadwaterFull to the caller: the full-flow head of the barrel's section.
PipeBackwaterResult DirectStepBackwater(TUnitSystem units, int profileCase, double n, double d, double l, double s,
                                        double dc, double yn, double q, double startDepth,
                                        const std::function<BackwaterSection(double)>& sectionAt);

}  // namespace zvr
