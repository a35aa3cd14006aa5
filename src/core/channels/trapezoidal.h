// Trapezoidal channel: section geometry as functions of the flow depth, the normal-
// and critical-depth solvers, and the two single-result computations of the window.
#pragma once

#include "foundation/structure.h"

namespace zvr {

// Section functions. y flow depth, B bottom width (ft or m), zL and zR side slopes
// (horizontal/vertical, 0 a vertical wall), Q flow rate (cfs or cu m/s).
double TrapTopWidth(double y, double B, double zL, double zR);         // T
double TrapArea(double y, double B, double zL, double zR);             // A = y·(B + T)/2
double TrapWettedPerimeter(double y, double B, double zL, double zR);  // P
double TrapHydraulicRadius(double y, double B, double zL, double zR);  // A/P
double TrapVelocity(double y, double Q, double B, double zL, double zR);      // Q/A
double TrapVelocityHead(TUnitSystem units, double y, double Q, double B, double zL, double zR);  // V²/2g
double TrapEnergyHead(TUnitSystem units, double y, double Q, double B, double zL, double zR);    // y + V²/2g
double TrapFroude(TUnitSystem units, double y, double Q, double B, double zL, double zR);

// The solvers give up after this many passes. Inputs within the field bounds that
// converge need at most about 130 (Newton's first step can overshoot far); the rest
// never converge, as the 0.001 stopping distance can lie below the spacing of doubles.
inline constexpr int kTrapIterationLimit = 1000;

// Normal depth by Manning's equation (S bottom slope, n Manning's n). Throws ZvrError
// on a floating-point fault or when the iteration does not converge.
double TrapSolveNormalDepth(TUnitSystem units, double Q, double S, double n, double B, double zL, double zR);
// Critical depth (Froude number 1); Sc receives the critical slope. Throws as above.
double TrapSolveCriticalDepth(TUnitSystem units, double Q, double n, double B, double zL, double zR, double& Sc);

// Computations of the window's pages on the record: inputs from slots 1 to 6
// (Q, S, n, zL, zR, B), results in row 1 of the result table, notes in the record.
void Trap_NormalDepth(TStructure& s);
void Trap_CriticalDepth(TStructure& s);

}  // namespace zvr
