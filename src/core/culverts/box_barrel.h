// Box culvert barrel flow: rectangular section of rise d and span b, normal depth
// (damped fixed-point iteration), critical depth (closed form), full-flow head and
// the backwater profile. Lengths in ft or m, flows in cfs or cu m/s.
#pragma once

#include "culverts/pipe_barrel.h"
#include "foundation/structure.h"

namespace zvr {

double BoxArea(double d, double b, double y);              // b·min(y, d)
double BoxWettedPerimeter(double d, double b, double y);   // 2·(d + b) when full, else b + 2·y
double BoxHydraulicRadius(double d, double b, double y);
double BoxVelocity(double d, double b, double y, double q);

struct BoxSection {
  double A = 0;  // flow area
  double P = 0;  // wetted perimeter
  double R = 0;  // hydraulic radius
};
BoxSection BoxSectionProperties(double d, double b, double y);

// Normal depth; d for a horizontal or adverse slope (s <= 0) and when the Manning depth
// exceeds the rise. 30 passes add the two warning lines to the notes of st.
double BoxNormalDepth(TStructure& st, double d, double b, double s, double n, double q);

// Critical depth (cut to the rise), critical velocity head and critical slope.
CriticalFlow BoxCriticalDepth(TUnitSystem units, double d, double b, double n, double q);

// As PipeFullFlowHead, for the box barrel.
double BoxFullFlowHead(TUnitSystem units, bool partFull, double n, double ke, double l, double d, double b,
                       double sumOfLength, double q);

// As PipeBackwater, for the box barrel.
PipeBackwaterResult BoxBackwater(TUnitSystem units, int profileCase, double n, double ke, double d, double b,
                                 double l, double s, double dc, double yn, double q,
                                 double startDepth);

}  // namespace zvr
