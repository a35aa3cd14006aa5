// Shared by the channel computations: Manning's friction slope, the fault-checked store
// of a result and the one error path that ends a computation (log, output-slot mark,
// error note).
#pragma once

#include <cmath>
#include <exception>

#include "foundation/errors.h"
#include "foundation/structure.h"

namespace zvr::channel_detail {

// The exponent of Manning's R^(2/3): the double nearest to 2/3.
inline constexpr double kTwoThirds = 0.6666666666666666;

// Friction slope of flow Q with Manning's n through area A of hydraulic radius R:
// (Q·n / (k·A·R^(2/3)))², the critical slope at critical depth.
inline double FrictionSlope(TUnitSystem units, double Q, double n, double A, double R) {
  const double t = Q * n / (ManningK(units) * A * POWER(R, kTwoThirds));
  return t * t;
}

// x unless a floating-point fault was raised since the last clear or x is not finite.
inline double Checked(double x) {
  CheckFloatingPoint();
  return CheckedValue(x);
}

inline double Sign(double x) { return x > 0 ? 1.0 : (x < 0 ? -1.0 : 0.0); }

// Rows 1 to the whole part of count (plus extra), kept within the result table.
inline int TableRowCount(double count, int extra) {
  const double rows = std::trunc(count) + extra;
  if (!(rows >= 1)) return 0;
  return rows > kTableRows ? kTableRows : static_cast<int>(rows);
}

// Runs body with fresh fault flags. Any error it raises ends it: ReportError (warning,
// no box), "(***Error***)" on output slot *slot when slot is given, and an error note.
template <typename Body>
void RunComputation(TStructure& s, const char* place, const char* action, const int* slot,
                    Body body) {
  ClearFloatingPointFaults();
  try {
    body();
    CheckFloatingPoint();
  } catch (const std::exception& error) {
    ClearFloatingPointFaults();
    ReportError(error, TMsgType::Warning, place, action, false);
    if (slot != nullptr && *slot >= 1 && *slot <= kOutputSlots)
      s.Outputs[static_cast<std::size_t>(*slot)].Note = "(***Error***)";
    AddErrorNote(s, error.what());
  }
}

}  // namespace zvr::channel_detail
