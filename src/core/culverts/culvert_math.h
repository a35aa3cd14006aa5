// Small helpers shared by the culvert computations (not part of the public API).
#pragma once

#include <string>

#include "foundation/errors.h"
#include "foundation/structure.h"
#include "foundation/text.h"

namespace zvr::culvert_detail {

inline double Sqr(double x) { return x * x; }

inline double Cube(double x) { return x * x * x; }

// Trace number forms: fixed decimals, right-aligned in width.
inline std::string TraceReal(double x, int width, int decimals) {
  return PadLeft(FormatFixed(x, decimals), ' ', static_cast<std::size_t>(width));
}
inline std::string TraceBool(bool b) { return b ? "TRUE" : "FALSE"; }

// The whole part of a real input (counts, chart and scale numbers), kept in int range.
inline int WholePart(double x) {
  if (!(x > -1e9)) return -1000000000;
  if (x > 1e9) return 1000000000;
  return static_cast<int>(x);
}

// The end of a normal-depth search that used all its iterations: a search that ran on
// invalid numbers is an error (CheckFloatingPoint throws), otherwise the two warning
// lines go to the notes of st.
inline void WarnNormalDepthNotConverged(TStructure& st, double q) {
  CheckFloatingPoint();
  AddWarningNote(st, "30 iterations of normal depth computation is not enough");
  AddNote(st, "    at Flow Rate = " + FormatNumber(q, st.DecimalPlaces));
}

}  // namespace zvr::culvert_detail
