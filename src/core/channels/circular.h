// Circular channel (a pipe flowing partly full): segment geometry as functions of the
// flow depth, the normal- and critical-depth bisections, and the two single-result
// computations of the window, with their crown and capacity checks.
#pragma once

#include <string>

#include "foundation/structure.h"

namespace zvr {

// Section functions. y flow depth and D diameter (ft or m), Q flow rate (cfs or cu m/s).
// From y >= D on the pipe counts as full: area π·r², perimeter π·D, top width 0.01.
double CircTopWidth(double y, double D);
double CircWettedPerimeter(double y, double D);
double CircArea(double y, double D);
double CircHydraulicRadius(double y, double D);         // A/P
double CircVelocity(double y, double Q, double D);      // Q/A
double CircVelocityHead(TUnitSystem units, double y, double Q, double D);  // V²/2g
double CircEnergyHead(TUnitSystem units, double y, double Q, double D);    // y + V²/2g
double CircFroude(TUnitSystem units, double y, double Q, double D);        // for y < D only

// Both bisections halve their step at most this many times.
inline constexpr int kCircHalvings = 30;

// Normal depth by Manning's equation, or 1.1·D when the pipe cannot carry Q at normal
// depth. Adds the two "30 iterations" warning notes to s when the halvings run out, and
// a nearly-full warning for a depth above 0.95·D and below D.
// Throws ZvrError on a floating-point fault.
double CircSolveNormalDepth(TStructure& s, double Q, double S, double n, double D);
// Critical depth; warnings and faults as above.
double CircSolveCriticalDepth(TStructure& s, double Q, double D);

// |A³/T − Q²/g| at which the critical-depth bisection stops: 1e-4 ft^5, the same
// length in metres^5 in S.I., so both unit systems find the same depth.
double CircCriticalTolerance(TUnitSystem units);

// "*** Error: <what> (y) equals or exceeds channel diameter (D)", echoed to the log: a
// depth the solvers give at or above the crown, which is no result (what: "Normal depth").
void AddCrownError(TStructure& s, const std::string& what, double y, double D);

// Computations of the window's pages on the record: inputs from slots 1 to 4
// (Q, S, n, D), results in row 1 of the result table, notes in the record. A depth at
// the crown stays in row 1 with its error note, and FilledRows becomes 0.
void Circ_NormalDepth(TStructure& s);
void Circ_CriticalDepth(TStructure& s);

}  // namespace zvr
