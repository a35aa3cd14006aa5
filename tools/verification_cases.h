// Published examples the program is checked against: each case's source, inputs,
// published value and the value the core computes, with the tolerance it must meet.
// `make verification` writes them as docs/verification.md; the test suite checks them.
#pragma once

#include <string>
#include <vector>

namespace zvr {

// How far a computed value may lie from the published one.
struct TTolerance {
  enum class TKind { Absolute, Relative } Kind = TKind::Absolute;
  double Amount = 0;  // in the case's unit (Absolute) or as a fraction (Relative)
};

struct TVerificationCase {
  std::string Source;    // title, edition, place in the work
  std::string Inputs;    // the inputs, briefly, in the case's units
  std::string Quantity;  // what is compared
  std::string Unit;      // "ft", "m" or "" for a ratio
  double Published = 0;
  double Computed = 0;
  TTolerance Tolerance;
  std::string Why;       // the reason for the tolerance
};

// All cases, computed now by the core in its own unit system per case.
std::vector<TVerificationCase> VerificationCases();

// Computed − published; relative cases as a fraction of the published value.
double Difference(const TVerificationCase& c);
bool WithinTolerance(const TVerificationCase& c);

// The whole verification document, Markdown.
std::string VerificationDocument(const std::vector<TVerificationCase>& cases);

}  // namespace zvr
